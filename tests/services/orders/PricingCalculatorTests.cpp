/*
 * Feeds known costs, prices and percentages to PricingCalculator::calculate and checks the
 * returned figures as exact decimal text. Small helpers parse the inputs and build a product with
 * a single cost, so the expected values can be worked out by hand. The tests then cover price
 * formation, clamped margins, discounts, rounding and the below-target flag, and a sweep over many
 * costs looks for false flags. The last tests turn to the presets: their titles, their order, the
 * percentages they carry and how strictly a title is read back.
 */
#include "services/orders/PricingCalculator.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

namespace {

// Parsing from text keeps inputs such as 7.5 or 0.125 exact, with no binary floating-point error.
// The text has to be canonical, because value() expects a parsed result.
Decimal d(const char* text)
{
    return Decimal::fromCanonicalText(std::string_view(text)).value();
}

// Comparing text also pins how a figure is written: a labor cost of 25 must read 25, not 25.00.
std::string text(const Decimal& value)
{
    return value.toStdString();
}

// A product whose whole cost is the blank, so the total cost is known at a glance.
PricingInput costOnly(const char* totalCost, const char* desiredMargin)
{
    PricingInput input;
    input.blankProductCost = d(totalCost);
    input.desiredGrossProfitMarginPercentage = d(desiredMargin);
    return input;
}

} // namespace

TEST(PricingCalculator, WorkedExampleBuildsCostsPricesAndFees)
{
    PricingInput input;
    // Waste raises the material only: 4 * 1.10 = 4.40, and with the blank at 10 and packaging at 1
    // the direct cost is 15.40. The 15 and 45 minutes make one hour of labor at 25, giving 40.40,
    // and 10 % overhead on that sum makes 44.44.
    input.blankProductCost = d("10");
    input.materialCost = d("4");
    input.materialWastePercentage = d("10");
    input.designTimeMinutes = d("15");
    input.productionTimeMinutes = d("45");
    input.packagingCost = d("1");
    input.overheadPercentage = d("10");
    input.desiredGrossProfitMarginPercentage = d("60");
    input.salesTaxPercentage = d("7.5");
    input.marketplaceFeePercentage = d("6.5");
    input.paymentProcessingFeePercentage = d("3");
    // The labor figure below rests on this default, so the test stops here if the rate changes.
    ASSERT_EQ(input.laborHourlyRate, d("25")); // the default rate

    const PricingResult r = PricingCalculator().calculate(input);

    EXPECT_EQ(text(r.directCost), "15.4");
    EXPECT_EQ(text(r.laborCost), "25");
    EXPECT_EQ(text(r.costBeforeOverhead), "40.4");
    EXPECT_EQ(text(r.totalCost), "44.44");
    EXPECT_EQ(text(r.breakEvenPrice), "44.44");
    // The wholesale margin stops at 45, so this is 44.44 / 0.55 = 80.80, while retail uses the
    // full 60: 44.44 / 0.40 = 111.10.
    EXPECT_EQ(text(r.suggestedWholesalePrice), "80.8");
    EXPECT_EQ(text(r.suggestedRetailPrice), "111.1");
    EXPECT_EQ(text(r.salePrice), "111.1");
    EXPECT_EQ(text(r.salesTax), "8.33");
    EXPECT_EQ(text(r.customerTotal), "119.43");
    EXPECT_EQ(text(r.grossProfit), "66.66");
    EXPECT_EQ(text(r.grossMarginPercentage), "60");
    // Both fees are taken from the sale price: 9.5 % of 111.10 is 10.5545, which leaves 100.5455.
    // Neither the costs nor the sales tax enters this figure.
    EXPECT_EQ(text(r.netAfterFees), "100.55");
    EXPECT_FALSE(r.isBelowTargetMargin);
}

TEST(PricingCalculator, AllZeroInputsGiveZeroesAndNoFlag)
{
    PricingInput input;
    // The rate starts at 25, so it has to be cleared for the inputs to be zero. The whole result
    // is then compared with a default one, flag included.
    input.laborHourlyRate = Decimal(0);
    EXPECT_EQ(PricingCalculator().calculate(input), PricingResult{});
}

TEST(PricingCalculator, DiscountAbovePriceFloorsSaleAtZero)
{
    // 40 / 0.40 gives a retail price of 100, so a discount of 1000 would leave -900 without the
    // floor.
    PricingInput input = costOnly("40", "60");
    input.discount = d("1000");
    input.salesTaxPercentage = d("8");
    input.marketplaceFeePercentage = d("5");

    const PricingResult r = PricingCalculator().calculate(input);

    EXPECT_EQ(text(r.suggestedRetailPrice), "100");
    EXPECT_EQ(text(r.salePrice), "0");
    EXPECT_EQ(text(r.salesTax), "0");
    EXPECT_EQ(text(r.customerTotal), "0");
    // The cost still counts in full, so the profit is 0 - 40. A margin on a zero sale would mean
    // dividing by zero; it is reported as 0, which is below 60 and sets the flag.
    EXPECT_EQ(text(r.grossProfit), "-40");
    EXPECT_EQ(text(r.grossMarginPercentage), "0");
    EXPECT_EQ(text(r.netAfterFees), "0");
    EXPECT_TRUE(r.isBelowTargetMargin);
}

// One requested margin with the two prices it must lead to, kept as text to match text(), and the
// expected state of the below-target flag.
struct MarginCase {
    const char* name;
    const char* desiredMargin;
    const char* retail;
    const char* wholesale;
    bool below;
};

// What CTest names the case by.
void PrintTo(const MarginCase& c, std::ostream* out)
{
    *out << c.name;
}

class PricingCalculatorMargins : public ::testing::TestWithParam<MarginCase> {};

// Total cost 77 throughout (every price below is exact): the margin is clamped to
// 0...95 for pricing, the wholesale margin is capped at 45, and the flag compares
// with the margin as asked.
TEST_P(PricingCalculatorMargins, PricesAtClampedMarginAndFlagsAgainstRequested)
{
    const MarginCase& c = GetParam();
    // Without an entered price or a discount the sale price equals the suggested retail price, so
    // both are checked against the same column.
    const PricingResult r = PricingCalculator().calculate(costOnly("77", c.desiredMargin));
    EXPECT_EQ(text(r.suggestedRetailPrice), c.retail);
    EXPECT_EQ(text(r.salePrice), c.retail);
    EXPECT_EQ(text(r.suggestedWholesalePrice), c.wholesale);
    EXPECT_EQ(r.isBelowTargetMargin, c.below);
}

// At 60 retail is 77 / 0.40 = 192.50 and wholesale 77 / 0.55 = 140; at 30 both divide by 0.70 and
// give 110. At 150 pricing stops at 95, so retail is 77 / 0.05 = 1540 and the 95 earned falls
// short of the 150 asked for. A margin of -10 is priced as 0, which is at cost and not below the
// request.
INSTANTIATE_TEST_SUITE_P(
    PricingCalculator, PricingCalculatorMargins,
    ::testing::Values(
        MarginCase{"Sixty", "60", "192.5", "140", false},
        MarginCase{"FortyFiveOrLessSharesRetail", "45", "140", "140", false},
        MarginCase{"BelowWholesaleCap", "30", "110", "110", false},
        MarginCase{"NinetyFive", "95", "1540", "140", false},
        // Priced at 95 % (twenty times the cost), so a margin of 100 is always missed.
        MarginCase{"Hundred", "100", "1540", "140", true},
        MarginCase{"AboveHundred", "150", "1540", "140", true},
        MarginCase{"NegativePricesAtCost", "-10", "77", "77", false},
        MarginCase{"Zero", "0", "77", "77", false}));

TEST(PricingCalculator, EnteredPriceIsTheBasisButSuggestionsAreStillReported)
{
    PricingInput input = costOnly("40", "60");
    // The entered price replaces the suggested 100 as the sale price, while both suggestions still
    // come from the cost: 40 / 0.55 = 72.727, shown as 72.73.
    input.enteredRetailPrice = d("99.99");

    const PricingResult r = PricingCalculator().calculate(input);

    EXPECT_EQ(text(r.salePrice), "99.99");
    EXPECT_EQ(text(r.suggestedRetailPrice), "100");
    EXPECT_EQ(text(r.suggestedWholesalePrice), "72.73");
    EXPECT_EQ(text(r.grossProfit), "59.99");
    // 59.9959...: shown as 60.00, but a shortfall far above the comparison's 10 places.
    EXPECT_EQ(text(r.grossMarginPercentage), "60");
    EXPECT_TRUE(r.isBelowTargetMargin);
}

// Selling at the suggested price earns the target margin, so it never reads as below
// it, although cost / (1 - margin) is an inexact division whose margin can miss the
// target in its last digit (for about one sale in seven at these margins, unless the
// comparison allows for that).
TEST(PricingCalculator, SellingAtTheSuggestedPriceAlwaysMeetsTheTarget)
{
    // The counter takes in every miss, while the list keeps the first five so that a failure stays
    // readable.
    int belowTarget = 0;
    QStringList misses;
    for (const char* margin : {"40", "55", "60", "62", "65", "33.3", "0.5", "95"}) {
        // Steps of 37 cents vary the last digits while keeping the run short: 1082 costs from 0.01
        // to 399.98 for each margin.
        for (int cents = 1; cents <= 40000; cents += 37) {
            PricingInput input = costOnly("0", margin);
            input.blankProductCost = Decimal::fromScaled(cents, 2);
            if (PricingCalculator().calculate(input).isBelowTargetMargin) {
                ++belowTarget;
                if (misses.size() < 5)
                    misses << QStringLiteral("cost %1 at %2").arg(input.blankProductCost.toString(), margin);
            }
        }
    }
    EXPECT_EQ(belowTarget, 0) << misses.join("; ").toStdString();
}

TEST(PricingCalculator, DiscountComesOffTheEnteredPrice)
{
    // The margin is measured on the price after the discount: 30 - 5 = 25 and 15 / 25 = 60 %.
    // Against the undiscounted 30 it would be 50 %.
    PricingInput input = costOnly("10", "50");
    input.enteredRetailPrice = d("30");
    input.discount = d("5");

    const PricingResult r = PricingCalculator().calculate(input);

    EXPECT_EQ(text(r.salePrice), "25");
    EXPECT_EQ(text(r.grossProfit), "15");
    EXPECT_EQ(text(r.grossMarginPercentage), "60");
    EXPECT_FALSE(r.isBelowTargetMargin);
}

TEST(PricingCalculator, EachFigureRoundsToEvenCentFromItsOwnUnroundedValue)
{
    // Sale 0.125 and tax 0.01: the sale shows 0.12 (tie to even) while the
    // customer total 0.135 shows 0.14, one cent more than the shown parts.
    PricingInput input = costOnly("0", "0");
    input.enteredRetailPrice = d("0.125");
    input.salesTaxPercentage = d("8");

    const PricingResult r = PricingCalculator().calculate(input);

    // Rounding halves up would give 0.13 here, and adding the rounded sale and tax would give 0.13
    // for the total below.
    EXPECT_EQ(text(r.salePrice), "0.12");
    EXPECT_EQ(text(r.salesTax), "0.01");
    EXPECT_EQ(text(r.customerTotal), "0.14");
    EXPECT_EQ(text(r.grossProfit), "0.12");
    EXPECT_EQ(text(r.grossMarginPercentage), "100");
}

TEST(PricingPreset, RawValuesAndChannelSettingsInPickerOrder)
{
    struct Row {
        PricingPreset preset;
        const char* title;
        const char* marketplace;
        const char* payment;
        const char* margin;
    };
    // The loop compares these rows with allCases index by index, so a new or moved preset needs
    // its row in the same place.
    const Row rows[] = {
        {PricingPreset::directLocalSale, "Direct Local Sale", "0", "3", "60"},
        {PricingPreset::marketplaceSale, "Etsy-Style Marketplace Sale", "6.5", "3", "65"},
        {PricingPreset::wholesaleSale, "Wholesale Sale", "0", "2.5", "40"},
        {PricingPreset::corporateBulkOrder, "Corporate Bulk Order", "0", "2.5", "50"},
        {PricingPreset::weddingPackage, "Wedding Package", "0", "3", "62"},
        {PricingPreset::realtorPartnerPricing, "Realtor Partner Pricing", "0", "2.5", "55"},
    };

    const std::vector<PricingPreset> cases = allCases<PricingPreset>();
    // Stops the test before the loop could read past the end of rows.
    ASSERT_EQ(cases.size(), std::size(rows));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.title);
        EXPECT_EQ(cases[i], row.preset);
        EXPECT_EQ(rawValue(row.preset).toStdString(), row.title);
        // Together with the line above this proves a round trip: the title written for a preset
        // reads back as that preset.
        EXPECT_EQ(fromRawValue<PricingPreset>(QString::fromUtf8(row.title)), row.preset);
        EXPECT_EQ(text(marketplaceFeePercentage(row.preset)), row.marketplace);
        EXPECT_EQ(text(paymentProcessingFeePercentage(row.preset)), row.payment);
        EXPECT_EQ(text(desiredGrossProfitMarginPercentage(row.preset)), row.margin);
    }
}

TEST(PricingPreset, ReadingMatchesTheTitleExactly)
{
    // These texts miss a title by letter case, a trailing or leading space, use of the
    // enumerator's name, or being empty. Reading them yields nullopt instead of falling back to
    // some preset.
    for (const char* other : {"direct local sale", "Direct Local Sale ", " Wholesale Sale", "directLocalSale", ""})
        EXPECT_EQ(fromRawValue<PricingPreset>(QString::fromUtf8(other)), std::nullopt) << other;
}
