/*
 * Shows one stock material as a form and carries its values to the record and back. An
 * InventoryMaterialDraft travels both ways: the constructor fills the fields from it, and draft()
 * gathers the fields into a new one. commit() reads that draft once, checks it, writes or inserts
 * it and saves. When the save is refused, commit() undoes its own change to the store before it
 * shows the error. A null m_material means a new material, and it decides the title, the starting
 * values and the path through commit().
 */
#include "ui/screens/inventory/InventoryMaterialEditorView.h"

#include "core/LocalizedNumbers.h"
#include "models/InventoryMaterial.h"
#include "store/StoreContext.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QUuid>

InventoryMaterialEditorView::InventoryMaterialEditorView(StoreContext& store, InventoryMaterial* material,
                                                         QWidget* parent)
    : EditorSheet(material ? QStringLiteral("Edit Material") : QStringLiteral("Add Material"), QSize(600, 640),
                  parent)
    , m_store(store)
    , m_material(material)
{
    // Without a record a default-constructed draft supplies the starting values, so the fields
    // below are built the same way for both uses of the sheet.
    const InventoryMaterialDraft start = material ? InventoryMaterialDraft::of(*material) : InventoryMaterialDraft();
    using Format = DecimalField::Format;

    auto* materialSection = new FormSection(QStringLiteral("Material"));
    m_name = textField(start.name, QStringLiteral("materialNameField"));
    m_category = rawValuePicker<InventoryCategory>(QStringLiteral("materialCategoryPicker"));
    pickCase(m_category, start.category);
    m_color = textField(start.color, QStringLiteral("materialColorField"));
    m_brand = textField(start.brand, QStringLiteral("materialBrandField"));
    m_storageLocation = textField(start.storageLocation, QStringLiteral("materialStorageLocationField"));
    materialSection->addRow(QStringLiteral("Name"), m_name);
    materialSection->addRow(QStringLiteral("Category"), m_category);
    materialSection->addRow(QStringLiteral("Color"), m_color);
    materialSection->addRow(QStringLiteral("Brand"), m_brand);
    materialSection->addRow(QStringLiteral("Storage location"), m_storageLocation);
    addSection(materialSection);

    auto* supplierSection = new FormSection(QStringLiteral("Supplier"));
    m_supplier = textField(start.supplier, QStringLiteral("materialSupplierField"));
    m_supplierItemNumber = textField(start.supplierItemNumber, QStringLiteral("materialSupplierItemNumberField"));
    supplierSection->addRow(QStringLiteral("Supplier"), m_supplier);
    supplierSection->addRow(QStringLiteral("Supplier item number"), m_supplierItemNumber);
    addSection(supplierSection);

    auto* stock = new FormSection(QStringLiteral("Stock"));
    m_unit = rawValuePicker<UnitOfMeasure>(QStringLiteral("materialUnitPicker"));
    pickCase(m_unit, start.unitOfMeasure);
    m_onHand = decimalField(start.quantityOnHand, Format::quantity, QStringLiteral("quantityOnHandField"));
    m_reserved = decimalField(start.quantityReserved, Format::quantity, QStringLiteral("quantityReservedField"));
    m_unitCost = decimalField(start.averageUnitCost, Format::currency, QStringLiteral("averageUnitCostField"));
    m_reorderPoint = decimalField(start.reorderPoint, Format::quantity, QStringLiteral("reorderPointField"));
    m_reorderQuantity = decimalField(start.reorderQuantity, Format::quantity, QStringLiteral("reorderQuantityField"));
    // Every quantity of the material is counted at its average unit cost: neither may
    // make a figure larger than an amount may be.
    const QList<DecimalField*> quantities{m_onHand, m_reserved, m_reorderPoint, m_reorderQuantity};
    // The cost is read when the lambda runs, so a quantity is judged by the cost now in the form
    // and not by the one the sheet opened with.
    for (DecimalField* quantity : quantities)
        quantity->setUnitCost([this] { return m_unitCost->value(); });
    // The list is captured by value because the local is gone once the constructor returns, while
    // the fields it points to live on in the form.
    m_unitCost->setCheck([quantities](const Decimal& cost) {
        for (const DecimalField* quantity : quantities) {
            // The first refusal ends the search. An empty string means that the cost suits this
            // quantity, and returning one after the loop accepts the cost.
            if (QString refusal = unitCostRefusal(cost, quantity->value()); !refusal.isEmpty())
                return refusal;
        }
        return QString();
    });
    stock->addRow(QStringLiteral("Unit"), m_unit);
    stock->addRow(QStringLiteral("Quantity on hand"), m_onHand);
    stock->addRow(QStringLiteral("Quantity reserved"), m_reserved);
    stock->addRow(QStringLiteral("Average unit cost"), m_unitCost);
    stock->addRow(QStringLiteral("Reorder point"), m_reorderPoint);
    stock->addRow(QStringLiteral("Reorder quantity"), m_reorderQuantity);
    addSection(stock);

    auto* notesSection = new FormSection(QStringLiteral("Notes"));
    m_notes = new GrowingTextEdit(2, 5);
    m_notes->setObjectName(QStringLiteral("materialNotesField"));
    showPlainTextValue(m_notes, start.notes);
    notesSection->addRow(QStringLiteral("Notes"), m_notes);
    addSection(notesSection);

    setFirstField(m_name);

    using D = InventoryMaterialDraft;
    // Each pair ties a member of the draft to its widget; the two functions at the end read the
    // record and the form. The first one dereferences the record, so it may run only when there is
    // one. A member added to the draft needs a widget with its starting value, a pair here and a
    // line in draft().
    followRecord<D>(m_store, m_material,
                    {sheetField(&D::name, m_name), sheetField(&D::category, m_category),
                     sheetField(&D::color, m_color), sheetField(&D::brand, m_brand),
                     sheetField(&D::storageLocation, m_storageLocation), sheetField(&D::supplier, m_supplier),
                     sheetField(&D::supplierItemNumber, m_supplierItemNumber),
                     sheetField(&D::unitOfMeasure, m_unit), sheetField(&D::quantityOnHand, m_onHand),
                     sheetField(&D::quantityReserved, m_reserved), sheetField(&D::averageUnitCost, m_unitCost),
                     sheetField(&D::reorderPoint, m_reorderPoint),
                     sheetField(&D::reorderQuantity, m_reorderQuantity), sheetField(&D::notes, m_notes)},
                    [material = m_material] { return InventoryMaterialDraft::of(*material); },
                    [this] { return draft(); });
}

// Texts are taken as typed, without trimming.
InventoryMaterialDraft InventoryMaterialEditorView::draft() const
{
    InventoryMaterialDraft draft;
    draft.name = m_name->text();
    draft.category = pickedCase<InventoryCategory>(m_category);
    draft.color = m_color->text();
    draft.brand = m_brand->text();
    draft.supplier = m_supplier->text();
    draft.supplierItemNumber = m_supplierItemNumber->text();
    draft.unitOfMeasure = pickedCase<UnitOfMeasure>(m_unit);
    draft.quantityOnHand = m_onHand->value();
    draft.quantityReserved = m_reserved->value();
    draft.averageUnitCost = m_unitCost->value();
    draft.reorderPoint = m_reorderPoint->value();
    draft.reorderQuantity = m_reorderQuantity->value();
    draft.storageLocation = m_storageLocation->text();
    draft.notes = plainTextValue(m_notes);
    return draft;
}

// The numbers are tried in the order of the form. With a name filled in, 5 on hand, -2 reserved
// and a cost of -1, the reserved quantity is returned, as it comes before the cost.
QLineEdit* InventoryMaterialEditorView::fieldAtFault(const InventoryMaterialDraft& values) const
{
    // The name is also the answer when it is filled in and no number is negative, so the message
    // has a field to go with in every case.
    QLineEdit* field = m_name;
    if (!values.name.trimmed().isEmpty()) {
        for (DecimalField* number : {m_onHand, m_reserved, m_unitCost, m_reorderPoint, m_reorderQuantity}) {
            if (number->value().isNegative()) {
                field = number;
                break;
            }
        }
    }
    return field;
}

bool InventoryMaterialEditorView::commit()
{
    // One reading of the form serves the check, the search for the field at fault and the write,
    // so what is stored is what was checked.
    const InventoryMaterialDraft values = draft();
    if (const std::optional<QString> message = values.validationMessage()) {
        setValidationMessage(*message, fieldAtFault(values));
        return false;
    }

    // The sheet closes only once the change is stored. A refusal is shown instead, and
    // the store is left as it was: the material keeps its stored values, a new one is
    // not added, and the next Save tries again from the form.
    std::optional<InventoryMaterialSnapshot> before;
    // An edit fills the snapshot and a new material fills this pointer; the refusal branch tells
    // from them what it has to undo.
    InventoryMaterial* inserted = nullptr;
    if (m_material) {
        // The snapshot has to come before writeTo(), or restoring it would bring back the form's
        // values instead of the stored ones.
        before = InventoryMaterialSnapshot::of(*m_material);
        values.writeTo(*m_material);
    } else {
        // m_material stays null after the insert, so another try after a refused save makes a new
        // material with a fresh id.
        inserted = m_store.insert(values.makeMaterial(QUuid::createUuid()));
    }
    if (!m_store.save()) {
        // A record that is deleted by now is left alone, here and for the inserted one below.
        if (before && !m_material->isDeleted())
            before->restore(*m_material);
        if (inserted && !inserted->isDeleted())
            m_store.remove(inserted);
        // This message names no field, since the store refused the change and not one of the
        // values.
        setValidationMessage(m_store.lastSaveError());
        return false;
    }
    return true;
}

QString InventoryMaterialEditorView::sheetName() const
{
    // The name is the record's, not the one being typed, so it stays the same while the owner
    // edits the field.
    return m_material ? QStringLiteral("Material ") + m_material->name() : title();
}
