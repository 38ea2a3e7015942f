/*
 * Turns number text into ASCII digits and back, with the separators handed in by the caller.
 * Reading splits the text at its group marks, checks the group sizes once the whole text is seen,
 * and joins the groups into digits that can be valued or written again. Writing groups the ASCII
 * digits first and changes them to the locale's script piece by piece.
 */
#include "core/LocalizedNumberParts.h"

#include "core/NumberParsing.h"

#include <algorithm>

namespace LocalizedNumberParts {

namespace {

// The whole part with the locale's digits, grouped as the separators group it once it
// is long enough ("1234" but "12.345" in Spain, "12,34,567" in India).
QString groupedWhole(const QString& ascii, const Separators& separators, const LocaleNumberForms& forms)
{
    const int primary = separators.primary;
    if (primary <= 0 || separators.shownGroup.isEmpty() || ascii.size() < primary + forms.minimumGrouping)
        return localizedDigits(ascii, forms.locale);
    QStringList groups;
    qsizetype end = ascii.size();
    // Groups are cut from the right, so only the leftmost may come out short. `secondary` must be
    // above zero, or `end` would stop moving.
    for (qsizetype size = primary; end > 0; size = separators.secondary) {
        const qsizetype start = std::max<qsizetype>(0, end - size);
        groups.prepend(localizedDigits(ascii.mid(start, end - start), forms.locale));
        end = start;
    }
    return groups.join(separators.shownGroup);
}

} // namespace

std::optional<Digits> readDigits(const QString& text, const Separators& separators, bool relaxed)
{
    Digits digits;
    // The last entry collects the digits since the latest mark; it starts empty so that a leading
    // mark can be noticed.
    QStringList groups{QString()};
    QString mark;
    bool seenPoint = false;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, length] = codePointAt(text, i);
        if (isDigit(c)) {
            (seenPoint ? digits.fraction : groups.last()).append(QChar(u'0' + QChar::digitValue(c)));
            i += length;
            continue;
        }
        const QStringView rest = QStringView(text).mid(i);
        if (!separators.point.isEmpty() && rest.startsWith(separators.point)) {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            i += separators.point.size();
            continue;
        }
        // A mark equal to the point is skipped here, so it can only ever mean the point.
        const auto group = std::find_if(separators.groups.begin(), separators.groups.end(),
                                        [&](const QString& g) { return g != separators.point && rest.startsWith(g); });
        // This refuses a mark after the point, an unknown character, a mark with no digit before
        // it (",5" or "1,,234" where the comma groups) and a second kind of mark.
        if (seenPoint || group == separators.groups.end() || groups.last().isEmpty() || (!mark.isEmpty() && mark != *group))
            return std::nullopt;
        mark = *group;
        groups.append(QString());
        i += group->size();
    }
    if (groups.size() > 1) {
        // A trailing mark leaves the last group empty, so "12," fails here too, even when
        // `relaxed`.
        if (separators.primary <= 0 || groups.last().size() != separators.primary)
            return std::nullopt;
        for (qsizetype g = 0; g + 1 < groups.size() && !relaxed; ++g) {
            const qsizetype size = groups.at(g).size();
            if (g == 0 ? size > separators.secondary : size != separators.secondary)
                return std::nullopt;
        }
    }
    digits.whole = groups.join(QString());
    digits.hasPoint = seenPoint;
    // ".5" and "5." both pass; a point alone does not.
    if (digits.whole.isEmpty() && digits.fraction.isEmpty())
        return std::nullopt;
    return digits;
}

std::optional<Decimal> valueOf(const Digits& digits)
{
    // ".5" becomes "0.5", and "5." becomes "5".
    QString canonical = digits.whole.isEmpty() ? QStringLiteral("0") : digits.whole;
    if (!digits.fraction.isEmpty())
        canonical += QLatin1Char('.') + digits.fraction;
    return parseLeadingDecimal(canonical);
}

QString localizedDigits(const QString& ascii, const QLocale& locale)
{
    const QString zeroText = locale.zeroDigit();
    const char32_t zero = zeroText.isEmpty() ? U'0' : codePointAt(zeroText, 0).first;
    if (zero == U'0' || !isDigit(zero) || QChar::digitValue(zero) != 0)
        return ascii;
    QString result;
    result.reserve(ascii.size() * 2);
    for (QChar c : ascii) {
        // Unicode keeps a script's ten digits in a row, so with a zero at U+0660 a "7" becomes
        // U+0667. The input must hold nothing but ASCII digits.
        const char32_t digit = zero + char32_t(c.unicode() - u'0');
        result.append(QString::fromUcs4(&digit, 1));
    }
    return result;
}

QString written(const Digits& digits, const Separators& separators, const LocaleNumberForms& forms)
{
    QString text = groupedWhole(digits.whole.isEmpty() ? QStringLiteral("0") : digits.whole, separators, forms);
    if (!digits.fraction.isEmpty())
        text += separators.shownPoint + localizedDigits(digits.fraction, forms.locale);
    return text;
}

} // namespace LocalizedNumberParts
