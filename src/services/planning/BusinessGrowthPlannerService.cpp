#include "services/planning/BusinessGrowthPlannerService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Mode = Decimal::RoundingMode;

Decimal money(const Decimal& value) { return value.rounded(2, Mode::bankers); }
Decimal tenths(const Decimal& value) { return value.rounded(1, Mode::plain); }

// The next whole number at or above a non-negative quotient, taken through a double as
// counts of orders and leads are. A quotient beyond the 64-bit range stops at its top.
std::int64_t wholeCountAtLeast(const Decimal& quotient)
{
    const double ceiling = std::ceil(quotient.doubleValue());
    if (!(ceiling > 0))
        return 0;
    if (ceiling >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(ceiling);
}

} // namespace

Decimal BusinessGrowthPlannerService::hoursPerOrder() { return Decimal::fromScaled(125, 2); }
Decimal BusinessGrowthPlannerService::weeksPerMonth() { return Decimal::fromScaled(4345, 3); }

BusinessGrowthPlan BusinessGrowthPlannerService::plan(const BusinessGrowthInput& input) const
{
    BusinessGrowthPlan plan;
    plan.revenueGap = money(std::max(input.monthlyRevenueGoal - input.currentMonthlySales, Decimal(0)));

    const Decimal orderValue = std::max(input.averageOrderValue, Decimal(1));
    plan.requiredMonthlyOrders = wholeCountAtLeast(plan.revenueGap / orderValue);
    const Decimal orders(plan.requiredMonthlyOrders);

    plan.requiredWeeklyOrders = tenths(orders / weeksPerMonth());
    plan.requiredDailyOrders =
        input.availableWorkdays < 1 ? Decimal(0) : tenths(orders / Decimal(input.availableWorkdays));

    const Decimal conversion = std::max(input.currentConversionRatePercentage, Decimal(1)) / Decimal(100);
    plan.requiredLeads = wholeCountAtLeast(orders / conversion);

    plan.requiredProductionHours = tenths(orders * hoursPerOrder());
    plan.capacityGapHours =
        tenths(std::max(plan.requiredProductionHours - input.availableProductionHours, Decimal(0)));

    // The whole profit goal spread over the orders, not only the part the revenue misses.
    plan.requiredGrossProfitPerOrder = input.monthlyProfitGoal > Decimal(0) && plan.requiredMonthlyOrders >= 1
        ? money(input.monthlyProfitGoal / orders)
        : Decimal(0);

    // What the full revenue goal would earn at the average margin, against the profit goal.
    plan.profitGap = money(std::max(
        input.monthlyProfitGoal - input.monthlyRevenueGoal * input.averageGrossMarginPercentage / Decimal(100),
        Decimal(0)));

    plan.actionPlan = {
        QStringLiteral("Focus on products that sell near ") + orderValue.currencyString()
            + QStringLiteral(" or higher."),
        QStringLiteral("Build bundles that raise average order value before increasing order count."),
        QStringLiteral("Use repeatable commercial-account and realtor offers to reduce design time."),
        plan.capacityGapHours > Decimal(0)
            ? QStringLiteral("Reduce production time or add ") + plan.capacityGapHours.svgNumber()
                + QStringLiteral(" capacity hours this month.")
            : QStringLiteral("Current production capacity can support the target."),
    };
    return plan;
}
