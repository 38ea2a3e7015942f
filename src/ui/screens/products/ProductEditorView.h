#pragma once

// The sheet in which the owner adds a catalogue product or changes one. It works on a
// copy of the editable fields taken when it opens, following the record's changes in
// other windows; the record is written only by a successful Save, which is also the only
// place products are created.

#include "core/Decimal.h"
#include "ui/components/DecimalField.h"
#include "core/StudioClock.h"
#include "models/Product.h"
#include "ui/components/EditorSheet.h"
#include "ui/components/QuantityStepper.h"

#include <QString>

#include <cstdint>
#include <optional>

class MarginPricingNote;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class StoreContext;

// The editable fields of a product, as the sheet holds them until Save. Identity,
// photo bookmark and creation date are never edited here.
struct ProductEditorDraft {
    QString name;
    ProductCategory category = ProductCategory::customProducts;
    QString productDescription;
    Decimal blankProductCost;
    Decimal standardLaborMinutes;
    Decimal standardMaterialCost;
    Decimal packagingCost;
    Decimal overheadAllowance;
    Decimal suggestedRetailPrice;
    Decimal wholesalePrice;
    Decimal defaultProfitMarginPercent = Decimal(60);
    QString supplier;
    QString supplierItemNumber;
    std::int64_t currentQuantity = 0;
    std::int64_t reorderPoint = 0;
    bool isActive = true;

    // The product's values; a stored category text that names no case reads as
    // "Custom Products".
    static ProductEditorDraft of(const Product& product);
};

class ProductEditorView : public EditorSheet {
    Q_OBJECT
public:
    // A new product when `product` is none; otherwise the sheet edits that record.
    ProductEditorView(StoreContext& store, Product* product, QWidget* parent = nullptr);

    // When a new product is created; tests replace it.
    StudioClock now = systemNow;

    Product* product() const { return m_product; }
    const ProductEditorDraft& draft() const { return m_draft; }

    // "Calculate Suggested Retail": prices the cost inputs at the fixed labour rate of
    // 25 per hour and the draft's margin, and puts both prices into the form. While a
    // field of the form holds a text it refused, it changes nothing: the first such field
    // takes the focus and the line under the button names it ("Not calculated:
    // Blank-product cost") until the owner edits that field. Prices the price fields
    // would refuse (a trillion or more) fill neither field: the line says which ("Not
    // calculated: the suggested retail would pass $999,999,999,999.99"). Where the margin
    // is priced at another (from 95 % up at 95 %; a stored margin below 0 at 0 %), the
    // note beside the suggested retail price says which, for as long as the field holds
    // that price.
    void applySuggestedPricing();

    // The steppers' range; a stored quantity outside it stays as it is until stepped or typed over.
    static constexpr std::int64_t minimumQuantity = 0;
    static constexpr std::int64_t maximumQuantity = 100000;

    QLineEdit* nameField() const { return m_name; }
    QComboBox* categoryPicker() const { return m_category; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QCheckBox* activeToggle() const { return m_active; }
    QLineEdit* blankCostField() const { return m_blankCost; }
    QLineEdit* materialCostField() const { return m_materialCost; }
    QLineEdit* laborMinutesField() const { return m_laborMinutes; }
    QLineEdit* packagingCostField() const { return m_packagingCost; }
    QLineEdit* overheadField() const { return m_overhead; }
    QLineEdit* marginField() const { return m_margin; }
    QPushButton* calculateButton() const { return m_calculate; }
    // The line under the button; hidden while it has nothing to say.
    QLabel* calculateStoppedLine() const { return m_calculateStopped; }
    QLineEdit* retailPriceField() const { return m_retailPrice; }
    MarginPricingNote* retailMarginNote() const { return m_retailMarginNote; }
    QLineEdit* wholesalePriceField() const { return m_wholesalePrice; }
    QLineEdit* supplierField() const { return m_supplier; }
    QLineEdit* supplierItemNumberField() const { return m_supplierItemNumber; }
    QSpinBox* currentQuantityStepper() const { return m_currentQuantity; }
    QSpinBox* reorderPointStepper() const { return m_reorderPoint; }
    QLabel* currentQuantityLabel() const { return m_currentQuantityLabel; }
    QLabel* reorderPointLabel() const { return m_reorderPointLabel; }

    QString sheetName() const override;

protected:
    bool commit() override;

private:
    using NumberFormat = DecimalField::Format;
    DecimalField* decimalField(Decimal ProductEditorDraft::*field, NumberFormat format, const QString& objectName);
    void forgetPricedRetailWhenChanged();
    QuantityStepper* quantityStepper(std::int64_t ProductEditorDraft::*field, QLabel* label, const QString& caption,
                              const QString& objectName);

    StoreContext& m_store;
    Product* m_product;
    ProductEditorDraft m_draft;

    QLineEdit* m_name = nullptr;
    QComboBox* m_category = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QCheckBox* m_active = nullptr;
    DecimalField* m_blankCost = nullptr;
    DecimalField* m_materialCost = nullptr;
    DecimalField* m_laborMinutes = nullptr;
    DecimalField* m_packagingCost = nullptr;
    DecimalField* m_overhead = nullptr;
    DecimalField* m_margin = nullptr;
    QPushButton* m_calculate = nullptr;
    StoppedLine* m_calculateStopped = nullptr;
    FormRefusals::Gate m_calculationTaken{this, [this](const QString& text) { m_calculateStopped->say(text); }};
    DecimalField* m_retailPrice = nullptr;
    MarginPricingNote* m_retailMarginNote = nullptr;
    // The suggested retail price Calculate last filled in, while the field still holds it.
    std::optional<Decimal> m_pricedRetail;
    DecimalField* m_wholesalePrice = nullptr;
    QLineEdit* m_supplier = nullptr;
    QLineEdit* m_supplierItemNumber = nullptr;
    QuantityStepper* m_currentQuantity = nullptr;
    QuantityStepper* m_reorderPoint = nullptr;
    QLabel* m_currentQuantityLabel = nullptr;
    QLabel* m_reorderPointLabel = nullptr;
};
