#pragma once

// ICU's number formatters for the locale amounts are written in (moneyLocaleName), fed
// a decimal's exact text, never a double. Used by the currency and percent texts.

#include "core/Decimal.h"

#include <QString>

#include <unicode/unum.h>

// The formatter of `style` for the current default locale, set up once by `configure`
// (which may be none): opening one costs far more than formatting a number and lists
// format one a row, so each thread keeps one per style until the default locale
// changes. None when ICU cannot open it.
UNumberFormat* defaultLocaleNumberFormat(UNumberFormatStyle style, void (*configure)(UNumberFormat*));

// The decimal's exact text through `format`; empty when there is no formatter or it fails.
QString formatExactly(UNumberFormat* format, const Decimal& value);
