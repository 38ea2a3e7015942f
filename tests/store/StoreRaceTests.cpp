// What the world can do to a store around the studio: two starts at the same moment, a
// file moved or copied over the open store, file systems whose change times cannot vouch
// for a file, and folders that refuse the system's lock. The store, its log, its index
// file and its lock are hashed around each attempt.

#include "support/StoreFaults.h"
#include "support/StoreHolder.h"

#include "models/Customer.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "store/LastCloseRecord.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <signal.h>
#include <unistd.h>

namespace {

const QString lockHeldElsewhere = QStringLiteral("is already open in another Thistlemarch Pro");

void addCustomer(StoreContext& store, const QString& name)
{
    store.insert(std::make_unique<Customer>(QUuid::createUuid(), name, "", "", "", "", "",
                                            PreferredContactMethod::email, CustomerType::individual, "",
                                            QDateTime::currentDateTimeUtc()));
}

QStringList customerNames(const StoreContext& store)
{
    QStringList names;
    for (Customer* customer : store.fetch<Customer>())
        names.append(customer->name());
    names.sort();
    return names;
}

// The store's files as they are on the disk this moment, put in another folder: what a
// crash of the program that has the store open would leave.
QString crashImage(const QString& path, const QString& folder)
{
    const QString copy = folder + QStringLiteral("/default.store");
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix))
            QFile::copy(path + suffix, copy + suffix);
    }
    return copy;
}

// A copy of the store whose unique index of the orders has lost its rows: damage that
// only the full check sees.
QByteArray damagedImage(const QString& path, const QString& scratchFolder)
{
    const QString copy = scratchFolder + QStringLiteral("/damaged.store");
    QFile::copy(path, copy);
    runOnFile(copy, "CREATE TABLE Spare (x TEXT UNIQUE)");
    const QString index = textOnFile(copy, "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                           "tbl_name = 'CustomerOrder' AND sql IS NULL ORDER BY name DESC LIMIT 1");
    const QString root = textOnFile(copy, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(index));
    const QString spareRoot = textOnFile(copy, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_Spare_1'");
    runOnFile(copy, QStringLiteral("PRAGMA writable_schema = ON; "
                                   "UPDATE sqlite_master SET rootpage = %1 WHERE name = '%2'; "
                                   "UPDATE sqlite_master SET rootpage = %3 WHERE name = 'sqlite_autoindex_Spare_1'; "
                                   "PRAGMA writable_schema = OFF;")
                        .arg(spareRoot, index, root));
    return fileBytes(copy);
}

class StoreRaces : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void TearDown() override
    {
        StoreLock::setTestHooks({});
        LastCloseRecord::setTestHooks({});
    }

    // In a folder of its own that does not exist yet, as on a first day.
    QString storePath() const { return folder.filePath(QStringLiteral("data/default.store")); }

    // An existing store with a customer and a few orders, closed in order.
    void makeStore()
    {
        auto store = StoreContext::open(storePath(), WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        addCustomer(*store, QStringLiteral("Ada"));
        Customer* ada = store->fetch<Customer>().front();
        for (int i = 0; i < 20; ++i) {
            store->insert(std::make_unique<CustomerOrder>(
                QUuid::createUuid(), QStringLiteral("R-%1").arg(i), ada, QDateTime::currentDateTimeUtc(),
                QDateTime::currentDateTimeUtc(), FulfillmentMethod::pickup, OrderStatus::new_, PaymentStatus::unpaid,
                Decimal(0), "", "", ProofApprovalStatus::notStarted, "", Decimal(0), Decimal(0), Decimal(10),
                Decimal(0), Decimal(10), Decimal(0), QList<OrderLineItem*>{}, QList<InventoryReservation*>{}));
        }
        ASSERT_TRUE(store->save());
    }

    std::unique_ptr<StoreContext> open(StoreLock::Consent consent = {})
    {
        auto store = StoreContext::open(storePath(), WendlebrookSchema::models(), StoreContext::Loading::atOpen, consent);
        store->setAutosaveEnabled(false);
        return store;
    }

    QTemporaryDir folder;
};

} // namespace

// The other start wins at the last moment before this one takes the lock: it makes the
// store (on a first day), its log and its index file. This start is refused and leaves
// every byte of them, and of the winner's lock, as it found them; the winner's log keeps
// its name, so what the winner saves survives the winner's own crash.
TEST_F(StoreRaces, AStartThatLosesLeavesTheWinnersFilesAsTheyAre)
{
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing store" : "a first day");
        QDir(folder.filePath("data")).removeRecursively();
        if (existing)
            makeStore();

        std::unique_ptr<StoreContext> winner;
        QStringList atTheWinnersStart;
        StoreLock::setTestHooks({.beforeTaking = [&] {
            StoreLock::setTestHooks({});
            winner = open();
            addCustomer(*winner, QStringLiteral("Saved by the winner"));
            ASSERT_TRUE(winner->save());
            atTheWinnersStart = storeFileDigests(storePath(), true);
        }, .lockCall = nullptr});
        QString refusal;
        try {
            open();
        } catch (const StoreError& error) {
            refusal = error.message();
        }
        ASSERT_NE(winner, nullptr);
        EXPECT_TRUE(refusal.contains(lockHeldElsewhere)) << refusal.toStdString();
        EXPECT_EQ(storeFileDigests(storePath(), true), atTheWinnersStart);
        EXPECT_FALSE(atTheWinnersStart.contains(QStringLiteral("absent")));

        // The winner saves more, then stops without closing the store.
        addCustomer(*winner, QStringLiteral("Saved after the race"));
        ASSERT_TRUE(winner->save());
        QTemporaryDir crashed;
        const QString image = crashImage(storePath(), crashed.path());
        winner.reset();
        auto afterCrash = StoreContext::open(image, WendlebrookSchema::models());
        QStringList expected{QStringLiteral("Saved after the race"), QStringLiteral("Saved by the winner")};
        if (existing)
            expected.prepend(QStringLiteral("Ada"));
        EXPECT_EQ(customerNames(*afterCrash), expected);
    }
}

// Two programs started at the same instant: exactly one opens the store, the other is
// refused, and nothing the winner saved is lost.
TEST_F(StoreRaces, TwoProgramsStartedTogetherOneOpensAndTheOtherIsRefused)
{
    for (const bool existing : {false, true}) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(QStringLiteral("%1, round %2").arg(existing ? "an existing store" : "a first day").arg(round).toStdString());
            QDir(folder.filePath("data")).removeRecursively();
            if (existing)
                makeStore();
            const QString moment = QString::number(realTimeNanoseconds() + 400'000'000);
            QProcess programs[2];
            for (QProcess& program : programs) {
                program.start(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--hold-store"), storePath(), moment});
            }
            QProcess* winner = nullptr;
            QProcess* loser = nullptr;
            for (int waited = 0; (!winner || !loser) && waited < 200; ++waited) {
                for (QProcess& program : programs) {
                    if (&program == winner || &program == loser)
                        continue;
                    program.waitForReadyRead(25);
                    if (program.state() == QProcess::NotRunning)
                        loser = &program;
                    else if (program.peek(64).contains("ready"))
                        winner = &program;
                }
            }
            ASSERT_NE(winner, nullptr) << "one program opens the store";
            ASSERT_NE(loser, nullptr) << "the other is refused";
            EXPECT_EQ(loser->exitCode(), 4);
            EXPECT_TRUE(loser->readAllStandardError().contains(lockHeldElsewhere.toUtf8()));
            EXPECT_TRUE(fileBytes(StoreContext::lockFilePath(storePath()))
                            .startsWith(QByteArray::number(winner->processId()) + "\n"));

            ::kill(pid_t(winner->processId()), SIGKILL);
            ASSERT_TRUE(winner->waitForFinished(10000));
            auto store = open();
            EXPECT_EQ(customerNames(*store).count(QStringLiteral("Saved before the end")), 1);
            EXPECT_EQ(store->count<CustomerOrder>(), existing ? 20 : 0);
        }
    }
}

// A file moved or copied over the store while the studio has it open is not the file
// the studio checked: its close writes no record, and the next start checks the file in
// full and refuses the damage.
TEST_F(StoreRaces, AStoreReplacedWhileOpenIsNeverTrusted)
{
    struct Replacement {
        const char* name;
        bool sameFile; // written into the open file, as cp does; otherwise renamed over it, as mv does
        bool savedAfter;
    };
    const Replacement replacements[] = {
        {"renamed over it", false, false},
        {"renamed over it, then a save", false, true},
        {"copied over it", true, false},
        {"copied over it, then a save", true, true},
    };
    for (const Replacement& replacement : replacements) {
        SCOPED_TRACE(replacement.name);
        QDir(folder.filePath("data")).removeRecursively();
        makeStore();
        QTemporaryDir scratch;
        const QByteArray damaged = damagedImage(storePath(), scratch.path());

        auto store = open();
        ASSERT_FALSE(store->openingCheck().full) << "closed in order: trusted";
        if (replacement.sameFile) {
            writeFile(storePath(), damaged);
        } else {
            writeFile(storePath() + ".restored", damaged);
            ASSERT_EQ(::rename(QFile::encodeName(storePath() + ".restored").constData(),
                               QFile::encodeName(storePath()).constData()),
                      0);
        }
        if (replacement.savedAfter) {
            addCustomer(*store, QStringLiteral("Saved after the copy"));
            store->save();
        }
        store.reset(); // an orderly quit
        EXPECT_FALSE(QFileInfo::exists(LastCloseRecord::filePath(storePath())));

        const QStringList before = storeFileDigests(storePath());
        try {
            store = open();
            EXPECT_TRUE(store->openingCheck().full) << "opened without its full check";
            EXPECT_TRUE(replacement.sameFile && replacement.savedAfter)
                << "the damaged copy was opened, though nothing of the studio's own was written over it";
            store.reset();
        } catch (const StoreError& error) {
            EXPECT_TRUE(error.message().contains("is damaged")) << error.message().toStdString();
            EXPECT_EQ(storeFileDigests(storePath()), before);
        }
    }
}

// Where change times cannot vouch for a file (whole seconds only, or a file system that
// lets a program set them), a copy restored in place keeps its size, times and header:
// the file is checked in full at every start.
TEST_F(StoreRaces, TheQuickStartIsUsedOnlyWhereChangeTimesAreExact)
{
    struct FileSystem {
        const char* name;
        LastCloseRecord::TestHooks hooks;
        bool quickStart;
    };
    const FileSystem systems[] = {
        {"ext4", {.wholeSecondTimes = false, .fileSystemType = 0xEF53}, true},
        {"Btrfs", {.wholeSecondTimes = false, .fileSystemType = 0x9123683E}, true},
        {"ext4 with whole-second times", {.wholeSecondTimes = true, .fileSystemType = 0xEF53}, false},
        {"FAT", {.wholeSecondTimes = false, .fileSystemType = 0x4d44}, false},
        {"exFAT", {.wholeSecondTimes = false, .fileSystemType = 0x2011BAB0}, false},
        {"NFS", {.wholeSecondTimes = false, .fileSystemType = 0x6969}, false},
        {"SMB", {.wholeSecondTimes = false, .fileSystemType = 0xFE534D42}, false},
        {"FUSE", {.wholeSecondTimes = false, .fileSystemType = 0x65735546}, false},
    };
    makeStore();
    for (const FileSystem& system : systems) {
        SCOPED_TRACE(system.name);
        LastCloseRecord::setTestHooks(system.hooks);
        for (int start = 0; start < 3; ++start) {
            auto store = open();
            if (start > 0) {
                EXPECT_EQ(store->openingCheck().full, !system.quickStart) << "start " << start;
            }
            addCustomer(*store, QStringLiteral("Start %1").arg(start));
            ASSERT_TRUE(store->save());
        }
    }
}

// A folder that refuses the system's lock is said before the store opens; the store
// opens unguarded only when the owner agrees.
TEST_F(StoreRaces, AFolderThatCannotBeLockedIsSaidNotSkipped)
{
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing store" : "a first day");
        QDir(folder.filePath("data")).removeRecursively();
        if (existing)
            makeStore();
        StoreLock::setTestHooks({.beforeTaking = {}, .lockCall = [](int, int) {
            errno = ENOLCK;
            return -1;
        }});
        const QStringList before = storeFileDigests(storePath(), true);
        EXPECT_THROW(
            {
                try {
                    open();
                } catch (const StoreFolderCannotBeLocked& error) {
                    EXPECT_TRUE(error.message().contains("cannot be locked")) << error.message().toStdString();
                    EXPECT_TRUE(error.message().contains("can overwrite each other's changes and damage it"));
                    throw;
                }
            },
            StoreFolderCannotBeLocked);
        EXPECT_EQ(storeFileDigests(storePath(), true), before);
        EXPECT_EQ(QFileInfo::exists(folder.filePath("data")), existing) << "no folder left behind on a first day";

        // The owner chose Open Anyway.
        auto store = open({.openWithoutLock = true});
        addCustomer(*store, QStringLiteral("Saved unguarded"));
        ASSERT_TRUE(store->save());
        EXPECT_TRUE(fileBytes(StoreContext::lockFilePath(storePath())).startsWith(QByteArray::number(::getpid()) + "\n"));
        store.reset();
        EXPECT_FALSE(QFileInfo::exists(StoreContext::lockFilePath(storePath())));
        StoreLock::setTestHooks({});
        EXPECT_TRUE(customerNames(*open()).contains(QStringLiteral("Saved unguarded")));
    }
}

// A lock file put in the place of this program's own (another computer's, say) is not
// this program's to remove when it quits.
TEST_F(StoreRaces, OnlyTheLockFileThisProgramHoldsIsRemovedAtQuit)
{
    auto store = open();
    const QString lock = StoreContext::lockFilePath(storePath());
    const QByteArray other("4242\nThistlemarch Pro\nworkshop-laptop\n");
    writeFile(lock + ".new", other);
    ASSERT_EQ(::rename(QFile::encodeName(lock + ".new").constData(), QFile::encodeName(lock).constData()), 0);
    store.reset();
    EXPECT_EQ(fileBytes(lock), other);
}
