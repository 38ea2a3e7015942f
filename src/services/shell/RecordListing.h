#pragma once

// What a list screen shows of its records: the records that match the search, in the
// chosen order. The chosen order of all records is worked out once and kept until the
// records, the order's inputs or the choice change, so a keystroke in the search field
// only filters a list that is already sorted. Filtering keeps the order and the sorts are
// stable, so this is the same list as sorting the matches.
//
// Every screen's search looks for the typed text inside the record's texts, so a record
// that matches a longer text matches each part of it: typing on filters only what the
// text before it matched.

#include "core/TextComparison.h"
#include "store/FetchDescriptor.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The records that match a search text that is not empty, in the order given.
template <typename Record, typename Matches>
QList<Record*> matching(const QList<Record*>& records, const QString& search, const Matches& matches)
{
    QList<Record*> found;
    for (Record* record : records) {
        if (matches(*record, search))
            found.append(record);
    }
    return found;
}

template <typename Record, typename SortOption>
class RecordListing {
public:
    // Stable sort of records given in the query's order.
    using Sort = std::function<void(QList<Record*>&, SortOption)>;
    // Whether a record matches a search text that is not empty.
    using Matches = std::function<bool(const Record&, const QString&)>;
    // The records that match a search text that is not empty, in the order given: for a
    // screen that searches many records at once faster than it asks each one.
    using Search = std::function<QList<Record*>(const QList<Record*>&, const QString&)>;

    // Asking each record in turn.
    static Search searchingEach(Matches matches)
    {
        return [matches = std::move(matches)](const QList<Record*>& records, const QString& text) {
            return matching(records, text, matches);
        };
    }

    RecordListing(Sort sort, Matches matches)
        : RecordListing(std::move(sort), searchingEach(std::move(matches)))
    {
    }
    RecordListing(Sort sort, Search search)
        : m_sort(std::move(sort))
        , m_search(std::move(search))
    {
    }

    // Every record, in the query's order. Drops the order kept so far.
    void setRecords(QList<Record*> records)
    {
        m_records = std::move(records);
        m_sortedFor.reset();
        m_found.reset();
    }
    const QList<Record*>& records() const { return m_records; }

    // The records stayed, but a value some order depends on may have changed.
    void invalidateOrder()
    {
        m_sortedFor.reset();
        m_found.reset();
    }
    // The records and their order stayed, but a text the search looks in may have changed.
    void invalidateSearch() { m_found.reset(); }

    // The records matching `search` (every record when it is empty), in the option's order.
    QList<Record*> visible(const QString& search, SortOption option)
    {
        if (m_sortedFor != option) {
            m_sorted = m_records;
            if (m_sorted.size() > 1)
                m_sort(m_sorted, option);
            m_sortedFor = option;
            m_found.reset();
        }
        if (search.isEmpty())
            return m_sorted;
        const bool narrowing = m_found && search.contains(m_found->search);
        QList<Record*> found = m_search(narrowing ? m_found->records : m_sorted, search);
        m_found = Found{search, found};
        return found;
    }

private:
    // The last search's answer, for the next keystroke to narrow.
    struct Found {
        QString search;
        QList<Record*> records;
    };

    Sort m_sort;
    Search m_search;
    QList<Record*> m_records;
    QList<Record*> m_sorted;
    std::optional<SortOption> m_sortedFor;
    std::optional<Found> m_found;
};

// Records in the order a store query sorted by one of their texts returns them (the
// store's ordering of texts, ties in the store's order), with one collation key made
// per record rather than one collation per comparison. `records` come in the store's
// order, as StoreContext::fetch without a sort gives them.
//
// Each place that sorts remembers its last answer: a screen sorts the same records by
// the same texts every time it opens, and checking that they are the same costs far less
// than sorting them again. For the interface's thread only.
template <typename Record, typename TextOf>
QList<Record*> inStoreTextOrder(QList<Record*> records, TextOf textOf)
{
    struct LastOrder {
        QList<Record*> records;
        QStringList texts;
        QList<Record*> sorted;
    };
    static LastOrder last;
    if (records.size() <= 1)
        return records;
    // The same records with the same texts sort the same; pointers are only compared,
    // so a record freed since cannot be read through them.
    bool same = records.size() == last.records.size();
    for (qsizetype i = 0; same && i < records.size(); ++i)
        same = records[i] == last.records[i] && textOf(*records[i]) == last.texts[i];
    if (same)
        return last.sorted;

    last.records = records;
    last.texts.clear();
    last.texts.reserve(records.size());
    for (const Record* record : records)
        last.texts.append(textOf(*record));
    stableSortByKey(
        records, [&](const Record* record) { return StoreSorting::textSortKey(textOf(*record)); },
        [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    last.sorted = records;
    return records;
}
