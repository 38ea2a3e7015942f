// The store's order index for the reports: its range, count and sums are those of a
// pass over every order, after orders are inserted, changed and deleted; it is sorted
// once and shared by every page on the store.

#include "services/reports/BusinessReportService.h"
#include "services/reports/ReportOrderIndex.h"

#include "support/ReportFixture.h"

namespace {

class ReportOrderIndexTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        fillBusiness();
        store->processPendingChanges();
    }

    // The figures a pass over every order gives, orders by date as the query sorts them.
    ReportOrderIndex::RangeFigures rescan(const QDateTime& start, const QDateTime& end) const
    {
        const QList<CustomerOrder*> byDate
            = store->fetch<CustomerOrder>({{}, {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderDate)}});
        ReportOrderIndex::RangeFigures figures;
        for (const CustomerOrder* order : BusinessReportService::ordersInRange(byDate, start, end)) {
            ++figures.count;
            figures.revenue += order->totalSale();
            figures.profit += order->expectedGrossProfit();
        }
        return figures;
    }

    void expectAsRescan(const char* when)
    {
        ReportOrderIndex& index = ReportOrderIndex::of(*store);
        const QList<std::pair<QDateTime, QDateTime>> ranges{
            {rangeStart(), rangeEnd()},                        // the five, bounds included
            {rangeStart().addSecs(-1), rangeEnd().addSecs(1)}, // and the one on either side
            {local(3, 10, 9), local(3, 10, 9)},                // one moment
            {local(3, 13), local(4, 1)},                       // between orders
            {rangeEnd(), rangeStart()},                        // the start after the end
            {local(1, 1), local(12, 31)},                      // everything
        };
        const QList<CustomerOrder*> byDate
            = store->fetch<CustomerOrder>({{}, {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderDate)}});
        for (const auto& [start, end] : ranges) {
            SCOPED_TRACE(std::string(when) + ": " + start.toString(Qt::ISODate).toStdString() + " to "
                         + end.toString(Qt::ISODate).toStdString());
            const ReportOrderIndex::RangeFigures expected = rescan(start, end);
            const ReportOrderIndex::RangeFigures figures = index.figures(start, end);
            EXPECT_EQ(figures.count, expected.count);
            EXPECT_EQ(figures.revenue, expected.revenue);
            EXPECT_EQ(figures.profit, expected.profit);
            EXPECT_EQ(index.ordersInRange(start, end), BusinessReportService::ordersInRange(byDate, start, end));
        }
    }
};

TEST_F(ReportOrderIndexTest, figuresEqualAPassOverEveryOrderAfterInsertsEditsAndDeletes)
{
    expectAsRescan("as filled");

    order("QDV-7", nullptr, local(3, 10, 9), local(3, 20), OrderStatus::new_, PaymentStatus::unpaid, "12.34", "0",
          "-1.5", {}); // the same moment as QDV-2
    store->processPendingChanges();
    expectAsRescan("after an insert");

    CustomerOrder* moved = orders().first();
    moved->setOrderDate(local(4, 1, 12));
    moved->setTotalSale(money("0.01"));
    moved->setExpectedGrossProfit(money("-7.25"));
    store->processPendingChanges();
    expectAsRescan("after an edit of date and totals");

    store->remove(orders().last());
    store->remove(orders().first());
    store->processPendingChanges();
    expectAsRescan("after two deletes");
}

TEST_F(ReportOrderIndexTest, isSharedAndSortedOnceThenFollowsEachChangedOrder)
{
    ReportOrderIndex& index = ReportOrderIndex::of(*store);
    EXPECT_EQ(&ReportOrderIndex::of(*store), &index);
    index.figures(rangeStart(), rangeEnd());
    index.ordersInRange(rangeStart(), rangeEnd());
    const int sorted = index.sortCount();

    materials().first()->setName("Renamed"); // not an order
    store->processPendingChanges();
    orders().first()->setTotalSale(money("1"));
    orders().last()->setOrderDate(rangeStart());
    store->processPendingChanges();
    expectAsRescan("after a change to an order's total and another's date");
    EXPECT_EQ(index.sortCount(), sorted);
}

} // namespace
