// The template library page: its counts, filters, selection and fallback, the sidebar's
// figures, the cards' two buttons, the list mode and the page's one exporter.

#include "models/AIProjectIdea.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "services/templatelibrary/TemplateLibraryImportExportService.h"
#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/InfoRow.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/templatelibrary/TemplateDetailView.h"
#include "ui/screens/templatelibrary/TemplateLibrarySidebar.h"
#include "ui/screens/templatelibrary/TemplateLibraryView.h"
#include "ui/screens/templatelibrary/TemplateMasterList.h"

#include "support/DesktopInput.h"
#include "support/ScreenFixture.h"
#include "support/TemplateLibraryFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <set>

namespace {

class TemplateLibraryViewTest : public ScreenFixture {
protected:
    // Opens the page at a size where all three columns are on show. Callers use the sidebar's
    // dashboard and import widgets straight after this, so the page must already be past its first
    // paint here; the test of that late arrival builds its view by hand instead.
    std::unique_ptr<TemplateLibraryView> makeView() { return makeScreen<TemplateLibraryView>(QSize(1400, 900)); }

    // The category and material are the same for each master, so tests tell masters apart by
    // number, method or title. The returned pointer is into the store and dangles once the record
    // is removed.
    TemplateMasterRecord* addMaster(std::int64_t number, const QString& method = "Cricut",
                                    const QString& title = "Welcome Sign")
    {
        return store->insert(makeMaster(number, "Home D\u00e9cor", method, "wood blank", title));
    }

    // Adds either the library's detailed template or a user's copy for one master. The id is the
    // master's plus a suffix, for example KWLX-001-D or KWLX-001-USER, so two calls of the same
    // kind for one master give two records with the same id.
    CraftTemplate* addDetail(const TemplateMasterRecord& master, bool isMasterTemplate = true)
    {
        auto detail = makeDetailedTemplate(DetailedCraftTemplateContent::empty(),
                                           master.templateId() + (isMasterTemplate ? "-D" : "-USER"),
                                           master.templateId(), master.title());
        // The flag is what separates a library template from a copy on the page; it is set before
        // the insert so that the store does not first announce the record as the other kind.
        detail->setIsMasterTemplate(isMasterTemplate);
        return store->insert(std::move(detail));
    }

    // The two ids are template ids as text, not record pointers, so a flag can name masters that
    // were not added. Score and wording are the same for each flag; only the ids, the date and the
    // resolved state matter to the tests.
    DuplicateReviewFlag* addFlag(const QString& first, const QString& second, const QDateTime& createdAt,
                                 bool resolved = false)
    {
        return store->insert(std::make_unique<DuplicateReviewFlag>(QUuid::createUuid(), first, second, 70,
                                                                   "Review recommended", "Similar.", resolved,
                                                                   createdAt));
    }

    // Reduces a list of masters to their numbers in the order given, so a comparison checks the
    // sorting as well as the filtering.
    static QList<std::int64_t> numbers(const QList<TemplateMasterRecord*>& masters)
    {
        QList<std::int64_t> result;
        for (const TemplateMasterRecord* master : masters)
            result.append(master->templateNumber());
        return result;
    }

};

TEST_F(TemplateLibraryViewTest, EmptyStoreShowsZeroCountsTheInstallButtonAndBothEmptyStates)
{
    // No record is inserted first. The lower sidebar panels are read below as well, since they too
    // must show figures and not blanks for an empty library.
    const auto view = makeView();
    EXPECT_EQ(view->masterBadge()->text(), "0/500 master");
    EXPECT_EQ(view->masterBadge()->color(), studioColor(StudioColor::orange));
    EXPECT_EQ(view->detailedBadge()->text(), "0 detailed");
    EXPECT_EQ(view->detailedBadge()->color(), studioColor(StudioColor::blue));
    EXPECT_EQ(view->installButton()->text(), "Install Library");
    // Each state is a widget of its own, so comparing pointers tells which of them is on show: "no
    // library" here, as opposed to the "no matches" state that a filter produces.
    EXPECT_EQ(view->masterList()->currentContent(), view->masterList()->noLibraryState());
    EXPECT_EQ(view->masterList()->countLabel()->text(), "0 shown");
    EXPECT_EQ(view->detailPanel()->currentWidget(), view->noSelectionState());
    EXPECT_EQ(view->noSelectionState()->title(), "Select a template");
    EXPECT_FALSE(view->statusLabel()->isVisible());

    // The figures of an empty library.
    TemplateLibrarySidebar* sidebar = view->sidebar();
    // The figures stand in the order of the metric rows: six counts, two money amounts and a
    // percentage. The size is asserted first because the loop indexes both lists together.
    const QStringList expected = {"0", "0", "0", "0", "0", "0", "$0.00", "$0.00", "0%"};
    ASSERT_EQ(sidebar->metricRows().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sidebar->metricRows().at(i)->value(), expected.at(i)) << sidebar->metricRows().at(i)->label().toStdString();
    for (const QProgressBar* bar : sidebar->progressBars())
        EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(sidebar->dashboardRow("Next batch")->value(), "1");
    // A dash stands for an empty number range: batch 1 is next by count, but there are no masters
    // for it to cover.
    EXPECT_EQ(sidebar->dashboardRow("Numbers")->value(), "-");
    EXPECT_EQ(sidebar->dashboardRow("Completed before")->value(), "0");
    EXPECT_EQ(sidebar->dashboardRow("Remaining after")->value(), "0");
    EXPECT_TRUE(sidebar->generateBatchButton()->isVisible());
    EXPECT_FALSE(sidebar->allBatchesBadge()->isVisible());
    EXPECT_FALSE(sidebar->lastBatchBlock()->isVisible());
}

// Tests both neighbours of the target, since a "500 or more" rule would pass with 499 and 500
// alone and fail only at 501.
TEST_F(TemplateLibraryViewTest, MasterBadgeIsGreenOnlyAtExactlyFiveHundred)
{
    struct Case {
        int masters;
        StudioColor color;
    };
    for (const Case& c : {Case{499, StudioColor::orange}, Case{500, StudioColor::green}, Case{501, StudioColor::orange}}) {
        // Each round starts from an empty store; otherwise the second round would hold 499 + 500
        // masters. The view is declared inside the loop, so it is gone before the next round
        // reopens the store beneath it.
        reopenEmpty();
        for (int number = 1; number <= c.masters; ++number)
            addMaster(number);
        const auto view = makeView();
        EXPECT_EQ(view->masterBadge()->text(), QString::number(c.masters) + "/500 master");
        EXPECT_EQ(view->masterBadge()->color(), studioColor(c.color)) << c.masters;
        // The button's wording depends on there being any library at all and not on its being
        // complete, so 499 masters already give "Refresh Library".
        EXPECT_EQ(view->installButton()->text(), "Refresh Library");
    }
}

TEST_F(TemplateLibraryViewTest, DetailedBadgeAndDetailIgnoreUserCopiesAndFollowTheStore)
{
    TemplateMasterRecord* master = addMaster(1);
    // The copy goes in first and alone, which proves that it neither raises the badge nor stands
    // in as the master's detailed template.
    addDetail(*master, false);
    const auto view = makeView();
    EXPECT_EQ(view->detailedBadge()->text(), "0 detailed");
    EXPECT_EQ(view->detailedTemplate(*master), nullptr);

    // Another screen's insert shows without a reload. The metrics count the badge's
    // detailed templates and, apart, the copies.
    CraftTemplate* detail = addDetail(*master);
    // The record was put into the store behind the page's back, so the page needs a turn of the
    // event loop to notice it.
    settle();
    EXPECT_EQ(view->detailedBadge()->text(), "1 detailed");
    EXPECT_EQ(view->detailedTemplate(*master), detail);
    TemplateLibrarySidebar* sidebar = view->sidebar();
    EXPECT_EQ(sidebar->metricRow("Detailed templates")->value(), "1");
    EXPECT_EQ(sidebar->metricRow("Customized copies")->value(), "1");
    // The bar counts like the badge: one library template, with the copy left out. Counting both
    // would give 2.
    EXPECT_EQ(sidebar->progressBars().at(1)->value(), 1);
}

TEST_F(TemplateLibraryViewTest, FiltersPassTheirTextsUntrimmedAndAllMeansEveryCategory)
{
    addMaster(1, "Cricut");
    addMaster(2, "Laser engraver");
    TemplateMasterRecord* third = addMaster(3, "Sewing");
    // The category is changed by its raw text on the stored record, before the view exists, so the
    // first listing already sees it.
    third->setCategoryRawValue("Kids and Babies");
    const auto view = makeView();
    EXPECT_EQ(numbers(view->filteredMasters()), (QList<std::int64_t>{1, 2, 3}));

    // A single space is a real filter text here. Only "Laser engraver" contains one, so master 2
    // alone remains; a trimmed text would be empty and would let all three through.
    view->setSelectedMachine(" ");
    EXPECT_EQ(numbers(view->filteredMasters()), (QList<std::int64_t>{2}));
    // An empty machine text lifts that filter. It has to go before the category is set, because
    // the filters combine and master 3 has no space in "Sewing".
    view->setSelectedMachine("");
    view->setSelectedCategoryRawValue("Kids and Babies");
    EXPECT_EQ(numbers(view->filteredMasters()), (QList<std::int64_t>{3}));
    EXPECT_EQ(view->sidebar()->categoryPicker()->currentText(), "Kids and Babies");
    // "All" is a choice of the picker and not a category name; compared as a name it would match
    // none of the masters.
    view->setSelectedCategoryRawValue("All");
    EXPECT_EQ(view->filteredMasters().size(), 3);
    // Lower case finds "Laser engraver", so the search ignores case. The field and the count label
    // are checked too, because setting the text from code must keep both in step.
    view->setSearchText("laser");
    EXPECT_EQ(numbers(view->filteredMasters()), (QList<std::int64_t>{2}));
    EXPECT_EQ(view->searchField()->text(), "laser");
    EXPECT_EQ(view->masterList()->countLabel()->text(), "1 shown");

    // There are masters in the store but none listed, which must read as "no matches" and not as
    // an uninstalled library.
    view->setSearchText("no such thing");
    EXPECT_EQ(view->masterList()->currentContent(), view->masterList()->noMatchesState());
}

TEST_F(TemplateLibraryViewTest, SelectionFallsBackWithoutBeingWrittenBack)
{
    addMaster(1, "Cricut");
    TemplateMasterRecord* second = addMaster(2, "Laser engraver");
    addMaster(3, "Laser engraver");
    const auto view = makeView();
    // Nothing has been chosen yet, so the page falls back to the first listed master.
    EXPECT_EQ(view->selectedMaster()->templateNumber(), 1);

    // A filter that hides the chosen master keeps it in the detail pane.
    view->selectMaster(second->id());
    view->setSelectedMachine("Cricut");
    EXPECT_EQ(view->selectedMaster(), second);
    EXPECT_EQ(view->masterList()->model()->highlightedID(), second->id()); // not listed: no card shows it
    EXPECT_EQ(view->masterList()->model()->rowOf(second->id()), -1);

    // Its record gone: the first listed master, the id kept.
    const QUuid secondID = second->id();
    store->remove(second);
    settle();
    // The machine filter is still "Cricut", so master 1 is the only one listed and becomes the
    // fallback. The id still names the removed record, which shows that the fallback is worked out
    // on reading and not stored as a choice.
    EXPECT_EQ(view->selectedMaster()->templateNumber(), 1);
    EXPECT_EQ(view->selectedMasterID(), secondID);
    // Nothing listed: nothing shown.
    view->setSelectedMachine("Nothing");
    EXPECT_EQ(view->selectedMaster(), nullptr);
    EXPECT_EQ(view->detailPanel()->currentWidget(), view->noSelectionState());
}

TEST_F(TemplateLibraryViewTest, DuplicateFlagsOfAMasterNameItOnEitherSideNewestFirst)
{
    TemplateMasterRecord* master = addMaster(2);
    // The master is the second name in this flag and the first name in the next one, so both sides
    // are covered. This one is resolved and still has to be listed.
    DuplicateReviewFlag* older = addFlag("KWLX-001", "KWLX-002", at("2026-01-01T00:00:00Z"), true);
    DuplicateReviewFlag* newer = addFlag("KWLX-002", "KWLX-003", at("2026-02-01T00:00:00Z"));
    // The newest flag of all names two other masters; it must stay out of the list although it
    // counts in the sidebar's figure.
    addFlag("KWLX-003", "KWLX-004", at("2026-03-01T00:00:00Z"));
    const auto view = makeView();
    // The older flag was inserted first, so the expected order can come only from the creation
    // dates.
    EXPECT_EQ(view->duplicateFlags(*master), (QList<DuplicateReviewFlag*>{newer, older}));
    // The figure covers the whole library but leaves out resolved flags: three flags less one
    // resolved gives 2. It happens to equal the master's own list, which is counted differently.
    EXPECT_EQ(view->sidebar()->metricRow("Duplicate flags")->value(), "2");
}

TEST_F(TemplateLibraryViewTest, LastBatchIsTheHighestBatchNumber)
{
    // Twenty masters fill batches 1 and 2 only. The jobs below reach batch 5 all the same, so the
    // job's own number range has to be shown and not one derived from masters.
    for (int number = 1; number <= 20; ++number)
        addMaster(number);
    // The jobs go in out of order and with equal timestamps, so neither insertion order nor date
    // can single out the last batch; only the number can.
    for (int batch : {3, 5, 1, 4, 2}) {
        store->insert(std::make_unique<TemplateGenerationJob>(
            QUuid::createUuid(), batch, batch * 10 - 9, batch * 10, CraftTemplateCategory::homeDecor,
            TemplateGenerationJobStatus::completed, 10, 0, "", Decimal(0), std::nullopt, std::nullopt,
            at("2026-01-01T00:00:00Z"), at("2026-01-01T00:00:00Z")));
    }
    const auto view = makeView();
    TemplateLibrarySidebar* sidebar = view->sidebar();
    EXPECT_EQ(sidebar->dashboardRow("Last batch")->value(), "5 completed");
    // Batch 5 runs from 5 * 10 - 9 = 41 to 5 * 10 = 50.
    EXPECT_EQ(sidebar->dashboardRow("Batch templates")->value(), "41-50");
    // Batch 6 has no masters among twenty.
    EXPECT_EQ(sidebar->dashboardRow("Next batch")->value(), "6");
    EXPECT_EQ(sidebar->dashboardRow("Numbers")->value(), "-");
    // The third bar counts completed jobs, five here, whatever number the highest batch carries.
    EXPECT_EQ(sidebar->progressBars().at(2)->value(), 5);
}

// The dashboard and the import panel sit below the first screenful: they come in the
// turn after the page's first paint, with what the page showed meanwhile, and Tab
// reaches them from the filters as before.
TEST_F(TemplateLibraryViewTest, TheLowerSidebarPanelsComeAfterTheFirstPaintWithTheirFigures)
{
    for (int number = 1; number <= 20; ++number)
        addMaster(number);
    // The view is built by hand and not shown yet, because the state before the first paint is
    // what this test is about. The clock is handed over by reference to the fixture, so later
    // changes to it would be seen.
    auto view = std::make_unique<TemplateLibraryView>(*environment);
    view->now = [this] { return clock; };
    view->resize(1400, 900);
    // The text arrives while the import editor does not exist. The page has to hold it and hand it
    // over once the panel is built, which the last check on the editor confirms.
    view->setImportJSON("{\"pasted\": true}");
    TemplateLibrarySidebar* sidebar = view->sidebar();
    // Running the event loop is not enough to bring the panels: a hidden page is not painted, and
    // the paint is what they wait for.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sidebar->hasLowerPanels()) << "nothing before the page is painted";
    // Until the panels exist their accessors give null, so code that reaches for them must ask
    // hasLowerPanels() first.
    EXPECT_EQ(sidebar->generateBatchButton(), nullptr);

    view->show();
    settle();
    ASSERT_TRUE(sidebar->hasLowerPanels());
    EXPECT_EQ(sidebar->dashboardRow("Next batch")->value(), "1");
    // Twenty masters and no recorded job make batch 1 the next one, covering numbers 1 to 10.
    EXPECT_EQ(sidebar->dashboardRow("Numbers")->value(), "1-10");
    EXPECT_TRUE(sidebar->generateBatchButton()->isVisible());
    EXPECT_FALSE(sidebar->lastBatchBlock()->isVisible());
    EXPECT_TRUE(sidebar->importEditor()->isVisible());
    EXPECT_EQ(sidebar->importEditor()->toPlainText(), "{\"pasted\": true}");

    // Tab order follows the column: from the last filter control into the dashboard.
    QWidget* beforeDashboard = sidebar->generateBatchButton()->previousInFocusChain();
    // The focus chain also holds labels and containers that take no focus. They are skipped to
    // find the widget a user would really land on.
    while (beforeDashboard->focusPolicy() == Qt::NoFocus)
        beforeDashboard = beforeDashboard->previousInFocusChain();
    // The picker may take focus itself or through one of its buttons; either counts as the last
    // filter control.
    EXPECT_TRUE(sidebar->viewPicker()->isAncestorOf(beforeDashboard) || beforeDashboard == sidebar->viewPicker());
    QWidget* afterClear = sidebar->clearButton()->nextInFocusChain();
    while (afterClear->focusPolicy() == Qt::NoFocus)
        afterClear = afterClear->nextInFocusChain();
    // The chain is circular, so walking on from the last sidebar control must reach a widget
    // elsewhere on the page and not lead back into the same column.
    EXPECT_FALSE(sidebar->isAncestorOf(afterClear)) << "the sidebar's last control leads on out of it";
}

TEST_F(TemplateLibraryViewTest, FiftyCompletedBatchesShowTheGreenBadgeInsteadOfTheNextBatch)
{
    // Twenty masters cannot fill batch 50, which would need numbers 491 to 500. That is what lets
    // the test ask for the batch and be refused.
    for (int number = 1; number <= 20; ++number)
        addMaster(number);
    for (int batch = 1; batch <= 50; ++batch) {
        // Fifty jobs exist, but the last has failed, so only 49 count as completed. The page must
        // go by status and not by the number of jobs.
        store->insert(std::make_unique<TemplateGenerationJob>(
            QUuid::createUuid(), batch, batch * 10 - 9, batch * 10, CraftTemplateCategory::homeDecor,
            batch == 50 ? TemplateGenerationJobStatus::failed : TemplateGenerationJobStatus::completed, 10, 0, "",
            Decimal(0), std::nullopt, std::nullopt, at("2026-01-01T00:00:00Z"), at("2026-01-01T00:00:00Z")));
    }
    const auto view = makeView();
    TemplateLibrarySidebar* sidebar = view->sidebar();
    EXPECT_EQ(sidebar->dashboardRow("Next batch")->value(), "50"); // a failed job is no completed one
    EXPECT_EQ(sidebar->dashboardRow("Last batch")->value(), "50 failed");

    // The refusal is reported straight away in the message, so no settle() is needed. No job is
    // added either, and the last fetched one is still batch 50.
    view->generateNextBatch(); // batch 50 has no masters among twenty
    EXPECT_EQ(view->validationMessage(), "No generation batch is available.");
    // This relies on the store returning the jobs with batch 50 last. Turning that one job to
    // completed brings the count to 50 and swaps the button for the badge.
    store->fetch<TemplateGenerationJob>().back()->setStatusRawValue("completed");
    settle();
    EXPECT_TRUE(sidebar->allBatchesBadge()->isVisible());
    EXPECT_EQ(sidebar->allBatchesBadge()->text(), "All 50 batches tracked");
    EXPECT_EQ(sidebar->allBatchesBadge()->color(), studioColor(StudioColor::green));
    EXPECT_FALSE(sidebar->generateBatchButton()->isVisible());
}

TEST_F(TemplateLibraryViewTest, TheViewPickerSwitchesToRowsKeepingFiltersAndSort)
{
    addMaster(1, "Laser");
    addMaster(2, "Cricut");
    addMaster(3, "Laser");
    const auto view = makeView();
    // Filter and sort are set while the page is in the grid, so the switch below has something to
    // lose.
    view->setSelectedMachine("Laser");
    view->setSortOption(TemplateLibrarySortOption::newest);
    // The second button of the picker is the list mode. A real click is used so that the picker's
    // link to the page is tested along with the mode.
    QTest::mouseClick(view->sidebar()->viewPicker()->buttons().at(1), Qt::LeftButton);
    EXPECT_EQ(view->displayMode(), TemplateLibraryDisplayMode::list);
    // Grid and rows share one list widget and differ by the delegate that draws it, so the
    // delegate tells which mode is really in effect.
    EXPECT_EQ(view->masterList()->listView()->itemDelegate(), view->masterList()->rowDelegate());
    EXPECT_EQ(numbers(view->filteredMasters()), (QList<std::int64_t>{1, 3}));
    EXPECT_EQ(view->sortOption(), TemplateLibrarySortOption::newest);
    EXPECT_EQ(view->sidebar()->sortPicker()->currentText(), "Newest");
}

TEST_F(TemplateLibraryViewTest, StarFlipsTheFavouriteAndOpenTemplateSelectsAndStampsTheView)
{
    TemplateMasterRecord* first = addMaster(1);
    TemplateMasterRecord* second = addMaster(2);
    addDetail(*second);
    // Kept to prove at the end that clicks on other cards, and on the empty part of this one, left
    // the first record alone.
    const QDateTime before = first->updatedAt();
    const auto view = makeView();
    TemplateMasterListView* list = view->masterList()->listView();
    TemplateCardDelegate* cards = view->masterList()->cardDelegate();
    // The card's controls are painted by the delegate and are not widgets, so clicks go to the
    // viewport at places computed from this cell. The rectangle is reused for the second click,
    // which holds as long as the cards do not move in between.
    const QRect secondCell = list->visualRect(view->masterList()->model()->index(1));
    ASSERT_TRUE(secondCell.isValid());
    EXPECT_EQ(view->masterList()->model()->highlightedID(), first->id()); // nothing chosen: the first card

    // The star changes the record and its update time only. It must neither count as a viewing nor
    // select the master, although the click falls on a card.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cards->starRect(secondCell).center());
    settle();
    EXPECT_TRUE(second->isFavorite());
    EXPECT_EQ(second->updatedAt(), clock);
    EXPECT_EQ(second->lastViewedAt(), std::nullopt);
    EXPECT_EQ(view->selectedMasterID(), std::nullopt);

    // Moving the clock gives the two actions different times. Afterwards the update time must
    // still be 30 seconds back, so opening a template stamps only the viewing.
    clock = clock.addSecs(30);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cards->openButtonRect(secondCell).center());
    settle();
    EXPECT_EQ(view->selectedMasterID(), second->id());
    EXPECT_EQ(second->lastViewedAt(), clock);
    EXPECT_EQ(second->updatedAt(), clock.addSecs(-30));
    EXPECT_EQ(view->masterList()->model()->highlightedID(), second->id());

    // Elsewhere on the card nothing happens.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cards->cardRect(list->visualRect(
                                                                 view->masterList()->model()->index(0)))
                                                                 .center());
    settle();
    EXPECT_EQ(view->selectedMasterID(), second->id());
    EXPECT_FALSE(first->isFavorite());
    EXPECT_EQ(first->updatedAt(), before);
}

TEST_F(TemplateLibraryViewTest, ListModeHighlightsOnlyTheChosenRow)
{
    addMaster(1);
    TemplateMasterRecord* second = addMaster(2);
    const auto view = makeView();
    view->setDisplayMode(TemplateLibraryDisplayMode::list);
    TemplateMasterListView* list = view->masterList()->listView();
    // The detail pane shows master 1 as a fallback, but no row is marked, since in list mode a
    // selected row means a choice the user made.
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    EXPECT_EQ(view->selectedMaster()->templateNumber(), 1);

    // Choosing a row writes the id; the master's record is stamped by its new detail pane alone.
    const QDateTime updated = second->updatedAt();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(view->masterList()->model()->index(1)).center());
    settle();
    EXPECT_EQ(view->selectedMasterID(), second->id());
    // Addresses are compared, so the pane must hold the very record in the store and not a copy of
    // it.
    EXPECT_EQ(&view->detailView()->master(), second);
    EXPECT_EQ(second->updatedAt(), updated);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);

    // The filter hides it: no row selected, the id kept.
    view->setSearchText("nothing matches this");
    view->setSearchText("");
    view->setSelectedMachine("Laser");
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    EXPECT_EQ(view->selectedMasterID(), second->id());
}

TEST_F(TemplateLibraryViewTest, SearchFieldTakesFindAndItsArrowsLeadIntoTheList)
{
    addMaster(1);
    addMaster(2);
    const auto view = makeView();
    // Key presses and focus checks need an active window; without one, hasFocus() stays false
    // whatever the page does.
    ASSERT_TRUE(showActive(view.get()));
    // The shortcut is sent to the page and not to the field, because it has to work from wherever
    // the focus is.
    QTest::keyClick(view.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(view->searchField()->hasFocus());
    // Down in the search field hands the focus to the list and makes the first card current, so a
    // search can be followed by arrow keys without the mouse.
    QTest::keyClick(view->searchField(), Qt::Key_Down);
    TemplateMasterListView* list = view->masterList()->listView();
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(list->currentIndex().row(), 0);
    // In the grid the next card is one column on; Return opens it.
    QTest::keyClick(list, Qt::Key_Right);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(view->selectedMaster()->templateNumber(), 2);
    EXPECT_TRUE(view->selectedMaster()->lastViewedAt().has_value());
}

TEST_F(TemplateLibraryViewTest, EveryWayOfEmptyingTheSearchFieldShowsTheWholeListAgain)
{
    addMaster(1, "Cricut");
    addMaster(2, "Laser engraver");
    addMaster(3, "Sewing");
    const auto view = makeView();
    ASSERT_TRUE(showActive(view.get()));
    QLineEdit* field = view->searchField();
    // Qt gives the built-in clear action this internal object name. It is found that way because
    // QLineEdit offers no accessor for it, and the assertion stops the test if the name is not
    // there.
    QAction* clearAction = field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    ASSERT_NE(clearAction, nullptr);
    QToolButton* clearButton = nullptr;
    for (QToolButton* button : field->findChildren<QToolButton*>()) {
        // The field may hold other tool buttons, so the clear button is recognised by its action
        // and not by its position.
        if (button->defaultAction() == clearAction)
            clearButton = button;
    }
    ASSERT_NE(clearButton, nullptr);

    // Each way reaches the field differently: a key the page handles, Qt's own button, and
    // ordinary editing. The lambdas refer to the local field and button, so they are valid only
    // inside this test.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Escape", [&] { QTest::keyClick(field, Qt::Key_Escape); }},
        {"clear button", [&] { QTest::mouseClick(clearButton, Qt::LeftButton); }},
        {"select all and delete", [&] {
             QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(field, Qt::Key_Delete);
         }},
    };
    for (const auto& [way, empty] : ways) {
        // Focus is taken anew each round, since the previous way may have moved it. The text is
        // typed and not set, so the field sends the signals of a user's edit.
        field->setFocus();
        QTest::keyClicks(field, "laser");
        // Asserted before emptying, because a search that never filtered would make the check of
        // the full list pass for no reason.
        ASSERT_EQ(numbers(view->filteredMasters()), (QList<std::int64_t>{2})) << way;
        empty();
        EXPECT_EQ(field->text(), "") << way;
        EXPECT_EQ(view->searchText(), "") << way;
        EXPECT_EQ(numbers(view->filteredMasters()), (QList<std::int64_t>{1, 2, 3})) << way;
        EXPECT_EQ(view->masterList()->countLabel()->text(), "3 shown") << way;
    }
}

TEST_F(TemplateLibraryViewTest, ExporterReportsTheWrittenFileOrTheFailureAndNothingOnCancel)
{
    const auto view = makeView();
    const QString path = folder.filePath("master-template-library.csv");
    platform.fileDialogs().setNextFileName(path);
    view->runExport(PlainTextExportDocument{"a,b"}, ExportContentType::commaSeparatedText,
                    "master-template-library.csv");
    EXPECT_EQ(view->validationMessage(), "Exported master-template-library.csv.");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    // The file is read back from disk, so the message alone cannot pass for a written file.
    EXPECT_EQ(PlainTextExportDocument::read(path).text, "a,b");
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "master-template-library.csv");
    // The state must be cleared once the export is over, or the page's single exporter would still
    // count as busy.
    EXPECT_FALSE(view->isExporting());

    // No file name stands for a cancelled dialog.
    platform.fileDialogs().setNextFileName(std::nullopt);
    view->runExport(PlainTextExportDocument{"{}"}, ExportContentType::json, "KWLX-001-compact.json");
    // The message of the export before it stays, since cancelling is neither a success nor a
    // failure. The name of the cancelled export is kept all the same, which the next check shows.
    EXPECT_EQ(view->validationMessage(), "Exported master-template-library.csv.");
    EXPECT_EQ(view->exportFilename(), "KWLX-001-compact.json");

    // The folders in this path do not exist, so opening the file for writing fails after the
    // dialog has been accepted.
    platform.fileDialogs().setNextFileName(folder.filePath("missing/folder/out.json"));
    view->runExport(PlainTextExportDocument{"{}"}, ExportContentType::json, "out.json");
    EXPECT_TRUE(view->validationMessage().startsWith("Export failed: "));
    // Some reason must follow the prefix. Its wording comes from the system and is not compared,
    // but it must not end in two full stops when the reason brings one of its own.
    EXPECT_GT(view->validationMessage().size(), QString("Export failed: ").size());
    EXPECT_FALSE(view->validationMessage().endsWith(".."));
}

TEST_F(TemplateLibraryViewTest, ColumnsKeepTheirMinimumsOnAWidePage)
{
    const auto view = makeView();
    // Wider than the usual test size, so there is spare room to share out. The sidebar is held
    // between two limits; the list and the detail pane have only a lower one.
    view->resize(1600, 900);
    settle();
    const QList<int> sizes = view->splitter()->sizes();
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_GE(sizes[0], TemplateLibraryView::sidebarMinimumWidth);
    EXPECT_LE(sizes[0], TemplateLibraryView::sidebarMaximumWidth);
    EXPECT_GE(sizes[1], TemplateLibraryView::listMinimumWidth);
    EXPECT_GE(sizes[2], TemplateLibraryView::detailMinimumWidth);
}

// The grid fills the column: as many cards side by side as fit at 210 points and 12
// apart, each row full before the next begins, none cut at the right.
TEST_F(TemplateLibraryViewTest, TheGridFlowsIntoAsManyColumnsAsFit)
{
    QList<TemplateMasterRecord*> masters;
    for (int number = 1; number <= 12; ++number)
        masters.append(addMaster(number));
    // The list is used without its page so that its width can be set directly. The lookup it is
    // given answers null for each master, so no card has a detailed template.
    TemplateMasterList list([](const TemplateMasterRecord&) { return nullptr; });
    list.showMasters(masters, true, true);
    // One cell is a card plus its gap, 210 + 12 = 222 by the figures above.
    const int cell = TemplateCardDelegate::minimumCardWidth + TemplateCardDelegate::gridSpacing;
    // The column at its least and at its ideal width (the page's usual one), just wide
    // enough for two cards, and wider.
    const int scrollBar = list.listView()->verticalScrollBar()->sizeHint().width();
    // Two cells take 444, so the third case leaves one pixel to spare beside the scroll bar. Three
    // cells take 666 and four take 888, which at a width of 900 would leave just 12 for the scroll
    // bar, hence three.
    const std::pair<int, int> cases[] = {
        {TemplateLibraryView::listMinimumWidth, 1},
        {TemplateLibraryView::listIdealWidth, 2},
        {2 * cell + scrollBar + 1, 2},
        {900, 3},
    };
    for (const auto& [width, expected] : cases) {
        SCOPED_TRACE(width);
        list.resize(width, 700);
        list.show();
        settle();
        const TemplateMasterListView* view = list.listView();
        const int room = view->viewport()->width();
        // Cards in one column share their left edge, so the number of different edges is the
        // number of columns.
        std::set<int> columns;
        // Eight cards make at least two full rows even with three columns, so wrapping is tested
        // as well as the first row.
        for (int row = 0; row < 8; ++row) {
            const QRect card = view->visualRect(view->model()->index(row, 0));
            columns.insert(card.left());
            // QRect::right() is the last pixel inside the rectangle, one less than left plus
            // width, hence the comparison with room - 1.
            EXPECT_LE(card.right(), room - 1) << "card " << row;
            EXPECT_GE(card.width(), cell);
        }
        EXPECT_EQ(int(columns.size()), expected) << "viewport " << room;
        // The list's own count is compared with the columns measured above, since keyboard steps
        // between rows depend on that number being right.
        EXPECT_EQ(view->columnCount(), expected);
    }
}

// Every pane whole inside the columns' area: nothing cut at its right edge, no
// sideways scroll bar, and each widget at least as wide as it needs.
void expectColumnsFit(const TemplateLibraryView& view, const char* size)
{
    SCOPED_TRACE(size);
    const QScrollArea* area = view.columnsScrollArea();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    const QWidget* viewport = area->viewport();
    for (const QWidget* pane : {static_cast<const QWidget*>(view.sidebar()), static_cast<const QWidget*>(view.masterList()),
                                static_cast<const QWidget*>(view.detailPanel())}) {
        if (!pane->isVisible())
            continue;
        // Positions are mapped into the scroll area's viewport, because a pane can fit its parent
        // and still reach past what the user can see.
        const QRect inViewport(pane->mapTo(viewport, QPoint(0, 0)), pane->size());
        EXPECT_GE(inViewport.left(), 0) << pane->objectName().toStdString();
        EXPECT_LE(inViewport.right(), viewport->width() - 1) << pane->objectName().toStdString();
        // A splitter can squeeze a pane below what its contents ask for; then it would lie inside
        // the viewport and still be cut within.
        EXPECT_GE(pane->width(), pane->minimumSizeHint().width()) << pane->objectName().toStdString();
        // The search goes through all levels below the pane, so a label deep inside a card or tab
        // is measured against the pane's right edge too.
        for (const QWidget* child : pane->findChildren<QWidget*>()) {
            // The focus ring is drawn just outside the focused widget.
            if (!child->isVisibleTo(pane) || qobject_cast<const QScrollBar*>(child)
                || qobject_cast<const QFocusFrame*>(child) || child->width() <= 0)
                continue;
            // Inside a scrolling area a child may be below the fold, never beside it.
            const QPoint at = child->mapTo(pane, QPoint(0, 0));
            EXPECT_LE(at.x() + child->width(), pane->width())
                << pane->objectName().toStdString() << " > " << child->objectName().toStdString() << " "
                << child->metaObject()->className();
            // A wrapped text gets the height its lines need.
            if (const auto* label = qobject_cast<const QLabel*>(child); label && label->wordWrap()) {
                // A wrapped label needs more lines as it gets narrower. Its width may fit while
                // its last line is cut off, so the height is checked for the width it really has.
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            }
        }
    }
}

TEST_F(TemplateLibraryViewTest, AtTheMinimumSizeTheFilterColumnFoldsBehindItsToggleAndNothingIsCut)
{
    // The long title and the copy's entry give the detail pane text that has to wrap, which is the
    // hard case at the narrow size.
    TemplateMasterRecord* master = addMaster(1, "Cricut", "Modern Entryway Welcome Sign for the Front Door");
    addDetail(*master);
    addDetail(*master, false); // a customized copy, listed in the pane
    addMaster(2);
    const auto view = makeView();

    struct Case {
        QSize size;
        bool folded;
    };
    // One view is shrunk step by step, so the change into the folded state is tested and not just
    // a page opened small. The last size stays in force for the steps that follow.
    for (const Case& c : {Case{QSize(1400, 900), false}, Case{QSize(1060, 700), false}, Case{QSize(680, 540), true}}) {
        const std::string size = std::to_string(c.size.width()) + "x" + std::to_string(c.size.height());
        view->resize(c.size);
        settle();
        EXPECT_EQ(view->isFilterColumnFolded(), c.folded) << size;
        EXPECT_EQ(view->filtersToggle()->isVisible(), c.folded) << size;
        // The comparison reads as "visible exactly when not folded". List and detail have to stay
        // on show at all three sizes.
        EXPECT_TRUE(view->sidebar()->isVisible() != c.folded) << size;
        EXPECT_TRUE(view->masterList()->isVisible()) << size;
        EXPECT_TRUE(view->detailPanel()->isVisible()) << size;
        expectColumnsFit(*view, size.c_str());
    }

    // Folded: the toggle puts the filters beside the list in the detail's place ...
    QTest::mouseClick(view->filtersToggle(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view->areFiltersOpen());
    EXPECT_TRUE(view->sidebar()->isVisible());
    EXPECT_TRUE(view->masterList()->isVisible());
    EXPECT_FALSE(view->detailPanel()->isVisible());
    expectColumnsFit(*view, "680x540, filters open");
    // Both masters were made for Cricut, so this filter hides neither and the second card can be
    // clicked below.
    view->sidebar()->machineField()->setFocus();
    QTest::keyClicks(view->sidebar()->machineField(), "Cricut");
    EXPECT_EQ(view->selectedMachine(), "Cricut");

    // ... and a master opened from the list brings its detail back.
    QTest::mouseClick(view->masterList()->listView()->viewport(), Qt::LeftButton, {},
                      view->masterList()->cardDelegate()
                          ->openButtonRect(view->masterList()->listView()->visualRect(view->masterList()->model()->index(1)))
                          .center());
    settle();
    // Opening a master has to close the filters and also release the toggle; a toggle left pressed
    // would need two clicks to open them next time.
    EXPECT_FALSE(view->areFiltersOpen());
    EXPECT_FALSE(view->filtersToggle()->isChecked());
    EXPECT_TRUE(view->detailPanel()->isVisible());
    EXPECT_EQ(view->selectedMaster()->templateNumber(), 2);
    expectColumnsFit(*view, "680x540, detail back");

    // Wide again, the three columns return and the toggle goes.
    view->setFiltersOpen(true);
    view->resize(1400, 900);
    settle();
    EXPECT_FALSE(view->filtersToggle()->isVisible());
    EXPECT_TRUE(view->sidebar()->isVisible());
    EXPECT_TRUE(view->detailPanel()->isVisible());
}

// ---------------------------------------------------------------------------
// The buttons through the page

class TemplateLibraryActionsThroughPageTest : public TemplateLibraryViewTest {
protected:
    // The library installed by its button; the view open on it.
    std::unique_ptr<TemplateLibraryView> installedView()
    {
        // Starts from an empty store, or adds to what a test has put there already. The view
        // returned has settled, so its detail pane already shows the first master.
        auto view = makeView();
        QTest::mouseClick(view->installButton(), Qt::LeftButton);
        settle();
        return view;
    }

    // Finds a button by the text the user sees, and gives null when the pane does not offer that
    // action. The set depends on what the pane shows, so it is looked up again for each click and
    // not kept.
    static QPushButton* actionButton(TemplateLibraryView& view, const QString& text)
    {
        for (QPushButton* button : view.detailView()->actionButtons()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // Two copies of the shown template, customised 90 seconds apart; newest first.
    QList<CraftTemplate*> customizeTwice(TemplateLibraryView& view, const TemplateMasterRecord& master)
    {
        // The pane must be showing the library's template of the given master, since a copy does
        // not offer this action. Afterwards the clock stands at the time of the second copy, which
        // callers use to work out its id.
        QTest::mouseClick(actionButton(view, "Customize Template"), Qt::LeftButton);
        settle();
        // A copy's id carries the time in seconds, so moving the clock gives the two different ids
        // as well as a clear order by age.
        clock = clock.addSecs(90);
        QTest::mouseClick(actionButton(view, "Customize Template"), Qt::LeftButton);
        settle();
        return view.customizedCopies(master);
    }
};

TEST_F(TemplateLibraryActionsThroughPageTest, InstallFillsTheCountsTheListAndTheDetailPane)
{
    const auto view = installedView();
    EXPECT_EQ(view->validationMessage(), "Template library records are ready.");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    EXPECT_EQ(view->masterBadge()->text(), "500/500 master");
    EXPECT_EQ(view->masterBadge()->color(), studioColor(StudioColor::green));
    // The install brings detailed templates for ten of the masters only; the others start without
    // one.
    EXPECT_EQ(view->detailedBadge()->text(), "10 detailed");
    EXPECT_EQ(view->installButton()->text(), "Refresh Library");
    EXPECT_EQ(view->masterList()->countLabel()->text(), "500 shown");
    ASSERT_NE(view->detailView(), nullptr);
    EXPECT_EQ(view->detailView()->master().templateNumber(), 1);
    EXPECT_EQ(view->detailView()->actionButtons().size(), 4);

    // Refreshing adds nothing and says the same.
    QTest::mouseClick(view->installButton(), Qt::LeftButton);
    settle();
    // Counted in the store and not read from the badge, so records doubled by the second click
    // could not hide behind the page's display.
    EXPECT_EQ(store->count<TemplateMasterRecord>(), 500);
    EXPECT_EQ(view->validationMessage(), "Template library records are ready.");
}

TEST_F(TemplateLibraryActionsThroughPageTest, DashboardButtonsReportInTheStatusLineAndTheFiguresFollow)
{
    auto view = makeView();
    // On an empty store both buttons still have to answer with a message. The messages are set
    // within the click, so they are read without settling.
    QTest::mouseClick(view->sidebar()->generateBatchButton(), Qt::LeftButton);
    EXPECT_EQ(view->validationMessage(), "No generation batch is available.");
    QTest::mouseClick(view->sidebar()->findDuplicatesButton(), Qt::LeftButton);
    EXPECT_EQ(view->validationMessage(), "Duplicate review found no new high-risk adjacent concepts.");

    // The new view is complete before the old one is destroyed by the assignment. Widgets of the
    // first page must not be used from here on, which is why the sidebar is fetched anew.
    view = installedView();
    TemplateLibrarySidebar* sidebar = view->sidebar();
    // Each click takes the batch after the last recorded one, so settling in between is needed for
    // the next click to see it. The third gives 3 * 10 - 9 = 21 to 30.
    for (int batch = 1; batch <= 3; ++batch) {
        QTest::mouseClick(sidebar->generateBatchButton(), Qt::LeftButton);
        settle();
    }
    EXPECT_EQ(view->validationMessage(), "Batch 3 recorded: templates 21-30.");
    EXPECT_EQ(sidebar->dashboardRow("Last batch")->value(), "3 completed");
    EXPECT_EQ(sidebar->dashboardRow("Next batch")->value(), "4");
    EXPECT_EQ(sidebar->dashboardRow("Numbers")->value(), "31-40");

    QTest::mouseClick(sidebar->validateButton(), Qt::LeftButton);
    // Only the opening is compared; what follows it depends on the contents of the installed
    // library.
    EXPECT_TRUE(view->validationMessage().startsWith("Master list passed validation. "));

    QTest::mouseClick(sidebar->findDuplicatesButton(), Qt::LeftButton);
    settle();
    // The number found depends on the library's data, so none is written down. Message, sidebar
    // and store have to agree instead, which they can because all these flags are new and
    // unresolved.
    const QString flags = sidebar->metricRow("Duplicate flags")->value();
    EXPECT_EQ(view->validationMessage(), "Added " + flags + " duplicate-review flags.");
    EXPECT_EQ(qsizetype(flags.toInt()), store->count<DuplicateReviewFlag>());
}

TEST_F(TemplateLibraryActionsThroughPageTest, ExportsGoThroughTheOneExporter)
{
    const auto view = installedView();
    const QString csv = folder.filePath("masters.csv");
    // The chosen name differs from the suggested one, so the message must be built from the file
    // the user picked.
    platform.fileDialogs().setNextFileName(csv);
    QTest::mouseClick(view->sidebar()->exportCSVButton(), Qt::LeftButton);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "master-template-library.csv");
    EXPECT_EQ(view->validationMessage(), "Exported masters.csv.");
    // The expected text comes from the same service on the page's full list of masters, so this
    // checks that the page passes all of them, unaltered.
    EXPECT_EQ(PlainTextExportDocument::read(csv).text,
              TemplateLibraryImportExportService::exportMasterCSV(view->masterRecords()));

    // The detail pane's two exports, named after the template.
    const CraftTemplate* shown = view->detailView()->detailedTemplate();
    ASSERT_NE(shown, nullptr);
    // The dialogs are cancelled from here on. The suggested name and the type are set before the
    // dialog answers, so they can be checked without writing files.
    platform.fileDialogs().setNextFileName(std::nullopt);
    QTest::mouseClick(actionButton(*view, "Export JSON"), Qt::LeftButton);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, shown->templateId() + "-compact.json");
    EXPECT_EQ(view->exportType(), ExportContentType::json);
    EXPECT_EQ(view->validationMessage(), "Exported masters.csv."); // cancelled: nothing new
    QTest::mouseClick(actionButton(*view, "Print Instructions"), Qt::LeftButton);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, shown->templateId() + "-project-packet.txt");
    EXPECT_EQ(view->exportType(), ExportContentType::plainText);
}

TEST_F(TemplateLibraryActionsThroughPageTest, PastedJsonIsCheckedAndClearKeepsTheMessage)
{
    const auto view = installedView();
    TemplateLibrarySidebar* sidebar = view->sidebar();
    // The editor is still empty, and empty text has to be refused with a message like any other
    // text that is no template.
    QTest::mouseClick(sidebar->validateJSONButton(), Qt::LeftButton);
    EXPECT_TRUE(view->validationMessage().startsWith("Import validation failed: "));

    const CraftTemplate* shown = view->detailView()->detailedTemplate();
    // The text is the page's own export of the shown template, so the check also shows that an
    // exported template is accepted when pasted back.
    sidebar->importEditor()->setPlainText(TemplateLibraryImportExportService::exportCompactJSON(*shown));
    QTest::mouseClick(sidebar->validateJSONButton(), Qt::LeftButton);
    EXPECT_EQ(view->validationMessage(),
              "Valid compact JSON for " + shown->templateId() + ": " + shown->title() + ".");

    // Clearing has to empty the page's stored text and the editor alike. The message is left,
    // because it reports on the check and not on what the editor holds now.
    QTest::mouseClick(sidebar->clearButton(), Qt::LeftButton);
    EXPECT_EQ(view->importJSON(), "");
    EXPECT_EQ(sidebar->importEditor()->toPlainText(), "");
    EXPECT_TRUE(view->validationMessage().startsWith("Valid compact JSON for "));
}

TEST_F(TemplateLibraryActionsThroughPageTest, GenerateLocalDetailFillsTheSamePaneAndRefusesASecondTime)
{
    const auto view = installedView();
    TemplateMasterRecord* master = view->masterRecords().at(1); // no sample detail
    view->selectMaster(master->id());
    settle();
    // Kept to show that the pane is filled in place: the same widget must still be there after the
    // detail has been created.
    TemplateDetailView* pane = view->detailView();
    ASSERT_EQ(&pane->master(), master);
    // Without a detailed template there is nothing to customize, export or print, so creating one
    // is the only action offered.
    ASSERT_EQ(pane->actionButtons().size(), 1);

    QTest::mouseClick(pane->actionButtons().front(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->validationMessage(), "Created detailed template for " + master->templateId() + ".");
    EXPECT_EQ(view->detailView(), pane);
    EXPECT_EQ(pane->actionButtons().size(), 4);
    // Ten from the install and the one just made.
    EXPECT_EQ(view->detailedBadge()->text(), "11 detailed");

    // Called directly, because the button has gone once the detail exists. The page has to refuse
    // by itself and not rely on the button being hidden.
    view->createDetailedTemplate(*master);
    settle();
    EXPECT_EQ(view->validationMessage(), "Detailed template already exists for " + master->templateId() + ".");
    EXPECT_EQ(view->detailedBadge()->text(), "11 detailed");
}

TEST_F(TemplateLibraryActionsThroughPageTest, CustomizeTwiceWithinASecondMakesTwoCopiesTheBadgeDoesNotCount)
{
    const auto view = installedView();
    const CraftTemplate* shown = view->detailView()->detailedTemplate();
    // The clock is not moved between the two clicks, so both copies get the same second in their
    // ids.
    QTest::mouseClick(actionButton(*view, "Customize Template"), Qt::LeftButton);
    settle();
    // Kept now, since the second copy replaces the message.
    const QString first = view->validationMessage();
    QTest::mouseClick(actionButton(*view, "Duplicate Template"), Qt::LeftButton);
    settle();
    const QString seconds = QString::number(clock.toSecsSinceEpoch());
    EXPECT_EQ(first, "Created user-owned copy " + shown->templateId() + "-USER-" + seconds + ".");
    // The second id would equal the first, so it gets "-2" at its end. Both buttons draw on the
    // same naming, or the clash would go unnoticed.
    EXPECT_EQ(view->validationMessage(), "Created user-owned copy " + shown->templateId() + "-USER-" + seconds + "-2.");
    // Ten library templates and two copies. The badge leaves the copies out and stays at 10.
    EXPECT_EQ(store->count<CraftTemplate>(), 12);
    EXPECT_EQ(view->detailedBadge()->text(), "10 detailed");
    EXPECT_EQ(view->detailView()->detailedTemplate(), shown);
}

// Chosen in "Customized Copies", a copy heads the pane with its own title and id,
// marked as the master's copy; the library's template heads it with the master's.
TEST_F(TemplateLibraryActionsThroughPageTest, AChosenCopyHeadsThePaneAsItselfMarkedAsTheMastersCopy)
{
    auto view = installedView();
    TemplateMasterRecord* master = view->masterRecords().front();
    TemplateDetailView* pane = view->detailView();
    const QList<CraftTemplate*> copies = customizeTwice(*view, *master);
    ASSERT_EQ(copies.size(), 2);
    ASSERT_EQ(view->detailView(), pane);

    const QString masterHeading = master->displayNumber() + " " + master->title();
    // Read while the library's template is on show. The line belongs to the master, so it has to
    // stay the same for the copies too.
    const QString categoryLine = pane->findChild<QLabel*>("templateCategoryLine")->text();
    struct Case {
        int row; // in the list: the library's template, then the copies newest first
        QString title;
        QString copyLine; // empty: hidden
    };
    // The library's template comes last, so the way back from a copy is tested: the heading has to
    // return to the master's and the copy line has to disappear.
    const Case cases[] = {
        {1, copies.at(0)->title(), "Customized copy of " + masterHeading + " \u2022 " + copies.at(0)->templateId()},
        {2, copies.at(1)->title(), "Customized copy of " + masterHeading + " \u2022 " + copies.at(1)->templateId()},
        {0, masterHeading, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QListWidget* list = pane->copyList();
        // The item's place is computed afresh in each round, since the pane above the list changes
        // height when the copy line comes or goes.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(c.row)).center());
        settle();
        EXPECT_EQ(pane->titleLabel()->text(), c.title);
        EXPECT_EQ(pane->copyLine()->isVisible(), !c.copyLine.isEmpty());
        if (!c.copyLine.isEmpty()) {
            EXPECT_EQ(pane->copyLine()->text(), c.copyLine);
        }
        EXPECT_EQ(pane->findChild<QLabel*>("templateCategoryLine")->text(), categoryLine);
    }
    EXPECT_TRUE(copies.at(0)->title().endsWith(" Customized")) << "the copy's title is its own";
}

TEST_F(TemplateLibraryActionsThroughPageTest, ACustomizedCopyIsListedOpenedExportedAndFoundBySearch)
{
    auto view = installedView();
    TemplateMasterRecord* master = view->masterRecords().front();
    CraftTemplate* library = view->detailView()->detailedTemplate();
    TemplateDetailView* pane = view->detailView();
    // With no copies there is nothing to choose between, so the whole block stays hidden.
    EXPECT_FALSE(pane->copiesBlock()->isVisible());

    const QList<CraftTemplate*> copies = customizeTwice(*view, *master);
    ASSERT_EQ(copies.size(), 2);
    CraftTemplate* newest = copies.front();
    // The clock still stands at the second copy's time, which confirms that the first entry of the
    // list is the newer one.
    EXPECT_EQ(newest->createdAt(), clock);
    EXPECT_EQ(newest->templateId(), library->templateId() + "-USER-" + QString::number(clock.toSecsSinceEpoch()));

    // Listed under the library template, newest first; the pane still shows the library's.
    ASSERT_EQ(view->detailView(), pane);
    EXPECT_TRUE(pane->copiesBlock()->isVisible());
    QListWidget* list = pane->copyList();
    // The library's template and two copies. It heads the list whatever the dates of the copies
    // are.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "Library template\n" + library->templateId());
    EXPECT_TRUE(list->item(1)->text().startsWith(newest->title() + "\n" + newest->templateId() + " \u2022 created "));
    EXPECT_TRUE(list->item(2)->text().contains(copies.at(1)->templateId()));
    // Making a copy must not switch the pane to it, so row 0 is still the current one.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(pane->shownTemplate(), library);
    EXPECT_EQ(view->sidebar()->metricRow("Detailed templates")->value(), "10");
    EXPECT_EQ(view->sidebar()->metricRow("Customized copies")->value(), "2");
    EXPECT_EQ(view->detailedBadge()->text(), "10 detailed");

    // Chosen, the copy fills the same tabs, with its own actions.
    pane->setSelectedTab(TemplateDetailTab::listing);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    settle();
    EXPECT_EQ(pane->shownTemplate(), newest);
    EXPECT_EQ(pane->selectedTab(), TemplateDetailTab::listing);
    QStringList actions;
    for (const QPushButton* button : pane->actionButtons())
        actions.append(button->text());
    // "Customize Template" is missing for a copy, since a copy is already the user's own;
    // duplicating it is still possible.
    EXPECT_EQ(actions, QStringList({"Duplicate Template", "Export JSON", "Print Instructions"}));
    QPushButton* copyTitle = pane->tabView(TemplateDetailTab::listing)->findChild<QPushButton*>("copySectionButton");
    ASSERT_NE(copyTitle, nullptr);
    copyTitle->click();
    // The clipboard must hold the copy's title. Tabs still filled from the library's template
    // would put the other one there.
    EXPECT_EQ(platform.clipboard().text(), newest->content().productListing.productListingTitle);

    const QString json = folder.filePath("copy.json");
    platform.fileDialogs().setNextFileName(json);
    QTest::mouseClick(actionButton(*view, "Export JSON"), Qt::LeftButton);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, newest->templateId() + "-compact.json");
    // The file has to contain the copy on show and not the library's template of the same master.
    EXPECT_EQ(PlainTextExportDocument::read(json).text, TemplateLibraryImportExportService::exportCompactJSON(*newest));
    platform.fileDialogs().setNextFileName(std::nullopt);
    QTest::mouseClick(actionButton(*view, "Print Instructions"), Qt::LeftButton);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, newest->templateId() + "-project-packet.txt");

    // Duplicating the copy copies the copy; the pane stays on it.
    clock = clock.addSecs(30);
    QTest::mouseClick(actionButton(*view, "Duplicate Template"), Qt::LeftButton);
    settle();
    // The suffix is added to the id of the copy itself, so the new id holds "-USER-" twice. That
    // shows which record was the source.
    EXPECT_EQ(view->validationMessage(), "Created user-owned copy " + newest->templateId() + "-USER-"
                                             + QString::number(clock.toSecsSinceEpoch()) + ".");
    EXPECT_EQ(pane->shownTemplate(), newest);
    EXPECT_EQ(list->count(), 4);
    // The new duplicate is the youngest and takes row 1, so the copy on show moves from row 1 to
    // row 2. The selection has to follow the record and not the row.
    EXPECT_EQ(list->currentRow(), 2);

    // The search finds the master by a copy's identifier or title; the page opened
    // afresh lists the copies again.
    view->setSearchText(newest->templateId());
    EXPECT_EQ(view->filteredMasters(), (QList<TemplateMasterRecord*>{master}));
    // Lower case again, matched against the " Customized" that ends a copy's title.
    view->setSearchText("customized");
    EXPECT_EQ(view->filteredMasters(), (QList<TemplateMasterRecord*>{master}));
    // The assignment destroys the first page, so the pane and list pointers taken from it must not
    // be used below. The records belong to the store and stay valid.
    view = makeView();
    ASSERT_NE(view->detailView(), nullptr);
    EXPECT_EQ(view->detailView()->copyList()->count(), 4);

    // A copy gone from the store while shown: the pane goes back to the library template.
    view->detailView()->showCopy(view->customizedCopies(*master).front());
    // The first copy is looked up twice and is the same record both times, the duplicate made
    // last. It is removed while the pane is drawing on it, so the pane must let go of it before it
    // is read again.
    store->remove(view->customizedCopies(*master).front());
    settle();
    EXPECT_EQ(view->detailView()->shownTemplate(), library);
    // The library's template and the two copies that remain.
    EXPECT_EQ(view->detailView()->copyList()->count(), 3);
}

TEST_F(TemplateLibraryActionsThroughPageTest, DesignPromptBecomesAnIdea)
{
    const auto view = installedView();
    const CraftTemplate* shown = view->detailView()->detailedTemplate();
    // Called on the page directly, since none of the pane's action buttons leads here.
    view->sendDesignPromptToPromptBuilder(*shown);
    settle();
    EXPECT_EQ(view->validationMessage(), "Saved editable design prompt to Ideas.");
    // The idea is looked for in the store, where the ideas screen would find it. The title ties it
    // to the template it came from.
    const QList<AIProjectIdea*> ideas = store->fetch<AIProjectIdea>();
    ASSERT_EQ(ideas.size(), 1);
    EXPECT_EQ(ideas.front()->title(), "Design Prompt - " + shown->title());
}

TEST_F(TemplateLibraryActionsThroughPageTest, ANewlyChosenMasterStartsThePaneAfreshAndAChangeKeepsIt)
{
    const auto view = installedView();
    TemplateDetailView* first = view->detailView();
    // A tab and an override give the pane some state of its own, to be kept by a change to the
    // same master and dropped by a move to another.
    first->setSelectedTab(TemplateDetailTab::pricing);
    first->setMaterialCostOverride(QStringLiteral("7"));
    // The store changes the shown master: the same pane, its tab kept, the star shown.
    view->toggleFavorite(first->master());
    settle();
    EXPECT_EQ(view->detailView(), first);
    EXPECT_EQ(first->selectedTab(), TemplateDetailTab::pricing);
    EXPECT_EQ(first->favoriteButton()->text(), "Favorited");

    // The master at index 50 is number 51 in the installed library, well away from the first.
    TemplateMasterRecord* other = view->masterRecords().at(50);
    // Moving the clock separates the viewing stamped now from those made when the page opened.
    clock = clock.addSecs(60);
    view->selectMaster(other->id());
    settle();
    ASSERT_NE(view->detailView(), nullptr);
    EXPECT_EQ(&view->detailView()->master(), other);
    // Back to the first tab and with no override: a cost typed for one template must not enter the
    // figures of another.
    EXPECT_EQ(view->detailView()->selectedTab(), TemplateDetailTab::overview);
    EXPECT_EQ(view->detailView()->materialCostOverride(), QString());
    EXPECT_EQ(view->detailView()->favoriteButton()->text(), "Favorite");
    EXPECT_EQ(other->lastViewedAt(), clock);
}

// A material cost the Pricing tab refused is not dropped by choosing another master or
// copy: the pane stays on it, at the field with its message, and the status line says
// what was not changed until the owner mends the text.
TEST_F(TemplateLibraryActionsThroughPageTest, ARefusedMaterialCostKeepsThePaneWhereItIsUntilMended)
{
    const auto view = installedView();
    TemplateDetailView* pane = view->detailView();
    // The address is kept so that later checks can tell whether the pane still stands on the same
    // record.
    TemplateMasterRecord* master = &pane->master();
    // The copy made here provides the second row of the copy list, which the last of the three
    // choices clicks on.
    QTest::mouseClick(actionButton(*view, "Customize Template"), Qt::LeftButton);
    settle();
    // The test asks for the application's focus widget below, and there is one only while the
    // window is active.
    ASSERT_TRUE(showActive(view.get()));
    pane->setSelectedTab(TemplateDetailTab::pricing);
    settle();
    auto* field = pane->findChild<QLineEdit*>("materialCostOverrideField");
    ASSERT_NE(field, nullptr);
    retypeField(field, "1,5");
    // Asserted because the rest of the test rests on this text having been refused.
    ASSERT_FALSE(FieldMessage::text(field).isEmpty());
    // Away on another tab, the field still keeps the owner there.
    pane->setSelectedTab(TemplateDetailTab::overview);
    settle();

    TemplateMasterRecord* other = view->masterRecords().at(50);
    // An optional, as the master may not have been viewed yet. The refused choices must leave it
    // as it is, together with the moved clock.
    const std::optional<QDateTime> viewedBefore = other->lastViewedAt();
    clock = clock.addSecs(60);
    QListWidget* copies = pane->copyList();
    // All three ways out of the shown template are tried one after another on the same pane. Each
    // must be held back, and the refused text is still there for the next one.
    const std::vector<std::pair<const char*, std::function<void()>>> choices{
        {"another master opened", [&] { view->openTemplate(*other); }},
        {"another master chosen", [&] { view->selectMaster(other->id()); }},
        {"a copy chosen",
         [&] {
             QTest::mouseClick(copies->viewport(), Qt::LeftButton, {}, copies->visualItemRect(copies->item(1)).center());
         }},
    };
    for (const auto& [how, choose] : choices) {
        SCOPED_TRACE(how);
        choose();
        settle();
        EXPECT_EQ(view->detailView(), pane);
        EXPECT_EQ(&pane->master(), master);
        // The chosen id has to name the master on show. If it already named the other one, the
        // list would mark a master that the pane does not show.
        EXPECT_EQ(view->selectedMasterID(), master->id());
        EXPECT_EQ(pane->shownTemplate(), pane->detailedTemplate());
        // The click moves the list's current row by itself, so the pane has to set it back to the
        // library's template when it refuses the change.
        EXPECT_EQ(copies->currentRow(), 0);
        EXPECT_EQ(pane->selectedTab(), TemplateDetailTab::pricing);
        // The focus lands in the field itself, with its text and message untouched, so the owner
        // can correct it at once.
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), "1,5");
        EXPECT_FALSE(FieldMessage::text(field).isEmpty());
        EXPECT_EQ(view->validationMessage(), "Not changed: Material cost override");
        // A choice that was held back is no viewing, even through openTemplate(), which would
        // otherwise stamp the record.
        EXPECT_EQ(other->lastViewedAt(), viewedBefore);
    }

    // A plain number is accepted and lifts the block. The message goes with the edit alone, before
    // another choice is made.
    retypeField(field, "7");
    EXPECT_EQ(view->validationMessage(), QString()) << "the word goes once the text is edited";
    // The same call that was refused in the loop now goes through, and only now does the other
    // master get its viewing time.
    view->openTemplate(*other);
    settle();
    ASSERT_NE(view->detailView(), nullptr);
    EXPECT_EQ(&view->detailView()->master(), other);
    EXPECT_EQ(other->lastViewedAt(), clock);
}

} // namespace
