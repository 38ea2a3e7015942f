#pragma once

#include "models/templatelibrary/DetailedCraftTemplateContent.h"

// Prices one craft template from its costs and suggested retail price. Nothing is
// rounded: a quotient that does not end (35 minutes is 7/12 of an hour) keeps the
// decimal's full precision, and everything built on it carries those digits on.
class TemplatePricingService {
public:
    // The inputs unchanged, plus: total production cost (labour = minutes / 60 x hourly
    // value), gross profit (price - total), gross margin (profit / price x 100, 0 for a
    // price of 0), wholesale (total x 1.45), premium (price x 1.25) and minimum price
    // (total x 1.25). Negative inputs are used as they are.
    static TemplatePricingRecord calculate(const Decimal& materialCost, const Decimal& packagingCost,
                                           const Decimal& laborMinutes, const Decimal& hourlyLaborValue,
                                           const Decimal& platformFees, const Decimal& paymentProcessingFees,
                                           const Decimal& shippingSupplyCost, const Decimal& overheadAllocation,
                                           const Decimal& suggestedRetailPrice);
};
