/*
 * Holds quantities to two bounds that work together: a cap on the count, and a cap on the count
 * times its unit cost. One product test serves the checks made from the quantity, from the cost
 * and from a growing stock, and a refusal is a sentence while an empty text means taken. Typed
 * text is read as a number first and bounded after.
 */
#include "core/LocalizedNumbers.h"

#include "core/LocalizedNumberParts.h"
#include "core/NumberParsing.h"

using namespace LocalizedNumberParts;

Decimal largestQuantity()
{
    return Decimal(100000);
}

namespace {

Decimal magnitude(const Decimal& value)
{
    return value.isNegative() ? -value : value;
}

// Whether a quantity at a unit cost is worth as much as an amount may not be.
bool worthTooMuch(const Decimal& quantity, const Decimal& unitCost)
{
    // Reaching the bound is already too much: 100,000 units at $10,000,000 come to exactly a
    // trillion and are refused.
    return magnitude(quantity) * magnitude(unitCost) >= largestAmountBound();
}

} // namespace

QString quantityRefusal(const Decimal& quantity, const Decimal& unitCost)
{
    if (magnitude(quantity) > largestQuantity())
        return QStringLiteral("The quantity is too large: enter at most %1").arg(localizedNumberText(largestQuantity()));
    if (worthTooMuch(quantity, unitCost))
        return QStringLiteral("The quantity is too large: at %1 a unit it comes to %2 or more")
            .arg(magnitude(unitCost).currencyString(), largestAmountBound().currencyString());
    return {};
}

QString unitCostRefusal(const Decimal& unitCost, const Decimal& quantity)
{
    if (!worthTooMuch(quantity, unitCost))
        return {};
    return QStringLiteral("The amount is too large: for %1 units it comes to %2 or more")
        .arg(localizedNumberText(magnitude(quantity)), largestAmountBound().currencyString());
}

std::int64_t largestWholeQuantityAt(const Decimal& unitCost, std::int64_t cap)
{
    // A free unit never reaches the bound, and dividing by its cost would fail.
    if (unitCost.isZero())
        return cap;
    // The smallest whole count worth the bound or more, less one.
    const Decimal atBound = (largestAmountBound() / magnitude(unitCost)).rounded(0, Decimal::RoundingMode::up);
    if (atBound > Decimal(cap))
        return cap;
    // At a cost of 3 the division rounds up to 333,333,333,334; one less comes to 999,999,999,999,
    // just under the bound.
    return parseWholeInt64(atBound.toString()).value_or(cap) - 1;
}

QString addedQuantityRefusal(const Decimal& onHand, const Decimal& added, const Decimal& unitCost)
{
    if (QString refusal = quantityRefusal(added, unitCost); !refusal.isEmpty())
        return refusal;
    // The sum needs its own check: 60,000 added to 60,000 passes alone but makes a stock of
    // 120,000.
    const Decimal stock = onHand + added;
    if (magnitude(stock) > largestQuantity())
        return QStringLiteral("The quantity is too large: with %1 on hand it makes %2, and a stock stays within %3")
            .arg(localizedNumberText(onHand), localizedNumberText(stock), localizedNumberText(largestQuantity()));
    if (worthTooMuch(stock, unitCost))
        return QStringLiteral("The quantity is too large: with %1 on hand, at %2 a unit, the stock comes to %3 or more")
            .arg(localizedNumberText(onHand), magnitude(unitCost).currencyString(),
                 largestAmountBound().currencyString());
    return {};
}

NumberReading readLocalizedQuantity(const QString& text, const Decimal& unitCost)
{
    NumberReading reading = readLocalizedNumber(text);
    if (reading.value) {
        if (QString refusal = quantityRefusal(*reading.value, unitCost); !refusal.isEmpty())
            return refused(std::move(refusal));
    }
    return reading;
}
