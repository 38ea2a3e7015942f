// The rate each stored order was priced at, found again from its figures, and the
// store upgrade that gives every order of an earlier store its rate without moving
// any of its figures.

#include "services/orders/OrderEditorDraft.h"
#include "models/OrderTaxRates.h"

#include "support/StoreFaults.h"
#include "support/StoreFixture.h"

#include <QFile>

namespace {

Decimal d(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// One line of `price` (quantity 1), the discount as applied and the tax charged.
StoredOrderPricing pricing(const char* price, const char* tax, const char* discount = "0")
{
    return {d(price), d(discount), d(tax)};
}

struct RecoveryCase {
    const char* name;
    std::vector<StoredOrderPricing> orders;
    const char* currentRate;
    std::vector<const char*> expected;
    bool everyTaxGivenAgain = true; // false when some order's tax no rate gives
};

void PrintTo(const RecoveryCase& c, std::ostream* out)
{
    *out << c.name;
}

class OrderTaxRateRecovery : public ::testing::TestWithParam<RecoveryCase> { };

TEST_P(OrderTaxRateRecovery, FindsARateThatGivesEachStoredTaxAgain)
{
    const RecoveryCase& c = GetParam();
    const std::vector<Decimal> rates = OrderTaxRates::ratesPricedAt(c.orders, d(c.currentRate));
    ASSERT_EQ(rates.size(), c.expected.size());
    for (std::size_t i = 0; i < rates.size(); ++i) {
        EXPECT_EQ(rates[i].toString(), c.expected[i]) << "order " << i;
        if (c.everyTaxGivenAgain) {
            EXPECT_TRUE(OrderTaxRates::reproducesTax(c.orders[i], rates[i])) << "order " << i;
        }
    }
}

// Eight rates, each charged on three orders, and 8.25 % on two: 8.25 % is not among the
// common rates tried, so a small order it would fit takes its own rate (the same tax).
RecoveryCase onlyTheMostCommonRatesAreTried()
{
    RecoveryCase c{"only the most common rates are tried", {}, "10", {}};
    for (const char* rate : {"1", "2", "3", "4", "5", "6", "7", "9"}) {
        for (int i = 0; i < 3; ++i) {
            c.orders.push_back(pricing("100", rate));
            c.expected.push_back(rate);
        }
    }
    for (int i = 0; i < 2; ++i) {
        c.orders.push_back(pricing("85.38", "7.04"));
        c.expected.push_back("8.25");
    }
    c.orders.push_back(pricing("5", "0.41"));
    c.expected.push_back("8.2");
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderTaxRateRecovery,
    ::testing::Values(
        // 85.38 at 8.25 % is 7.04 of tax.
        RecoveryCase{"the business's rate where it gives the stored tax", {pricing("85.38", "7.04")}, "8.25", {"8.25"}},
        RecoveryCase{"the rate the figures imply once the business's rate rose", {pricing("85.38", "7.04")}, "10",
                     {"8.25"}},
        RecoveryCase{"orders priced after the rise keep it", {pricing("85.38", "8.54"), pricing("85.38", "7.04")}, "10",
                     {"10", "8.25"}},
        // 0.41 on 5.00 is 8.2 % as well as 8.25 %: alone the fewest places win, beside
        // others the rate they were charged.
        RecoveryCase{"a small order alone", {pricing("5", "0.41")}, "10", {"8.2"}},
        RecoveryCase{"a small order beside others",
                     {pricing("5", "0.41"), pricing("85.38", "7.04"), pricing("40", "3.3")}, "10",
                     {"8.25", "8.25", "8.25"}},
        RecoveryCase{"a whole rate", {pricing("100", "8")}, "10", {"8"}},
        RecoveryCase{"an untaxed order", {pricing("85.38", "0")}, "8.25", {"0"}},
        RecoveryCase{"no settings yet", {pricing("85.38", "7.04")}, "0", {"8.25"}},
        // 1,234,567.89 at 8.875 %: 109,567.90.
        RecoveryCase{"a large order and a rate of three places", {pricing("1234567.89", "109567.9")}, "10", {"8.875"}},
        RecoveryCase{"nothing taxable: the business's rate", {pricing("10", "0", "10")}, "10", {"10"}},
        RecoveryCase{"tax charged on nothing taxable: no rate gives it", {pricing("10", "3", "10")}, "10", {"10"},
                     false},
        RecoveryCase{"no lines at all", {StoredOrderPricing{}}, "6", {"6"}}, onlyTheMostCommonRatesAreTried()));

// A store of the version before orders kept their rate.
class OrderTaxRateUpgrade : public StoreFixture {
protected:
    CustomerOrder* addPricedOrder(const QString& number, Customer* customer, const char* price, std::int64_t quantity,
                                  const char* discount, const char* tax, const char* total)
    {
        auto order = makeOrder(number, customer,
                               {new OrderLineItem(QUuid::createUuid(), nullptr, "Tee", quantity, "", "", d(price),
                                                  d("4"))});
        order->setDiscount(d(discount));
        order->setSalesTaxAmount(d(tax));
        order->setTotalSale(d(total));
        order->setDepositAmount(d(total));
        order->setPaymentStatus(PaymentStatus::paid);
        return store->insert(std::move(order));
    }

    // Every money field of every order, as the file holds it.
    QString moneyOnFile(const QString& path) const
    {
        return textOnFile(path, "SELECT group_concat(orderNumber || ' ' || discount || ' ' || salesTaxAmount || ' ' || "
                                "totalSale || ' ' || totalCost || ' ' || expectedGrossProfit || ' ' || depositAmount, "
                                "'; ') FROM (SELECT * FROM CustomerOrder ORDER BY orderNumber)");
    }
};

} // namespace

TEST_F(OrderTaxRateUpgrade, EveryOrderGetsTheRateItWasPricedAtAndKeepsItsFigures)
{
    for (const char* fromVersion : {"8", "0"}) {
        SCOPED_TRACE(fromVersion);
        store.reset();
        for (const char* file : {"", "-wal", "-shm", ".before-upgrade"})
            QFile::remove(storePath() + file);
        open();
        const QDateTime created = at("2025-01-01T00:00:00Z");
        // The business rate was 8.25 % and is 10 % now.
        store->insert(std::make_unique<BusinessSettings>(
            QUuid::createUuid(), "Studio", "Owner", std::nullopt, "", "", "", "", d("10"), d("25"), d("10"), d("60"),
            d("50"), d("12000"), d("6000"), "QDV", MeasurementUnit::inches, std::nullopt, false, std::nullopt, created,
            created));
        Customer* ava = addCustomer("Ava");
        addPricedOrder("QDV-1", ava, "28.46", 3, "0", "7.04", "92.42");  // 85.38 at 8.25 %
        addPricedOrder("QDV-2", ava, "5", 1, "0", "0.41", "5.41");       // 5.00 at 8.25 %
        addPricedOrder("QDV-3", ava, "85.38", 1, "0", "8.54", "93.92");  // priced after the rise
        addPricedOrder("QDV-4", ava, "10", 2, "20", "0", "0");           // nothing taxable
        addPricedOrder("QDV-5", ava, "10", 1, "10", "0.5", "0.5");       // tax no rate gives
        ASSERT_TRUE(store->save());
        store.reset();
        runOnFile(storePath(), QStringLiteral("ALTER TABLE CustomerOrder DROP COLUMN salesTaxRate; "
                                              "PRAGMA user_version = %1")
                                   .arg(fromVersion));
        const QString before = moneyOnFile(storePath());

        open();
        QStringList rates;
        for (const CustomerOrder* order : store->fetch<CustomerOrder>(
                 FetchDescriptor<CustomerOrder>{{}, {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderNumber)}}))
            rates << order->salesTaxRate().toString();
        EXPECT_EQ(rates, QStringList({"8.25", "8.25", "10", "10", "10"}));
        EXPECT_EQ(moneyOnFile(storePath()), before);
        EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), WendlebrookSchema::models().version);
        const QString copy = storePath() + ".before-upgrade";
        EXPECT_EQ(textOnFile(copy, "PRAGMA user_version"), fromVersion);
        EXPECT_EQ(moneyOnFile(copy), before);
    }

    // Edited after the upgrade: a new quantity is priced at the order's own 8.25 %
    // (4 tees, 113.84, taxed 9.39), not at the business's 10 %.
    CustomerOrder* order = store->first<CustomerOrder>();
    ASSERT_EQ(order->orderNumber(), "QDV-1");
    const OrderEditorInputs inputs{order, store->fetch<Customer>(), {}, store->first<BusinessSettings>()};
    OrderEditorDraft draft = OrderEditorDraft::start(inputs, QDateTime::currentDateTime());
    draft.lineItems[0].quantity = 4;
    ASSERT_FALSE(draft.save(*store, inputs, QDateTime::currentDateTime()).fault.has_value());
    EXPECT_EQ(order->salesTaxAmount(), d("9.39"));
    EXPECT_EQ(order->totalSale(), d("123.23"));
}
