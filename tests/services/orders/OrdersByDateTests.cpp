// The orders kept by date (the orders listing by due date with the board's columns, the
// reports' index by order date) after inserts, edits, status changes and deletes: each
// order moved to its place as the store announces it, and the lists always those a
// fresh stable sort of every order gives.

#include "services/orders/OrderListing.h"
#include "services/orders/OrdersByDate.h"
#include "services/reports/ReportOrderIndex.h"

#include "support/StoreFixture.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// Each check compares the kept lists with a sort made from scratch, so the tests state what the
// lists must equal and not how they are updated.
class OrdersByDateTest : public StoreFixture {
protected:
    // Leaves the store's changes pending, so the caller decides whether the lists are asked before
    // or after processPendingChanges(). Most orders share the default order date, which makes ties
    // in the reports' index.
    CustomerOrder* addOrder(const QString& number, const char* due, const char* dated = "2025-01-31T09:00:00Z")
    {
        CustomerOrder* order = store->insert(makeOrder(number, nullptr, {}));
        // The dates are set after the insert, so one call leaves both an insert and edits in the
        // same turn.
        order->setDueDate(at(due));
        order->setOrderDate(at(dated));
        return order;
    }

    // Every order of the store, in the store's order, sorted afresh by one of its dates.
    QList<CustomerOrder*> freshSort(const QDateTime& (CustomerOrder::*date)() const) const
    {
        QList<CustomerOrder*> orders = store->fetch<CustomerOrder>();
        // Stability is what defines the expected order: orders with equal dates stay as the store
        // returned them, so B comes before C when both are due on 5 March.
        std::stable_sort(orders.begin(), orders.end(), [date](const CustomerOrder* a, const CustomerOrder* b) {
            return (a->*date)() < (b->*date)();
        });
        return orders;
    }

    void expectAsFreshSort(const std::string& when)
    {
        SCOPED_TRACE(when);
        const QList<CustomerOrder*>& byDue = OrderListing::ordersByDueDate(*store);
        const QList<CustomerOrder*> expected = freshSort(&CustomerOrder::dueDate);
        EXPECT_EQ(numbers(byDue), numbers(expected));
        // One overload takes the store and its kept list, the other works from the sorted list
        // alone; both must give the same columns.
        EXPECT_EQ(OrderListing::boardColumns(*store, byDue), OrderListing::boardColumns(expected));
        EXPECT_EQ(numbers(ReportOrderIndex::of(*store).orders()), numbers(freshSort(&CustomerOrder::orderDate)));
    }
};

} // namespace

TEST_F(OrdersByDateTest, ChangedOrdersAreMovedToWhereAFreshSortPutsThem)
{
    // Ties on both dates, so the store's order decides among them.
    CustomerOrder* first = addOrder("A", "2025-03-01T09:00:00Z", "2025-01-05T09:00:00Z");
    CustomerOrder* tied = addOrder("B", "2025-03-05T09:00:00Z");
    addOrder("C", "2025-03-05T09:00:00Z");
    CustomerOrder* late = addOrder("D", "2025-03-09T09:00:00Z", "2025-01-02T09:00:00Z");
    CustomerOrder* held = addOrder("E", "2025-03-02T09:00:00Z");
    held->setStatus(OrderStatus::onHold);
    for (int i = 0; i < 30; ++i) {
        CustomerOrder* order = addOrder(QStringLiteral("N-%1").arg(i), "2025-02-01T09:00:00Z");
        // Thirty orders fall in pairs on fifteen days: N-0 and N-1 on 1 February, up to N-28 and
        // N-29 on 15 February.
        order->setDueDate(order->dueDate().addDays(i / 2));
        order->setStatus(allCases<OrderStatus>()[std::size_t(i) % 14]);
    }
    store->processPendingChanges();
    expectAsFreshSort("as filled");
    // Both lists follow the store alike; the index tells a move from a sort.
    ReportOrderIndex& index = ReportOrderIndex::of(*store);

    // The steps build on one another, so their order matters. The earliest order, deleted midway,
    // is one of those due on 1 February, so the pointers held above stay valid; late is deleted in
    // the step after that and must not be used later.
    const struct {
        const char* change;
        std::function<void()> make;
        bool sortsAgain = false;
    } steps[] = {
        {"an order inserted before every other", [&] { addOrder("F", "2025-02-01T09:00:00Z"); }},
        {"an order inserted among ties, after them", [&] { addOrder("G", "2025-03-05T09:00:00Z"); }},
        {"a note that moves nothing", [&] { tied->setInternalProductionNotes(QStringLiteral("Matte vinyl")); }},
        {"a due date moved onto a tie, before the later ones in the store",
         [&] { late->setDueDate(at("2025-03-05T09:00:00Z")); }},
        {"a due date moved past every other", [&] { first->setDueDate(at("2025-04-01T09:00:00Z")); }},
        {"a status dragged to another column", [&] { tied->setStatus(OrderStatus::inProduction); }},
        {"a status without a column", [&] { held->setStatus(OrderStatus::cancelled); }},
        {"an unknown stored status (read as New)", [&] { held->setStatusRawValue(QStringLiteral("Bogus")); }},
        {"an order date moved", [&] { late->setOrderDate(at("2025-02-20T09:00:00Z")); }},
        {"the first order deleted", [&] { store->remove(OrderListing::ordersByDueDate(*store).front()); }},
        {"an insert, an edit and a delete in one turn",
         [&] {
             addOrder("H", "2025-03-01T09:00:00Z", "2025-01-01T09:00:00Z");
             // This ties with N-28 and N-29, so the place of the moved order depends on the
             // store's order.
             tied->setDueDate(at("2025-02-15T09:00:00Z"));
             store->remove(late);
         }},
        {"every due date turned around in one turn",
         [&] {
             // A copy, because the kept list may change while the due dates are being set.
             const QList<CustomerOrder*> orders = OrderListing::ordersByDueDate(*store);
             QList<QDateTime> dates;
             // Prepending reverses the dates, so the first order gets the latest one.
             for (const CustomerOrder* order : orders)
                 dates.prepend(order->dueDate());
             // The added seconds separate dates that were equal: of two orders sharing a moment,
             // the later in the list ends up one second later.
             for (qsizetype i = 0; i < orders.size(); ++i)
                 orders[i]->setDueDate(dates[i].addSecs(i));
         }},
        {"a hundred orders in one turn (sorted again whole)",
         [&] {
             // The new orders alternate between two due dates and share one order date, so the
             // full sort also has long ties to keep in the store's order.
             for (int i = 0; i < 100; ++i)
                 addOrder(QStringLiteral("M-%1").arg(i), i % 2 ? "2025-03-05T09:00:00Z" : "2025-02-10T09:00:00Z");
         },
         true},
    };
    // The count so far is the baseline, so sorts made while filling the lists do not matter.
    int sorts = index.sortCount();
    for (const auto& step : steps) {
        step.make();
        store->processPendingChanges();
        sorts += step.sortsAgain ? 1 : 0;
        expectAsFreshSort(step.change);
        // Checked after the lists were asked, so a sort put off until the first read is counted
        // too. The expected count is never reset to the actual one, so one unexpected sort also
        // fails the steps after it; look at the first failure.
        EXPECT_EQ(index.sortCount(), sorts)
            << step.change << (step.sortsAgain ? ": sorted again" : ": moved, not sorted");
    }
}

TEST_F(OrdersByDateTest, AskedWithinTheTurnOfAChangeTheListsAreCurrentToo)
{
    CustomerOrder* late = addOrder("L-1", "2025-01-09T09:00:00Z");
    addOrder("E-1", "2025-01-02T09:00:00Z");
    expectAsFreshSort("as filled");
    // A copy of a QList shares its data until one side is changed, so isSharedWith() tells a list
    // left alone from one rebuilt with equal contents.
    const QList<CustomerOrder*> kept = OrderListing::ordersByDueDate(*store);
    EXPECT_TRUE(OrderListing::ordersByDueDate(*store).isSharedWith(kept)) << "no change: the same list";

    // Asked again before the store's signals, then once more after them.
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"insert", [&] { addOrder("M-1", "2025-01-05T09:00:00Z"); }},
        {"due date moved", [&] { late->setDueDate(at("2025-01-01T09:00:00Z")); }},
        {"status changed", [&] { late->setStatus(OrderStatus::readyToShip); }},
        {"delete", [&] { store->remove(late); }},
    };
    // Each change is checked twice: the first read must already include it, and the signals that
    // follow must not apply it again, for example by listing a new order twice. The delete comes
    // last because late is gone after it.
    for (const auto& step : changes) {
        step.make();
        expectAsFreshSort(std::string(step.change) + ", before the store's signals");
        store->processPendingChanges();
        expectAsFreshSort(std::string(step.change) + ", after them");
    }
    // L-1 was deleted, which leaves the orders due on 2 and 5 January.
    EXPECT_EQ(numbers(OrderListing::ordersByDueDate(*store)), (QStringList{"E-1", "M-1"}));
}

TEST_F(OrdersByDateTest, PreparedInStepsStartsAgainAfterAChange)
{
    addOrder("B-1", "2025-01-09T09:00:00Z");
    CustomerOrder* moved = addOrder("B-2", "2025-01-05T09:00:00Z");
    ReportOrderIndex& index = ReportOrderIndex::of(*store);
    EXPECT_FALSE(OrderListing::prepareOrdersByDueDate(*store)) << "the first step only takes the orders";
    EXPECT_FALSE(index.prepareStep());
    // Changes between two steps: the sort begun before them is not the one kept.
    addOrder("B-3", "2025-01-01T09:00:00Z");
    // B-2 goes from first to last, and B-3 is new. A sort kept from before would give B-2, B-1 and
    // lack B-3.
    moved->setDueDate(at("2025-01-20T09:00:00Z"));
    // Steps are repeated until one reports true; an index that kept starting over without a change
    // would hang here.
    while (!OrderListing::prepareOrdersByDueDate(*store)) {
    }
    while (!index.prepareStep()) {
    }
    // Taken once preparation is done, so the later comparison shows that reading the lists adds no
    // sort.
    const int sorts = index.sortCount();
    expectAsFreshSort("prepared in steps");
    EXPECT_EQ(numbers(OrderListing::ordersByDueDate(*store)), (QStringList{"B-3", "B-1", "B-2"}));
    EXPECT_EQ(index.sortCount(), sorts) << "the prepared lists are the ones asked";
    EXPECT_TRUE(OrderListing::prepareOrdersByDueDate(*store)) << "current: nothing to do";
}

TEST_F(OrdersByDateTest, SortedInRunsAndMergedAsOneStableSortWouldSortThem)
{
    // Dates drawn from a few days, so equal moments fall in different runs and the store's
    // order must decide among them across merges; some orders lack a group.
    const char* days[] = {"2025-03-04T09:00:00Z", "2025-03-01T09:00:00Z", "2025-03-04T09:00:00Z",
                          "2025-03-02T09:00:00Z", "2025-02-27T09:00:00Z"};
    // The index runs 0, 2, 4, 1, 3 and repeats. Entries 0 and 2 are the same moment, so two of
    // every five orders tie, and the 41 orders share only four moments.
    for (int i = 0; i < 41; ++i) {
        CustomerOrder* order = addOrder(QStringLiteral("R-%1").arg(i), days[(i * 7) % 5]);
        // Steps of five through fourteen statuses reach each of them before any repeats.
        order->setStatus(allCases<OrderStatus>()[std::size_t(i * 5) % 14]);
    }
    // Gives -1 to 2, where -1 means no group: a status value of 4 gives -1, and 6 gives 1.
    const auto groupOf = [](const CustomerOrder& order) { return int(order.status()) % 4 - 1; };
    const QList<CustomerOrder*> expected = freshSort(&CustomerOrder::dueDate);
    // The sizes cover one order at a time, sizes that leave a short remainder (41 is 13 times 3
    // plus 2, or 5 times 8 plus 1), exactly all orders, and more than there are.
    for (const qsizetype perStep : {1, 3, 8, 41, 100}) {
        SCOPED_TRACE(perStep);
        // Made anew for each size, so no result carries over and the sort count starts from
        // nothing.
        OrdersByDate byDate(*store, &CustomerOrder::dueDate, groupOf, 3, perStep);
        while (!byDate.prepareStep()) {
        }
        EXPECT_EQ(numbers(byDate.orders()), numbers(expected));
        for (int group = 0; group < 3; ++group) {
            QList<CustomerOrder*> inGroup;
            // Filtering the sorted list keeps its order, so within a group ties must also follow
            // the store's order.
            std::copy_if(expected.begin(), expected.end(), std::back_inserter(inGroup),
                         [&](const CustomerOrder* order) { return groupOf(*order) == group; });
            EXPECT_EQ(numbers(byDate.groups()[std::size_t(group)]), numbers(inGroup)) << "group " << group;
        }
        // However many steps it took, the work counts as one sort, and reading orders() and
        // groups() must not start another.
        EXPECT_EQ(byDate.sortCount(), 1) << "the lists prepared in steps are the ones asked";
    }
}
