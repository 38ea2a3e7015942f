// The customers and products screens on the synthetic store (5,000 customers and
// 2,000 products, with 20,000 and then 100,000 orders): building each screen until it
// is painted (the first build in the process, then the median of several), filtering
// on one search keystroke and switching to each sort, every figure including the
// repaint that follows. Prints each figure beside its target: within a frame
// (16 ms) at 20,000 orders, 50 ms at 100,000. A measurement, not a test: it exits 0
// whether the targets are met.
//
//   list_screens_benchmark [runs [orders...]]   (orders: only these store sizes)

#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "services/customers/CustomerListing.h"
#include "services/products/ProductListing.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/products/ProductsView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Wall time is what the owner sees; the thread's processor time beside it shows how
// much of that was this program's own work on a machine busy with other things.
struct Timing {
    double wall = 0; // milliseconds
    double cpu = 0;  // milliseconds
};

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Timing timed(const std::function<void()>& step)
{
    const double cpuStart = threadCpuMilliseconds();
    const Clock::time_point start = Clock::now();
    step();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            threadCpuMilliseconds() - cpuStart};
}

// Medians of `runs` timings of `step`; `prepare` runs untimed before each one.
Timing medianOf(int runs, const std::function<void()>& step, const std::function<void()>& prepare = {})
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const Timing timing = timed(step);
        wall.push_back(timing.wall);
        cpu.push_back(timing.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

void report(const std::string& what, const Timing& timing, double target)
{
    std::printf("  %-40s %7.1f ms (processor %6.1f ms)   %s %.0f ms\n", what.c_str(), timing.wall, timing.cpu,
                timing.wall <= target ? "within" : "OVER", target);
}

// Lays the screen out and paints what changed, as the window does for the next frame
// (the layout requests and the update request are posted events). The first paint of
// a new screen paints all of it.
void paint(QWidget&)
{
    QApplication::processEvents();
}

template <typename Screen, typename SortOption>
void measureScreen(const char* title, StudioEnvironment& environment, int runs, double target,
                   const QString& firstLetter, const QString& secondLetter)
{
    std::printf("%s\n", title);
    std::unique_ptr<Screen> screen;
    const Timing first = timed([&] {
        screen = std::make_unique<Screen>(environment);
        screen->resize(1280, 800);
        screen->show();
        paint(*screen);
    });
    report("first build and paint", first, target);
    const Timing build = medianOf(
        runs,
        [&] {
            screen = std::make_unique<Screen>(environment);
            screen->resize(1280, 800);
            screen->show();
            paint(*screen);
        },
        [&] { screen.reset(); });
    report("build and paint (median)", build, target);
    // What every figure below includes: painting the whole screen once.
    report("repaint alone", medianOf(runs, [&] { screen->repaint(); }), target);

    // One keystroke: the search already holds one letter, the owner types the next.
    const Timing keystroke = medianOf(
        runs,
        [&] {
            screen->setSearchText(firstLetter + secondLetter);
            paint(*screen);
        },
        [&] {
            screen->setSearchText(firstLetter);
            paint(*screen);
        });
    report("search keystroke (\"" + (firstLetter + secondLetter).toStdString() + "\")", keystroke, target);
    screen->setSearchText(QString());
    paint(*screen);

    for (SortOption option : allCases<SortOption>()) {
        const Timing sort = medianOf(
            runs,
            [&] {
                screen->setSortOption(option);
                paint(*screen);
            },
            [&] {
                // Start from another sort so each run really re-sorts.
                screen->setSortOption(option == allCases<SortOption>().front() ? allCases<SortOption>().back()
                                                                                : allCases<SortOption>().front());
                paint(*screen);
            });
        report("sort \"" + rawValue(option).toStdString() + "\"", sort, target);
    }
}

// The offscreen platform warns on every window it sizes; the figures are what matter here.
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    struct Scale {
        int orders;
        double target; // milliseconds
    };
    std::vector<Scale> scales{{20000, 16}, {100000, 50}};
    if (argc > 2) {
        std::vector<Scale> chosen;
        for (int i = 2; i < argc; ++i) {
            const int orders = std::max(1, std::atoi(argv[i]));
            chosen.push_back({orders, orders <= 20000 ? 16.0 : 50.0});
        }
        scales = chosen;
    }
    std::printf("Median of %d runs; each figure includes the repaint that follows.\n", runs);
    for (const Scale& scale : scales) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("default.store"));
        SyntheticStore::Sizes sizes;
        sizes.orders = scale.orders;
        std::printf("\nWriting the synthetic store (%d customers, %d orders, %d products)...\n", sizes.customers,
                    sizes.orders, sizes.products);
        std::fflush(stdout);
        SyntheticStore::generate(path, sizes);
        std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
        SystemPlatform platform;
        StudioEnvironment environment{*store, platform};
        // The owner opens a list screen from a window that is already up: the first
        // build then pays the screen's own first-time costs, not the toolkit's.
        MainWindow window(environment);
        window.show();
        paint(window);
        measureScreen<CustomersView, CustomerSortOption>("Customers", environment, runs, scale.target,
                                                         QStringLiteral("a"), QStringLiteral("n"));
        measureScreen<ProductsView, ProductSortOption>("Products", environment, runs, scale.target,
                                                       QStringLiteral("s"), QStringLiteral("h"));
    }
    return 0;
}
