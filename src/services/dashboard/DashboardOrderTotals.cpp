/*
 * Keeps the dashboard's sums current by adding and subtracting whole orders. An order is boiled
 * down to a share, the amounts it contributes; applying a share adds or removes it, and counting
 * an order swaps its old share for a new one. Removal works from the stored share because the
 * order itself has changed by then. Categories and product names are held in shares as integer
 * keys into grouped totals. If shares are not kept, an order must be counted only once, as it
 * cannot be taken out again.
 */
#include "services/dashboard/DashboardOrderTotals.h"

#include "models/Order.h"
#include "models/Product.h"
#include "services/dashboard/DashboardSummary.h"

#include <algorithm>
#include <utility>

namespace {

// Rounds halves to the even cent: 0.125 gives 0.12 and 0.135 gives 0.14. It is applied to finished
// rows only, so the running sums stay unrounded and subtracting a share undoes exactly what adding
// it did.
Decimal cents(const Decimal& value) { return value.rounded(2, Decimal::RoundingMode::bankers); }

void shift(Decimal& sum, const Decimal& amount, int sign)
{
    if (sign > 0)
        sum += amount;
    else
        sum -= amount;
}

// Exactly the refunded raw text: any other text reads as unpaid.
bool isRefunded(const CustomerOrder& order)
{
    static const QString refunded = rawValue(PaymentStatus::refunded);
    return order.paymentStatusRawValue() == refunded;
}

} // namespace

DashboardPeriods DashboardPeriods::around(const QDateTime& moment, const StudioCalendar& calendar)
{
    DashboardPeriods periods;
    periods.today = calendar.dayContaining(moment);
    periods.week = calendar.weekContaining(moment);
    // Oldest month first: offset 5 fills index 0 with the month five back, and offset 0 fills
    // index 5 with the month of the moment.
    for (int offset = 5; offset >= 0; --offset)
        periods.months[std::size_t(5 - offset)] = calendar.monthOffsetFrom(moment, -offset);
    return periods;
}

// ---------------------------------------------------------------------------
// Totals per name

int DashboardOrderTotals::GroupedTotals::keyOf(const QString& label)
{
    const auto found = m_keys.constFind(label);
    if (found != m_keys.constEnd())
        return *found;
    // The key is the group's index, and shares hold on to it. A group left without lines therefore
    // stays in its place, since removing it would shift the keys after it.
    const int key = int(m_groups.size());
    m_keys.insert(label, key);
    m_groups.push_back({label, Decimal(0), 0});
    return key;
}

void DashboardOrderTotals::GroupedTotals::add(int key, const Decimal& amount, int sign)
{
    Group& group = m_groups[std::size_t(key)];
    shift(group.total, amount, sign);
    // The line count, not the total, tells whether a name is still in use: a group of free lines
    // totals zero and yet belongs in the ranking.
    group.lines += sign;
}

QList<DashboardChartValue> DashboardOrderTotals::GroupedTotals::ranked(bool descending, std::size_t count) const
{
    std::vector<const Group*> groups;
    groups.reserve(m_groups.size());
    for (const Group& group : m_groups) {
        if (group.lines > 0)
            groups.push_back(&group);
    }
    // Equal totals by name, so the rows come out the same however the totals were counted.
    const auto before = [descending](const Group* a, const Group* b) {
        if (a->total != b->total)
            return descending ? b->total < a->total : a->total < b->total;
        return a->label < b->label;
    };
    // Only the rows asked for are put in order. Taking the smaller number keeps the middle
    // iterator in range when there are fewer groups than that.
    const std::size_t kept = std::min(count, groups.size());
    std::partial_sort(groups.begin(), groups.begin() + std::ptrdiff_t(kept), groups.end(), before);
    QList<DashboardChartValue> result;
    for (std::size_t i = 0; i < kept; ++i)
        result.append({groups[i]->label, cents(groups[i]->total)});
    return result;
}

void DashboardOrderTotals::GroupedTotals::clear()
{
    m_keys.clear();
    m_groups.clear();
}

// ---------------------------------------------------------------------------
// Counting

DashboardOrderTotals::DashboardOrderTotals(const DashboardPeriods& periods, Shares shares)
    : m_periods(periods)
    , m_keepShares(shares == Shares::kept)
{
}

// Remembers a product's category key at first use, so that lines counted at different times land
// in the same group until recountCategory moves them together. A line without a product counts as
// a custom product.
int DashboardOrderTotals::categoryKeyOf(const Product* product)
{
    static const QString customCategory = rawValue(ProductCategory::customProducts);
    if (!product)
        return m_categories.keyOf(customCategory);
    auto known = m_categoryOf.constFind(product);
    if (known == m_categoryOf.constEnd())
        known = m_categoryOf.insert(product, m_categories.keyOf(rawValue(product->category())));
    return *known;
}

DashboardOrderTotals::Share DashboardOrderTotals::shareOf(const CustomerOrder& order)
{
    static const QString unnamedProduct = QStringLiteral("Custom Product");
    const auto& boardStatuses = OrderListing::boardStatuses();
    Share share;
    const OrderStatus status = order.status();
    for (std::size_t column = 0; column < boardStatuses.size(); ++column) {
        if (boardStatuses[column] == status) {
            share.boardColumn = std::int8_t(column);
            break;
        }
    }
    // Inactive orders are left out of the due counts and the money owed, but their sales still
    // count.
    share.active =
        status != OrderStatus::completed && status != OrderStatus::cancelled && status != OrderStatus::shipped;
    share.refunded = isRefunded(order);
    share.placed = order.orderDate().toMSecsSinceEpoch();
    share.due = order.dueDate().toMSecsSinceEpoch();
    share.total = order.totalSale();
    share.profit = order.expectedGrossProfit();
    if (share.active)
        share.owed = order.remainingBalance();
    if (share.refunded)
        return share; // its lines add nothing
    share.lines.reserve(std::size_t(order.lineItems().size()));
    for (const OrderLineItem* line : order.lineItems()) {
        // Three pieces sold at 20 that cost 12.50 each give 60 revenue, added to the category, and
        // 22.50 profit, added to the product name.
        const Decimal quantity(line->quantity());
        const QString& name = line->productNameSnapshot();
        // Price less cost, times the quantity: the line's revenue less its cost, exactly.
        share.lines.push_back({categoryKeyOf(line->product()), m_products.keyOf(name.isEmpty() ? unnamedProduct : name),
                               line->unitRetailPrice() * quantity,
                               (line->unitRetailPrice() - line->unitCost()) * quantity});
    }
    return share;
}

// Brings the sums to the order's present state: what it added before is taken out, then what it
// adds now is put in. A total changed from 80 to 100 thus ends as 20 more, counting twice changes
// nothing, and a deleted order is only taken out. All this needs kept shares; without them the
// order is just added.
void DashboardOrderTotals::count(const CustomerOrder& order)
{
    if (!m_keepShares) {
        if (!order.isDeleted())
            apply(shareOf(order), +1);
        return;
    }
    const auto counted = m_shares.find(&order);
    if (counted != m_shares.end()) {
        // Subtracted before the erase, which destroys the share the iterator points to.
        apply(*counted, -1);
        m_shares.erase(counted);
    }
    if (order.isDeleted())
        return;
    Share share = shareOf(order);
    apply(share, +1);
    m_shares.insert(&order, std::move(share));
}

// Walks the kept shares and each order's present lines until one holds the line, so the cost grows
// with the number of orders. Gives null when no counted order holds it, or when shares are not
// kept.
const CustomerOrder* DashboardOrderTotals::orderHolding(const OrderLineItem& line) const
{
    for (auto it = m_shares.cbegin(); it != m_shares.cend(); ++it) {
        if (it.key()->lineItems().contains(&line))
            return it.key();
    }
    return nullptr;
}

// Moves the revenue of a product's counted lines from its old category to its new one without
// recounting their orders. Totals by product name and by date do not depend on the category and
// stay as they are.
void DashboardOrderTotals::recountCategory(const Product& product)
{
    const auto known = m_categoryOf.find(&product);
    if (known == m_categoryOf.end())
        return; // no counted line has named it
    const int before = *known;
    // Has to go before the key is asked for again, or categoryKeyOf would return the remembered
    // category instead of reading the product's new one.
    m_categoryOf.erase(known);
    if (product.isDeleted())
        return; // its lines lose their product, and are counted again with their orders
    const int after = categoryKeyOf(&product);
    if (after == before)
        return;
    // The shares of orders not changed since they were counted hold their lines in order.
    for (auto it = m_shares.begin(); it != m_shares.end(); ++it) {
        const QList<OrderLineItem*>& lines = it.key()->lineItems();
        // A different number of lines means the order has changed since its share was made, so
        // lines and shares cannot be paired by position. That order is left for its own recount.
        if (qsizetype(it->lines.size()) != lines.size())
            continue;
        for (std::size_t i = 0; i < it->lines.size(); ++i) {
            LineShare& share = it->lines[i];
            // A line share under any other category is skipped, as subtracting it from the old
            // group would remove revenue that was never added there.
            if (lines[qsizetype(i)]->product() != &product || share.category != before)
                continue;
            m_categories.add(before, share.revenue, -1);
            m_categories.add(after, share.revenue, +1);
            share.category = after;
        }
    }
}

// Clears the dated sums and adds up every kept share under the new periods; board counts, money
// owed and rankings stay. Swapping the periods alone would break later removals, since a share
// would be subtracted from today's sales though it had been added to yesterday's. If shares are
// not kept, the sums stay at zero, so periods have to be set before counting.
void DashboardOrderTotals::setPeriods(const DashboardPeriods& periods)
{
    m_periods = periods;
    m_salesToday = m_salesThisWeek = m_salesThisMonth = m_grossProfitThisMonth = Decimal(0);
    m_dueToday = m_dueThisWeek = 0;
    m_monthRevenue.fill(Decimal(0));
    m_monthProfit.fill(Decimal(0));
    for (const Share& share : std::as_const(m_shares))
        applyDated(share, +1);
}

// Due counts take active orders, refunded or not. Sales and profit take orders that are not
// refunded, whatever their status, so a cancelled order still counts as a sale.
void DashboardOrderTotals::applyDated(const Share& share, int sign)
{
    if (share.active) {
        m_dueToday += m_periods.today.contains(share.due) ? sign : 0;
        m_dueThisWeek += m_periods.week.contains(share.due) ? sign : 0;
    }
    if (share.refunded)
        return;
    if (m_periods.today.contains(share.placed))
        shift(m_salesToday, share.total, sign);
    if (m_periods.week.contains(share.placed))
        shift(m_salesThisWeek, share.total, sign);
    if (m_periods.thisMonth().contains(share.placed)) {
        shift(m_salesThisMonth, share.total, sign);
        shift(m_grossProfitThisMonth, share.profit, sign);
    }
    for (std::size_t m = 0; m < m_periods.months.size(); ++m) {
        if (m_periods.months[m].contains(share.placed)) {
            shift(m_monthRevenue[m], share.total, sign);
            shift(m_monthProfit[m], share.profit, sign);
            // An order falls into one month at most. One placed before the first month or after
            // the last matches none and adds nothing to the monthly figures.
            break;
        }
    }
}

// Adds a share with +1 and removes it with -1. Both have to take the same branches to cancel out,
// so decisions rest on the share and the current periods, not on the order.
void DashboardOrderTotals::apply(const Share& share, int sign)
{
    // A negative column means the status has no place on the board, so the order enters none of
    // the status counts.
    if (share.boardColumn >= 0) {
        m_statusCounts[std::size_t(share.boardColumn)] += sign;
        const OrderStatus status = OrderListing::boardStatuses()[std::size_t(share.boardColumn)];
        if (status == OrderStatus::awaitingCustomerApproval)
            m_awaitingApproval += sign;
        if (status == OrderStatus::inProduction || status == OrderStatus::readyToCut
            || status == OrderStatus::qualityCheck)
            m_inProduction += sign;
    }
    if (share.active)
        shift(m_owed, share.owed, sign);
    applyDated(share, sign);
    // By now a refunded order has counted towards its board column, due dates and money owed; it
    // is kept out of the sales and rankings below.
    if (share.refunded)
        return;
    // Orders of 100, 50 and 0 leave a sum of 150 and a count of 2, so an order without a price
    // does not enlarge the count.
    if (share.total > Decimal(0)) {
        shift(m_positiveSales, share.total, sign);
        m_positiveCount += sign;
    }
    for (const LineShare& line : share.lines) {
        m_categories.add(line.category, line.revenue, sign);
        m_products.add(line.product, line.profit, sign);
    }
}

QList<DashboardChartValue> DashboardOrderTotals::rankedCategories(bool descending, std::size_t count) const
{
    return m_categories.ranked(descending, count);
}

QList<DashboardChartValue> DashboardOrderTotals::rankedProducts(bool descending, std::size_t count) const
{
    return m_products.ranked(descending, count);
}
