// Every number a figure is worked out from is held to the bound of its kind, in each
// form that takes one: its largest is taken, one past it is refused with the bound and
// the field keeps the last number taken. A number stored past a bound still shows, and
// a Save keeps it as it was: only typing it is refused. A margin the pricing prices at
// another margin says so beside the price.

#include "support/DesktopInput.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"

#include "models/DesignTemplate.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/InfoRow.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/commercial/BusinessLaunchCenterView.h"
#include "ui/screens/commercial/CommercialComponents.h"
#include "ui/screens/commercial/PricingProfitView.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/settings/SettingsView.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <tuple>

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
    const char* minutes = "Enter a number from 0 to 100,000";
    const char* margin = "A profit margin must be less than 100%.";
    const char* marginFromZero = "Enter a percentage of zero or more.";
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
        {"calculator, Desired margin % from 0", panel.desiredMarginField(), "0", "-0.01", marginFromZero},
        {"calculator, Desired margin % under 100", panel.desiredMarginField(), "99.9999999999999", "100", margin},
        {"calculator, Marketplace fee %", panel.marketplaceFeeField(), "1000", "9999999999999999999999999999999999",
         percent},
        {"calculator, Payment fee %", panel.paymentFeeField(), "0.123456789012345", "0.1234567890123456", digits},
        {"calculator, Design minutes", panel.designMinutesField(), "100000", "100001", minutes},
        {"calculator, Production minutes", panel.productionMinutesField(), "0", "-0.5", minutes},
        {"product, labor minutes", product.laborMinutesField(), "100000", "100001", minutes},
        {"product, labor minutes from 0", product.laborMinutesField(), "0", "-1", minutes},
        {"product, margin from 0", product.marginField(), "0", "-1001", marginFromZero},
        {"product, margin under 100", product.marginField(), "99.5", "100.5", margin},
        {"pricing and profit, Labor minutes", pricing.field("Labor minutes"), "100000", "100001", minutes},
        {"pricing and profit, Target margin", pricing.field("Target margin"), "99", "1000", margin},
        {"pricing and profit, Target margin from 0", pricing.field("Target margin"), "0", "-50", marginFromZero},
        {"launch center, Production hours", launch.field("Production hours"), "10000", "10001",
         "Enter a number from 0 to 10,000"},
        {"launch center, Production hours from 0", launch.field("Production hours"), "0", "-0.01",
         "Enter a number from 0 to 10,000"},
        {"settings, Sales tax rate", settingsForm.salesTaxRow()->field(), "1000", "1001", rate},
        {"settings, Default overhead", settingsForm.overheadRow()->field(), "1000", "1000.5", rate},
        {"settings, Default profit margin", settingsForm.profitMarginRow()->field(), "99.9999999999999",
         "99.99999999999999", digits},
        {"settings, Default profit margin from 0", settingsForm.profitMarginRow()->field(), "0", "-50",
         marginFromZero},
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
    EXPECT_EQ(settings->defaultProfitMarginPercentage(), Decimal(0));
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

    // A margin stored below 0 before such margins were refused likewise.
    Product* cap = addProduct("Cap");
    cap->setDefaultProfitMarginPercent(Decimal(-50));
    ProductEditorView capEditor(*store, cap);
    EXPECT_EQ(capEditor.marginField()->text(), "-50");
    pasteOver(capEditor.nameField(), "Blue Cap");
    capEditor.save();
    EXPECT_EQ(capEditor.validationMessage(), "");
    EXPECT_EQ(cap->name(), "Blue Cap");
    EXPECT_EQ(cap->defaultProfitMarginPercent(), Decimal(-50));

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

// What the owner types where nothing can mean it (work taking less than no time, a month
// of fewer than no hours, a margin below 0 or of 100 % or more, which the pricing would
// price at another margin) is refused with what the field takes, in the owner's locale,
// and nothing is worked out from it: the figures beside it wait, Calculate prices nothing
// and Save stores nothing.
TEST_F(FigureBoundsTest, AFigureNothingCanMeanIsRefusedAndNothingIsPricedOrStoredFromIt)
{
    const struct {
        const char* locale;
        const char* minutes;
        const char* hours;
        const char* margin;
    } locales[] = {
        {"en_US", "Enter a number from 0 to 100,000", "Enter a number from 0 to 10,000",
         "A profit margin must be less than 100%."},
        {"de_DE", "Enter a number from 0 to 100.000", "Enter a number from 0 to 10.000",
         "A profit margin must be less than 100\u00A0%."},
    };
    const QString dash = FormRefusals::notWorkedOut();
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        const LocaleSwitch restore;
        LocaleSwitch::set(l.locale);
        const struct {
            const char* what;
            const char* typed;
            QString refusal;
        } typings[] = {
            {"minutes", "-120", QString::fromUtf8(l.minutes)},
            {"margin", "250", QString::fromUtf8(l.margin)},
            {"margin", "-50", QStringLiteral("Enter a percentage of zero or more.")},
        };

        // The product editor: a product of 10 blank cost, 30 minutes at 60 %.
        for (const auto& t : typings) {
            SCOPED_TRACE(t.typed);
            Product* mug = addProduct("Mug");
            mug->setBlankProductCost(Decimal(10));
            mug->setStandardLaborMinutes(Decimal(30));
            mug->setDefaultProfitMarginPercent(Decimal(60));
            mug->setSuggestedRetailPrice(Decimal(50));
            mug->setWholesalePrice(Decimal(40));
            ProductEditorView editor(*store, mug);
            ASSERT_TRUE(showActive(&editor));
            const bool minutes = QByteArray(t.what) == "minutes";
            QLineEdit* field = minutes ? editor.laborMinutesField() : editor.marginField();
            retypeField(field, QString::fromLatin1(t.typed));
            EXPECT_EQ(FieldMessage::text(field), t.refusal);
            EXPECT_EQ(editor.draft().defaultProfitMarginPercent, Decimal(60));
            QTest::mouseClick(editor.calculateButton(), Qt::LeftButton);
            EXPECT_EQ(editor.draft().suggestedRetailPrice, Decimal(50));
            EXPECT_EQ(editor.draft().wholesalePrice, Decimal(40));
            EXPECT_TRUE(editor.calculateStoppedLine()->isVisible());
            editor.save();
            EXPECT_TRUE(editor.isVisible()) << "the sheet stays for the text to be mended";
            EXPECT_EQ(mug->standardLaborMinutes(), Decimal(30));
            EXPECT_EQ(mug->defaultProfitMarginPercent(), Decimal(60));
            EXPECT_EQ(mug->suggestedRetailPrice(), Decimal(50));
            EXPECT_EQ(mug->wholesalePrice(), Decimal(40));
        }

        // The orders' pricing calculator and the Pricing and Profit page work nothing out.
        for (const auto& t : typings) {
            SCOPED_TRACE(t.typed);
            const bool minutes = QByteArray(t.what) == "minutes";
            PricingCalculatorPanel panel(nullptr);
            panel.setExpanded(true);
            ASSERT_TRUE(showActive(&panel));
            DecimalField* panelField = minutes ? panel.productionMinutesField() : panel.desiredMarginField();
            retypeField(panelField, QString::fromLatin1(t.typed));
            EXPECT_EQ(panelField->message(), t.refusal);
            EXPECT_EQ(panel.values().desiredMargin, Decimal(60));
            for (InfoRow* row : {panel.totalCostRow(), panel.suggestedRetailRow(), panel.grossMarginRow()})
                EXPECT_EQ(row->value(), dash);
            EXPECT_EQ(panel.targetBadge()->text(), dash);
            EXPECT_TRUE(panel.figuresStoppedLine()->isVisible());

            PricingProfitView pricing;
            ASSERT_TRUE(showActive(&pricing));
            DecimalField* pricingField = pricing.field(minutes ? "Labor minutes" : "Target margin");
            retypeField(pricingField, QString::fromLatin1(t.typed));
            EXPECT_EQ(pricingField->message(), t.refusal);
            EXPECT_EQ(pricing.row("Suggested retail")->value(), dash);
            EXPECT_EQ(pricing.badge()->text(), dash);
            EXPECT_EQ(pricing.state().laborMinutes, Decimal(60));
            EXPECT_EQ(pricing.state().targetMargin, Decimal(60));
        }

        // The Launch Center plans no month of -40 hours.
        BusinessLaunchCenterView launch;
        ASSERT_TRUE(showActive(&launch));
        QLineEdit* hours = launch.field("Production hours");
        retypeField(hours, "-40");
        EXPECT_EQ(FieldMessage::text(hours), QString::fromUtf8(l.hours));
        EXPECT_EQ(launch.state().availableHours, Decimal(80));
        EXPECT_TRUE(launch.planStoppedLine()->isVisible());
        EXPECT_EQ(launch.actionsPanel()->itemLabels().first()->text(), dash);
    }
}

// A margin from 95 % up to below 100 % is taken, and the pricing prices it at 95 %; a
// margin stored below 0 before such margins were refused is priced at 0 %. Beside the
// suggested retail price each place that prices by a margin says so, in the locale's
// percent form, and says nothing where the price is that of the margin shown.
TEST_F(FigureBoundsTest, AMarginPricedAtAnotherMarginSaysSoBesideThePrice)
{
    const struct {
        const char* locale;
        const char* ceiling;
        const char* atZero;
    } locales[] = {
        {"en_US", "Priced at the 95% ceiling", "Priced at a 0% margin"},
        {"de_DE", "Priced at the 95\u00A0% ceiling", "Priced at a 0\u00A0% margin"},
    };
    const auto note = [](QWidget* screen) {
        auto* label = screen->findChild<QLabel*>(QStringLiteral("suggestedRetailMarginNote"));
        return label && label->isVisible() ? label->text() : QString();
    };
    const auto amount = [](int whole) { return Decimal(whole).currencyString(); };
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        const LocaleSwitch restore;
        LocaleSwitch::set(l.locale);
        const QString ceiling = QString::fromUtf8(l.ceiling);
        const QString atZero = QString::fromUtf8(l.atZero);

        // The product editor: 10 of blank cost and nothing else, 97 % typed.
        Product* mug = addProduct("Mug");
        mug->setBlankProductCost(Decimal(10));
        mug->setStandardLaborMinutes(Decimal(0));
        mug->setStandardMaterialCost(Decimal(0));
        mug->setPackagingCost(Decimal(0));
        mug->setOverheadAllowance(Decimal(0));
        {
            ProductEditorView editor(*store, mug);
            ASSERT_TRUE(showActive(&editor));
            retypeField(editor.marginField(), QStringLiteral("97"));
            EXPECT_EQ(FieldMessage::text(editor.marginField()), "");
            QTest::mouseClick(editor.calculateButton(), Qt::LeftButton);
            EXPECT_EQ(editor.draft().suggestedRetailPrice, Decimal(200)); // 10 / 0.05
            EXPECT_EQ(note(&editor), ceiling);
            // A price typed over it is no longer the one priced.
            retypeField(editor.retailPriceField(), localizedNumberText(Decimal(150)));
            EXPECT_EQ(note(&editor), "");
            retypeField(editor.marginField(), QStringLiteral("60"));
            QTest::mouseClick(editor.calculateButton(), Qt::LeftButton);
            EXPECT_EQ(editor.draft().suggestedRetailPrice, Decimal(25));
            EXPECT_EQ(note(&editor), "");
            editor.save();
            EXPECT_EQ(mug->defaultProfitMarginPercent(), Decimal(60));
        }
        // A margin stored at -50 is priced at cost, and kept.
        mug->setDefaultProfitMarginPercent(Decimal(-50));
        {
            ProductEditorView editor(*store, mug);
            ASSERT_TRUE(showActive(&editor));
            QTest::mouseClick(editor.calculateButton(), Qt::LeftButton);
            EXPECT_EQ(editor.draft().suggestedRetailPrice, Decimal(10));
            EXPECT_EQ(note(&editor), atZero);
            editor.save();
            EXPECT_EQ(mug->defaultProfitMarginPercent(), Decimal(-50));
            EXPECT_EQ(mug->suggestedRetailPrice(), Decimal(10));
        }

        // The orders' pricing calculator: a total cost of 38.665 at 60 %, then 97 % typed.
        PricingCalculatorPanel panel(nullptr);
        panel.setExpanded(true);
        ASSERT_TRUE(showActive(&panel));
        EXPECT_EQ(note(&panel), "");
        retypeField(panel.desiredMarginField(), QStringLiteral("97"));
        EXPECT_EQ(panel.suggestedRetailRow()->value(), d("773.3").currencyString()); // 38.665 / 0.05
        EXPECT_EQ(note(&panel), ceiling);
        retypeField(panel.desiredMarginField(), QStringLiteral("9x"));
        EXPECT_EQ(note(&panel), "") << "no note beside figures not worked out";
        // Margins the settings hold past the bounds: shown, and priced at 95 % or at cost.
        for (const auto& [stored, said, retail] :
             {std::tuple{Decimal(120), ceiling, d("773.3")}, std::tuple{Decimal(-50), atZero, d("38.66")}}) {
            BusinessSettings* settings = addSettings(stored, Decimal(0), Decimal(10));
            PricingCalculatorPanel fromSettings(settings);
            fromSettings.setExpanded(true);
            ASSERT_TRUE(showActive(&fromSettings));
            EXPECT_EQ(fromSettings.desiredMarginField()->text(), localizedNumberText(stored));
            EXPECT_EQ(fromSettings.suggestedRetailRow()->value(), retail.currencyString());
            EXPECT_EQ(note(&fromSettings), said);
            store->remove(settings);
        }

        // Pricing and Profit: a total cost of 52, 97 % typed.
        PricingProfitView pricing;
        ASSERT_TRUE(showActive(&pricing));
        EXPECT_EQ(note(&pricing), "");
        retypeField(pricing.field("Target margin"), QStringLiteral("97"));
        EXPECT_EQ(pricing.row("Suggested retail")->value(), amount(1040)); // 52 / 0.05
        EXPECT_EQ(note(&pricing), ceiling);
        EXPECT_EQ(pricing.badge()->text(), "Review");
        retypeField(pricing.field("Target margin"), QStringLiteral("95"));
        EXPECT_EQ(pricing.row("Suggested retail")->value(), amount(1040));
        EXPECT_EQ(note(&pricing), "") << "95 % is priced at 95 %";
    }
}
