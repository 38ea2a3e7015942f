// The dashboard screen: cards, charts and panels over the store, live.

#include "models/WendlebrookSchema.h"
#include "services/dashboard/DashboardFigures.h"
#include "ui/RootView.h"
#include "ui/SectionScreens.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/InfoRow.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/screens/dashboard/DashboardView.h"
#include "ui/screens/orders/OrdersView.h"

#include "support/FirstFrameCheck.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimeZone>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>

namespace {

// Defined before kNow because kNow is built from it, and namespace-scope objects in one source
// file are initialised in the order they appear.
const QTimeZone kNewYork(QByteArrayLiteral("America/New_York"));
// A Wednesday at noon. In New York that is 16:00 UTC, so the calendar date is the same in both
// zones and a sale dated kNow sits well inside its day.
const QDateTime kNow(QDate(2026, 3, 18), QTime(12, 0), kNewYork);

// Returns the card texts in the order the view lists its cards. The tests compare by position, so
// moving a card changes the expected lists as well.
QStringList cardValues(const DashboardView& view)
{
    QStringList values;
    for (const MetricCard* card : view.metricCards())
        values.append(card->value());
    return values;
}

// Reads an info panel as "label=value" strings, one for each row that is not hidden.
QStringList rowTexts(const QWidget* panel)
{
    QStringList texts;
    for (const InfoRow* row : panel->findChildren<InfoRow*>()) {
        // isVisibleTo asks whether the row would show if the panel did. isVisible would be false
        // for each row of a page that has not been shown, as in the empty-store test.
        if (row->isVisibleTo(panel))
            texts.append(row->label() + QStringLiteral("=") + row->value());
    }
    return texts;
}

// Fixture joining a store, a test platform and the environment the screens are built from. Tests
// add records through the helpers, build a page, and call settle so that posted work runs before
// they look at the result.
class DashboardViewTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base must run first, since the next line dereferences the store.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // Fixes the clock at kNow, with weeks starting on Sunday, on the figures belonging to the
    // current store, and does so before the view is constructed so that its first values already
    // use that clock. A test that swaps the store has to do so before calling this.
    std::unique_ptr<DashboardView> makeView()
    {
        DashboardFigures::of(*store).setClock([] { return kNow; }, StudioCalendar{kNewYork, Qt::Sunday});
        return std::make_unique<DashboardView>(*environment);
    }

    // Runs one turn of pending work. processEvents called outside a running event loop leaves
    // deleteLater requests waiting, so they are sent explicitly; the second pass handles whatever
    // those deletions posted in turn.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Inserts an order with one line and hands back a pointer to the stored object. The order's
    // totals are set from the same arguments as the line: quantity 2 at price 30 and cost 10 gives
    // a sale of 60 and an expected gross profit of 40. No deposit is taken, and the due date is
    // one day after the order date.
    CustomerOrder* addOrder(const QDateTime& date, int quantity, const Decimal& price, const Decimal& cost,
                            OrderStatus status)
    {
        // The first call creates the product and later calls reuse it, so the orders a test adds
        // this way share one product and their profits add up under one name.
        Product* product = products.isEmpty() ? addProduct(QStringLiteral("Name Tumbler")) : products.front();
        products.append(product);
        // The number comes from the count of stored orders, so the first is QDV-1. Once orders are
        // removed, a number can come round again, as in the axis test, which empties the store on
        // each pass.
        auto order = makeOrder(QStringLiteral("QDV-%1").arg(store->count<CustomerOrder>() + 1), nullptr,
                               {new OrderLineItem(QUuid::createUuid(), product, product->name(), quantity, "", "",
                                                  price, cost)});
        order->setOrderDate(date);
        order->setDueDate(date.addDays(1));
        order->setTotalSale(price * Decimal(quantity));
        order->setExpectedGrossProfit((price - cost) * Decimal(quantity));
        order->setDepositAmount(Decimal(0));
        order->setStatus(status);
        return store->insert(std::move(order));
    }

    void addMaterial(const QString& name, int onHand, int reserved)
    {
        store->insert(std::make_unique<InventoryMaterial>(QUuid::createUuid(), name, InventoryCategory::other, "",
                                                          "", "", "", UnitOfMeasure::each, Decimal(onHand),
                                                          Decimal(reserved), Decimal(1), Decimal(3), Decimal(10), "",
                                                          std::nullopt, ""));
    }

    // Members are destroyed in reverse order, so the environment goes before the platform it was
    // made from, and the base class's store goes after both.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    QList<Product*> products;
};

} // namespace

TEST_F(DashboardViewTest, EmptyStoreShowsZerosEmptyStatesAndTheBuiltInPlan)
{
    auto view = makeView();
    EXPECT_EQ(view->header()->title(), QStringLiteral("Thistlemarch Pro"));
    EXPECT_EQ(view->newOrderButton()->toolTip(), QStringLiteral("Create a new customer order."));
    EXPECT_EQ(cardValues(*view), QStringList({"$0.00", "$0.00", "$0.00", "$0.00", "0%", "$0.00", "$0.00", "70", "0",
                                              "0", "0", "0"}));
    for (DashboardPanel* chart : {view->revenueByMonthPanel(), view->profitByMonthPanel(),
                                  view->revenueByCategoryPanel()}) {
        auto* empty = dynamic_cast<EmptyStateView*>(chart->body());
        ASSERT_TRUE(empty) << chart->title().toStdString();
        EXPECT_EQ(empty->title(), QStringLiteral("No chart data yet"));
    }
    // Yields a null string when the body is something other than an empty state, so a wrong body
    // fails the title comparison instead of dereferencing null.
    const auto emptyTitle = [](DashboardPanel* panel) {
        auto* empty = dynamic_cast<EmptyStateView*>(panel->body());
        return empty ? empty->title() : QString();
    };
    EXPECT_EQ(emptyTitle(view->statusPanel()), QStringLiteral("No active orders"));
    EXPECT_EQ(emptyTitle(view->lowStockPanel()), QStringLiteral("Stock looks clear"));
    EXPECT_EQ(emptyTitle(view->productProfitPanel()), QStringLiteral("No product profit yet"));
    EXPECT_EQ(rowTexts(view->goalPanel()), QStringList({"Revenue Goal=0%", "Profit Goal=0%"}));
    QStringList lines;
    // Word wrap is what tells the plan's text lines apart from the other labels in the panel.
    for (const QLabel* label : view->goalPanel()->findChildren<QLabel*>()) {
        if (label->wordWrap())
            lines.append(label->text());
    }
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.first(), QStringLiteral("Monthly order target: 118"));
}

TEST_F(DashboardViewTest, OrdersFillCardsChartsAndPanelsAsTheyAreEntered)
{
    auto view = makeView();
    view->resize(1000, 800);
    view->show();
    addOrder(kNow, 2, Decimal(30), Decimal(10), OrderStatus::awaitingCustomerApproval);
    // Two months before kNow is 18 January, outside its day, week and month. Profit is 50 - 65 =
    // -15.
    addOrder(kNow.addMonths(-2), 1, Decimal(50), Decimal(65), OrderStatus::completed); // sold at a loss
    // Names run from Material 7 down to Material 1, so insertion order is the reverse of name
    // order and the panel's sorting shows. The first one added, Material 7, has 3 reserved against
    // 1 on hand.
    for (int i = 0; i < 7; ++i)
        addMaterial(QStringLiteral("Material %1").arg(7 - i), 1, i == 0 ? 3 : 0);
    // The store announces the changes; the open page follows, building one panel per turn.
    for (int turn = 0; turn < 10; ++turn)
        settle();

    // The January order stays out of the first three sums, which hold the 60 of today's sale. The
    // profit is 40, the margin 40 / 60 = 66.7%, and $55.00 is the average of both orders, (60 +
    // 50) / 2.
    EXPECT_EQ(cardValues(*view), QStringList({"$60.00", "$60.00", "$60.00", "$40.00", "66.7%", "$55.00", "$60.00",
                                              QString::number(70 - 3 - 10 - 5), "0", "1", "1", "0"}));
    auto* revenue = qobject_cast<QChartView*>(view->revenueByMonthPanel()->body());
    ASSERT_TRUE(revenue);
    EXPECT_TRUE(qobject_cast<QChartView*>(view->profitByMonthPanel()->body()));
    EXPECT_TRUE(qobject_cast<QChartView*>(view->revenueByCategoryPanel()->body()));
    EXPECT_TRUE(revenue->accessibleDescription().contains(QStringLiteral("Month: Mar, Revenue by Month: 60")));

    EXPECT_EQ(rowTexts(view->statusPanel()), QStringList({"Awaiting Customer Approval=1", "Completed=1"}));
    // Five of the seven, by name; the one with more reserved than on hand shows below zero.
    EXPECT_EQ(rowTexts(view->lowStockPanel()), QStringList({"Material 1=1", "Material 2=1", "Material 3=1",
                                                             "Material 4=1", "Material 5=1"}));
    // Both orders sell the one product, so its profit is 40 - 15 = 25. The panel lists it in two
    // rows.
    EXPECT_EQ(rowTexts(view->productProfitPanel()),
              QStringList({"Name Tumbler=$25.00", "Name Tumbler=$25.00"}));
    QList<QProgressBar*> bars = view->goalPanel()->findChildren<QProgressBar*>();
    // Hidden bars are dropped by the same test rowTexts uses, leaving one for revenue and one for
    // profit.
    bars.removeIf([&](const QProgressBar* bar) { return !bar->isVisibleTo(view->goalPanel()); });
    ASSERT_EQ(bars.size(), 2);
    // 60 / 12,000 is 0.005, and the bar holds 5, so it counts in thousandths. It can therefore
    // show progress that the row's text still gives as 0%.
    EXPECT_EQ(bars[0]->value(), 5); // 60 of 12,000
    EXPECT_EQ(rowTexts(view->goalPanel()).first(), QStringLiteral("Revenue Goal=0%"));
}

// In German the margin and the goal progress take the German percent form, as the
// amounts beside them take the German currency form.
TEST_F(DashboardViewTest, InGermanPercentagesTakeTheGermanForm)
{
    // Declared ahead of the view, so it is destroyed after it: locals go in reverse order.
    const LocaleSwitch restore;
    LocaleSwitch::set("de_DE");
    auto view = makeView();
    view->resize(1000, 800);
    view->show();
    addOrder(kNow, 2, Decimal(30), Decimal(10), OrderStatus::awaitingCustomerApproval);
    for (int turn = 0; turn < 10; ++turn)
        settle();
    const QStringList cards = cardValues(*view);
    ASSERT_GE(cards.size(), 5);
    // The fourth and fifth cards are the profit and the margin. German puts the sign after the
    // figure with a no-break space, so an ordinary space here would not match.
    EXPECT_EQ(cards.mid(3, 2), QStringList({"40,00\u00a0$", "66,7\u00a0%"}));
    EXPECT_EQ(rowTexts(view->goalPanel()).first(), QStringLiteral("Revenue Goal=0\u00a0%"));
}

// The charts' value axes write their figures as the studio writes numbers in the
// locale: grouped ("1.500.000.000.000" in German), never the bare digits.
TEST_F(DashboardViewTest, ChartAxesGroupTheirFiguresAsTheLocaleDoes)
{
    const LocaleSwitch restore;
    for (const auto& [locale, expected] : {std::pair{"en_US", "1,500,000,000,000"},
                                           std::pair{"de_DE", "1.500.000.000.000"}}) {
        SCOPED_TRACE(locale);
        LocaleSwitch::set(locale);
        // Clears the order left by the previous locale's pass. Otherwise the second pass would add
        // up to 3,000,000,000,000 and the expected label would not be the total.
        for (CustomerOrder* order : store->fetch<CustomerOrder>())
            store->remove(order);
        // The price is parsed from text and doubled by the quantity, giving 1,500,000,000,000, the
        // figure expected among the axis labels.
        addOrder(kNow, 2, *Decimal::fromCanonicalText("750000000000"), Decimal(10), OrderStatus::completed);
        auto view = makeView();
        view->resize(1000, 800);
        view->show();
        for (int turn = 0; turn < 10; ++turn)
            settle();
        for (DashboardPanel* panel : {view->revenueByMonthPanel(), view->revenueByCategoryPanel()}) {
            auto* chart = qobject_cast<QChartView*>(panel->body());
            ASSERT_TRUE(chart) << panel->title().toStdString();
            const QList<QAbstractAxis*> axes = chart->chart()->axes(Qt::Vertical);
            ASSERT_EQ(axes.size(), 1);
            // The labels are read from a category axis, whose texts are supplied by the chart
            // code, so the grouping can be checked as plain strings.
            auto* axis = qobject_cast<QCategoryAxis*>(axes.front());
            ASSERT_TRUE(axis);
            const QStringList labels = axis->categoriesLabels();
            EXPECT_TRUE(labels.contains(QString::fromLatin1(expected))) << labels.join(" | ").toStdString();
            EXPECT_EQ(labels.front(), "0");
        }
    }
}

// Checks a wide and a narrow page for panels, bodies or rows squeezed below their minimum size. A
// scroll range above zero shows that the page grows past the window instead of compressing its
// panels to fit.
TEST_F(DashboardViewTest, LayoutGivesEveryPanelItsHeightFromWideToNarrow)
{
    auto view = makeView();
    // The longest status title needs more room than a third of the narrowest page.
    addOrder(kNow, 2, Decimal(30), Decimal(10), OrderStatus::awaitingCustomerApproval);
    addMaterial(QStringLiteral("Vinyl"), 1, 0);
    settle();
    for (const QSize size : {QSize(1050, 800), QSize(680, 540)}) {
        view->resize(size);
        view->show();
        settle();
        for (DashboardPanel* panel : view->findChildren<DashboardPanel*>()) {
            EXPECT_GE(panel->height(), panel->minimumSizeHint().height()) << panel->title().toStdString();
            EXPECT_GE(panel->body()->height(), panel->body()->minimumSizeHint().height())
                << panel->title().toStdString();
        }
        for (const InfoRow* row : view->findChildren<InfoRow*>())
            EXPECT_GE(row->width(), row->minimumSizeHint().width()) << row->label().toStdString();
        EXPECT_GT(view->scrollArea()->verticalScrollBar()->maximum(), 0);
    }
    view->resize(1400, 800);
    settle();
    // The column count is asked for at the grid's actual width after layout, not at the window's
    // 1400. With twelve cards, four columns make three full rows.
    EXPECT_EQ(view->metricGrid()->columnCount(view->metricGrid()->geometry().width()), 4);
}

// Tests the switch at its exact boundary. Three panels 300 wide with two gaps of 16 need 932: at
// 931 they stack, at 932 they stand side by side again, so stacking is undone when the width
// returns.
TEST(DashboardPanelRowTest, StacksOnlyWhenThePanelsDoNotFitSideBySide)
{
    QList<QWidget*> panels;
    for (int i = 0; i < 3; ++i) {
        panels.append(new QWidget);
        panels.last()->setMinimumSize(300, 100 + 10 * i);
    }
    DashboardPanelRow row(panels);
    EXPECT_EQ(row.sideBySideWidth(), 3 * 300 + 2 * 16);
    row.fitWidth(1000);
    EXPECT_FALSE(row.isStacked());
    row.fitWidth(931);
    EXPECT_TRUE(row.isStacked());
    // Stacked, the row is as wide as its widest panel and as tall as the heights and gaps
    // together: 100 + 110 + 120 + 32 = 362.
    EXPECT_EQ(row.minimumSizeHint(), QSize(300, 100 + 110 + 120 + 2 * 16));
    row.fitWidth(932);
    EXPECT_FALSE(row.isStacked());
}

// Built while hidden, at the pane's size, after another section: the page still gets
// the height its panels need and scrolls.
TEST_F(DashboardViewTest, ChosenAfterAnotherSectionThePageTakesItsFullHeight)
{
    addOrder(kNow, 2, Decimal(30), Decimal(10), OrderStatus::awaitingCustomerApproval);
    addMaterial(QStringLiteral("Vinyl"), 1, 0);
    settle();
    // The page is built by the root here and not by makeView, so kNow is not set as its clock. The
    // checks are about geometry and do not depend on the figures.
    RootView root(*environment);
    root.resize(1280, 820);
    root.show();
    settle();
    root.selectSection(AppSection::customers);
    settle();
    root.selectSection(AppSection::dashboard);
    settle();
    auto* view = qobject_cast<DashboardView*>(root.currentScreen());
    ASSERT_TRUE(view);
    QWidget* content = view->scrollArea()->widget();
    EXPECT_GE(content->height(), content->heightForWidth(content->width()));
    EXPECT_GT(view->scrollArea()->verticalScrollBar()->maximum(), 0);
    for (DashboardPanel* panel : view->findChildren<DashboardPanel*>())
        EXPECT_GE(panel->height(), panel->minimumSizeHint().height()) << panel->title().toStdString();
}

// The page is laid out as it stays when first shown, its charts built anew or taken
// back from the page before: no panel is squeezed in the first frame and grows later.
TEST_F(DashboardViewTest, FirstShownThePanelsHaveTheHeightsTheyKeep)
{
    addOrder(kNow, 2, Decimal(30), Decimal(10), OrderStatus::awaitingCustomerApproval);
    addOrder(kNow.addMonths(-2), 1, Decimal(80), Decimal(20), OrderStatus::inProduction);
    addMaterial(QStringLiteral("Vinyl"), 1, 0);
    settle();
    // The second pass depends on the first: destroying the page at the end of the loop body lets
    // the next page take its charts back.
    for (const char* build : {"charts built", "charts taken back"}) {
        auto view = makeView();
        ASSERT_TRUE(qobject_cast<QChartView*>(view->revenueByMonthPanel()->body())) << build;
        view->resize(1048, 781);
        view->show();
        // No settle comes between show and these checks, because running events first would hide a
        // layout that is corrected late.
        QWidget* content = view->scrollArea()->widget();
        EXPECT_EQ(content->height(), content->heightForWidth(content->width())) << build;
        for (DashboardPanel* panel : view->findChildren<DashboardPanel*>())
            EXPECT_GE(panel->height(), panel->minimumSizeHint().height()) << build << ": " << panel->title().toStdString();
        FirstFrameCheck firstFrame(*view);
        const QStringList moved = firstFrame.movedAfterEvents();
        EXPECT_TRUE(moved.isEmpty()) << build << ": " << moved.join(QStringLiteral("; ")).toStdString();
        view.reset();
        settle();
    }
}

TEST_F(DashboardViewTest, ShownWhenNothingIsSelectedAndNewOrderOpensTheOrderEditor)
{
    // The caller owns the screen returned, hence the unique_ptr. No section at all has to give the
    // dashboard, both here and through the root below.
    std::unique_ptr<QWidget> built(buildSectionScreen(std::nullopt, *environment));
    EXPECT_TRUE(qobject_cast<DashboardView*>(built.get()));
    RootView root(*environment);
    // The orders screen itself, not the stand-in a busy machine may show while orders are sorted.
    root.setPreparationMilliseconds(60'000);
    root.selectSection(std::nullopt);
    auto* dashboard = qobject_cast<DashboardView*>(root.currentScreen());
    ASSERT_TRUE(dashboard);

    addCustomer(QStringLiteral("Avery"));
    addProduct(QStringLiteral("Mug"));
    dashboard->newOrderButton()->click();
    EXPECT_EQ(root.selectedSection(), AppSection::orders);
    // The click changes the section, so the current screen is fetched again; the dashboard pointer
    // is not used from here on.
    auto* orders = qobject_cast<OrdersView*>(root.currentScreen());
    ASSERT_TRUE(orders);
    ASSERT_TRUE(orders->editorSheet());
    // Closes the sheet as a cancel would, so it is not left open when the root is destroyed.
    orders->editorSheet()->reject();
}

// Just after start-up the store reads its orders in the background: the page shows at
// once, its cards saying "…" and its panels holding only their titles, never reads the
// records itself however long they take, and fills in when they arrive.
TEST_F(DashboardViewTest, ShowsItsLoadingStateUntilTheRecordsReadInTheBackgroundArrive)
{
    addOrder(kNow, 2, Decimal(30), Decimal(10), OrderStatus::new_);
    // The order has to be on disk before the store is closed, since the reopened store has nothing
    // else to read it from.
    ASSERT_TRUE(store->save());
    store.reset();
    store = StoreContext::open(storePath(), WendlebrookSchema::models(), StoreContext::Loading::onFirstUse);
    // The environment was made from the store just destroyed, so it is rebuilt around the new one
    // before a page uses it.
    environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});

    auto view = makeView();
    view->resize(1000, 800);
    view->show();
    for (int turn = 0; turn < 10; ++turn)
        settle();
    EXPECT_TRUE(view->isWaitingForRecords());
    EXPECT_EQ(cardValues(*view), QStringList(12, QStringLiteral("…")));
    for (DashboardPanel* panel : view->findChildren<DashboardPanel*>())
        EXPECT_EQ(panel->body(), nullptr) << panel->title().toStdString();
    // Ten turns with the page open must not have loaded the orders; this tells a page that waits
    // from one that read the records itself.
    EXPECT_FALSE(store->isLoaded(CustomerOrder::staticEntityInfo()));

    // Reading starts only now, so the loading state above is checked without racing the background
    // work.
    store->startReadingInBackground();
    // Until the records have arrived; the turns after let the page lay itself out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The wait has to process events itself, through settle, on each try. It gives up
            // after 30 seconds.
            settle();
            return !view->isWaitingForRecords();
        },
        30000));
    for (int turn = 0; turn < 10; ++turn)
        settle();
    EXPECT_FALSE(view->isWaitingForRecords());
    EXPECT_EQ(view->metricCard(QStringLiteral("Sales Today"))->value(), QStringLiteral("$60.00"));
    EXPECT_TRUE(qobject_cast<QChartView*>(view->revenueByMonthPanel()->body()));
    EXPECT_EQ(rowTexts(view->statusPanel()), QStringList({"New=1"}));
}

// Each click on the section builds the page anew: from the kept figures, every panel
// in place before the page is first painted; an open page follows changes to them.
TEST_F(DashboardViewTest, BuiltFromTheKeptFiguresAndFollowingTheirChanges)
{
    CustomerOrder* order = addOrder(kNow, 1, Decimal(10), Decimal(4), OrderStatus::new_);
    settle();
    auto view = makeView();
    EXPECT_FALSE(view->isWaitingForRecords());
    EXPECT_EQ(cardValues(*view).first(), QStringLiteral("$10.00"));
    // Checked before any settle or show: with the figures already kept, the panels are filled
    // during construction and not one per turn.
    for (DashboardPanel* panel : view->findChildren<DashboardPanel*>())
        EXPECT_NE(panel->body(), nullptr) << panel->title().toStdString();

    view->resize(1000, 800);
    view->show();
    settle();
    // These addresses serve as identities. After the page is destroyed they are compared but not
    // dereferenced, since a chart that was not taken back may be gone.
    QWidget* revenueChart = view->revenueByMonthPanel()->body();
    QWidget* categoryChart = view->revenueByCategoryPanel()->body();
    order->setStatus(OrderStatus::inProduction);
    for (int turn = 0; turn < 10; ++turn)
        settle();
    EXPECT_EQ(cardValues(*view).last(), QStringLiteral("1"));
    EXPECT_EQ(rowTexts(view->statusPanel()), QStringList({"In Production=1"}));
    // Charts whose figures stayed as they were are left alone.
    EXPECT_EQ(view->revenueByMonthPanel()->body(), revenueChart);
    EXPECT_EQ(view->revenueByCategoryPanel()->body(), categoryChart);

    // The next build of the page takes the charts whose figures did not change back
    // rather than building them again; a chart whose figures changed is built anew.
    view.reset();
    // Raises the month's revenue from 10 to 12 but leaves the line item at 1 x 10. The category
    // chart stays the same, so it does not follow the order's total, while the monthly chart does
    // and is rebuilt.
    order->setTotalSale(Decimal(12));
    settle();
    view = makeView();
    EXPECT_EQ(view->revenueByCategoryPanel()->body(), categoryChart);
    EXPECT_NE(view->revenueByMonthPanel()->body(), revenueChart);
    EXPECT_TRUE(qobject_cast<QChartView*>(view->revenueByMonthPanel()->body()));

    view->show();
    // Removing the last order must bring an open page back to zero and replace the chart with the
    // empty state. The order pointer is not used after this.
    store->remove(order);
    for (int turn = 0; turn < 10; ++turn)
        settle();
    EXPECT_EQ(cardValues(*view).first(), QStringLiteral("$0.00"));
    EXPECT_TRUE(dynamic_cast<EmptyStateView*>(view->revenueByMonthPanel()->body()));
}
