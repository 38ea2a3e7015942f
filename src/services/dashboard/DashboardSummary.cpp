#include "services/dashboard/DashboardSummary.h"

#include "core/TextComparison.h"
#include "models/BusinessSettings.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "services/orders/OrderListing.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Mode = Decimal::RoundingMode;

Decimal cents(const Decimal& value) { return value.rounded(2, Mode::bankers); }

bool isRefunded(const CustomerOrder& order) { return order.paymentStatus() == PaymentStatus::refunded; }

bool isActive(const CustomerOrder& order)
{
    const OrderStatus status = order.status();
    return status != OrderStatus::completed && status != OrderStatus::cancelled && status != OrderStatus::shipped;
}

// Totals per key in the order the keys first came up, so that equal totals keep it.
class GroupedTotals {
public:
    void add(const QString& key, const Decimal& amount)
    {
        const auto found = m_index.constFind(key);
        if (found != m_index.constEnd()) {
            m_rows[std::size_t(*found)].second += amount;
            return;
        }
        m_index.insert(key, qsizetype(m_rows.size()));
        m_rows.emplace_back(key, amount);
    }

    // The first `count` rows by total (largest first when `descending`), each to the cent.
    QList<DashboardChartValue> ranked(bool descending, std::size_t count)
    {
        std::stable_sort(m_rows.begin(), m_rows.end(), [descending](const auto& a, const auto& b) {
            return descending ? b.second < a.second : a.second < b.second;
        });
        QList<DashboardChartValue> result;
        for (std::size_t i = 0; i < std::min(count, m_rows.size()); ++i)
            result.append({m_rows[i].first, cents(m_rows[i].second)});
        return result;
    }

private:
    QHash<QString, qsizetype> m_index;
    std::vector<std::pair<QString, Decimal>> m_rows;
};

} // namespace

// ---------------------------------------------------------------------------
// Sales and counts

Decimal DashboardSummary::salesOfOrdersIn(const StudioCalendar::Interval& interval) const
{
    Decimal sum;
    for (const CustomerOrder* order : orders) {
        if (interval.contains(order->orderDate()) && !isRefunded(*order))
            sum += order->totalSale();
    }
    return sum;
}

Decimal DashboardSummary::salesToday() const { return salesOfOrdersIn(calendar.dayContaining(now())); }
Decimal DashboardSummary::salesThisWeek() const { return salesOfOrdersIn(calendar.weekContaining(now())); }
Decimal DashboardSummary::salesThisMonth() const { return salesOfOrdersIn(calendar.monthContaining(now())); }

bool DashboardSummary::isDateInCurrentMonth(const QDateTime& date) const
{
    return calendar.monthContaining(now()).contains(date);
}

Decimal DashboardSummary::grossProfitThisMonth() const
{
    const StudioCalendar::Interval month = calendar.monthContaining(now());
    Decimal sum;
    for (const CustomerOrder* order : orders) {
        if (month.contains(order->orderDate()) && !isRefunded(*order))
            sum += order->expectedGrossProfit();
    }
    return sum;
}

Decimal DashboardSummary::grossMarginThisMonth() const
{
    const Decimal sales = salesThisMonth();
    if (!(sales > Decimal(0)))
        return Decimal(0);
    return (grossProfitThisMonth() / sales * Decimal(100)).rounded(1, Mode::bankers);
}

QList<CustomerOrder*> DashboardSummary::activeOrders() const
{
    QList<CustomerOrder*> result;
    for (CustomerOrder* order : orders) {
        if (isActive(*order))
            result.append(order);
    }
    return result;
}

std::int64_t DashboardSummary::activeOrdersDueIn(const StudioCalendar::Interval& interval) const
{
    std::int64_t count = 0;
    for (const CustomerOrder* order : activeOrders()) {
        if (interval.contains(order->dueDate()))
            ++count;
    }
    return count;
}

std::int64_t DashboardSummary::ordersDueToday() const { return activeOrdersDueIn(calendar.dayContaining(now())); }
std::int64_t DashboardSummary::ordersDueThisWeek() const { return activeOrdersDueIn(calendar.weekContaining(now())); }

std::int64_t DashboardSummary::ordersAwaitingApproval() const
{
    return std::count_if(orders.cbegin(), orders.cend(), [](const CustomerOrder* order) {
        return order->status() == OrderStatus::awaitingCustomerApproval;
    });
}

std::int64_t DashboardSummary::ordersInProduction() const
{
    return std::count_if(orders.cbegin(), orders.cend(), [](const CustomerOrder* order) {
        const OrderStatus status = order->status();
        return status == OrderStatus::inProduction || status == OrderStatus::readyToCut
            || status == OrderStatus::qualityCheck;
    });
}

Decimal DashboardSummary::averageOrderValue() const
{
    Decimal sum;
    std::int64_t count = 0;
    for (const CustomerOrder* order : orders) {
        if (!isRefunded(*order) && order->totalSale() > Decimal(0)) {
            sum += order->totalSale();
            ++count;
        }
    }
    return count == 0 ? Decimal(0) : cents(sum / Decimal(count));
}

Decimal DashboardSummary::outstandingBalances() const
{
    Decimal sum;
    for (const CustomerOrder* order : activeOrders())
        sum += order->remainingBalance();
    return cents(sum);
}

QList<InventoryMaterial*> DashboardSummary::lowStockMaterials() const
{
    QList<InventoryMaterial*> low;
    for (InventoryMaterial* material : inventory) {
        if (material->isLowStock())
            low.append(material);
    }
    stableSortByKey(
        low, [](const InventoryMaterial* material) { return caseInsensitiveSortKey(material->name()); },
        [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    return low;
}

double DashboardSummary::progress(const Decimal& value, const Decimal& goal)
{
    if (!(goal > Decimal(0)))
        return 0;
    const double share = (value / goal).doubleValue();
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
    return QLocale().toString(month, QStringLiteral("MMM"));
}

QList<DashboardChartValue>
DashboardSummary::monthlyValues(const std::function<Decimal(const CustomerOrder&)>& value) const
{
    const QDateTime moment = now();
    QList<DashboardChartValue> series;
    for (int offset = 5; offset >= 0; --offset) {
        const StudioCalendar::Interval month = calendar.monthOffsetFrom(moment, -offset);
        Decimal sum;
        for (const CustomerOrder* order : orders) {
            if (month.contains(order->orderDate()) && !isRefunded(*order))
                sum += value(*order);
        }
        series.append({monthLabel(calendar.dateOf(month.start)), cents(sum)});
    }
    return series;
}

QList<DashboardChartValue> DashboardSummary::revenueByMonth() const
{
    return monthlyValues([](const CustomerOrder& order) { return order.totalSale(); });
}

QList<DashboardChartValue> DashboardSummary::profitByMonth() const
{
    return monthlyValues([](const CustomerOrder& order) { return order.expectedGrossProfit(); });
}

QList<DashboardChartValue> DashboardSummary::ordersByStatus() const
{
    const auto& statuses = OrderListing::boardStatuses();
    std::array<std::int64_t, OrderListing::boardColumnCount> counts{};
    for (const CustomerOrder* order : orders) {
        const OrderStatus status = order->status();
        for (std::size_t column = 0; column < statuses.size(); ++column) {
            if (statuses[column] == status) {
                ++counts[column];
                break;
            }
        }
    }
    QList<DashboardChartValue> series;
    for (std::size_t column = 0; column < statuses.size(); ++column) {
        if (counts[column] > 0)
            series.append({rawValue(statuses[column]), Decimal(counts[column])});
    }
    return series;
}

QList<DashboardChartValue> DashboardSummary::revenueByCategory() const
{
    const QString custom = rawValue(ProductCategory::customProducts);
    GroupedTotals totals;
    for (const CustomerOrder* order : orders) {
        if (isRefunded(*order))
            continue;
        for (const OrderLineItem* line : order->lineItems()) {
            const Product* product = line->product();
            totals.add(product ? rawValue(product->category()) : custom, line->lineTotal());
        }
    }
    return totals.ranked(true, 6);
}

QList<DashboardChartValue> DashboardSummary::productProfitRows(bool sortedDescending) const
{
    const QString unnamed = QStringLiteral("Custom Product");
    GroupedTotals totals;
    for (const CustomerOrder* order : orders) {
        if (isRefunded(*order))
            continue;
        for (const OrderLineItem* line : order->lineItems()) {
            const QString& name = line->productNameSnapshot();
            totals.add(name.isEmpty() ? unnamed : name, line->lineTotal() - line->lineCost());
        }
    }
    return totals.ranked(sortedDescending, 5);
}

QList<DashboardChartValue> DashboardSummary::mostProfitableProducts() const { return productProfitRows(true); }
QList<DashboardChartValue> DashboardSummary::leastProfitableProducts() const { return productProfitRows(false); }

// ---------------------------------------------------------------------------
// Goal plan and health score

BusinessGrowthInput DashboardSummary::growthInput() const
{
    BusinessGrowthInput input;
    input.monthlyRevenueGoal = settings ? settings->monthlyRevenueGoal() : Decimal(10000);
    input.monthlyProfitGoal = settings ? settings->monthlyProfitGoal() : Decimal(5000);
    input.availableWorkdays = 22;
    const Decimal average = averageOrderValue();
    input.averageOrderValue = average > Decimal(0) ? average : Decimal(85);
    const Decimal margin = grossMarginThisMonth();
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
    const int revenuePoints = int(revenueGoalProgress() * 35);
    const int profitPoints = int(profitGoalProgress() * 30);
    const int approvalPenalty = int(std::min<std::int64_t>(3 * ordersAwaitingApproval(), 15));
    const int stockPenalty = int(std::min<qsizetype>(2 * lowStockMaterials().size(), 10));
    const int balancePenalty = outstandingBalances() > Decimal(0) ? 5 : 0;
    const int score = 70 + revenuePoints + profitPoints - approvalPenalty - stockPenalty - balancePenalty;
    return std::clamp(score, 0, 100);
}

QStringList DashboardSummary::goalActivitySummary() const
{
    // One plan for the four target lines: the same input always gives the same plan.
    const BusinessGrowthPlan plan = BusinessGrowthPlannerService().plan(growthInput());
    return {
        QStringLiteral("Monthly order target: ") + QString::number(plan.requiredMonthlyOrders),
        QStringLiteral("Weekly order target: ") + plan.requiredWeeklyOrders.svgNumber(),
        QStringLiteral("Business-day target: ") + plan.requiredDailyOrders.svgNumber(),
        QStringLiteral("Required gross profit per order: ") + plan.requiredGrossProfitPerOrder.currencyString(),
        QStringLiteral("Current average order value: ") + averageOrderValue().currencyString(),
    };
}
