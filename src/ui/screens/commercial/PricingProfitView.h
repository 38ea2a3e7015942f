#pragma once

// The "Pricing and Profit" page: a quick quote check. The owner enters the blank and
// material costs, the labour minutes and rate and a target margin; the pricing
// calculator answers at once with the recommended prices, the cost and the profit,
// and the header says whether the suggested price meets the target. While an input
// holds a text it refused the answer is not worked out (each figure and the badge read
// "—") and a line over it names the field; an amount past what the amount fields keep
// reads so ("more than $999,999,999,999.99").
// Nothing is read from the store or kept: each visit starts from the defaults.

#include "core/Decimal.h"
#include "services/orders/PricingCalculator.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/StoppedLine.h"

#include <QList>
#include <QWidget>

class DecimalField;
class FormSection;
class InfoRow;
class MarginPricingNote;
class StatusBadge;

class PricingProfitView : public QWidget {
    Q_OBJECT
public:
    explicit PricingProfitView(QWidget* parent = nullptr);

    // The page's inputs; percentages are whole-number percents, the rate per hour.
    struct State {
        Decimal materialCost = Decimal(12);
        Decimal blankCost = Decimal(10);
        Decimal laborMinutes = Decimal(60);
        Decimal laborRate = Decimal(30);
        Decimal targetMargin = Decimal(60);
    };
    const State& state() const { return m_state; }

    // The calculator's answer for the current inputs, sold at its suggested price.
    PricingResult result() const;

    StatusBadge* badge() const { return m_badge; }
    // The input field under that label ("Blank cost", ...), or null.
    DecimalField* field(const QString& label) const;
    // The result row under that label ("Total cost", ...), or null.
    InfoRow* row(const QString& label) const;
    QList<FormSection*> sections() const { return m_sections; }
    // Under the suggested retail price, where the target is priced at another margin
    // (from 95 % up at 95 %): says which; hidden otherwise.
    MarginPricingNote* suggestedRetailMarginNote() const { return m_retailMarginNote; }
    // Over the answer: why it is not worked out; hidden while it has nothing to say.
    QLabel* figuresStoppedLine() const { return m_figuresStopped; }

private:
    void refresh();

    State m_state;
    StatusBadge* m_badge = nullptr;
    QList<DecimalField*> m_fields;
    QList<InfoRow*> m_rows;
    MarginPricingNote* m_retailMarginNote = nullptr;
    QList<FormSection*> m_sections;
    StoppedLine* m_figuresStopped = nullptr;
    FormRefusals::Gate m_figuresTaken{this, [this](const QString& text) { m_figuresStopped->say(text); }};
};
