// The templates screen on a synthetic store of 2,000 design templates: building the
// screen until it is painted, and re-filtering on one search keystroke; each figure
// includes the layout and painting that follow (the painted rows decode their element
// lists). Prints each figure (the first build in the process, then medians of several
// runs) beside the 50 ms target. A measurement, not a test: it exits 0 whether the
// target is met.
//
//   templates_screen_benchmark [runs]

#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/DesignTemplate.h"
#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/templates/TemplatesView.h"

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

    // Only the templates matter here: the other record types are kept small.
    SyntheticStore::Sizes sizes;
    sizes.customers = 10;
    sizes.orders = 10;
    sizes.products = 10;
    sizes.materials = 10;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    std::printf("Writing the synthetic store (%d design templates)...\n", sizes.designTemplates);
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

    std::printf("Median of %d runs; each figure includes the layout and painting that follow.\n\nTemplates\n",
                runs);
    std::unique_ptr<TemplatesView> screen;
    const auto build = [&] {
        screen = std::make_unique<TemplatesView>(environment);
        screen->resize(1280, 800);
        screen->show();
        paint(*screen);
    };
    report("first build and paint", timed(build), kTargetMilliseconds);
    report("build and paint (median)", medianOf(runs, build, [&] { screen.reset(); }), kTargetMilliseconds);

    // A template selected, as the owner works: its layers pane is built too.
    screen->selectTemplate(screen->filteredTemplates().at(screen->filteredTemplates().size() / 2)->id());
    paint(*screen);

    // One keystroke: the search already holds one letter, the owner types the next.
    const Timing keystroke = medianOf(
        runs,
        [&] {
            screen->setSearchText(QStringLiteral("si"));
            paint(*screen);
        },
        [&] {
            screen->setSearchText(QStringLiteral("s"));
            paint(*screen);
        });
    report("search keystroke (\"si\")", keystroke, kTargetMilliseconds);
    std::printf("  (%lld of %lld templates listed for \"si\")\n",
                static_cast<long long>(screen->filteredTemplates().size()),
                static_cast<long long>(screen->templates().size()));
    return 0;
}
