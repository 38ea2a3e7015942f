/*
 * Holds a customer record whose contact method and customer type are stored as text and read back
 * as enums through the tables in this header. The typed getters look the stored text up and fall
 * back to a fixed value when nothing matches, while the typed setters write the table's text
 * through the raw setters, so both views share one stored field. The orders sit beside those
 * fields as plain pointers, and no field holds the purchase total, order count or latest order
 * date.
 */
#pragma once

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Only pointers to orders are used in this header, so a declaration is enough; code that looks
// inside an order has to include its full definition.
class CustomerOrder;
class EntityInfo;

enum class PreferredContactMethod { email, phone, textMessage, noPreference };
enum class CustomerType {
    individual,
    weddingClient,
    realtor,
    dealership,
    corporateClient,
    schoolOrTeacher,
    eventPlanner,
    smallBusiness,
    wholesaleCustomer,
    other,
};

// These texts are what ends up in the stored field, so rewording one makes customers saved with
// the old wording read as noPreference.
template <>
struct EnumCases<PreferredContactMethod> {
    static constexpr std::array<std::pair<PreferredContactMethod, const char*>, 4> table{{
        {PreferredContactMethod::email, "Email"},
        {PreferredContactMethod::phone, "Phone"},
        {PreferredContactMethod::textMessage, "Text Message"},
        {PreferredContactMethod::noPreference, "No Preference"},
    }};
};

template <>
struct EnumCases<CustomerType> {
    // The count is written by hand. An eleventh type needs its own row and a count of 11; a count
    // larger than the number of rows would leave a last entry with a null text pointer.
    static constexpr std::array<std::pair<CustomerType, const char*>, 10> table{{
        {CustomerType::individual, "Individual"},
        {CustomerType::weddingClient, "Wedding Client"},
        {CustomerType::realtor, "Realtor"},
        {CustomerType::dealership, "Dealership"},
        {CustomerType::corporateClient, "Corporate Client"},
        {CustomerType::schoolOrTeacher, "School or Teacher"},
        {CustomerType::eventPlanner, "Event Planner"},
        {CustomerType::smallBusiness, "Small Business"},
        {CustomerType::wholesaleCustomer, "Wholesale Customer"},
        {CustomerType::other, "Other"},
    }};
};

// One customer of the business, with the orders that point to it.
class Customer final : public StoreObject {
public:
    Customer();
    Customer(const QUuid& id, const QString& name, const QString& businessName, const QString& email,
             const QString& phoneNumber, const QString& billingAddress, const QString& shippingAddress,
             PreferredContactMethod preferredContactMethod, CustomerType customerType, const QString& notes,
             const QDateTime& dateCreated, const QList<CustomerOrder*>& orders = {});

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, name, setName)
    STORE_FIELD(QString, businessName, setBusinessName)
    STORE_FIELD(QString, email, setEmail)
    STORE_FIELD(QString, phoneNumber, setPhoneNumber)
    STORE_FIELD(QString, billingAddress, setBillingAddress)
    STORE_FIELD(QString, shippingAddress, setShippingAddress)
    STORE_FIELD(QString, preferredContactMethodRawValue, setPreferredContactMethodRawValue)
    STORE_FIELD(QString, customerTypeRawValue, setCustomerTypeRawValue)
    STORE_FIELD(QString, notes, setNotes)
    STORE_FIELD(QDateTime, dateCreated, setDateCreated)

    // The orders whose customer is this one; no defined order.
    const QList<CustomerOrder*>& orders() const { return m_orders; }
    void setOrders(const QList<CustomerOrder*>& orders);

    // A stored "Phone" reads as phone, while a text outside the table, such as "Fax", reads as
    // noPreference. A caller that must tell the two cases apart has to look at the raw value.
    PreferredContactMethod preferredContactMethod() const
    {
        return enumValueOr(m_preferredContactMethodRawValue, PreferredContactMethod::noPreference);
    }
    void setPreferredContactMethod(PreferredContactMethod v) { setPreferredContactMethodRawValue(rawValue(v)); }
    CustomerType customerType() const { return enumValueOr(m_customerTypeRawValue, CustomerType::other); }
    void setCustomerType(CustomerType v) { setCustomerTypeRawValue(rawValue(v)); }

    // Completed orders that were not refunded, summed exactly.
    Decimal totalLifetimePurchases() const;
    std::int64_t completedOrderCount() const;
    std::optional<QDateTime> mostRecentOrderDate() const;

private:
    // The other end of the order's customer link, which names "orders" as its counterpart. The
    // list holds bare pointers, so destroying it does not delete the orders.
    QList<CustomerOrder*> m_orders;
};
