// What the orders screen does to the store: the duplicate's fields and number, the
// delete with its cascade, and board drops.

#include "services/orders/OrderActions.h"

#include "support/StoreFixture.h"

namespace {

class OrderActionsTest : public StoreFixture {
protected:
    // A shipped, paid order with a deposit, notes, a tracking number, a reservation and
    // two lines.
    CustomerOrder* shippedOrder()
    {
        customer = addCustomer("Ava");
        mug = addProduct("Mug");
        auto order = makeOrder("QDV-20250101-001", customer, {makeLine("Mug", mug), makeLine("Old sign")});
        order->setFulfillmentMethod(FulfillmentMethod::shipping);
        order->setStatus(OrderStatus::shipped);
        order->setPaymentStatus(PaymentStatus::paid);
        order->setProofApprovalStatus(ProofApprovalStatus::approved);
        order->setDepositAmount(Decimal(50));
        order->setCustomerNotes("Gold foil");
        order->setInternalProductionNotes("Big press");
        order->setShippingTrackingNumber("1Z999");
        order->setDiscount(Decimal(5));
        order->setSalesTaxAmount(Decimal::fromScaled(725, 2));
        order->setTotalSale(Decimal(102));
        order->setTotalCost(Decimal(40));
        order->setExpectedGrossProfit(Decimal(62));
        order->lineItems()[0]->setQuantity(3);
        order->lineItems()[0]->setPersonalization("Grandma");
        order->lineItems()[0]->setMaterialNotes("White glossy");
        order->setMaterialReservations({new InventoryReservation(QUuid::createUuid(), nullptr, "Vinyl", Decimal(2),
                                                                 at("2025-01-01T00:00:00Z"), std::nullopt)});
        return store->insert(std::move(order));
    }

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

    EXPECT_NE(copy->id(), source->id());
    EXPECT_EQ(copy->orderNumber(), "QDV-" + today(now) + "-001");
    EXPECT_EQ(copy->customer(), customer);
    EXPECT_EQ(copy->orderDate(), now);
    EXPECT_EQ(copy->dueDate(), QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
    EXPECT_EQ(copy->fulfillmentMethodRawValue(), "Pickup");
    EXPECT_EQ(copy->statusRawValue(), "New");
    EXPECT_EQ(copy->paymentStatusRawValue(), "Unpaid");
    EXPECT_EQ(copy->proofApprovalStatusRawValue(), "Not Started");
    EXPECT_EQ(copy->depositAmount(), Decimal(0));
    EXPECT_EQ(copy->customerNotes(), "");
    EXPECT_EQ(copy->internalProductionNotes(), "");
    EXPECT_EQ(copy->shippingTrackingNumber(), "");
    EXPECT_EQ(copy->discount(), Decimal(5));
    EXPECT_EQ(copy->salesTaxAmount(), Decimal::fromScaled(725, 2));
    EXPECT_EQ(copy->totalSale(), Decimal(102));
    EXPECT_EQ(copy->totalCost(), Decimal(40));
    EXPECT_EQ(copy->expectedGrossProfit(), Decimal(62));
    EXPECT_EQ(copy->remainingBalance(), copy->totalSale());
    EXPECT_TRUE(copy->materialReservations().isEmpty());

    ASSERT_EQ(copy->lineItems().size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const OrderLineItem* line = copy->lineItems()[i];
        const OrderLineItem* original = source->lineItems()[i];
        EXPECT_NE(line, original);
        EXPECT_NE(line->id(), original->id());
        EXPECT_EQ(line->product(), original->product()); // the same product, not a copy
        EXPECT_EQ(line->productNameSnapshot(), original->productNameSnapshot());
        EXPECT_EQ(line->quantity(), original->quantity());
        EXPECT_EQ(line->personalization(), original->personalization());
        EXPECT_EQ(line->materialNotes(), original->materialNotes());
        EXPECT_EQ(line->unitRetailPrice(), original->unitRetailPrice());
        EXPECT_EQ(line->unitCost(), original->unitCost());
    }
    // The source is untouched.
    EXPECT_EQ(source->customerNotes(), "Gold foil");
    EXPECT_EQ(source->lineItems().size(), 2);

    // Stored as it is, through a reopen.
    const QUuid id = copy->id();
    reopen();
    const QList<CustomerOrder*> stored =
        store->fetch<CustomerOrder>({[&](const CustomerOrder& o) { return o.id() == id; }});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.front()->lineItems().size(), 2);
    EXPECT_EQ(store->count<OrderLineItem>(), 4);
}

TEST_F(OrderActionsTest, DuplicateNumbersFollowTheStoredPrefixAndTheDay)
{
    CustomerOrder* source = shippedOrder();
    // No settings: "QDV"; two copies on one day take consecutive numbers.
    EXPECT_EQ(OrderActions::duplicate(*store, *source, now)->orderNumber(), "QDV-" + today(now) + "-001");
    EXPECT_EQ(OrderActions::duplicate(*store, *source, now)->orderNumber(), "QDV-" + today(now) + "-002");

    // A stored prefix reaches the generator as stored and comes out cleaned.
    store->insert(std::make_unique<BusinessSettings>(
        QUuid::createUuid(), "Studio", "Owner", std::nullopt, "", "", "", "", Decimal(7), Decimal(30), Decimal(15),
        Decimal(45), Decimal(40), Decimal(9000), Decimal(3000), "shop-d", MeasurementUnit::inches, std::nullopt,
        false, std::nullopt, at("2025-01-01T08:00:00Z"), at("2025-01-01T08:00:00Z")));
    store->insert(makeOrder("SHOPD-" + today(now) + "-007", nullptr));
    EXPECT_EQ(OrderActions::duplicate(*store, *source, now)->orderNumber(), "SHOPD-" + today(now) + "-008");
}

TEST_F(OrderActionsTest, DeletingAnOrderDeletesItsLinesAndReservationsOnly)
{
    CustomerOrder* doomed = shippedOrder();
    CustomerOrder* kept = store->insert(makeOrder("QDV-20250101-002", customer, {makeLine("Mug", mug)}));
    const QUuid keptID = kept->id();
    ASSERT_TRUE(store->save());
    ASSERT_EQ(store->count<OrderLineItem>(), 3);

    OrderActions::deleteOrder(*store, *doomed);
    reopen();

    EXPECT_EQ(store->count<CustomerOrder>(), 1);
    EXPECT_EQ(store->first<CustomerOrder>()->id(), keptID);
    EXPECT_EQ(store->count<OrderLineItem>(), 1);
    EXPECT_EQ(store->count<InventoryReservation>(), 0);
    EXPECT_EQ(store->count<Customer>(), 1);
    EXPECT_EQ(store->count<Product>(), 1);
}

TEST_F(OrderActionsTest, DroppedTextsNameOrdersOnlyInTheStandardUuidForm)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QString upper = a.toString(QUuid::WithoutBraces).toUpper();
    const QString lower = b.toString(QUuid::WithoutBraces).toLower();
    EXPECT_EQ(OrderActions::droppedOrderIDs({lower, "hello world", upper, a.toString(), upper + " ", ""}),
              QList<QUuid>({b, a}));
}

TEST_F(OrderActionsTest, ADropSetsTheStatusOfEveryNamedOrderAndSavesOnce)
{
    CustomerOrder* source = shippedOrder();
    CustomerOrder* other = store->insert(makeOrder("QDV-20250101-002", customer));
    ASSERT_TRUE(store->save());
    const QList<CustomerOrder*> orders = store->fetch<CustomerOrder>();

    const QStringList dropped{source->id().toString(QUuid::WithoutBraces).toUpper(), "not an id",
                              QUuid::createUuid().toString(QUuid::WithoutBraces),
                              other->id().toString(QUuid::WithoutBraces).toLower()};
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
    EXPECT_EQ(source->status(), OrderStatus::inProduction);
}
