// A first start's new store on every file system the folder can be on: made aside, put at
// the store's path without ever replacing a file (by RENAME_NOREPLACE, a link, or a claim
// of the name where the file system has neither), opened, or taken back; and whatever a
// start cut off left beside the store removed by the next one, never a file of the
// owner's. What the file system answers is set through the store's test seam, so each way
// is tried without special mounts.

#include "support/StoreFaults.h"
#include "support/StoreHolder.h"
#include "support/StoreRestores.h"
#include "support/StoreWriteTrap.h"

#include "store/StoreFileStatus.h"
#include "store/StoreFileSystems.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using StoreFileSystems::PlacementStep;
using StoreFileSystems::TestAnswers;

// The ways a file system lets a new store take its name.
struct Way {
    const char* name;
    bool noRenameNoReplace;
    bool noLinks;
};
constexpr Way ways[] = {
    {"every call answered", false, false},
    {"RENAME_NOREPLACE refused", true, false},
    {"links refused", false, true},
    {"RENAME_NOREPLACE and links refused", true, true},
};

constexpr long fuseType = 0x65735546;

class StoreFirstStart : public StoreFolderTest {
protected:
    void TearDown() override
    {
        StoreFileSystems::setTestAnswers({});
        StoreFileSystems::setTypeForTests(std::nullopt);
        StoreWriteTrap::Installed::disarm();
    }

    static void answerAs(const Way& way, std::function<void(PlacementStep)> atStep = nullptr)
    {
        StoreFileSystems::setTestAnswers(
            {.noRenameNoReplace = way.noRenameNoReplace, .noLinks = way.noLinks, .atStep = std::move(atStep)});
    }

    QString scratch(const QString& name) const { return folder.filePath(name); }
    QString aside() const { return StoreContext::storeMadeAsidePath(storePath()); }

    // What a first start made under its own names beside the store, left behind.
    QStringList leftovers() const
    {
        return QDir(folderPath()).entryList({QStringLiteral("default.store.new*")}, QDir::Files | QDir::System);
    }

    void freshFolder() const
    {
        QDir(folderPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folderPath()));
    }

    // Another program moving `bytes` (and a log beside it, where given) in at the path.
    void moveIn(const QByteArray& bytes, const QByteArray& log = QByteArray()) const
    {
        if (!log.isEmpty())
            writeFile(storePath() + "-wal", log);
        writeFile(storePath() + ".incoming", bytes);
        ASSERT_EQ(::rename(QFile::encodeName(storePath() + ".incoming").constData(),
                           QFile::encodeName(storePath()).constData()),
                  0);
    }

    // The refusal of a start at the store's path; empty when it opened.
    QString refusalOfAStart() const
    {
        try {
            openAt(storePath());
        } catch (const StoreError& error) {
            return error.message();
        }
        return QString();
    }

    // A store of Ada and twenty orders closed in order (a backup), made before any answer of
    // the file system is changed, with what a backup's log holding saves would be.
    void makeBackup(QByteArray* file, QByteArray* log = nullptr)
    {
        const QString backup = scratch("backup.store");
        makeStoreWithOrders(backup);
        if (log) {
            leaveInLogOnly(backup, "UPDATE Customer SET name = 'Ada in the log'");
            *log = fileBytes(backup + "-wal");
        }
        *file = fileBytes(backup);
    }
};

} // namespace

// A first start on each kind of file system: the store is made, opened, saved to and closed;
// the next start opens it with what was saved. Nothing of the making is left beside it.
TEST_F(StoreFirstStart, OpensTwiceOnEveryFileSystem)
{
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        freshFolder();
        answerAs(way);
        {
            std::unique_ptr<StoreContext> store;
            ASSERT_NO_THROW(store = openAt(storePath())) << refusalOfAStart().toStdString();
            EXPECT_EQ(store->count<Customer>(), 0);
            addCustomer(*store, QStringLiteral("Ada"));
            ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
        }
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
        const std::optional<StoreFileStatus> made = statusOf(storePath());
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(made->file.st_nlink, 1u) << "the new store kept a second name";
        std::unique_ptr<StoreContext> again;
        ASSERT_NO_THROW(again = openAt(storePath())) << refusalOfAStart().toStdString();
        EXPECT_EQ(customerNames(*again), QStringList{"Ada"});
    }
}

// A file another program puts at the path as the new store is about to take its name: the
// placement is lost, whatever way the file system allows; where the name was claimed, also
// a backup moved in over the claim or copied into it (the same file, no longer empty). The
// file stays as it was put, and the new store made aside goes at once, with nothing of it
// left beside the store.
TEST_F(StoreFirstStart, APlacementLostToAnotherFileLeavesThatFileAndNothingOfItsOwn)
{
    QByteArray backup;
    makeBackup(&backup);
    struct Case {
        std::string name;
        Way way;
        PlacementStep step;
        bool copiedIn = false;
    };
    std::vector<Case> cases;
    for (const Way& way : ways)
        cases.push_back({std::string(way.name) + ", moved in before the placement", way, PlacementStep::beforePlacing});
    cases.push_back({"moved in over the claim", ways[3], PlacementStep::claimed});
    cases.push_back({"copied into the claim", ways[3], PlacementStep::claimed, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        answerAs(c.way, [&](PlacementStep step) {
            if (step != c.step)
                return;
            if (c.copiedIn)
                writeFile(storePath(), backup);
            else
                moveIn(backup);
        });
        const QString refusal = refusalOfAStart();
        StoreFileSystems::setTestAnswers({});
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Another file was put at “%1”").arg(storePath())))
            << refusal.toStdString();
        EXPECT_EQ(fileBytes(storePath()), backup) << "the file put in place was written to";
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
        EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal"));
    }
}

// A file another program puts at the path once the new store has taken its name, before the
// start opens it: it is not the new store, so it is checked as any file put in place (this
// one is damaged: refused, and left as it is), never opened unchecked as a new store.
TEST_F(StoreFirstStart, AFilePutAtThePathAfterThePlacementIsNotTakenForTheNewStore)
{
    QByteArray backup;
    makeBackup(&backup);
    const QString damagedPath = scratch("backup.store");
    runOnFile(damagedPath, dropRowsFromAUniqueIndexSql(damagedPath));
    const QByteArray damaged = fileBytes(damagedPath);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        freshFolder();
        answerAs(way, [&](PlacementStep step) {
            if (step == PlacementStep::placed)
                moveIn(damaged);
        });
        const QString refusal = refusalOfAStart();
        StoreFileSystems::setTestAnswers({});
        EXPECT_TRUE(refusal.contains("does not hold the rows of the table CustomerOrder")) << refusal.toStdString();
        EXPECT_EQ(fileBytes(storePath()), damaged) << "the file put in place was written to";
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
    }
}

// A first start whose new store's first save stays in its log when the making closes it (the
// write of the log into the file fails): that store is never put at the path, where it would
// come without its log; the start says so and leaves nothing behind.
TEST_F(StoreFirstStart, ANewStoreWhoseLogWasNotWrittenIntoItIsNotPlaced)
{
    StoreWriteTrap::Installed trap;
    auto logWritten = std::make_shared<bool>(false);
    StoreWriteTrap::Installed::armWriteFailure(
        [logWritten](const char* name, int flags) {
            const QByteArray file(name);
            if ((flags & SQLITE_OPEN_WAL) && file.endsWith(".new-wal"))
                *logWritten = true;
            return *logWritten && (flags & SQLITE_OPEN_MAIN_DB) && file.endsWith(".new");
        },
        0);
    const QString refusal = refusalOfAStart();
    ASSERT_TRUE(StoreWriteTrap::Installed::fired()) << "the making never wrote its log into the file";
    StoreWriteTrap::Installed::disarm();
    EXPECT_EQ(refusal,
              QStringLiteral("The store “%1” could not be made: its first save could not be written into the file.")
                  .arg(storePath()));
    EXPECT_FALSE(QFileInfo::exists(storePath()));
    EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
    auto next = openAt(storePath());
    EXPECT_EQ(next->count<Customer>(), 0);
}

// A first start that fails after it has opened its new store (its first read of the file
// fails) takes back only that very file, known by its identity, and its own log: not a
// backup another program moved in at that moment, not that backup's log holding saves, and
// not a byte-for-byte copy of the new store itself (the same size and header, another file).
TEST_F(StoreFirstStart, TheTakeBackRemovesOnlyTheFileItMadeAndNeverAnothersLog)
{
    QByteArray backup;
    QByteArray backupLog;
    makeBackup(&backup, &backupLog);
    enum class Put { nothing, backup, backupWithItsLog, copyOfTheNewStore };
    const struct {
        const char* name;
        Put put;
    } cases[] = {
        {"nothing put there", Put::nothing},
        {"a backup moved in", Put::backup},
        {"a backup moved in with its log", Put::backupWithItsLog},
        {"a copy of the new store moved in", Put::copyOfTheNewStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        QByteArray putThere;
        StoreWriteTrap::Installed trap;
        const QByteArray path = QFile::encodeName(storePath());
        StoreWriteTrap::Installed::armReadFailure(
            [path](const char* name, int flags) { return (flags & SQLITE_OPEN_MAIN_DB) && path == name; }, 0, [&] {
                switch (c.put) {
                case Put::nothing:
                    return;
                case Put::backup:
                    putThere = backup;
                    break;
                case Put::backupWithItsLog:
                    putThere = backup;
                    writeFile(storePath() + "-wal", backupLog);
                    break;
                case Put::copyOfTheNewStore:
                    putThere = fileBytes(storePath());
                    break;
                }
                moveIn(putThere);
            });
        const QString refusal = refusalOfAStart();
        ASSERT_TRUE(StoreWriteTrap::Installed::readFired()) << "the new store was never read";
        StoreWriteTrap::Installed::disarm();
        EXPECT_FALSE(refusal.isEmpty());
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
        EXPECT_FALSE(QFileInfo::exists(storePath() + "-shm"));
        if (c.put == Put::nothing) {
            EXPECT_FALSE(QFileInfo::exists(storePath())) << "the new store was not taken back";
            EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal"));
            continue;
        }
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Another file was put at “%1”").arg(storePath())))
            << refusal.toStdString();
        EXPECT_EQ(fileBytes(storePath()), putThere) << "the file put in place was removed or written to";
        if (c.put == Put::backupWithItsLog)
            EXPECT_EQ(fileBytes(storePath() + "-wal"), backupLog) << "the backup's log was removed or written to";
        else
            EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal"));
    }
}

// A first start killed between the steps of its placement, then started again:
// - by a link, killed between the link and the removal of the first name: the store is in
//   place with a second name; the next start opens that store (no new one) and removes the
//   second name alone;
// - by a claim, killed between the claim and the move over it: the next start removes that
//   very empty file and the store made aside, and makes the store anew;
// - by a claim, killed there, and a backup then copied over the claim (the same file, no
//   longer empty): the backup is the owner's, and opens; only the store made aside goes.
TEST_F(StoreFirstStart, KilledBetweenThePlacementsStepsTheNextStartRemovesWhatItLeft)
{
    QByteArray backup;
    makeBackup(&backup);
    const struct {
        const char* name;
        Way way;
        PlacementStep step;
        bool backupCopiedOver = false;
    } cases[] = {
        {"by a link", ways[1], PlacementStep::linked},
        {"by a claim", ways[3], PlacementStep::claimed},
        {"by a claim, a backup copied over it", ways[3], PlacementStep::claimed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        ASSERT_TRUE(firstStartKilledInPlacement(storePath(),
                                                {.noRenameNoReplace = c.way.noRenameNoReplace, .noLinks = c.way.noLinks, .atStep = {}},
                                                c.step))
            << "the start was not killed at that step";
        ASSERT_FALSE(leftovers().isEmpty()) << "the killed start left nothing to remove";
        const std::optional<StoreFileStatus> killedAt = statusOf(storePath());
        ASSERT_TRUE(killedAt.has_value()) << "nothing at the path after the kill";
        if (c.step == PlacementStep::linked)
            ASSERT_EQ(killedAt->file.st_nlink, 2u);
        else
            ASSERT_EQ(killedAt->file.st_size, 0);
        if (c.backupCopiedOver)
            writeFile(storePath(), backup);

        std::unique_ptr<StoreContext> next;
        ASSERT_NO_THROW(next = openAt(storePath())) << refusalOfAStart().toStdString();
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
        const std::optional<StoreFileStatus> now = statusOf(storePath());
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(now->file.st_nlink, 1u);
        if (c.step == PlacementStep::linked) {
            EXPECT_EQ(now->file.st_ino, killedAt->file.st_ino) << "the next start made a store anew";
            EXPECT_EQ(next->count<Customer>(), 0);
        } else if (c.backupCopiedOver) {
            EXPECT_EQ(now->file.st_ino, killedAt->file.st_ino) << "the backup copied over the claim was replaced";
            EXPECT_EQ(customerNames(*next), QStringList{"Ada"});
        } else {
            EXPECT_EQ(next->count<Customer>(), 0);
        }
        next.reset();
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
    }
}

// A first start killed while it made its new store, then a backup moved in before the next
// start: that start opens the backup (not a first start) and removes the cut-off store with
// its log and index file.
TEST_F(StoreFirstStart, KilledWhileMakingItsStoreTheNextStartOfABackupRemovesWhatItLeft)
{
    QByteArray backup;
    makeBackup(&backup);
    ASSERT_TRUE(firstStartKilledAt(storePath(), 2)) << "the start was not killed";
    ASSERT_TRUE(QFileInfo::exists(aside())) << "the kill fell outside the making";
    ASSERT_FALSE(QFileInfo::exists(storePath()));
    moveIn(backup);
    auto next = openAt(storePath());
    EXPECT_EQ(customerNames(*next), QStringList{"Ada"});
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
}

namespace {

sqlite3_syscall_ptr realFtruncate = nullptr;

// ftruncate as a file system that refuses it for the log's index (FAT through FUSE, say).
int ftruncateRefusedForIndexes(int descriptor, off_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length > 4 && std::memcmp(target + length - 4, "-shm", 4) == 0) {
        errno = EPERM;
        return -1;
    }
    return reinterpret_cast<int (*)(int, off_t)>(realFtruncate)(descriptor, size);
}

} // namespace

// A first start on a FUSE mount that gives no sizes (0 blocks) and refuses the log's index
// file: never told the disk is full; told the real cause, the folder and its file system,
// and what to do. Nothing is left behind.
TEST_F(StoreFirstStart, AFileSystemGivingNoSizesIsNeverFullAndARefusedIndexIsNamed)
{
    sqlite3_vfs* unixVfs = sqlite3_vfs_find("unix");
    ASSERT_NE(unixVfs, nullptr);
    realFtruncate = unixVfs->xGetSystemCall(unixVfs, "ftruncate");
    ASSERT_NE(realFtruncate, nullptr);
    ASSERT_EQ(unixVfs->xSetSystemCall(unixVfs, "ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&ftruncateRefusedForIndexes)),
              SQLITE_OK);
    StoreFileSystems::setTestAnswers({.noSizes = true, .atStep = {}});
    StoreFileSystems::setTypeForTests(fuseType);
    ASSERT_FALSE(diskNearlyFull(storePath()));
    const QString refusal = refusalOfAStart();
    unixVfs->xSetSystemCall(unixVfs, "ftruncate", realFtruncate);
    StoreFileSystems::setTestAnswers({});
    StoreFileSystems::setTypeForTests(std::nullopt);

    EXPECT_FALSE(refusal.contains("full")) << refusal.toStdString();
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("The store “%1” could not be made: the index of its write-ahead log "
                                                  "cannot be made in the folder “%2”, which is on a FUSE mount")
                                       .arg(storePath(), folderPath())))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("start it with XDG_DATA_HOME set to a folder on a local disk")) << refusal.toStdString();
    EXPECT_FALSE(QFileInfo::exists(storePath()));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
    // The same folder once the file system makes the index: the store opens.
    EXPECT_NO_THROW(openAt(storePath()));
}

// A first start that failed takes back the folder it made; what it then says of the folder's
// file system is read from the folder above, never "cannot be told".
TEST_F(StoreFirstStart, AFolderNotThereIsOnTheFileSystemOfTheFolderAboveIt)
{
    const std::optional<long> here = StoreFileSystems::typeOf(storePath());
    ASSERT_TRUE(here.has_value());
    EXPECT_EQ(StoreFileSystems::typeOf(folderPath() + "/not/made/yet/default.store"), here);
}
