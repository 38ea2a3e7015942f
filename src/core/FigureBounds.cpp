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

QString marginRefusal(const Decimal& margin)
{
    if (margin >= Decimal(100))
        return QStringLiteral("A profit margin must be less than %1.").arg(localizedPercentText(Decimal(100)));
    return {};
}
