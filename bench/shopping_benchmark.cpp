// The materials and deals derivations on the synthetic shopping catalogue (2,000
// retail products from 12 retailers): everything the screen computes for its initial
// project each time it is drawn (recommendations, the grouped shopping list, its text
// and the project cost), and one price-comparison ranking. Then the screen itself in
// the studio's window: choosing its section, a keystroke in "Manual brief", and
// switching to Price Comparison and to Admin Catalog, each with its layout and paint.

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/ShoppingModels.h"
#include "models/WendlebrookSchema.h"
#include "services/shopping/MaterialRecommendationEngine.h"
#include "services/shopping/ProjectCostCalculator.h"
#include "services/shopping/ShoppingListService.h"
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

// The screen redraws within 50 ms; the derivation is given under a third of that.
constexpr double kDerivationTargetMilliseconds = 15;
constexpr double kScreenTargetMilliseconds = 50;

// The project the screen shows before the owner changes anything.
MaterialProjectProfile initialProject()
{
    const QString brief = QStringLiteral("Clean multi-layer sign with adhesive vinyl on painted board.");
    return {std::nullopt, QStringLiteral("Layered vinyl wall sign"), brief,
            QStringLiteral("Permanent vinyl and transfer tape"), 24, 18, QStringLiteral("Cricut Maker 4"), brief};
}

struct Derivation {
    QList<ShoppingRecommendationResult> recommendations;
    QList<ShoppingListGroup> groups;
    QString text;
    ProjectCostBreakdown cost;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    // Only the shopping catalogue matters here: the other record types are kept small.
    SyntheticStore::Sizes sizes;
    sizes.customers = 10;
    sizes.orders = 10;
    sizes.products = 10;
    sizes.materials = 10;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    std::printf("Writing the synthetic store (%d retail products, %d retailers)...\n", sizes.retailProducts,
                sizes.retailers);
    SyntheticStore::generate(path, sizes);
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    store->loadEverything();
    if (!SyntheticStore::holds(*store, sizes)) {
        std::fprintf(stderr, "The synthetic store does not hold what it was written with.\n");
        return 1;
    }

    // The screen's live query: every product, by name.
    QList<RetailProduct*> products = store->fetch<RetailProduct>();
    std::stable_sort(products.begin(), products.end(),
                     [](const RetailProduct* a, const RetailProduct* b) { return a->name() < b->name(); });
    const ShoppingUserPreference* preferences = store->first<ShoppingUserPreference>();
    const bool optIn = preferences && preferences->affiliateOptIn();
    const QDateTime now = SyntheticStore::catalogueNow();
    MaterialRecommendationEngine engine;
    engine.clock = [now] { return now; };

    const MaterialProjectProfile project = initialProject();
    Derivation derived;
    const auto derive = [&] {
        derived.recommendations = engine.recommendations(project, products, 10, preferences);
        derived.groups = ShoppingListService::groupedList(derived.recommendations, optIn, now);
        derived.text = ShoppingListService::exportText(derived.groups, optIn);
        derived.cost = ProjectCostCalculator::calculate(derived.recommendations, 0, 0, 0, now);
    };
    const MaterialSearchRequest firstRequest = engine.materialRequests(project).front();
    QList<RankedProduct> ranked;
    const auto rank = [&] { ranked = engine.rankedProducts(firstRequest, products, preferences); };

    derive(); // the first draw pays for the locale's formatters once
    std::printf("Median of %d runs.\n\n", runs);
    report("full derivation for the initial project", medianOf(runs, derive), kDerivationTargetMilliseconds);
    const Timing ranking = medianOf(runs, rank);
    std::printf("  %-40s %7.1f ms (processor %6.1f ms)\n", "price-comparison ranking", ranking.wall, ranking.cpu);

    int alternatives = 0;
    for (const ShoppingRecommendationResult& r : derived.recommendations)
        alternatives += int(r.alternatives.size());
    std::printf("\n  %lld recommendations with %d alternatives, %lld shopping-list groups, %lld characters of "
                "text, estimated cost %s; %lld products ranked for %s.\n",
                static_cast<long long>(derived.recommendations.size()), alternatives,
                static_cast<long long>(derived.groups.size()), static_cast<long long>(derived.text.size()),
                qPrintable(derived.cost.estimatedTotal.currencyString()), static_cast<long long>(ranked.size()),
                qPrintable(rawValue(firstRequest.materialCategory)));

    // The screen in the window, over the same catalogue.
    std::printf("\nThe Materials and Deals screen (each figure includes the layout and painting that follow)\n");
    PreparedWindow prepared(*store);
    const Timing build = medianOf(
        runs, [&] { prepared.choose(AppSection::materialDeals); },
        [&] { prepared.choose(AppSection::dashboard); });
    report("choosing the section (build and paint)", build, kScreenTargetMilliseconds);
    auto* screen = qobject_cast<MaterialDealsView*>(prepared.root().currentScreen());
    if (!screen) {
        std::fprintf(stderr, "The section did not show the materials and deals screen.\n");
        return 1;
    }
    GrowingTextEdit* brief = screen->projectPanel()->manualBriefField();
    brief->setFocus();
    brief->moveCursor(QTextCursor::End);
    const Timing keystroke = medianOf(runs, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        QApplication::sendEvent(brief, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        QApplication::sendEvent(brief, &release);
        paint(prepared.window);
    });
    report("keystroke in \"Manual brief\"", keystroke, kScreenTargetMilliseconds);
    for (const auto& [tab, what] : {std::pair{MaterialDealsTab::priceComparison, "switch to Price Comparison"},
                                    std::pair{MaterialDealsTab::admin, "switch to Admin Catalog"}}) {
        const Timing switched = medianOf(
            runs,
            [&, tab = tab] {
                screen->setSelectedTab(tab);
                paint(prepared.window);
            },
            [&] {
                screen->setSelectedTab(MaterialDealsTab::materials);
                paint(prepared.window);
            });
        report(what, switched, kScreenTargetMilliseconds);
    }
    return 0;
}
