/*
 * Holds the data model of an order: the order links to its customer, its product lines and its
 * material reservations through pointers to other store objects. Workflow states are kept as text,
 * and the typed accessors translate between that text and the enums with the help of the EnumCases
 * tables. Plain values go through STORE_FIELD setters, while the two lists are replaced through
 * setMembers under a relation name. Order totals are stored fields, whereas a line's total and
 * cost are worked out from the line's own prices whenever they are asked for.
 */
#pragma once

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Forward declarations are enough because this header uses these types through pointers and
// references alone; code that looks inside one must include its own header.
class Customer;
class EntityInfo;
class InventoryMaterial;
class Product;

// The first state carries a trailing underscore because `new` is a reserved word in C++; its text
// in the table below has none.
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
    // The array size must be kept in step with the enum. With too many rows the code does not
    // compile, but with too few it does, and the unfilled entries become `new_` paired with a null
    // text.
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
    // A new payment state needs an enumerator, a row here and a larger array size, all three
    // together.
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
    // "Proof Ready" and "Approved" are also texts of OrderStatus. The two enums are separate types
    // with separate tables, so the order's status and its proof state are set independently.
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
    // The pickup row matters beyond its label: pickup is also what fulfillmentMethod() falls back
    // on.
    static constexpr std::array<std::pair<FulfillmentMethod, const char*>, 2> table{{
        {FulfillmentMethod::pickup, "Pickup"},
        {FulfillmentMethod::shipping, "Shipping"},
    }};
};

// One product line of an order, with its own copy of the product's name and prices.
class OrderLineItem final : public StoreObject {
public:
    OrderLineItem();
    // The name, retail price and cost are passed separately from the product, so a line can be
    // built with figures that differ from the product's present ones.
    OrderLineItem(const QUuid& id, Product* product, const QString& productNameSnapshot, std::int64_t quantity,
                  const QString& personalization, const QString& materialNotes, const Decimal& unitRetailPrice,
                  const Decimal& unitCost);

    // Gives the description of the type without needing an object. The virtual entityInfo()
    // returns the same one, so code holding a StoreObject reference reaches the description of the
    // concrete class.
    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    // None once the product has been deleted.
    Product* product() const { return m_product; }
    // The product is a link to another stored object, not a plain value, so it has a setter of its
    // own instead of a STORE_FIELD.
    void setProduct(Product* v);
    // STORE_FIELD takes the type, the getter's name and the setter's name. The member behind it is
    // the getter's name with `m_` in front, which lineTotal() and lineCost() rely on.
    STORE_FIELD(QString, productNameSnapshot, setProductNameSnapshot)
    STORE_FIELD(std::int64_t, quantity, setQuantity)
    STORE_FIELD(QString, personalization, setPersonalization)
    STORE_FIELD(QString, materialNotes, setMaterialNotes)
    STORE_FIELD(Decimal, unitRetailPrice, setUnitRetailPrice)
    STORE_FIELD(Decimal, unitCost, setUnitCost)

    Decimal lineTotal() const { return m_unitRetailPrice * Decimal(m_quantity); }
    // Uses the line's own unit cost, not the product's, so it still works when the product link is
    // null. The whole-number quantity becomes a Decimal first, which keeps the multiplication in
    // decimal arithmetic: 3 pieces at a unit cost of 4.50 give 13.50.
    Decimal lineCost() const { return m_unitCost * Decimal(m_quantity); }

private:
    // May be null, so check it before use; productNameSnapshot is there to show a name without it.
    Product* m_product = nullptr;
};

// An amount of a material set aside for an order.
class InventoryReservation final : public StoreObject {
public:
    InventoryReservation();
    // deductedAt is optional, so a reservation can exist with no deduction time at all.
    InventoryReservation(const QUuid& id, InventoryMaterial* material, const QString& materialNameSnapshot,
                         const Decimal& quantity, const QDateTime& createdAt,
                         const std::optional<QDateTime>& deductedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    // None once the material has been deleted.
    InventoryMaterial* material() const { return m_material; }
    void setMaterial(InventoryMaterial* v);
    // The material's name is kept as a copy beside the link. The quantity is a Decimal, unlike a
    // line item's whole-number quantity, so parts of a unit such as 1.5 can be reserved.
    STORE_FIELD(QString, materialNameSnapshot, setMaterialNameSnapshot)
    STORE_FIELD(Decimal, quantity, setQuantity)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(std::optional<QDateTime>, deductedAt, setDeductedAt)

private:
    // Null until a material is set; readers must allow for that as they do for a line's product.
    InventoryMaterial* m_material = nullptr;
};

// An order with its customer, dates, workflow states, stored money totals and lines.
class CustomerOrder final : public StoreObject {
public:
    CustomerOrder();
    // Takes the four states as enums although the class holds them as text. Several neighbouring
    // parameters share a type, so two money amounts passed in the wrong order would still compile.
    CustomerOrder(const QUuid& id, const QString& orderNumber, Customer* customer, const QDateTime& orderDate,
                  const QDateTime& dueDate, FulfillmentMethod fulfillmentMethod, OrderStatus status,
                  PaymentStatus paymentStatus, const Decimal& depositAmount, const QString& customerNotes,
                  const QString& internalProductionNotes, ProofApprovalStatus proofApprovalStatus,
                  const QString& shippingTrackingNumber, const Decimal& discount, const Decimal& salesTaxAmount,
                  const Decimal& totalSale, const Decimal& totalCost, const Decimal& expectedGrossProfit,
                  const Decimal& salesTaxRate, const QList<OrderLineItem*>& lineItems,
                  const QList<InventoryReservation*>& materialReservations);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, orderNumber, setOrderNumber)
    // Setting the customer also moves the order between the customers' order lists.
    Customer* customer() const { return m_customer; }
    void setCustomer(Customer* v);
    // Four of the fields that follow hold a state as text. Their raw setters take any QString,
    // even one that no table lists, so code that knows the state should use the typed setters
    // further down.
    STORE_FIELD(QDateTime, orderDate, setOrderDate)
    STORE_FIELD(QDateTime, dueDate, setDueDate)
    STORE_FIELD(QString, fulfillmentMethodRawValue, setFulfillmentMethodRawValue)
    STORE_FIELD(QString, statusRawValue, setStatusRawValue)
    STORE_FIELD(QString, paymentStatusRawValue, setPaymentStatusRawValue)
    STORE_FIELD(Decimal, depositAmount, setDepositAmount)
    STORE_FIELD(QString, customerNotes, setCustomerNotes)
    STORE_FIELD(QString, internalProductionNotes, setInternalProductionNotes)
    STORE_FIELD(QString, proofApprovalStatusRawValue, setProofApprovalStatusRawValue)
    STORE_FIELD(QString, shippingTrackingNumber, setShippingTrackingNumber)
    STORE_FIELD(Decimal, discount, setDiscount)
    STORE_FIELD(Decimal, salesTaxAmount, setSalesTaxAmount)
    STORE_FIELD(Decimal, totalSale, setTotalSale)
    STORE_FIELD(Decimal, totalCost, setTotalCost)
    STORE_FIELD(Decimal, expectedGrossProfit, setExpectedGrossProfit)
    // The sales-tax rate (percent) the order was priced at. It stays when the business's
    // rate changes: the order's figures move only when its lines or discount are
    // changed, or the owner re-prices it at the rate of the day.
    STORE_FIELD(Decimal, salesTaxRate, setSalesTaxRate)
    // The lines in the order they were given; deleting the order deletes them.
    const QList<OrderLineItem*>& lineItems() const { return m_lineItems; }
    // Hands the list to setMembers as base-class pointers instead of assigning m_lineItems
    // directly. The relation is named by a plain string, so the compiler will not catch a
    // misspelling or a forgotten rename.
    void setLineItems(const QList<OrderLineItem*>& v) { setMembers("lineItems", asObjects(v)); }
    const QList<InventoryReservation*>& materialReservations() const { return m_materialReservations; }
    // Works as setLineItems() does, under the other relation's name; passing the wrong name here
    // would compile just as well.
    void setMaterialReservations(const QList<InventoryReservation*>& v)
    {
        setMembers("materialReservations", asObjects(v));
    }

    // Text that matches no state reads as new_. The stored text is left as it was, so
    // statusRawValue() still shows what was there until a setter replaces it.
    OrderStatus status() const { return enumValueOr(m_statusRawValue, OrderStatus::new_); }
    // Goes through the raw setter rather than the member, so typed and raw writes take the same
    // path.
    void setStatus(OrderStatus v) { setStatusRawValue(rawValue(v)); }
    // Unknown text counts as unpaid, so an unreadable state does not pass for a payment.
    PaymentStatus paymentStatus() const { return enumValueOr(m_paymentStatusRawValue, PaymentStatus::unpaid); }
    void setPaymentStatus(PaymentStatus v) { setPaymentStatusRawValue(rawValue(v)); }
    FulfillmentMethod fulfillmentMethod() const
    {
        return enumValueOr(m_fulfillmentMethodRawValue, FulfillmentMethod::pickup);
    }
    void setFulfillmentMethod(FulfillmentMethod v) { setFulfillmentMethodRawValue(rawValue(v)); }
    ProofApprovalStatus proofApprovalStatus() const
    {
        // Falls back on notStarted, so text that cannot be matched is not mistaken for a
        // customer's approval.
        return enumValueOr(m_proofApprovalStatusRawValue, ProofApprovalStatus::notStarted);
    }
    void setProofApprovalStatus(ProofApprovalStatus v) { setProofApprovalStatusRawValue(rawValue(v)); }

    // What is still owed: the total sale less the deposit, never below zero.
    Decimal remainingBalance() const;
    // The lines' product names joined with ", ", or "No products".
    QString productSummary() const;

private:
    Customer* m_customer = nullptr;
    // lineItems() returns a reference to this very list. Code that changes the order's lines while
    // looping over them should loop over a copy.
    QList<OrderLineItem*> m_lineItems;
    QList<InventoryReservation*> m_materialReservations;
};
