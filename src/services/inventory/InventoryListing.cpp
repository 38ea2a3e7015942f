/*
 * Orders, searches and sums up the materials without changing them. The badge, the low-stock count
 * and the watch list all rest on isLowStock, so they agree on which materials are low. The full
 * list and the watch list sort names by different rules, so two materials may appear in a
 * different order in each.
 */
#include "services/inventory/InventoryListing.h"

#include "core/TextComparison.h"
#include "models/InventoryMaterial.h"
#include "services/shell/RecordListing.h"

namespace InventoryListing {

QList<InventoryMaterial*> byName(const QList<InventoryMaterial*>& materials)
{
    // The spelled-out return type matters: a deduced one would copy the name at every call.
    return inStoreTextOrder(materials, [](const InventoryMaterial& m) -> const QString& { return m.name(); });
}

bool matches(const InventoryMaterial& material, const QString& searchText)
{
    return containsIgnoringCase(material.name(), searchText)
        || containsIgnoringCase(displayName(material.category()), searchText)
        || containsIgnoringCase(material.color(), searchText)
        || containsIgnoringCase(material.supplier(), searchText)
        || containsIgnoringCase(material.storageLocation(), searchText);
}

void sort(QList<InventoryMaterial*>&, InventoryListOrder)
{
}

QList<InventoryMaterial*> lowStockMaterials(const QList<InventoryMaterial*>& materials)
{
    QList<InventoryMaterial*> low;
    for (InventoryMaterial* material : materials) {
        if (material->isLowStock())
            low.append(material);
    }
    if (low.size() > 1) {
        // Collator sort keys are compared, not the texts; the strict "below 0" leaves equal names
        // as ties for the stable sort to keep in order.
        stableSortByKey(
            low, [](const InventoryMaterial* m) { return caseInsensitiveSortKey(m->name()); },
            [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    }
    return low;
}

InventoryMetrics metrics(const QList<InventoryMaterial*>& materials)
{
    // The counts start at zero, so an empty list gives no materials and none low.
    InventoryMetrics figures;
    figures.materials = materials.size();
    for (const InventoryMaterial* material : materials) {
        if (material->isLowStock())
            ++figures.lowStock;
        figures.inventoryValue += material->inventoryValue();
        figures.reservedUnits += material->quantityReserved();
    }
    return figures;
}

QString stockBadgeText(const InventoryMaterial& material)
{
    return material.isLowStock() ? QStringLiteral("Low Stock") : QStringLiteral("OK");
}

QString watchListFigures(const InventoryMaterial& material)
{
    return material.quantityAvailable().svgNumber() + QStringLiteral(" available, reorder at ")
        + material.reorderPoint().svgNumber();
}

} // namespace InventoryListing
