#pragma once

// Dates as the owner's calendar sees them: local time, the locale's words.

#include <QDateTime>
#include <QString>

namespace CalendarDates {

// Whole days from `from` to `to` in local time: the day component of the calendar
// difference, so a moment less than a full day later counts 0 and one a full day
// later counts 1 even across a daylight-saving change. Negative when `to` is earlier.
qint64 wholeDaysBetween(const QDateTime& from, const QDateTime& to);

// The day of the moment in local time, abbreviated: "Jan 31, 2025" in English.
QString abbreviatedDate(const QDateTime& moment);

// The moment in local time as the abbreviated date and the locale's short time,
// "Mar 5, 2026 at 9:40 AM" in English.
QString abbreviatedDateAndShortTime(const QDateTime& moment);

} // namespace CalendarDates
