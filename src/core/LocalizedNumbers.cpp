#include "core/LocalizedNumbers.h"

#include "core/IcuNumberFormat.h"
#include "core/NumberParsing.h"

#include <QLocale>
#include <QStringList>

#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <algorithm>
#include <array>
#include <limits>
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

bool isDigit(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

// Number text as the owner reads it: invisible format marks (bidi marks, the Arabic
// letter mark, isolates) carry no meaning and go; each run of spaces of any width
// becomes one plain space, which groups digits between digits and means nothing
// around the number or its symbol; spaces at both ends go.
QString normalizedNumberText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool spaceBefore = false;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, length] = codePointAt(text, i);
        if (QChar::isSpace(c)) {
            spaceBefore = !result.isEmpty();
        } else if (QChar::category(c) != QChar::Other_Format) {
            if (spaceBefore)
                result.append(QLatin1Char(' '));
            spaceBefore = false;
            result.append(text.mid(i, length));
        }
        i += length;
    }
    return result;
}

const QString space = QStringLiteral(" ");

// How one format of the locale writes numbers: its decimal point, the marks that may
// group digits, and how many digits each group holds.
struct Separators {
    QString point;        // as read (normalized)
    QStringList groups;   // as read: the locale's mark, its keyboard twin, and a space
    QString shownPoint;   // as the locale writes them, for the texts shown to the owner
    QString shownGroup;
    int primary = 3;      // digits in the last group; 0 when the locale groups none
    int secondary = 3;    // digits in each group before it
};

// "’" and "'" are the same grouping mark to whoever types it, and a space groups
// digits in every locale.
QStringList groupsFor(const QString& group)
{
    QStringList groups;
    if (!group.isEmpty())
        groups << group;
    if (group == QStringLiteral("\u2019"))
        groups << QStringLiteral("'");
    if (!groups.contains(space))
        groups << space;
    return groups;
}

// How the current locale writes numbers and dollar amounts.
struct LocaleNumberForms {
    QLocale locale;
    Separators plain;              // localizedNumberText and what the owner types (Qt's locale data)
    Separators money;              // amounts as currencyString shows them (ICU's monetary symbols)
    int minimumGrouping = 1;       // a whole part is grouped from primary + this many digits on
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
    return QString::fromUtf16(buffer.data(), length);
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
        if (isDigit(c)) {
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
    return affix.trimmed();
}

// Separators as the locale shows them and as they are read.
Separators separators(const QString& shownPoint, const QString& shownGroup)
{
    Separators s;
    s.shownPoint = shownPoint;
    s.shownGroup = shownGroup;
    s.point = normalizedNumberText(shownPoint);
    const QString group = normalizedNumberText(shownGroup);
    // A group mark that is a space of some width reads as the plain space.
    s.groups = groupsFor(group.isEmpty() && !shownGroup.isEmpty() ? space : group);
    return s;
}

// The digit groups Qt writes for the locale, read off its longest whole number: the
// last group's size and the size of those before it ("12,34,567" in India). Group sizes
// and the digits from which grouping starts differ between locales, and Qt 6.4 merges a
// short leading group into the next where grouping starts late ("1234.567" in Spain),
// so the whole part is grouped here rather than by Qt.
void qtGrouping(const QLocale& locale, LocaleNumberForms& forms)
{
    QList<int> sizes; // digits per group, the last group first
    int run = 0;
    const QList<uint> codePoints = locale.toString(123456789012345678LL).toUcs4();
    for (auto c = codePoints.rbegin(); c != codePoints.rend(); ++c) {
        if (isDigit(char32_t(*c))) {
            ++run;
        } else if (run > 0) {
            sizes << run;
            run = 0;
        }
    }
    if (sizes.isEmpty() || locale.groupSeparator().isEmpty()) {
        forms.plain.primary = 0;
        return;
    }
    forms.plain.primary = sizes.at(0);
    forms.plain.secondary = sizes.size() > 1 ? sizes.at(1) : sizes.at(0);
    // From how many digits on Qt groups at all: 1000 in most locales, 10000 in Spain.
    qlonglong power = 1;
    for (int i = 0; i < forms.plain.primary; ++i)
        power *= 10;
    for (forms.minimumGrouping = 1; forms.minimumGrouping < 4; ++forms.minimumGrouping, power *= 10) {
        const QList<uint> shown = locale.toString(power).toUcs4();
        if (std::any_of(shown.begin(), shown.end(), [](uint c) { return !isDigit(char32_t(c)); }))
            break;
    }
}

LocaleNumberForms formsFor(const QLocale& locale, const char* icuLocale)
{
    LocaleNumberForms forms;
    forms.locale = locale;
    forms.plain = separators(locale.decimalPoint(), locale.groupSeparator());
    qtGrouping(locale, forms);
    addUnique(forms.minusSigns, normalizedNumberText(locale.negativeSign()));
    addUnique(forms.plusSigns, normalizedNumberText(locale.positiveSign()));

    // The currency formatter's own symbols and grouping: some locales separate amounts
    // differently from plain numbers ("12.50 $US" beside "12,5" in Swiss French).
    forms.money = forms.plain;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UNumberFormat, decltype(&unum_close)> currency(
        unum_open(UNUM_CURRENCY, nullptr, 0, icuLocale, nullptr, &status), &unum_close);
    if (U_SUCCESS(status) && currency) {
        const Separators money = separators(icuSymbol(currency.get(), UNUM_MONETARY_SEPARATOR_SYMBOL),
                                            icuSymbol(currency.get(), UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL));
        forms.money.point = money.point;
        forms.money.groups = money.groups;
        forms.money.shownPoint = money.shownPoint;
        forms.money.shownGroup = money.shownGroup;
        const int primary = unum_getAttribute(currency.get(), UNUM_GROUPING_SIZE);
        const int secondary = unum_getAttribute(currency.get(), UNUM_SECONDARY_GROUPING_SIZE);
        if (!unum_getAttribute(currency.get(), UNUM_GROUPING_USED) || money.shownGroup.isEmpty()) {
            forms.money.primary = 0;
        } else if (primary > 0) {
            forms.money.primary = primary;
            forms.money.secondary = secondary > 0 ? secondary : primary;
        }
        addUnique(forms.minusSigns, normalizedNumberText(icuSymbol(currency.get(), UNUM_MINUS_SIGN_SYMBOL)));
        addUnique(forms.plusSigns, normalizedNumberText(icuSymbol(currency.get(), UNUM_PLUS_SIGN_SYMBOL)));
    }
    addUnique(forms.minusSigns, QStringLiteral("-"));
    addUnique(forms.minusSigns, QStringLiteral("\u2212"));
    addUnique(forms.plusSigns, QStringLiteral("+"));

    // The symbol and the sign's place as the field shows them.
    const auto [positivePrefix, positiveSuffix] = affixesOf(normalizedNumberText(Decimal(1).currencyString()));
    const auto [negativePrefix, negativeSuffix] = affixesOf(normalizedNumberText(Decimal(-1).currencyString()));
    for (const QString& affix : {positivePrefix, positiveSuffix, negativePrefix, negativeSuffix})
        addUnique(forms.currencySymbols, withoutSigns(affix, forms.minusSigns));
    // US dollars as other locales write them ("5 $US" in French, "US$5" in British
    // English) are dollars in every locale.
    for (const char* symbol : {"US$", "$US", "USD", "$"})
        addUnique(forms.currencySymbols, QString::fromLatin1(symbol));
    std::stable_sort(forms.currencySymbols.begin(), forms.currencySymbols.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    forms.minusAfterNumber = withoutSigns(negativeSuffix, forms.minusSigns) != negativeSuffix.trimmed();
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

// Takes one of the candidates and the spaces after it off the front of the text.
bool takePrefix(QString& text, const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        if (text.startsWith(candidate, Qt::CaseInsensitive)) {
            text = text.mid(candidate.size()).trimmed();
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
            text = text.trimmed();
            return true;
        }
    }
    return false;
}

// The digits of a number in ASCII, the whole part without its group marks.
struct Digits {
    QString whole;
    QString fraction;
    bool hasPoint = false;
};

// Digits of any script with the given separators: at most one point, at least one
// digit, and group marks only in the whole part, between digits, all alike, with
// exactly `primary` digits in the last group, `secondary` in each one before it and
// at most `secondary` in the first. No locale writes a group of two at the end, so
// "4.50" where the point groups is no number rather than 450. A `primary` of 0 allows
// no groups; `relaxed` lets the groups before the last hold any number of digits.
std::optional<Digits> readDigits(const QString& text, const Separators& separators, bool relaxed = false)
{
    Digits digits;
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
        const auto group = std::find_if(separators.groups.begin(), separators.groups.end(),
                                        [&](const QString& g) { return g != separators.point && rest.startsWith(g); });
        if (seenPoint || group == separators.groups.end() || groups.last().isEmpty() || (!mark.isEmpty() && mark != *group))
            return std::nullopt;
        mark = *group;
        groups.append(QString());
        i += group->size();
    }
    if (groups.size() > 1) {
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
    if (digits.whole.isEmpty() && digits.fraction.isEmpty())
        return std::nullopt;
    return digits;
}

std::optional<Decimal> valueOf(const Digits& digits)
{
    QString canonical = digits.whole.isEmpty() ? QStringLiteral("0") : digits.whole;
    if (!digits.fraction.isEmpty())
        canonical += QLatin1Char('.') + digits.fraction;
    return parseLeadingDecimal(canonical);
}

// ASCII digits written in the locale's own digits, as its amounts beside them show.
QString localizedDigits(const QString& ascii, const QLocale& locale)
{
    const QString zeroText = locale.zeroDigit();
    const char32_t zero = zeroText.isEmpty() ? U'0' : codePointAt(zeroText, 0).first;
    if (zero == U'0' || !isDigit(zero) || QChar::digitValue(zero) != 0)
        return ascii;
    QString result;
    result.reserve(ascii.size() * 2);
    for (QChar c : ascii) {
        const char32_t digit = zero + char32_t(c.unicode() - u'0');
        result.append(QString::fromUcs4(&digit, 1));
    }
    return result;
}

// The whole part with the locale's digits, grouped as the separators group it once it
// is long enough ("1234" but "12.345" in Spain, "12,34,567" in India).
QString groupedWhole(const QString& ascii, const Separators& separators, const LocaleNumberForms& forms)
{
    const int primary = separators.primary;
    if (primary <= 0 || separators.shownGroup.isEmpty() || ascii.size() < primary + forms.minimumGrouping)
        return localizedDigits(ascii, forms.locale);
    QStringList groups;
    qsizetype end = ascii.size();
    for (qsizetype size = primary; end > 0; size = separators.secondary) {
        const qsizetype start = std::max<qsizetype>(0, end - size);
        groups.prepend(localizedDigits(ascii.mid(start, end - start), forms.locale));
        end = start;
    }
    return groups.join(separators.shownGroup);
}

// Digits as the locale writes them, the fraction as typed (so "4.50" is shown "4,50").
QString written(const Digits& digits, const Separators& separators, const LocaleNumberForms& forms)
{
    QString text = groupedWhole(digits.whole.isEmpty() ? QStringLiteral("0") : digits.whole, separators, forms);
    if (!digits.fraction.isEmpty())
        text += separators.shownPoint + localizedDigits(digits.fraction, forms.locale);
    return text;
}

// An amount read from digits as it is shown: its currency text where that shows every
// digit ("$12.00", "$12,000.00"), which reads as one amount only; otherwise its digits
// in the form amounts are shown in.
QString amountText(const Decimal& value, const Digits& digits, const LocaleNumberForms& forms)
{
    if (value.rounded(2, Decimal::RoundingMode::plain) == value)
        return value.currencyString();
    return (value.isNegative() ? forms.locale.negativeSign() : QString()) + written(digits, forms.money, forms);
}

QString pointName(const QString& point)
{
    if (point == QStringLiteral(","))
        return QStringLiteral("a comma");
    if (point == QStringLiteral("."))
        return QStringLiteral("a point");
    return QLatin1Char('"') + point + QLatin1Char('"');
}

enum class Kind { number, amount, whole };

QString generalRefusal(Kind kind)
{
    switch (kind) {
    case Kind::amount:
        return QStringLiteral("Enter an amount like %1").arg(Decimal::fromScaled(123456, 2).currencyString());
    case Kind::whole:
        return QStringLiteral("Enter a whole number like %1").arg(localizedIntegerText(1234));
    case Kind::number:
        break;
    }
    return QStringLiteral("Enter a number like %1").arg(localizedNumberText(Decimal::fromScaled(123456, 2)));
}

// The refusal of a text that reads as two different values, each as the owner can type it.
QString twoReadings(const QString& one, const QString& other)
{
    return QStringLiteral("This could be %1 or %2: type it as one of them.").arg(one, other);
}

// A value as the owner would type it in a field of the kind: an amount as shown, a
// number in the locale's plain form.
QString shownValue(const Decimal& value, const Digits& digits, const LocaleNumberForms& forms, Kind kind)
{
    return kind == Kind::amount ? amountText(value, digits, forms) : localizedNumberText(value);
}

// Why an unsigned number text is refused, and how to write what it most likely means.
// `negative`: the text had a minus sign before it.
QString refusalFor(const QString& text, const Separators& separators, const LocaleNumberForms& forms, Kind kind,
                   bool negative = false)
{
    // Grouped otherwise than the locale groups ("1,234,567" in India, "1234.567" in
    // Spain): the digits are plain, only their grouping is not the locale's. A group of
    // three digits at the end is read as a group before anything else.
    if (const std::optional<Digits> digits = readDigits(text, separators, true)) {
        if (kind != Kind::whole || !digits->hasPoint)
            return QStringLiteral("Write it as %1").arg(written(*digits, separators, forms));
    }
    if (kind == Kind::whole)
        return generalRefusal(kind);
    // Otherwise the last "." or "," of the text, when it is not the locale's decimal
    // point, was meant as one ("4.50" in German, "4,50" in the United States), or a "."
    // or "," that the locale neither groups with nor uses as its point grouped digits as
    // another locale groups them ("12.000" in French: twelve thousand, or twelve).
    QString mark;
    qsizetype markAt = -1;
    for (const QString& candidate : {QStringLiteral("."), QStringLiteral(","), separators.point}) {
        const qsizetype at = candidate.isEmpty() ? -1 : text.lastIndexOf(candidate);
        if (at > markAt) {
            markAt = at;
            mark = candidate;
        }
    }
    std::optional<Digits> asPoint;
    if (markAt >= 0 && mark != separators.point) {
        Separators meant = separators;
        meant.point = mark;
        meant.groups = groupsFor(mark == QStringLiteral(".") ? QStringLiteral(",") : QStringLiteral("."));
        for (const QString& group : separators.groups)
            if (group != mark)
                addUnique(meant.groups, group);
        asPoint = readDigits(text, meant);
    }
    std::optional<Digits> asGroups;
    for (const QString& group : {QStringLiteral("."), QStringLiteral(",")}) {
        if (asGroups || group == separators.point || separators.groups.contains(group) || !text.contains(group))
            continue;
        Separators meant = separators;
        meant.groups.prepend(group);
        asGroups = readDigits(text, meant);
    }
    const auto valueOfDigits = [negative](const Digits& digits) {
        const std::optional<Decimal> value = valueOf(digits);
        return value && negative ? std::optional<Decimal>(-*value) : value;
    };
    if (asPoint && asGroups) {
        const std::optional<Decimal> pointValue = valueOfDigits(*asPoint);
        const std::optional<Decimal> groupsValue = valueOfDigits(*asGroups);
        if (pointValue && groupsValue && *pointValue != *groupsValue)
            return twoReadings(shownValue(*pointValue, *asPoint, forms, kind),
                               shownValue(*groupsValue, *asGroups, forms, kind));
    }
    if (asPoint)
        return QStringLiteral("Use %1 for decimals: %2")
            .arg(pointName(separators.shownPoint), written(*asPoint, separators, forms));
    if (asGroups)
        return QStringLiteral("Write it as %1").arg(written(*asGroups, separators, forms));
    return generalRefusal(kind);
}

NumberReading refused(QString message)
{
    return {std::nullopt, std::move(message)};
}

// Amounts of money stay below this, negative ones above its negative.
Decimal largestAmountBound()
{
    return Decimal(std::int64_t(1'000'000'000'000));
}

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

// The text with its sign taken off the front; whether that sign was a minus.
bool takeSign(QString& text, const LocaleNumberForms& forms)
{
    if (takePrefix(text, forms.minusSigns))
        return true;
    takePrefix(text, forms.plusSigns);
    return false;
}

// Why a number read from `digits` (its size `value`, none beyond the decimal range) is
// beyond `bounds`; empty when it is within them.
QString boundsRefusal(const Digits& digits, const std::optional<Decimal>& value, const NumberBounds& bounds,
                      const LocaleNumberForms& forms)
{
    if (!value || *value > bounds.largest)
        return QStringLiteral("Enter a number from %1%2 to %2")
            .arg(forms.locale.negativeSign(), localizedNumberText(bounds.largest));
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
    const std::optional<Decimal> value = valueOf(*digits);
    if (bounds) {
        if (QString refusal = boundsRefusal(*digits, value, *bounds, forms); !refusal.isEmpty())
            return refused(std::move(refusal));
    }
    if (!value)
        return refused(QStringLiteral("The number is too large."));
    return {negative ? -*value : *value, {}};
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

// How far the number at the start of the text reaches: digits with whatever might
// separate them (so a number with the wrong separators is refused whole, never cut).
qsizetype numberLength(const QString& text, const Separators& separators)
{
    static const QStringList marks = {QStringLiteral("."), QStringLiteral(","), QStringLiteral("'"),
                                      QStringLiteral("\u2019"), QStringLiteral("\u066B"), QStringLiteral("\u066C"),
                                      space};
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

std::optional<Decimal> parseLocalizedNumber(const QString& text)
{
    return readLocalizedNumber(text).value;
}

Decimal largestQuantity()
{
    return Decimal(100000);
}

namespace {

Decimal magnitude(const Decimal& value)
{
    return value.isNegative() ? -value : value;
}

// Whether a quantity at a unit cost is worth as much as an amount may not be.
bool worthTooMuch(const Decimal& quantity, const Decimal& unitCost)
{
    return magnitude(quantity) * magnitude(unitCost) >= largestAmountBound();
}

} // namespace

QString quantityRefusal(const Decimal& quantity, const Decimal& unitCost)
{
    if (magnitude(quantity) > largestQuantity())
        return QStringLiteral("The quantity is too large: enter at most %1").arg(localizedNumberText(largestQuantity()));
    if (worthTooMuch(quantity, unitCost))
        return QStringLiteral("The quantity is too large: at %1 a unit it comes to %2 or more")
            .arg(magnitude(unitCost).currencyString(), largestAmountBound().currencyString());
    return {};
}

QString unitCostRefusal(const Decimal& unitCost, const Decimal& quantity)
{
    if (!worthTooMuch(quantity, unitCost))
        return {};
    return QStringLiteral("The amount is too large: for %1 units it comes to %2 or more")
        .arg(localizedNumberText(magnitude(quantity)), largestAmountBound().currencyString());
}

std::int64_t largestWholeQuantityAt(const Decimal& unitCost, std::int64_t cap)
{
    if (unitCost.isZero())
        return cap;
    // The smallest whole count worth the bound or more, less one.
    const Decimal atBound = (largestAmountBound() / magnitude(unitCost)).rounded(0, Decimal::RoundingMode::up);
    if (atBound > Decimal(cap))
        return cap;
    return parseWholeInt64(atBound.toString()).value_or(cap) - 1;
}

QString addedQuantityRefusal(const Decimal& onHand, const Decimal& added, const Decimal& unitCost)
{
    if (QString refusal = quantityRefusal(added, unitCost); !refusal.isEmpty())
        return refusal;
    const Decimal stock = onHand + added;
    if (magnitude(stock) > largestQuantity())
        return QStringLiteral("The quantity is too large: with %1 on hand it makes %2, and a stock stays within %3")
            .arg(localizedNumberText(onHand), localizedNumberText(stock), localizedNumberText(largestQuantity()));
    if (worthTooMuch(stock, unitCost))
        return QStringLiteral("The quantity is too large: with %1 on hand, at %2 a unit, the stock comes to %3 or more")
            .arg(localizedNumberText(onHand), magnitude(unitCost).currencyString(),
                 largestAmountBound().currencyString());
    return {};
}

NumberReading readLocalizedQuantity(const QString& text, const Decimal& unitCost)
{
    NumberReading reading = readLocalizedNumber(text);
    if (reading.value) {
        if (QString refusal = quantityRefusal(*reading.value, unitCost); !refusal.isEmpty())
            return refused(std::move(refusal));
    }
    return reading;
}

namespace {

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

NumberReading readLeadingLocalizedNumber(const QString& text)
{
    return readLeading(text, nullptr);
}

NumberReading readLeadingLocalizedNumber(const QString& text, const NumberBounds& bounds)
{
    return readLeading(text, &bounds);
}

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

QString localizedPercentText(const Decimal& percent)
{
    static const NumberFormatSettings percentage = [] {
        NumberFormatSettings settings;
        settings.style = UNUM_PERCENT;
        settings.multiplier = 1; // the value is the percentage itself, not a fraction of one
        settings.grouping = false;
        settings.minFractionDigits = 0;
        settings.maxFractionDigits = 34;
        return settings;
    }();
    const QString text = formatExactly(localeNumberFormat(percentage), percent);
    return text.isEmpty() ? percent.toString() + QLatin1Char('%') : text;
}

QString localizedShortPercentText(const Decimal& percent)
{
    return localizedPercentText(percent.rounded(4, Decimal::RoundingMode::plain));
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

bool isWithinAmountBound(const Decimal& amount)
{
    return (amount.isNegative() ? -amount : amount) < largestAmountBound();
}

Decimal largestAmount()
{
    return largestAmountBound() - Decimal::fromScaled(1, 2);
}
