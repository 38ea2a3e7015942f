#pragma once

// How screens compare the owner's texts: in the current locale with letter case
// ignored, as a person reading a list expects.

#include <QCollator>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

// The current locale's collation with letter case ignored (digits compare as text).
QCollator caseInsensitiveCollator();

// Whether `part` occurs anywhere in `text`, ignoring letter case. An empty part occurs everywhere.
bool containsIgnoringCase(const QString& text, const QString& part);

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
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return before(a.first, b.first); });
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = std::move(keyed[std::size_t(i)].second);
}
