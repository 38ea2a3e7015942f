/*
 * Builds the product form over a draft, prices that draft on request and writes it to a record at
 * Save. Widgets start from the draft and their change handlers write back into it, so pricing and
 * saving read the draft and not the widgets. When the followed record changes, a merged draft
 * replaces the held one. Calculated prices travel the other way, from the draft into the price
 * fields, and a remembered copy of the retail price decides how long the margin note may stay. The
 * draft must be filled before the widgets are made, and the widgets must exist before the record
 * is followed.
 */
#include "ui/screens/products/ProductEditorView.h"

#include "core/CalculatedAmounts.h"
#include "core/FigureBounds.h"
#include "services/orders/PricingCalculator.h"
#include "store/StoreContext.h"
#include "ui/StudioStyle.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/MarginPricingNote.h"
#include "ui/components/QuantityStepper.h"
#include "ui/components/StoppedLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {


} // namespace

// The sections are added in the order they appear. Taking the draft comes first because each field
// reads its starting value from it, and following the record comes last because that call is
// handed the finished widgets.
ProductEditorView::ProductEditorView(StoreContext& store, Product* product, QWidget* parent)
    : EditorSheet(product ? QStringLiteral("Edit Product") : QStringLiteral("Add Product"), QSize(560, 680), parent)
    , m_store(store)
    , m_product(product)
{
    // Without a record the draft keeps its declared defaults: the custom products category, a 60
    // percent margin, both quantities 0 and active.
    if (m_product)
        m_draft = ProductEditorDraft::of(*m_product);

    // Product
    auto* productSection = new FormSection(QStringLiteral("Product"));
    m_name = textField(m_draft.name, QStringLiteral("productNameField"));
    // Connected after the field has its first text, so filling the form does not count as an edit.
    // The draft holds the text exactly as typed; trimming waits until commit().
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft.name = text; });
    productSection->addRow(QStringLiteral("Product name"), m_name);

    m_category = rawValuePicker<ProductCategory>(QStringLiteral("productCategoryPicker"));
    pickCase(m_category, m_draft.category);
    // Qt reports index -1 when a combo box has no current item. There is no case to read then, so
    // the draft keeps the category it had.
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_draft.category = pickedCase<ProductCategory>(m_category);
    });
    productSection->addRow(QStringLiteral("Category"), m_category);

    m_description = new GrowingTextEdit(2, 5);
    m_description->setObjectName(QStringLiteral("productDescriptionField"));
    // Shown before the signal is connected, so that displaying the stored text does not write it
    // back into the draft.
    showPlainTextValue(m_description, m_draft.productDescription);
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.productDescription = plainTextValue(m_description); });
    productSection->addRow(QStringLiteral("Description"), m_description);

    m_active = new QCheckBox(QStringLiteral("Active"));
    m_active->setObjectName(QStringLiteral("productActiveToggle"));
    m_active->setChecked(m_draft.isActive);
    connect(m_active, &QCheckBox::toggled, this, [this](bool checked) { m_draft.isActive = checked; });
    productSection->addWideRow(m_active);
    addSection(productSection);

    // Pricing Inputs
    auto* inputs = new FormSection(QStringLiteral("Pricing Inputs"));
    // The pointer to member names the draft field that this input reads and writes. The same
    // helper makes the price fields further down, so all of them share one edit handler.
    m_blankCost = decimalField(&ProductEditorDraft::blankProductCost, NumberFormat::currency,
                               QStringLiteral("blankProductCostField"));
    m_materialCost = decimalField(&ProductEditorDraft::standardMaterialCost, NumberFormat::currency,
                                  QStringLiteral("standardMaterialCostField"));
    m_laborMinutes = decimalField(&ProductEditorDraft::standardLaborMinutes, NumberFormat::plain,
                                  QStringLiteral("standardLaborMinutesField"));
    m_packagingCost = decimalField(&ProductEditorDraft::packagingCost, NumberFormat::currency,
                                   QStringLiteral("packagingCostField"));
    m_overhead = decimalField(&ProductEditorDraft::overheadAllowance, NumberFormat::currency,
                              QStringLiteral("overheadAllowanceField"));
    m_margin = decimalField(&ProductEditorDraft::defaultProfitMarginPercent, NumberFormat::plain,
                            QStringLiteral("defaultProfitMarginPercentField"));
    // What the suggested prices are worked out from, held to what keeps them exact and
    // to what the figure can mean: no work takes less than no time, and no price earns a
    // margin of 100 % (the pricing would silently price another margin).
    m_laborMinutes->setBounds(minutesBounds());
    m_margin->setCheck(&marginRefusal);
    m_margin->setBounds(percentBounds());
    inputs->addRow(QStringLiteral("Blank-product cost"), m_blankCost);
    inputs->addRow(QStringLiteral("Standard material cost"), m_materialCost);
    inputs->addRow(QStringLiteral("Standard labor time in minutes"), m_laborMinutes);
    inputs->addRow(QStringLiteral("Packaging cost"), m_packagingCost);
    inputs->addRow(QStringLiteral("Overhead allowance"), m_overhead);
    inputs->addRow(QStringLiteral("Default profit margin percent"), m_margin);
    m_calculate = symbolButton(QStringLiteral("Calculate Suggested Retail"), QStringLiteral("function"),
                               QStringLiteral("calculateSuggestedRetailButton"));
    // In a dialog, an auto-default button can be pressed by Enter while another field has the
    // focus. Turned off, Enter in a cost field does not replace the prices in the form.
    m_calculate->setAutoDefault(false);
    connect(m_calculate, &QPushButton::clicked, this, &ProductEditorView::applySuggestedPricing);
    auto* calculateRow = new QHBoxLayout;
    calculateRow->setContentsMargins(0, 0, 0, 0);
    calculateRow->addWidget(m_calculate);
    calculateRow->addStretch(1);
    // Right under the button: why it worked nothing out.
    m_calculateStopped = new StoppedLine(QStringLiteral("calculateStoppedLine"));
    auto* calculateColumn = new QVBoxLayout;
    calculateColumn->setContentsMargins(0, 0, 0, 0);
    calculateColumn->setSpacing(6);
    calculateColumn->addLayout(calculateRow);
    // The gate m_calculationTaken speaks through this line, as does applySuggestedPricing() for a
    // price past the bound, so the line has to exist before the button can be used.
    calculateColumn->addWidget(m_calculateStopped);
    inputs->addWideRow(calculateColumn);
    addSection(inputs);

    // Prices
    auto* prices = new FormSection(QStringLiteral("Prices"));
    m_retailPrice = decimalField(&ProductEditorDraft::suggestedRetailPrice, NumberFormat::currency,
                                 QStringLiteral("suggestedRetailPriceField"));
    m_wholesalePrice = decimalField(&ProductEditorDraft::wholesalePrice, NumberFormat::currency,
                                    QStringLiteral("wholesalePriceField"));
    // Beside the suggested retail price: the margin Calculate priced it at, where not the
    // one typed.
    m_retailMarginNote = new MarginPricingNote(QStringLiteral("suggestedRetailMarginNote"));
    // The form row receives a container and not the price field itself, so the field is given its
    // accessible name directly.
    m_retailPrice->setAccessibleName(QStringLiteral("Suggested retail price"));
    auto* retailRow = new QWidget;
    auto* retailRowLayout = new QHBoxLayout(retailRow);
    retailRowLayout->setContentsMargins(0, 0, 0, 0);
    retailRowLayout->setSpacing(FormSection::fieldSpacing / 2);
    retailRowLayout->addWidget(m_retailPrice, 1);
    retailRowLayout->addWidget(m_retailMarginNote);
    // Focus given to the container passes on to the price field, since the container takes no
    // input of its own.
    retailRow->setFocusProxy(m_retailPrice);
    prices->addRow(QStringLiteral("Suggested retail price"), retailRow);
    prices->addRow(QStringLiteral("Wholesale price"), m_wholesalePrice);
    addSection(prices);

    // Supplier and Stock
    auto* stock = new FormSection(QStringLiteral("Supplier and Stock"));
    m_supplier = textField(m_draft.supplier, QStringLiteral("supplierField"));
    connect(m_supplier, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft.supplier = text; });
    m_supplierItemNumber = textField(m_draft.supplierItemNumber, QStringLiteral("supplierItemNumberField"));
    connect(m_supplierItemNumber, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_draft.supplierItemNumber = text; });
    stock->addRow(QStringLiteral("Supplier"), m_supplier);
    stock->addRow(QStringLiteral("Supplier item number"), m_supplierItemNumber);

    m_currentQuantityLabel = new QLabel;
    // The label must be made first: quantityStepper() sets its font and text here and keeps the
    // pointer to rewrite the number at later changes.
    m_currentQuantity = quantityStepper(&ProductEditorDraft::currentQuantity, m_currentQuantityLabel,
                                        QStringLiteral("Current quantity: "), QStringLiteral("currentQuantityStepper"));
    m_reorderPointLabel = new QLabel;
    m_reorderPoint = quantityStepper(&ProductEditorDraft::reorderPoint, m_reorderPointLabel,
                                     QStringLiteral("Reorder point: "), QStringLiteral("reorderPointStepper"));
    // Each stepper right after its caption, the captions as wide as the longest either
    // shows, so that the steppers line up whatever their numbers, and a refusal shown
    // under a stepper has the rest of the row to itself.
    int captionWidth = 0;
    // Measured only now, when the labels have their font and text. The part before the colon is
    // kept and a wide number put after it: "Current quantity: 12" is measured as "Current
    // quantity: -100000". The minus sign leaves room for a stored quantity below the steppers'
    // range.
    for (QLabel* label : {m_currentQuantityLabel, m_reorderPointLabel})
        captionWidth = std::max(captionWidth, label->fontMetrics().horizontalAdvance(
                                                  label->text().section(u':', 0, 0) + QStringLiteral(": -100000")));
    for (auto [label, stepper] : {std::pair{m_currentQuantityLabel, m_currentQuantity},
                                  std::pair{m_reorderPointLabel, m_reorderPoint}}) {
        // A minimum and not a fixed width, so a stored number longer than the measured one can
        // still widen its label.
        label->setMinimumWidth(captionWidth + FormSection::fieldSpacing);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(label);
        row->addWidget(stepper);
        row->addStretch(1);
        stock->addWideRow(row);
    }
    addSection(stock);
    setFirstField(m_name);

    // Pairs each draft field with the widget that shows it, then gives three functions: one reads
    // the record afresh, one returns the draft as it stands, one takes the merged result. The
    // reader dereferences the product, so it may be called only when there is a record. A field
    // added to the draft needs an entry here as well as in of() and in both branches of commit().
    followRecord<ProductEditorDraft>(
        store, m_product,
        {sheetField(&ProductEditorDraft::name, m_name),
         sheetField(&ProductEditorDraft::category, m_category),
         sheetField(&ProductEditorDraft::productDescription, m_description),
         sheetField(&ProductEditorDraft::isActive, m_active),
         sheetField(&ProductEditorDraft::blankProductCost, m_blankCost),
         sheetField(&ProductEditorDraft::standardMaterialCost, m_materialCost),
         sheetField(&ProductEditorDraft::standardLaborMinutes, m_laborMinutes),
         sheetField(&ProductEditorDraft::packagingCost, m_packagingCost),
         sheetField(&ProductEditorDraft::overheadAllowance, m_overhead),
         sheetField(&ProductEditorDraft::defaultProfitMarginPercent, m_margin),
         sheetField(&ProductEditorDraft::suggestedRetailPrice, m_retailPrice),
         sheetField(&ProductEditorDraft::wholesalePrice, m_wholesalePrice),
         sheetField(&ProductEditorDraft::supplier, m_supplier),
         sheetField(&ProductEditorDraft::supplierItemNumber, m_supplierItemNumber),
         sheetField(&ProductEditorDraft::currentQuantity, m_currentQuantity),
         sheetField(&ProductEditorDraft::reorderPoint, m_reorderPoint)},
        [product = m_product] { return ProductEditorDraft::of(*product); }, [this] { return m_draft; },
        [this](const ProductEditorDraft& merged) {
            // The draft is replaced before the note is checked, because the merge may have brought
            // in another retail price than the one Calculate filled in.
            m_draft = merged;
            forgetPricedRetailWhenChanged();
        });
}

// Serves both the opening of the sheet and each later reading of the record. Every field must be
// copied: commit() writes the whole draft back, so one left out here would overwrite the stored
// value with the draft's default.
ProductEditorDraft ProductEditorDraft::of(const Product& product)
{
    ProductEditorDraft draft;
    draft.name = product.name();
    draft.category = product.category();
    draft.productDescription = product.productDescription();
    draft.blankProductCost = product.blankProductCost();
    draft.standardLaborMinutes = product.standardLaborMinutes();
    draft.standardMaterialCost = product.standardMaterialCost();
    draft.packagingCost = product.packagingCost();
    draft.overheadAllowance = product.overheadAllowance();
    draft.suggestedRetailPrice = product.suggestedRetailPrice();
    draft.wholesalePrice = product.wholesalePrice();
    draft.defaultProfitMarginPercent = product.defaultProfitMarginPercent();
    draft.supplier = product.supplier();
    draft.supplierItemNumber = product.supplierItemNumber();
    draft.currentQuantity = product.currentQuantity();
    draft.reorderPoint = product.reorderPoint();
    draft.isActive = product.isActive();
    return draft;
}

// Makes a number field bound to one Decimal of the draft. The handler captures the pointer to
// member and applies it to m_draft at each edit, so it also reaches the right field after a merge
// has replaced the draft's contents.
DecimalField* ProductEditorView::decimalField(Decimal ProductEditorDraft::*field, NumberFormat format,
                                              const QString& objectName)
{
    auto* edit = new DecimalField(m_draft.*field, format);
    edit->setObjectName(objectName);
    // The note is checked after an edit of any of these fields, but only a different retail price
    // removes it. Changing a cost or the margin leaves it standing, as it still describes the
    // price shown.
    edit->whenEdited(this, [this, field](const Decimal& value) {
        m_draft.*field = value;
        forgetPricedRetailWhenChanged();
    });
    return edit;
}

// Makes a stepper whose value is repeated in the label before it. The caption needs its colon,
// because the constructor cuts the label's text there to measure it. The label is captured as a
// plain pointer and so must live as long as the stepper can report changes.
QuantityStepper* ProductEditorView::quantityStepper(std::int64_t ProductEditorDraft::*field, QLabel* label,
                                             const QString& caption, const QString& objectName)
{
    label->setFont(studioFont(TextStyle::body));
    label->setTextFormat(Qt::PlainText);
    // Writes the starting number; later ones come from the stepper's callback. The value is the
    // draft's own, so a stored quantity outside the range is shown as it is.
    label->setText(caption + QString::number(qint64(m_draft.*field)));
    auto* stepper = new QuantityStepper(m_draft.*field, minimumQuantity, maximumQuantity,
                                        [this, field, label, caption](std::int64_t quantity) {
                                            m_draft.*field = quantity;
                                            label->setText(caption + QString::number(qint64(quantity)));
                                        });
    stepper->setObjectName(objectName);
    stepper->setAccessibleName(caption.trimmed());
    return stepper;
}

// Goes through the gate, prices the draft, checks both results and only then fills the form. Until
// that check has passed neither the draft nor a price field is touched, so a stopped calculation
// leaves the earlier prices in place.
void ProductEditorView::applySuggestedPricing()
{
    // A cost whose field holds a refused text would be priced at the value it kept, which
    // the owner no longer sees; and a price field holding one would lose it.
    if (!m_calculationTaken.mayGoOn(QStringLiteral("Not calculated")))
        return;
    PricingInput input;
    // The overhead allowance is an amount of money, not a percentage, so it joins the blank cost:
    // 4.00 and an allowance of 1.50 go in as 5.50. The overhead percentage below stays 0 so that
    // overhead is not counted twice.
    input.blankProductCost = m_draft.blankProductCost + m_draft.overheadAllowance;
    input.materialCost = m_draft.standardMaterialCost;
    // The draft has no waste, design time, shipping, fees, discount or tax, so those inputs are
    // set to 0 here and below and add nothing to the price.
    input.materialWastePercentage = Decimal(0);
    input.designTimeMinutes = Decimal(0);
    input.productionTimeMinutes = m_draft.standardLaborMinutes;
    // An hourly rate against a time in minutes: 30 minutes stand for 12.50 of labour.
    input.laborHourlyRate = Decimal(25);
    input.packagingCost = m_draft.packagingCost;
    input.shippingCost = Decimal(0);
    input.marketplaceFeePercentage = Decimal(0);
    input.paymentProcessingFeePercentage = Decimal(0);
    input.overheadPercentage = Decimal(0);
    input.discount = Decimal(0);
    input.salesTaxPercentage = Decimal(0);
    input.desiredGrossProfitMarginPercentage = m_draft.defaultProfitMarginPercent;
    // No entered price is passed, so the retail price already in the form has no part in the
    // calculation.
    input.enteredRetailPrice = std::nullopt;

    const PricingResult result = PricingCalculator().calculate(input);
    // Prices the price fields would refuse fill neither of them.
    const QString pastBound
        = amountPastBound({{QStringLiteral("the suggested retail"), result.suggestedRetailPrice},
                           {QStringLiteral("the wholesale price"), result.suggestedWholesalePrice}});
    // An empty text means that both prices fit. Otherwise it completes the message, and returning
    // here keeps one price from being filled in without the other.
    if (!pastBound.isEmpty()) {
        m_calculationTaken.sayStopped(QStringLiteral("Not calculated: ") + pastBound);
        return;
    }
    // The draft is set along with the fields, so commit() saves these prices even if the owner
    // edits nothing more.
    m_draft.suggestedRetailPrice = result.suggestedRetailPrice;
    m_draft.wholesalePrice = result.suggestedWholesalePrice;
    m_retailPrice->setValue(m_draft.suggestedRetailPrice);
    m_wholesalePrice->setValue(m_draft.wholesalePrice);
    // Remembered last, from the draft, so that the next check in forgetPricedRetailWhenChanged()
    // compares against the price just filled in and not an earlier one.
    m_pricedRetail = m_draft.suggestedRetailPrice;
    m_retailMarginNote->showFor(m_draft.defaultProfitMarginPercent);
}

// Compares by value. If Calculate filled in 40 and the owner types 45, the remembered price and
// the note both go; typing 40 again does not bring them back, only another calculation can. With
// no remembered price it does nothing.
void ProductEditorView::forgetPricedRetailWhenChanged()
{
    // The note belongs to the price Calculate filled in, not to one typed or taken in since.
    if (m_pricedRetail && !(m_draft.suggestedRetailPrice == *m_pricedRetail)) {
        m_pricedRetail.reset();
        m_retailMarginNote->clear();
    }
}

// Returns false only for a missing name, and checks that before the first write, so a refused Save
// leaves the record and the store as they were.
bool ProductEditorView::commit()
{
    // The trimmed name is both checked and stored: a name of spaces alone counts as empty, and "
    // Mug " is saved as "Mug".
    const QString name = m_draft.name.trimmed();
    if (name.isEmpty()) {
        setValidationMessage(QStringLiteral("Enter a product name before saving."), m_name);
        return false;
    }

    if (m_product) {
        Product& p = *m_product;
        p.setName(name);
        // A category that is the product's case already keeps the stored text, even one
        // this version does not know.
        if (m_draft.category != p.category())
            p.setCategory(m_draft.category);
        // Unlike the category, the remaining fields are written without asking whether they
        // changed.
        p.setProductDescription(m_draft.productDescription);
        p.setBlankProductCost(m_draft.blankProductCost);
        p.setStandardLaborMinutes(m_draft.standardLaborMinutes);
        p.setStandardMaterialCost(m_draft.standardMaterialCost);
        p.setPackagingCost(m_draft.packagingCost);
        p.setOverheadAllowance(m_draft.overheadAllowance);
        p.setSuggestedRetailPrice(m_draft.suggestedRetailPrice);
        p.setWholesalePrice(m_draft.wholesalePrice);
        p.setDefaultProfitMarginPercent(m_draft.defaultProfitMarginPercent);
        p.setSupplier(m_draft.supplier);
        p.setSupplierItemNumber(m_draft.supplierItemNumber);
        p.setCurrentQuantity(m_draft.currentQuantity);
        p.setReorderPoint(m_draft.reorderPoint);
        p.setIsActive(m_draft.isActive);
        return true;
    }

    // The store takes ownership of the new product. The arguments go by position and several
    // neighbours are Decimals, so two swapped amounts would still compile; keep them in the order
    // of the constructor. The clock is read here, so the product is dated at Save and not when the
    // sheet was opened.
    m_store.insert(std::make_unique<Product>(
        QUuid::createUuid(), name, m_draft.category, m_draft.productDescription, std::nullopt,
        m_draft.blankProductCost, m_draft.standardLaborMinutes, m_draft.standardMaterialCost, m_draft.packagingCost,
        m_draft.overheadAllowance, m_draft.suggestedRetailPrice, m_draft.wholesalePrice,
        m_draft.defaultProfitMarginPercent, m_draft.supplier, m_draft.supplierItemNumber, m_draft.currentQuantity,
        m_draft.reorderPoint, m_draft.isActive, now()));
    return true;
}

QString ProductEditorView::sheetName() const
{
    // Uses the name the record holds, not the one being typed into the draft. A sheet for a new
    // product has no record to name and goes by its title.
    return m_product ? QStringLiteral("Product ") + m_product->name() : title();
}
