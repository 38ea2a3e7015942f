/*
 * Requests come first: materialRequests reads the project's words in a fixed order, and
 * recommendations then ranks the products of each request's category and builds a result from the
 * top of that ranking. Ranking goes through score, which sizes the purchase with
 * purchaseQuantities at the default waste; the result sizes it again with the caller's. One moment
 * is read per public ranking call and handed down, so prices, savings and staleness agree within
 * it. Results and rankings keep pointers to the products passed in, which must therefore outlive
 * them.
 */
#include "services/shopping/MaterialRecommendationEngine.h"

#include <algorithm>
#include <array>

namespace {

// The score's and badges' test: `text` contains `part` ignoring letter case, and an
// empty part never matches (unlike containsIgnoringCase, where it always does).
bool matches(const QString& text, const QString& part)
{
    return !part.isEmpty() && text.contains(part, Qt::CaseInsensitive);
}

// Either text may be the longer one: the entry "glass" fits "Glass jar" and the entry "Glass jar"
// fits "glass". Two empty texts do not match.
bool matchMutually(const QString& a, const QString& b)
{
    return matches(a, b) || matches(b, a);
}

// False for an empty list as well as for an empty text, so a missing value on either side earns no
// points here.
bool anyMatchesMutually(const QStringList& entries, const QString& text)
{
    return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) { return matchMutually(entry, text); });
}

// The request and colour rules: plain substring tests on the lower-cased text.
bool containsAny(const QString& lowered, std::initializer_list<const char16_t*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char16_t* word) { return lowered.contains(QStringView(word)); });
}

// A status outside these three only forgoes the badge and the points; rankedProducts is where
// outOfStock is dropped altogether.
bool isAvailableStatus(RetailInventoryStatus status)
{
    return status == RetailInventoryStatus::inStock || status == RetailInventoryStatus::onlineOnly
        || status == RetailInventoryStatus::inStoreOnly;
}

// Up to the next whole number, in decimal: a binary double would round a quantity past
// 2^53 to other digits, and one a hair above a whole number down to it.
Decimal ceiled(const Decimal& value)
{
    return value.rounded(0, Decimal::RoundingMode::up);
}

// The order of the list decides, not the order in the text: "gold on black" gives "Black", because
// black is tried first. The text must already be lower-cased.
QString inferredColor(const QString& lowered, const QString& fallback)
{
    static const std::array<const char*, 8> colours{"white", "black", "red", "blue", "green", "gold", "silver", "clear"};
    for (const char* colour : colours) {
        const QString word = QString::fromLatin1(colour);
        if (lowered.contains(word))
            return word.left(1).toUpper() + word.mid(1);
    }
    return fallback;
}

// The parts add up to 12 + 5 + 4 = 21 at most; "professional" in both name and brand still counts
// once. score caps this sum at 20, professionalScore does not.
Decimal qualityScore(const RetailProduct& product)
{
    Decimal result;
    if (matches(product.name(), QStringLiteral("professional")) || matches(product.brand(), QStringLiteral("professional")))
        result += 12;
    if (matches(product.durabilityNotes(), QStringLiteral("customer-facing")))
        result += 5;
    if (product.length() >= Decimal(120))
        result += 4;
    return result;
}

// Serves both the professional preference in score and the professional pick in alternatives, so a
// change here moves both. A price of exactly 10 does not earn the 4 points.
Decimal professionalScore(const RetailProduct& product, const QDateTime& now)
{
    return qualityScore(product) + (product.currentPrice(now) > Decimal(10) ? Decimal(4) : Decimal(0));
}

// Keeps a price bonus from turning into a penalty: a price of 30 against a limit of 25 gives 0,
// not -5.
Decimal atLeastZero(const Decimal& value)
{
    return value > Decimal(0) ? value : Decimal(0);
}

MaterialRecommendationAlternative makeAlternative(const RetailProduct& product, MaterialAlternativeKind kind,
                                                  const QString& explanation, const QDateTime& now)
{
    return MaterialRecommendationAlternative::make(kind, product.id(), product.name(), product.retailerName(),
                                                   product.currentPrice(now), explanation);
}

} // namespace

// The cutting machine is left out, so its name cannot set off a material or colour rule. The
// blanks keep the end of one piece from forming a word with the start of the next.
QString MaterialProjectProfile::searchableText() const
{
    return title + u' ' + brief + u' ' + materialNotes + u' ' + surface;
}

// Each side is raised before multiplying, so an unset width of 0 by a height of 12 gives 12 rather
// than 0, and two negative sides give 1.
Decimal MaterialProjectProfile::finishedAreaSquareInches() const
{
    const Decimal one(1);
    return std::max(finishedWidthInches, one) * std::max(finishedHeightInches, one);
}

// Every price test uses the `now` passed in, not the moment of the ranking, so badges can change
// after a result was made.
QStringList ShoppingRecommendationResult::badges(const QDateTime& now) const
{
    QStringList result;
    if (!product)
        return result;
    const RetailProduct& p = *product;
    if (p.saleSavings(now) > Decimal(0))
        result.append(QStringLiteral("On Sale"));
    // The limit is inclusive: a price of exactly 8 earns the badge.
    if (p.currentPrice(now) <= Decimal(8))
        result.append(QStringLiteral("Best Value"));
    if (matches(p.recommendedBlade(), QStringLiteral("fine")))
        result.append(QStringLiteral("Best for Beginners"));
    // The brand needs only "pro" here, while qualityScore looks for the whole word "professional";
    // the badge therefore does not imply those 12 points.
    if (matches(p.brand(), QStringLiteral("pro")) || matches(p.name(), QStringLiteral("professional")))
        result.append(QStringLiteral("Professional Grade"));
    if (isAvailableStatus(p.inventoryStatus()))
        result.append(rawValue(p.inventoryStatus()));
    // At most one of the last two badges appears: a demo product gets the unverified one whatever
    // its age, and a real product with a stale price gets neither.
    if (!p.isDemo() && !p.priceIsStale(now))
        result.append(QStringLiteral("Price Recently Verified"));
    if (p.isDemo())
        result.append(QStringLiteral("Unverified Price"));
    return result;
}

// The rules run independently, so one text can raise several needs, and their order here becomes
// the order of the requests and of the results.
QList<MaterialSearchRequest> MaterialRecommendationEngine::materialRequests(const MaterialProjectProfile& profile) const
{
    using C = RetailMaterialCategory;
    const QString text = profile.searchableText().toLower();
    QList<C> categories;
    const auto append = [&](C category) {
        if (!categories.contains(category))
            categories.append(category);
    };
    if (containsAny(text, {u"htv", u"heat transfer", u"shirt", u"apparel"}))
        append(C::heatTransferVinyl);
    if (containsAny(text, {u"stencil", u"paint"}))
        append(C::stencilVinyl);
    if (containsAny(text, {u"removable", u"temporary"}))
        append(C::removableVinyl);
    if (containsAny(text, {u"cardstock", u"paper"}))
        append(C::cardstock);
    if (containsAny(text, {u"printable", u"sticker"}))
        append(C::printableVinyl);
    // Nothing matched means permanent vinyl, so there is at least one request even for an empty
    // text. The word "vinyl" also adds it beside other matches: "removable vinyl" gives removable
    // vinyl, permanent vinyl and transfer tape.
    if (categories.isEmpty() || containsAny(text, {u"vinyl", u"decal", u"wall sign", u"logo"}))
        append(C::permanentVinyl);
    // Has to stay after the other rules, since it reads what they decided: a project of cardstock
    // alone gets no tape.
    if (categories.contains(C::permanentVinyl) || categories.contains(C::removableVinyl)
        || categories.contains(C::printableVinyl))
        append(C::transferTape);

    // Small projects are counted as 144 square inches: 5 by 4 gives 20 and becomes 144, while 20
    // by 10 stays at 200.
    const Decimal area = std::max(profile.finishedAreaSquareInches(), Decimal(144));
    QList<MaterialSearchRequest> requests;
    requests.reserve(categories.size());
    for (C category : categories) {
        const bool tape = category == C::transferTape;
        // A colour word found in the text goes to every request, tape included; the fallbacks
        // differ only when there is none. The values follow the field order of
        // MaterialSearchRequest, so reordering its fields breaks this list.
        requests.append({category, inferredColor(text, tape ? QStringLiteral("Clear") : QStringLiteral("White")),
                         tape ? QStringLiteral("Medium tack") : QStringLiteral("Matte"), area, profile.cuttingMachine,
                         profile.surface, category == C::heatTransferVinyl});
    }
    return requests;
}

// Waste is added to the count already rounded to two places. For 300 square inches, a coverage of
// 144 and 10 percent waste: 300 / 144 becomes 2.09, times 1.1 is 2.299, so 3 are bought. An exact
// fit of 1 also grows, to 1.1, and buys 2.
PurchaseQuantities MaterialRecommendationEngine::purchaseQuantities(const Decimal& requiredArea,
                                                                    const RetailProduct& product,
                                                                    const Decimal& wasteAllowancePercent) const
{
    // A coverage below 1, zero included, counts as 1 and so cannot cause a division by zero.
    const Decimal divisor = std::max(product.coverageSquareInches(), Decimal(1));
    const Decimal required = (requiredArea / divisor).rounded(2, Decimal::RoundingMode::up);
    const Decimal withWaste = required * (Decimal(1) + wasteAllowancePercent / Decimal(100));
    return {required, std::max(ceiled(withWaste), Decimal(1))};
}

// Only a wrong category rules a product out; any other mismatch just forgoes points. With no
// preferences, a product bought once at a price of 12, matching machine and heat press, no surface
// asked, no quality points, available and freshly priced gets 100 + 25 + 20 + 10 + 10 + 13 + 10 +
// 4 = 192.
std::optional<Decimal> MaterialRecommendationEngine::score(const RetailProduct& product,
                                                           const MaterialSearchRequest& request,
                                                           const ShoppingUserPreference* preferences,
                                                           const PreferenceLists& lists, const QDateTime& now) const
{
    if (product.materialCategory() != request.materialCategory)
        return std::nullopt;
    Decimal total(100);

    // Since the caller's waste plays no part here, changing it alters the quantities of a result
    // but not which product wins.
    const Decimal purchase =
        purchaseQuantities(request.requiredAreaSquareInches, product, defaultWasteAllowancePercent).purchase;
    // Fewer units score higher: 1 earns 25, 2 or 3 earn 16, and 4 or more earn 6.
    if (purchase <= Decimal(1))
        total += 25;
    else if (purchase <= Decimal(3))
        total += 16;
    else
        total += 6;

    // An empty text matches no entry: the product's stored list need not be read then.
    if (!request.machine.isEmpty() && anyMatchesMutually(product.cuttingMachineCompatibility(), request.machine))
        total += 20;
    // Works both ways: a product that needs a heat press misses these points when the request does
    // not call for one.
    if (product.heatPressRequired() == request.heatPressRequired)
        total += 10;
    // Silence counts as a fit on either side, a request without a surface or a product without a
    // list; for the machine above, silence earns nothing.
    if (request.surface.isEmpty())
        total += 10;
    else if (const QStringList surfaces = product.suitableSurfaces();
             surfaces.isEmpty() || anyMatchesMutually(surfaces, request.surface))
        total += 10;
    total += std::min(qualityScore(product), Decimal(20));
    const Decimal price = product.currentPrice(now);
    // A price of 9.50 earns 15.50 points, and one of 25 or more earns none.
    total += atLeastZero(Decimal(25) - price);
    if (isAvailableStatus(product.inventoryStatus()))
        total += 10;
    if (!product.priceIsStale(now))
        total += 4;

    if (preferences) {
        if (anyMatchesMutually(lists.retailers, product.retailerName()))
            total += 10;
        if (anyMatchesMutually(lists.brands, product.brand()))
            total += 8;
        // These come on top of the general points. With budget, a price of 5 earns 20 above and 10
        // more here; with professional, the quality points count a second time, this time without
        // the cap.
        switch (preferences->qualityLevel()) {
        case ShoppingQualityLevel::budget:
            total += atLeastZero(Decimal(15) - price);
            break;
        case ShoppingQualityLevel::professional:
            total += professionalScore(product, now);
            break;
        case ShoppingQualityLevel::balanced:
            break;
        }
    }
    // Rounding before the comparison lets scores that differ by less than a cent tie, and the
    // ranking then turns to the price.
    return total.rounded(2, Decimal::RoundingMode::bankers);
}

// Reads the clock for outside callers; recommendations goes straight to the other overload so that
// all its requests share one moment.
QList<RankedProduct> MaterialRecommendationEngine::rankedProducts(const MaterialSearchRequest& request,
                                                                  const QList<RetailProduct*>& products,
                                                                  const ShoppingUserPreference* preferences) const
{
    return rankedProducts(request, products, preferences, clock().toUTC());
}

QList<RankedProduct> MaterialRecommendationEngine::rankedProducts(const MaterialSearchRequest& request,
                                                                  const QList<RetailProduct*>& products,
                                                                  const ShoppingUserPreference* preferences,
                                                                  const QDateTime& now) const
{
    // Keeps the price beside the score so that the sort need not work it out again at each
    // comparison.
    struct Candidate {
        RankedProduct ranked;
        Decimal price;
    };
    std::vector<Candidate> candidates;
    PreferenceLists lists;
    if (preferences)
        lists = {preferences->preferredRetailers(), preferences->preferredBrands()};
    // The list must hold no null pointers, as each entry is dereferenced without a test.
    for (RetailProduct* product : products) {
        if (product->isArchived() || product->inventoryStatus() == RetailInventoryStatus::outOfStock)
            continue;
        if (const std::optional<Decimal> s = score(*product, request, preferences, lists, now))
            candidates.push_back({{product, *s}, product->currentPrice(now)});
    }
    // The sort must be stable, or products equal in score and price would lose the caller's order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.ranked.score != b.ranked.score)
            return a.ranked.score > b.ranked.score;
        return a.price < b.price;
    });
    QList<RankedProduct> result;
    result.reserve(qsizetype(candidates.size()));
    for (const Candidate& candidate : candidates)
        result.append(candidate.ranked);
    return result;
}

// With the primary taken out, "best overall" is the runner-up of the ranking. The three roles are
// filled in turn, and a product already listed is not repeated under a later role, so a single
// other product yields one entry.
QList<MaterialRecommendationAlternative>
MaterialRecommendationEngine::alternatives(const RetailProduct& primary, const QList<RankedProduct>& ranked,
                                           const QDateTime& now) const
{
    QList<const RetailProduct*> others;
    for (const RankedProduct& pair : ranked) {
        if (pair.product->id() != primary.id())
            others.append(pair.product);
    }
    QList<MaterialRecommendationAlternative> result;
    if (others.isEmpty())
        return result;
    const auto listed = [&](const RetailProduct* product) {
        return std::any_of(result.begin(), result.end(), [&](const MaterialRecommendationAlternative& a) {
            return a.productID == product->id();
        });
    };

    result.append(makeAlternative(*others.front(), MaterialAlternativeKind::bestOverall,
                                  QStringLiteral("Highest overall match after material type, quantity coverage, "
                                                 "compatibility, quality, total cost, and availability."),
                                  now));

    // Starts from the best ranked and replaces it only on a strictly lower price, so equal prices
    // stay with the better ranked product.
    const RetailProduct* cheapest = others.front();
    Decimal lowest = cheapest->currentPrice(now);
    for (const RetailProduct* product : others) {
        const Decimal price = product->currentPrice(now);
        if (price < lowest) {
            cheapest = product;
            lowest = price;
        }
    }
    if (!listed(cheapest))
        result.append(makeAlternative(
            *cheapest, MaterialAlternativeKind::bestBudget,
            QStringLiteral("Lowest current sample cost among suitable products. Suitability is checked before price."),
            now));

    // The same scan on points, where ties again go to the better ranked product.
    const RetailProduct* mostProfessional = others.front();
    Decimal highest = professionalScore(*mostProfessional, now);
    for (const RetailProduct* product : others) {
        const Decimal points = professionalScore(*product, now);
        if (points > highest) {
            mostProfessional = product;
            highest = points;
        }
    }
    if (!listed(mostProfessional))
        result.append(makeAlternative(*mostProfessional, MaterialAlternativeKind::bestProfessional,
                                      QStringLiteral("Best fit for customer-facing or higher-volume work based on "
                                                     "brand, size, and durability notes."),
                                      now));
    return result.mid(0, 3);
}

// Takes the score already computed, so the figure in the text is the one stored in the result.
QString MaterialRecommendationEngine::reason(const RetailProduct& product, const MaterialSearchRequest& request,
                                             const Decimal& score, const QDateTime& now) const
{
    QStringList sentences{
        QStringLiteral("Correct material type: ") + rawValue(request.materialCategory) + u'.',
        QStringLiteral("Compatible with ") + request.machine + u'.',
        QStringLiteral("Estimated coverage supports the project with waste allowance."),
    };
    if (product.saleSavings(now) > Decimal(0))
        sentences.append(QStringLiteral("Includes a sale savings calculation."));
    if (product.isDemo())
        sentences.append(QStringLiteral("Unverified price; confirm real price and availability before purchase."));
    sentences.append(QStringLiteral("Ranking score: ") + score.svgNumber() + u'.');
    return sentences.join(u' ');
}

QList<ShoppingRecommendationResult>
MaterialRecommendationEngine::recommendations(const MaterialProjectProfile& profile,
                                              const QList<RetailProduct*>& products,
                                              const Decimal& wasteAllowancePercent,
                                              const ShoppingUserPreference* preferences) const
{
    // In UTC, so that comparing it with the stored moments converts nothing.
    const QDateTime now = clock().toUTC();
    // Only products of a request's category can serve it: each product's category is
    // read once, and each request ranks only its own (in the caller's order).
    std::vector<std::pair<RetailMaterialCategory, RetailProduct*>> categorised;
    categorised.reserve(std::size_t(products.size()));
    for (RetailProduct* product : products)
        categorised.emplace_back(product->materialCategory(), product);

    QList<ShoppingRecommendationResult> results;
    for (const MaterialSearchRequest& request : materialRequests(profile)) {
        QList<RetailProduct*> candidates;
        for (const auto& [category, product] : categorised) {
            if (category == request.materialCategory)
                candidates.append(product);
        }
        const QList<RankedProduct> ranked = rankedProducts(request, candidates, preferences, now);
        // Reached when the category has no product, or only archived and out of stock ones.
        if (ranked.isEmpty())
            continue;
        RetailProduct* primary = ranked.front().product;
        const Decimal primaryScore = ranked.front().score;
        // May differ from the purchase that was scored: 300 square inches at a coverage of 144
        // scored as 3 units, but with 50 percent waste 2.09 becomes 3.135 and 4 are recommended.
        const PurchaseQuantities quantities =
            purchaseQuantities(request.requiredAreaSquareInches, *primary, wasteAllowancePercent);
        ShoppingRecommendationResult result;
        result.request = request;
        result.product = primary;
        result.quantityRequired = quantities.required;
        result.recommendedPurchaseQuantity = quantities.purchase;
        result.wasteAllowancePercent = wasteAllowancePercent;
        result.reasonRecommended = reason(*primary, request, primaryScore, now);
        result.priority = MaterialRecommendationPriority::primary;
        result.alternatives = alternatives(*primary, ranked, now);
        result.score = primaryScore;
        results.append(std::move(result));
    }
    return results;
}
