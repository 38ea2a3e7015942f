#include "core/SalesTax.h"

namespace SalesTax {

Decimal appliedDiscount(const Decimal& linesTotal, const Decimal& discount)
{
    const Decimal applied = discount > Decimal(0) ? discount : Decimal(0);
    return linesTotal < applied ? linesTotal : applied;
}

Decimal taxableSubtotal(const Decimal& linesTotal, const Decimal& discount)
{
    const Decimal taxable = linesTotal - appliedDiscount(linesTotal, discount);
    return taxable > Decimal(0) ? taxable : Decimal(0);
}

Decimal exactTax(const Decimal& taxable, const Decimal& ratePercent)
{
    return taxable * ratePercent / Decimal(100);
}

Decimal money(const Decimal& amount)
{
    return amount.rounded(2, Decimal::RoundingMode::bankers);
}

} // namespace SalesTax
