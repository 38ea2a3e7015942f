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
        EXPECT_EQ(localizedNumberText(Decimal(-12345678)), QLocale().toString(-12345678)) << name;
        EXPECT_EQ(localizedNumberText(Decimal(1234)), QLocale().toString(1234)) << name;
        EXPECT_EQ(localizedNumberText(Decimal::fromScaled(5, 1)), QLocale().toString(0.5)) << name;
    }
    // Longer than Qt's integers: the locale's grouping goes on.
    LocaleSwitch::set("hi_IN");
    EXPECT_EQ(localizedNumberText(*Decimal::fromCanonicalText("12345678901234567890123")),
              "12,34,56,78,90,12,34,56,78,90,123");
    // Where grouping starts at five digits, Qt 6.4 leaves a one-digit leading group
    // joined to the next ("1234.567"); every group but the last has three digits.
    LocaleSwitch::set("es_ES");
    EXPECT_EQ(localizedNumberText(Decimal(-1234567)), "-1.234.567");
    EXPECT_EQ(localizedNumberText(Decimal::fromScaled(12345, 1)), "1234,5");
    LocaleSwitch::set("pl_PL");
    EXPECT_EQ(localizedNumberText(Decimal(1234567)), "1\u00A0234\u00A0567");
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
            // The short form reads back as the value it shows (rounded to four places).
            const QString shortForm = localizedShortNumberText(number);
            EXPECT_EQ(readLeadingLocalizedNumber(shortForm).value, number.rounded(4, Decimal::RoundingMode::plain))
                << visible(shortForm) << " in " << where;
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
        // A decimal point in a whole number is refused whatever follows it: "1,000" in
        // German is one to the locale, a thousand to whoever typed it.
        {"en_US", "22.0", std::nullopt},
        {"de_DE", "1,000", std::nullopt},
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

// A number read for a use that keeps 15 digits within a million either way is taken
// whole or refused with what the use takes: never kept as a rounded other.
TEST(LocalizedNumbers, ABoundedNumberIsTakenExactlyOrRefusedWithTheLargestItTakes)
{
    const LocaleSwitch restore;
    const NumberBounds bounds{15, Decimal(1000000)};
    const char* tooLarge = "Enter a number from -1,000,000 to 1,000,000";
    const char* tooLong = "Use at most 15 significant digits: more cannot be kept exactly";
    const struct {
        const char* locale;
        const char* typed;
        const char* value;   // canonical; none when refused
        const char* refusal; // when refused
    } cases[] = {
        {"en_US", "123456789012345678901234567890123", nullptr, tooLarge},
        {"en_US", "-123456789012345678901234567890123", nullptr, tooLarge},
        {"en_US", "1,000,000", "1000000", nullptr},
        {"en_US", "-1000000 pt", "-1000000", nullptr},
        {"en_US", "1000000.0001", nullptr, tooLarge},
        {"en_US", "123456789.012345", nullptr, tooLarge},
        // Leading zeros and zeros ending the fraction count for nothing.
        {"en_US", "0.000123456789012345", "0.000123456789012345", nullptr},
        {"en_US", "999999.999999999", "999999.999999999", nullptr},
        {"en_US", "12.5000000000000000000", "12.5", nullptr},
        {"en_US", "0.1234567890123456", nullptr, tooLong},
        {"en_US", "100000.0000000001", nullptr, tooLong},
        // More digits than the decimal holds: rounded they would read as 1.
        {"en_US", "1.000000000000000000000000000000000000001", nullptr, tooLong},
        {"en_US", "1,5", nullptr, "Use a point for decimals: 1.5"},
        {"de_DE", "1.000.000,5", nullptr, "Enter a number from -1.000.000 to 1.000.000"},
        {"de_DE", "0,0208", "0.0208", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        LocaleSwitch::set(c.locale);
        const NumberReading reading = readLeadingLocalizedNumber(QString::fromUtf8(c.typed), bounds);
        EXPECT_EQ(reading.value, c.value ? Decimal::fromCanonicalText(c.value) : std::nullopt);
        EXPECT_EQ(reading.refusal, c.value ? QString() : QString::fromUtf8(c.refusal));
    }
}

// A whole text read for a use is held to its bounds as a leading number is; a use that
// takes nothing below zero names 0 as the least, and refuses less.
TEST(LocalizedNumbers, AWholeTextIsHeldToItsBoundsAndToALeastOtherThanTheNegativeLargest)
{
    const LocaleSwitch restore;
    const NumberBounds either{15, Decimal(1000)};
    const NumberBounds fromZero{15, Decimal(1000), Decimal(0)};
    const struct {
        const char* locale;
        const NumberBounds* bounds;
        const char* typed;
        const char* value;   // canonical; none when refused
        const char* refusal; // when refused
    } cases[] = {
        {"en_US", &either, "-1,000", "-1000", nullptr},
        {"en_US", &either, "1000.0001", nullptr, "Enter a number from -1,000 to 1,000"},
        {"en_US", &either, "-1000.0001", nullptr, "Enter a number from -1,000 to 1,000"},
        {"en_US", &either, "12.3456789012345", "12.3456789012345", nullptr},
        {"en_US", &either, "12.34567890123456", nullptr,
         "Use at most 15 significant digits: more cannot be kept exactly"},
        {"en_US", &either, "12 %", nullptr, "Enter a number like 1,234.56"}, // the whole text, not its start
        {"en_US", &fromZero, "0", "0", nullptr},
        {"en_US", &fromZero, "-0", "0", nullptr},
        {"en_US", &fromZero, "1000", "1000", nullptr},
        {"en_US", &fromZero, "-0.5", nullptr, "Enter a number from 0 to 1,000"},
        {"en_US", &fromZero, "1001", nullptr, "Enter a number from 0 to 1,000"},
        {"de_DE", &fromZero, "1.000,5", nullptr, "Enter a number from 0 to 1.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        LocaleSwitch::set(c.locale);
        const NumberReading reading = readLocalizedNumber(QString::fromUtf8(c.typed), *c.bounds);
        EXPECT_EQ(reading.value, c.value ? Decimal::fromCanonicalText(c.value) : std::nullopt);
        EXPECT_EQ(reading.refusal, c.value ? QString() : QString::fromUtf8(c.refusal));
    }
}

// A quantity is taken up to the largest the stock steppers take, and only while it is
// worth less than an amount may be at its unit cost; the cost is refused for a quantity
// the same way. Either way of zero.
TEST(LocalizedNumbers, AQuantityIsBoundedAndWorthLessThanTheLargestAmount)
{
    const LocaleSwitch restore;
    const char* beyond = "The quantity is too large: enter at most 100,000";
    const char* worth = "The quantity is too large: at $10,000,000.00 a unit it comes to $1,000,000,000,000.00 or more";
    const struct {
        const char* locale;
        const char* typed;
        const char* unitCost;
        const char* value;   // canonical; none when refused
        const char* refusal; // when refused
    } cases[] = {
        {"en_US", "100,000", "0", "100000", nullptr},
        {"en_US", "-100,000", "0", "-100000", nullptr},
        {"en_US", "100000.0001", "0", nullptr, beyond},
        {"en_US", "-100001", "0", nullptr, beyond},
        {"en_US", "123456789012345678901234567890123", "0", nullptr, beyond},
        {"en_US", "99999.9999", "10000000", "99999.9999", nullptr},
        {"en_US", "100000", "10000000", nullptr, worth},
        {"en_US", "-100000", "-10000000", nullptr, worth},
        {"en_US", "1", "999999999999.99", "1", nullptr},
        {"en_US", "1.5", "999999999999.99", nullptr,
         "The quantity is too large: at $999,999,999,999.99 a unit it comes to $1,000,000,000,000.00 or more"},
        {"en_US", "1,5", "0", nullptr, "Use a point for decimals: 1.5"},
        {"de_DE", "100.000,5", "0", nullptr, "The quantity is too large: enter at most 100.000"},
        {"de_DE", "2,5", "1", "2.5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed + " at " + c.unitCost);
        LocaleSwitch::set(c.locale);
        const NumberReading reading =
            readLocalizedQuantity(QString::fromUtf8(c.typed), *Decimal::fromCanonicalText(c.unitCost));
        EXPECT_EQ(reading.value, c.value ? Decimal::fromCanonicalText(c.value) : std::nullopt);
        EXPECT_EQ(reading.refusal, c.value ? QString() : QString::fromUtf8(c.refusal));
    }

    LocaleSwitch::set("en_US");
    const Decimal largest = *Decimal::fromCanonicalText("999999999999.99");
    EXPECT_EQ(unitCostRefusal(largest, Decimal(1)), QString());
    EXPECT_EQ(unitCostRefusal(largest, Decimal(-2)),
              "The amount is too large: for 2 units it comes to $1,000,000,000,000.00 or more");
    EXPECT_EQ(unitCostRefusal(largest, Decimal(0)), QString());
    // Stepped counts stop where the next would be worth the bound.
    EXPECT_EQ(largestWholeQuantityAt(Decimal(0), 10000), 10000);
    EXPECT_EQ(largestWholeQuantityAt(largest, 10000), 1);
    EXPECT_EQ(largestWholeQuantityAt(Decimal(100000000), 10000), 9999);
    EXPECT_EQ(largestWholeQuantityAt(*Decimal::fromCanonicalText("0.03"), 10000), 10000);
    EXPECT_EQ(largestWholeQuantityAt(*Decimal::fromCanonicalText("-250000000"), 10000), 3999);
    // Added to a stock: the quantity itself, then the stock it makes.
    EXPECT_EQ(addedQuantityRefusal(Decimal(99995), Decimal(5), Decimal(1)), QString());
    EXPECT_EQ(addedQuantityRefusal(Decimal(99995), Decimal(10), Decimal(1)),
              "The quantity is too large: with 99,995 on hand it makes 100,005, and a stock stays within 100,000");
    EXPECT_EQ(addedQuantityRefusal(Decimal(60000), Decimal(40000), Decimal(10000000)),
              "The quantity is too large: with 60,000 on hand, at $10,000,000.00 a unit, the stock comes to "
              "$1,000,000,000,000.00 or more");
    EXPECT_EQ(addedQuantityRefusal(Decimal(0), Decimal(100001), Decimal(0)), beyond);
}

// ---- What the owner types, locale by locale ----

namespace {

enum class Reader { number, amount, leading, whole };

// A text typed into a field of each kind: the value it reads as, or the message that
// refuses it (exactly).
struct TypedCase {
    const char* locale;
    Reader reader;
    const char* text;
    const char* value;             // canonical text; none when refused
    const char* refusal = nullptr; // when refused
};

void PrintTo(const TypedCase& c, std::ostream* os)
{
    static constexpr const char* readers[] = {"number", "amount", "leading", "whole"};
    *os << c.locale << " " << readers[int(c.reader)] << " " << visible(QString::fromUtf8(c.text));
}

NumberReading readAs(Reader reader, const QString& text)
{
    switch (reader) {
    case Reader::number:
        return readLocalizedNumber(text);
    case Reader::amount:
        return readLocalizedCurrency(text);
    case Reader::leading:
        return readLeadingLocalizedNumber(text);
    case Reader::whole:
        break;
    }
    const WholeNumberReading whole = readLocalizedInteger(text);
    return {whole.value ? std::optional<Decimal>(Decimal(*whole.value)) : std::nullopt, whole.refusal};
}

constexpr Reader N = Reader::number;
constexpr Reader A = Reader::amount;
constexpr Reader L = Reader::leading;
constexpr Reader W = Reader::whole;

} // namespace

class TypedInLocale : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedInLocale, ReadsAsMeantOrSaysHowToWriteIt)
{
    const TypedCase& c = GetParam();
    const LocaleSwitch restore;
    LocaleSwitch::set(c.locale);
    const NumberReading reading = readAs(c.reader, QString::fromUtf8(c.text));
    if (c.value) {
        EXPECT_EQ(reading.value, Decimal::fromCanonicalText(c.value));
        EXPECT_EQ(reading.refusal, QString());
    } else {
        EXPECT_EQ(reading.value, std::nullopt);
        EXPECT_EQ(visible(reading.refusal), visible(QString::fromUtf8(c.refusal)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    UnitedStatesAndBritishEnglish, TypedInLocale,
    ::testing::Values(
        TypedCase{"en_US", N, "1,234.5", "1234.5"}, TypedCase{"en_US", N, "1 234.5", "1234.5"},
        TypedCase{"en_US", N, "4,500", "4500"}, TypedCase{"en_US", A, "$1,234.50", "1234.5"},
        TypedCase{"en_US", A, "1,234.50 $", "1234.5"}, TypedCase{"en_US", A, "-$4.50", "-4.5"},
        TypedCase{"en_US", N, "4,50", nullptr, "Use a point for decimals: 4.50"},
        TypedCase{"en_US", A, "$4,50", nullptr, "Use a point for decimals: 4.50"},
        TypedCase{"en_US", N, "1.234,56", nullptr, "Use a point for decimals: 1,234.56"},
        TypedCase{"en_US", N, "1.2.3", nullptr, "Enter a number like 1,234.56"},
        TypedCase{"en_US", N, "4 50", nullptr, "Enter a number like 1,234.56"},
        TypedCase{"en_US", N, "1,23,456", nullptr, "Write it as 123,456"},
        TypedCase{"en_US", A, "4,50 \u20AC", nullptr, "Amounts here are in US dollars, not \u20AC: enter one like $1,234.56"},
        TypedCase{"en_US", A, "12.50 \u20AC", nullptr, "Amounts here are in US dollars, not \u20AC: enter one like $1,234.56"},
        TypedCase{"en_US", A, "\u00A33", nullptr, "Amounts here are in US dollars, not \u00A3: enter one like $1,234.56"},
        TypedCase{"en_US", A, "CA$5", nullptr, "Amounts here are in US dollars, not CA$: enter one like $1,234.56"},
        TypedCase{"en_US", A, "12 eur", nullptr, "Amounts here are in US dollars, not eur: enter one like $1,234.56"},
        TypedCase{"en_US", A, "12 usd", "12"}, TypedCase{"en_US", A, "12 abc", nullptr, "Enter an amount like $1,234.56"},
        TypedCase{"en_US", N, "", nullptr, "Enter a number like 1,234.56"},
        TypedCase{"en_US", L, "12abc", "12"}, TypedCase{"en_US", L, " 7.5 % ", "7.5"},
        TypedCase{"en_US", L, "4,50kg", nullptr, "Use a point for decimals: 4.50"},
        TypedCase{"en_US", L, "1e3", nullptr, "Enter a number like 1,234.56"},
        TypedCase{"en_US", L, "abc", nullptr, "Enter a number like 1,234.56"},
        TypedCase{"en_US", W, "1,000", "1000"},
        TypedCase{"en_US", W, "2.5", nullptr, "Enter a whole number like 1,234"},
        TypedCase{"en_US", W, "99999999999999999999", nullptr, "The number is too large."},
        TypedCase{"en_GB", A, "US$1,234.50", "1234.5"}, TypedCase{"en_GB", A, "$4.50", "4.5"},
        TypedCase{"en_GB", N, "4,50", nullptr, "Use a point for decimals: 4.50"}));

INSTANTIATE_TEST_SUITE_P(
    IndianEnglishAndHindi, TypedInLocale,
    ::testing::Values(
        TypedCase{"en_IN", N, "12,34,567.5", "1234567.5"}, TypedCase{"en_IN", N, "1,234", "1234"},
        TypedCase{"en_IN", A, "$12,34,567.50", "1234567.5"}, TypedCase{"en_IN", A, "12,345.00 $", "12345"},
        TypedCase{"en_IN", N, "1,234,567", nullptr, "Write it as 12,34,567"},
        TypedCase{"en_IN", A, "$1,234,567.00", nullptr, "Write it as 12,34,567.00"},
        TypedCase{"en_IN", N, "4,50", nullptr, "Use a point for decimals: 4.50"},
        TypedCase{"hi_IN", N, "1,23,456", "123456"}, TypedCase{"hi_IN", A, "$1,23,456.78", "123456.78"},
        TypedCase{"hi_IN", N, "123,456", nullptr, "Write it as 1,23,456"},
        TypedCase{"hi_IN", W, "10,00,000", "1000000"}));

INSTANTIATE_TEST_SUITE_P(
    GermanSwissAndDutch, TypedInLocale,
    ::testing::Values(
        TypedCase{"de_DE", N, "1.234,5", "1234.5"}, TypedCase{"de_DE", N, "4,50", "4.5"},
        TypedCase{"de_DE", N, "4.500", "4500"}, TypedCase{"de_DE", A, "4,50 $", "4.5"},
        TypedCase{"de_DE", A, "$4,50", "4.5"}, TypedCase{"de_DE", A, "1.234,50\u00A0$", "1234.5"},
        TypedCase{"de_DE", L, "12,5", "12.5"},
        TypedCase{"de_DE", N, "4.50", nullptr, "Use a comma for decimals: 4,50"},
        TypedCase{"de_DE", A, "4.50", nullptr, "Use a comma for decimals: 4,50"},
        TypedCase{"de_DE", A, "$12.50", nullptr, "Use a comma for decimals: 12,50"},
        TypedCase{"de_DE", A, "12,50 \u20AC", nullptr, "Amounts here are in US dollars, not \u20AC: enter one like 1.234,56\u00A0$"},
        TypedCase{"de_DE", N, "1,234.56", nullptr, "Use a comma for decimals: 1.234,56"},
        TypedCase{"de_DE", L, "12.5 Stück", nullptr, "Use a comma for decimals: 12,5"},
        TypedCase{"de_DE", N, "1.2.3", nullptr, "Enter a number like 1.234,56"},
        TypedCase{"de_DE", W, "1,000", nullptr, "Enter a whole number like 1.234"},
        TypedCase{"de_CH", N, "1\u2019234.5", "1234.5"}, TypedCase{"de_CH", N, "1'234.5", "1234.5"},
        TypedCase{"de_CH", A, "$\u00A01\u2019234.50", "1234.5"}, TypedCase{"de_CH", A, "1'234.50 $", "1234.5"},
        TypedCase{"de_CH", N, "4,50", nullptr, "Use a point for decimals: 4.50"},
        TypedCase{"de_CH", N, "12,000", nullptr, "This could be 12 or 12\u2019000: type it as one of them."},
        TypedCase{"de_CH", N, "12\u201934.5", nullptr, "Enter a number like 1\u2019234.56"},
        TypedCase{"nl_NL", A, "US$\u00A01.234,50", "1234.5"}, TypedCase{"nl_NL", A, "US$ -4,50", "-4.5"},
        TypedCase{"nl_NL", A, "4,50 $", "4.5"},
        TypedCase{"nl_NL", A, "US$ 4.50", nullptr, "Use a comma for decimals: 4,50"}));

INSTANTIATE_TEST_SUITE_P(
    FrenchSpanishItalianPortuguese, TypedInLocale,
    ::testing::Values(
        TypedCase{"fr_FR", N, "1\u202F234,5", "1234.5"}, TypedCase{"fr_FR", N, "1 234,5", "1234.5"},
        TypedCase{"fr_FR", A, "1\u202F234,50\u00A0$US", "1234.5"}, TypedCase{"fr_FR", A, "$US 4,50", "4.5"},
        TypedCase{"fr_FR", A, "4,50 $", "4.5"},
        TypedCase{"fr_FR", N, "4.50", nullptr, "Use a comma for decimals: 4,50"},
        TypedCase{"fr_FR", N, "1 234.5", nullptr, "Use a comma for decimals: 1\u202F234,5"},
        TypedCase{"fr_FR", N, "12 34", nullptr, "Enter a number like 1\u202F234,56"},
        // A point is neither the decimal point nor a group mark here: where three digits
        // follow it, it may have been either.
        TypedCase{"fr_FR", N, "12.000", nullptr, "This could be 12 or 12\u202F000: type it as one of them."},
        TypedCase{"fr_FR", N, "-1.500", nullptr, "This could be -1,5 or -1\u202F500: type it as one of them."},
        TypedCase{"fr_FR", A, "12.000", nullptr,
                  "This could be 12,00\u00A0$US or 12\u202F000,00\u00A0$US: type it as one of them."},
        TypedCase{"fr_FR", L, "1.500 m", nullptr, "This could be 1,5 or 1\u202F500: type it as one of them."},
        TypedCase{"fr_FR", N, "1.234.567", nullptr, "Write it as 1\u202F234\u202F567"},
        TypedCase{"fr_FR", W, "12.000", nullptr, "Enter a whole number like 1\u202F234"},
        TypedCase{"fr_CH", A, "12.50\u00A0$US", "12.5"}, TypedCase{"fr_CH", N, "12,5", "12.5"},
        TypedCase{"fr_CH", N, "4.50", nullptr, "Use a comma for decimals: 4,50"},
        TypedCase{"es_ES", N, "1.234,5", "1234.5"}, TypedCase{"es_ES", N, "1234,5", "1234.5"},
        TypedCase{"es_ES", N, "1.234.567", "1234567"}, TypedCase{"es_ES", A, "1.234,50\u00A0US$", "1234.5"},
        TypedCase{"es_ES", N, "1234.567", nullptr, "Write it as 1.234.567"},
        TypedCase{"es_ES", N, "1.5", nullptr, "Use a comma for decimals: 1,5"},
        TypedCase{"it_IT", N, "1.234,5", "1234.5"}, TypedCase{"it_IT", A, "1.234,50 USD", "1234.5"},
        TypedCase{"it_IT", A, "USD 4,5", "4.5"},
        TypedCase{"it_IT", A, "4.50 USD", nullptr, "Use a comma for decimals: 4,50"},
        TypedCase{"pt_BR", A, "US$\u00A01.234,50", "1234.5"}, TypedCase{"pt_BR", A, "-US$ 4,50", "-4.5"},
        TypedCase{"pt_BR", N, "4.50", nullptr, "Use a comma for decimals: 4,50"}));

INSTANTIATE_TEST_SUITE_P(
    SwedishPolishJapanese, TypedInLocale,
    ::testing::Values(
        TypedCase{"sv_SE", N, "1\u00A0234,5", "1234.5"}, TypedCase{"sv_SE", N, "\u22124,5", "-4.5"},
        TypedCase{"sv_SE", A, "1\u00A0234,50\u00A0US$", "1234.5"},
        TypedCase{"sv_SE", N, "4.50", nullptr, "Use a comma for decimals: 4,50"},
        TypedCase{"pl_PL", N, "1234,5", "1234.5"}, TypedCase{"pl_PL", N, "12 345,5", "12345.5"},
        TypedCase{"pl_PL", A, "1234,50 USD", "1234.5"},
        TypedCase{"pl_PL", N, "4.50", nullptr, "Use a comma for decimals: 4,50"},
        TypedCase{"ja_JP", N, "1,234.5", "1234.5"}, TypedCase{"ja_JP", A, "$1,234.50", "1234.5"},
        TypedCase{"ja_JP", A, "4,50", nullptr, "Use a point for decimals: 4.50"}));

INSTANTIATE_TEST_SUITE_P(
    ArabicAndPersian, TypedInLocale,
    ::testing::Values(
        TypedCase{"ar_EG", N, "\u0661\u066C\u0662\u0663\u0664\u066B\u0665", "1234.5"},
        TypedCase{"ar_EG", N, "1\u066C234\u066B5", "1234.5"},
        TypedCase{"ar_EG", A, "\u200F\u0661\u0662\u066B\u0665\u0660\u00A0US$", "12.5"},
        TypedCase{"ar_EG", A, "US$ 12\u066B50", "12.5"},
        TypedCase{"ar_EG", N, "4.50", nullptr, "Use \"\u066B\" for decimals: \u0664\u066B\u0665\u0660"},
        TypedCase{"ar_EG", L, "\u0661\u0662 \u0642\u0637\u0639\u0629", "12"},
        TypedCase{"fa_IR", N, "\u06F1\u066C\u06F2\u06F3\u06F4\u066B\u06F5", "1234.5"},
        TypedCase{"fa_IR", A, "\u200E$\u06F1\u06F2\u066B\u06F5\u06F0", "12.5"},
        TypedCase{"fa_IR", N, "4,50", nullptr, "Use \"\u066B\" for decimals: \u06F4\u066B\u06F5\u06F0"}));

// US dollars are dollars however a locale writes them: "$US" (French), "US$" (British
// English, Arabic) and "USD", before or after the number, in every locale.
INSTANTIATE_TEST_SUITE_P(
    DollarsWrittenTheWayOfAnyLocale, TypedInLocale,
    ::testing::Values(
        TypedCase{"en_US", A, "5 $US", "5"}, TypedCase{"en_US", A, "$US5", "5"}, TypedCase{"en_US", A, "US$ 5", "5"},
        TypedCase{"de_DE", A, "5 $US", "5"}, TypedCase{"de_DE", A, "5,50 US$", "5.5"},
        TypedCase{"fr_FR", A, "5 $US", "5"}, TypedCase{"fr_FR", A, "US$5", "5"},
        TypedCase{"de_CH", A, "5 $US", "5"}, TypedCase{"de_CH", A, "$US 5.50", "5.5"},
        TypedCase{"en_IN", A, "5 $US", "5"}, TypedCase{"en_IN", A, "$US 1,00,000", "100000"},
        TypedCase{"ar_EG", A, "5 $US", "5"}));

// An amount stops short of a trillion, either way of zero: every sum of amounts the
// studio shows keeps its digits. Plain numbers have no such bound.
INSTANTIATE_TEST_SUITE_P(
    TheLargestAmount, TypedInLocale,
    ::testing::Values(
        TypedCase{"en_US", A, "$999,999,999,999.99", "999999999999.99"},
        TypedCase{"en_US", A, "-999999999999", "-999999999999"},
        TypedCase{"en_US", A, "$1,000,000,000,000", nullptr, "The amount is too large"},
        TypedCase{"en_US", A, "1000000000000", nullptr, "The amount is too large"},
        TypedCase{"en_US", A, "-$1,000,000,000,000.01", nullptr, "The amount is too large"},
        TypedCase{"en_US", A, "123456789012345678901234567890123", nullptr, "The amount is too large"},
        TypedCase{"de_DE", A, "1.000.000.000.000,00 $", nullptr, "The amount is too large"},
        // Written otherwise than the locale writes it: said to be too large, not shown in
        // a form that would only be refused again.
        TypedCase{"fa_IR", A, "5681000000071,", nullptr, "The amount is too large"},
        TypedCase{"en_US", N, "1,000,000,000,000", "1000000000000"}));

// An amount is read in the form money is shown in and in the form plain numbers are
// typed in. Where the two differ (a point in one is a group mark in the other: English
// in Germany, or Qt and ICU given different locales), a text both read, as different
// amounts, is refused with both readings named, never taken as either; a text only one
// reads is that one's.
TEST(LocalizedNumbers, AnAmountTwoFormsReadAsDifferentAmountsIsRefused)
{
    const LocaleSwitch restore;
    const QLocale german(QStringLiteral("de_DE"));
    const QLocale unitedStates(QStringLiteral("en_US"));
    const struct {
        const char* icu; // amounts shown
        QLocale qt;      // plain numbers
        const char* typed;
        const char* value;   // none when refused
        const char* refusal; // when refused
    } cases[] = {
        {"en_US", german, "12.000", nullptr, "This could be $12.00 or $12,000.00: type it as one of them."},
        {"en_US", german, "$1.500", nullptr, "This could be $1.50 or $1,500.00: type it as one of them."},
        {"en_US", german, "-1,500", nullptr, "This could be -$1,500.00 or -$1.50: type it as one of them."},
        {"en_US", german, "1.234", nullptr, "This could be 1.234 or $1,234.00: type it as one of them."},
        {"en_US", german, "$12,000.00", "12000", nullptr},
        {"en_US", german, "$12.00", "12", nullptr},
        {"en_US", german, "1.249,99", "1249.99", nullptr}, // only the plain form reads it
        {"en_US", german, "12.5", "12.5", nullptr},         // only the money form
        {"de_DE", unitedStates, "12.000", nullptr,
         "This could be 12.000,00\u00A0$ or 12,00\u00A0$: type it as one of them."},
        {"de_DE", unitedStates, "12,00 $", "12", nullptr},
        // One locale whose amounts and numbers are written differently: English in
        // Germany, amounts as in English, plain numbers as in German.
        {"en_DE", QLocale(QStringLiteral("en_DE")), "12.000", nullptr,
         "This could be US$12.00 or US$12,000.00: type it as one of them."},
        {"en_DE", QLocale(QStringLiteral("en_DE")), "12,50", "12.5", nullptr},
        // One locale for both, written alike: one reading, whatever the form.
        {"de_DE", german, "12.000", "12000", nullptr},
        {"en_US", unitedStates, "12.000", "12", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.icu) + " / Qt " + c.qt.name().toStdString() + " " + c.typed);
        LocaleSwitch::set(c.icu, c.qt);
        const NumberReading reading = readLocalizedCurrency(QString::fromUtf8(c.typed));
        if (c.value) {
            EXPECT_EQ(reading.value, Decimal::fromCanonicalText(c.value));
        } else {
            EXPECT_EQ(reading.value, std::nullopt);
            EXPECT_EQ(visible(reading.refusal), visible(QString::fromUtf8(c.refusal)));
        }
    }
}

TEST(LocalizedNumbers, ShortFormIsRoundedToFourPlacesWithoutGrouping)
{
    const LocaleSwitch restore;
    const struct {
        const char* locale;
        const char* value;
        const char* shown;
    } cases[] = {
        {"en_US", "1234.5", "1234.5"},     {"en_US", "0.123456", "0.1235"}, {"en_US", "-0.00004", "0"},
        {"de_DE", "12.5", "12,5"},         {"de_DE", "-2.25", "-2,25"},     {"sv_SE", "-2.25", "\u22122,25"},
        {"ar_EG", "12.5", "\u0661\u0662\u066B\u0665"}, {"en_IN", "1234567", "1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.value);
        LocaleSwitch::set(c.locale);
        EXPECT_EQ(visible(localizedShortNumberText(*Decimal::fromCanonicalText(c.value))),
                  visible(QString::fromUtf8(c.shown)));
    }
}

// Percentages take the locale's percent form, as amounts of money take its currency
// form; without a named locale they read as in United States English. The digits are
// the value's own, never grouped.
TEST(LocalizedNumbers, PercentagesTakeTheLocalesForm)
{
    struct Case {
        const char* icu;
        QLocale qt;
        const char* value;
        const char* text;
    };
    const QLocale us(QStringLiteral("en_US"));
    const QLocale german(QStringLiteral("de_DE"));
    const Case cases[] = {
        {"en_US", us, "70.7", "70.7%"},
        {"en_US", us, "60", "60%"},
        {"en_US", us, "0", "0%"},
        {"en_US", us, "-12.25", "-12.25%"},
        {"en_US", us, "12345.6789", "12345.6789%"},
        {"en_US_POSIX", QLocale::c(), "70.7", "70.7%"}, // LANG unset, "C" and "POSIX"
        {"en_US_POSIX", QLocale::c(), "-0.5", "-0.5%"},
        {"de_DE", german, "70.7", "70,7\u00A0%"},
        {"de_DE", german, "-12.25", "-12,25\u00A0%"},
        {"de_DE", german, "12345", "12345\u00A0%"},
        {"fr_FR", QLocale(QStringLiteral("fr_FR")), "8.25", "8,25\u00A0%"},
        {"tr_TR", QLocale(QStringLiteral("tr_TR")), "8.25", "%8,25"},
    };
    const LocaleSwitch restore;
    for (const Case& c : cases) {
        LocaleSwitch::set(c.icu, c.qt);
        SCOPED_TRACE(std::string(c.icu) + " " + c.value);
        EXPECT_EQ(visible(localizedPercentText(*Decimal::fromCanonicalText(c.value))), visible(QString::fromUtf8(c.text)));
    }
}
