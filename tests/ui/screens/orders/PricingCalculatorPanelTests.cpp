// The what-if pricing calculator as the owner reads it: the figures of the start
// values, a preset, a typed retail price, and the settings taken on coming into view.

#include "support/DesktopInput.h"
#include "support/StoreFixture.h"

#include "ui/components/DecimalField.h"
#include "ui/components/InfoRow.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

QStringList figures(const PricingCalculatorPanel& panel)
{
    QStringList shown;
    for (const InfoRow* row : {panel.totalCostRow(), panel.breakEvenRow(), panel.suggestedRetailRow(),
                               panel.suggestedWholesaleRow(), panel.grossProfitRow(), panel.grossMarginRow(),
                               panel.netAfterFeesRow()})
        shown << row->label() + QStringLiteral(" ") + row->value();
    shown << panel.targetBadge()->text();
    return shown;
}

} // namespace

TEST(PricingCalculatorPanel, TheStartValuesAPresetAndATypedRetailPriceShowTheirFigures)
{
    PricingCalculatorPanel panel(nullptr);
    panel.show();
    EXPECT_FALSE(panel.isExpanded());
    EXPECT_FALSE(panel.content()->isVisible());
    QTest::mouseClick(panel.disclosureButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.content()->isVisible());

    EXPECT_EQ(figures(panel), QStringList({"Total cost $38.66", "Break-even price $38.66", "Suggested retail $96.66",
                                           "Suggested wholesale $70.30", "Gross profit $6.34",
                                           "Gross margin 14.08%", "Net after fees $43.65",
                                           "Below Target Margin"}));
    EXPECT_EQ(panel.presetPicker()->currentText(), "Direct Local Sale");
    EXPECT_EQ(panel.enteredRetailField()->text(), "$45.00");
    EXPECT_EQ(panel.wasteField()->text(), "10");

    // Only the two fees and the margin change.
    panel.presetPicker()->setCurrentText("Etsy-Style Marketplace Sale");
    EXPECT_EQ(panel.marketplaceFeeField()->text(), "6.5");
    EXPECT_EQ(panel.desiredMarginField()->text(), "65");
    EXPECT_EQ(figures(panel), QStringList({"Total cost $38.66", "Break-even price $38.66", "Suggested retail $110.47",
                                           "Suggested wholesale $70.30", "Gross profit $6.34",
                                           "Gross margin 14.08%", "Net after fees $40.72",
                                           "Below Target Margin"}));

    panel.presetPicker()->setCurrentText("Direct Local Sale");
    retype(panel.enteredRetailField(), "100");
    EXPECT_EQ(panel.grossProfitRow()->value(), "$61.34");
    EXPECT_EQ(panel.grossMarginRow()->value(), "61.34%");
    EXPECT_EQ(panel.targetBadge()->text(), "Meets Target Margin");

    // Exactly the suggested retail price of a 60 % margin on 40 meets it; a cent less does not.
    retype(panel.blankCostField(), "40");
    retype(panel.materialCostField(), "0");
    retype(panel.packagingField(), "0");
    retype(panel.laborRateField(), "0");
    EXPECT_EQ(panel.totalCostRow()->value(), "$44.00"); // the overhead of 10 % has no field
    retype(panel.enteredRetailField(), "110");
    EXPECT_EQ(panel.targetBadge()->text(), "Meets Target Margin");
    retype(panel.enteredRetailField(), "109.99");
    EXPECT_EQ(panel.targetBadge()->text(), "Below Target Margin");
}

// The figures follow what the fields show: while one holds a refused text none is
// worked out (each reads "—", the badge too), through the preset's fees as well, and the
// line over them names the field; mended, they are those of every field as it reads.
TEST(PricingCalculatorPanel, AFieldHoldingARefusedTextHoldsTheFiguresBack)
{
    PricingCalculatorPanel panel(nullptr);
    panel.show();
    panel.setExpanded(true);
    const QStringList start = figures(panel);
    EXPECT_FALSE(panel.figuresStoppedLine()->isVisible());
    QStringList notWorkedOut;
    for (const QString& figure : start.first(7))
        notWorkedOut << figure.section(QLatin1Char(' '), 0, -2) + QStringLiteral(" \u2014");
    notWorkedOut << QStringLiteral("\u2014");

    // Typed key by key: the 1 of "12,50" is taken, then the comma is refused.
    retype(panel.blankCostField(), "12,50");
    EXPECT_EQ(figures(panel), notWorkedOut);
    EXPECT_TRUE(panel.figuresStoppedLine()->isVisible());
    EXPECT_EQ(panel.figuresStoppedLine()->text(), "Not calculated: Blank cost");

    // A preset fills its fields, but no figure is worked out until the cost reads.
    panel.presetPicker()->setCurrentText("Etsy-Style Marketplace Sale");
    EXPECT_EQ(panel.marketplaceFeeField()->text(), "6.5");
    EXPECT_EQ(panel.blankCostField()->text(), "12,50");
    EXPECT_EQ(figures(panel), notWorkedOut);
    retype(panel.packagingField(), "3");
    EXPECT_EQ(figures(panel), notWorkedOut);
    EXPECT_EQ(panel.figuresStoppedLine()->text(), "Not calculated: Blank cost");

    retype(panel.blankCostField(), "12.50");
    EXPECT_FALSE(panel.figuresStoppedLine()->isVisible());
    EXPECT_EQ(panel.totalCostRow()->value(), "$42.52"); // (12.50 + 4.40 + 3 + 18.75) plus 10 %
    EXPECT_EQ(panel.netAfterFeesRow()->value(), "$40.72");
}

class PricingCalculatorPanelSettings : public StoreFixture {};

TEST_F(PricingCalculatorPanelSettings, ComingIntoViewTakesTheSettingsAgain)
{
    const QDateTime created = at("2025-01-01T00:00:00Z");
    BusinessSettings settings(QUuid::createUuid(), "Studio", "Owner", std::nullopt, "", "", "", "", Decimal(8),
                              Decimal(40), Decimal(20), Decimal(50), Decimal(50), Decimal(12000), Decimal(6000),
                              "QDV", MeasurementUnit::inches, std::nullopt, false, std::nullopt, created, created);
    PricingCalculatorPanel panel(&settings);
    EXPECT_EQ(panel.laborRateField()->text(), "$25.00"); // not read before it is shown
    panel.show();
    EXPECT_EQ(panel.laborRateField()->text(), "$40.00");
    EXPECT_EQ(panel.desiredMarginField()->text(), "50");
    EXPECT_EQ(panel.values().overheadPercentage, Decimal(20));
    EXPECT_EQ(panel.values().salesTaxPercentage, Decimal(8));
    EXPECT_EQ(panel.totalCostRow()->value(), "$55.68"); // 46.40 plus 20 %, though no field shows the overhead
    EXPECT_EQ(panel.presetPicker()->currentText(), "Direct Local Sale");

    panel.apply(PricingPreset::weddingPackage);
    EXPECT_EQ(panel.desiredMarginField()->text(), "62");
    panel.hide();
    panel.show();
    EXPECT_EQ(panel.desiredMarginField()->text(), "50");
    EXPECT_EQ(panel.presetPicker()->currentText(), "Wedding Package");
}
