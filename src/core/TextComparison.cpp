#include "core/TextComparison.h"

#include <QLocale>

#include <memory>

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
    return text.contains(part, Qt::CaseInsensitive);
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
