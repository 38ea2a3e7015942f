#include "core/LocalizedNumbers.h"

#include <gtest/gtest.h>

// The test main runs in United States English.

TEST(LocalizedNumbers, NumberTextKeepsEveryDigitWithGrouping)
{
    EXPECT_EQ(localizedNumberText(Decimal::fromScaled(125, 1)), "12.5");
    EXPECT_EQ(localizedNumberText(Decimal(30)), "30");
    EXPECT_EQ(localizedNumberText(Decimal::fromScaled(-12345678, 3)), "-12,345.678");
    EXPECT_EQ(localizedNumberText(Decimal(1000000)), "1,000,000");
}

struct ParseCase {
    const char* text;
    std::optional<const char*> number;   // parseLocalizedNumber
    std::optional<const char*> currency; // parseLocalizedCurrency
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.text;
}


class LocalizedParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LocalizedParsing, ReadsTheLocaleFormatsOnly)
{
    const ParseCase& c = GetParam();
    const auto expected = [](std::optional<const char*> text) {
        return text ? Decimal::fromCanonicalText(*text) : std::nullopt;
    };
    EXPECT_EQ(parseLocalizedNumber(QString::fromUtf8(c.text)), expected(c.number)) << c.text;
    EXPECT_EQ(parseLocalizedCurrency(QString::fromUtf8(c.text)), expected(c.currency)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    LocalizedNumbers, LocalizedParsing,
    ::testing::Values(ParseCase{"12.5", "12.5", "12.5"}, ParseCase{" 1,234.50 ", "1234.5", "1234.5"},
                      ParseCase{"$1,234.50", std::nullopt, "1234.5"}, ParseCase{"-$5.00", std::nullopt, "-5"},
                      ParseCase{"$-5", std::nullopt, "-5"}, ParseCase{"($5.25)", std::nullopt, "-5.25"},
                      ParseCase{"5 USD", std::nullopt, "5"}, ParseCase{"US$7", std::nullopt, "7"},
                      ParseCase{".5", "0.5", "0.5"}, ParseCase{"5.", "5", "5"}, ParseCase{"-0", "0", "0"},
                      ParseCase{"", std::nullopt, std::nullopt}, ParseCase{"$", std::nullopt, std::nullopt},
                      ParseCase{"abc", std::nullopt, std::nullopt}, ParseCase{"1.2.3", std::nullopt, std::nullopt},
                      ParseCase{"12abc", std::nullopt, std::nullopt}, ParseCase{"1$2", std::nullopt, std::nullopt},
                      ParseCase{"--5", std::nullopt, std::nullopt}, ParseCase{"1.5,0", std::nullopt, std::nullopt}));
