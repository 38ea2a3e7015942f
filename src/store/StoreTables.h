#pragma once

// What the parts of the store share about its tables: each record type's live records,
// its prepared statements, its unique values and its change count, and the records of a
// load group read and not yet handed over. For the store's own files only.

#include "store/RecordBlocks.h"
#include "store/SqliteStatement.h"
#include "store/StoreContext.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace StoreTables {

using UniqueEntry = std::pair<QByteArray, StoreObject*>;

inline bool valueBefore(const UniqueEntry& entry, const QByteArray& value)
{
    return entry.first < value;
}

inline bool valueAfter(const QByteArray& value, const UniqueEntry& entry)
{
    return value < entry.first;
}

// Puts the entries of records read in key order into byte order; records of one value
// keep their key order.
inline void sortByValue(std::vector<UniqueEntry>& entries)
{
    auto byValue = [](const UniqueEntry& a, const UniqueEntry& b) { return a.first < b.first; };
    if (!std::is_sorted(entries.begin(), entries.end(), byValue))
        std::stable_sort(entries.begin(), entries.end(), byValue);
}

inline StoreObject* findByRowKey(const std::vector<StoreObject*>& sorted, std::int64_t key,
                                 std::int64_t (*keyOf)(StoreObject*))
{
    // Keys are mostly dense (1, 2, 3, …): the record usually sits where its key says.
    if (!sorted.empty()) {
        const std::int64_t guess = key - keyOf(sorted.front());
        if (guess >= 0 && guess < std::int64_t(sorted.size()) && keyOf(sorted[std::size_t(guess)]) == key)
            return sorted[std::size_t(guess)];
    }
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [keyOf](StoreObject* o, std::int64_t k) { return keyOf(o) < k; });
    return (it != sorted.end() && keyOf(*it) == key) ? *it : nullptr;
}

} // namespace StoreTables

struct StoreContext::Table {
    struct ListTable {
        const FieldInfo* field = nullptr;
        QString name;
        Statement insert;
        Statement clearOwner;
        Statement select; // members of one owner, in order
    };
    struct UniqueIndex {
        const FieldInfo* field = nullptr;
        // Every live record's value as written to its column, in byte order (a value held
        // twice, by a change not saved yet, sits side by side), so values sharing a
        // beginning (order numbers of one day) are found together.
        std::vector<StoreTables::UniqueEntry> entries;
    };

    const EntityInfo* entity = nullptr;
    std::vector<const FieldInfo*> columns; // attributes and to-one links, in declaration order
    std::vector<std::unique_ptr<ListTable>> lists; // to-many lists kept in their own tables
    std::vector<UniqueIndex> uniques; // unique attributes other than the identity
    std::vector<std::unique_ptr<StoreObject>> owned; // records inserted here
    std::vector<std::unique_ptr<RecordBlock>> blocks; // records read from the file
    std::vector<StoreObject*> live;
    std::int64_t nextRowKey = 1;
    std::uint64_t changeCount = 0;
    int group = 0; // record types linked by relationships load together
    Statement insert;
    Statement selectOne;
    Statement remove;
    // Updates write only the columns that changed, one statement per set of columns.
    std::unordered_map<std::string, std::unique_ptr<Statement>> updates;

    UniqueIndex* uniqueIndex(const FieldInfo* field)
    {
        for (UniqueIndex& index : uniques) {
            if (index.field == field)
                return &index;
        }
        return nullptr;
    }
};

// The records of one group, read (on any thread) and not yet handed to the context.
struct StoreContext::LoadedGroup {
    struct Records {
        std::vector<std::unique_ptr<RecordBlock>> blocks; // own the records
        std::vector<StoreObject*> inOrder;                // by row key
    };
    int group = -1;
    std::vector<std::pair<Table*, Records>> tables;
    // Per table, per unique index: built where the records are read, so handing them
    // over costs the event loop next to nothing.
    std::vector<std::vector<std::vector<StoreTables::UniqueEntry>>> uniqueValues;
    QString error;
};
