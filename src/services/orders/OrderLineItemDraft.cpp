/*
 * Carries an order line between the stored line, an editable draft and the product it is made
 * from. A table with one entry per field, built on first use, holds how that field is compared,
 * copied, read, written and shown. Reading a stored line, writing one back and the comparisons
 * handed to the merge loop over that table, so a field added there reaches them all. Table entries
 * that need a product find it through a function the caller passes in, and an id that finds
 * nothing then counts as no product. Picking a product works outside the table: it checks the
 * amounts first and only then changes the draft.
 */
#include "services/orders/OrderLineItemDraft.h"

#include "core/CalculatedAmounts.h"
#include "models/Order.h"
#include "models/Product.h"

OrderLineItemDraft::OrderLineItemDraft()
    : id(QUuid::createUuid())
{
}

// Name, price and cost are copied, so a later edit of the product does not reach the draft.
// Quantity keeps its member default of 1.
OrderLineItemDraft::OrderLineItemDraft(const Product& product)
    : id(QUuid::createUuid())
    , productID(product.id())
    , productNameSnapshot(product.name())
    , unitRetailPrice(product.suggestedRetailPrice())
    , unitCost(productUnitCost(product))
{
}

// The id is set here because the field table has no entry for it.
OrderLineItemDraft::OrderLineItemDraft(const OrderLineItem& lineItem)
    : id(lineItem.id())
{
    for (const FieldDescription& description : fieldDescriptions())
        description.read(*this, lineItem);
}

// The constructor, pickProduct and productRefusal share this sum, so the cost that is checked is
// the cost that is assigned.
Decimal OrderLineItemDraft::productUnitCost(const Product& product)
{
    return product.blankProductCost() + product.standardMaterialCost() + product.packagingCost()
        + product.overheadAllowance();
}

QString OrderLineItemDraft::pickProduct(const std::optional<QUuid>& selection, const QList<Product*>& products)
{
    // Null for no selection, an unknown id and a deleted product alike; all three take the custom
    // path below.
    const Product* product = productWithID(products, selection);
    if (product) {
        // Must come before the first assignment, so that a refused pick leaves the draft
        // untouched.
        if (QString refusal = productRefusal(*product); !refusal.isEmpty())
            return refusal;
    }
    // Stored even when no product was found: the leftover id is what lets the product's shown text
    // tell a deleted product from a custom line.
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
    // The products with the quantity are checked too, since a price that fits alone can pass the
    // bound as a total: 200,000,000 at quantity 10,000 makes 2,000,000,000,000.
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

namespace {

using D = OrderLineItemDraft;
using Description = D::FieldDescription;

// A field that is one member of the draft and one field of the stored line, stored as
// the draft holds it.
template <typename Value>
Description memberDescription(D::Field field, const char* name, Value D::*member,
                              const Value& (OrderLineItem::*get)() const, void (OrderLineItem::*set)(const Value&),
                              std::function<QString(const Value&, const D::ValueTexts&)> shown)
{
    // The functions capture the member pointers and the formatter by value, so they stay valid
    // after this call returns.
    return {field,
            QString::fromLatin1(name),
            [member](const D& a, const D& b, const D::ProductOf&) { return a.*member == b.*member; },
            [member](D& to, const D& from) { to.*member = from.*member; },
            [member, get](D& to, const OrderLineItem& from) { to.*member = (from.*get)(); },
            [member, get, set](OrderLineItem& to, const D& from, const D::ProductOf&) {
                // An equal value is not set again and reports no change. Decimals compare by
                // value, so a stored 1.50 stays as it is when the draft holds 1.5.
                if ((to.*get)() == from.*member)
                    return false;
                (to.*set)(from.*member);
                return true;
            },
            [member, shown](const D& line, const D::ProductOf&, const D::ValueTexts& texts) {
                return shown(line.*member, texts);
            }};
}

std::vector<Description> describeFields()
{
    const auto text = [](const QString& value, const D::ValueTexts& texts) { return texts.text(value); };
    const auto amount = [](const Decimal& value, const D::ValueTexts& texts) { return texts.amount(value); };
    const auto whole = [](const std::int64_t& value, const D::ValueTexts&) { return QString::number(qint64(value)); };
    // Written out by hand because the draft holds an id where the stored line holds a pointer.
    const Description product{
        D::Field::product,
        QStringLiteral("product"),
        [](const D& a, const D& b, const D::ProductOf& productOf) {
            // Compares the products found, not the ids: a deleted product's id and no id both give
            // null and count as the same.
            return productOf(a.productID) == productOf(b.productID);
        },
        [](D& to, const D& from) { to.productID = from.productID; },
        [](D& to, const OrderLineItem& from) {
            to.productID = from.product() ? std::optional<QUuid>(from.product()->id()) : std::nullopt;
        },
        [](OrderLineItem& to, const D& from, const D::ProductOf& productOf) {
            // Null when the product is gone, in which case the stored line's product is cleared.
            Product* product = productOf(from.productID);
            if (to.product() == product)
                return false;
            to.setProduct(product);
            return true;
        },
        [](const D& line, const D::ProductOf& productOf, const D::ValueTexts&) {
            if (const Product* product = productOf(line.productID))
                return product->name();
            return line.productID ? QStringLiteral("a deleted product") : QStringLiteral("Custom Product");
        }};
    // The name is stored trimmed of white space and line breaks.
    const Description name{
        D::Field::name,
        QStringLiteral("name"),
        [](const D& a, const D& b, const D::ProductOf&) { return a.productNameSnapshot == b.productNameSnapshot; },
        [](D& to, const D& from) { to.productNameSnapshot = from.productNameSnapshot; },
        [](D& to, const OrderLineItem& from) { to.productNameSnapshot = from.productNameSnapshot(); },
        [](OrderLineItem& to, const D& from, const D::ProductOf&) {
            // Compares the trimmed name, so a draft holding "Mug " over a stored "Mug" changes
            // nothing, although two drafts with those names do differ.
            if (to.productNameSnapshot() == from.savedName())
                return false;
            to.setProductNameSnapshot(from.savedName());
            return true;
        },
        [](const D& line, const D::ProductOf&, const D::ValueTexts& texts) {
            return texts.text(line.productNameSnapshot);
        }};
    // The entries must stand in the order of Field, because fieldDescription uses the enum value
    // as an index.
    return {product,
            name,
            memberDescription<std::int64_t>(D::Field::quantity, "quantity", &D::quantity, &OrderLineItem::quantity,
                                            &OrderLineItem::setQuantity, whole),
            memberDescription<QString>(D::Field::personalization, "personalization", &D::personalization,
                                       &OrderLineItem::personalization, &OrderLineItem::setPersonalization, text),
            memberDescription<QString>(D::Field::materials, "materials", &D::materialNotes,
                                       &OrderLineItem::materialNotes, &OrderLineItem::setMaterialNotes, text),
            memberDescription<Decimal>(D::Field::unitRetail, "unit retail", &D::unitRetailPrice,
                                       &OrderLineItem::unitRetailPrice, &OrderLineItem::setUnitRetailPrice, amount),
            memberDescription<Decimal>(D::Field::unitCost, "unit cost", &D::unitCost, &OrderLineItem::unitCost,
                                       &OrderLineItem::setUnitCost, amount)};
}

} // namespace

const std::vector<OrderLineItemDraft::FieldDescription>& OrderLineItemDraft::fieldDescriptions()
{
    static const std::vector<FieldDescription> descriptions = [] {
        std::vector<FieldDescription> described = describeFields();
        // Checks that order in debug builds; Q_ASSERT normally does nothing in release builds.
        for (std::size_t i = 0; i < described.size(); ++i)
            Q_ASSERT(std::size_t(described[i].field) == i);
        return described;
    }();
    return descriptions;
}

const OrderLineItemDraft::FieldDescription& OrderLineItemDraft::fieldDescription(Field field)
{
    // In the order of Field.
    return fieldDescriptions()[std::size_t(field)];
}

std::vector<DraftField<OrderLineItemDraft>> OrderLineItemDraft::fields(const ProductOf& productOf)
{
    std::vector<DraftField<D>> fields;
    // Binds productOf into a two-argument comparison. The copy lives as long as the returned
    // fields, so whatever it refers to must live that long too.
    for (const FieldDescription& description : fieldDescriptions())
        fields.push_back({[same = description.same, productOf](const D& a, const D& b) { return same(a, b, productOf); },
                          description.take, nullptr});
    return fields;
}

PartRules<OrderLineItemDraft> OrderLineItemDraft::partRules(const ProductOf& productOf)
{
    // Two different ids whose products are both gone find null twice, so they do not make another
    // line.
    return {[productOf](const D& a, const D& b) { return productOf(a.productID) != productOf(b.productID); },
            [](const D& line) { return !line.isSavable(); }};
}

// The ids are not compared here; the caller has to pass the stored line that belongs to this
// draft.
bool OrderLineItemDraft::writeInto(OrderLineItem& line, const ProductOf& productOf) const
{
    bool changed = false;
    // The write stands left of the ||, so it runs for every field; the other way round, the first
    // change would skip all later fields.
    for (const FieldDescription& description : fieldDescriptions())
        changed = description.write(line, *this, productOf) || changed;
    return changed;
}
