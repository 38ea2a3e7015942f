// The prompt library with 200 saved templates: building the screen until it is
// painted, and re-filtering the cards on one search keystroke, each figure with the
// layout and painting that follow. Prints the first build in the process, then
// medians of several runs, beside the targets (200 ms to build, 50 ms a keystroke).
// A measurement, not a test: it exits 0 whether the targets are met.
//
//   prompt_library_benchmark [runs] [saved templates, 200 by default]

#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/AIPromptTemplate.h"
#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/promptlibrary/PromptLibraryView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace ScreenTiming;
constexpr double kBuildTargetMilliseconds = 200;
constexpr double kKeystrokeTargetMilliseconds = 50;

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
    sizes.promptTemplates = argc > 2 ? std::atoi(argv[2]) : 200;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    std::printf("Writing the synthetic store (%d prompt templates)...\n", sizes.promptTemplates);
    SyntheticStore::generate(path, sizes);
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    SystemPlatform platform;
    StudioEnvironment environment{*store, platform};

    // The owner opens the screen from a window that is already up.
    MainWindow window(environment);
    window.show();
    paint(window);

    std::printf("Median of %d runs; each figure includes the layout and painting that follow.\n\nPrompt Library\n",
                runs);
    std::unique_ptr<PromptLibraryView> screen;
    auto build = [&] {
        screen = std::make_unique<PromptLibraryView>(environment);
        screen->resize(1280, 800);
        screen->show();
        paint(*screen);
    };
    report("first build and paint", timed(build), kBuildTargetMilliseconds);
    report("build and paint (median)", medianOf(runs, build, [&] { screen.reset(); }), kBuildTargetMilliseconds);
    std::printf("  (%lld templates, %lld listed)\n", static_cast<long long>(screen->templates().size()),
                static_cast<long long>(screen->visibleTemplates().size()));

    // One keystroke: the search already holds one letter, the owner types the next.
    const Timing narrowing = medianOf(
        runs,
        [&] {
            screen->setSearchText(QStringLiteral("we"));
            paint(*screen);
        },
        [&] {
            screen->setSearchText(QStringLiteral("w"));
            paint(*screen);
        });
    report("search keystroke (\"w\" to \"we\")", narrowing, kKeystrokeTargetMilliseconds);

    // The other way: the last letter deleted brings every card back.
    const Timing widening = medianOf(
        runs,
        [&] {
            screen->setSearchText(QString());
            paint(*screen);
        },
        [&] {
            screen->setSearchText(QStringLiteral("w"));
            paint(*screen);
        });
    report("search cleared (\"w\" to all)", widening, kKeystrokeTargetMilliseconds);
    return 0;
}
