#pragma once

// What the customers screen does to the store: delete a customer, copy an order.

#include <QDateTime>

class Customer;
class CustomerOrder;
class StoreContext;

namespace CustomerActions {

// Deletes the customer. Its orders stay, without a customer, keeping their numbers,
// lines, totals and statuses. The autosave writes the deletion.
void deleteCustomer(StoreContext& store, Customer& customer);

// Inserts a copy of the order for the same customer, numbered with the business
// settings' prefix ("QDV" while there are no settings) after every order number in
// the store, copies made earlier in this turn included.
CustomerOrder* duplicateOrder(StoreContext& store, const CustomerOrder& order, const QDateTime& now);

} // namespace CustomerActions
