#pragma once

// The sheet in which the owner adds a stock material or changes one. It works on a
// copy of the material's values taken when it opens; Save checks them, writes them
// into the record (or inserts a new one) and saves the store at once. It closes only
// when the store took the change; a refused save shows why and keeps the sheet open.

#include "core/Decimal.h"
#include "services/inventory/InventoryMaterialDraft.h"
#include "ui/components/EditorSheet.h"


class DecimalField;
class InventoryMaterial;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class StoreContext;

class InventoryMaterialEditorView : public EditorSheet {
    Q_OBJECT
public:
    // A new material when `material` is none; otherwise the sheet edits that record.
    InventoryMaterialEditorView(StoreContext& store, InventoryMaterial* material, QWidget* parent = nullptr);

    InventoryMaterial* material() const { return m_material; }
    // The values as the form holds them now.
    InventoryMaterialDraft draft() const;

    QLineEdit* nameField() const { return m_name; }
    QComboBox* categoryPicker() const { return m_category; }
    QLineEdit* colorField() const { return m_color; }
    QLineEdit* brandField() const { return m_brand; }
    QLineEdit* storageLocationField() const { return m_storageLocation; }
    QLineEdit* supplierField() const { return m_supplier; }
    QLineEdit* supplierItemNumberField() const { return m_supplierItemNumber; }
    QComboBox* unitPicker() const { return m_unit; }
    DecimalField* quantityOnHandField() const { return m_onHand; }
    DecimalField* quantityReservedField() const { return m_reserved; }
    DecimalField* averageUnitCostField() const { return m_unitCost; }
    DecimalField* reorderPointField() const { return m_reorderPoint; }
    DecimalField* reorderQuantityField() const { return m_reorderQuantity; }
    QPlainTextEdit* notesField() const { return m_notes; }

    QString sheetName() const override;

protected:
    bool commit() override;

private:
    // After a refused Save: the name when it is blank, else the first negative number.
    QLineEdit* fieldAtFault(const InventoryMaterialDraft& values) const;

    StoreContext& m_store;
    InventoryMaterial* m_material;

    QLineEdit* m_name = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_color = nullptr;
    QLineEdit* m_brand = nullptr;
    QLineEdit* m_storageLocation = nullptr;
    QLineEdit* m_supplier = nullptr;
    QLineEdit* m_supplierItemNumber = nullptr;
    QComboBox* m_unit = nullptr;
    DecimalField* m_onHand = nullptr;
    DecimalField* m_reserved = nullptr;
    DecimalField* m_unitCost = nullptr;
    DecimalField* m_reorderPoint = nullptr;
    DecimalField* m_reorderQuantity = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};
