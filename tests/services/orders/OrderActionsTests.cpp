// What the orders screen does to the store: the duplicate's fields and number, the
// delete with its cascade, and board drops.

#include "services/orders/OrderActions.h"

#include "support/OrderCopyChecks.h"
#include "support/StoreFixture.h"

namespace {

// Adds a ready-made shipped order and a fixed moment to the store fixture, so that expected due
// dates and order numbers can be written out.
class OrderActionsTest : public StoreFixture {
protected:
    // Fills the customer and mug members as it goes, so a test must call this before it uses
    // either of them. The order comes with three lines, which the counts in the tests below build
    // on.
    CustomerOrder* shippedOrder()
    {
        customer = addCustomer("Ava");
        mug = addProduct("Mug");
        return insertShippedOrder(*store, customer, mug, addProduct("Tee"));
    }

    // Gives the day as it stands inside an order number: 14 December 2026 becomes 20261214.
    static QString today(const QDateTime& now) { return now.toString("yyyyMMdd"); }

    Customer* customer = nullptr;
    Product* mug = nullptr;
    const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
};

} // namespace

TEST_F(OrderActionsTest, DuplicateStartsAFreshOrderWithTheSameCustomerLinesAndTotals)
{
    CustomerOrder* source = shippedOrder();
    CustomerOrder* copy = OrderActions::duplicate(*store, *source, now);

    // The copy is due seven days after the given moment, at midday whatever the time of day: from
    // 14 December at 10:30 to 21 December at 12:00.
    expectFreshCopy(*copy, *source, now, QDateTime(QDate(2026, 12, 21), QTime(12, 0)));
    EXPECT_EQ(copy->orderNumber(), "QDV-" + today(now) + "-001");
    // A copy from the order list starts without the source's notes.
    EXPECT_EQ(copy->customerNotes(), "");
    EXPECT_EQ(copy->internalProductionNotes(), "");
    // The source is untouched.
    EXPECT_EQ(source->customerNotes(), "Gold foil");
    // The copy must get lines of its own. If the source's lines were handed over, it would have
    // fewer than three left.
    EXPECT_EQ(source->lineItems().size(), 3);

    // Stored as it is, through a reopen.
    const QUuid id = copy->id();
    // The copy is looked up by its id after the reopen, so the id is taken first and the check
    // does not lean on the earlier pointer.
    reopen();
    const QList<CustomerOrder*> stored =
        store->fetch<CustomerOrder>({[&](const CustomerOrder& o) { return o.id() == id; }});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.front()->lineItems().size(), 3);
    // Three lines of the source and three of the copy.
    EXPECT_EQ(store->count<OrderLineItem>(), 6);
}

TEST_F(OrderActionsTest, DuplicateNumbersFollowTheStoredPrefixAndTheDay)
{
    CustomerOrder* source = shippedOrder();
    // No settings: "QDV"; two copies on one day take consecutive numbers.
    EXPECT_EQ(OrderActions::duplicate(*store, *source, now)->orderNumber(), "QDV-" + today(now) + "-001");
    // The first copy is already in the store when this one is numbered, so the count moves on from
    // 001 to 002.
    EXPECT_EQ(OrderActions::duplicate(*store, *source, now)->orderNumber(), "QDV-" + today(now) + "-002");

    // A stored prefix reaches the generator as stored and comes out cleaned.
    store->insert(std::make_unique<BusinessSettings>(
        QUuid::createUuid(), "Studio", "Owner", std::nullopt, "", "", "", "", Decimal(7), Decimal(30), Decimal(15),
        Decimal(45), Decimal(40), Decimal(9000), Decimal(3000), "shop-d", MeasurementUnit::inches, std::nullopt,
        false, std::nullopt, at("2025-01-01T08:00:00Z"), at("2025-01-01T08:00:00Z")));
    // "shop-d" becomes SHOPD, without its hyphen and in capitals. The highest stored number with
    // that prefix and day is 7, so the next is 008; the two QDV orders of the same day do not
    // count.
    store->insert(makeOrder("SHOPD-" + today(now) + "-007", nullptr));
    EXPECT_EQ(OrderActions::duplicate(*store, *source, now)->orderNumber(), "SHOPD-" + today(now) + "-008");
}

TEST_F(OrderActionsTest, DeletingAnOrderDeletesItsLinesAndReservationsOnly)
{
    CustomerOrder* doomed = shippedOrder();
    // This order shares the customer and the mug with the one to be deleted. A delete that reached
    // beyond its own lines and reservations would show up here.
    CustomerOrder* kept = store->insert(makeOrder("QDV-20250101-002", customer, {makeLine("Mug", mug)}));
    const QUuid keptID = kept->id();
    ASSERT_TRUE(store->save());
    // Three lines from the shipped order and one from the kept order, so a count of 1 after the
    // delete means that exactly the right three went.
    ASSERT_EQ(store->count<OrderLineItem>(), 4);

    OrderActions::deleteOrder(*store, *doomed);
    reopen();

    EXPECT_EQ(store->count<CustomerOrder>(), 1);
    EXPECT_EQ(store->first<CustomerOrder>()->id(), keptID);
    EXPECT_EQ(store->count<OrderLineItem>(), 1);
    EXPECT_EQ(store->count<InventoryReservation>(), 0);
    // The customer and both products, Mug and Tee, outlive the order that used them.
    EXPECT_EQ(store->count<Customer>(), 1);
    EXPECT_EQ(store->count<Product>(), 2);
}

TEST_F(OrderActionsTest, DroppedTextsNameOrdersOnlyInTheStandardUuidForm)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QString upper = a.toString(QUuid::WithoutBraces).toUpper();
    const QString lower = b.toString(QUuid::WithoutBraces).toLower();
    // Letter case does not matter, but braces or a trailing blank make a text invalid. The result
    // follows the order of the drop, so b comes before a.
    EXPECT_EQ(OrderActions::droppedOrderIDs({lower, "hello world", upper, a.toString(), upper + " ", ""}),
              QList<QUuid>({b, a}));
}

TEST_F(OrderActionsTest, ADropSetsTheStatusOfEveryNamedOrderAndSavesOnce)
{
    CustomerOrder* source = shippedOrder();
    CustomerOrder* other = store->insert(makeOrder("QDV-20250101-002", customer));
    ASSERT_TRUE(store->save());
    const QList<CustomerOrder*> orders = store->fetch<CustomerOrder>();

    // Two real orders are mixed with a text that is no id and a valid id that no order has.
    // Neither of those may stop the other two from moving.
    const QStringList dropped{source->id().toString(QUuid::WithoutBraces).toUpper(), "not an id",
                              QUuid::createUuid().toString(QUuid::WithoutBraces),
                              other->id().toString(QUuid::WithoutBraces).toLower()};
    // The move saves by itself: true is returned and nothing is left pending afterwards.
    EXPECT_TRUE(OrderActions::move(*store, orders, dropped, OrderStatus::inProduction));
    EXPECT_FALSE(store->hasChanges());
    EXPECT_EQ(source->statusRawValue(), "In Production");
    EXPECT_EQ(other->statusRawValue(), "In Production");
    // Nothing else moves with the status.
    EXPECT_EQ(source->paymentStatus(), PaymentStatus::paid);
    EXPECT_EQ(source->proofApprovalStatus(), ProofApprovalStatus::approved);
    EXPECT_EQ(source->totalSale(), Decimal(102));

    // A drop that names nothing still saves what is pending.
    customer->setName("Ava Lane");
    EXPECT_TRUE(OrderActions::move(*store, orders, {"plain words"}, OrderStatus::new_));
    EXPECT_FALSE(store->hasChanges());
    // The order keeps its status from the first drop, since "plain words" names no order to move
    // to the new one.
    EXPECT_EQ(source->status(), OrderStatus::inProduction);
}
