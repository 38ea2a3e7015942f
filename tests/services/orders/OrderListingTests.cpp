// What the orders screen lists: the search over five texts, the five stable sorts and
// the production board's columns.

#include "services/orders/OrderListing.h"

#include "support/StoreFixture.h"

#include <functional>

namespace {

// Checks the order listing against a live store. Each test inserts orders through addOrder, then
// sets statuses, payments or totals on the returned objects. Where a list is filtered or sorted,
// queried() fetches the orders afresh by due date, visibleOrders works on that list, and numbers()
// reduces the result to order numbers, so an expectation checks both membership and sequence. The
// board and longest-number tests also ask through the store itself, before and after orders change
// or are removed.
class OrderListingTest : public StoreFixture {
protected:
    CustomerOrder* addOrder(const QString& number, Customer* customer, const char* due,
                            const QList<OrderLineItem*>& lines = {})
    {
        // The order enters the store before its due date is set. The pointer returned is the
        // stored object, so later setters in a test change what the next fetch sees.
        CustomerOrder* order = store->insert(makeOrder(number, customer, lines));
        order->setDueDate(at(due));
        return order;
    }

    QList<CustomerOrder*> queried() const { return OrderListing::byDueDate(store->fetch<CustomerOrder>()); }
};

} // namespace

TEST_F(OrderListingTest, SearchLooksInFiveTextsAsTypedIgnoringCase)
{
    // The expected lists follow due order, so these dates rise in the order the rows are named.
    // Being paid keeps this order out of the "unpaid" search, since "Paid" does not contain
    // "unpaid".
    CustomerOrder* ava = addOrder("SHOP-1", addCustomer("Ava Lane"), "2025-03-01T09:00:00Z", {makeLine("Mug")});
    ava->setPaymentStatus(PaymentStatus::paid);
    // Having neither customer nor lines, this order tells the two placeholder texts apart: "no
    // products" finds it, while "No customer" finds nothing.
    CustomerOrder* bare = addOrder("SHOP-2", nullptr, "2025-03-02T09:00:00Z");
    bare->setStatus(OrderStatus::onHold);
    bare->setPaymentStatus(PaymentStatus::refunded);
    CustomerOrder* ben = addOrder("shop-3", addCustomer("Ben"), "2025-03-03T09:00:00Z", {makeLine("Tee")});
    ben->setStatus(OrderStatus::inProduction);
    CustomerOrder* odd = addOrder("X9", addCustomer("Cy"), "2025-03-04T09:00:00Z", {makeLine("Sign")});
    odd->setStatusRawValue("Bogus");      // reads as New
    odd->setPaymentStatusRawValue("???"); // reads as Unpaid
    // Without a status other than New, this order would also turn up in the "new" search, which is
    // meant to find X9 through its unreadable status. The pair below is approved for the same
    // reason.
    ava->setStatus(OrderStatus::approved);
    // The unnamed middle line must leave no gap in the summary. It reads "Bowl, Plate", which
    // contains "bowl, p"; an extra separator for the blank name would break that match.
    CustomerOrder* pair =
        addOrder("Y1", nullptr, "2025-03-05T09:00:00Z", {makeLine("Bowl"), makeLine(""), makeLine("Plate")});
    pair->setStatus(OrderStatus::approved);
    pair->setPaymentStatus(PaymentStatus::paid);

    const struct {
        const char* search;
        QStringList expected;
    } cases[] = {
        {"", {"SHOP-1", "SHOP-2", "shop-3", "X9", "Y1"}},
        {"bowl, p", {"Y1"}},                                       // across two names of the summary
        {"l,", {"Y1"}},
        {"shop-", {"SHOP-1", "SHOP-2", "shop-3"}},                 // number, any case
        {"ava l", {"SHOP-1"}},                                     // customer name
        {"tEE", {"shop-3"}},                                       // product summary
        {"no products", {"SHOP-2"}},                               // the summary's own text
        {"No customer", {}},                                       // shown, never searched
        {"on hold", {"SHOP-2"}},                                   // status title
        {"new", {"X9"}},                                           // unknown status reads as New
        {"unpaid", {"shop-3", "X9"}},                              // payment, unknown reads as Unpaid
        {" ", {"SHOP-1", "SHOP-2", "shop-3"}},                     // not trimmed: a blank somewhere
        {" shop", {}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(numbers(OrderListing::visibleOrders(queried(), test.search, OrderSortOption::dueDate)),
                  test.expected)
            << test.search;
    }
}

TEST_F(OrderListingTest, EverySortIsStableOverTheDueDateOrder)
{
    // Store order differs from due order, so the due-date query order is what ties keep.
    CustomerOrder* fourth = addOrder("b-1", addCustomer("alice"), "2025-01-04T09:00:00Z");
    CustomerOrder* first = addOrder("B-2", addCustomer("bob"), "2025-01-01T09:00:00Z");
    CustomerOrder* third = addOrder("A-3", addCustomer("Alice"), "2025-01-03T09:00:00Z");
    CustomerOrder* second = addOrder("a-1", nullptr, "2025-01-02T09:00:00Z");
    first->setStatus(OrderStatus::cancelled);
    second->setStatus(OrderStatus::approved);
    third->setStatus(OrderStatus::awaitingCustomerApproval);
    fourth->setStatus(OrderStatus::completed);
    for (CustomerOrder* order : {first, second, fourth})
        order->setTotalSale(Decimal(50));
    // This is 100.01 against 50 for the other three. A-3 therefore leads the total sort, and the
    // tied rest stay in due order: B-2 (1st), a-1 (2nd), b-1 (4th).
    third->setTotalSale(Decimal::fromScaled(10001, 2));

    const struct {
        OrderSortOption option;
        QStringList expected;
    } cases[] = {
        {OrderSortOption::dueDate, {"B-2", "a-1", "A-3", "b-1"}},
        {OrderSortOption::orderNumber, {"a-1", "A-3", "b-1", "B-2"}},
        {OrderSortOption::customer, {"a-1", "A-3", "b-1", "B-2"}}, // no customer first; Alice/alice tie
        {OrderSortOption::status, {"a-1", "A-3", "B-2", "b-1"}},   // Approved, Awaiting, Cancelled, Completed
        {OrderSortOption::total, {"A-3", "B-2", "a-1", "b-1"}},    // largest first, ties by due date
    };
    // The customer case shows the tie rule: Alice and alice compare equal, so A-3, due on the 3rd,
    // precedes b-1, due on the 4th, although b-1 was inserted first.
    for (const auto& test : cases) {
        EXPECT_EQ(numbers(OrderListing::visibleOrders(queried(), QString(), test.option)), test.expected)
            << rawValue(test.option).toStdString();
    }
}

TEST_F(OrderListingTest, KeptBoardColumnsFollowStatusChanges)
{
    CustomerOrder* first = addOrder("A-1", nullptr, "2025-01-01T09:00:00Z");
    CustomerOrder* second = addOrder("A-2", nullptr, "2025-01-02T09:00:00Z");
    // Both lambdas query again at each call, so every comparison sets the store's current answer
    // beside columns grouped from a new fetch.
    const auto asKept = [&] {
        return OrderListing::boardColumns(*store, OrderListing::ordersByDueDate(*store));
    };
    const auto fresh = [&] { return OrderListing::boardColumns(queried()); };
    EXPECT_EQ(asKept(), fresh());
    // No processPendingChanges comes between the change and the question, so the columns asked for
    // above must already be out of date here.
    second->setStatus(OrderStatus::inProduction);
    EXPECT_EQ(asKept(), fresh()) << "a status changed in this turn";
    store->remove(first);
    EXPECT_EQ(asKept(), fresh()) << "an order deleted";
    // Another list (a search's) is grouped as given.
    const QList<CustomerOrder*> searched{second};
    EXPECT_EQ(OrderListing::boardColumns(*store, searched), OrderListing::boardColumns(searched));
}

TEST_F(OrderListingTest, StatusSortIsAlphabeticalNotWorkflow)
{
    // Inserting in reverse declaration order with one shared due date means neither insertion nor
    // date can produce the expected sequence. Each order's number is its status title, so the
    // result reads as the sorted titles. "Ready for Pickup" precedes "Ready to Cut" because f
    // sorts before t.
    const std::vector<OrderStatus> statuses = allCases<OrderStatus>();
    for (auto status = statuses.rbegin(); status != statuses.rend(); ++status)
        addOrder(rawValue(*status), nullptr, "2025-01-01T09:00:00Z")->setStatus(*status);
    EXPECT_EQ(numbers(OrderListing::visibleOrders(queried(), QString(), OrderSortOption::status)),
              QStringList({"Approved", "Awaiting Customer Approval", "Cancelled", "Completed", "Design Needed",
                           "In Production", "New", "On Hold", "Proof Ready", "Quality Check", "Ready for Pickup",
                           "Ready to Cut", "Ready to Ship", "Shipped"}));
}

TEST_F(OrderListingTest, SortOptionTitlesAreTheOnlyRawValues)
{
    // Lookup is exact, including case: "Total" is found, "total" is not, and an unknown title
    // gives nullopt instead of a default option.
    EXPECT_EQ(fromRawValue<OrderSortOption>("Due Date"), OrderSortOption::dueDate);
    EXPECT_EQ(fromRawValue<OrderSortOption>("Total"), OrderSortOption::total);
    EXPECT_EQ(fromRawValue<OrderSortOption>("total"), std::nullopt);
    EXPECT_EQ(fromRawValue<OrderSortOption>("Order"), std::nullopt);
}

TEST_F(OrderListingTest, BoardHasThirteenColumnsWithoutCancelledInTheGivenOrder)
{
    QStringList titles;
    for (OrderStatus status : OrderListing::boardStatuses())
        titles.append(rawValue(status));
    EXPECT_EQ(titles, QStringList({"New", "Design Needed", "Proof Ready", "Awaiting Customer Approval", "Approved",
                                   "Ready to Cut", "In Production", "Quality Check", "Ready for Pickup",
                                   "Ready to Ship", "Shipped", "Completed", "On Hold"}));

    // By due date SMALL would come first, so BIG leading its column shows that grouping kept the
    // total order. SMALL and ODD have no total set and tie, which leaves them by date.
    CustomerOrder* big = addOrder("BIG", nullptr, "2025-01-02T09:00:00Z");
    big->setTotalSale(Decimal(900));
    addOrder("SMALL", nullptr, "2025-01-01T09:00:00Z");
    // An unknown status reads as New, so this order lands in the first column instead of dropping
    // off the board.
    addOrder("ODD", nullptr, "2025-01-03T09:00:00Z")->setStatusRawValue("Shipping soon");
    addOrder("GONE", nullptr, "2025-01-01T09:00:00Z")->setStatus(OrderStatus::cancelled);
    addOrder("HELD", nullptr, "2025-01-01T09:00:00Z")->setStatus(OrderStatus::onHold);

    const auto columns =
        OrderListing::boardColumns(OrderListing::visibleOrders(queried(), QString(), OrderSortOption::total));
    // Columns line up with boardStatuses by position: index 0 is New and index 12, the last of
    // thirteen, is On Hold.
    EXPECT_EQ(numbers(columns[0]), QStringList({"BIG", "SMALL", "ODD"})); // the sort holds in a column
    EXPECT_EQ(numbers(columns[12]), QStringList({"HELD"}));
    qsizetype shown = 0;
    for (const auto& column : columns)
        shown += column.size();
    EXPECT_EQ(shown, 4); // the cancelled order is in no column
}

TEST_F(OrderListingTest, TheLongestOrderNumberFollowsTheOrders)
{
    // An empty store gives an empty string. Qt treats null and empty strings as equal, so this
    // does not tell the two apart.
    EXPECT_EQ(OrderListing::longestOrderNumber(*store), QString());
    addOrder("A-1", nullptr, "2025-01-01T09:00:00Z");
    CustomerOrder* usual = addOrder("QDV-20250101-001", nullptr, "2025-01-02T09:00:00Z");
    addOrder("QDV-20250101-002", nullptr, "2025-01-03T09:00:00Z");
    EXPECT_EQ(OrderListing::longestOrderNumber(*store), "QDV-20250101-001") << "the first of the longest";
    // Announces the setup orders first, so that each step below starts with no changes pending.
    store->processPendingChanges();

    // The lambdas capture this by reference. The first step fills it and the third removes that
    // order, so the steps depend on running in the listed order.
    CustomerOrder* longer = nullptr;
    const struct {
        const char* change;
        std::function<void()> make;
        const char* longest;
    } steps[] = {
        {"a longer one added",
         [&] { longer = addOrder("WINTERMARKET-20250101-1042", nullptr, "2025-01-04T09:00:00Z"); },
         "WINTERMARKET-20250101-1042"},
        {"a shorter one added", [&] { addOrder("B-2", nullptr, "2025-01-05T09:00:00Z"); },
         "WINTERMARKET-20250101-1042"},
        {"the longest deleted", [&] { store->remove(longer); }, "QDV-20250101-001"},
        {"the next longest deleted", [&] { store->remove(usual); }, "QDV-20250101-002"},
    };
    // Each step asks twice, before and after its change is announced, and both answers must agree.
    // The longest goes from 16 characters to 26, stays there when B-2 arrives, then falls back to
    // the two 16-character numbers in turn.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        EXPECT_EQ(OrderListing::longestOrderNumber(*store), step.longest) << "asked within the turn";
        store->processPendingChanges();
        EXPECT_EQ(OrderListing::longestOrderNumber(*store), step.longest) << "once announced";
    }
}
