// A start never takes a file another program is writing for the store's records, nor
// makes a store over it: a backup copied in while the records are read in the background
// is told as what it is (nothing kept of records read from the half-replaced file, nothing
// said to be lost where nothing was changed), and an empty file, as cp leaves it the
// moment it begins, is waited for and never written.

#include "support/StoreFaults.h"
#include "support/StoreRestores.h"
#include "support/StoreWriteTrap.h"

#include "models/BusinessSettings.h"
#include "store/StoreFileGuard.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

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
        EXPECT_TRUE(report.contains("was replaced as Thistlemarch Pro started; nothing had been changed in this "
                                    "session, so nothing is lost"))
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
        std::unique_ptr<StoreContext> store;
        QString refusal;
        try {
            store = openAsTheStudio();
        } catch (const StoreError& error) {
            refusal = error.message();
        }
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
