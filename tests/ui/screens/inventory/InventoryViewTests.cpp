// The inventory screen: the empty store, the figures and watch list over the whole
// store, search, the selection-bound controls, deleting and the sheets it opens.

#include "InventoryTestSupport.h"

#include "ui/components/DecimalField.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FactsGrid.h"
#include "ui/components/InfoRow.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Exercises the inventory screen against a real store, checking both what it displays and what its
// actions change. Each test puts its materials in the store before makeView(), then drives the
// screen through search text, selection, request calls or real mouse clicks. The figures and the
// watch list are worked out from the whole store, while filteredMaterials() follows the search.
// After an action that changes materials, settle() must run before the checks, so that the store's
// changes are announced and closed sheets are really gone. The helpers here flatten cards, entries
// and buttons into values that one comparison can cover.
QStringList metricValues(const InventoryView& view)
{
    QStringList values;
    for (const MetricCard* card : view.metricCards())
        values << card->value();
    return values;
}

// Keeps the order in which the entries are shown, so comparing the result checks the sorting as
// well as the contents.
QStringList watchListNames(const InventoryView& view)
{
    QStringList names;
    for (const ReorderWatchList::Entry& entry : view.watchList()->entries())
        names << entry.name;
    return names;
}

// True needs all three buttons enabled. False only tells that at least one is off, which is why
// the empty-store test checks each button separately.
bool controlsEnabled(const InventoryView& view)
{
    return view.editButton()->isEnabled() && view.adjustButton()->isEnabled() && view.deleteButton()->isEnabled();
}

} // namespace

TEST_F(InventoryScreenTest, AnEmptyStoreShowsZerosThePlaceholderAndOnlyAddMaterial)
{
    auto view = makeView();
    EXPECT_EQ(view->header()->title(), "Inventory");
    EXPECT_EQ(view->searchField()->placeholderText(), "Search inventory");
    // The cards come in a fixed order: number of materials, number low on stock, value of the
    // stock, total reserved. Other tests pick cards by these positions.
    EXPECT_EQ(metricValues(*view), QStringList({"0", "0", "$0.00", "0"}));
    EXPECT_TRUE(view->noMaterialsState()->isVisible());
    EXPECT_EQ(view->noMaterialsState()->title(), "No inventory yet");
    EXPECT_FALSE(view->watchList()->isVisible());
    EXPECT_FALSE(view->editButton()->isEnabled());
    EXPECT_FALSE(view->adjustButton()->isEnabled());
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    EXPECT_TRUE(view->addButton()->isEnabled());
    EXPECT_FALSE(view->statusLabel()->isVisible());

    // The actions do nothing without a selection.
    view->requestAdjustment(InventoryAdjustmentMode::reserve);
    // Without a selection no confirmation may be asked, so the list of questions has to stay
    // empty.
    view->requestDelete();
    EXPECT_EQ(view->adjustmentSheet(), nullptr);
    EXPECT_TRUE(platform.confirmations().questions.isEmpty());
}

TEST_F(InventoryScreenTest, FiguresAndTheWatchListCountTheWholeStoreWhateverTheSearch)
{
    // Eight low-stock materials and one comfortably stocked.
    for (const char* name : {"Banana Vinyl", "cherry Tape", "apple Mugs", "Delta Boxes", "echo Paper",
                             "Foxtrot Shirts", "golf Tumblers", "Hotel Cardstock"})
        addMaterial(name, "2", "0", "2");
    // 98.5 available against a reorder point of 2 keeps this one off the watch list. It is also
    // the only material with a category other than the default.
    addMaterial("Plenty Vinyl", "100", "1.5", "2", "", InventoryCategory::adhesiveVinyl);
    auto view = makeView();
    QAbstractItemModelTester tester(view->listModel(), QAbstractItemModelTester::FailureReportingMode::Warning);

    // On hand is 8 x 2 + 100 = 116, at 2.5 each that makes $290.00. The eight count as low because
    // 2 available equals the reorder point of 2: reaching the point is enough.
    EXPECT_EQ(metricValues(*view), QStringList({"9", "8", "$290.00", "1.5"}));
    // The list stops at six names, sorted without regard to case, so "golf Tumblers" and "Hotel
    // Cardstock" are left out although the card still counts eight.
    EXPECT_EQ(watchListNames(*view), QStringList({"apple Mugs", "Banana Vinyl", "cherry Tape", "Delta Boxes",
                                                  "echo Paper", "Foxtrot Shirts"}));
    EXPECT_EQ(view->watchList()->entries().at(0).figures, "2 available, reorder at 2");
    EXPECT_EQ(view->watchList()->entries().at(0).supplier, "Craft Supply Co.");
    EXPECT_EQ(view->watchList()->entries().at(0).buy, "Buy 12");

    // "vinyl" finds the category; the figures and the watch list stay.
    view->setSearchText("vinyl");
    EXPECT_EQ(names(view->filteredMaterials()), QStringList({"Banana Vinyl", "Plenty Vinyl"}));
    EXPECT_EQ(metricValues(*view), QStringList({"9", "8", "$290.00", "1.5"}));
    EXPECT_EQ(view->watchList()->entries().size(), 6);
    // No name or supplier here contains "adhesive", so this match can only come from the category.
    view->setSearchText("adhesive");
    EXPECT_EQ(names(view->filteredMaterials()), QStringList({"Plenty Vinyl"}));

    // No match: the same placeholder as an empty store.
    view->setSearchText("zzz");
    EXPECT_TRUE(view->filteredMaterials().isEmpty());
    EXPECT_TRUE(view->noMatchesState()->isVisible());
    EXPECT_EQ(view->noMatchesState()->title(), "No inventory yet");
}

TEST_F(InventoryScreenTest, RowsShowTheQuantitiesValueAndStockBadge)
{
    // 3 on hand less 5 reserved gives -2 available, which is under even a reorder point of 0. The
    // empty supplier sets up the fallback texts checked below.
    InventoryMaterial* over = addMaterial("Over Reserved", "3", "5", "0", "");
    // 10 available is just above 9.99, so this row is not low. It also checks that quantities are
    // compared as decimals and not rounded first.
    addMaterial("Fine", "10", "0", "9.99");
    auto view = makeView();
    const InventoryListModel* model = view->listModel();
    // Stops the test here if a row is missing, since the indexes below would be invalid. Rows are
    // sorted by name, so "Fine" comes first although it was added last.
    ASSERT_EQ(model->rowCount(), 2);
    const QModelIndex fine = model->index(0);
    const QModelIndex overRow = model->index(1);
    EXPECT_EQ(fine.data(InventoryListModel::StockBadgeTextRole).toString(), "OK");
    EXPECT_EQ(overRow.data(InventoryListModel::StockBadgeTextRole).toString(), "Low Stock");
    EXPECT_EQ(overRow.data(InventoryListModel::FiguresRole).toString(), "3 on hand · 5 reserved · -2 available");
    // The value counts what is on hand, 3 x 2.5, and not the negative available quantity.
    EXPECT_EQ(overRow.data(InventoryListModel::ValueRole).toString(), "$7.50");
    EXPECT_EQ(overRow.data(InventoryListModel::DetailsRole).toString(), "Other · - · -");
    // A missing supplier reads "No supplier" in the watch list but "-" in the detail pane.
    EXPECT_EQ(view->watchList()->entries().at(0).supplier, "No supplier");
    EXPECT_EQ(view->watchList()->entries().at(0).figures, "-2 available, reorder at 0");

    view->selectMaterial(over->id());
    ASSERT_NE(view->detailView(), nullptr);
    EXPECT_EQ(view->detailView()->factsGrid()->row("Available")->value(), "-2");
    EXPECT_EQ(view->detailView()->factsGrid()->row("Supplier")->value(), "-");
}

TEST_F(InventoryScreenTest, TheControlsActOnTheSelectedMaterialEvenWhenTheSearchHidesIt)
{
    InventoryMaterial* gold = addMaterial("Gold Vinyl");
    addMaterial("Silver Vinyl");
    auto view = makeView();
    EXPECT_EQ(view->detailView(), nullptr); // nothing selected: no stand-in in the pane

    // The owner clicks the second row.
    const QRect row = view->listView()->visualRect(view->listModel()->index(1));
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(view->selectedMaterial(), view->materials().at(1));
    EXPECT_TRUE(controlsEnabled(*view));
    ASSERT_NE(view->detailView(), nullptr);
    EXPECT_EQ(view->detailView()->nameLabel()->text(), "Silver Vinyl");

    view->selectMaterial(gold->id());
    // The search now hides the selected gold row. Selection is kept apart from the filter, so the
    // actions below must still reach gold and not the visible silver row.
    view->setSearchText("silver");
    EXPECT_EQ(view->selectedMaterial(), gold);
    EXPECT_TRUE(controlsEnabled(*view));
    view->requestAdjustment(InventoryAdjustmentMode::deduct);
    ASSERT_NE(view->adjustmentSheet(), nullptr);
    EXPECT_EQ(&view->adjustmentSheet()->material(), gold);
    EXPECT_EQ(view->adjustmentSheet()->title(), "Deduct Used");

    // Every press opens a fresh sheet, for the same material too.
    const QPointer<InventoryAdjustmentView> first = view->adjustmentSheet();
    view->adjustMenu()->actions().at(3)->trigger();
    // The replaced sheet goes through deferred deletion, so the pointer may be checked only after
    // this.
    settle();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(view->adjustmentSheet(), nullptr);
    EXPECT_EQ(view->adjustmentSheet()->mode(), InventoryAdjustmentMode::releaseReservation);
    view->adjustmentSheet()->reject();

    QTest::mouseClick(view->editButton(), Qt::LeftButton);
    ASSERT_NE(view->editorSheet(), nullptr);
    EXPECT_EQ(view->editorSheet()->material(), gold);
    EXPECT_EQ(view->editorSheet()->title(), "Edit Material");
    view->editorSheet()->reject();
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    ASSERT_NE(view->editorSheet(), nullptr);
    // A null material is what marks the sheet as adding. Gold is still selected and must not leak
    // into it.
    EXPECT_EQ(view->editorSheet()->material(), nullptr);
    EXPECT_EQ(view->editorSheet()->title(), "Add Material");
}

TEST_F(InventoryScreenTest, AdjustMenuListsTheFourModes)
{
    addMaterial("Gold Vinyl");
    auto view = makeView();
    QStringList items;
    for (const QAction* action : view->adjustMenu()->actions())
        items << action->text();
    // The order matters as much as the texts: other tests trigger these items by position, such as
    // 3 for releasing a reservation.
    EXPECT_EQ(items, QStringList({"Restock", "Reserve", "Deduct Used", "Release Reserve"}));
}

TEST_F(InventoryScreenTest, DeletingAsksThenRemovesTheMaterialFromListFiguresAndWatchList)
{
    InventoryMaterial* gold = addMaterial("Gold Vinyl", "1", "0", "2");
    addMaterial("Silver Vinyl", "1", "0", "2");
    // Puts both materials in the file first, so the confirmed deletion has a stored row to remove.
    ASSERT_TRUE(store->save());
    auto view = makeView();
    view->selectMaterial(gold->id());

    // Cancelled: nothing changes.
    platform.confirmations().setNextAnswer(false);
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    const auto question = platform.confirmations().lastQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "Delete this material?");
    EXPECT_EQ(question->message, "Gold Vinyl will be permanently removed from inventory.");
    EXPECT_EQ(question->destructiveLabel, "Delete Material");
    // A cancelled question must not leave a material waiting for deletion.
    EXPECT_EQ(view->materialToDelete(), nullptr);
    EXPECT_EQ(view->materials().size(), 2);

    platform.confirmations().setNextAnswer(true);
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->statusMessage(), "Deleted Gold Vinyl.");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    EXPECT_EQ(names(view->materials()), QStringList({"Silver Vinyl"}));
    // Only the first two figures matter here: one material left, and it is low with 1 available
    // against a reorder point of 2.
    EXPECT_EQ(metricValues(*view).mid(0, 2), QStringList({"1", "1"}));
    EXPECT_EQ(watchListNames(*view), QStringList({"Silver Vinyl"}));
    // The selection must be dropped with the material, otherwise the controls would stay enabled
    // for something that no longer exists.
    EXPECT_EQ(view->selectedMaterialID(), std::nullopt);
    EXPECT_FALSE(controlsEnabled(*view));
    EXPECT_FALSE(store->hasChanges()); // saved at once
}

// A change the store refuses is never reported as done: the owner reads why instead.
TEST_F(InventoryScreenTest, ARefusedDeletionIsNotReportedAsDone)
{
    InventoryMaterial* gold = addMaterial("Gold Vinyl");
    // Must come before the refusal, which blocks inserts too. This way the deletion is the only
    // change the file turns down.
    ASSERT_TRUE(store->save());
    refuseMaterialChanges();
    auto view = makeView();
    view->selectMaterial(gold->id());
    platform.confirmations().setNextAnswer(true);
    view->requestDelete();
    settle();
    EXPECT_TRUE(view->statusMessage().isEmpty());
    EXPECT_FALSE(view->statusLabel()->isVisible());
    // Checks only that some reason is given, not its wording.
    EXPECT_FALSE(view->failureMessage().isEmpty());
    // This is the scaffold's own label, separate from the view's status label, which stays hidden
    // because it carries reports of success.
    EXPECT_TRUE(view->scaffold()->statusLabel()->isVisible());
}

TEST_F(InventoryScreenTest, AnAdjustmentReportsInTheStatusLineAndEveryViewFollows)
{
    // 1 available against a reorder point of 2, so the material starts on the watch list and the
    // restock has something to clear.
    InventoryMaterial* gold = addMaterial("Gold Vinyl", "1", "0", "2");
    auto view = makeView();
    EXPECT_EQ(watchListNames(*view), QStringList({"Gold Vinyl"}));
    view->selectMaterial(gold->id());
    view->requestAdjustment(InventoryAdjustmentMode::restock);
    InventoryAdjustmentView* sheet = view->adjustmentSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->quantityField()->setValue(Decimal(10));
    // Applies the sheet directly instead of through its button. 1 + 10 = 11 on hand, well above
    // the reorder point.
    sheet->apply();
    settle();
    EXPECT_EQ(view->adjustmentSheet(), nullptr);
    EXPECT_EQ(view->statusMessage(), "Restock applied to Gold Vinyl.");
    EXPECT_EQ(view->statusLabel()->text(), "Restock applied to Gold Vinyl.");
    EXPECT_TRUE(view->watchList()->entries().isEmpty());
    // An empty watch list is hidden altogether, not shown without entries.
    EXPECT_FALSE(view->watchList()->isVisible());
    EXPECT_EQ(metricValues(*view).at(1), "0");
    // The detail pane stayed open during the change, so this shows that it refreshes without a new
    // selection.
    EXPECT_EQ(view->detailView()->factsGrid()->row("On Hand")->value(), "11");
}
