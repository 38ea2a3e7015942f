// The owner's first session with the two list screens, driven through the widgets
// of a window: add, search, sort, edit, delete and export, as a person would.

#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include "ui/AppSection.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/products/ProductsView.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Reads CSV as spreadsheets do: quoted fields may hold commas, doubled quotes and
// line breaks; a bare line feed or carriage return ends a record.
QList<QStringList> parseCSV(const QString& text)
{
    // Walks the text once, collecting characters into a field, fields into a record and records
    // into the result. For example, "a ""b""",c becomes one record with the fields a "b" and c.
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // The doubled quote has to be tested before the closing quote, or the first of the
            // pair would end the field. Both characters are consumed and one is kept; the bounds
            // check covers a quote at the very end of the text.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
        } else if (c == u'\n' || c == u'\r') {
            // Each of the two characters ends a record by itself, so a carriage return followed by
            // a line feed would yield an extra record with one empty field. A wrong line ending
            // therefore shows up in the row count.
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last record has no line break to close it, so it is added here. A text that ends in a
    // line break gains a final record with one empty field, and an empty text gives one such
    // record.
    record.append(field);
    records.append(record);
    return records;
}

// Sets up the whole window over a store with autosave on, and drives it by mouse and keyboard.
// Dialogs are answered by the test platform, so a test must set the answer before the click that
// asks for it.
class CustomersAndProductsWorkflow : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The tests do not call save() themselves; what they find after reopening has to come from
        // the autosave.
        store->setAutosaveEnabled(true);
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
        root = std::make_unique<RootView>(*environment);
        root->resize(1280, 820);
        root->show();
    }

    void settle()
    {
        // Runs the event loop twice, so that work queued during the first round, such as a refresh
        // after a change notice, gets its turn in the second.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Switches the window to the customers section and returns its screen. The cast gives null
    // when another screen is shown, which the caller has to check.
    CustomersView* customersScreen()
    {
        root->selectSection(AppSection::customers);
        settle();
        return qobject_cast<CustomersView*>(root->currentScreen());
    }

    // Adds one customer as a person would and expects the sheet to close. A failed assertion in
    // here ends this helper but not the calling test.
    void addCustomerThroughTheSheet(CustomersView* view, const QString& name, const QString& business,
                                    const QString& type, const QString& notes)
    {
        QTest::mouseClick(view->addButton(), Qt::LeftButton);
        CustomerEditorView* sheet = view->editorSheet();
        ASSERT_NE(sheet, nullptr);
        QTest::keyClicks(sheet->nameField(), name);
        QTest::keyClicks(sheet->businessNameField(), business);
        // On a picker that is not editable, a text matching no option leaves the choice as it was,
        // so a misspelt type would go unnoticed here.
        sheet->customerTypePicker()->setCurrentText(type);
        QTest::keyClicks(sheet->notesField(), notes);
        // Return in a single-line field presses the default button, Save.
        QTest::keyClick(sheet->nameField(), Qt::Key_Return);
        settle();
        EXPECT_EQ(view->editorSheet(), nullptr);
    }

    // The order of these three fields matters: the window is built on the environment and the
    // environment on the platform, and members are destroyed in reverse order, so the window goes
    // first.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    std::unique_ptr<RootView> root;
};

} // namespace

TEST_F(CustomersAndProductsWorkflow, CustomersFromFirstRecordToExportedFile)
{
    CustomersView* view = customersScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->exportButton()->isEnabled());

    // A sheet saved without a name stays open with its message.
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    // The sheet is fetched from the view at each step, because the pointer becomes null once the
    // sheet has closed.
    QTest::mouseClick(view->editorSheet()->saveButton(), Qt::LeftButton);
    ASSERT_NE(view->editorSheet(), nullptr);
    EXPECT_EQ(view->editorSheet()->validationMessage(), "Enter a customer name before saving.");
    QTest::mouseClick(view->editorSheet()->cancelButton(), Qt::LeftButton);
    settle();

    addCustomerThroughTheSheet(view, "  Brightside Realty ", "Brightside, LLC", "Realtor", "Closing gifts");
    addCustomerThroughTheSheet(view, "Avery \"AJ\" Collins", "", "Individual", "");
    addCustomerThroughTheSheet(view, "Riley & Sam", "", "Wedding Client", "June");
    ASSERT_EQ(store->count<Customer>(), 3);
    EXPECT_EQ(view->listView()->model()->rowCount(), 3);
    // Nothing has been selected, so the first customer in name order is shown: Avery comes before
    // Brightside and Riley.
    EXPECT_EQ(view->selectedCustomer()->name(), "Avery \"AJ\" Collins");

    // A completed order makes Brightside the biggest buyer.
    Customer* brightside = view->filteredCustomers().at(1);
    // Index 1 follows from the name order, and this check stops the test if the order differs,
    // since the sale below must go to Brightside.
    ASSERT_EQ(brightside->name(), "Brightside Realty");
    auto sale = makeOrder("QDV-20250131-001", brightside);
    // The status matters as much as the amount: the exported row later counts this as one
    // completed order worth $1,250.00.
    sale->setStatus(OrderStatus::completed);
    sale->setTotalSale(Decimal(1250));
    store->insert(std::move(sale));
    settle();

    // Search by typing, then sort with the picker.
    QTest::keyClicks(view->searchField(), "WEDDING");
    // The text matches Riley's type, "Wedding Client", so the search covers the type and ignores
    // case.
    EXPECT_EQ(view->listView()->model()->rowCount(), 1);
    view->searchField()->clear();
    view->sortPicker()->setCurrentText("Lifetime Sales");
    // Brightside leads with 1250 against no sales for the other two, which shows that this sort
    // runs from the highest amount down.
    EXPECT_EQ(view->filteredCustomers().front(), brightside);

    // Edit the first shown customer from the detail pane.
    QTest::mouseClick(view->detailView()->editButton(), Qt::LeftButton);
    CustomerEditorView* sheet = view->editorSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), "Brightside Realty");
    QTest::keyClicks(sheet->emailField(), "orders@brightside.example");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(brightside->email(), "orders@brightside.example");

    // Export the visible list.
    const QString csvPath = folder.filePath("customers.csv");
    // The file name is set in advance, because the click opens the save dialog and takes the
    // answer at once.
    platform.fileDialogs().setNextFileName(csvPath);
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "customers.csv");
    QFile file(csvPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = parseCSV(QString::fromUtf8(file.readAll()));
    // One header line and three customers make four rows, so the cleared search no longer limits
    // the export.
    ASSERT_EQ(rows.size(), 4);
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), 9);
    // Two of these values hold commas, "Brightside, LLC" and "$1,250.00". Without quoting in the
    // file they would split, and the row would not have nine fields.
    EXPECT_EQ(rows[1], QStringList({"Brightside Realty", "Brightside, LLC", "orders@brightside.example", "",
                                    "No Preference", "Realtor", "$1,250.00", "1", "1/31/25"}));
    EXPECT_EQ(rows[2].front(), "Avery \"AJ\" Collins");
    EXPECT_EQ(rows[3].front(), "Riley & Sam");

    // Delete the customer the detail pane shows, after confirming; the order stays.
    platform.confirmations().setNextAnswer(true);
    QTest::mouseClick(view->detailView()->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->count<Customer>(), 2);
    EXPECT_EQ(store->count<CustomerOrder>(), 1);
    // Deleting the customer keeps the order and clears its link, so no order points to a removed
    // record.
    EXPECT_EQ(store->first<CustomerOrder>()->customer(), nullptr);

    // Everything reached the disk through the autosave.
    root.reset();
    reopen();
    EXPECT_EQ(store->count<Customer>(), 2);
}

TEST_F(CustomersAndProductsWorkflow, ProductsAddPriceSearchSortEditDelete)
{
    root->selectSection(AppSection::products);
    settle();
    auto* view = qobject_cast<ProductsView*>(root->currentScreen());
    ASSERT_NE(view, nullptr);

    // Adds a product through its sheet, including the price calculation. An assertion that fails
    // in the lambda returns from the lambda alone, so the counts after the calls are needed to
    // stop the test.
    const auto addProduct = [&](const QString& name, const QString& blank, const QString& minutes, int quantity) {
        QTest::mouseClick(view->addButton(), Qt::LeftButton);
        ProductEditorView* sheet = view->editorSheet();
        ASSERT_NE(sheet, nullptr);
        QTest::keyClicks(sheet->nameField(), name);
        // Selecting the existing text first makes the typed cost replace it; otherwise the digits
        // would be added to the start value.
        sheet->blankCostField()->selectAll();
        QTest::keyClicks(sheet->blankCostField(), blank);
        sheet->laborMinutesField()->selectAll();
        QTest::keyClicks(sheet->laborMinutesField(), minutes);
        // The prices are worked out by this button, so it has to be pressed after cost and minutes
        // are entered and before Save.
        QTest::mouseClick(sheet->calculateButton(), Qt::LeftButton);
        for (int i = 0; i < quantity; ++i)
            sheet->currentQuantityStepper()->stepUp();
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(view->editorSheet(), nullptr);
    };
    addProduct("Tumbler", "$9.50", "30", 3);
    addProduct("Tee Shirt", "5", "12", 0);
    ASSERT_EQ(store->count<Product>(), 2);

    // In name order "Tee Shirt" precedes "Tumbler", which puts the tumbler at index 1 although it
    // was added first.
    Product* tumbler = view->filteredProducts().at(1);
    ASSERT_EQ(tumbler->name(), "Tumbler");
    // (9.50 + 12.50 labour) at 60 %: 55.00; wholesale at 45 %: 40.00.
    EXPECT_EQ(tumbler->suggestedRetailPrice(), Decimal(55));
    // The percentages are margins on the price, not additions to the cost: 22.00 / (1 - 0.60) =
    // 55.00 and 22.00 / (1 - 0.45) = 40.00.
    EXPECT_EQ(tumbler->wholesalePrice(), Decimal(40));
    EXPECT_EQ(tumbler->currentQuantity(), 3);

    QTest::keyClicks(view->searchField(), "TUM");
    EXPECT_EQ(view->filteredProducts(), QList<Product*>{tumbler});
    view->searchField()->clear();
    view->sortPicker()->setCurrentText("Retail Price");
    // The dearer product comes first. The tumbler costs 55.00, and at the same labour rate the
    // shirt has 5.00 + 5.00 in costs and a price of 25.00.
    EXPECT_EQ(view->filteredProducts().front(), tumbler);

    // No row was clicked, so the edit button acts on the product shown by default, the first in
    // the current sort.
    QTest::mouseClick(view->editButton(), Qt::LeftButton);
    ProductEditorView* sheet = view->editorSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->supplierField(), "Craft Supply Co.");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(tumbler->supplier(), "Craft Supply Co.");

    platform.confirmations().setNextAnswer(true);
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->count<Product>(), 1);
    EXPECT_EQ(view->filteredProducts().front()->name(), "Tee Shirt");
}
