#include "core/CalendarDates.h"

#include "support/LocalTimeZone.h"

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
                    EXPECT_EQ(calendar.wholeDaysBetween(from, to), CalendarDates::wholeDaysBetween(from, to));
            }
        });
    }
}
