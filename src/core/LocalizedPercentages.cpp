/*
 * Writes a percentage with ICU's percent style; the short form rounds first and then takes the
 * same path.
 */
#include "core/LocalizedNumbers.h"

#include "core/IcuNumberFormat.h"

QString localizedPercentText(const Decimal& percent)
{
    static const NumberFormatSettings percentage = [] {
        NumberFormatSettings settings;
        settings.style = UNUM_PERCENT;
        settings.multiplier = 1; // the value is the percentage itself, not a fraction of one
        settings.grouping = false;
        settings.minFractionDigits = 0;
        settings.maxFractionDigits = 34;
        return settings;
    }();
    const QString text = formatExactly(localeNumberFormat(percentage), percent);
    // When the formatter gives no text, the plain decimal stands in: 12.5 shows as "12.5%" in any
    // locale.
    return text.isEmpty() ? percent.toString() + QLatin1Char('%') : text;
}

QString localizedShortPercentText(const Decimal& percent)
{
    return localizedPercentText(percent.rounded(4, Decimal::RoundingMode::plain));
}
