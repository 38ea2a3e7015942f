#include "store/StoreContext.h"

#include "store/SqliteStatement.h"

#include <QFile>
#include <QMetaObject>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <sys/mman.h>
#include <cstddef>
#include <deque>
#include <new>
#include <string_view>
#include <unordered_map>

using StoreSql::quoted;

namespace {

bool isDiskFull(int code)
{
    return (code & 0xff) == SQLITE_FULL;
}

// A refusal that trying again will not change: the change itself is at fault.
bool isRefusal(int code)
{
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
        return true;
    default:
        return false;
    }
}

StoreObject* findByRowKey(const std::vector<StoreObject*>& sorted, std::int64_t key, std::int64_t (*keyOf)(StoreObject*))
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

// Large blocks of record memory, mapped with their pages in place: touching fresh pages
// one at a time costs far more than having them all at once. A block's memory is kept
// when its store closes (up to a limit) and handed to the next read that fits in it, as
// the allocator keeps memory that was freed.
class MappedBlocks {
public:
    struct Region {
        void* memory = nullptr;
        std::size_t bytes = 0;
    };

    static Region take(std::size_t bytes)
    {
        bytes = (bytes + pageBytes - 1) / pageBytes * pageBytes;
        {
            std::lock_guard lock(s_mutex);
            auto best = s_kept.end();
            for (auto it = s_kept.begin(); it != s_kept.end(); ++it) {
                // Not much larger than asked for: the rest would stay unused.
                if (it->bytes >= bytes && it->bytes <= bytes + bytes / 4
                    && (best == s_kept.end() || it->bytes < best->bytes))
                    best = it;
            }
            if (best != s_kept.end()) {
                const Region region = *best;
                s_keptBytes -= region.bytes;
                s_kept.erase(best);
                return region;
            }
        }
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        // Large pages where the system offers them, then every page at once. Either
        // refused, the pages come one by one as they are first touched.
        madvise(memory, bytes, MADV_HUGEPAGE);
        // In pieces: while the system fills a range in, the process's memory map stays
        // locked, and the window's own thread would wait to map or grow memory until all
        // of a large block was in.
        for (std::size_t done = 0; done < bytes; done += populatePieceBytes)
            madvise(static_cast<char*>(memory) + done, std::min(populatePieceBytes, bytes - done), populateForWriting);
        return {memory, bytes};
    }

    static void give(const Region& region)
    {
        {
            std::lock_guard lock(s_mutex);
            if (s_keptBytes + region.bytes <= keptLimit) {
                s_kept.push_back(region);
                s_keptBytes += region.bytes;
                return;
            }
        }
        munmap(region.memory, region.bytes);
    }

private:
    static constexpr std::size_t pageBytes = 4096;
    static constexpr std::size_t populatePieceBytes = std::size_t(4) * 1024 * 1024; // two large pages
#ifdef MADV_POPULATE_WRITE
    static constexpr int populateForWriting = MADV_POPULATE_WRITE;
#else
    static constexpr int populateForWriting = 23; // Linux 5.14 and later
#endif
    static constexpr std::size_t keptLimit = std::size_t(512) * 1024 * 1024;
    static inline std::mutex s_mutex;
    static inline std::vector<Region> s_kept;
    static inline std::size_t s_keptBytes = 0;
};

// Records read from the file are built in place in blocks of memory, many to a block,
// rather than allocated one by one: a large store is read with far fewer allocations.
// The block destroys its records with it.
class RecordBlock {
public:
    RecordBlock(const EntityInfo::Construction& construction, std::size_t capacity)
        : m_construction(construction)
        , m_alignment(std::max(construction.alignment, alignof(std::max_align_t)))
        , m_stride((construction.size + construction.alignment - 1) / construction.alignment * construction.alignment)
        , m_capacity(capacity)
    {
        const std::size_t bytes = m_stride * capacity;
        if (bytes >= mappedBlockBytes && m_alignment <= 4096) {
            m_mapped = MappedBlocks::take(bytes);
            m_memory = static_cast<char*>(m_mapped.memory);
        } else {
            m_memory = static_cast<char*>(::operator new(bytes, std::align_val_t(m_alignment)));
        }
    }
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;
    ~RecordBlock()
    {
        for (std::size_t i = 0; i < m_count; ++i)
            recordAt(i)->~StoreObject();
        if (m_mapped.memory)
            MappedBlocks::give(m_mapped);
        else
            ::operator delete(m_memory, std::align_val_t(m_alignment));
    }

    static constexpr std::size_t mappedBlockBytes = 1024 * 1024;

    bool isFull() const { return m_count == m_capacity; }

    // A default record in the next free place; the block must not be full.
    StoreObject* make()
    {
        char* place = m_memory + m_count * m_stride;
        StoreObject* record = m_construction.constructAt(place);
        m_offset = reinterpret_cast<char*>(record) - place;
        ++m_count;
        return record;
    }

private:
    StoreObject* recordAt(std::size_t i) const { return reinterpret_cast<StoreObject*>(m_memory + i * m_stride + m_offset); }

    EntityInfo::Construction m_construction;
    std::size_t m_alignment;
    std::size_t m_stride;
    std::size_t m_capacity;
    std::size_t m_count = 0;
    std::ptrdiff_t m_offset = 0; // of the StoreObject within its record
    MappedBlocks::Region m_mapped;
    char* m_memory = nullptr;
};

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

// Closes a raw connection however the inspection ends.
struct ConnectionCloser {
    sqlite3* db = nullptr;
    ~ConnectionCloser() { sqlite3_close_v2(db); }
};

} // namespace

namespace {

using UniqueEntry = std::pair<QByteArray, StoreObject*>;

bool valueBefore(const UniqueEntry& entry, const QByteArray& value)
{
    return entry.first < value;
}

bool valueAfter(const QByteArray& value, const UniqueEntry& entry)
{
    return value < entry.first;
}

// Puts the entries of records read in key order into byte order; records of one value
// keep their key order.
void sortByValue(std::vector<UniqueEntry>& entries)
{
    auto byValue = [](const UniqueEntry& a, const UniqueEntry& b) { return a.first < b.first; };
    if (!std::is_sorted(entries.begin(), entries.end(), byValue))
        std::stable_sort(entries.begin(), entries.end(), byValue);
}

} // namespace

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
        std::vector<UniqueEntry> entries;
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
    std::vector<std::vector<std::vector<UniqueEntry>>> uniqueValues;
    QString error;
};

// A change the file refused, with the record it concerns when known.
struct StoreContext::WriteFailure {
    StoreObject* object = nullptr;
    int code = 0;
    QString message;
    bool rowGone = false;
};

// Reads groups on a worker thread, over a read-only connection of its own.
class StoreContext::BackgroundReader {
public:
    enum State { unread, reading, read, taken };

    BackgroundReader(StoreContext& context, std::vector<int> groups)
        : m_context(context)
        , m_groups(std::move(groups))
    {
        for (int group : m_groups)
            m_state[group] = unread;
        m_thread = std::thread([this] { run(); });
    }
    ~BackgroundReader()
    {
        m_stop = true;
        m_thread.join();
    }

    // Takes a group for the caller's thread: its read records when the worker has them
    // (waiting while it reads them), or an empty result when the caller must read it.
    std::optional<LoadedGroup> take(int group)
    {
        std::unique_lock lock(m_mutex);
        auto state = m_state.find(group);
        if (state == m_state.end() || state->second == taken)
            return std::nullopt;
        if (state->second == unread) {
            state->second = taken;
            return std::nullopt;
        }
        m_changed.wait(lock, [&] { return state->second == read; });
        state->second = taken;
        auto it = m_results.find(group);
        LoadedGroup loaded = std::move(it->second);
        m_results.erase(it);
        return loaded;
    }

private:
    void run()
    {
        ConnectionCloser connection;
        const QByteArray path = QFile::encodeName(m_context.m_path);
        const int rc = sqlite3_open_v2(path.constData(), &connection.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        // A quit while a large group is read must not wait for the rest of it: SQLite asks
        // this every thousand steps, and a stop ends the statement at once.
        if (connection.db) {
            sqlite3_progress_handler(
                connection.db, 1000,
                [](void* stop) -> int { return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0; }, &m_stop);
        }
        for (int group : m_groups) {
            if (m_stop)
                return;
            {
                std::lock_guard lock(m_mutex);
                if (m_state[group] != unread)
                    continue;
                m_state[group] = reading;
            }
            LoadedGroup loaded;
            loaded.group = group;
            if (rc != SQLITE_OK) {
                loaded.error = QStringLiteral("The store “%1” could not be read: %2.")
                                   .arg(m_context.m_path, QString::fromUtf8(sqlite3_errstr(rc)));
            } else {
                try {
                    exec(connection.db, QStringLiteral("BEGIN"));
                    loaded = m_context.readGroup(group, connection.db);
                    exec(connection.db, QStringLiteral("COMMIT"));
                } catch (const std::exception& error) {
                    sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
                    if (m_stop)
                        return; // interrupted on purpose: nobody waits for this group any more
                    loaded = LoadedGroup();
                    loaded.group = group;
                    loaded.error = QStringLiteral("The store “%1” could not be read: %2.")
                                       .arg(m_context.m_path, QString::fromUtf8(error.what()));
                }
            }
            {
                std::lock_guard lock(m_mutex);
                m_results.emplace(group, std::move(loaded));
                m_state[group] = read;
            }
            m_changed.notify_all();
            QMetaObject::invokeMethod(
                &m_context,
                [context = &m_context, group] {
                    // A reading stopped since (the program is quitting) hands over nothing.
                    if (!context->m_reader || context->m_groupLoaded[std::size_t(group)])
                        return;
                    context->loadGroup(group);
                    // Screens that waited for these records rather than read them on the spot.
                    for (const auto& table : context->m_tables) {
                        if (table->group == group)
                            context->touch(*table->entity);
                    }
                },
                Qt::QueuedConnection);
        }
    }

    StoreContext& m_context;
    std::vector<int> m_groups;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unordered_map<int, State> m_state;
    std::unordered_map<int, LoadedGroup> m_results;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

StoreContext::StoreContext(QString path)
    : m_path(std::move(path))
    , m_connectionName(QStringLiteral("store-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

StoreContext::~StoreContext()
{
    // The worker reads through the table descriptions: it stops first. Statements must
    // be finalised before the connection closes; the lock goes last.
    m_reader.reset();
    m_tables.clear();
    closeFile();
}

void StoreContext::describeTables(const StoreSchema& schema)
{
    for (const EntityInfo* entity : schema.entities) {
        auto table = std::make_unique<Table>();
        table->entity = entity;
        for (const auto& field : entity->fields()) {
            if (field->kind() == FieldInfo::Kind::toMany) {
                if (!field->inverse()) {
                    auto list = std::make_unique<Table::ListTable>();
                    list->field = field.get();
                    list->name = StoreSql::listTableName(*entity, field->name());
                    table->lists.push_back(std::move(list));
                }
            } else {
                table->columns.push_back(field.get());
                // Identities are fresh UUIDs; the table's own constraint guards them.
                if (field->isUnique() && field->name() != QLatin1String("id"))
                    table->uniques.push_back(Table::UniqueIndex{field.get(), {}});
            }
        }
        m_tableByEntity.insert(entity, table.get());
        m_tables.push_back(std::move(table));
    }
}

void StoreContext::prepareStatements()
{
    for (const auto& table : m_tables) {
        QStringList names{QStringLiteral("_pk")};
        QStringList placeholders{QStringLiteral("?")};
        for (const FieldInfo* field : table->columns) {
            names.append(quoted(field->name()));
            placeholders.append(QStringLiteral("?"));
        }
        const QString name = quoted(table->entity->name());
        table->insert.prepare(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(name, names.join(", "), placeholders.join(", ")));
        table->selectOne.prepare(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE _pk = ?").arg(names.join(", "), name));
        table->remove.prepare(m_db, QStringLiteral("DELETE FROM %1 WHERE _pk = ?").arg(name));
        for (const auto& list : table->lists) {
            const QString listName = quoted(list->name);
            list->insert.prepare(m_db, QStringLiteral("INSERT INTO %1 (owner, member, position) VALUES (?, ?, ?)")
                                           .arg(listName));
            list->clearOwner.prepare(m_db, QStringLiteral("DELETE FROM %1 WHERE owner = ?").arg(listName));
            list->select.prepare(m_db, QStringLiteral("SELECT member FROM %1 WHERE owner = ? ORDER BY position")
                                           .arg(listName));
        }
    }
}

void StoreContext::formLoadGroups()
{
    // Record types that reach each other through relationships form one group, so a
    // group's links always resolve within it. Plain union-find over the tables.
    std::vector<int> parent(m_tables.size());
    for (std::size_t index = 0; index < parent.size(); ++index)
        parent[index] = int(index);
    auto root = [&](int index) {
        while (parent[std::size_t(index)] != index)
            index = parent[std::size_t(index)] = parent[std::size_t(parent[std::size_t(index)])];
        return index;
    };
    auto indexOf = [&](const EntityInfo* entity) {
        for (std::size_t index = 0; index < m_tables.size(); ++index) {
            if (m_tables[index]->entity == entity)
                return int(index);
        }
        return -1;
    };
    for (std::size_t index = 0; index < m_tables.size(); ++index) {
        for (const auto& field : m_tables[index]->entity->fields()) {
            const int target = field->target() ? indexOf(field->target()) : -1;
            if (target >= 0)
                parent[std::size_t(root(int(index)))] = root(target);
        }
    }
    for (std::size_t index = 0; index < m_tables.size(); ++index)
        m_tables[index]->group = root(int(index));
    m_groupLoaded.assign(m_tables.size(), false);
}

void StoreContext::loadEverything()
{
    if (!m_readFailure.isEmpty())
        throw StoreError(m_readFailure);
    for (const auto& table : m_tables) {
        if (!m_groupLoaded[std::size_t(table->group)])
            loadGroup(table->group);
    }
    if (!m_readFailure.isEmpty())
        throw StoreError(m_readFailure);
}

void StoreContext::startReadingInBackground()
{
    if (m_reader)
        return;
    std::vector<int> groups;
    std::unordered_map<int, int> tablesIn;
    for (const auto& table : m_tables) {
        const int group = table->group;
        ++tablesIn[group];
        if (!m_groupLoaded[std::size_t(group)] && std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    // Groups of a single record type (the settings, the templates, the ideas) first: they
    // take moments, so the screens that show them open at once, rather than after the
    // large group of orders with their customers, lines, products and materials.
    std::stable_sort(groups.begin(), groups.end(), [&](int a, int b) { return tablesIn[a] < tablesIn[b]; });
    if (!groups.empty())
        m_reader = std::make_unique<BackgroundReader>(*this, std::move(groups));
}

void StoreContext::stopReadingInBackground()
{
    m_reader.reset();
}

bool StoreContext::isFullyLoaded() const
{
    for (const auto& table : m_tables) {
        if (!m_groupLoaded[std::size_t(table->group)])
            return false;
    }
    return true;
}

bool StoreContext::isLoaded(const EntityInfo& entity) const
{
    const Table* table = m_tableByEntity.value(&entity);
    return table && m_groupLoaded[std::size_t(table->group)];
}

void StoreContext::loadGroup(int group)
{
    if (m_groupLoaded[std::size_t(group)])
        return;
    // Marked first: a failure below must not lead to a second read.
    m_groupLoaded[std::size_t(group)] = true;
    std::optional<LoadedGroup> loaded = m_reader ? m_reader->take(group) : std::nullopt;
    if (!loaded) {
        try {
            loaded = readGroup(group, m_db);
        } catch (const std::exception& error) {
            loaded = LoadedGroup();
            loaded->group = group;
            loaded->error = QStringLiteral("The store “%1” could not be read: %2.")
                                .arg(m_path, QString::fromUtf8(error.what()));
        }
    }
    if (!loaded->error.isEmpty()) {
        failReading(group, loaded->error);
        return;
    }
    install(*loaded);
}

void StoreContext::install(LoadedGroup& loaded)
{
    for (std::size_t t = 0; t < loaded.tables.size(); ++t) {
        Table* table = loaded.tables[t].first;
        LoadedGroup::Records& records = loaded.tables[t].second;
        table->live = std::move(records.inOrder);
        table->blocks = std::move(records.blocks);
        if (!table->live.empty())
            table->nextRowKey = table->live.back()->m_rowKey + 1;
        for (std::size_t u = 0; u < table->uniques.size(); ++u)
            table->uniques[u].entries = std::move(loaded.uniqueValues[t][u]);
    }
}

void StoreContext::failReading(int group, const QString& message)
{
    // Any accessor may be the first use, deep inside a screen, so no exception leaves
    // here: the group stays empty, nothing more is written, and the failure is announced
    // once control is back in the event loop.
    m_groupLoaded[std::size_t(group)] = true;
    if (!m_readFailure.isEmpty())
        return;
    m_readFailure = message;
    QMetaObject::invokeMethod(this, [this, message] { emit readFailed(message); }, Qt::QueuedConnection);
}

namespace {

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

StoreContext::Table& StoreContext::table(const EntityInfo& entity) const
{
    Table* table = m_tableByEntity.value(&entity);
    if (!table)
        throw std::logic_error("record type not registered with the store: " + entity.name().toStdString());
    // A group of record types that has not been read yet is read on first use.
    if (!m_groupLoaded[std::size_t(table->group)]) {
        auto* self = const_cast<StoreContext*>(this);
        ++self->m_readsOnFirstUse;
        self->loadGroup(table->group);
    }
    return *table;
}

const std::vector<StoreObject*>& StoreContext::objects(const EntityInfo& entity) const
{
    return table(entity).live;
}

QStringList StoreContext::uniqueTextsStartingWith(const EntityInfo& entity, const QString& fieldName,
                                                  const QString& prefix) const
{
    Table& t = table(entity);
    const FieldInfo* field = entity.field(fieldName);
    Table::UniqueIndex* index = field ? t.uniqueIndex(field) : nullptr;
    if (!index)
        throw std::logic_error("no unique field " + fieldName.toStdString() + " in " + entity.name().toStdString());
    // Text values are stored as 't' + UTF-8; byte order keeps every value with the
    // prefix in one run.
    const QByteArray start = 't' + prefix.toUtf8();
    QStringList values;
    for (auto it = std::lower_bound(index->entries.begin(), index->entries.end(), start, valueBefore);
         it != index->entries.end() && it->first.startsWith(start); ++it)
        values.append(index->field->valueText(*it->second));
    return values;
}

void StoreContext::checkUnique(const StoreObject& object) const
{
    Table& t = table(object.entityInfo());
    for (Table::UniqueIndex& index : t.uniques) {
        const QByteArray value = index.field->storedBytes(object);
        const auto from = std::lower_bound(index.entries.begin(), index.entries.end(), value, valueBefore);
        const auto to = std::upper_bound(from, index.entries.end(), value, valueAfter);
        for (auto it = from; it != to; ++it) {
            if (it->second != &object) {
                throw StoreError(QStringLiteral("Another %1 already has the %2 “%3”.")
                                     .arg(object.entityInfo().label(), index.field->label(),
                                          index.field->valueText(object)));
            }
        }
    }
}

void StoreContext::indexUnique(StoreObject* object)
{
    Table& t = *m_tableByEntity.value(&object->entityInfo());
    for (Table::UniqueIndex& index : t.uniques) {
        QByteArray value = index.field->storedBytes(*object);
        const auto at = std::upper_bound(index.entries.begin(), index.entries.end(), value, valueAfter);
        index.entries.emplace(at, std::move(value), object);
    }
}

void StoreContext::unindexUnique(StoreObject* object)
{
    Table& t = *m_tableByEntity.value(&object->entityInfo());
    for (Table::UniqueIndex& index : t.uniques) {
        // Found under its value, unless the value changed since it was indexed: then it
        // is looked for among all (only a change to a unique field comes here so).
        const QByteArray value = index.field->storedBytes(*object);
        const auto from = std::lower_bound(index.entries.begin(), index.entries.end(), value, valueBefore);
        const auto to = std::upper_bound(from, index.entries.end(), value, valueAfter);
        auto held = [object](const UniqueEntry& entry) { return entry.second == object; };
        auto found = std::find_if(from, to, held);
        if (found == to)
            found = std::find_if(index.entries.begin(), index.entries.end(), held);
        if (found != index.entries.end())
            index.entries.erase(found);
    }
}

void StoreContext::insert(StoreObject* object)
{
    if (!object)
        return;
    if (object->m_context == this && !object->m_deleted)
        return;
    if (object->m_context)
        throw StoreError(QStringLiteral("This record already belongs to a store."));
    std::vector<StoreObject*> added;
    try {
        insertGraph(object, added);
    } catch (...) {
        // Refused: take back every record this call added, so nothing changes.
        for (StoreObject* o : added) {
            for (const auto& field : o->entityInfo().fields()) {
                StoreObject* target = field->kind() == FieldInfo::Kind::toOne ? field->link(*o) : nullptr;
                if (target && field->inverse() && std::find(added.begin(), added.end(), target) == added.end())
                    field->inverse()->removeRaw(*target, o);
            }
        }
        for (StoreObject* o : added) {
            Table& t = table(o->entityInfo());
            t.live.erase(std::find(t.live.begin(), t.live.end(), o));
            for (auto it = t.owned.begin(); it != t.owned.end(); ++it) {
                if (it->get() == o) {
                    it->release();
                    t.owned.erase(it);
                    break;
                }
            }
            unindexUnique(o);
            m_pendingInserts.erase(std::find(m_pendingInserts.begin(), m_pendingInserts.end(), o));
            o->m_context = nullptr;
            o->m_pendingInsert = false;
            --t.nextRowKey;
        }
        throw;
    }
}

void StoreContext::insertGraph(StoreObject* object, std::vector<StoreObject*>& added)
{
    if (object->m_context)
        return;
    checkUnique(*object);
    Table& t = table(object->entityInfo());
    object->m_context = this;
    object->m_rowKey = t.nextRowKey++;
    object->m_pendingInsert = true;
    t.owned.emplace_back(object);
    t.live.push_back(object);
    indexUnique(object);
    m_pendingInserts.push_back(object);
    added.push_back(object);
    touch(object);
    for (const FieldInfo* field : t.columns) {
        if (field->kind() == FieldInfo::Kind::toOne) {
            if (StoreObject* target = field->link(*object)) {
                insertGraph(target, added);
                if (const FieldInfo* inverse = field->inverse()) {
                    if (!inverse->holds(*target, object))
                        inverse->appendRaw(*target, object);
                    touch(target);
                }
            }
        }
    }
    for (const auto& field : object->entityInfo().fields()) {
        if (field->kind() == FieldInfo::Kind::toMany) {
            for (StoreObject* member : field->members(*object)) {
                insertGraph(member, added);
                // The member's link column names this record now.
                if (field->inverse())
                    noteChanged(member, field->inverse());
            }
        }
    }
    scheduleEndOfTurn();
}

void StoreContext::remove(StoreObject* object)
{
    if (!object || object->m_context != this || object->m_deleted)
        return;
    removeRecursive(object);
    scheduleEndOfTurn();
}

void StoreContext::removeRecursive(StoreObject* object)
{
    if (object->m_deleted)
        return;
    const EntityInfo& entity = object->entityInfo();
    Table& t = table(entity);
    object->m_deleted = true;
    t.live.erase(std::find(t.live.begin(), t.live.end(), object));
    unindexUnique(object);
    const bool stored = !object->m_pendingInsert;
    clearPending(object);
    if (stored)
        m_pendingDeletes.push_back(object);
    touch(object);

    for (const auto& field : entity.fields()) {
        if (field->kind() == FieldInfo::Kind::toOne) {
            StoreObject* target = field->link(*object);
            if (target && field->inverse()) {
                field->inverse()->removeRaw(*target, object);
                touch(target);
            }
        } else if (field->kind() == FieldInfo::Kind::toMany) {
            const QList<StoreObject*> members = field->members(*object);
            if (field->deleteRule() == DeleteRule::cascade) {
                for (StoreObject* member : members)
                    removeRecursive(member);
            } else if (field->inverse()) {
                for (StoreObject* member : members) {
                    if (member->m_deleted)
                        continue;
                    field->inverse()->setLinkRaw(*member, nullptr);
                    noteChanged(member, field->inverse());
                }
            }
        }
    }

    // Links from other records that have no inverse: empty them, and drop the record
    // from lists that hold it.
    for (const auto& other : m_tables) {
        for (const auto& field : other->entity->fields()) {
            if (field->kind() == FieldInfo::Kind::attribute || field->target() != &entity || field->inverse())
                continue;
            for (StoreObject* holder : other->live) {
                if (field->kind() == FieldInfo::Kind::toOne) {
                    if (field->link(*holder) == object) {
                        field->setLinkRaw(*holder, nullptr);
                        noteChanged(holder, field.get());
                    }
                } else if (field->holds(*holder, object)) {
                    field->removeRaw(*holder, object);
                    noteChanged(holder, field.get());
                }
            }
        }
    }
}

void StoreContext::clearPending(StoreObject* object)
{
    if (object->m_pendingInsert) {
        object->m_pendingInsert = false;
        m_pendingInserts.erase(std::find(m_pendingInserts.begin(), m_pendingInserts.end(), object));
    }
    if (object->m_pendingUpdate) {
        object->m_pendingUpdate = false;
        m_pendingUpdates.erase(std::find(m_pendingUpdates.begin(), m_pendingUpdates.end(), object));
    }
    object->m_dirty.clear();
}

void StoreContext::noteChanged(StoreObject* object, const FieldInfo* field)
{
    if (object->m_context != this || object->m_deleted)
        return;
    if (field) {
        if (object->m_dirty.size() != qsizetype(object->entityInfo().fields().size()))
            object->m_dirty.resize(qsizetype(object->entityInfo().fields().size()));
        object->m_dirty.setBit(field->index());
        if (field->isUnique() && field->name() != QLatin1String("id")) {
            // Keep the index of unique values in step with the new value.
            unindexUnique(object);
            indexUnique(object);
        }
    }
    if (!object->m_pendingInsert && !object->m_pendingUpdate) {
        object->m_pendingUpdate = true;
        m_pendingUpdates.push_back(object);
    }
    touch(object);
    scheduleEndOfTurn();
}

void StoreContext::noteTouched(StoreObject* object)
{
    if (object->m_context != this || object->m_deleted)
        return;
    touch(object);
}

std::uint64_t StoreContext::changeCount(const EntityInfo& entity) const
{
    // Asking does not read the records.
    const Table* found = m_tableByEntity.value(&entity);
    return found ? found->changeCount : 0;
}

void StoreContext::touch(const EntityInfo& entity)
{
    if (Table* found = m_tableByEntity.value(&entity))
        ++found->changeCount;
    m_touched.insert(entity.name());
    scheduleEndOfTurn();
}

void StoreContext::touch(StoreObject* record)
{
    m_touchedRecords.insert(record);
    touch(record->entityInfo());
}

void StoreContext::scheduleEndOfTurn()
{
    if (m_endOfTurnScheduled)
        return;
    m_endOfTurnScheduled = true;
    QMetaObject::invokeMethod(this, &StoreContext::processPendingChanges, Qt::QueuedConnection);
}

void StoreContext::processPendingChanges()
{
    m_endOfTurnScheduled = false;
    const QSet<QString> touched = std::exchange(m_touched, {});
    const QSet<StoreObject*> touchedRecords = std::exchange(m_touchedRecords, {});
    if (!touchedRecords.isEmpty())
        emit recordsChanged(touchedRecords.values());
    for (const auto& table : m_tables) {
        if (touched.contains(table->entity->name()))
            emit objectsChanged(table->entity->name());
    }
    if (!touched.isEmpty())
        emit objectTypesChanged(touched);
    if (m_autosave && hasChanges())
        save();
}

bool StoreContext::hasChanges() const
{
    return !m_pendingInserts.empty() || !m_pendingUpdates.empty() || !m_pendingDeletes.empty();
}

bool StoreContext::save()
{
    if (!hasChanges())
        return true;
    if (!m_readFailure.isEmpty()) {
        // A store that could not be read in full is not written to; readFailed has
        // already told the owner why.
        m_lastSaveError = m_readFailure;
        return false;
    }
    QStringList refusals;
    m_ownWrites.beforeWrite();
    // Each refusal undoes one change, so this ends after at most one try per change.
    for (;;) {
        std::optional<WriteFailure> failure;
        try {
            exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
            writePending();
            if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                WriteFailure commitFailure{nullptr, sqlite3_extended_errcode(m_db),
                                           QString::fromUtf8(sqlite3_errmsg(m_db)), false};
                // Links checked at the end: find the records whose links point nowhere
                // while the transaction is still open.
                if (commitFailure.code == SQLITE_CONSTRAINT_FOREIGNKEY) {
                    const std::vector<StoreObject*> broken = objectsBreakingLinks();
                    if (!broken.empty())
                        commitFailure.object = broken.front();
                }
                throw commitFailure;
            }
            break;
        } catch (const WriteFailure& error) {
            failure = error;
        } catch (const SqliteFailure& error) {
            failure = WriteFailure{nullptr, error.code(), QString::fromUtf8(error.what()), false};
        }
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if ((failure->code & 0xff) == SQLITE_CORRUPT || (failure->code & 0xff) == SQLITE_NOTADB)
            m_sawDamage = true;
        // Only a change still pending can be undone; anything else is kept for a retry,
        // which also bounds this loop by the number of pending changes.
        const bool undoable = failure->object && (failure->object->m_pendingInsert || failure->object->m_pendingUpdate);
        if (undoable && (failure->rowGone || isRefusal(failure->code))) {
            StoreObject* object = failure->object;
            const bool wasNew = object->m_pendingInsert;
            // The reason names the refused value; the record is named as it is stored.
            const QString reason = failure->rowGone ? QStringLiteral("it is no longer in the store")
                                                    : refusalReason(*object, failure->code, failure->message);
            if (failure->rowGone)
                forget(object);
            else
                undoChange(object);
            const QString record = describeRecord(*object); // "the customer “Ann”" or "a customer"
            const QString what = !wasNew ? QStringLiteral("The change to %1").arg(record)
                : record.startsWith(QLatin1String("the ")) ? QStringLiteral("The new %1").arg(record.mid(4))
                                                           : QStringLiteral("The new %1").arg(object->entityInfo().label());
            refusals.append(QStringLiteral("%1 could not be saved and has been undone: %2.").arg(what, reason));
            if (hasChanges())
                continue;
            break;
        }
        // May pass: everything stays pending for the next attempt.
        m_ownWrites.afterWrite();
        m_lastSaveError = refusals.isEmpty() ? describeFailure(failure->code, failure->message)
                                             : (refusals + QStringList{describeFailure(failure->code, failure->message)})
                                                   .join(QLatin1Char('\n'));
        emit saveFailed(m_lastSaveError);
        return false;
    }
    m_ownWrites.afterWrite();
    for (StoreObject* o : m_pendingInserts) {
        o->m_pendingInsert = false;
        o->m_dirty.clear();
    }
    for (StoreObject* o : m_pendingUpdates) {
        o->m_pendingUpdate = false;
        o->m_dirty.clear();
    }
    m_pendingInserts.clear();
    m_pendingUpdates.clear();
    m_pendingDeletes.clear();
    if (!refusals.isEmpty()) {
        m_lastSaveError = refusals.join(QLatin1Char('\n'));
        emit saveFailed(m_lastSaveError);
        return false;
    }
    m_lastSaveError.clear();
    emit saveSucceeded();
    return true;
}

void StoreContext::writePending()
{
    StoreObject* current = nullptr;
    try {
        for (StoreObject* object : m_pendingInserts) {
            current = object;
            Table& t = table(object->entityInfo());
            writeRow(t, *object, true);
            writeLists(t, *object, false);
        }
        for (StoreObject* object : m_pendingUpdates) {
            if (object->m_deleted)
                continue;
            current = object;
            Table& t = table(object->entityInfo());
            writeRow(t, *object, false);
            writeLists(t, *object, true);
        }
        for (StoreObject* object : m_pendingDeletes) {
            current = object;
            Table& t = table(object->entityInfo());
            for (const auto& list : t.lists) {
                list->clearOwner.bindInteger(1, object->m_rowKey);
                list->clearOwner.execute();
            }
            t.remove.bindInteger(1, object->m_rowKey);
            t.remove.execute();
        }
    } catch (const SqliteFailure& error) {
        // A deletion is not undone: the record is gone from every screen already, and a
        // deletion the file refuses stays pending like any failure that may pass.
        const bool isDeletion = current && current->m_deleted;
        throw WriteFailure{isDeletion ? nullptr : current, error.code(), QString::fromUtf8(error.what()), false};
    }
}

void StoreContext::writeRow(Table& t, StoreObject& object, bool isInsert)
{
    if (isInsert) {
        Statement& statement = t.insert;
        statement.reset();
        int parameter = 1;
        statement.bindInteger(parameter++, object.m_rowKey);
        for (const FieldInfo* field : t.columns) {
            if (field->kind() == FieldInfo::Kind::toOne) {
                StoreObject* target = field->link(object);
                if (target && !target->m_deleted && target->m_context == this)
                    statement.bindInteger(parameter, target->m_rowKey);
                else
                    statement.bindNull(parameter);
            } else {
                field->write(object, statement, parameter);
            }
            ++parameter;
        }
        statement.execute();
        return;
    }

    // Only the columns that changed are written: a stored value this version cannot
    // read stays as it is unless the owner changed that very field.
    std::string key;
    std::vector<const FieldInfo*> changed;
    for (const FieldInfo* field : t.columns) {
        if (field->index() < object.m_dirty.size() && object.m_dirty.testBit(field->index())) {
            changed.push_back(field);
            key += std::to_string(field->index()) + ',';
        }
    }
    if (changed.empty())
        return;
    std::unique_ptr<Statement>& statement = t.updates[key];
    if (!statement) {
        QStringList assignments;
        for (const FieldInfo* field : changed)
            assignments.append(quoted(field->name()) + QStringLiteral(" = ?"));
        statement = std::make_unique<Statement>();
        statement->prepare(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE _pk = ?")
                                     .arg(quoted(t.entity->name()), assignments.join(", ")));
    }
    statement->reset();
    int parameter = 1;
    for (const FieldInfo* field : changed) {
        if (field->kind() == FieldInfo::Kind::toOne) {
            StoreObject* target = field->link(object);
            if (target && !target->m_deleted && target->m_context == this)
                statement->bindInteger(parameter, target->m_rowKey);
            else
                statement->bindNull(parameter);
        } else {
            field->write(object, *statement, parameter);
        }
        ++parameter;
    }
    statement->bindInteger(parameter, object.m_rowKey);
    statement->execute();
    if (sqlite3_changes(m_db) == 0)
        throw WriteFailure{&object, 0, QString(), true};
}

void StoreContext::writeLists(Table& t, StoreObject& object, bool replace)
{
    for (const auto& list : t.lists) {
        if (replace) {
            const int index = list->field->index();
            if (index >= object.m_dirty.size() || !object.m_dirty.testBit(index))
                continue;
            list->clearOwner.bindInteger(1, object.m_rowKey);
            list->clearOwner.execute();
        }
        std::int64_t position = 0;
        for (StoreObject* member : list->field->members(object)) {
            if (member->m_deleted || member->m_context != this)
                continue;
            list->insert.bindInteger(1, object.m_rowKey);
            list->insert.bindInteger(2, member->m_rowKey);
            list->insert.bindInteger(3, position++);
            list->insert.execute();
        }
    }
}

std::vector<StoreObject*> StoreContext::objectsBreakingLinks()
{
    std::vector<StoreObject*> found;
    try {
        Statement check;
        check.prepare(m_db, QStringLiteral("PRAGMA foreign_key_check"));
        while (check.step()) {
            const QString tableName = check.string(0);
            const std::int64_t row = check.integer(1);
            auto keyOf = [](StoreObject* o) { return o->m_rowKey; };
            for (const auto& t : m_tables) {
                std::int64_t ownerKey = -1;
                if (t->entity->name() == tableName) {
                    ownerKey = row;
                } else {
                    for (const auto& list : t->lists) {
                        if (list->name != tableName)
                            continue;
                        Statement owner;
                        owner.prepare(m_db, QStringLiteral("SELECT owner FROM %1 WHERE rowid = ?").arg(quoted(list->name)));
                        owner.bindInteger(1, row);
                        if (owner.step())
                            ownerKey = owner.integer(0);
                    }
                }
                if (ownerKey < 0)
                    continue;
                // Links broken before this save (by another program) are not this save's doing.
                StoreObject* object = findByRowKey(t->live, ownerKey, keyOf);
                if (object && (object->m_pendingInsert || object->m_pendingUpdate)) {
                    if (std::find(found.begin(), found.end(), object) == found.end())
                        found.push_back(object);
                }
            }
        }
    } catch (const SqliteFailure&) {
        // Without the check the failure stays one that keeps every change.
    }
    return found;
}

void StoreContext::undoChange(StoreObject* object)
{
    if (object->m_pendingInsert) {
        // Never stored: the record leaves the store, as a deletion would take it.
        removeRecursive(object);
        return;
    }
    reloadFromFile(object);
}

void StoreContext::reloadFromFile(StoreObject* object)
{
    Table& t = table(object->entityInfo());
    t.selectOne.reset();
    t.selectOne.bindInteger(1, object->m_rowKey);
    bool found = false;
    try {
        found = t.selectOne.step();
        if (found) {
            unindexUnique(object);
            auto keyOf = [](StoreObject* o) { return o->m_rowKey; };
            int column = 1;
            for (const FieldInfo* field : t.columns) {
                if (field->kind() == FieldInfo::Kind::toOne) {
                    StoreObject* target = t.selectOne.isNull(column)
                        ? nullptr
                        : findByRowKey(table(*field->target()).live, t.selectOne.integer(column), keyOf);
                    StoreObject* former = field->link(*object);
                    if (former != target) {
                        if (const FieldInfo* inverse = field->inverse()) {
                            if (former)
                                inverse->removeRaw(*former, object);
                            if (target)
                                inverse->appendRaw(*target, object);
                        }
                        field->setLinkRaw(*object, target);
                        touch(*field->target());
                    }
                } else {
                    field->read(*object, t.selectOne, column);
                }
                ++column;
            }
            indexUnique(object);
        }
        t.selectOne.reset();
        for (const auto& list : t.lists) {
            if (!found)
                break;
            auto keyOf = [](StoreObject* o) { return o->m_rowKey; };
            QList<StoreObject*> members;
            list->select.reset();
            list->select.bindInteger(1, object->m_rowKey);
            while (list->select.step()) {
                if (StoreObject* member = findByRowKey(table(*list->field->target()).live, list->select.integer(0), keyOf))
                    members.append(member);
            }
            list->select.reset();
            list->field->setMembersRaw(*object, members);
        }
    } catch (const SqliteFailure&) {
        t.selectOne.reset();
        found = true; // left as it is; the change is dropped all the same
    }
    if (!found) {
        forget(object);
        return;
    }
    clearPending(object);
    touch(object);
}

void StoreContext::forget(StoreObject* object)
{
    // The row is gone from the file: the record leaves the store without a deletion to write.
    removeRecursive(object);
    m_pendingDeletes.erase(std::remove(m_pendingDeletes.begin(), m_pendingDeletes.end(), object),
                           m_pendingDeletes.end());
}

QString StoreContext::describeRecord(const StoreObject& object) const
{
    const EntityInfo& entity = object.entityInfo();
    const FieldInfo* title = entity.titleField();
    const QString text = title ? title->valueText(object).trimmed() : QString();
    if (text.isEmpty())
        return QStringLiteral("a %1").arg(entity.label());
    return QStringLiteral("the %1 “%2”").arg(entity.label(), text);
}

QString StoreContext::refusalReason(const StoreObject& object, int code, const QString& sqliteMessage) const
{
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        const Table& t = table(object.entityInfo());
        for (const FieldInfo* field : t.columns) {
            if (field->isUnique() && sqliteMessage.endsWith(QLatin1Char('.') + field->name())) {
                const QString value = field->name() == QLatin1String("id")
                    ? QString::fromLatin1(StoreText::uuidText(object.id()))
                    : field->valueText(object);
                return QStringLiteral("another %1 already has the %2 “%3”")
                    .arg(object.entityInfo().label(), field->label(), value);
            }
        }
    }
    if (code == SQLITE_CONSTRAINT_FOREIGNKEY)
        return QStringLiteral("it refers to a record that is no longer in the store");
    return QStringLiteral("the store refused it (%1)").arg(sqliteMessage);
}

QString StoreContext::describeFailure(int code, const QString& sqliteMessage) const
{
    if (isDiskFull(code)) {
        return QStringLiteral("The changes could not be saved: the disk that holds the store is full. They are kept "
                              "and will be saved again with the next change once there is room.");
    }
    return QStringLiteral("The changes could not be saved to the store (%1). They are kept and will be saved "
                          "again with the next change.")
        .arg(sqliteMessage);
}
