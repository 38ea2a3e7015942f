#pragma once

// Every order of a store by order date, with running totals of the sale and the expected
// gross profit, so that the orders of a range, their number and their two sums are found
// by two binary searches instead of a pass over every order. One index per store context,
// shared by every reports page that is opened on it: built on first use, and built again
// on the first use after a change to the store's orders.
//
// The sums of a range are differences of running totals: exact, like a sum taken order by
// order, as long as no running total needs more than the decimal's 34 digits.

#include "core/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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

    // Every order, by order date ascending (as a query sorted by order date gives them).
    const QList<CustomerOrder*>& orders();
    // The orders dated from `startDate` to `endDate`, both moments included, by order
    // date; none when the start is after the end.
    QList<CustomerOrder*> ordersInRange(const QDateTime& startDate, const QDateTime& endDate);
    // Their number and sums.
    RangeFigures figures(const QDateTime& startDate, const QDateTime& endDate);

    // Builds the index a slice at a time, a few milliseconds each, so that a large store's
    // index can be made between events before a reports page asks for it. True once the
    // index is up to date with the store's orders (at once when it is); a change to the
    // orders meanwhile starts it again. The orders must have been read.
    bool prepareStep();

    // How many times the index has been built: tests tell a reuse from a rebuild by it.
    int buildCount() const { return m_buildCount; }

private:
    explicit ReportOrderIndex(StoreContext& store);
    ~ReportOrderIndex() override;
    void ensureBuilt();
    // The half-open run [first, last) of positions dated in the range.
    std::pair<qsizetype, qsizetype> span(const QDateTime& startDate, const QDateTime& endDate);

    struct Building;

    StoreContext& m_store;
    std::unique_ptr<Building> m_building; // a build under way, in slices
    std::optional<std::uint64_t> m_builtAt; // the orders' change count when built
    int m_buildCount = 0;
    QList<CustomerOrder*> m_orders;
    std::vector<qint64> m_moments; // each order's date in milliseconds since the epoch
    // Running totals: element i holds the sum over the first i orders (one more element than orders).
    std::vector<Decimal> m_revenueBefore;
    std::vector<Decimal> m_profitBefore;
    // False when some date is not in ascending order as milliseconds (an invalid date):
    // ranges are then found by a pass over every order.
    bool m_momentsAscending = true;
};
