// libFuzzer target: numbers shown and typed in seventeen locales. The first byte picks
// the locale. Besides crashes and the sanitizers' findings, it stops on a broken
// promise:
// - what a field shows reads back to the value shown: the plain number, the short
//   form (rounded to four places), the dollar amount (rounded to cents) and the whole
//   number, for a value built from the input;
// - every text typed (built from digits of two scripts, every separator any of the
//   locales uses, signs, symbols and a letter) is either read or refused with a
//   message, never both or neither;
// - a number read from a text means what the text says in the locale: a second,
//   independent reading of the locale's form (its point, its grouping marks and group
//   sizes from the locale table below) gives the same value, so no separator is taken
//   for another ("4.50" is never 450 in German);
// - a form a refusal suggests ("Use a comma for decimals: 4,50") reads in the locale,
//   with the same digits as the text typed.

#include "core/Decimal.h"
#include "core/LocalizedNumbers.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct LocaleForm {
    const char* name;
    int secondaryGroup; // digits in the groups before the last (which has three)
};

// The locales the studio is tried in, with how each groups the digits of a number.
constexpr LocaleForm locales[] = {
    {"en_US", 3}, {"en_GB", 3}, {"en_IN", 2}, {"hi_IN", 2}, {"de_DE", 3}, {"de_CH", 3},
    {"fr_FR", 3}, {"fr_CH", 3}, {"es_ES", 3}, {"it_IT", 3}, {"nl_NL", 3}, {"pt_BR", 3},
    {"sv_SE", 3}, {"pl_PL", 3}, {"ja_JP", 3}, {"ar_EG", 3}, {"fa_IR", 3},
};

std::string utf8(const QString& text)
{
    return text.toStdString();
}

void require(bool condition, const char* promise, const QString& text = QString(), const QString& detail = QString())
{
    if (condition)
        return;
    std::fprintf(stderr, "broken promise in %s: %s [%s] %s\n", QLocale().name().toUtf8().constData(), promise,
                 utf8(text).c_str(), utf8(detail).c_str());
    std::abort();
}

void useLocale(const char* name)
{
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault(name, &status);
}

// Reads bytes off the front of the input.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A value of up to 24 digits with up to 8 of them after the point.
Decimal valueFrom(Input& input)
{
    const std::uint8_t head = input.next();
    const int digitCount = 1 + input.next() % 24;
    std::string digits;
    for (int i = 0; i < digitCount; ++i)
        digits += char('0' + input.next() % 10);
    const int scale = std::min<int>(head % 9, digitCount);
    std::string canonical = (head & 0x80) ? "-" : "";
    canonical += digits.substr(0, digits.size() - scale);
    if (canonical.empty() || canonical == "-")
        canonical += '0';
    if (scale > 0)
        canonical += "." + digits.substr(digits.size() - scale);
    return *Decimal::fromCanonicalText(std::string_view(canonical));
}

void checkRoundTrips(const Decimal& value, std::int64_t whole)
{
    const QString plain = localizedNumberText(value);
    require(readLocalizedNumber(plain).value == value, "plain number reads back", plain);
    const QString shortForm = localizedShortNumberText(value);
    require(readLeadingLocalizedNumber(shortForm).value == value.rounded(4, Decimal::RoundingMode::plain),
            "short form reads back", shortForm);
    // An amount reads back as shown, up to the largest amount a field takes; beyond it, it is
    // refused as too large, never read as another.
    const QString amount = value.currencyString();
    const Decimal shown = value.rounded(2, Decimal::RoundingMode::bankers);
    const NumberReading amountRead = readLocalizedCurrency(amount);
    if ((shown.isNegative() ? -shown : shown) < Decimal(std::int64_t(1'000'000'000'000)))
        require(amountRead.value == shown, "amount reads back", amount);
    else
        require(!amountRead.value && amountRead.refusal == QStringLiteral("The amount is too large"),
                "an amount too large is refused as such", amount);
    const QString wholeText = localizedIntegerText(whole);
    require(readLocalizedInteger(wholeText).value == whole, "whole number reads back", wholeText);
}

// The pieces typed texts are made of.
const QStringList& alphabet()
{
    static const QStringList pieces = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
        QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("\u0664"), QStringLiteral("\u06F5"),
        QStringLiteral("."), QStringLiteral(","), QStringLiteral(" "), QStringLiteral("'"),
        QStringLiteral("\u2019"), QStringLiteral("\u066B"), QStringLiteral("\u066C"), QStringLiteral("\u00A0"),
        QStringLiteral("\u202F"), QStringLiteral("-"), QStringLiteral("\u2212"), QStringLiteral("+"),
        QStringLiteral("$"), QStringLiteral("US$"), QStringLiteral("a"), QStringLiteral("e"),
        QStringLiteral("\u200F"), QStringLiteral("("), QStringLiteral(")"),
    };
    return pieces;
}

QString typedFrom(Input& input)
{
    QString text;
    const int length = input.next() % 24;
    for (int i = 0; i < length && !input.empty(); ++i)
        text += alphabet().at(input.next() % alphabet().size());
    return text;
}

// ---- The independent reading of a plain number in the locale's form ----

bool isDigit(QChar c)
{
    return c.category() == QChar::Number_DecimalDigit;
}

// Spaces of every width are one space; marks and the ends' spaces go.
QString tidy(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c.category() == QChar::Other_Format)
            continue;
        if (c.isSpace()) {
            if (!out.isEmpty() && !out.endsWith(u' '))
                out += u' ';
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

// The value an unsigned number text has with the given point and group mark, worked
// out the simple way: the point splits it; the whole part's groups are separated by one
// mark (the group mark, its keyboard form, or a space), the last of three digits, the
// ones before of the locale's size. None when the text is no such number.
std::optional<Decimal> expectedUnsigned(const QString& text, const QString& point, const QString& shownGroup,
                                        int secondaryGroup)
{
    const QStringList halves = point.isEmpty() ? QStringList{text} : text.split(point);
    if (halves.size() > 2)
        return std::nullopt;
    const QString wholePart = halves.at(0);
    const QString fraction = halves.size() == 2 ? halves.at(1) : QString();
    for (QChar c : fraction)
        if (!isDigit(c))
            return std::nullopt;
    QString group = tidy(shownGroup);
    if (group.isEmpty() && !shownGroup.isEmpty())
        group = QStringLiteral(" ");
    QStringList marks = {group, QStringLiteral(" ")};
    if (group == QStringLiteral("\u2019"))
        marks << QStringLiteral("'");
    QStringList groups{QString()};
    QChar mark;
    for (QChar c : wholePart) {
        if (isDigit(c)) {
            groups.last() += QChar(u'0' + c.digitValue());
        } else if (QString(c) != point && marks.contains(QString(c)) && !groups.last().isEmpty()
                   && (mark.isNull() || mark == c)) {
            mark = c;
            groups << QString();
        } else {
            return std::nullopt;
        }
    }
    if (groups.size() > 1) {
        if (groups.last().size() != 3 || groups.first().size() > secondaryGroup)
            return std::nullopt;
        for (qsizetype i = 1; i + 1 < groups.size(); ++i)
            if (groups.at(i).size() != secondaryGroup)
                return std::nullopt;
    }
    const QString digits = groups.join(QString());
    QString fractionDigits;
    for (QChar c : fraction)
        fractionDigits += QChar(u'0' + c.digitValue());
    if (digits.isEmpty() && fractionDigits.isEmpty())
        return std::nullopt;
    return Decimal::fromCanonicalText((digits.isEmpty() ? QStringLiteral("0") : digits)
                                      + (fractionDigits.isEmpty() ? QString() : QLatin1Char('.') + fractionDigits));
}

// A plain number: an optional sign, then the unsigned number in the locale's form.
std::optional<Decimal> expectedPlainValue(const QString& typed, int secondaryGroup)
{
    const QLocale locale;
    QString text = tidy(typed);
    bool negative = false;
    for (const QString& sign : {tidy(locale.negativeSign()), QStringLiteral("-"), QStringLiteral("\u2212")}) {
        if (!sign.isEmpty() && text.startsWith(sign)) {
            negative = true;
            text = text.mid(sign.size()).trimmed();
            break;
        }
    }
    if (!negative && text.startsWith(u'+'))
        text = text.mid(1).trimmed();
    const std::optional<Decimal> value = expectedUnsigned(text, locale.decimalPoint(), locale.groupSeparator(), secondaryGroup);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

QString icuSymbol(UNumberFormatSymbol symbol)
{
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, uloc_getDefault(), nullptr, &status);
    UChar buffer[32];
    const int32_t length = U_SUCCESS(status) ? unum_getSymbol(format, symbol, buffer, 32, &status) : 0;
    unum_close(format);
    return U_SUCCESS(status) && length > 0 ? QString::fromUtf16(buffer, length) : QString();
}

// The size of an amount: its digits in the locale's plain or monetary form once every
// symbol, sign and parenthesis is taken out.
bool amountFitsTheText(const QString& typed, const Decimal& amount, int secondaryGroup)
{
    const QLocale locale;
    QString text = tidy(typed);
    for (const QString& noise : {QStringLiteral("US$"), QStringLiteral("USD"), QStringLiteral("$US"),
                                 QStringLiteral("$"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("-"),
                                 QStringLiteral("\u2212"), QStringLiteral("+"), tidy(locale.negativeSign())})
        if (!noise.isEmpty())
            text.remove(noise, Qt::CaseInsensitive);
    text = tidy(text);
    const Decimal size = amount.isNegative() ? -amount : amount;
    const std::optional<Decimal> plain = expectedUnsigned(text, locale.decimalPoint(), locale.groupSeparator(), secondaryGroup);
    const std::optional<Decimal> money = expectedUnsigned(text, icuSymbol(UNUM_MONETARY_SEPARATOR_SYMBOL),
                                                          icuSymbol(UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL), secondaryGroup);
    return plain == size || money == size;
}

// The decimal digits of a text in ASCII, without leading zeros.
QString digitsOf(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (isDigit(c))
            digits += QChar(u'0' + c.digitValue());
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits;
}

// What a refusal suggests after its colon, or after "Write it as ".
std::optional<QString> suggestionIn(const QString& refusal)
{
    if (refusal.startsWith(QStringLiteral("Write it as ")))
        return refusal.mid(12);
    if (refusal.startsWith(QStringLiteral("Use ")) && refusal.contains(QStringLiteral(" for decimals: ")))
        return refusal.mid(refusal.indexOf(QStringLiteral(" for decimals: ")) + 15);
    return std::nullopt;
}

void checkReading(const QString& typed, const NumberReading& reading, const char* reader, bool amount,
                  bool wholeText = true)
{
    require(reading.value.has_value() != !reading.refusal.isEmpty(), "read or refused with a message", typed,
            QString::fromLatin1(reader));
    if (const std::optional<QString> suggestion = suggestionIn(reading.refusal)) {
        const NumberReading again = amount ? readLocalizedCurrency(*suggestion) : readLocalizedNumber(*suggestion);
        require(again.value.has_value(), "a suggested form reads", typed, reading.refusal);
        // Only the separators move: the digits typed are the digits suggested.
        require(!wholeText || digitsOf(*suggestion) == digitsOf(typed), "a suggestion keeps the digits", typed,
                reading.refusal);
    }
}

void checkTyped(const QString& typed, int secondaryGroup)
{
    const NumberReading plain = readLocalizedNumber(typed);
    checkReading(typed, plain, "plain", false);
    const std::optional<Decimal> expected = expectedPlainValue(typed, secondaryGroup);
    require(plain.value == expected, "a plain number reads as the locale writes it", typed,
            plain.value ? plain.value->toString() : plain.refusal);

    checkReading(typed, readLeadingLocalizedNumber(typed), "leading", false, false);

    const NumberReading amount = readLocalizedCurrency(typed);
    checkReading(typed, amount, "amount", true);
    require(!amount.value || amountFitsTheText(typed, *amount.value, secondaryGroup),
            "an amount reads as the locale writes it", typed, amount.value ? amount.value->toString() : QString());

    const WholeNumberReading whole = readLocalizedInteger(typed);
    require(whole.value.has_value() != !whole.refusal.isEmpty(), "a whole number is read or refused", typed);
    require(!whole.value || (expected && *expected == Decimal(*whole.value)),
            "a whole number reads as the plain number", typed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const LocaleForm& locale = locales[input.next() % std::size(locales)];
    useLocale(locale.name);

    const Decimal value = valueFrom(input);
    std::int64_t whole = 0;
    for (int i = 0; i < 8; ++i)
        whole = std::int64_t(std::uint64_t(whole) << 8 | input.next());
    checkRoundTrips(value, whole);

    while (!input.empty())
        checkTyped(typedFrom(input), locale.secondaryGroup);
    return 0;
}
