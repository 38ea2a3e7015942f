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
#include <QScopeGuard>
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
    if (!m_life.wasOpened() || m_life.keeping())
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
    if (m_life.letGoOfFile() || m_inLongTaskHandler)
        return !m_life.letGoOfFile();
    const OutsideChange change = outsideChange();
    if (change != OutsideChange::none) {
        keepAfterOutsideChange(change);
        return false;
    }
    // The file is the store's own, but its log's name went: a new one is begun at once.
    if ((m_life.is(StoreLife::Phase::open) || m_life.is(StoreLife::Phase::renewingLog)) && m_guard.logGone())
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
    const bool nothingChanged = !m_savedInSession && !hasChanges() && !m_appliedUnnamedLog;
    const bool stillBeingRead = change != OutsideChange::fileGone && !m_life.closeBegun() && !isFullyLoaded();
    if (change != OutsideChange::logLost && nothingChanged && (stillBeingRead || m_newStore.opened())) {
        tellReplacedAsItStarted(change);
        return;
    }
    const QString keptPath = keptCopyPath(m_path, QDateTime::currentDateTime());
    // The keep takes a while on a large store: it shows itself before anything else.
    m_life.beginKeep();
    // The keep ends where it began however it ends: a close after it must find the store
    // where the keep found it.
    const auto keepEnds = qScopeGuard([this] { m_life.endKeep(); });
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
    m_keptPath = kept.named;
    // A copy written is in the note from the moment it has its name.
    if (kept.named.isEmpty())
        m_guard.noteKeptCopy(QString());
    // Nothing is read any more: there is no file of the store's to read from.
    m_groupLoaded.assign(m_groupLoaded.size(), true);
    m_replacementReport = describeReplacement(change, kept, setAsideLog, setAsideFailure);
    m_life.letGo();
    // Said only of the very bytes the studio left: a backup of the same size (taken with the
    // studio closed, or a run older) read through the studio's log looks the same.
    if (mayOnlyBeTouched && !kept.named.isEmpty() && kept.lacks.isEmpty() && m_guard.fileBytesAsLeft()) {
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
    if (ownLog && !m_newStore.opened())
        setAsideLog = m_guard.setAsideLog(m_guard.setAsideBase(QDateTime::currentDateTime()), &setAsideFailure);
    m_logLeftBesideFile = !setAsideFailure.isEmpty();
    // Closed now, without writing its log anywhere: nothing of it may reach the file now
    // in place, also not as the program ends.
    finalizeStatements();
    closeConnection(false);
    if (ownLog && m_newStore.opened()) {
        const QString log = m_guard.logPath();
        if (!QFile::remove(log) && QFileInfo::exists(log))
            setAsideLog = m_guard.setAsideLog(m_guard.setAsideBase(QDateTime::currentDateTime()), &setAsideFailure);
        else
            QFile::remove(m_path + QStringLiteral("-shm"));
        m_logLeftBesideFile = !setAsideFailure.isEmpty();
    }
    m_groupLoaded.assign(m_groupLoaded.size(), true);
    QString report;
    if (m_newStore.opened()) {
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
    m_life.letGo();
    // Told at every start until the owner has read it.
    m_guard.noteReport(report);
    QMetaObject::invokeMethod(this, [this, report] { emit fileReplaced(report); }, Qt::QueuedConnection);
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
    if (kept.named.isEmpty()) {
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
        if (m_appliedUnnamedLog) {
            work += QStringLiteral(" That work includes the saves of a write-ahead log that lay beside the store when "
                                   "Thistlemarch Pro started and that it had not written (a backup's log copied in "
                                   "before its store file, for instance): they were applied to the store as it "
                                   "opened, and are kept with the rest.");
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
