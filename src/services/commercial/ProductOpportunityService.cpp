/*
 * Turns one input into three offers and guesses a category from free text. Each of the category's
 * first three products meets the tier of the same position; material and labour are estimated from
 * the desired price and the available minutes, and price, profit, margin and score follow in that
 * order, each needing the ones before. Sorting comes last, once identifiers are assigned. The
 * category guess stands apart from this and uses only the keyword table.
 */
#include "services/commercial/ProductOpportunityService.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using Mode = Decimal::RoundingMode;
using Category = CommercialBusinessCategory;

Decimal money(const Decimal& value) { return value.rounded(2, Mode::bankers); }
Decimal tenths(const Decimal& value) { return value.rounded(1, Mode::bankers); }

// Factors applied to the material, labour and price estimates; Premium is the baseline with all
// three at 1.
struct OfferTier {
    const char* name;
    Decimal materialMultiplier;
    Decimal laborMultiplier;
    Decimal priceMultiplier;
};

// The index is not checked, so callers must keep it between 0 and 2.
const OfferTier& tier(int index)
{
    static const OfferTier tiers[] = {
        {"Essential", Decimal::fromScaled(75, 2), Decimal::fromScaled(75, 2), Decimal::fromScaled(85, 2)},
        {"Premium", Decimal(1), Decimal(1), Decimal(1)},
        {"Signature", Decimal::fromScaled(135, 2), Decimal::fromScaled(135, 2), Decimal::fromScaled(145, 2)},
    };
    return tiers[index];
}

// Any whole number this far below zero already outweighs every positive term of a
// score or a floor of minutes, so lower values stop here instead of leaving the
// 64-bit range; the sums stay exact, as with unbounded integers.
constexpr double lowestCount = -1e15;

// A decimal taken through a double and cut toward zero, never above `cap`. Values
// beyond any cap or the 64-bit range are limited before the conversion.
std::int64_t cutTowardZero(const Decimal& value, std::int64_t cap)
{
    const double number = value.doubleValue();
    // Written as a negated "less than" so that a NaN also ends at the cap. With the 64-bit maximum
    // as cap, its double form rounds up to 2^63, so whatever passes this test still fits the
    // integer.
    if (!(number < double(cap)))
        return cap;
    if (number < lowestCount)
        return std::int64_t(lowestCount);
    return std::int64_t(std::trunc(number));
}

// Adds capped points for profit and margin to points for speed and sales potential. A profit of
// 65.33, a margin of 65.3, 40 minutes, potentials of 6 and 6 and intermediate skill give 32 + 30 +
// 16 + 6 - 3 = 81. Losses give negative points, which the final clamp keeps from going below 0.
std::int64_t score(const Decimal& profit, const Decimal& margin, std::int64_t laborMinutes,
                   std::int64_t repeatPotential, std::int64_t bulkPotential, ProductionSkillLevel skillLevel)
{
    const std::int64_t profitPoints = cutTowardZero(profit * Decimal::fromScaled(5, 1), 35);
    const std::int64_t marginPoints = cutTowardZero(margin * Decimal::fromScaled(5, 1), 30);
    // Loses one point per full ten minutes and reaches 0 at 200 minutes. Offers take at least 20
    // minutes, so 18 is the most they earn here.
    const std::int64_t speedPoints = std::max<std::int64_t>(20 - laborMinutes / 10, 0);
    const std::int64_t potentialPoints = (repeatPotential + bulkPotential) / 2;
    const std::int64_t skillPenalty = skillLevel == ProductionSkillLevel::beginner ? 0 : 3;
    return std::clamp<std::int64_t>(profitPoints + marginPoints + speedPoints + potentialPoints - skillPenalty, 0,
                                    100);
}

ProductOpportunity opportunity(const QString& product, const OfferTier& tier, const ProductOpportunityInput& input)
{
    const Category category = input.category;
    const QString tierName = QString::fromLatin1(tier.name);
    const QString categoryTitle = rawValue(category);

    ProductOpportunity offer;
    // The minimum of 6 applies before the tier factor, so an Essential offer can go down to 4.50.
    offer.materialCost =
        money(std::max(input.desiredRetailPrice * Decimal::fromScaled(18, 2), Decimal(6)) * tier.materialMultiplier);
    offer.laborMinutes = std::max<std::int64_t>(
        cutTowardZero(Decimal(input.availableMinutes) * Decimal::fromScaled(45, 2) * tier.laborMultiplier,
                      std::numeric_limits<std::int64_t>::max()),
        20);
    const Decimal tierPrice = money(input.desiredRetailPrice * tier.priceMultiplier);
    // The price is never below three times the material. A desired price of 10 in the Essential
    // tier gives 8.50, which is raised to 13.50 for material of 4.50.
    offer.suggestedRetailPrice = std::max(tierPrice, offer.materialCost * Decimal(3));
    const Decimal laborCost = money(Decimal(offer.laborMinutes) / Decimal(60) * Decimal(25));
    offer.grossProfit = money(offer.suggestedRetailPrice - (offer.materialCost + laborCost));
    offer.grossMarginPercentage = offer.suggestedRetailPrice > Decimal(0)
        ? tenths(offer.grossProfit / offer.suggestedRetailPrice * Decimal(100))
        : Decimal(0);
    offer.repeatPurchasePotential =
        category == Category::subscriptionBoxes || category == Category::homeOrganization ? 9 : 6;
    offer.bulkOrderPotential =
        category == Category::corporateGifts || category == Category::dealershipPromotional ? 9 : 6;
    offer.shippingDifficulty = category == Category::weddingsEvents || category == Category::dealershipPromotional
        ? QStringLiteral("Moderate")
        : QStringLiteral("Easy");
    // The score uses the owner's own skill level, not the difficulty set below, so a Signature
    // offer loses no extra points for being advanced.
    offer.score = score(offer.grossProfit, offer.grossMarginPercentage, offer.laborMinutes,
                        offer.repeatPurchasePotential, offer.bulkOrderPotential, input.skillLevel);
    offer.concept_ = tierName + QLatin1Char(' ') + product;
    offer.targetCustomer = input.targetCustomer.isEmpty() ? categoryTitle : input.targetCustomer;
    offer.problemSolved = QStringLiteral("Creates a production-ready ") + product.toLower()
        + QStringLiteral(" offer for ") + categoryTitle.toLower() + QLatin1Char('.');
    offer.productionDifficulty = tierName == QLatin1String("Signature") ? ProductionSkillLevel::advanced
                                                                        : input.skillLevel;
    offer.seasonalRisk = category == Category::holidaySeasonal ? QStringLiteral("High") : QStringLiteral("Low");
    offer.customizationLevel = tierName;
    offer.recommendedChannel = input.preferredChannel;
    return offer;
}

// One key per order, no second key: offers with equal keys keep the tier order.
void sortOffers(QList<ProductOpportunity>& offers, ProductOpportunitySort sort)
{
    using Sort = ProductOpportunitySort;
    using Offer = ProductOpportunity;
    // The stable sort is what keeps tier order among equal keys; std::sort would not promise it.
    const auto by = [&offers](auto key, auto compare) {
        std::stable_sort(offers.begin(), offers.end(),
                         [&](const Offer& a, const Offer& b) { return compare(key(a), key(b)); });
    };
    const auto profit = [](const Offer& o) { return o.grossProfit; };
    const auto minutes = [](const Offer& o) { return o.laborMinutes; };
    const auto shipping = [](const Offer& o) { return o.shippingDifficulty; };
    switch (sort) {
    case Sort::highestProfit:
    case Sort::bestPremiumProduct:
        return by(profit, std::greater<>());
    case Sort::fastestProduction:
    case Sort::bestBeginnerProduct:
        return by(minutes, std::less<>());
    case Sort::lowestStartupCost:
        return by([](const Offer& o) { return o.materialCost; }, std::less<>());
    case Sort::easiestToShip:
    case Sort::bestForOnlineSales:
        // Compares the texts themselves: "Easy" comes before "Moderate" alphabetically. Renaming
        // these values or adding one can change the order.
        return by(shipping, std::less<>());
    case Sort::bestForLocalSales:
        return by([](const Offer& o) { return o.suggestedRetailPrice; }, std::greater<>());
    case Sort::bestRepeatBusiness:
        return by([](const Offer& o) { return o.repeatPurchasePotential; }, std::greater<>());
    case Sort::bestBulkOrders:
        return by([](const Offer& o) { return o.bulkOrderPotential; }, std::greater<>());
    }
}

} // namespace

QList<ProductOpportunity> ProductOpportunityService::opportunities(const ProductOpportunityInput& input,
                                                                   ProductOpportunitySort sort,
                                                                   const UuidSource& newId) const
{
    const QStringList products = defaultProducts(input.category);
    QList<ProductOpportunity> offers;
    // The size check covers a category without products, which gives no offers.
    for (int i = 0; i < 3 && i < products.size(); ++i) {
        offers.append(opportunity(products.at(i), tier(i), input));
        // Identifiers are drawn in tier order before sorting, so a predictable source gives each
        // tier the same one whatever the sort.
        offers.last().id = newId();
    }
    sortOffers(offers, sort);
    return offers;
}

CommercialBusinessCategory ProductOpportunityService::detectCategory(const QString& text) const
{
    const QString lowered = text.toLower();
    for (const CategoryKeywords& row : categoryDetectionKeywords()) {
        for (const QString& keyword : row.keywords) {
            // Plain substring search, so "bridesmaid" matches "bride". Table order decides, not
            // the number of matches or their place in the text.
            if (lowered.contains(keyword))
                return row.category;
        }
    }
    return Category::smallBusinessBranding;
}
