#pragma once

// What the studio works out from the owner's figures (a suggested price, an order's
// totals, a template's pricing, a quote) is held to the bound every amount field keeps
// (isWithinAmountBound): an amount past it fills no field and is stored nowhere, and the
// action says why; where it is only shown, it shows that it is past the bound instead of
// a figure. So no field holds, and no record keeps, an amount the owner could not type.

#include "core/Decimal.h"

#include <QList>
#include <QString>

// An amount worked out, with what the owner calls it ("the suggested retail").
struct WorkedOutAmount {
    QString name;
    Decimal amount;
};

// Why the amounts may not fill their fields or be stored: for the first one past the
// bound, "the suggested retail would pass $999,999,999,999.99" in the locale's currency
// form (the negative bound for an amount below it); empty when every one is within it.
QString amountPastBound(const QList<WorkedOutAmount>& amounts);

// A worked-out amount as a page shows it: its currency text, or past the bound "more
// than $999,999,999,999.99" ("less than -$999,999,999,999.99").
QString shownAmountText(const Decimal& amount);
