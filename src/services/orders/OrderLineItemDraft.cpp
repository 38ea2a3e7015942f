#include "services/orders/OrderLineItemDraft.h"

#include "models/Order.h"
#include "models/Product.h"

OrderLineItemDraft::OrderLineItemDraft()
    : id(QUuid::createUuid())
{
}

OrderLineItemDraft::OrderLineItemDraft(const Product& product)
    : id(QUuid::createUuid())
    , productID(product.id())
    , productNameSnapshot(product.name())
    , unitRetailPrice(product.suggestedRetailPrice())
    , unitCost(productUnitCost(product))
{
}

OrderLineItemDraft::OrderLineItemDraft(const OrderLineItem& lineItem)
    : id(lineItem.id())
    , productID(lineItem.product() ? std::optional<QUuid>(lineItem.product()->id()) : std::nullopt)
    , productNameSnapshot(lineItem.productNameSnapshot())
    , quantity(lineItem.quantity())
    , personalization(lineItem.personalization())
    , materialNotes(lineItem.materialNotes())
    , unitRetailPrice(lineItem.unitRetailPrice())
    , unitCost(lineItem.unitCost())
{
}

Decimal OrderLineItemDraft::productUnitCost(const Product& product)
{
    return product.blankProductCost() + product.standardMaterialCost() + product.packagingCost()
        + product.overheadAllowance();
}

void OrderLineItemDraft::pickProduct(const std::optional<QUuid>& selection, const QList<Product*>& products)
{
    productID = selection;
    if (const Product* product = productWithID(products, selection)) {
        productNameSnapshot = product->name();
        unitRetailPrice = product->suggestedRetailPrice();
        unitCost = productUnitCost(*product);
    } else if (productNameSnapshot.isEmpty()) {
        productNameSnapshot = QStringLiteral("Custom Product");
    }
}

Product* productWithID(const QList<Product*>& products, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    for (Product* product : products) {
        // One deleted meanwhile (from another window) is gone from the catalogue.
        if (product->id() == *id && !product->isDeleted())
            return product;
    }
    return nullptr;
}

bool OrderLineItemDraft::sameLine(const OrderLineItemDraft& other) const
{
    OrderLineItemDraft withOtherID = *this;
    withOtherID.id = other.id;
    return withOtherID == other;
}
