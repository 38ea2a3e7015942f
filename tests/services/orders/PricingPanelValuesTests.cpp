/*
 * Checks the values behind a pricing panel: what they start with, which of them a preset or the
 * business settings overwrite, and how they turn into calculator input and a result. Both tests
 * compare whole value sets, so a field changed by mistake shows up too.
 */
#include "services/orders/PricingPanelValues.h"

#include "models/BusinessSettings.h"

#include <gtest/gtest.h>

namespace {

Decimal d(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

} // namespace

TEST(PricingPanelValues, StartValuesAreThoseOfTheStartPresetAndThePriceIsAlwaysTheEnteredOne)
{
    PricingPanelValues values;
    PricingPanelValues preset;
    // Applying the preset to fresh values must change nothing, which shows that the defaults
    // already carry its fees and margin.
    preset.apply(PricingPreset::directLocalSale);
    EXPECT_EQ(values, preset);

    const PricingInput input = values.input();
    EXPECT_EQ(input.enteredRetailPrice, d("45"));
    EXPECT_TRUE(input.shippingCost.isZero() && input.discount.isZero() && input.salesTaxPercentage.isZero());
    EXPECT_EQ(input.overheadPercentage, d("10"));
    EXPECT_EQ(input.desiredGrossProfitMarginPercentage, d("60"));
    // With no discount the sale price is the entered 45, not a price suggested from the cost.
    EXPECT_EQ(values.result().salePrice, d("45"));
}

TEST(PricingPanelValues, APresetSetsOnlyTheFeesAndTheMarginAndSettingsOnlyTheirFour)
{
    PricingPanelValues values;
    // A value outside the preset's reach, set first so that the check after apply can show it
    // survives.
    values.blankProductCost = d("7");
    values.apply(PricingPreset::marketplaceSale);
    EXPECT_EQ(values.preset, PricingPreset::marketplaceSale);
    EXPECT_EQ(values.marketplaceFeePercentage, d("6.5"));
    EXPECT_EQ(values.paymentProcessingFeePercentage, d("3"));
    EXPECT_EQ(values.desiredMargin, d("65"));
    EXPECT_EQ(values.blankProductCost, d("7"));

    BusinessSettings settings;
    settings.setDefaultLaborRate(d("40"));
    settings.setDefaultOverheadPercentage(d("20"));
    settings.setDefaultProfitMarginPercentage(d("50"));
    settings.setSalesTaxRate(d("8"));
    // Copied after the preset and before the settings, so the comparison at the end fails if
    // takeSettings touches a fifth field. The margin goes from the preset's 65 to 50.
    PricingPanelValues expected = values;
    values.takeSettings(settings);
    expected.laborHourlyRate = d("40");
    expected.overheadPercentage = d("20");
    expected.desiredMargin = d("50");
    expected.salesTaxPercentage = d("8");
    EXPECT_EQ(values, expected); // the preset shown stays
}
