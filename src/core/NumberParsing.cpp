#include "core/NumberParsing.h"

#include <limits>
#include <string>

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Longer exponents (after leading zeros) are far outside the decimal range.
constexpr qsizetype maxExponentDigits = 5;

} // namespace

std::optional<Decimal> parseLeadingDecimal(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    std::string canonical;

    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            canonical += '-';
        ++i;
    }

    std::string integerDigits;
    for (; i < n && isAsciiDigit(text[i]); ++i)
        integerDigits += char(text[i].unicode());

    std::string fractionDigits;
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        for (; j < n && isAsciiDigit(text[j]); ++j)
            fractionDigits += char(text[j].unicode());
        // A lone "." after digits belongs to the number ("5." is 5); with no digits
        // on either side there is no number.
        if (!integerDigits.empty() || !fractionDigits.empty())
            i = j;
    }
    if (integerDigits.empty() && fractionDigits.empty())
        return std::nullopt;

    canonical += integerDigits.empty() ? std::string("0") : integerDigits;
    if (!fractionDigits.empty())
        canonical += '.' + fractionDigits;

    // The exponent counts only when digits follow the "e"; otherwise the number ends before it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            negativeExponent = text[j] == u'-';
            ++j;
        }
        const qsizetype exponentStart = j;
        for (; j < n && isAsciiDigit(text[j]); ++j) {
        }
        if (j > exponentStart) {
            qsizetype first = exponentStart;
            while (first < j - 1 && text[first] == u'0')
                ++first;
            if (j - first > maxExponentDigits) {
                // Too small a value underflows to zero, as shorter exponents do in the
                // decimal library; too large a one is no number this type can hold.
                const bool zeroMantissa = (integerDigits + fractionDigits).find_first_not_of('0') == std::string::npos;
                if (negativeExponent || zeroMantissa)
                    return Decimal(0);
                return std::nullopt;
            }
            canonical += 'e';
            if (negativeExponent)
                canonical += '-';
            for (qsizetype k = first; k < j; ++k)
                canonical += char(text[k].unicode());
        }
    }

    return Decimal::fromCanonicalText(std::string_view(canonical));
}

std::optional<qint64> parseWholeInt64(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return std::nullopt;

    // Accumulate toward the negative side, which holds one more value than the positive.
    qint64 value = 0;
    for (; i < n; ++i) {
        if (!isAsciiDigit(text[i]))
            return std::nullopt;
        const int digit = text[i].unicode() - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}
