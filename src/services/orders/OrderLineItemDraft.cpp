#include "services/orders/OrderLineItemDraft.h"

#include "core/CalculatedAmounts.h"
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

QString OrderLineItemDraft::pickProduct(const std::optional<QUuid>& selection, const QList<Product*>& products)
{
    const Product* product = productWithID(products, selection);
    if (product) {
        if (QString refusal = productRefusal(*product); !refusal.isEmpty())
            return refusal;
    }
    productID = selection;
    if (product) {
        productNameSnapshot = product->name();
        unitRetailPrice = product->suggestedRetailPrice();
        unitCost = productUnitCost(*product);
    } else if (productNameSnapshot.isEmpty()) {
        productNameSnapshot = QStringLiteral("Custom Product");
    }
    return {};
}

QString OrderLineItemDraft::productRefusal(const Product& product) const
{
    const Decimal price = product.suggestedRetailPrice();
    const Decimal cost = productUnitCost(product);
    const Decimal units(quantity);
    return amountPastBound({{QStringLiteral("the unit retail"), price},
                            {QStringLiteral("the unit cost"), cost},
                            {QStringLiteral("the line total"), price * units},
                            {QStringLiteral("the line cost"), cost * units}});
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

std::vector<DraftField<OrderLineItemDraft>> OrderLineItemDraft::fields(const ProductOf& productOf)
{
    using D = OrderLineItemDraft;
    const DraftField<D> product{
        [productOf](const D& a, const D& b) { return productOf(a.productID) == productOf(b.productID); },
        [](D& to, const D& from) { to.productID = from.productID; }, nullptr};
    return {product,
            memberField(&D::productNameSnapshot),
            memberField(&D::quantity),
            memberField(&D::personalization),
            memberField(&D::materialNotes),
            memberField(&D::unitRetailPrice),
            memberField(&D::unitCost)};
}

PartRules<OrderLineItemDraft> OrderLineItemDraft::partRules(const ProductOf& productOf)
{
    using D = OrderLineItemDraft;
    return {[productOf](const D& a, const D& b) { return productOf(a.productID) != productOf(b.productID); },
            [](const D& line) { return !line.isSavable(); },
            [productOf](const D& a, const D& b) {
                const Product* product = productOf(a.productID);
                const Product* other = productOf(b.productID);
                if (product || other)
                    return product == other;
                return a.savedName() == b.savedName();
            }};
}
