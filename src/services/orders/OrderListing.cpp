#include "services/orders/OrderListing.h"

#include "core/SlicedStableSort.h"
#include "core/TextComparison.h"
#include "models/Customer.h"

#include "store/StoreContext.h"

#include <QHash>
#include <QObject>
#include <QVarLengthArray>

#include <algorithm>

namespace OrderListing {

namespace {

bool keyBefore(const QCollatorSortKey& a, const QCollatorSortKey& b)
{
    return a.compare(b) < 0;
}

// The board column of a status, or -1 for the one status without a column.
int boardColumnOf(OrderStatus status)
{
    const auto& statuses = boardStatuses();
    for (std::size_t column = 0; column < statuses.size(); ++column) {
        if (statuses[column] == status)
            return int(column);
    }
    return -1;
}

// The board column of each order's status. Thousands of orders share a handful of stored
// status texts: each text is read as a status once, not once per order. Orders read from
// the file share the very same text data, so a text seen before is mostly recognised by
// where it lives, without hashing it.
class BoardColumnFinder {
public:
    int columnOf(const CustomerOrder& order)
    {
        const QString& text = order.statusRawValue();
        const auto same = std::find_if(m_seen.cbegin(), m_seen.cend(),
                                       [&](const SeenText& entry) { return entry.data == text.constData(); });
        if (same != m_seen.cend())
            return same->column;
        auto known = m_columnOfText.constFind(text);
        // An unknown stored status reads as "New", so it lands in the first column.
        if (known == m_columnOfText.constEnd())
            known = m_columnOfText.insert(text, boardColumnOf(order.status()));
        if (m_seen.size() < m_seen.capacity())
            m_seen.append({text.constData(), *known});
        return *known;
    }

private:
    struct SeenText {
        const QChar* data;
        int column;
    };
    QVarLengthArray<SeenText, 32> m_seen;
    QHash<QString, int> m_columnOfText;
};

// What one search text is looked for with: a finder made once for the text (rather
// than a case-insensitive search set up anew for every text of every order), and which
// of the nineteen status and payment titles contain it.
struct SearchMemo {
    QString searchText;
    CaseInsensitiveFinder finder;
    std::array<bool, EnumCases<OrderStatus>::table.size()> status{};
    std::array<bool, EnumCases<PaymentStatus>::table.size()> payment{};

    bool in(const QString& text) const { return finder.in(text); }
};

// The screen searches on the main thread only; the memo follows its latest text.
const SearchMemo& searchMemo(const QString& searchText)
{
    static SearchMemo memo;
    static bool filled = false;
    if (!filled || memo.searchText != searchText) {
        memo.searchText = searchText;
        memo.finder = CaseInsensitiveFinder(searchText);
        for (std::size_t i = 0; i < memo.status.size(); ++i)
            memo.status[i] = memo.in(rawTexts<OrderStatus>()[i]);
        for (std::size_t i = 0; i < memo.payment.size(); ++i)
            memo.payment[i] = memo.in(rawTexts<PaymentStatus>()[i]);
        filled = true;
    }
    return memo;
}

// Whether the product summary contains the search text, without joining the names
// for every order at every keystroke: a match that is not inside one name runs over a
// ", " between two, so only a search text with a comma needs the joined summary.
bool summaryContains(const CustomerOrder& order, const SearchMemo& search)
{
    int names = 0;
    for (const OrderLineItem* line : order.lineItems()) {
        const QString& name = line->productNameSnapshot();
        if (name.isEmpty())
            continue;
        if (search.in(name))
            return true;
        ++names;
    }
    if (names == 0)
        return search.in(order.productSummary()); // "No products"
    return names > 1 && search.searchText.contains(u',') && search.in(order.productSummary());
}

} // namespace

namespace {

// A due-date sort of the store's orders under way in slices, begun at the orders'
// change count `startedAt`: the orders taken from the store a slice at a time, each
// with its due date and its board column (read in the store's order, which is the
// order they lie in memory), then sorted in slices. At namespace level rather than
// inside DueDateOrder, whose std::optional of it would otherwise ask whether it can be
// default-constructed before its member initialisers are known (clang refuses that).
struct PlacedOrder {
    CustomerOrder* order;
    int column;
};
struct DueDateSorting {
    std::uint64_t startedAt = 0;
    QList<CustomerOrder*> fetched;
    std::vector<std::pair<qint64, PlacedOrder>> keyed;
    BoardColumnFinder finder;
    std::optional<SlicedStableSort<qint64, PlacedOrder>> sort;
    // Taken over from the sorted entries.
    QList<CustomerOrder*> orders;
    std::array<QList<CustomerOrder*>, boardColumnCount> columns;
};

// The store's orders by due date, a child of the store so it goes with it.
class DueDateOrder : public QObject {
public:
    explicit DueDateOrder(StoreContext& store)
        : QObject(&store)
    {
    }

    QList<CustomerOrder*> orders;
    std::optional<std::uint64_t> sortedAt; // the orders' change count when sorted
    // The board columns of `orders`, made with it.
    std::array<QList<CustomerOrder*>, boardColumnCount> columns;
    std::optional<DueDateSorting> sorting;
};

// Orders whose due date and board column are read in one slice.
constexpr qsizetype ordersKeyedPerStep = 25000;

DueDateOrder& dueDateOrderOf(StoreContext& store)
{
    return store.companion<DueDateOrder>([&] { return new DueDateOrder(store); });
}

} // namespace

bool prepareOrdersByDueDate(StoreContext& store)
{
    DueDateOrder& kept = dueDateOrderOf(store);
    const EntityInfo& entity = CustomerOrder::staticEntityInfo();
    if (kept.sortedAt == store.changeCount(entity)) {
        kept.sorting.reset();
        return true;
    }
    if (!kept.sorting || kept.sorting->startedAt != store.changeCount(entity)) {
        kept.sorting.emplace();
        kept.sorting->fetched = store.fetch<CustomerOrder>();
        // Counted after the fetch: orders read on first use are handed over without a change.
        kept.sorting->startedAt = store.changeCount(entity);
        kept.sorting->keyed.reserve(std::size_t(kept.sorting->fetched.size()));
        return false;
    }
    DueDateSorting& sorting = *kept.sorting;
    if (!sorting.sort) {
        // The same keys byDueDate sorts on, so both give the same order.
        const qsizetype from = qsizetype(sorting.keyed.size());
        const qsizetype to = std::min(sorting.fetched.size(), from + ordersKeyedPerStep);
        for (qsizetype i = from; i < to; ++i) {
            CustomerOrder* order = sorting.fetched.at(i);
            sorting.keyed.emplace_back(order->dueDate().toMSecsSinceEpoch(),
                                       PlacedOrder{order, sorting.finder.columnOf(*order)});
        }
        if (to < sorting.fetched.size())
            return false;
        sorting.fetched = {};
        sorting.sort.emplace(std::move(sorting.keyed));
        return false;
    }
    if (!sorting.sort->isSorted()) {
        sorting.sort->step();
        return false;
    }
    // The list and the board's columns from the sorted entries, a slice at a time, without
    // going back to each order in due-date order (which would be all over memory).
    const auto& entries = sorting.sort->entries();
    if (sorting.orders.isEmpty())
        sorting.orders.reserve(qsizetype(entries.size()));
    const qsizetype from = sorting.orders.size();
    const qsizetype to = std::min(qsizetype(entries.size()), from + ordersKeyedPerStep);
    for (qsizetype i = from; i < to; ++i) {
        const PlacedOrder& placed = entries[std::size_t(i)].second;
        sorting.orders.append(placed.order);
        if (placed.column >= 0)
            sorting.columns[std::size_t(placed.column)].append(placed.order);
    }
    if (to < qsizetype(entries.size()))
        return false;
    kept.orders = std::move(sorting.orders);
    kept.sortedAt = sorting.startedAt;
    kept.columns = std::move(sorting.columns);
    kept.sorting.reset();
    return true;
}

const QList<CustomerOrder*>& ordersByDueDate(StoreContext& store)
{
    while (!prepareOrdersByDueDate(store)) {
    }
    return dueDateOrderOf(store).orders;
}

QList<CustomerOrder*> byDueDate(QList<CustomerOrder*> orders)
{
    if (orders.size() > 1) {
        stableSortByKey(
            orders, [](const CustomerOrder* order) { return order->dueDate().toMSecsSinceEpoch(); },
            [](qint64 a, qint64 b) { return a < b; });
    }
    return orders;
}

bool matches(const CustomerOrder& order, const QString& searchText)
{
    if (searchText.isEmpty())
        return true;
    const SearchMemo& search = searchMemo(searchText);
    if (search.in(order.orderNumber()))
        return true;
    if (const Customer* customer = order.customer(); customer && search.in(customer->name()))
        return true;
    return summaryContains(order, search) || search.status[std::size_t(order.status())]
        || search.payment[std::size_t(order.paymentStatus())];
}

void sort(QList<CustomerOrder*>& orders, OrderSortOption option)
{
    if (orders.size() < 2)
        return;
    switch (option) {
    case OrderSortOption::dueDate:
        orders = byDueDate(std::move(orders));
        break;
    case OrderSortOption::orderNumber:
        stableSortByKey(
            orders, [](const CustomerOrder* order) { return caseInsensitiveSortKey(order->orderNumber()); },
            keyBefore);
        break;
    case OrderSortOption::customer:
        stableSortByKey(
            orders,
            [](const CustomerOrder* order) {
                return caseInsensitiveSortKey(order->customer() ? order->customer()->name() : QString());
            },
            keyBefore);
        break;
    case OrderSortOption::status: {
        // Fourteen titles: rank them once, then sort by rank.
        std::array<int, EnumCases<OrderStatus>::table.size()> rank{};
        const std::vector<OrderStatus> cases = allCases<OrderStatus>();
        QList<OrderStatus> titles(cases.begin(), cases.end());
        stableSortByKey(
            titles, [](OrderStatus status) { return caseInsensitiveSortKey(rawValue(status)); }, keyBefore);
        for (qsizetype i = 0; i < titles.size(); ++i)
            rank[std::size_t(titles.at(i))] = int(i);
        stableSortByKey(
            orders, [&](const CustomerOrder* order) { return rank[std::size_t(order->status())]; },
            [](int a, int b) { return a < b; });
        break;
    }
    case OrderSortOption::total:
        stableSortByKey(
            orders, [](const CustomerOrder* order) { return order->totalSale(); },
            [](const Decimal& a, const Decimal& b) { return a > b; });
        break;
    }
}

QList<CustomerOrder*> visibleOrders(const QList<CustomerOrder*>& orders, const QString& searchText,
                                    OrderSortOption option)
{
    QList<CustomerOrder*> visible;
    if (searchText.isEmpty()) {
        visible = orders;
    } else {
        for (CustomerOrder* order : orders) {
            if (matches(*order, searchText))
                visible.append(order);
        }
    }
    sort(visible, option);
    return visible;
}

CustomerOrder* orderWithID(const QList<CustomerOrder*>& orders, const std::optional<QUuid>& selectedID)
{
    if (!selectedID)
        return nullptr;
    for (CustomerOrder* order : orders) {
        if (order->id() == *selectedID)
            return order;
    }
    return nullptr;
}

const std::array<OrderStatus, boardColumnCount>& boardStatuses()
{
    static const std::array<OrderStatus, boardColumnCount> statuses{
        OrderStatus::new_,         OrderStatus::designNeeded,   OrderStatus::proofReady,
        OrderStatus::awaitingCustomerApproval, OrderStatus::approved, OrderStatus::readyToCut,
        OrderStatus::inProduction, OrderStatus::qualityCheck,   OrderStatus::readyForPickup,
        OrderStatus::readyToShip,  OrderStatus::shipped,        OrderStatus::completed,
        OrderStatus::onHold,
    };
    return statuses;
}

std::array<QList<CustomerOrder*>, boardColumnCount> boardColumns(const QList<CustomerOrder*>& orders)
{
    std::array<QList<CustomerOrder*>, boardColumnCount> columns;
    BoardColumnFinder finder;
    for (CustomerOrder* order : orders) {
        if (const int column = finder.columnOf(*order); column >= 0)
            columns[std::size_t(column)].append(order);
    }
    return columns;
}

std::array<QList<CustomerOrder*>, boardColumnCount> boardColumns(StoreContext& store,
                                                                 const QList<CustomerOrder*>& orders)
{
    DueDateOrder& kept = dueDateOrderOf(store);
    const std::uint64_t changes = store.changeCount(CustomerOrder::staticEntityInfo());
    // The kept list is only ever replaced when the count moves, so the same data at the
    // same count is the same list of the same orders.
    if (kept.sortedAt != changes || !orders.isSharedWith(kept.orders))
        return boardColumns(orders);
    return kept.columns;
}

} // namespace OrderListing
