#include "core/LocalizedNumbers.h"

#include "core/NumberParsing.h"

#include <QLocale>
#include <QStringList>

#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

// The code point at `i` and how many UTF-16 units it takes (digits of some scripts lie
// outside the basic plane).
std::pair<char32_t, qsizetype> codePointAt(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
}

// Number text as the owner reads it: spaces of every width (grouping in many locales,
// between amount and symbol in others) and invisible format marks (bidi marks, the
// Arabic letter mark, isolates) carry no meaning for the value.
QString withoutSpacesAndMarks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, length] = codePointAt(text, i);
        if (!QChar::isSpace(c) && QChar::category(c) != QChar::Other_Format)
            result.append(text.mid(i, length));
        i += length;
    }
    return result;
}

struct Separators {
    QString point;
    QStringList groups;
};

// How the current locale writes numbers and dollar amounts, with spaces and format
// marks already taken out of every part.
struct LocaleNumberForms {
    Separators plain;              // localizedNumberText and what the owner types (Qt's locale data)
    Separators money;              // amounts as currencyString shows them (ICU's monetary symbols)
    QStringList minusSigns;
    QStringList plusSigns;
    QStringList currencySymbols;   // longest first, so "US$" is taken before "$"
    bool minusAfterNumber = false; // the locale shows a negative amount with its sign last
};

QString icuSymbol(const UNumberFormat* format, UNumberFormatSymbol symbol)
{
    std::array<UChar, 32> buffer;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unum_getSymbol(format, symbol, buffer.data(), int32_t(buffer.size()), &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    return withoutSpacesAndMarks(QString::fromUtf16(buffer.data(), length));
}

// "’" and "'" are the same grouping mark to whoever types it.
QStringList groupsFor(const QString& group)
{
    QStringList groups;
    if (!group.isEmpty())
        groups << group;
    if (group == QStringLiteral("\u2019"))
        groups << QStringLiteral("'");
    return groups;
}

void addUnique(QStringList& list, const QString& item)
{
    if (!item.isEmpty() && !list.contains(item))
        list << item;
}

// What stands before and after the digits of a shown amount.
std::pair<QString, QString> affixesOf(const QString& shown)
{
    qsizetype first = -1;
    qsizetype end = -1;
    for (qsizetype i = 0; i < shown.size();) {
        const auto [c, length] = codePointAt(shown, i);
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            if (first < 0)
                first = i;
            end = i + length;
        }
        i += length;
    }
    if (first < 0)
        return {};
    return {shown.left(first), shown.mid(end)};
}

QString withoutSigns(QString affix, const QStringList& signs)
{
    for (const QString& sign : signs)
        affix.remove(sign);
    return affix;
}

LocaleNumberForms formsFor(const QLocale& locale, const char* icuLocale)
{
    LocaleNumberForms forms;
    forms.plain.point = withoutSpacesAndMarks(locale.decimalPoint());
    forms.plain.groups = groupsFor(withoutSpacesAndMarks(locale.groupSeparator()));
    addUnique(forms.minusSigns, withoutSpacesAndMarks(locale.negativeSign()));
    addUnique(forms.plusSigns, withoutSpacesAndMarks(locale.positiveSign()));

    // The currency formatter's own symbols: some locales separate amounts differently
    // from plain numbers ("12.50 $US" beside "12,5" in Swiss French).
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UNumberFormat, decltype(&unum_close)> symbols(
        unum_open(UNUM_DECIMAL, nullptr, 0, icuLocale, nullptr, &status), &unum_close);
    if (U_SUCCESS(status) && symbols) {
        forms.money.point = icuSymbol(symbols.get(), UNUM_MONETARY_SEPARATOR_SYMBOL);
        forms.money.groups = groupsFor(icuSymbol(symbols.get(), UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL));
        addUnique(forms.minusSigns, icuSymbol(symbols.get(), UNUM_MINUS_SIGN_SYMBOL));
        addUnique(forms.plusSigns, icuSymbol(symbols.get(), UNUM_PLUS_SIGN_SYMBOL));
    } else {
        forms.money = forms.plain;
    }
    addUnique(forms.minusSigns, QStringLiteral("-"));
    addUnique(forms.minusSigns, QStringLiteral("\u2212"));
    addUnique(forms.plusSigns, QStringLiteral("+"));

    // The symbol and the sign's place as the field shows them.
    const auto [positivePrefix, positiveSuffix] = affixesOf(withoutSpacesAndMarks(Decimal(1).currencyString()));
    const auto [negativePrefix, negativeSuffix] = affixesOf(withoutSpacesAndMarks(Decimal(-1).currencyString()));
    for (const QString& affix : {positivePrefix, positiveSuffix, negativePrefix, negativeSuffix})
        addUnique(forms.currencySymbols, withoutSigns(affix, forms.minusSigns));
    for (const char* symbol : {"US$", "USD", "$"})
        addUnique(forms.currencySymbols, QString::fromLatin1(symbol));
    std::stable_sort(forms.currencySymbols.begin(), forms.currencySymbols.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    forms.minusAfterNumber = withoutSigns(negativeSuffix, forms.minusSigns) != negativeSuffix;
    return forms;
}

// Each field reads in the locale in force when it reads: Qt's default locale and ICU's
// (which currencyString formats in) may each be changed while the program runs.
const LocaleNumberForms& currentForms()
{
    struct Cached {
        QLocale locale;
        std::string icuLocale;
        std::unique_ptr<LocaleNumberForms> forms;
    };
    thread_local Cached cached;
    const QLocale locale;
    const char* icuLocale = uloc_getDefault();
    if (!cached.forms || cached.locale != locale || cached.icuLocale != icuLocale) {
        cached.forms = std::make_unique<LocaleNumberForms>(formsFor(locale, moneyLocaleName().c_str()));
        cached.locale = locale;
        cached.icuLocale = icuLocale;
    }
    return *cached.forms;
}

bool takePrefix(QString& text, const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        if (text.startsWith(candidate, Qt::CaseInsensitive)) {
            text.remove(0, candidate.size());
            return true;
        }
    }
    return false;
}

bool takeSuffix(QString& text, const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        if (text.endsWith(candidate, Qt::CaseInsensitive)) {
            text.chop(candidate.size());
            return true;
        }
    }
    return false;
}

// Digits of any script with the given separators, read into the C form and then
// into the exact value: at most one point, at least one digit, grouping only before
// the point and with at least two digits in every group after a separator. No locale
// groups fewer, so "12,5" where the comma groups is no number rather than 125.
std::optional<Decimal> readUnsigned(const QString& text, const Separators& separators)
{
    QString plain;
    plain.reserve(text.size());
    bool seenPoint = false;
    bool seenDigit = false;
    bool grouped = false;
    qsizetype groupDigits = 0;
    const auto groupEnds = [&] { return groupDigits >= (grouped ? 2 : 1); };
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, length] = codePointAt(text, i);
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            plain.append(QChar(u'0' + QChar::digitValue(c)));
            seenDigit = true;
            ++groupDigits;
            i += length;
            continue;
        }
        if (!separators.point.isEmpty() && QStringView(text).mid(i).startsWith(separators.point)) {
            if (seenPoint || (grouped && !groupEnds()))
                return std::nullopt;
            seenPoint = true;
            plain.append(QLatin1Char('.'));
            i += separators.point.size();
            continue;
        }
        const auto group = std::find_if(separators.groups.begin(), separators.groups.end(), [&](const QString& g) {
            return g != separators.point && QStringView(text).mid(i).startsWith(g);
        });
        if (seenPoint || group == separators.groups.end() || !groupEnds())
            return std::nullopt;
        grouped = true;
        groupDigits = 0;
        i += group->size();
    }
    if (!seenDigit || (grouped && !seenPoint && !groupEnds()))
        return std::nullopt;
    return parseLeadingDecimal(plain);
}

// ASCII digits written in the locale's own digits, as its amounts beside them show.
QString localizedDigits(const QString& ascii, const QLocale& locale)
{
    const QString zeroText = locale.zeroDigit();
    const char32_t zero = zeroText.isEmpty() ? U'0' : codePointAt(zeroText, 0).first;
    if (zero == U'0' || QChar::category(zero) != QChar::Number_DecimalDigit || QChar::digitValue(zero) != 0)
        return ascii;
    QString result;
    result.reserve(ascii.size() * 2);
    for (QChar c : ascii) {
        const char32_t digit = zero + char32_t(c.unicode() - u'0');
        result.append(QString::fromUcs4(&digit, 1));
    }
    return result;
}

// The whole part of a number with the locale's digits and grouping. Group sizes differ
// between locales ("12,34,567" in India, none below 10,000 in Spain), so Qt writes
// every whole part that fits its integers; longer ones go on in the pattern Qt shows
// for its longest.
QString localizedWhole(const QString& ascii, const QLocale& locale)
{
    constexpr qsizetype integerDigits = 18;
    if (ascii.size() <= integerDigits)
        return locale.toString(ascii.toLongLong());

    const QString sample = locale.toString(123456789012345678LL);
    QList<qsizetype> sizes; // digits per group, the last group first
    qsizetype run = 0;
    const QList<uint> codePoints = sample.toUcs4();
    for (auto c = codePoints.rbegin(); c != codePoints.rend(); ++c) {
        if (QChar::category(char32_t(*c)) == QChar::Number_DecimalDigit) {
            ++run;
        } else if (run > 0) {
            sizes << run;
            run = 0;
        }
    }
    const QString group = locale.groupSeparator();
    if (sizes.isEmpty() || group.isEmpty())
        return localizedDigits(ascii, locale);
    const qsizetype first = sizes.at(0);
    const qsizetype others = sizes.size() > 1 ? sizes.at(1) : first;
    QStringList groups;
    qsizetype end = ascii.size();
    for (qsizetype size = first; end > 0; size = others) {
        const qsizetype start = std::max<qsizetype>(0, end - size);
        groups.prepend(localizedDigits(ascii.mid(start, end - start), locale));
        end = start;
    }
    return groups.join(group);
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

    QString text = negative ? locale.negativeSign() : QString();
    text += localizedWhole(whole, locale);
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + localizedDigits(fraction, locale);
    return text;
}

std::optional<Decimal> parseLocalizedNumber(const QString& text)
{
    const LocaleNumberForms& forms = currentForms();
    QString compact = withoutSpacesAndMarks(text);
    const bool negative = takePrefix(compact, forms.minusSigns);
    if (!negative)
        takePrefix(compact, forms.plusSigns);
    const std::optional<Decimal> value = readUnsigned(compact, forms.plain);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

std::optional<Decimal> parseLocalizedCurrency(const QString& text)
{
    const LocaleNumberForms& forms = currentForms();
    QString compact = withoutSpacesAndMarks(text);
    bool parenthesized = false;
    if (compact.startsWith(QLatin1Char('(')) && compact.endsWith(QLatin1Char(')')) && compact.size() > 2) {
        parenthesized = true;
        compact = compact.mid(1, compact.size() - 2);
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
    if (parenthesized) {
        if (signSeen)
            return std::nullopt;
        negative = true;
    }
    // Amounts are read as shown first; a plain number as the owner types it otherwise.
    std::optional<Decimal> value = readUnsigned(compact, forms.money);
    if (!value)
        value = readUnsigned(compact, forms.plain);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

QString localizedIntegerText(std::int64_t value)
{
    return localizedNumberText(Decimal(value));
}

std::optional<std::int64_t> parseLocalizedInteger(const QString& text)
{
    const std::optional<Decimal> value = parseLocalizedNumber(text);
    if (!value || value->rounded(0, Decimal::RoundingMode::down) != *value)
        return std::nullopt;
    // The canonical text of a whole number is its digits, so it reads exactly or not at all.
    return parseWholeInt64(value->toString());
}
