#pragma once

// What the customers screen lists: the customers that match the search text, in
// the chosen order on top of the store's order by name, and one customer's orders.
// Everything is computed afresh from the records on each call.

#include "core/EnumSupport.h"
#include "store/FetchDescriptor.h"

#include <QList>
#include <QString>

class Customer;
class CustomerOrder;

enum class CustomerSortOption { name, newest, lifetimeSales, recentOrder };

template <>
struct EnumCases<CustomerSortOption> {
    static constexpr std::array<std::pair<CustomerSortOption, const char*>, 4> table{{
        {CustomerSortOption::name, "Name"},
        {CustomerSortOption::newest, "Newest"},
        {CustomerSortOption::lifetimeSales, "Lifetime Sales"},
        {CustomerSortOption::recentOrder, "Recent Order"},
    }};
};

namespace CustomerListing {

// Every customer, by name ascending in the store's ordering of texts.
FetchDescriptor<Customer> allCustomersByName();
// Every order of every customer, newest order date first.
FetchDescriptor<CustomerOrder> allOrdersNewestFirst();

// The customers with the search text (as typed, not trimmed) inside their name,
// business name, email, phone or type title, ignoring letter case; all of them when
// the text is empty. Keeps the given order.
QList<Customer*> search(const QList<Customer*>& customers, const QString& searchText);

// Stable sort by the option; customers that compare equal keep the given order.
void sort(QList<Customer*>& customers, CustomerSortOption option);

// Search, then sort.
QList<Customer*> visibleCustomers(const QList<Customer*>& customers, const QString& searchText,
                                  CustomerSortOption option);

// The orders of `orders` that belong to the customer, in the order given.
QList<CustomerOrder*> orderHistory(const QList<CustomerOrder*>& orders, const Customer& customer);

} // namespace CustomerListing
