/*
 * Carries out customer deletion and order copying as single store operations; the copy is built
 * completely by CustomerOrderDuplicator before it is inserted.
 */
#include "services/customers/CustomerActions.h"

#include "models/Customer.h"
#include "models/Order.h"
#include "services/customers/CustomerOrderDuplicator.h"
#include "services/orders/OrderActions.h"
#include "store/StoreContext.h"

namespace CustomerActions {

void deleteCustomer(StoreContext& store, Customer& customer)
{
    store.remove(&customer);
}

CustomerOrder* duplicateOrder(StoreContext& store, const CustomerOrder& order, const QDateTime& now)
{
    // The same prefix must serve the lookup of taken numbers and the new number.
    const QString prefix = OrderActions::orderNumberPrefix(store);
    return store.insert(
        CustomerOrderDuplicator::duplicate(order, prefix, OrderActions::numbersOfTheDay(store, prefix, now), now));
}

} // namespace CustomerActions
