// The guard's note beside the store (StoreFileNote): what a start learns from the one the
// last run left, before anything reads the log (whether the log beside the file was
// written for it, and what the last run left the owner to read or to finish), and the
// note as this run keeps it.

#include "core/FileSystemChecks.h"
#include "store/StoreError.h"
#include "store/StoreFileAsLeft.h"
#include "store/StoreFileGuard.h"
#include "store/StoreFileStatus.h"
#include "store/WriteAheadLogCheck.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// What the name of a log a start sets aside begins with, after the store's own.
const QString setAsideStem = QStringLiteral(".set-aside-");

bool exists(const QString& path)
{
    return !path.isEmpty() && somethingExistsAt(path);
}

// What a log set aside holds, as far as that is known: the saves made since the studio
// last wrote its log into the file it was written for (every so often while saving), not
// a whole session's, and of use only with that file.
QString setAsideLogHolds(const QString& log)
{
    return QStringLiteral(" Its write-ahead log of the file it had open is set aside as “%1”: it holds only the "
                          "changes saved since Thistlemarch Pro last wrote that log into that file (not every change "
                          "of the session), and it is never applied to another file.")
        .arg(log);
}

// A save of a kept copy that a run ended in the middle of is taken back from its journal,
// as SQLite does when it next opens the copy for writing: done now, so that the copy opens
// as it stood after its last save, also where it is only read.
void takeBackUnfinishedSave(const QString& path)
{
    if (!exists(path + QStringLiteral("-journal")))
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A kept copy the last run was writing when it ended: one that held a complete store takes
// its name (never is work deleted), one that did not is cleared away; one that had its name
// already was being read back. What the owner is told of it; empty when there was nothing
// left of it.
QString finishKeepCutShort(const QString& storePath, const StoreFileNote::Note& note)
{
    const QString kept = note.keeping;
    const QString partial = StoreFileGuard::partialKeptPath(kept);
    const QStringList companions{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    bool anyPart = exists(partial);
    for (const QString& suffix : companions)
        anyPart = anyPart || exists(partial + suffix);
    // Its name was free when it was chosen, and is taken only by a copy written whole.
    const bool named = exists(kept) && !exists(partial);
    if (!anyPart && !named)
        return QString();
    const QString ended = QStringLiteral("When Thistlemarch Pro last had the store “%1” open, another program replaced "
                                         "or changed it, and Thistlemarch Pro ended while it was writing what it held "
                                         "to a copy of its own.")
                              .arg(storePath);
    const QString goOn = QStringLiteral(" To go on with it, quit Thistlemarch Pro and put that file in place as “%1”.")
                             .arg(QFileInfo(storePath).fileName());
    QString what;
    if (named) {
        QFile::remove(partial + QStringLiteral("-shm"));
        QFile::remove(partial + QStringLiteral("-journal"));
        what = QStringLiteral(" The copy was written whole and is kept as “%1”, but Thistlemarch Pro ended before it "
                              "had read it back to compare it with what it held, so check it before you rely on it.")
                   .arg(kept)
            + goOn;
    } else if ((note.keepWhole || note.keepHoldsChanges) && exists(partial) && !exists(kept)) {
        // Its log (the changes not yet written into it) and the journal of a save of it cut
        // short go with it; either may have taken its name already.
        bool named = true;
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
            if (exists(partial + suffix))
                named = named && QFile::rename(partial + suffix, kept + suffix);
        }
        named = named && QFile::rename(partial, kept);
        if (named) {
            QFile::remove(partial + QStringLiteral("-shm"));
            StoreFileNote::syncFolderOf(kept);
            takeBackUnfinishedSave(kept);
            what = note.keepWhole
                ? QStringLiteral(" The copy was complete and is kept as “%1”; it could not be read back, so check it "
                                 "before you rely on it.")
                          .arg(kept)
                    + goOn
                : QStringLiteral(" That copy was not finished: it holds every change saved in that session (the "
                                 "records added or changed, with the records they link to), and may lack the rest of "
                                 "what Thistlemarch Pro held. It is kept as “%1”: take what you need from it.")
                      .arg(kept);
        } else {
            what = QStringLiteral(" The copy was %1 but could not be given its name; it is left as “%2”.")
                       .arg(note.keepWhole ? QStringLiteral("complete")
                                           : QStringLiteral("not finished (it holds the changes saved in that "
                                                            "session)"),
                            partial);
        }
    } else {
        QFile::remove(partial);
        for (const QString& suffix : companions)
            QFile::remove(partial + suffix);
        StoreFileNote::syncFolderOf(partial);
        what = QStringLiteral(" That copy was not complete and has been removed.");
        if (exists(note.setAsideLog)) {
            what += setAsideLogHolds(note.setAsideLog);
        } else {
            what += QStringLiteral(" The changes of that session that the file now in place does not hold could not "
                                   "be kept.");
        }
    }
    return ended + what + QStringLiteral(" The file now in place is left as it was put there.");
}

} // namespace

QString StoreFileGuard::setAsideLogOfAnotherFile(const QDateTime& at)
{
    const StoreFileNote::ReadResult read = StoreFileNote::read(m_storePath);
    if (read.kind == StoreFileNote::ReadResult::Kind::unreadable) {
        m_noteFailure = read.failure;
        return QString();
    }
    const StoreFileNote::Note& note = read.note;
    QStringList notices;
    // What a start before told, and the owner did not read.
    if (!note.notice.isEmpty())
        notices.append(note.notice);
    // What the last run found of another program's hand, and the owner did not read.
    const bool logSetAside = exists(note.setAsideLog);
    const bool workKept = exists(note.keptCopy);
    if (!note.report.isEmpty()) {
        notices.append(QStringLiteral("When Thistlemarch Pro last had the store “%1” open, it found what follows, and "
                                      "it ended before the message had been read.\n\n%2")
                           .arg(m_storePath, note.report));
    } else if (logSetAside || workKept) {
        // A keep whose report was never noted was ended in the middle: its copy is named, or
        // its log set aside beside that copy's name. A log set aside under a start's name may
        // be a start's doing during its check, after which it may have quit in order.
        const bool setAsideByAStart = logSetAside && note.setAsideLog.startsWith(m_storePath + setAsideStem);
        QString notice = workKept || (logSetAside && !setAsideByAStart)
            ? QStringLiteral("When Thistlemarch Pro last had the store “%1” open, another program replaced or changed "
                             "the file, and Thistlemarch Pro ended before it quit in order.")
                  .arg(m_storePath)
            : QStringLiteral("When Thistlemarch Pro last opened the store “%1”, another program replaced or changed "
                             "the file.")
                  .arg(m_storePath);
        if (workKept && note.keptNotReadBack) {
            // Named the moment it was whole, then ended while it read it back.
            notice += QStringLiteral(" What it held then was written whole to “%1”, a complete store of that "
                                     "session's work, but Thistlemarch Pro ended before it had read that copy back to "
                                     "compare it with what it held, so check it before you rely on it. To go on with "
                                     "it, quit Thistlemarch Pro and put that file in place as “%2”.")
                          .arg(note.keptCopy, QFileInfo(m_storePath).fileName());
        } else if (workKept) {
            notice += QStringLiteral(" What it held then is kept as a complete store in “%1”; to go on with it, quit "
                                     "Thistlemarch Pro and put that file in place as “%2”.")
                          .arg(note.keptCopy, QFileInfo(m_storePath).fileName());
        }
        if (logSetAside)
            notice += setAsideLogHolds(note.setAsideLog);
        notices.append(notice);
    }
    if (!note.keeping.isEmpty()) {
        const QString keep = finishKeepCutShort(m_storePath, note);
        if (!keep.isEmpty())
            notices.append(keep);
    }

    const QString log = logPath();
    const std::optional<Identity> logNow = identityOf(log);
    const std::optional<Identity>& noteStore = note.store;
    const std::optional<Identity>& noteLog = note.log;
    // Only the studio's own log is looked at; one beside the file it was written for is
    // applied, unless the file was written by another program since the studio last wrote
    // it (a backup copied over it in place: the same file number, other bytes). With the
    // log in use the file changes only while the studio writes its log into it, which the
    // note says is under way: then the file's identity alone is judged.
    // The log is the noted one only under a header the note names (where it names any): a
    // log copied over it (a backup's, as `cp` writes into the file in place, so the same
    // identity) is another log, the file's own, and SQLite applies it.
    StoreFileAsLeft::AtStart since;
    const bool ownLogBeside = noteStore && noteLog && logNow && StoreFileAsLeft::sameFile(*logNow, *noteLog)
        && StoreFileNote::namesLogHeader(note.logHeaders, headerOf(log, logHeaderBytes));
    if (ownLogBeside) {
        since = StoreFileAsLeft::judgeAtStart(m_storePath, *noteStore,
                                              note.writingStore ? std::nullopt : note.storeAsLeft);
    }
    const bool setAside = since.verdict != StoreFileAsLeft::Verdict::asLeft;
    if (ownLogBeside && !setAside) {
        m_notedLog = noteLog;
        m_notedLogHeaders = note.logHeaders;
    }
    if (setAside) {
        QString failure;
        const QString target = moveStoreLogAside(m_storePath, setAsideBase(at), &failure);
        if (target.isEmpty() && !failure.isEmpty()) {
            throw StoreError(QStringLiteral("The store “%1” is not the file its write-ahead log “%2” was written for "
                                            "(a backup or another file was put in its place since Thistlemarch Pro "
                                            "last had it open), and the log could not be set aside (%3). Thistlemarch "
                                            "Pro does not apply it to another file. Make the folder writable and start "
                                            "again. %4")
                                 .arg(m_storePath, log, failure, storeLeftUntouched()));
        }
        // A log of its header alone held no save: it went as SQLite would take it away.
        if (!target.isEmpty()) {
            QString where;
            if (since.verdict == StoreFileAsLeft::Verdict::gone) {
                where = QStringLiteral("The store “%1” was moved away or deleted since Thistlemarch Pro last had it "
                                       "open, and its write-ahead log was left beside it. A new, empty store is "
                                       "begun.")
                            .arg(m_storePath);
            } else if (since.verdict == StoreFileAsLeft::Verdict::otherFile) {
                where = QStringLiteral("The store “%1” is not the file its write-ahead log was written for: another "
                                       "file was put in its place since Thistlemarch Pro last had it open.")
                            .arg(m_storePath);
            } else {
                where = QStringLiteral("The store “%1” was written by another program since Thistlemarch Pro last had "
                                       "it open (a backup copied over it, for instance).")
                            .arg(m_storePath);
            }
            where += QStringLiteral("\n\nThe log holds changes saved before that, for the file it was written for; it "
                                    "is never applied to another file. It is set aside as “%1”.")
                         .arg(target);
            // Where the note had no digest of the bytes to decide by.
            if (since.changeTimeAlone && note.storeAsLeft->contentDigest.isEmpty()) {
                where += QStringLiteral(" The file has the size, header and modification time Thistlemarch Pro left "
                                        "it with; only its change time is new (as when its permissions, owner or "
                                        "times are set, or a backup with its times kept is copied over it). If "
                                        "nothing was copied over it, those saves belong to it: quit Thistlemarch Pro "
                                        "before you change anything, put “%1” back as “%2”, and start again.")
                             .arg(target, QFileInfo(log).fileName());
            }
            notices.append(where);
        }
    }
    m_openingNotice = notices.join(QStringLiteral("\n\n"));
    // Carried from now on: a run ended before the owner reads it (killed while the store is
    // still checked, say) leaves it for the next start, a log set aside now included.
    carryOpeningNotice();
    return *m_openingNotice;
}

// ---------------------------------------------------------------------------------------
// The note, as this run keeps it.

StoreFileNote::Note StoreFileGuard::note() const
{
    StoreFileNote::Note note;
    note.store = m_fileIdentity;
    if (m_ownLog) {
        note.log = m_ownLog->identity;
        // By its header too: the one in place (none while the log is empty), and the one
        // about to be written.
        note.logHeaders.emplace();
        for (const QByteArray& mark : {StoreFileNote::logMark(m_ownLog->header), m_comingLogHeader}) {
            if (!mark.isEmpty() && !note.logHeaders->contains(mark))
                note.logHeaders->append(mark);
        }
    }
    // The file as the studio's last write left it, with the times a setting the kernel told
    // of gave it since.
    if (m_expected) {
        const std::optional<std::uint64_t> content = m_fileContent.wholeDigest();
        note.storeAsLeft = StoreFileNote::FileState{m_expected->size, m_expected->modified, m_expected->changed,
                                                    StoreFileNote::headerDigest(m_expectedHeader),
                                                    content ? StoreFileNote::contentDigestText(*content) : QByteArray()};
    }
    note.writingStore = m_checkpoint != Checkpoint::none;
    note.setAsideLog = m_setAsideLog;
    note.keeping = m_keep.writing;
    note.keepWhole = m_keep.whole();
    note.keepHoldsChanges = m_keep.holdsChanges();
    note.keptCopy = m_keep.kept;
    note.keptNotReadBack = m_keep.keptNotReadBack();
    note.report = m_report;
    note.notice = m_openingNotice.value_or(QString());
    return note;
}

void StoreFileGuard::writeNote()
{
    const StoreFileNote::Note written = note();
    bool noRoom = false;
    // While the store is open for writing, the next note has its room kept on the disk.
    const StoreFileNote::Room room = m_life.openForWriting() ? StoreFileNote::Room::keep : StoreFileNote::Room::none;
    const std::optional<QString> failure = StoreFileNote::write(m_storePath, written, room, &noRoom);
    m_noteFailure = failure.value_or(QString());
    m_note.set(NoteFact::lastFoundDiskFull, failure && noRoom);
    if (!failure)
        m_note.add(NoteFact::placed);
    if (!failure && testHooks().noteWritten)
        testHooks().noteWritten(written);
    if (!failure && written.storeAsLeft && !written.storeAsLeft->contentDigest.isEmpty())
        m_note.remove(NoteFact::digestOwed);
}

void StoreFileGuard::noteWhereMissing()
{
    if (m_life.openForWriting() && !m_note.has(NoteFact::placed) && m_note.has(NoteFact::lastFoundDiskFull)
        && !m_life.writesStopped())
        writeNote();
}

bool StoreFileGuard::noteStoreWriting()
{
    if (m_checkpoint != Checkpoint::none)
        return true;
    m_checkpoint = Checkpoint::noted;
    // No note (none made yet by this run, and none left by another): nothing at the next
    // start compares the file with an old description of it.
    const QString path = notePath(m_storePath);
    if (!m_note.has(NoteFact::placed) && !somethingExistsAt(path))
        return true;
    writeNote();
    if (m_noteFailure.isEmpty())
        return true;
    // A note that cannot say a write is under way (a full disk) must not describe the file
    // as it was before it. This run's own note is what names the log beside the file as this
    // file's: without it, a log left beside the file (a close on the full disk) would be
    // applied at the next start to whatever file is then at the path, a backup put there once
    // there was room. So it stays, and the file is not written: the note stays true, and the
    // log keeps every save, to be written into the file once there is room, or at the next
    // start.
    m_checkpoint = Checkpoint::none;
    if (m_note.has(NoteFact::placed))
        return false;
    // A note left by another run describes another log: it goes, and the next start after a
    // crash applies the log as SQLite would. Where even that cannot be done, the file is not
    // written.
    if (!StoreFileNote::remove(m_storePath))
        return false;
    m_checkpoint = Checkpoint::noted;
    return true;
}

bool StoreFileGuard::noteLogBegunAnew(const OwnWrite::Change& change)
{
    // SQLite begins the log anew (its first write, or the first after a checkpoint took it
    // all) by writing a new header at its start.
    if (!m_ownLog || change.kind != OwnWrite::Kind::write || change.offset != 0 || change.end < logHeaderBytes
        || !change.bytes)
        return true;
    const QByteArray coming
        = StoreFileNote::logMark(QByteArray(static_cast<const char*>(change.bytes), qsizetype(logHeaderBytes)));
    if (coming == StoreFileNote::logMark(m_ownLog->header))
        return true;
    // No note of this run's names the log (none could be written yet): nothing on the disk
    // promises anything of it, and the next start applies it as SQLite would.
    if (!m_note.has(NoteFact::placed))
        return true;
    m_comingLogHeader = coming;
    writeNote();
    if (m_noteFailure.isEmpty())
        return true;
    // The note in place still names the header in place, which the refused write leaves.
    m_comingLogHeader.clear();
    return false;
}

void StoreFileGuard::storeWritesEnded()
{
    if (m_checkpoint == Checkpoint::none)
        return;
    m_checkpoint = Checkpoint::none;
    if (m_note.has(NoteFact::placed))
        writeNote();
}

QString StoreFileGuard::setAsideBase(const QDateTime& at) const
{
    return datedName(m_storePath + setAsideStem, at, [](const QString& name) {
        const QString log = setAsideLogPath(name);
        return somethingExistsAt(log);
    });
}

QString StoreFileGuard::setAsideLog(const QString& base, QString* failure)
{
    // Noted before the log moves, so that a start after a crash in what follows finds the
    // note saying where it went (a note naming a log that is not there says nothing).
    m_setAsideLog = setAsideLogPath(base);
    writeNote();
    const QString target = moveStoreLogAside(m_storePath, base, failure);
    m_setAsideLog = target;
    if (target.isEmpty())
        writeNote();
    return target;
}

void StoreFileGuard::noteKeeping(const QString& keptPath)
{
    m_keep.writing = keptPath;
    m_keep.holds = KeepProgress::Holds::nothingYet;
    writeNote();
}

void StoreFileGuard::keepHoldsChanges()
{
    m_keep.holds = m_keep.whole() ? KeepProgress::Holds::changesThenWhole : KeepProgress::Holds::changes;
    writeNote();
}

void StoreFileGuard::keepIsWhole()
{
    m_keep.holds = m_keep.holdsChanges() ? KeepProgress::Holds::changesThenWhole : KeepProgress::Holds::whole;
    writeNote();
}

void StoreFileGuard::noteKeptCopy(const QString& keptPath)
{
    // Its name on the disk before the note says it is there.
    if (!keptPath.isEmpty())
        StoreFileNote::syncFolderOf(keptPath);
    m_keep.writing.clear();
    m_keep.holds = KeepProgress::Holds::nothingYet;
    m_keep.kept = keptPath;
    // Reading it back may take long on a large store; the report says what it found.
    m_keep.readBack = KeepProgress::ReadBack::notYet;
    writeNote();
}

void StoreFileGuard::noteReport(const QString& report)
{
    m_report = report;
    m_keep.readBack = KeepProgress::ReadBack::done;
    writeNote();
}

void StoreFileGuard::replacementReportSeen()
{
    if (m_report.isEmpty() && m_setAsideLog.isEmpty() && m_keep.kept.isEmpty())
        return;
    m_report.clear();
    m_setAsideLog.clear();
    m_keep.kept.clear();
    m_keep.readBack = KeepProgress::ReadBack::done;
    if (m_note.has(NoteFact::placed))
        writeNote();
}

QString StoreFileGuard::tellAtOpening(const QString& notice)
{
    const QString told = m_openingNotice.value_or(QString());
    m_openingNotice = told.isEmpty() ? notice : told + QStringLiteral("\n\n") + notice;
    if (m_note.has(NoteFact::placed))
        writeNote();
    else
        carryOpeningNotice();
    return *m_openingNotice;
}

void StoreFileGuard::openingNoticeSeen()
{
    if (m_openingNotice.value_or(QString()).isEmpty())
        return;
    m_openingNotice = QString();
    if (m_note.has(NoteFact::placed))
        writeNote();
    else
        carryOpeningNotice();
}

void StoreFileGuard::closedUnopened()
{
    carryOpeningNotice();
}

void StoreFileGuard::giveUpNoteRoom()
{
    StoreFileNote::giveUpRoom(m_storePath);
}

void StoreFileGuard::carryOpeningNotice()
{
    // A note this run wrote already says it; a start that could not take in the last run's
    // note leaves it as it is.
    if (m_note.has(NoteFact::placed) || !m_openingNotice)
        return;
    const StoreFileNote::ReadResult read = StoreFileNote::read(m_storePath);
    if (read.kind != StoreFileNote::ReadResult::Kind::read)
        return;
    // The start told all the last run left to tell, and finished what it left half done;
    // the description of the file and its log stays for the next start to judge.
    StoreFileNote::Note note = read.note;
    if (note.notice == *m_openingNotice && note.report.isEmpty() && note.setAsideLog.isEmpty()
        && note.keptCopy.isEmpty() && note.keeping.isEmpty())
        return;
    note.notice = *m_openingNotice;
    note.report.clear();
    note.setAsideLog.clear();
    note.keptCopy.clear();
    note.keptNotReadBack = false;
    note.keeping.clear();
    note.keepWhole = note.keepHoldsChanges = false;
    StoreFileNote::write(m_storePath, note);
}

void StoreFileGuard::closed(bool logLeftBesideFile)
{
    giveUpNoteRoom();
    // What the owner has not read, and a log still beside the file that is not its own,
    // stay for the next start.
    if (logLeftBesideFile || !m_report.isEmpty() || !m_openingNotice.value_or(QString()).isEmpty())
        return;
    StoreFileNote::remove(m_storePath);
}
