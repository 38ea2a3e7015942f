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

namespace {

// A hundredth exactly: the same value as a division by 100, at the cost of a
// multiplication (the upgrade of an old store prices every order at many rates).
const Decimal& hundredth()
{
    static const Decimal value = Decimal::fromScaled(1, 2);
    return value;
}

} // namespace

Decimal exactTax(const Decimal& taxable, const Decimal& ratePercent)
{
    return taxable * ratePercent * hundredth();
}

Decimal taxAtOnePercent(const Decimal& taxable)
{
    return taxable * hundredth();
}

Decimal money(const Decimal& amount)
{
    return amount.rounded(2, Decimal::RoundingMode::bankers);
}

} // namespace SalesTax
