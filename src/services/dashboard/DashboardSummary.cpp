/*
 * Turns totals counted from the orders into the dashboard's figures, chart series, goal progress,
 * growth plan and health score. Every order figure is read through one accessor, which returns
 * totals supplied by the caller or counts the orders itself and keeps the result for one clock
 * reading. The derived figures build on the simpler ones: margin and average order value feed the
 * plan's input, while goal progress, pending approvals, low stock and open balances feed the
 * score. Missing settings and empty months have fallbacks, so no division here meets a zero
 * divisor.
 */
#include "services/dashboard/DashboardSummary.h"

#include "core/CalendarDates.h"
#include "core/TextComparison.h"
#include "models/BusinessSettings.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "services/dashboard/DashboardOrderTotals.h"
#include "services/orders/OrderListing.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Mode = Decimal::RoundingMode;

// Halves go to the even cent: 2.345 becomes 2.34 and 2.355 becomes 2.36.
Decimal cents(const Decimal& value) { return value.rounded(2, Mode::bankers); }

} // namespace

// ---------------------------------------------------------------------------
// The pass over the orders

// One pass over the orders, counted for the periods around one moment.
struct DashboardSummary::Scan {
    // The clock reading, in milliseconds, that the totals were counted for; it decides whether the
    // scan can be reused.
    qint64 at = 0;
    DashboardOrderTotals totals;
};

// The returned reference into a scan holds only until a later call finds the clock moved and
// replaces that scan, so callers read what they need from it at once.
const DashboardOrderTotals& DashboardSummary::totals() const
{
    if (orderTotals)
        return *orderTotals;
    // Read once, so the reuse check and the periods rest on the same moment.
    const QDateTime moment = now();
    const qint64 at = moment.toMSecsSinceEpoch();
    if (!m_scan || m_scan->at != at) {
        // A fresh object each time: totals without kept shares cannot take an order out again, so
        // counting into the old ones would double every figure. Copies of this summary that share
        // the old scan keep it.
        m_scan = std::make_shared<Scan>(
            Scan{at, DashboardOrderTotals(DashboardPeriods::around(moment, calendar),
                                          DashboardOrderTotals::Shares::notKept)});
        for (const CustomerOrder* order : orders)
            m_scan->totals.count(*order);
    }
    return m_scan->totals;
}

// ---------------------------------------------------------------------------
// Sales and counts

Decimal DashboardSummary::salesToday() const { return totals().salesToday(); }
Decimal DashboardSummary::salesThisWeek() const { return totals().salesThisWeek(); }
Decimal DashboardSummary::salesThisMonth() const { return totals().salesThisMonth(); }
Decimal DashboardSummary::grossProfitThisMonth() const { return totals().grossProfitThisMonth(); }

Decimal DashboardSummary::grossMarginThisMonth() const
{
    const Decimal sales = salesThisMonth();
    // Zero or negative sales give no meaningful percentage. Otherwise a profit of 50 on sales of
    // 200 gives 25.0, and a loss gives a negative margin.
    if (!(sales > Decimal(0)))
        return Decimal(0);
    return (grossProfitThisMonth() / sales * Decimal(100)).rounded(1, Mode::bankers);
}

std::int64_t DashboardSummary::ordersDueToday() const { return totals().dueToday(); }
std::int64_t DashboardSummary::ordersDueThisWeek() const { return totals().dueThisWeek(); }
std::int64_t DashboardSummary::ordersAwaitingApproval() const { return totals().awaitingApproval(); }
std::int64_t DashboardSummary::ordersInProduction() const { return totals().inProduction(); }

Decimal DashboardSummary::averageOrderValue() const
{
    // Sum and count come from the same totals, so they cover the same orders even with a running
    // clock.
    const DashboardOrderTotals& t = totals();
    return t.positiveCount() == 0 ? Decimal(0) : cents(t.positiveSales() / Decimal(t.positiveCount()));
}

// Rounded after adding up, so fractions of a cent in single orders are not lost one by one.
Decimal DashboardSummary::outstandingBalances() const { return cents(totals().owed()); }

QList<InventoryMaterial*> DashboardSummary::lowStockMaterials() const
{
    // Returned as handed over, neither filtered nor sorted here.
    if (lowStock)
        return *lowStock;
    QList<InventoryMaterial*> low;
    for (InventoryMaterial* material : inventory) {
        if (material->isLowStock())
            low.append(material);
    }
    // The sort is stable, so materials whose names differ only in case keep their inventory order.
    stableSortByKey(
        low, [](const InventoryMaterial* material) { return caseInsensitiveSortKey(material->name()); },
        [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    return low;
}

double DashboardSummary::progress(const Decimal& value, const Decimal& goal)
{
    // Keeps the division from meeting a zero goal; a negative goal also counts as no progress.
    if (!(goal > Decimal(0)))
        return 0;
    const double share = (value / goal).doubleValue();
    // Written as a negation so that a NaN ends here as well as zero and negative shares. Of a goal
    // of 12000, 3000 gives 0.25 and 15000 gives 1.
    if (!(share > 0))
        return 0;
    return share > 1 ? 1 : share;
}

double DashboardSummary::revenueGoalProgress() const
{
    return progress(salesThisMonth(), settings ? settings->monthlyRevenueGoal() : defaultRevenueGoal());
}

double DashboardSummary::profitGoalProgress() const
{
    return progress(grossProfitThisMonth(), settings ? settings->monthlyProfitGoal() : defaultProfitGoal());
}

// ---------------------------------------------------------------------------
// Chart series

QString DashboardSummary::monthLabel(const QDate& month)
{
    return CalendarDates::dateText(month, QStringLiteral("MMM"));
}

QList<DashboardChartValue> DashboardSummary::revenueByMonth() const
{
    const DashboardOrderTotals& t = totals();
    QList<DashboardChartValue> series;
    // The month index is shared by the periods and their amounts. The label uses this summary's
    // own calendar even when the totals are supplied, so both must follow the same calendar.
    for (std::size_t m = 0; m < t.periods().months.size(); ++m)
        series.append({monthLabel(calendar.dateOf(t.periods().months[m].start)), cents(t.monthRevenue(m))});
    return series;
}

QList<DashboardChartValue> DashboardSummary::profitByMonth() const
{
    const DashboardOrderTotals& t = totals();
    QList<DashboardChartValue> series;
    for (std::size_t m = 0; m < t.periods().months.size(); ++m)
        series.append({monthLabel(calendar.dateOf(t.periods().months[m].start)), cents(t.monthProfit(m))});
    return series;
}

QList<DashboardChartValue> DashboardSummary::ordersByStatus() const
{
    const DashboardOrderTotals& t = totals();
    const auto& statuses = OrderListing::boardStatuses();
    QList<DashboardChartValue> series;
    // The position in the board's status list is also the index of the count, so the two orders
    // must stay in step.
    for (std::size_t column = 0; column < statuses.size(); ++column) {
        if (t.statusCount(column) > 0)
            series.append({rawValue(statuses[column]), Decimal(t.statusCount(column))});
    }
    return series;
}

QList<DashboardChartValue> DashboardSummary::revenueByCategory() const { return totals().rankedCategories(true, 6); }
QList<DashboardChartValue> DashboardSummary::mostProfitableProducts() const { return totals().rankedProducts(true, 5); }
// With fewer than ten products this list overlaps the most profitable one: of seven, three appear
// in both.
QList<DashboardChartValue> DashboardSummary::leastProfitableProducts() const
{
    return totals().rankedProducts(false, 5);
}

// ---------------------------------------------------------------------------
// Goal plan and health score

BusinessGrowthInput DashboardSummary::growthInput() const
{
    BusinessGrowthInput input;
    // Without settings the plan starts from these goals, not from the defaults the progress
    // figures use.
    input.monthlyRevenueGoal = settings ? settings->monthlyRevenueGoal() : Decimal(10000);
    input.monthlyProfitGoal = settings ? settings->monthlyProfitGoal() : Decimal(5000);
    input.availableWorkdays = 22;
    const Decimal average = averageOrderValue();
    input.averageOrderValue = average > Decimal(0) ? average : Decimal(85);
    const Decimal margin = grossMarginThisMonth();
    // A month without sales or with a loss has no usable margin, so the settings' default steps
    // in, then 60.
    input.averageGrossMarginPercentage =
        margin > Decimal(0) ? margin : (settings ? settings->defaultProfitMarginPercentage() : Decimal(60));
    input.currentMonthlySales = salesThisMonth();
    return input;
}

std::int64_t DashboardSummary::monthlyOrderTarget() const
{
    return BusinessGrowthPlannerService().plan(growthInput()).requiredMonthlyOrders;
}

Decimal DashboardSummary::requiredOrdersPerWeek() const
{
    return BusinessGrowthPlannerService().plan(growthInput()).requiredWeeklyOrders;
}

Decimal DashboardSummary::requiredOrdersPerBusinessDay() const
{
    return BusinessGrowthPlannerService().plan(growthInput()).requiredDailyOrders;
}

Decimal DashboardSummary::requiredGrossProfitPerOrder() const
{
    return BusinessGrowthPlannerService().plan(growthInput()).requiredGrossProfitPerOrder;
}

int DashboardSummary::businessHealthScore() const
{
    // The cast drops the fraction: half of the revenue goal is 17.5 points and counts as 17.
    const int revenuePoints = int(revenueGoalProgress() * 35);
    const int profitPoints = int(profitGoalProgress() * 30);
    // Three points an order, capped from the fifth on. The cap is applied in 64 bits, before
    // narrowing to int.
    const int approvalPenalty = int(std::min<std::int64_t>(3 * ordersAwaitingApproval(), 15));
    const int stockPenalty = int(std::min<qsizetype>(2 * lowStockMaterials().size(), 10));
    const int balancePenalty = outstandingBalances() > Decimal(0) ? 5 : 0;
    // With both goals half reached, two orders awaiting approval, one low material and money owed:
    // 70 + 17 + 15 - 6 - 2 - 5 = 89.
    const int score = 70 + revenuePoints + profitPoints - approvalPenalty - stockPenalty - balancePenalty;
    // Both goals reached without penalties would make 135, hence the upper limit.
    return std::clamp(score, 0, 100);
}

QStringList DashboardSummary::goalActivitySummary() const
{
    // One plan for the four target lines: the same input always gives the same plan.
    const BusinessGrowthPlan plan = BusinessGrowthPlannerService().plan(growthInput());
    // The last line shows the real average, so it can read zero while the targets above it were
    // planned with the fallback of 85.
    return {
        QStringLiteral("Monthly order target: ") + QString::number(plan.requiredMonthlyOrders),
        QStringLiteral("Weekly order target: ") + plan.requiredWeeklyOrders.svgNumber(),
        QStringLiteral("Business-day target: ") + plan.requiredDailyOrders.svgNumber(),
        QStringLiteral("Required gross profit per order: ") + plan.requiredGrossProfitPerOrder.currencyString(),
        QStringLiteral("Current average order value: ") + averageOrderValue().currencyString(),
    };
}
