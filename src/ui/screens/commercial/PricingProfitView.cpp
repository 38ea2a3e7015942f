/*
 * Turns five decimal inputs into five price figures, a badge and a note, all worked out again
 * after each edit. The fields write straight into the state struct and then call refresh(), which
 * first asks the gate whether the inputs may be used. If not, the figures, badge and note are
 * blanked together; otherwise result() prices the state and the rows are filled by position. The
 * order of the row labels in the constructor must therefore match the order of the values in
 * refresh().
 */
#include "ui/screens/commercial/PricingProfitView.h"

#include "core/CalculatedAmounts.h"
#include "core/FigureBounds.h"
#include "core/LocalizedNumbers.h"
#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormSection.h"
#include "ui/components/InfoRow.h"
#include "ui/components/MarginPricingNote.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/StoppedLine.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QVBoxLayout>

PricingProfitView::PricingProfitView(QWidget* parent)
    : QWidget(parent)
{
    // Starts without text; the refresh() at the end of the constructor gives it its first status.
    m_badge = new StatusBadge(QString(), studioColor(StudioColor::green, palette()));
    m_badge->setObjectName(QStringLiteral("targetBadge"));
    auto* header = new PageHeader(QStringLiteral("Pricing and Profit"),
                                  QStringLiteral("Use Decimal-based pricing rules to protect margin before quoting."),
                                  m_badge);
    QVBoxLayout* column = commercialPageColumn(this, header, QStringLiteral("pricingProfitScrollArea"));

    // Shown blank first, although the material cost is the first input.
    auto* inputs = new FormSection(QStringLiteral("Inputs"));
    // One line per input, in the order shown. A null bounds function marks an amount of money: it
    // selects amountBinding and skips setBounds(), so a new input that is not money needs a
    // function here.
    const struct {
        const char* label;
        const char* name;
        Decimal State::*cell;
        // Amounts are held to the amount bound; the other numbers to their own.
        NumberBounds (*bounds)();
    } fields[] = {
        {"Blank cost", "blankCostField", &State::blankCost, nullptr},
        {"Material cost", "materialCostField", &State::materialCost, nullptr},
        {"Labor minutes", "laborMinutesField", &State::laborMinutes, &minutesBounds},
        {"Labor rate", "laborRateField", &State::laborRate, nullptr},
        {"Target margin", "targetMarginField", &State::targetMargin, &percentBounds},
    };
    for (const auto& spec : fields) {
        // Both binding functions have the same signature, so the choice is made per field and the
        // arguments are shared. The field edits the state's member in place.
        DecimalField* field = (spec.bounds ? decimalBinding : amountBinding)(
            m_state.*spec.cell, QString::fromLatin1(spec.name), this, [this] { refresh(); });
        if (spec.bounds)
            field->setBounds(spec.bounds());
        // The pricing suggests no price below the cost, and no price earns a margin of
        // 100 %: the figures of a margin outside those would be those of another margin.
        if (spec.cell == &State::targetMargin)
            field->setCheck(&marginRefusal);
        inputs->addRow(QString::fromLatin1(spec.label), field);
        m_fields.append(field);
    }

    auto* pricing = new FormSection(QStringLiteral("Recommended Pricing"));
    m_figuresStopped = new StoppedLine(QStringLiteral("pricingStoppedLine"));
    pricing->addWideRow(m_figuresStopped);
    // The labels fix the order of m_rows, which refresh() fills by index. The margin note sits
    // between two rows in the form but is not in m_rows, so it does not shift the figures after
    // it.
    for (const char* label : {"Total cost", "Suggested retail", "Suggested wholesale", "Gross profit", "Gross margin"}) {
        auto* row = new InfoRow(QString::fromLatin1(label), QString());
        pricing->addWideRow(row);
        m_rows.append(row);
        // Under the suggested retail price: the margin it was priced at, where not the target.
        if (QLatin1String(label) == QLatin1String("Suggested retail")) {
            m_retailMarginNote = new MarginPricingNote(QStringLiteral("suggestedRetailMarginNote"));
            pricing->addWideRow(m_retailMarginNote);
        }
    }
    m_sections = {inputs, pricing};
    // Aligns the label columns of both sections with each other, so it needs both sections with
    // their rows already added.
    FormSection::alignLabelColumns(m_sections);
    column->addWidget(inputs);
    column->addWidget(pricing);
    column->addStretch(1);
    // Last, because refresh() uses the rows, the note and the stopped line, and the gate reports
    // through that line.
    refresh();
}

// Prices the state as it stands. A refused text leaves its cell unchanged, so while the page shows
// "—" this still answers for the last values accepted.
PricingResult PricingProfitView::result() const
{
    PricingInput input;
    input.blankProductCost = m_state.blankCost;
    input.materialCost = m_state.materialCost;
    input.productionTimeMinutes = m_state.laborMinutes;
    input.laborHourlyRate = m_state.laborRate;
    input.desiredGrossProfitMarginPercentage = m_state.targetMargin;
    return PricingCalculator().calculate(input);
}

DecimalField* PricingProfitView::field(const QString& label) const
{
    return widgetWithText(m_fields, &QWidget::accessibleName, label);
}

InfoRow* PricingProfitView::row(const QString& label) const
{
    return widgetWithText(m_rows, &InfoRow::label, label);
}

// Called by each field after an edit and once by the constructor. Both paths set the badge's text
// and colour together, so nothing is left over from an earlier outcome.
void PricingProfitView::refresh()
{
    if (!m_figuresTaken.mayFollow(QStringLiteral("Not calculated"))) {
        m_badge->setStatus(FormRefusals::notWorkedOut(), studioColor(StudioColor::gray, palette()));
        for (InfoRow* row : std::as_const(m_rows))
            row->setValue(FormRefusals::notWorkedOut());
        // The note speaks of the suggested retail price, which is not shown now, so it goes with
        // it.
        m_retailMarginNote->clear();
        return;
    }
    const PricingResult priced = result();
    if (priced.isBelowTargetMargin)
        m_badge->setStatus(QStringLiteral("Review"), studioColor(StudioColor::orange, palette()));
    else
        m_badge->setStatus(QStringLiteral("On Target"), studioColor(StudioColor::green, palette()));
    // In the order of the row labels: the first four are amounts, the fifth a percentage. A row
    // added in the constructor needs its value at the same place here, or the index below runs
    // past the end.
    const QStringList values{shownAmountText(priced.totalCost), shownAmountText(priced.suggestedRetailPrice),
                             shownAmountText(priced.suggestedWholesalePrice), shownAmountText(priced.grossProfit),
                             localizedShortPercentText(priced.grossMarginPercentage)};
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setValue(values.at(i));
    // Given the target as entered, not the margin reached, since the note is about how that target
    // was priced.
    m_retailMarginNote->showFor(m_state.targetMargin);
}
