#pragma once

// What the inventory screen shows of its materials: the ones matching the search in
// the store's order by name, the figures over every material, and the watch list of
// materials to reorder.

#include "core/Decimal.h"
#include "core/EnumSupport.h"

#include <QList>
#include <QString>

class InventoryMaterial;

// The inventory list has one order, the query's (by name); the list screens' frame
// asks for an order all the same.
enum class InventoryListOrder { name };

template <>
struct EnumCases<InventoryListOrder> {
    static constexpr std::array<std::pair<InventoryListOrder, const char*>, 1> table{{
        {InventoryListOrder::name, "Name"},
    }};
};

// The four figures over every material of the store, whatever the search.
struct InventoryMetrics {
    qsizetype materials = 0;
    qsizetype lowStock = 0;
    Decimal inventoryValue; // on hand times average unit cost, summed
    Decimal reservedUnits;
};

namespace InventoryListing {

// How many low-stock materials the watch list names; the rest are counted only.
constexpr qsizetype watchListLimit = 6;

// The materials (given in the store's order) as the screen's query lists them: by
// name ascending in the store's ordering of texts.
QList<InventoryMaterial*> byName(const QList<InventoryMaterial*>& materials);

// Whether the search text (as typed, not trimmed) is inside the material's name,
// category title, colour, supplier or storage location, ignoring letter case.
bool matches(const InventoryMaterial& material, const QString& searchText);

// The one order keeps the given order.
void sort(QList<InventoryMaterial*>& materials, InventoryListOrder order);

// The low-stock materials (available at or below the reorder point), by name with
// letter case ignored; names that compare equal keep the given order.
QList<InventoryMaterial*> lowStockMaterials(const QList<InventoryMaterial*>& materials);

InventoryMetrics metrics(const QList<InventoryMaterial*>& materials);

// The material's "Stock" badge: "OK" while more is available than the reorder point,
// otherwise "Low Stock".
QString stockBadgeText(const InventoryMaterial& material);

// "0 available, reorder at 5"
QString watchListFigures(const InventoryMaterial& material);

} // namespace InventoryListing
