// The ideas screen on the synthetic store (2,000 products, 5,000 customers, 5,000
// project ideas): choosing the section in the sidebar of an open 1280 × 800 window
// until the window has painted the screen (the first time in the process, then the
// median of several), one search keystroke, selecting an idea, and one keystroke
// typed into the editor's title (the store's change notice, the list brought up to
// date and the repaint), every figure including the repaint that follows. Prints
// each figure beside its 50 ms target. A measurement, not a test: it exits 0 whether
// the targets are met.
//
//   ideas_benchmark [runs]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/AIProjectIdea.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"
#include "ui/screens/ideas/IdeaDetailView.h"
#include "ui/screens/ideas/IdeasView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace ScreenTiming;

constexpr double target = 50; // milliseconds

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    SyntheticStore::Sizes sizes;
    sizes.ideas = 5000;
    std::printf("Writing the synthetic store (%d products, %d customers, %d ideas)...\n", sizes.products,
                sizes.customers, sizes.ideas);
    std::fflush(stdout);
    SyntheticStore::generate(path, sizes);
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    PreparedWindow prepared(*store);
    MainWindow& window = prepared.window;
    std::printf("Median of %d runs; each figure includes the repaint that follows.\nIdeas\n", runs);

    const auto open = [&] { prepared.choose(AppSection::ideas); };
    const auto leave = [&] { prepared.choose(AppSection::dashboard); };
    report("first build and paint", timed(open), target);
    report("build and paint (median)", medianOf(runs, open, leave), target);
    auto* ideas = qobject_cast<IdeasView*>(prepared.root().currentScreen());
    if (!ideas) {
        std::printf("  the section did not show the ideas screen\n");
        return 0;
    }
    std::printf("  (%lld ideas, %lld listed)\n", static_cast<long long>(ideas->ideas().size()),
                static_cast<long long>(ideas->filteredIdeas().size()));

    report("search keystroke (\"we\")", keystroke(*ideas, runs, QStringLiteral("w"), QStringLiteral("e")), target);
    ideas->setSearchText(QString());
    paint(window);

    // Each run selects another idea, from another one, spread through the list. Panes
    // replaced by a selection go once control is back in the event loop, which
    // processEvents alone never is here: they go before the next run, as in the studio.
    const auto dropReplacedPanes = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    int next = 0;
    const auto pick = [&] {
        const QList<AIProjectIdea*>& listed = ideas->filteredIdeas();
        next = (next + 97) % int(listed.size());
        return listed.at(next)->id();
    };
    report("selecting an idea", medianOf(
                                    runs,
                                    [&] {
                                        ideas->selectIdea(pick());
                                        paint(window);
                                    },
                                    [&] {
                                        ideas->selectIdea(pick());
                                        paint(window);
                                        dropReplacedPanes();
                                    }),
           target);

    dropReplacedPanes();
    IdeaDetailView* editor = ideas->detailView();
    if (editor) {
        QLineEdit* title = editor->titleField();
        title->setFocus();
        title->end(false);
        report("keystroke in the editor's title", medianOf(runs, [&] {
                   QTest::keyClick(title, Qt::Key_A);
                   store->processPendingChanges();
                   paint(window);
               }),
               target);
    }
    return 0;
}
