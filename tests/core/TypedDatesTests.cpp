#include "core/TypedDates.h"

#include "core/CalendarDates.h"

#include "support/LocaleSwitch.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QDate today(2026, 12, 15);

struct TypedDate {
    const char* text;
    std::optional<QDate> read;
    const char* refusal = ""; // when nothing is read
};

void expectReadings(const char* locale, std::initializer_list<TypedDate> cases)
{
    for (const TypedDate& c : cases) {
        SCOPED_TRACE(std::string(locale) + " \"" + c.text + "\"");
        const DateReading reading = readShortDate(QString::fromUtf8(c.text), today);
        EXPECT_EQ(reading.value, c.read);
        EXPECT_EQ(reading.refusal, QString::fromUtf8(c.refusal));
    }
}

} // namespace

// The whole text is read in the locale's short form, leading zeros and a four-digit year
// optional; anything else is refused with the form, never read as another date.
TEST(TypedDates, ReadTheLocalesShortFormOrSayHowToWriteIt)
{
    const LocaleSwitch restore;
    const char* usForm = "Enter a date as month/day/year, like 12/22/26";
    const std::initializer_list<TypedDate> unitedStates{
        {"1/8/27", QDate(2027, 1, 8)},
        {"01/08/27", QDate(2027, 1, 8)},
        {"1/8/2027", QDate(2027, 1, 8)},
        {" 3 / 15 / 27 ", QDate(2027, 3, 15)},
        {"12/31/75", QDate(2075, 12, 31)}, // two-digit years: 50 years back to 49 ahead
        {"1/1/76", QDate(1976, 1, 1)},
        {"2/29/28", QDate(2028, 2, 29)},
        {"1/8/1900", QDate(1900, 1, 8)},
        // A year before the business: a slip for 27, said so.
        {"1/8/0027", std::nullopt, "The year 0027 is before 1900: enter a date as month/day/year, like 12/22/26"},
        {"1/8/1899", std::nullopt, "The year 1899 is before 1900: enter a date as month/day/year, like 12/22/26"},
        {"1/8/0000", std::nullopt, "The year 0000 is before 1900: enter a date as month/day/year, like 12/22/26"},
        {"13/45/27", std::nullopt, "There is no month 13: enter a date as month/day/year, like 12/22/26"},
        {"31/2/27", std::nullopt, "There is no month 31: enter a date as month/day/year, like 12/22/26"},
        {"2/31/27", std::nullopt, "There is no day 31 in February 2027"},
        {"2/29/27", std::nullopt, "There is no day 29 in February 2027"},
        {"0/8/27", std::nullopt, "There is no month 0: enter a date as month/day/year, like 12/22/26"},
        {"1/0/27", std::nullopt, "There is no day 0 in January 2027"},
        {"1-8-27", std::nullopt, usForm},
        {"8.1.27", std::nullopt, usForm},
        {"1/8", std::nullopt, usForm},
        {"1/8/227", std::nullopt, usForm},
        {"1/8/7", std::nullopt, usForm},
        {"001/8/27", std::nullopt, usForm},
        {"1/8/27 tomorrow", std::nullopt, usForm},
        {"-1/8/27", std::nullopt, usForm},
        {"Jan 8, 2027", std::nullopt, usForm},
        {"", std::nullopt, usForm},
    };
    for (const char* locale : {"en_US", "C"}) {
        if (QByteArray(locale) == "C")
            LocaleSwitch::set("en_US_POSIX", QLocale::c()); // LANG unset, "C" and "POSIX"
        else
            LocaleSwitch::set(locale);
        expectReadings(locale, unitedStates);
    }

    LocaleSwitch::set("de_DE");
    const char* germanForm = "Enter a date as day.month.year, like 22.12.26";
    expectReadings("de_DE", {
                                {"8.1.27", QDate(2027, 1, 8)},
                                {"08.01.2027", QDate(2027, 1, 8)},
                                {"8. 1. 27", QDate(2027, 1, 8)},
                                {"1/8/27", std::nullopt, germanForm},
                                {"8,1,27", std::nullopt, germanForm},
                                {"31.2.27", std::nullopt, "There is no day 31 in February 2027"},
                                {"8.13.27", std::nullopt, "There is no month 13: enter a date as day.month.year, like 22.12.26"},
                                {"8.1.1899", std::nullopt, "The year 1899 is before 1900: enter a date as day.month.year, like 22.12.26"},
                            });

    // A form that ends in a separator, which may be left out; the year first.
    LocaleSwitch::set("ko_KR");
    expectReadings("ko_KR", {
                                {"27. 1. 8.", QDate(2027, 1, 8)},
                                {"2027. 01. 08", QDate(2027, 1, 8)},
                                {"27. 13. 8.", std::nullopt, "There is no month 13: enter a date as year. month. day., like 26. 12. 22."},
                            });

    // The English sentence names the month in English, whatever the locale's words.
    LocaleSwitch::set("ja_JP");
    expectReadings("ja_JP", {{"2027/2/29", std::nullopt, "There is no day 29 in February 2027"}});
    LocaleSwitch::set("fr_FR");
    expectReadings("fr_FR", {{"30/02/2027", std::nullopt, "There is no day 30 in February 2027"}});
}

// Every locale reads back the dates its fields show: its own digits, its marks (the
// Arabic right-to-left marks, the Bulgarian year's "г."), its order and year length.
TEST(TypedDates, EveryLocaleReadsBackWhatItsFieldsShow)
{
    const LocaleSwitch restore;
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                            QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        LocaleSwitch::set("en_US", locale);
        for (const QDate date : {QDate(2027, 1, 8), QDate(2026, 12, 22), QDate(1999, 7, 4)}) {
            const QString shown = locale.language() == QLocale::C
                ? QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QLocale::ShortFormat)
                : locale.toString(date, QLocale::ShortFormat);
            const DateReading reading = readShortDate(shown, today);
            SCOPED_TRACE(locale.name().toStdString() + " " + shown.toStdString());
            EXPECT_EQ(reading.value, date) << reading.refusal.toStdString();
        }
        // Years the form's two digits would read as others are written with four, and
        // read back as themselves.
        for (const QDate date : {QDate(1927, 1, 8), QDate(2090, 12, 22), QDate(1900, 1, 1)}) {
            const QString shown = CalendarDates::shortDate(date, today);
            SCOPED_TRACE(locale.name().toStdString() + " " + shown.toStdString());
            EXPECT_EQ(readShortDate(shown, today).value, date);
        }
    }
}

// The field shows four digits exactly where two would be read as another year.
TEST(TypedDates, TheShortFormWritesFourDigitsWhereTwoWouldReadAsAnotherYear)
{
    const LocaleSwitch restore;
    struct Case {
        const char* locale;
        QDate date;
        const char* shown;
    };
    for (const Case& c : {Case{"en_US", QDate(2027, 1, 8), "1/8/27"}, Case{"en_US", QDate(1976, 1, 1), "1/1/76"},
                          Case{"en_US", QDate(1975, 12, 31), "12/31/1975"}, Case{"en_US", QDate(2076, 1, 8), "1/8/2076"},
                          Case{"en_US", QDate(1927, 1, 8), "1/8/1927"}, Case{"de_DE", QDate(1927, 1, 8), "08.01.1927"},
                          Case{"de_DE", QDate(2027, 1, 8), "08.01.27"}, Case{"en_GB", QDate(1927, 1, 8), "08/01/1927"}}) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.shown);
        LocaleSwitch::set(c.locale);
        EXPECT_EQ(CalendarDates::shortDate(c.date, today), QString::fromUtf8(c.shown));
    }
}
