#pragma once

// The four stock adjustments of one material: restock, reserve, deduct used and
// release reserve. Reserve and deduct go through InventoryService and are refused as
// it refuses them; no adjustment creates reservation rows.

#include "core/Decimal.h"
#include "core/EnumSupport.h"

#include <QDateTime>
#include <QString>

class InventoryMaterial;

enum class InventoryAdjustmentMode { restock, reserve, deduct, releaseReservation };

template <>
struct EnumCases<InventoryAdjustmentMode> {
    static constexpr std::array<std::pair<InventoryAdjustmentMode, const char*>, 4> table{{
        {InventoryAdjustmentMode::restock, "Restock"},
        {InventoryAdjustmentMode::reserve, "Reserve"},
        {InventoryAdjustmentMode::deduct, "Deduct Used"},
        {InventoryAdjustmentMode::releaseReservation, "Release Reserve"},
    }};
};

namespace InventoryAdjustments {

// Changes the material by `quantity` in the mode's way, or throws InventoryServiceError
// and changes nothing: a quantity that is not above zero is refused in every mode,
// reserving more than is available and deducting more than is on hand likewise.
// A restock adds to the quantity on hand, dates the purchase `now` and replaces the
// average unit cost with `replacementUnitCost` unless that is negative; a release
// lowers the reservation, not below zero.
void apply(InventoryMaterial& material, InventoryAdjustmentMode mode, const Decimal& quantity,
           const Decimal& replacementUnitCost, const QDateTime& now);

// "Restock applied to Gold Vinyl."
QString completionText(InventoryAdjustmentMode mode, const InventoryMaterial& material);

} // namespace InventoryAdjustments
