#include "services/customers/CustomerListing.h"

#include "core/TextComparison.h"
#include "models/Customer.h"
#include "models/Order.h"

#include <limits>

namespace CustomerListing {

FetchDescriptor<Customer> allCustomersByName()
{
    return {.sortBy = {SortDescriptor<Customer>::by(&Customer::name)}};
}

FetchDescriptor<CustomerOrder> allOrdersNewestFirst()
{
    return {.sortBy = {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderDate, SortOrder::reverse)}};
}

QList<Customer*> search(const QList<Customer*>& customers, const QString& searchText)
{
    if (searchText.isEmpty())
        return customers;
    QList<Customer*> matches;
    for (Customer* customer : customers) {
        if (containsIgnoringCase(customer->name(), searchText) ||
            containsIgnoringCase(customer->businessName(), searchText) ||
            containsIgnoringCase(customer->email(), searchText) ||
            containsIgnoringCase(customer->phoneNumber(), searchText) ||
            containsIgnoringCase(displayName(customer->customerType()), searchText))
            matches.append(customer);
    }
    return matches;
}

void sort(QList<Customer*>& customers, CustomerSortOption option)
{
    if (customers.size() < 2)
        return;
    switch (option) {
    case CustomerSortOption::name: {
        const QCollator collator = caseInsensitiveCollator();
        stableSortByKey(
            customers, [&](const Customer* c) { return collator.sortKey(c->name()); },
            [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
        break;
    }
    case CustomerSortOption::newest:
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
    QList<Customer*> visible = search(customers, searchText);
    sort(visible, option);
    return visible;
}

QList<CustomerOrder*> orderHistory(const QList<CustomerOrder*>& orders, const Customer& customer)
{
    QList<CustomerOrder*> history;
    for (CustomerOrder* order : orders) {
        if (order->customer() && order->customer()->id() == customer.id())
            history.append(order);
    }
    return history;
}

} // namespace CustomerListing
