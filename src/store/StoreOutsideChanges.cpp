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
// The kept file is then read back: the owner is told it is kept only when it holds the
// records the store held and the last changes it saved, and otherwise exactly what it
// lacks. A kept file that could not be written is removed, never left half made. The
// store's own log goes aside (next to the kept copy, named for it) when the file it
// belongs to is no longer at the path, never deleted: it holds the day's saves.

#include "store/LogOwnership.h"
#include "store/StoreBackgroundReader.h"
#include "store/StoreTables.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QUrl>

#include <optional>
#include <thread>

QString StoreContext::keptCopyPath(const QString& path, const QDateTime& at)
{
    return LogOwnership::datedName(path + QStringLiteral(".kept-"), at, [](const QString& name) {
        return QFileInfo::exists(name) || QFileInfo(name).isSymLink() || QFileInfo::exists(name + QStringLiteral("-wal"))
            || QFileInfo::exists(LogOwnership::setAsideLogPath(name));
    });
}

namespace {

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
    if (!m_opened || !m_db || m_keeping)
        return OutsideChange::none;
    const LastCloseRecord::OwnWrites::Difference difference = m_ownWrites.difference();
    if (difference == LastCloseRecord::OwnWrites::Difference::otherFile) {
        const QFileInfo info(m_path);
        return info.exists() || info.isSymLink() ? OutsideChange::fileReplaced : OutsideChange::fileGone;
    }
    // Only another connection's commits move the data version; a copy written over the
    // file in place goes past SQLite altogether.
    const std::optional<std::int64_t> version = dataVersion(m_db);
    m_dataVersionUnknown = !version;
    if (version && *version != m_dataVersionAtOpen)
        return OutsideChange::changedThroughSqlite;
    if (difference == LastCloseRecord::OwnWrites::Difference::contentChanged)
        return OutsideChange::contentReplaced;
    return OutsideChange::none;
}

bool StoreContext::fileIsOwn()
{
    if (!m_replacementReport.isEmpty())
        return false;
    const OutsideChange change = outsideChange();
    if (change == OutsideChange::none)
        return true;
    keepAfterOutsideChange(change);
    return false;
}

void StoreContext::keepAfterOutsideChange(OutsideChange change)
{
    // What is still to be read would be read from a file that is not the store's.
    m_reader.reset();
    const QString keptPath = keptCopyPath(m_path, QDateTime::currentDateTime());
    m_keeping = true;
    const KeptCopy kept = writeKeptCopy(change, keptPath);
    m_keeping = false;
    m_keptPath = kept.written ? keptPath : QString();
    // The store's own log and index file belong to the file it opened; beside another
    // file (or none) they would be applied to it at the next start. They go aside, also
    // when nothing could be kept: the file the owner put there comes first, and the log
    // still holds the day's saves. After another program's transaction the log is that
    // program's as much as the store's, and belongs with the file.
    QString setAsideLog;
    QString setAsideFailure;
    if (change != OutsideChange::changedThroughSqlite && m_ownWrites.logIsOwn())
        setAsideLog = LogOwnership::setAside(m_path, keptPath, &setAsideFailure);
    // Where the log could not be moved, the note stays: the next start sets it aside
    // before it opens the file.
    if (setAsideFailure.isEmpty())
        LogOwnership::remove(m_path);
    // Nothing is read any more: there is no file of the store's to read from.
    m_groupLoaded.assign(m_groupLoaded.size(), true);
    LastCloseRecord::remove(m_path);
    m_replacementReport = describeReplacement(change, kept, setAsideLog, setAsideFailure);
    QMetaObject::invokeMethod(
        this, [this, report = m_replacementReport] { emit fileReplaced(report); }, Qt::QueuedConnection);
}

StoreContext::KeptCopy StoreContext::writeKeptCopy(OutsideChange change, const QString& keptPath)
{
    KeptCopy kept;
    const bool fromConnection = change == OutsideChange::fileReplaced || change == OutsideChange::fileGone;
    if (!fromConnection) {
        // Every record held becomes a new record of the kept store.
        for (const auto& table : m_tables) {
            if (!m_groupLoaded[std::size_t(table->group)]) {
                kept.notRead.append(table->entity->label());
                continue;
            }
            for (StoreObject* object : table->live) {
                object->m_pendingUpdate = false;
                if (!object->m_pendingInsert) {
                    object->m_pendingInsert = true;
                    m_pendingInserts.push_back(object);
                }
            }
        }
        m_pendingUpdates.clear();
        m_pendingDeletes.clear();
    }
    const auto removeKeptFiles = [&keptPath] {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")})
            QFile::remove(keptPath + suffix);
    };
    const auto failed = [&](const QString& reason) {
        finalizeStatements();
        closeConnection(false);
        removeKeptFiles();
        kept.failure = reason;
        return kept;
    };

    bool copied = false; // the kept file holds the store up to its last save
    try {
        if (fromConnection) {
            // A consistent copy of what the connection reads, its log's changes included,
            // as the copy kept before an upgrade is made.
            Statement copy;
            copy.prepare(m_db, QStringLiteral("VACUUM INTO ?"));
            copy.bindText(1, QFile::encodeName(keptPath));
            copy.execute();
            copied = true;
        }
        finalizeStatements();
        closeConnection(false);
        openDatabase(keptPath);
        if (!fromConnection) {
            StoreSchema schema;
            schema.version = m_schemaVersion;
            for (const auto& table : m_tables)
                schema.entities.push_back(table->entity);
            prepareSchema(true, 0, schema);
        }
        prepareStatements();
    } catch (const std::exception& error) {
        return failed(QString::fromUtf8(error.what()));
    }
    bool saved = false;
    {
        // The owner hears of this once, from the report: not as a failed save.
        const QSignalBlocker quiet(this);
        saved = save();
    }
    finalizeStatements();
    closeConnection(true);
    if (!saved && hasChanges()) {
        // Nothing of this save is in the file. A copy of the store up to its last save is
        // still the day's saved work: kept, and said to lack what was not saved.
        if (!copied)
            return failed(m_lastSaveError);
        kept.unsavedNotKept = m_lastSaveError;
    } else if (!saved) {
        kept.refusals = m_lastSaveError; // a change the kept copy refused, undone and named
    }
    kept.written = true;
    kept.lacks = checkKeptCopy(keptPath, kept.unsavedNotKept.isEmpty());
    return kept;
}

QStringList StoreContext::checkKeptCopy(const QString& keptPath, bool everythingWritten) const
{
    QStringList lacks;
    // Read as the file stands when its close wrote everything into it and took its log
    // away: read so, nothing is made beside it. A log that stayed is read with it.
    const bool logStayed = QFileInfo::exists(keptPath + QStringLiteral("-wal"));
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(keptPath).absoluteFilePath()).toEncoded()
        + (logStayed ? "?mode=ro" : "?immutable=1");
    ConnectionCloser connection;
    if (sqlite3_open_v2(uri.constData(), &connection.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK) {
        const QString reason = QString::fromUtf8(connection.db ? sqlite3_errmsg(connection.db) : "out of memory");
        return {QStringLiteral("it cannot be read back (%1)").arg(reason)};
    }
    sqlite3* db = connection.db;
    try {
        // Every record type held, as many records as the store held.
        if (everythingWritten) {
            for (const auto& table : m_tables) {
                if (!m_groupLoaded[std::size_t(table->group)] || table->live.empty())
                    continue;
                Statement count;
                count.prepare(db, QStringLiteral("SELECT count(*) FROM %1").arg(StoreSql::quoted(table->entity->name())));
                const std::int64_t found = count.step() ? count.integer(0) : 0;
                const auto held = std::int64_t(table->live.size());
                if (found != held) {
                    lacks.append(QStringLiteral("%1 of the %2 %3 records")
                                     .arg(QLocale().toString(qlonglong(std::max<std::int64_t>(held - found, 0))),
                                          QLocale().toString(qlonglong(held)), table->entity->label()));
                }
            }
        }
        // The records of the last save, each as the store holds it.
        for (StoreObject* object : m_lastSaved) {
            if (object->isDeleted() || object->m_pendingInsert || object->m_pendingUpdate)
                continue;
            const Table& t = table(object->entityInfo());
            QStringList conditions{QStringLiteral("_pk = ?")};
            for (const FieldInfo* field : t.columns)
                conditions.append(StoreSql::quoted(field->name()) + QStringLiteral(" IS ?"));
            Statement same;
            same.prepare(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                 .arg(StoreSql::quoted(t.entity->name()), conditions.join(QStringLiteral(" AND "))));
            int parameter = 1;
            same.bindInteger(parameter++, object->m_rowKey);
            for (const FieldInfo* field : t.columns)
                bindColumn(same, parameter++, field, *object);
            if (!same.step() || same.integer(0) != 1)
                lacks.append(QStringLiteral("the last saved change to %1").arg(describeRecord(*object)));
        }
    } catch (const SqliteFailure& failure) {
        lacks.append(QStringLiteral("it cannot be read back (%1)").arg(QString::fromUtf8(failure.what())));
    }
    lacks.removeDuplicates();
    return lacks;
}

QString StoreContext::describeReplacement(OutsideChange change, const KeptCopy& kept, const QString& setAsideLog,
                                          const QString& setAsideFailure) const
{
    QString what;
    switch (change) {
    case OutsideChange::fileReplaced:
    case OutsideChange::contentReplaced:
        what = QStringLiteral("The store “%1” was replaced by another program while Thistlemarch Pro had it open (a "
                              "backup put in its place, for instance). The file now in its place is kept exactly as "
                              "it is: Thistlemarch Pro has not written to it and will not.")
                   .arg(m_path);
        break;
    case OutsideChange::fileGone:
        what = QStringLiteral("The store “%1” was moved away or deleted by another program while Thistlemarch Pro had "
                              "it open, and no file was put in its place. Thistlemarch Pro has not written to any file "
                              "there and will not; a start without a store there begins an empty one.")
                   .arg(m_path);
        break;
    case OutsideChange::changedThroughSqlite:
        what = QStringLiteral("The store “%1” was changed by another program while Thistlemarch Pro had it open (a "
                              "backup restored into it, for instance). The store is kept as that program left it: "
                              "Thistlemarch Pro has not written to it since and will not.")
                   .arg(m_path);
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
            work += QStringLiteral(" The changes saved in this session are still in Thistlemarch Pro's write-ahead "
                                   "log, set aside as “%1”; it belongs to the file that was replaced and is never "
                                   "applied to another.")
                        .arg(setAsideLog);
        } else if (setAsideFailure.isEmpty()) {
            work += QStringLiteral(" The changes saved in this session that the file now in place does not hold are "
                                   "lost too.");
        }
    } else {
        const QString held = change == OutsideChange::fileReplaced || change == OutsideChange::fileGone
            ? QStringLiteral("the store as Thistlemarch Pro had it")
            : QStringLiteral("every record Thistlemarch Pro held");
        if (!kept.lacks.isEmpty()) {
            work = QStringLiteral("Today's work (%1) was written to “%2”, but read back it lacks %3, so it may not "
                                  "hold all of it.")
                       .arg(held, m_keptPath, kept.lacks.join(QStringLiteral("; ")));
        } else if (!kept.unsavedNotKept.isEmpty()) {
            work = QStringLiteral("Today's work up to its last save (%1) is kept as a complete store in “%2”; the "
                                  "changes not saved yet could not be written to it (%3) and are not in it.")
                       .arg(held, m_keptPath, kept.unsavedNotKept);
        } else {
            work = QStringLiteral("Today's work (%1, with the changes not saved yet) is kept as a complete store in "
                                  "“%2”; it was read back and holds every record and the last saved changes.")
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
        work += QStringLiteral(" To go on with it instead, quit Thistlemarch Pro and put that file in place as “%1”.")
                    .arg(storeName);
        if (!setAsideLog.isEmpty()) {
            work += QStringLiteral(" Thistlemarch Pro's write-ahead log of the replaced file is set aside as “%1”; it "
                                   "is never applied to another file.")
                        .arg(setAsideLog);
        }
    }
    if (!setAsideFailure.isEmpty()) {
        work += QStringLiteral(" Thistlemarch Pro's write-ahead log beside the store, which holds the changes saved in "
                               "this session, could not be moved aside (%1); the next start sets it aside before it "
                               "opens the file, and does not open the file until it can.")
                    .arg(setAsideFailure);
    }
    return what + QStringLiteral("\n\n") + work;
}
