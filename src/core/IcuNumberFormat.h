#pragma once

// ICU's number formatters for the locale amounts are written in (moneyLocaleName), fed
// a decimal's exact text, never a double. Used by the currency and percent texts.

#include "core/Decimal.h"

#include <QString>

#include <unicode/unum.h>

#include <compare>
#include <string>

// Everything a formatter is set up with besides the locale. Two callers that differ in
// any of these get formatters of their own.
struct NumberFormatSettings {
    UNumberFormatStyle style = UNUM_DECIMAL;
    std::u16string currencyCode; // ISO 4217 ("USD"); empty keeps the locale's
    int multiplier = 0;          // 0 keeps the style's
    int minFractionDigits = -1;  // -1 keeps the style's
    int maxFractionDigits = -1;
    bool grouping = true;

    auto operator<=>(const NumberFormatSettings&) const = default;
};

// The formatter with `settings` for the locale amounts are written in: opening one
// costs far more than formatting a number and lists format one a row, so each thread
// keeps the ones it opened, keyed by the locale and the settings. None when ICU cannot
// open it.
UNumberFormat* localeNumberFormat(const NumberFormatSettings& settings);

// The decimal's exact text through `format`; empty when there is no formatter or it fails.
QString formatExactly(UNumberFormat* format, const Decimal& value);
