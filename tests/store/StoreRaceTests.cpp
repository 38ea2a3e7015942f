// What the world can do to a store around the studio: two starts at the same moment, a
// file moved or copied over the open store, file systems whose change times cannot vouch
// for a file, and folders that refuse the system's lock. The store, its log, its index
// file and its lock are hashed around each attempt.

#include "support/StoreFaults.h"
#include "support/StoreHolder.h"
#include "support/StoreRestores.h"

#include "models/Customer.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "store/LastCloseRecord.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString lockHeldElsewhere = QStringLiteral("is already open in another Thistlemarch Pro");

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
    void makeStore() { makeStoreAt(storePath()); }
    static void makeStoreAt(const QString& path) { makeStoreWithOrders(path); }

    std::unique_ptr<StoreContext> open(StoreLock::Consent consent = {}) { return openAt(storePath(), consent); }
    static std::unique_ptr<StoreContext> openAt(const QString& path, StoreLock::Consent consent = {})
    {
        auto store = StoreContext::open(path, WendlebrookSchema::models(), StoreContext::Loading::atOpen, consent);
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
            ASSERT_TRUE(winner->waitForFinished(60000));
            auto store = open();
            EXPECT_EQ(customerNames(*store).count(QStringLiteral("Saved before the end")), 1);
            EXPECT_EQ(store->count<CustomerOrder>(), existing ? 20 : 0);
        }
    }
}

// A backup put in place of the open store (moved over it as a file manager's "replace"
// does, or copied over it as cp does, a damaged one too), the store moved away, or
// another program's transaction on it: the studio writes nothing more into the store's
// path, its log or its index file, and never applies its own log to the file now there.
// What it held is kept beside it as a complete store, every acknowledged save and the
// change not saved yet in it; the file the owner put there is byte for byte as put,
// after the quit and after the next start (which refuses a damaged one untouched).
TEST_F(StoreRaces, AFilePutInPlaceOfTheOpenStoreWinsAndIsNeverWrittenTo)
{
    enum class Change { movedOver, copiedOver, movedAway, changedThroughSqlite };
    struct Case {
        const char* name;
        Change change;
        bool damaged = false;
        bool noticedBySave = true; // otherwise first at the quit
        bool savedToday = true;    // otherwise nothing was saved since the store opened
    };
    const Case cases[] = {
        {"a backup moved over it, then a save", Change::movedOver},
        {"a backup moved over it, then the quit", Change::movedOver, false, false},
        {"a backup moved over it before any save", Change::movedOver, false, false, false},
        {"a damaged copy moved over it", Change::movedOver, true},
        {"a backup copied over it, then a save", Change::copiedOver},
        {"a backup copied over it, then the quit", Change::copiedOver, false, false},
        {"a damaged copy copied over it", Change::copiedOver, true, false},
        {"the store moved away", Change::movedAway},
        {"another program's change through sqlite3", Change::changedThroughSqlite},
    };
    const QString movedAway = storePath() + QStringLiteral(".elsewhere");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.filePath("data")).removeRecursively();
        // Last night's backup: Ada and her twenty orders.
        makeStore();
        QTemporaryDir scratch;
        const QByteArray backup = c.damaged ? damagedImage(storePath(), scratch.path()) : fileBytes(storePath());

        // Today's work, each save acknowledged; one large enough that the log is written
        // into the file at a checkpoint, and one after that into the log again.
        auto store = open();
        if (c.savedToday) {
            addCustomer(*store, QStringLiteral("Today"));
            ASSERT_TRUE(store->save());
            for (int i = 0; i < 1500; ++i) {
                addCustomer(*store, QStringLiteral("Bulk %1").arg(i));
                store->fetch<Customer>().back()->setNotes(QString(3000, QLatin1Char('n')));
            }
            ASSERT_TRUE(store->save());
            store->fetch<Customer>().front()->setNotes(QStringLiteral("Called today"));
            ASSERT_TRUE(store->save());
        }

        const QString placedLog = storePath() + QStringLiteral("-wal");
        switch (c.change) {
        case Change::movedOver:
            writeFile(storePath() + ".restored", backup);
            ASSERT_EQ(::rename(QFile::encodeName(storePath() + ".restored").constData(),
                               QFile::encodeName(storePath()).constData()),
                      0);
            break;
        case Change::copiedOver:
            writeFile(storePath(), backup);
            break;
        case Change::movedAway:
            ASSERT_EQ(::rename(QFile::encodeName(storePath()).constData(), QFile::encodeName(movedAway).constData()), 0);
            break;
        case Change::changedThroughSqlite:
            runOnFile(storePath(), "UPDATE Customer SET notes = 'By another program' WHERE name = 'Today'");
            break;
        }
        // What the owner put there: for another program's change, the file with its log.
        const bool withLog = c.change == Change::changedThroughSqlite;
        const auto placed = [&] {
            QStringList digests = storeFileDigests(storePath()).mid(0, withLog ? 2 : 1);
            if (c.change == Change::movedAway)
                digests += storeFileDigests(movedAway).front();
            return digests;
        };
        const QStringList asPlaced = placed();

        addCustomer(*store, QStringLiteral("Not saved yet"));
        QSignalSpy told(store.get(), &StoreContext::fileReplaced);
        if (c.noticedBySave) {
            EXPECT_FALSE(store->save());
            EXPECT_EQ(store->lastSaveError(), store->replacementReport());
            EXPECT_TRUE(store->replacementReport().contains(c.change == Change::changedThroughSqlite
                                                                ? "was changed by another program"
                                                                : c.change == Change::movedAway ? "moved away or deleted"
                                                                                                : "was replaced by another program"))
                << store->replacementReport().toStdString();
            EXPECT_TRUE(store->replacementReport().contains(store->keptPath())) << store->replacementReport().toStdString();
            EXPECT_FALSE(store->save()) << "nothing more is written";
            QCoreApplication::processEvents();
            EXPECT_EQ(told.count(), 1);
            EXPECT_EQ(placed(), asPlaced);
        }
        store.reset(); // an orderly quit
        EXPECT_EQ(placed(), asPlaced) << "the quit wrote into the file the owner put there";
        EXPECT_FALSE(QFileInfo::exists(LastCloseRecord::filePath(storePath())));
        if (!withLog) {
            EXPECT_FALSE(QFileInfo::exists(placedLog)) << "the studio's log was left to be applied to the file";
            EXPECT_FALSE(QFileInfo::exists(storePath() + "-shm"));
        }

        // Today's work, kept as a complete store beside it.
        const QStringList kept = keptCopies(storePath());
        ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
        {
            auto keptStore = StoreContext::open(QFileInfo(storePath()).absolutePath() + "/" + kept.front(),
                                                WendlebrookSchema::models());
            EXPECT_TRUE(keptStore->openingCheck().full) << "a kept copy passes the full check";
            EXPECT_EQ(keptStore->count<Customer>(), c.savedToday ? 1503 : 2);
            EXPECT_EQ(keptStore->count<CustomerOrder>(), 20);
            EXPECT_EQ(notesOf(*keptStore, "Ada"), c.savedToday ? "Called today" : "");
            EXPECT_EQ(notesOf(*keptStore, "Not saved yet"), "");
            // What the studio held, not what the other program made of it.
            if (withLog) {
                EXPECT_EQ(notesOf(*keptStore, "Today"), "");
            }
        }
        EXPECT_EQ(setAsideLogs(storePath()).size(), !withLog && c.savedToday ? 1 : 0)
            << "the studio's own log of the replaced file is set aside, not deleted";

        // The next start: the file as placed, checked in full; refused untouched when damaged.
        if (c.change == Change::movedAway)
            continue;
        try {
            store = open();
            EXPECT_FALSE(c.damaged) << "a damaged copy was opened";
            EXPECT_TRUE(store->openingCheck().full);
            if (withLog) {
                EXPECT_EQ(store->count<Customer>(), 1502);
                EXPECT_EQ(notesOf(*store, "Today"), "By another program");
            } else {
                EXPECT_EQ(customerNames(*store), QStringList{"Ada"});
            }
            store.reset();
            if (!withLog) {
                EXPECT_EQ(placed(), asPlaced) << "the next start changed the file";
            }
        } catch (const StoreError& error) {
            EXPECT_TRUE(c.damaged) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("is damaged")) << error.message().toStdString();
            EXPECT_EQ(placed(), asPlaced);
        }
    }
}

// A backup restored while the studio has the store open, the ways an owner restores one
// that leave no other file number behind: through SQLite's backup interface (as the
// sqlite3 shell's ".restore" does), and copied over it with its times kept (cp -p) when
// it holds the very bytes the file held (taken after an orderly close, with no
// checkpoint since). Each is another program's write: the file stays as restored
// through the quit and the next start, and what the studio held is kept beside it,
// every acknowledged save and the change not saved yet, and read back before the owner
// is told so.
TEST_F(StoreRaces, ARestoreInPlaceWinsAndTheDaysWorkIsKept)
{
    enum class Restore { throughSqlite, copiedWithTimes };
    const struct {
        const char* name;
        Restore restore;
    } cases[] = {
        {"a backup restored through SQLite's backup interface", Restore::throughSqlite},
        {"a backup of the closed store copied over it with its times kept", Restore::copiedWithTimes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.filePath("data")).removeRecursively();
        makeStore();
        QTemporaryDir scratch;
        const QString backup = scratch.filePath("backup.store");
        ASSERT_EQ(QProcess::execute("cp", {"-p", storePath(), backup}), 0);

        auto store = open();
        addCustomer(*store, QStringLiteral("Today"));
        ASSERT_TRUE(store->save());
        store->fetch<Customer>().front()->setNotes(QStringLiteral("Called today"));
        ASSERT_TRUE(store->save());
        ASSERT_EQ(fileBytes(storePath()), fileBytes(backup)) << "the saves are still in the log only";

        if (c.restore == Restore::throughSqlite) {
            sqlite3* target = nullptr;
            sqlite3* source = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(storePath()).constData(), &target), SQLITE_OK);
            ASSERT_EQ(sqlite3_open(QFile::encodeName(backup).constData(), &source), SQLITE_OK);
            sqlite3_backup* restore = sqlite3_backup_init(target, "main", source, "main");
            ASSERT_NE(restore, nullptr) << sqlite3_errmsg(target);
            EXPECT_EQ(sqlite3_backup_step(restore, -1), SQLITE_DONE);
            EXPECT_EQ(sqlite3_backup_finish(restore), SQLITE_OK);
            sqlite3_close(source);
            sqlite3_close(target);
        } else {
            ASSERT_EQ(QProcess::execute("cp", {"-p", backup, storePath()}), 0);
        }
        // The file as restored; through SQLite, with the log that program wrote into.
        const bool withLog = c.restore == Restore::throughSqlite;
        const auto placed = [&] { return storeFileDigests(storePath()).mid(0, withLog ? 2 : 1); };
        const QStringList asPlaced = placed();

        addCustomer(*store, QStringLiteral("Not saved yet"));
        EXPECT_FALSE(store->save());
        const QString report = store->replacementReport();
        EXPECT_TRUE(report.contains(withLog ? "was changed by another program" : "was replaced by another program"))
            << report.toStdString();
        EXPECT_TRUE(report.contains("read back and holds every record")) << report.toStdString();
        const QString keptPath = store->keptPath();
        EXPECT_TRUE(report.contains(keptPath)) << report.toStdString();
        store.reset();
        EXPECT_EQ(placed(), asPlaced) << "the quit wrote into the restored file";
        if (!withLog) {
            EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal")) << "the studio's log was left to be applied to it";
            ASSERT_EQ(setAsideLogs(storePath()).size(), 1);
            EXPECT_TRUE(report.contains(setAsideLogs(storePath()).front())) << report.toStdString();
        }
        {
            auto kept = openAt(keptPath);
            EXPECT_TRUE(kept->openingCheck().full);
            EXPECT_EQ(customerNames(*kept), (QStringList{"Ada", "Not saved yet", "Today"}));
            EXPECT_EQ(notesOf(*kept, "Ada"), "Called today");
            EXPECT_EQ(kept->count<CustomerOrder>(), 20);
        }
        store = open();
        EXPECT_EQ(customerNames(*store), QStringList{"Ada"}) << "the restore was undone";
        EXPECT_EQ(notesOf(*store, "Ada"), "");
        store.reset();
        if (!withLog) {
            EXPECT_EQ(placed(), asPlaced) << "the next start changed the restored file";
        }
    }
}

// A backup moved over the open store, then the studio ends before it looked again (a
// crash, a power cut): its log, still beside the file, was written for the file that was
// replaced. The next start sets it aside and says where, and opens the backup as it is,
// whether it is last night's copy of the same store or another (older, vacuumed) one.
TEST_F(StoreRaces, ALogLeftBesideAFileMovedInByACrashIsSetAsideNotApplied)
{
    for (const bool sameStore : {true, false}) {
        SCOPED_TRACE(sameStore ? "last night's backup" : "another, older backup");
        QDir(folder.filePath("data")).removeRecursively();
        makeStore();
        QTemporaryDir scratch;
        const QString backup = scratch.filePath("backup.store");
        ASSERT_TRUE(QFile::copy(storePath(), backup));
        if (!sameStore)
            runOnFile(backup, "DELETE FROM CustomerOrder WHERE orderNumber > 'R-5'; VACUUM");
        const QString ordersInBackup = textOnFile(backup, "SELECT count(*) FROM CustomerOrder");

        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure)) << failure.toStdString();
        ASSERT_TRUE(QFile::copy(backup, storePath() + ".restored"));
        ASSERT_EQ(::rename(QFile::encodeName(storePath() + ".restored").constData(),
                           QFile::encodeName(storePath()).constData()),
                  0);
        ::kill(pid_t(studio.processId()), SIGKILL);
        ASSERT_TRUE(studio.waitForFinished(60000));
        const QByteArray log = fileBytes(storePath() + "-wal");
        ASSERT_GT(log.size(), 32) << "the crash left the day's saves in the log";
        const QString asPlaced = storeFileDigests(storePath()).front();

        std::unique_ptr<StoreContext> store;
        try {
            store = open();
        } catch (const StoreError& error) {
            FAIL() << "the restored backup was refused: " << error.message().toStdString();
        }
        EXPECT_EQ(customerNames(*store), QStringList{"Ada"});
        EXPECT_EQ(QString::number(store->count<CustomerOrder>()), ordersInBackup);
        const QStringList setAside = setAsideLogs(storePath());
        ASSERT_EQ(setAside.size(), 1);
        EXPECT_EQ(fileBytes(QFileInfo(storePath()).absolutePath() + "/" + setAside.front()), log);
        EXPECT_TRUE(store->openingNotice().contains(setAside.front())) << store->openingNotice().toStdString();
        EXPECT_TRUE(store->openingNotice().contains("changes saved before that")) << store->openingNotice().toStdString();
        store->openingNoticeSeen();
        store.reset();
        EXPECT_EQ(storeFileDigests(storePath()).front(), asPlaced);
        store = open();
        EXPECT_TRUE(store->openingNotice().isEmpty()) << "told again once read";
    }
}

// The restore comes when the studio cannot keep what it held (the disk full) or cannot
// move its log (the folder closed to changes at that moment: made immutable, which holds
// for root too): nothing of the day's saves is destroyed, no empty kept copy is left,
// and the next start opens the restored file with the log set aside.
TEST_F(StoreRaces, ARestoreOnAFullOrReadOnlyDiskDestroysNothing)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "the folder closed to changes at the restore" : "the disk full at the restore");
        TinyDisk disk("2m");
        QTemporaryDir ordinary;
        if (!readOnly && !disk.isMounted())
            GTEST_SKIP() << "this machine does not let the tests mount a disk";
        const QString data = (readOnly ? ordinary.path() : disk.path()) + "/data";
        const QString path = data + "/default.store";
        const auto closeFolder = [&](bool closed) {
            return QProcess::execute("chattr", {closed ? "+i" : "-i", data}) == 0;
        };
        makeStoreAt(path);
        const QByteArray backup = fileBytes(path);
        writeFile(data + "/backup.store", backup);

        auto store = openAt(path);
        addCustomer(*store, QStringLiteral("Today"));
        ASSERT_TRUE(store->save());
        store->fetch<Customer>().front()->setNotes(QStringLiteral("Called today"));
        ASSERT_TRUE(store->save());
        const QByteArray log = fileBytes(path + "-wal");
        ASSERT_EQ(::rename(QFile::encodeName(data + "/backup.store").constData(), QFile::encodeName(path).constData()),
                  0);
        if (readOnly && !closeFolder(true)) {
            store.reset();
            GTEST_SKIP() << "this file system cannot close a folder to changes";
        }
        if (!readOnly)
            disk.fill();

        addCustomer(*store, QStringLiteral("Not saved yet"));
        EXPECT_FALSE(store->save());
        const QString report = store->replacementReport();
        EXPECT_TRUE(report.contains("could not be kept")) << report.toStdString();
        EXPECT_TRUE(store->keptPath().isEmpty());
        EXPECT_TRUE(keptCopies(path).isEmpty()) << "a kept copy that could not be written is left";
        if (readOnly) {
            EXPECT_TRUE(report.contains("could not be moved aside")) << report.toStdString();
        } else {
            EXPECT_FALSE(report.contains("lost too")) << report.toStdString();
            EXPECT_EQ(setAsideLogs(path).size(), 1u);
            if (!setAsideLogs(path).isEmpty()) {
                EXPECT_TRUE(report.contains(setAsideLogs(path).front())) << report.toStdString();
                EXPECT_EQ(fileBytes(data + "/" + setAsideLogs(path).front()), log);
            }
        }
        store.reset();
        if (readOnly)
            ASSERT_TRUE(closeFolder(false));
        else
            disk.freeSpace();

        store = openAt(path);
        EXPECT_EQ(customerNames(*store), QStringList{"Ada"});
        EXPECT_EQ(notesOf(*store, "Ada"), "");
        ASSERT_EQ(setAsideLogs(path).size(), 1);
        EXPECT_EQ(fileBytes(data + "/" + setAsideLogs(path).front()), log) << "the day's saves are in the log set aside";
        // No one was there to read the report: the start says where the day's saves are.
        EXPECT_TRUE(store->openingNotice().contains(setAsideLogs(path).front())) << store->openingNotice().toStdString();
        store.reset();
        EXPECT_EQ(fileBytes(path), backup);
    }
}

// A new link to the file, other permissions or attributes change its change time but
// not a byte of it (backup tools link files; file managers tag them): the store is still
// the studio's own.
TEST_F(StoreRaces, AFileOnlyLinkedOrGivenOtherPermissionsIsStillTheStoresOwn)
{
    makeStore();
    auto store = open();
    // As after the window's first paint: the file read for what it holds.
    store->startReadingInBackground();
    for (QDeadlineTimer learning(10000); !store->fileContentKnown() && !learning.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(store->fileContentKnown());
    // One save the log holds, one written into the file at a checkpoint.
    addCustomer(*store, QStringLiteral("Bea"));
    ASSERT_TRUE(store->save());
    for (int i = 0; i < 1500; ++i) {
        addCustomer(*store, QStringLiteral("Bulk %1").arg(i));
        store->fetch<Customer>().back()->setNotes(QString(3000, QLatin1Char('n')));
    }
    ASSERT_TRUE(store->save());
    ASSERT_EQ(::link(QFile::encodeName(storePath()).constData(),
                     QFile::encodeName(folder.filePath("linked.store")).constData()),
              0);
    ASSERT_EQ(::chmod(QFile::encodeName(storePath()).constData(), 0640), 0);
    // Its times set (touch, or a sync tool keeping another copy's times), nothing written.
    const timespec lastNight[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(storePath()).constData(), lastNight, 0), 0);
    store->fetch<Customer>().front()->setNotes(QStringLiteral("Called today"));
    EXPECT_TRUE(store->save()) << store->lastSaveError().toStdString();
    EXPECT_TRUE(store->fileIsOwn());
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(storePath()).constData(), nullptr, 0), 0);
    store.reset();
    EXPECT_TRUE(keptCopies(storePath()).isEmpty());
    EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
    store = open();
    EXPECT_FALSE(store->openingCheck().full) << "the close was noted";
    EXPECT_EQ(store->count<Customer>(), 1502);
    EXPECT_EQ(notesOf(*store, "Ada"), "Called today");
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
