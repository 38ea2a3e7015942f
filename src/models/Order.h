#pragma once

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Customer;
class EntityInfo;
class InventoryMaterial;
class Product;

enum class OrderStatus {
    new_,
    designNeeded,
    proofReady,
    awaitingCustomerApproval,
    approved,
    readyToCut,
    inProduction,
    qualityCheck,
    readyForPickup,
    readyToShip,
    shipped,
    completed,
    onHold,
    cancelled,
};
enum class PaymentStatus { unpaid, depositPaid, partiallyPaid, paid, refunded };
enum class ProofApprovalStatus { notStarted, proofReady, sentToCustomer, changesRequested, approved, declined };
enum class FulfillmentMethod { pickup, shipping };

template <>
struct EnumCases<OrderStatus> {
    static constexpr std::array<std::pair<OrderStatus, const char*>, 14> table{{
        {OrderStatus::new_, "New"},
        {OrderStatus::designNeeded, "Design Needed"},
        {OrderStatus::proofReady, "Proof Ready"},
        {OrderStatus::awaitingCustomerApproval, "Awaiting Customer Approval"},
        {OrderStatus::approved, "Approved"},
        {OrderStatus::readyToCut, "Ready to Cut"},
        {OrderStatus::inProduction, "In Production"},
        {OrderStatus::qualityCheck, "Quality Check"},
        {OrderStatus::readyForPickup, "Ready for Pickup"},
        {OrderStatus::readyToShip, "Ready to Ship"},
        {OrderStatus::shipped, "Shipped"},
        {OrderStatus::completed, "Completed"},
        {OrderStatus::onHold, "On Hold"},
        {OrderStatus::cancelled, "Cancelled"},
    }};
};

template <>
struct EnumCases<PaymentStatus> {
    static constexpr std::array<std::pair<PaymentStatus, const char*>, 5> table{{
        {PaymentStatus::unpaid, "Unpaid"},
        {PaymentStatus::depositPaid, "Deposit Paid"},
        {PaymentStatus::partiallyPaid, "Partially Paid"},
        {PaymentStatus::paid, "Paid"},
        {PaymentStatus::refunded, "Refunded"},
    }};
};

template <>
struct EnumCases<ProofApprovalStatus> {
    static constexpr std::array<std::pair<ProofApprovalStatus, const char*>, 6> table{{
        {ProofApprovalStatus::notStarted, "Not Started"},
        {ProofApprovalStatus::proofReady, "Proof Ready"},
        {ProofApprovalStatus::sentToCustomer, "Sent to Customer"},
        {ProofApprovalStatus::changesRequested, "Changes Requested"},
        {ProofApprovalStatus::approved, "Approved"},
        {ProofApprovalStatus::declined, "Declined"},
    }};
};

template <>
struct EnumCases<FulfillmentMethod> {
    static constexpr std::array<std::pair<FulfillmentMethod, const char*>, 2> table{{
        {FulfillmentMethod::pickup, "Pickup"},
        {FulfillmentMethod::shipping, "Shipping"},
    }};
};

// One product line of an order, with its own copy of the product's name and prices.
class OrderLineItem final : public StoreObject {
public:
    OrderLineItem();
    OrderLineItem(const QUuid& id, Product* product, const QString& productNameSnapshot, std::int64_t quantity,
                  const QString& personalization, const QString& materialNotes, const Decimal& unitRetailPrice,
                  const Decimal& unitCost);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    // None once the product has been deleted.
    Product* product() const { return m_product; }
    void setProduct(Product* v);
    const QString& productNameSnapshot() const { return m_productNameSnapshot; }
    void setProductNameSnapshot(const QString& v) { set(m_productNameSnapshot, v); }
    std::int64_t quantity() const { return m_quantity; }
    void setQuantity(std::int64_t v) { set(m_quantity, v); }
    const QString& personalization() const { return m_personalization; }
    void setPersonalization(const QString& v) { set(m_personalization, v); }
    const QString& materialNotes() const { return m_materialNotes; }
    void setMaterialNotes(const QString& v) { set(m_materialNotes, v); }
    const Decimal& unitRetailPrice() const { return m_unitRetailPrice; }
    void setUnitRetailPrice(const Decimal& v) { set(m_unitRetailPrice, v); }
    const Decimal& unitCost() const { return m_unitCost; }
    void setUnitCost(const Decimal& v) { set(m_unitCost, v); }

    Decimal lineTotal() const { return m_unitRetailPrice * Decimal(m_quantity); }
    Decimal lineCost() const { return m_unitCost * Decimal(m_quantity); }

private:
    Product* m_product = nullptr;
    QString m_productNameSnapshot;
    std::int64_t m_quantity = 0;
    QString m_personalization;
    QString m_materialNotes;
    Decimal m_unitRetailPrice;
    Decimal m_unitCost;
};

// An amount of a material set aside for an order.
class InventoryReservation final : public StoreObject {
public:
    InventoryReservation();
    InventoryReservation(const QUuid& id, InventoryMaterial* material, const QString& materialNameSnapshot,
                         const Decimal& quantity, const QDateTime& createdAt,
                         const std::optional<QDateTime>& deductedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    // None once the material has been deleted.
    InventoryMaterial* material() const { return m_material; }
    void setMaterial(InventoryMaterial* v);
    const QString& materialNameSnapshot() const { return m_materialNameSnapshot; }
    void setMaterialNameSnapshot(const QString& v) { set(m_materialNameSnapshot, v); }
    const Decimal& quantity() const { return m_quantity; }
    void setQuantity(const Decimal& v) { set(m_quantity, v); }
    const QDateTime& createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime& v) { set(m_createdAt, v); }
    const std::optional<QDateTime>& deductedAt() const { return m_deductedAt; }
    void setDeductedAt(const std::optional<QDateTime>& v) { set(m_deductedAt, v); }

private:
    InventoryMaterial* m_material = nullptr;
    QString m_materialNameSnapshot;
    Decimal m_quantity;
    QDateTime m_createdAt;
    std::optional<QDateTime> m_deductedAt;
};

// An order with its customer, dates, workflow states, stored money totals and lines.
class CustomerOrder final : public StoreObject {
public:
    CustomerOrder();
    CustomerOrder(const QUuid& id, const QString& orderNumber, Customer* customer, const QDateTime& orderDate,
                  const QDateTime& dueDate, FulfillmentMethod fulfillmentMethod, OrderStatus status,
                  PaymentStatus paymentStatus, const Decimal& depositAmount, const QString& customerNotes,
                  const QString& internalProductionNotes, ProofApprovalStatus proofApprovalStatus,
                  const QString& shippingTrackingNumber, const Decimal& discount, const Decimal& salesTaxAmount,
                  const Decimal& totalSale, const Decimal& totalCost, const Decimal& expectedGrossProfit,
                  const QList<OrderLineItem*>& lineItems, const QList<InventoryReservation*>& materialReservations);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    const QString& orderNumber() const { return m_orderNumber; }
    void setOrderNumber(const QString& v) { set(m_orderNumber, v); }
    // Setting the customer also moves the order between the customers' order lists.
    Customer* customer() const { return m_customer; }
    void setCustomer(Customer* v);
    const QDateTime& orderDate() const { return m_orderDate; }
    void setOrderDate(const QDateTime& v) { set(m_orderDate, v); }
    const QDateTime& dueDate() const { return m_dueDate; }
    void setDueDate(const QDateTime& v) { set(m_dueDate, v); }
    const QString& fulfillmentMethodRawValue() const { return m_fulfillmentMethodRawValue; }
    void setFulfillmentMethodRawValue(const QString& v) { set(m_fulfillmentMethodRawValue, v); }
    const QString& statusRawValue() const { return m_statusRawValue; }
    void setStatusRawValue(const QString& v) { set(m_statusRawValue, v); }
    const QString& paymentStatusRawValue() const { return m_paymentStatusRawValue; }
    void setPaymentStatusRawValue(const QString& v) { set(m_paymentStatusRawValue, v); }
    const Decimal& depositAmount() const { return m_depositAmount; }
    void setDepositAmount(const Decimal& v) { set(m_depositAmount, v); }
    const QString& customerNotes() const { return m_customerNotes; }
    void setCustomerNotes(const QString& v) { set(m_customerNotes, v); }
    const QString& internalProductionNotes() const { return m_internalProductionNotes; }
    void setInternalProductionNotes(const QString& v) { set(m_internalProductionNotes, v); }
    const QString& proofApprovalStatusRawValue() const { return m_proofApprovalStatusRawValue; }
    void setProofApprovalStatusRawValue(const QString& v) { set(m_proofApprovalStatusRawValue, v); }
    const QString& shippingTrackingNumber() const { return m_shippingTrackingNumber; }
    void setShippingTrackingNumber(const QString& v) { set(m_shippingTrackingNumber, v); }
    const Decimal& discount() const { return m_discount; }
    void setDiscount(const Decimal& v) { set(m_discount, v); }
    const Decimal& salesTaxAmount() const { return m_salesTaxAmount; }
    void setSalesTaxAmount(const Decimal& v) { set(m_salesTaxAmount, v); }
    const Decimal& totalSale() const { return m_totalSale; }
    void setTotalSale(const Decimal& v) { set(m_totalSale, v); }
    const Decimal& totalCost() const { return m_totalCost; }
    void setTotalCost(const Decimal& v) { set(m_totalCost, v); }
    const Decimal& expectedGrossProfit() const { return m_expectedGrossProfit; }
    void setExpectedGrossProfit(const Decimal& v) { set(m_expectedGrossProfit, v); }
    // The lines in the order they were given; deleting the order deletes them.
    const QList<OrderLineItem*>& lineItems() const { return m_lineItems; }
    void setLineItems(const QList<OrderLineItem*>& v) { setMembers("lineItems", asObjects(v)); }
    const QList<InventoryReservation*>& materialReservations() const { return m_materialReservations; }
    void setMaterialReservations(const QList<InventoryReservation*>& v)
    {
        setMembers("materialReservations", asObjects(v));
    }

    OrderStatus status() const { return enumValueOr(m_statusRawValue, OrderStatus::new_); }
    void setStatus(OrderStatus v) { setStatusRawValue(rawValue(v)); }
    PaymentStatus paymentStatus() const { return enumValueOr(m_paymentStatusRawValue, PaymentStatus::unpaid); }
    void setPaymentStatus(PaymentStatus v) { setPaymentStatusRawValue(rawValue(v)); }
    FulfillmentMethod fulfillmentMethod() const
    {
        return enumValueOr(m_fulfillmentMethodRawValue, FulfillmentMethod::pickup);
    }
    void setFulfillmentMethod(FulfillmentMethod v) { setFulfillmentMethodRawValue(rawValue(v)); }
    ProofApprovalStatus proofApprovalStatus() const
    {
        return enumValueOr(m_proofApprovalStatusRawValue, ProofApprovalStatus::notStarted);
    }
    void setProofApprovalStatus(ProofApprovalStatus v) { setProofApprovalStatusRawValue(rawValue(v)); }

    // What is still owed: the total sale less the deposit, never below zero.
    Decimal remainingBalance() const;
    // The lines' product names joined with ", ", or "No products".
    QString productSummary() const;

private:
    QString m_orderNumber;
    Customer* m_customer = nullptr;
    QDateTime m_orderDate;
    QDateTime m_dueDate;
    QString m_fulfillmentMethodRawValue;
    QString m_statusRawValue;
    QString m_paymentStatusRawValue;
    Decimal m_depositAmount;
    QString m_customerNotes;
    QString m_internalProductionNotes;
    QString m_proofApprovalStatusRawValue;
    QString m_shippingTrackingNumber;
    Decimal m_discount;
    Decimal m_salesTaxAmount;
    Decimal m_totalSale;
    Decimal m_totalCost;
    Decimal m_expectedGrossProfit;
    QList<OrderLineItem*> m_lineItems;
    QList<InventoryReservation*> m_materialReservations;
};
