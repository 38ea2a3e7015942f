/*
 * Builds a stock material from typed values and describes its stored fields to the store. The
 * constructor turns the category and unit into their table texts, the form the fields keep, and
 * takes the amounts as given; the available quantity and stock value are not stored but worked out
 * from these fields on request.
 */
#include "models/InventoryMaterial.h"

#include "store/EntityInfo.h"

InventoryMaterial::InventoryMaterial() = default;

// Five decimals stand side by side in the parameters, so a call with, say, the reorder point and
// reorder quantity swapped still compiles. No amount is checked against another: a reserved
// quantity above the quantity on hand is accepted.
InventoryMaterial::InventoryMaterial(const QUuid& id, const QString& name, InventoryCategory category,
                                     const QString& color, const QString& brand, const QString& supplier,
                                     const QString& supplierItemNumber, UnitOfMeasure unitOfMeasure,
                                     const Decimal& quantityOnHand, const Decimal& quantityReserved,
                                     const Decimal& averageUnitCost, const Decimal& reorderPoint,
                                     const Decimal& reorderQuantity, const QString& storageLocation,
                                     const std::optional<QDateTime>& lastPurchaseDate, const QString& notes)
    : m_name(name)
    , m_categoryRawValue(rawValue(category))
    , m_color(color)
    , m_brand(brand)
    , m_supplier(supplier)
    , m_supplierItemNumber(supplierItemNumber)
    , m_unitOfMeasureRawValue(rawValue(unitOfMeasure))
    , m_quantityOnHand(quantityOnHand)
    , m_quantityReserved(quantityReserved)
    , m_averageUnitCost(averageUnitCost)
    , m_reorderPoint(reorderPoint)
    , m_reorderQuantity(reorderQuantity)
    , m_storageLocation(storageLocation)
    , m_lastPurchaseDate(lastPurchaseDate)
    , m_notes(notes)
{
    // Set in the body because the id is kept by the base class.
    setId(id);
}

const EntityInfo& InventoryMaterial::staticEntityInfo()
{
    // A function-local static, so the description is built once, on first use, and the returned
    // reference stays valid afterwards. A new stored field needs its own line here as well as in
    // the class; the category and unit are listed by their raw text fields.
    static const std::unique_ptr<EntityInfo> info
        = EntityBuilder<InventoryMaterial>("InventoryMaterial", "material")
              .attribute("name", &InventoryMaterial::m_name)
              .attribute("categoryRawValue", &InventoryMaterial::m_categoryRawValue)
              .attribute("color", &InventoryMaterial::m_color)
              .attribute("brand", &InventoryMaterial::m_brand)
              .attribute("supplier", &InventoryMaterial::m_supplier)
              .attribute("supplierItemNumber", &InventoryMaterial::m_supplierItemNumber)
              .attribute("unitOfMeasureRawValue", &InventoryMaterial::m_unitOfMeasureRawValue)
              .attribute("quantityOnHand", &InventoryMaterial::m_quantityOnHand)
              .attribute("quantityReserved", &InventoryMaterial::m_quantityReserved)
              .attribute("averageUnitCost", &InventoryMaterial::m_averageUnitCost)
              .attribute("reorderPoint", &InventoryMaterial::m_reorderPoint)
              .attribute("reorderQuantity", &InventoryMaterial::m_reorderQuantity)
              .attribute("storageLocation", &InventoryMaterial::m_storageLocation)
              .attribute("lastPurchaseDate", &InventoryMaterial::m_lastPurchaseDate)
              .attribute("notes", &InventoryMaterial::m_notes)
              .build();
    return *info;
}
