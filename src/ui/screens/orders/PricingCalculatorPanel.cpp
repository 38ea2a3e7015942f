/*
 * Builds a collapsible panel in which cost, time and fee inputs are turned into pricing figures
 * that follow each edit. The inputs live in m_values from the start, while the widgets that show
 * them are made on first opening, so values can change before there is anything to display. An
 * edited field writes its own member of m_values and calls showResult(). A preset or the business
 * settings change m_values first, and showValues() then carries the numbers into the fields before
 * the figures are worked out. showResult() is where the figures, the margin note and the badge are
 * filled, and it needs makeContent() to have run.
 */
#include "ui/screens/orders/PricingCalculatorPanel.h"

#include "core/CalculatedAmounts.h"
#include "core/FigureBounds.h"
#include "core/LocalizedNumbers.h"
#include "models/BusinessSettings.h"
#include "ui/DesktopBehaviour.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/DecimalField.h"
#include "ui/components/DisclosureButton.h"
#include "ui/components/FormControls.h"
#include "ui/components/InfoRow.h"
#include "ui/components/MarginPricingNote.h"
#include "ui/components/Materials.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/StoppedLine.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Grid columns: a label and its field, twice.
constexpr int kColumnsPerCell = 2;

} // namespace

// Only the disclosure button is built here. The settings pointer may be null, in which case
// showEvent() leaves the values as they are; otherwise it is read again on later shows, not just
// now.
PricingCalculatorPanel::PricingCalculatorPanel(const BusinessSettings* settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("pricingCalculatorPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    m_disclosure = ::disclosureButton(QStringLiteral("Pricing Calculator"),
                                      QStringLiteral("pricingCalculatorDisclosure"));
    connect(m_disclosure, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded()); });
    column->addWidget(m_disclosure, 0, Qt::AlignLeft);

    // Collapsed when first shown; the fields and figures are made when first opened.
    showDisclosure();
}

// Lets const callers reach widgets that are made late. The cast is valid only because the panel
// itself is not a const object, since makeContent() assigns members.
void PricingCalculatorPanel::ensureContent() const
{
    if (!m_content)
        const_cast<PricingCalculatorPanel*>(this)->makeContent();
}

void PricingCalculatorPanel::makeContent()
{
    // setExpanded(true) comes here on each opening; a second build would leave two sets of widgets
    // and point the members at the new one.
    if (m_content)
        return;
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("pricingCalculatorContent"));
    // Hidden explicitly before it joins the layout, because Qt shows a widget added to a visible
    // parent unless it was explicitly hidden. Content made through ensureContent() while the panel
    // is collapsed therefore stays out of sight.
    m_content->hide();
    m_grid = new QGridLayout(m_content);
    m_grid->setContentsMargins(0, 10, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(12);
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);

    m_preset = rawValuePicker<PricingPreset>(QStringLiteral("pricingPresetPicker"));
    m_preset->setAccessibleName(QStringLiteral("Preset"));
    // The width follows the minimum length set below, not the longest preset name, so a long name
    // cannot widen the grid column.
    m_preset->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_preset->setMinimumContentsLength(8);
    connect(m_preset, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means the box has no current item, so there is no preset to read.
        if (index >= 0)
            apply(pickedCase<PricingPreset>(m_preset));
    });
    auto* presetLabel = new QLabel(QStringLiteral("Preset"));
    presetLabel->setBuddy(m_preset);
    m_grid->addWidget(presetLabel, 0, 0);
    m_grid->addWidget(m_preset, 0, 1);

    using V = PricingPanelValues;
    m_enteredRetail = addField(0, 1, QStringLiteral("Entered retail"), &V::enteredRetailPrice, true,
                               QStringLiteral("enteredRetailField"));
    m_blankCost = addField(1, 0, QStringLiteral("Blank cost"), &V::blankProductCost, true,
                           QStringLiteral("blankCostField"));
    m_materialCost = addField(1, 1, QStringLiteral("Material cost"), &V::materialCost, true,
                              QStringLiteral("materialCostField"));
    m_waste = addField(2, 0, QStringLiteral("Waste %"), &V::materialWastePercentage, false,
                       QStringLiteral("wastePercentageField"));
    m_desiredMargin = addField(2, 1, QStringLiteral("Desired margin %"), &V::desiredMargin, false,
                               QStringLiteral("desiredMarginField"));
    m_designMinutes = addField(3, 0, QStringLiteral("Design minutes"), &V::designTimeMinutes, false,
                               QStringLiteral("designMinutesField"));
    m_productionMinutes = addField(3, 1, QStringLiteral("Production minutes"), &V::productionTimeMinutes, false,
                                   QStringLiteral("productionMinutesField"));
    m_laborRate = addField(4, 0, QStringLiteral("Labor rate"), &V::laborHourlyRate, true,
                           QStringLiteral("laborRateField"));
    m_packaging = addField(4, 1, QStringLiteral("Packaging"), &V::packagingCost, true,
                           QStringLiteral("packagingField"));
    m_marketplaceFee = addField(5, 0, QStringLiteral("Marketplace fee %"), &V::marketplaceFeePercentage, false,
                                QStringLiteral("marketplaceFeeField"));
    m_paymentFee = addField(5, 1, QStringLiteral("Payment fee %"), &V::paymentProcessingFeePercentage, false,
                            QStringLiteral("paymentFeeField"));
    // What the figures are worked out from, held to what keeps them exact.
    for (DecimalField* percent : {m_waste, m_desiredMargin, m_marketplaceFee, m_paymentFee})
        percent->setBounds(percentBounds());
    for (DecimalField* minutes : {m_designMinutes, m_productionMinutes})
        minutes->setBounds(minutesBounds());
    // The pricing suggests no price below the cost, and no price earns a margin of
    // 100 %: the figures of a margin outside those would be those of another margin.
    m_desiredMargin->setCheck(&marginRefusal);

    // Between the fields and the figures: why the figures are not those of the fields.
    m_figuresStopped = new StoppedLine(QStringLiteral("pricingFiguresStoppedLine"));
    // Spans both cells, 2 * 2 = 4 grid columns. The fields fill rows 0 to 5, so this line has row
    // 6 and the figures start at row 7.
    m_grid->addWidget(m_figuresStopped, 6, 0, 1, 2 * kColumnsPerCell);

    m_totalCost = addFigure(7, 0, QStringLiteral("Total cost"), QStringLiteral("totalCostRow"));
    m_breakEven = addFigure(7, 1, QStringLiteral("Break-even price"), QStringLiteral("breakEvenRow"));
    m_suggestedRetail = addFigure(8, 0, QStringLiteral("Suggested retail"), QStringLiteral("suggestedRetailRow"));
    m_suggestedWholesale =
        addFigure(8, 1, QStringLiteral("Suggested wholesale"), QStringLiteral("suggestedWholesaleRow"));
    // Under the suggested retail price: the margin it was priced at, where not the one typed.
    m_retailMarginNote = new MarginPricingNote(QStringLiteral("suggestedRetailMarginNote"));
    // Has row 9 to itself under the left cell, which is why the next figures start at row 10.
    m_grid->addWidget(m_retailMarginNote, 9, 0, 1, kColumnsPerCell);
    m_grossProfit = addFigure(10, 0, QStringLiteral("Gross profit"), QStringLiteral("grossProfitRow"));
    m_grossMargin = addFigure(10, 1, QStringLiteral("Gross margin"), QStringLiteral("grossMarginRow"));
    m_netAfterFees = addFigure(11, 0, QStringLiteral("Net after fees"), QStringLiteral("netAfterFeesRow"));
    m_badge = new StatusBadge(QString(), QColor());
    m_badge->setObjectName(QStringLiteral("targetMarginBadge"));
    m_grid->addWidget(m_badge, 11, kColumnsPerCell, 1, kColumnsPerCell, Qt::AlignLeft | Qt::AlignVCenter);

    // The fields took their numbers from m_values as they were made, including a preset or
    // settings applied before the first opening. The picker and the figures still have to be
    // brought in line. The picker is already connected, so a signalled index change here would go
    // through apply().
    showQuietly(m_preset, m_values.preset);
    showResult();
    // The content had no parent until now; adding it to the panel's layout makes the panel its
    // owner.
    layout()->addWidget(m_content);
    // Made after the rest of the window: the fields follow the disclosure button.
    placeInTabOrderAfter(m_disclosure, m_content);
}

// Makes one captioned input tied to a member of m_values. The pointer to member lets one edit
// handler serve fields of different meaning: it reads the starting number and later says where an
// edit is stored.
DecimalField* PricingCalculatorPanel::addField(int row, int column, const QString& label,
                                               Decimal PricingPanelValues::*value, bool money,
                                               const QString& objectName)
{
    auto* field = new DecimalField(m_values.*value, money ? DecimalField::Format::currency
                                                          : DecimalField::Format::plain);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("$0,000.00")) + 12);
    // The member is looked up in m_values at the time of the edit. The preset picker is left
    // alone, so it goes on naming the preset last chosen even after a number is changed by hand.
    field->whenEdited(this, [this, value](const Decimal& edited) {
        m_values.*value = edited;
        showResult();
    });
    auto* caption = new QLabel(label);
    caption->setTextFormat(Qt::PlainText);
    caption->setBuddy(field);
    // The second cell of a row keeps its distance from the first.
    if (column > 0)
        caption->setContentsMargins(8, 0, 0, 0);
    // Cells are counted in pairs of grid columns: column 1 puts the caption in grid column 1 * 2 =
    // 2 and the field in 3. Grid columns 1 and 3 are the stretching ones, so spare width goes to
    // the fields.
    m_grid->addWidget(caption, row, column * kColumnsPerCell);
    m_grid->addWidget(field, row, column * kColumnsPerCell + 1);
    return field;
}

// The row starts with an empty value, which showResult() fills. It covers both grid columns of its
// cell, so column 1 takes grid columns 2 and 3.
InfoRow* PricingCalculatorPanel::addFigure(int row, int column, const QString& label, const QString& objectName)
{
    auto* figure = new InfoRow(label, QString());
    figure->setObjectName(objectName);
    if (column > 0)
        figure->setContentsMargins(8, 0, 0, 0);
    m_grid->addWidget(figure, row, column * kColumnsPerCell, 1, kColumnsPerCell);
    return figure;
}

// Works before the first opening too: the values are kept, and the fields read them when they are
// made. Called from code, it also brings the picker to the preset.
void PricingCalculatorPanel::apply(PricingPreset preset)
{
    m_values.apply(preset);
    if (m_content) {
        showQuietly(m_preset, preset);
        showValues();
    }
}

bool PricingCalculatorPanel::isExpanded() const
{
    return m_expanded;
}

void PricingCalculatorPanel::setExpanded(bool expanded)
{
    // Set before showDisclosure(), which reads it back to draw the button's state.
    m_expanded = expanded;
    if (expanded)
        makeContent();
    // Collapsing hides the content but keeps it, so typed values survive. Collapsing a panel that
    // was never opened builds nothing.
    if (m_content)
        m_content->setVisible(expanded);
    showDisclosure();
}

// Needs the content to exist, since it uses the field pointers unchecked; both callers test
// m_content first.
void PricingCalculatorPanel::showValues()
{
    // Pairs the eleven fields made by addField() with their values. A new field needs an entry
    // here too, or a preset would change the figures while the field went on showing its old
    // number.
    const std::pair<DecimalField*, const Decimal*> fields[] = {
        {m_enteredRetail, &m_values.enteredRetailPrice},
        {m_blankCost, &m_values.blankProductCost},
        {m_materialCost, &m_values.materialCost},
        {m_waste, &m_values.materialWastePercentage},
        {m_desiredMargin, &m_values.desiredMargin},
        {m_designMinutes, &m_values.designTimeMinutes},
        {m_productionMinutes, &m_values.productionTimeMinutes},
        {m_laborRate, &m_values.laborHourlyRate},
        {m_packaging, &m_values.packagingCost},
        {m_marketplaceFee, &m_values.marketplaceFeePercentage},
        {m_paymentFee, &m_values.paymentProcessingFeePercentage},
    };
    for (const auto& [field, value] : fields) {
        // A field that already holds the number is not written to, so its text stays as it stands.
        if (!(field->value() == *value))
            field->setValue(*value);
    }
    showResult();
}

void PricingCalculatorPanel::showResult()
{
    // Worked out from the value a field kept, or from the keys typed so far, the figures
    // would answer for a value the owner never meant: they are not worked out, and the
    // line above them names the field.
    if (!m_figuresTaken.mayFollow(QStringLiteral("Not calculated"), m_content)) {
        // The seven figures, the note and the badge are replaced together, so no result of earlier
        // inputs is left beside a field that was not taken.
        for (InfoRow* row : {m_totalCost, m_breakEven, m_suggestedRetail, m_suggestedWholesale, m_grossProfit,
                             m_grossMargin, m_netAfterFees})
            row->setValue(FormRefusals::notWorkedOut());
        m_retailMarginNote->clear();
        m_badge->setStatus(FormRefusals::notWorkedOut(), studioColor(StudioColor::gray, palette()));
        return;
    }
    const PricingResult result = m_values.result();
    m_totalCost->setValue(shownAmountText(result.totalCost));
    m_breakEven->setValue(shownAmountText(result.breakEvenPrice));
    m_suggestedRetail->setValue(shownAmountText(result.suggestedRetailPrice));
    // Given the margin as typed, not one from the result, because the note tells where the two
    // differ.
    m_retailMarginNote->showFor(m_values.desiredMargin);
    m_suggestedWholesale->setValue(shownAmountText(result.suggestedWholesalePrice));
    m_grossProfit->setValue(shownAmountText(result.grossProfit));
    m_grossMargin->setValue(localizedShortPercentText(result.grossMarginPercentage));
    m_netAfterFees->setValue(shownAmountText(result.netAfterFees));
    if (result.isBelowTargetMargin)
        m_badge->setStatus(QStringLiteral("Below Target Margin"), studioColor(StudioColor::orange, palette()));
    else
        m_badge->setStatus(QStringLiteral("Meets Target Margin"), studioColor(StudioColor::green, palette()));
}

void PricingCalculatorPanel::showDisclosure()
{
    showDisclosureState(m_disclosure, QStringLiteral("function"), isExpanded());
}

void PricingCalculatorPanel::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as a minimized window being restored.
    // Taking the settings then would replace numbers the owner had typed in the meantime.
    QWidget::showEvent(event);
    // Each time the panel comes into view, not when its window is merely restored.
    if (!event->spontaneous() && m_settings) {
        // Done while collapsed as well; fields not yet made pick the values up in makeContent().
        m_values.takeSettings(*m_settings);
        if (m_content)
            showValues();
    }
}

void PricingCalculatorPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), 8);
}

void PricingCalculatorPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Change events can arrive before the content is made. The badge is the last made of the
    // widgets showResult() writes to, so once it exists the others do too. The badge was handed a
    // color worked out from the old palette, so it has to be set again.
    if (m_badge && (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)) {
        showDisclosure();
        showResult();
    }
}

// Before the content is made there is no line to write to, and the text is dropped.
void PricingCalculatorPanel::sayFigures(const QString& text)
{
    if (m_figuresStopped)
        m_figuresStopped->say(text);
}
