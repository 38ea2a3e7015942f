#include "models/Customer.h"

#include "models/Order.h"
#include "store/EntityInfo.h"

Customer::Customer() = default;

Customer::Customer(const QUuid& id, const QString& name, const QString& businessName, const QString& email,
                   const QString& phoneNumber, const QString& billingAddress, const QString& shippingAddress,
                   PreferredContactMethod preferredContactMethod, CustomerType customerType, const QString& notes,
                   const QDateTime& dateCreated, const QList<CustomerOrder*>& orders)
    : m_name(name)
    , m_businessName(businessName)
    , m_email(email)
    , m_phoneNumber(phoneNumber)
    , m_billingAddress(billingAddress)
    , m_shippingAddress(shippingAddress)
    , m_preferredContactMethodRawValue(rawValue(preferredContactMethod))
    , m_customerTypeRawValue(rawValue(customerType))
    , m_notes(notes)
    , m_dateCreated(dateCreated)
{
    setId(id);
    if (!orders.isEmpty())
        setOrders(orders);
}

const EntityInfo& Customer::staticEntityInfo()
{
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<Customer>("Customer", "customer")
        .attribute("name", &Customer::m_name)
        .attribute("businessName", &Customer::m_businessName)
        .attribute("email", &Customer::m_email)
        .attribute("phoneNumber", &Customer::m_phoneNumber)
        .attribute("billingAddress", &Customer::m_billingAddress)
        .attribute("shippingAddress", &Customer::m_shippingAddress)
        .attribute("preferredContactMethodRawValue", &Customer::m_preferredContactMethodRawValue)
        .attribute("customerTypeRawValue", &Customer::m_customerTypeRawValue)
        .attribute("notes", &Customer::m_notes)
        .attribute("dateCreated", &Customer::m_dateCreated)
        .toMany("orders", &Customer::m_orders, "CustomerOrder", DeleteRule::nullify, "customer")
        .build();
    return *info;
}

void Customer::setOrders(const QList<CustomerOrder*>& orders)
{
    setMembers("orders", asObjects(orders));
}

namespace {

// The stored texts are compared directly: the typed accessors look a text up among
// every case, and these figures run over all of a customer's orders for every list
// row painted and every sort. A text no case knows reads as neither case, as it
// does through the accessors.
bool isCompleted(const CustomerOrder& order)
{
    static const QString completed = rawValue(OrderStatus::completed);
    return order.statusRawValue() == completed;
}

bool isRefunded(const CustomerOrder& order)
{
    static const QString refunded = rawValue(PaymentStatus::refunded);
    return order.paymentStatusRawValue() == refunded;
}

} // namespace

Decimal Customer::totalLifetimePurchases() const
{
    Decimal total;
    for (const CustomerOrder* order : m_orders) {
        if (isCompleted(*order) && !isRefunded(*order))
            total += order->totalSale();
    }
    return total;
}

std::int64_t Customer::completedOrderCount() const
{
    std::int64_t count = 0;
    for (const CustomerOrder* order : m_orders) {
        if (isCompleted(*order))
            ++count;
    }
    return count;
}

std::optional<QDateTime> Customer::mostRecentOrderDate() const
{
    // Compared as instants, and the date copied once: this runs for every customer in a sort.
    const CustomerOrder* latest = nullptr;
    qint64 latestInstant = 0;
    for (const CustomerOrder* order : m_orders) {
        const qint64 instant = order->orderDate().toMSecsSinceEpoch();
        if (!latest || latestInstant < instant) {
            latest = order;
            latestInstant = instant;
        }
    }
    return latest ? std::optional<QDateTime>(latest->orderDate()) : std::nullopt;
}
