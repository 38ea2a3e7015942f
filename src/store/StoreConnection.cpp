// The store's one connection to its file: opened with the settings every write relies on,
// its log written into the file (a checkpoint) only while the file is the store's own, a
// new log begun when the old one's name went, and the orderly close that notes how it left
// the file for the next start.

#include "store/StoreContext.h"

#include "store/SqliteStatement.h"
#include "store/StoreBackgroundCheck.h"
#include "store/StoreBackgroundReader.h"
#include "store/StoreFileStatus.h"
#include "store/StoreTables.h"
#include "store/WriteAheadLogCheck.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <chrono>
#include <thread>

namespace {

// A busy file is a failure that passes: the save is tried again later, and the
// window is never held for long waiting on it.
constexpr int busyTimeoutMs = 100;
// How long the close waits for other programs reading the store to let go of its log
// (each try waits busyTimeoutMs for them).
constexpr int closeWaitForReadersMs = 10000;
// A wait longer than this is shown to the owner.
constexpr int closeWaitShownAfterMs = 100;

} // namespace

void StoreContext::openDatabase(const QString& file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(file);
    if (!db.open())
        throw StoreError(QStringLiteral("The store “%1” could not be opened: %2.").arg(file, db.lastError().text()));
    const QVariant handle = db.driver()->handle();
    m_db = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    if (!m_db)
        throw StoreError(QStringLiteral("The store “%1” could not be opened.").arg(file));
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        throw StoreError(QStringLiteral("The store “%1” is read-only, so no change could be saved. Make it "
                                        "writable and start again. %2")
                             .arg(file, storeLeftUntouched()));
    }
    // The store's own connection writes through the guard from its first write on (its
    // log once it is open, below).
    if (file == m_path)
        m_guard.guardConnection(m_db);
    exec(m_db, QStringLiteral("PRAGMA foreign_keys = ON"));
    {
        Statement journal;
        journal.prepare(m_db, QStringLiteral("PRAGMA journal_mode = WAL"));
        if (!journal.step() || journal.text(0) != "wal")
            throw StoreError(QStringLiteral("The store “%1” could not be opened in write-ahead mode.").arg(file));
    }
    exec(m_db, QStringLiteral("PRAGMA synchronous = FULL"));
    // Never read through a map of the file: a write another program makes into a mapped
    // file can change what the store reads under it, or end the program.
    exec(m_db, QStringLiteral("PRAGMA mmap_size = 0"));
    // In place of SQLite's own checkpoints after a commit: the store checks that the
    // file is still its own before it writes the log into it (checkpointIfDue).
    m_logFrames = 0;
    sqlite3_wal_hook(m_db, &StoreContext::walCommitted, this);
    if (file == m_path) {
        // A read opens the log, which stays open as long as the connection: from then on
        // its writes go through the guard too. A write past the guard would be taken for
        // another program's.
        pragmaInteger(m_db, "PRAGMA schema_version");
        if (!m_guard.guardConnection(m_db))
            throw StoreError(QStringLiteral("The store “%1” could not be opened: its write-ahead log could not be "
                                            "guarded.")
                                 .arg(file));
    }
}

int StoreContext::walCommitted(void* context, sqlite3*, const char*, int frames)
{
    static_cast<StoreContext*>(context)->m_logFrames = frames;
    return SQLITE_OK;
}

void StoreContext::checkpointIfDue()
{
    // As often as SQLite's own checkpoints would run, at a thousand pages in the log.
    constexpr int framesBeforeCheckpoint = 1000;
    // While the file's bytes are being compared, a checkpoint would wait for the verdict on
    // the window's thread (the read of a large file takes a tenth of a second, much longer
    // when it is not cached): it runs once the verdict has come instead, and the saves go on
    // into the log meanwhile. A program that opens the store between every two saves (the
    // sqlite3 shell, only reading) can keep a comparison under way at every save, though:
    // once the log holds this many frames, twice a checkpoint's worth, the checkpoint waits
    // for the verdict rather than let the log grow without end.
    constexpr int mostFramesBesideAComparison = 2 * framesBeforeCheckpoint;
    m_checkpointAfterVerdict = false;
    if (!m_db || m_logFrames < framesBeforeCheckpoint || m_life.keeping())
        return;
    const auto leftForVerdict = [this] {
        if (!m_guard.comparisonPending() || m_logFrames >= mostFramesBesideAComparison)
            return false;
        m_checkpointAfterVerdict = true;
        return true;
    };
    if (leftForVerdict())
        return;
    if (!fileIsOwn())
        return;
    // The look may have begun a comparison (a program closed the file just now).
    if (leftForVerdict())
        return;
    m_logFrames = 0;
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    m_guard.storeWritesEnded();
    // Another program's write seen in the middle of it stopped it there.
    if (m_guard.outsideChangeFound())
        fileIsOwn();
}

void StoreContext::checkpointAfterVerdict()
{
    // A keep or the close uses the connection meanwhile (the close writes the log into the
    // file itself); another program's hand found is looked after on its own.
    if (!m_checkpointAfterVerdict || m_inLongTaskHandler || m_life.closeBegun() || m_guard.outsideChangeFound())
        return;
    checkpointIfDue();
}

bool StoreContext::beginNewLog()
{
    if (!m_db || m_life.keeping() || !m_guard.logGone())
        return true;
    // The reading in the background shares the old log's index: it stops, and what it had
    // not handed over yet is read on first use.
    const bool wasReading = m_reader != nullptr;
    m_reader.reset();
    QString failure;
    try {
        // Everything the log holds into the file (through the log the connection still has
        // open, though no name reaches it), without touching that log.
        int inLog = -1;
        int written = -1;
        const int result = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_FULL, &inLog, &written);
        m_guard.storeWritesEnded();
        if (m_guard.outsideChangeFound())
            return fileIsOwn();
        if (result != SQLITE_OK || inLog != written) {
            failure = result != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                          : QStringLiteral("the store was busy");
        } else {
            // A new log: the connection opened again, without a close that would take away
            // whatever now has the old log's name.
            finalizeStatements();
            m_life.moveTo(StoreLife::Phase::renewingLog);
            closeConnection(false);
            // Guarded again: open, on the new log.
            openDatabase(m_path);
            prepareStatements();
            m_dataVersionAtOpen = pragmaInteger(m_db, "PRAGMA data_version");
            m_guard.logBegunAnew();
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty()) {
        m_newLogFailure = failure;
        keepAfterOutsideChange(OutsideChange::logLost);
        return false;
    }
    if (wasReading)
        startReadingInBackground();
    return true;
}

void StoreContext::finalizeStatements()
{
    for (const auto& table : m_tables) {
        table->insert.finalize();
        table->selectOne.finalize();
        table->remove.finalize();
        table->updates.clear();
        for (const auto& list : table->lists) {
            list->insert.finalize();
            list->clearOwner.finalize();
            list->select.finalize();
        }
    }
}

void StoreContext::closeConnection(bool checkpoint)
{
    if (m_db && !checkpoint)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3* const db = std::exchange(m_db, nullptr);
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    } else if (db) {
        sqlite3_close_v2(db);
    }
}

void StoreContext::close()
{
    if (m_life.closeBegun())
        return;
    m_life.moveTo(m_life.wasOpened() ? StoreLife::Phase::closing : StoreLife::Phase::closedUnopened);
    // A start from now on waits for the close rather than tell the owner to switch here.
    if (m_lock)
        m_lock->markClosing();
    // The workers read through the table descriptions and the file: they stop first.
    m_check.reset();
    m_reader.reset();
    closeFile();
    if (!m_db)
        m_guard.letGoOfFile();
    // Nothing is read after the close: a record type not read yet stays empty. (Known as
    // not read while the close may still keep what the store holds.)
    m_groupLoaded.assign(m_groupLoaded.size(), true);
    // Closed in order: the note of which file the log belongs to goes, unless it still
    // says what the owner has not read, or where a log is that could not be set aside. A
    // store never opened for writing leaves the note as it found it, but for what the
    // owner has read since.
    if (m_life.wasOpened()) {
        m_life.moveTo(StoreLife::Phase::closed);
        m_guard.closed(m_logLeftBesideFile);
    } else {
        m_guard.closedUnopened();
    }
    m_lock.reset();
}

void StoreContext::closeFile()
{
    // A file another program replaced or changed was let go of when that was found: its
    // connection is closed, and nothing is noted.
    if (m_life.letGoOfFile())
        return;
    if (!m_life.wasOpened()) {
        finalizeStatements();
        closeConnection(true);
        return;
    }
    // The last look, right before the close writes the log into the file: a file another
    // program put in place is found now at the latest, kept from, and not written to.
    if (!fileIsOwn())
        return;
    finalizeStatements();
    if (m_dataVersionUnknown) {
        // Whether another program wrote to it cannot be told: the log stays beside the
        // file it belongs to, as after a crash, and the next start checks the file whole.
        m_logLeftBesideFile = true;
        closeConnection(false);
        LastCloseRecord::remove(m_path);
        return;
    }
    // The log written into the file while the connection is still open (and the log
    // emptied, by the studio's own hand): whatever the kernel told meanwhile is looked at,
    // and the bytes compared where it says to, before anything is vouched for. The close
    // itself then has nothing left to write. Another program reading the store (a backup
    // taken with SQLite's own, a database browser) holds back the end of the log while it
    // reads: the close waits for it to let go. Closed before that, the studio would leave
    // the rest of its log to that program, whose own close then writes it into the file:
    // the studio's saves, written by another hand where the studio can no longer vouch.
    // A wait of more than a moment shows itself (the handler), and the owner may end it:
    // the log then stays beside the file with every save in it, for the next start.
    QDeadlineTimer readersDeadline(closeWaitForReadersMs);
    const QDeadlineTimer shownAfter(closeWaitShownAfterMs);
    LongTask wait{LongTask::Kind::closingBesideReader, LongTask::Step::begun, 0, 0, QString(), m_path};
    bool waitShown = false;
    bool endedByOwner = false;
    int checkpointed = SQLITE_OK;
    while ((checkpointed = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr))
               == SQLITE_BUSY
           && !readersDeadline.hasExpired() && !m_guard.outsideChangeFound()) {
        if (shownAfter.hasExpired()) {
            wait.step = waitShown ? LongTask::Step::waiting : LongTask::Step::begun;
            waitShown = true;
            if (!tellLongTask(wait)) {
                endedByOwner = true;
                break;
            }
        }
        // Busy at once where another connection is in the middle of a checkpoint itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitShown) {
        wait.step = LongTask::Step::ended;
        tellLongTask(wait);
    }
    m_guard.storeWritesEnded();
    if (!fileIsOwn())
        return;
    if (endedByOwner) {
        // Nothing more is written: the log stays beside the file it was written for (the
        // note says so), and the next start applies it; it checks the file whole first.
        m_logLeftBesideFile = true;
        m_life.moveTo(StoreLife::Phase::closingConnection);
        closeConnection(false);
        LastCloseRecord::remove(m_path);
        return;
    }
    // A file only this program wrote to since it passed its checks is described for the
    // next start, which then trusts it without reading it whole.
    const bool sound = m_readFailure.isEmpty() && !m_sawDamage;
    // The last connection to close writes the log into the file and removes the log.
    m_life.moveTo(StoreLife::Phase::closingConnection);
    closeConnection(true);
    // The connection's close tries once more to write the log into the file: the note says
    // how that left the file.
    m_guard.storeWritesEnded();
    if (m_guard.outsideChangeFound()) {
        // Another program's hand was found while the close wrote the log into the file:
        // what was left of the log stays beside it, and is set aside; the work is kept.
        const OutsideChange change = outsideChange();
        keepAfterOutsideChange(change == OutsideChange::none ? OutsideChange::contentReplaced : change);
        return;
    }
    m_guard.recordClose(sound);
    // A log the close could not write into the file (a full disk) stays beside it with
    // every save in it, and so does the note that names it as this file's: the next start
    // applies it to this file, and to no other.
    if (QFileInfo(m_guard.logPath()).size() > logHeaderBytes) {
        m_logLeftBesideFile = true;
        if ((checkpointed & 0xff) == SQLITE_FULL)
            m_closeNotice = logLeftByAFullDisk(hasChanges());
    }
}

QString StoreContext::logLeftByAFullDisk(bool unsavedChanges) const
{
    QString notice = QStringLiteral("The disk that holds the store “%1” is full, so Thistlemarch Pro could not write "
                                    "its last saves into the store file as it quit. They are not lost: they wait in "
                                    "its write-ahead log “%2” beside the store, and are written into the store when "
                                    "Thistlemarch Pro next starts. Make room on the disk and leave both files where "
                                    "they are.")
                         .arg(m_path, m_guard.logPath());
    // Only a note on the disk tells the next start which file that log belongs to.
    if (m_guard.noteNamesLog()) {
        notice += QStringLiteral(" (A backup put in place of the store meanwhile opens as it is: that log is then set "
                                 "aside, never applied to it.)");
    } else {
        notice += QStringLiteral(" Put no backup in place of the store before then: the disk had no room for the note "
                                 "that names that log as this store's, so the next start would apply it to the "
                                 "backup. To restore a backup anyway, move “%1” aside first.")
                      .arg(m_guard.logPath());
    }
    if (unsavedChanges) {
        notice += QStringLiteral(" The changes made after the last save could not be saved on the full disk, and are "
                                 "lost.");
    }
    return notice;
}

QString StoreContext::protectionNotice() const
{
    // Only once the store is open for writing is there anything to protect.
    return m_life.wasOpened() ? m_guard.protectionNotice() : QString();
}

