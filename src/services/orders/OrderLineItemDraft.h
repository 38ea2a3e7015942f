#pragma once

// One line of an order while the order editor is open: a plain value the owner changes
// freely and that costs nothing to throw away. Only Save writes it into the stored
// OrderLineItem of its id, or a new one for a line the order does not have.

#include "core/Decimal.h"
#include "core/DraftMerge.h"
#include "services/orders/PricingCalculator.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class OrderLineItem;
class Product;

struct OrderLineItemDraft {
    // The stepper's range.
    static constexpr std::int64_t minimumQuantity = 1;
    static constexpr std::int64_t maximumQuantity = 10000;

    QUuid id;
    std::optional<QUuid> productID; // none: a custom line
    QString productNameSnapshot = QStringLiteral("Custom Product");
    std::int64_t quantity = 1;
    QString personalization;
    QString materialNotes;
    Decimal unitRetailPrice;
    Decimal unitCost;

    // A blank custom line with a new id.
    OrderLineItemDraft();
    // One unit of the product at its suggested retail price and its unit cost.
    explicit OrderLineItemDraft(const Product& product);
    // The stored line exactly as it was saved (its id too), however the product has
    // changed since. A line is known by its id: OrderEditorDraft::of gives one to a stored
    // line that has none before reading it.
    explicit OrderLineItemDraft(const OrderLineItem& lineItem);

    // Blank, material, packaging and overhead of one unit, unrounded; labour plays no part.
    static Decimal productUnitCost(const Product& product);

    OrderLineTotalInput totalInput() const { return {quantity, unitRetailPrice, unitCost}; }

    // What choosing `selection` in the line's product picker does: a product found in
    // `products` (active or not) gives the line its name, price and cost; "Custom
    // Product" (none, or an id no product has) keeps them as editable values, naming a
    // line without a name "Custom Product". Quantity and texts always stay. A product
    // the line cannot take (productRefusal) changes nothing: returns why, or an empty
    // text once picked.
    QString pickProduct(const std::optional<QUuid>& selection, const QList<Product*>& products);

    // Why the line cannot take the product's price and unit cost at its quantity: one of
    // them, or the line's total or cost, would pass what the line's amount fields keep
    // ("the unit cost would pass $999,999,999,999.99"); empty when it can.
    QString productRefusal(const Product& product) const;

    // The name as it is stored: trimmed of white space and line breaks.
    QString savedName() const { return productNameSnapshot.trimmed(); }
    // Whether Save keeps the line: a name that is not blank and at least one unit.
    bool isSavable() const { return quantity >= minimumQuantity && !savedName().isEmpty(); }

    // Every field equal; decimals by value (1.5 equals 1.50).
    bool operator==(const OrderLineItemDraft&) const = default;

    // The product of an id as the store holds it now, or none (also once deleted).
    using ProductOf = std::function<Product*(const std::optional<QUuid>&)>;

    // A line's fields (every one but the id), in this order: the one description of them
    // that following a line's changes elsewhere, reading a stored line, Save and the
    // owner's questions all go by, so that none of them can miss a field.
    enum class Field { product, name, quantity, personalization, materials, unitRetail, unitCost };
    // How a field's value is told to the owner, in the screen's own forms.
    struct ValueTexts {
        std::function<QString(const QString&)> text;
        std::function<QString(const Decimal&)> amount;
    };
    struct FieldDescription {
        Field field;
        // As a question names it ("unit retail").
        QString name;
        // Whether two drafts hold the same value. The product is compared as `productOf`
        // finds it now: one deleted since counts as none, so its deletion is no one's
        // change of the line.
        std::function<bool(const OrderLineItemDraft&, const OrderLineItemDraft&, const ProductOf&)> same;
        // Copies the value from one draft into another.
        std::function<void(OrderLineItemDraft& to, const OrderLineItemDraft& from)> take;
        // The value as the stored line holds it, exactly as saved.
        std::function<void(OrderLineItemDraft& to, const OrderLineItem& from)> read;
        // Writes the value as Save stores it (the name trimmed, the product as `productOf`
        // finds it now) into the stored line; whether that changed it.
        std::function<bool(OrderLineItem& to, const OrderLineItemDraft& from, const ProductOf&)> write;
        // The value as the owner is told of it.
        std::function<QString(const OrderLineItemDraft&, const ProductOf&, const ValueTexts&)> shown;
    };
    static const std::vector<FieldDescription>& fieldDescriptions();
    static const FieldDescription& fieldDescription(Field field);

    // The fields as the merge compares and copies them.
    static std::vector<DraftField<OrderLineItemDraft>> fields(const ProductOf& productOf);
    // How lines are merged besides their fields: a line of another product is another
    // line (its product swapped on one side and the line changed on the other is one
    // choice of either version); a line Save would leave out is the owner's removal of it.
    // Lines are paired by their ids alone, never by what they hold.
    static PartRules<OrderLineItemDraft> partRules(const ProductOf& productOf);

    // Writes the draft into the stored line of its id, field by field; whether anything
    // of it changed.
    bool writeInto(OrderLineItem& line, const ProductOf& productOf) const;
};

// The product of `products` with that id, or none.
Product* productWithID(const QList<Product*>& products, const std::optional<QUuid>& id);
