/*
 * Answers range queries over a store's orders from one date-sorted list: `m_byDate` turns the two
 * moments into a span of positions, and the orders between them are copied out or summed.
 */
#include "services/reports/ReportOrderIndex.h"

#include "models/Order.h"
#include "store/StoreContext.h"

ReportOrderIndex& ReportOrderIndex::of(StoreContext& store)
{
    return store.companion<ReportOrderIndex>([&] { return new ReportOrderIndex(store); });
}

ReportOrderIndex::ReportOrderIndex(StoreContext& store)
    : QObject(&store)
    , m_byDate(store, &CustomerOrder::orderDate)
{
}

QList<CustomerOrder*> ReportOrderIndex::ordersInRange(const QDateTime& startDate, const QDateTime& endDate)
{
    const auto [from, to] = m_byDate.span(startDate, endDate);
    return orders().mid(from, to - from);
}

ReportOrderIndex::RangeFigures ReportOrderIndex::figures(const QDateTime& startDate, const QDateTime& endDate)
{
    const auto [from, to] = m_byDate.span(startDate, endDate);
    const QList<CustomerOrder*>& all = orders();
    RangeFigures figures;
    figures.count = to - from;
    // `to` is one past the last order: a span from 4 to 7 counts 3 orders and reads positions 4, 5
    // and 6.
    for (qsizetype i = from; i < to; ++i) {
        figures.revenue += all.at(i)->totalSale();
        figures.profit += all.at(i)->expectedGrossProfit();
    }
    return figures;
}
