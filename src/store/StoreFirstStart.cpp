// A first start's new store: where a start finds no file at the store's path, a new store
// is made and committed whole under a name of its own beside it, where no other program
// looks for a store, and takes the store's name only where nothing stands there. A start
// cut off at any moment leaves at most that other file, and a file put at the path
// meanwhile (a backup copied or moved in) stays as it was put. The new store is known by
// the identity, size and header its making left it with: only that very file is ever the
// start's own, to open as a new store or to take back when the start fails. Every start
// under the lock first removes what one cut off left beside the store.

#include "store/StoreContext.h"

#include "core/FileSystemChecks.h"
#include "store/StoreFileNote.h"
#include "store/StoreFileStatus.h"
#include "store/WriteAheadLogCheck.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

QString StoreContext::storeMadeAsidePath(const QString& path)
{
    return path + QStringLiteral(".new");
}

bool StoreContext::removeStoreMadeAside(const QString& path)
{
    // The file and the companions SQLite may have left beside it; only regular files:
    // nothing the studio makes under that name is anything else.
    const QString aside = storeMadeAsidePath(path);
    bool removed = false;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const std::optional<StoreFileStatus> status = statusOf(aside + suffix);
        if (status && S_ISREG(status->file.st_mode))
            removed = QFile::remove(aside + suffix) || removed;
    }
    return removed;
}

void StoreContext::removeWhatAFirstStartLeft(const QString& path)
{
    const QString aside = storeMadeAsidePath(path);
    // A claim of the store's name, cut off before the new store was moved over it: only
    // that very empty file, as its record names it.
    removeLeftClaim(aside, path);
    const std::optional<StoreFileStatus> left = statusOf(aside);
    const std::optional<StoreFileStatus> store = statusOf(path);
    if (left && store && left->file.st_dev == store->file.st_dev && left->file.st_ino == store->file.st_ino) {
        // A second name of the store (a placement by a link cut off before the first name
        // went): only that name goes, the store keeps its own.
        ::unlink(QFile::encodeName(aside).constData());
    }
    // The making of a new store cut off, or one made whole that never took the store's name
    // (another file came there first): a store no start ever opened.
    const bool removedAside = removeStoreMadeAside(path);
    if (left || removedAside)
        StoreFileNote::syncFolderOf(path);
}

StoreFileAsLeft::Now StoreContext::makeStoreAside(const StoreSchema& schema)
{
    const QString aside = storeMadeAsidePath(m_path);
    removeStoreMadeAside(m_path);
    std::optional<StoreFileAsLeft::Now> newStore;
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
        newStore = StoreFileAsLeft::lookAt(aside);
        if (!newStore)
            throw StoreError(QStringLiteral("The store “%1” could not be made.").arg(m_path));
    } catch (...) {
        closeConnection(false);
        removeStoreMadeAside(m_path);
        throw;
    }
    return *newStore;
}

QString StoreContext::NewStore::replacedMessage(const QString& path, bool landed)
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

void StoreContext::NewStore::makeAndPlace(StoreContext& context, const StoreSchema& schema)
{
    const QString& path = context.m_path;
    m_stage = Stage::making;
    m_asMade = context.makeStoreAside(schema);
    QString failure;
    const Placement placement = placeWithoutReplacing(storeMadeAsidePath(path), path, &failure);
    if (placement != Placement::placed)
        removeStoreMadeAside(path);
    if (placement == Placement::somethingThere) {
        m_stage = Stage::lostToAnother;
        throw StoreError(replacedMessage(path, false));
    }
    if (placement == Placement::failed) {
        m_stage = Stage::notPlaced;
        throw StoreError(QStringLiteral("The store “%1” could not be made: %2.").arg(path, failure));
    }
    m_stage = Stage::placed;
}

bool StoreContext::NewStore::isAt(const QString& path) const
{
    if (!m_asMade)
        return false;
    const StoreFileAsLeft::Evidence look{
        .looked = true,
        .now = StoreFileAsLeft::lookAt(path),
        .left = {.identity = m_asMade->identity, .size = m_asMade->size, .header = m_asMade->header}};
    return StoreFileAsLeft::judge(look) == StoreFileAsLeft::Verdict::asLeft;
}

void StoreContext::NewStore::lookAgain()
{
    if (m_stage == Stage::opened)
        m_stage = Stage::placed;
}

bool StoreContext::NewStore::takeAsOpened(const QString& path)
{
    if (m_stage == Stage::placed || m_stage == Stage::opened)
        m_stage = isAt(path) ? Stage::opened : Stage::placed;
    return opened();
}

void StoreContext::NewStore::closeForTakingBack(StoreContext& context)
{
    if (!opened())
        return;
    context.finalizeStatements();
    if (context.m_life.is(StoreLife::Phase::opening))
        context.m_life.moveTo(StoreLife::Phase::takingBack);
    context.closeConnection(false);
    StoreFileGuard& guard = context.m_guard;
    m_atTakingBack.set(AtTakingBack::fileIsIt, guard.isStillTheNewStore(m_asMade->identity));
    m_atTakingBack.set(AtTakingBack::logIsIts, guard.logIsOwn());
    m_atTakingBack.set(AtTakingBack::ownWriteInAnothersFile,
                       guard.ownWriteMayHaveLanded() && !guard.ownWriteMayHaveLandedInLog());
}

void StoreContext::NewStore::takeBack(const QString& path, bool walExisted, bool shmExisted,
                                      bool journalExisted) const
{
    if (!opened())
        return;
    // Only the very file this start made, as the look before found it and as its number
    // says now: whatever another program put at the path meanwhile stays.
    if (m_atTakingBack.has(AtTakingBack::fileIsIt)) {
        const std::optional<StoreFileStatus> now = statusOf(path);
        if (now && now->file.st_dev == m_asMade->identity.device && now->file.st_ino == m_asMade->identity.inode)
            QFile::remove(path);
    }
    // The new store's log (and the journal of its first write, index file) go whatever is
    // at the path now: beside another file they would be applied to it. Only this start's
    // own, or one it found none of that holds no save.
    const QString log = path + QStringLiteral("-wal");
    if (m_atTakingBack.has(AtTakingBack::logIsIts) || (!walExisted && QFileInfo(log).size() <= logHeaderBytes))
        QFile::remove(log);
    if (!shmExisted)
        QFile::remove(path + QStringLiteral("-shm"));
    if (!journalExisted)
        QFile::remove(path + QStringLiteral("-journal"));
}

bool StoreContext::NewStore::replacedAtPath(const QString& path) const
{
    return opened() && !m_atTakingBack.has(AtTakingBack::fileIsIt) && somethingExistsAt(path);
}
