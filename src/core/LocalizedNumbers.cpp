#include "core/LocalizedNumbers.h"

#include "core/LocalizedNumberParts.h"
#include "core/NumberParsing.h"

#include <algorithm>

using namespace LocalizedNumberParts;

namespace {

// The text with its sign taken off the front; whether that sign was a minus.
bool takeSign(QString& text, const LocaleNumberForms& forms)
{
    if (takePrefix(text, forms.minusSigns))
        return true;
    takePrefix(text, forms.plusSigns);
    return false;
}

// Why the number read from `digits` (`value` with its sign, none beyond the decimal
// range) is beyond `bounds`; empty when it is within them.
QString boundsRefusal(const Digits& digits, const std::optional<Decimal>& value, const NumberBounds& bounds)
{
    if (!value || *value < bounds.least() || *value > bounds.largest)
        return QStringLiteral("Enter a number from %1 to %2")
            .arg(localizedNumberText(bounds.least()), localizedNumberText(bounds.largest));
    QString significant = digits.whole + digits.fraction;
    for (qsizetype zeros = 0; zeros < digits.fraction.size() && significant.endsWith(u'0'); ++zeros)
        significant.chop(1);
    const qsizetype leadingZeros = std::find_if(significant.cbegin(), significant.cend(),
                                                [](QChar c) { return c != u'0'; }) - significant.cbegin();
    if (significant.size() - leadingZeros > bounds.significantDigits)
        return QStringLiteral("Use at most %1 significant digits: more cannot be kept exactly")
            .arg(localizedIntegerText(bounds.significantDigits));
    return {};
}

// A whole number has no decimal point at all: "1,000" in German is 1 to the locale but
// a thousand to whoever typed it there by mistake, so it is refused, not read as 1.
NumberReading readSignedPlain(QString text, Kind kind, const NumberBounds* bounds = nullptr)
{
    const LocaleNumberForms& forms = currentForms();
    const bool negative = takeSign(text, forms);
    const std::optional<Digits> digits = readDigits(text, forms.plain);
    if (!digits)
        return refused(refusalFor(text, forms.plain, forms, kind, negative));
    if (kind == Kind::whole && digits->hasPoint)
        return refused(generalRefusal(kind));
    std::optional<Decimal> value = valueOf(*digits);
    if (value && negative)
        value = -*value;
    if (bounds) {
        if (QString refusal = boundsRefusal(*digits, value, *bounds); !refusal.isEmpty())
            return refused(std::move(refusal));
    }
    if (!value)
        return refused(QStringLiteral("The number is too large."));
    return {*value, {}};
}

// How far the number at the start of the text reaches: digits with whatever might
// separate them (so a number with the wrong separators is refused whole, never cut).
qsizetype numberLength(const QString& text, const Separators& separators)
{
    static const QStringList marks = {QStringLiteral("."), QStringLiteral(","), QStringLiteral("'"),
                                      QStringLiteral("\u2019"), QStringLiteral("\u066B"), QStringLiteral("\u066C"),
                                      QStringLiteral(" ")};
    qsizetype i = 0;
    while (i < text.size()) {
        const auto [c, length] = codePointAt(text, i);
        if (isDigit(c)) {
            i += length;
            continue;
        }
        const QStringView rest = QStringView(text).mid(i);
        qsizetype taken = 0;
        for (const QStringList* list : {&marks, &separators.groups})
            for (const QString& mark : *list)
                if (!mark.isEmpty() && rest.startsWith(mark))
                    taken = std::max(taken, mark.size());
        if (!separators.point.isEmpty() && rest.startsWith(separators.point))
            taken = std::max(taken, separators.point.size());
        if (taken == 0)
            break;
        i += taken;
    }
    return i;
}

NumberReading readLeading(const QString& text, const NumberBounds* bounds)
{
    const LocaleNumberForms& forms = currentForms();
    QString rest = normalizedNumberText(text);
    QString sign;
    for (const QStringList* signs : {&forms.minusSigns, &forms.plusSigns}) {
        const auto found = std::find_if(signs->begin(), signs->end(),
                                        [&](const QString& s) { return rest.startsWith(s); });
        if (sign.isEmpty() && found != signs->end()) {
            sign = *found;
            rest = rest.mid(found->size()).trimmed();
        }
    }
    const qsizetype length = numberLength(rest, forms.plain);
    const QString number = rest.left(length).trimmed();
    // An exponent is no part of a typed number, and cutting the number before it
    // would give another value ("1e3" is not 1).
    const QString after = rest.mid(length);
    const bool exponent = after.size() >= 2 && after.front().toLower() == QLatin1Char('e')
        && (after.at(1).isDigit() || ((after.at(1) == u'+' || after.at(1) == u'-') && after.size() >= 3 && after.at(2).isDigit()));
    if (number.isEmpty() || exponent)
        return refused(generalRefusal(Kind::number));
    return readSignedPlain(sign + number, Kind::number, bounds);
}

} // namespace

QString localizedNumberText(const Decimal& value)
{
    const LocaleNumberForms& forms = currentForms();
    QString canonical = value.toString();
    const bool negative = canonical.startsWith(QLatin1Char('-'));
    if (negative)
        canonical.remove(0, 1);
    const qsizetype pointAt = canonical.indexOf(QLatin1Char('.'));
    Digits digits;
    digits.whole = pointAt < 0 ? canonical : canonical.left(pointAt);
    digits.fraction = pointAt < 0 ? QString() : canonical.mid(pointAt + 1);
    return (negative ? forms.locale.negativeSign() : QString()) + written(digits, forms.plain, forms);
}

QString localizedShortNumberText(const Decimal& value)
{
    const LocaleNumberForms& forms = currentForms();
    QString canonical = value.rounded(4, Decimal::RoundingMode::plain).toString();
    const bool negative = canonical.startsWith(QLatin1Char('-'));
    if (negative)
        canonical.remove(0, 1);
    const qsizetype pointAt = canonical.indexOf(QLatin1Char('.'));
    QString text = negative ? forms.locale.negativeSign() : QString();
    text += localizedDigits(pointAt < 0 ? canonical : canonical.left(pointAt), forms.locale);
    if (pointAt >= 0)
        text += forms.plain.shownPoint + localizedDigits(canonical.mid(pointAt + 1), forms.locale);
    return text;
}

NumberReading readLocalizedNumber(const QString& text)
{
    return readSignedPlain(normalizedNumberText(text), Kind::number);
}

NumberReading readLocalizedNumber(const QString& text, const NumberBounds& bounds)
{
    return readSignedPlain(normalizedNumberText(text), Kind::number, &bounds);
}

std::optional<Decimal> parseLocalizedNumber(const QString& text)
{
    return readLocalizedNumber(text).value;
}

NumberReading readLeadingLocalizedNumber(const QString& text)
{
    return readLeading(text, nullptr);
}

NumberReading readLeadingLocalizedNumber(const QString& text, const NumberBounds& bounds)
{
    return readLeading(text, &bounds);
}

QString localizedIntegerText(std::int64_t value)
{
    return localizedNumberText(Decimal(value));
}

WholeNumberReading readLocalizedInteger(const QString& text)
{
    const NumberReading reading = readSignedPlain(normalizedNumberText(text), Kind::whole);
    if (!reading.value)
        return {std::nullopt, reading.refusal};
    // The canonical text of a whole number is its digits, so it reads exactly or not at all.
    if (const std::optional<qint64> whole = parseWholeInt64(reading.value->toString()))
        return {std::int64_t(*whole), {}};
    return {std::nullopt, QStringLiteral("The number is too large.")};
}

std::optional<std::int64_t> parseLocalizedInteger(const QString& text)
{
    return readLocalizedInteger(text).value;
}
