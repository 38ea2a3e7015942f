// The business dashboard on synthetic stores of 20,000 and 100,000 orders (five lines
// each, 2,000 materials), seen on the day after the last order so that every chart has
// bars. First, on an empty store opened as the studio opens it, the longest the window
// leaves input waiting while its records arrive and the open page fills in (the whole
// window's work, the dashboard's included; against 50 ms). Per size:
//  - every figure worked out by one pass over the orders, as a page built without kept
//    figures would (for comparison, against 50 ms);
//  - the kept figures (DashboardFigures): their first count of every order (spread over
//    turns of the event loop in the studio; here all at once), the day moving on, one
//    order changed, and every figure read from them;
//  - the page built from the kept figures, laid out and painted at the size it has in a
//    1280 × 800 window; and the section chosen in the sidebar of a prepared window to
//    its painted page (click to painted), against 50 ms.
// With a display (DISPLAY set, QT_QPA_PLATFORM not offscreen) the window is a real one on
// that X server and each paint waits for the server to have it (click to painted on an X
// server); without, it runs offscreen and says so.
// A measurement, not a test: it exits 0 whether the targets are met.
//
//   dashboard_benchmark [runs [orders...]]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/BusinessSettings.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "services/dashboard/DashboardFigures.h"
#include "services/dashboard/DashboardSummary.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/dashboard/DashboardView.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ScreenTiming;
constexpr double kFiguresTarget = 50;
constexpr double kKeptTarget = 5; // a change followed, or the kept figures read, within a frame's share
constexpr double kTurnTarget = 8; // one turn of the first count: the window answers meanwhile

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

// The process's resident memory, in megabytes.
double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
    }
    return 0;
}

// On a real display a paint is there once the X server has taken it. The page left
// goes as the event loop would let it go (deleted later; without a running loop that
// needs asking for).
void paintAndWait(QWidget& widget)
{
    paint(widget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QGuiApplication::sync();
}

// An empty store opened as the studio opens it, its window painted while the records
// are still being read; then the longest input would wait while they arrive and the
// open page fills in (its panels one per turn), until the page has settled.
void measureEmptyStoreArrival(int runs)
{
    std::vector<double> longest;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("default.store"));
        StoreContext::open(path, WendlebrookSchema::models()).reset(); // the file, empty
        std::unique_ptr<StoreContext> store =
            StoreContext::open(path, WendlebrookSchema::models(), StoreContext::Loading::onFirstUse);
        {
            SystemPlatform platform;
            StudioEnvironment environment{*store, platform};
            MainWindow window(environment);
            window.resize(1280, 800);
            window.show();
            paintAndWait(window);
            store->startReadingInBackground();
            // A 1 ms timer ticks in a running event loop: the largest gap between two
            // ticks is the longest that input would have waited.
            double worst = 0;
            Clock::time_point last = Clock::now();
            QTimer ticker;
            ticker.setTimerType(Qt::PreciseTimer);
            ticker.setInterval(1);
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                const Clock::time_point now = Clock::now();
                worst = std::max(worst, std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
            });
            ticker.start();
            QEventLoop loop;
            QTimer::singleShot(400, &loop, &QEventLoop::quit);
            loop.exec();
            longest.push_back(worst);
        }
    }
    std::sort(longest.begin(), longest.end());
    report("empty store: longest wait for input", {longest[longest.size() / 2], 0}, 50);
}

std::size_t measure(int orders, int runs)
{
    SyntheticStore::Sizes sizes;
    sizes.orders = orders;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    std::printf("\n%d orders: writing the synthetic store (%d lines each, %d materials)...\n", sizes.orders,
                sizes.linesPerOrder, sizes.materials);
    std::fflush(stdout);
    std::unique_ptr<StoreContext> store = SyntheticStore::writeAndOpen(path, sizes);
    store->setAutosaveEnabled(false); // the changes measured are not written

    QDateTime last;
    for (const CustomerOrder* order : store->fetch<CustomerOrder>())
        last = std::max(last, order->orderDate());
    const QDateTime seenOn = last.addSecs(3600);
    QDateTime clockAt = seenOn;
    const StudioClock clock = [&clockAt] { return clockAt; };
    std::printf("Seen on %s. Median of %d runs.\n", qPrintable(seenOn.toString(Qt::ISODate)), runs);

    std::size_t sink = 0;
    const auto rescan = [&] {
        DashboardSummary s;
        s.orders = store->fetch<CustomerOrder>();
        s.inventory = store->fetch<InventoryMaterial>();
        s.settings = store->first<BusinessSettings>();
        s.now = clock;
        return s;
    };
    report("every figure by a pass over the orders", medianOf(runs, [&] { sink += readEveryFigure(rescan()); }),
           kFiguresTarget);

    const double before = residentMegabytes();
    DashboardFigures* figures = nullptr;
    const Timing firstCount = timed([&] {
        figures = &DashboardFigures::of(*store);
        figures->setClock(clock, StudioCalendar::current());
        figures->finishCounting();
    });
    std::printf("  %-40s %7.1f ms (processor %6.1f ms)\n", "kept figures: first count, every order", firstCount.wall,
                firstCount.cpu);
    const double turns = std::max(1.0, double(orders) / double(DashboardFigures::ordersPerTurn));
    report("  the same per turn of the event loop", {firstCount.wall / turns, firstCount.cpu / turns}, kTurnTarget);
    std::printf("  %-40s %7.1f MB\n", "  memory they keep", residentMegabytes() - before);
    report("kept figures: the day moving on", medianOf(runs, [&] {
               clockAt = clockAt.addDays(1);
               sink += readEveryFigure(figures->summary());
           }),
           kFiguresTarget);
    clockAt = seenOn;
    figures->setClock(clock, StudioCalendar::current());

    CustomerOrder* changing = store->fetch<CustomerOrder>().at(orders / 2);
    bool inProduction = false;
    report("kept figures: one order changed", medianOf(runs, [&] {
               inProduction = !inProduction;
               changing->setStatus(inProduction ? OrderStatus::inProduction : OrderStatus::new_);
               changing->setTotalSale(changing->totalSale() + Decimal(inProduction ? 1 : -1));
               QCoreApplication::processEvents(); // the store announces the change
           }),
           kKeptTarget);
    report("kept figures: every figure read", medianOf(runs, [&] { sink += readEveryFigure(figures->summary()); }),
           kKeptTarget);

    const double pageTarget = 50;
    PreparedWindow prepared(*store);
    const QSize paneSize = prepared.root().currentScreen()->size();
    std::unique_ptr<DashboardView> view;
    const auto build = [&] {
        view = std::make_unique<DashboardView>(prepared.environment);
        view->resize(paneSize);
        view->show();
        paintAndWait(*view);
    };
    report("page built from them and painted", medianOf(runs, build, [&] { view.reset(); }), pageTarget);
    view.reset();
    report("  of which built, hidden", medianOf(runs, [&] { view = std::make_unique<DashboardView>(prepared.environment); },
                                                 [&] { view.reset(); }),
           pageTarget);
    view.reset();
    // From a light page, so the figure is the dashboard's own; from Customers it also
    // holds that list of 5,000 customers going away.
    for (const auto& [from, label] : {std::pair{AppSection::helpTraining, "click to painted, from Help"},
                                      std::pair{AppSection::customers, "click to painted, from Customers"}}) {
        report(label,
               medianOf(
                   runs,
                   [&] {
                       prepared.root().selectSection(AppSection::dashboard);
                       paintAndWait(prepared.window);
                   },
                   [&, from = from] {
                       prepared.root().selectSection(from);
                       paintAndWait(prepared.window);
                   }),
               pageTarget);
    }
    return sink;
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {20000, 100000};
    std::printf("Platform: %s%s\n", qPrintable(QGuiApplication::platformName()),
                QGuiApplication::platformName() == QLatin1String("offscreen")
                    ? " (no display: the paints are not on an X server)"
                    : " (paints waited for on the X server)");
    measureEmptyStoreArrival(runs);
    std::size_t sink = 0;
    for (int orders : sizes)
        sink += measure(orders, runs);
    std::printf("\n(%zu)\n", sink % 10);
    return 0;
}
