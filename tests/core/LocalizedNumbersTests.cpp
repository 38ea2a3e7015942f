#include "core/LocalizedNumbers.h"

#include "support/LocaleSwitch.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <array>
#include <string>
#include <vector>

// The test main runs in United States English.

TEST(LocalizedNumbers, NumberTextKeepsEveryDigitWithGrouping)
{
    EXPECT_EQ(localizedNumberText(Decimal::fromScaled(125, 1)), "12.5");
    EXPECT_EQ(localizedNumberText(Decimal(30)), "30");
    EXPECT_EQ(localizedNumberText(Decimal::fromScaled(-12345678, 3)), "-12,345.678");
    EXPECT_EQ(localizedNumberText(Decimal(1000000)), "1,000,000");
    EXPECT_EQ(localizedNumberText(*Decimal::fromCanonicalText("-12345678901234567890123.25")),
              "-12,345,678,901,234,567,890,123.25");
}

namespace {

// Shows invisible and non-ASCII characters as code points in failure messages.
std::string visible(const QString& text)
{
    std::string result;
    for (QChar c : text) {
        if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            result += char(c.unicode());
        else
            result += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper().toStdString();
    }
    return result;
}

} // namespace

struct ParseCase {
    const char* text;
    std::optional<const char*> number;   // parseLocalizedNumber
    std::optional<const char*> currency; // parseLocalizedCurrency
    const char* locale = nullptr;        // Qt's and ICU's; the test main's when none
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << (c.locale ? c.locale : "en_US") << " " << visible(QString::fromUtf8(c.text));
}

class LocalizedParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LocalizedParsing, ReadsTheLocaleFormatsOnly)
{
    const ParseCase& c = GetParam();
    const LocaleSwitch restore;
    if (c.locale)
        LocaleSwitch::set(c.locale);
    const auto expected = [](std::optional<const char*> text) {
        return text ? Decimal::fromCanonicalText(*text) : std::nullopt;
    };
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(parseLocalizedNumber(text), expected(c.number)) << visible(text);
    EXPECT_EQ(parseLocalizedCurrency(text), expected(c.currency)) << visible(text);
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
                      ParseCase{"--5", std::nullopt, std::nullopt}, ParseCase{"1.5,0", std::nullopt, std::nullopt},
                      // A group of one digit is a mistyped point, not a thousands separator.
                      ParseCase{"12,5", std::nullopt, std::nullopt}, ParseCase{",5", std::nullopt, std::nullopt},
                      ParseCase{"1,,234", std::nullopt, std::nullopt}, ParseCase{"1,234,5.0", std::nullopt, std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    OtherLocales, LocalizedParsing,
    ::testing::Values(
        // French: the symbol after the amount, a no-break space before it; typing 75
        // over the whole text or over the cents.
        ParseCase{"12,50\u00A0$US", std::nullopt, "12.5", "fr_FR"},
        ParseCase{"75", "75", "75", "fr_FR"}, ParseCase{"12,75\u00A0$US", std::nullopt, "12.75", "fr_FR"},
        ParseCase{"-1\u202F234,5", "-1234.5", "-1234.5", "fr_FR"},
        ParseCase{"1 234,5 $US", std::nullopt, "1234.5", "fr_FR"},
        ParseCase{"12,50 \u20AC", std::nullopt, std::nullopt, "fr_FR"},
        ParseCase{"12,50 $US $US", std::nullopt, std::nullopt, "fr_FR"},
        // Swiss French shows amounts with a point but plain numbers with a comma.
        ParseCase{"12.50\u00A0$US", std::nullopt, "12.5", "fr_CH"}, ParseCase{"12,5", "12.5", "12.5", "fr_CH"},
        // Arabic (Egypt): Arabic-Indic digits and separators, bidi and Arabic letter marks.
        ParseCase{"\u200F\u0661\u0662\u066B\u0665\u0660\u00A0US$", std::nullopt, "12.5", "ar_EG"},
        ParseCase{"\u061C-\u200F\u0661\u066C\u0662\u0663\u0664\u066B\u0665\u00A0US$", std::nullopt,
                  "-1234.5", "ar_EG"},
        ParseCase{"\u061C-\u0661\u066C\u0662\u0663\u0664\u066B\u0665", "-1234.5", "-1234.5", "ar_EG"},
        ParseCase{"\u0667\u0665", "75", "75", "ar_EG"},
        // Persian: Extended Arabic-Indic digits, the minus sign U+2212 behind a mark.
        ParseCase{"\u200E\u2212\u200E$\u06F1\u066C\u06F2\u06F3\u06F4\u066B\u06F5\u06F0", std::nullopt,
                  "-1234.5", "fa_IR"},
        ParseCase{"\u06F1\u06F2\u066B\u06F5", "12.5", "12.5", "fa_IR"},
        // Swiss German: the apostrophe groups, typed as shown or from the keyboard;
        // amounts put the sign between symbol and number.
        ParseCase{"1\u2019234.50", "1234.5", "1234.5", "de_CH"}, ParseCase{"1'234.5", "1234.5", "1234.5", "de_CH"},
        ParseCase{"$-1\u2019234.50", std::nullopt, "-1234.5", "de_CH"},
        ParseCase{"1.234\u20195", std::nullopt, std::nullopt, "de_CH"},
        // Western Frisian shows the sign after the amount; elsewhere a trailing sign is
        // no number.
        ParseCase{"US$\u00A01,00-", std::nullopt, "-1", "fy_NL"}, ParseCase{"$5-", std::nullopt, std::nullopt},
        // Spanish groups with the point: "1.5" is no number rather than 15.
        ParseCase{"1.5", std::nullopt, std::nullopt, "es_ES"}, ParseCase{"1.234,5", "1234.5", "1234.5", "es_ES"},
        // English in Germany: amounts shown with a decimal point, plain numbers with a comma.
        ParseCase{"US$12.50", std::nullopt, "12.5", "en_DE"}, ParseCase{"12,5", "12.5", "12.5", "en_DE"},
        // Parentheses around the whole amount; isolates and embeddings are ignored like marks.
        ParseCase{"(1\u202F234,50\u00A0$US)", std::nullopt, "-1234.5", "fr_FR"},
        ParseCase{"\u2067\u200F\u200E-1,234.50\u00A0\u200F$\u2069", std::nullopt, "-1234.5", "he_IL"},
        ParseCase{"\u202B\u0661\u0662\u066B\u0665\u202C", "12.5", "12.5", "ar_EG"},
        // Digits outside the basic plane (Chakma).
        ParseCase{"\U00011137\U00011138.\U0001113B", "12.5", "12.5", "ccp"}));

// ---- Other locales: what the fields show reads back ----

TEST(LocalizedNumbers, NumberTextUsesTheLocaleDigitsAndGroupingAsQtDoes)
{
    const LocaleSwitch restore;
    for (const char* name : {"ar_EG", "fa_IR", "ccp", "de_CH", "fr_FR", "hi_IN", "es_ES"}) {
        LocaleSwitch::set(name);
        EXPECT_EQ(localizedNumberText(Decimal(-1234567)), QLocale().toString(-1234567)) << name;
        EXPECT_EQ(localizedNumberText(Decimal(1234)), QLocale().toString(1234)) << name;
        EXPECT_EQ(localizedNumberText(Decimal::fromScaled(5, 1)), QLocale().toString(0.5)) << name;
    }
    // Longer than Qt's integers: the locale's grouping goes on.
    LocaleSwitch::set("hi_IN");
    EXPECT_EQ(localizedNumberText(*Decimal::fromCanonicalText("12345678901234567890123")),
              "12,34,56,78,90,12,34,56,78,90,123");
}

namespace {

struct SystemLocale {
    std::string icu;
    QLocale qt;
};

// Every locale ICU has data for, and every one Qt knows (under its ICU name).
std::vector<SystemLocale> systemLocales()
{
    std::vector<SystemLocale> locales;
    QSet<QString> seen;
    const auto add = [&](const std::string& icu, const QLocale& qt) {
        const QString key = QString::fromStdString(icu) + u'|' + qt.bcp47Name();
        if (!seen.contains(key)) {
            seen.insert(key);
            locales.push_back({icu, qt});
        }
    };
    for (int32_t i = 0; i < uloc_countAvailable(); ++i)
        add(uloc_getAvailable(i), QLocale(QString::fromLatin1(uloc_getAvailable(i))));
    for (const QLocale& qt : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        std::array<char, ULOC_FULLNAME_CAPACITY> icu{};
        UErrorCode status = U_ZERO_ERROR;
        uloc_forLanguageTag(qt.bcp47Name().toLatin1().constData(), icu.data(), int32_t(icu.size()), nullptr, &status);
        if (U_SUCCESS(status))
            add(icu.data(), qt);
    }
    return locales;
}

} // namespace

TEST(LocalizedNumbers, EveryLocaleReadsBackWhatItsFieldsShow)
{
    const LocaleSwitch restore;
    const std::vector<SystemLocale> locales = systemLocales();
    const std::string covered = " (" + std::to_string(locales.size()) + " locales covered)";
    const std::vector<Decimal> amounts = {Decimal(0), Decimal::fromScaled(125, 1), Decimal::fromScaled(123456789, 2),
                                          Decimal::fromScaled(-1, 2), Decimal::fromScaled(-12345, 1)};
    const std::vector<Decimal> numbers = {Decimal(0),
                                          Decimal::fromScaled(125, 1),
                                          Decimal::fromScaled(123456789, 2),
                                          Decimal::fromScaled(-1, 2),
                                          Decimal::fromScaled(-12345, 1),
                                          Decimal::fromScaled(-1234567891234, 6),
                                          Decimal(1000000),
                                          *Decimal::fromCanonicalText("-12345678901234567890123.25")};
    for (const SystemLocale& locale : locales) {
        LocaleSwitch::set(locale.icu, locale.qt);
        const std::string where = locale.icu + " / Qt " + locale.qt.bcp47Name().toStdString() + covered;
        for (const Decimal& amount : amounts) {
            const QString shown = amount.currencyString();
            EXPECT_EQ(parseLocalizedCurrency(shown), amount) << visible(shown) << " in " << where;
        }
        for (const Decimal& number : numbers) {
            const QString shown = localizedNumberText(number);
            EXPECT_EQ(parseLocalizedNumber(shown), number) << visible(shown) << " in " << where;
        }
        // Whole numbers typed over an amount, in the locale's digits or in ASCII.
        for (const QString& typed : {localizedNumberText(Decimal(75)), QStringLiteral("75")})
            EXPECT_EQ(parseLocalizedCurrency(typed), Decimal(75)) << visible(typed) << " in " << where;
    }
}

TEST(LocalizedNumbers, WholeNumbersReadInTheLocaleFormatOrNotAtAll)
{
    const LocaleSwitch restore;
    const struct {
        const char* locale;
        const char* typed;
        std::optional<std::int64_t> read;
    } cases[] = {
        {"en_US", "22", 22},
        {"en_US", "1,234", 1234},
        {"en_US", " -3 ", -3},
        {"en_US", "22.0", 22},
        {"en_US", "2.5", std::nullopt},
        {"en_US", "abc", std::nullopt},
        {"en_US", "", std::nullopt},
        {"en_US", "9223372036854775807", INT64_MAX},
        {"en_US", "9223372036854775808", std::nullopt},
        {"en_US", "1e3", std::nullopt},
        {"de_DE", "1.234", 1234},
        {"de_DE", "2,5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        LocaleSwitch::set(c.locale);
        EXPECT_EQ(parseLocalizedInteger(QString::fromUtf8(c.typed)), c.read);
    }
    LocaleSwitch::set("de_DE");
    EXPECT_EQ(localizedIntegerText(12345), "12.345");
    EXPECT_EQ(parseLocalizedInteger(localizedIntegerText(INT64_MIN)), INT64_MIN);
}
