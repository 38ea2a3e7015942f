#include "services/reports/ReportOrderIndex.h"

#include "models/Order.h"
#include "services/reports/BusinessReportService.h"
#include "core/SlicedStableSort.h"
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

namespace {

// Orders whose dates are read, or whose sale and profit are added to the running totals,
// in one slice.
constexpr qsizetype ordersKeyedPerStep = 25000;
constexpr std::size_t ordersSummedPerStep = 10000;

} // namespace

// The index being made: the orders keyed by date a slice at a time, sorted in slices,
// then their running totals added up in slices; handed over whole once done.
struct ReportOrderIndex::Building {
    std::uint64_t startedAt = 0; // the orders' change count when begun
    QList<CustomerOrder*> fetched;
    std::vector<std::pair<qint64, CustomerOrder*>> keyed;
    bool everyDateValid = true;
    std::optional<SlicedStableSort<qint64, CustomerOrder*>> sorting;
    bool ordered = false;
    QList<CustomerOrder*> orders;
    std::vector<qint64> moments;
    std::vector<Decimal> revenueBefore;
    std::vector<Decimal> profitBefore;
};

ReportOrderIndex::~ReportOrderIndex() = default;

void ReportOrderIndex::ensureBuilt()
{
    while (!prepareStep()) {
    }
}

bool ReportOrderIndex::prepareStep()
{
    // An order inserted, deleted or changed (its date, its totals) moves the orders'
    // change count; changes to other records leave dates and totals as they are.
    const EntityInfo& entity = CustomerOrder::staticEntityInfo();
    if (m_builtAt == m_store.changeCount(entity)) {
        m_building.reset();
        return true;
    }
    if (!m_building || m_building->startedAt != m_store.changeCount(entity)) {
        m_building = std::make_unique<Building>();
        m_building->fetched = m_store.fetch<CustomerOrder>();
        // Counted after the fetch: orders read on first use are handed over without a change.
        m_building->startedAt = m_store.changeCount(entity);
        m_building->keyed.reserve(std::size_t(m_building->fetched.size()));
        return false;
    }
    Building& building = *m_building;
    if (!building.sorting && !building.ordered) {
        // Sorted on the dates as numbers, keeping the store's order among equal dates: the
        // order a query sorted by date gives, without comparing dates through the query's
        // general comparison a million times. A date that is not valid has no number; the
        // query's own sort then decides.
        const qsizetype from = qsizetype(building.keyed.size());
        const qsizetype to = std::min(building.fetched.size(), from + ordersKeyedPerStep);
        for (qsizetype i = from; i < to; ++i) {
            CustomerOrder* order = building.fetched.at(i);
            building.everyDateValid = building.everyDateValid && order->orderDate().isValid();
            building.keyed.emplace_back(order->orderDate().toMSecsSinceEpoch(), order);
        }
        if (to < building.fetched.size())
            return false;
        building.fetched = {};
        if (building.everyDateValid) {
            building.sorting.emplace(std::move(building.keyed));
        } else {
            building.orders =
                m_store.fetch<CustomerOrder>({{}, {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderDate)}});
            for (const CustomerOrder* order : std::as_const(building.orders))
                building.moments.push_back(order->orderDate().toMSecsSinceEpoch());
            building.ordered = true;
        }
        return false;
    }
    if (!building.ordered) {
        if (!building.sorting->isSorted()) {
            building.sorting->step();
            return false;
        }
        // The sorted entries taken over a slice at a time.
        const auto& entries = building.sorting->entries();
        if (building.orders.isEmpty()) {
            building.orders.reserve(qsizetype(entries.size()));
            building.moments.reserve(entries.size());
        }
        const std::size_t from = building.moments.size();
        const std::size_t to = std::min(entries.size(), from + std::size_t(ordersKeyedPerStep));
        for (std::size_t i = from; i < to; ++i) {
            building.orders.append(entries[i].second);
            building.moments.push_back(entries[i].first);
        }
        if (to < entries.size())
            return false;
        building.revenueBefore.reserve(entries.size() + 1);
        building.profitBefore.reserve(entries.size() + 1);
        building.sorting.reset();
        building.ordered = true;
        return false;
    }
    if (building.revenueBefore.empty()) {
        building.revenueBefore.emplace_back();
        building.profitBefore.emplace_back();
    }
    const std::size_t count = std::size_t(building.orders.size());
    const std::size_t from = building.revenueBefore.size() - 1;
    const std::size_t end = std::min(count, from + ordersSummedPerStep);
    for (std::size_t i = from; i < end; ++i) {
        const CustomerOrder* order = building.orders.at(qsizetype(i));
        building.revenueBefore.push_back(building.revenueBefore.back() + order->totalSale());
        building.profitBefore.push_back(building.profitBefore.back() + order->expectedGrossProfit());
    }
    if (end < count)
        return false;
    ++m_buildCount;
    m_orders = std::move(building.orders);
    m_moments = std::move(building.moments);
    m_revenueBefore = std::move(building.revenueBefore);
    m_profitBefore = std::move(building.profitBefore);
    m_momentsAscending = std::is_sorted(m_moments.begin(), m_moments.end());
    m_builtAt = building.startedAt;
    m_building.reset();
    return true;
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
