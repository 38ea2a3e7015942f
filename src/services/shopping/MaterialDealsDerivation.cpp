/*
 * Turns the project inputs and the catalogue into recommendations, costs, a shopping list and
 * price cards, and keeps the last full result for reuse. The inputs first become a project
 * profile, the engine ranks products against it, and cost and list are built from those
 * recommendations. The current time is passed in throughout, so one result reads all its prices at
 * one moment. KeptMaterialDeals depends on that: it stores the moment with the result and asks
 * nextPriceChange() how long the result holds.
 */
#include "services/shopping/MaterialDealsDerivation.h"

#include "models/AIProjectIdea.h"
#include "models/ShoppingModels.h"
#include "store/StoreContext.h"

#include <QUrl>

namespace MaterialDeals {

NumberBounds sizeBounds()
{
    return NumberBounds{15, Decimal(100000)};
}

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

// An id whose idea is gone gives null just as no id does, and profile() then falls back to the
// manual texts.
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
        // Only the material notes fall back to the manual form; an idea's empty title, description
        // or product context stays empty.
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
    // Pins the engine to the caller's moment, the same one the cost and the list are given, so a
    // sale ending during the work cannot count in one part and not in another.
    engine.clock = [now] { return now; };
    result.recommendations = engine.recommendations(result.profile, products, inputs.wasteAllowance, preference);
    result.cost = ProjectCostCalculator::calculate(result.recommendations, inputs.toolsCost, inputs.shippingCost,
                                                   inputs.taxRate, now);
    // The same flag goes to the grouping and to the exported text, so both follow one opt-in
    // choice.
    const bool optIn = preference && preference->affiliateOptIn();
    result.groups = ShoppingListService::groupedList(result.recommendations, optIn, now);
    result.shoppingListText = ShoppingListService::exportText(result.groups, optIn);
    return result;
}

QDateTime nextPriceChange(const QList<RetailProduct*>& products, const QDateTime& now)
{
    QDateTime next;
    // Keeps the earliest moment strictly after `now`; an invalid `next` means no candidate yet.
    // With a price checked two days ago and a sale ending in three days, the candidates lie five
    // days ahead and three days plus a millisecond ahead, and the latter wins.
    const auto consider = [&](const QDateTime& moment) {
        if (moment > now && (!next.isValid() || moment < next))
            next = moment;
    };
    for (const RetailProduct* product : products) {
        // A price turns stale once seven whole days on the local clock have passed since
        // it was checked.
        if (product->lastPriceCheck().isValid())
            consider(product->lastPriceCheck().toLocalTime().addDays(7));
        // Without a sale price above zero, the sale's start and end change nothing, so they must
        // not cut the kept result short. The staleness moment above counts for every product with
        // a valid check time.
        if (!product->salePrice() || *product->salePrice() <= Decimal(0))
            continue;
        if (product->saleStart())
            consider(*product->saleStart());
        // The sale price holds up to and including its end.
        if (product->saleEnd())
            consider(product->saleEnd()->addMSecs(1));
    }
    return next;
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
        // first() must not be asked for more than the list holds: nine ranked products give six,
        // four give four. A request with no ranked products still gets its card, with an empty
        // list.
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
    // True means a record was inserted, even when the store refused to save it.
    return true;
}

// Only changes the record; saving the store is left to the caller.
void toggleArchive(RetailProduct& product, const QDateTime& now)
{
    product.setIsArchived(!product.isArchived());
    product.setUpdatedAt(now);
}

bool isViewableWebAddress(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Strict parsing refuses malformed text where the tolerant mode would repair it. A bare domain
    // has no scheme and fails below, as do "mailto:" and "file:" addresses.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace MaterialDeals

KeptMaterialDeals& KeptMaterialDeals::of(StoreContext& store)
{
    // The store is also the QObject parent, so the kept object is deleted with the store that its
    // m_store reference points to.
    return store.companion<KeptMaterialDeals>([&] { return new KeptMaterialDeals(store, &store); });
}

KeptMaterialDeals::KeptMaterialDeals(const StoreContext& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

// The returned reference points at the one kept result, which the next recalculation overwrites,
// so callers should not hold it across another call.
const MaterialDealsDerivation& KeptMaterialDeals::derivation(const MaterialDealsInputs& inputs,
                                                             const QList<AIProjectIdea*>& ideas,
                                                             const QList<RetailProduct*>& products,
                                                             const ShoppingUserPreference* preference,
                                                             const QDateTime& now)
{
    const std::uint64_t changes = m_store.changeCount();
    // The lists compare by pointer, which misses a record edited in place; the store's change
    // count covers that. The result holds from m_from up to but not including m_until, so a clock
    // set back before m_from also forces a recalculation. An invalid m_until means no price change
    // is ahead.
    const bool current = m_kept && inputs == m_inputs && ideas == m_ideas && products == m_products
        && preference == m_preference && changes == m_changeCount && now >= m_from
        && (!m_until.isValid() || now < m_until);
    if (current)
        return m_derivation;
    m_derivation = MaterialDeals::derive(inputs, ideas, products, preference, now);
    ++m_made;
    m_kept = true;
    m_inputs = inputs;
    m_ideas = ideas;
    m_products = products;
    m_preference = preference;
    m_changeCount = changes;
    m_from = now;
    // Must use the same products and `now` as derive() above, or the kept result could outlive a
    // price it shows.
    m_until = MaterialDeals::nextPriceChange(products, now);
    return m_derivation;
}
