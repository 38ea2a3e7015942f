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
    return NumberBounds{keptDigits, Decimal(100000), std::nullopt};
}

NumberBounds monthHoursBounds()
{
    return NumberBounds{keptDigits, Decimal(10000), std::nullopt};
}
