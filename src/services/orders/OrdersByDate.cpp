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
// a time in the store's order (the order the orders lie in memory), each slice sorted as it
// is read, the sorted slices merged pairwise a few at a time, then listed a slice at a time.
// Slices are merged in the store's order, earlier slice first on equal moments, so the
// result is the one a stable sort of every order at once gives, without any step taking
// as long as that sort.
struct OrdersByDate::Preparation {
    struct Entry {
        qint64 moment;
        CustomerOrder* order;
        int group;
    };

    static bool byMoment(const Entry& a, const Entry& b) { return a.moment < b.moment; }

    std::uint64_t startedAt = 0;
    QList<CustomerOrder*> fetched;
    std::vector<Entry> entries;
    std::vector<Entry> merged; // where a pass of merges writes to
    qsizetype runLength = 0;   // entries are sorted in runs of this length
    qsizetype mergedUpTo = 0;  // how far the current pass of merges has come
    QList<CustomerOrder*> orders;
    std::vector<QList<CustomerOrder*>> groups;
};

OrdersByDate::OrdersByDate(StoreContext& store, DateOf dateOf, GroupOf groupOf, int groupCount, QObject* parent)
    : OrdersByDate(store, dateOf, groupOf, groupCount, ordersPerStep, parent)
{
}

OrdersByDate::OrdersByDate(StoreContext& store, DateOf dateOf, GroupOf groupOf, int groupCount, qsizetype perStep,
                           QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_dateOf(dateOf)
    , m_groupOf(groupOf)
    , m_groups(std::size_t(groupOf ? groupCount : 0))
    , m_perStep(std::max<qsizetype>(1, perStep))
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
        m_preparation->orders.reserve(m_preparation->fetched.size());
        m_preparation->groups.resize(m_groups.size());
        return false;
    }
    Preparation& preparation = *m_preparation;
    const qsizetype count = preparation.fetched.size();
    if (qsizetype(preparation.entries.size()) < count) {
        const qsizetype begin = qsizetype(preparation.entries.size());
        const qsizetype end = std::min(count, begin + m_perStep);
        for (qsizetype i = begin; i < end; ++i) {
            CustomerOrder* order = preparation.fetched.at(i);
            preparation.entries.push_back({momentOf((order->*m_dateOf)()), order, m_groupOf ? m_groupOf(*order) : -1});
        }
        std::stable_sort(preparation.entries.begin() + begin, preparation.entries.end(), Preparation::byMoment);
        preparation.runLength = m_perStep;
        return false;
    }
    if (preparation.runLength < count) {
        // Neighbouring runs merged into runs twice as long, until one run holds them all.
        std::vector<Preparation::Entry>& from = preparation.entries;
        std::vector<Preparation::Entry>& to = preparation.merged;
        to.resize(from.size());
        qsizetype done = 0;
        while (preparation.mergedUpTo < count && done < m_perStep) {
            const qsizetype begin = preparation.mergedUpTo;
            const qsizetype middle = std::min(count, begin + preparation.runLength);
            const qsizetype end = std::min(count, middle + preparation.runLength);
            std::merge(from.begin() + begin, from.begin() + middle, from.begin() + middle, from.begin() + end,
                       to.begin() + begin, Preparation::byMoment);
            done += end - begin;
            preparation.mergedUpTo = end;
        }
        if (preparation.mergedUpTo >= count) {
            from.swap(to);
            preparation.runLength *= 2;
            preparation.mergedUpTo = 0;
            if (preparation.runLength >= count)
                preparation.merged = {};
        }
        return false;
    }
    const qsizetype end = std::min(count, preparation.orders.size() + m_perStep);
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
