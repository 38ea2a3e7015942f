#include "core/LocalizedNumberParts.h"

#include <QLocale>
#include <QStringList>

#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace LocalizedNumberParts {

namespace {

const QString space = QStringLiteral(" ");

QString icuSymbol(const UNumberFormat* format, UNumberFormatSymbol symbol)
{
    std::array<UChar, 32> buffer;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unum_getSymbol(format, symbol, buffer.data(), int32_t(buffer.size()), &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    return QString::fromUtf16(buffer.data(), length);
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

} // namespace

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

void addUnique(QStringList& list, const QString& item)
{
    if (!item.isEmpty() && !list.contains(item))
        list << item;
}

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

} // namespace LocalizedNumberParts
