#pragma once

// The studio's two money calculators: the cost-plus-margin pricing of one product
// or sale, and the totals of an order. Both are stateless and never fail; every
// result is rounded separately, from unrounded intermediates, to 2 places with
// bankers' rounding.

#include "core/Decimal.h"
#include "core/EnumSupport.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Percentages are whole-number percents throughout: 7.5 means 7.5 %.
struct PricingInput {
    Decimal blankProductCost;
    Decimal materialCost;
    Decimal materialWastePercentage;
    Decimal designTimeMinutes;
    Decimal productionTimeMinutes;
    Decimal laborHourlyRate = Decimal(25);
    Decimal packagingCost;
    Decimal shippingCost;
    Decimal marketplaceFeePercentage;
    Decimal paymentProcessingFeePercentage;
    Decimal overheadPercentage;
    Decimal discount;
    Decimal salesTaxPercentage;
    Decimal desiredGrossProfitMarginPercentage;
    // None: sell at the suggested retail price.
    std::optional<Decimal> enteredRetailPrice;

    bool operator==(const PricingInput&) const = default;
};

struct PricingResult {
    Decimal directCost;
    Decimal laborCost;
    Decimal costBeforeOverhead;
    Decimal totalCost;
    Decimal breakEvenPrice;
    Decimal suggestedWholesalePrice;
    Decimal suggestedRetailPrice;
    Decimal salePrice;
    Decimal salesTax;
    Decimal customerTotal;
    Decimal grossProfit;
    Decimal grossMarginPercentage;
    Decimal netAfterFees;
    bool isBelowTargetMargin = false;

    bool operator==(const PricingResult&) const = default;
};

class PricingCalculator {
public:
    PricingResult calculate(const PricingInput& input) const;

    // The margin a price is worked out at for a desired `marginPercentage`: held between
    // 0 and 95, so a price stays finite (at most twenty times the cost). Where it differs
    // from the margin desired, the suggested prices are those of this margin.
    static Decimal pricedMargin(const Decimal& marginPercentage);

private:
    // The price that earns the given gross margin on the cost, at its pricedMargin.
    static Decimal price(const Decimal& forCost, const Decimal& marginPercentage);
};

// Ready-made sales-channel settings offered by the order editor's pricing panel.
// The raw value is the display title.
enum class PricingPreset {
    directLocalSale,
    marketplaceSale,
    wholesaleSale,
    corporateBulkOrder,
    weddingPackage,
    realtorPartnerPricing,
};

template <>
struct EnumCases<PricingPreset> {
    static constexpr std::array<std::pair<PricingPreset, const char*>, 6> table = {{
        {PricingPreset::directLocalSale, "Direct Local Sale"},
        {PricingPreset::marketplaceSale, "Etsy-Style Marketplace Sale"},
        {PricingPreset::wholesaleSale, "Wholesale Sale"},
        {PricingPreset::corporateBulkOrder, "Corporate Bulk Order"},
        {PricingPreset::weddingPackage, "Wedding Package"},
        {PricingPreset::realtorPartnerPricing, "Realtor Partner Pricing"},
    }};
};

// The three pricing inputs a preset stands for.
Decimal marketplaceFeePercentage(PricingPreset preset);
Decimal paymentProcessingFeePercentage(PricingPreset preset);
Decimal desiredGrossProfitMarginPercentage(PricingPreset preset);

// One order line as the totals see it.
struct OrderLineTotalInput {
    std::int64_t quantity = 0;
    Decimal unitRetailPrice;
    Decimal unitCost;

    Decimal lineTotal() const { return unitRetailPrice * Decimal(quantity); }
    Decimal lineCost() const { return unitCost * Decimal(quantity); }

    bool operator==(const OrderLineTotalInput&) const = default;
};

struct OrderTotalsInput {
    std::vector<OrderLineTotalInput> lineItems;
    Decimal discount;       // requested amount of money
    Decimal salesTaxRate;   // percent
    Decimal depositAmount;  // money already received

    bool operator==(const OrderTotalsInput&) const = default;
};

struct OrderTotalsResult {
    Decimal subtotal;
    Decimal discount;            // as applied: never below 0, never above the subtotal
    Decimal taxableSubtotal;
    Decimal salesTax;
    Decimal customerTotal;
    Decimal totalCost;
    Decimal expectedGrossProfit; // tax excluded
    Decimal remainingBalance;    // never below 0

    bool operator==(const OrderTotalsResult&) const = default;
};

class OrderTotalsCalculator {
public:
    OrderTotalsResult calculate(const OrderTotalsInput& input) const;
};
