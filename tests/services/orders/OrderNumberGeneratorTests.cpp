/*
 * Checks the number nextOrderNumber builds from a prefix, a date and the numbers already taken:
 * the cleaned prefix, a year-month-day stamp and a counter of at least three digits, joined by
 * hyphens. The helper next fixes the Gregorian calendar and supplies a default date and zone, so
 * each of the two parameterized suites varies a single input, the prefix or the taken numbers. The
 * plain tests cover the end of the 64-bit counter range, the zone that decides the day, and the
 * calendar.
 */
#include "services/orders/OrderNumberGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An ID missing from the system's time zone data gives an invalid QTimeZone, not an error, so
// tests that rest on the zone assert isValid() first.
const QTimeZone kNewYork(QByteArrayLiteral("America/New_York"));

// Noon in New York on 31 January 2025: the date stamp is 20250131.
QDateTime janThirtyFirst()
{
    // Noon in New York is 17:00 UTC on the same day, so tests using this default get the same
    // stamp whether the day is read in local time or in UTC.
    return QDateTime(QDate(2025, 1, 31), QTime(12, 0), kNewYork);
}

std::string next(const QString& prefix, const QStringList& existing = {},
                 const QDateTime& date = janThirtyFirst(), const QTimeZone& zone = kNewYork)
{
    // toStdString() gives UTF-8, so accented and non-Latin results are compared byte for byte with
    // the expected literals.
    return OrderNumberGenerator::nextOrderNumber(prefix, date, existing, QCalendar(), zone).toStdString();
}

} // namespace

struct PrefixCase {
    const char* name;
    QString prefix;
    // Only the cleaned prefix; the test appends the stamp and the counter.
    std::string expected;
};

// What CTest names the case by.
void PrintTo(const PrefixCase& c, std::ostream* out)
{
    *out << c.name;
}

class OrderNumberGeneratorPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(OrderNumberGeneratorPrefix, IsCleanedBeforeUse)
{
    ASSERT_TRUE(kNewYork.isValid());
    // With no taken numbers the counter stays at 001, so a failure here points to the prefix.
    EXPECT_EQ(next(GetParam().prefix), GetParam().expected + "-20250131-001");
}

// Accents are not normalized: the single code point é becomes É, while e followed by U+0301 stays
// two code points as E and U+0301. A prefix with no letter or number left gives the same QDV as an
// empty one.
INSTANTIATE_TEST_SUITE_P(
    OrderNumberGenerator, OrderNumberGeneratorPrefix,
    ::testing::Values(
        PrefixCase{"TrimmedAndUpperCased", QStringLiteral("  qdv\n"), "QDV"},
        PrefixCase{"PunctuationAndSpacesDropped", QStringLiteral("Q.D-V 1"), "QDV1"},
        PrefixCase{"NothingUsableFallsBack", QStringLiteral(" .-/! "), "QDV"},
        PrefixCase{"EmptyFallsBack", QString(), "QDV"},
        PrefixCase{"AccentedLetterKept", QString::fromUtf8("caf\u00e9"), "CAF\u00c9"},
        PrefixCase{"DecomposedAccentKept", QString::fromUtf8("cafe\u0301"), "CAFE\u0301"},
        PrefixCase{"NonLatinLettersAndOtherNumbersKept", QString::fromUtf8("\u6771\u4eac x\u00b2"),
                   "\u6771\u4eac" "X\u00b2"},
        // Outside the basic plane: a letter kept, a symbol dropped, judged per code point.
        PrefixCase{"SupplementaryCodePoints", QString::fromUtf8("A\U0001F600\U0001D400B"),
                   "A\U0001D400" "B"}));

struct CounterCase {
    const char* name;
    QStringList existing;
    // Only the counter's text, padded to at least three digits.
    std::string expected;
};

// What CTest names the case by.
void PrintTo(const CounterCase& c, std::ostream* out)
{
    *out << c.name;
}

class OrderNumberGeneratorCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(OrderNumberGeneratorCounter, FollowsTheLargestCounterOfThePrefixAndDay)
{
    // The prefix goes in as lower case while the taken numbers are upper case, so they count only
    // if the prefix is cleaned before the comparison. The taken numbers themselves are not folded:
    // qdv-20250131-005 leaves the counter at 001.
    EXPECT_EQ(next(QStringLiteral("qdv"), GetParam().existing), "QDV-20250131-" + GetParam().expected);
}

// The counter is the largest readable one plus one: 007 and 001 give 008, and 002 to 006 stay
// unused. Three digits is a minimum width, so 999 is followed by 1000. The base ends in a hyphen,
// which keeps QDV1-20250131-050 from counting for QDV.
INSTANTIATE_TEST_SUITE_P(
    OrderNumberGenerator, OrderNumberGeneratorCounter,
    ::testing::Values(
        CounterCase{"FirstOfTheDay", {}, "001"},
        CounterCase{"AfterTwo", {"QDV-20250131-001", "QDV-20250131-002"}, "003"},
        CounterCase{"GapsNotRefilled", {"QDV-20250131-007", "QDV-20250131-001"}, "008"},
        CounterCase{"PastThreeDigits", {"QDV-20250131-999"}, "1000"},
        CounterCase{"UnreadableRemaindersIgnored",
                    {"QDV-20250131-001", "QDV-20250131-abc", "QDV-20250131-", "QDV-20250131-12 ",
                     "QDV-20250131-1.5", "QDV-20250131-\u0663\u0663"},
                    "002"},
        CounterCase{"UnpaddedCounts", {"QDV-20250131-7"}, "008"},
        CounterCase{"PaddedBeyondThreeCounts", {"QDV-20250131-0999"}, "1000"},
        CounterCase{"PlusSignAccepted", {"QDV-20250131-+12"}, "013"},
        CounterCase{"CaseSensitiveBase", {"qdv-20250131-005"}, "001"},
        CounterCase{"OtherDaysAndPrefixesIgnored", {"QDV-20250130-050", "ABC-20250131-050", "QDV1-20250131-050"}, "001"},
        // Every occurrence of the base is removed before the counter is read.
        CounterCase{"RepeatedBaseRemoved", {"QDV-20250131-QDV-20250131-009"}, "010"},
        CounterCase{"BeyondThirtyTwoBitsWrittenInFull", {"QDV-20250131-4294967296"}, "4294967297"},
        CounterCase{"PastInt32Max", {"QDV-20250131-2147483647"}, "2147483648"},
        CounterCase{"OutsideSixtyFourBitsIgnored", {"QDV-20250131-9223372036854775808", "QDV-20250131-003"}, "004"}));

TEST(OrderNumberGenerator, LargestSixtyFourBitCounterStillGivesANewNumber)
{
    // This is the largest signed 64-bit value; adding one in that type would overflow, which is
    // undefined in C++.
    const QStringList atMax = {"QDV-20250131-9223372036854775807"};
    const std::string afterMax = next(QStringLiteral("QDV"), atMax);
    EXPECT_EQ(afterMax, "QDV-20250131-9223372036854775808");

    // That number cannot be read as a counter, so it must be stepped over explicitly.
    const QStringList taken = {"QDV-20250131-9223372036854775807", "QDV-20250131-9223372036854775808",
                               "QDV-20250131-9223372036854775809"};
    // The largest readable counter ends in 807. The candidates ending in 808 and 809 are both
    // taken, so the first free number ends in 810.
    const std::string result = next(QStringLiteral("QDV"), taken);
    for (const QString& existing : taken)
        EXPECT_NE(result, existing.toStdString());
    EXPECT_EQ(result, "QDV-20250131-9223372036854775810");
}

TEST(OrderNumberGenerator, DateStampIsTheLocalDayOfTheGivenZone)
{
    ASSERT_TRUE(kNewYork.isValid());
    const QTimeZone tokyo(QByteArrayLiteral("Asia/Tokyo"));
    ASSERT_TRUE(tokyo.isValid());

    // 23:30 on 31 January in New York, already 1 February in UTC.
    const QDateTime beforeNewYorkMidnight(QDate(2025, 2, 1), QTime(4, 30), QTimeZone::utc());
    // A stamp taken from the UTC date would read 20250201 here.
    EXPECT_EQ(next("QDV", {}, beforeNewYorkMidnight, kNewYork), "QDV-20250131-001");
    // 00:30 on 1 February in New York.
    const QDateTime afterNewYorkMidnight(QDate(2025, 2, 1), QTime(5, 30), QTimeZone::utc());
    EXPECT_EQ(next("QDV", {}, afterNewYorkMidnight, kNewYork), "QDV-20250201-001");
    // 00:30 on 1 February in Tokyo while the UTC date is still 31 January.
    const QDateTime afterTokyoMidnight(QDate(2025, 1, 31), QTime(15, 30), QTimeZone::utc());
    // The opposite direction: Tokyo is nine hours ahead, so the UTC date would give 20250131, a
    // day too early.
    EXPECT_EQ(next("QDV", {}, afterTokyoMidnight, tokyo), "QDV-20250201-001");
    // Yesterday's counters do not carry over to the new day.
    EXPECT_EQ(next("QDV", {"QDV-20250131-004"}, afterTokyoMidnight, tokyo), "QDV-20250201-001");
}

TEST(OrderNumberGenerator, DateStampIsWrittenInTheGivenCalendar)
{
    // The helper next always passes the Gregorian calendar, so this test calls the generator
    // directly.
    const QCalendar julian(QCalendar::System::Julian);
    if (!julian.isValid())
        GTEST_SKIP() << "Julian calendar not built into Qt";
    // 31 January 2025 (Gregorian) is 18 January 2025 in the Julian calendar.
    const QString number = OrderNumberGenerator::nextOrderNumber(
        QStringLiteral("QDV"), janThirtyFirst(), {}, julian, kNewYork);
    // The Julian calendar runs 13 days behind in this century, and 31 less 13 is 18.
    EXPECT_EQ(number.toStdString(), "QDV-20250118-001");
}
