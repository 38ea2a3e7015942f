#include "core/TextComparison.h"

#include <QLocale>

#include <algorithm>
#include <compare>
#include <memory>
#include <string_view>

QCollator caseInsensitiveCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

QCollatorSortKey caseInsensitiveSortKey(const QString& text)
{
    // One memo for the current locale; a new default locale starts a new one.
    static std::unique_ptr<SortKeyMemo> memo;
    static QLocale memoLocale;
    const QLocale locale;
    if (!memo || memoLocale != locale) {
        memo = std::make_unique<SortKeyMemo>(caseInsensitiveCollator());
        memoLocale = locale;
    }
    return memo->key(text);
}

bool containsIgnoringCase(const QString& text, const QString& part)
{
    return CaseInsensitiveFinder(part).in(text);
}

CaseInsensitiveFinder::CaseInsensitiveFinder(const QString& part)
    : m_part(part)
    , m_folded(part.toCaseFolded())
{
    for (const QChar c : m_folded)
        m_hasSurrogates = m_hasSurrogates || c.isSurrogate();
}

namespace {

// One UTF-16 unit folded as QString's case-insensitive search folds it (surrogates are
// left alone: the finder hands texts with those to QString).
inline char16_t foldedUnit(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    return QChar::isSurrogate(c) ? c : QChar::toCaseFolded(c);
}

} // namespace

bool CaseInsensitiveFinder::in(QStringView text) const
{
    // A part with characters outside the basic plane folds as pairs of units: QString does that.
    if (m_hasSurrogates)
        return text.contains(m_part, Qt::CaseInsensitive);
    const qsizetype length = m_folded.size();
    if (length == 0)
        return true;
    // Without surrogates in the part, a surrogate in the text never matches one of its
    // units, folded or not, so folding unit by unit finds what QString finds.
    const char16_t* part = reinterpret_cast<const char16_t*>(m_folded.constData());
    const char16_t* units = reinterpret_cast<const char16_t*>(text.data());
    for (qsizetype start = 0; start + length <= text.size(); ++start) {
        if (foldedUnit(units[start]) != part[0])
            continue;
        qsizetype matched = 1;
        while (matched < length && foldedUnit(units[start + matched]) == part[matched])
            ++matched;
        if (matched == length)
            return true;
    }
    return false;
}

QString CaseInsensitiveFinder::folded(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const char16_t* units = reinterpret_cast<const char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldedUnit(units[i]);
    return result;
}

bool CaseInsensitiveFinder::inFolded(QStringView foldedText) const
{
    if (m_folded.isEmpty())
        return true;
    const std::u16string_view text(reinterpret_cast<const char16_t*>(foldedText.data()), std::size_t(foldedText.size()));
    return text.find(utf16Units(m_folded)) != std::u16string_view::npos;
}

namespace {

// The code point at `i`, moving `i` past it; a lone surrogate stands for itself.
char32_t nextCodePoint(QStringView text, qsizetype& i)
{
    const QChar first = text[i++];
    if (first.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[i++]);
    return first.unicode();
}

} // namespace

int compareByCodePoints(QStringView a, QStringView b)
{
    // UTF-16 code units order the same way except where a surrogate pair meets a code
    // unit above them (U+E000 to U+FFFF), so walk whole code points.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = nextCodePoint(a, i);
        const char32_t y = nextCodePoint(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return int(i < a.size()) - int(j < b.size());
}
