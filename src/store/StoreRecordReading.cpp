// Reading a load group from the file: every row of its record types in one pass each,
// built in place in blocks, with links and lists resolved within the group and the
// unique values indexed as they come. It runs on the background reader's thread as well
// as on the window's, and touches nothing the context shows until the group is installed.

#include "store/StoreTables.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <string_view>

using StoreSql::quoted;
using StoreTables::findByRowKey;
using StoreTables::sortByValue;
using StoreTables::UniqueEntry;

namespace {

// A row's columns, with texts that repeat in a column (statuses, product names on order
// lines) handed out as one shared string: fewer allocations and less memory. A column
// stops being shared once it has shown more distinct values than would repeat often
// enough to pay (about one for every eight rows, a few thousand at most): names and
// notes, which differ from row to row, are read as they are.
class SharingTextRows final : public ColumnSource {
public:
    SharingTextRows(const Statement& rows, std::size_t expectedRows)
        : m_rows(rows)
        , m_maxValues(std::clamp<std::size_t>(expectedRows / 8, 64, 4096))
    {
    }

    bool isNull(int c) const override { return m_rows.isNull(c); }
    std::string_view text(int c) const override { return m_rows.text(c); }
    std::int64_t integer(int c) const override { return m_rows.integer(c); }
    double real(int c) const override { return m_rows.real(c); }
    QByteArray blob(int c) const override { return m_rows.blob(c); }
    QString string(int c) const override
    {
        const std::string_view t = m_rows.text(c);
        if (std::size_t(c) >= m_columns.size())
            m_columns.resize(std::size_t(c) + 1);
        Column& column = m_columns[std::size_t(c)];
        if (column.full || t.size() > maxSharedBytes)
            return QString::fromUtf8(t.data(), qsizetype(t.size()));
        // Looked up through a view of SQLite's own bytes; only a new value is copied.
        const QByteArray probe = QByteArray::fromRawData(t.data(), qsizetype(t.size()));
        // Runs of one value (empty notes, one status) are common.
        if (column.hasLast && column.lastBytes == probe)
            return column.last;
        auto known = column.values.constFind(probe);
        if (known != column.values.cend()) {
            column.lastBytes = known.key();
            column.last = known.value();
            column.hasLast = true;
            return column.last;
        }
        QString value = QString::fromUtf8(t.data(), qsizetype(t.size()));
        if (column.values.size() >= qsizetype(m_maxValues)) {
            column.full = true;
            column.values = {};
            column.hasLast = false;
        } else {
            const QByteArray bytes(t.data(), qsizetype(t.size()));
            column.values.insert(bytes, value);
            column.lastBytes = bytes;
            column.last = value;
            column.hasLast = true;
        }
        return value;
    }

private:
    static constexpr std::size_t maxSharedBytes = 64;
    struct Column {
        QHash<QByteArray, QString> values;
        QByteArray lastBytes;
        QString last; // the value handed out last
        bool hasLast = false;
        bool full = false;
    };

    const Statement& m_rows;
    std::size_t m_maxValues;
    mutable std::deque<Column> m_columns; // grown at the end only: a column never moves
};

// The span of a table's row keys: how many rows to make room for (exactly, unless rows
// were deleted). Both ends come from the key's own index.
std::size_t expectedRows(sqlite3* db, const QString& table, const char* key = "_pk")
{
    Statement span;
    span.prepare(db, QStringLiteral("SELECT (SELECT min(%2) FROM %1), (SELECT max(%2) FROM %1)")
                         .arg(quoted(table), QLatin1String(key)));
    if (!span.step() || span.isNull(0))
        return 0;
    return std::size_t(std::clamp<std::int64_t>(span.integer(1) - span.integer(0) + 1, 0, 1 << 24));
}

} // namespace

StoreContext::LoadedGroup StoreContext::readGroup(int group, sqlite3* db) const
{
    // Runs on the worker thread too: it reads the table descriptions and the file only,
    // and builds records that nothing else sees until they are installed.
    struct PendingLink {
        StoreObject* object;
        const FieldInfo* field;
        std::int64_t target;
    };
    std::vector<std::vector<PendingLink>> linksByTable; // each made room for at once
    auto keyOf = [](StoreObject* o) { return o->m_rowKey; };
    LoadedGroup loaded;
    loaded.group = group;
    auto rowsOf = [&](const EntityInfo* entity) -> const std::vector<StoreObject*>* {
        for (const auto& [table, records] : loaded.tables) {
            if (table->entity == entity)
                return &records.inOrder;
        }
        return nullptr;
    };

    for (const auto& table : m_tables) {
        if (table->group != group)
            continue;
        const std::size_t expected = expectedRows(db, table->entity->name());
        std::vector<PendingLink>& links = linksByTable.emplace_back();
        links.reserve(expected
                      * std::size_t(std::count_if(table->columns.begin(), table->columns.end(), [](const FieldInfo* f) {
                            return f->kind() == FieldInfo::Kind::toOne;
                        })));

        QStringList names{QStringLiteral("_pk")};
        for (const FieldInfo* field : table->columns)
            names.append(quoted(field->name()));
        Statement select;
        select.prepare(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY _pk")
                               .arg(names.join(", "), quoted(table->entity->name())));
        const SharingTextRows row(select, expected);
        LoadedGroup::Records records;
        records.inOrder.reserve(expected);
        std::vector<std::vector<UniqueEntry>> uniqueValues(table->uniques.size());
        for (std::vector<UniqueEntry>& entries : uniqueValues)
            entries.reserve(expected);
        const EntityInfo::Construction& construction = table->entity->construction();
        // The first block holds every record expected; any more go in small blocks.
        const std::size_t smallBlock = std::max<std::size_t>(1, (64 * 1024) / construction.size);
        while (select.step()) {
            if (records.blocks.empty() || records.blocks.back()->isFull()) {
                const std::size_t made = records.inOrder.size();
                const std::size_t capacity = made == 0 && expected > 0 ? expected : smallBlock;
                records.blocks.push_back(std::make_unique<RecordBlock>(construction, capacity));
            }
            StoreObject* object = records.blocks.back()->make();
            records.inOrder.push_back(object);
            object->m_rowKey = select.integer(0);
            object->m_context = const_cast<StoreContext*>(this);
            int column = 1;
            for (const FieldInfo* field : table->columns) {
                if (field->kind() == FieldInfo::Kind::toOne) {
                    if (!select.isNull(column))
                        links.push_back({object, field, select.integer(column)});
                } else {
                    field->read(*object, row, column);
                }
                ++column;
            }
            for (std::size_t u = 0; u < table->uniques.size(); ++u)
                uniqueValues[u].emplace_back(table->uniques[u].field->storedBytes(*object), object);
        }
        for (std::vector<UniqueEntry>& entries : uniqueValues)
            sortByValue(entries);
        loaded.tables.emplace_back(table.get(), std::move(records));
        loaded.uniqueValues.push_back(std::move(uniqueValues));
    }

    for (const std::vector<PendingLink>& links : linksByTable) {
        for (const PendingLink& link : links) {
            const std::vector<StoreObject*>* targets = rowsOf(link.field->target());
            StoreObject* target = targets ? findByRowKey(*targets, link.target, keyOf) : nullptr;
            if (!target)
                continue;
            link.field->setLinkRaw(*link.object, target);
            if (const FieldInfo* inverse = link.field->inverse())
                inverse->appendRaw(*target, link.object);
        }
    }

    for (std::size_t t = 0; t < loaded.tables.size(); ++t) {
        const Table* table = loaded.tables[t].first;
        for (const auto& list : table->lists) {
            // Read in the file's order, which is nearly always owner by owner and in list
            // order already, and put in order here: ordering through the list's index would
            // look up every row on its own.
            struct Entry {
                std::int64_t owner;
                std::int64_t position;
                std::int64_t member;
            };
            std::vector<Entry> entries;
            entries.reserve(expectedRows(db, list->name, "rowid"));
            Statement select;
            select.prepare(db, QStringLiteral("SELECT owner, position, member FROM %1").arg(quoted(list->name)));
            while (select.step())
                entries.push_back({select.integer(0), select.integer(1), select.integer(2)});
            auto inListOrder = [](const Entry& a, const Entry& b) {
                return a.owner != b.owner ? a.owner < b.owner : a.position < b.position;
            };
            if (!std::is_sorted(entries.begin(), entries.end(), inListOrder))
                std::stable_sort(entries.begin(), entries.end(), inListOrder);
            const std::vector<StoreObject*>* members = rowsOf(list->field->target());
            StoreObject* owner = nullptr;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const Entry& entry = entries[i];
                if (!owner || owner->m_rowKey != entry.owner) {
                    owner = findByRowKey(loaded.tables[t].second.inOrder, entry.owner, keyOf);
                    // Room for all of the owner's members at once, rather than growing
                    // its list member by member.
                    std::size_t end = i + 1;
                    while (end < entries.size() && entries[end].owner == entry.owner)
                        ++end;
                    if (owner)
                        list->field->reserveRaw(*owner, qsizetype(end - i));
                }
                StoreObject* member = members ? findByRowKey(*members, entry.member, keyOf) : nullptr;
                if (owner && member)
                    list->field->appendRaw(*owner, member);
            }
        }
    }
    return loaded;
}
