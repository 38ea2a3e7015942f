#include "services/orders/OrderListing.h"

#include "core/TextComparison.h"
#include "models/Customer.h"
#include "services/orders/OrdersByDate.h"
#include "store/StoreContext.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace OrderListing {

namespace {

bool keyBefore(const QCollatorSortKey& a, const QCollatorSortKey& b)
{
    return a.compare(b) < 0;
}

// The board column of an order's status, or -1 for the one status without a column. An
// unknown stored status reads as "New", so it lands in the first column.
int boardColumnOf(const CustomerOrder& order)
{
    const OrderStatus status = order.status();
    const auto& statuses = boardStatuses();
    for (std::size_t column = 0; column < statuses.size(); ++column) {
        if (statuses[column] == status)
            return int(column);
    }
    return -1;
}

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

// The store's orders by due date with the board's columns of them, a child of the store
// so it goes with it.
class DueDateOrder : public OrdersByDate {
public:
    explicit DueDateOrder(StoreContext& store)
        : OrdersByDate(store, &CustomerOrder::dueDate, &boardColumnOf, int(boardColumnCount), &store)
    {
    }
};

DueDateOrder& dueDateOrderOf(StoreContext& store)
{
    return store.companion<DueDateOrder>([&] { return new DueDateOrder(store); });
}

// The longest order number, kept with the store. Numbers are made once with their order,
// so an added or changed order can only lengthen it; a deleted order may have been the
// longest, and the orders are counted again when next asked.
class LongestOrderNumber : public QObject {
public:
    explicit LongestOrderNumber(StoreContext& store)
        : m_store(store)
    {
        connect(&store, &StoreContext::recordsChanged, this, &LongestOrderNumber::follow);
    }

    const QString& number()
    {
        if (m_countedAt != m_store.changeCount(CustomerOrder::staticEntityInfo()))
            count();
        return m_longest;
    }

private:
    void count()
    {
        // In the store's order, the order the orders lie in memory.
        m_longest.clear();
        for (const CustomerOrder* order : m_store.fetch<CustomerOrder>()) {
            if (order->orderNumber().size() > m_longest.size())
                m_longest = order->orderNumber();
        }
        m_countedAt = m_store.changeCount(CustomerOrder::staticEntityInfo());
    }

    void follow(const QList<StoreObject*>& records)
    {
        if (!m_countedAt)
            return;
        for (StoreObject* record : records) {
            if (&record->entityInfo() != &CustomerOrder::staticEntityInfo())
                continue;
            const auto* order = static_cast<const CustomerOrder*>(record);
            if (order->isDeleted()) {
                m_countedAt.reset();
                return;
            }
            if (order->orderNumber().size() > m_longest.size())
                m_longest = order->orderNumber();
        }
        m_countedAt = m_store.changeCount(CustomerOrder::staticEntityInfo());
    }

    StoreContext& m_store;
    QString m_longest;
    std::optional<std::uint64_t> m_countedAt; // the orders' change count it is current for
};

LongestOrderNumber& longestOrderNumberOf(StoreContext& store)
{
    return store.companion<LongestOrderNumber>([&] { return new LongestOrderNumber(store); });
}

// The widest amounts of the orders, kept with the store and counted again when asked
// after the orders changed: an edit can narrow them as well as widen them. A count looks
// at each order's digits only, without writing or adding up any amount.
class WidestAmounts : public QObject {
public:
    explicit WidestAmounts(StoreContext& store)
        : m_store(store)
    {
    }

    const AmountDigits& digits()
    {
        const std::uint64_t changes = m_store.changeCount(CustomerOrder::staticEntityInfo());
        if (m_countedAt != changes) {
            m_digits = count();
            m_countedAt = changes;
        }
        return m_digits;
    }

private:
    AmountDigits count() const
    {
        AmountDigits widest;
        for (const CustomerOrder* order : m_store.fetch<CustomerOrder>()) {
            const Decimal& total = order->totalSale();
            const int totalDigits = total.wholeDigits();
            widest.total = std::max(widest.total, totalDigits);
            // The balance is the total less the deposit, never below zero: no wider than
            // a positive total unless the deposit is below zero, worked out only then.
            if (total.isNegative())
                widest.negativeTotal = true;
            else
                widest.balance = std::max(widest.balance, totalDigits);
            if (order->depositAmount().isNegative())
                widest.balance = std::max(widest.balance, order->remainingBalance().wholeDigits());
        }
        return widest;
    }

    StoreContext& m_store;
    AmountDigits m_digits;
    std::optional<std::uint64_t> m_countedAt; // the orders' change count it is current for
};

WidestAmounts& widestAmountsOf(StoreContext& store)
{
    return store.companion<WidestAmounts>([&] { return new WidestAmounts(store); });
}

} // namespace

AmountDigits widestAmountDigits(StoreContext& store)
{
    return widestAmountsOf(store).digits();
}

QString longestOrderNumber(StoreContext& store)
{
    return longestOrderNumberOf(store).number();
}

const QList<CustomerOrder*>& ordersByDueDate(StoreContext& store)
{
    return dueDateOrderOf(store).orders();
}

bool prepareOrdersByDueDate(StoreContext& store)
{
    return dueDateOrderOf(store).prepareStep();
}

QList<CustomerOrder*> byDueDate(QList<CustomerOrder*> orders)
{
    if (orders.size() > 1) {
        stableSortByKey(
            orders, [](const CustomerOrder* order) { return OrdersByDate::momentOf(order->dueDate()); },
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
    for (CustomerOrder* order : orders) {
        if (const int column = boardColumnOf(*order); column >= 0)
            columns[std::size_t(column)].append(order);
    }
    return columns;
}

std::array<QList<CustomerOrder*>, boardColumnCount> boardColumns(StoreContext& store,
                                                                 const QList<CustomerOrder*>& orders)
{
    DueDateOrder& kept = dueDateOrderOf(store);
    // The kept list is changed only while nobody else holds it: one that shares its
    // data is the kept list as it is now, and the columns were kept with it.
    if (!orders.isSharedWith(kept.orders()))
        return boardColumns(orders);
    std::array<QList<CustomerOrder*>, boardColumnCount> columns;
    std::copy(kept.groups().begin(), kept.groups().end(), columns.begin());
    return columns;
}

} // namespace OrderListing
