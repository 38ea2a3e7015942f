#pragma once

// The values of the orders screen's what-if pricing calculator: what the owner types,
// the three a preset sets, and the four the business settings replace when the
// calculator comes into view. Nothing here is ever stored.

#include "core/Decimal.h"
#include "services/orders/PricingCalculator.h"

class BusinessSettings;

struct PricingPanelValues {
    PricingPreset preset = PricingPreset::directLocalSale;
    Decimal blankProductCost = Decimal(10);
    Decimal materialCost = Decimal(4);
    Decimal materialWastePercentage = Decimal(10);
    Decimal designTimeMinutes = Decimal(15);
    Decimal productionTimeMinutes = Decimal(30);
    Decimal laborHourlyRate = Decimal(25);
    Decimal packagingCost = Decimal(2);
    Decimal shippingCost;                    // no field: always 0
    Decimal marketplaceFeePercentage;        // these three start as the start preset's
    Decimal paymentProcessingFeePercentage = Decimal(3);
    Decimal overheadPercentage = Decimal(10); // no field
    Decimal discount;                        // no field: always 0
    Decimal salesTaxPercentage;              // no field
    Decimal desiredMargin = Decimal(60);
    Decimal enteredRetailPrice = Decimal(45);

    // Sets the marketplace fee, the payment fee and the desired margin of the preset.
    void apply(PricingPreset chosen);

    // Labour rate, overhead, desired margin and sales tax from the settings record;
    // the preset shown stays as it was.
    void takeSettings(const BusinessSettings& settings);

    // The calculator's input: always with the entered retail price as the sale's basis.
    PricingInput input() const;
    PricingResult result() const { return PricingCalculator().calculate(input()); }

    bool operator==(const PricingPanelValues&) const = default;
};
