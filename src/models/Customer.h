#pragma once

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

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

    const QString& name() const { return m_name; }
    void setName(const QString& v) { set(m_name, v); }
    const QString& businessName() const { return m_businessName; }
    void setBusinessName(const QString& v) { set(m_businessName, v); }
    const QString& email() const { return m_email; }
    void setEmail(const QString& v) { set(m_email, v); }
    const QString& phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString& v) { set(m_phoneNumber, v); }
    const QString& billingAddress() const { return m_billingAddress; }
    void setBillingAddress(const QString& v) { set(m_billingAddress, v); }
    const QString& shippingAddress() const { return m_shippingAddress; }
    void setShippingAddress(const QString& v) { set(m_shippingAddress, v); }
    const QString& preferredContactMethodRawValue() const { return m_preferredContactMethodRawValue; }
    void setPreferredContactMethodRawValue(const QString& v) { set(m_preferredContactMethodRawValue, v); }
    const QString& customerTypeRawValue() const { return m_customerTypeRawValue; }
    void setCustomerTypeRawValue(const QString& v) { set(m_customerTypeRawValue, v); }
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& v) { set(m_notes, v); }
    const QDateTime& dateCreated() const { return m_dateCreated; }
    void setDateCreated(const QDateTime& v) { set(m_dateCreated, v); }

    // The orders whose customer is this one; no defined order.
    const QList<CustomerOrder*>& orders() const { return m_orders; }
    void setOrders(const QList<CustomerOrder*>& orders);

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
    QString m_name;
    QString m_businessName;
    QString m_email;
    QString m_phoneNumber;
    QString m_billingAddress;
    QString m_shippingAddress;
    QString m_preferredContactMethodRawValue;
    QString m_customerTypeRawValue;
    QString m_notes;
    QDateTime m_dateCreated;
    QList<CustomerOrder*> m_orders;
};
