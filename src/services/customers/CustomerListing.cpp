/*
 * Narrows and orders customers for a list, and orders one customer's orders. The search runs
 * before the sort, so only customers that matched are sorted. Both steps keep the incoming order
 * where they have no reason to change it, so a list that arrives by name shows ties by name. The
 * single-customer test and the list search apply the same rule in separate code and have to be
 * changed together.
 */
#include "services/customers/CustomerListing.h"

#include "core/TextComparison.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "services/shell/RecordListing.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace CustomerListing {

QList<Customer*> byName(const QList<Customer*>& customers)
{
    return inStoreTextOrder(customers, [](const Customer& c) -> const QString& { return c.name(); });
}

bool matches(const Customer& customer, const QString& searchText)
{
    // The whole text must lie within one field: for a customer named Ann with phone 555, "ann 555"
    // is not found by joining the two.
    return containsIgnoringCase(customer.name(), searchText) ||
        containsIgnoringCase(customer.businessName(), searchText) ||
        containsIgnoringCase(customer.email(), searchText) ||
        containsIgnoringCase(customer.phoneNumber(), searchText) ||
        containsIgnoringCase(displayName(customer.customerType()), searchText);
}

QList<Customer*> search(const QList<Customer*>& customers, const QString& searchText)
{
    if (searchText.isEmpty())
        return customers;
    // What matches says, with the text folded once and each type's title looked at once,
    // rather than for every text of every customer.
    const CaseInsensitiveFinder finder(searchText);
    const std::vector<CustomerType> types = allCases<CustomerType>();
    std::vector<char> typeFound(types.size());
    // The case's numeric value is the index, here and in the loop below, so the enum's values have
    // to run from 0 without gaps.
    for (CustomerType type : types)
        typeFound[std::size_t(type)] = finder.in(displayName(type));
    QList<Customer*> found;
    for (Customer* customer : customers) {
        if (finder.in(customer->name()) || finder.in(customer->businessName()) || finder.in(customer->email())
            || finder.in(customer->phoneNumber()) || typeFound[std::size_t(customer->customerType())])
            found.append(customer);
    }
    return found;
}

void sort(QList<Customer*>& customers, CustomerSortOption option)
{
    if (customers.size() < 2)
        return;
    switch (option) {
    case CustomerSortOption::name: {
        stableSortByKey(
            customers, [&](const Customer* c) { return caseInsensitiveSortKey(c->name()); },
            [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
        break;
    }
    case CustomerSortOption::newest:
        // Greater-than puts the latest date first. Equal dates compare false both ways, which is
        // the tie a stable sort leaves in place.
        stableSortByKey(
            customers, [](const Customer* c) { return c->dateCreated(); },
            [](const QDateTime& a, const QDateTime& b) { return a > b; });
        break;
    case CustomerSortOption::lifetimeSales:
        stableSortByKey(
            customers, [](const Customer* c) { return c->totalLifetimePurchases(); },
            [](const Decimal& a, const Decimal& b) { return a > b; });
        break;
    case CustomerSortOption::recentOrder:
        // A customer without orders counts as the earliest moment there is.
        stableSortByKey(
            customers,
            [](const Customer* c) {
                // Under the descending comparison the lowest number comes last, even behind dates
                // before 1970, whose milliseconds are negative. A 0 here would put customers
                // without orders ahead of those.
                const std::optional<QDateTime> latest = c->mostRecentOrderDate();
                return latest ? latest->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
            },
            [](qint64 a, qint64 b) { return a > b; });
        break;
    }
}

QList<Customer*> visibleCustomers(const QList<Customer*>& customers, const QString& searchText,
                                  CustomerSortOption option)
{
    // The result is a list of its own, so sorting it in place leaves the caller's list as it was.
    QList<Customer*> visible = search(customers, searchText);
    sort(visible, option);
    return visible;
}

QList<CustomerOrder*> orderHistory(const Customer& customer)
{
    // The customer's own orders are its relationship's list, so the history costs the
    // size of the history, not the size of the store.
    QList<CustomerOrder*> history = customer.orders();
    // std::sort does not keep ties in place, so the store's order has to settle equal dates
    // explicitly. The list sorted is a copy; the customer's own stays untouched.
    std::sort(history.begin(), history.end(), [](const CustomerOrder* a, const CustomerOrder* b) {
        if (a->orderDate() != b->orderDate())
            return a->orderDate() > b->orderDate();
        return a->storeOrder() < b->storeOrder();
    });
    return history;
}

} // namespace CustomerListing
