#include "store/StoreInspection.h"

#include "core/Json.h"
#include "store/InspectionStop.h"
#include "store/LastCloseRecord.h"
#include "store/SqliteStatement.h"
#include "store/StoreContext.h"
#include "store/StoreFullCheck.h"
#include "store/StoreError.h"
#include "store/WriteAheadLogCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

namespace {

bool walHoldsChanges(const QString& path)
{
    return QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

bool isDiskFull(const SqliteFailure& error)
{
    return error.primaryCode() == SQLITE_FULL;
}

// Why the file must be checked in full; empty when it is as the studio left it.
QString reasonForFullCheck(const QString& path)
{
    if (walHoldsChanges(path))
        return QStringLiteral("its write-ahead log holds changes: the studio stopped without closing it, or "
                              "another program has it open");
    if (!LastCloseRecord::keepsExactChangeTimes(path))
        return QStringLiteral("its file system does not keep exact change times, so a copy put in its place could "
                              "not be told from the file the studio left");
    if (!QFileInfo::exists(LastCloseRecord::filePath(path)))
        return QStringLiteral("there is no record of the studio closing it");
    if (!LastCloseRecord::matches(path))
        return QStringLiteral("it is not as the studio left it at its last orderly close");
    return QString();
}

// A refusal for damage: what is damaged (“%1” the store's path), how to go on (“%1” the
// store's file name, %2 where a copy from before the damage comes from), and what the
// check found.
QString damageRefusal(const QString& path, const QString& problems, const QString& damaged, const QString& wayOn)
{
    const QString name = QFileInfo(path).fileName();
    const QString copies = QStringLiteral("one from your own backups, or the copy the studio kept before an upgrade "
                                          "(“%1.before-upgrade”) when there is one")
                               .arg(name);
    return QStringLiteral("%1 %2\n\n%3\n\nWhat the check found: %4.")
        .arg(damaged.arg(path), storeLeftUntouched(), wayOn.arg(name, copies), problems);
}

QString damagedMessage(const QString& path, const QString& problems)
{
    return damageRefusal(path, problems,
                         QStringLiteral("The store “%1” is damaged, so Thistlemarch Pro does not open it: saving into "
                                        "a damaged store could lose more records."),
                         QStringLiteral("To go on, quit, move “%1” aside (with “%1-wal” and “%1-shm” when they are "
                                        "there) and put a copy of the store from before the damage in its place as "
                                        "“%1”: %2."));
}

// The log refused, not the file: the file holds every save up to the studio's last
// checkpoint, so the log alone is what the owner moves aside.
QString damagedLogMessage(const QString& path, const QString& problems)
{
    return damageRefusal(
        path, problems,
        QStringLiteral("The write-ahead log of the store “%1” is damaged, so Thistlemarch Pro does not open the store: "
                       "if it were opened as it is, changes saved in the log would be dropped without a word."),
        QStringLiteral("The store file “%1” is kept as it is. It holds what was saved up to the last time Thistlemarch "
                       "Pro wrote its log into it (it does so every so often while saving, and when it quits); the "
                       "changes saved after that are only in the damaged log, and going on without the log loses "
                       "them. To go on without it, quit, move only “%1-wal” and “%1-shm” aside (keep them), and start "
                       "again. Only if the store is then refused too, put a copy of the store from before the damage "
                       "in its place as “%1”: %2."));
}

// Damage seen only through the log beside the file: read alone, the file is sound. The log
// was written for another file (a backup's, copied in without its store file) or is damaged
// itself; either way the store file is not, and is never called so.
QString damagedThroughLogMessage(const QString& path, const QString& problems)
{
    const QString log = path + QStringLiteral("-wal");
    return QStringLiteral("The store “%1” read with the write-ahead log beside it is damaged, but the store file read "
                          "alone is sound: the log “%2” was not written for this file (a backup's log copied in "
                          "without its store file, for instance), or is damaged itself. Thistlemarch Pro does not "
                          "open the store, and leaves the log as it is. %6\n\nIf you are restoring a backup, copy its "
                          "store file too, then start again; otherwise move the log aside (“%3”, with “%4” if it is "
                          "there; keep them, as they may hold saves) and start again: the store file then opens as it "
                          "is, without the log's saves.\n\nWhat the check found: %5.")
        .arg(path, log, QFileInfo(log).fileName(), QFileInfo(path + QStringLiteral("-shm")).fileName(), problems,
             storeLeftUntouched());
}

// Whether the file is a JSON backup the studio wrote (Backup JSON and Export Full Backup in
// Studio Tools write the same document: a summary of the records, with the program's name
// under "appName"), which an owner may take for a copy of the store.
bool isStudioJsonBackup(const QString& path)
{
    // Larger than any backup of a store this program opens: not read whole to find out.
    constexpr qint64 largestRead = qint64(512) << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestRead)
        return false;
    const QByteArray bytes = file.readAll();
    if (!bytes.trimmed().startsWith('{'))
        return false;
    const std::optional<JsonValue> document = Json::parse(bytes);
    if (!document || document->stringMember(QStringLiteral("appName")) != QStringLiteral("Thistlemarch Pro"))
        return false;
    for (const QString& rows : {QStringLiteral("customers"), QStringLiteral("products"), QStringLiteral("orders")}) {
        const JsonValue* member = document->member(rows);
        if (!member || !member->isArray())
            return false;
    }
    return true;
}

QString jsonBackupMessage(const QString& path)
{
    return QStringLiteral("“%1” is a JSON backup made by Backup JSON (or Export Full Backup) in Studio Tools, not a "
                          "store: it holds a summary of the records to read, from which no store can be made, so "
                          "Thistlemarch Pro does not open it. A store can be restored only from a copy of the store "
                          "file: see “Restoring a backup” in the README. To go on, quit, move “%2” aside (keep it) "
                          "and put a copy of the store file in its place, or nothing, to begin a new, empty store. %3")
        .arg(path, QFileInfo(path).fileName(), storeLeftUntouched());
}

std::function<void()>& fullCheckTestHook()
{
    static std::function<void()> hook;
    return hook;
}

struct StopWatch {
    InspectionStop* stop = nullptr;
    bool stopped() const { return stop && stop->isRequested(); }
};

// Lets the stop reach the connection while it is open: gone before the connection closes.
struct StopAttachment {
    InspectionStop* stop = nullptr;
    ~StopAttachment()
    {
        if (stop)
            stop->detach();
    }
};

QString stoppedMessage(const QString& path)
{
    return QStringLiteral("The check of the store “%1” was stopped. %2").arg(path, storeLeftUntouched());
}

// Copies a file a block at a time, so that a stop does not wait for the rest of a large one.
bool copyFile(const QString& from, const QString& to, const StopWatch& watch, QString* error)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return false;
    }
    if (!target.open(QIODevice::WriteOnly)) {
        *error = target.errorString();
        return false;
    }
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        if (watch.stopped())
            throw StoreError(stoppedMessage(from));
        const qint64 read = source.read(block.data(), block.size());
        if (read < 0) {
            *error = source.errorString();
            return false;
        }
        if (read == 0)
            return true;
        if (target.write(block.constData(), read) != read) {
            *error = target.errorString();
            return false;
        }
    }
}

// Opens the file without any way to write to it: as immutable when no log holds
// changes (or only the file itself is to be read), otherwise through a private copy of
// the file and its log in `copyFolder`.
void openUnwritable(const QString& path, bool withLog, const StopWatch& watch, ConnectionCloser& connection,
                    std::optional<QTemporaryDir>& copyFolder)
{
    QByteArray target;
    if (withLog && walHoldsChanges(path)) {
        copyFolder.emplace();
        const QString copy = copyFolder->filePath(QStringLiteral("store"));
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            QString error = copyFolder->errorString();
            if (!copyFolder->isValid() || !copyFile(path + suffix, copy + suffix, watch, &error)) {
                throw StoreError(QStringLiteral("The store “%1” could not be checked: to read it and its write-ahead "
                                                "log without changing them, they are copied to “%2” first, and that "
                                                "failed (%3). Make room there and start again. %4")
                                     .arg(path, QDir::tempPath(), error, storeLeftUntouched()));
            }
        }
        target = QFile::encodeName(copy);
    } else {
        // "file:" with the path percent-encoded, so no character of it is taken for a parameter.
        target = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    }
    const int rc = sqlite3_open_v2(target.constData(), &connection.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        throw StoreError(QStringLiteral("The store “%1” could not be read (%2). %3")
                             .arg(path, QString::fromUtf8(sqlite3_errstr(rc)), storeLeftUntouched()));
    }
    sqlite3_extended_result_codes(connection.db, 1);
    if (watch.stop) {
        // SQLite asks every thousand steps, so the test hook runs there too.
        sqlite3_progress_handler(
            connection.db, 1000,
            [](void* stop) -> int {
                if (const auto& hook = fullCheckTestHook())
                    hook();
                return static_cast<const StopWatch*>(stop)->stopped() ? 1 : 0;
            },
            const_cast<StopWatch*>(&watch));
    }
}

// Whether the store file read alone, without the log beside it, is a studio store that
// passes the full check.
bool soundWithoutItsLog(const QString& path, const StopWatch& watch)
{
    try {
        std::optional<QTemporaryDir> noCopy;
        ConnectionCloser alone;
        openUnwritable(path, false, watch, alone, noCopy);
        return pragmaInteger(alone.db, "PRAGMA application_id") == storeApplicationId
            && storeFullCheckProblems(alone.db).isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void InspectionStop::request()
{
    m_requested = true;
    const std::lock_guard lock(m_mutex);
    if (m_db)
        sqlite3_interrupt(m_db);
}

void InspectionStop::attach(sqlite3* db)
{
    const std::lock_guard lock(m_mutex);
    m_db = db;
    if (m_requested)
        sqlite3_interrupt(m_db);
}

void InspectionStop::detach()
{
    const std::lock_guard lock(m_mutex);
    m_db = nullptr;
}

void setFullCheckTestHook(std::function<void()> hook)
{
    fullCheckTestHook() = std::move(hook);
}

InspectedStore inspectStore(const QString& path, const StoreSchema& schema, const InspectionOptions& options)
{
    QElapsedTimer timer;
    timer.start();
    InspectedStore result;
    result.check.reason = reasonForFullCheck(path);
    result.check.full = !result.check.reason.isEmpty() && !options.layoutOnly;
    const StopWatch watch{options.stop};

    // SQLite reads a log only up to a damaged block and takes the rest as never written:
    // damage before later saves is found here, before SQLite quietly cuts them off.
    if (result.check.full) {
        const QString logDamage = writeAheadLogDamage(path + QStringLiteral("-wal"), options.stop);
        if (watch.stopped())
            throw StoreError(stoppedMessage(path));
        if (!logDamage.isEmpty())
            throw StoreError(damagedLogMessage(path, logDamage));
    }

    // The copy goes only after the connection to it has closed.
    std::optional<QTemporaryDir> copyFolder;
    ConnectionCloser connection;
    // Read through its log: damage found then may be the log's alone.
    const bool readWithLog = !options.layoutOnly && walHoldsChanges(path);
    const auto damaged = [&](const QString& problems) {
        if (readWithLog && soundWithoutItsLog(path, watch))
            return StoreError(damagedThroughLogMessage(path, problems));
        return StoreError(damagedMessage(path, problems));
    };
    openUnwritable(path, !options.layoutOnly, watch, connection, copyFolder);
    StopAttachment attachment{options.stop};
    if (options.stop)
        options.stop->attach(connection.db);
    std::int64_t id = 0;
    std::int64_t version = 0;
    QString problems = QStringLiteral("ok");
    QStringList missing;
    try {
        id = pragmaInteger(connection.db, "PRAGMA application_id");
        pragmaInteger(connection.db, "SELECT count(*) FROM sqlite_master");
        version = pragmaInteger(connection.db, "PRAGMA user_version");
        if (id == storeApplicationId && version <= schema.version) {
            if (result.check.full) {
                const QStringList found = storeFullCheckProblems(connection.db);
                if (!found.isEmpty())
                    problems = found.join(QStringLiteral("; "));
            }
            if (problems == QLatin1String("ok") && version == schema.version)
                missing = SchemaEditor(connection.db).missingParts(schema.entities);
        }
    } catch (const SqliteFailure& error) {
        if (watch.stopped())
            throw StoreError(stoppedMessage(path));
        if (isDiskFull(error))
            throw;
        // The file alone, read without its log, may be a writing of that log into it cut
        // short (a full disk at the close): only the file read with its log says whether
        // the store is damaged.
        if (options.layoutOnly && walHoldsChanges(path)) {
            result.onlyInItsLog = true;
            return result;
        }
        if (error.primaryCode() == SQLITE_CORRUPT)
            throw damaged(QString::fromUtf8(error.what()));
        if (error.primaryCode() == SQLITE_NOTADB && isStudioJsonBackup(path))
            throw StoreError(jsonBackupMessage(path));
        throw StoreError(QStringLiteral("“%1” is damaged or is not a Thistlemarch Pro store (%2). %3")
                             .arg(path, QString::fromUtf8(error.what()), storeLeftUntouched()));
    }
    if (id != storeApplicationId && options.layoutOnly && version == 0 && walHoldsChanges(path)) {
        result.onlyInItsLog = true;
        return result;
    }
    if (id != storeApplicationId)
        throw StoreError(QStringLiteral("“%1” is not a Thistlemarch Pro store. %2").arg(path, storeLeftUntouched()));
    if (version > schema.version) {
        throw StoreError(QStringLiteral("The store “%1” was written by a newer version of Thistlemarch Pro (store "
                                        "version %2; this version reads up to version %3). Open it with the newer "
                                        "version. %4")
                             .arg(path)
                             .arg(version)
                             .arg(schema.version)
                             .arg(storeLeftUntouched()));
    }
    if (problems != QLatin1String("ok"))
        throw damaged(problems);
    if (!missing.isEmpty()) {
        throw StoreError(QStringLiteral("The store “%1” says it is of version %2 but lacks %3, so it is damaged or was "
                                        "changed by another program. %4")
                             .arg(path)
                             .arg(version)
                             .arg(missing.join(QStringLiteral(", ")), storeLeftUntouched()));
    }
    result.version = int(version);
    result.check.milliseconds = double(timer.nsecsElapsed()) / 1e6;

    if (version < schema.version && !options.layoutOnly) {
        // The copy is a consistent snapshot of what the file holds now, its log included.
        const QString copy = StoreContext::beforeUpgradeCopyPath(path);
        Statement vacuum;
        try {
            vacuum.prepare(connection.db, QStringLiteral("VACUUM INTO ?"));
            vacuum.bindText(1, QFile::encodeName(copy));
            vacuum.execute();
        } catch (const SqliteFailure& error) {
            QFile::remove(copy);
            if (isDiskFull(error))
                throw;
            throw StoreError(QStringLiteral("The store “%1” needs an upgrade, but the copy kept before it could not "
                                            "be written to “%2” (%3). %4")
                                 .arg(path, copy, QString::fromUtf8(error.what()), storeLeftUntouched()));
        }
    }
    return result;
}
