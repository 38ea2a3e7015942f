/*
 * Words the messages for worked-out amounts past the bound: both functions test with
 * isWithinAmountBound and quote the bound on the amount's own side of zero.
 */
#include "core/CalculatedAmounts.h"

#include "core/LocalizedNumbers.h"

namespace {

// The bound on the side of zero the amount is on.
Decimal boundOnSideOf(const Decimal& amount)
{
    return amount.isNegative() ? -largestAmount() : largestAmount();
}

} // namespace

QString amountPastBound(const QList<WorkedOutAmount>& amounts)
{
    for (const WorkedOutAmount& worked : amounts) {
        if (!isWithinAmountBound(worked.amount))
            return QStringLiteral("%1 would pass %2").arg(worked.name, boundOnSideOf(worked.amount).currencyString());
    }
    // An empty list also ends here, so having no amounts raises no objection.
    return {};
}

QString shownAmountText(const Decimal& amount)
{
    if (isWithinAmountBound(amount))
        return amount.currencyString();
    return (amount.isNegative() ? QStringLiteral("less than %1") : QStringLiteral("more than %1"))
        .arg(boundOnSideOf(amount).currencyString());
}
