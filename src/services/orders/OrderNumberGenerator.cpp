#include "services/orders/OrderNumberGenerator.h"

#include "core/CharacterClasses.h"

#include <QChar>
#include <QSet>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

const QString kFallbackPrefix = QStringLiteral("QDV");

// Keeps letters and numbers in the Unicode sense. A combining mark stays with the
// letter or number it belongs to, so an accented letter keeps its accent whether it
// is written precomposed or decomposed.
QString cleanedPrefix(const QString& prefix)
{
    const QList<uint> codePoints = prefix.trimmed().toUpper().toUcs4();
    QList<uint> kept;
    kept.reserve(codePoints.size());
    bool previousKept = false;
    for (const uint codePoint : codePoints) {
        const char32_t c = static_cast<char32_t>(codePoint);
        const bool keep = isLetterOrNumber(c) || (previousKept && isMark(c));
        if (keep)
            kept.append(codePoint);
        previousKept = keep;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

// An optional sign followed by one or more ASCII digits and nothing else,
// within the 64-bit signed range.
std::optional<std::int64_t> parseCounter(const QString& text)
{
    qsizetype index = 0;
    bool negative = false;
    if (index < text.size() && (text[index] == u'+' || text[index] == u'-')) {
        negative = text[index] == u'-';
        ++index;
    }
    if (index == text.size())
        return std::nullopt;

    // Accumulate toward the sign so that the most negative value is reachable.
    std::int64_t value = 0;
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    for (; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        const int digit = unit - u'0';
        if (negative) {
            if (value < (min + digit) / 10)
                return std::nullopt;
            value = value * 10 - digit;
        } else {
            if (value > (max - digit) / 10)
                return std::nullopt;
            value = value * 10 + digit;
        }
    }
    return value;
}

// At least three digits, zero-padded after any sign; larger counters in full.
QString formatCounter(std::int64_t counter)
{
    if (counter < 0)
        return QStringLiteral("-") + QString::number(-counter).rightJustified(2, u'0');
    return QString::number(counter).rightJustified(3, u'0');
}

// Adds one to a non-negative integer written as ASCII digits.
QString incrementedDigits(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return QStringLiteral("1") + digits;
}

} // namespace

QString OrderNumberGenerator::dateStamp(const QDateTime& date, const QCalendar& calendar, const QTimeZone& timeZone)
{
    const QDateTime local = timeZone.isValid() ? date.toTimeZone(timeZone) : date.toLocalTime();
    const QCalendar::YearMonthDay parts = calendar.partsFromDate(local.date());
    const int year = parts.year == QCalendar::Unspecified ? 2000 : parts.year;
    const int month = parts.month == QCalendar::Unspecified ? 1 : parts.month;
    const int day = parts.day == QCalendar::Unspecified ? 1 : parts.day;
    return QString::asprintf("%04d%02d%02d", year, month, day);
}

QString OrderNumberGenerator::numberBase(const QString& prefix, const QDateTime& date, const QCalendar& calendar,
                                         const QTimeZone& timeZone)
{
    QString cleaned = cleanedPrefix(prefix);
    if (cleaned.isEmpty())
        cleaned = kFallbackPrefix;
    return cleaned + u'-' + dateStamp(date, calendar, timeZone) + u'-';
}

QString OrderNumberGenerator::nextOrderNumber(const QString& prefix,
                                              const QDateTime& date,
                                              const QStringList& existingNumbers,
                                              const QCalendar& calendar,
                                              const QTimeZone& timeZone)
{
    const QString base = numberBase(prefix, date, calendar, timeZone);

    std::optional<std::int64_t> largest;
    for (const QString& number : existingNumbers) {
        if (!number.startsWith(base, Qt::CaseSensitive))
            continue;
        QString remainder = number;
        remainder.remove(base, Qt::CaseSensitive);
        if (const std::optional<std::int64_t> counter = parseCounter(remainder)) {
            if (!largest || *counter > *largest)
                largest = *counter;
        }
    }

    if (!largest)
        return base + formatCounter(1);
    if (*largest < std::numeric_limits<std::int64_t>::max())
        return base + formatCounter(*largest + 1);

    // The largest 64-bit counter is taken: count on in decimal text beyond the
    // 64-bit range, skipping any such number that already exists.
    const QSet<QString> existing(existingNumbers.cbegin(), existingNumbers.cend());
    QString counter = incrementedDigits(QString::number(std::numeric_limits<std::int64_t>::max()));
    while (existing.contains(base + counter))
        counter = incrementedDigits(counter);
    return base + counter;
}
