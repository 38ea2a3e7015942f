#pragma once

// Order numbers of the form PREFIX-YYYYMMDD-NNN. Nothing keeps a counter: the next
// counter is derived from the numbers that already exist for the same prefix and day.

#include <QCalendar>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

class OrderNumberGenerator {
public:
    // The date stamp is the calendar date of `date` in `timeZone`, in `calendar`.
    // The prefix is cleaned (trimmed, upper case, letters and numbers only) and
    // falls back to "QDV" when nothing usable remains.
    static QString nextOrderNumber(const QString& prefix,
                                   const QDateTime& date,
                                   const QStringList& existingNumbers,
                                   const QCalendar& calendar,
                                   const QTimeZone& timeZone);

    // "PREFIX-YYYYMMDD-": what every number of that prefix and day begins with; only
    // the existing numbers that begin with it count.
    static QString numberBase(const QString& prefix, const QDateTime& date, const QCalendar& calendar,
                              const QTimeZone& timeZone);

private:
    static QString dateStamp(const QDateTime& date, const QCalendar& calendar, const QTimeZone& timeZone);
};
