// What the store held, kept as a complete store file beside the file another program put
// in its place: written under a name of its own, given its final name only once whole, then
// read back record by record against what the store holds, so that the owner is told it is
// kept only when it holds every record as the store held it.

#include "store/StoreContext.h"

#include "store/SqliteStatement.h"
#include "store/StoreTables.h"
#include "store/StoreWorker.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <thread>

namespace {


// The page cache of the connection that writes a kept copy: most of a large store's indexes.
constexpr int keepCacheKilobytes = 256 * 1024;

// The connection that writes a kept copy, of this thread alone (no lock of its own taken at
// every call), with a rollback journal: a save of it that a run ended in the middle of is
// taken back from its journal when the copy is next opened, and the pages of a save are
// written once, into the copy, rather than into a log and then again into the copy. Its
// pages stay in memory while each save goes on.
sqlite3* openKeptCopy(const QString& path, bool foreignKeys)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw StoreError(QStringLiteral("“%1” could not be made (%2)").arg(path, reason));
    }
    try {
        sqlite3_extended_result_codes(db, 1);
        exec(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
        exec(db, QStringLiteral("PRAGMA synchronous = FULL"));
        exec(db, QStringLiteral("PRAGMA mmap_size = 0"));
        exec(db, QStringLiteral("PRAGMA cache_size = -%1").arg(keepCacheKilobytes));
        exec(db, QStringLiteral("PRAGMA foreign_keys = %1").arg(foreignKeys ? QStringLiteral("ON") : QStringLiteral("OFF")));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

} // namespace

StoreContext::KeptCopy StoreContext::writeKeptCopy(OutsideChange change, const QString& keptPath)
{
    KeptCopy kept;
    const bool fromConnection = m_db
        && (change == OutsideChange::fileReplaced || change == OutsideChange::fileGone
            || change == OutsideChange::logLost);
    // Written from what the store holds, every record a new record of the kept store, in
    // two saves: first what this session changed (with the records those link to and hold),
    // so that a run ended during the long second save, of everything else, leaves them kept.
    std::vector<StoreObject*> rest;
    m_keepRecords = 0;
    m_keepWritten = 0;
    if (!fromConnection) {
        std::unordered_set<const StoreObject*> first;
        const auto withNeighbours = [&first](const StoreObject* object) {
            first.insert(object);
            for (const auto& field : object->entityInfo().fields()) {
                if (field->kind() == FieldInfo::Kind::toOne) {
                    if (StoreObject* target = field->link(*object))
                        first.insert(target);
                } else if (field->kind() == FieldInfo::Kind::toMany) {
                    for (StoreObject* member : field->members(*object))
                        first.insert(member);
                }
            }
        };
        for (const StoreObject* object : m_pendingInserts)
            withNeighbours(object);
        for (const StoreObject* object : m_pendingUpdates)
            withNeighbours(object);
        for (const StoreObject* object : m_changedInSession)
            withNeighbours(object);
        m_pendingInserts.clear();
        m_pendingUpdates.clear();
        m_pendingDeletes.clear();
        for (const auto& table : m_tables) {
            if (!m_groupLoaded[std::size_t(table->group)]) {
                kept.notRead.append(table->entity->label());
                continue;
            }
            for (StoreObject* object : table->live) {
                ++m_keepRecords;
                object->m_pendingUpdate = false;
                object->m_pendingInsert = false;
                if (!first.count(object)) {
                    rest.push_back(object);
                    continue;
                }
                object->m_pendingInsert = true;
                m_pendingInserts.push_back(object);
            }
        }
    }
    // Written under a name of its own until it is whole, so that a crash or a logout in
    // the middle leaves nothing that looks like a kept store.
    const QString partial = StoreFileGuard::partialKeptPath(keptPath);
    const auto removeKeptFiles = [&] {
        for (const QString& file : {partial, keptPath}) {
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                          QStringLiteral("-journal")})
                QFile::remove(file + suffix);
        }
    };
    // The store's own connection is closed before the kept copy's opens.
    const auto closeAnyConnection = [&] {
        finalizeStatements();
        closeConnection(false);
    };
    const auto failed = [&](const QString& reason) {
        closeAnyConnection();
        removeKeptFiles();
        kept.failure = reason;
        return kept;
    };

    bool copied = false; // the kept file holds the store up to its last save
    try {
        if (fromConnection) {
            // A consistent copy of what the connection reads, its log's changes included,
            // as the copy kept before an upgrade is made. Told as it goes.
            m_keepTask.step = LongTask::Step::writing;
            sqlite3_progress_handler(
                m_db, 20000,
                [](void* context) -> int {
                    auto* store = static_cast<StoreContext*>(context);
                    store->tellLongTask(store->m_keepTask);
                    return 0;
                },
                this);
            Statement copy;
            copy.prepare(m_db, QStringLiteral("VACUUM INTO ?"));
            copy.bindText(1, QFile::encodeName(partial));
            try {
                copy.execute();
            } catch (...) {
                sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
                throw;
            }
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
            copied = true;
            // A complete store from here on: a run ended now leaves work, not debris.
            m_guard.keepIsWhole();
        }
        closeAnyConnection();
        // Records written from memory link to records of types written later: checked as
        // they are written, each link would be looked for through a whole table; they are
        // read back and compared with the ones held instead.
        m_db = openKeptCopy(partial, fromConnection);
        if (!fromConnection) {
            StoreSchema schema;
            schema.version = m_schemaVersion;
            for (const auto& table : m_tables)
                schema.entities.push_back(table->entity);
            // The schema of a store the studio makes, its unique fields kept unique from
            // the first save: a copy cut short between its saves is a store like any other,
            // one that refuses a second record of the same id. Kept by unique indexes, which
            // the long second save makes again once every record is in.
            prepareSchema(true, 0, schema, SchemaEditor::Uniqueness::indexes);
        }
        prepareStatements();
    } catch (const std::exception& error) {
        return failed(QString::fromUtf8(error.what()));
    }
    // Whether a save's changes are in the kept file: written (a change the kept copy
    // refuses is undone, and named in the report).
    const auto saveInto = [&] {
        bool saved = false;
        {
            // The owner hears of this once, from the report: not as a failed save.
            const QSignalBlocker quiet(this);
            saved = save();
        }
        if (saved)
            return true;
        if (hasChanges())
            return false;
        kept.refusals = kept.refusals.isEmpty() ? m_lastSaveError : kept.refusals + QLatin1Char(' ') + m_lastSaveError;
        return true;
    };
    bool committed = saveInto();
    // What this session changed is kept from here on, whatever happens to the rest.
    const bool changesKept = committed && !fromConnection;
    if (changesKept) {
        m_guard.keepHoldsChanges();
        m_keepWritten = m_keepRecords - qint64(rest.size());
        for (StoreObject* object : rest) {
            object->m_pendingInsert = true;
            m_pendingInserts.push_back(object);
        }
        m_indexesAfterWrites = true;
        committed = saveInto();
        m_indexesAfterWrites = false;
    }
    // Every change is in it.
    if (!copied && committed)
        m_guard.keepIsWhole();
    closeAnyConnection();
    if (!committed) {
        // Nothing of this save is in the file. A copy of the store up to its last save is
        // still the day's saved work, and the changes of the session written first are
        // today's work: kept, and said to lack what was not written.
        if (!copied && !changesKept)
            return failed(m_lastSaveError);
        (copied ? kept.unsavedNotKept : kept.restNotKept) = m_lastSaveError;
    }
    if (QFileInfo::exists(partial + QStringLiteral("-wal"))) {
        // Its close could not write its log into it: the two go together.
        if (!QFile::rename(partial + QStringLiteral("-wal"), keptPath + QStringLiteral("-wal")))
            return failed(QStringLiteral("its write-ahead log could not be given its name"));
        QFile::remove(partial + QStringLiteral("-shm"));
    }
    if (!QFile::rename(partial, keptPath))
        return failed(QStringLiteral("it could not be given its name “%1”").arg(keptPath));
    kept.named = keptPath;
    // Named in the note (durably) before it is read back, which takes long on a large
    // store: a run ended meanwhile leaves the next start naming the complete copy.
    m_guard.noteKeptCopy(keptPath);
    kept.lacks = checkKeptCopy(keptPath, kept.unsavedNotKept.isEmpty() && kept.restNotKept.isEmpty());
    return kept;
}

namespace {

// Compares one column of a row read back with the value the store would write for it.
class HeldValueCheck final : public ColumnSink {
public:
    explicit HeldValueCheck(const Statement& row)
        : m_row(row)
    {
    }
    bool same() const { return m_same; }

    void bindNull(int column) override { m_same = m_same && m_row.isNull(column); }
    void bindText(int column, const QByteArray& utf8) override
    {
        m_same = m_same && !m_row.isNull(column) && m_row.text(column) == std::string_view(utf8.constData(), std::size_t(utf8.size()));
    }
    void bindInteger(int column, std::int64_t value) override
    {
        m_same = m_same && !m_row.isNull(column) && m_row.integer(column) == value;
    }
    void bindReal(int column, double value) override
    {
        const double read = m_row.real(column);
        m_same = m_same && !m_row.isNull(column) && (read == value || (read != read && value != value));
    }
    void bindBlob(int column, const QByteArray& data) override { m_same = m_same && m_row.blob(column) == data; }

private:
    const Statement& m_row;
    bool m_same = true;
};

} // namespace

namespace {

// A part of one record type's records, read back on a thread of its own: the records held
// [begin, end) of that type, in the order of their keys, and the rows with keys from
// `lowKey` to `highKey` (so that the parts of a type cover every row the file has of it).
struct ReadBackPart {
    std::size_t table = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::int64_t lowKey = 0;
    std::int64_t highKey = 0;
};

// What a part's reading back found.
struct ReadBackTally {
    std::int64_t missing = 0;
    std::int64_t extra = 0;
    std::int64_t differing = 0;
    QStringList examples; // the first records found differing, named
    QString failure;      // why the file could not be read
};

} // namespace

QStringList StoreContext::checkKeptCopy(const QString& keptPath, bool everythingWritten, LongTask::Step step)
{
    // Read as the file stands when its close wrote everything into it and took its log
    // away: read so, nothing is made beside it. A log that stayed is read with it.
    const bool logStayed = QFileInfo::exists(keptPath + QStringLiteral("-wal"));
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(keptPath).absoluteFilePath()).toEncoded()
        + (logStayed ? "?mode=ro" : "?immutable=1");
    // A change not saved into it (everythingWritten false) is not looked for.
    const auto written = [everythingWritten](const StoreObject* object) {
        return everythingWritten || (!object->m_pendingInsert && !object->m_pendingUpdate);
    };

    // Every record held, by type in the order of their keys, in parts of so many records
    // read back side by side (a large store's are read in a fraction of the time).
    constexpr std::size_t partRecords = 32768;
    std::vector<const Table*> tables;
    std::vector<std::vector<StoreObject*>> held;
    std::vector<ReadBackPart> parts;
    qint64 total = 0;
    for (const auto& table : m_tables) {
        if (!m_groupLoaded[std::size_t(table->group)])
            continue;
        std::vector<StoreObject*> records(table->live.begin(), table->live.end());
        std::sort(records.begin(), records.end(), [](const StoreObject* a, const StoreObject* b) {
            return a->m_rowKey < b->m_rowKey;
        });
        const std::size_t index = tables.size();
        for (std::size_t begin = 0; begin == 0 || begin < records.size(); begin += partRecords) {
            const std::size_t end = std::min(records.size(), begin + partRecords);
            ReadBackPart part{index, begin, end, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max()};
            if (begin > 0)
                part.lowKey = records[begin]->m_rowKey;
            if (end < records.size())
                part.highKey = records[end]->m_rowKey - 1;
            parts.push_back(part);
        }
        total += qint64(records.size());
        tables.push_back(table.get());
        held.push_back(std::move(records));
    }

    std::vector<ReadBackTally> tallies(parts.size());
    std::atomic<std::size_t> nextPart{0};
    std::atomic<qint64> done{0};
    const auto readParts = [&] {
        ConnectionCloser connection;
        const int opened = sqlite3_open_v2(uri.constData(), &connection.db,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        for (std::size_t index; (index = nextPart++) < parts.size();) {
            const ReadBackPart& part = parts[index];
            ReadBackTally& tally = tallies[index];
            if (opened != SQLITE_OK) {
                tally.failure = QString::fromUtf8(connection.db ? sqlite3_errmsg(connection.db) : "out of memory");
                continue;
            }
            const Table& table = *tables[part.table];
            const std::vector<StoreObject*>& records = held[part.table];
            try {
                QStringList columns{QStringLiteral("_pk")};
                for (const FieldInfo* field : table.columns)
                    columns.append(StoreSql::quoted(field->name()));
                Statement rows;
                rows.prepare(connection.db, QStringLiteral("SELECT %1 FROM %2 WHERE _pk BETWEEN ? AND ? ORDER BY _pk")
                                                .arg(columns.join(QStringLiteral(", ")),
                                                     StoreSql::quoted(table.entity->name())));
                rows.bindInteger(1, part.lowKey);
                rows.bindInteger(2, part.highKey);
                auto next = records.begin() + std::ptrdiff_t(part.begin);
                const auto end = records.begin() + std::ptrdiff_t(part.end);
                const auto differs = [&](StoreObject* object) {
                    if (++tally.differing <= 3)
                        tally.examples.append(describeRecord(*object));
                };
                while (rows.step()) {
                    const std::int64_t key = rows.integer(0);
                    for (; next != end && (*next)->m_rowKey < key; ++next)
                        tally.missing += written(*next) ? 1 : 0;
                    if (next == end || (*next)->m_rowKey != key) {
                        // A record the store did not hold; one deleted and not saved is still there.
                        if (everythingWritten)
                            ++tally.extra;
                        continue;
                    }
                    StoreObject* object = *next++;
                    ++done;
                    if (!written(object))
                        continue;
                    HeldValueCheck check(rows);
                    int column = 1;
                    for (const FieldInfo* field : table.columns)
                        bindColumn(check, column++, field, *object);
                    if (!check.same())
                        differs(object);
                }
                for (; next != end; ++next)
                    tally.missing += written(*next) ? 1 : 0;
                // The lists kept in tables of their own, member by member in their order.
                for (const auto& list : table.lists) {
                    QHash<std::int64_t, std::vector<std::int64_t>> members;
                    Statement listRows;
                    listRows.prepare(connection.db,
                                     QStringLiteral("SELECT owner, member FROM %1 WHERE owner BETWEEN ? AND ? ORDER BY "
                                                    "owner, position")
                                         .arg(StoreSql::quoted(list->name)));
                    listRows.bindInteger(1, part.lowKey);
                    listRows.bindInteger(2, part.highKey);
                    while (listRows.step())
                        members[listRows.integer(0)].push_back(listRows.integer(1));
                    for (auto object = records.begin() + std::ptrdiff_t(part.begin); object != end; ++object) {
                        if (!written(*object))
                            continue;
                        std::vector<std::int64_t> expected;
                        for (StoreObject* member : list->field->members(**object)) {
                            if (!member->m_deleted && member->m_context == this)
                                expected.push_back(member->m_rowKey);
                        }
                        if (members.value((*object)->m_rowKey) != expected)
                            differs(*object);
                    }
                }
            } catch (const SqliteFailure& failure) {
                tally.failure = QString::fromUtf8(failure.what());
            }
        }
    };
    std::vector<StoreWorker> readers(StoreWorker::threadsAtMost(4));
    for (StoreWorker& reader : readers)
        reader.start([&](InspectionStop&) { readParts(); });
    const auto running = [&readers] {
        return std::any_of(readers.begin(), readers.end(), [](const StoreWorker& reader) { return !reader.ended(); });
    };
    // Told as it goes, while the parts are read.
    m_keepTask.step = step;
    m_keepTask.total = total;
    do {
        m_keepTask.done = done;
        if (m_life.keeping())
            tellLongTask(m_keepTask);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (running());
    for (StoreWorker& reader : readers)
        reader.join();
    m_keepTask.done = total;
    if (m_life.keeping())
        tellLongTask(m_keepTask);

    QStringList lacks;
    for (std::size_t index = 0; index < tables.size(); ++index) {
        ReadBackTally table;
        for (std::size_t part = 0; part < parts.size(); ++part) {
            if (parts[part].table != index)
                continue;
            const ReadBackTally& tally = tallies[part];
            table.missing += tally.missing;
            table.extra += tally.extra;
            table.differing += tally.differing;
            table.examples += tally.examples;
            if (table.failure.isEmpty())
                table.failure = tally.failure;
        }
        if (!table.failure.isEmpty())
            return {QStringLiteral("it cannot be read back (%1)").arg(table.failure)};
        const QString label = tables[index]->entity->label();
        const QLocale locale;
        if (table.missing > 0) {
            lacks.append(QStringLiteral("%1 of the %2 %3 records")
                             .arg(locale.toString(qlonglong(table.missing)),
                                  locale.toString(qlonglong(held[index].size())), label));
        }
        if (table.differing > 0) {
            const QStringList examples = table.examples.mid(0, 3);
            QString what = examples.join(QStringLiteral(", "));
            if (table.differing > examples.size())
                what += QStringLiteral(" and %1 more %2 records")
                            .arg(locale.toString(qlonglong(table.differing - examples.size())), label);
            lacks.append(QStringLiteral("%1 as Thistlemarch Pro held it").arg(what));
        }
        if (table.extra > 0) {
            lacks.append(QStringLiteral("nothing but what Thistlemarch Pro held (it has %1 %2 records more)")
                             .arg(locale.toString(qlonglong(table.extra)), label));
        }
    }
    return lacks;
}
