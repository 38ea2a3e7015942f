#include "core/TextComparison.h"

#include <QLocale>

#include <algorithm>
#include <compare>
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

int compareCodePoints(const QString& a, const QString& b)
{
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    const auto order = std::lexicographical_compare_three_way(left.begin(), left.end(), right.begin(), right.end());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
