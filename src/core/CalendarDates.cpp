#include "core/CalendarDates.h"

#include <QLocale>

namespace CalendarDates {

QLocale dateLocale()
{
    const QLocale current;
    if (current.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return current;
}

QString dateText(const QDate& date, const QString& pattern)
{
    return dateLocale().toString(date, pattern);
}

QString shortDate(const QDateTime& moment)
{
    return dateLocale().toString(moment.toLocalTime().date(), QLocale::ShortFormat);
}

QString shortDatePattern()
{
    return dateLocale().dateFormat(QLocale::ShortFormat);
}

// Whole days between two readings of one clock (both local, or both wall-clock
// readings without a zone): the last day counts only once its time of day has come
// round again.
qint64 wholeDaysOnOneClock(const QDateTime& start, const QDateTime& end)
{
    qint64 days = start.date().daysTo(end.date());
    if (days > 0 && start.addDays(days) > end)
        --days;
    else if (days < 0 && start.addDays(days) < end)
        ++days;
    return days;
}

qint64 wholeDaysBetween(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return wholeDaysOnOneClock(from.toLocalTime(), to.toLocalTime());
}

QString abbreviatedDate(const QDateTime& moment)
{
    return dateText(moment.toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
}

QString abbreviatedDateAndShortTime(const QDateTime& moment)
{
    return abbreviatedDate(moment) + QStringLiteral(" at ")
        + dateLocale().toString(moment.toLocalTime().time(), QLocale::ShortFormat);
}

QString longDate(const QDateTime& moment)
{
    return dateText(moment.toLocalTime().date(), QStringLiteral("MMMM d, yyyy"));
}

} // namespace CalendarDates

LocalCalendar::LocalCalendar()
    : m_zone(QTimeZone::systemTimeZone())
{
}

QDateTime LocalCalendar::wallClock(const QDateTime& moment) const
{
    if (!moment.isValid())
        return {};
    // A zone Qt cannot name is left to the C library, slow but right.
    if (!m_zone.isValid()) {
        const QDateTime local = moment.toLocalTime();
        return QDateTime(local.date(), local.time(), Qt::UTC);
    }
    const qint64 offset = m_zone.offsetFromUtc(moment);
    return QDateTime::fromMSecsSinceEpoch(moment.toMSecsSinceEpoch() + offset * 1000, Qt::UTC);
}

qint64 LocalCalendar::wholeDaysBetween(const QDateTime& from, const QDateTime& to) const
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return CalendarDates::wholeDaysOnOneClock(wallClock(from), wallClock(to));
}

