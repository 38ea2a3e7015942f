// A start never takes a file another program is writing for the store's records, nor
// makes a store over it, nor removes it: a backup copied in while the records are read in
// the background is told as what it is (nothing kept of records read from the
// half-replaced file, nothing said to be lost where nothing was changed), one put over a
// new store as it is made stays in place, one still being copied in (or emptied, as cp
// leaves it the moment it begins) is waited for and never written, and a JSON backup is
// named as one.

#include "support/StoreFaults.h"
#include "support/StoreHolder.h"
#include "support/StoreRestores.h"
#include "support/StoreWriteTrap.h"

#include "models/BusinessSettings.h"
#include "models/InventoryMaterial.h"
#include "models/Product.h"
#include "services/backup/StudioBackupService.h"
#include "store/StoreFileGuard.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

class StoreStarts : public StoreFolderTest {
protected:
    QString scratch(const QString& name) const { return folder.filePath(name); }

    // A store of Ada and `orders` orders, closed in order (the next start is a quick one),
    // and a backup of an earlier state of it (fewer orders).
    QByteArray storeWithBackup(int orders)
    {
        QDir(folderPath()).removeRecursively();
        {
            auto store = StoreContext::open(storePath(), WendlebrookSchema::models());
            store->setAutosaveEnabled(false);
            addCustomer(*store, QStringLiteral("Ada"));
            Customer* ada = store->fetch<Customer>().front();
            for (int i = 0; i < orders; ++i) {
                store->insert(std::make_unique<CustomerOrder>(
                    QUuid::createUuid(), QStringLiteral("R-%1").arg(i, 5, 10, QLatin1Char('0')), ada,
                    QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), FulfillmentMethod::pickup,
                    OrderStatus::new_, PaymentStatus::unpaid, Decimal(0), QString(200, QLatin1Char('n')), "",
                    ProofApprovalStatus::notStarted, "", Decimal(0), Decimal(0), Decimal(10), Decimal(0), Decimal(10),
                    Decimal(0), QList<OrderLineItem*>{}, QList<InventoryReservation*>{}));
            }
            EXPECT_TRUE(store->save());
        }
        const QString backup = scratch("backup.store");
        QFile::remove(backup);
        EXPECT_TRUE(QFile::copy(storePath(), backup));
        runOnFile(backup, QStringLiteral("DELETE FROM CustomerOrder WHERE orderNumber >= 'R-%1'")
                              .arg(orders / 3, 5, 10, QLatin1Char('0')));
        return fileBytes(backup);
    }

    // The store as the studio opens it: records read on first use, a full check (none is
    // due after an orderly close) in the background.
    std::unique_ptr<StoreContext> openAsTheStudio()
    {
        auto store = StoreContext::open(StoreContext::takeLock(storePath()), WendlebrookSchema::models(),
                                        StoreContext::Loading::onFirstUse, StoreContext::FullCheck::inBackground);
        store->setAutosaveEnabled(false);
        return store;
    }

    // What the start as the studio makes it said when it refused the store (a failure when
    // it opened it).
    QString refusalAsTheStudio()
    {
        try {
            openAsTheStudio();
            ADD_FAILURE() << "the store was opened";
        } catch (const StoreError& error) {
            return error.message();
        }
        return QString();
    }

    // The start as the studio, opened or refused: the store, or none and why in `refusal`.
    std::unique_ptr<StoreContext> openedOrRefusedAsTheStudio(QString* refusal)
    {
        try {
            return openAsTheStudio();
        } catch (const StoreError& error) {
            *refusal = error.message();
        }
        return nullptr;
    }
};

} // namespace

// The read in the background of the records not read yet, as the studio begins it after its
// first paint: forced to meet a backup copied over the store in place halfway through the
// file. Nothing changed in the session: no copy is kept, the owner is told that nothing is
// lost, and the file put there stays byte for byte. A change saved before: the kept copy
// holds it and nothing of the half-read file (the records not read are named as not kept).
TEST_F(StoreStarts, ABackupCopiedInWhileTheRecordsAreReadIsToldAsWhatItIs)
{
    for (const bool changeSaved : {false, true}) {
        SCOPED_TRACE(changeSaved ? "a change saved before the copy" : "nothing changed in the session");
        const QByteArray placed = storeWithBackup(3000);
        const qint64 pages = QFileInfo(storePath()).size() / 4096;
        auto store = openAsTheStudio();
        ASSERT_FALSE(store->isChecking()) << "not a quick start";
        if (changeSaved) {
            store->insert(std::make_unique<BusinessSettings>());
            ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
        }
        QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
        StoreWriteTrap::Installed trap;
        const QByteArray path = QFile::encodeName(storePath());
        StoreWriteTrap::Installed::armRead(
            [path](const char* name, int flags) {
                return (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY) && path == name;
            },
            int(pages / 2), [&] { writeFile(storePath(), placed); });
        store->startReadingInBackground();
        ASSERT_TRUE(waitFor([&] { return !store->replacementReport().isEmpty(); })) << "nothing was told";
        ASSERT_TRUE(StoreWriteTrap::Installed::readFired());
        const QString report = store->replacementReport();
        EXPECT_FALSE(report.contains("changes not saved yet are lost")) << report.toStdString();
        EXPECT_FALSE(report.contains("are lost too")) << report.toStdString();
        if (!changeSaved) {
            EXPECT_TRUE(report.contains("was replaced as Thistlemarch Pro started; nothing had been changed in this "
                                        "session, so nothing is lost; the file now in place opens at the next start"))
                << report.toStdString();
            EXPECT_TRUE(keptCopies(storePath()).isEmpty());
        } else {
            const QStringList copies = keptCopies(storePath());
            ASSERT_EQ(copies.size(), 1) << report.toStdString();
            const QString kept = folderPath() + "/" + copies.front();
            EXPECT_EQ(textOnFile(kept, "SELECT count(*) FROM BusinessSettings"), "1");
            EXPECT_EQ(textOnFile(kept, "SELECT count(*) FROM CustomerOrder"), "0")
                << "orders read from the half-replaced file were kept";
            EXPECT_TRUE(report.contains("Not kept, since they had not been read yet")) << report.toStdString();
        }
        store.reset();
        EXPECT_EQ(fileBytes(storePath()), placed) << "the file put in place was written to";
        if (!changeSaved) {
            EXPECT_TRUE(setAsideLogs(storePath()).isEmpty()) << "a log that held no save was set aside";
        }

        // The next start opens the backup as it was put there, and tells what happened until read.
        auto next = openAt(storePath());
        EXPECT_EQ(next->count<CustomerOrder>(), 1000);
        EXPECT_TRUE(next->openingNotice().contains(report)) << next->openingNotice().toStdString();
    }
}

// A backup copied in over the new store a first start has just made, before its records
// were read: the studio's own log (the new store's tables) is never written into the file
// put there, also not as the studio quits, and the owner is not told it held older saves.
TEST_F(StoreStarts, ABackupCopiedOverANewStoreAsItStartsIsNeverWritten)
{
    const QByteArray placed = storeWithBackup(30);
    QDir(folderPath()).removeRecursively();
    QString report;
    {
        auto store = openAsTheStudio();
        ASSERT_FALSE(store->isFullyLoaded());
        writeFile(storePath(), placed);
        EXPECT_FALSE(store->fileIsOwn());
        report = store->replacementReport();
        EXPECT_TRUE(report.contains("It was the new, empty store this start had made, and nothing had been changed in "
                                    "this session, so nothing is lost."))
            << report.toStdString();
        EXPECT_FALSE(report.contains("changes saved before this session")) << report.toStdString();
    }
    EXPECT_EQ(fileBytes(storePath()), placed) << "the file put in place was written to";
    auto next = openAt(storePath());
    EXPECT_EQ(next->count<CustomerOrder>(), 10);
}

// A start that finds the store emptied, as cp leaves it the moment it begins: filled a
// moment later, it is opened as the copy left it; left empty, it is refused, and in
// neither case written to, nor made into a new store.
TEST_F(StoreStarts, AnEmptiedFileIsWaitedForAndNeverWritten)
{
    for (const bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "filled by the copy a moment later" : "left empty");
        const QByteArray placed = storeWithBackup(30);
        writeFile(storePath(), QByteArray());
        std::thread copy;
        if (filled) {
            copy = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                writeFile(storePath(), placed);
            });
        }
        QString refusal;
        std::unique_ptr<StoreContext> store = openedOrRefusedAsTheStudio(&refusal);
        if (copy.joinable())
            copy.join();
        if (filled) {
            ASSERT_NE(store, nullptr) << refusal.toStdString();
            EXPECT_EQ(store->count<CustomerOrder>(), 10);
            store.reset();
            EXPECT_EQ(textOnFile(storePath(), "SELECT count(*) FROM CustomerOrder"), "10");
        } else {
            ASSERT_EQ(store, nullptr) << "an empty file was opened";
            EXPECT_TRUE(refusal.contains("is an empty file")) << refusal.toStdString();
            EXPECT_EQ(QFileInfo(storePath()).size(), 0) << "the empty file was written to";
            EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal"));
        }
    }
}

// A backup copied or moved over the new store a first start is making, inside the start's
// first write to the new store's file or to its log (after the guard's last look before it,
// before its check of what it left): the start makes no store, removes nothing of the
// owner's, leaves none of its own log or journal beside it, and says so. The next start
// opens the backup as it was put there.
TEST_F(StoreStarts, ABackupPutOverTheNewStoreInsideItsFirstWriteIsLeftInPlace)
{
    enum class Hand { copy, move };
    const struct {
        const char* name;
        StoreWriteTrap::Target target;
        bool afterWrite;
        Hand hand;
        bool withLog = false; // the backup's log, holding saves, put beside it first
    } cases[] = {
        {"moved with its log right before the first write to the file", StoreWriteTrap::Target::store, false,
         Hand::move, true},
        {"copied right after the first write to the file", StoreWriteTrap::Target::store, true, Hand::copy},
        {"moved right after the first write to the file", StoreWriteTrap::Target::store, true, Hand::move},
        {"moved right before the first write to the file", StoreWriteTrap::Target::store, false, Hand::move},
        {"copied right before the first write to the log", StoreWriteTrap::Target::log, false, Hand::copy},
        {"copied right after the first write to the log", StoreWriteTrap::Target::log, true, Hand::copy},
        {"moved right before the first write to the log", StoreWriteTrap::Target::log, false, Hand::move},
        {"moved right after the first write to the log", StoreWriteTrap::Target::log, true, Hand::move},
    };
    storeWithBackup(30);
    leaveInLogOnly(scratch("backup.store"), "UPDATE Customer SET name = 'Ada in the log'");
    const QByteArray placed = fileBytes(scratch("backup.store"));
    const QByteArray placedLog = fileBytes(scratch("backup.store-wal"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        StoreWriteTrap::Installed trap;
        const auto putInPlace = [&] {
            if (c.withLog)
                writeFile(storePath() + "-wal", placedLog);
            if (c.hand == Hand::copy) {
                writeFile(storePath(), placed);
                return;
            }
            writeFile(storePath() + ".incoming", placed);
            ::rename(QFile::encodeName(storePath() + ".incoming").constData(),
                     QFile::encodeName(storePath()).constData());
        };
        if (c.afterWrite)
            StoreWriteTrap::Installed::armAfter(c.target, 0, putInPlace);
        else
            StoreWriteTrap::Installed::arm(c.target, 0, putInPlace);
        const QString refusal = refusalAsTheStudio();
        ASSERT_TRUE(StoreWriteTrap::Installed::fired()) << "the write the trap waits for never came";
        StoreWriteTrap::Installed::disarm();
        EXPECT_TRUE(refusal.contains(QStringLiteral("Another file was put at “%1” (a backup copied or moved in, for "
                                                    "instance) while Thistlemarch Pro was making a new, empty store "
                                                    "there. That file is left in place as it is, and the new store was "
                                                    "not made.")
                                         .arg(storePath())))
            << refusal.toStdString();
        EXPECT_EQ(fileBytes(storePath()), placed) << "the file put in place was removed or written to";
        if (c.withLog) {
            EXPECT_EQ(fileBytes(storePath() + "-wal"), placedLog) << "the backup's log was removed or written to";
        }
        for (const char* companion : {"-wal", "-journal"}) {
            if (!c.withLog || QByteArray(companion) != "-wal") {
                EXPECT_FALSE(QFileInfo::exists(storePath() + companion)) << companion << " of the new store left beside it";
            }
        }

        auto next = openAt(storePath());
        EXPECT_EQ(next->count<CustomerOrder>(), 10);
        EXPECT_EQ(customerNames(*next), QStringList{c.withLog ? "Ada in the log" : "Ada"});
    }
}

// A first start with nothing changed whose new store is replaced once its records have all
// been read (the window showing): nothing is kept, since there is nothing to keep, and the
// owner is told that nothing is lost. The file put there opens at the next start.
TEST_F(StoreStarts, AFirstStartWithNothingChangedKeepsNoEmptyCopy)
{
    const QByteArray placed = storeWithBackup(30);
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved in" : "copied in");
        QDir(folderPath()).removeRecursively();
        QString report;
        {
            auto store = openAsTheStudio();
            store->startReadingInBackground();
            ASSERT_TRUE(waitFor([&] { return store->isFullyLoaded(); }));
            if (moved) {
                writeFile(storePath() + ".incoming", placed);
                ::rename(QFile::encodeName(storePath() + ".incoming").constData(),
                         QFile::encodeName(storePath()).constData());
            } else {
                writeFile(storePath(), placed);
            }
            ASSERT_TRUE(waitFor([&] { return !store->replacementReport().isEmpty(); })) << "nothing was told";
            report = store->replacementReport();
        }
        EXPECT_TRUE(report.contains("It was the new, empty store this start had made, and nothing had been changed in "
                                    "this session, so nothing is lost."))
            << report.toStdString();
        EXPECT_FALSE(report.contains("Today's work")) << report.toStdString();
        EXPECT_TRUE(keptCopies(storePath()).isEmpty());
        EXPECT_TRUE(setAsideLogs(storePath()).isEmpty()) << "the empty store's log was set aside";
        EXPECT_EQ(fileBytes(storePath()), placed) << "the file put in place was written to";
        EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal"));
        auto next = openAt(storePath());
        EXPECT_EQ(next->count<CustomerOrder>(), 10);
    }
}

// A backup still being copied in as the studio starts, written in bursts (as a copy limited
// in speed, or a slow disk, writes it) and begun before the start: the start waits for it,
// saying so with how far the copy has come, and opens it once whole; one whose copy stops
// short is refused as what it is; a quit during the wait stops the start. It is never
// called damaged, and never written.
TEST_F(StoreStarts, ABackupStillBeingCopiedInIsWaitedForAndNeverCalledDamaged)
{
    enum class Ending { copiedWhole, stopsShort, ownerQuits };
    const QByteArray placed = storeWithBackup(3000);
    for (const Ending ending : {Ending::copiedWhole, Ending::stopsShort, Ending::ownerQuits}) {
        SCOPED_TRACE(ending == Ending::copiedWhole ? "copied whole"
                     : ending == Ending::stopsShort ? "stops short"
                                                    : "the owner quits");
        QDir(folderPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folderPath()));
        constexpr qsizetype burst = 64 * 1024;
        const qsizetype end = ending == Ending::stopsShort ? placed.size() / 2 : placed.size();
        // Begun before the start: the file emptied and its first burst written.
        writeFile(storePath(), placed.left(burst));
        std::thread copy([&] {
            QFile file(storePath());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
                return;
            for (qsizetype at = burst; at < end; at += burst) {
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                file.write(placed.mid(at, std::min(burst, end - at)));
                file.flush();
            }
        });
        std::vector<StoreContext::LongTask> told;
        std::unique_ptr<StoreContext> store;
        QString refusal;
        bool stopped = false;
        try {
            store = StoreContext::open(StoreContext::takeLock(storePath()), WendlebrookSchema::models(),
                                       StoreContext::Loading::onFirstUse, StoreContext::FullCheck::inBackground,
                                       [&](const StoreContext::LongTask& task) {
                                           told.push_back(task);
                                           return ending != Ending::ownerQuits || told.size() < 5;
                                       });
        } catch (const StoreOpeningStopped&) {
            stopped = true;
        } catch (const StoreError& error) {
            refusal = error.message();
        }
        copy.join();
        EXPECT_FALSE(refusal.contains("is damaged")) << refusal.toStdString();
        ASSERT_FALSE(told.empty()) << "the wait was not shown";
        EXPECT_EQ(told.front().kind, StoreContext::LongTask::Kind::waitingForCopy);
        EXPECT_EQ(told.front().total, placed.size()) << "the size the header gives";
        EXPECT_EQ(told.front().storePath, storePath());
        EXPECT_EQ(told.back().step, StoreContext::LongTask::Step::ended) << "the wait's window left up";
        switch (ending) {
        case Ending::copiedWhole:
            ASSERT_NE(store, nullptr) << refusal.toStdString();
            EXPECT_EQ(told.rbegin()[1].done, placed.size());
            EXPECT_EQ(store->count<CustomerOrder>(), 1000);
            store.reset();
            break;
        case Ending::stopsShort:
            EXPECT_EQ(store, nullptr);
            EXPECT_TRUE(refusal.contains(QStringLiteral("The store “%1” is not whole").arg(storePath())))
                << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("It is a copy still being made, or one cut short")) << refusal.toStdString();
            break;
        case Ending::ownerQuits:
            EXPECT_TRUE(stopped) << refusal.toStdString();
            break;
        }
        EXPECT_EQ(fileBytes(storePath()), placed.left(end)) << "the file being copied in was written to";
        EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal"));
    }
}

// A JSON backup the studio wrote (Backup JSON and Export Full Backup write the same) put in
// place of the store, as if it could be restored from: named as what it is, with the way
// to restore a store, and left as it is. Put there after a crash, the crashed run's log
// goes aside, and nothing said with the refusal claims the file is opened.
TEST_F(StoreStarts, AJsonBackupInPlaceIsNamedAndLeftUntouched)
{
    for (const bool afterACrash : {false, true}) {
        SCOPED_TRACE(afterACrash ? "after a crash" : "after an orderly close");
        storeWithBackup(30);
        QByteArray json;
        {
            auto store = openAt(storePath());
            const StudioBackupDocument backup = StudioBackupService().backupJSON(
                store->fetch<Customer>(), store->fetch<Product>(), store->fetch<CustomerOrder>(),
                store->fetch<InventoryMaterial>(), {}, {}, {}, {}, {});
            ASSERT_TRUE(backup.succeeded());
            json = backup.json->toUtf8();
        }
        if (afterACrash) {
            QProcess holder;
            QString failure;
            ASSERT_TRUE(startStoreHolder(holder, storePath(), &failure)) << failure.toStdString();
            kill(holder);
            ASSERT_GT(QFileInfo(storePath() + "-wal").size(), 32) << "the crash left no log";
        }
        writeFile(storePath(), json);
        const QString refusal = refusalAsTheStudio();
        EXPECT_TRUE(refusal.contains(QStringLiteral("“%1” is a JSON backup made by Backup JSON (or Export Full "
                                                    "Backup) in Studio Tools, not a store")
                                         .arg(storePath())))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("A store can be restored only from a copy of the store file: see “Restoring a "
                                     "backup” in the README."))
            << refusal.toStdString();
        EXPECT_FALSE(refusal.contains("is damaged")) << refusal.toStdString();
        EXPECT_FALSE(refusal.contains("opened as it is")) << refusal.toStdString();
        EXPECT_EQ(fileBytes(storePath()), json);
        EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal"));
        EXPECT_EQ(setAsideLogs(storePath()).size(), afterACrash ? 1 : 0);
    }
}

// A first start cut off (a kill, a power cut) before any one of its writes: the next start
// opens a store, new and empty, and leaves nothing of the cut-off start's making beside it.
TEST_F(StoreStarts, AFirstStartCutOffAtAnyWriteLeavesNothingTheNextStartRefuses)
{
    int killedInside = 0;
    for (const int skip : {0, 1, 2, 4, 8, 16, 32, 64, 128}) {
        SCOPED_TRACE(testing::Message() << "killed before write " << skip + 1);
        QDir(folderPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folderPath()));
        killedInside += firstStartKilledAt(storePath(), skip) ? 1 : 0;
        std::unique_ptr<StoreContext> next;
        try {
            next = openAt(storePath());
        } catch (const StoreError& error) {
            ADD_FAILURE() << "the next start refused the store: " << error.message().toStdString();
            continue;
        }
        EXPECT_EQ(next->count<Customer>(), 0);
        next.reset();
        const QStringList left = QDir(folderPath()).entryList({"*.new*"}, QDir::Files);
        EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    }
    EXPECT_GE(killedInside, 5) << "most kill points fell after the start";
}

// A backup restored with its write-ahead log (copied first, as `cp` of both files in that
// order does) while the studio starts, the store file still being copied in chunks: the
// start waits for the copy, and opens the backup with the saves only its log holds. The
// log is the backup's own, not the one of the file that was there before.
TEST_F(StoreStarts, ABackupRestoredWithItsLogWhileTheStudioStartsOpensWithTheLogsSaves)
{
    storeWithBackup(300);
    const QString backup = scratch("backup.store");
    leaveInLogOnly(backup, "UPDATE Customer SET name = 'Ada in the log'");
    const QByteArray file = fileBytes(backup);
    const QByteArray log = fileBytes(backup + "-wal");
    for (const bool storeThere : {true, false}) {
        SCOPED_TRACE(storeThere ? "over the store, closed in order" : "where the store was deleted");
        if (!storeThere)
            QDir(folderPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folderPath()));
        writeFile(storePath() + "-wal", log);
        std::atomic<bool> begun = false;
        std::thread copy([&] {
            // Where there is no store, the start begins before the copy of the file does.
            if (!storeThere) {
                begun = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            QFile out(storePath());
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return;
            constexpr qsizetype chunk = 64 * 1024;
            for (qsizetype at = 0; at < file.size(); at += chunk) {
                out.write(file.mid(at, chunk));
                out.flush();
                begun = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
        });
        while (!begun)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::unique_ptr<StoreContext> store;
        QString refusal;
        try {
            store = openAt(storePath());
        } catch (const StoreError& error) {
            refusal = error.message();
        }
        copy.join();
        ASSERT_NE(store, nullptr) << refusal.toStdString();
        EXPECT_EQ(customerNames(*store), QStringList{"Ada in the log"});
        EXPECT_EQ(store->count<CustomerOrder>(), 100);
        EXPECT_TRUE(setAsideLogs(storePath()).isEmpty()) << "the backup's own log was set aside";
        EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
    }
}

// A backup of the same size as the store file restored over it while the studio runs, after
// a save of the day (still in the log): one of the very bytes the file held (taken with the
// studio closed) is said to lack the saves still in the log; one a run older (other bytes)
// is never said to hold what the studio left. Either way the day's save is in the kept copy.
TEST_F(StoreStarts, ABackupOfTheSameSizeRestoredWhileOpenIsToldAsWhatItIs)
{
    for (const bool sameBytes : {true, false}) {
        SCOPED_TRACE(sameBytes ? "the bytes the file held" : "a run older, other bytes");
        const QByteArray older = storeWithBackup(30);
        const QByteArray asClosed = fileBytes(storePath());
        ASSERT_EQ(older.size(), asClosed.size());
        QString report;
        {
            auto store = openAt(storePath());
            addCustomer(*store, QStringLiteral("Saved today"));
            ASSERT_TRUE(store->save());
            ASSERT_TRUE(waitFor([&] { return store->fileContentKnown(); }));
            writeFile(storePath(), sameBytes ? asClosed : older);
            EXPECT_FALSE(store->fileIsOwn());
            report = store->replacementReport();
        }
        const QStringList copies = keptCopies(storePath());
        ASSERT_EQ(copies.size(), 1) << report.toStdString();
        EXPECT_TRUE(report.contains(copies.front())) << report.toStdString();
        EXPECT_FALSE(report.contains("very records")) << report.toStdString();
        EXPECT_EQ(report.contains("byte for byte what Thistlemarch Pro had written into it, which lacks the saves still "
                                  "in its write-ahead log"),
                  sameBytes)
            << report.toStdString();
        EXPECT_EQ(textOnFile(folderPath() + "/" + copies.front(), "SELECT count(*) FROM Customer WHERE name = 'Saved "
                                                                  "today'"),
                  "1");
    }
}

// A backup copied over a first start's new store as the studio quits with nothing changed,
// inside the quit's first write into the store file if it makes one: whatever the owner is
// told, the next start opens the backup as it was put there.
TEST_F(StoreStarts, ABackupCopiedOverANewStoreAsTheStudioQuitsOpensAtTheNextStart)
{
    const QByteArray placed = storeWithBackup(30);
    QDir(folderPath()).removeRecursively();
    QString report;
    bool copiedInsideTheQuit = false;
    {
        auto store = openAsTheStudio();
        store->startReadingInBackground();
        ASSERT_TRUE(waitFor([&] { return store->isFullyLoaded(); }));
        StoreWriteTrap::Installed trap;
        const QByteArray path = QFile::encodeName(storePath());
        StoreWriteTrap::Installed::arm(
            [path](const char* name, int flags) { return (flags & SQLITE_OPEN_MAIN_DB) && path == name; }, 0,
            [&] { writeFile(storePath(), placed); });
        store->close();
        copiedInsideTheQuit = StoreWriteTrap::Installed::fired();
        report = store->replacementReport();
    }
    if (!copiedInsideTheQuit)
        writeFile(storePath(), placed);
    EXPECT_EQ(fileBytes(storePath()), placed) << "the file put in place was written to";
    std::unique_ptr<StoreContext> next;
    try {
        next = openAt(storePath());
    } catch (const StoreError& error) {
        FAIL() << "the backup was refused" << (report.isEmpty() ? "" : " after the quit said: " + report.toStdString())
               << "\n" << error.message().toStdString();
    }
    EXPECT_EQ(next->count<CustomerOrder>(), 10);
}

// A backup being copied in by a program that sets the file's whole size first and fills it
// out of order, its header last (a copy in parallel pieces, one that reserves the space
// first): the file is as long as a whole store throughout, so the start judges it at once
// and finds it not a store. The copy's next burst comes only after the start has begun
// reading the file, so the guard need not have seen anything written by the moment of the
// refusal; the start still finds the file moving, waits for the copy to end, and opens it
// as copied. It never calls it damaged.
TEST_F(StoreStarts, ARefusalOfAFileStillBeingFilledInIsNoVerdict)
{
    const QByteArray placed = storeWithBackup(3000);
    constexpr qsizetype page = 4096;
    constexpr qsizetype burst = 16 * page;
    ASSERT_GT(placed.size(), 4 * burst);
    const struct {
        const char* name;
        bool kernelWatch;
    } cases[] = {
        {"with the kernel's reports of writes", true},
        {"where the system gives no kernel watch", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folderPath()));
        StoreFileGuard::setTestHooks({.noKernelWatch = !c.kernelWatch});
        const auto hooksBack = qScopeGuard([] { StoreFileGuard::setTestHooks({}); });
        // Copied so far: the whole size set, every page but the header's and the last burst.
        QByteArray sofar(placed.size(), '\0');
        const qsizetype lastBurst = placed.size() - burst;
        sofar.replace(page, lastBurst - page, placed.mid(page, lastBurst - page));
        writeFile(storePath(), sofar);

        std::atomic<bool> readBegun{false};
        std::atomic<bool> endTest{false};
        StoreWriteTrap::Installed trap;
        const QByteArray path = QFile::encodeName(storePath());
        StoreWriteTrap::Installed::armRead(
            [path](const char* name, int flags) { return (flags & SQLITE_OPEN_MAIN_DB) && path == name; }, 0,
            [&] { readBegun = true; });
        // The rest of the copy, in two bursts a moment apart, once the start reads the file.
        std::thread copy([&] {
            const QDeadlineTimer patience(std::chrono::seconds(60));
            while (!readBegun && !endTest && !patience.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QFile file(storePath());
            if (!file.open(QIODevice::ReadWrite))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            file.seek(lastBurst);
            file.write(placed.mid(lastBurst));
            file.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            file.seek(0);
            file.write(placed.left(page));
            file.flush();
        });
        QString refusal;
        std::unique_ptr<StoreContext> store = openedOrRefusedAsTheStudio(&refusal);
        endTest = true;
        copy.join();
        EXPECT_TRUE(StoreWriteTrap::Installed::readFired()) << "the start never read the file";
        EXPECT_FALSE(refusal.contains("damaged")) << refusal.toStdString();
        ASSERT_NE(store, nullptr) << "the copy was refused: " << refusal.toStdString();
        EXPECT_EQ(store->count<CustomerOrder>(), 1000);
        store.reset();
        auto next = openAt(storePath());
        EXPECT_EQ(next->count<CustomerOrder>(), 1000);
    }
}

// A first start's new store, open in the studio, with another studio store of exactly its
// size (as many pages, another header, the owner's customer in it) copied over it in place
// with cp: same file, same size, so only its times and what it holds tell it from the new
// store. The studio takes it for the owner's file, also where the system gives no kernel
// watch, and writes nothing into it, nor beside it, also when a change is saved
// afterwards: the next start opens it as put.
TEST_F(StoreStarts, AStoreOfTheSameSizeCopiedOverTheNewStoreIsTheOwners)
{
    const struct {
        const char* name;
        bool savedAfter;
        bool kernelWatch;
    } cases[] = {
        {"nothing saved after", false, true},
        {"a change saved after", true, true},
        {"nothing saved after, no kernel watch", false, false},
        {"a change saved after, no kernel watch", true, false},
    };
    // The new store's size, and the owner's store of as many pages.
    QDir(folderPath()).removeRecursively();
    openAt(storePath()).reset();
    const qint64 newStoreSize = QFileInfo(storePath()).size();
    {
        auto store = openAt(storePath());
        addCustomer(*store, QStringLiteral("The owner's"));
        ASSERT_TRUE(store->save());
    }
    const QByteArray owners = fileBytes(storePath());
    ASSERT_EQ(owners.size(), newStoreSize) << "no store of the new store's size to copy over it";
    writeFile(scratch("owners.store"), owners);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        StoreFileGuard::setTestHooks({.noKernelWatch = !c.kernelWatch});
        const auto hooksBack = qScopeGuard([] { StoreFileGuard::setTestHooks({}); });
        {
            auto store = openAsTheStudio();
            store->startReadingInBackground();
            ASSERT_TRUE(waitFor([&] { return store->isFullyLoaded(); }));
            QProcess cp;
            cp.start("cp", {scratch("owners.store"), storePath()});
            ASSERT_TRUE(cp.waitForFinished(60000));
            ASSERT_EQ(cp.exitCode(), 0) << cp.readAllStandardError().toStdString();
            EXPECT_FALSE(store->fileIsOwn()) << "the file copied over the new store taken for it";
            if (c.savedAfter) {
                addCustomer(*store, QStringLiteral("Added in the session"));
                store->save();
            }
        }
        EXPECT_EQ(fileBytes(storePath()), owners) << "the owner's file was removed or written to";
        std::unique_ptr<StoreContext> next;
        try {
            next = openAt(storePath());
        } catch (const StoreError& error) {
            FAIL() << "the owner's file was refused: " << error.message().toStdString();
        }
        EXPECT_EQ(customerNames(*next), QStringList{"The owner's"});
    }
}
