// Readers of the numbers the owner types.

#include "core/NumberParsing.h"

#include <gtest/gtest.h>

#include <QLocale>

// Each row pairs a text with the canonical form its number must print as, so -3.50 has to come
// back as -3.5 and -0 as 0. Comparing text instead of floating-point values keeps the check exact,
// even for the row with 25 whole digits and nine decimals.
TEST(ParseLeadingDecimal, ReadsTheLeadingNumberExactly)
{
    const struct {
        const char16_t* text;
        const char* expected; // canonical text; nullptr: no number
    } cases[] = {
        {u"25", "25"},
        {u"0.05", "0.05"},
        {u"0.123456", "0.123456"},
        {u"-3.50", "-3.5"},
        {u"+7", "7"},
        {u"-0", "0"},
        {u"5.", "5"},
        {u".5", "0.5"},
        {u"-.25", "-0.25"},
        {u"1234567890123456789012345.123456789", "1234567890123456789012345.123456789"},
        {u"1e3", "1000"},
        {u"2.5E-2", "0.025"},
        {u"1e+2", "100"},
        {u"1e0002", "100"},
        // What follows the number is ignored.
        {u"12abc", "12"},
        {u"1,000", "1"},
        {u"7.5.3", "7.5"},
        {u"3 apples", "3"},
        {u"1e", "1"},
        {u"1e+", "1"},
        {u"4.2x1", "4.2"},
        // No number at the start.
        {u"", nullptr},
        {u"abc", nullptr},
        {u"-", nullptr},
        {u"+", nullptr},
        {u".", nullptr},
        {u"-.", nullptr},
        {u"e5", nullptr},
        {u" 5", nullptr},  // callers trim first
        {u"$5", nullptr},
        {u"\u0665", nullptr}, // Arabic-Indic five: only ASCII digits count
        // Beyond the decimal range: too large is no number, too small is zero.
        {u"1e999999", nullptr},
        {u"1e10000", nullptr},
        {u"1e-99999", "0"},
        {u"-1e-999999", "0"},
        {u"0e999999", "0"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const std::optional<Decimal> value = parseLeadingDecimal(text);
        if (c.expected) {
            // ASSERT leaves the test when no number was read, because the next line dereferences
            // the optional.
            ASSERT_TRUE(value.has_value()) << text.toStdString();
            EXPECT_EQ(value->toString(), c.expected) << text.toStdString();
        } else {
            // gtest evaluates the streamed message only when the expectation fails, which here
            // means that a value exists to be dereferenced.
            EXPECT_FALSE(value.has_value()) << text.toStdString() << " read as " << value->toStdString();
        }
    }
}

// German writes the decimal mark as a comma, so a reader that followed the default locale would
// take 0,5 as a half. The expected 0 shows that reading stops at the comma.
TEST(ParseLeadingDecimal, UsesAPeriodWhateverTheLocale)
{
    // The default locale is shared by the whole process, so it is kept here and put back at the
    // end. EXPECT, unlike ASSERT, lets a failing check still reach that last line.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(parseLeadingDecimal("0,5")->toString(), "0");
    EXPECT_EQ(parseLeadingDecimal("1.5")->toString(), "1.5");
    QLocale::setDefault(previous);
}

TEST(ParseWholeInt64, AcceptsOnlyASignAndDigitsThatFit)
{
    // The table goes one past each limit. The magnitude of min is one more than max, so a reader
    // that built the positive number first and then negated it would lose -9223372036854775808.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const struct {
        const char16_t* text;
        std::optional<qint64> expected;
    } cases[] = {
        {u"750", 750},
        {u"+750", 750},
        {u"-3", -3},
        {u"0", 0},
        {u"-0", 0},
        {u"007", 7},
        {u"9223372036854775807", max},
        {u"-9223372036854775808", min},
        {u"9223372036854775808", std::nullopt},
        {u"-9223372036854775809", std::nullopt},
        {u"99999999999999999999999", std::nullopt},
        {u"", std::nullopt},
        {u"+", std::nullopt},
        {u"-", std::nullopt},
        {u"7.5", std::nullopt},
        {u"1,000", std::nullopt},
        {u"1e3", std::nullopt},
        {u" 750", std::nullopt},
        {u"750 ", std::nullopt},
        {u"+-5", std::nullopt},
        {u"12abc", std::nullopt},
        {u"\u0661\u0662", std::nullopt}, // Arabic-Indic digits
        {u"\uff11", std::nullopt},       // full-width one
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Comparing whole optionals keeps a refused text apart from a real zero: "-0" must give 0,
        // while "-" must give nullopt.
        EXPECT_EQ(parseWholeInt64(text), c.expected) << text.toStdString();
    }
}
