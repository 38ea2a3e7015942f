// Opening the store file: the one owner's lock, a file another program is still writing
// waited for, the checks an existing file passes before anything is written to it (the full
// check possibly in the background), and a file replaced as the start looked at it looked
// at again. The new store a first start makes is in StoreFirstStart.cpp, the connection and
// the close in StoreConnection.cpp, the layout's upgrade in StoreSchemaPreparation.cpp.

#include "store/StoreContext.h"

#include "core/FileSystemChecks.h"
#include "store/LastCloseRecord.h"
#include "store/SqliteStatement.h"
#include "store/StoreBackgroundCheck.h"
#include "store/StoreBackgroundReader.h"
#include "store/StoreFileStatus.h"
#include "store/StoreFileSystems.h"
#include "store/StoreTables.h"
#include "store/WriteAheadLogCheck.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

namespace {

StoreError diskFull(const QString& path, bool existed)
{
    return StoreError(QStringLiteral("The disk that holds “%1” is full, so the store could not be opened. "
                                     "Make room on it and start again. %2")
                          .arg(path, existed ? storeLeftUntouched() : QString())
                          .trimmed());
}

// A disk with no room left: SQLite names it, or says an I/O error the system gave for it.
bool failedForRoom(const std::exception& error)
{
    const auto* failure = dynamic_cast<const SqliteFailure*>(&error);
    if (!failure)
        return false;
    return failure->primaryCode() == SQLITE_FULL
        || (failure->primaryCode() == SQLITE_IOERR
            && (failure->systemError() == ENOSPC || failure->systemError() == EDQUOT));
}

// The index of the write-ahead log (the "-shm" file, shared memory over a file) could not
// be made, sized or mapped: some file systems (FAT or NTFS through FUSE, network and shared
// folders) refuse it.
bool logIndexCannotBeMade(const std::exception& error)
{
    const auto* failure = dynamic_cast<const SqliteFailure*>(&error);
    return failure
        && (failure->code() == SQLITE_IOERR_SHMOPEN || failure->code() == SQLITE_IOERR_SHMSIZE
            || failure->code() == SQLITE_IOERR_SHMMAP);
}

StoreError logIndexRefused(const QString& path, const std::exception& error, bool made, bool existed)
{
    const auto* failure = dynamic_cast<const SqliteFailure*>(&error);
    const QString folder = QFileInfo(path).absolutePath();
    QString message = QStringLiteral("The store “%1” could not be %2: the index of its write-ahead log cannot be "
                                     "made in the folder “%3”, which is on %4 (the system answered: %5). "
                                     "Thistlemarch Pro keeps its store in a folder on a local disk: start it with "
                                     "XDG_DATA_HOME set to a folder on a local disk (an ext4, Btrfs or XFS one, for "
                                     "instance).")
                          .arg(path, made ? QStringLiteral("made") : QStringLiteral("opened"), folder,
                               StoreFileSystems::describe(path),
                               failure && failure->systemError() != 0
                                   ? QString::fromLocal8Bit(std::strerror(failure->systemError()))
                                   : QString::fromUtf8(error.what()));
    if (existed)
        message += QLatin1Char(' ') + storeLeftUntouched();
    return StoreError(message);
}

// What the owner is told when opening failed other than by a refusal of the store's own.
StoreError openingFailure(const QString& path, const std::exception& error, bool existed)
{
    if (const auto* refusal = dynamic_cast<const StoreError*>(&error))
        return *refusal;
    if (failedForRoom(error))
        return diskFull(path, existed);
    if (logIndexCannotBeMade(error))
        return logIndexRefused(path, error, false, existed);
    return StoreError(QStringLiteral("The store “%1” could not be opened: %2.").arg(path, QString::fromUtf8(error.what())));
}

// The log beside the file when the start looked at it was written for that file (by the
// studio before a crash, or by another program) and never goes with the one another program
// put there (`when`: when it did): set aside. Where it went (empty when there was none, or
// it held no save); refused, the file left as it is, when it cannot be moved.
QString setAsideLogAtStart(StoreFileGuard& guard, const QString& path, const QString& when)
{
    if (!guard.logIsTheOneAtStart())
        return QString();
    QString failure;
    const QString setAside = guard.setAsideLog(guard.setAsideBase(QDateTime::currentDateTime()), &failure);
    if (setAside.isEmpty() && !failure.isEmpty()) {
        throw StoreError(QStringLiteral("The store “%1” was replaced or changed by another program %2, and its "
                                        "write-ahead log, written for the file that was there before, could not be "
                                        "set aside (%3). Thistlemarch Pro does not open it. Make the folder writable "
                                        "and start again. %4")
                             .arg(path, when, failure, storeLeftUntouched()));
    }
    return setAside;
}

bool logBesideHoldsChanges(const QString& path);

// A log that holds saves beside a file the last-close record vouches for: an orderly close
// leaves no log, so the studio did not write it (a backup's log copied in before its store
// file, say). SQLite would apply it the moment the file is opened, and the file would then
// hold neither the store as it was nor the backup; what was found is said, and nothing is
// opened, applied or written.
StoreError logBesideClosedStore(const QString& path)
{
    const QString log = path + QStringLiteral("-wal");
    return StoreError(
        QStringLiteral("A write-ahead log lies beside a store that was closed in order: the log “%1” holds saves, "
                       "and the store “%2” is exactly as Thistlemarch Pro left it when it last quit in order, which "
                       "leaves no log behind. Thistlemarch Pro did not write that log: it may be a backup's, copied "
                       "in before its store file, or another program's that wrote into the store and ended without "
                       "closing it. Thistlemarch Pro neither applies it nor opens the store. If you are restoring a "
                       "backup, copy its store file too, then start again; otherwise move the log aside (“%3”, with "
                       "“%4” if it is there) and start again. The store and the log have been left untouched.")
            .arg(log, path, QFileInfo(log).fileName(), QFileInfo(path + QStringLiteral("-shm")).fileName()));
}

} // namespace

QString StoreContext::beforeUpgradeCopyPath(const QString& path)
{
    const QString base = path + QStringLiteral(".before-upgrade");
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

QString StoreContext::lockFilePath(const QString& path)
{
    return StoreLock::filePath(path);
}

std::unique_ptr<StoreLock> StoreContext::takeLock(const QString& givenPath, StoreLock::Consent consent)
{
    const QString path = StoreFileGuard::resolvedPath(givenPath);
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !info.isFile())
        throw StoreError(QStringLiteral("“%1” is not a file.").arg(path));
    checkWritable(path);
    return StoreLock::acquire(path, consent);
}

std::unique_ptr<StoreContext> StoreContext::open(const QString& path, const StoreSchema& schema, Loading loading,
                                                 StoreLock::Consent consent)
{
    return open(takeLock(path, consent), schema, loading);
}

std::unique_ptr<StoreContext> StoreContext::open(std::unique_ptr<StoreLock> lock, const StoreSchema& schema,
                                                 Loading loading, FullCheck fullCheck,
                                                 std::function<bool(const LongTask&)> longTasks)
{
    // Relationships name their targets; link them to this schema's record types.
    for (const EntityInfo* entity : schema.entities)
        const_cast<EntityInfo*>(entity)->resolve(schema.entities);

    const QString path = lock->storePath();
    std::unique_ptr<StoreContext> context(new StoreContext(path));
    context->m_schemaVersion = schema.version;
    context->m_longTaskHandler = std::move(longTasks);
    context->describeTables(schema);
    context->m_lock = std::move(lock);
    // What a first start cut off left beside the store goes before anything looks at the path.
    removeWhatAFirstStartLeft(path);
    // Before anything reads the store: the studio's log of a crash that came after
    // another file was put in the store's place is never applied to that file.
    context->m_openingNotice = context->m_guard.setAsideLogOfAnotherFile(QDateTime::currentDateTime());

    // Looked at only now that this program holds the lock, so that what a refusal takes
    // back is exactly what this start made: another start may have made the store, its
    // log and its index file a moment ago, and those are never this one's to remove.
    const QFileInfo info(path);
    bool existed = info.exists() || info.isSymLink();
    const bool walExisted = QFileInfo::exists(path + QStringLiteral("-wal"));
    const bool shmExisted = QFileInfo::exists(path + QStringLiteral("-shm"));
    const bool journalExisted = QFileInfo::exists(path + QStringLiteral("-journal"));
    try {
        // Where this start finds no file at the path, the new store it makes (StoreFirstStart.cpp):
        // only that very file is ever this start's own.
        NewStore& newStore = context->m_newStore;
        if (existed && !info.isFile())
            throw StoreError(QStringLiteral("“%1” is not a file.").arg(path));
        int storedVersion = schema.version;
        bool untilStill = false;
        for (int look = 1;; ++look) {
            newStore.lookAgain();
            // A log that holds saves beside no file is the log of a file still to come (a
            // backup copied in, its log first): no new store is made beside it.
            if (!newStore.begun() && !somethingExistsAt(path) && !logBesideHoldsChanges(path))
                newStore.makeAndPlace(*context, schema);
            // A file another program is still writing (a backup being copied in: emptied
            // first, then filled) is waited for before anything judges it, and never made
            // into a store.
            if (!newStore.isAt(path)) {
                context->waitWhileCopied(untilStill);
                // Decided before anything opens the file, as SQLite applies a log on opening.
                const bool unnamedLog = logBesideHoldsChanges(path) && !context->m_guard.logIsTheNotedOne();
                if (unnamedLog && LastCloseRecord::vouchesForFile(path))
                    throw logBesideClosedStore(path);
                // Its saves are applied as the file opens: from then on they are this
                // run's to keep, as if made in this session.
                context->m_appliedUnnamedLog = unnamedLog;
            }
            context->m_guard.start();
            newStore.takeAsOpened(path);
            existed = existed || !newStore.opened();
            storedVersion = schema.version;
            // Every refusal of an existing file happens here, before the first write; one
            // of a file another program was writing meanwhile is no verdict on it.
            bool moving = false;
            try {
                if (!newStore.opened()) {
                    const bool later = fullCheck == FullCheck::inBackground && loading == Loading::onFirstUse;
                    // What the file holds up to its log; every refusal of these kinds happens here.
                    InspectedStore inspected = later ? inspectStore(path, schema, {.layoutOnly = true})
                                                     : InspectedStore();
                    const bool fullCheckDue = !inspected.check.reason.isEmpty();
                    if (later && context->m_guard.changedByAnother()) {
                        // Looked at again below.
                    } else if (later && fullCheckDue && inspected.version == schema.version
                               && !inspected.onlyInItsLog) {
                        // Nothing is written, and no connection that could write is opened,
                        // before the check has passed: closing one would move the log into
                        // the file.
                        context->m_openingCheck = {true, inspected.check.reason, inspected.check.milliseconds};
                        context->formLoadGroups();
                        context->m_check = std::make_unique<BackgroundCheck>(*context, schema);
                        context->m_life.moveTo(StoreLife::Phase::checking);
                        return context;
                    } else {
                        // A store to bring up to date that must also be checked whole keeps
                        // the order of a start that checks first (check, copy, upgrade):
                        // that is rare, once per upgrade at most.
                        // A store whose saves are all still in its log is read with it, here.
                        if (!later || fullCheckDue || inspected.version != schema.version
                            || inspected.onlyInItsLog)
                            inspected = inspectStore(path, schema);
                        storedVersion = inspected.version;
                        context->m_openingCheck = inspected.check;
                    }
                }
            } catch (const StoreOpeningStopped&) {
                throw;
            } catch (const StoreError&) {
                moving = context->m_guard.changedByAnother() || context->stillBeingWritten();
                if (!moving)
                    throw;
            }
            // The file checked must be the file opened: one another program replaced or
            // wrote as this start looked at it is looked at again once it is still.
            if (!context->lookAgainIfReplacedSinceStart(look, moving))
                break;
            untilStill = true;
        }
        context->openDatabase(path);
        // A new store holds its whole layout from its making on.
        context->prepareSchema(false, storedVersion, schema);
        context->prepareStatements();
        context->formLoadGroups();
        if (loading == Loading::atOpen)
            context->loadEverything();
        context->m_dataVersionAtOpen = pragmaInteger(context->m_db, "PRAGMA data_version");
        // Open for writing from now on: the file is no longer the one the last orderly close
        // described, and a crash must leave no record vouching for it beside this run's log.
        LastCloseRecord::remove(path);
        context->m_life.moveTo(StoreLife::Phase::open);
        context->m_guard.noteOpened();
        context->checkpointIfDue();
    } catch (const std::exception& error) {
        const bool committed = context->m_committedOnOpen;
        // What the last run left to tell (where it kept its work, a log it set aside) comes
        // with the refusal: the owner learns where that work is before anything else. The
        // note keeps it for the next start as well.
        const QString lastRun = context->m_openingNotice;
        // The new store this start made: closed without writing its log anywhere, then
        // looked at while the guard still knows what this start's own writes left.
        NewStore newStore = context->m_newStore;
        newStore.closeForTakingBack(*context);
        // Taken back while the lock is still held, so no other start sees them half gone.
        std::unique_ptr<StoreLock> heldLock = std::move(context->m_lock);
        context.reset();
        if (newStore.opened()) {
            newStore.takeBack(path, walExisted, shmExisted, journalExisted);
        } else if (!committed) {
            // Files this call created are its own to take back; an existing store is never
            // touched, and a write-ahead log that holds a committed upgrade stays, as does
            // one put there meanwhile that holds saves (a backup's, copied in with it).
            const QString log = path + QStringLiteral("-wal");
            if (!walExisted && QFileInfo(log).size() <= logHeaderBytes)
                QFile::remove(log);
            if (!shmExisted)
                QFile::remove(path + QStringLiteral("-shm"));
        }
        heldLock.reset();
        // Another file put where the new store was being made: what failed was the making,
        // and the owner learns that the file put there is in place as it is.
        const bool putInPlace = newStore.replacedAtPath(path);
        // A first start on a disk too full for a new store: SQLite's failure there (an I/O
        // error on the log's index, say) is the full disk's.
        const bool stopped = dynamic_cast<const StoreOpeningStopped*>(&error) != nullptr;
        const bool madeHere = newStore.begun() && !putInPlace && !stopped
            && !newStore.is(NewStore::Stage::lostToAnother);
        const bool fullAtFirstStart = madeHere && diskNearlyFull(path);
        // Otherwise, where the file system refuses the log's index, that is the cause.
        const bool indexRefused = madeHere && !fullAtFirstStart && logIndexCannotBeMade(error)
            && !failedForRoom(error);
        const StoreError refusal = putInPlace
            ? StoreError(NewStore::replacedMessage(path, newStore.ownWriteMayHaveLanded()))
            : fullAtFirstStart ? diskFull(path, false)
            : indexRefused     ? logIndexRefused(path, error, true, false)
                               : openingFailure(path, error, existed);
        // A start the owner stopped has nothing to tell; the note keeps what the last run
        // left for the next start.
        if (lastRun.isEmpty() || dynamic_cast<const StoreOpeningStopped*>(&error)) {
            // Rethrown as it is, so a refusal of a kind of its own keeps its type.
            if (dynamic_cast<const StoreError*>(&error) && !putInPlace && !fullAtFirstStart)
                throw;
            throw refusal;
        }
        throw StoreError(refusal.message() + QStringLiteral("\n\n") + lastRun);
    }
    return context;
}

void StoreContext::finishFullCheck()
{
    if (!m_life.is(StoreLife::Phase::checking))
        return;
    const BackgroundCheck::Outcome outcome = m_check->outcome();
    const StoreSchema schema = m_check->schema();
    m_check.reset();
    if (outcome.stopped) {
        stopChecking();
        return;
    }
    try {
        // The file checked must be the file opened: one put in its place meanwhile was not.
        // That is told first, as the check may have failed only because of it (the log it
        // was copying went aside when the replacement was seen).
        refuseIfReplacedSinceStart();
        if (outcome.failure)
            std::rethrow_exception(outcome.failure);
        m_openingCheck = outcome.inspected.check;
        openDatabase(m_path);
        prepareSchema(false, outcome.inspected.version, schema);
        prepareStatements();
        m_dataVersionAtOpen = pragmaInteger(m_db, "PRAGMA data_version");
        LastCloseRecord::remove(m_path); // as at an opening for writing above
        m_life.moveTo(StoreLife::Phase::open);
        m_guard.noteOpened();
    } catch (const std::exception& error) {
        if (m_life.is(StoreLife::Phase::checking))
            m_life.moveTo(StoreLife::Phase::unopened);
        // A refused file was never open here: it is let go of at once, as a refusal at
        // opening does. One opened for writing closes with the store.
        if (!m_db)
            m_lock.reset();
        announceReadFailure(openingFailure(m_path, error, true).message());
        return;
    }
    // Announced from the event loop: this may run inside a first use, deep in a screen.
    QMetaObject::invokeMethod(this, [this] { emit fullCheckPassed(); }, Qt::QueuedConnection);
    // Reading in the background was asked for while the check ran.
    if (m_guard.openingHasEnded())
        startReadingInBackground();
}

void StoreContext::refuseIfReplacedSinceStart()
{
    if (!m_guard.changedByAnother())
        return;
    const QString setAside = !m_logSetAsideWhileChecking.isEmpty()
        ? m_logSetAsideWhileChecking
        : setAsideLogAtStart(m_guard, m_path, QStringLiteral("while it was being checked"));
    QString message = QStringLiteral("The store “%1” was replaced or changed by another program while it was being "
                                     "checked, so Thistlemarch Pro does not open it. Start again to check it as it is "
                                     "now.")
                          .arg(m_path);
    if (!setAside.isEmpty()) {
        message += QLatin1Char(' ') + logOfReplacedFileSetAside(setAside);
    }
    throw StoreError(message + QLatin1Char(' ') + storeLeftUntouched());
}

bool StoreContext::lookAgainIfReplacedSinceStart(int looks, bool moving)
{
    if (!moving && !m_guard.changedByAnother())
        return false;
    // A writer that never lets the file rest is not waited for without end.
    constexpr int mostLooks = 5;
    if (looks >= mostLooks) {
        throw StoreError(QStringLiteral("The store “%1” kept being replaced or written by another program as "
                                        "Thistlemarch Pro started, so it does not open it. Start it again once that "
                                        "program has finished. %2")
                             .arg(m_path, storeLeftUntouched()));
    }
    const QString setAside = setAsideLogAtStart(m_guard, m_path, QStringLiteral("as Thistlemarch Pro started"));
    if (!setAside.isEmpty()) {
        m_openingNotice = m_guard.tellAtOpening(
            QStringLiteral("The store “%1” was replaced as Thistlemarch Pro started (a backup copied in, for "
                           "instance): the file now in place is taken as it was put there, without the write-ahead "
                           "log that was beside the file before. That log, with changes saved for that file, is set "
                           "aside as “%2”; it is never applied to another file.")
                .arg(m_path, setAside));
    }
    return true;
}

namespace {

// How a start looks at a file another program may still be writing.
using CopyLook = std::optional<StoreFileAsLeft::Now>;

bool alike(const CopyLook& a, const CopyLook& b)
{
    if (!a || !b)
        return !a && !b;
    // Judged by the one rule against what the earlier look found.
    return StoreFileAsLeft::judge({.looked = true, .now = a, .left = StoreFileAsLeft::asFound(*b)})
        == StoreFileAsLeft::Verdict::asLeft;
}

// The size the file will have once copied whole, where its header says; 0 where it does not.
qint64 sizeWhenWhole(const CopyLook& look)
{
    return look ? sizeHeaderGives(look->header).value_or(0) : 0;
}

// Whether the file is as long as a whole store is: its header's size, or (where the header
// says none) a header's worth that is not a database's beginning cut short. Only the log
// the last run's note names as the file's own explains a shorter file (a checkpoint a full
// disk cut short): that log decides then. Any other log is the log of a file still coming
// (a backup copied in, its log first): no file yet is not whole, nor is a short one.
bool looksWhole(const CopyLook& look, bool notedLogExplains, bool logHoldsChanges)
{
    if (!look)
        return !logHoldsChanges;
    if (look->size == 0)
        return false;
    if (notedLogExplains)
        return true;
    if (const qint64 whole = sizeWhenWhole(look))
        return qint64(look->size) >= whole;
    return look->size >= storeHeaderBytes || !beginsAsDatabase(look->header);
}

bool logBesideHoldsChanges(const QString& path)
{
    return QFileInfo(path + QStringLiteral("-wal")).size() > logHeaderBytes;
}

} // namespace

void StoreContext::waitWhileCopied(bool untilStill)
{
    using namespace std::chrono;
    constexpr milliseconds apart{250};
    // A copy empties the file and begins to fill it at once: one left empty this long is
    // not being copied.
    constexpr milliseconds emptyFor{1000};
    // A copy writes on in bursts (a slow disk, a copy limited in speed); one that has
    // written nothing for this long, short of the size its header gives, has stopped.
    constexpr milliseconds stalledFor{5000};
    // A writer that never lets the file rest is not waited for without end.
    constexpr minutes atMost{10};

    const bool logHoldsChanges = logBesideHoldsChanges(m_path);
    const bool notedLogExplains = logHoldsChanges && m_guard.logIsTheNotedOne();
    const auto whole = [&](const CopyLook& look) { return looksWhole(look, notedLogExplains, logHoldsChanges); };
    // The log is part of what is copied: a file whole beside a log still being written is
    // not still.
    const QString logPath = m_path + QStringLiteral("-wal");
    const auto logLook = [&logPath] { return StoreFileAsLeft::lookAt(logPath); };
    CopyLook last = StoreFileAsLeft::lookAt(m_path);
    CopyLook lastLog = logLook();
    // A log beside the file that no note names came with it (a backup's, copied in with it):
    // the two are looked at twice, a moment apart, before either is judged.
    if (logHoldsChanges && !notedLogExplains)
        untilStill = true;
    if (!untilStill && whole(last))
        return;
    m_life.moveTo(StoreLife::Phase::waitingForCopy);
    const auto waited = qScopeGuard([this] { m_life.moveTo(StoreLife::Phase::opening); });
    LongTask task{LongTask::Kind::waitingForCopy, LongTask::Step::waiting, 0, 0, QString(), m_path};
    bool shown = false;
    // The window of the wait goes with it, however it ends.
    const auto ended = qScopeGuard([&] {
        if (shown) {
            task.step = LongTask::Step::ended;
            tellLongTask(task);
        }
    });
    const auto tell = [&](const CopyLook& look) {
        task.step = shown ? LongTask::Step::waiting : LongTask::Step::begun;
        task.done = look ? qint64(look->size) : 0;
        task.total = sizeWhenWhole(look);
        shown = true;
        if (!tellLongTask(task))
            throw StoreOpeningStopped(QStringLiteral("The start was stopped while the store “%1” was being copied. %2")
                                          .arg(m_path, storeLeftUntouched()));
    };
    QElapsedTimer unchanged;
    unchanged.start();
    const QDeadlineTimer deadline(atMost);
    for (;;) {
        // Shown from the first look that finds the file being written; drawn and taking
        // keys while the wait goes on.
        if (shown || !whole(last))
            tell(last);
        const QDeadlineTimer next(apart);
        while (!next.hasExpired()) {
            std::this_thread::sleep_for(milliseconds(10));
            if (shown)
                tell(last);
        }
        const CopyLook now = StoreFileAsLeft::lookAt(m_path);
        const CopyLook nowLog = logLook();
        const bool still = alike(now, last) && alike(nowLog, lastLog);
        if (!still) {
            unchanged.restart();
            if (!shown)
                tell(now);
        } else if (whole(now)) {
            return;
        } else if (!now && unchanged.hasExpired(stalledFor.count())) {
            throw StoreError(QStringLiteral("The write-ahead log “%1” holds saves, and no store file “%2” is beside it: "
                                            "it is the log of a store file still to come (a backup copied in, its log "
                                            "first) or one moved away. Thistlemarch Pro neither applies it to a new "
                                            "store nor removes it. If a backup is being copied there, start "
                                            "Thistlemarch Pro again once the copy has ended; to begin a new, empty "
                                            "store instead, move that log away first.")
                                 .arg(logPath, m_path));
        } else if (!now) {
        } else if (now->size == 0 && unchanged.hasExpired(emptyFor.count())) {
            throw StoreError(QStringLiteral("The store “%1” is an empty file (0 bytes), as a copy leaves it the moment "
                                            "it begins. Thistlemarch Pro neither writes into it nor makes a new store "
                                            "over it. If a backup is being copied there, start Thistlemarch Pro again "
                                            "once the copy has ended; to begin a new, empty store instead, move that "
                                            "file away first. %2")
                                 .arg(m_path, storeLeftUntouched()));
        } else if (now->size > 0 && unchanged.hasExpired(stalledFor.count())) {
            const QLocale locale;
            const QString whole = sizeWhenWhole(now) > 0
                ? QStringLiteral("of the %1 its header gives")
                      .arg(locale.formattedDataSize(sizeWhenWhole(now), 1, QLocale::DataSizeTraditionalFormat))
                : QStringLiteral("(not even a whole header)");
            throw StoreError(QStringLiteral("The store “%1” is not whole: it holds %2 %3, and nothing has been written "
                                            "to it for %4 seconds. It is a copy still being made, or one cut short, "
                                            "not a damaged store; Thistlemarch Pro does not open it. If a backup is "
                                            "being copied there, start Thistlemarch Pro again once the copy has "
                                            "ended; if its copy was cut short, copy it again. %5")
                                 .arg(m_path,
                                      locale.formattedDataSize(qint64(now->size), 1,
                                                               QLocale::DataSizeTraditionalFormat),
                                      whole)
                                 .arg(duration_cast<seconds>(stalledFor).count())
                                 .arg(storeLeftUntouched()));
        }
        if (deadline.hasExpired()) {
            throw StoreError(QStringLiteral("The store “%1” is being written by another program (a backup being "
                                            "copied in, for instance) and was still changing after %2 minutes, so "
                                            "Thistlemarch Pro does not open it. Start it again once that program has "
                                            "finished. %3")
                                 .arg(m_path)
                                 .arg(atMost.count())
                                 .arg(storeLeftUntouched()));
        }
        last = now;
    }
}

bool StoreContext::stillBeingWritten() const
{
    const bool logHoldsChanges = logBesideHoldsChanges(m_path);
    const CopyLook before = StoreFileAsLeft::lookAt(m_path);
    const CopyLook logBefore = StoreFileAsLeft::lookAt(m_path + QStringLiteral("-wal"));
    if (!looksWhole(before, logHoldsChanges && m_guard.logIsTheNotedOne(), logHoldsChanges))
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    return !alike(StoreFileAsLeft::lookAt(m_path), before)
        || !alike(StoreFileAsLeft::lookAt(m_path + QStringLiteral("-wal")), logBefore);
}

void StoreContext::lookAfterOutsideChange()
{
    if (m_life.wasOpened()) {
        if (!m_life.closeBegun())
            fileIsOwn();
        return;
    }
    // While the file is being checked nothing writes to it; a file replaced or written
    // meanwhile is refused when the check ends, and the log beside it goes aside now, so
    // that a crash before then cannot apply it to the file now there.
    if (!m_life.is(StoreLife::Phase::checking) || !m_logSetAsideWhileChecking.isEmpty())
        return;
    if (m_guard.changedByAnother() && m_guard.logIsTheOneAtStart())
        m_logSetAsideWhileChecking = m_guard.setAsideLog(m_guard.setAsideBase(QDateTime::currentDateTime()));
}

void StoreContext::stopChecking()
{
    m_check.reset();
    if (!m_life.is(StoreLife::Phase::checking))
        return;
    m_life.moveTo(StoreLife::Phase::unopened);
    // Not announced: the program is quitting. A save finds nothing to write, or is refused.
    m_readFailure = QStringLiteral("The store “%1” was not opened: the studio quit while it was being checked.")
                        .arg(m_path);
}

void StoreContext::checkWritable(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // The folder must take the write-ahead log beside the file. A folder not made yet is
    // made with the lock, and is writable when that succeeds.
    if ((info.exists() && ::access(file.constData(), W_OK) != 0)
        || (QFileInfo(info.absolutePath()).isDir() && ::access(folder.constData(), W_OK) != 0)) {
        throw StoreError(QStringLiteral("The store “%1” is read-only (the file or its folder cannot be written), so "
                                        "no change could be saved. Make it writable and start again. %2")
                             .arg(path, storeLeftUntouched()));
    }
}

