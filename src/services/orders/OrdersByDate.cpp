#include "services/orders/OrdersByDate.h"

#include "store/StoreContext.h"

#include <algorithm>

namespace {

// More orders changed in one turn than this are sorted again whole: moving each costs a
// pass over the list, and about this many passes cost as much as a sort.
constexpr std::size_t movedAtMost = 64;
// Orders whose date and group are read, or that are listed, in one step of a sort.
constexpr qsizetype ordersPerStep = 25000;

} // namespace

// A sort in steps, begun at a change count: each order's moment and group read a slice at
// a time in the store's order (the order the orders lie in memory), the entries sorted,
// then listed a slice at a time.
struct OrdersByDate::Preparation {
    struct Entry {
        qint64 moment;
        CustomerOrder* order;
        int group;
    };

    std::uint64_t startedAt = 0;
    QList<CustomerOrder*> fetched;
    std::vector<Entry> entries;
    bool sorted = false;
    QList<CustomerOrder*> orders;
    std::vector<QList<CustomerOrder*>> groups;
};

OrdersByDate::OrdersByDate(StoreContext& store, DateOf dateOf, GroupOf groupOf, int groupCount, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_dateOf(dateOf)
    , m_groupOf(groupOf)
    , m_groups(std::size_t(groupOf ? groupCount : 0))
{
    connect(&store, &StoreContext::recordsChanged, this, &OrdersByDate::follow);
}

OrdersByDate::~OrdersByDate() = default;

const QList<CustomerOrder*>& OrdersByDate::orders()
{
    if (m_sortedAt != m_store.changeCount(CustomerOrder::staticEntityInfo()))
        sortAll();
    return m_orders;
}

const std::vector<QList<CustomerOrder*>>& OrdersByDate::groups()
{
    orders();
    return m_groups;
}

std::pair<qsizetype, qsizetype> OrdersByDate::span(const QDateTime& start, const QDateTime& end)
{
    const QList<CustomerOrder*>& all = orders();
    if (start > end)
        return {0, 0};
    // Compared as instants: the same moment written in another time zone is the same moment.
    const qint64 first = momentOf(start);
    const qint64 last = momentOf(end);
    const auto momentOfOrder = [this](const CustomerOrder* order) { return momentOf((order->*m_dateOf)()); };
    const auto from = std::lower_bound(all.cbegin(), all.cend(), first, [&](const CustomerOrder* order, qint64 moment) {
        return momentOfOrder(order) < moment;
    });
    const auto to = std::upper_bound(from, all.cend(), last, [&](qint64 moment, const CustomerOrder* order) {
        return moment < momentOfOrder(order);
    });
    return {qsizetype(from - all.cbegin()), qsizetype(to - all.cbegin())};
}

bool OrdersByDate::before(const CustomerOrder* a, const CustomerOrder* b) const
{
    const qint64 first = momentOf((a->*m_dateOf)());
    const qint64 second = momentOf((b->*m_dateOf)());
    return first < second || (first == second && a->storeOrder() < b->storeOrder());
}

void OrdersByDate::sortAll()
{
    while (!prepareStep()) {
    }
}

bool OrdersByDate::prepareStep()
{
    const EntityInfo& entity = CustomerOrder::staticEntityInfo();
    if (m_sortedAt == m_store.changeCount(entity)) {
        m_preparation.reset();
        return true;
    }
    if (!m_preparation || m_preparation->startedAt != m_store.changeCount(entity)) {
        m_preparation = std::make_unique<Preparation>();
        m_preparation->fetched = m_store.fetch<CustomerOrder>();
        // Counted after the fetch: orders read on first use are handed over without a change.
        m_preparation->startedAt = m_store.changeCount(entity);
        m_preparation->entries.reserve(std::size_t(m_preparation->fetched.size()));
        return false;
    }
    Preparation& preparation = *m_preparation;
    const qsizetype count = preparation.fetched.size();
    if (qsizetype(preparation.entries.size()) < count) {
        const qsizetype end = std::min(count, qsizetype(preparation.entries.size()) + ordersPerStep);
        for (qsizetype i = qsizetype(preparation.entries.size()); i < end; ++i) {
            CustomerOrder* order = preparation.fetched.at(i);
            preparation.entries.push_back({momentOf((order->*m_dateOf)()), order, m_groupOf ? m_groupOf(*order) : -1});
        }
        return false;
    }
    if (!preparation.sorted) {
        std::stable_sort(preparation.entries.begin(), preparation.entries.end(),
                         [](const Preparation::Entry& a, const Preparation::Entry& b) { return a.moment < b.moment; });
        preparation.sorted = true;
        preparation.orders.reserve(count);
        preparation.groups.resize(m_groups.size());
        return false;
    }
    const qsizetype end = std::min(count, preparation.orders.size() + ordersPerStep);
    for (qsizetype i = preparation.orders.size(); i < end; ++i) {
        const Preparation::Entry& entry = preparation.entries[std::size_t(i)];
        preparation.orders.append(entry.order);
        if (entry.group >= 0)
            preparation.groups[std::size_t(entry.group)].append(entry.order);
    }
    if (end < count)
        return false;
    m_orders = std::move(preparation.orders);
    m_groups = std::move(preparation.groups);
    m_sortedAt = preparation.startedAt;
    ++m_sortCount;
    m_preparation.reset();
    return true;
}

void OrdersByDate::follow(const QList<StoreObject*>& records)
{
    if (!m_sortedAt)
        return; // nothing sorted yet
    std::vector<CustomerOrder*> changed;
    for (StoreObject* record : records) {
        if (&record->entityInfo() == &CustomerOrder::staticEntityInfo())
            changed.push_back(static_cast<CustomerOrder*>(record));
    }
    if (changed.size() > movedAtMost) {
        m_sortedAt.reset();
        return;
    }
    // Every order changed since the lists were last current is among them (orders
    // changed since the last announcement are announced together). All are taken out
    // before any is put back, so each binary search runs over orders in their places.
    for (CustomerOrder* order : changed)
        takeOut(order);
    for (CustomerOrder* order : changed) {
        if (!order->isDeleted())
            putBack(order);
    }
    m_sortedAt = m_store.changeCount(CustomerOrder::staticEntityInfo());
}

void OrdersByDate::takeOut(CustomerOrder* order)
{
    if (const qsizetype at = std::as_const(m_orders).indexOf(order); at >= 0)
        m_orders.remove(at);
    for (QList<CustomerOrder*>& group : m_groups) {
        if (const qsizetype at = std::as_const(group).indexOf(order); at >= 0) {
            group.remove(at);
            break; // an order is in one group at most
        }
    }
}

void OrdersByDate::putBack(CustomerOrder* order)
{
    const auto insertInPlace = [&](QList<CustomerOrder*>& list) {
        const auto byDate = [this](const CustomerOrder* a, const CustomerOrder* b) { return before(a, b); };
        const auto place = std::upper_bound(list.cbegin(), list.cend(), order, byDate);
        list.insert(place - list.cbegin(), order);
    };
    insertInPlace(m_orders);
    if (const int group = m_groupOf ? m_groupOf(*order) : -1; group >= 0)
        insertInPlace(m_groups[std::size_t(group)]);
}
