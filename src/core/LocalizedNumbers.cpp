#include "core/LocalizedNumbers.h"

#include "core/NumberParsing.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

bool isSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F);
}

QString withoutSpaces(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!isSpace(c))
            result.append(c);
    }
    return result;
}

// Reads digits with the locale's separators into the C form, then the exact value.
std::optional<Decimal> parseNormalized(QString text, const QLocale& locale)
{
    bool negative = false;
    const QString minus = locale.negativeSign();
    if (text.startsWith(minus) || text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, text.startsWith(minus) ? minus.size() : 1);
    } else if (text.startsWith(locale.positiveSign()) || text.startsWith(QLatin1Char('+'))) {
        text.remove(0, text.startsWith(locale.positiveSign()) ? locale.positiveSign().size() : 1);
    }
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    QString plain;
    plain.reserve(text.size());
    bool seenPoint = false;
    for (qsizetype i = 0; i < text.size();) {
        if (text.mid(i, point.size()) == point) {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            plain.append(QLatin1Char('.'));
            i += point.size();
        } else if (!seenPoint && !group.isEmpty() && text.mid(i, group.size()) == group) {
            i += group.size();
        } else if (text.at(i).isDigit()) {
            plain.append(QChar(u'0' + text.at(i).digitValue()));
            ++i;
        } else {
            return std::nullopt;
        }
    }
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    const std::optional<Decimal> value = parseLeadingDecimal(plain);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

} // namespace

QString localizedNumberText(const Decimal& value)
{
    const QLocale locale;
    QString canonical = value.toString();
    const bool negative = canonical.startsWith(QLatin1Char('-'));
    if (negative)
        canonical.remove(0, 1);
    const qsizetype pointAt = canonical.indexOf(QLatin1Char('.'));
    const QString whole = pointAt < 0 ? canonical : canonical.left(pointAt);
    const QString fraction = pointAt < 0 ? QString() : canonical.mid(pointAt + 1);

    QString grouped;
    const QString group = locale.numberOptions().testFlag(QLocale::OmitGroupSeparator) ? QString()
                                                                                        : locale.groupSeparator();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped.append(group);
        grouped.append(whole.at(i));
    }
    QString text = (negative ? locale.negativeSign() : QString()) + grouped;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text;
}

std::optional<Decimal> parseLocalizedNumber(const QString& text)
{
    const QString compact = withoutSpaces(text);
    if (compact.isEmpty())
        return std::nullopt;
    return parseNormalized(compact, QLocale());
}

std::optional<Decimal> parseLocalizedCurrency(const QString& text)
{
    QString compact = withoutSpaces(text);
    bool parenthesized = false;
    if (compact.startsWith(QLatin1Char('(')) && compact.endsWith(QLatin1Char(')')) && compact.size() > 2) {
        parenthesized = true;
        compact = compact.mid(1, compact.size() - 2);
    }
    // The dollar sign stands before the number (after a leading sign) or after it.
    QString sign;
    const QString minus = QLocale().negativeSign();
    if (compact.startsWith(minus) || compact.startsWith(QLatin1Char('-'))) {
        sign = compact.startsWith(minus) ? minus : QStringLiteral("-");
        compact.remove(0, sign.size());
    }
    for (const QString& symbol : {QStringLiteral("US$"), QStringLiteral("USD"), QStringLiteral("$")}) {
        if (compact.startsWith(symbol, Qt::CaseInsensitive)) {
            compact.remove(0, symbol.size());
            break;
        }
        if (compact.endsWith(symbol, Qt::CaseInsensitive)) {
            compact.chop(symbol.size());
            break;
        }
    }
    if (!sign.isEmpty() && (compact.startsWith(minus) || compact.startsWith(QLatin1Char('-'))))
        return std::nullopt;
    compact.prepend(sign);
    if (compact.isEmpty())
        return std::nullopt;
    std::optional<Decimal> value = parseNormalized(compact, QLocale());
    if (value && parenthesized) {
        if (value->isNegative())
            return std::nullopt;
        value = -*value;
    }
    return value;
}
