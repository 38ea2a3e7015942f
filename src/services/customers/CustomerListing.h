#pragma once

// What the customers screen lists: the customers that match the search text, in
// the chosen order on top of the store's order by name, and one customer's orders.

#include "core/EnumSupport.h"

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

// The customers (given in the store's order) as the screen's query lists them: by
// name ascending in the store's ordering of texts.
QList<Customer*> byName(const QList<Customer*>& customers);

// Whether the search text (as typed, not trimmed) is inside the customer's name,
// business name, email, phone or type title, ignoring letter case.
bool matches(const Customer& customer, const QString& searchText);

// The customers that match; all of them when the text is empty. Keeps the given order.
QList<Customer*> search(const QList<Customer*>& customers, const QString& searchText);

// Stable sort by the option; customers that compare equal keep the given order.
void sort(QList<Customer*>& customers, CustomerSortOption option);

// Search, then sort.
QList<Customer*> visibleCustomers(const QList<Customer*>& customers, const QString& searchText,
                                  CustomerSortOption option);

// The customer's orders, newest order date first, orders of the same moment in the
// store's order: what a query of every order, newest first, keeps of this customer.
QList<CustomerOrder*> orderHistory(const Customer& customer);

} // namespace CustomerListing
