/*
 * Works out what a craft template costs to make, then derives the profit and prices from that sum.
 * Labour is turned into money first and joins the other costs in one total. Profit, margin,
 * wholesale and minimum price build on the total, while the premium price depends on the retail
 * price alone.
 */
#include "services/templatelibrary/TemplatePricingService.h"

TemplatePricingRecord TemplatePricingService::calculate(const Decimal& materialCost, const Decimal& packagingCost,
                                                        const Decimal& laborMinutes, const Decimal& hourlyLaborValue,
                                                        const Decimal& platformFees,
                                                        const Decimal& paymentProcessingFees,
                                                        const Decimal& shippingSupplyCost,
                                                        const Decimal& overheadAllocation,
                                                        const Decimal& suggestedRetailPrice)
{
    static const Decimal minutesPerHour(60);
    static const Decimal percent(100);
    // The second argument of fromScaled counts decimal places, so 145 with 2 is 1.45.
    static const Decimal wholesaleFactor = Decimal::fromScaled(145, 2);
    static const Decimal premiumFactor = Decimal::fromScaled(125, 2);

    // 90 minutes at 20 an hour are 1.5 x 20 = 30.
    const Decimal laborCost = laborMinutes / minutesPerHour * hourlyLaborValue;
    const Decimal total = materialCost + packagingCost + laborCost + platformFees + paymentProcessingFees
        + shippingSupplyCost + overheadAllocation;
    const Decimal profit = suggestedRetailPrice - total;
    // The test keeps a price of zero out of the division. A price of 40 with a total of 25 gives
    // 15 / 40 x 100 = 37.5; a price below the total gives a negative margin.
    const Decimal margin = suggestedRetailPrice.isZero() ? Decimal() : profit / suggestedRetailPrice * percent;

    TemplatePricingRecord record;
    record.materialCost = materialCost;
    record.packagingCost = packagingCost;
    record.laborMinutes = laborMinutes;
    record.hourlyLaborValue = hourlyLaborValue;
    record.platformFees = platformFees;
    record.paymentProcessingFees = paymentProcessingFees;
    record.shippingSupplyCost = shippingSupplyCost;
    record.overheadAllocation = overheadAllocation;
    record.totalProductionCost = total;
    record.suggestedRetailPrice = suggestedRetailPrice;
    record.estimatedGrossProfit = profit;
    record.estimatedGrossMargin = margin;
    record.wholesalePrice = total * wholesaleFactor;
    record.premiumPersonalizedPrice = suggestedRetailPrice * premiumFactor;
    // This shares its factor with the premium price, so changing premiumFactor moves both.
    record.minimumSellingPrice = total * premiumFactor;
    return record;
}
