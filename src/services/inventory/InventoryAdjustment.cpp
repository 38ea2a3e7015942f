/*
 * Applies one stock change to a material in place and words the message for it. Restock and
 * release are worked out here through the material's setters, while reserve and deduct are passed
 * on to InventoryService with its own refusals.
 */
#include "services/inventory/InventoryAdjustment.h"

#include "models/InventoryMaterial.h"
#include "services/inventory/InventoryService.h"

namespace InventoryAdjustments {

void apply(InventoryMaterial& material, InventoryAdjustmentMode mode, const Decimal& quantity,
           const Decimal& replacementUnitCost, const QDateTime& now)
{
    // Must precede the switch: a negative quantity would make a restock remove stock and a release
    // enlarge the reservation.
    if (!(quantity > Decimal(0)))
        throw InventoryServiceError::quantityMustBePositive();
    switch (mode) {
    case InventoryAdjustmentMode::restock:
        material.setQuantityOnHand(material.quantityOnHand() + quantity);
        material.setLastPurchaseDate(now);
        // The new cost replaces the old one rather than averaging with it.
        if (!replacementUnitCost.isNegative())
            material.setAverageUnitCost(replacementUnitCost);
        break;
    case InventoryAdjustmentMode::reserve:
        InventoryService().reserve(quantity, material);
        break;
    case InventoryAdjustmentMode::deduct:
        InventoryService().deduct(quantity, material);
        break;
    case InventoryAdjustmentMode::releaseReservation: {
        const Decimal reserved = material.quantityReserved() - quantity;
        // Releasing 5 from a reservation of 3 gives -2, which is stored as 0; the quantity on hand
        // stays as it was.
        material.setQuantityReserved(reserved.isNegative() ? Decimal(0) : reserved);
        break;
    }
    }
}

QString completionText(InventoryAdjustmentMode mode, const InventoryMaterial& material)
{
    return rawValue(mode) + QStringLiteral(" applied to ") + material.name() + QStringLiteral(".");
}

} // namespace InventoryAdjustments
