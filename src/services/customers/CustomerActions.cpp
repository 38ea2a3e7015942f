#include "services/customers/CustomerActions.h"

#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "services/customers/CustomerOrderDuplicator.h"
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
    QStringList existingNumbers;
    const std::vector<StoreObject*>& orders = store.objects(CustomerOrder::staticEntityInfo());
    existingNumbers.reserve(qsizetype(orders.size()));
    for (const StoreObject* existing : orders)
        existingNumbers.append(static_cast<const CustomerOrder*>(existing)->orderNumber());
    return store.insert(CustomerOrderDuplicator::duplicate(order, prefix, existingNumbers, now));
}

} // namespace CustomerActions
