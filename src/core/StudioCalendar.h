#pragma once

// The owner's calendar for sorting moments into days, weeks and months: a time zone and
// the day a week starts on. Periods are half-open, from the first instant of the period
// up to (not including) the first instant of the next one, so consecutive periods never
// share a moment: an order placed at midnight on the 1st belongs to the new month only.

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

struct StudioCalendar {
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;

    // The system time zone and the first day of the week of the locale dates are
    // written in (CalendarDates::dateLocale).
    static StudioCalendar current();

    struct Interval {
        QDateTime start;
        QDateTime end; // the next period's start, not part of this one
        qint64 startMs = 0;
        qint64 endMs = 0;

        bool contains(const QDateTime& moment) const { return contains(moment.toMSecsSinceEpoch()); }
        bool contains(qint64 msSinceEpoch) const { return startMs <= msSinceEpoch && msSinceEpoch < endMs; }
    };

    // The calendar day of a moment in this calendar's time zone.
    QDate dateOf(const QDateTime& moment) const;
    // The first instant of a day (the first valid one on a day that skips midnight).
    QDateTime startOfDay(const QDate& date) const;
    // Midday of a day: the instant a day the owner sets (a due date) is kept as, so that
    // it stays the same day on any clock up to eleven hours east or west of this one.
    QDateTime middayOf(const QDate& date) const;

    Interval dayContaining(const QDateTime& moment) const;
    Interval weekContaining(const QDateTime& moment) const;
    Interval monthContaining(const QDateTime& moment) const;
    // The month `months` after the one holding `moment` (negative: before).
    Interval monthOffsetFrom(const QDateTime& moment, int months) const;

private:
    Interval between(const QDate& first, const QDate& next) const;
};
