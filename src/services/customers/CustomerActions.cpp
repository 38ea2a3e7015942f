#include "services/customers/CustomerActions.h"

#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "services/customers/CustomerOrderDuplicator.h"
#include "services/orders/OrderNumberGenerator.h"
#include "store/StoreContext.h"

#include <QStringList>

namespace CustomerActions {

void deleteCustomer(StoreContext& store, Customer& customer)
{
    store.remove(&customer);
}

CustomerOrder* duplicateOrder(StoreContext& store, const CustomerOrder& order, const QDateTime& now)
{
    const BusinessSettings* settings = store.first<BusinessSettings>();
    const QString prefix = settings ? settings->orderNumberPrefix() : QStringLiteral("QDV");
    // Only the numbers of that prefix and day count, and the store's index finds them
    // without going through every order.
    const QStringList existingNumbers = store.uniqueTextsStartingWith(
        CustomerOrder::staticEntityInfo(), QStringLiteral("orderNumber"),
        OrderNumberGenerator::numberBase(prefix, now, QCalendar(), QTimeZone::systemTimeZone()));
    return store.insert(CustomerOrderDuplicator::duplicate(order, prefix, existingNumbers, now));
}

} // namespace CustomerActions
