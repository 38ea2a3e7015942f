#pragma once

// What the orders screen shows of the store's orders: the orders that match the
// search text, in the chosen order on top of the query's order by due date, and the
// same orders grouped into the production board's status columns.

#include "core/EnumSupport.h"
#include "models/Order.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <array>

class StoreContext;

enum class OrderSortOption { dueDate, orderNumber, customer, status, total };

template <>
struct EnumCases<OrderSortOption> {
    static constexpr std::array<std::pair<OrderSortOption, const char*>, 5> table{{
        {OrderSortOption::dueDate, "Due Date"},
        {OrderSortOption::orderNumber, "Order Number"},
        {OrderSortOption::customer, "Customer"},
        {OrderSortOption::status, "Status"},
        {OrderSortOption::total, "Total"},
    }};
};

enum class OrdersPresentationMode { table, board };

template <>
struct EnumCases<OrdersPresentationMode> {
    static constexpr std::array<std::pair<OrdersPresentationMode, const char*>, 2> table{{
        {OrdersPresentationMode::table, "Table"},
        {OrdersPresentationMode::board, "Board"},
    }};
};

namespace OrderListing {

// The orders (given in the store's order) as the screen's query lists them: by due
// date, earliest first; orders due at the same moment keep the store's order.
QList<CustomerOrder*> byDueDate(QList<CustomerOrder*> orders);

// Every order of the store, by due date as byDueDate gives them. Kept with the store and
// followed order by order as orders change: the orders screen and the board are built
// afresh each time they are opened, and sorting every order each time would make
// opening them slower the longer the business runs.
const QList<CustomerOrder*>& ordersByDueDate(StoreContext& store);
// Sorts that list, with the board's columns of it, a step at a time (OrdersByDate::
// prepareStep), so that a large store's orders can be put in order between events before
// a screen asks for them. True once the kept list is current.
bool prepareOrdersByDueDate(StoreContext& store);

// The longest order number of the store (in characters; the first of the longest in the
// store's order), or an empty text without orders: what the orders table's number column
// is made wide enough for. Kept with the store: counted once, then followed as orders are
// added and changed, and counted again after an order was deleted, so that opening the
// orders screen on a large store does not visit every order.
QString longestOrderNumber(StoreContext& store);

// How wide the orders' amounts are written: the most digits before the point of any
// total and of any balance (at most those of the total, unless the deposit is below
// zero), and whether a total is below zero (balances never are).
struct AmountDigits {
    int total = 0;
    bool negativeTotal = false;
    int balance = 0;
};
// Of every order of the store, shown or not: what the amount columns and the rows
// showing totals make room for, so they keep it while a search hides some. Kept with the
// store and counted again, by the orders' digits, when asked after the orders changed.
AmountDigits widestAmountDigits(StoreContext& store);

// Whether the search text (as typed, not trimmed) is inside the order's number, its
// customer's name, its product summary ("No products" included), or the title of its
// status or payment status, ignoring letter case. "No customer" is only shown, never
// searched.
bool matches(const CustomerOrder& order, const QString& searchText);

// Stable sort by the option; orders whose keys tie keep the given order. Status sorts
// by the title's alphabet, not by the workflow; total sorts the largest first; an order
// without a customer sorts as an empty name.
void sort(QList<CustomerOrder*>& orders, OrderSortOption option);

// Search, then sort.
QList<CustomerOrder*> visibleOrders(const QList<CustomerOrder*>& orders, const QString& searchText,
                                    OrderSortOption option);

// The order whose id is `selectedID`, looked up among all orders (the search may hide
// it); none without an id or when no order has it.
CustomerOrder* orderWithID(const QList<CustomerOrder*>& orders, const std::optional<QUuid>& selectedID);

// The production board's columns, left to right: every workflow status but "Cancelled".
constexpr std::size_t boardColumnCount = 13;
const std::array<OrderStatus, boardColumnCount>& boardStatuses();

// The orders of each board column, in the order given; cancelled orders are in none.
std::array<QList<CustomerOrder*>, boardColumnCount> boardColumns(const QList<CustomerOrder*>& orders);
// The same; when `orders` is the store's own list by due date (ordersByDueDate, as the
// board shows it without a search), the columns kept with that list, so opening the
// board does not read the status of every order again.
std::array<QList<CustomerOrder*>, boardColumnCount> boardColumns(StoreContext& store,
                                                                 const QList<CustomerOrder*>& orders);

} // namespace OrderListing
