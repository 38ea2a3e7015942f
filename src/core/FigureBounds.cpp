/*
 * Supplies the limits that typed percentages, minutes and month hours are held to, and the
 * sentence that refuses a percentage below zero or a margin outside its range.
 */
#include "core/FigureBounds.h"

namespace {

constexpr int keptDigits = 15;

} // namespace

NumberBounds percentBounds()
{
    return NumberBounds{keptDigits, Decimal(1000), std::nullopt};
}

NumberBounds minutesBounds()
{
    return NumberBounds{keptDigits, Decimal(100000), Decimal(0)};
}

NumberBounds monthHoursBounds()
{
    return NumberBounds{keptDigits, Decimal(10000), Decimal(0)};
}

QString percentageRefusal(const Decimal& percentage)
{
    if (percentage < Decimal(0))
        return QStringLiteral("Enter a percentage of zero or more.");
    return {};
}

QString marginRefusal(const Decimal& margin)
{
    // Asked first, so -5 gets the percentage wording; 99.99 passes both tests and 100 stops at the
    // next one.
    if (const QString refusal = percentageRefusal(margin); !refusal.isEmpty())
        return refusal;
    if (margin >= Decimal(100))
        return QStringLiteral("A profit margin must be less than %1.").arg(localizedPercentText(Decimal(100)));
    return {};
}
