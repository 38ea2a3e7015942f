/*
 * Checks the eight figures OrderTotalsCalculator derives from order lines, a discount, a tax rate
 * in percent and a deposit. Amounts enter as decimal text through d and results are compared as
 * text, so the expected values involve no binary floating point. Each figure is rounded to cents
 * on its own from exact amounts, with ties going to the even cent, so the shown figures need not
 * add up. The totals and costs of single lines are left unrounded.
 */
#include "services/orders/PricingCalculator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Trailing zeros are accepted on the way in, as in 12.50, but results are written without them, as
// in 16.3.
Decimal d(const char* text)
{
    return Decimal::fromCanonicalText(std::string_view(text)).value();
}

// Price comes before cost; both are plain text, so swapping them still compiles.
OrderLineTotalInput line(std::int64_t quantity, const char* unitPrice, const char* unitCost)
{
    return OrderLineTotalInput{quantity, d(unitPrice), d(unitCost)};
}

// The eight figures in field order, as canonical text.
std::array<std::string, 8> figures(const OrderTotalsResult& r)
{
    // The order must match the expected arrays below. Comparing whole arrays shows all eight
    // figures in one failure.
    return {r.subtotal.toStdString(),        r.discount.toStdString(),
            r.taxableSubtotal.toStdString(), r.salesTax.toStdString(),
            r.customerTotal.toStdString(),   r.totalCost.toStdString(),
            r.expectedGrossProfit.toStdString(), r.remainingBalance.toStdString()};
}

} // namespace

TEST(OrderTotalsCalculator, TypicalOrderRoundsEachFigureToEvenCent)
{
    OrderTotalsInput input;
    // The lines give 37.5 + 14.5 = 52, and 47 after the discount. Cost is 12.3 + 4 = 16.3, which
    // leaves a profit of 30.7 before tax.
    input.lineItems = {line(3, "12.50", "4.10"), line(2, "7.25", "2")};
    input.discount = d("5");
    input.salesTaxRate = d("7.5");
    input.depositAmount = d("20");

    // Tax 3.525, total 50.525 and balance 30.525 are ties: each goes to the even cent.
    const std::array<std::string, 8> expected = {"52", "5", "47", "3.52", "50.52", "16.3", "30.7", "30.52"};
    EXPECT_EQ(figures(OrderTotalsCalculator().calculate(input)), expected);
}

TEST(OrderTotalsCalculator, NoLinesGiveZeroes)
{
    EXPECT_EQ(OrderTotalsCalculator().calculate(OrderTotalsInput{}), OrderTotalsResult{});
}

struct TotalsCase {
    const char* name;
    std::vector<OrderLineTotalInput> lines;
    const char* discount;
    // In percent: 8 means eight per cent.
    const char* rate;
    const char* deposit;
    // subtotal, discount, taxable, tax, customer total, cost, profit, balance
    std::array<std::string, 8> expected;
};

// What CTest names the case by.
void PrintTo(const TotalsCase& c, std::ostream* out)
{
    *out << c.name;
}

class OrderTotalsCalculatorCases : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(OrderTotalsCalculatorCases, Figures)
{
    const TotalsCase& c = GetParam();
    OrderTotalsInput input;
    input.lineItems = c.lines;
    input.discount = d(c.discount);
    input.salesTaxRate = d(c.rate);
    input.depositAmount = d(c.deposit);
    EXPECT_EQ(figures(OrderTotalsCalculator().calculate(input)), c.expected);
}

// The discount is raised to zero first and then cut to the subtotal, so a subtotal of -10 makes
// the discount -10 and the taxable amount 0. In the single-cent tie, 0.125 shows as 0.12 and its
// tax as 0.01, but the exact total 0.135 goes to 0.14. The balance stops at zero when the deposit
// exceeds the total.
INSTANTIATE_TEST_SUITE_P(
    OrderTotalsCalculator, OrderTotalsCalculatorCases,
    ::testing::Values(
        TotalsCase{"DiscountAboveSubtotalIsCut", {line(2, "10", "3")}, "50", "8", "0",
                   {"20", "20", "0", "0", "0", "6", "-6", "0"}},
        TotalsCase{"NegativeDiscountCountsAsZero", {line(1, "10", "4")}, "-5", "0", "0",
                   {"10", "0", "10", "0", "10", "4", "6", "10"}},
        TotalsCase{"NegativeSubtotalBecomesTheDiscount", {line(1, "-10", "2")}, "0", "8", "0",
                   {"-10", "-10", "0", "0", "0", "2", "-2", "0"}},
        TotalsCase{"DepositAboveTotalLeavesNoBalance", {line(1, "10", "0")}, "0", "0", "25",
                   {"10", "0", "10", "0", "10", "0", "10", "0"}},
        // The shown total is one cent more than the shown subtotal plus tax.
        TotalsCase{"TieOnASingleCent", {line(1, "0.125", "0")}, "0", "8", "0",
                   {"0.12", "0", "0.12", "0.01", "0.14", "0", "0.12", "0.14"}},
        TotalsCase{"ZeroAndNegativeQuantitiesTakenAsGiven",
                   {line(0, "5", "1"), line(-2, "3", "1"), line(4, "3", "1")}, "0", "0", "0",
                   {"6", "0", "6", "0", "6", "2", "4", "6"}},
        TotalsCase{"NegativeRateGivesNegativeTax", {line(1, "100", "0")}, "0", "-5", "0",
                   {"100", "0", "100", "-5", "95", "0", "100", "95"}}));

TEST(OrderTotalsCalculator, LineFiguresAreExactAndTakeWideQuantities)
{
    // Both results have more than two decimals, so rounding a line to cents would show here.
    const OrderLineTotalInput small = line(3, "0.333", "0.0005");
    EXPECT_EQ(small.lineTotal().toStdString(), "0.999");
    EXPECT_EQ(small.lineCost().toStdString(), "0.0015");

    // The quantity does not fit in 32 bits, so a narrower type anywhere on the way would change
    // both products.
    const OrderLineTotalInput wide = line(5'000'000'001, "0.01", "2");
    EXPECT_EQ(wide.lineTotal().toStdString(), "50000000.01");
    EXPECT_EQ(wide.lineCost().toStdString(), "10000000002");
}
