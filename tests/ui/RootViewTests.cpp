/*
 * Drives the root view, alone or inside a main window, through changes of section and checks the
 * selection, the window title, the screen on show and what the store had to read for it. Choosing
 * a section either shows its screen at once or puts a loading state in its place until the records
 * are read and the orders sorted, which needs the event loop to run. Tests about that wait reopen
 * the store first, so that its records are unread, and build their windows only afterwards.
 * Replaced screens are deleted later, so tests settle the event loop before they look for
 * leftovers.
 */
#include "models/AIConfiguration.h"
#include "services/reports/ReportOrderIndex.h"
#include "ui/IdlePreparation.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/SectionScreens.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/LoadingStateView.h"
#include "ui/screens/dashboard/DashboardView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/orders/ProductionBoardView.h"

#include "support/EventualCheck.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

namespace {

class RootViewTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // Creates the store that the environment in the next line is built on.
        StoreFixture::SetUp();
        ownEnvironment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    TestPlatform platform;
    // Held by pointer so that it can be dropped and built again when a test reopens the store.
    std::unique_ptr<StudioEnvironment> ownEnvironment;
    // The reference is good only until the store is reopened, so windows and root views are built
    // after that step and not before it.
    StudioEnvironment& environment() { return *ownEnvironment; }

    // The store as the studio opens it: records are read on first use or in the background.
    void reopenReadingOnFirstUse()
    {
        // The environment refers to the store, so it goes first. The save has to come before the
        // store is closed, or records a test has just added would be missing from the reopened
        // one.
        ownEnvironment.reset();
        ASSERT_TRUE(store->save());
        store.reset();
        store = StoreContext::open(storePath(), WendlebrookSchema::models(), StoreContext::Loading::onFirstUse);
        // With autosave off, nothing is written unless a test saves, so no save of the store's own
        // accord can disturb the counts and checks.
        store->setAutosaveEnabled(false);
        ownEnvironment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // Names the record types already loaded, in the order of the schema, so the lists from two
    // calls can be compared directly.
    QStringList typesRead() const
    {
        QStringList names;
        for (const EntityInfo* entity : WendlebrookSchema::models().entities) {
            if (store->isLoaded(*entity))
                names.append(entity->name());
        }
        return names;
    }

    // Running the pending events does not by itself carry out deletions asked for with deleteLater
    // while no event loop is running, as in a test body. They are therefore sent by name first,
    // and the events they leave behind run after them.
    static void settle()
    {
        // Discarded screens are deleted when control returns to the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(RootViewTest, OpensOnTheDashboard)
{
    MainWindow window(environment());
    RootView& root = *window.rootView();
    EXPECT_EQ(root.selectedSection(), AppSection::dashboard);
    EXPECT_EQ(window.windowTitle(), "Business Dashboard");
    EXPECT_EQ(root.currentScreen()->objectName(), "DashboardView");
    const QModelIndexList selected = root.sidebarList()->selectionModel()->selectedRows();
    // Ends the test on an empty selection, before its first entry is read.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().data().toString(), "Business Dashboard");
}

TEST_F(RootViewTest, SidebarListsEverySectionWithItsIcon)
{
    RootView root(environment());
    QAbstractItemModel* model = root.sidebarList()->model();
    const std::vector<AppSection> sections = allCases<AppSection>();
    // Has to hold before the loop, which uses each row number as an index into the sections.
    ASSERT_EQ(model->rowCount(), int(sections.size()));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        EXPECT_EQ(index.data().toString(), title(sections[std::size_t(row)]));
        // The title is also given as accessible text, in a role of its own, so it is checked apart
        // from the text on display.
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(), title(sections[std::size_t(row)]));
        EXPECT_FALSE(index.data(Qt::DecorationRole).value<QIcon>().isNull());
    }
}

TEST_F(RootViewTest, EverySectionBuildsItsOwnScreenAndTitle)
{
    MainWindow window(environment());
    RootView& root = *window.rootView();
    for (AppSection section : allCases<AppSection>()) {
        root.selectSection(section);
        settle();
        EXPECT_EQ(root.selectedSection(), section);
        EXPECT_EQ(window.windowTitle(), title(section));
        ASSERT_NE(root.currentScreen(), nullptr);
        EXPECT_EQ(root.currentScreen()->objectName(), screenName(section));
        // The window is never shown in this test, so the question is whether the screen would be
        // visible if the window were.
        EXPECT_TRUE(root.currentScreen()->isVisibleTo(&window));
    }
}

TEST_F(RootViewTest, WithNoSelectionTheDashboardShowsUnderTheProductName)
{
    MainWindow window(environment());
    RootView& root = *window.rootView();
    // Leaves the dashboard first, so that finding it afterwards is the result of clearing the
    // selection and not just the state the window opened in.
    root.selectSection(AppSection::reports);
    root.selectSection(std::nullopt);
    EXPECT_EQ(root.selectedSection(), std::nullopt);
    EXPECT_EQ(window.windowTitle(), "Thistlemarch Pro");
    EXPECT_EQ(root.currentScreen()->objectName(), "DashboardView");
}

TEST_F(RootViewTest, ClickingARowSelectsItsSection)
{
    MainWindow window(environment());
    window.show();
    // The row's rectangle is needed for the click, so the window must be on screen before the list
    // is asked for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QListView* list = window.rootView()->sidebarList();
    const QModelIndex customers = list->model()->index(int(AppSection::customers), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(customers).center());
    EXPECT_EQ(window.rootView()->selectedSection(), AppSection::customers);
    EXPECT_EQ(window.windowTitle(), "Customers");

    // Customers is followed by Orders in the sidebar, so one step down has to select Orders, by
    // key as well as by click.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(window.rootView()->selectedSection(), AppSection::orders);
}

TEST_F(RootViewTest, SwitchingSectionsDiscardsTheScreenAndBuildsAFreshOne)
{
    RootView root(environment());
    root.selectSection(AppSection::orders);
    // A QPointer turns null when its widget is destroyed, which is how the test sees that the old
    // screen is gone.
    QPointer<QWidget> orders = root.currentScreen();
    root.selectSection(AppSection::productionBoard);
    settle();
    // Both sections show an OrdersView, yet the first one is not kept for the second.
    EXPECT_TRUE(orders.isNull());
    EXPECT_EQ(root.currentScreen()->objectName(), "OrdersView");

    QPointer<QWidget> settings;
    root.selectSection(AppSection::settings);
    settings = root.currentScreen();
    root.selectSection(AppSection::products);
    // Back on the same section before any event has run: the old settings screen must still be
    // deleted and not taken up again.
    root.selectSection(AppSection::settings);
    settle();
    EXPECT_TRUE(settings.isNull());
    EXPECT_NE(root.currentScreen(), nullptr);
}

TEST_F(RootViewTest, OrdersOpensOnTheTableAndProductionBoardOnTheBoard)
{
    struct Case {
        AppSection section;
        OrdersPresentationMode opensOn;
        OrdersPresentationMode other;
    };
    store->insert(makeOrder("QDV-1", addCustomer("Ava"), {})); // with no order both show "No orders yet"
    // Has the store announce the new order before a root view is built on it.
    store->processPendingChanges();
    for (const Case& c : {Case{AppSection::orders, OrdersPresentationMode::table, OrdersPresentationMode::board},
                          Case{AppSection::productionBoard, OrdersPresentationMode::board, OrdersPresentationMode::table}}) {
        SCOPED_TRACE(rawValue(c.section).toStdString());
        // A new root view for each case, so the second does not start in the presentation the
        // first one ended with.
        RootView root(environment());
        root.resize(1280, 800);
        root.show();
        root.selectSection(c.section);
        // A busy machine may take longer than the window's few milliseconds to put the
        // orders in order: the screen comes once they are.
        ASSERT_EVENTUALLY(!root.isShowingLoadingState(), 60000);
        settle();
        auto* orders = qobject_cast<OrdersView*>(root.currentScreen());
        ASSERT_NE(orders, nullptr);
        EXPECT_EQ(orders->presentationMode(), c.opensOn);
        EXPECT_TRUE(orders->presentationButton(c.opensOn)->isChecked());
        const bool boardShown = c.opensOn == OrdersPresentationMode::board;
        // The table opens without a board: it is made when first shown.
        const auto boardVisible = [&] {
            // A board that has not been made counts as not visible, so the lambda can be called in
            // either presentation.
            const auto* board = orders->findChild<ProductionBoardView*>();
            return board && board->isVisible();
        };
        EXPECT_EQ(boardVisible(), boardShown);
        // Opened on the table, the screen must have no board at all, not merely a hidden one.
        EXPECT_EQ(orders->findChild<ProductionBoardView*>() != nullptr, boardShown);

        // The switch still leads to the other presentation.
        orders->presentationButton(c.other)->click();
        EXPECT_EQ(orders->presentationMode(), c.other);
        // Only visibility is compared after the switch, since a board that was shown before may
        // live on as a hidden widget.
        EXPECT_EQ(boardVisible(), !boardShown);
    }
}

TEST_F(RootViewTest, EachWindowKeepsItsOwnSelection)
{
    MainWindow first(environment());
    MainWindow second(environment());
    // Both windows share one environment and store, so a selection kept there would show up in the
    // second window.
    first.rootView()->selectSection(AppSection::reports);
    EXPECT_EQ(second.rootView()->selectedSection(), AppSection::dashboard);
    EXPECT_EQ(second.windowTitle(), "Business Dashboard");
}

TEST_F(RootViewTest, IdlePreparationSortsTheOrdersAndBuildsNoScreen)
{
    Customer* customer = addCustomer(QStringLiteral("Avery Stone"));
    // Inserted out of order, so there is something to sort.
    for (const char* number : {"QDV-2", "QDV-1", "QDV-3"})
        store->insert(makeOrder(QString::fromLatin1(number), customer, {makeLine(QStringLiteral("Mug"))}));
    // Saved now, so a pending change found at the end of the test must have come later.
    ASSERT_TRUE(store->save());

    MainWindow window(environment());
    window.resize(1280, 800);
    RootView& root = *window.rootView();
    QWidget* shown = root.currentScreen();
    ReportOrderIndex& index = ReportOrderIndex::of(*store);
    // Counted after the window is built, so a sort done for the dashboard is not put down to the
    // preparation.
    const int sorts = index.sortCount();
    // Every widget made ready to be drawn meanwhile.
    QStringList polished;
    struct PolishWatch : QObject {
        QStringList& seen;
        explicit PolishWatch(QStringList& list)
            : seen(list)
        {
        }
        // A widget is sent a polish event before it is first shown, so a screen built and shown
        // along the way would leave its class name here. Returning false passes the event on, so
        // watching changes nothing.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Polish)
                seen.append(QString::fromLatin1(watched->metaObject()->className()));
            return false;
        }
    } watch(polished);
    // Installed on the application, the filter sees the events of all widgets. It goes in after
    // the window is built and comes out right after the preparation, so only widgets polished in
    // between are listed.
    qApp->installEventFilter(&watch);
    IdlePreparation preparation(*store);
    preparation.runToCompletion();
    qApp->removeEventFilter(&watch);
    settle();

    EXPECT_TRUE(polished.isEmpty()) << polished.join(", ").toStdString();
    // Exactly one more sort: none would mean the orders were left unsorted, two that work was done
    // twice.
    EXPECT_EQ(index.sortCount(), sorts + 1) << "the reports' orders are sorted";
    EXPECT_EQ(root.currentScreen(), shown);
    EXPECT_EQ(root.selectedSection(), AppSection::dashboard);
    EXPECT_EQ(QApplication::topLevelWidgets().count(&window), 1);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible() && widget != &window) << widget->metaObject()->className();
    EXPECT_FALSE(store->hasChanges());
}

TEST_F(RootViewTest, ASectionChosenWhileItsRecordsAreReadShowsTheLoadingStateThenItsScreen)
{
    Customer* customer = addCustomer(QStringLiteral("Ava"));
    store->insert(makeOrder("QDV-1", customer, {}));
    reopenReadingOnFirstUse();

    MainWindow window(environment());
    RootView& root = *window.rootView();
    // Building the window may already have read some records, so later counts are compared with
    // this one and not with zero.
    const int readsBefore = store->readsOnFirstUse();
    root.selectSection(AppSection::orders);
    EXPECT_TRUE(root.isShowingLoadingState());
    // The title and the selection change at once; only the screen has to wait.
    EXPECT_EQ(window.windowTitle(), "Orders");
    auto* loading = qobject_cast<LoadingStateView*>(root.currentScreen());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->title(), "Reading the store…");
    EXPECT_EQ(loading->message(), "Orders opens as soon as its records have been read.");
    EXPECT_TRUE(loading->isVisibleTo(&window));

    // Another click meanwhile simply takes the place of the first.
    root.selectSection(AppSection::productionBoard);
    EXPECT_TRUE(root.isShowingLoadingState());
    EXPECT_EQ(qobject_cast<LoadingStateView*>(root.currentScreen())->message(),
              "Production Board opens as soon as its records have been read.");
    // The count would rise if choosing a section had read records on the spot, holding up the
    // window meanwhile.
    EXPECT_EQ(store->readsOnFirstUse(), readsBefore) << "choosing a section waited for the store";

    ASSERT_EVENTUALLY(!root.isShowingLoadingState(), 60000);
    EXPECT_EQ(root.selectedSection(), AppSection::productionBoard);
    EXPECT_EQ(window.windowTitle(), "Production Board");
    auto* orders = qobject_cast<OrdersView*>(root.currentScreen());
    ASSERT_NE(orders, nullptr);
    // Orders and Production Board share one screen class, so it is the presentation that shows the
    // second choice won.
    EXPECT_EQ(orders->presentationMode(), OrdersPresentationMode::board);
    EXPECT_TRUE(orders->isVisibleTo(&window));
    EXPECT_EQ(store->readsOnFirstUse(), readsBefore);
}

TEST_F(RootViewTest, OrdersNotSortedYetAreSortedInStepsBehindTheLoadingStateAndEditsAreFollowedAtOnce)
{
    Customer* customer = addCustomer(QStringLiteral("Ava"));
    store->insert(makeOrder("QDV-1", customer, {}));
    MainWindow window(environment());
    RootView& root = *window.rootView();
    // No time to sort as the screen opens: a large store's orders would take longer.
    root.setPreparationMilliseconds(0);
    // The three sections whose screens need the orders sorted.
    const AppSection sorting[] = {AppSection::orders, AppSection::customerProofs, AppSection::reports};
    for (AppSection section : sorting) {
        SCOPED_TRACE(title(section).toStdString());
        root.selectSection(section);
        EXPECT_TRUE(root.isShowingLoadingState());
        auto* loading = qobject_cast<LoadingStateView*>(root.currentScreen());
        ASSERT_NE(loading, nullptr);
        // The store was not reopened here, so its records are at hand and the wait is for sorting,
        // not reading. Each of the three has to show it, so the sort finished for one section does
        // not spare the next its own.
        EXPECT_EQ(loading->title(), "Sorting the orders…");
        EXPECT_EQ(loading->message(), title(section) + " opens as soon as its orders have been sorted.");
        ASSERT_EVENTUALLY(!root.isShowingLoadingState(), 60000);
        EXPECT_EQ(root.selectedSection(), section);
        ASSERT_NE(root.currentScreen(), nullptr);
        EXPECT_EQ(root.currentScreen()->objectName(), screenName(section));
        // A section that reads no records serves as neutral ground: the next choice is a real
        // change, and the screen just left is destroyed.
        root.selectSection(AppSection::helpTraining);
        settle();
    }
    // Sorted once; an order added since is put in its place as the store announces it.
    store->insert(makeOrder("QDV-2", customer, {}));
    store->processPendingChanges();
    // The time allowed for sorting is still zero, so a section can open at once only if the new
    // order was put in its place without sorting everything again.
    for (AppSection section : sorting) {
        root.selectSection(section);
        EXPECT_FALSE(root.isShowingLoadingState()) << title(section).toStdString();
        root.selectSection(AppSection::helpTraining);
        settle();
    }
}

TEST_F(RootViewTest, ASectionWhoseRecordsAreReadShowsItsScreenAtOnce)
{
    reopenReadingOnFirstUse();
    // The records of the settings screen alone, read on the spot.
    (void)store->count<BusinessSettings>();
    (void)store->count<AIConfiguration>();
    // The orders must still be unread, or the test could not tell a screen that waits for its own
    // records from one that waits for the whole store.
    ASSERT_FALSE(store->isLoaded(CustomerOrder::staticEntityInfo()));
    RootView root(environment());
    root.selectSection(AppSection::settings);
    EXPECT_FALSE(root.isShowingLoadingState()) << typesRead().join(", ").toStdString();
    EXPECT_EQ(root.currentScreen()->objectName(), "SettingsView");
    // A screen that reads no records never waits.
    root.selectSection(AppSection::helpTraining);
    EXPECT_FALSE(root.isShowingLoadingState());
}

// Each section names the record types its screen reads, and the window opens it once
// those have been read. The worst case for each: its own types read and nothing else,
// the rest being read in the background. Opening it, and every refresh as the rest is
// handed over, must read nothing on the spot: a type it reads but does not name would
// hold the window until the background reader has read it.
TEST_F(RootViewTest, EverySectionOpensWhileTheRestIsReadInTheBackgroundReadingNothingItDoesNotName)
{
    Customer* customer = addCustomer(QStringLiteral("Ava"));
    Product* product = addProduct(QStringLiteral("Mug"));
    // The order links the customer and the product, so a screen that follows an order to its
    // related records has something to read.
    store->insert(makeOrder("QDV-1", customer, {makeLine(QStringLiteral("Mug"), product)}));
    for (AppSection section : allCases<AppSection>()) {
        SCOPED_TRACE(rawValue(section).toStdString());
        // Each section starts from a newly opened store, or the types read for earlier sections
        // would hide one that is missing from its list.
        reopenReadingOnFirstUse();
        for (const EntityInfo* entity : WendlebrookSchema::models().entities) {
            if (recordTypesRead(section).contains(entity->name()))
                (void)store->objects(*entity);
        }
        // Taken from what the store has really loaded and not from the section's own list, so
        // types read along with the named ones are counted too.
        const QStringList named = typesRead();
        // Counted after the section's own types are read, so that any further read on the spot
        // stands out.
        const int readsBefore = store->readsOnFirstUse();
        store->startReadingInBackground();
        {
            // Nothing is handed over before control returns to the event loop.
            RootView root(environment());
            // Sorting the orders is not looked at here: on a busy machine even one order
            // can take longer than the window's few milliseconds for it.
            root.setPreparationMilliseconds(60'000);
            root.resize(1280, 800);
            root.show();
            root.selectSection(section);
            EXPECT_FALSE(root.isShowingLoadingState());
            EXPECT_EQ(root.currentScreen()->objectName(), screenName(section));
            EXPECT_EQ(store->readsOnFirstUse(), readsBefore);
            // Both checks are needed: the count shows that something was read, the names show
            // which type the section fails to mention.
            EXPECT_EQ(typesRead(), named) << "read besides: " << typesRead().join(", ").toStdString();

            // The wait runs the event loop, so the background records are handed over here and the
            // open screen refreshes with them.
            EXPECT_TRUE(QTest::qWaitFor([&] { return store->isFullyLoaded(); }, 60000));
            settle();
            EXPECT_EQ(root.currentScreen()->objectName(), screenName(section));
            EXPECT_EQ(store->readsOnFirstUse(), readsBefore) << "a refresh read records not handed over yet";
        }
        // The root view is gone with the block above. What it left behind is cleared while its
        // store is still open, before the next pass closes that store.
        settle();
    }
}

TEST_F(RootViewTest, NewOrderOnTheDashboardOpensTheEditorOnceTheOrdersAreRead)
{
    addCustomer(QStringLiteral("Avery"));
    addProduct(QStringLiteral("Mug"));
    // The request for a new order has to survive the wait for the records, but not the choice of
    // another section during it.
    for (const bool otherSectionMeanwhile : {true, false}) {
        SCOPED_TRACE(otherSectionMeanwhile ? "another section chosen meanwhile" : "waiting on the orders");
        reopenReadingOnFirstUse();
        RootView root(environment());
        auto* dashboard = qobject_cast<DashboardView*>(root.currentScreen());
        ASSERT_NE(dashboard, nullptr);
        // The click moves to Orders at once, but the editor can only open once the orders are
        // read, so the request has to be remembered.
        dashboard->newOrderButton()->click();
        EXPECT_EQ(root.selectedSection(), AppSection::orders);
        EXPECT_TRUE(root.isShowingLoadingState());
        if (otherSectionMeanwhile)
            root.selectSection(AppSection::customers);
        ASSERT_EVENTUALLY(!root.isShowingLoadingState(), 60000);
        if (otherSectionMeanwhile) {
            EXPECT_EQ(root.currentScreen()->objectName(), "CustomersView");
            // The orders have been given up for another section, so the remembered request must
            // not open an editor over the customers.
            EXPECT_TRUE(root.currentScreen()->findChildren<QDialog*>().isEmpty());
            continue;
        }
        auto* orders = qobject_cast<OrdersView*>(root.currentScreen());
        ASSERT_NE(orders, nullptr);
        ASSERT_NE(orders->editorSheet(), nullptr);
        // Closes the editor before its root view is destroyed at the end of the pass.
        orders->editorSheet()->reject();
    }
}
