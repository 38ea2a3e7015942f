/*
 * Turns moments into calendar dates of one time zone, and dates back into instants. Each period
 * lookup takes the moment's date in that zone, steps to the first date of the period and of the
 * next one, and has both converted to instants. Because the steps are in dates, not seconds, a day
 * of 23 or 25 hours at a clock change still comes out whole.
 */
#include "core/StudioCalendar.h"

#include "core/CalendarDates.h"

StudioCalendar StudioCalendar::current()
{
    return {QTimeZone::systemTimeZone(), CalendarDates::dateLocale().firstDayOfWeek()};
}

QDate StudioCalendar::dateOf(const QDateTime& moment) const
{
    return moment.toTimeZone(timeZone).date();
}

QDateTime StudioCalendar::startOfDay(const QDate& date) const
{
    return date.startOfDay(timeZone);
}

QDateTime StudioCalendar::middayOf(const QDate& date) const
{
    const QDateTime midday(date, QTime(12, 0), timeZone);
    // A clock change at noon (should a zone ever make one) skips it: twelve hours in.
    return midday.isValid() && midday.time() == QTime(12, 0) ? midday : startOfDay(date).addSecs(12 * 60 * 60);
}

StudioCalendar::Interval StudioCalendar::between(const QDate& first, const QDate& next) const
{
    Interval interval;
    interval.start = startOfDay(first);
    interval.end = startOfDay(next);
    interval.startMs = interval.start.toMSecsSinceEpoch();
    interval.endMs = interval.end.toMSecsSinceEpoch();
    return interval;
}

StudioCalendar::Interval StudioCalendar::dayContaining(const QDateTime& moment) const
{
    const QDate day = dateOf(moment);
    return between(day, day.addDays(1));
}

StudioCalendar::Interval StudioCalendar::weekContaining(const QDateTime& moment) const
{
    const QDate day = dateOf(moment);
    // Adding 7 keeps the remainder from going negative: with weeks starting on Sunday (7), a
    // Wednesday (3) gives (3 - 7 + 7) % 7 = 3 days back.
    const int daysIntoWeek = (day.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
    const QDate first = day.addDays(-daysIntoWeek);
    return between(first, first.addDays(7));
}

StudioCalendar::Interval StudioCalendar::monthContaining(const QDateTime& moment) const
{
    return monthOffsetFrom(moment, 0);
}

StudioCalendar::Interval StudioCalendar::monthOffsetFrom(const QDateTime& moment, int months) const
{
    const QDate day = dateOf(moment);
    // Months are added to the 1st, which every month has, so no day is clipped.
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(months);
    return between(first, first.addMonths(1));
}
