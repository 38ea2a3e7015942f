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
#include <array>
#include <cmath>
#include <vector>

namespace {

using Mode = Decimal::RoundingMode;

Decimal cents(const Decimal& value) { return value.rounded(2, Mode::bankers); }

// Exactly the refunded raw text: any other text reads as unpaid.
bool isRefunded(const CustomerOrder& order)
{
    static const QString refunded = rawValue(PaymentStatus::refunded);
    return order.paymentStatusRawValue() == refunded;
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
    QList<DashboardChartValue> ranked(bool descending, std::size_t count) const
    {
        std::vector<std::pair<QString, Decimal>> rows = m_rows;
        std::stable_sort(rows.begin(), rows.end(), [descending](const auto& a, const auto& b) {
            return descending ? b.second < a.second : a.second < b.second;
        });
        QList<DashboardChartValue> result;
        for (std::size_t i = 0; i < std::min(count, rows.size()); ++i)
            result.append({rows[i].first, cents(rows[i].second)});
        return result;
    }

private:
    QHash<QString, qsizetype> m_index;
    std::vector<std::pair<QString, Decimal>> m_rows;
};

} // namespace

// ---------------------------------------------------------------------------
// The pass over the orders

struct DashboardSummary::Scan {
    qint64 at = 0;
    Decimal salesToday;
    Decimal salesThisWeek;
    Decimal salesThisMonth;
    Decimal grossProfitThisMonth;
    std::int64_t dueToday = 0;
    std::int64_t dueThisWeek = 0;
    std::int64_t awaitingApproval = 0;
    std::int64_t inProduction = 0;
    Decimal positiveSales; // of the orders not refunded whose total is above zero
    std::int64_t positiveCount = 0;
    Decimal owed; // by the active orders, each never below zero
    std::array<std::int64_t, OrderListing::boardColumnCount> statusCounts{};
    QList<DashboardChartValue> revenueByMonth;
    QList<DashboardChartValue> profitByMonth;
    GroupedTotals categories;
    GroupedTotals products;

    // Where the pass stands: the periods it counts in, and the next order to count.
    StudioCalendar::Interval today;
    StudioCalendar::Interval week;
    std::array<StudioCalendar::Interval, 6> months;
    std::array<Decimal, 6> monthRevenue;
    std::array<Decimal, 6> monthProfit;
    QHash<const Product*, QString> categoryOf; // a product's category title, looked up once
    qsizetype next = 0;
    bool done = false;
};

const DashboardSummary::Scan& DashboardSummary::scan() const
{
    scanSome(orders.size());
    return *m_scan;
}

bool DashboardSummary::scanSome(qsizetype count) const
{
    const QDateTime moment = now();
    const qint64 at = moment.toMSecsSinceEpoch();
    if (!m_scan || m_scan->at != at) {
        m_scan = std::make_shared<Scan>();
        Scan& r = *m_scan;
        r.at = at;
        // Every period runs up to the first instant of the next one, which belongs to the next.
        r.today = calendar.dayContaining(moment);
        r.week = calendar.weekContaining(moment);
        for (int offset = 5; offset >= 0; --offset)
            r.months[std::size_t(5 - offset)] = calendar.monthOffsetFrom(moment, -offset);
    }
    Scan& r = *m_scan;
    if (r.done)
        return true;

    const StudioCalendar::Interval& month = r.months.back();
    const auto& boardStatuses = OrderListing::boardStatuses();
    static const QString customCategory = rawValue(ProductCategory::customProducts);
    static const QString unnamedProduct = QStringLiteral("Custom Product");
    const qsizetype end = std::min(orders.size(), r.next + std::max<qsizetype>(count, 0));
    for (; r.next < end; ++r.next) {
        const CustomerOrder* order = orders[r.next];
        const OrderStatus status = order->status();
        const bool active =
            status != OrderStatus::completed && status != OrderStatus::cancelled && status != OrderStatus::shipped;
        for (std::size_t column = 0; column < boardStatuses.size(); ++column) {
            if (boardStatuses[column] == status) {
                ++r.statusCounts[column];
                break;
            }
        }
        if (status == OrderStatus::awaitingCustomerApproval)
            ++r.awaitingApproval;
        if (status == OrderStatus::inProduction || status == OrderStatus::readyToCut
            || status == OrderStatus::qualityCheck)
            ++r.inProduction;
        if (active) {
            const qint64 due = order->dueDate().toMSecsSinceEpoch();
            r.dueToday += r.today.contains(due) ? 1 : 0;
            r.dueThisWeek += r.week.contains(due) ? 1 : 0;
            r.owed += order->remainingBalance();
        }
        if (isRefunded(*order))
            continue;

        const Decimal& total = order->totalSale();
        const qint64 placed = order->orderDate().toMSecsSinceEpoch();
        if (r.today.contains(placed))
            r.salesToday += total;
        if (r.week.contains(placed))
            r.salesThisWeek += total;
        if (month.contains(placed)) {
            r.salesThisMonth += total;
            r.grossProfitThisMonth += order->expectedGrossProfit();
        }
        for (std::size_t m = 0; m < r.months.size(); ++m) {
            if (r.months[m].contains(placed)) {
                r.monthRevenue[m] += total;
                r.monthProfit[m] += order->expectedGrossProfit();
                break;
            }
        }
        if (total > Decimal(0)) {
            r.positiveSales += total;
            ++r.positiveCount;
        }
        for (const OrderLineItem* line : order->lineItems()) {
            const Decimal quantity(line->quantity());
            const Product* product = line->product();
            if (!product) {
                r.categories.add(customCategory, line->unitRetailPrice() * quantity);
            } else {
                auto known = r.categoryOf.constFind(product);
                if (known == r.categoryOf.constEnd())
                    known = r.categoryOf.insert(product, rawValue(product->category()));
                r.categories.add(*known, line->unitRetailPrice() * quantity);
            }
            // Price less cost, times the quantity: the line's revenue less its cost, exactly.
            const QString& name = line->productNameSnapshot();
            r.products.add(name.isEmpty() ? unnamedProduct : name,
                           (line->unitRetailPrice() - line->unitCost()) * quantity);
        }
    }
    if (r.next < orders.size())
        return false;
    for (std::size_t m = 0; m < r.months.size(); ++m) {
        const QString label = monthLabel(calendar.dateOf(r.months[m].start));
        r.revenueByMonth.append({label, cents(r.monthRevenue[m])});
        r.profitByMonth.append({label, cents(r.monthProfit[m])});
    }
    r.categoryOf.clear();
    r.done = true;
    return true;
}

// ---------------------------------------------------------------------------
// Sales and counts

Decimal DashboardSummary::salesToday() const { return scan().salesToday; }
Decimal DashboardSummary::salesThisWeek() const { return scan().salesThisWeek; }
Decimal DashboardSummary::salesThisMonth() const { return scan().salesThisMonth; }
Decimal DashboardSummary::grossProfitThisMonth() const { return scan().grossProfitThisMonth; }

Decimal DashboardSummary::grossMarginThisMonth() const
{
    const Decimal sales = salesThisMonth();
    if (!(sales > Decimal(0)))
        return Decimal(0);
    return (grossProfitThisMonth() / sales * Decimal(100)).rounded(1, Mode::bankers);
}

std::int64_t DashboardSummary::ordersDueToday() const { return scan().dueToday; }
std::int64_t DashboardSummary::ordersDueThisWeek() const { return scan().dueThisWeek; }
std::int64_t DashboardSummary::ordersAwaitingApproval() const { return scan().awaitingApproval; }
std::int64_t DashboardSummary::ordersInProduction() const { return scan().inProduction; }

Decimal DashboardSummary::averageOrderValue() const
{
    const Scan& s = scan();
    return s.positiveCount == 0 ? Decimal(0) : cents(s.positiveSales / Decimal(s.positiveCount));
}

Decimal DashboardSummary::outstandingBalances() const { return cents(scan().owed); }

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

QList<DashboardChartValue> DashboardSummary::revenueByMonth() const { return scan().revenueByMonth; }
QList<DashboardChartValue> DashboardSummary::profitByMonth() const { return scan().profitByMonth; }

QList<DashboardChartValue> DashboardSummary::ordersByStatus() const
{
    const Scan& s = scan();
    const auto& statuses = OrderListing::boardStatuses();
    QList<DashboardChartValue> series;
    for (std::size_t column = 0; column < statuses.size(); ++column) {
        if (s.statusCounts[column] > 0)
            series.append({rawValue(statuses[column]), Decimal(s.statusCounts[column])});
    }
    return series;
}

QList<DashboardChartValue> DashboardSummary::revenueByCategory() const { return scan().categories.ranked(true, 6); }
QList<DashboardChartValue> DashboardSummary::mostProfitableProducts() const { return scan().products.ranked(true, 5); }
QList<DashboardChartValue> DashboardSummary::leastProfitableProducts() const
{
    return scan().products.ranked(false, 5);
}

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
