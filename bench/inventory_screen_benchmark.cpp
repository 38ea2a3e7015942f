// The inventory screen on a synthetic store of 2,000 materials: building the screen
// until it is painted, re-filtering on one search keystroke, and a stock change that
// refreshes the list, the figures and the watch list; every figure includes the
// layout and painting that follow. Prints each figure (the first build in the
// process, then medians of several runs) beside the 50 ms target. A measurement, not
// a test: it exits 0 whether the target is met.
//
//   inventory_screen_benchmark [runs]

#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/InventoryMaterial.h"
#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/inventory/InventoryView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace ScreenTiming;
constexpr double kTargetMilliseconds = 50;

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
    std::unique_ptr<StoreContext> store = SyntheticStore::writeAndOpen(path, sizes);
    SystemPlatform platform;
    StudioEnvironment environment{*store, platform};

    // The owner opens the screen from a window that is already up: the first build
    // then pays the screen's own first-time costs, not the toolkit's.
    MainWindow window(environment);
    window.show();
    paint(window);

    std::printf("Median of %d runs; each figure includes the layout and painting that follow.\n\nInventory\n",
                runs);
    std::unique_ptr<InventoryView> screen;
    report("first build and paint", timed([&] {
               screen = std::make_unique<InventoryView>(environment);
               screen->resize(1280, 800);
               screen->show();
               paint(*screen);
           }),
           kTargetMilliseconds);
    const Timing build = medianOf(
        runs,
        [&] {
            screen = std::make_unique<InventoryView>(environment);
            screen->resize(1280, 800);
            screen->show();
            paint(*screen);
        },
        [&] { screen.reset(); });
    report("build and paint (median)", build, kTargetMilliseconds);

    report("search keystroke (\"si\")", keystroke(*screen, runs, QStringLiteral("s"), QStringLiteral("i")),
           kTargetMilliseconds);
    screen->setSearchText(QString());
    paint(*screen);

    // A stock change the store announces: list, figures and watch list follow.
    InventoryMaterial* material = screen->materials().at(screen->materials().size() / 2);
    screen->selectMaterial(material->id());
    const Timing change = medianOf(runs, [&] {
        material->setQuantityOnHand(material->quantityOnHand() + Decimal(1));
        store->processPendingChanges();
        paint(*screen);
    });
    report("one material changed", change, kTargetMilliseconds);
    return 0;
}
