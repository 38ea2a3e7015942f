#pragma once

// How screens compare the owner's texts: in the current locale with letter case
// ignored, as a person reading a list expects.

#include <QCollator>
#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

// The current locale's collation with letter case ignored (digits compare as text).
QCollator caseInsensitiveCollator();

// The key under caseInsensitiveCollator() of a text: keys compare as the collator
// compares their texts. Remembered per text, so sorting the same names again (the
// next time a list screen opens, say) makes no new keys.
QCollatorSortKey caseInsensitiveSortKey(const QString& text);

// Remembers the collation keys of texts under one collator, for sorting long lists
// of names more than once. Use from one thread.
class SortKeyMemo {
public:
    explicit SortKeyMemo(QCollator collator)
        : m_collator(std::move(collator))
    {
    }

    const QCollator& collator() const { return m_collator; }

    QCollatorSortKey key(const QString& text)
    {
        const auto found = m_keys.constFind(text);
        if (found != m_keys.constEnd())
            return *found;
        if (m_keys.size() >= maximumTexts)
            m_keys.clear(); // a bound on memory, not a policy: keys are cheap to make again
        return *m_keys.insert(text, m_collator.sortKey(text));
    }

private:
    static constexpr qsizetype maximumTexts = 200000;
    QCollator m_collator;
    QHash<QString, QCollatorSortKey> m_keys;
};

// Whether `part` occurs anywhere in `text`, ignoring letter case. An empty part occurs everywhere.
bool containsIgnoringCase(const QString& text, const QString& part);

// Looks for one text in many (containsIgnoringCase is one search with it), with the looked-for text
// folded once and the letters of plain ASCII text folded without a table: searching
// thousands of records on each keystroke.
class CaseInsensitiveFinder {
public:
    explicit CaseInsensitiveFinder(const QString& part = QString());

    const QString& part() const { return m_part; }
    // Whether the part occurs in `text`, ignoring letter case; an empty part occurs everywhere.
    bool in(QStringView text) const;

    // For texts searched again and again (every order's texts at each keystroke): the
    // text folded once as `in` folds it, and looked in with inFolded, which finds what
    // `in` finds in the text. A part with characters outside the basic plane cannot be
    // looked for in folded texts (folds(): false), only with `in`.
    static QString folded(QStringView text);
    bool folds() const { return !m_hasSurrogates; }
    bool inFolded(QStringView foldedText) const;

private:
    QString m_part;
    QString m_folded;
    bool m_hasSurrogates = false;
};

// A text's UTF-16 units, for the standard library's searches.
inline std::u16string_view utf16Units(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.constData()), std::size_t(text.size())};
}

// Plain text order: by Unicode code point, letter case counting, no locale.
// Negative, zero or positive as a comes before, equals or follows b.
int compareByCodePoints(QStringView a, QStringView b);

// Stable sort of `items` by a key computed once per item; `before(a, b)` tells
// whether key a goes first. Items whose keys tie keep their order.
template <typename Item, typename KeyOf, typename Before>
void stableSortByKey(QList<Item>& items, KeyOf keyOf, Before before)
{
    using Key = decltype(keyOf(items.front()));
    std::vector<std::pair<Key, Item>> keyed;
    keyed.reserve(std::size_t(items.size()));
    for (const Item& item : items)
        keyed.emplace_back(keyOf(item), item);
    const auto byKey = [&](const auto& a, const auto& b) { return before(a.first, b.first); };
    // Lists often arrive in order already (names sorted by the store, say): one pass
    // tells, and a stable sort would leave them as they are.
    if (std::is_sorted(keyed.begin(), keyed.end(), byKey))
        return;
    std::stable_sort(keyed.begin(), keyed.end(), byKey);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = std::move(keyed[std::size_t(i)].second);
}
