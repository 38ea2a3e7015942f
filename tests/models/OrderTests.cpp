// The values an order and its lines derive from their stored fields.

#include "support/StoreFixture.h"

#include <ostream>
#include <vector>

namespace {

Decimal d(const char* text)
{
    // value() throws on text that does not parse, so a typing error in a table cannot turn into a
    // different amount.
    return Decimal::fromCanonicalText(text).value();
}

// An order outside any store, holding lines that the caller keeps alive.
std::unique_ptr<CustomerOrder> plainOrder(const QList<OrderLineItem*>& lines = {})
{
    const QDateTime when = QDateTime::fromString("2025-01-31T09:00:00Z", Qt::ISODate);
    // The lines are passed as plain pointers, so they must stay alive for as long as the order is
    // used.
    return std::make_unique<CustomerOrder>(QUuid::createUuid(), "QDV-1", nullptr, when, when,
                                           FulfillmentMethod::pickup, OrderStatus::new_, PaymentStatus::unpaid,
                                           Decimal(0), "", "", ProofApprovalStatus::notStarted, "", Decimal(0),
                                           Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0), lines,
                                           QList<InventoryReservation*>{});
}

struct BalanceCase {
    const char* totalSale;
    const char* deposit;
    const char* remaining;
};

void PrintTo(const BalanceCase& c, std::ostream* out)
{
    *out << c.totalSale << " less " << c.deposit;
}

class OrderBalance : public ::testing::TestWithParam<BalanceCase> { };

TEST_P(OrderBalance, IsTheUnpaidPartOfTheTotalNeverBelowZero)
{
    // The order has no lines, so the balance can depend only on the two amounts set here.
    const std::unique_ptr<CustomerOrder> order = plainOrder();
    order->setTotalSale(d(GetParam().totalSale));
    order->setDepositAmount(d(GetParam().deposit));
    EXPECT_EQ(order->remainingBalance().toString(), GetParam().remaining);
    EXPECT_FALSE(order->remainingBalance().isNegative());
}

// The balance is the total less the deposit, with zero as the floor: 100 less 120 gives 0, and so
// does a total of -15. A negative deposit is not clamped and raises the balance, so 50 less -5 is
// 55.
INSTANTIATE_TEST_SUITE_P(Cases, OrderBalance,
                         ::testing::Values(BalanceCase{"100", "30", "70"}, BalanceCase{"100", "100", "0"},
                                           BalanceCase{"100", "120", "0"}, BalanceCase{"100.01", "100", "0.01"},
                                           BalanceCase{"0", "0", "0"}, BalanceCase{"-15", "0", "0"},
                                           BalanceCase{"50", "-5", "55"},
                                           // Never rounded to cents.
                                           BalanceCase{"100.005", "0.001", "100.004"}));

struct SummaryCase {
    QStringList names;
    QString summary;
};

void PrintTo(const SummaryCase& c, std::ostream* out)
{
    *out << '[' << c.names.join('|').toStdString() << ']';
}

class OrderProductSummary : public ::testing::TestWithParam<SummaryCase> { };

TEST_P(OrderProductSummary, JoinsTheNonEmptyNamesInLineOrder)
{
    // Owns the lines while the list below holds only pointers to them. Both last until the end of
    // the test, beyond the temporary order in the final check.
    std::vector<std::unique_ptr<OrderLineItem>> owned;
    QList<OrderLineItem*> lines;
    for (const QString& name : GetParam().names) {
        owned.push_back(std::make_unique<OrderLineItem>(QUuid::createUuid(), nullptr, name, 1, "", "", Decimal(1),
                                                        Decimal(1)));
        lines << owned.back().get();
    }
    EXPECT_EQ(plainOrder(lines)->productSummary(), GetParam().summary);
}

// Only a name of length zero is skipped. Two spaces count as a name, repeated names are all kept,
// and a comma inside a name is not escaped, so the summary cannot be split back into names
// reliably.
INSTANTIATE_TEST_SUITE_P(Cases, OrderProductSummary,
                         ::testing::Values(SummaryCase{{}, "No products"},
                                           SummaryCase{{"Mug", "", "Tee"}, "Mug, Tee"},
                                           SummaryCase{{"", ""}, "No products"},
                                           SummaryCase{{"  "}, "  "},
                                           SummaryCase{{"Mug"}, "Mug"},
                                           SummaryCase{{"Tee", "Mug", "Tee"}, "Tee, Mug, Tee"},
                                           SummaryCase{{"", " Cap ", "Sign, large"}, " Cap , Sign, large"}));

TEST(OrderProductSummaryLive, FollowsLinesAddedAndRenamed)
{
    // Both lines are declared before the order, so they are destroyed after it and its pointers
    // stay valid throughout.
    OrderLineItem mug(QUuid::createUuid(), nullptr, "Mug", 1, "", "", Decimal(1), Decimal(1));
    OrderLineItem tee(QUuid::createUuid(), nullptr, "", 1, "", "", Decimal(1), Decimal(1));
    const std::unique_ptr<CustomerOrder> order = plainOrder({&mug});
    EXPECT_EQ(order->productSummary(), "Mug");
    // Replaces the whole list. The tee comes first but has an empty name, so the summary stays the
    // same.
    order->setLineItems({&tee, &mug});
    EXPECT_EQ(order->productSummary(), "Mug");
    // The rename goes through the line and the order is not told, so the summary has to be built
    // from the lines when asked for. One kept since setLineItems would still say "Mug".
    tee.setProductNameSnapshot("Tee");
    EXPECT_EQ(order->productSummary(), "Tee, Mug");
}

struct LineCase {
    const char* unitRetailPrice;
    const char* unitCost;
    std::int64_t quantity;
    const char* lineTotal;
    const char* lineCost;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.quantity << " at " << c.unitRetailPrice << " costing " << c.unitCost;
}

class OrderLineFigures : public ::testing::TestWithParam<LineCase> { };

// No rounding to cents takes place: 7 at a cost of 7.333 gives 51.331. Zero and negative
// quantities are multiplied like others, so -2 at 4.5 gives -9.
TEST_P(OrderLineFigures, AreExactProductsOfPriceAndQuantity)
{
    const LineCase& c = GetParam();
    const OrderLineItem line(QUuid::createUuid(), nullptr, "Mug", c.quantity, "", "", d(c.unitRetailPrice),
                             d(c.unitCost));
    EXPECT_EQ(line.lineTotal().toString(), c.lineTotal);
    EXPECT_EQ(line.lineCost().toString(), c.lineCost);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderLineFigures,
                         ::testing::Values(LineCase{"0.333", "0.1", 3, "0.999", "0.3"},
                                           LineCase{"12.5", "4", 0, "0", "0"},
                                           LineCase{"4.5", "1.25", -2, "-9", "-2.5"},
                                           LineCase{"19.99", "7.333", 7, "139.93", "51.331"},
                                           LineCase{"0.01", "0.005", 1000000, "10000", "5000"},
                                           LineCase{"-3", "0", 2, "-6", "0"}));

// The money totals are what the order editor wrote; the record never recomputes them.
using OrderStoredTotals = StoreFixture;

TEST_F(OrderStoredTotals, IgnoreLaterLineChanges)
{
    OrderLineItem* line = makeLine("Mug");
    CustomerOrder* order = store->insert(makeOrder("QDV-1", nullptr, {line}));
    // Nine at 99 would come to 891, far from the stored total of 100, so a recalculation could not
    // go unnoticed.
    line->setQuantity(9);
    line->setUnitRetailPrice(Decimal(99));
    order->setLineItems({line, makeLine("Tee")});
    // The figures 100, 40 and 60 are the ones makeOrder put into the order.
    EXPECT_EQ(order->totalSale(), Decimal(100));
    EXPECT_EQ(order->totalCost(), Decimal(40));
    EXPECT_EQ(order->expectedGrossProfit(), Decimal(60));
    reopen();
    // Fetched again because the earlier pointer belongs to the store as it was before reopening.
    order = store->first<CustomerOrder>();
    EXPECT_EQ(order->totalSale(), Decimal(100));
    // Shows that the new list of lines did reach the file, so the unchanged total is not just the
    // result of nothing having been saved.
    EXPECT_EQ(order->productSummary(), "Mug, Tee");
}

} // namespace
