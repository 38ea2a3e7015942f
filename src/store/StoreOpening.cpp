// Opening and closing the store file: the one owner's lock, a file another program is
// still writing waited for, the checks an existing file passes before anything is written
// to it (the full check possibly in the background), a new store made whole aside and
// given the store's name only where nothing stands there, the connection the store writes
// through, an older file brought up to date, and at an orderly close the note that lets the
// next start trust the file without reading it whole.

#include "store/StoreContext.h"

#include "core/FileSystemChecks.h"
#include "store/SqliteStatement.h"
#include "store/StoreBackgroundCheck.h"
#include "store/StoreBackgroundReader.h"
#include "store/StoreFileStatus.h"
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
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

namespace {

// A busy file is a failure that passes: the save is tried again later, and the
// window is never held for long waiting on it.
constexpr int busyTimeoutMs = 100;
// How long the close waits for other programs reading the store to let go of its log
// (each try waits busyTimeoutMs for them).
constexpr int closeWaitForReadersMs = 10000;
// A wait longer than this is shown to the owner.
constexpr int closeWaitShownAfterMs = 100;

StoreError diskFull(const QString& path, bool existed)
{
    return StoreError(QStringLiteral("The disk that holds “%1” is full, so the store could not be opened. "
                                     "Make room on it and start again. %2")
                          .arg(path, existed ? storeLeftUntouched() : QString())
                          .trimmed());
}

// What the owner is told when opening failed other than by a refusal of the store's own.
StoreError openingFailure(const QString& path, const std::exception& error, bool existed)
{
    if (const auto* refusal = dynamic_cast<const StoreError*>(&error))
        return *refusal;
    const auto* failure = dynamic_cast<const SqliteFailure*>(&error);
    if (failure && failure->primaryCode() == SQLITE_FULL)
        return diskFull(path, existed);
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

// Another file put at the path while a start was making a new store there (a backup copied
// or moved in): the making stops, and that file stays as it is. `landed`: one of the new
// store's writes to its file may have come in the same moment as the copy.
QString newStoreReplaced(const QString& path, bool landed)
{
    QString message = QStringLiteral("Another file was put at “%1” (a backup copied or moved in, for instance) while "
                                     "Thistlemarch Pro was making a new, empty store there. That file is left in "
                                     "place as it is, and the new store was not made. Start Thistlemarch Pro again to "
                                     "open the file now in place; it is checked in full first.")
                          .arg(path);
    if (landed) {
        message += QStringLiteral(" Thistlemarch Pro was writing the new store's first page at that very moment: if "
                                  "the next start refuses the file, copy your backup in again.");
    }
    return message;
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

QString StoreContext::storeMadeAsidePath(const QString& path)
{
    return path + QStringLiteral(".new");
}

namespace {

// A store file and the companions SQLite may have left beside it.
void removeStoreFiles(const QString& file)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

} // namespace

StoreFileAsLeft::Now StoreContext::makeStoreAside(const StoreSchema& schema)
{
    const QString aside = storeMadeAsidePath(m_path);
    removeStoreFiles(aside);
    std::optional<StoreFileAsLeft::Now> made;
    try {
        openDatabase(aside);
        prepareSchema(true, schema.version, schema);
        // The last connection's close writes the log into the file and removes it: the
        // file alone then holds the whole store.
        closeConnection(true);
        if (QFileInfo(aside + QStringLiteral("-wal")).size() > logHeaderBytes) {
            throw StoreError(QStringLiteral("The store “%1” could not be made: its first save could not be written "
                                            "into the file.")
                                 .arg(m_path));
        }
        made = StoreFileAsLeft::lookAt(aside);
        if (!made)
            throw StoreError(QStringLiteral("The store “%1” could not be made.").arg(m_path));
    } catch (...) {
        closeConnection(false);
        removeStoreFiles(aside);
        throw;
    }
    return *made;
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
    // A new store is made and committed whole under another name, and takes the store's
    // name only where nothing stands there: a start cut off at any moment leaves at most
    // that other file, and a file put at the path meanwhile (a backup copied or moved in)
    // stays as it was put. Known by the identity and bytes its making left: only that file
    // is ever this start's own.
    std::optional<StoreFileAsLeft::Now> made;
    bool making = false;        // this start found nothing at the path and made a store aside
    bool anotherPutThere = false; // and another file took the path before it could
    bool placed = false;
    const auto isTheFileMade = [&made, &path] {
        const std::optional<StoreFileAsLeft::Now> now = StoreFileAsLeft::lookAt(path);
        return made && now && now->identity.sameFileAs(made->identity) && now->size == made->size
            && now->header == made->header;
    };
    bool isNew = false;
    try {
        if (existed && !info.isFile())
            throw StoreError(QStringLiteral("“%1” is not a file.").arg(path));
        int storedVersion = schema.version;
        bool untilStill = false;
        for (int look = 1;; ++look) {
            isNew = false;
            // A log that holds saves beside no file is the log of a file still to come (a
            // backup copied in, its log first): no new store is made beside it.
            if (!made && !somethingExistsAt(path) && !logBesideHoldsChanges(path)) {
                making = true;
                made = context->makeStoreAside(schema);
                const QString aside = storeMadeAsidePath(path);
                QString failure;
                const Placement placement = placeWithoutReplacing(aside, path, &failure);
                if (placement != Placement::placed)
                    removeStoreFiles(aside);
                anotherPutThere = placement == Placement::somethingThere;
                if (anotherPutThere)
                    throw StoreError(newStoreReplaced(path, false));
                if (placement == Placement::failed)
                    throw StoreError(QStringLiteral("The store “%1” could not be made: %2.").arg(path, failure));
                placed = true;
            }
            // A file another program is still writing (a backup being copied in: emptied
            // first, then filled) is waited for before anything judges it, and never made
            // into a store.
            if (!isTheFileMade())
                context->waitWhileCopied(untilStill);
            context->m_guard.start();
            isNew = placed && isTheFileMade();
            existed = existed || !isNew;
            storedVersion = schema.version;
            // Every refusal of an existing file happens here, before the first write; one
            // of a file another program was writing meanwhile is no verdict on it.
            bool moving = false;
            try {
                if (!isNew) {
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
        context->m_opened = true;
        context->m_madeAtThisStart = isNew;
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
        const bool madeHere = placed && isNew;
        bool fileIsOwn = false;
        bool logIsOwn = false;
        bool ownWriteMayHaveLanded = false;
        if (madeHere) {
            context->finalizeStatements();
            context->m_guard.connectionClosing();
            context->closeConnection(false);
            fileIsOwn = context->m_guard.isStillTheFileMade(made->identity);
            logIsOwn = context->m_guard.logIsOwn();
            ownWriteMayHaveLanded = context->m_guard.ownWriteMayHaveLanded()
                && !context->m_guard.ownWriteMayHaveLandedInLog();
        }
        // Taken back while the lock is still held, so no other start sees them half gone.
        std::unique_ptr<StoreLock> heldLock = std::move(context->m_lock);
        context.reset();
        if (madeHere) {
            if (fileIsOwn)
                QFile::remove(path);
            // The new store's log (and the journal of its first write, index file) go whatever is
            // at the path now: beside another file they would be applied to it. Only this
            // start's own, or one it found none of that holds no save.
            const QString log = path + QStringLiteral("-wal");
            if (logIsOwn || (!walExisted && QFileInfo(log).size() <= logHeaderBytes))
                QFile::remove(log);
            if (!shmExisted)
                QFile::remove(path + QStringLiteral("-shm"));
            if (!journalExisted)
                QFile::remove(path + QStringLiteral("-journal"));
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
        const bool putInPlace = madeHere && !fileIsOwn && somethingExistsAt(path);
        // A first start on a disk too full for a new store: SQLite's failure there (an I/O
        // error on the log's index, say) is the full disk's.
        const bool stopped = dynamic_cast<const StoreOpeningStopped*>(&error) != nullptr;
        const bool fullAtFirstStart = making && !putInPlace && !stopped && !anotherPutThere
            && diskNearlyFull(path);
        const StoreError refusal = putInPlace       ? StoreError(newStoreReplaced(path, ownWriteMayHaveLanded))
            : fullAtFirstStart                      ? diskFull(path, false)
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
    if (!m_check)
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
        m_opened = true;
        m_guard.noteOpened();
    } catch (const std::exception& error) {
        m_neverOpened = true;
        // A refused file was never open here: it is let go of at once, as a refusal at
        // opening does. One opened for writing closes with the store.
        if (!m_db)
            m_lock.reset();
        announceReadFailure(openingFailure(m_path, error, true).message());
        return;
    }
    // Announced from the event loop: this may run inside a first use, deep in a screen.
    QMetaObject::invokeMethod(this, [this] { emit fullCheckPassed(); }, Qt::QueuedConnection);
    if (m_readWhenChecked)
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
    return a->identity.sameFileAs(b->identity) && a->size == b->size && sameTime(a->modified, b->modified)
        && sameTime(a->changed, b->changed) && a->header == b->header;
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
    if (m_opened) {
        if (!m_closed)
            fileIsOwn();
        return;
    }
    // While the file is being checked nothing writes to it; a file replaced or written
    // meanwhile is refused when the check ends, and the log beside it goes aside now, so
    // that a crash before then cannot apply it to the file now there.
    if (!m_check || !m_logSetAsideWhileChecking.isEmpty())
        return;
    if (m_guard.changedByAnother() && m_guard.logIsTheOneAtStart())
        m_logSetAsideWhileChecking = m_guard.setAsideLog(m_guard.setAsideBase(QDateTime::currentDateTime()));
}

void StoreContext::stopChecking()
{
    m_check.reset();
    if (m_opened || m_neverOpened)
        return;
    m_neverOpened = true;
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
    if (!m_db || m_logFrames < framesBeforeCheckpoint || m_keeping)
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
    if (!m_checkpointAfterVerdict || m_inLongTaskHandler || m_closed || m_guard.outsideChangeFound())
        return;
    checkpointIfDue();
}

bool StoreContext::beginNewLog()
{
    if (!m_db || m_keeping || !m_guard.logGone())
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
            m_guard.connectionClosing();
            closeConnection(false);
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

void StoreContext::prepareSchema(bool isNew, int storedVersion, const StoreSchema& schema,
                                 SchemaEditor::Uniqueness uniqueness)
{
    // A store of this version was found complete by its inspection.
    if (!isNew && storedVersion == schema.version) {
        bringToUniqueConstraints(schema);
        return;
    }
    SchemaEditor editor(m_db);

    exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (isNew) {
            exec(m_db, QStringLiteral("PRAGMA application_id = %1").arg(storeApplicationId));
            for (const EntityInfo* entity : schema.entities)
                editor.createTable(*entity, uniqueness);
        } else {
            for (int version = storedVersion; version < schema.version; ++version) {
                auto step = std::find_if(schema.upgrades.begin(), schema.upgrades.end(),
                                         [version](const SchemaUpgrade& u) { return u.fromVersion == version; });
                if (step == schema.upgrades.end()) {
                    throw StoreError(QStringLiteral("The store “%1” is of version %2, which this version of "
                                                    "Thistlemarch Pro cannot bring up to date. %3")
                                         .arg(m_path)
                                         .arg(version)
                                         .arg(storeLeftUntouched()));
                }
                step->apply(editor);
            }
            const QStringList missing = editor.missingParts(schema.entities);
            if (!missing.isEmpty()) {
                throw StoreError(QStringLiteral("The store “%1” could not be brought up to date: it still lacks %2. "
                                                "%3")
                                     .arg(m_path, missing.join(QStringLiteral(", ")), storeLeftUntouched()));
            }
            keepUniqueValuesUnique(editor, schema, editor.fieldsNotKeptUnique(schema.entities));
        }
        exec(m_db, QStringLiteral("PRAGMA user_version = %1").arg(schema.version));
        exec(m_db, QStringLiteral("COMMIT"));
        m_committedOnOpen = !isNew;
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void StoreContext::bringToUniqueConstraints(const StoreSchema& schema)
{
    SchemaEditor editor(m_db);
    const std::vector<SchemaEditor::NotKeptUnique> missing = editor.fieldsNotKeptUnique(schema.entities);
    if (missing.empty())
        return;
    exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        keepUniqueValuesUnique(editor, schema, missing);
        exec(m_db, QStringLiteral("COMMIT"));
        m_committedOnOpen = true;
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void StoreContext::keepUniqueValuesUnique(SchemaEditor& editor, const StoreSchema& schema,
                                          const std::vector<SchemaEditor::NotKeptUnique>& missing)
{
    // A store that lacks the unique constraints every store the studio makes has (a kept
    // copy cut short by an older version before it had its indexes, a store another program
    // made) is never used as it is: a second record of the same id would be taken. It is
    // given them, which changes no record; one that holds a value twice is refused.
    if (missing.empty())
        return;
    for (const SchemaEditor::NotKeptUnique& field : missing) {
        if (const std::optional<QString> twice = editor.valueHeldTwice(field)) {
            throw StoreError(QStringLiteral("The store “%1” is not a store as Thistlemarch Pro makes them: it lacks "
                                            "the constraint that no two %3 records have the same %2 (it may be a copy "
                                            "cut short, or one another program made), and two or more of its %3 "
                                            "records have the %2 “%4”. Thistlemarch Pro does not open it, as it could "
                                            "not tell those records apart. %5")
                                 .arg(m_path, field.field->label(), field.entity->label(), *twice,
                                      storeLeftUntouched()));
        }
    }
    editor.keepUnique(schema.entities, missing);
}

void StoreContext::close()
{
    if (m_closed)
        return;
    m_closed = true;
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
    if (m_opened)
        m_guard.closed(m_logLeftBesideFile);
    else
        m_guard.closedUnopened();
    m_lock.reset();
}

void StoreContext::closeFile()
{
    // A file another program replaced or changed was let go of when that was found: its
    // connection is closed, and nothing is noted.
    if (!m_replacementReport.isEmpty())
        return;
    if (!m_opened) {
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
        m_guard.connectionClosing();
        closeConnection(false);
        LastCloseRecord::remove(m_path);
        return;
    }
    // A file only this program wrote to since it passed its checks is described for the
    // next start, which then trusts it without reading it whole.
    const bool sound = m_readFailure.isEmpty() && !m_sawDamage;
    // The last connection to close writes the log into the file and removes the log.
    m_guard.connectionClosing();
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
    return m_opened ? m_guard.protectionNotice() : QString();
}
