/*
 * Adds up price times quantity over the recommendations unrounded, then rounds the sums and builds
 * tax and total from them. Each recommendation must hold a product, since the pointer is followed
 * without a test.
 */
#include "services/shopping/ProjectCostCalculator.h"

#include <algorithm>

namespace {

Decimal toCents(const Decimal& amount)
{
    return amount.rounded(2, Decimal::RoundingMode::bankers);
}

} // namespace

namespace ProjectCostCalculator {

ProjectCostBreakdown calculate(const QList<ShoppingRecommendationResult>& recommendations, const Decimal& toolsCost,
                               const Decimal& shippingCost, const Decimal& taxRatePercent, const QDateTime& now)
{
    Decimal required;
    Decimal purchased;
    Decimal savings;
    for (const ShoppingRecommendationResult& recommendation : recommendations) {
        const RetailProduct& product = *recommendation.product;
        const Decimal price = product.currentPrice(now);
        required += recommendation.quantityRequired * price;
        purchased += recommendation.recommendedPurchaseQuantity * price;
        // A current price above the regular one counts as no saving instead of reducing the
        // others.
        savings += recommendation.recommendedPurchaseQuantity * std::max(product.regularPrice() - price, Decimal(0));
    }
    ProjectCostBreakdown result;
    result.materialSubtotal = toCents(required);
    const Decimal purchaseCost = toCents(purchased);
    result.saleSavings = toCents(savings);
    const Decimal taxable = purchaseCost + toolsCost + shippingCost;
    // Purchases of 20, tools 5 and shipping 5 at 8 percent: 30 times 0.08 is 2.40, for a total of
    // 32.40.
    result.taxAmount = toCents(taxable * (taxRatePercent / Decimal(100)));
    result.wasteAllowance = toCents(std::max(purchaseCost - result.materialSubtotal, Decimal(0)));
    result.toolsCost = toCents(toolsCost);
    result.shippingCost = toCents(shippingCost);
    result.estimatedTotal = toCents(taxable + result.taxAmount);
    return result;
}

} // namespace ProjectCostCalculator
