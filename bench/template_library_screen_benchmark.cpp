// The Template Library screen in the studio's window, on the library as installed
// (500 masters, ten detailed templates) and on a larger one (every master detailed,
// 100 user-owned copies, 181 duplicate flags, 50 generation jobs): choosing the section
// (target 50 ms; 100 ms on the larger), a search keystroke and each sort (16 ms), and
// choosing another master (50 ms); then installing the library from an empty store
// with the screen open (500 ms). Every figure includes the layout and painting that
// follow. A measurement, not a test: it exits 0 whether the targets are met.
//
//   template_library_screen_benchmark [runs]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"
#include "ui/screens/templatelibrary/TemplateLibraryView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ScreenTiming;

namespace {

constexpr double kBuildTarget = 50;
constexpr double kLargerBuildTarget = 100;
constexpr double kFrameTarget = 16;
constexpr double kSelectTarget = 50;
constexpr double kInstallTarget = 500;

bool measureLibrary(const char* title, SyntheticStore::TemplateLibrarySize size, double buildTarget, int runs)
{
    QTemporaryDir folder;
    std::unique_ptr<StoreContext> store
        = SyntheticStore::writeTemplateLibrary(folder.filePath(QStringLiteral("default.store")), size);
    PreparedWindow prepared(*store);
    std::printf("\n%s\n", title);
    const Timing build = medianOf(
        runs, [&] { prepared.choose(AppSection::templateLibrary); },
        [&] { prepared.choose(AppSection::dashboard); });
    report("choosing the section (build and paint)", build, buildTarget);
    auto* screen = qobject_cast<TemplateLibraryView*>(prepared.root().currentScreen());
    if (!screen) {
        std::fprintf(stderr, "The section did not show the template library.\n");
        return false;
    }

    report("search keystroke (\"wed\" + \"d\")", keystroke(*screen, runs, QStringLiteral("wed"), QStringLiteral("d")),
           kFrameTarget);
    screen->setSearchText(QString());
    paint(prepared.window);
    reportSorts<TemplateLibraryView, TemplateLibrarySortOption>(*screen, runs, kFrameTarget);
    screen->setSortOption(TemplateLibrarySortOption::templateNumber);

    // Alternating between two masters, so each run shows another one.
    const QList<TemplateMasterRecord*> masters = screen->filteredMasters();
    int next = 0;
    const Timing select = medianOf(runs, [&] {
        screen->selectMaster(masters.at(next)->id());
        paint(prepared.window);
        next = next == 0 ? 1 : 0;
    });
    report("choosing another master", select, kSelectTarget);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::printf("Median of %d runs; each figure includes the layout and painting that follow.\n", runs);

    if (!measureLibrary("The library as installed", SyntheticStore::TemplateLibrarySize::installed, kBuildTarget,
                        runs))
        return 1;
    if (!measureLibrary("Every master detailed, with copies, flags and jobs",
                        SyntheticStore::TemplateLibrarySize::everyMasterDetailed, kLargerBuildTarget, runs))
        return 1;

    // "Install Library" on an empty store with the screen open: the inserts, the screen
    // following them, and the paint. Each run on a new store.
    std::printf("\nInstalling\n");
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < std::min(runs, 5); ++run) {
        QTemporaryDir folder;
        std::unique_ptr<StoreContext> store
            = StoreContext::open(folder.filePath(QStringLiteral("default.store")), WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        PreparedWindow prepared(*store);
        prepared.choose(AppSection::templateLibrary);
        auto* screen = qobject_cast<TemplateLibraryView*>(prepared.root().currentScreen());
        if (!screen)
            return 1;
        const Timing install = timed([&] {
            screen->seedLibrary();
            store->processPendingChanges();
            paint(prepared.window);
        });
        wall.push_back(install.wall);
        cpu.push_back(install.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    report("install from an empty store (median)", {wall[wall.size() / 2], cpu[cpu.size() / 2]}, kInstallTarget);
    return 0;
}
