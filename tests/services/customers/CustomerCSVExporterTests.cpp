/*
 * Checks the text of the customer export, mostly by comparing the whole output byte for byte with
 * a stored fixture. The fixture class inserts customers and orders into the store, and
 * goldenCustomers() builds the one list that both golden file tests export. Those two tests differ
 * only in the locale active during the export, so a dependence on it shows up as a changed byte.
 * The other tests pin what the golden file does not isolate: an empty list, the order of the rows
 * and characters that need no quotes.
 */
#include "services/customers/CustomerCSVExporter.h"

#include "support/Fixtures.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"

namespace {

class CustomerCSVExporterTest : public StoreFixture {
protected:
    Customer* customer(const QString& name, const QString& business, const QString& email, const QString& phone,
                       PreferredContactMethod contact, CustomerType type)
    {
        // Address and notes are filled in for every customer, so an exporter that wrote either
        // would no longer match the expected rows.
        return store->insert(std::make_unique<Customer>(QUuid::createUuid(), name, business, email, phone,
                                                        "1 Main St", "", contact, type, "notes are not exported",
                                                        at("2024-06-01T10:00:00Z")));
    }

    void order(Customer* owner, const char* date, OrderStatus status, PaymentStatus payment, const Decimal& total)
    {
        auto made = makeOrder(QStringLiteral("QDV-%1").arg(++m_orders), owner);
        made->setOrderDate(at(date));
        made->setStatus(status);
        made->setPaymentStatus(payment);
        made->setTotalSale(total);
        store->insert(std::move(made));
    }

    // The customers of the golden file: quotes, commas, line breaks and dates.
    QList<Customer*> goldenCustomers()
    {
        Customer* ava = customer("Ava Brooks", "Brooks, Realty LLC", "ava@example.com", "555-0101",
                                 PreferredContactMethod::email, CustomerType::realtor);
        // Ava's later order goes in first, so taking the date of the last inserted order would
        // give 15 January instead of 31 January.
        order(ava, "2025-01-31T09:00:00Z", OrderStatus::completed, PaymentStatus::paid, Decimal(1250));
        // Completed but refunded: counted as completed, adds nothing to the purchases.
        order(ava, "2025-01-15T09:00:00Z", OrderStatus::completed, PaymentStatus::refunded, Decimal(80));

        // Unknown stored texts export as the fallback cases; no orders leaves the date empty.
        Customer* signs = customer("12\" Signs", "", "", "", PreferredContactMethod::email, CustomerType::individual);
        signs->setPreferredContactMethodRawValue("Carrier pigeon");
        signs->setCustomerTypeRawValue("VIP");

        // A pasted line break in the name, a carriage return in the business name: both quoted.
        Customer* pasted = customer("Line\nBreak", "Shop\rFront", "cy@example.com", "", PreferredContactMethod::textMessage,
                                    CustomerType::weddingClient);
        // New and unpaid: this row has an order date to show although no order is completed.
        order(pasted, "2025-02-03T09:00:00Z", OrderStatus::new_, PaymentStatus::unpaid, Decimal(40));

        Customer* dana = customer("Dana Fox", "", "", "", PreferredContactMethod::phone, CustomerType::individual);
        // This is 99.5, with one decimal place where amounts are written with two, as in $999.00.
        order(dana, "2025-03-01T09:00:00Z", OrderStatus::completed, PaymentStatus::depositPaid, Decimal::fromScaled(995, 1));

        return {ava, signs, pasted, dana};
    }

    int m_orders = 0;
};

} // namespace

TEST_F(CustomerCSVExporterTest, WritesTheGoldenFileForQuotesCommasLineBreaksAndDates)
{
    const QString text = CustomerCSVExporter().export_(goldenCustomers());
    // Comparing bytes rather than text makes a changed line ending or encoding fail as well as a
    // changed value.
    EXPECT_EQ(text.toUtf8(), fixtureBytes("customers.csv"));
}

// Where no locale is named the file reads as in United States English, dates as well as
// amounts ("1/31/25", not "31 Jan 2025").
TEST_F(CustomerCSVExporterTest, WithoutANamedLocaleTheFileIsTheUnitedStatesOne)
{
    // The customers are made once, before any locale change, so the loop varies nothing but the
    // locale.
    const QList<Customer*> customers = goldenCustomers();
    const LocaleSwitch restore;
    const std::pair<const char*, QLocale> locales[] = {
        {"en_US_POSIX", QLocale::c()}, // LANG unset
        {"c", QLocale(QStringLiteral("C"))},
        {"en_US_POSIX", QLocale(QStringLiteral("POSIX"))},
    };
    for (const auto& [icu, qt] : locales) {
        SCOPED_TRACE(icu + (" / " + qt.name().toStdString()));
        // ICU and Qt each keep a default locale of their own, so every case sets both.
        LocaleSwitch::set(icu, qt);
        EXPECT_EQ(CustomerCSVExporter().export_(customers).toUtf8(), fixtureBytes("customers.csv"));
    }
}

TEST_F(CustomerCSVExporterTest, EmptyListGivesTheHeaderAloneWithoutLineBreak)
{
    EXPECT_EQ(CustomerCSVExporter().export_({}),
              "Customer Name,Business Name,Email,Phone,Preferred Contact,Customer Type,Lifetime Purchases,"
              "Completed Orders,Most Recent Order");
}

TEST_F(CustomerCSVExporterTest, FollowsTheOrderGivenAndLeavesOtherCharactersBare)
{
    Customer* first = customer(" Spaced\tTabbed; ", "", "", "", PreferredContactMethod::email, CustomerType::other);
    Customer* second = customer("Zed", "", "", "", PreferredContactMethod::email, CustomerType::other);
    order(second, "2025-01-31T09:00:00Z", OrderStatus::completed, PaymentStatus::paid, Decimal(999));

    const QStringList lines = CustomerCSVExporter().export_({second, first}).split('\n');
    // The header and two rows make three parts. A line break after the last row would add a
    // fourth, empty one. The assertion stops the test before the indexing below could run past the
    // end.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "Zed,,,,Email,Other,$999.00,1,1/31/25");
    // No orders means $0.00, a count of 0 and an empty date, which is why the row ends in a comma.
    EXPECT_EQ(lines[2], " Spaced\tTabbed; ,,,,Email,Other,$0.00,0,");
}
