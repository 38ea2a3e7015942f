#include "core/CalendarDates.h"
#include "core/StudioCalendar.h"

#include "support/LocalTimeZone.h"
#include "support/LocaleSwitch.h"

#include <gtest/gtest.h>

// The fast local calendar reads instants as the C library's local time does, across
// daylight-saving changes and in zones east and west of Greenwich.
TEST(LocalCalendarTest, AgreesWithLocalTimeAcrossDaylightSaving)
{
    const QList<QDateTime> moments{
        QDateTime(QDate(2026, 3, 7), QTime(23, 30), Qt::UTC),  QDateTime(QDate(2026, 3, 8), QTime(6, 59), Qt::UTC),
        QDateTime(QDate(2026, 3, 8), QTime(7, 1), Qt::UTC),    QDateTime(QDate(2026, 3, 29), QTime(0, 30), Qt::UTC),
        QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC),  QDateTime(QDate(2026, 11, 1), QTime(5, 30), Qt::UTC),
        QDateTime(QDate(2026, 11, 1), QTime(6, 30), Qt::UTC),  QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), Qt::UTC),
    };
    for (const char* zone : {"America/New_York", "Europe/Berlin", "Asia/Kolkata", "UTC"}) {
        inLocalTimeZone(zone, [&] {
            const LocalCalendar calendar;
            for (const QDateTime& from : moments) {
                SCOPED_TRACE(std::string(zone) + " " + from.toString(Qt::ISODate).toStdString());
                EXPECT_EQ(calendar.date(from), from.toLocalTime().date());
                EXPECT_EQ(calendar.wallClock(from).time(), from.toLocalTime().time());
                for (const QDateTime& to : moments)
                    EXPECT_EQ(calendar.daysBetween(from, to), from.toLocalTime().date().daysTo(to.toLocalTime().date()));
            }
        });
    }
    // A zone named reads as that zone, whatever the local one.
    inLocalTimeZone("UTC", [&] {
        for (const char* zone : {"America/New_York", "Asia/Kolkata"}) {
            const LocalCalendar calendar{QTimeZone(zone)};
            for (const QDateTime& moment : moments) {
                const QDateTime there = moment.toTimeZone(QTimeZone(zone));
                EXPECT_EQ(calendar.date(moment), there.date()) << zone;
                EXPECT_EQ(calendar.wallClock(moment).time(), there.time()) << zone;
            }
        }
    });
}

// Where no locale is named (LANG unset, "C" or "POSIX", which is how the program then
// gets its Qt and ICU locales) dates read as in United States English, as amounts of
// money do; a named locale keeps its own forms: the short one, and ICU's patterns for
// the abbreviated ("yMMMd") and long ("yMMMMd") styles in its own order.
TEST(CalendarDatesTest, DatesTakeTheLocalesFormsOrTheUnitedStatesOnesWhereNoneIsNamed)
{
    struct Case {
        const char* name;
        QLocale qt;
        const char* icu;
        const char* shortDate;
        const char* abbreviated;
        const char* withTime;
        const char* longDate;
        const char* monthYear;
        Qt::DayOfWeek firstDay;
    };
    const char* us[] = {"12/22/26", "Dec 22, 2026", "Dec 22, 2026 at 3:40 PM", "December 22, 2026", "December 2026"};
    const Case cases[] = {
        {"LANG unset", QLocale::c(), "en_US_POSIX", us[0], us[1], us[2], us[3], us[4], Qt::Sunday},
        {"C", QLocale(QStringLiteral("C")), "c", us[0], us[1], us[2], us[3], us[4], Qt::Sunday},
        {"POSIX", QLocale(QStringLiteral("POSIX")), "en_US_POSIX", us[0], us[1], us[2], us[3], us[4], Qt::Sunday},
        {"en_US", QLocale(QStringLiteral("en_US")), "en_US", us[0], us[1], us[2], us[3], us[4], Qt::Sunday},
        {"en_GB", QLocale(QStringLiteral("en_GB")), "en_GB", "22/12/2026", "22 Dec 2026", "22 Dec 2026 at 15:40",
         "22 December 2026", "December 2026", Qt::Monday},
        {"de_DE", QLocale(QStringLiteral("de_DE")), "de_DE", "22.12.26", "22. Dez. 2026", "22. Dez. 2026 at 15:40",
         "22. Dezember 2026", "Dezember 2026", Qt::Monday},
        {"ja_JP", QLocale(QStringLiteral("ja_JP")), "ja_JP", "2026/12/22", "2026年12月22日", "2026年12月22日 at 15:40",
         "2026年12月22日", "12月 2026", Qt::Sunday},
    };
    const QDateTime moment(QDate(2026, 12, 22), QTime(15, 40), Qt::UTC);
    const LocaleSwitch restore;
    inLocalTimeZone("UTC", [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            LocaleSwitch::set(c.icu, c.qt);
            EXPECT_EQ(CalendarDates::shortDate(moment), QString::fromUtf8(c.shortDate));
            EXPECT_EQ(CalendarDates::abbreviatedDate(moment), QString::fromUtf8(c.abbreviated));
            EXPECT_EQ(CalendarDates::abbreviatedDateAndShortTime(moment), QString::fromUtf8(c.withTime));
            EXPECT_EQ(CalendarDates::longDate(moment), QString::fromUtf8(c.longDate));
            EXPECT_EQ(CalendarDates::dateText(moment.date(), QStringLiteral("MMMM yyyy")), QString::fromUtf8(c.monthYear));
            EXPECT_EQ(StudioCalendar::current().firstDayOfWeek, c.firstDay);
        }
    });
}
