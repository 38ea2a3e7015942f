/*
 * Fills the pricing panel's values from a preset or from the business settings, and copies them
 * into the calculator's input. Both fillers write the desired margin, so the one called last
 * decides it; the fees are touched only by the preset.
 */
#include "services/orders/PricingPanelValues.h"

#include "models/BusinessSettings.h"

void PricingPanelValues::apply(PricingPreset chosen)
{
    preset = chosen;
    // The leading :: is needed: inside the struct the plain name means the field, which hides the
    // free function.
    marketplaceFeePercentage = ::marketplaceFeePercentage(chosen);
    paymentProcessingFeePercentage = ::paymentProcessingFeePercentage(chosen);
    desiredMargin = desiredGrossProfitMarginPercentage(chosen);
}

void PricingPanelValues::takeSettings(const BusinessSettings& settings)
{
    laborHourlyRate = settings.defaultLaborRate();
    overheadPercentage = settings.defaultOverheadPercentage();
    desiredMargin = settings.defaultProfitMarginPercentage();
    salesTaxPercentage = settings.salesTaxRate();
}

PricingInput PricingPanelValues::input() const
{
    PricingInput input;
    input.blankProductCost = blankProductCost;
    input.materialCost = materialCost;
    input.materialWastePercentage = materialWastePercentage;
    input.designTimeMinutes = designTimeMinutes;
    input.productionTimeMinutes = productionTimeMinutes;
    input.laborHourlyRate = laborHourlyRate;
    input.packagingCost = packagingCost;
    input.shippingCost = shippingCost;
    input.marketplaceFeePercentage = marketplaceFeePercentage;
    input.paymentProcessingFeePercentage = paymentProcessingFeePercentage;
    input.overheadPercentage = overheadPercentage;
    input.discount = discount;
    input.salesTaxPercentage = salesTaxPercentage;
    input.desiredGrossProfitMarginPercentage = desiredMargin;
    // Filling the optional gives it a value even when the price is 0, so the calculator never
    // falls back to its suggested price here.
    input.enteredRetailPrice = enteredRetailPrice;
    return input;
}
