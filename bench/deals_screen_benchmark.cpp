// The Materials and Deals screen on the synthetic shopping catalogue (2,000 retail
// products from 12 retailers), in the studio's window: choosing its section, a
// keystroke in "Manual brief", and switching to Price Comparison and to Admin Catalog,
// each with the layout and painting that follow (target 50 ms each).
//
//   deals_screen_benchmark [runs]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/screens/deals/MaterialDealsView.h"
#include "ui/screens/deals/ProjectInputPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ScreenTiming;

namespace {

constexpr double kScreenTargetMilliseconds = 50;

} // namespace

int main(int argc, char** argv)
{
    // Qt takes the options it knows, such as -platform, out of argc and argv here, so the run
    // count has to be read afterwards.
    QApplication application(argc, argv);
    // No argument gives 21 runs; "0", "-5" or text that is no number ends up as 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    // Declared before the store, so the store is destroyed before its folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<StoreContext> store = SyntheticStore::writeCatalogue(folder.filePath(QStringLiteral("default.store")));
    if (!store)
        return 1;
    std::printf("Median of %d runs; each figure includes the layout and painting that follow.\n\n", runs);
    PreparedWindow prepared(*store);
    // The second callable goes back to the dashboard, so that choosing the section is a real
    // change in each run.
    const Timing build = medianOf(
        runs, [&] { prepared.choose(AppSection::materialDeals); },
        [&] { prepared.choose(AppSection::dashboard); });
    report("choosing the section (build and paint)", build, kScreenTargetMilliseconds);
    // The cast needs the timing above to leave this section showing; any other screen gives null
    // and exit code 1.
    auto* screen = qobject_cast<MaterialDealsView*>(prepared.root().currentScreen());
    if (!screen) {
        std::fprintf(stderr, "The section did not show the materials and deals screen.\n");
        return 1;
    }
    GrowingTextEdit* brief = screen->projectPanel()->manualBriefField();
    brief->setFocus();
    // Each keystroke appends, and nothing takes the letters out again, so the brief grows by one
    // "s" per run.
    brief->moveCursor(QTextCursor::End);
    const Timing keystroke = medianOf(runs, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        // sendEvent returns once the field has handled the key, so the paint below already
        // includes the new letter.
        QApplication::sendEvent(brief, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        QApplication::sendEvent(brief, &release);
        paint(prepared.window);
    });
    report("keystroke in \"Manual brief\"", keystroke, kScreenTargetMilliseconds);
    for (const auto& [tab, what] : {std::pair{MaterialDealsTab::priceComparison, "switch to Price Comparison"},
                                    std::pair{MaterialDealsTab::admin, "switch to Admin Catalog"}}) {
        // The copy tab = tab is there because lambdas could not capture structured bindings before
        // C++20.
        const Timing switched = medianOf(
            runs,
            [&, tab = tab] {
                screen->setSelectedTab(tab);
                paint(prepared.window);
            },
            [&] {
                // Without this return, later runs would select a tab already showing.
                screen->setSelectedTab(MaterialDealsTab::materials);
                paint(prepared.window);
            });
        report(what, switched, kScreenTargetMilliseconds);
    }
    // A missed target still exits 0.
    return 0;
}
