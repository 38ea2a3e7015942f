// Every number a figure is worked out from is held to the bound of its kind, in each
// form that takes one: its largest is taken, one past it is refused with the bound and
// the field keeps the last number taken. A number stored past a bound still shows, and
// a Save keeps it as it was: only typing it is refused.

#include "support/DesktopInput.h"
#include "support/StoreFixture.h"

#include "models/DesignTemplate.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/InfoRow.h"
#include "ui/screens/commercial/BusinessLaunchCenterView.h"
#include "ui/screens/commercial/PricingProfitView.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/settings/SettingsView.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include <QLabel>

namespace {

class FigureBoundsTest : public StoreFixture {
protected:
    BusinessSettings* addSettings(const Decimal& margin, const Decimal& salesTax, const Decimal& overhead)
    {
        return store->insert(std::make_unique<BusinessSettings>(
            QUuid::createUuid(), "Studio", "", std::nullopt, "", "", "", "", salesTax, Decimal(25), overhead, margin,
            Decimal(50), Decimal(12000), Decimal(6000), "QDV", MeasurementUnit::inches, std::nullopt, false,
            std::nullopt, at("2025-01-01T10:00:00Z"), at("2025-01-01T10:00:00Z")));
    }

    static Decimal d(const char* text) { return *Decimal::fromCanonicalText(QString::fromLatin1(text)); }
};

} // namespace

TEST_F(FigureBoundsTest, EachNumberAFigureIsWorkedOutFromTakesItsLargestAndRefusesOnePast)
{
    BusinessSettings* settings = addSettings(Decimal(60), Decimal(0), Decimal(10));
    PricingCalculatorPanel panel(settings);
    panel.setExpanded(true);
    ProductEditorView product(*store, nullptr);
    PricingProfitView pricing;
    BusinessLaunchCenterView launch;
    SettingsSummaryView settingsForm(*settings);
    DesignTemplateEditorView templateEditor(*store, nullptr);

    const char* percent = "Enter a number from -1,000 to 1,000";
    const char* minutes = "Enter a number from -100,000 to 100,000";
    const char* rate = "Enter a number from 0 to 1,000"; // below zero the settings refuse on their own
    const char* digits = "Use at most 15 significant digits: more cannot be kept exactly";
    const char* designSize = "Enter a number from -1,000,000 to 1,000,000";
    const struct {
        const char* where;
        QLineEdit* field;
        const char* largest; // canonical, typed as it is
        const char* past;
        const char* refusal;
    } cases[] = {
        {"calculator, Waste %", panel.wasteField(), "1000", "1000.01", percent},
        {"calculator, Desired margin %", panel.desiredMarginField(), "-1000", "-1001", percent},
        {"calculator, Marketplace fee %", panel.marketplaceFeeField(), "1000", "9999999999999999999999999999999999",
         percent},
        {"calculator, Payment fee %", panel.paymentFeeField(), "0.123456789012345", "0.1234567890123456", digits},
        {"calculator, Design minutes", panel.designMinutesField(), "100000", "100001", minutes},
        {"calculator, Production minutes", panel.productionMinutesField(), "-100000", "-100000.5", minutes},
        {"product, labor minutes", product.laborMinutesField(), "100000", "100001", minutes},
        {"product, margin", product.marginField(), "-1000", "-1001", percent},
        {"pricing and profit, Labor minutes", pricing.field("Labor minutes"), "100000", "100001", minutes},
        {"pricing and profit, Target margin", pricing.field("Target margin"), "1000", "1001", percent},
        {"launch center, Production hours", launch.field("Production hours"), "10000", "10001",
         "Enter a number from -10,000 to 10,000"},
        {"settings, Sales tax rate", settingsForm.salesTaxRow()->field(), "1000", "1001", rate},
        {"settings, Default overhead", settingsForm.overheadRow()->field(), "1000", "1000.5", rate},
        {"settings, Default profit margin", settingsForm.profitMarginRow()->field(), "99.9999999999999",
         "99.99999999999999", digits},
        {"template, Width", templateEditor.widthField(), "1000000", "1000001", designSize},
        {"template, Height", templateEditor.heightField(), "-1000000", "-1000000.1", designSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        auto* field = dynamic_cast<DecimalField*>(c.field);
        ASSERT_NE(field, nullptr);
        pasteOver(field, QString::fromLatin1(c.largest));
        EXPECT_EQ(FieldMessage::text(field), "");
        EXPECT_EQ(field->value(), d(c.largest));
        emit field->editingFinished();
        pasteOver(field, QString::fromLatin1(c.past));
        EXPECT_EQ(FieldMessage::text(field), c.refusal);
        EXPECT_EQ(field->value(), d(c.largest)) << "the last number taken is kept";
        EXPECT_TRUE(field->holdsRefusedText());
    }
    // What the settings' numbers were typed for reached the record only within the bounds.
    EXPECT_EQ(settings->salesTaxRate(), Decimal(1000));
    EXPECT_EQ(settings->defaultOverheadPercentage(), Decimal(1000));
    EXPECT_EQ(settings->defaultProfitMarginPercentage(), d("99.9999999999999"));
}

TEST_F(FigureBoundsTest, ANumberStoredPastItsBoundStillShowsAndIsSavedAsItWas)
{
    Product* mug = addProduct("Mug");
    mug->setStandardLaborMinutes(Decimal(250000));
    mug->setDefaultProfitMarginPercent(Decimal(5000));
    ProductEditorView product(*store, mug);
    EXPECT_EQ(product.laborMinutesField()->text(), "250,000");
    EXPECT_EQ(product.marginField()->text(), "5,000");
    pasteOver(product.nameField(), "Large Mug");
    product.save();
    EXPECT_EQ(product.validationMessage(), "");
    EXPECT_EQ(mug->name(), "Large Mug");
    EXPECT_EQ(mug->standardLaborMinutes(), Decimal(250000));
    EXPECT_EQ(mug->defaultProfitMarginPercent(), Decimal(5000));

    DesignTemplate* banner = store->insert(std::make_unique<DesignTemplate>());
    banner->setName("Banner");
    banner->setFinishedWidth(Decimal(2000000));
    banner->setFinishedHeight(Decimal(12));
    DesignTemplateEditorView templateEditor(*store, banner);
    EXPECT_EQ(templateEditor.widthField()->text(), "2,000,000");
    pasteOver(templateEditor.nameField(), "Wide Banner");
    templateEditor.save();
    EXPECT_EQ(templateEditor.validationMessage(), "");
    EXPECT_EQ(banner->name(), "Wide Banner");
    EXPECT_EQ(banner->finishedWidth(), Decimal(2000000));

    // The settings show theirs, and the pricing calculator takes them as they are.
    BusinessSettings* settings = addSettings(Decimal(5000), Decimal(5000), Decimal(5000));
    SettingsSummaryView settingsForm(*settings);
    EXPECT_EQ(settingsForm.salesTaxRow()->field()->text(), "5,000");
    EXPECT_EQ(settingsForm.overheadRow()->field()->text(), "5,000");
    EXPECT_EQ(settingsForm.profitMarginRow()->field()->text(), "5,000");
    PricingCalculatorPanel panel(settings);
    panel.setExpanded(true);
    panel.show();
    EXPECT_EQ(panel.desiredMarginField()->text(), "5,000");
    EXPECT_FALSE(panel.figuresStoppedLine()->isVisible());
    EXPECT_EQ(panel.totalCostRow()->value(), "$1,792.65"); // 35.15 and 5,000 % of it
}
