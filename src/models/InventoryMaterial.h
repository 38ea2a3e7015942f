/*
 * Describes a stock material with the category and unit lists it draws on, and derives its
 * available amount, stock value and low-stock state. Category and unit are kept as text and
 * converted on each typed access, with a fallback for unknown text. The derived figures are
 * computed from the current fields on each call, so they cannot go stale. Low stock is judged on
 * what is available, not on what is on hand: 10 on hand with 4 reserved leaves 6, which is low at
 * a reorder point of 6.
 */
#pragma once

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QString>

#include <optional>

class EntityInfo;

enum class InventoryCategory {
    adhesiveVinyl,
    heatTransferVinyl,
    printableVinyl,
    transferTape,
    cardstock,
    stickerPaper,
    shirts,
    sweatshirts,
    tumblers,
    mugs,
    woodBlanks,
    acrylicBlanks,
    giftBoxes,
    packaging,
    shippingSupplies,
    tools,
    other,
};
// The unit gives meaning to the plain numbers in the quantity fields; the numbers themselves carry
// no unit.
enum class UnitOfMeasure { each, sheet, roll, inch, foot, yard, ounce, pound };

// The texts are stored with the material and cannot be derived from the enumerator names:
// heatTransferVinyl, for one, is written with a hyphen. Changing a text makes materials saved with
// the old one read as other.
template <>
struct EnumCases<InventoryCategory> {
    // The number of rows is fixed by hand, so adding a category means adding its row and raising
    // 17 to 18.
    static constexpr std::array<std::pair<InventoryCategory, const char*>, 17> table{{
        {InventoryCategory::adhesiveVinyl, "Adhesive Vinyl"},
        {InventoryCategory::heatTransferVinyl, "Heat-Transfer Vinyl"},
        {InventoryCategory::printableVinyl, "Printable Vinyl"},
        {InventoryCategory::transferTape, "Transfer Tape"},
        {InventoryCategory::cardstock, "Cardstock"},
        {InventoryCategory::stickerPaper, "Sticker Paper"},
        {InventoryCategory::shirts, "Shirts"},
        {InventoryCategory::sweatshirts, "Sweatshirts"},
        {InventoryCategory::tumblers, "Tumblers"},
        {InventoryCategory::mugs, "Mugs"},
        {InventoryCategory::woodBlanks, "Wood Blanks"},
        {InventoryCategory::acrylicBlanks, "Acrylic Blanks"},
        {InventoryCategory::giftBoxes, "Gift Boxes"},
        {InventoryCategory::packaging, "Packaging"},
        {InventoryCategory::shippingSupplies, "Shipping Supplies"},
        {InventoryCategory::tools, "Tools"},
        {InventoryCategory::other, "Other"},
    }};
};

// These texts are stored too. A material whose unit text is no longer in this table reads as each,
// while its quantities stay as they are.
template <>
struct EnumCases<UnitOfMeasure> {
    static constexpr std::array<std::pair<UnitOfMeasure, const char*>, 8> table{{
        {UnitOfMeasure::each, "Each"},
        {UnitOfMeasure::sheet, "Sheet"},
        {UnitOfMeasure::roll, "Roll"},
        {UnitOfMeasure::inch, "Inch"},
        {UnitOfMeasure::foot, "Foot"},
        {UnitOfMeasure::yard, "Yard"},
        {UnitOfMeasure::ounce, "Ounce"},
        {UnitOfMeasure::pound, "Pound"},
    }};
};

// One stock material or blank, its amounts counted exactly in its unit of measure.
class InventoryMaterial final : public StoreObject {
public:
    InventoryMaterial();
    InventoryMaterial(const QUuid& id, const QString& name, InventoryCategory category, const QString& color,
                      const QString& brand, const QString& supplier, const QString& supplierItemNumber,
                      UnitOfMeasure unitOfMeasure, const Decimal& quantityOnHand, const Decimal& quantityReserved,
                      const Decimal& averageUnitCost, const Decimal& reorderPoint, const Decimal& reorderQuantity,
                      const QString& storageLocation, const std::optional<QDateTime>& lastPurchaseDate,
                      const QString& notes);

    static const EntityInfo& staticEntityInfo();
    // Lets code that holds only a base class reference reach the description of the actual type,
    // the same object the static function returns.
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, name, setName)
    STORE_FIELD(QString, categoryRawValue, setCategoryRawValue)
    STORE_FIELD(QString, color, setColor)
    STORE_FIELD(QString, brand, setBrand)
    STORE_FIELD(QString, supplier, setSupplier)
    STORE_FIELD(QString, supplierItemNumber, setSupplierItemNumber)
    STORE_FIELD(QString, unitOfMeasureRawValue, setUnitOfMeasureRawValue)
    STORE_FIELD(Decimal, quantityOnHand, setQuantityOnHand)
    STORE_FIELD(Decimal, quantityReserved, setQuantityReserved)
    STORE_FIELD(Decimal, averageUnitCost, setAverageUnitCost)
    STORE_FIELD(Decimal, reorderPoint, setReorderPoint)
    STORE_FIELD(Decimal, reorderQuantity, setReorderQuantity)
    STORE_FIELD(QString, storageLocation, setStorageLocation)
    STORE_FIELD(std::optional<QDateTime>, lastPurchaseDate, setLastPurchaseDate)
    STORE_FIELD(QString, notes, setNotes)

    InventoryCategory category() const { return enumValueOr(m_categoryRawValue, InventoryCategory::other); }
    // Goes through the raw setter, so a typed change and a raw change end in the same stored
    // field.
    void setCategory(InventoryCategory v) { setCategoryRawValue(rawValue(v)); }
    UnitOfMeasure unitOfMeasure() const { return enumValueOr(m_unitOfMeasureRawValue, UnitOfMeasure::each); }
    // Changes only the unit's text and converts nothing: a quantity of 3 in feet becomes 3 in
    // yards. The caller has to restate the quantities, the unit cost and the reorder figures if
    // they should mean the same amount.
    void setUnitOfMeasure(UnitOfMeasure v) { setUnitOfMeasureRawValue(rawValue(v)); }

    // On hand less reserved; negative when more is reserved than is on hand.
    Decimal quantityAvailable() const { return m_quantityOnHand - m_quantityReserved; }
    // Values the whole quantity on hand, reserved stock included. With 10 on hand, 4 reserved and
    // a unit cost of 2.50, the result is 25.00, not 15.00.
    Decimal inventoryValue() const { return m_quantityOnHand * m_averageUnitCost; }
    // Equality with the reorder point counts as low.
    bool isLowStock() const { return quantityAvailable() <= m_reorderPoint; }
};
