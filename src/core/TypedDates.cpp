#include "core/TypedDates.h"

#include "core/CalendarDates.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// The short form of the locale: its three numbers in order ('d', 'M', 'y'), the literal
// text before, between and after them, and the pattern itself for the owner's messages.
struct ShortForm {
    QString fields;         // "Mdy" in the United States
    QStringList separators; // one more than there are fields
    QString words;          // "month/day/year"
};

QString withoutFormatMarks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        if (QChar::category(c) != QChar::Other_Format)
            result.append(QString::fromUcs4(&c, 1));
    return result;
}

QString withoutSpaces(const QString& text)
{
    QString result;
    for (const QChar c : text)
        if (!c.isSpace())
            result.append(c);
    return result;
}

// Reads a pattern of QLocale's ("M/d/yy", "dd.MM.yy", "d.MM.yy 'г'."): runs of d, M
// and y are the fields, everything else literal.
ShortForm shortForm(const QString& pattern)
{
    ShortForm form;
    form.separators << QString();
    const auto literal = [&](const QString& text) {
        form.separators.last() += text;
        form.words += text;
    };
    CalendarDates::forEachPatternPart(
        pattern,
        [&](QChar letter, qsizetype count) {
            if (letter != u'd' && letter != u'M' && letter != u'y')
                return literal(QString(count, letter));
            form.fields.append(letter);
            form.separators << QString();
            form.words += letter == u'd' ? QStringLiteral("day")
                : letter == u'M'         ? QStringLiteral("month")
                                         : QStringLiteral("year");
        },
        [&](QStringView, const QString& reads) { literal(reads); });
    for (QString& separator : form.separators)
        separator = withoutFormatMarks(separator);
    form.words = withoutFormatMarks(form.words).trimmed();
    return form;
}

bool isNumericForm(const ShortForm& form)
{
    QString sorted = form.fields;
    std::sort(sorted.begin(), sorted.end());
    return sorted == QStringLiteral("Mdy");
}

// A separator typed between two numbers matches the form's when both are alike but for
// spaces; where the form separates by spaces alone, any spaces do.
bool separatorFits(const QString& typed, const QString& wanted)
{
    return withoutSpaces(typed).compare(withoutSpaces(wanted), Qt::CaseInsensitive) == 0;
}

// Text before the first number or after the last may be left out.
bool edgeFits(const QString& typed, const QString& wanted)
{
    const QString bare = withoutSpaces(typed);
    return bare.isEmpty() || bare.compare(withoutSpaces(wanted), Qt::CaseInsensitive) == 0;
}

// The first year a typed date may have.
constexpr int firstYear = 1900;

DateReading refused(QString message)
{
    return {std::nullopt, std::move(message)};
}

} // namespace

DateReading readShortDate(const QString& text, QDate today)
{
    const ShortForm form = shortForm(CalendarDates::dateLocale().dateFormat(QLocale::ShortFormat));
    const int todayYear = today.isValid() ? today.year() : QDate::currentDate().year();
    // Day and month above 12 say which is which in any order.
    const QString example = CalendarDates::shortDate(QDate(todayYear, 12, 22), QDate(todayYear, 1, 1));
    const QString howTo = isNumericForm(form)
        ? QStringLiteral("enter a date as %1, like %2").arg(form.words, example)
        : QStringLiteral("enter a date like %1").arg(example);
    const auto general = [&] { return refused(howTo.at(0).toUpper() + howTo.mid(1)); };
    if (!isNumericForm(form))
        return general();

    // The numbers (as ASCII digits) and the text around them.
    QStringList numbers;
    QStringList between{QString()};
    for (const char32_t c : withoutFormatMarks(text).toUcs4()) {
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            if (numbers.size() < between.size())
                numbers << QString();
            numbers.last().append(QChar(u'0' + QChar::digitValue(c)));
        } else {
            if (numbers.size() == between.size())
                between << QString();
            between.last().append(QString::fromUcs4(&c, 1));
        }
    }
    if (numbers.size() == between.size())
        between << QString();
    if (numbers.size() != 3 || !edgeFits(between.first(), form.separators.first())
        || !edgeFits(between.last(), form.separators.last()))
        return general();
    for (int i = 1; i < 3; ++i)
        if (!separatorFits(between.at(i), form.separators.at(i)))
            return general();

    std::array<int, 3> dayMonthYear{};
    QString typedYear;
    for (int i = 0; i < 3; ++i) {
        const QString& digits = numbers.at(i);
        const QChar field = form.fields.at(i);
        const bool fits = field == u'y' ? (digits.size() == 2 || digits.size() == 4) : digits.size() <= 2;
        if (!fits)
            return general();
        const int value = digits.toInt();
        if (field == u'd')
            dayMonthYear[0] = value;
        else if (field == u'M')
            dayMonthYear[1] = value;
        else {
            dayMonthYear[2] = digits.size() == 2 ? CalendarDates::yearOfTwoDigits(value, todayYear) : value;
            typedYear = digits;
        }
    }
    const auto [day, month, year] = dayMonthYear;
    if (month < 1 || month > 12)
        return refused(QStringLiteral("There is no month %1: %2").arg(month).arg(howTo));
    // A year before any the business has is a slip ("0027" for 2027), not a date to keep.
    if (year < firstYear)
        return refused(QStringLiteral("The year %1 is before %2: %3").arg(typedYear).arg(firstYear).arg(howTo));
    const QDate date(year, month, day);
    // The sentence is English, so is the month's name in it ("Februar" in an English
    // sentence would read as neither language).
    if (!date.isValid())
        return refused(QStringLiteral("There is no day %1 in %2")
                           .arg(day)
                           .arg(QLocale(QLocale::English, QLocale::UnitedStates)
                                    .toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy"))));
    return {date, {}};
}
