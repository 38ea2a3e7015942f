// The products screen: empty states, list rows, selection and detail fallback,
// the detail facts, deleting, the editor sheet and live updates.

#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/InfoRow.h"
#include "ui/components/PageHeader.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/products/ProductsView.h"

#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>

namespace {

// Drives a real ProductsView over the store of the base fixture and a TestPlatform, and compares
// the texts, order, selection and colours it shows with literal expectations. A test fills the
// store, builds the view with makeView(), acts through mouse, keys or the view's own methods, then
// reads back the list model, the detail pane or the store. Record changes made behind an existing
// view are checked after settle(), which has the store announce them, while searches, sorts and
// confirmed deletions are mostly checked at once. The highlighted row, the selected product and
// the product in the detail pane are read separately, because they can differ: the pane falls back
// to the first visible product when nothing is selected.
class ProductsViewTest : public StoreFixture {
protected:
    // The base set-up has to run first, because the environment is built from *store. The platform
    // is a plain member and already exists by then.
    void SetUp() override
    {
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // Shows the view before handing it out, since isVisible() in Qt is true only when the widget
    // and its ancestors are shown. The caller owns the view through a local pointer, so it is
    // destroyed at the end of the test body, before the fixture's environment and platform.
    std::unique_ptr<ProductsView> makeView()
    {
        auto view = std::make_unique<ProductsView>(*environment);
        view->resize(1100, 760);
        view->show();
        return view;
    }

    // Makes a mug with a fresh ID and fixed prices, so tests state only what matters to them. The
    // default quantity of 10 is above the default reorder point of 2, which keeps the product out
    // of low stock. Ownership passes to the store with the insert; the returned pointer is a plain
    // handle for changing the record afterwards.
    Product* addProduct(const QString& name, std::int64_t quantity = 10, std::int64_t reorderPoint = 2)
    {
        // fromScaled takes the digits and the number of decimals, so fromScaled(50, 2) is 0.50.
        // The 24 is the retail price that the list rows show as $24.00.
        return store->insert(std::make_unique<Product>(
            QUuid::createUuid(), name, ProductCategory::mugs, "", std::nullopt, Decimal(4), Decimal(10), Decimal(1),
            Decimal::fromScaled(50, 2), Decimal(0), Decimal(24), Decimal(18), Decimal(60), "Acme", "AC-1", quantity,
            reorderPoint, true, at("2025-01-01T10:00:00Z")));
    }

    // Lets the store announce the turn's changes and lets deferred deletions happen.
    void settle()
    {
        // The order matters: the store must announce first so that the view's reaction is already
        // queued when events run. Deferred deletions are sent explicitly because processEvents()
        // does not handle them, and a closed sheet could otherwise linger.
        store->processPendingChanges();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Keeps the order of the products, so comparing the result with a literal list checks sorting
    // as well as content.
    static QStringList names(const QList<Product*>& products)
    {
        QStringList result;
        for (const Product* product : products)
            result << product->name();
        return result;
    }

    // Goes through the model's rows, the same path the list view uses, instead of asking the view
    // for its products. index(row).data() without a role reads the display role, which holds the
    // name.
    static QStringList listedNames(const ProductsView& view)
    {
        QStringList result;
        const ProductListModel* model = view.listModel();
        for (int row = 0; row < model->rowCount(); ++row)
            result << model->index(row).data().toString();
        return result;
    }

    // The name of the row the list highlights; empty when none is.
    static QString highlightedName(const ProductsView& view)
    {
        // Asks the list's selection model and not selectedProductID(), so a test can tell a
        // highlighted row from a selected product whose row is filtered out.
        const QModelIndexList rows = view.listView()->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? QString() : rows.first().data().toString();
    }

    static QString detailName(const ProductsView& view)
    {
        // The label can be absent, and that reads as an empty name here instead of crashing the
        // test.
        return view.detailNameLabel() ? view.detailNameLabel()->text() : QString();
    }

    static bool showsSelectPrompt(const ProductsView& view)
    {
        // Both halves are needed: the prompt has to replace the detail area, not appear beside it.
        return view.selectProductState()->isVisible() && !view.detailScrollArea()->isVisible();
    }

    // Declared before the environment built from it. Members are destroyed in reverse order, so
    // the environment goes first.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
};

} // namespace

// ---------------------------------------------------------------------------
// Header and empty store

TEST_F(ProductsViewTest, AnEmptyStoreShowsNoProductsYetEvenWhileSearchingAndAddOpensANewProductSheet)
{
    auto view = makeView();
    EXPECT_EQ(view->header()->title(), "Products");
    EXPECT_EQ(view->header()->subtitle(), "Catalog blanks, pricing defaults, suppliers, and reorder points.");
    EXPECT_EQ(view->searchField()->placeholderText(), "Search products");
    QStringList sortTexts;
    for (int i = 0; i < view->sortPicker()->count(); ++i)
        sortTexts << view->sortPicker()->itemText(i);
    // The comparison covers the order of the choices too, not just their presence.
    EXPECT_EQ(sortTexts, QStringList({"Name", "Category", "Retail Price", "Quantity", "Low Stock"}));
    EXPECT_EQ(view->sortPicker()->currentText(), "Name");
    EXPECT_EQ(view->addButton()->text(), "Add Product");
    EXPECT_EQ(view->addButton()->toolTip(), "Add a product to the catalog.");
    EXPECT_TRUE(view->addButton()->shortcut().isEmpty());

    EXPECT_EQ(view->noProductsState()->title(), "No products yet");
    EXPECT_EQ(view->noProductsState()->message(),
              "Add blanks, finished products, and pricing defaults before creating orders.");
    EXPECT_TRUE(view->noProductsState()->isVisible());
    // With no products the whole split view is hidden, list and detail pane together.
    EXPECT_FALSE(view->splitter()->isVisible());

    // Real key events go to the field. The search text changes, yet an empty store takes
    // precedence over a search without matches, so the message must not turn into the overlay.
    QTest::keyClicks(view->searchField(), "mug");
    EXPECT_EQ(view->searchText(), "mug");
    EXPECT_TRUE(view->noProductsState()->isVisible());
    EXPECT_TRUE(view->searchField()->isVisible());
    EXPECT_FALSE(view->noMatchesOverlay()->isVisible());

    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    // An assertion that stops the test, as the next lines dereference the sheet.
    ASSERT_NE(view->editorSheet(), nullptr);
    EXPECT_EQ(view->editorSheet()->title(), "Add Product");
    // A null product marks the sheet as one for a new product; the edit test further down expects
    // the existing record here.
    EXPECT_EQ(view->editorSheet()->product(), nullptr);
    EXPECT_TRUE(view->editorSheet()->isVisible());
}

// ---------------------------------------------------------------------------
// List rows

TEST_F(ProductsViewTest, RowsShowActivityAndStockBadgesInTheirColours)
{
    // The quantities probe both sides of the low-stock limit: 3 against 5 is low, and 9 against 5
    // is not.
    Product* low = addProduct("Low", 3, 5);
    low->setSuggestedRetailPrice(Decimal(24));
    Product* stocked = addProduct("Stocked", 9, 5);
    // 123456 with two decimals is 1234.56, which makes the row show a thousands separator in
    // "Retail $1,234.56".
    stocked->setSuggestedRetailPrice(Decimal::fromScaled(123456, 2));
    Product* inactive = addProduct("Quiet", 1234, 5);
    inactive->setIsActive(false);
    // "Lamps" is stored as raw text and matches no category, so the row is expected to read
    // "Custom Products".
    inactive->setCategoryRawValue("Lamps");
    // A quantity equal to the reorder point already counts as low: 5 against 5 gives the "Low
    // Stock" badge.
    addProduct("At Point", 5, 5);
    // -2 is above a reorder point of -5, so the product is not low. The badge shows the negative
    // count as it stands.
    addProduct("Negative", -2, -5);
    auto view = makeView();

    // The expected content of one list row, with the two badges as pairs of text and colour.
    struct Row {
        const char* name;
        const char* category;
        const char* retail;
        const char* activity;
        QColor activityColor;
        const char* stock;
        QColor stockColor;
    };
    const QColor green = studioColor(StudioColor::green);
    const QColor orange = studioColor(StudioColor::orange);
    const QColor blue = studioColor(StudioColor::blue);
    // Unlike the three studio colours, this one depends on a palette, so it is taken from the view
    // under test.
    const QColor secondary = secondaryTextColor(view->palette());
    // Listed by name, the view's initial sort, and not in the order of insertion. Counts carry no
    // thousands separator, as in "1234 on hand", whereas prices do.
    const Row rows[] = {
        {"At Point", "Mugs", "Retail $24.00", "Active", green, "Low Stock", orange},
        {"Low", "Mugs", "Retail $24.00", "Active", green, "Low Stock", orange},
        {"Negative", "Mugs", "Retail $24.00", "Active", green, "-2 on hand", blue},
        {"Quiet", "Custom Products", "Retail $24.00", "Inactive", secondary, "1234 on hand", blue},
        {"Stocked", "Mugs", "Retail $1,234.56", "Active", green, "9 on hand", blue},
    };
    const ProductListModel* model = view->listModel();
    // Guards the loop, which reads five rows by index.
    ASSERT_EQ(model->rowCount(), 5);
    for (int i = 0; i < 5; ++i) {
        // Adds the product name to a failure message, since the checks in the loop would otherwise
        // look alike for each row.
        SCOPED_TRACE(rows[i].name);
        const QModelIndex index = model->index(i);
        EXPECT_EQ(index.data().toString(), rows[i].name);
        EXPECT_EQ(index.data(ProductListModel::CategoryRole).toString(), rows[i].category);
        EXPECT_EQ(index.data(ProductListModel::RetailTextRole).toString(), rows[i].retail);
        EXPECT_EQ(index.data(ProductListModel::ActivityBadgeTextRole).toString(), rows[i].activity);
        EXPECT_EQ(index.data(ProductListModel::ActivityBadgeColorRole).value<QColor>(), rows[i].activityColor);
        EXPECT_EQ(index.data(ProductListModel::StockBadgeTextRole).toString(), rows[i].stock);
        EXPECT_EQ(index.data(ProductListModel::StockBadgeColorRole).value<QColor>(), rows[i].stockColor);
    }

    // Every row has the same height, room for three lines.
    const QRect first = view->listView()->visualRect(model->index(0));
    // Compares the last of the five rows with the first, whose badges and texts differ.
    EXPECT_EQ(view->listView()->visualRect(model->index(4)).height(), first.height());
    // A lower bound only, so spacing around the three lines is free to change.
    EXPECT_GE(first.height(), 3 * QFontMetrics(studioFont(TextStyle::body)).height());
}

TEST_F(ProductsViewTest, TheSplitViewKeepsTheListColumnWithinItsWidths)
{
    // One product is enough to bring up the split view, which stays hidden for an empty store.
    addProduct("Mug");
    auto view = makeView();
    ASSERT_TRUE(view->splitter()->isVisible());
    const QList<int> sizes = view->splitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The list column may take 320 to 470 and the detail pane needs at least 500. At the view's
    // width of 1100 these limits can be met together, as 470 + 500 is 970.
    EXPECT_GE(sizes[0], 320);
    EXPECT_LE(sizes[0], 470);
    EXPECT_GE(sizes[1], 500);
}

// ---------------------------------------------------------------------------
// Search, sort and selection

TEST_F(ProductsViewTest, TheSearchFieldAndSortPickerDriveTheVisibleList)
{
    // Prices of 5, 30 and 12 give an order that differs from the one by name, so a sort that does
    // nothing would be noticed.
    addProduct("Apple")->setSuggestedRetailPrice(Decimal(5));
    addProduct("banana")->setSuggestedRetailPrice(Decimal(30));
    addProduct("Cherry")->setSuggestedRetailPrice(Decimal(12));
    auto view = makeView();
    // The lower-case "banana" stands between the capitals, so sorting by name ignores case; by
    // character code it would come last.
    EXPECT_EQ(listedNames(*view), QStringList({"Apple", "banana", "Cherry"}));

    // Looks the entry up by its text, so the test does not depend on its position. Retail prices
    // run from high to low: 30, 12, 5.
    view->sortPicker()->setCurrentIndex(view->sortPicker()->findText("Retail Price"));
    EXPECT_EQ(view->sortOption(), ProductSortOption::retailPrice);
    EXPECT_EQ(listedNames(*view), QStringList({"banana", "Cherry", "Apple"}));
    // The view's own product list and the rows of the model must agree in content and order.
    EXPECT_EQ(names(view->filteredProducts()), listedNames(*view));

    // Typed in capitals, "AN" still finds "banana", so the search ignores case as well.
    QTest::keyClicks(view->searchField(), "AN");
    EXPECT_EQ(view->searchText(), "AN");
    EXPECT_EQ(listedNames(*view), QStringList({"banana"}));

    // Set from code, the controls follow.
    view->setSortOption(ProductSortOption::quantity);
    EXPECT_EQ(view->sortPicker()->currentText(), "Quantity");
    view->setSearchText("");
    EXPECT_EQ(view->searchField()->text(), "");
    EXPECT_EQ(view->filteredProducts().size(), 3);
}

TEST_F(ProductsViewTest, SelectingARowShowsItAndAHiddenSelectionStaysInTheDetailPane)
{
    addProduct("Apron");
    addProduct("Mug");
    addProduct("Tote");
    auto view = makeView();

    // Nothing selected: the first visible product, no highlighted row.
    EXPECT_FALSE(view->selectedProductID().has_value());
    // The fallback is a matter of display only: the pane shows Apron while the selected ID stays
    // empty.
    EXPECT_EQ(detailName(*view), "Apron");
    EXPECT_EQ(highlightedName(*view), "");

    // The owner clicks the third row.
    const QRect rowRect = view->listView()->visualRect(view->listModel()->index(2));
    // Row rectangles are in viewport coordinates and the viewport receives the mouse events, so
    // the click goes there and not to the list view itself.
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, rowRect.center());
    ASSERT_TRUE(view->selectedProductID().has_value());
    EXPECT_EQ(view->selectedProduct()->name(), "Tote");
    EXPECT_EQ(detailName(*view), "Tote");

    // Hidden by the search: still selected and shown, no row highlighted.
    view->setSearchText("ap");
    EXPECT_EQ(listedNames(*view), QStringList({"Apron"}));
    EXPECT_EQ(detailName(*view), "Tote");
    // Losing the highlight because the row is filtered out must not be taken for a cleared
    // selection. The clearSelection() call at the end of this test does drop the selected product.
    EXPECT_EQ(highlightedName(*view), "");
    ASSERT_TRUE(view->selectedProductID().has_value());

    // A search that matches nothing: the overlay, and still the selected product.
    view->setSearchText("zzz");
    EXPECT_TRUE(view->noMatchesOverlay()->isVisible());
    EXPECT_EQ(view->noMatchesOverlay()->title(), "No matching products");
    EXPECT_EQ(view->noMatchesOverlay()->message(), "Try a different name, category, supplier, or item number.");
    EXPECT_EQ(detailName(*view), "Tote");

    // Visible again: highlighted again.
    view->setSearchText("");
    EXPECT_FALSE(view->noMatchesOverlay()->isVisible());
    // The highlight comes back from the remembered product ID, without another click.
    EXPECT_EQ(highlightedName(*view), "Tote");
    // A sort keeps the highlighted row.
    view->setSortOption(ProductSortOption::category);
    EXPECT_EQ(highlightedName(*view), "Tote");

    // Clearing the list's selection falls back to the first visible product.
    view->listView()->selectionModel()->clearSelection();
    // Here the row was visible when its highlight went, so the view treats it as a real
    // deselection and returns to the fallback.
    EXPECT_FALSE(view->selectedProductID().has_value());
    EXPECT_EQ(detailName(*view), "Apron");
}

TEST_F(ProductsViewTest, WithNothingSelectedANoMatchSearchShowsSelectAProduct)
{
    addProduct("Mug");
    auto view = makeView();
    view->setSearchText("zzz");
    EXPECT_TRUE(view->noMatchesOverlay()->isVisible());
    // The fallback takes the first visible product. When the search hides them all there is none,
    // so the pane has to prompt.
    EXPECT_EQ(view->selectedProduct(), nullptr);
    EXPECT_TRUE(showsSelectPrompt(*view));
    EXPECT_EQ(view->selectProductState()->title(), "Select a product");
    EXPECT_EQ(view->selectProductState()->message(), "Choose a product to view pricing and supplier details.");

    view->setSearchText("");
    // Clearing the search is enough to bring the fallback back, as Mug is again the first visible
    // product.
    EXPECT_FALSE(showsSelectPrompt(*view));
    EXPECT_EQ(detailName(*view), "Mug");
}

// ---------------------------------------------------------------------------
// Detail pane

TEST_F(ProductsViewTest, TheDetailPaneShowsTheFactsGrid)
{
    Product* product = addProduct("Tumbler");
    product->setCategory(ProductCategory::tumblers);
    // 12.50 is expected as "12.5 min", without the trailing zero; likewise the margin of 45.0
    // below reads "45%".
    product->setStandardLaborMinutes(Decimal::fromScaled(1250, 2));
    product->setDefaultProfitMarginPercent(Decimal::fromScaled(450, 1));
    product->setBlankProductCost(Decimal::fromScaled(325, 2));
    product->setStandardMaterialCost(Decimal(2));
    product->setPackagingCost(Decimal::fromScaled(75, 2));
    product->setSuggestedRetailPrice(Decimal(1500));
    product->setWholesalePrice(Decimal(18));
    // 5 with one decimal is 0.5, and as money it is padded to "$0.50".
    product->setOverheadAllowance(Decimal::fromScaled(5, 1));
    // An empty supplier is shown as a dash, not as a blank value.
    product->setSupplier("");
    product->setSupplierItemNumber("TB-20");
    // Stock figures are printed plainly, as 12000 and -3, in contrast to the $1,500.00 of the
    // retail price.
    product->setCurrentQuantity(12000);
    product->setReorderPoint(-3);
    product->setProductDescription("   ");
    auto view = makeView();

    EXPECT_EQ(detailName(*view), "Tumbler");
    EXPECT_EQ(view->detailCategoryLabel()->text(), "Tumblers");
    ASSERT_NE(view->detailDescriptionLabel(), nullptr); // spaces are a description
    EXPECT_EQ(view->detailDescriptionLabel()->text(), "   ");
    EXPECT_EQ(view->editButton()->text(), "Edit");
    EXPECT_EQ(view->deleteButton()->text(), "Delete");

    // Joining label and value into one string lets a single comparison check the labels, values,
    // order and number of facts.
    QStringList facts;
    for (const InfoRow* row : view->detailFacts())
        facts << row->label() + "=" + row->value();
    EXPECT_EQ(facts, QStringList({
                         "Blank Cost=$3.25", "Material Cost=$2.00",
                         "Labor Time=12.5 min", "Packaging=$0.75",
                         "Retail Price=$1,500.00", "Wholesale Price=$18.00",
                         "Target Margin=45%", "Overhead=$0.50",
                         "Supplier=-", "Item Number=TB-20",
                         "On Hand=12000", "Reorder Point=-3",
                     }));

    // Whole minutes, an empty description and an empty item number.
    product->setStandardLaborMinutes(Decimal(30));
    product->setProductDescription("");
    product->setSupplier("Acme");
    product->setSupplierItemNumber("");
    settle();
    // Positions 2, 8 and 9 are Labor Time, Supplier and Item Number in the list above.
    EXPECT_EQ(view->detailFacts().at(2)->value(), "30 min");
    EXPECT_EQ(view->detailFacts().at(8)->value(), "Acme");
    EXPECT_EQ(view->detailFacts().at(9)->value(), "-");
    // An empty description leaves no label at all, unlike the three spaces earlier.
    EXPECT_EQ(view->detailDescriptionLabel(), nullptr);
}

// ---------------------------------------------------------------------------
// Deleting

TEST_F(ProductsViewTest, ConfirmedDeletionOfTheSelectedProductClearsTheSelection)
{
    addProduct("Apron");
    Product* mug = addProduct("Mug");
    addProduct("Tote");
    auto view = makeView();
    view->selectProduct(mug->id());
    EXPECT_EQ(highlightedName(*view), "Mug");

    // The answer must be in place before the request, because the question is asked and acted on
    // before requestDelete() returns.
    platform.confirmations().setNextAnswer(true);
    view->requestDelete(*mug);
    // Stops the test when no question was recorded, since the next line dereferences the last one.
    ASSERT_EQ(platform.confirmations().questions.size(), 1);
    const auto question = *platform.confirmations().lastQuestion();
    EXPECT_EQ(question.title, "Delete this product?");
    EXPECT_EQ(question.message,
              "Existing orders keep their product snapshots, but this catalog product will be removed.");
    EXPECT_EQ(question.destructiveLabel, "Delete Product");

    // Read through the old pointer, so the record object has to stay alive for a while after its
    // deletion.
    EXPECT_TRUE(mug->isDeleted());
    EXPECT_EQ(names(store->fetch<Product>()), QStringList({"Apron", "Tote"}));
    EXPECT_FALSE(view->selectedProductID().has_value());
    // The product waiting for confirmation is forgotten once the question is answered; the
    // cancelling test expects the same after a refusal.
    EXPECT_EQ(view->productToDelete(), nullptr);
    EXPECT_EQ(listedNames(*view), QStringList({"Apron", "Tote"}));
    // Apron appears through the fallback, which is why no row is highlighted.
    EXPECT_EQ(detailName(*view), "Apron");
    EXPECT_EQ(highlightedName(*view), "");
}

TEST_F(ProductsViewTest, DeletingAnotherProductKeepsTheSelection)
{
    Product* apron = addProduct("Apron");
    Product* tote = addProduct("Tote");
    auto view = makeView();
    view->selectProduct(tote->id());

    // Apron is listed before Tote, so its removal shifts Tote from the second row to the first.
    // The highlight has to follow the product and not the row number.
    view->delete_(*apron);
    EXPECT_TRUE(apron->isDeleted());
    EXPECT_EQ(view->selectedProductID(), std::optional<QUuid>(tote->id()));
    EXPECT_EQ(highlightedName(*view), "Tote");
    EXPECT_EQ(detailName(*view), "Tote");
}

TEST_F(ProductsViewTest, CancellingTheConfirmationDeletesNothing)
{
    Product* mug = addProduct("Mug");
    auto view = makeView();
    view->selectProduct(mug->id());
    platform.confirmations().setNextAnswer(false);

    // Goes through the button this time, so the wiring from the click to the question is covered
    // too.
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(platform.confirmations().questions.size(), 1);
    EXPECT_FALSE(mug->isDeleted());
    EXPECT_EQ(store->count<Product>(), 1);
    EXPECT_EQ(view->productToDelete(), nullptr);
    EXPECT_EQ(view->selectedProductID(), std::optional<QUuid>(mug->id()));
}

TEST_F(ProductsViewTest, TheDeleteButtonActsOnTheFallbackProductAndTheLastDeletionEmptiesTheScreen)
{
    addProduct("Apron");
    addProduct("Mug");
    auto view = makeView();
    // Set once, and both deletions below rely on this answer.
    platform.confirmations().setNextAnswer(true);

    // Nothing selected: the pane shows, and deletes, the first visible product.
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(names(store->fetch<Product>()), QStringList({"Mug"}));
    EXPECT_EQ(detailName(*view), "Mug");

    // The button is asked for again after settle(), as the pane now shows another product.
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->count<Product>(), 0);
    EXPECT_TRUE(view->noProductsState()->isVisible());
    EXPECT_FALSE(view->splitter()->isVisible());
}

TEST_F(ProductsViewTest, OrderLinesKeepTheirSnapshotsOfADeletedProduct)
{
    Customer* customer = addCustomer("Ada");
    Product* mug = addProduct("Mug");
    // The line's text, "Mug 11oz", differs from the product's name, "Mug", so the later check can
    // tell the snapshot from the catalog name.
    OrderLineItem* line = makeLine("Mug 11oz", mug);
    store->insert(makeOrder("QDV-1", customer, {line}));
    // Kept as a value, because the line is looked up again after reopen() and the old pointer is
    // not used there.
    const QUuid lineID = line->id();
    auto view = makeView();

    view->delete_(*mug);
    // The link to the product is already cleared in memory, before the store is reopened.
    EXPECT_EQ(line->product(), nullptr);
    reopen();

    const QList<OrderLineItem*> lines = store->fetch<OrderLineItem>();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->id(), lineID);
    EXPECT_EQ(lines[0]->product(), nullptr);
    EXPECT_EQ(lines[0]->productNameSnapshot(), "Mug 11oz");
    // The line keeps its own price of 10, which is not the catalog's retail price of 24.
    EXPECT_EQ(lines[0]->unitRetailPrice(), Decimal(10));
    EXPECT_EQ(lines[0]->unitCost(), Decimal(4));
    EXPECT_EQ(store->count<Product>(), 0);
    EXPECT_EQ(store->count<CustomerOrder>(), 1);
}

// ---------------------------------------------------------------------------
// Editor sheet and live updates

TEST_F(ProductsViewTest, EditOpensASheetForTheShownProductAndItsSaveReachesTheList)
{
    addProduct("Apron");
    Product* mug = addProduct("Mug");
    auto view = makeView();
    view->selectProduct(mug->id());

    QTest::mouseClick(view->editButton(), Qt::LeftButton);
    ProductEditorView* sheet = view->editorSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Edit Product");
    EXPECT_EQ(sheet->product(), mug);
    // A window-modal sheet blocks its parent window and not the whole application.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

    sheet->nameField()->setText("Zebra Mug");
    sheet->save();
    settle();
    // The view must have let go of the sheet. The local pointer is not used after settle(), which
    // carries out deferred deletions.
    EXPECT_EQ(view->editorSheet(), nullptr);
    EXPECT_EQ(listedNames(*view), QStringList({"Apron", "Zebra Mug"}));
    EXPECT_EQ(detailName(*view), "Zebra Mug");
    EXPECT_EQ(highlightedName(*view), "Zebra Mug");

    // A new product from the sheet joins the list unselected.
    view->openEditor(nullptr);
    ASSERT_NE(view->editorSheet(), nullptr);
    view->editorSheet()->nameField()->setText("Banner");
    view->editorSheet()->save();
    settle();
    // Banner takes its place by name between the other two and moves the selected row down.
    EXPECT_EQ(listedNames(*view), QStringList({"Apron", "Banner", "Zebra Mug"}));
    // The selection stays with the edited product, so saving a new one does not jump to it.
    EXPECT_EQ(view->selectedProductID(), std::optional<QUuid>(mug->id()));
}

TEST_F(ProductsViewTest, ProductsInsertedElsewhereAppearWhenTheStoreAnnouncesThem)
{
    auto view = makeView();
    ASSERT_TRUE(view->noProductsState()->isVisible());

    // Inserted directly into the store, past the view, so only the announcement in settle() can
    // bring it on screen.
    addProduct("Mug");
    settle();
    EXPECT_FALSE(view->noProductsState()->isVisible());
    EXPECT_TRUE(view->splitter()->isVisible());
    EXPECT_EQ(listedNames(*view), QStringList({"Mug"}));
    EXPECT_EQ(detailName(*view), "Mug");

    view->setSearchText("zzz");
    // "Buzzzer" contains "zzz", so the new record has to pass through the search already in force.
    addProduct("Buzzzer");
    settle();
    EXPECT_EQ(listedNames(*view), QStringList({"Buzzzer"}));
    // allProducts() ignores the search and is ordered by name: Buzzzer comes first although it was
    // inserted last.
    EXPECT_EQ(names(view->allProducts()), QStringList({"Buzzzer", "Mug"}));
}
