// The customers search through the folded keys kept with the store finds exactly what
// asking each customer finds, for texts of every kind and after every kind of change.

#include "services/customers/CustomerSearchKeys.h"

#include "services/customers/CustomerListing.h"
#include "support/StoreFixture.h"

namespace {

class CustomerSearchKeysTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        add("José Núñez", "Núñez Bodas", "jose@example.com", "+34 600 123 456", CustomerType::weddingClient);
        add("ann lee", "", "ANN@SHOP.TEST", "(555) 010-2000", CustomerType::individual);
        add("ΣΟΦΊΑ Παππάς", "Straße Signs", "", "", CustomerType::realtor);
        add("🎉 Party Co", "Events & More", "hello@party.test", "555", CustomerType::eventPlanner);
        store->processPendingChanges();
    }

    Customer* add(const QString& name, const QString& business, const QString& email, const QString& phone,
                  CustomerType type)
    {
        return store->insert(std::make_unique<Customer>(QUuid::createUuid(), name, business, email, phone, "", "",
                                                        PreferredContactMethod::email, type, "",
                                                        at("2025-01-01T10:00:00Z")));
    }

    Customer* named(const QString& name) const
    {
        for (Customer* customer : store->fetch<Customer>()) {
            if (customer->name() == name)
                return customer;
        }
        return nullptr;
    }

    static QStringList names(const QList<Customer*>& customers)
    {
        QStringList result;
        for (const Customer* customer : customers)
            result.append(customer->name());
        return result;
    }

    QList<Customer*> all() const { return CustomerListing::byName(store->fetch<Customer>()); }

    void expectSameForEveryText(const char* after)
    {
        for (const char* text : texts) {
            const QString search = QString::fromUtf8(text);
            EXPECT_EQ(names(CustomerSearchKeys::of(*store).matching(all(), search)),
                      names(CustomerListing::search(all(), search)))
                << "\"" << text << "\" " << after;
        }
    }

    static constexpr const char* texts[] = {
        "josé",   "JOSÉ NÚ", "jose", "ñ",           "bodas",       // names and businesses, accents kept
        "σοφία",  "straße",  "STRASSE",             "@example",    // other scripts, ß as it stands
        "ann@",   "shop.t",  "600 1", "(555)",      "555",         // emails and phones, any case
        "wedding", "realtor", "event planner", "individual",       // type titles
        "e",      " ",       "🎉",   "🎉 party",    "zzz",         // broad, blank, outside the basic plane
        "com+34", "lee(555",                                       // never across two texts
    };
};

} // namespace

TEST_F(CustomerSearchKeysTest, FindsWhatAskingEachCustomerFinds)
{
    expectSameForEveryText("on the customers as made");
    EXPECT_EQ(names(CustomerSearchKeys::of(*store).matching(all(), "NÚÑEZ")), QStringList{"José Núñez"});
    EXPECT_TRUE(CustomerSearchKeys::of(*store).matching(all(), "com+34").isEmpty());
}

TEST_F(CustomerSearchKeysTest, FollowsEveryKindOfChange)
{
    ASSERT_TRUE(CustomerSearchKeys::of(*store).prepareStep()); // a handful of customers: one step
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a customer renamed", [&] { named("ann lee")->setName("Annabel Lee"); }},
        {"an email and a phone changed", [&] {
             named("José Núñez")->setEmail("novios@bodas.test");
             named("José Núñez")->setPhoneNumber("911");
         }},
        {"a type changed", [&] { named("Annabel Lee")->setCustomerType(CustomerType::corporateClient); }},
        {"a customer added", [&] { add("Zoë Quinn", "", "zoe@q.test", "", CustomerType::individual); }},
        {"a customer deleted", [&] { store->remove(named("ΣΟΦΊΑ Παππάς")); }},
    };
    for (const auto& change : changes) {
        change.change();
        expectSameForEveryText(change.what); // within the turn of the change
        store->processPendingChanges();
        expectSameForEveryText(change.what); // and after the store announced it
    }
}
