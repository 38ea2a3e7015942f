// The business dashboard on the synthetic store (20,000 orders with five lines each,
// 2,000 materials), seen on the day after its last order so that every chart has bars.
// Figures: every figure the screen shows computed from the store (the twelve card
// values, the six series, the low-stock list, the goal progress and goal lines), against
// 50 ms; the screen built, laid out and painted at the size it has in a 1280 × 800
// window, against 200 ms; and, for comparison, the section chosen in the sidebar of a
// prepared window (on today's date, when the synthetic orders may be older than the
// charts' six months). A measurement, not a test: it exits 0 whether the targets are met.
//
//   dashboard_benchmark [runs [orders]]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/BusinessSettings.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "services/dashboard/DashboardSummary.h"
#include "store/StoreContext.h"
#include "ui/screens/dashboard/DashboardView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace ScreenTiming;
constexpr double kFiguresTarget = 50;
constexpr double kScreenTarget = 200;

// What the screen reads of a summary, in the order it reads it.
std::size_t readEveryFigure(const DashboardSummary& s)
{
    std::size_t seen = 0;
    const QString cards[] = {
        s.salesToday().currencyString(),          s.salesThisWeek().currencyString(),
        s.salesThisMonth().currencyString(),      s.grossProfitThisMonth().currencyString(),
        s.grossMarginThisMonth().svgNumber(),     s.averageOrderValue().currencyString(),
        s.outstandingBalances().currencyString(), QString::number(s.businessHealthScore()),
        QString::number(s.ordersDueToday()),      QString::number(s.ordersDueThisWeek()),
        QString::number(s.ordersAwaitingApproval()), QString::number(s.ordersInProduction()),
    };
    for (const QString& card : cards)
        seen += std::size_t(card.size());
    seen += std::size_t(s.revenueByMonth().size() + s.profitByMonth().size() + s.revenueByCategory().size()
                        + s.ordersByStatus().size() + s.mostProfitableProducts().size()
                        + s.leastProfitableProducts().size() + s.lowStockMaterials().size()
                        + s.goalActivitySummary().size());
    seen += std::size_t(s.revenueGoalProgress() * 100 + s.profitGoalProgress() * 100);
    return seen;
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    SyntheticStore::Sizes sizes;
    if (argc > 2)
        sizes.orders = std::max(1, std::atoi(argv[2]));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    std::printf("Writing the synthetic store (%d orders with %d lines each, %d materials)...\n", sizes.orders,
                sizes.linesPerOrder, sizes.materials);
    std::fflush(stdout);
    std::unique_ptr<StoreContext> store = SyntheticStore::writeAndOpen(path, sizes);

    QDateTime last;
    for (const CustomerOrder* order : store->fetch<CustomerOrder>())
        last = std::max(last, order->orderDate());
    const QDateTime seenOn = last.addSecs(3600);
    const StudioClock clock = [seenOn] { return seenOn; };
    std::printf("Seen on %s. Median of %d runs.\n\n", qPrintable(seenOn.toString(Qt::ISODate)), runs);

    const auto summary = [&] {
        DashboardSummary s;
        s.orders = store->fetch<CustomerOrder>();
        s.inventory = store->fetch<InventoryMaterial>();
        s.settings = store->first<BusinessSettings>();
        s.now = clock;
        return s;
    };
    std::size_t sink = 0;
    report("every figure and series from the store", medianOf(runs, [&] { sink += readEveryFigure(summary()); }),
           kFiguresTarget);
    report("  the six series alone", medianOf(runs, [&] {
               const DashboardSummary s = summary();
               sink += std::size_t(s.revenueByMonth().size() + s.profitByMonth().size()
                                   + s.revenueByCategory().size() + s.ordersByStatus().size()
                                   + s.mostProfitableProducts().size() + s.leastProfitableProducts().size());
           }),
           kFiguresTarget);

    PreparedWindow prepared(*store);
    const QSize paneSize = prepared.root().currentScreen()->size();
    std::unique_ptr<DashboardView> view;
    const auto build = [&] {
        view = std::make_unique<DashboardView>(prepared.environment, nullptr, clock);
        view->resize(paneSize);
        view->show();
        paint(*view);
    };
    report("first build of the screen and paint", timed(build), kScreenTarget);
    report("build of the screen and paint (median)", medianOf(runs, build, [&] { view.reset(); }), kScreenTarget);
    view.reset();

    report("chosen in the sidebar, today's date (median)",
           medianOf(runs, [&] { prepared.choose(AppSection::dashboard); },
                    [&] { prepared.choose(AppSection::customers); }),
           kScreenTarget);
    std::printf("\n(%zu)\n", sink % 10);
    return 0;
}
