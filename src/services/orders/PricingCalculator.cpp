/*
 * Works out what a product or sale costs, what it must sell for to earn a margin and what it
 * leaves, and adds up the lines of an order. Pricing runs one way: direct cost and labour,
 * overhead on both, then a price from the margin or the one entered, less the discount; fees, tax
 * and profit all start from that sale price. Figures are rounded only as they are copied into a
 * result, so rounding never feeds a later step. The preset functions are plain lookups whose
 * values reach the calculator through its input.
 */
#include "services/orders/PricingCalculator.h"

#include "core/SalesTax.h"

namespace {

const Decimal kHundred(100);

// For fractional constants such as 6.5. The text must be one that fromCanonicalText accepts,
// because the result is unwrapped with no fallback.
Decimal decimal(const char* text)
{
    return Decimal::fromCanonicalText(std::string_view(text)).value();
}

using SalesTax::money;

// Margins are compared at this many places, far below a cent on any price yet well
// above the last digit an inexact division leaves behind.
constexpr int kMarginComparisonPlaces = 10;

Decimal marginForComparison(const Decimal& percentage)
{
    return percentage.rounded(kMarginComparisonPlaces, Decimal::RoundingMode::plain);
}

// Highest margin the wholesale price is ever computed at.
const Decimal kWholesaleMarginCap(45);

} // namespace

// A desired margin of -10 is priced as 0, and one of 120 as 95.
Decimal PricingCalculator::pricedMargin(const Decimal& marginPercentage)
{
    Decimal margin = marginPercentage > Decimal(0) ? marginPercentage : Decimal(0);
    if (margin > Decimal(95))
        margin = Decimal(95);
    return margin;
}

// The margin is a share of the price, not a markup on the cost: a cost of 40 at 60 % gives 40 /
// 0.4 = 100, of which 60 is profit.
Decimal PricingCalculator::price(const Decimal& forCost, const Decimal& marginPercentage)
{
    const Decimal margin = pricedMargin(marginPercentage);
    const Decimal divisor = Decimal(1) - margin / kHundred;
    // After the clamp the divisor is at least 0.05; the guard only protects the formula.
    if (divisor > Decimal(0))
        return forCost / divisor;
    return forCost;
}

PricingResult PricingCalculator::calculate(const PricingInput& input) const
{
    // Waste raises the material cost alone: material of 4 with 10 % waste counts as 4.40, and with
    // a blank of 10 and packaging of 2 the direct cost is 16.40.
    const Decimal directCost = input.blankProductCost
        + input.materialCost * (Decimal(1) + input.materialWastePercentage / kHundred)
        + input.packagingCost
        + input.shippingCost;
    // The rate is per hour and the times are in minutes: 15 + 30 minutes at 25 an hour cost 18.75.
    const Decimal laborCost =
        (input.designTimeMinutes + input.productionTimeMinutes) / Decimal(60) * input.laborHourlyRate;
    const Decimal costBeforeOverhead = directCost + laborCost;
    // Overhead is charged on labour too: 10 % of 16.40 + 18.75 is 3.515, for a total cost of
    // 38.665.
    const Decimal overhead = costBeforeOverhead * input.overheadPercentage / kHundred;
    const Decimal totalCost = costBeforeOverhead + overhead;

    const Decimal desiredMargin = input.desiredGrossProfitMarginPercentage;
    // An entered price of 0 still counts as entered; only an absent one brings in the price worked
    // out from the margin.
    const Decimal priceBeforeDiscount = input.enteredRetailPrice.has_value()
        ? *input.enteredRetailPrice
        : price(totalCost, desiredMargin);

    // A discount larger than the price gives a sale at 0, not a negative one.
    Decimal salePrice = priceBeforeDiscount - input.discount;
    if (!(salePrice > Decimal(0)))
        salePrice = Decimal(0);

    // Both fees are taken on the discounted price before tax: at 45 with fees of 3 % in all they
    // come to 1.35.
    const Decimal fees =
        salePrice * (input.marketplaceFeePercentage + input.paymentProcessingFeePercentage) / kHundred;
    const Decimal salesTax = salePrice * input.salesTaxPercentage / kHundred;
    const Decimal customerTotal = salePrice + salesTax;
    // Fees are not part of this figure; they lower only netAfterFees. It goes negative when the
    // sale price does not cover the cost.
    const Decimal grossProfit = salePrice - totalCost;
    // A sale at 0 has no margin to divide out, so it reads as 0 % even though its gross profit is
    // minus the whole cost.
    const Decimal grossMargin =
        salePrice > Decimal(0) ? grossProfit / salePrice * kHundred : Decimal(0);

    // The cap only lowers the margin: a desired 60 becomes 45, while a desired 40 stays, and
    // wholesale and retail suggestions are then equal.
    const Decimal wholesaleMargin = desiredMargin > kWholesaleMarginCap ? kWholesaleMarginCap : desiredMargin;
    const Decimal suggestedWholesalePrice = price(totalCost, wholesaleMargin);
    // Reported even when an entered price is the basis of the sale.
    const Decimal suggestedRetailPrice = price(totalCost, desiredMargin);
    const Decimal netAfterFees = salePrice - fees;

    PricingResult result;
    result.directCost = money(directCost);
    result.laborCost = money(laborCost);
    result.costBeforeOverhead = money(costBeforeOverhead);
    result.totalCost = money(totalCost);
    result.breakEvenPrice = money(totalCost);
    result.suggestedWholesalePrice = money(suggestedWholesalePrice);
    result.suggestedRetailPrice = money(suggestedRetailPrice);
    result.salePrice = money(salePrice);
    result.salesTax = money(salesTax);
    result.customerTotal = money(customerTotal);
    result.grossProfit = money(grossProfit);
    result.grossMarginPercentage = money(grossMargin);
    result.netAfterFees = money(netAfterFees);
    // Against the margin as asked, not as clamped for pricing. Both sides are first
    // rounded to 10 places: a price that earns the target exactly gives a margin that
    // may differ from it in the last of 34 digits (the division is inexact), and must
    // not read as below it; a real shortfall such as 59.9959... against 60 still does.
    result.isBelowTargetMargin = marginForComparison(grossMargin) < marginForComparison(desiredMargin);
    return result;
}

// The cases without a fee are listed rather than left to a default label, so compilers that warn
// about unhandled enumerators point out a newly added preset.
Decimal marketplaceFeePercentage(PricingPreset preset)
{
    switch (preset) {
    case PricingPreset::marketplaceSale:
        return decimal("6.5");
    case PricingPreset::directLocalSale:
    case PricingPreset::wholesaleSale:
    case PricingPreset::corporateBulkOrder:
    case PricingPreset::weddingPackage:
    case PricingPreset::realtorPartnerPricing:
        break;
    }
    return Decimal(0);
}

Decimal paymentProcessingFeePercentage(PricingPreset preset)
{
    switch (preset) {
    case PricingPreset::directLocalSale:
    case PricingPreset::marketplaceSale:
    case PricingPreset::weddingPackage:
        return Decimal(3);
    case PricingPreset::wholesaleSale:
    case PricingPreset::corporateBulkOrder:
    case PricingPreset::realtorPartnerPricing:
        break;
    }
    return decimal("2.5");
}

Decimal desiredGrossProfitMarginPercentage(PricingPreset preset)
{
    switch (preset) {
    case PricingPreset::directLocalSale:
        return Decimal(60);
    case PricingPreset::marketplaceSale:
        return Decimal(65);
    case PricingPreset::wholesaleSale:
        return Decimal(40);
    case PricingPreset::corporateBulkOrder:
        return Decimal(50);
    case PricingPreset::weddingPackage:
        return Decimal(62);
    case PricingPreset::realtorPartnerPricing:
        return Decimal(55);
    }
    // Reached only by a value outside the enumerators, as each listed preset returns above.
    return Decimal(0);
}

OrderTotalsResult OrderTotalsCalculator::calculate(const OrderTotalsInput& input) const
{
    Decimal subtotal(0);
    Decimal totalCost(0);
    for (const OrderLineTotalInput& line : input.lineItems) {
        subtotal += line.lineTotal();
        totalCost += line.lineCost();
    }

    // Both calls take the discount as requested, so the two SalesTax functions must limit it alike
    // for subtotal less discount to equal the taxable subtotal.
    const Decimal appliedDiscount = SalesTax::appliedDiscount(subtotal, input.discount);
    const Decimal taxableSubtotal = SalesTax::taxableSubtotal(subtotal, input.discount);
    const Decimal salesTax = SalesTax::exactTax(taxableSubtotal, input.salesTaxRate);
    const Decimal customerTotal = taxableSubtotal + salesTax;
    // Taken before tax is added, so the discount lowers the profit and the tax does not. It is
    // negative when the lines cost more than they bring in.
    const Decimal expectedGrossProfit = taxableSubtotal - totalCost;

    // A deposit above the customer's total leaves a balance of 0; the excess shows nowhere in the
    // result.
    Decimal remainingBalance = customerTotal - input.depositAmount;
    if (!(remainingBalance > Decimal(0)))
        remainingBalance = Decimal(0);

    OrderTotalsResult result;
    result.subtotal = money(subtotal);
    result.discount = money(appliedDiscount);
    result.taxableSubtotal = money(taxableSubtotal);
    result.salesTax = money(salesTax);
    result.customerTotal = money(customerTotal);
    result.totalCost = money(totalCost);
    result.expectedGrossProfit = money(expectedGrossProfit);
    result.remainingBalance = money(remainingBalance);
    return result;
}
