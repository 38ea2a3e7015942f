// The inventory screen on a synthetic store of 2,000 materials: building the screen
// until it is painted, re-filtering on one search keystroke, and a stock change that
// refreshes the list, the figures and the watch list; every figure includes the
// repaint that follows. Prints the median of several runs beside the 50 ms target. A
// measurement, not a test: it exits 0 whether the target is met.
//
//   inventory_screen_benchmark [runs]

#include "SyntheticStore.h"

#include "models/InventoryMaterial.h"
#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/inventory/InventoryView.h"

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

    // Only the materials matter here: the other record types are kept small.
    SyntheticStore::Sizes sizes;
    sizes.customers = 10;
    sizes.orders = 10;
    sizes.products = 10;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    std::printf("Writing the synthetic store (%d materials)...\n", sizes.materials);
    SyntheticStore::generate(path, sizes);
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    SystemPlatform platform;
    StudioEnvironment environment{*store, platform};

    std::printf("Median of %d runs; each figure includes the repaint that follows.\n\nInventory\n", runs);
    std::unique_ptr<InventoryView> screen;
    const double build = medianOf(
        runs,
        [&] {
            screen = std::make_unique<InventoryView>(environment);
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
            screen->setSearchText(QStringLiteral("si"));
            paint(*screen);
        },
        [&] {
            screen->setSearchText(QStringLiteral("s"));
            paint(*screen);
        });
    report("search keystroke (\"si\")", keystroke);
    screen->setSearchText(QString());
    paint(*screen);

    // A stock change the store announces: list, figures and watch list follow.
    InventoryMaterial* material = screen->materials().at(screen->materials().size() / 2);
    screen->selectMaterial(material->id());
    const double change = medianOf(runs, [&] {
        material->setQuantityOnHand(material->quantityOnHand() + Decimal(1));
        store->processPendingChanges();
        paint(*screen);
    });
    report("one material changed", change);
    return 0;
}
