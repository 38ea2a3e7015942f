#pragma once

// Decimal fields the owner reads and types in the current locale's formats: plain
// numbers ("1,234.5") and US-dollar amounts ("$1,234.50", "1 234,50 $US").

#include "core/Decimal.h"

#include <QString>

#include <cstdint>
#include <optional>

// The exact value with the locale's digits, decimal point and grouping, all its digits
// kept.
QString localizedNumberText(const Decimal& value);

// A number typed in the locale's plain format, as localizedNumberText writes it: an
// optional sign (the locale's or "-", "−", "+"), digits of any script with optional
// grouping separators, an optional decimal point and fraction. Spaces of every width
// and invisible format marks (bidi marks, the Arabic letter mark) are ignored. None
// for anything else, so the field keeps its value.
std::optional<Decimal> parseLocalizedNumber(const QString& text);

// An amount in US dollars as currencyString shows it in the current locale (its
// monetary separators, the dollar symbol where the locale puts it, its minus sign
// before or after), or typed as a plain number. The symbol may also be "$", "US$" or
// "USD" before or after the number; a minus sign or parentheses make it negative.
// Spaces and format marks are ignored as for plain numbers. None for anything else.
std::optional<Decimal> parseLocalizedCurrency(const QString& text);

// A whole number with the locale's digits and grouping ("1,234").
QString localizedIntegerText(std::int64_t value);

// A whole number typed in the locale's plain format, read as parseLocalizedNumber
// reads it; none when it has a fraction other than zeros ("2.5") or does not fit a
// signed 64-bit integer, so the field keeps its number.
std::optional<std::int64_t> parseLocalizedInteger(const QString& text);
