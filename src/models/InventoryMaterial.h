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
enum class UnitOfMeasure { each, sheet, roll, inch, foot, yard, ounce, pound };

template <>
struct EnumCases<InventoryCategory> {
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
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    const QString& name() const { return m_name; }
    void setName(const QString& v) { set(m_name, v); }
    const QString& categoryRawValue() const { return m_categoryRawValue; }
    void setCategoryRawValue(const QString& v) { set(m_categoryRawValue, v); }
    const QString& color() const { return m_color; }
    void setColor(const QString& v) { set(m_color, v); }
    const QString& brand() const { return m_brand; }
    void setBrand(const QString& v) { set(m_brand, v); }
    const QString& supplier() const { return m_supplier; }
    void setSupplier(const QString& v) { set(m_supplier, v); }
    const QString& supplierItemNumber() const { return m_supplierItemNumber; }
    void setSupplierItemNumber(const QString& v) { set(m_supplierItemNumber, v); }
    const QString& unitOfMeasureRawValue() const { return m_unitOfMeasureRawValue; }
    void setUnitOfMeasureRawValue(const QString& v) { set(m_unitOfMeasureRawValue, v); }
    const Decimal& quantityOnHand() const { return m_quantityOnHand; }
    void setQuantityOnHand(const Decimal& v) { set(m_quantityOnHand, v); }
    const Decimal& quantityReserved() const { return m_quantityReserved; }
    void setQuantityReserved(const Decimal& v) { set(m_quantityReserved, v); }
    const Decimal& averageUnitCost() const { return m_averageUnitCost; }
    void setAverageUnitCost(const Decimal& v) { set(m_averageUnitCost, v); }
    const Decimal& reorderPoint() const { return m_reorderPoint; }
    void setReorderPoint(const Decimal& v) { set(m_reorderPoint, v); }
    const Decimal& reorderQuantity() const { return m_reorderQuantity; }
    void setReorderQuantity(const Decimal& v) { set(m_reorderQuantity, v); }
    const QString& storageLocation() const { return m_storageLocation; }
    void setStorageLocation(const QString& v) { set(m_storageLocation, v); }
    const std::optional<QDateTime>& lastPurchaseDate() const { return m_lastPurchaseDate; }
    void setLastPurchaseDate(const std::optional<QDateTime>& v) { set(m_lastPurchaseDate, v); }
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& v) { set(m_notes, v); }

    InventoryCategory category() const { return enumValueOr(m_categoryRawValue, InventoryCategory::other); }
    void setCategory(InventoryCategory v) { setCategoryRawValue(rawValue(v)); }
    UnitOfMeasure unitOfMeasure() const { return enumValueOr(m_unitOfMeasureRawValue, UnitOfMeasure::each); }
    void setUnitOfMeasure(UnitOfMeasure v) { setUnitOfMeasureRawValue(rawValue(v)); }

    // On hand less reserved; negative when more is reserved than is on hand.
    Decimal quantityAvailable() const { return m_quantityOnHand - m_quantityReserved; }
    Decimal inventoryValue() const { return m_quantityOnHand * m_averageUnitCost; }
    // Equality with the reorder point counts as low.
    bool isLowStock() const { return quantityAvailable() <= m_reorderPoint; }

private:
    QString m_name;
    QString m_categoryRawValue;
    QString m_color;
    QString m_brand;
    QString m_supplier;
    QString m_supplierItemNumber;
    QString m_unitOfMeasureRawValue;
    Decimal m_quantityOnHand;
    Decimal m_quantityReserved;
    Decimal m_averageUnitCost;
    Decimal m_reorderPoint;
    Decimal m_reorderQuantity;
    QString m_storageLocation;
    std::optional<QDateTime> m_lastPurchaseDate;
    QString m_notes;
};
