#pragma once

// The editable fields of a stock material, as the material editor holds them until
// Save, with the checks Save makes and the one way they are written to a record.

#include "core/Decimal.h"
#include "models/InventoryMaterial.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

struct InventoryMaterialDraft {
    QString name;
    InventoryCategory category = InventoryCategory::other;
    QString color;
    QString brand;
    QString supplier;
    QString supplierItemNumber;
    UnitOfMeasure unitOfMeasure = UnitOfMeasure::each;
    Decimal quantityOnHand;
    Decimal quantityReserved;
    Decimal averageUnitCost;
    Decimal reorderPoint;
    Decimal reorderQuantity;
    QString storageLocation;
    QString notes;

    // The material's values; a category or unit text that names no case reads as
    // "Other" or "Each".
    static InventoryMaterialDraft of(const InventoryMaterial& material);

    // Why Save must refuse, or none: a blank name first, then any negative number.
    std::optional<QString> validationMessage() const;

    // The reserved quantity that is stored: never more than is on hand.
    Decimal storedReserved() const;

    // Writes every field into the record (the name trimmed, the other texts as typed).
    // Its id and last purchase date stay.
    void writeTo(InventoryMaterial& material) const;
    // A new record with these values, the given id and no last purchase date.
    std::unique_ptr<InventoryMaterial> makeMaterial(const QUuid& id) const;
};

// Every stored field of a material as it is at one moment, to put back when the store
// refuses a change made after it: the material then keeps its stored values.
struct InventoryMaterialSnapshot {
    static InventoryMaterialSnapshot of(const InventoryMaterial& material);
    void restore(InventoryMaterial& material) const;

    QString name;
    QString categoryRawValue;
    QString color;
    QString brand;
    QString supplier;
    QString supplierItemNumber;
    QString unitOfMeasureRawValue;
    Decimal quantityOnHand;
    Decimal quantityReserved;
    Decimal averageUnitCost;
    Decimal reorderPoint;
    Decimal reorderQuantity;
    QString storageLocation;
    std::optional<QDateTime> lastPurchaseDate;
    QString notes;
};
