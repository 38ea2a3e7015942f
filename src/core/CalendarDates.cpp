#include "core/CalendarDates.h"

#include "core/StudioLocale.h"

#include <QLocale>

#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

using DateFormatPointer = std::unique_ptr<UDateFormat, decltype(&udat_close)>;

// ICU's name of a Qt locale, without the subtags the language implies, on the
// Gregorian calendar the rest of the program counts days in.
std::string icuLocaleName(const QLocale& locale)
{
    return StudioLocale::minimalIcuName(locale) + "@calendar=gregorian";
}

// A formatter for the locale's best pattern for `skeleton`, reading instants in UTC.
DateFormatPointer skeletonFormat(const std::string& locale, std::u16string_view skeleton)
{
    DateFormatPointer none(nullptr, &udat_close);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UDateTimePatternGenerator, decltype(&udatpg_close)> generator(
        udatpg_open(locale.c_str(), &status), &udatpg_close);
    if (U_FAILURE(status) || !generator)
        return none;
    std::array<UChar, 128> pattern{};
    const int32_t length = udatpg_getBestPattern(generator.get(), skeleton.data(), int32_t(skeleton.size()),
                                                 pattern.data(), int32_t(pattern.size()), &status);
    if (U_FAILURE(status) || length <= 0)
        return none;
    static const UChar utc[] = u"UTC";
    DateFormatPointer format(
        udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(), utc, -1, pattern.data(), length, &status),
        &udat_close);
    return U_SUCCESS(status) ? std::move(format) : std::move(none);
}

enum class DateStyle { abbreviated, long_ };

// Opening the formatters costs far more than formatting one date, and lists format a
// date per row: each thread keeps the two styles for the locale dates are written in.
UDateFormat* styleFormat(DateStyle style)
{
    struct Cached {
        QLocale locale;
        DateFormatPointer abbreviated{nullptr, &udat_close};
        DateFormatPointer long_{nullptr, &udat_close};
    };
    thread_local std::unique_ptr<Cached> cached;
    const QLocale locale = CalendarDates::dateLocale();
    if (!cached || cached->locale != locale) {
        auto fresh = std::make_unique<Cached>();
        fresh->locale = locale;
        const std::string name = icuLocaleName(locale);
        fresh->abbreviated = skeletonFormat(name, u"yMMMd");
        fresh->long_ = skeletonFormat(name, u"yMMMMd");
        cached = std::move(fresh);
    }
    return style == DateStyle::abbreviated ? cached->abbreviated.get() : cached->long_.get();
}

QString styledDate(QDate day, DateStyle style, const QString& fallbackPattern)
{
    UDateFormat* format = styleFormat(style);
    if (format && day.isValid()) {
        // Noon of the day in UTC, which the formatter reads in UTC.
        const UDate noon = UDate(QDateTime(day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        std::array<UChar, 128> text{};
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = udat_format(format, noon, text.data(), int32_t(text.size()), nullptr, &status);
        if (U_SUCCESS(status) && length > 0)
            return QString::fromUtf16(text.data(), length);
    }
    return CalendarDates::dateText(day, fallbackPattern);
}

} // namespace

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

int yearOfTwoDigits(int twoDigits, int todayYear)
{
    int year = todayYear - todayYear % 100 + twoDigits;
    if (year < todayYear - 50)
        year += 100;
    else if (year > todayYear + 49)
        year -= 100;
    return year;
}

void forEachPatternPart(const QString& pattern, const std::function<void(QChar letter, qsizetype count)>& onField,
                        const std::function<void(QStringView written, const QString& reads)>& onLiteral)
{
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (isLetter(c)) {
            qsizetype end = i + 1;
            while (end < pattern.size() && pattern.at(end) == c)
                ++end;
            onField(c, end - i);
            i = end;
        } else if (c == u'\'') {
            // Up to the next quote that is not one of a pair; an unclosed quote runs to
            // the end.
            qsizetype end = i + 1;
            QString reads;
            while (end < pattern.size()) {
                if (pattern.at(end) == u'\'') {
                    if (end + 1 < pattern.size() && pattern.at(end + 1) == u'\'') {
                        reads.append(u'\'');
                        end += 2;
                        continue;
                    }
                    break;
                }
                reads.append(pattern.at(end++));
            }
            end = std::min(end + 1, pattern.size());
            onLiteral(QStringView(pattern).sliced(i, end - i), reads);
            i = end;
        } else {
            onLiteral(QStringView(pattern).sliced(i, 1), QString(c));
            ++i;
        }
    }
}

namespace {

// The pattern with each year of two digits ("yy") written with four, quoted text left
// as it is.
QString withFourDigitYears(const QString& pattern)
{
    QString result;
    forEachPatternPart(
        pattern,
        [&](QChar letter, qsizetype count) {
            result += letter == u'y' && count == 2 ? QStringLiteral("yyyy") : QString(count, letter);
        },
        [&](QStringView written, const QString&) { result += written; });
    return result;
}

} // namespace

QString shortDate(QDate day, QDate today)
{
    const QLocale locale = dateLocale();
    // A year the two digits would read back as another (1927 as 2027) keeps all four.
    const int year = day.isValid() ? day.year() : 0;
    if (year <= 0 || yearOfTwoDigits(year % 100, today.year()) == year)
        return locale.toString(day, QLocale::ShortFormat);
    return locale.toString(day, withFourDigitYears(locale.dateFormat(QLocale::ShortFormat)));
}

QString shortDate(QDate day)
{
    return shortDate(day, QDate::currentDate());
}

QString shortDate(const QDateTime& moment)
{
    return shortDate(moment.toLocalTime().date());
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

QString abbreviatedDate(QDate day)
{
    return styledDate(day, DateStyle::abbreviated, QStringLiteral("MMM d, yyyy"));
}

QString abbreviatedDate(const QDateTime& moment)
{
    return abbreviatedDate(moment.toLocalTime().date());
}

QString abbreviatedDateAndShortTime(const QDateTime& moment)
{
    return abbreviatedDate(moment) + QStringLiteral(" at ")
        + dateLocale().toString(moment.toLocalTime().time(), QLocale::ShortFormat);
}

QString longDate(QDate day)
{
    return styledDate(day, DateStyle::long_, QStringLiteral("MMMM d, yyyy"));
}

QString longDate(const QDateTime& moment)
{
    return longDate(moment.toLocalTime().date());
}

} // namespace CalendarDates

LocalCalendar::LocalCalendar(const QTimeZone& zone)
    : m_zone(zone)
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

qint64 LocalCalendar::daysBetween(const QDateTime& from, const QDateTime& to) const
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return date(from).daysTo(date(to));
}

