#pragma once

// The what-if pricing calculator at the foot of the orders screen: a collapsible panel
// in which the owner types the costs, times, fees and target margin of one piece of
// work and a retail price, and reads the cost-plus-margin results with a badge saying
// whether that price reaches the target margin. It reads the business settings for
// four start values and writes nothing anywhere; its values last while it is shown.

#include "services/orders/PricingPanelValues.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/StoppedLine.h"

#include <QWidget>

class BusinessSettings;
class DecimalField;
class InfoRow;
class MarginPricingNote;
class QComboBox;
class QLabel;
class QGridLayout;
class QToolButton;
class StatusBadge;

class PricingCalculatorPanel : public QWidget {
    Q_OBJECT
public:
    // `settings` is the first business settings record, or none; it is read each time
    // the panel comes into view.
    explicit PricingCalculatorPanel(const BusinessSettings* settings, QWidget* parent = nullptr);

    // The record read the next time the panel comes into view (the one given may have
    // been created or deleted since).
    void setSettings(const BusinessSettings* settings) { m_settings = settings; }

    const PricingPanelValues& values() const { return m_values; }
    PricingResult result() const { return m_values.result(); }
    // The figures follow every edit, but not while a field holds a text it refused:
    // each reads "—" (the badge too), and this line above them names the field ("Not
    // calculated: Packaging"); hidden while it has nothing to say. An amount past what
    // the amount fields keep reads so ("more than $999,999,999,999.99").
    QLabel* figuresStoppedLine() const { return made(m_figuresStopped); }

    // As choosing the preset in the picker: the two fees and the desired margin.
    void apply(PricingPreset preset);

    bool isExpanded() const;
    void setExpanded(bool expanded);

    QToolButton* disclosureButton() const { return m_disclosure; }
    // The fields and figures below are made when the panel is first opened, or when
    // one of them is first asked for.
    QWidget* content() const { return made(m_content); }
    QComboBox* presetPicker() const { return made(m_preset); }
    DecimalField* enteredRetailField() const { return made(m_enteredRetail); }
    DecimalField* blankCostField() const { return made(m_blankCost); }
    DecimalField* materialCostField() const { return made(m_materialCost); }
    DecimalField* wasteField() const { return made(m_waste); }
    DecimalField* desiredMarginField() const { return made(m_desiredMargin); }
    DecimalField* designMinutesField() const { return made(m_designMinutes); }
    DecimalField* productionMinutesField() const { return made(m_productionMinutes); }
    DecimalField* laborRateField() const { return made(m_laborRate); }
    DecimalField* packagingField() const { return made(m_packaging); }
    DecimalField* marketplaceFeeField() const { return made(m_marketplaceFee); }
    DecimalField* paymentFeeField() const { return made(m_paymentFee); }
    InfoRow* totalCostRow() const { return made(m_totalCost); }
    InfoRow* breakEvenRow() const { return made(m_breakEven); }
    InfoRow* suggestedRetailRow() const { return made(m_suggestedRetail); }
    // Under the suggested retail price, where the desired margin is priced at another
    // (from 95 % up at 95 %, below 0 at 0 %): says which; hidden otherwise.
    MarginPricingNote* suggestedRetailMarginNote() const { return made(m_retailMarginNote); }
    InfoRow* suggestedWholesaleRow() const { return made(m_suggestedWholesale); }
    InfoRow* grossProfitRow() const { return made(m_grossProfit); }
    InfoRow* grossMarginRow() const { return made(m_grossMargin); }
    InfoRow* netAfterFeesRow() const { return made(m_netAfterFees); }
    StatusBadge* targetBadge() const { return made(m_badge); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void makeContent();
    void ensureContent() const;
    template <typename Widget>
    Widget* made(Widget* const& widget) const
    {
        ensureContent();
        return widget;
    }
    DecimalField* addField(int row, int column, const QString& label, Decimal PricingPanelValues::*value,
                           bool money, const QString& objectName);
    InfoRow* addFigure(int row, int column, const QString& label, const QString& objectName);
    void showValues();
    void showResult();
    void sayFigures(const QString& text);
    void showDisclosure();

    const BusinessSettings* m_settings;
    PricingPanelValues m_values;
    bool m_expanded = false;

    QToolButton* m_disclosure = nullptr;
    QWidget* m_content = nullptr;
    QGridLayout* m_grid = nullptr;
    QComboBox* m_preset = nullptr;
    DecimalField* m_enteredRetail = nullptr;
    DecimalField* m_blankCost = nullptr;
    DecimalField* m_materialCost = nullptr;
    DecimalField* m_waste = nullptr;
    DecimalField* m_desiredMargin = nullptr;
    DecimalField* m_designMinutes = nullptr;
    DecimalField* m_productionMinutes = nullptr;
    DecimalField* m_laborRate = nullptr;
    DecimalField* m_packaging = nullptr;
    DecimalField* m_marketplaceFee = nullptr;
    DecimalField* m_paymentFee = nullptr;
    InfoRow* m_totalCost = nullptr;
    InfoRow* m_breakEven = nullptr;
    InfoRow* m_suggestedRetail = nullptr;
    MarginPricingNote* m_retailMarginNote = nullptr;
    InfoRow* m_suggestedWholesale = nullptr;
    InfoRow* m_grossProfit = nullptr;
    InfoRow* m_grossMargin = nullptr;
    InfoRow* m_netAfterFees = nullptr;
    StatusBadge* m_badge = nullptr;
    StoppedLine* m_figuresStopped = nullptr;
    FormRefusals::Gate m_figuresTaken{this, [this](const QString& text) { sayFigures(text); }};
};
