#pragma once

// Decimal fields the owner reads and types in the current locale's formats: plain
// numbers ("1,234.5") and US-dollar amounts ("$1,234.50", "1 234,50 $US").
//
// What the owner types is read strictly in the locale's own form: digit groups are
// written as the locale groups them (the last group of three digits, earlier ones of
// three, or of two in Indian English and Hindi), so a separator can only mean one
// thing. A text that fits no form of the locale ("4.50" in German, "4,50" in United
// States English, "1.2.3") is refused, with a message that shows how to write it here
// ("Use a comma for decimals: 4,50"); it is never read as another value. Where the text
// has two readings elsewhere ("12.000" in French: twelve with a point for decimals, or
// twelve thousand with a point between groups), the message names both.

#include "core/Decimal.h"

#include <QString>

#include <cstdint>
#include <optional>

// What a field makes of the owner's text: the number read, or, when the text is no
// number in the locale's form, a sentence for the owner saying how to write it here.
struct NumberReading {
    std::optional<Decimal> value;
    QString refusal; // empty exactly when there is a value
};

struct WholeNumberReading {
    std::optional<std::int64_t> value;
    QString refusal; // empty exactly when there is a value
};

// The exact value with the locale's digits, decimal point and grouping, all its digits
// kept.
QString localizedNumberText(const Decimal& value);

// The short form for fields that show a number rounded: the value rounded to 4 places
// (ties away from zero) without trailing zeros or a trailing point, in the locale's
// digits, decimal point and minus sign, without grouping ("12,5" in German, "0.05").
QString localizedShortNumberText(const Decimal& value);

// A number typed in the locale's plain format, as localizedNumberText writes it: an
// optional sign (the locale's or "-", "−", "+"), digits of any script, optionally
// grouped as the locale groups them (with its separator or spaces), an optional
// decimal point and fraction. Spaces around the number and invisible format marks
// (bidi marks, the Arabic letter mark) are ignored. Anything else is refused.
NumberReading readLocalizedNumber(const QString& text);
std::optional<Decimal> parseLocalizedNumber(const QString& text);

// The number at the start of the text, read as readLocalizedNumber reads it;
// whatever follows it is ignored ("12abc" reads 12, "12 kg" reads 12). The number
// itself is read as strictly as a whole text: "4.50kg" in German is refused, not read
// as 4 or 450, and so is a number with an exponent ("1e3"). Refused when the text does
// not begin with a number.
NumberReading readLeadingLocalizedNumber(const QString& text);

// How much of a number a use of it keeps exactly: at most `significantDigits` digits
// from the first one that is not zero to the last one that is not zero after the
// point, at most `largest`, and at least `smallest` (when none, -`largest`: as large
// either side of zero).
struct NumberBounds {
    int significantDigits = 34;
    Decimal largest;
    std::optional<Decimal> smallest = std::nullopt;

    Decimal least() const { return smallest ? *smallest : -largest; }
};

// readLeadingLocalizedNumber, refusing a number beyond `bounds` with a message that
// says the numbers taken ("Enter a number from -1,000,000 to 1,000,000") or how many
// digits are kept: it is never taken as another, rounded value.
NumberReading readLeadingLocalizedNumber(const QString& text, const NumberBounds& bounds);
// readLocalizedNumber, refusing a number beyond `bounds` as above.
NumberReading readLocalizedNumber(const QString& text, const NumberBounds& bounds);

// An amount in US dollars as currencyString shows it in the current locale (its
// monetary separators, the dollar symbol where the locale puts it, its minus sign
// before or after), or typed as a plain number. The symbol may also be "$", "US$", "$US"
// or "USD" before or after the number, in every locale; a minus sign or parentheses make
// it negative. An amount of a trillion (1,000,000,000,000) or more, either way of zero,
// is refused ("The amount is too large").
// Spaces and format marks are ignored as for plain numbers. Another currency's sign
// ("12.50 €", "CA$5", "12 EUR") is refused with a message saying amounts are in US
// dollars: it is never taken as dollars. Anything else is refused, and so is a text the
// two forms read as different amounts (where amounts are shown with other separators
// than plain numbers): the message names both readings.
NumberReading readLocalizedCurrency(const QString& text);
std::optional<Decimal> parseLocalizedCurrency(const QString& text);

// Quantities the owner types (of a material, of a restock) are numbers in the locale's
// plain form, as readLocalizedNumber reads them, with two bounds: at most the largest
// quantity a quantity field of the studio takes (the stock steppers' 100,000), and, at
// the unit cost they are counted at, worth less than an amount may be (a trillion), so
// that no quantity times its cost makes a figure larger than any amount the studio
// takes. Either way of zero.
Decimal largestQuantity();
// Why `quantity` at `unitCost` a unit is refused ("The quantity is too large: …");
// empty when it is taken.
QString quantityRefusal(const Decimal& quantity, const Decimal& unitCost);
// The same seen from the cost: why an amount of `unitCost` a unit is refused for
// `quantity` units ("The amount is too large: …"); empty when it is taken.
QString unitCostRefusal(const Decimal& unitCost, const Decimal& quantity);
// The largest whole number of units, at most `cap`, that at `unitCost` a unit come to
// less than an amount may be: where a count of units is stepped rather than typed.
std::int64_t largestWholeQuantityAt(const Decimal& unitCost, std::int64_t cap);
// Why adding `added` units to `onHand` at `unitCost` a unit is refused: the added
// quantity itself, or the stock it makes, beyond the bounds above; empty when taken.
QString addedQuantityRefusal(const Decimal& onHand, const Decimal& added, const Decimal& unitCost);
// A quantity typed in the locale's plain form, refused beyond the bounds above at
// `unitCost` a unit, or as readLocalizedNumber refuses it.
NumberReading readLocalizedQuantity(const QString& text, const Decimal& unitCost = Decimal());

// A percentage (60 means 60 %) in the locale's percent form, through ICU as amounts of
// money are: "70.7%" in United States English and where no locale is named, "70,7 %" in
// German. The number keeps every digit it has and is not grouped.
QString localizedPercentText(const Decimal& percent);
// The same rounded to 4 places (ties away from zero) as plain number texts are: the form
// of the percentages the screens show ("14.08%").
QString localizedShortPercentText(const Decimal& percent);

// A whole number with the locale's digits and grouping ("1,234").
QString localizedIntegerText(std::int64_t value);

// A whole number typed in the locale's plain format, read as readLocalizedNumber
// reads it; refused when it has a decimal point ("2.5", "22.0": "1,000" in German
// would otherwise read as 1) or does not fit a signed 64-bit integer.
WholeNumberReading readLocalizedInteger(const QString& text);
std::optional<std::int64_t> parseLocalizedInteger(const QString& text);

// The bound readLocalizedCurrency holds every amount to, for what the studio works out
// itself: whether an amount is one an amount field would take (less than a trillion
// either way of zero), and the largest such amount (999,999,999,999.99).
bool isWithinAmountBound(const Decimal& amount);
Decimal largestAmount();
