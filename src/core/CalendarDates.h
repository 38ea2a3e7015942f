#pragma once

// Dates as the owner's calendar sees them: local time, the locale's words. Every date
// the owner reads (on screen, in sheets, in exported files) is written here.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <functional>

namespace CalendarDates {

// The locale dates are written in, and whose first day of the week the calendar
// keeps: the current one, or United States English where none is named (LANG unset,
// "C" or "POSIX"), as amounts of money are. The POSIX locale's own "22 Dec 2026"
// beside the tables' "Dec 22, 2026" would give one day two forms.
QLocale dateLocale();

// The date in a pattern of QLocale's ("MMMM yyyy"), with dateLocale()'s words.
QString dateText(const QDate& date, const QString& pattern);

// Walks a date pattern of QLocale's ("M/d/yy", "d.MM.yy 'г'.") from the start: each run
// of one letter (a to z, A to Z) is a field, handed to `onField` as the letter and the
// run's length; every other character and each quoted text is literal, handed to
// `onLiteral` as written and as it reads: without its quotes, '' inside them a quote
// ('' outside any reads as nothing, though QLocale writes a quote for it).
void forEachPatternPart(const QString& pattern, const std::function<void(QChar letter, qsizetype count)>& onField,
                        const std::function<void(QStringView written, const QString& reads)>& onLiteral);

// The moment's local date in the short style, "12/22/26" in United States English; the
// form date fields show and read (TypedDates). Where the form writes the year with two
// digits and those would be read as another year (yearOfTwoDigits, around `today`),
// the year is written with four: "1/8/1927".
QString shortDate(const QDateTime& moment);
QString shortDate(QDate day);
QString shortDate(QDate day, QDate today);

// The year two typed digits stand for: the one ending in them from 50 years before
// `todayYear` to 49 years after it (in 2026: 27 is 2027, 75 is 2075, 76 is 1976).
int yearOfTwoDigits(int twoDigits, int todayYear);

// Whole days from `from` to `to` in local time: the day component of the calendar
// difference, so a moment less than a full day later counts 0 and one a full day
// later counts 1 even across a daylight-saving change. Negative when `to` is earlier.
qint64 wholeDaysBetween(const QDateTime& from, const QDateTime& to);
// The same for two readings of one clock, taken as they are.
qint64 wholeDaysOnOneClock(const QDateTime& start, const QDateTime& end);

// The moment's local date in the abbreviated style: ICU's pattern for the skeleton
// "yMMMd" in dateLocale(), "Mar 5, 2026" in United States English, "5. März 2026" in
// German.
QString abbreviatedDate(const QDateTime& moment);
QString abbreviatedDate(QDate day);

// The moment in local time as the abbreviated date and the locale's short time,
// "Mar 5, 2026 at 9:40 AM" in English.
QString abbreviatedDateAndShortTime(const QDateTime& moment);

// The day of the moment in local time in the long date style: the skeleton "yMMMMd",
// "March 5, 2026" in United States English, "5. März 2026" in German.
QString longDate(const QDateTime& moment);
QString longDate(QDate day);

} // namespace CalendarDates

// Reads many instants on the calendar of one time zone at once, for computations over
// thousands of records. Each conversion through the C library's local time costs
// microseconds when no TZ variable is set (the zone file is looked at every time); this
// looks the zone up once (the system's unless one is named) and applies its offset to
// each instant.
class LocalCalendar {
public:
    explicit LocalCalendar(const QTimeZone& zone = QTimeZone::systemTimeZone());

    // The instant as the zone's wall clock shows it: a date and time without a zone.
    QDateTime wallClock(const QDateTime& moment) const;
    QDate date(const QDateTime& moment) const { return wallClock(moment).date(); }
    // Calendar days from the day of `from` to the day of `to`, whatever the times of
    // day: from 23:30 to midday a week later is 7, as from 00:30 is. Negative when `to`
    // falls on an earlier day; 0 when either moment is invalid.
    qint64 daysBetween(const QDateTime& from, const QDateTime& to) const;

private:
    QTimeZone m_zone;
};

