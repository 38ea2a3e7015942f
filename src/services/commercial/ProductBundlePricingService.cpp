/*
 * Adds up the items in one pass, then derives labour cost, discount, profit, margin and production
 * days from the totals. Money is summed unrounded and rounded per total, so item fractions are not
 * lost one by one. Later figures build on the rounded totals.
 */
#include "services/commercial/ProductBundlePricingService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Mode = Decimal::RoundingMode;

Decimal money(const Decimal& value) { return value.rounded(2, Mode::bankers); }

// Quantities and minutes so large that their products or their sum leave the 64-bit
// range stop at its ends instead of wrapping around.
std::int64_t saturated(bool overflowed, std::int64_t value, bool negative)
{
    if (!overflowed)
        return value;
    return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

std::int64_t product(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    const bool overflowed = __builtin_mul_overflow(a, b, &result);
    // A product can only overflow when neither factor is zero, so differing signs mean it ran off
    // the negative end.
    return saturated(overflowed, result, (a < 0) != (b < 0));
}

std::int64_t sum(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    const bool overflowed = __builtin_add_overflow(a, b, &result);
    // Addition overflows only when both terms have the same sign, so the first one tells the
    // direction.
    return saturated(overflowed, result, a < 0);
}

} // namespace

BundlePricingResult ProductBundlePricingService::calculate(const QList<BundleItemDraft>& items,
                                                           const Decimal& packagingCost, const Decimal& discount,
                                                           const Decimal& laborHourlyRate) const
{
    Decimal material;
    Decimal retail;
    std::int64_t minutes = 0;
    for (const BundleItemDraft& item : items) {
        material += item.materialCost * Decimal(item.quantity);
        minutes = sum(minutes, product(item.quantity, item.laborMinutes));
        retail += item.retailPrice * Decimal(item.quantity);
    }

    BundlePricingResult result;
    result.materialCost = money(material);
    result.laborMinutes = minutes;
    // 90 minutes at 30 an hour cost 45.00.
    result.laborCost = money(Decimal(minutes) / Decimal(60) * laborHourlyRate);
    result.retailBeforeDiscount = money(retail);
    // A negative discount counts as none, and one above a positive retail total stops there,
    // leaving a bundle price of zero.
    const Decimal taken = std::min(std::max(discount, Decimal(0)), result.retailBeforeDiscount);
    result.discount = money(taken);
    result.bundleRetail = money(result.retailBeforeDiscount - taken);
    result.grossProfit = money(result.bundleRetail - (result.materialCost + result.laborCost + packagingCost));
    // A bundle price of zero has no margin, and the test avoids dividing by it.
    result.grossMarginPercentage = result.bundleRetail > Decimal(0)
        ? (result.grossProfit / result.bundleRetail * Decimal(100)).rounded(1, Mode::bankers)
        : Decimal(0);
    const double days = std::ceil(double(minutes) / double(minutesPerProductionDay));
    // 200 minutes make two days (200 / 180 rounded up); a bundle without labour still takes one.
    result.productionDays = days < 1 ? 1 : std::int64_t(days);
    result.packagingCost = money(packagingCost);
    return result;
}
