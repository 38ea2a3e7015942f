#pragma once

// What the readers and writers of core/LocalizedNumbers.h share, each part in a file of
// its own: how the current locale writes numbers (LocaleNumberForms.cpp), the digits
// of a number read and written in one of its forms (NumberDigits.cpp), the refusals
// that tell the owner how to write a number here (NumberRefusals.cpp), and what an
// amount of money may be and how one is shown (LocalizedAmounts.cpp). The readers and
// writers themselves are in LocalizedNumbers.cpp (plain and whole numbers),
// LocalizedAmounts.cpp, LocalizedQuantities.cpp and LocalizedPercentages.cpp. Only
// those files include this; the rest of the studio includes core/LocalizedNumbers.h.

#include "core/LocalizedNumbers.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace LocalizedNumberParts {

// The locale's forms (LocaleNumberForms.cpp).

// The code point at `i` and how many UTF-16 units it takes (digits of some scripts lie
// outside the basic plane).
std::pair<char32_t, qsizetype> codePointAt(const QString& text, qsizetype i);

bool isDigit(char32_t c);

// Number text as the owner reads it: invisible format marks (bidi marks, the Arabic
// letter mark, isolates) carry no meaning and go; each run of spaces of any width
// becomes one plain space, which groups digits between digits and means nothing
// around the number or its symbol; spaces at both ends go.
QString normalizedNumberText(const QString& text);

// How one format of the locale writes numbers: its decimal point, the marks that may
// group digits, and how many digits each group holds.
struct Separators {
    QString point;        // as read (normalized)
    QStringList groups;   // as read: the locale's mark, its keyboard twin, and a space
    QString shownPoint;   // as the locale writes them, for the texts shown to the owner
    QString shownGroup;
    int primary = 3;      // digits in the last group; 0 when the locale groups none
    int secondary = 3;    // digits in each group before it
};

// "’" and "'" are the same grouping mark to whoever types it, and a space groups
// digits in every locale.
QStringList groupsFor(const QString& group);

// How the current locale writes numbers and dollar amounts.
struct LocaleNumberForms {
    QLocale locale;
    Separators plain;              // localizedNumberText and what the owner types (Qt's locale data)
    Separators money;              // amounts as currencyString shows them (ICU's monetary symbols)
    int minimumGrouping = 1;       // a whole part is grouped from primary + this many digits on
    QStringList minusSigns;
    QStringList plusSigns;
    QStringList currencySymbols;   // longest first, so "US$" is taken before "$"
    bool minusAfterNumber = false; // the locale shows a negative amount with its sign last
};

// Each field reads in the locale in force when it reads: Qt's default locale and ICU's
// (which currencyString formats in) may each be changed while the program runs.
const LocaleNumberForms& currentForms();

void addUnique(QStringList& list, const QString& item);

// Takes one of the candidates and the spaces after it off the front of the text.
bool takePrefix(QString& text, const QStringList& candidates);
bool takeSuffix(QString& text, const QStringList& candidates);

// Digits (NumberDigits.cpp).

// The digits of a number in ASCII, the whole part without its group marks.
struct Digits {
    QString whole;
    QString fraction;
    bool hasPoint = false;
};

// Digits of any script with the given separators: at most one point, at least one
// digit, and group marks only in the whole part, between digits, all alike, with
// exactly `primary` digits in the last group, `secondary` in each one before it and
// at most `secondary` in the first. No locale writes a group of two at the end, so
// "4.50" where the point groups is no number rather than 450. A `primary` of 0 allows
// no groups; `relaxed` lets the groups before the last hold any number of digits.
std::optional<Digits> readDigits(const QString& text, const Separators& separators, bool relaxed = false);

std::optional<Decimal> valueOf(const Digits& digits);

// ASCII digits written in the locale's own digits, as its amounts beside them show.
QString localizedDigits(const QString& ascii, const QLocale& locale);

// Digits as the locale writes them, the fraction as typed (so "4.50" is shown "4,50").
QString written(const Digits& digits, const Separators& separators, const LocaleNumberForms& forms);

// Refusals (NumberRefusals.cpp).

// What a field reads: a plain number, an amount of money or a whole number.
enum class Kind { number, amount, whole };

NumberReading refused(QString message);

QString generalRefusal(Kind kind);

// The refusal of a text that reads as two different values, each as the owner can type it.
QString twoReadings(const QString& one, const QString& other);

// Why an unsigned number text is refused, and how to write what it most likely means.
// `negative`: the text had a minus sign before it.
QString refusalFor(const QString& text, const Separators& separators, const LocaleNumberForms& forms, Kind kind,
                   bool negative = false);

// Amounts of money (LocalizedAmounts.cpp).

// Amounts of money stay below this, negative ones above its negative.
Decimal largestAmountBound();

// An amount read from digits as it is shown: its currency text where that shows every
// digit ("$12.00", "$12,000.00"), which reads as one amount only; otherwise its digits
// in the form amounts are shown in.
QString amountText(const Decimal& value, const Digits& digits, const LocaleNumberForms& forms);

} // namespace LocalizedNumberParts
