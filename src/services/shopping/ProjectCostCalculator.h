#pragma once

// What a project's materials will cost, from its recommendations and the owner's
// tools, shipping and tax figures.

#include "core/Decimal.h"
#include "services/shopping/MaterialRecommendationEngine.h"

#include <QDateTime>
#include <QList>

// Every amount to cents with banker's rounding.
struct ProjectCostBreakdown {
    Decimal materialSubtotal;
    Decimal wasteAllowance;
    Decimal saleSavings;
    Decimal toolsCost;
    Decimal shippingCost;
    Decimal taxAmount;
    Decimal estimatedTotal;

    Decimal estimatedSavings() const { return saleSavings; }

    bool operator==(const ProjectCostBreakdown&) const = default;
};

namespace ProjectCostCalculator {

// Tax is charged on what is bought (whole units, waste included), on the tools and on
// the shipping, the last two unrounded; the material subtotal and the waste allowance
// split the purchase cost for display. Prices are those in force at `now`.
ProjectCostBreakdown calculate(const QList<ShoppingRecommendationResult>& recommendations, const Decimal& toolsCost,
                               const Decimal& shippingCost, const Decimal& taxRatePercent, const QDateTime& now);

} // namespace ProjectCostCalculator
