// The orders search through the folded keys kept with the store finds exactly what
// asking each order finds, for texts of every kind and after every kind of change.

#include "services/orders/OrderSearchKeys.h"

#include "services/orders/OrderListing.h"
#include "services/proofs/ProofWorkflow.h"
#include "services/shell/RecordListing.h"
#include "support/StoreFixture.h"

namespace {

class OrderSearchKeysTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        jose = addCustomer("José Núñez");
        sofia = addCustomer("ΣΟΦΊΑ Παππάς");
        party = addCustomer("🎉 Party Planners");
        add("QDV-20250101-001", jose, {makeLine("Ceramic Mug"), makeLine("T-Shirt, Large")});
        add("QDV-20250101-002", sofia, {makeLine("Straße Sign")});
        add("qdv-20250102-001", party, {makeLine("Tote"), makeLine(""), makeLine("Bowl")});
        add("WALK-IN-7", nullptr, {});
        CustomerOrder* paid = add("QDV-20250103-004", jose, {makeLine("ceramic MUG")});
        paid->setStatus(OrderStatus::readyForPickup);
        paid->setPaymentStatus(PaymentStatus::paid);
        CustomerOrder* odd = add("X-1", sofia, {makeLine("Sticker")});
        odd->setStatusRawValue("Bogus"); // reads as New
        // A number and a list of names longer than a key holds in itself.
        add("CUSTOM-ORDER-NUMBER-2025-LONG-001", party,
            {makeLine("Pin 1"), makeLine("Pin 2"), makeLine("Pin 3"), makeLine("Pin 4"), makeLine("Pin 5"),
             makeLine("Pin 6"), makeLine("Pin 7")});
        store->processPendingChanges();
    }

    CustomerOrder* add(const QString& number, Customer* customer, const QList<OrderLineItem*>& lines)
    {
        return store->insert(makeOrder(number, customer, lines));
    }

    CustomerOrder* numbered(const QString& number) const
    {
        for (CustomerOrder* order : store->fetch<CustomerOrder>()) {
            if (order->orderNumber() == number)
                return order;
        }
        return nullptr;
    }

    QList<CustomerOrder*> all() const { return OrderListing::byDueDate(store->fetch<CustomerOrder>()); }

    // What the screen showed before the keys: each order asked in turn.
    QList<CustomerOrder*> askingEach(const QString& text) const
    {
        return text.isEmpty() ? all() : matching(all(), text, &OrderListing::matches);
    }

    QList<CustomerOrder*> throughKeys(const QString& text)
    {
        return OrderSearchKeys::of(*store).matching(all(), text);
    }

    // Every search of the table finds through the keys what asking each order finds, for
    // the orders screen and for the proofs queue.
    void expectSameForEveryText(const char* after)
    {
        for (const char* text : texts) {
            const QString search = QString::fromUtf8(text);
            EXPECT_EQ(numbers(throughKeys(search)), numbers(askingEach(search))) << "\"" << text << "\" " << after;
            EXPECT_EQ(numbers(OrderSearchKeys::of(*store).matching(all(), search,
                                                                   OrderSearchKeys::Titles::proofApproval)),
                      numbers(matching(all(), search, &ProofListing::matches)))
                << "\"" << text << "\" in the proofs queue " << after;
        }
    }

    static constexpr const char* texts[] = {
        "qdv",          "QDV-2025",   "20250101",    "-001",       "walk",      // order numbers, any case
        "josé",         "JOSÉ NÚ",    "jose",        "ñ",          "Ñ",         // accents: folded, never dropped
        "σοφία",        "ΠΑΠΠΆΣ",     "straße",      "STRASSE",    "ß",         // other scripts, ß as it stands
        "cer",          "amic m",     "mug",         "t-shirt",    "large",     // partial words of products
        "shirt, l",     "mug, t",     "e, ",         ",",                       // commas: inside and across names
        "no products",  "No customer", "ready",      "paid",       "unpaid",    // summary, status, payment
        "not started",  "approved",   "in production",                          // proof approval, status
        "new",          " ",          "🎉",          "🎉 party",   "party",     // blanks, outside the basic plane
        "long-001",     "2025-long",  "pin 7",       "PIN 6",      "pin 1",     // beyond what a key holds inline
        "zzz",
    };

    Customer* jose = nullptr;
    Customer* sofia = nullptr;
    Customer* party = nullptr;
};

} // namespace

TEST_F(OrderSearchKeysTest, FindsWhatAskingEachOrderFinds)
{
    expectSameForEveryText("on the orders as made");
    // A few written out, so the reference itself is pinned.
    EXPECT_EQ(numbers(throughKeys("jOSÉ")), (QStringList{"QDV-20250101-001", "QDV-20250103-004"}));
    EXPECT_EQ(numbers(throughKeys("no products")), QStringList{"WALK-IN-7"});
    EXPECT_EQ(numbers(throughKeys("mug, t")), QStringList{"QDV-20250101-001"});
    EXPECT_EQ(numbers(throughKeys("σοφία")), (QStringList{"QDV-20250101-002", "X-1"}));
}

TEST_F(OrderSearchKeysTest, FollowsEveryKindOfChange)
{
    ASSERT_TRUE(OrderSearchKeys::of(*store).prepareStep()); // a handful of orders: one step
    CustomerOrder* walkIn = numbered("WALK-IN-7");
    CustomerOrder* first = numbered("QDV-20250101-001");

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a customer renamed", [&] { jose->setName("Joséphine Arnaud"); }},
        {"a line's name changed in place", [&] { first->lineItems().front()->setProductNameSnapshot("Enamel Pin"); }},
        {"a line added", [&] { walkIn->setLineItems({makeLine("Banner")}); }},
        {"a line deleted", [&] { store->remove(first->lineItems().back()); }},
        {"a customer given", [&] { walkIn->setCustomer(party); }},
        {"a status, payment and proof approval moved", [&] {
             first->setStatus(OrderStatus::shipped);
             first->setPaymentStatus(PaymentStatus::refunded);
             first->setProofApprovalStatus(ProofApprovalStatus::approved);
         }},
        {"a number changed", [&] { first->setOrderNumber("SHOP-900"); }},
        {"an order added", [&] { add("NEW-1", sofia, {makeLine("Coaster")}); }},
        {"an order deleted", [&] { store->remove(walkIn); }},
        {"a customer deleted", [&] { store->remove(jose); }},
    };
    for (const auto& change : changes) {
        change.change();
        // Searched within the turn of the change, before the store announces it ...
        expectSameForEveryText(change.what);
        // ... and after.
        store->processPendingChanges();
        expectSameForEveryText(change.what);
    }
}

TEST_F(OrderSearchKeysTest, ManyChangesMakeTheKeysAfreshAndStillFindTheSame)
{
    ASSERT_TRUE(OrderSearchKeys::of(*store).prepareStep());
    CustomerOrder* order = store->fetch<CustomerOrder>().front();
    // Each change leaves an old key behind, until the keys are made afresh.
    for (int i = 0; i < 1500; ++i) {
        order->setOrderNumber(QStringLiteral("RENAMED-%1").arg(i));
        store->processPendingChanges();
    }
    expectSameForEveryText("after many renames");
    EXPECT_EQ(numbers(throughKeys("renamed-1499")), QStringList{"RENAMED-1499"});
}
