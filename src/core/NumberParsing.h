#pragma once

// Readers of numbers the owner typed. Each is named after what it accepts; callers
// trim the text first where their field asks for it.

#include "core/Decimal.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The decimal number at the start of the text, in the C locale: an optional "+" or
// "-", digits with an optional "." and fraction (at least one digit in all, so "5."
// and ".5" count), and an optional exponent ("e" or "E", optional sign, digits).
// Whatever follows the number is ignored ("12abc" reads 12, "1e" reads 1). None when
// the text does not begin with a number or the number is too large for the decimal
// range; a number too small for it reads as zero. Up to 34 significant digits are read
// exactly; longer ones round, ties away from zero.
std::optional<Decimal> parseLeadingDecimal(const QString& text);

// The whole text as a signed 64-bit integer: an optional "+" or "-" and one or more
// ASCII digits, nothing else (no spaces, separators or fraction). None when the text
// has any other form or the value does not fit.
std::optional<qint64> parseWholeInt64(const QString& text);
