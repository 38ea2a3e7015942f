// A write-ahead log that the studio did not write, found beside a store as it starts: a
// backup's log copied in before its store file. Beside a store closed in order (which leaves
// no log) it is neither applied nor adopted, and nothing is written, until the backup's file
// is in place too; damage seen only through such a log is never laid on the store file; and
// a run that did apply one keeps its saves as its own work when the file is then replaced.

#include "support/StoreFaults.h"
#include "support/StoreRestores.h"

#include "store/LastCloseRecord.h"
#include "store/StoreFileGuard.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// statfs's type of a FAT folder: its change times are not exact, so no last-close record
// vouches for a file there.
constexpr long fatFileSystem = 0x4d44;

class LogBesideClosedStore : public StoreFolderTest {
protected:
    void TearDown() override { LastCloseRecord::setTestHooks({}); }

    QString backupPath() const { return folder.filePath(QStringLiteral("backup.store")); }

    // A store of Ada and twenty orders, closed in order, and a backup taken of it with the
    // studio closed, into which another program then saved (Ada renamed, the orders from
    // "R-5" to "R-9" deleted) and was killed: those saves are in the backup's log only. Where
    // `storeChangedSince`, the studio then saved much more into the store in place.
    void storeAndBackupWithLog(bool storeChangedSince)
    {
        QDir(folderPath()).removeRecursively();
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
        makeStoreWithOrders(storePath());
        ASSERT_TRUE(QFile::copy(storePath(), backupPath()));
        leaveInLogOnly(backupPath(), "UPDATE Customer SET name = 'Ada in the log'; "
                                     "DELETE FROM CustomerOrder WHERE orderNumber >= 'R-5'; "
                                     "UPDATE CustomerOrder SET orderNumber = orderNumber || '-backup'");
        if (storeChangedSince) {
            auto store = openAt(storePath());
            Customer* ada = store->fetch<Customer>().front();
            for (int i = 0; i < 2000; ++i) {
                store->insert(std::make_unique<CustomerOrder>(
                    QUuid::createUuid(), QStringLiteral("S-%1").arg(i), ada, QDateTime::currentDateTimeUtc(),
                    QDateTime::currentDateTimeUtc(), FulfillmentMethod::pickup, OrderStatus::new_,
                    PaymentStatus::unpaid, Decimal(0), QString(100, QLatin1Char('s')), "",
                    ProofApprovalStatus::notStarted, "", Decimal(0), Decimal(0), Decimal(10), Decimal(0), Decimal(10),
                    Decimal(0), QList<OrderLineItem*>{}, QList<InventoryReservation*>{}));
            }
            ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
        }
    }

    // The backup's log copied in beside the store in place, as the first of the two copies
    // of a restore.
    void copyInTheBackupsLog() { writeFile(storePath() + "-wal", fileBytes(backupPath() + "-wal")); }

    // Everything in the store's folder but the lock file, each file's name with its bytes.
    QMap<QString, QByteArray> folderAsItIs() const
    {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(folderPath()).entryList(QDir::Files | QDir::Hidden)) {
            if (!name.endsWith(QLatin1String(".lock")))
                files.insert(name, fileBytes(folderPath() + "/" + name));
        }
        return files;
    }

    enum class Start { checkedBeforeOpening, asTheStudio };

    // A start of either kind: the store, or none and why in `refusal`. The studio's start
    // checks in the background where a full check is due: its outcome is waited for.
    std::unique_ptr<StoreContext> start(Start kind, QString* refusal)
    {
        try {
            if (kind == Start::checkedBeforeOpening)
                return openAt(storePath());
            auto store = StoreContext::open(StoreContext::takeLock(storePath()), WendlebrookSchema::models(),
                                            StoreContext::Loading::onFirstUse, StoreContext::FullCheck::inBackground);
            store->setAutosaveEnabled(false);
            QString failure;
            QObject::connect(store.get(), &StoreContext::readFailed, [&failure](const QString& message) {
                failure = message;
            });
            store->startReadingInBackground(); // the check first
            EXPECT_TRUE(waitFor([&] { return !store->isChecking(); }));
            QCoreApplication::processEvents();
            if (!failure.isEmpty()) {
                *refusal = failure;
                return nullptr;
            }
            return store;
        } catch (const StoreError& error) {
            *refusal = error.message();
        }
        return nullptr;
    }
};

} // namespace

// The backup's log copied in over a store closed in order, its store file not yet: the
// start says what it found and what to do, and has applied, adopted and written nothing
// (the store, the log, the index file, the note and the last-close record as they were).
// Then either the backup's file is copied in too, and the backup opens with its log's
// saves; or the owner moves the log aside, and the store opens as it was closed.
TEST_F(LogBesideClosedStore, ABackupsLogCopiedInBeforeItsFileIsNeitherAppliedNorWritten)
{
    for (const Start kind : {Start::checkedBeforeOpening, Start::asTheStudio}) {
        for (const bool fileFollows : {true, false}) {
            SCOPED_TRACE(kind == Start::asTheStudio ? "started as the studio" : "checked before opening");
            SCOPED_TRACE(fileFollows ? "then the backup's file copied in" : "then the log moved aside");
            storeAndBackupWithLog(false);
            copyInTheBackupsLog();
            const QMap<QString, QByteArray> before = folderAsItIs();
            ASSERT_TRUE(before.contains("default.store.last-close")) << "not closed in order";

            QString refusal;
            EXPECT_EQ(start(kind, &refusal), nullptr) << "the store was opened";
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("A write-ahead log lies beside a store that was closed in "
                                                          "order: the log “%1-wal” holds saves, and the store “%1” is "
                                                          "exactly as Thistlemarch Pro left it")
                                               .arg(storePath())))
                << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("If you are restoring a backup, copy its store file too, then start again; "
                                         "otherwise move the log aside (“default.store-wal”, with “default.store-shm” "
                                         "if it is there) and start again."))
                << refusal.toStdString();
            EXPECT_FALSE(refusal.contains("damaged")) << refusal.toStdString();
            EXPECT_EQ(folderAsItIs(), before) << "a file was written, made or removed";

            if (fileFollows)
                writeFile(storePath(), fileBytes(backupPath()));
            else
                ASSERT_TRUE(QFile::rename(storePath() + "-wal", folder.filePath("moved-aside-wal")));
            auto store = start(kind, &refusal);
            ASSERT_NE(store, nullptr) << refusal.toStdString();
            EXPECT_EQ(customerNames(*store), QStringList{fileFollows ? "Ada in the log" : "Ada"});
            EXPECT_EQ(store->count<CustomerOrder>(), fileFollows ? 15 : 20);
            EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
            EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
        }
    }
}

// Where no last-close record can vouch for the store in place (a folder whose change times
// are not exact), the backup's log is read with it by the full check. With the store in
// place changed since the backup was taken, the two do not fit: the refusal says the store
// file read alone is sound and names the log, and never tells the owner to put back a copy
// from before the damage. Nothing is written; the backup's file copied in then opens with
// its log's saves.
TEST_F(LogBesideClosedStore, DamageSeenOnlyThroughALogIsNotLaidOnTheStoreFile)
{
    for (const Start kind : {Start::checkedBeforeOpening, Start::asTheStudio}) {
        SCOPED_TRACE(kind == Start::asTheStudio ? "started as the studio" : "checked before opening");
        storeAndBackupWithLog(true);
        LastCloseRecord::setTestHooks({.fileSystemType = fatFileSystem});
        copyInTheBackupsLog();
        const QMap<QString, QByteArray> before = folderAsItIs();

        QString refusal;
        EXPECT_EQ(start(kind, &refusal), nullptr) << "the store was opened";
        EXPECT_TRUE(refusal.contains(QStringLiteral("The store “%1” read with the write-ahead log beside it is damaged, "
                                                    "but the store file read alone is sound: the log “%1-wal” was not "
                                                    "written for this file")
                                         .arg(storePath())))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("If you are restoring a backup, copy its store file too, then start again"))
            << refusal.toStdString();
        EXPECT_FALSE(refusal.contains("from before the damage")) << refusal.toStdString();
        EXPECT_FALSE(refusal.contains(QStringLiteral("The store “%1” is damaged").arg(storePath())))
            << refusal.toStdString();
        EXPECT_EQ(folderAsItIs(), before) << "a file was written, made or removed";

        writeFile(storePath(), fileBytes(backupPath()));
        auto store = start(kind, &refusal);
        ASSERT_NE(store, nullptr) << refusal.toStdString();
        EXPECT_EQ(customerNames(*store), QStringList{"Ada in the log"});
        EXPECT_EQ(store->count<CustomerOrder>(), 15);
        LastCloseRecord::setTestHooks({});
    }
}

// Where no record vouches for the store in place and the backup's log fits it (the store
// unchanged since the backup was taken), the start applies the log, as it must for a backup
// restored with it. Those saves are then the run's own work: the backup's file moved in
// while the records are still being read, with nothing changed in the session, they are kept
// in a copy and said to be, never "nothing is lost".
TEST_F(LogBesideClosedStore, SavesOfALogNoNoteNamedAreKeptWhenTheFileIsThenReplaced)
{
    storeAndBackupWithLog(false);
    LastCloseRecord::setTestHooks({.fileSystemType = fatFileSystem});
    copyInTheBackupsLog();
    auto store = StoreContext::open(StoreContext::takeLock(storePath()), WendlebrookSchema::models(),
                                    StoreContext::Loading::onFirstUse, StoreContext::FullCheck::beforeOpening);
    store->setAutosaveEnabled(false);
    ASSERT_FALSE(store->isFullyLoaded());

    const QString placed = folder.filePath(QStringLiteral("placed.store"));
    ASSERT_TRUE(QFile::copy(backupPath(), placed));
    ASSERT_EQ(::rename(QFile::encodeName(placed).constData(), QFile::encodeName(storePath()).constData()), 0);
    EXPECT_FALSE(store->fileIsOwn());
    const QString report = store->replacementReport();
    EXPECT_FALSE(report.contains("nothing is lost")) << report.toStdString();
    EXPECT_TRUE(report.contains("That work includes the saves of a write-ahead log that lay beside the store when "
                                "Thistlemarch Pro started and that it had not written"))
        << report.toStdString();
    const QStringList copies = keptCopies(storePath());
    ASSERT_EQ(copies.size(), 1) << report.toStdString();
    EXPECT_TRUE(report.contains(copies.front())) << report.toStdString();
    const QString kept = folderPath() + "/" + copies.front();
    EXPECT_EQ(textOnFile(kept, "SELECT group_concat(name) FROM Customer"), "Ada in the log");
    EXPECT_EQ(textOnFile(kept, "SELECT count(*) FROM CustomerOrder"), "15");
    store.reset();
    EXPECT_EQ(fileBytes(storePath()), fileBytes(backupPath())) << "the file put in place was written to";
}
