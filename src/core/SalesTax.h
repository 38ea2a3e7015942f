#pragma once

// The arithmetic of an order's sales tax, shared by the order totals and by the store
// upgrade that finds the rate an old order was charged: tax is charged on what the lines
// come to less the discount as applied, at a rate in percent, and rounded to the cent
// by banker's rounding like every money result.

#include "core/Decimal.h"

namespace SalesTax {

// The discount as applied to lines that come to `linesTotal`: none when it is not
// positive, and never more than the lines come to.
Decimal appliedDiscount(const Decimal& linesTotal, const Decimal& discount);

// What tax is charged on: the lines' total less the discount as applied, never below zero.
Decimal taxableSubtotal(const Decimal& linesTotal, const Decimal& discount);

// The tax on `taxable` at `ratePercent` (7.5 means 7.5 %), unrounded.
Decimal exactTax(const Decimal& taxable, const Decimal& ratePercent);

// The tax on `taxable` at one percent, unrounded: exactTax(taxable, 1). Times a rate in
// percent it gives exactTax at that rate in one multiplication, for pricing one amount
// at many rates. (The two orders of multiplying differ only where a product leaves
// decimal128's exponent range, far beyond any amount of money.)
Decimal taxAtOnePercent(const Decimal& taxable);

// An amount of money as the calculators give it: two places, banker's rounding.
Decimal money(const Decimal& amount);

} // namespace SalesTax
