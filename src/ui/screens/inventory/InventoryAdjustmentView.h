#pragma once

// The sheet of one stock adjustment: shows the material's figures, takes a quantity
// (and, for a restock, the new average unit cost), applies the change to the record
// and saves the store at once. Only when the store took it does the sheet report its
// status text and close; a refusal, of the adjustment or of the save, is shown in the
// sheet, which stays open with the values entered.

#include "core/StudioClock.h"
#include "services/inventory/InventoryAdjustment.h"
#include "ui/components/EditorSheet.h"

#include <functional>

class DecimalField;
class InfoRow;
class InventoryMaterial;
class StoreContext;

class InventoryAdjustmentView : public EditorSheet {
    Q_OBJECT
public:
    using Completion = std::function<void(const QString& statusText)>;

    InventoryAdjustmentView(StoreContext& store, InventoryMaterial& material, InventoryAdjustmentMode mode,
                            Completion onComplete, QWidget* parent = nullptr);

    // The time a restock dates its purchase with; tests replace it.
    StudioClock now = systemNow;

    InventoryMaterial& material() const { return m_material; }
    InventoryAdjustmentMode mode() const { return m_mode; }

    // The "Apply" button (the sheet's confirming button).
    QPushButton* applyButton() const { return saveButton(); }
    void apply() { save(); }

    DecimalField* quantityField() const { return m_quantity; }
    // Only for a restock; none otherwise.
    DecimalField* replacementUnitCostField() const { return m_unitCost; }
    InfoRow* onHandRow() const { return m_onHand; }
    InfoRow* reservedRow() const { return m_reserved; }
    InfoRow* availableRow() const { return m_available; }

    // "Restock for Gold Vinyl".
    QString sheetName() const override;
    // The quantity, once it is not the 1 the sheet opened with, besides the new cost.
    QStringList unsavedChanges() const override;

protected:
    bool commit() override;

private:
    void showFigures();

    StoreContext& m_store;
    InventoryMaterial& m_material;
    InventoryAdjustmentMode m_mode;
    Completion m_onComplete;

    InfoRow* m_name = nullptr;
    InfoRow* m_onHand = nullptr;
    InfoRow* m_reserved = nullptr;
    InfoRow* m_available = nullptr;
    DecimalField* m_quantity = nullptr;
    const Decimal openingQuantity{1};
    DecimalField* m_unitCost = nullptr;
};
