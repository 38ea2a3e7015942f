/*
 * Pins the behaviour of Decimal, from parsing and construction through arithmetic, comparison and
 * rounding to the texts written for SVG and currency. Most tests walk a table of canonical texts,
 * parse them with dec() and compare the canonical text that comes out. Equality ignores trailing
 * zeros, so tests that care about the encoding compare the low and high words or the sign bit
 * instead. The currency tests depend on ICU's default locale, which is shared by the whole
 * process.
 */
#include "core/Decimal.h"

#include "support/DecimalCommaCLocale.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>

#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A text that does not parse is recorded as a failure and replaced by zero, so the rest of the
// test still runs without dereferencing an empty optional.
Decimal dec(const char* text)
{
    const std::optional<Decimal> value = Decimal::fromCanonicalText(std::string_view(text));
    EXPECT_TRUE(value.has_value()) << "not parsed: " << text;
    return value.value_or(Decimal());
}

// Reads the encoding itself: the top bit of the high word is the sign of a 128-bit decimal. A
// negative zero equals zero in value, so comparing values could not reveal it.
bool signBitSet(const Decimal& value)
{
    return (value.highWord() >> 63) != 0;
}

} // namespace

// ---- canonical text ----

TEST(DecimalText, CanonicalFormHasNoExponentTrailingZerosOrPoint)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    // Worked example for the rounded rows: the 35-digit input ending in 12345 keeps 34 digits, the
    // dropped 5 lifts the last kept digit from 4 to 5, and a zero fills the lost place, giving
    // 12350 at the end.
    const Case cases[] = {
        {"12.500", "12.5"},
        {"100", "100"},
        {"100.00", "100"},
        {"1E+2", "100"},
        {"0.0001", "0.0001"},
        {"1e-4", "0.0001"},
        {"1e30", "1000000000000000000000000000000"},
        {"-2", "-2"},
        {"-0.25", "-0.25"},
        {"000123.4500", "123.45"},
        {"0", "0"},
        {"0.000", "0"},
        {"-0", "0"},
        {"-0.00", "0"},
        {"+7.5", "7.5"},
        {"1234567890123456789012345678901234", "1234567890123456789012345678901234"},
        {"0.1234567890123456789012345678901234", "0.1234567890123456789012345678901234"},
        {"-98765432109876543.21098765432109876", "-98765432109876543.21098765432109876"},
        {"1234567890123456789.5", "1234567890123456789.5"}, // 20 digits: beyond the fast path
        // More than 34 significant digits round, a tie away from zero.
        {"12345678901234567890123456789012345", "12345678901234567890123456789012350"},
        {"-1.0000000000000000000000000000000005", "-1.000000000000000000000000000000001"},
    };
    for (const Case& c : cases) {
        const Decimal value = dec(c.input);
        EXPECT_EQ(value.toStdString(), c.expected) << "input " << c.input;
        EXPECT_EQ(value.toString(), QString::fromLatin1(c.expected)) << "input " << c.input;
        // The text "0" alone does not prove that the sign was dropped, so the encoding is checked
        // as well. Negative values other than zero pass, since both conditions must hold for a
        // failure.
        EXPECT_FALSE(signBitSet(value) && value.isZero()) << "negative zero from " << c.input;
    }
}

TEST(DecimalText, CanonicalTextRoundTripsExactly)
{
    // These texts are already canonical and have at most 34 significant digits, so nothing may be
    // rounded and the output must match the input character for character.
    for (const char* text : {"0.1", "-123456789012345678901234567890.1234", "99999999999999999999999999999999.99",
                             "0.0000000000000000000000000000000001", "5", "-0.5"}) {
        const Decimal value = dec(text);
        EXPECT_EQ(value.toStdString(), text);
        EXPECT_EQ(dec(value.toStdString().c_str()), value);
    }
}

TEST(DecimalText, RejectsAnythingButPlainNumbers)
{
    // A point needs digits on both sides, so "1." and ".5" are refused, and so are spaces and
    // group separators. "1e7000" is well formed but too large for the format; parsing refuses it
    // instead of returning infinity or zero.
    for (const char* text : {"", " ", " 1", "1 ", "abc", "1.2.3", "nan", "NaN", "inf", "-inf", "Infinity", "-",
                             "+", ".", "1.", ".5", "1e", "1e+", "e5", "+-1", "--1", "1,5", "1,000", "0x10",
                             "1e999999", "1e7000", "12a", "1.5e3.2"}) {
        EXPECT_FALSE(Decimal::fromCanonicalText(std::string_view(text)).has_value()) << "accepted '" << text << "'";
        EXPECT_FALSE(Decimal::fromCanonicalText(QString::fromLatin1(text)).has_value()) << "accepted '" << text << "'";
    }
    // Digits outside ASCII are not digits here.
    EXPECT_FALSE(Decimal::fromCanonicalText(QStringLiteral("\u0661\u0662")).has_value());
    // A no-break space, which some locales use between groups of digits, is refused too: canonical
    // text does not depend on the locale.
    EXPECT_FALSE(Decimal::fromCanonicalText(QStringLiteral("1\u00A0000")).has_value());
}

TEST(DecimalText, QStringOverloadAgreesWithBytes)
{
    // 74 characters but only two significant digits: the length of a text alone must not make it
    // fail or lose digits.
    const QString longText = QStringLiteral("0.") + QString(70, QLatin1Char('0')) + QStringLiteral("25");
    for (const QString& text : {QStringLiteral("12.5"), QStringLiteral("-0.0001"), longText}) {
        const std::optional<Decimal> fromQString = Decimal::fromCanonicalText(text);
        const QByteArray bytes = text.toLatin1();
        const std::optional<Decimal> fromBytes = Decimal::fromCanonicalText(std::string_view(bytes.constData()));
        // An ASSERT, because the lines below dereference both optionals.
        ASSERT_TRUE(fromQString.has_value()) << text.toStdString();
        ASSERT_TRUE(fromBytes.has_value());
        // The words are compared because equality would also accept two encodings that differ in
        // trailing zeros.
        EXPECT_EQ(fromQString->lowWord(), fromBytes->lowWord());
        EXPECT_EQ(fromQString->highWord(), fromBytes->highWord());
    }
    EXPECT_EQ(Decimal::fromCanonicalText(longText)->toString(), longText);
}

// Plain texts are encoded directly; texts with an exponent go through the
// library's own parser. Both must give the same encoding, quantum included.
TEST(DecimalText, DirectEncodingMatchesLibraryParser)
{
    struct Pair {
        const char* plain;
        const char* withExponent;
    };
    // Both columns name the same digits and exponent, not just the same value: "12.50" is 1250
    // with exponent -2, so its partner is "1250e-2" and not "125e-1". Leading zeros vanish while
    // trailing ones count, which is why "000123.4500" pairs with "1234500e-4".
    const Pair pairs[] = {
        {"12.50", "1250e-2"},
        {"-0.0001", "-1e-4"},
        {"0", "0e0"},
        {"-0.00", "-0e-2"},
        {"9999999999999999999", "9999999999999999999e0"},
        {"1234567890.123456789", "1234567890123456789E-9"},
        {"-18446744.073709551615", "-18446744073709551615e-12"}, // 20 digits: both via the library
        {"000123.4500", "1234500e-4"},
        {"7", "7E+0"},
    };
    for (const Pair& p : pairs) {
        const Decimal direct = dec(p.plain);
        const Decimal library = dec(p.withExponent);
        // Comparing with == would let 12.5 pass for 12.50 and miss a lost quantum.
        EXPECT_EQ(direct.lowWord(), library.lowWord()) << p.plain;
        EXPECT_EQ(direct.highWord(), library.highWord()) << p.plain;
    }
}

TEST(DecimalText, StreamsCanonicalText)
{
    std::ostringstream out;
    // The value is held with its trailing zero, but the stream receives the canonical text.
    out << dec("-12.50");
    EXPECT_EQ(out.str(), "-12.5");
}

// ---- construction ----

TEST(DecimalConstruction, IntegersScaledAndDoubles)
{
    EXPECT_EQ(Decimal().toStdString(), "0");
    EXPECT_TRUE(Decimal::zero().isZero());
    EXPECT_EQ(Decimal(42).toStdString(), "42");
    EXPECT_EQ(Decimal(-7).toStdString(), "-7");
    // The smallest 64-bit integer has no positive counterpart in 64 bits, so a conversion that
    // simply negated it would overflow.
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).toStdString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<long long>::max()).toStdString(), "9223372036854775807");

    // The second argument counts decimal places: 12345 with 2 is 123.45. A negative count
    // multiplies instead, so 7 with -3 is 7000.
    EXPECT_EQ(Decimal::fromScaled(12345, 2).toStdString(), "123.45");
    EXPECT_EQ(Decimal::fromScaled(-5, 0).toStdString(), "-5");
    EXPECT_EQ(Decimal::fromScaled(7, -3).toStdString(), "7000");
    EXPECT_EQ(Decimal::fromScaled(-1, 30).toStdString(), "-0.000000000000000000000000000001");
    EXPECT_EQ(Decimal::fromScaled(1250, 2), dec("12.5"));

    // The result has the short digits one would write, not the full binary expansion. The double
    // nearest to -2.675 is not exactly that number, yet the decimal must be -2.675.
    EXPECT_EQ(Decimal::fromDouble(0.1).toStdString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(-2.675).toStdString(), "-2.675");
    EXPECT_EQ(Decimal::fromDouble(1e-7).toStdString(), "0.0000001");
    EXPECT_EQ(Decimal::fromDouble(1e22).toStdString(), "10000000000000000000000");
    EXPECT_EQ(Decimal::fromDouble(-0.0).toStdString(), "0");
    EXPECT_FALSE(signBitSet(Decimal::fromDouble(-0.0)));
    // NaN and infinity have no decimal counterpart here and become zero, so callers get a finite
    // number in either case.
    EXPECT_TRUE(Decimal::fromDouble(std::nan("")).isZero());
    EXPECT_TRUE(Decimal::fromDouble(std::numeric_limits<double>::infinity()).isZero());
}

TEST(DecimalConstruction, DoubleValueIsNearestDouble)
{
    EXPECT_EQ(dec("0.1").doubleValue(), 0.1);
    EXPECT_EQ(dec("-1234.5").doubleValue(), -1234.5);
    // The quotient is cut to 34 digits, which is still far finer than a double, so it must land on
    // the same double as binary division.
    EXPECT_EQ((Decimal(1) / Decimal(3)).doubleValue(), 1.0 / 3.0);
    EXPECT_EQ(Decimal().doubleValue(), 0.0);
}

// ---- arithmetic ----

TEST(DecimalArithmetic, DecimalFractionsAreExact)
{
    // The same sum in binary doubles does not equal 0.3.
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ((dec("0.1") + dec("0.2")).toStdString(), "0.3");
    EXPECT_EQ((dec("19.99") * Decimal(3)).toStdString(), "59.97");
    EXPECT_EQ((dec("100") - dec("0.01")).toStdString(), "99.99");
    EXPECT_EQ((dec("7.5") / Decimal(100)).toStdString(), "0.075");
    // Quotients that do not end keep 34 significant digits. For 2/3 the last of them is rounded
    // up, hence 33 sixes and a 7.
    EXPECT_EQ((Decimal(1) / Decimal(3)).toStdString(), "0." + std::string(34, '3'));
    EXPECT_EQ((Decimal(2) / Decimal(3)).toStdString(), "0." + std::string(33, '6') + "7");
    EXPECT_EQ((-dec("12.5")).toStdString(), "-12.5");

    // Traced through: 10 + 2.5 = 12.5, less 0.5 is 12, times 3 is 36, divided by 4 is 9.
    Decimal running = dec("10");
    running += dec("2.5");
    running -= dec("0.5");
    running *= dec("3");
    running /= dec("4");
    EXPECT_EQ(running.toStdString(), "9");
}

TEST(DecimalArithmetic, InexactResultsRoundTiesAwayFromZero)
{
    // 35 significant digits ending in 5: a tie at 34 digits.
    const Decimal big = dec("1234567890123456789012345678901234");
    // The last kept digit is an even 4, so rounding ties to even would leave it at 4; reaching 5
    // shows that the tie went away from zero. The negative case mirrors it.
    EXPECT_EQ((big + dec("0.5")).toStdString(), "1234567890123456789012345678901235");
    EXPECT_EQ((-big - dec("0.5")).toStdString(), "-1234567890123456789012345678901235");
    EXPECT_EQ((dec("1234567890123456789012345678901232") + dec("0.5")).toStdString(),
              "1234567890123456789012345678901233");
}

TEST(DecimalArithmetic, DivisionByZeroIsZero)
{
    // Dividing by zero yields plain zero, not infinity, NaN or an error, and zero divided by zero
    // does the same. The dividend's sign is not carried over, so -5 / 0.00 has a clear sign bit.
    EXPECT_TRUE((Decimal(5) / Decimal()).isZero());
    EXPECT_TRUE((dec("-5") / dec("0.00")).isZero());
    EXPECT_FALSE(signBitSet(dec("-5") / dec("0.00")));
    EXPECT_TRUE((Decimal() / Decimal()).isZero());
}

TEST(DecimalArithmetic, NeverProducesNegativeZero)
{
    // Each row reaches zero by a route where a sign could survive: multiplying by a negative,
    // cancelling, negating, dividing, or rounding a small negative away. For example, -0.001 to
    // two places would be -0.00 if the sign were kept.
    const Decimal results[] = {
        Decimal(0) * Decimal(-5),
        dec("-0") * Decimal(5),
        Decimal(1) - Decimal(1),
        dec("-2.5") + dec("2.5"),
        -Decimal(0),
        -dec("0.000"),
        dec("-0.001").rounded(2, Decimal::RoundingMode::plain),
        dec("-0.004").rounded(2, Decimal::RoundingMode::bankers),
        dec("-0.001").rounded(0, Decimal::RoundingMode::up),
        Decimal(0) / Decimal(-3),
    };
    for (const Decimal& value : results) {
        EXPECT_TRUE(value.isZero());
        EXPECT_FALSE(value.isNegative());
        // Checked on the encoding as well, since isNegative() could answer false for a zero whose
        // sign bit is still set.
        EXPECT_FALSE(signBitSet(value));
        EXPECT_EQ(value.toStdString(), "0");
    }
}

TEST(DecimalArithmetic, OverflowBeyondRangeGivesZeroNotInfinity)
{
    // The product would be 8.1e12001, while a 128-bit decimal ends a little below 1e6145.
    // Arithmetic answers such an overflow with zero, unlike parsing, which refuses a text that is
    // too large.
    const Decimal huge = dec("9e6000");
    const Decimal product = huge * huge;
    EXPECT_TRUE(product.isZero());
    EXPECT_EQ(product.toStdString(), "0");
}

// ---- comparison and hashing ----

TEST(DecimalComparison, OrdersByValueIgnoringTrailingZeros)
{
    EXPECT_EQ(dec("1.0"), Decimal(1));
    // The operands have different encodings, 1000 with exponent -3 and 1 with exponent 0, yet the
    // ordering must call them equal.
    EXPECT_EQ(dec("1.000") <=> dec("1"), std::strong_ordering::equal);
    EXPECT_EQ(dec("0.00"), Decimal());
    EXPECT_NE(dec("1.01"), Decimal(1));
    EXPECT_LT(dec("-2"), dec("-1.5"));
    EXPECT_GT(dec("0.0001"), Decimal());
    EXPECT_LE(dec("2.50"), dec("2.5"));
    EXPECT_GE(dec("1e3"), dec("999.999"));

    // The negatives must sort by value and not by magnitude, so -10 comes before -0.5, and 2.25
    // must stay below 2.2500001.
    std::vector<Decimal> values = {dec("10"), dec("-0.5"), dec("2.25"), dec("0"), dec("-10"), dec("2.2500001")};
    std::sort(values.begin(), values.end());
    std::vector<std::string> texts;
    for (const Decimal& v : values)
        texts.push_back(v.toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"-10", "-0.5", "0", "2.25", "2.2500001", "10"}));
}

TEST(DecimalComparison, SignPredicates)
{
    EXPECT_TRUE(dec("-0.0001").isNegative());
    EXPECT_FALSE(dec("0.0001").isNegative());
    // Zero counts as not negative, so isNegative() means strictly below zero.
    EXPECT_FALSE(Decimal().isNegative());
    EXPECT_TRUE(dec("0.000").isZero());
    EXPECT_FALSE(dec("0.0001").isZero());
}

// The digits before the point, whatever exponent the value is held with.
TEST(DecimalComparison, WholeDigitsCountTheDigitsBeforeThePoint)
{
    const struct {
        Decimal value;
        int digits;
    } cases[] = {
        {Decimal(), 0},
        {dec("0.99"), 0},
        {dec("1"), 1},
        {dec("12.50"), 2},
        {dec("-1000"), 4},
        {dec("999999999999.99"), 12},
        {dec("999999999999.99") + dec("10") + dec("7.75"), 13},
        {Decimal(1000) * Decimal(1000), 7},
        {dec("1.000") * dec("100"), 3},
        {dec("9999999999999999999999999999999999"), 34},
        {dec("99999999999999999999999999999999990000"), 38},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.wholeDigits(), c.digits) << c.value.toStdString();
}

TEST(DecimalComparison, EqualValuesHashAlike)
{
    // Values that compare equal must hash alike or hashed containers would lose them, so the hash
    // may not depend on trailing zeros. This must hold with a seed too.
    EXPECT_EQ(qHash(dec("1.0")), qHash(Decimal(1)));
    EXPECT_EQ(qHash(dec("1.0"), 17), qHash(dec("1.00000"), 17));
    EXPECT_EQ(qHash(dec("0.00")), qHash(Decimal()));
    EXPECT_EQ(qHash(dec("1e2")), qHash(dec("100.0")));
    EXPECT_EQ(std::hash<Decimal>()(dec("2.50")), std::hash<Decimal>()(dec("2.5")));
    // A hash is allowed to collide, but these pairs are expected to differ: the sign and the power
    // of ten both have to take part.
    EXPECT_NE(qHash(dec("1")), qHash(dec("-1")));
    EXPECT_NE(qHash(dec("1")), qHash(dec("10")));

    QHash<Decimal, int> table;
    table.insert(dec("12.50"), 1);
    // Stored under 12.50 and looked up as 12.5; a missed lookup would return 0, the default int.
    EXPECT_EQ(table.value(dec("12.5")), 1);
}

// ---- rounding ----

TEST(DecimalRounding, ModesAndScales)
{
    using M = Decimal::RoundingMode;
    struct Case {
        const char* value;
        int scale;
        M mode;
        const char* expected;
    };
    // bankers sends a tie to the even digit: 2.345 gives 2.34 and 2.355 gives 2.36, while 2.3451
    // is no tie and gives 2.35. plain sends ties away from zero on both sides. up and down follow
    // the number line, not the magnitude: up turns -2.349 into -2.34, and down turns -2.341 into
    // -2.35.
    const Case cases[] = {
        {"2.345", 2, M::bankers, "2.34"},
        {"2.355", 2, M::bankers, "2.36"},
        {"-2.345", 2, M::bankers, "-2.34"},
        {"2.3451", 2, M::bankers, "2.35"},
        {"2.345", 2, M::plain, "2.35"},
        {"-2.345", 2, M::plain, "-2.35"},
        {"2.344", 2, M::plain, "2.34"},
        {"2.341", 2, M::up, "2.35"},
        {"-2.349", 2, M::up, "-2.34"},
        {"2.349", 2, M::down, "2.34"},
        {"-2.341", 2, M::down, "-2.35"},
        {"2.34", 2, M::up, "2.34"},
        {"0.05", 1, M::bankers, "0"},
        {"0.15", 1, M::bankers, "0.2"},
        {"12.25", 1, M::plain, "12.3"},
        {"-12.25", 1, M::plain, "-12.3"},
        {"2.5", 0, M::bankers, "2"},
        {"2.5", 0, M::plain, "3"},
        {"7", 2, M::bankers, "7"},
        {"0.00005", 4, M::plain, "0.0001"},
        {"0.00004", 4, M::plain, "0"},
        // Many digits stay exact: no detour through binary floating point.
        {"12345678901234567890.125", 2, M::bankers, "12345678901234567890.12"},
        {"12345678901234567890.125", 2, M::plain, "12345678901234567890.13"},
        {"0.1234567890123456789012345678945", 30, M::plain, "0.123456789012345678901234567895"},
        {"0.1234567890123456789012345678945", 30, M::bankers, "0.123456789012345678901234567894"},
        // Already within the scale, but padding would pass 34 digits.
        {"1234567890123456789012345678901234", 2, M::bankers, "1234567890123456789012345678901234"},
        {"1e30", 4, M::plain, "1000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        // The expected texts are canonical, so padding to the scale does not show: 7 to two places
        // still reads "7".
        EXPECT_EQ(dec(c.value).rounded(c.scale, c.mode).toStdString(), c.expected)
            << c.value << " to " << c.scale << " mode " << int(c.mode);
    }
}

TEST(DecimalRounding, ResultHasTheRequestedScaleAndReceiverIsUnchanged)
{
    const Decimal value = dec("2.345");
    const Decimal rounded = value.rounded(2, Decimal::RoundingMode::bankers);
    // rounded() returns a new value; the one it was called on must keep its third place.
    EXPECT_EQ(value.toStdString(), "2.345");
    EXPECT_EQ(rounded, Decimal::fromScaled(234, 2));
    // Padding to the scale keeps the value.
    EXPECT_EQ(dec("7").rounded(2, Decimal::RoundingMode::plain), Decimal(7));
}

// ---- svgNumber ----

TEST(DecimalSvgNumber, FourPlacesPlainWithoutTrailingZeros)
{
    struct Case {
        const char* value;
        const char* expected;
    };
    // Ties at the fifth place go away from zero, so 0.12345 gives 0.1235 and -0.00005 gives
    // -0.0001. A negative that rounds to nothing is written "0" without a minus. In the last row
    // neighbouring doubles are 2 apart, so 12345678901234567.25 becomes 12345678901234568.
    const Case cases[] = {
        {"12", "12"},
        {"12.0000", "12"},
        {"0.5", "0.5"},
        {"1.5", "1.5"},
        {"10.10", "10.1"},
        {"1.23456", "1.2346"},
        {"0.12345", "0.1235"},
        {"0.00005", "0.0001"},
        {"-0.00005", "-0.0001"},
        {"1000000", "1000000"},
        {"100", "100"},
        {"-2.25", "-2.25"},
        {"3.14159", "3.1416"},
        {"0.00004", "0"},
        {"-0.00004", "0"},
        {"0", "0"},
        {"-10", "-10"},
        // Written from the double: digits beyond its precision are the double's.
        {"12345678901234567.25", "12345678901234568"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dec(c.value).svgNumber(), QString::fromLatin1(c.expected)) << c.value;
}

TEST(DecimalSvgNumber, IgnoresTheProcessLocale)
{
    const DecimalCommaCLocale german;
    // An ASSERT, so the check below runs only once failure() reports nothing.
    ASSERT_EQ(german.failure(), "");
    // A decimal comma here would break the drawing, because SVG reads a comma as a separator
    // between numbers.
    EXPECT_EQ(dec("1234.5").svgNumber(), QStringLiteral("1234.5"));
}

// ---- currencyString (the test main sets ICU's default locale to en_US) ----

TEST(DecimalCurrency, UnitedStatesDollars)
{
    struct Case {
        const char* value;
        const char* expected;
    };
    // The minus stands before the dollar sign, and two decimals are shown even for whole amounts.
    // In the last row a double could not hold the cents at all, so the expected .12 shows that the
    // exact digits were used.
    const Case cases[] = {
        {"1234.5", "$1,234.50"},
        {"0", "$0.00"},
        {"-5", "-$5.00"},
        {"-1234.567", "-$1,234.57"},
        {"7", "$7.00"},
        {"0.1", "$0.10"},
        {"1234567.891", "$1,234,567.89"},
        // The formatter's own rounding: a tie goes to the even cent.
        {"2.345", "$2.34"},
        {"2.355", "$2.36"},
        {"2.3451", "$2.35"},
        // Formatted from the exact digits, not through a double.
        {"12345678901234567.125", "$12,345,678,901,234,567.12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dec(c.value).currencyString(), QString::fromUtf8(c.expected)) << c.value;
}

// LANG unset, "C" and "POSIX" give ICU the POSIX locale, whose own currency form
// ("$ 1234.50" with a no-break space) spreadsheets read as text.
TEST(DecimalCurrency, WithoutANamedLocaleAmountsReadAsInUnitedStatesEnglish)
{
    // Remembered so that it can be put back after the loop; the default belongs to the whole
    // process, and other currency checks expect en_US.
    const icu::Locale previous = icu::Locale::getDefault();
    struct Case {
        const char* icuDefault;
        const char* expected;
    };
    // The currency is the US dollar in each row and only its form follows the locale, which is why
    // en_GB writes "US$".
    const Case cases[] = {
        {"en_US_POSIX", "$1,234.50"}, // what LANG unset, LANG=C and LANG=POSIX become
        {"C", "$1,234.50"},
        {"POSIX", "$1,234.50"},
        {"", "$1,234.50"},
        {"de_DE", "1.234,50\u00a0$"}, // named locales keep their own form
        {"en_GB", "US$1,234.50"},
    };
    for (const Case& c : cases) {
        // ICU calls do nothing when handed a status that already holds a failure, so each round
        // starts with a fresh one.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(c.icuDefault), status);
        ASSERT_TRUE(U_SUCCESS(status)) << c.icuDefault;
        // The locale changes between rounds, so a formatter kept from an earlier round without
        // regard to the default would fail here.
        EXPECT_EQ(dec("1234.5").currencyString(), QString::fromUtf8(c.expected)) << c.icuDefault;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(previous, status);
}
