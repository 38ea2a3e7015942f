#include "services/reports/ReportOrderIndex.h"

#include "models/Order.h"
#include "services/reports/BusinessReportService.h"
#include "store/StoreContext.h"

#include <algorithm>
#include <utility>

ReportOrderIndex& ReportOrderIndex::of(StoreContext& store)
{
    return store.companion<ReportOrderIndex>([&] { return new ReportOrderIndex(store); });
}

ReportOrderIndex::ReportOrderIndex(StoreContext& store)
    : QObject(&store)
    , m_store(store)
{
}

void ReportOrderIndex::ensureBuilt()
{
    // An order inserted, deleted or changed (its date, its totals) moves the orders'
    // change count; changes to other records leave dates and totals as they are.
    const EntityInfo& orders = CustomerOrder::staticEntityInfo();
    if (m_builtAt == m_store.changeCount(orders))
        return;
    ++m_buildCount;
    // Sorted on the dates as numbers, keeping the store's order among equal dates: the
    // order a query sorted by date gives, without comparing dates through the query's
    // general comparison a million times. A date that is not valid has no number; the
    // query's own sort then decides.
    const QList<CustomerOrder*> all = m_store.fetch<CustomerOrder>();
    // Counted after the fetch: orders read on first use are handed over without a change.
    m_builtAt = m_store.changeCount(orders);
    std::vector<std::pair<qint64, CustomerOrder*>> keyed;
    keyed.reserve(std::size_t(all.size()));
    bool everyDateValid = true;
    for (CustomerOrder* order : all) {
        everyDateValid = everyDateValid && order->orderDate().isValid();
        keyed.emplace_back(order->orderDate().toMSecsSinceEpoch(), order);
    }
    m_orders.clear();
    m_moments.clear();
    if (everyDateValid) {
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        m_orders.reserve(all.size());
        m_moments.reserve(keyed.size());
        for (const auto& [moment, order] : keyed) {
            m_orders.append(order);
            m_moments.push_back(moment);
        }
    } else {
        m_orders = m_store.fetch<CustomerOrder>({{}, {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderDate)}});
        for (const CustomerOrder* order : std::as_const(m_orders))
            m_moments.push_back(order->orderDate().toMSecsSinceEpoch());
    }
    const std::size_t count = std::size_t(m_orders.size());
    m_revenueBefore.resize(count + 1);
    m_profitBefore.resize(count + 1);
    m_revenueBefore[0] = Decimal();
    m_profitBefore[0] = Decimal();
    for (std::size_t i = 0; i < count; ++i) {
        const CustomerOrder* order = m_orders.at(qsizetype(i));
        m_revenueBefore[i + 1] = m_revenueBefore[i] + order->totalSale();
        m_profitBefore[i + 1] = m_profitBefore[i] + order->expectedGrossProfit();
    }
    m_momentsAscending = std::is_sorted(m_moments.begin(), m_moments.end());
}

const QList<CustomerOrder*>& ReportOrderIndex::orders()
{
    ensureBuilt();
    return m_orders;
}

std::pair<qsizetype, qsizetype> ReportOrderIndex::span(const QDateTime& startDate, const QDateTime& endDate)
{
    ensureBuilt();
    if (startDate > endDate || !m_momentsAscending)
        return {0, 0};
    // Compared as instants: the same moment written in another time zone is the same moment.
    const qint64 first = startDate.toMSecsSinceEpoch();
    const qint64 last = endDate.toMSecsSinceEpoch();
    const auto from = std::lower_bound(m_moments.begin(), m_moments.end(), first);
    const auto to = std::upper_bound(from, m_moments.end(), last);
    return {qsizetype(from - m_moments.begin()), qsizetype(to - m_moments.begin())};
}

QList<CustomerOrder*> ReportOrderIndex::ordersInRange(const QDateTime& startDate, const QDateTime& endDate)
{
    const auto [from, to] = span(startDate, endDate);
    if (!m_momentsAscending)
        return BusinessReportService::ordersInRange(m_orders, startDate, endDate);
    return m_orders.mid(from, to - from);
}

ReportOrderIndex::RangeFigures ReportOrderIndex::figures(const QDateTime& startDate, const QDateTime& endDate)
{
    const auto [from, to] = span(startDate, endDate);
    if (!m_momentsAscending) {
        RangeFigures figures;
        for (const CustomerOrder* order : ordersInRange(startDate, endDate)) {
            ++figures.count;
            figures.revenue += order->totalSale();
            figures.profit += order->expectedGrossProfit();
        }
        return figures;
    }
    return {to - from, m_revenueBefore[std::size_t(to)] - m_revenueBefore[std::size_t(from)],
            m_profitBefore[std::size_t(to)] - m_profitBefore[std::size_t(from)]};
}
