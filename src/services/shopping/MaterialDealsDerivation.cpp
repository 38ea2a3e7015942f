#include "services/shopping/MaterialDealsDerivation.h"

#include "models/AIProjectIdea.h"
#include "store/StoreContext.h"

#include <QUrl>

namespace MaterialDeals {

QString shoppingListFileName()
{
    return QStringLiteral("Thistlemarch-Pro-Shopping-List.txt");
}

QString shoppingListJobTitle()
{
    return QStringLiteral("Thistlemarch Pro Shopping List");
}

QString mailSubject()
{
    return QStringLiteral("Thistlemarch Pro Shopping List");
}

AIProjectIdea* selectedIdea(const std::optional<QUuid>& id, const QList<AIProjectIdea*>& ideas)
{
    if (!id)
        return nullptr;
    for (AIProjectIdea* idea : ideas) {
        if (idea->id() == *id)
            return idea;
    }
    return nullptr;
}

MaterialProjectProfile profile(const MaterialDealsInputs& inputs, const AIProjectIdea* idea)
{
    MaterialProjectProfile result;
    result.finishedWidthInches = inputs.width;
    result.finishedHeightInches = inputs.height;
    result.cuttingMachine = QStringLiteral("Cricut Maker 4");
    if (idea) {
        result.id = idea->id();
        result.title = idea->title();
        result.brief = idea->originalDescription();
        result.materialNotes = idea->materialsContext().isEmpty() ? inputs.manualMaterials : idea->materialsContext();
        result.surface = idea->productContext();
    } else {
        result.title = inputs.manualTitle;
        result.brief = inputs.manualBrief;
        result.materialNotes = inputs.manualMaterials;
        // The manual form has no surface field: the brief names the surface.
        result.surface = inputs.manualBrief;
    }
    return result;
}

MaterialDealsDerivation derive(const MaterialDealsInputs& inputs, const QList<AIProjectIdea*>& ideas,
                               const QList<RetailProduct*>& products, const ShoppingUserPreference* preference,
                               const QDateTime& now)
{
    MaterialDealsDerivation result;
    result.profile = profile(inputs, selectedIdea(inputs.selectedProjectID, ideas));
    MaterialRecommendationEngine engine;
    engine.clock = [now] { return now; };
    result.recommendations = engine.recommendations(result.profile, products, inputs.wasteAllowance, preference);
    result.cost = ProjectCostCalculator::calculate(result.recommendations, inputs.toolsCost, inputs.shippingCost,
                                                   inputs.taxRate, now);
    const bool optIn = preference && preference->affiliateOptIn();
    result.groups = ShoppingListService::groupedList(result.recommendations, optIn, now);
    result.shoppingListText = ShoppingListService::exportText(result.groups, optIn);
    return result;
}

QList<PriceComparisonCard> priceComparison(const MaterialProjectProfile& profile,
                                           const QList<RetailProduct*>& products,
                                           const ShoppingUserPreference* preference, const QDateTime& now)
{
    MaterialRecommendationEngine engine;
    engine.clock = [now] { return now; };
    QList<PriceComparisonCard> cards;
    for (const MaterialSearchRequest& request : engine.materialRequests(profile)) {
        PriceComparisonCard card;
        card.category = request.materialCategory;
        const QList<RankedProduct> ranked = engine.rankedProducts(request, products, preference);
        card.products = ranked.first(std::min<qsizetype>(comparedProductsPerRequest, ranked.size()));
        cards.append(card);
    }
    return cards;
}

bool ensurePreferences(StoreContext& store, const QDateTime& now)
{
    if (store.count<ShoppingUserPreference>() > 0)
        return false;
    store.insert(std::make_unique<ShoppingUserPreference>(
        QUuid::createUuid(), QStringList(), QStringList(), ShoppingQualityLevel::balanced, Decimal(0),
        ShoppingFulfillmentPreference::either, false, false, QString(), now, now));
    // A refused save is shown by the store's own report; the record stays pending.
    store.save();
    return true;
}

void toggleArchive(RetailProduct& product, const QDateTime& now)
{
    product.setIsArchived(!product.isArchived());
    product.setUpdatedAt(now);
}

bool isViewableWebAddress(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace MaterialDeals
