#include "core/CalendarDates.h"

#include <QLocale>

namespace CalendarDates {

qint64 wholeDaysBetween(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const QDateTime start = from.toLocalTime();
    const QDateTime end = to.toLocalTime();
    qint64 days = start.date().daysTo(end.date());
    // The last day counts only once its time of day has come round again.
    if (days > 0 && start.addDays(days) > end)
        --days;
    else if (days < 0 && start.addDays(days) < end)
        ++days;
    return days;
}

QString abbreviatedDate(const QDateTime& moment)
{
    return QLocale().toString(moment.toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
}

QString abbreviatedDateAndShortTime(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(" at ")
        + locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace CalendarDates
