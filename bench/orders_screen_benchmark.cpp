// The orders screen on the synthetic store (20,000 orders with five lines each):
// building the screen with its table until it is painted, re-filtering on one search
// keystroke, switching the sort, and building the production board (switching to the
// Board presentation until it is painted). Every figure includes the layout and
// painting that follow. Prints each figure (the first build in the process, then
// medians of several runs) beside its target: 50 ms for the table's steps, 200 ms for
// the board. A measurement, not a test: it exits 0 whether the targets are met.
//
//   orders_screen_benchmark [runs [orders]]

#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/orders/OrdersView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace ScreenTiming;
constexpr double kTableTarget = 50;
constexpr double kBoardTarget = 200;

std::unique_ptr<OrdersView> buildScreen(StudioEnvironment& environment)
{
    auto screen = std::make_unique<OrdersView>(environment);
    screen->resize(1280, 800);
    screen->show();
    paint(*screen);
    return screen;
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
    std::printf("Writing the synthetic store (%d customers, %d orders, %d products)...\n", sizes.customers,
                sizes.orders, sizes.products);
    std::fflush(stdout);
    SyntheticStore::generate(path, sizes);
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    SystemPlatform platform;
    StudioEnvironment environment{*store, platform};

    // The owner opens the screen from a window that is already up: the first build
    // then pays the screen's own first-time costs, not the toolkit's.
    MainWindow window(environment);
    window.show();
    paint(window);

    std::printf("Median of %d runs; each figure includes the layout and painting that follow.\n\nOrders\n", runs);
    std::unique_ptr<OrdersView> screen;
    report("first build of the table and paint", timed([&] { screen = buildScreen(environment); }), kTableTarget);
    report("build of the table and paint (median)",
           medianOf(runs, [&] { screen = buildScreen(environment); }, [&] { screen.reset(); }), kTableTarget);

    // One keystroke: the search already holds some text, the owner types the next letter.
    report("search keystroke (\"QDV-2025\" + \"0\")",
           keystroke(*screen, runs, QStringLiteral("QDV-2025"), QStringLiteral("0")), kTableTarget);
    report("search keystroke (\"a\" + \"n\")", keystroke(*screen, runs, QStringLiteral("a"), QStringLiteral("n")),
           kTableTarget);
    screen->setSearchText(QString());
    paint(*screen);
    reportSorts<OrdersView, OrderSortOption>(*screen, runs, kTableTarget);
    screen->setSortOption(OrderSortOption::dueDate);
    paint(*screen);

    // The board: built when the owner switches to it, on a freshly built screen each run.
    std::printf("\nProduction board\n");
    report("first build of the board and paint", timed([&] {
               screen->setPresentationMode(OrdersPresentationMode::board);
               paint(*screen);
           }),
           kBoardTarget);
    report("build of the board and paint (median)", medianOf(
               runs,
               [&] {
                   screen->setPresentationMode(OrdersPresentationMode::board);
                   paint(*screen);
               },
               [&] { screen = buildScreen(environment); }),
           kBoardTarget);
    report("search keystroke on the board", keystroke(*screen, runs, QStringLiteral("a"), QStringLiteral("n")),
           kBoardTarget);
    return 0;
}
