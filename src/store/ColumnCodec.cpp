/*
 * Converts dates and UUIDs to the text stored in the database and back. Each reader has a quick
 * path for the fixed form its writer produces and leaves other text to Qt's own parser. Date
 * arithmetic runs on milliseconds since 1970 and Julian day numbers, so writing an ordinary date
 * needs no time zone conversion.
 */
#include "store/ColumnCodec.h"

#include <QDate>

#include <array>

namespace {

constexpr std::int64_t msPerDay = 86400000;
// The Julian day number of 1 January 1970, which links QDate's day count to Unix time.
constexpr std::int64_t unixEpochJulianDay = 2440588;

// Fills the field from the right and pads with zeros: 7 in width 2 becomes "07". Digits beyond the
// width are dropped, and the value must not be negative.
void putDigits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

// Does no bounds check of its own: the caller makes sure that at + width lies within the text.
bool readDigits(std::string_view text, size_t at, size_t width, int& value)
{
    value = 0;
    for (size_t i = at; i < at + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

namespace StoreText {

QByteArray dateText(const QDateTime& date)
{
    // An invalid date is stored as the epoch, so it reads back as a valid date.
    if (!date.isValid())
        return QByteArrayLiteral("1970-01-01T00:00:00.000Z");
    const std::int64_t ms = date.toMSecsSinceEpoch();
    std::int64_t days = ms / msPerDay;
    std::int64_t rest = ms % msPerDay;
    // Division rounds towards zero, so times before 1970 need a correction. For -1 ms, day 0 and
    // rest -1 become day -1 and rest 86399999, which is 1969-12-31 at 23:59:59.999.
    if (rest < 0) {
        rest += msPerDay;
        --days;
    }
    const QDate day = QDate::fromJulianDay(unixEpochJulianDay + days);
    // The fixed layout has room for four year digits; other years use Qt's ISO text.
    if (day.year() < 1 || day.year() > 9999)
        return date.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    char text[24];
    putDigits(text, day.year(), 4);
    text[4] = '-';
    putDigits(text + 5, day.month(), 2);
    text[7] = '-';
    putDigits(text + 8, day.day(), 2);
    text[10] = 'T';
    putDigits(text + 11, int(rest / 3600000), 2);
    text[13] = ':';
    putDigits(text + 14, int(rest / 60000 % 60), 2);
    text[16] = ':';
    putDigits(text + 17, int(rest / 1000 % 60), 2);
    text[19] = '.';
    putDigits(text + 20, int(rest % 1000), 3);
    text[23] = 'Z';
    return QByteArray(text, 24);
}

QDateTime dateFromText(std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0;
    // The length test must stay first, since the && chain then protects the index and digit reads
    // after it.
    const bool plain = text.size() == 24 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':'
        && text[16] == ':' && text[19] == '.' && text[23] == 'Z' && readDigits(text, 0, 4, year)
        && readDigits(text, 5, 2, month) && readDigits(text, 8, 2, day) && readDigits(text, 11, 2, hour)
        && readDigits(text, 14, 2, minute) && readDigits(text, 17, 2, second) && readDigits(text, 20, 3, milli);
    const QDate date(year, month, day);
    // Digits in the right places can still name no real day, such as 30 February, so the ranges
    // are checked too.
    if (!plain || !date.isValid() || hour > 23 || minute > 59 || second > 59) {
        return QDateTime::fromString(QString::fromLatin1(text.data(), qsizetype(text.size())), Qt::ISODateWithMs)
            .toUTC();
    }
    // 1970-01-02T00:00:01.500Z gives 1 x 86400000 + 1000 + 500 = 86401500.
    const std::int64_t ms = (date.toJulianDay() - unixEpochJulianDay) * msPerDay
        + ((hour * 60 + minute) * 60 + second) * 1000LL + milli;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QByteArray uuidText(const QUuid& id)
{
    return id.toByteArray(QUuid::WithoutBraces).toUpper();
}

QUuid uuidFromText(std::string_view text)
{
    // Every stored identifier has the form uuidText writes; it is read digit by digit.
    // Anything else goes through QUuid's own reading.
    static constexpr auto digitValues = [] {
        std::array<std::int8_t, 256> values{};
        // -1 marks a character that is no hexadecimal digit.
        values.fill(-1);
        for (int c = 0; c < 10; ++c)
            values[std::size_t('0' + c)] = std::int8_t(c);
        for (int c = 0; c < 6; ++c) {
            values[std::size_t('A' + c)] = std::int8_t(10 + c);
            values[std::size_t('a' + c)] = std::int8_t(10 + c);
        }
        return values;
    }();
    // The position of the first digit of each byte, stepping over the hyphens at 8, 13, 18 and 23.
    static constexpr std::array<std::uint8_t, 16> digitPairs{0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    if (text.size() == 36 && text[8] == '-' && text[13] == '-' && text[18] == '-' && text[23] == '-') {
        char bytes[16];
        int invalid = 0;
        for (std::size_t i = 0; i < 16; ++i) {
            const int high = digitValues[std::uint8_t(text[digitPairs[i]])];
            const int low = digitValues[std::uint8_t(text[digitPairs[i] + 1])];
            // A single -1 makes the sum of these ORs negative for good, so one test after the loop
            // covers all 32 digits.
            invalid |= high | low;
            bytes[i] = char(high << 4 | low);
        }
        if (invalid >= 0)
            return QUuid::fromRfc4122(QByteArrayView(bytes, 16));
    }
    return QUuid::fromString(QLatin1StringView(text.data(), qsizetype(text.size())));
}

} // namespace StoreText
