#include "services/customers/CustomerOrderDuplicator.h"

#include "support/StoreFixture.h"

namespace {

const QTimeZone kNewYork(QByteArrayLiteral("America/New_York"));

QDateTime newYork(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kNewYork);
}

class CustomerOrderDuplicatorTest : public StoreFixture {
protected:
    // A shipped, paid, completed order with approved proof, a deposit, notes, a
    // reservation and three lines (one whose product was deleted).
    CustomerOrder* shippedSource()
    {
        customer = addCustomer("Ava");
        mug = addProduct("Mug");
        tee = addProduct("Tee");
        auto source = makeOrder("QDV-20250101-001", customer,
                                {makeLine("Mug", mug), makeLine("Tee", tee), makeLine("Old sign", nullptr)});
        source->setFulfillmentMethod(FulfillmentMethod::shipping);
        source->setShippingTrackingNumber("1Z999");
        source->setPaymentStatus(PaymentStatus::paid);
        source->setDepositAmount(Decimal(50));
        source->setStatus(OrderStatus::completed);
        source->setProofApprovalStatus(ProofApprovalStatus::approved);
        source->setCustomerNotes("Gold foil");
        source->setInternalProductionNotes("Use the big press");
        source->setDiscount(Decimal(5));
        source->setSalesTaxAmount(Decimal::fromScaled(725, 2));
        source->setTotalSale(Decimal(102));
        source->setTotalCost(Decimal(40));
        source->setExpectedGrossProfit(Decimal(62));
        source->lineItems()[0]->setQuantity(3);
        source->lineItems()[0]->setPersonalization("Grandma");
        source->lineItems()[0]->setMaterialNotes("White glossy");
        source->setMaterialReservations(
            {new InventoryReservation(QUuid::createUuid(), nullptr, "Vinyl", Decimal(2), at("2025-01-01T00:00:00Z"),
                                      std::nullopt)});
        return store->insert(std::move(source));
    }

    Customer* customer = nullptr;
    Product* mug = nullptr;
    Product* tee = nullptr;
};

} // namespace

TEST_F(CustomerOrderDuplicatorTest, CopiesLinesTotalsAndNotesWithAFreshWorkflowState)
{
    CustomerOrder* source = shippedSource();
    const QDateTime now = newYork(2025, 3, 4, 15, 30);
    CustomerOrder* copy = store->insert(
        CustomerOrderDuplicator::duplicate(*source, "qdv", {source->orderNumber()}, now, QCalendar(), kNewYork));

    EXPECT_NE(copy->id(), source->id());
    EXPECT_EQ(copy->orderNumber(), "QDV-20250304-001");
    EXPECT_EQ(copy->customer(), customer);
    EXPECT_EQ(copy->orderDate(), now);
    EXPECT_EQ(copy->dueDate(), newYork(2025, 3, 11, 15, 30));
    EXPECT_EQ(copy->fulfillmentMethodRawValue(), "Pickup");
    EXPECT_EQ(copy->statusRawValue(), "New");
    EXPECT_EQ(copy->paymentStatusRawValue(), "Unpaid");
    EXPECT_EQ(copy->proofApprovalStatusRawValue(), "Not Started");
    EXPECT_EQ(copy->depositAmount(), Decimal(0));
    EXPECT_EQ(copy->shippingTrackingNumber(), "");
    EXPECT_EQ(copy->customerNotes(), "Gold foil");
    EXPECT_EQ(copy->internalProductionNotes(), "Use the big press");
    EXPECT_EQ(copy->discount(), Decimal(5));
    EXPECT_EQ(copy->salesTaxAmount(), Decimal::fromScaled(725, 2));
    EXPECT_EQ(copy->totalSale(), Decimal(102));
    EXPECT_EQ(copy->totalCost(), Decimal(40));
    EXPECT_EQ(copy->expectedGrossProfit(), Decimal(62));
    EXPECT_EQ(copy->remainingBalance(), Decimal(102));
    EXPECT_TRUE(copy->materialReservations().isEmpty());

    ASSERT_EQ(copy->lineItems().size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        const OrderLineItem* original = source->lineItems()[i];
        const OrderLineItem* line = copy->lineItems()[i];
        EXPECT_NE(line, original);
        EXPECT_NE(line->id(), original->id());
        EXPECT_EQ(line->product(), original->product());
        EXPECT_EQ(line->productNameSnapshot(), original->productNameSnapshot());
        EXPECT_EQ(line->quantity(), original->quantity());
        EXPECT_EQ(line->personalization(), original->personalization());
        EXPECT_EQ(line->materialNotes(), original->materialNotes());
        EXPECT_EQ(line->unitRetailPrice(), original->unitRetailPrice());
        EXPECT_EQ(line->unitCost(), original->unitCost());
    }
    EXPECT_EQ(copy->lineItems()[2]->product(), nullptr);

    // The copy's lines are its own: changing one leaves the source alone.
    copy->lineItems()[0]->setQuantity(9);
    EXPECT_EQ(source->lineItems()[0]->quantity(), 3);

    // The source still counts as completed; the copy only once it is completed itself.
    EXPECT_EQ(customer->completedOrderCount(), 1);
    EXPECT_EQ(customer->totalLifetimePurchases(), Decimal(102));

    // Everything reaches the disk.
    reopen();
    EXPECT_EQ(store->count<CustomerOrder>(), 2);
    EXPECT_EQ(store->count<OrderLineItem>(), 6);
}

TEST_F(CustomerOrderDuplicatorTest, SecondCopyOnTheSameDayTakesTheNextSuffixAcrossCustomers)
{
    Customer* other = addCustomer("Other");
    const QDateTime now = newYork(2025, 3, 4, 9, 0);
    auto source = store->insert(makeOrder("QDV-20250304-004", other));
    QStringList numbers{source->orderNumber(), "ABC-20250304-009"};

    auto first = CustomerOrderDuplicator::duplicate(*source, "", numbers, now, QCalendar(), kNewYork);
    EXPECT_EQ(first->orderNumber(), "QDV-20250304-005");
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
    EXPECT_EQ(copy->totalSale(), Decimal(100));
    EXPECT_EQ(copy->expectedGrossProfit(), Decimal(60));
}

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

TEST_P(DueDate, IsSevenCalendarDaysLaterAtTheSameClockTime)
{
    EXPECT_EQ(CustomerOrderDuplicator::dueDateAfter(GetParam().now, kNewYork), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CustomerOrderDuplicator, DueDate,
    ::testing::Values(DueDateCase{"EndOfMonth", newYork(2025, 1, 31, 18, 45), newYork(2025, 2, 7, 18, 45)},
                      DueDateCase{"EndOfYear", newYork(2025, 12, 28, 8, 0), newYork(2026, 1, 4, 8, 0)},
                      // Across the spring clock change the clock time stays; the gap is 167 hours.
                      DueDateCase{"AcrossDaylightSaving", newYork(2025, 3, 5, 10, 0), newYork(2025, 3, 12, 10, 0)}),
    [](const ::testing::TestParamInfo<DueDateCase>& info) { return std::string(info.param.name); });
