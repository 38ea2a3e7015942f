/*
 * Copies, deletes and moves orders through the store. A copy takes its prefix from the settings,
 * looks up the numbers already used that day and hands both to the duplicator. A move turns the
 * dropped texts into ids before matching them to orders.
 */
#include "services/orders/OrderActions.h"

#include "core/UuidText.h"
#include "models/BusinessSettings.h"
#include "services/customers/CustomerOrderDuplicator.h"
#include "services/orders/OrderNumberGenerator.h"
#include "store/StoreContext.h"


namespace OrderActions {

QString orderNumberPrefix(const StoreContext& store)
{
    // The fallback applies only when there is no settings record; a stored prefix is returned as
    // it is, even if empty.
    const BusinessSettings* settings = store.first<BusinessSettings>();
    return settings ? settings->orderNumberPrefix() : QStringLiteral("QDV");
}

QStringList numbersOfTheDay(const StoreContext& store, const QString& prefix, const QDateTime& now)
{
    return store.uniqueTextsStartingWith(
        CustomerOrder::staticEntityInfo(), QStringLiteral("orderNumber"),
        OrderNumberGenerator::numberBase(prefix, now, QCalendar(), QTimeZone::systemTimeZone()));
}

CustomerOrder* duplicate(StoreContext& store, const CustomerOrder& order, const QDateTime& now)
{
    const QString prefix = orderNumberPrefix(store);
    // The lookup and the new number share one prefix and one moment, so both refer to the same
    // day's series.
    std::unique_ptr<CustomerOrder> copy =
        CustomerOrderDuplicator::duplicate(order, prefix, numbersOfTheDay(store, prefix, now), now);
    // A copy made from the order list starts its own conversation with the customer.
    copy->setCustomerNotes(QString());
    copy->setInternalProductionNotes(QString());
    return store.insert(std::move(copy));
}

void deleteOrder(StoreContext& store, CustomerOrder& order)
{
    store.remove(&order);
}

QList<QUuid> droppedOrderIDs(const QStringList& texts)
{
    QList<QUuid> ids;
    for (const QString& text : texts) {
        // Unreadable texts are skipped, while a repeated id stays in the list; in move it just
        // sets the same status again.
        if (const std::optional<QUuid> id = UuidText::read(text))
            ids.append(*id);
    }
    return ids;
}

bool move(StoreContext& store, const QList<CustomerOrder*>& orders, const QStringList& droppedTexts,
          OrderStatus status)
{
    for (const QUuid& id : droppedOrderIDs(droppedTexts)) {
        for (CustomerOrder* order : orders) {
            if (order->id() == id) {
                order->setStatus(status);
                break;
            }
        }
    }
    return store.save();
}

} // namespace OrderActions
