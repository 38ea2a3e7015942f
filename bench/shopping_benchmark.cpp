// The materials and deals derivations on the synthetic shopping catalogue (2,000
// retail products from 12 retailers): everything the screen computes for its initial
// project each time it is drawn (recommendations, the grouped shopping list, its text
// and the project cost), and one price-comparison ranking.

#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/ShoppingModels.h"
#include "models/WendlebrookSchema.h"
#include "services/shopping/MaterialRecommendationEngine.h"
#include "services/shopping/ProjectCostCalculator.h"
#include "services/shopping/ShoppingListService.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ScreenTiming;

namespace {

// The screen redraws within 50 ms; the derivation is given under a third of that.
constexpr double kDerivationTargetMilliseconds = 15;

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
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    QTemporaryDir folder;
    std::unique_ptr<StoreContext> store = SyntheticStore::writeCatalogue(folder.filePath(QStringLiteral("default.store")));
    if (!store)
        return 1;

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
    return 0;
}
