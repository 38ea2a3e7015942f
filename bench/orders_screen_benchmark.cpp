// The orders screen on the synthetic store (20,000 orders with five lines each), built
// where the owner sees it: chosen in the sidebar of an open 1280 × 800 window until
// the window has painted it, after what the studio prepares while the owner looks at
// its first window (NO_PREPARATION=1 leaves that out). Figures: the table's build (the
// first time in the process, then the median), one search keystroke, each sort; the
// production board, chosen as "Production Board" in the sidebar and switched to Board
// with the screen's own switch. Every figure includes the layout and painting that
// follow. Prints each beside its target: 50 ms for the table's steps, 200 ms for the
// board. A measurement, not a test: it exits 0 whether the targets are met.
//
//   orders_screen_benchmark [runs [orders]]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"
#include "ui/screens/orders/OrdersView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace ScreenTiming;
constexpr double kTableTarget = 50;
constexpr double kBoardTarget = 200;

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
    std::unique_ptr<StoreContext> store = SyntheticStore::writeAndOpen(path, sizes);
    PreparedWindow prepared(*store);
    MainWindow& window = prepared.window;
    RootView& root = prepared.root();
    const auto choose = [&](AppSection section) { prepared.choose(section); };
    const auto currentScreen = [&] { return qobject_cast<OrdersView*>(root.currentScreen()); };

    std::printf("Median of %d runs; each figure includes the layout and painting that follow.\n\nOrders\n", runs);
    report("first build of the table and paint", timed([&] { choose(AppSection::orders); }), kTableTarget);
    report("build of the table and paint (median)",
           medianOf(runs, [&] { choose(AppSection::orders); }, [&] { choose(AppSection::dashboard); }),
           kTableTarget);
    OrdersView* screen = currentScreen();
    if (!screen) {
        std::printf("  the section did not show the orders screen\n");
        return 0;
    }

    // One keystroke: the search already holds some text, the owner types the next letter.
    report("search keystroke (\"QDV-2025\" + \"0\")",
           keystroke(*screen, runs, QStringLiteral("QDV-2025"), QStringLiteral("0")), kTableTarget);
    report("search keystroke (\"a\" + \"n\")", keystroke(*screen, runs, QStringLiteral("a"), QStringLiteral("n")),
           kTableTarget);
    screen->setSearchText(QString());
    paint(window);
    reportSorts<OrdersView, OrderSortOption>(*screen, runs, kTableTarget);

    // The board: the owner chooses "Production Board" in the sidebar and clicks Board.
    std::printf("\nProduction board\n");
    const auto switchToBoard = [&] {
        currentScreen()->presentationButton(OrdersPresentationMode::board)->click();
        paint(window);
    };
    const auto chooseBoardSection = [&] {
        choose(AppSection::dashboard);
        choose(AppSection::productionBoard);
    };
    chooseBoardSection();
    report("first switch to the board and paint", timed(switchToBoard), kBoardTarget);
    report("switch to the board and paint (median)", medianOf(runs, switchToBoard, chooseBoardSection),
           kBoardTarget);
    report("section chosen and board shown (median)", medianOf(
               runs,
               [&] {
                   choose(AppSection::productionBoard);
                   switchToBoard();
               },
               [&] { choose(AppSection::dashboard); }),
           kBoardTarget);
    report("search keystroke on the board",
           keystroke(*currentScreen(), runs, QStringLiteral("a"), QStringLiteral("n")), kBoardTarget);
    return 0;
}
