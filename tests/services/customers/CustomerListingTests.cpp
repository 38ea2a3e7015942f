/*
 * Checks how customers are searched, sorted and paired with their order history and the detail
 * pane. The tests insert records through the fixture's helpers and read them back through all(),
 * which passes every customer in the store to CustomerListing::byName. Sorts that go through
 * visibleNames() therefore start from name order, and that decides how ties come out. Two tests
 * hold the results against the store's own queries, and another compares the orders RecordListing
 * keeps with a fresh search and sort.
 */
#include "services/customers/CustomerListing.h"

#include "services/shell/ListSelection.h"
#include "services/shell/RecordListing.h"
#include "support/StoreFixture.h"

namespace {

class CustomerListingTest : public StoreFixture {
protected:
    // The defaults let a test give a name alone. The fixed addresses contain "Road" and "Lane",
    // which the search test looks for and must not find.
    Customer* customer(const QString& name, const QString& business = {}, const QString& email = {},
                       const QString& phone = {}, CustomerType type = CustomerType::individual,
                       const char* created = "2025-01-01T10:00:00Z")
    {
        return store->insert(std::make_unique<Customer>(QUuid::createUuid(), name, business, email, phone,
                                                        "Billing Road", "Shipping Lane", PreferredContactMethod::email,
                                                        type, "private notes", at(created)));
    }

    // By default the order is not completed, so a test about lifetime sales has to pass a status
    // as well as a total.
    CustomerOrder* order(Customer* owner, const char* date, OrderStatus status = OrderStatus::new_,
                         PaymentStatus payment = PaymentStatus::unpaid, const Decimal& total = Decimal(100))
    {
        auto made = makeOrder(QStringLiteral("QDV-%1").arg(++m_orders), owner);
        made->setOrderDate(at(date));
        made->setStatus(status);
        made->setPaymentStatus(payment);
        made->setTotalSale(total);
        return store->insert(std::move(made));
    }

    // Takes whatever the store holds at the time of the call, so a test can change records and
    // simply call it again.
    QList<Customer*> all() const { return CustomerListing::byName(store->fetch<Customer>()); }

    QStringList visibleNames(const QString& search, CustomerSortOption option) const
    {
        // Names instead of pointers, so that a failed comparison prints lists a reader can follow.
        QStringList names;
        for (const Customer* c : CustomerListing::visibleCustomers(all(), search, option))
            names.append(c->name());
        return names;
    }

    int m_orders = 0;
};

} // namespace

TEST_F(CustomerListingTest, SearchLooksInNameBusinessEmailPhoneAndTypeTitleAsTyped)
{
    customer("Ava Brooks", "Brooks Realty", "ava@sunhill.com", "555-0101", CustomerType::realtor);
    // Ava's phone contains 555 too, so the search for "(555)" finds Ben alone only if the brackets
    // count.
    customer("Ben Carter", "", "ben@example.com", "(555) 777", CustomerType::weddingClient);
    customer("Cy Dunn", "Dunn & Sons", "", "", CustomerType::individual);
    Customer* odd = customer("Dee", "", "", "", CustomerType::individual);
    odd->setCustomerTypeRawValue("VIP"); // searches as "Other"
    odd->setNotes("wedding"); // notes and addresses are never searched

    const struct {
        QString search;
        QStringList expected;
    } cases[] = {
        {"", {"Ava Brooks", "Ben Carter", "Cy Dunn", "Dee"}},
        {"UNH", {"Ava Brooks"}},           // middle of an email, in capitals
        {"wedding", {"Ben Carter"}},        // type title, lower case
        {"sons", {"Cy Dunn"}},              // business name
        {"(555)", {"Ben Carter"}},          // phone
        {"other", {"Dee"}},                 // unknown type text searches as Other
        {" Brooks", {"Ava Brooks"}},        // not trimmed: the space is part of the search
        {" Ava", {}},
        {"Road", {}},                       // addresses are not searched
        {"Lane", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleNames(c.search, CustomerSortOption::name), c.expected) << c.search.toStdString();
}

TEST_F(CustomerListingTest, NameSortIgnoresCaseAndKeepsTheGivenOrderForTies)
{
    Customer* bravo = customer("bravo");
    Customer* lower = customer("alpha");
    Customer* upper = customer("Alpha");
    Customer* empty = customer("");
    const auto names = [](const QList<Customer*>& list) {
        QStringList result;
        for (const Customer* c : list)
            result.append(c->name());
        return result;
    };

    QList<Customer*> list{bravo, lower, upper, empty};
    CustomerListing::sort(list, CustomerSortOption::name);
    EXPECT_EQ(names(list), QStringList({"", "alpha", "Alpha", "bravo"}));

    // The same customers with upper ahead of lower. The tie now comes out as Alpha, alpha, while
    // the first list gave alpha, Alpha; a tie break on letter case would give one fixed order for
    // both.
    list = {upper, bravo, empty, lower};
    CustomerListing::sort(list, CustomerSortOption::name);
    EXPECT_EQ(names(list), QStringList({"", "Alpha", "alpha", "bravo"}));
}

TEST_F(CustomerListingTest, NewestSortsByCreationDateDescending)
{
    // Inserted so that neither the insertion order, its reverse nor the name order matches the
    // expected New, Mid, Old.
    customer("Old", {}, {}, {}, CustomerType::individual, "2023-05-01T00:00:00Z");
    customer("New", {}, {}, {}, CustomerType::individual, "2025-05-01T00:00:00Z");
    customer("Mid", {}, {}, {}, CustomerType::individual, "2024-05-01T00:00:00Z");
    EXPECT_EQ(visibleNames("", CustomerSortOption::newest), QStringList({"New", "Mid", "Old"}));
}

TEST_F(CustomerListingTest, LifetimeSalesCountsOnlyCompletedUnrefundedOrdersAndTiesKeepNameOrder)
{
    Customer* refunded = customer("Refunded");
    order(refunded, "2025-01-01T00:00:00Z", OrderStatus::completed, PaymentStatus::refunded, Decimal(900));
    Customer* big = customer("Big");
    order(big, "2024-01-01T00:00:00Z", OrderStatus::completed, PaymentStatus::paid, Decimal(500));
    Customer* small = customer("Small");
    order(small, "2024-01-01T00:00:00Z", OrderStatus::completed, PaymentStatus::paid, Decimal::fromScaled(4999, 2));
    order(small, "2024-02-01T00:00:00Z", OrderStatus::inProduction, PaymentStatus::paid, Decimal(1000));
    customer("Alone");
    // Big counts 500 and Small 49.99, because Small's order of 1000 is still in production.
    // Refunded's 900 counts for nothing, so it ties with Alone at zero and the two stay in the
    // name order that all() gave them.
    EXPECT_EQ(visibleNames("", CustomerSortOption::lifetimeSales),
              QStringList({"Big", "Small", "Alone", "Refunded"}));
}

TEST_F(CustomerListingTest, RecentOrderPutsEveryCustomerWithAnOrderFirst)
{
    customer("Aaron"); // no orders
    Customer* cancelled = customer("Cancelled");
    // Cancelled or not, this is an order with a date, so its customer goes ahead of Aaron and Zoe,
    // who have none.
    order(cancelled, "2020-01-01T00:00:00Z", OrderStatus::cancelled);
    Customer* recent = customer("Recent");
    order(recent, "2019-01-01T00:00:00Z");
    order(recent, "2025-06-01T00:00:00Z");
    customer("Zoe"); // no orders
    // Recent is placed by the latest of its orders, June 2025. Going by its first one, from 2019,
    // would put it behind Cancelled's 2020. The two customers without orders follow in name order.
    EXPECT_EQ(visibleNames("", CustomerSortOption::recentOrder),
              QStringList({"Recent", "Cancelled", "Aaron", "Zoe"}));
}

TEST_F(CustomerListingTest, TheQueryOrderIsTheStoresOrderByName)
{
    // Letter case, accents and numbers, with ties: the same order as the store's query.
    for (const char* name : {"item10", "Item9", "zed", "item9", "\u00c9mile", "emile", "", "Zed", "item 9"})
        customer(QString::fromUtf8(name));
    reopen(); // the store's order after loading, too
    const QList<Customer*> query = store->fetch(FetchDescriptor<Customer>{
        .sortBy = {SortDescriptor<Customer>::by(&Customer::name)}});
    // The lists hold pointers, so names that tie, such as Item9 and item9, must be the same
    // records in the same places and not just equal texts.
    EXPECT_EQ(CustomerListing::byName(store->fetch<Customer>()), query);
    customer("Item9"); // inserted later: after its equals
    EXPECT_EQ(CustomerListing::byName(store->fetch<Customer>()),
              store->fetch(FetchDescriptor<Customer>{.sortBy = {SortDescriptor<Customer>::by(&Customer::name)}}));
}

TEST_F(CustomerListingTest, TheKeptOrderFiltersLikeSearchingThenSorting)
{
    Customer* ada = customer("Ada", "Anvil Works");
    customer("Ben", "Bakery");
    customer("Ann", "", "ann@anvil.example");
    order(ada, "2025-01-01T00:00:00Z", OrderStatus::completed, PaymentStatus::paid, Decimal(10));
    // The listing is given CustomerListing's own sort and match functions, so a difference from
    // visibleCustomers() points to the order it keeps between calls.
    RecordListing<Customer, CustomerSortOption> listing(&CustomerListing::sort, &CustomerListing::matches);
    listing.setRecords(all());
    for (CustomerSortOption option : allCases<CustomerSortOption>()) {
        // The empty text and "a" find all three customers. "an" and "anv" find Ada by her business
        // and Ann by her email, and "zzz" finds nobody, so each sort is tried with full, partial
        // and empty results.
        for (const QString search : {"", "a", "an", "anv", "zzz"})
            EXPECT_EQ(listing.visible(search, option), CustomerListing::visibleCustomers(all(), search, option))
                << rawValue(option).toStdString() << " " << search.toStdString();
    }
    // A value an order depends on changes: the kept order is stale until invalidated.
    listing.visible("", CustomerSortOption::lifetimeSales);
    customer("Cleo"); // not in the listing's records
    // By name the store now holds Ada, Ann, Ben and Cleo, so index 2 is Ben.
    Customer* ben = all().at(2);
    // The visible() call above made an order with Ada's 10 in front. Ben's 99 has to overtake it
    // once that order is dropped.
    order(ben, "2025-02-01T00:00:00Z", OrderStatus::completed, PaymentStatus::paid, Decimal(99));
    listing.invalidateOrder();
    EXPECT_EQ(listing.visible("", CustomerSortOption::lifetimeSales).front(), ben);
}

TEST_F(CustomerListingTest, OrderHistoryIsNewestFirstWithTiesInTheStoresOrderAndSkipsOthers)
{
    Customer* ava = customer("Ava");
    Customer* ben = customer("Ben");
    CustomerOrder* oldest = order(ava, "2024-01-01T00:00:00Z");
    order(ben, "2025-01-01T00:00:00Z");
    // Being cancelled and refunded does not keep an order out of the history. It shares its date
    // with the next one, and of the two the one inserted first is expected first.
    CustomerOrder* first = order(ava, "2025-03-01T00:00:00Z", OrderStatus::cancelled, PaymentStatus::refunded);
    CustomerOrder* second = order(ava, "2025-03-01T00:00:00Z");
    // An order with no customer, dated later than all the others, so it would head the list if it
    // slipped in.
    order(nullptr, "2025-04-01T00:00:00Z");
    const QList<CustomerOrder*> expected{first, second, oldest};
    EXPECT_EQ(CustomerListing::orderHistory(*ava), expected);
    // What a query of every order, newest first, keeps of hers.
    QList<CustomerOrder*> fromQuery;
    // Equal dates must keep their order here as well. Sorting oldest first and then turning the
    // list round would put second ahead of first.
    for (CustomerOrder* o : store->fetch(FetchDescriptor<CustomerOrder>{
             .sortBy = {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderDate, SortOrder::reverse)}})) {
        if (o->customer() == ava)
            fromQuery.append(o);
    }
    EXPECT_EQ(fromQuery, expected);
    reopen();
    // The customer is fetched again after the reopen instead of going through ava. Three of the
    // five orders are hers; Ben has one and the last has no customer.
    EXPECT_EQ(CustomerListing::orderHistory(*store->fetch<Customer>().at(0)).size(), 3);
}

TEST_F(CustomerListingTest, DetailFollowsTheSelectionOrTheFirstVisibleCustomer)
{
    Customer* ava = customer("Ava");
    Customer* ben = customer("Ben");
    const QList<Customer*> everyone = all();
    const QList<Customer*> onlyBen = CustomerListing::visibleCustomers(everyone, "Ben", CustomerSortOption::name);

    // The arguments are the selected id, every record and the visible records. A selected id is
    // looked up among every record, and the front of the visible ones is the fallback.
    EXPECT_EQ(detailRecord<Customer>(std::nullopt, everyone, everyone), ava);
    EXPECT_EQ(detailRecord<Customer>(std::nullopt, everyone, onlyBen), ben);
    // A selected customer hidden by the search stays in the detail pane.
    EXPECT_EQ(detailRecord<Customer>(ava->id(), everyone, onlyBen), ava);
    // A selection that no longer exists falls back to the first visible customer, or none.
    EXPECT_EQ(detailRecord<Customer>(QUuid::createUuid(), everyone, onlyBen), ben);
    // With nothing visible the fallback is null, even though everyone still holds two customers.
    EXPECT_EQ(detailRecord<Customer>(QUuid::createUuid(), everyone, {}), nullptr);
    EXPECT_EQ(detailRecord<Customer>(std::nullopt, everyone, {}), nullptr);
}

TEST(CustomerSortOption, RawTextsInPickerOrder)
{
    QStringList texts;
    for (CustomerSortOption option : allCases<CustomerSortOption>())
        texts.append(rawValue(option));
    EXPECT_EQ(texts, QStringList({"Name", "Newest", "Lifetime Sales", "Recent Order"}));
    EXPECT_EQ(fromRawValue<CustomerSortOption>("Lifetime Sales"), CustomerSortOption::lifetimeSales);
    // The lookup is exact, so lower case "name" does not match "Name" and gives no value.
    EXPECT_EQ(fromRawValue<CustomerSortOption>("name"), std::nullopt);
}

// The name order is remembered between calls; only the same records with the same names
// may get it back.
TEST_F(CustomerListingTest, TheNameOrderFollowsRenamesAndChangedListsBetweenCalls)
{
    Customer* cara = customer("Cara");
    Customer* abel = customer("Abel");
    Customer* bea = customer("Bea");
    const auto names = [](const QList<Customer*>& list) {
        QStringList result;
        for (const Customer* c : list)
            result.append(c->name());
        return result;
    };
    EXPECT_EQ(names(all()), QStringList({"Abel", "Bea", "Cara"}));
    // Asked again with nothing changed, the remembered order may answer and must read the same.
    EXPECT_EQ(names(all()), QStringList({"Abel", "Bea", "Cara"}));

    // The records are the same and only a name differs. A check on the records alone would hand
    // back the old order, with Zora still in front.
    abel->setName("Zora");
    EXPECT_EQ(names(all()), QStringList({"Bea", "Cara", "Zora"}));

    // Fewer records, then all three in another sequence: the answer must hold exactly the records
    // passed in, whatever the call before was given.
    EXPECT_EQ(names(CustomerListing::byName({bea, cara})), QStringList({"Bea", "Cara"}));
    EXPECT_EQ(names(CustomerListing::byName({cara, abel, bea})), QStringList({"Bea", "Cara", "Zora"}));
    // The order remembered from the call above still includes Bea, so returning it unchecked would
    // list a removed customer.
    store->remove(bea);
    EXPECT_EQ(names(all()), QStringList({"Cara", "Zora"}));
}
