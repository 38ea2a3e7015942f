// The customers and products screens on the synthetic store (5,000 customers,
// 20,000 orders, 2,000 products): building each screen until it is painted,
// re-filtering on one search keystroke and switching to each sort, every figure
// including the repaint that follows. Prints the median of several runs beside the
// 50 ms target. A measurement, not a test: it exits 0 whether the target is met.
//
//   list_screens_benchmark [runs]

#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "services/customers/CustomerListing.h"
#include "services/products/ProductListing.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/products/ProductsView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetMilliseconds = 50;

// Median of `runs` timings of `step`; `prepare` runs untimed before each one.
double medianOf(int runs, const std::function<void()>& step, const std::function<void()>& prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const Clock::time_point start = Clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const std::string& what, double milliseconds)
{
    std::printf("%-44s %8.1f ms   %s\n", what.c_str(), milliseconds,
                milliseconds <= kTargetMilliseconds ? "within 50 ms" : "OVER 50 ms");
}

// Lays the screen out and paints it, as the window would on the next frame.
void paint(QWidget& screen)
{
    QApplication::processEvents();
    screen.repaint();
}

template <typename Screen, typename SortOption>
void measureScreen(const char* title, StudioEnvironment& environment, int runs, const QString& firstLetter,
                   const QString& secondLetter)
{
    std::printf("\n%s\n", title);
    std::unique_ptr<Screen> screen;
    const double build = medianOf(
        runs,
        [&] {
            screen = std::make_unique<Screen>(environment);
            screen->resize(1280, 800);
            screen->show();
            paint(*screen);
        },
        [&] { screen.reset(); });
    report("build and first paint", build);

    // One keystroke: the search already holds one letter, the owner types the next.
    const double keystroke = medianOf(
        runs,
        [&] {
            screen->setSearchText(firstLetter + secondLetter);
            paint(*screen);
        },
        [&] {
            screen->setSearchText(firstLetter);
            paint(*screen);
        });
    report("search keystroke (\"" + (firstLetter + secondLetter).toStdString() + "\")", keystroke);
    screen->setSearchText(QString());
    paint(*screen);

    for (SortOption option : allCases<SortOption>()) {
        const double sort = medianOf(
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
        report("sort \"" + rawValue(option).toStdString() + "\"", sort);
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

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    const SyntheticStore::Sizes sizes;
    std::printf("Writing the synthetic store (%d customers, %d orders, %d products)...\n", sizes.customers,
                sizes.orders, sizes.products);
    SyntheticStore::generate(path, sizes);
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    SystemPlatform platform;
    StudioEnvironment environment{*store, platform};

    std::printf("Median of %d runs; each figure includes the repaint that follows.\n", runs);
    measureScreen<CustomersView, CustomerSortOption>("Customers", environment, runs, QStringLiteral("a"),
                                                     QStringLiteral("n"));
    measureScreen<ProductsView, ProductSortOption>("Products", environment, runs, QStringLiteral("s"),
                                                   QStringLiteral("h"));
    return 0;
}
