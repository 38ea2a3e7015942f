// The figures a customer derives from its orders.

#include "support/StoreFixture.h"

namespace {

// Amounts come from text because values such as 0.1 have no exact double.
Decimal d(const char* text)
{
    return Decimal::fromCanonicalText(text).value();
}

// Customers, orders and the store come from the base fixture. This class adds a way to store
// orders whose status texts match no known case.
class CustomerFigures : public StoreFixture {
protected:
    // An order of the customer with the given stored texts, total and order date.
    CustomerOrder* addOrder(Customer* customer, const QString& status, const QString& payment, const char* total,
                            const char* orderDate)
    {
        // Counting up gives each order its own number: QDV-1, QDV-2 and so on.
        std::unique_ptr<CustomerOrder> order = makeOrder(QString("QDV-%1").arg(++m_numbers), customer);
        // The raw setters take any text, which the typed ones could not, and the tests for
        // unrecognised texts need that.
        order->setStatusRawValue(status);
        order->setPaymentStatusRawValue(payment);
        order->setTotalSale(d(total));
        order->setOrderDate(at(orderDate));
        // The order is complete before ownership passes to the store. The returned pointer lets a
        // test change it later.
        return store->insert(std::move(order));
    }

    // GoogleTest builds a new fixture for each test, so the numbering restarts with each one.
    int m_numbers = 0;
};

TEST_F(CustomerFigures, ACustomerWithoutOrdersHasNone)
{
    const Customer* ada = addCustomer("Ada");
    // Without orders the sum is zero, but the date is empty, as there is no date to give.
    EXPECT_EQ(ada->totalLifetimePurchases(), Decimal(0));
    EXPECT_EQ(ada->completedOrderCount(), 0);
    EXPECT_EQ(ada->mostRecentOrderDate(), std::nullopt);
}

TEST_F(CustomerFigures, OnlyCompletedUnrefundedOrdersAddToPurchasesButEveryOrderDates)
{
    Customer* ada = addCustomer("Ada");
    addOrder(ada, "Completed", "Paid", "100", "2025-01-10T09:00:00Z");
    // The latest order is cancelled, unpaid and not the last one added.
    addOrder(ada, "Cancelled", "Unpaid", "55", "2025-06-30T18:45:00.250Z");
    // A refunded order still counts as completed but adds no money. That is why the count below is
    // 2 while the sum is 100.
    addOrder(ada, "Completed", "Refunded", "40", "2025-02-10T09:00:00Z");
    addOrder(ada, "Shipped", "Paid", "70", "2025-06-01T09:00:00Z");

    // The same checks run on the live customer and again on the one loaded after reopening, which
    // is fetched anew.
    const auto check = [](const Customer& c) {
        EXPECT_EQ(c.totalLifetimePurchases(), Decimal(100));
        EXPECT_EQ(c.completedOrderCount(), 2);
        EXPECT_EQ(c.mostRecentOrderDate(), std::optional<QDateTime>(at("2025-06-30T18:45:00.250Z")));
    };
    check(*ada);
    reopen();
    check(*store->first<Customer>());
}

TEST_F(CustomerFigures, EveryStatusAndPaymentCombination)
{
    Customer* ada = addCustomer("Ada");
    // One order is changed for each pair, so the figures must be worked out afresh on every read.
    CustomerOrder* order = addOrder(ada, "New", "Unpaid", "25.5", "2025-01-10T09:00:00Z");
    for (OrderStatus status : allCases<OrderStatus>()) {
        for (PaymentStatus payment : allCases<PaymentStatus>()) {
            order->setStatus(status);
            order->setPaymentStatus(payment);
            // The count depends on the status alone. The sum also needs a payment status other
            // than refunded, and the date depends on neither.
            const bool completed = status == OrderStatus::completed;
            const bool counts = completed && payment != PaymentStatus::refunded;
            // Names the status and payment in any failure, since all pairs share the same lines.
            SCOPED_TRACE(rawValue(status).toStdString() + " / " + rawValue(payment).toStdString());
            EXPECT_EQ(ada->totalLifetimePurchases(), counts ? d("25.5") : Decimal(0));
            EXPECT_EQ(ada->completedOrderCount(), completed ? 1 : 0);
            EXPECT_EQ(ada->mostRecentOrderDate(), std::optional<QDateTime>(at("2025-01-10T09:00:00Z")));
        }
    }
}

TEST_F(CustomerFigures, UnrecognisedTextsCountAsUnpaidAndNew)
{
    Customer* ada = addCustomer("Ada");
    addOrder(ada, "Completed", "Store Credit", "30", "2025-01-10T09:00:00Z");  // counts as Unpaid: summed
    addOrder(ada, "Completed", "refunded", "7", "2025-01-11T09:00:00Z");       // not Refunded: summed
    addOrder(ada, "completed", "Paid", "500", "2025-01-12T09:00:00Z");         // counts as New: ignored
    addOrder(ada, "Completed ", "Paid", "900", "2025-01-13T09:00:00Z");        // counts as New: ignored
    // 30 + 7 = 37. The 500 and 900 are left out because "completed" and "Completed " are not the
    // exact status text.
    EXPECT_EQ(ada->totalLifetimePurchases(), Decimal(37));
    EXPECT_EQ(ada->completedOrderCount(), 2);
}

TEST_F(CustomerFigures, PurchasesAreSummedExactly)
{
    Customer* ada = addCustomer("Ada");
    addOrder(ada, "Completed", "Paid", "0.1", "2025-01-10T09:00:00Z");
    addOrder(ada, "Completed", "Paid", "0.2", "2025-01-11T09:00:00Z");
    addOrder(ada, "Completed", "Deposit Paid", "100.005", "2025-01-12T09:00:00Z");
    // 0.1 + 0.2 + 100.005 is exactly 100.305, where doubles already give 0.30000000000000004 for
    // the first two. The order with only its deposit paid is summed in full.
    EXPECT_EQ(ada->totalLifetimePurchases().toString(), "100.305");
}

TEST_F(CustomerFigures, FiguresFollowTheCurrentOrders)
{
    Customer* ada = addCustomer("Ada");
    Customer* bea = addCustomer("Bea");
    CustomerOrder* order = addOrder(ada, "Shipped", "Paid", "80", "2025-03-01T09:00:00Z");
    EXPECT_EQ(ada->completedOrderCount(), 0);

    // No save or refresh is needed between this change and the figures that reflect it.
    order->setStatus(OrderStatus::completed);
    EXPECT_EQ(ada->totalLifetimePurchases(), Decimal(80));
    EXPECT_EQ(ada->completedOrderCount(), 1);

    // Moving the order updates both sides at once: Ada falls back to no purchases and no date, and
    // Bea gains the 80 and its date.
    order->setCustomer(bea);
    EXPECT_EQ(ada->totalLifetimePurchases(), Decimal(0));
    EXPECT_EQ(ada->mostRecentOrderDate(), std::nullopt);
    EXPECT_EQ(bea->totalLifetimePurchases(), Decimal(80));
    EXPECT_EQ(bea->mostRecentOrderDate(), std::optional<QDateTime>(at("2025-03-01T09:00:00Z")));

    // The order pointer is not used after this. Bea's figures return to those of a customer
    // without orders.
    store->remove(order);
    EXPECT_EQ(bea->totalLifetimePurchases(), Decimal(0));
    EXPECT_EQ(bea->completedOrderCount(), 0);
    EXPECT_EQ(bea->mostRecentOrderDate(), std::nullopt);
}

} // namespace
