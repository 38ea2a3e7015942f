/*
 * Carries a stock material's values out of the record and back in two forms. The draft holds
 * category and unit as enum values and adjusts two fields on the way back: the name is trimmed and
 * the reserved quantity capped. The snapshot holds the raw texts and the last purchase date too,
 * and puts everything back unaltered. Neither writeTo nor makeMaterial calls validationMessage, so
 * a caller has to check the draft first.
 */
#include "services/inventory/InventoryMaterialDraft.h"

#include <algorithm>

InventoryMaterialDraft InventoryMaterialDraft::of(const InventoryMaterial& material)
{
    InventoryMaterialDraft draft;
    draft.name = material.name();
    draft.category = material.category();
    draft.color = material.color();
    draft.brand = material.brand();
    draft.supplier = material.supplier();
    draft.supplierItemNumber = material.supplierItemNumber();
    draft.unitOfMeasure = material.unitOfMeasure();
    draft.quantityOnHand = material.quantityOnHand();
    draft.quantityReserved = material.quantityReserved();
    draft.averageUnitCost = material.averageUnitCost();
    draft.reorderPoint = material.reorderPoint();
    draft.reorderQuantity = material.reorderQuantity();
    draft.storageLocation = material.storageLocation();
    draft.notes = material.notes();
    return draft;
}

std::optional<QString> InventoryMaterialDraft::validationMessage() const
{
    // A name made only of spaces counts as blank, because the same trim is applied when the name
    // is written.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Enter a material name.");
    // Pointers let one loop check the five fields without copying them. Zero passes, and the
    // shared message does not tell which field was negative.
    for (const Decimal* number : {&quantityOnHand, &quantityReserved, &averageUnitCost, &reorderPoint,
                                  &reorderQuantity}) {
        if (number->isNegative())
            return QStringLiteral("Quantities, costs, and reorder values cannot be negative.");
    }
    return std::nullopt;
}

Decimal InventoryMaterialDraft::storedReserved() const
{
    // With 12 reserved and 10 on hand, 10 is stored; with 4 reserved, 4. The draft's own figure
    // stays as entered.
    return std::min(quantityReserved, quantityOnHand);
}

void InventoryMaterialDraft::writeTo(InventoryMaterial& material) const
{
    material.setName(name.trimmed());
    material.setCategory(category);
    material.setColor(color);
    material.setBrand(brand);
    material.setSupplier(supplier);
    material.setSupplierItemNumber(supplierItemNumber);
    material.setUnitOfMeasure(unitOfMeasure);
    material.setQuantityOnHand(quantityOnHand);
    // The cap compares the draft's own two quantities, not the record's, so it does not depend on
    // the order of these setters.
    material.setQuantityReserved(storedReserved());
    material.setAverageUnitCost(averageUnitCost);
    material.setReorderPoint(reorderPoint);
    material.setReorderQuantity(reorderQuantity);
    material.setStorageLocation(storageLocation);
    material.setNotes(notes);
}

std::unique_ptr<InventoryMaterial> InventoryMaterialDraft::makeMaterial(const QUuid& id) const
{
    // The arguments go by position: std::nullopt stands for the last purchase date, between
    // storage location and notes.
    return std::make_unique<InventoryMaterial>(id, name.trimmed(), category, color, brand, supplier,
                                               supplierItemNumber, unitOfMeasure, quantityOnHand, storedReserved(),
                                               averageUnitCost, reorderPoint, reorderQuantity, storageLocation,
                                               std::nullopt, notes);
}

InventoryMaterialSnapshot InventoryMaterialSnapshot::of(const InventoryMaterial& material)
{
    // The values fill the struct in the order its members are declared. Swapping two neighbouring
    // texts would still compile and put them in the wrong fields.
    return {material.name(),
            material.categoryRawValue(),
            material.color(),
            material.brand(),
            material.supplier(),
            material.supplierItemNumber(),
            material.unitOfMeasureRawValue(),
            material.quantityOnHand(),
            material.quantityReserved(),
            material.averageUnitCost(),
            material.reorderPoint(),
            material.reorderQuantity(),
            material.storageLocation(),
            material.lastPurchaseDate(),
            material.notes()};
}

void InventoryMaterialSnapshot::restore(InventoryMaterial& material) const
{
    material.setName(name);
    // Written as raw text, so a category that names no case survives; going through the enum would
    // turn it into "Other".
    material.setCategoryRawValue(categoryRawValue);
    material.setColor(color);
    material.setBrand(brand);
    material.setSupplier(supplier);
    material.setSupplierItemNumber(supplierItemNumber);
    material.setUnitOfMeasureRawValue(unitOfMeasureRawValue);
    material.setQuantityOnHand(quantityOnHand);
    material.setQuantityReserved(quantityReserved);
    material.setAverageUnitCost(averageUnitCost);
    material.setReorderPoint(reorderPoint);
    material.setReorderQuantity(reorderQuantity);
    material.setStorageLocation(storageLocation);
    material.setLastPurchaseDate(lastPurchaseDate);
    material.setNotes(notes);
}
