/*
 * Builds orders with their lines and material reservations, describes all three to the store, and
 * works out an order's remaining balance and product summary. An order refers to its lines and
 * reservations by pointer and has deletes cascade to them, while its customer, and the product or
 * material behind a line or reservation, are to-one links with no such rule. Lines and
 * reservations also carry a copy of a name beside the link, and the summary reads that copy rather
 * than the product. Links are changed by relation name, so the names in the setters must match
 * those in the descriptions.
 */
#include "models/Order.h"

#include "models/Customer.h"
#include "models/InventoryMaterial.h"
#include "models/Product.h"
#include "store/EntityInfo.h"

OrderLineItem::OrderLineItem() = default;

// The name, price and cost are taken from the arguments, not read from the product, so the line
// keeps its own values whatever the product says. The product pointer is stored as it comes and
// may be null.
OrderLineItem::OrderLineItem(const QUuid& id, Product* product, const QString& productNameSnapshot,
                             std::int64_t quantity, const QString& personalization, const QString& materialNotes,
                             const Decimal& unitRetailPrice, const Decimal& unitCost)
    : m_productNameSnapshot(productNameSnapshot)
    , m_quantity(quantity)
    , m_personalization(personalization)
    , m_materialNotes(materialNotes)
    , m_unitRetailPrice(unitRetailPrice)
    , m_unitCost(unitCost)
    , m_product(product)
{
    setId(id);
}

const EntityInfo& OrderLineItem::staticEntityInfo()
{
    // The last argument of toOne names the target type as text, which the compiler cannot check
    // against the type of the pointer.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<OrderLineItem>("OrderLineItem", "order line")
        .toOne("product", &OrderLineItem::m_product, "Product")
        .attribute("productNameSnapshot", &OrderLineItem::m_productNameSnapshot)
        .attribute("quantity", &OrderLineItem::m_quantity)
        .attribute("personalization", &OrderLineItem::m_personalization)
        .attribute("materialNotes", &OrderLineItem::m_materialNotes)
        .attribute("unitRetailPrice", &OrderLineItem::m_unitRetailPrice)
        .attribute("unitCost", &OrderLineItem::m_unitCost)
        .build();
    return *info;
}

void OrderLineItem::setProduct(Product* v)
{
    // The text must equal the relation name given to toOne above; a misspelling would still
    // compile. The name snapshot is not refreshed here, so a caller changing the product has to
    // set it separately if it should follow.
    setLink("product", v);
}

InventoryReservation::InventoryReservation() = default;

// A reservation can be created with or without a deduction time. The constructor only records the
// quantity and does not touch the material's own reserved or on-hand amounts.
InventoryReservation::InventoryReservation(const QUuid& id, InventoryMaterial* material,
                                           const QString& materialNameSnapshot, const Decimal& quantity,
                                           const QDateTime& createdAt, const std::optional<QDateTime>& deductedAt)
    : m_materialNameSnapshot(materialNameSnapshot)
    , m_quantity(quantity)
    , m_createdAt(createdAt)
    , m_deductedAt(deductedAt)
    , m_material(material)
{
    setId(id);
}

const EntityInfo& InventoryReservation::staticEntityInfo()
{
    // The target "InventoryMaterial" is the same text that type uses for itself in its own
    // description; the two have to be changed together.
    static const std::unique_ptr<EntityInfo> info
        = EntityBuilder<InventoryReservation>("InventoryReservation", "material reservation")
              .toOne("material", &InventoryReservation::m_material, "InventoryMaterial")
              .attribute("materialNameSnapshot", &InventoryReservation::m_materialNameSnapshot)
              .attribute("quantity", &InventoryReservation::m_quantity)
              .attribute("createdAt", &InventoryReservation::m_createdAt)
              .attribute("deductedAt", &InventoryReservation::m_deductedAt)
              .build();
    return *info;
}

void InventoryReservation::setMaterial(InventoryMaterial* v)
{
    // Uses the relation name from the description above and leaves materialNameSnapshot to the
    // caller.
    setLink("material", v);
}

CustomerOrder::CustomerOrder() = default;

// The tax, total, cost and profit are stored as passed in and are not compared with the lines.
// Whoever builds an order, or changes its lines later, has to supply figures that agree.
CustomerOrder::CustomerOrder(const QUuid& id, const QString& orderNumber, Customer* customer,
                             const QDateTime& orderDate, const QDateTime& dueDate, FulfillmentMethod fulfillmentMethod,
                             OrderStatus status, PaymentStatus paymentStatus, const Decimal& depositAmount,
                             const QString& customerNotes, const QString& internalProductionNotes,
                             ProofApprovalStatus proofApprovalStatus, const QString& shippingTrackingNumber,
                             const Decimal& discount, const Decimal& salesTaxAmount, const Decimal& totalSale,
                             const Decimal& totalCost, const Decimal& expectedGrossProfit,
                             const Decimal& salesTaxRate, const QList<OrderLineItem*>& lineItems,
                             const QList<InventoryReservation*>& materialReservations)
    : m_orderNumber(orderNumber)
    , m_orderDate(orderDate)
    , m_dueDate(dueDate)
    , m_fulfillmentMethodRawValue(rawValue(fulfillmentMethod))
    , m_statusRawValue(rawValue(status))
    , m_paymentStatusRawValue(rawValue(paymentStatus))
    , m_depositAmount(depositAmount)
    , m_customerNotes(customerNotes)
    , m_internalProductionNotes(internalProductionNotes)
    , m_proofApprovalStatusRawValue(rawValue(proofApprovalStatus))
    , m_shippingTrackingNumber(shippingTrackingNumber)
    , m_discount(discount)
    , m_salesTaxAmount(salesTaxAmount)
    , m_totalSale(totalSale)
    , m_totalCost(totalCost)
    , m_expectedGrossProfit(expectedGrossProfit)
    , m_salesTaxRate(salesTaxRate)
    , m_lineItems(lineItems)
    , m_materialReservations(materialReservations)
{
    setId(id);
    // Goes through the setter rather than the initializer list because this relation has a
    // counterpart list, the customer's orders. Filling in the pointer alone would bypass the link
    // handling.
    setCustomer(customer);
}

const EntityInfo& CustomerOrder::staticEntityInfo()
{
    // The order number is the one field declared unique, with a readable label beside it. The
    // customer link names "orders" as its other side, which the product and material links do not
    // have. Cascade covers only the two lists, so deleting an order takes its lines and
    // reservations along under that rule.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<CustomerOrder>("CustomerOrder", "order")
        .unique("orderNumber", &CustomerOrder::m_orderNumber, "order number")
        .toOne("customer", &CustomerOrder::m_customer, "Customer", "orders")
        .attribute("orderDate", &CustomerOrder::m_orderDate)
        .attribute("dueDate", &CustomerOrder::m_dueDate)
        .attribute("fulfillmentMethodRawValue", &CustomerOrder::m_fulfillmentMethodRawValue)
        .attribute("statusRawValue", &CustomerOrder::m_statusRawValue)
        .attribute("paymentStatusRawValue", &CustomerOrder::m_paymentStatusRawValue)
        .attribute("depositAmount", &CustomerOrder::m_depositAmount)
        .attribute("customerNotes", &CustomerOrder::m_customerNotes)
        .attribute("internalProductionNotes", &CustomerOrder::m_internalProductionNotes)
        .attribute("proofApprovalStatusRawValue", &CustomerOrder::m_proofApprovalStatusRawValue)
        .attribute("shippingTrackingNumber", &CustomerOrder::m_shippingTrackingNumber)
        .attribute("discount", &CustomerOrder::m_discount)
        .attribute("salesTaxAmount", &CustomerOrder::m_salesTaxAmount)
        .attribute("totalSale", &CustomerOrder::m_totalSale)
        .attribute("totalCost", &CustomerOrder::m_totalCost)
        .attribute("expectedGrossProfit", &CustomerOrder::m_expectedGrossProfit)
        .attribute("salesTaxRate", &CustomerOrder::m_salesTaxRate)
        .toMany("lineItems", &CustomerOrder::m_lineItems, "OrderLineItem", DeleteRule::cascade)
        .toMany("materialReservations", &CustomerOrder::m_materialReservations, "InventoryReservation",
                DeleteRule::cascade)
        .build();
    return *info;
}

void CustomerOrder::setCustomer(Customer* v)
{
    // Shares the name "customer" with the toOne entry above, and is also the path the constructor
    // takes.
    setLink("customer", v);
}

Decimal CustomerOrder::remainingBalance() const
{
    // Only the total and the deposit count; the payment status is not consulted. A total of 120
    // with a deposit of 50 leaves 70.
    const Decimal difference = m_totalSale - m_depositAmount;
    // A default Decimal serves as zero. A deposit of 150 on a total of 120 gives -30, which is
    // reported as zero, so an overpayment does not show in the result.
    return Decimal() < difference ? difference : Decimal();
}

// Names follow the order of the line list and repeats are kept, without quantities: lines named
// "Mug", an empty name and "Mug" give "Mug, Mug".
QString CustomerOrder::productSummary() const
{
    QStringList names;
    // Each pointer is followed without a null test, so the line list must hold no null entries.
    for (const OrderLineItem* line : m_lineItems) {
        if (!line->productNameSnapshot().isEmpty())
            names.append(line->productNameSnapshot());
    }
    // The fixed text appears for an order without lines and also for one whose lines all have
    // empty names, so it does not prove that the order has no lines.
    return names.isEmpty() ? QStringLiteral("No products") : names.join(QStringLiteral(", "));
}
