#include "ui/screens/inventory/InventoryAdjustmentView.h"

#include "core/LocalizedNumbers.h"
#include "models/InventoryMaterial.h"
#include "services/inventory/InventoryMaterialDraft.h"
#include "services/inventory/InventoryService.h"
#include "store/StoreContext.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormSection.h"
#include "ui/components/InfoRow.h"

#include <QPushButton>

namespace {

// The one value of a restock's form that the record also holds.
struct RestockCost {
    Decimal averageUnitCost;
};

} // namespace

InventoryAdjustmentView::InventoryAdjustmentView(StoreContext& store, InventoryMaterial& material,
                                                 InventoryAdjustmentMode mode, Completion onComplete,
                                                 QWidget* parent)
    : EditorSheet(rawValue(mode), QSize(460, 360), parent)
    , m_store(store)
    , m_material(material)
    , m_mode(mode)
    , m_onComplete(std::move(onComplete))
{
    saveButton()->setText(QStringLiteral("Apply"));
    saveButton()->setObjectName(QStringLiteral("applyButton"));

    auto* section = new FormSection(rawValue(mode));
    m_name = new InfoRow(QStringLiteral("Material"), QString());
    m_onHand = new InfoRow(QStringLiteral("On hand"), QString());
    m_reserved = new InfoRow(QStringLiteral("Reserved"), QString());
    m_available = new InfoRow(QStringLiteral("Available"), QString());
    for (InfoRow* row : {m_name, m_onHand, m_reserved, m_available})
        section->addWideRow(row);
    showFigures();

    m_quantity = new DecimalField(openingQuantity, DecimalField::Format::quantity);
    m_quantity->setObjectName(QStringLiteral("adjustmentQuantityField"));
    section->addRow(QStringLiteral("Quantity"), m_quantity);
    // The cost field starts at the present cost.
    if (mode == InventoryAdjustmentMode::restock) {
        m_unitCost = new DecimalField(material.averageUnitCost(), DecimalField::Format::currency);
        m_unitCost->setObjectName(QStringLiteral("replacementUnitCostField"));
        section->addRow(QStringLiteral("New average unit cost"), m_unitCost);
        // A restock makes the stock on hand larger, at the new cost: neither the quantity
        // nor the stock it makes may come to more than an amount may be.
        m_quantity->setCheck([this](const Decimal& added) {
            return addedQuantityRefusal(m_material.quantityOnHand(), added, m_unitCost->value());
        });
        m_unitCost->setCheck([this](const Decimal& cost) {
            return unitCostRefusal(cost, m_material.quantityOnHand() + m_quantity->value());
        });
    }
    m_quantity->setUnitCost([this] { return m_unitCost ? m_unitCost->value() : m_material.averageUnitCost(); });
    addSection(section);

    // The figures follow the record while the sheet is open. An adjustment is made to the
    // stock as it stands when applied; only the new cost of a restock is a value of the
    // form, which follows the record as every sheet's fields do.
    connect(&m_store, &StoreContext::objectsChanged, this, [this](const QString& entityName) {
        if (entityName == InventoryMaterial::staticEntityInfo().name() && !m_material.isDeleted())
            showFigures();
    });
    if (m_unitCost) {
        followRecord<RestockCost>(
            m_store, &m_material, {sheetField(&RestockCost::averageUnitCost, m_unitCost)},
            [this] { return RestockCost{m_material.averageUnitCost()}; }, [this] { return RestockCost{m_unitCost->value()}; });
    } else {
        followDeletion(m_store, m_material);
    }

    setFirstField(m_quantity);
    m_quantity->selectAll();
}

void InventoryAdjustmentView::showFigures()
{
    m_name->setValue(m_material.name());
    m_onHand->setValue(m_material.quantityOnHand().svgNumber());
    m_reserved->setValue(m_material.quantityReserved().svgNumber());
    m_available->setValue(m_material.quantityAvailable().svgNumber());
}

bool InventoryAdjustmentView::commit()
{
    const InventoryMaterialSnapshot before = InventoryMaterialSnapshot::of(m_material);
    try {
        InventoryAdjustments::apply(m_material, m_mode, m_quantity->value(),
                                    m_unitCost ? m_unitCost->value() : m_material.averageUnitCost(), now());
    } catch (const InventoryServiceError& error) {
        // Every refusal is about the quantity.
        setValidationMessage(error.errorDescription(), m_quantity);
        return false;
    }
    // Success is reported only for a change the store took; a refused one is taken
    // back, so the material keeps its stored values and Apply can be tried again.
    if (!m_store.save()) {
        if (!m_material.isDeleted())
            before.restore(m_material);
        setValidationMessage(m_store.lastSaveError());
        showFigures();
        return false;
    }
    if (m_onComplete)
        m_onComplete(InventoryAdjustments::completionText(m_mode, m_material));
    return true;
}

QString InventoryAdjustmentView::sheetName() const
{
    return title() + QStringLiteral(" for ") + m_material.name();
}

QStringList InventoryAdjustmentView::unsavedChanges() const
{
    QStringList changed = EditorSheet::unsavedChanges();
    if (m_quantity->value() != openingQuantity || typedText(m_quantity))
        changed.prepend(sheetFieldName(m_quantity));
    return changed;
}
