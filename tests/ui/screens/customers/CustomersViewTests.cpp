// The customers screen: content states, search and selection, deletion, the order
// history, the CSV export, order duplication and live updates.

#include "ui/StudioEnvironment.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/InfoRow.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/customers/CustomersView.h"

#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

namespace {

// Tests the customers screen against a real store, with file dialogs and confirmations answered by
// a test platform. Records are created through the fixture's helpers, a view is opened on them,
// and the outcome is read back from the list, the detail pane and the store. Changes to records
// reach the view when settle() delivers the pending notices, whereas search, sort and selection
// act at once. Much of the checking turns on the difference between the selected customer, which
// may be none, and the shown one, which falls back to the first visible customer. Answers for
// dialogs must be set before the action that opens them.
class CustomersViewTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base class has to run first, because the environment is built on the store it
        // prepares.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    std::unique_ptr<CustomersView> makeView()
    {
        auto view = std::make_unique<CustomersView>(*environment);
        // The lambda reads the member when it is called, so a test that moves `clock` forward
        // later also moves the time for an open view.
        view->now = [this] { return clock; };
        view->resize(1100, 760);
        view->show();
        return view;
    }

    // Delivers the turn's change notices, as the end of the event-loop turn does.
    void settle() { store->processPendingChanges(); }

    // Hides the fixture's helper of the same name and adds business name and email. The qualified
    // call is needed: a plain addCustomer(name) would fit this method through its default
    // arguments and recurse without end.
    Customer* addCustomer(const QString& name, const QString& business = {}, const QString& email = {})
    {
        Customer* customer = StoreFixture::addCustomer(name);
        customer->setBusinessName(business);
        customer->setEmail(email);
        return customer;
    }

    CustomerOrder* addOrder(const QString& number, Customer* customer, const char* orderDate,
                            const QList<OrderLineItem*>& lines = {})
    {
        // The order goes into the store first and is dated through the returned pointer, which
        // stays usable for further changes in the test.
        CustomerOrder* order = store->insert(makeOrder(number, customer, lines));
        order->setOrderDate(at(orderDate));
        return order;
    }

    static QStringList names(const QList<Customer*>& customers)
    {
        QStringList result;
        for (const Customer* customer : customers)
            result.append(customer->name());
        return result;
    }

    // Reads the names from the list model, that is what the rows display, rather than from the
    // customer objects. A missed refresh therefore shows up as an old name.
    static QStringList listedNames(const CustomersView& view)
    {
        QStringList result;
        const CustomerListModel* model = view.listModel();
        for (int row = 0; row < model->rowCount(); ++row)
            result.append(model->index(row).data().toString());
        return result;
    }

    // The row the list highlights, or -1.
    static int highlightedRow(const CustomersView& view)
    {
        const QModelIndexList rows = view.listView()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    // Gives the order numbers of the shown customer from top to bottom, and an empty list when
    // there is no detail pane.
    static QStringList historyNumbers(const CustomersView& view)
    {
        QStringList result;
        if (view.detailView()) {
            for (const CustomerOrderRow* row : view.detailView()->orderRows())
                result.append(row->number());
        }
        return result;
    }

    static QString shownName(const CustomersView& view)
    {
        return view.detailView() ? view.detailView()->nameLabel()->text() : QString();
    }

    static QString readFile(const QString& path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
    }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    QDateTime clock = at("2026-03-15T12:00:00Z");
};

} // namespace

// ---------------------------------------------------------------------------
// Content states

TEST_F(CustomersViewTest, AnEmptyStoreShowsNoCustomersYetAndCtrlNStillOpensTheEditor)
{
    auto view = makeView();
    EXPECT_EQ(view->header()->title(), "Customers");
    EXPECT_EQ(view->header()->subtitle(), "Keep contact details, notes, and order history in one place.");
    ASSERT_TRUE(view->noCustomersState()->isVisible());
    EXPECT_EQ(view->noCustomersState()->title(), "No customers yet");
    EXPECT_EQ(view->noCustomersState()->message(),
              "Add your first customer to start creating orders and tracking purchase history.");
    // The empty state takes the place of list and detail together, while the search field stays in
    // view.
    EXPECT_FALSE(view->splitter()->isVisible());
    EXPECT_TRUE(view->searchField()->isVisible());
    EXPECT_FALSE(view->exportButton()->isEnabled());
    EXPECT_EQ(view->selectedCustomer(), nullptr);

    QApplication::setActiveWindow(view.get());
    // Shortcuts reach the active window, so the test waits for the activation before it sends
    // Ctrl+N.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::keyClick(view.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(view->editorSheet(), nullptr);
    EXPECT_EQ(view->editorSheet()->title(), "Add Customer");
    // A null customer marks the sheet as one for a new record.
    EXPECT_EQ(view->editorSheet()->customer(), nullptr);
    EXPECT_TRUE(view->editorSheet()->isVisible());

    // Saving the sheet adds the customer, the list replaces the empty state, and the
    // closed sheet is forgotten.
    view->editorSheet()->nameField()->setText("Ada");
    view->editorSheet()->save();
    // The view forgets the sheet during the save itself; the list, in contrast, is checked after
    // the notices have been delivered.
    EXPECT_EQ(view->editorSheet(), nullptr);
    settle();
    EXPECT_TRUE(view->splitter()->isVisible());
    EXPECT_EQ(listedNames(*view), QStringList{"Ada"});
    EXPECT_EQ(shownName(*view), "Ada");
    // Saving does not select the new customer. Ada is shown because she is the first visible one.
    EXPECT_EQ(view->selectedCustomerID(), std::nullopt);
    EXPECT_TRUE(view->exportButton()->isEnabled());
}

TEST_F(CustomersViewTest, TheHeaderOffersTheFourSortsAndTheTwoActions)
{
    auto view = makeView();
    QStringList options;
    for (int i = 0; i < view->sortPicker()->count(); ++i)
        options.append(view->sortPicker()->itemText(i));
    EXPECT_EQ(options, (QStringList{"Name", "Newest", "Lifetime Sales", "Recent Order"}));
    EXPECT_EQ(view->sortPicker()->width(), 190);
    EXPECT_EQ(view->searchField()->placeholderText(), "Search customers");
    EXPECT_EQ(view->exportButton()->text(), "Export CSV");
    EXPECT_EQ(view->exportButton()->toolTip(), "Export the visible customer list to CSV.");
    EXPECT_EQ(view->addButton()->text(), "Add Customer");
    EXPECT_EQ(view->addButton()->toolTip(), "Add a customer record.");
    EXPECT_FALSE(view->statusLabel()->isVisible());
}

// ---------------------------------------------------------------------------
// Search, list and selection

TEST_F(CustomersViewTest, ASearchThatHidesTheSelectedCustomerKeepsItInTheDetailWithoutHighlight)
{
    addCustomer("Ada", "Engine Works", "ada@example.com");
    Customer* bea = addCustomer("Bea", "", "bea@sample.org");
    addCustomer("Cleo");
    auto view = makeView();
    EXPECT_EQ(listedNames(*view), (QStringList{"Ada", "Bea", "Cleo"}));
    EXPECT_EQ(shownName(*view), "Ada"); // nothing selected: the first visible customer

    // Selecting a row in the list selects that customer.
    const QRect beaRow = view->listView()->visualRect(view->listModel()->index(1));
    // The click goes to the viewport because visualRect() gives its coordinates in that widget,
    // not in the list view around it.
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, beaRow.center());
    EXPECT_EQ(view->selectedCustomerID(), bea->id());
    EXPECT_EQ(shownName(*view), "Bea");

    // Typing in the field searches; a search that still shows Bea keeps her row highlighted.
    QTest::keyClicks(view->searchField(), "SAMPLE");
    EXPECT_EQ(view->searchText(), "SAMPLE");
    EXPECT_EQ(listedNames(*view), QStringList{"Bea"});
    // Bea moves from row 1 to row 0 in the filtered list, so the highlight has to follow the
    // customer and not the row number.
    EXPECT_EQ(highlightedRow(*view), 0);

    view->setSearchText("zzz");
    EXPECT_EQ(view->searchField()->text(), "zzz");
    EXPECT_TRUE(view->filteredCustomers().isEmpty());
    ASSERT_TRUE(view->noMatchesState()->isVisible());
    EXPECT_EQ(view->noMatchesState()->title(), "No matching customers");
    EXPECT_EQ(view->noMatchesState()->message(), "Try a different name, business, email, phone, or customer type.");
    EXPECT_FALSE(view->exportButton()->isEnabled());
    // The selection is held by id and outlives the search: with no row left to highlight, the
    // detail pane still shows Bea.
    EXPECT_EQ(view->selectedCustomerID(), bea->id());
    EXPECT_EQ(shownName(*view), "Bea");
    EXPECT_EQ(highlightedRow(*view), -1);

    // Clearing the search highlights her again.
    view->setSearchText(QString());
    EXPECT_FALSE(view->noMatchesState()->isVisible());
    EXPECT_EQ(highlightedRow(*view), 1);
    EXPECT_TRUE(view->exportButton()->isEnabled());

    // With nothing selected, a search that matches none leaves the detail empty.
    view->selectCustomer(std::nullopt);
    // Three customers are listed and none is highlighted: the fallback fills the detail pane
    // without marking a row.
    EXPECT_EQ(highlightedRow(*view), -1);
    view->setSearchText("zzz");
    // Without a selection the fallback needs a visible customer, and this search leaves none.
    EXPECT_EQ(view->detailView(), nullptr);
    ASSERT_TRUE(view->noSelectionState()->isVisible());
    EXPECT_EQ(view->noSelectionState()->title(), "Select a customer");
    EXPECT_EQ(view->noSelectionState()->message(), "Choose a customer to view details and order history.");
}

TEST_F(CustomersViewTest, TheFallbackFollowsTheSortAndTheDetailIsRebuiltOnlyWhenItsCustomerChanges)
{
    Customer* ada = addCustomer("Ada");
    Customer* zed = addCustomer("Zed");
    // The creation dates run against the name order, so sorting by name and by newest must give
    // different lists.
    ada->setDateCreated(at("2024-01-01T00:00:00Z"));
    zed->setDateCreated(at("2025-06-01T00:00:00Z"));
    auto view = makeView();
    // The address of the pane is kept to find out whether it was rebuilt; a new pane with the same
    // text would pass a check of the name alone.
    const CustomerDetailView* adaDetail = view->detailView();
    ASSERT_NE(adaDetail, nullptr);

    // Zed matches through his type, as "Individual" contains an "a", so the list keeps both rows.
    view->setSearchText("a"); // both still visible, Ada still first
    EXPECT_EQ(view->detailView(), adaDetail);

    view->setSortOption(CustomerSortOption::newest);
    EXPECT_EQ(view->sortPicker()->currentText(), "Newest");
    EXPECT_EQ(listedNames(*view), (QStringList{"Zed", "Ada"}));
    EXPECT_EQ(shownName(*view), "Zed");
    // The shown customer changed from Ada to Zed because the first row changed, not because
    // something was selected.
    EXPECT_EQ(view->selectedCustomerID(), std::nullopt);

    // Choosing in the picker sorts too.
    view->sortPicker()->setCurrentIndex(view->sortPicker()->findText("Name"));
    EXPECT_EQ(view->sortOption(), CustomerSortOption::name);
    EXPECT_EQ(listedNames(*view), (QStringList{"Ada", "Zed"}));
}

TEST_F(CustomersViewTest, DeletingTheSelectedCustomerClearsTheSelectionAndDeletingAnotherKeepsIt)
{
    Customer* ada = addCustomer("Ada");
    Customer* bea = addCustomer("Bea");
    Customer* cleo = addCustomer("Cleo");
    auto view = makeView();
    view->selectCustomer(bea->id());
    EXPECT_EQ(highlightedRow(*view), 1);

    view->delete_(*ada);
    settle();
    // The object can still be asked about its state after the deletion, which is why the pointer
    // is used here.
    EXPECT_TRUE(ada->isDeleted());
    EXPECT_EQ(view->selectedCustomerID(), bea->id());
    EXPECT_EQ(listedNames(*view), (QStringList{"Bea", "Cleo"}));
    // With Ada gone, Bea's row moves from 1 to 0 and the highlight moves with it.
    EXPECT_EQ(highlightedRow(*view), 0);
    EXPECT_EQ(shownName(*view), "Bea");

    view->delete_(*bea);
    // The selection is cleared within the call, before the change notices go out, so the view does
    // not keep the id of a deleted customer in between.
    EXPECT_EQ(view->selectedCustomerID(), std::nullopt);
    EXPECT_EQ(view->selectedCustomer(), cleo);
    settle();
    EXPECT_EQ(listedNames(*view), QStringList{"Cleo"});
    // Cleo is shown by fallback, and that does not highlight her row.
    EXPECT_EQ(highlightedRow(*view), -1);
    EXPECT_EQ(shownName(*view), "Cleo");

    view->delete_(*cleo);
    settle();
    EXPECT_TRUE(view->noCustomersState()->isVisible());
    EXPECT_FALSE(view->exportButton()->isEnabled());
}

TEST_F(CustomersViewTest, TheDeleteButtonAsksFirstAndActsOnTheShownCustomer)
{
    addCustomer("Ada");
    addCustomer("Bea");
    auto view = makeView();
    ASSERT_EQ(shownName(*view), "Ada"); // shown by fallback, not selected

    // The answer is prepared before the click, because the button asks and acts on the reply
    // within the same call.
    platform.confirmations().setNextAnswer(false);
    QTest::mouseClick(view->detailView()->deleteButton(), Qt::LeftButton);
    const auto question = platform.confirmations().lastQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "Delete this customer?");
    EXPECT_EQ(question->message, "Orders will keep their order numbers, but this customer record will be removed.");
    EXPECT_EQ(question->destructiveLabel, "Delete Customer");
    // The customer waiting for deletion is cleared after a refusal too, so a later confirmation
    // cannot apply to the wrong one.
    EXPECT_EQ(view->customerToDelete(), nullptr);
    EXPECT_EQ(store->count<Customer>(), 2);

    platform.confirmations().setNextAnswer(true);
    QTest::mouseClick(view->detailView()->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(view->customerToDelete(), nullptr);
    settle();
    // The store is read as well as the pane: a view that merely hid Ada would pass the check of
    // the shown name.
    EXPECT_EQ(names(store->fetch<Customer>()), QStringList{"Bea"});
    EXPECT_EQ(shownName(*view), "Bea");

    // "Edit" opens the sheet for the shown customer.
    QTest::mouseClick(view->detailView()->editButton(), Qt::LeftButton);
    ASSERT_NE(view->editorSheet(), nullptr);
    EXPECT_EQ(view->editorSheet()->title(), "Edit Customer");
    EXPECT_EQ(view->editorSheet()->customer(), view->selectedCustomer());
}

TEST_F(CustomersViewTest, ADeletedCustomersOrdersStayWithoutCustomerAndLeaveEveryHistory)
{
    Customer* ada = addCustomer("Ada");
    Customer* bea = addCustomer("Bea");
    CustomerOrder* order = addOrder("QDV-20250131-001", ada, "2025-01-31T09:00:00Z", {makeLine("Mug")});
    addOrder("QDV-20250131-002", bea, "2025-01-31T10:00:00Z");
    auto view = makeView();
    EXPECT_EQ(historyNumbers(*view), QStringList{"QDV-20250131-001"});

    view->delete_(*ada);
    settle();
    // Only the link to the customer is cut. The order keeps its number and its line item, and the
    // count stays at 2.
    EXPECT_FALSE(order->isDeleted());
    EXPECT_EQ(order->customer(), nullptr);
    EXPECT_EQ(order->orderNumber(), "QDV-20250131-001");
    EXPECT_EQ(order->lineItems().size(), 1);
    EXPECT_EQ(store->count<CustomerOrder>(), 2);
    EXPECT_EQ(shownName(*view), "Bea");
    EXPECT_EQ(historyNumbers(*view), QStringList{"QDV-20250131-002"});
}

// ---------------------------------------------------------------------------
// Detail pane

TEST_F(CustomersViewTest, TheDetailShowsFactsAndOnlyTheSectionsThatHaveContent)
{
    Customer* ada = addCustomer("Ada", "Engine Works", "ada@example.com");
    ada->setShippingAddress("Dock 4\nHarbour Road");
    // "Florist" is not among the known types, so the pane shows "Other" for it.
    ada->setCustomerTypeRawValue("Florist");
    CustomerOrder* paid = addOrder("QDV-20250131-001", ada, "2025-01-31T09:00:00Z");
    paid->setStatus(OrderStatus::completed);
    paid->setTotalSale(Decimal(1250));
    Customer* bea = addCustomer("Bea");
    bea->setNotes("Call after 5.");
    Customer* cleo = addCustomer("Cleo");
    auto view = makeView();

    const CustomerDetailView* detail = view->detailView();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->nameLabel()->text(), "Ada");
    ASSERT_NE(detail->businessNameLabel(), nullptr);
    EXPECT_EQ(detail->businessNameLabel()->text(), "Engine Works");
    QStringList facts;
    for (const InfoRow* row : detail->facts())
        facts.append(row->label() + "=" + row->value());
    // An empty text appears as "-", as for the phone. The sales and the order count both come from
    // the one completed order of 1250.
    EXPECT_EQ(facts, (QStringList{"Email=ada@example.com", "Phone=-", "Preferred Contact=Email",
                                  "Customer Type=Other", "Lifetime Sales=$1,250.00", "Completed Orders=1"}));
    ASSERT_NE(detail->addressSection(), nullptr);
    // One address is enough to bring up the section, and the missing one is then shown as "-".
    EXPECT_EQ(detail->billingAddressLabel()->text(), "-");
    EXPECT_EQ(detail->shippingAddressLabel()->text(), "Dock 4\nHarbour Road");
    EXPECT_EQ(detail->notesSection(), nullptr);

    view->selectCustomer(bea->id());
    // The pane is fetched again after each selection, because a change of customer replaces it and
    // the old pointer must not be used.
    detail = view->detailView();
    // Parts without content are absent, not hidden, so the accessors return null and have to be
    // checked before use.
    EXPECT_EQ(detail->businessNameLabel(), nullptr);
    EXPECT_EQ(detail->addressSection(), nullptr);
    ASSERT_NE(detail->notesSection(), nullptr);
    EXPECT_EQ(detail->notesLabel()->text(), "Call after 5.");
    ASSERT_NE(detail->noOrdersLabel(), nullptr);
    EXPECT_EQ(detail->noOrdersLabel()->text(), "No orders for this customer yet.");

    view->selectCustomer(cleo->id());
    detail = view->detailView();
    EXPECT_EQ(detail->addressSection(), nullptr);
    EXPECT_EQ(detail->notesSection(), nullptr);
    EXPECT_EQ(detail->fact("Email")->value(), "-");
}

TEST_F(CustomersViewTest, TheHistoryListsNewestFirstWithUnknownStatusesAsNew)
{
    Customer* ada = addCustomer("Ada");
    // The orders are inserted as January, March, February, so a history in insertion order,
    // forwards or backwards, would not match the expected list.
    addOrder("QDV-20250101-001", ada, "2025-01-01T09:00:00Z");
    CustomerOrder* newest = addOrder("QDV-20250301-001", ada, "2025-03-01T09:00:00Z", {makeLine("Mug"), makeLine("Tote")});
    newest->setStatusRawValue("Archived");
    // The scaled form gives the exact amount: 4250 with 2 decimal places is 42.50.
    newest->setTotalSale(Decimal::fromScaled(4250, 2));
    CustomerOrder* middle = addOrder("QDV-20250201-001", ada, "2025-02-01T09:00:00Z");
    middle->setStatus(OrderStatus::cancelled);
    auto view = makeView();

    EXPECT_EQ(historyNumbers(*view), (QStringList{"QDV-20250301-001", "QDV-20250201-001", "QDV-20250101-001"}));
    const CustomerOrderRow* first = view->detailView()->orderRows().front();
    EXPECT_EQ(first->summary(), "Mug, Tote");
    // The stored status is "Archived", which is no known case, and the row falls back to "New".
    EXPECT_EQ(first->status(), "New");
    EXPECT_EQ(first->total(), "$42.50");
    EXPECT_EQ(first->duplicateButton()->toolTip(), "Create a new order using the same products and pricing.");
    EXPECT_EQ(view->detailView()->orderRows().at(1)->status(), "Cancelled");
    EXPECT_EQ(view->detailView()->orderRows().at(2)->summary(), "No products");
}

// ---------------------------------------------------------------------------
// CSV export

TEST_F(CustomersViewTest, ExportWritesTheVisibleListInTheShownOrderAndSaysWhatBecameOfIt)
{
    // The data separates the rules: "engine" matches the business names of Ada and Bea but not
    // Cleo, and the sales of 50 and 900 reverse their name order. The file must follow both the
    // search and the sort.
    Customer* ada = addCustomer("Ada", "Engine Works");
    Customer* bea = addCustomer("Bea", "Engine Room");
    addCustomer("Cleo", "Bakery");
    CustomerOrder* big = addOrder("QDV-20250131-001", bea, "2025-01-31T09:00:00Z");
    big->setStatus(OrderStatus::completed);
    big->setTotalSale(Decimal(900));
    CustomerOrder* small = addOrder("QDV-20250131-002", ada, "2025-01-31T10:00:00Z");
    small->setStatus(OrderStatus::completed);
    small->setTotalSale(Decimal(50));
    auto view = makeView();
    view->setSearchText("engine");
    view->setSortOption(CustomerSortOption::lifetimeSales);

    const QString path = folder.filePath("export.csv");
    platform.fileDialogs().setNextFileName(path);
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    EXPECT_EQ(platform.fileDialogs().saveDialogCount, 1);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "customers.csv");
    const QStringList lines = readFile(path).split('\n');
    // One header and two customers make three lines. A line break at the end of the file would
    // give split() a fourth, empty entry.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).startsWith("Customer Name,Business Name,"));
    EXPECT_TRUE(lines.at(1).startsWith("Bea,Engine Room,"));
    EXPECT_TRUE(lines.at(2).startsWith("Ada,Engine Works,"));
    EXPECT_FALSE(view->statusLabel()->isVisible()) << "the line of failures";
    // Success has a label of its own, found by object name, while statusLabel() is kept for
    // failures.
    auto* written = view->findChild<QLabel*>("customersExportLine");
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(written->isVisible());
    EXPECT_EQ(written->text(), "Exported export.csv.");
    EXPECT_FALSE(view->isExporting());

    // A folder that does not exist cannot hold the file: the failure is shown.
    platform.fileDialogs().setNextFileName(folder.filePath("missing/customers.csv"));
    view->exportCSV();
    // The export does not create the missing folder to make room for the file.
    EXPECT_FALSE(QFile::exists(folder.filePath("missing/customers.csv")));
    ASSERT_TRUE(view->statusLabel()->isVisible());
    EXPECT_TRUE(view->statusLabel()->text().startsWith("Export failed: "));
    // The text must be longer than its prefix, so a failure without a reason does not pass.
    EXPECT_GT(view->statusLabel()->text().size(), QString("Export failed: ").size());
    EXPECT_FALSE(written->isVisible()) << "the file written before is not this one";

    // A cancelled dialog says nothing and clears the old failure.
    platform.fileDialogs().setNextFileName(std::nullopt);
    view->exportCSV();
    // Three dialogs so far: the successful export, the missing folder and this cancelled one. A
    // failed write does not ask again by itself.
    EXPECT_EQ(platform.fileDialogs().saveDialogCount, 3);
    EXPECT_FALSE(view->statusLabel()->isVisible());

    // A directory in place of a file fails too.
    platform.fileDialogs().setNextFileName(folder.path());
    view->exportCSV();
    EXPECT_TRUE(view->statusLabel()->text().startsWith("Export failed: "));
}

// ---------------------------------------------------------------------------
// Duplication

TEST_F(CustomersViewTest, DuplicateInsertsACopyListedFirstWithTheNextNumberAndKeepsTheSelection)
{
    Customer* ada = addCustomer("Ada");
    Customer* bea = addCustomer("Bea");
    CustomerOrder* source = addOrder("QDV-20250131-001", bea, "2025-01-31T09:00:00Z", {makeLine("Mug")});
    // This order belongs to Ada but carries the day of the test clock, 15 March 2026. Numbering
    // counts across customers, so Bea's copy gets 005 after this 004.
    addOrder("QDV-20260315-004", ada, "2026-01-01T09:00:00Z"); // same day, another customer
    auto view = makeView();
    view->selectCustomer(bea->id());

    QTest::mouseClick(view->detailView()->orderRows().front()->duplicateButton(), Qt::LeftButton);
    settle();
    // The copy takes the current time as its order date and so stands above its source from
    // January 2025.
    EXPECT_EQ(historyNumbers(*view), (QStringList{"QDV-20260315-005", "QDV-20250131-001"}));
    EXPECT_EQ(view->selectedCustomerID(), bea->id());
    EXPECT_EQ(highlightedRow(*view), 1);
    EXPECT_FALSE(view->statusLabel()->isVisible());
    EXPECT_EQ(store->count<CustomerOrder>(), 3);

    // The settings' prefix, as stored, goes through the generator's cleaning.
    store->insert(std::make_unique<BusinessSettings>(
        QUuid::createUuid(), "Studio", "Owner", std::nullopt, "", "", "", "", Decimal(7), Decimal(30), Decimal(15),
        Decimal(45), Decimal(40), Decimal(9000), Decimal(3000), "abc", MeasurementUnit::inches, std::nullopt, false,
        std::nullopt, at("2025-01-01T08:00:00Z"), at("2025-01-01T08:00:00Z")));
    // Moves the clock from 12:00 to 13:00 UTC: still the same day for the number, but later than
    // the copy made before, so the new copies are listed above it.
    clock = clock.addSecs(3600);
    view->duplicate(*source);
    // The second call must see the first copy before any notice is delivered, or both would get
    // the number 001.
    view->duplicate(*source); // same turn: the first copy already counts
    settle();
    // The stored prefix "abc" becomes "ABC", and the new prefix starts its own count at 001
    // although QDV has reached 005 on that day.
    EXPECT_EQ(historyNumbers(*view).join(' '),
              "ABC-20260315-001 ABC-20260315-002 QDV-20260315-005 QDV-20250131-001");
    // The front row is ABC-20260315-001; the copy is checked for its customer, the moved clock and
    // the products taken from the source.
    const CustomerOrder& copy = view->detailView()->orderRows().front()->order();
    EXPECT_EQ(copy.customer(), bea);
    EXPECT_EQ(copy.orderDate(), clock);
    EXPECT_EQ(copy.productSummary(), "Mug");
}

// ---------------------------------------------------------------------------
// Live updates

TEST_F(CustomersViewTest, ChangesMadeElsewhereReachTheListAndTheDetail)
{
    Customer* bea = addCustomer("Bea");
    auto view = makeView();
    view->selectCustomer(bea->id());

    // This record is added to the store behind the view's back, so the list can learn of it
    // through the change notices alone.
    addCustomer("Ada");
    settle();
    EXPECT_EQ(listedNames(*view), (QStringList{"Ada", "Bea"}));
    // Ada sorts ahead of Bea and pushes her from row 0 to row 1; the highlight stays with the
    // customer.
    EXPECT_EQ(highlightedRow(*view), 1);
    EXPECT_EQ(shownName(*view), "Bea");

    // Two changes to the shown customer are delivered together by one settle(), and both must
    // arrive in the pane.
    bea->setName("Beatrice");
    bea->setNotes("Rush orders welcome.");
    settle();
    EXPECT_EQ(listedNames(*view), (QStringList{"Ada", "Beatrice"}));
    EXPECT_EQ(shownName(*view), "Beatrice");
    // Bea had no notes when the pane was first built, so this label did not exist then. An update
    // has to add the section, not just refresh texts already there.
    ASSERT_NE(view->detailView()->notesLabel(), nullptr);
    EXPECT_EQ(view->detailView()->notesLabel()->text(), "Rush orders welcome.");

    addOrder("QDV-20250131-001", bea, "2025-01-31T09:00:00Z");
    settle();
    // A new order changes the history of the shown customer too, although no field of the customer
    // was edited here.
    EXPECT_EQ(historyNumbers(*view), QStringList{"QDV-20250131-001"});
}
