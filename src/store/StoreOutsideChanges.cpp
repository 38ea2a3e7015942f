// Another program's hand on the open store's file: a backup moved or copied over it, the
// file moved away or deleted, a transaction of another program written into it (a backup
// restored through SQLite writes every page). The file at the store's path then belongs
// to the owner, as it is: the store writes nothing more into it, nor into the log or the
// index file beside it, and never lets its own log be applied to it. What the store held
// is kept as a complete store file beside it:
//
// - when the file it opened is still there to read through its own connection (moved
//   over, moved away or deleted: the connection still has it open), a copy of it, and
//   then every change not saved yet;
// - when the file's pages are another program's now (a copy written over it in place, or
//   a transaction of another program, which the connection would read), the records
//   held in memory are written out whole instead, and any record type not read yet is
//   named as not kept.
//
// Before any of that, the store stops writing and its own log goes aside (next to the
// kept copy, named for it) when the file it belongs to is no longer at the path: never
// deleted, since it holds the day's saves, and set aside first, so that a crash during
// a long keep cannot leave it to be applied to the file now there. The kept file is
// written under a name of its own and takes its final name only once whole; it is then
// read back record by record: the owner is told it is kept only when it holds every
// record the store held, as the store held it, and otherwise exactly what it lacks. A
// kept file that could not be written is removed, never left half made.

#include "store/StoreBackgroundReader.h"
#include "store/StoreTables.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>

QString StoreContext::keptCopyPath(const QString& path, const QDateTime& at)
{
    return StoreFileGuard::datedName(path + QStringLiteral(".kept-"), at, [](const QString& name) {
        return QFileInfo::exists(name) || QFileInfo(name).isSymLink() || QFileInfo::exists(name + QStringLiteral("-wal"))
            || QFileInfo::exists(StoreFileGuard::setAsideLogPath(name)) || QFileInfo::exists(StoreFileGuard::partialKeptPath(name));
    });
}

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

// Another connection's commits move the data version; asking can fail for a moment (the
// file busy, an interrupted read), which says nothing about another program.
std::optional<std::int64_t> dataVersion(sqlite3* db)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            return pragmaInteger(db, "PRAGMA data_version");
        } catch (const SqliteFailure&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * (attempt + 1)));
        }
    }
    return std::nullopt;
}

} // namespace

StoreContext::OutsideChange StoreContext::outsideChange()
{
    if (!m_opened || m_keeping)
        return OutsideChange::none;
    const StoreFileGuard::Difference difference = m_guard.difference();
    if (difference == StoreFileGuard::Difference::otherFile) {
        const QFileInfo info(m_path);
        return info.exists() || info.isSymLink() ? OutsideChange::fileReplaced : OutsideChange::fileGone;
    }
    // A write to the file alone is a copy written over it in place: that goes past SQLite
    // altogether, and the file is not read while it may still be being written.
    if (difference == StoreFileGuard::Difference::contentChanged && !m_guard.logWrittenByAnother()
        && m_guard.isWatching())
        return OutsideChange::contentReplaced;
    // Only another connection's commits move the data version (asked while the
    // connection is open: the close's own last write may find another program's hand).
    const std::optional<std::int64_t> version = m_db ? dataVersion(m_db) : std::optional<std::int64_t>(m_dataVersionAtOpen);
    m_dataVersionUnknown = !version;
    if (version && *version != m_dataVersionAtOpen)
        return OutsideChange::changedThroughSqlite;
    if (difference == StoreFileGuard::Difference::contentChanged)
        return OutsideChange::contentReplaced;
    return OutsideChange::none;
}

bool StoreContext::fileIsOwn()
{
    // Asked while a keep or the close lets the event loop run: that task looks itself.
    if (!m_replacementReport.isEmpty() || m_inLongTaskHandler)
        return m_replacementReport.isEmpty();
    const OutsideChange change = outsideChange();
    if (change != OutsideChange::none) {
        keepAfterOutsideChange(change);
        return false;
    }
    // The file is the store's own, but its log's name went: a new one is begun at once.
    if (m_opened && !m_closed && !m_keeping && m_guard.logGone())
        return beginNewLog();
    return true;
}

void StoreContext::openingNoticeSeen()
{
    m_guard.openingNoticeSeen();
}

void StoreContext::replacementReportSeen()
{
    m_guard.replacementReportSeen();
}

void StoreContext::keepAfterOutsideChange(OutsideChange change)
{
    // Nothing more is written to the file or its log, from this moment on.
    m_guard.stopWriting();
    // What is still to be read would be read from a file that is not the store's.
    m_reader.reset();
    LastCloseRecord::remove(m_path);
    // Another file put in place, or the file written, while the store is still being read
    // at its start (not closing), with nothing changed in this session: there is no work of
    // the session's to keep, and records read from a file half replaced are never kept as
    // the store's. Nor is there any in a new, empty store this start made, with nothing
    // changed: an empty copy is never offered as the day's work.
    const bool nothingChanged = !m_savedInSession && !hasChanges();
    const bool stillBeingRead = change != OutsideChange::fileGone && !m_closed && !isFullyLoaded();
    if (change != OutsideChange::logLost && nothingChanged && (stillBeingRead || m_madeAtThisStart)) {
        tellReplacedAsItStarted(change);
        return;
    }
    const QString keptPath = keptCopyPath(m_path, QDateTime::currentDateTime());
    // The keep takes a while on a large store: it shows itself before anything else.
    m_keeping = true;
    m_keepTask = {LongTask::Kind::keeping, LongTask::Step::begun, 0, 0, keptPath, m_path};
    tellLongTask(m_keepTask);
    // A write the kernel told that left the file's size and header as they were may have
    // set its modification time alone (touch -m): that cannot be told from a copy of the
    // same bytes, so it is taken for one. Whether the file holds the store's own bytes is
    // read through its own log, while that is still beside it: only then does the owner
    // hear that nothing is lost if the file was only touched.
    const bool logIsOwn = m_guard.logIsOwn();
    const bool mayOnlyBeTouched = change == OutsideChange::contentReplaced && m_guard.sizeAndHeaderAsLeft()
        && !m_guard.ownWriteMayHaveLanded() && logIsOwn
        && checkKeptCopy(m_path, false, LongTask::Step::comparing).isEmpty();
    // The store's own log and index file belong to the file it opened; beside another
    // file (or none) they would be applied to it at the next start. They go aside first,
    // before the keep, which may take long (a crash or a logout in it must not leave the
    // log to be applied), and also when nothing can be kept: the file the owner put
    // there comes first, and the log still holds the day's saves. After another
    // program's transaction the log is that program's as much as the store's, and
    // belongs with the file.
    QString setAsideLog;
    QString setAsideFailure;
    if (change != OutsideChange::changedThroughSqlite && logIsOwn)
        setAsideLog = m_guard.setAsideLog(keptPath, &setAsideFailure);
    // Where the log could not be moved, the note stays past the quit: the next start sets
    // it aside before it opens the file.
    m_logLeftBesideFile = !setAsideFailure.isEmpty();
    m_guard.noteKeeping(keptPath);
    const KeptCopy kept = writeKeptCopy(change, keptPath);
    m_keptPath = kept.written ? keptPath : QString();
    // A copy written is in the note from the moment it has its name.
    if (!kept.written)
        m_guard.noteKeptCopy(QString());
    // Nothing is read any more: there is no file of the store's to read from.
    m_groupLoaded.assign(m_groupLoaded.size(), true);
    m_replacementReport = describeReplacement(change, kept, setAsideLog, setAsideFailure);
    // Said only of the very bytes the studio left: a backup of the same size (taken with the
    // studio closed, or a run older) read through the studio's log looks the same.
    if (mayOnlyBeTouched && kept.written && kept.lacks.isEmpty() && m_guard.fileBytesAsLeft()) {
        m_replacementReport += QStringLiteral("\n\nThe file now in place holds byte for byte what Thistlemarch Pro "
                                              "had written into it, which lacks the saves still in its write-ahead "
                                              "log. If another program only set its modification time (as "
                                              "“touch -m” does) rather than writing a backup into it, nothing is "
                                              "lost: “%1” holds all of today's work.")
                                   .arg(m_keptPath);
    }
    // Told at every start until the owner has read it.
    m_guard.noteReport(m_replacementReport);
    m_keepTask.step = LongTask::Step::ended;
    tellLongTask(m_keepTask);
    m_keeping = false;
    QMetaObject::invokeMethod(
        this, [this, report = m_replacementReport] { emit fileReplaced(report); }, Qt::QueuedConnection);
}

void StoreContext::tellReplacedAsItStarted(OutsideChange change)
{
    // The log beside the file was written for the file another program replaced: set aside
    // (removed when it holds no save, as after an orderly close), never applied to the file
    // now there. After another program's transaction it belongs with the file. The log of
    // a new, empty store this start made holds nothing but that store's making: it goes.
    const bool ownLog = change != OutsideChange::changedThroughSqlite && m_guard.logIsOwn();
    QString setAsideLog;
    QString setAsideFailure;
    if (ownLog && !m_madeAtThisStart)
        setAsideLog = m_guard.setAsideLog(m_guard.setAsideBase(QDateTime::currentDateTime()), &setAsideFailure);
    m_logLeftBesideFile = !setAsideFailure.isEmpty();
    // Closed now, without writing its log anywhere: nothing of it may reach the file now
    // in place, also not as the program ends.
    finalizeStatements();
    closeConnection(false);
    if (ownLog && m_madeAtThisStart) {
        const QString log = m_guard.logPath();
        if (!QFile::remove(log) && QFileInfo::exists(log))
            setAsideLog = m_guard.setAsideLog(m_guard.setAsideBase(QDateTime::currentDateTime()), &setAsideFailure);
        else
            QFile::remove(m_path + QStringLiteral("-shm"));
        m_logLeftBesideFile = !setAsideFailure.isEmpty();
    }
    m_groupLoaded.assign(m_groupLoaded.size(), true);
    QString report;
    if (m_madeAtThisStart) {
        const QString what = change == OutsideChange::changedThroughSqlite
            ? QStringLiteral("was changed by another program")
            : change == OutsideChange::fileGone ? QStringLiteral("was moved away or deleted")
                                                : QStringLiteral("was replaced by another file (a backup put in "
                                                                 "place, for instance)");
        const QString next = change == OutsideChange::fileGone
            ? QStringLiteral("The next start opens the file put at that name, or makes a new store there.")
            : change == OutsideChange::changedThroughSqlite
            ? QStringLiteral("The store as that program left it opens at the next start.")
            : QStringLiteral("The file now in place opens at the next start.");
        report = QStringLiteral("The store “%1” %2. It was the new, empty store this start had made, and nothing had "
                                "been changed in this session, so nothing is lost. %3")
                     .arg(m_path, what, next);
    } else {
        report = change == OutsideChange::changedThroughSqlite
            ? QStringLiteral("The store “%1” was changed by another program as Thistlemarch Pro started; nothing had "
                             "been changed in this session, so nothing is lost; the store as that program left it "
                             "opens at the next start.")
                  .arg(m_path)
            : QStringLiteral("The store “%1” was replaced as Thistlemarch Pro started; nothing had been changed in "
                             "this session, so nothing is lost; the file now in place opens at the next start.")
                  .arg(m_path);
    }
    if (!setAsideLog.isEmpty()) {
        report += QLatin1Char(' ') + logOfReplacedFileSetAside(setAsideLog);
    }
    if (!setAsideFailure.isEmpty()) {
        report += QStringLiteral(" The write-ahead log beside it, written for the file that was there before, could "
                                 "not be moved aside (%1); the next start sets it aside before it opens the file, and "
                                 "does not open the file until it can.")
                      .arg(setAsideFailure);
    }
    m_replacementReport = report;
    // Told at every start until the owner has read it.
    m_guard.noteReport(report);
    QMetaObject::invokeMethod(this, [this, report] { emit fileReplaced(report); }, Qt::QueuedConnection);
}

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
    kept.written = true;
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
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> readers;
    std::atomic<std::size_t> running{threads};
    for (std::size_t i = 0; i < threads; ++i) {
        readers.emplace_back([&] {
            readParts();
            --running;
        });
    }
    // Told as it goes, while the parts are read.
    m_keepTask.step = step;
    m_keepTask.total = total;
    do {
        m_keepTask.done = done;
        if (m_keeping)
            tellLongTask(m_keepTask);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (running > 0);
    for (std::thread& reader : readers)
        reader.join();
    m_keepTask.done = total;
    if (m_keeping)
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

QString StoreContext::describeReplacement(OutsideChange change, const KeptCopy& kept, const QString& setAsideLog,
                                          const QString& setAsideFailure) const
{
    QString what;
    switch (change) {
    case OutsideChange::fileReplaced:
    case OutsideChange::contentReplaced:
        if (m_guard.foundInOwnCheckpoint()) {
            // Its own pages went into the file as the other program's did: neither is whole.
            what = QStringLiteral("Thistlemarch Pro was writing its saves into the store “%1” when another program "
                                  "wrote into it as well (a backup copied over it, for instance). The file now in "
                                  "place may hold parts of both, and no check of it can prove it whole: if you were "
                                  "restoring a backup, put the backup in place again. Thistlemarch Pro writes "
                                  "nothing more into it.")
                       .arg(m_path);
            break;
        }
        what = QStringLiteral("The store “%1” was replaced by another program while Thistlemarch Pro had it open (a "
                              "backup put in its place, for instance). ")
                   .arg(m_path);
        what += m_guard.ownWriteMayHaveLanded()
            ? (m_guard.ownWriteMayHaveLandedInLog()
                   ? QStringLiteral("Thistlemarch Pro was writing to its write-ahead log as another file was copied "
                                    "over that log: one page of Thistlemarch Pro's may have been written into it; it "
                                    "is checked at the next start. Thistlemarch Pro writes nothing more to either.")
                   : QStringLiteral("Thistlemarch Pro was writing to the file as it was put there: one page of "
                                    "Thistlemarch Pro's may have been written into it; it is checked at the next "
                                    "start. Thistlemarch Pro writes nothing more to it."))
            : QStringLiteral("The file now in its place is kept exactly as it is: Thistlemarch Pro has not written to "
                             "it and will not.");
        break;
    case OutsideChange::fileGone:
        what = QStringLiteral("The store “%1” was moved away or deleted by another program while Thistlemarch Pro had "
                              "it open, and no file was put in its place. Thistlemarch Pro has not written to any file "
                              "there and will not; a start without a store there begins an empty one.")
                   .arg(m_path);
        break;
    case OutsideChange::changedThroughSqlite:
        what = QStringLiteral("The store “%1” was changed by another program while Thistlemarch Pro had it open (a "
                              "backup restored into it, for instance). ")
                   .arg(m_path);
        what += m_guard.ownWriteMayHaveLanded()
            ? QStringLiteral("Thistlemarch Pro was writing to it at that moment: one page of Thistlemarch Pro's may "
                             "have been written into it; it is checked at the next start. Thistlemarch Pro writes "
                             "nothing more to it.")
            : QStringLiteral("The store is kept as that program left it: Thistlemarch Pro has not written to it since "
                             "and will not.");
        break;
    case OutsideChange::logLost:
        what = QStringLiteral("The write-ahead log of the store “%1”, which holds the changes saved since Thistlemarch "
                              "Pro last wrote them into the store file, was deleted or moved away by another program "
                              "while Thistlemarch Pro had the store open, and Thistlemarch Pro could not write those "
                              "changes into the store file and begin a new log (%2). It writes nothing more to the "
                              "store.")
                   .arg(m_path, m_newLogFailure);
        break;
    case OutsideChange::none:
        break;
    }
    const QString storeName = QFileInfo(m_path).fileName();
    QString work;
    if (!kept.written) {
        work = QStringLiteral("What Thistlemarch Pro held could not be kept (%1), so no copy of it was made, and the "
                              "changes not saved yet are lost.")
                   .arg(kept.failure);
        if (!setAsideLog.isEmpty()) {
            work += QStringLiteral(" Thistlemarch Pro's write-ahead log of the file that was replaced is set aside as "
                                   "“%1”: it holds only the changes saved since Thistlemarch Pro last wrote that log "
                                   "into that file (not every change of this session), and it is never applied to "
                                   "another file.")
                        .arg(setAsideLog);
        } else if (setAsideFailure.isEmpty()) {
            work += QStringLiteral(" The changes saved in this session that the file now in place does not hold are "
                                   "lost too.");
        }
    } else {
        const QString held = change == OutsideChange::fileReplaced || change == OutsideChange::fileGone
                || change == OutsideChange::logLost
            ? QStringLiteral("the store as Thistlemarch Pro had it")
            : QStringLiteral("every record Thistlemarch Pro held");
        if (!kept.lacks.isEmpty()) {
            work = QStringLiteral("Today's work (%1) was written to “%2”, but read back it lacks %3, so it may not "
                                  "hold all of it.")
                       .arg(held, m_keptPath, kept.lacks.join(QStringLiteral("; ")));
        } else if (!kept.restNotKept.isEmpty()) {
            work = QStringLiteral("Today's changes (the records added or changed in this session, with the records "
                                  "they link to) are kept in “%1”, but the rest of what Thistlemarch Pro held could "
                                  "not be written to it (%2), so it is not a complete store: take what you need from "
                                  "it.")
                       .arg(m_keptPath, kept.restNotKept);
        } else if (!kept.unsavedNotKept.isEmpty()) {
            work = QStringLiteral("Today's work up to its last save (%1) is kept as a complete store in “%2”; the "
                                  "changes not saved yet could not be written to it (%3) and are not in it.")
                       .arg(held, m_keptPath, kept.unsavedNotKept);
        } else {
            work = QStringLiteral("Today's work (%1, with the changes not saved yet) is kept as a complete store in "
                                  "“%2”; it was read back and holds every record as Thistlemarch Pro held it.")
                       .arg(held, m_keptPath);
        }
        if (!kept.refusals.isEmpty())
            work += QLatin1Char(' ') + kept.refusals;
        if (!kept.notRead.isEmpty()) {
            QStringList kinds;
            for (const QString& label : kept.notRead)
                kinds.append(label + QStringLiteral(" records"));
            work += QStringLiteral(" Not kept, since they had not been read yet: the %1.")
                        .arg(kinds.join(QStringLiteral(", ")));
        }
        if (kept.restNotKept.isEmpty()) {
            work += QStringLiteral(" To go on with it instead, quit Thistlemarch Pro and put that file in place as "
                                   "“%1”.")
                        .arg(storeName);
        }
        if (!setAsideLog.isEmpty()) {
            work += QStringLiteral(" Thistlemarch Pro's write-ahead log of the replaced file is set aside as “%1”; it "
                                   "is never applied to another file.")
                        .arg(setAsideLog);
        }
    }
    if (!setAsideFailure.isEmpty()) {
        work += QStringLiteral(" Thistlemarch Pro's write-ahead log beside the store, which holds the changes saved "
                               "since it last wrote that log into the file it was written for, could not be moved "
                               "aside (%1); the next start sets it aside before it opens the file, and does not open "
                               "the file until it can.")
                    .arg(setAsideFailure);
    }
    return what + QStringLiteral("\n\n") + work;
}
