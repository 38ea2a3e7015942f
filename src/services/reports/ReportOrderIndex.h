#pragma once

// Every order of a store by order date, so that the orders of a range are found by two
// binary searches instead of a pass over every order. One index per store context,
// shared by every reports page that is opened on it: sorted on first use, then following
// each order as it is inserted, changed or deleted.

#include "core/Decimal.h"
#include "services/orders/OrdersByDate.h"

#include <QDateTime>
#include <QList>
#include <QObject>

class CustomerOrder;
class StoreContext;

class ReportOrderIndex : public QObject {
public:
    // The index of that store, made on first call and kept as long as the store.
    static ReportOrderIndex& of(StoreContext& store);

    struct RangeFigures {
        qsizetype count = 0;
        Decimal revenue; // the sum of totalSale
        Decimal profit;  // the sum of expectedGrossProfit
    };

    // Every order, by order date ascending; orders of the same moment in the store's order.
    const QList<CustomerOrder*>& orders() { return m_byDate.orders(); }
    // The orders dated from `startDate` to `endDate`, both moments included, by order
    // date; none when the start is after the end.
    QList<CustomerOrder*> ordersInRange(const QDateTime& startDate, const QDateTime& endDate);
    // Their number and sums (a report over the range reads each of its orders anyway).
    RangeFigures figures(const QDateTime& startDate, const QDateTime& endDate);

    // Sorts the orders a step at a time (OrdersByDate::prepareStep); true once the index is
    // current.
    bool prepareStep() { return m_byDate.prepareStep(); }

    // How many times every order has been sorted: tests tell a move from a sort by it.
    int sortCount() const { return m_byDate.sortCount(); }

private:
    explicit ReportOrderIndex(StoreContext& store);

    OrdersByDate m_byDate;
};
