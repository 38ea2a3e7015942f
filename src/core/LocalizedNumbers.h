#pragma once

// Decimal fields the owner reads and types in the current locale's formats: plain
// numbers ("1,234.5") and US-dollar amounts ("$1,234.50").

#include "core/Decimal.h"

#include <QString>

#include <optional>

// The exact value with the locale's decimal point and grouping, all its digits kept.
QString localizedNumberText(const Decimal& value);

// A number typed in the locale's plain format: optional sign, digits with optional
// grouping separators, optional decimal point and fraction. Surrounding spaces are
// ignored. None for anything else, so the field keeps its value.
std::optional<Decimal> parseLocalizedNumber(const QString& text);

// An amount typed in the locale's currency format: as a plain number, with or without
// the dollar sign ("$", "US$" or "USD") before or after it; a minus sign or
// parentheses make it negative. None for anything else.
std::optional<Decimal> parseLocalizedCurrency(const QString& text);
