#include "core/LocalizedNumbers.h"

#include "core/LocalizedNumberParts.h"

#include <unicode/ucurr.h>

#include <algorithm>

using namespace LocalizedNumberParts;

namespace {

QString amountTooLarge()
{
    return QStringLiteral("The amount is too large");
}

// Whether the form a refusal suggests ("Write it as …", "Use … for decimals: …") is an
// amount too large to be taken: the owner who types it in would only be refused again.
bool suggestsTooLargeAmount(const QString& refusal, const LocaleNumberForms& forms)
{
    QString suggestion;
    static const QString writeItAs = QStringLiteral("Write it as ");
    static const QString forDecimals = QStringLiteral(" for decimals: ");
    if (refusal.startsWith(writeItAs))
        suggestion = refusal.mid(writeItAs.size());
    else if (const qsizetype at = refusal.indexOf(forDecimals); at >= 0)
        suggestion = refusal.mid(at + forDecimals.size());
    else
        return false;
    const std::optional<Digits> digits = readDigits(normalizedNumberText(suggestion), forms.money);
    const std::optional<Decimal> value = digits ? valueOf(*digits) : std::nullopt;
    return digits && (!value || *value >= largestAmountBound());
}

// Another currency's sign left in an amount once the studio's own symbol is taken off:
// a currency symbol ("€", "£", "CA$") or a currency code ("EUR"); empty when there is none.
QString otherCurrencySign(const QString& text, const LocaleNumberForms& forms)
{
    QStringList words{QString()};
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, length] = codePointAt(text, i);
        if (QChar::isLetter(c) || QChar::category(c) == QChar::Symbol_Currency)
            words.last().append(text.mid(i, length));
        else if (!words.last().isEmpty())
            words.append(QString());
        i += length;
    }
    for (const QString& word : std::as_const(words)) {
        if (word.isEmpty() || forms.currencySymbols.contains(word, Qt::CaseInsensitive))
            continue;
        const QList<uint> codePoints = word.toUcs4();
        if (std::any_of(codePoints.begin(), codePoints.end(),
                        [](uint c) { return QChar::category(char32_t(c)) == QChar::Symbol_Currency; }))
            return word;
        const QString code = word.toUpper();
        if (code.size() == 3 && code != QStringLiteral("USD")
            && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; })) {
            UErrorCode status = U_ZERO_ERROR;
            if (ucurr_isAvailable(reinterpret_cast<const UChar*>(code.utf16()), U_DATE_MIN, U_DATE_MAX, &status)
                && U_SUCCESS(status))
                return word;
        }
    }
    return {};
}

} // namespace

namespace LocalizedNumberParts {

Decimal largestAmountBound()
{
    return Decimal(std::int64_t(1'000'000'000'000));
}

QString amountText(const Decimal& value, const Digits& digits, const LocaleNumberForms& forms)
{
    if (value.rounded(2, Decimal::RoundingMode::plain) == value)
        return value.currencyString();
    return (value.isNegative() ? forms.locale.negativeSign() : QString()) + written(digits, forms.money, forms);
}

} // namespace LocalizedNumberParts

NumberReading readLocalizedCurrency(const QString& text)
{
    const LocaleNumberForms& forms = currentForms();
    QString compact = normalizedNumberText(text);
    bool parenthesized = false;
    if (compact.startsWith(QLatin1Char('(')) && compact.endsWith(QLatin1Char(')')) && compact.size() > 2) {
        parenthesized = true;
        compact = compact.mid(1, compact.size() - 2).trimmed();
    }
    // One symbol and one sign around the number, in either order: "-$5", "$-5",
    // "-5 $US", "US$ 5-" in the few locales that put the sign last.
    bool symbolSeen = false;
    bool signSeen = false;
    bool negative = false;
    for (int side = 0; side < 2; ++side) {
        for (int pass = 0; pass < 2; ++pass) {
            if (side == 0) {
                if (!symbolSeen && takePrefix(compact, forms.currencySymbols))
                    symbolSeen = true;
                else if (!signSeen && takePrefix(compact, forms.minusSigns))
                    signSeen = negative = true;
                else if (!signSeen && takePrefix(compact, forms.plusSigns))
                    signSeen = true;
            } else {
                if (!symbolSeen && takeSuffix(compact, forms.currencySymbols))
                    symbolSeen = true;
                else if (!signSeen && forms.minusAfterNumber && takeSuffix(compact, forms.minusSigns))
                    signSeen = negative = true;
            }
        }
    }
    // Amounts are in US dollars: another currency's amount is never taken as dollars.
    if (const QString other = otherCurrencySign(compact, forms); !other.isEmpty())
        return refused(QStringLiteral("Amounts here are in US dollars, not %1: enter one like %2")
                           .arg(other, Decimal::fromScaled(123456, 2).currencyString()));
    if (parenthesized) {
        if (signSeen)
            return refused(generalRefusal(Kind::amount));
        negative = true;
    }
    // Amounts are read as shown and as plain numbers are typed. Where the two forms
    // differ (a point in one that groups in the other), a text both can read may mean
    // two amounts: it is refused rather than read as either.
    const std::optional<Digits> asShown = readDigits(compact, forms.money);
    const std::optional<Digits> asTyped = readDigits(compact, forms.plain);
    if (!asShown && !asTyped) {
        const QString refusal = refusalFor(compact, forms.money, forms, Kind::amount, negative);
        return refused(suggestsTooLargeAmount(refusal, forms) ? amountTooLarge() : refusal);
    }
    const std::optional<Decimal> value = valueOf(asShown ? *asShown : *asTyped);
    if (!value)
        return refused(amountTooLarge());
    if (asShown && asTyped) {
        const std::optional<Decimal> other = valueOf(*asTyped);
        if (!other)
            return refused(amountTooLarge());
        if (*other != *value)
            return refused(twoReadings(amountText(negative ? -*value : *value, *asShown, forms),
                                       amountText(negative ? -*other : *other, *asTyped, forms)));
    }
    // An amount stops short of a trillion: amounts and their sums then stay short enough
    // to be shown whole wherever the studio shows money.
    if (*value >= largestAmountBound())
        return refused(amountTooLarge());
    return {negative ? -*value : *value, {}};
}

std::optional<Decimal> parseLocalizedCurrency(const QString& text)
{
    return readLocalizedCurrency(text).value;
}

bool isWithinAmountBound(const Decimal& amount)
{
    return (amount.isNegative() ? -amount : amount) < largestAmountBound();
}

Decimal largestAmount()
{
    return largestAmountBound() - Decimal::fromScaled(1, 2);
}
