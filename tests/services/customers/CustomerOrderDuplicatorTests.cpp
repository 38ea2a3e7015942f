/*
 * Checks how an order is copied under a new number, with its lines and notes but a workflow state
 * and due date of its own. duplicate() is given the source, a number prefix, the numbers already
 * in use, the moment, a calendar and a time zone, and returns an order that the test itself
 * inserts into the store. Because moment and zone are arguments, the expected dates can be fixed
 * New York times. The due date rule is also tested alone through dueDateAfter().
 */
#include "services/customers/CustomerOrderDuplicator.h"

#include "support/OrderCopyChecks.h"
#include "support/StoreFixture.h"

namespace {

// Named here rather than taken from the machine, so the expected days hold wherever the tests run.
const QTimeZone kNewYork(QByteArrayLiteral("America/New_York"));

QDateTime newYork(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kNewYork);
}

class CustomerOrderDuplicatorTest : public StoreFixture {
protected:
    // Also sets the customer member, so a test can read the customer's totals only after calling
    // this.
    CustomerOrder* shippedSource()
    {
        customer = addCustomer("Ava");
        return insertShippedOrder(*store, customer, addProduct("Mug"), addProduct("Tee"));
    }

    Customer* customer = nullptr;
};

} // namespace

TEST_F(CustomerOrderDuplicatorTest, CopiesLinesTotalsAndNotesWithAFreshWorkflowState)
{
    CustomerOrder* source = shippedSource();
    const QDateTime now = newYork(2025, 3, 4, 15, 30);
    CustomerOrder* copy = store->insert(
        CustomerOrderDuplicator::duplicate(*source, "qdv", {source->orderNumber()}, now, QCalendar(), kNewYork));

    // Due at noon whatever the time of copying: 15:30 on 4 March becomes 12:00 on 11 March.
    expectFreshCopy(*copy, *source, now, newYork(2025, 3, 11, 12, 0));
    EXPECT_EQ(copy->orderNumber(), "QDV-20250304-001");
    // Notes go with a copy made for the customer.
    EXPECT_EQ(copy->customerNotes(), "Gold foil");
    EXPECT_EQ(copy->internalProductionNotes(), "Use the big press");
    EXPECT_EQ(copy->lineItems()[2]->product(), nullptr);

    // The copy's lines are its own: changing one leaves the source alone.
    copy->lineItems()[0]->setQuantity(9);
    EXPECT_EQ(source->lineItems()[0]->quantity(), 3);

    // The source still counts as completed; the copy only once it is completed itself.
    EXPECT_EQ(customer->completedOrderCount(), 1);
    // Had the copy taken over the completed state, the count above would be 2 and its total would
    // be added to this sum.
    EXPECT_EQ(customer->totalLifetimePurchases(), Decimal(102));

    // Everything reaches the disk.
    reopen();
    EXPECT_EQ(store->count<CustomerOrder>(), 2);
    // Two orders with three lines each.
    EXPECT_EQ(store->count<OrderLineItem>(), 6);
}

TEST_F(CustomerOrderDuplicatorTest, SecondCopyOnTheSameDayTakesTheNextSuffixAcrossCustomers)
{
    Customer* other = addCustomer("Other");
    const QDateTime now = newYork(2025, 3, 4, 9, 0);
    auto source = store->insert(makeOrder("QDV-20250304-004", other));
    // Only numbers with the same prefix count: 004 leads to 005, and the 009 under ABC does not
    // lift it to 010.
    QStringList numbers{source->orderNumber(), "ABC-20250304-009"};

    auto first = CustomerOrderDuplicator::duplicate(*source, "", numbers, now, QCalendar(), kNewYork);
    EXPECT_EQ(first->orderNumber(), "QDV-20250304-005");
    // The first copy is not in the store yet. This list is how the second call learns that 005 is
    // taken.
    numbers.append(first->orderNumber());
    auto second = CustomerOrderDuplicator::duplicate(*source, "", numbers, now, QCalendar(), kNewYork);
    EXPECT_EQ(second->orderNumber(), "QDV-20250304-006");
    store->insert(std::move(first));
    store->insert(std::move(second));
}

TEST_F(CustomerOrderDuplicatorTest, SourceWithoutLinesKeepsItsStoredTotals)
{
    Customer* owner = addCustomer("Ava");
    CustomerOrder* source = store->insert(makeOrder("QDV-1", owner));
    CustomerOrder* copy = store->insert(
        CustomerOrderDuplicator::duplicate(*source, "QDV", {}, newYork(2025, 3, 4, 9, 0), QCalendar(), kNewYork));
    EXPECT_TRUE(copy->lineItems().isEmpty());
    // A sum over no lines would be zero, so 100 and 60 have to come from the source's stored
    // amounts.
    EXPECT_EQ(copy->totalSale(), Decimal(100));
    EXPECT_EQ(copy->expectedGrossProfit(), Decimal(60));
}

// The name also becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores.
struct DueDateCase {
    const char* name;
    QDateTime now;
    QDateTime expected;
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const DueDateCase& c, std::ostream* os)
{
    *os << c.name;
}


class DueDate : public ::testing::TestWithParam<DueDateCase> {};

// Days are counted, not hours. The week from 5 to 12 March 2025 is an hour short because the
// clocks go forward on 9 March, yet the result is still noon.
TEST_P(DueDate, IsTheDaySevenCalendarDaysLaterAtMidday)
{
    EXPECT_EQ(CustomerOrderDuplicator::dueDateAfter(GetParam().now, kNewYork), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CustomerOrderDuplicator, DueDate,
    ::testing::Values(DueDateCase{"EndOfMonth", newYork(2025, 1, 31, 18, 45), newYork(2025, 2, 7, 12, 0)},
                      DueDateCase{"EndOfYear", newYork(2025, 12, 28, 8, 0), newYork(2026, 1, 4, 12, 0)},
                      DueDateCase{"JustAfterMidnight", newYork(2025, 12, 28, 0, 27), newYork(2026, 1, 4, 12, 0)},
                      // The day is counted in New York: late in the evening there is the next day in UTC.
                      DueDateCase{"LateInTheEvening", newYork(2025, 12, 28, 23, 50), newYork(2026, 1, 4, 12, 0)},
                      DueDateCase{"AcrossDaylightSaving", newYork(2025, 3, 5, 10, 0), newYork(2025, 3, 12, 12, 0)}),
    [](const ::testing::TestParamInfo<DueDateCase>& info) { return std::string(info.param.name); });
