// The guard knows the studio's own writes by what they leave, not by which reports came
// while they were made: another program's hand inside one of them (a backup copied in
// while the studio writes its log or writes its log into the file) stops every further
// write, keeps every save, and the close vouches for nothing. After a crash, a backup
// copied over the store in place is told from the file the log was written for; a log
// deleted while open loses nothing; what the owner has not read is told at the next
// start; a keep cut short is finished or cleared; and reports lost by the kernel make the
// studio look, not report.

#include "support/StoreFaults.h"
#include "support/StoreHolder.h"
#include "support/StoreRestores.h"
#include "support/StoreWriteTrap.h"

#include "store/LastCloseRecord.h"
#include "store/StoreFileGuard.h"
#include "store/StoreFileNote.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <QSet>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

class StoreOwnWrites : public StoreFolderTest {
protected:
    QString scratch(const QString& name) const { return folder.filePath(name); }

    // A new store (Ada and her orders, closed in order) in the test's folder, and last
    // night's backup of it, taken with its times (cp -p); the backup's path.
    QString freshStoreWithBackup()
    {
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        const QString backup = scratch("backup.store");
        QFile::remove(backup);
        QProcess::execute("cp", {"-p", storePath(), backup});
        return backup;
    }

    // Copies `from` over `to` as cp does (the file at `to` written in place).
    static void copyInPlace(const QString& from, const QString& to, bool keepTimes = false)
    {
        QStringList arguments;
        if (keepTimes)
            arguments.append(QStringLiteral("-p"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), arguments + QStringList{from, to}), 0);
    }

    // The store opened as the studio has it a moment after its window first shows: its
    // file read for what it holds, its records being read.
    void openKnown(std::unique_ptr<StoreContext>& store)
    {
        store = openAt(storePath());
        store->startReadingInBackground();
        ASSERT_TRUE(waitFor([&] { return store->fileContentKnown(); }));
    }

    // Makes the change to the store file, a moment after the last run left it (a change
    // time of its own); false, saying why, where it cannot be made here.
    template <typename Change>
    bool make(const Change& change)
    {
        QThread::msleep(20);
        const QString scratchFile = scratch("scratch.store");
        QFile::remove(scratchFile);
        if (change.make(storePath(), scratchFile))
            return true;
        ADD_FAILURE() << "could not be done here: " << std::strerror(errno);
        return false;
    }

    std::unique_ptr<StoreContext> keptStore() const
    {
        const QStringList copies = keptCopies(storePath());
        if (copies.size() != 1)
            return nullptr;
        return openAt(folderPath() + QLatin1Char('/') + copies.front());
    }
};

// Customers with enough in them that one save fills more than the log's thousand pages
// between two writes of the log into the file.
void addLargeBatch(StoreContext& store, const QString& name, int count)
{
    for (int i = 0; i < count; ++i) {
        store.insert(std::make_unique<Customer>(QUuid::createUuid(), name, QString(2000, QLatin1Char('n')), "", "",
                                                "", "", PreferredContactMethod::email, CustomerType::individual, "",
                                                QDateTime::currentDateTimeUtc()));
    }
}

} // namespace

// Another program's hand lands inside one of the studio's own writes (the trap runs after
// the guard's look and before the system's write): a backup copied over the store, a
// smaller older one, another log copied over the log, a file moved over the store, while a
// save writes its log, while a large save writes its log into the file, or while the close
// does. The studio writes nothing more, keeps every acknowledged save (and the one it was
// making) in a copy it read back, says truthfully whether a page of its own may be in the
// file now there, and the close does not vouch for that file.
TEST_F(StoreOwnWrites, AnotherProgramsHandInsideAStudioWriteStopsItAndKeepsEverySave)
{
    enum class During { save, largeSave, close };
    enum class Hand { copyOtherState, copyOlderSmaller, copyLogOverLog, moveOverStore };
    const struct {
        const char* name;
        During during;
        StoreWriteTrap::Target target;
        Hand hand;
    } cases[] = {
        {"a copy of another state while a save writes its log", During::save, StoreWriteTrap::Target::log,
         Hand::copyOtherState},
        {"a copy of another state while the close writes the store", During::close, StoreWriteTrap::Target::store,
         Hand::copyOtherState},
        {"an older, smaller backup while the close writes the store", During::close, StoreWriteTrap::Target::store,
         Hand::copyOlderSmaller},
        {"an older, smaller backup while a large save writes the store", During::largeSave,
         StoreWriteTrap::Target::store, Hand::copyOlderSmaller},
        {"another log copied over the log while the close writes the store", During::close,
         StoreWriteTrap::Target::store, Hand::copyLogOverLog},
        {"another log copied over the log while a save writes it", During::save, StoreWriteTrap::Target::log,
         Hand::copyLogOverLog},
        {"a file moved over the store while a save writes its log", During::save, StoreWriteTrap::Target::log,
         Hand::moveOverStore},
        {"a file moved over the store while the close writes it", During::close, StoreWriteTrap::Target::store,
         Hand::moveOverStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        // Another state of the same store (as large), and an older, smaller one.
        const QString otherState = scratch("other.store");
        const QString older = scratch("older.store");
        const QString otherLog = scratch("other.store-wal");
        QFile::remove(otherState);
        QFile::remove(older);
        QFile::remove(otherLog);
        ASSERT_TRUE(QFile::copy(storePath(), otherState));
        runOnFile(otherState, "UPDATE CustomerOrder SET customerNotes = 'another state'");
        ASSERT_TRUE(QFile::copy(storePath(), older));
        runOnFile(older, "DELETE FROM CustomerOrder; VACUUM");
        {
            // A log of another store's, with saves in it.
            const QString elsewhere = scratch("elsewhere.store");
            QFile::remove(elsewhere);
            ASSERT_TRUE(QFile::copy(storePath(), elsewhere));
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(elsewhere).constData(), &db), SQLITE_OK);
            sqlite3_exec(db, "PRAGMA journal_mode = WAL; UPDATE CustomerOrder SET customerNotes = 'elsewhere'", nullptr,
                         nullptr, nullptr);
            ASSERT_TRUE(QFile::copy(elsewhere + "-wal", otherLog));
            sqlite3_close(db);
        }
        const QByteArray placed = fileBytes(c.hand == Hand::copyOlderSmaller ? older : otherState);

        StoreWriteTrap::Installed trap;
        std::unique_ptr<StoreContext> store;
        ASSERT_NO_FATAL_FAILURE(openKnown(store));
        QStringList acknowledged{"Ada"};
        for (int i = 1; i <= 3; ++i) {
            addCustomer(*store, QStringLiteral("Saved %1").arg(i));
            ASSERT_TRUE(store->save());
            acknowledged.append(QStringLiteral("Saved %1").arg(i));
        }
        bool handDone = false;
        StoreWriteTrap::Installed::arm(c.target, 0, [&] {
            handDone = true;
            switch (c.hand) {
            case Hand::copyOtherState:
                copyInPlace(otherState, storePath());
                break;
            case Hand::copyOlderSmaller:
                copyInPlace(older, storePath());
                break;
            case Hand::copyLogOverLog:
                copyInPlace(otherLog, storePath() + "-wal");
                break;
            case Hand::moveOverStore:
                QFile::copy(otherState, storePath() + ".incoming");
                ::rename(QFile::encodeName(storePath() + ".incoming").constData(),
                         QFile::encodeName(storePath()).constData());
                break;
            }
        });
        QString report;
        if (c.during == During::close) {
            addCustomer(*store, "Not saved yet");
            acknowledged.append("Not saved yet");
            store->close();
            report = store->replacementReport();
        } else {
            if (c.during == During::largeSave)
                addLargeBatch(*store, "In the trapped save", 3000);
            else
                addCustomer(*store, "In the trapped save");
            acknowledged.append("In the trapped save");
            const bool saved = store->save();
            EXPECT_FALSE(saved) << "a save another program's hand came into was said to be done";
            EXPECT_TRUE(waitFor([&] { return !store->replacementReport().isEmpty(); }));
            report = store->replacementReport();
            // Refused, never written: the owner has been told the studio stops.
            addCustomer(*store, "After the report");
            EXPECT_FALSE(store->save()) << "the studio went on writing";
            store->close();
        }
        ASSERT_TRUE(handDone) << "the write the trap waits for never came";
        StoreWriteTrap::Installed::disarm();
        ASSERT_FALSE(report.isEmpty()) << "nothing was noticed";
        const bool inPlace = c.hand == Hand::copyOtherState || c.hand == Hand::copyOlderSmaller;
        if (c.hand == Hand::moveOverStore) {
            EXPECT_EQ(fileBytes(storePath()), placed) << "the studio wrote into the file moved in";
            EXPECT_TRUE(report.contains("has not written to it")) << report.toStdString();
        } else if (inPlace && c.target == StoreWriteTrap::Target::store) {
            EXPECT_TRUE(report.contains("may hold parts of both")) << report.toStdString();
        }
        store.reset();
        EXPECT_FALSE(QFileInfo::exists(LastCloseRecord::filePath(storePath()))) << "the close vouched for the file";

        auto kept = keptStore();
        ASSERT_NE(kept, nullptr) << "no kept copy";
        QStringList keptNames = customerNames(*kept);
        keptNames.removeDuplicates();
        acknowledged.sort();
        EXPECT_EQ(keptNames, acknowledged) << "a save is missing from the kept copy";
        EXPECT_TRUE(report.contains("holds every record as Thistlemarch Pro held it")) << report.toStdString();
    }
}

// After a crash the owner copies a backup over the store in place (cp and cp -p keep the
// file's number and birth time): the same state as the file before the day's saves, or
// another. The next start tells the file from the one the crashed run's log was written
// for (the note says how that run's last write left it) and opens the backup as placed,
// with the log set aside and named: never the day's saves applied to the restored file.
TEST_F(StoreOwnWrites, ABackupCopiedInPlaceAfterACrashOpensAsPlaced)
{
    const struct {
        const char* name;
        bool sameState;
        bool keepTimes;
    } cases[] = {
        {"cp of the same state", true, false},
        {"cp -p of another state", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString backup = freshStoreWithBackup();
        if (!c.sameState)
            runOnFile(backup, "DELETE FROM CustomerOrder WHERE orderNumber > 'R-5'");
        const QString ordersInBackup = textOnFile(backup, "SELECT count(*) FROM CustomerOrder");

        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure)) << failure.toStdString();
        kill(studio);
        const QByteArray log = fileBytes(storePath() + "-wal");
        ASSERT_GT(log.size(), 32) << "the day's save is in the log";
        QThread::msleep(20); // a change time of its own
        copyInPlace(backup, storePath(), c.keepTimes);
        const QByteArray asPlaced = fileBytes(storePath());

        auto store = openAt(storePath());
        EXPECT_EQ(customerNames(*store), QStringList{"Ada"}) << "the crashed run's saves were applied to the backup";
        EXPECT_EQ(QString::number(store->count<CustomerOrder>()), ordersInBackup);
        EXPECT_TRUE(store->openingCheck().full);
        const QStringList logs = setAsideLogs(storePath());
        ASSERT_EQ(logs.size(), 1);
        EXPECT_EQ(fileBytes(folderPath() + "/" + logs.front()), log) << "the day's saves are not in it";
        const QString notice = store->openingNotice();
        EXPECT_TRUE(notice.contains(logs.front())) << notice.toStdString();
        EXPECT_TRUE(notice.contains("was written by another program since Thistlemarch Pro last had it open"))
            << notice.toStdString();
        store.reset();
        EXPECT_EQ(fileBytes(storePath()), asPlaced) << "the start changed the backup";
    }
}

// A crash in the very middle of the studio's own writing of its log into the file (killed
// at its first page): the next start applies the log, with every acknowledged save, sets
// nothing aside and says nothing.
TEST_F(StoreOwnWrites, ACrashInTheStudiosOwnCheckpointKeepsEveryAcknowledgedSave)
{
    makeStoreWithOrders(storePath());
    QProcess studio;
    QString failure;
    ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::saving, HolderEnds::inOwnCheckpoint))
        << failure.toStdString();
    ASSERT_TRUE(studio.waitForFinished(60000)) << "the studio never wrote its log into the file";
    EXPECT_EQ(studio.exitStatus(), QProcess::CrashExit);
    int acknowledged = 0;
    for (const QByteArray& line : studio.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Saved "))
            acknowledged = std::max(acknowledged, line.mid(6).toInt());
    }
    ASSERT_GT(acknowledged, 0);

    auto store = openAt(storePath());
    EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
    EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
    const QStringList names = customerNames(*store);
    for (int saved = 1; saved <= acknowledged; ++saved)
        ASSERT_EQ(names.count(QStringLiteral("Saved %1").arg(saved)), 20) << "save " << saved << " was lost";
}

// The log deleted by another program while the studio has the store open (a cleanup tool,
// the owner tidying the folder): the studio writes what the log held into its file at
// once and begins a new log, without a word; a crash after that loses nothing, whether it
// saved again in between or not.
TEST_F(StoreOwnWrites, ALogDeletedWhileOpenLosesNothingToACrash)
{
    // In another program, killed afterwards.
    makeStoreWithOrders(storePath());
    {
        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::idle)) << failure.toStdString();
        const auto before = StoreFileGuard::identityOf(storePath() + "-wal");
        ASSERT_TRUE(before);
        ASSERT_TRUE(QFile::remove(storePath() + "-wal"));
        const bool newLog = waitFor([&] {
            const auto now = StoreFileGuard::identityOf(storePath() + "-wal");
            return now && !now->sameFileAs(*before);
        });
        kill(studio);
        ASSERT_TRUE(newLog) << "no new log was begun";
        auto store = openAt(storePath());
        EXPECT_EQ(customerNames(*store), (QStringList{"Ada", "Saved before the end"}));
        EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
        EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
    }
    // In this program: saves on in the new log, and its note names it.
    auto store = openAt(storePath());
    addCustomer(*store, "Before the log went");
    ASSERT_TRUE(store->save());
    QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
    ASSERT_TRUE(QFile::remove(storePath() + "-wal"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(storePath() + "-wal"); }));
    addCustomer(*store, "After the log went");
    ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_EQ(textOnFile(storePath(), "SELECT count(*) FROM Customer"), "4") << "not every save reached a file";
}

// A backup put in place while the studio sat idle, noticed, and then the studio ended by
// the desktop (SIGTERM at logout) before the owner read the message: the close is orderly,
// but the note keeps the report, and the next start tells it, once.
TEST_F(StoreOwnWrites, AReportNotReadBeforeASignalIsToldAtTheNextStart)
{
    const QString backup = freshStoreWithBackup();
    QProcess studio;
    QString failure;
    ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::idle, HolderEnds::inOrderOnSignal))
        << failure.toStdString();
    copyInPlace(backup, storePath(), true);
    ASSERT_TRUE(waitFor([&] { return fileBytes(StoreFileGuard::notePath(storePath())).contains("report="); }));
    kill(studio, SIGTERM);
    EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit) << "not an orderly end";

    auto store = openAt(storePath());
    const QStringList copies = keptCopies(storePath());
    ASSERT_EQ(copies.size(), 1);
    const QString notice = store->openingNotice();
    EXPECT_TRUE(notice.contains(copies.front())) << notice.toStdString();
    EXPECT_TRUE(notice.contains("ended before the message had been read")) << notice.toStdString();
    store->openingNoticeSeen();
    store.reset();
    EXPECT_TRUE(openAt(storePath())->openingNotice().isEmpty()) << "told again after it was read";
}

// Killed while it wrote the copy it keeps after a restore: before that copy's records were
// committed, the next start clears the partial files away; after, it gives the copy its
// name; killed once the copy had its name, while it was read back (which takes long on a
// large store), the next start names it all the same, and says it was not read back.
// Either way it says what became of the day's work, and opens the restored file as it was
// placed.
TEST_F(StoreOwnWrites, AKeepCutShortIsClearedOrNamedAtTheNextStart)
{
    enum class Left { nothing, sessionsChanges, whole };
    const struct {
        const char* name;
        HolderEnds ends;
        Left left;
        bool named; // the copy had its name when the run ended
    } cases[] = {
        {"killed before the kept copy's first commit", HolderEnds::inKeepBeforeCommit, Left::nothing, false},
        {"killed after the session's changes were committed to it", HolderEnds::inKeepBetweenSaves,
         Left::sessionsChanges, false},
        {"killed after the kept copy's commit", HolderEnds::inKeepAfterCommit, Left::whole, false},
        {"killed as the kept copy is read back", HolderEnds::inKeepReadBack, Left::whole, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString backup = freshStoreWithBackup();
        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::idle, c.ends)) << failure.toStdString();
        copyInPlace(backup, storePath(), true);
        ASSERT_TRUE(studio.waitForFinished(60000));
        EXPECT_EQ(studio.exitStatus(), QProcess::CrashExit);
        if (c.named)
            ASSERT_EQ(keptCopies(storePath()).size(), 1) << "the kept copy had no name yet";
        else
            ASSERT_FALSE(QDir(folderPath()).entryList({"*.part*"}, QDir::Files).isEmpty()) << "the keep was not under way";

        auto store = openAt(storePath());
        EXPECT_EQ(customerNames(*store), QStringList{"Ada"});
        EXPECT_TRUE(QDir(folderPath()).entryList({"*.part*"}, QDir::Files).isEmpty()) << "partial files were left";
        const QString notice = store->openingNotice();
        const QStringList copies = keptCopies(storePath());
        if (c.left == Left::whole) {
            ASSERT_EQ(copies.size(), 1);
            EXPECT_TRUE(notice.contains(copies.front())) << notice.toStdString();
            EXPECT_TRUE(notice.contains("check it before you rely on it")) << "not said to be unchecked: "
                                                                          << notice.toStdString();
            EXPECT_EQ(customerNames(*keptStore()), (QStringList{"Ada", "Saved before the end"}));
            // A store as the studio makes them: the same tables and indexes, its unique
            // fields kept unique.
            EXPECT_EQ(layoutOf(folderPath() + "/" + copies.front()).toStdString(), layoutOf(storePath()).toStdString());
            EXPECT_TRUE(refusesASecondCustomerOfAnId(folderPath() + "/" + copies.front()));
        } else if (c.left == Left::sessionsChanges) {
            // The save acknowledged in that session is in a copy the start names.
            ASSERT_EQ(copies.size(), 1);
            EXPECT_TRUE(notice.contains(copies.front())) << notice.toStdString();
            EXPECT_TRUE(notice.contains("it holds every change saved in that session")) << notice.toStdString();
            EXPECT_FALSE(QFileInfo::exists(folderPath() + "/" + copies.front() + "-journal"));
            EXPECT_EQ(textOnFile(folderPath() + "/" + copies.front(), "SELECT group_concat(name) FROM Customer"),
                      "Saved before the end");
            // Cut short, still a store as the studio makes them, which takes no second
            // record of an id.
            EXPECT_EQ(layoutOf(folderPath() + "/" + copies.front()).toStdString(), layoutOf(storePath()).toStdString());
            EXPECT_TRUE(refusesASecondCustomerOfAnId(folderPath() + "/" + copies.front()));
        } else {
            EXPECT_TRUE(notice.contains("The file now in place is left as it was put there.")) << notice.toStdString();
            EXPECT_TRUE(copies.isEmpty());
            EXPECT_TRUE(notice.contains("not complete and has been removed")) << notice.toStdString();
        }
        // The day's log went aside before the keep; what it holds is said as it is.
        const QStringList logs = setAsideLogs(storePath());
        ASSERT_EQ(logs.size(), 1);
        EXPECT_TRUE(notice.contains(logs.front())) << notice.toStdString();
        EXPECT_TRUE(notice.contains("only the changes saved since Thistlemarch Pro last wrote that log into that file"))
            << notice.toStdString();
        store->openingNoticeSeen();
        store.reset();
        EXPECT_TRUE(openAt(storePath())->openingNotice().isEmpty()) << "told again once read";
    }
}

// A run ended between the steps that give a whole kept copy its name: the copy renamed
// before the note said so, or its log renamed before the copy. The next start names the
// copy with its log, and never takes it for a partial one to clear away.
TEST_F(StoreOwnWrites, AKeptCopyEndedBetweenItsNamingStepsIsNamedNeverRemoved)
{
    const struct {
        const char* name;
        bool copyNamed; // else only its log has its name
    } cases[] = {
        {"the copy renamed, the note not written yet", true},
        {"its log renamed, the copy not yet", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStoreWithBackup();
        const QString kept = StoreContext::keptCopyPath(storePath(), QDateTime::currentDateTime());
        const QByteArray copy = fileBytes(storePath());
        writeFile(c.copyNamed ? kept : StoreFileGuard::partialKeptPath(kept), copy);
        if (!c.copyNamed)
            writeFile(kept + "-wal", "the copy's log");
        StoreFileNote::Note note;
        note.keeping = kept;
        note.keepWhole = true;
        ASSERT_FALSE(StoreFileNote::write(storePath(), note).has_value());

        auto store = openAt(storePath());
        EXPECT_EQ(fileBytes(kept), copy) << "the whole copy is not at its name";
        EXPECT_EQ(fileBytes(kept + "-wal"), c.copyNamed ? QByteArray() : QByteArray("the copy's log"));
        EXPECT_TRUE(QDir(folderPath()).entryList({"*.part*"}, QDir::Files).isEmpty()) << "partial files were left";
        const QString notice = store->openingNotice();
        EXPECT_TRUE(notice.contains(kept)) << notice.toStdString();
        EXPECT_TRUE(notice.contains("check it before you rely on it")) << notice.toStdString();
        EXPECT_FALSE(notice.contains("removed")) << notice.toStdString();
    }
}

// A start that must check the file whole tells the owner what the last run left to tell
// (a report its owner never read) or what it did itself (the log of a crash set aside,
// since a backup was moved over the store before the crash). Read during the check, that
// stays read though the owner quits before the check ends, or the studio is killed then;
// not read, it is told again at the next start, a log set aside included. Either way
// nothing is written to the store before its check has passed.
TEST_F(StoreOwnWrites, ANoticeReadDuringTheCheckStaysReadOneNotReadIsToldAgain)
{
    const struct {
        const char* name;
        bool reportLeft; // else the log is set aside at the start
        bool read;
        bool killed;     // else quit in order
    } cases[] = {
        {"a report the last run left, read during the check", true, true, false},
        {"a report the last run left, not read", true, false, false},
        {"a log set aside at the start, read during the check", false, true, false},
        {"a log set aside at the start, not read", false, false, false},
        {"a report the last run left, read during the check, then killed", true, true, true},
        {"a report the last run left, not read, killed during the check", true, false, true},
        {"a log set aside at the start, read during the check, then killed", false, true, true},
        {"a log set aside at the start, not read, killed during the check", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString backup = freshStoreWithBackup();
        QProcess studio;
        QString failure;
        if (c.reportLeft) {
            ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::idle, HolderEnds::inOrderOnSignal))
                << failure.toStdString();
            copyInPlace(backup, storePath(), true);
            ASSERT_TRUE(waitFor([&] { return fileBytes(StoreFileGuard::notePath(storePath())).contains("report="); }));
            kill(studio, SIGTERM);
        } else {
            ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure)) << failure.toStdString();
            const QString placed = scratch("placed.store");
            QFile::remove(placed);
            ASSERT_TRUE(QFile::copy(backup, placed));
            ASSERT_EQ(::rename(QFile::encodeName(placed).constData(), QFile::encodeName(storePath()).constData()), 0);
            kill(studio);
        }
        const QString asPlaced = storeFileDigests(storePath()).front();
        // What the start must tell of: the kept copy the report names, or the log it sets aside.
        const auto named = [&] {
            return c.reportLeft ? keptCopies(storePath()).value(0) : setAsideLogs(storePath()).value(0);
        };
        QString told;
        if (c.killed) {
            QProcess checking;
            ASSERT_TRUE(startStoreHolder(checking, storePath(), &failure,
                                         c.read ? HolderWaits::checkingNoticeRead : HolderWaits::checking))
                << failure.toStdString();
            kill(checking);
        } else {
            auto checking = StoreContext::open(StoreContext::takeLock(storePath()), WendlebrookSchema::models(),
                                               StoreContext::Loading::onFirstUse, StoreContext::FullCheck::inBackground);
            ASSERT_TRUE(checking->isChecking());
            told = checking->openingNotice();
            EXPECT_TRUE(told.contains(named())) << told.toStdString();
            if (c.read)
                checking->openingNoticeSeen();
        } // quit before the check ends
        EXPECT_EQ(storeFileDigests(storePath()), (QStringList{asPlaced, "absent", "absent"}));

        auto next = openAt(storePath());
        if (c.read) {
            EXPECT_TRUE(next->openingNotice().isEmpty()) << "told again once read: " << next->openingNotice().toStdString();
        } else {
            ASSERT_FALSE(named().isEmpty());
            EXPECT_TRUE(next->openingNotice().contains(named())) << "not told again: " << next->openingNotice().toStdString();
            if (!c.killed) {
                EXPECT_EQ(next->openingNotice(), told);
            }
        }
    }
}

namespace {

// More files made in the store's folder than the kernel's queue of reports holds: the
// reports that follow are lost until the queue is read.
void floodTheKernelsReports(const QString& folder)
{
    QFile limit("/proc/sys/fs/inotify/max_queued_events");
    const int queue = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 16384;
    for (int i = 0; i < queue + 100; ++i) {
        const QString name = folder + QStringLiteral("/many-%1").arg(i);
        std::fclose(std::fopen(QFile::encodeName(name).constData(), "w"));
    }
}

} // namespace

// More reports than the kernel's queue holds come in while the studio is not reading them
// (a folder with many files being made beside the store): they are lost, and the studio
// then looks at the file and its log. Nothing touched the store: nothing is reported, and
// saving goes on.
TEST_F(StoreOwnWrites, ReportsLostByTheKernelMakeTheStudioLookNotReport)
{
    makeStoreWithOrders(storePath());
    auto store = openAt(storePath());
    addCustomer(*store, "Today");
    ASSERT_TRUE(store->save());
    QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
    floodTheKernelsReports(folderPath());
    EXPECT_TRUE(store->fileIsOwn());
    addCustomer(*store, "After the flood");
    EXPECT_TRUE(store->save()) << store->lastSaveError().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_TRUE(store->replacementReport().isEmpty()) << store->replacementReport().toStdString();
    store.reset();
    EXPECT_TRUE(keptCopies(storePath()).isEmpty());
    EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
}

namespace {

// Another program that opens a file for writing and closes it without writing a byte (as
// the sqlite3 shell, a database browser or touch -a do), from a process of its own.
void openForWritingAndClose(const QString& path)
{
    ASSERT_EQ(QProcess::execute("dd", {"if=/dev/null", "of=" + path, "conv=notrunc", "status=none"}), 0);
}

// The pages of the store that its log holds no frame for, by their numbers.
QList<qint64> pagesNotInLog(const QString& storePath)
{
    const QByteArray log = fileBytes(storePath + "-wal");
    const QByteArray store = fileBytes(storePath);
    if (log.size() < 32)
        return {};
    const auto be32 = [](const char* p) {
        return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8)
            | quint32(quint8(p[3]));
    };
    const qint64 pageSize = be32(log.constData() + 8);
    QSet<qint64> logged;
    for (qint64 at = 32; at + 24 + pageSize <= log.size(); at += 24 + pageSize)
        logged.insert(be32(log.constData() + at));
    QList<qint64> pages;
    for (qint64 page = 2; page <= store.size() / pageSize; ++page) {
        if (!logged.contains(page))
            pages.append(page);
    }
    return pages;
}

// One page of the store written in place by another program (as dd conv=notrunc or
// rsync --inplace do), its bytes other than they were.
void writeOnePageInPlace(const QString& storePath, const QString& scratch)
{
    const QList<qint64> pages = pagesNotInLog(storePath);
    ASSERT_FALSE(pages.isEmpty()) << "every page of the file is in the log";
    const QByteArray store = fileBytes(storePath);
    const qint64 pageSize = 4096;
    QByteArray page = store.mid((pages.last() - 1) * pageSize, pageSize);
    for (int i = 1000; i < 1064; ++i)
        page[i] = char(page[i] ^ 0x5a);
    writeFile(scratch, page);
    ASSERT_EQ(QProcess::execute("dd", {"if=" + scratch, "of=" + storePath, "bs=4096",
                                       "seek=" + QString::number(pages.last() - 1), "conv=notrunc", "status=none"}),
              0);
}

} // namespace

// Bytes no report told of (the kernel's reports lost to a flood, a page then written in
// place with the file's modification time set back as it was): the save that follows
// writes its log without waiting for the file's bytes to be read, and the comparison that
// the lost reports call for finds the other hand as soon as it has read them: the owner is
// told, and the kept copy holds that save. Where the studio had written its log into the
// file since the file's bytes were last found its own, its pages and the other program's
// may both be in the file, and the owner is told so, not that the file in place is kept as
// it was put there.
TEST_F(StoreOwnWrites, AComparisonDoesNotHoldTheSaveAndItsVerdictIsActedOn)
{
    const struct {
        const char* name;
        bool writtenIntoTheFile;
    } cases[] = {
        {"the file as its bytes were last compared", false},
        {"the studio's log written into the file since", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        std::unique_ptr<StoreContext> store;
        ASSERT_NO_FATAL_FAILURE(openKnown(store));
        if (c.writtenIntoTheFile)
            addLargeBatch(*store, "Before", 3000);
        else
            addCustomer(*store, "Before");
        ASSERT_TRUE(store->save());
        QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
        floodTheKernelsReports(folderPath());
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(storePath()).constData(), &before), 0);
        ASSERT_NO_FATAL_FAILURE(writeOnePageInPlace(storePath(), scratch("page")));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(storePath()).constData(), times, 0), 0);

        addCustomer(*store, "Saved as the file was read");
        EXPECT_TRUE(store->save()) << store->lastSaveError().toStdString();
        EXPECT_TRUE(store->replacementReport().isEmpty()) << "the save waited for the comparison";
        ASSERT_TRUE(waitFor([&] { return replaced.count() == 1; })) << "the other hand was not found";
        const QString report = store->replacementReport();
        EXPECT_EQ(report.contains("may hold parts of both"), c.writtenIntoTheFile) << report.toStdString();
        EXPECT_EQ(report.contains("kept exactly as it is"), !c.writtenIntoTheFile) << report.toStdString();
        store.reset();
        auto kept = keptStore();
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(customerNames(*kept).contains("Saved as the file was read"));
    }
}

// Bytes the studio could not compare with what its own writes left find nothing, and prove
// nothing either: the close then does not vouch for the file (no last-close record), and
// the next start checks it whole. Pages it had not learned yet when a program that only
// reads closed the file (learned only then, from the file as that program left it), or a
// log it could not read to learn what a crashed run left in it (the system out of
// descriptors as the reading began). The same runs without the fault are vouched for.
TEST_F(StoreOwnWrites, BytesThatCouldNotBeComparedKeepTheCloseFromVouching)
{
    enum class Fault { none, closedBeforeLearned, logNotLearned };
    const struct {
        const char* name;
        Fault fault;
        bool crashedRunFirst;
    } cases[] = {
        {"the store closed by a reader before its bytes were learned", Fault::closedBeforeLearned, false},
        {"the same, learned first", Fault::none, false},
        {"the log of a crashed run not read for its bytes", Fault::logNotLearned, true},
        {"the same, read", Fault::none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        if (c.crashedRunFirst) {
            // Its saves left in the log, which the next run takes as its own.
            QProcess studio;
            QString failure;
            ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure)) << failure.toStdString();
            kill(studio);
            ASSERT_GT(QFileInfo(storePath() + "-wal").size(), 32);
        }
        auto store = openAt(storePath());
        QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
        if (c.fault == Fault::closedBeforeLearned) {
            openForWritingAndClose(storePath());
            QCoreApplication::processEvents();
        } else if (c.fault == Fault::logNotLearned) {
            // No descriptor left as the reading begins: the file is read through the one the
            // store holds, the log cannot be opened.
            rlimit limit {};
            ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
            const int lowestFree = ::dup(0);
            ASSERT_GE(lowestFree, 0);
            ::close(lowestFree);
            rlimit none = limit;
            none.rlim_cur = rlim_t(lowestFree);
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
            store->startReadingInBackground();
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
            QTest::qWait(200);
            openForWritingAndClose(storePath() + "-wal");
            EXPECT_TRUE(store->fileIsOwn());
        } else {
            store->startReadingInBackground();
            ASSERT_TRUE(waitFor([&] { return store->fileContentKnown(); }));
            openForWritingAndClose(storePath());
            if (c.crashedRunFirst)
                openForWritingAndClose(storePath() + "-wal");
            EXPECT_TRUE(store->fileIsOwn());
        }
        addCustomer(*store, "Today");
        ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
        store->close();
        EXPECT_EQ(replaced.count(), 0);
        EXPECT_TRUE(store->replacementReport().isEmpty()) << store->replacementReport().toStdString();
        store.reset();
        EXPECT_EQ(QFileInfo::exists(LastCloseRecord::filePath(storePath())), c.fault == Fault::none)
            << (c.fault == Fault::none ? "the close did not vouch" : "the close vouched for bytes it could not compare");
        EXPECT_TRUE(keptCopies(storePath()).isEmpty());
        EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
    }
}

// A program that opens the store between every two saves (the sqlite3 shell does, only to
// read it) sets a comparison of the file's bytes going at each save. The studio still
// writes its log into the file often enough: over thirty saves the log grows no larger
// than twice what it reaches without that program.
TEST_F(StoreOwnWrites, TheLogStaysBoundedBesideAProgramThatOpensTheStoreBetweenSaves)
{
    qint64 largest[2] = {0, 0};
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "with the program" : "without it");
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        std::unique_ptr<StoreContext> store;
        ASSERT_NO_FATAL_FAILURE(openKnown(store));
        QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
        for (int save = 1; save <= 30; ++save) {
            addLargeBatch(*store, QStringLiteral("Save %1").arg(save), 300);
            ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
            largest[reader] = std::max(largest[reader], QFileInfo(storePath() + "-wal").size());
            if (reader)
                openForWritingAndClose(storePath());
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(replaced.count(), 0);
        store.reset();
        EXPECT_TRUE(keptCopies(storePath()).isEmpty());
    }
    EXPECT_LE(largest[1], 2 * largest[0]) << "the log reached " << largest[1] << " bytes beside the program, "
                                          << largest[0] << " without it";
}

namespace {

// Holds every comparison of the file's bytes (on its own thread, before it reads) until the
// window waits for a verdict or the test lets go: whether and when the window waited shows.
class HeldComparisons {
public:
    explicit HeldComparisons(std::function<void()> atWait = {})
        : m_atWait(std::move(atWait))
    {
        StoreFileGuard::setComparisonHooks({.comparing = [gate = m_gate] { gate.wait_for(std::chrono::minutes(2)); },
                                            .verdictAwaited = [this] {
                                                if (++m_waits == 1 && m_atWait)
                                                    m_atWait();
                                                release();
                                            }});
    }
    ~HeldComparisons()
    {
        release();
        StoreFileGuard::setComparisonHooks({});
    }
    HeldComparisons(const HeldComparisons&) = delete;
    HeldComparisons& operator=(const HeldComparisons&) = delete;

    void release()
    {
        if (!m_released) {
            m_released = true;
            m_letGo.set_value();
        }
    }
    int waits() const { return m_waits; }

private:
    std::function<void()> m_atWait;
    std::promise<void> m_letGo;
    std::shared_future<void> m_gate = m_letGo.get_future().share();
    bool m_released = false;
    int m_waits = 0;
};

} // namespace

// A checkpoint due while the file's bytes are compared (a program that only reads the
// store closed it just before the save) does not hold the window: the save returns with
// the comparison still under way, and the log is written into the file once the verdict
// has come, with no further save.
TEST_F(StoreOwnWrites, ACheckpointDueDuringAComparisonRunsOnceItsVerdictHasCome)
{
    makeStoreWithOrders(storePath());
    std::unique_ptr<StoreContext> store;
    ASSERT_NO_FATAL_FAILURE(openKnown(store));
    QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
    HeldComparisons held;
    openForWritingAndClose(storePath());
    addLargeBatch(*store, "Saved as the file was compared", 1300);
    const qint64 fileBefore = QFileInfo(storePath()).size();
    ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
    EXPECT_EQ(held.waits(), 0) << "the save waited for the comparison";
    EXPECT_EQ(QFileInfo(storePath()).size(), fileBefore) << "the log was written into the file before the verdict";
    held.release();
    EXPECT_TRUE(waitFor([&] { return QFileInfo(storePath()).size() > fileBefore; }))
        << "the log was not written into the file once the verdict had come";
    EXPECT_EQ(held.waits(), 0);
    EXPECT_EQ(replaced.count(), 0);
    store.reset();
    EXPECT_TRUE(customerNames(*openAt(storePath())).contains("Saved as the file was compared"));
}

// A checkpoint comes due with a save, and only the look the checkpoint itself takes finds
// that a program opened the store for writing and closed it (a reader, during the save's
// last write of its log): the comparison that look begins puts the checkpoint off as well.
// The window never waits for its verdict; the log is written into the file once it has come.
TEST_F(StoreOwnWrites, ACheckpointIsPutOffByAComparisonItsOwnLookBegan)
{
    makeStoreWithOrders(storePath());
    std::unique_ptr<StoreContext> store;
    ASSERT_NO_FATAL_FAILURE(openKnown(store));
    QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
    const QByteArray header = fileBytes(storePath()).left(100);
    const qint64 pageSize = (qint64(quint8(header[16])) << 8) | quint8(header[17]);
    const auto frames = [&] { return std::max<qint64>(0, (QFileInfo(storePath() + "-wal").size() - 32) / (pageSize + 24)); };
    constexpr qint64 checkpointAt = 1000;
    while (frames() < checkpointAt - 80) {
        addLargeBatch(*store, "Filler", 40);
        ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
    }
    ASSERT_LT(frames(), checkpointAt) << "a checkpoint came due before the test was ready";
    Customer* ada = nullptr;
    for (Customer* customer : store->fetch<Customer>())
        ada = customer->name() == "Ada" ? customer : ada;
    ASSERT_NE(ada, nullptr);
    // One change of Ada's notes, its writes to the log counted.
    StoreWriteTrap::Installed trap;
    int note = 0;
    int logWrites = 0;
    const auto changeAdasNotes = [&] {
        ada->setNotes(QStringLiteral("Note %1").arg(++note, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
    };
    StoreWriteTrap::Installed::arm(
        [&](const char*, int flags) {
            logWrites += (flags & SQLITE_OPEN_WAL) != 0;
            return false;
        },
        0, [] {});
    const qint64 framesBefore = frames();
    changeAdasNotes();
    StoreWriteTrap::Installed::disarm();
    const qint64 framesEach = frames() - framesBefore;
    ASSERT_GT(framesEach, 0);
    ASSERT_GT(logWrites, 0);
    while (frames() + framesEach < checkpointAt)
        changeAdasNotes();
    HeldComparisons held;
    StoreWriteTrap::Installed::armAfter(StoreWriteTrap::Target::log, logWrites - 1,
                                        [&] { openForWritingAndClose(storePath()); });
    const qint64 fileBefore = QFileInfo(storePath()).size();
    changeAdasNotes();
    ASSERT_TRUE(StoreWriteTrap::Installed::fired()) << "the save's last write to its log never came";
    ASSERT_GE(frames(), checkpointAt) << "no checkpoint came due";
    EXPECT_EQ(held.waits(), 0) << "the checkpoint waited for the comparison its look began";
    EXPECT_EQ(QFileInfo(storePath()).size(), fileBefore) << "the log was written into the file before the verdict";
    held.release();
    EXPECT_TRUE(waitFor([&] { return QFileInfo(storePath()).size() > fileBefore; }))
        << "the log was not written into the file once the verdict had come";
    EXPECT_EQ(replaced.count(), 0);
}

// A copy of the day's work written from the records the studio holds (the file's pages are
// another program's: a backup copied over it in place) is a store as the studio makes it:
// every index of the studio's stores, each unique field kept unique by one unique index, no
// index missing and none twice, so it refuses a second record of an id.
TEST_F(StoreOwnWrites, AKeptCopyHasTheIndexesOfAStoreTheStudioMakes)
{
    // Every index of every table: its table, whether it is unique and its columns, however
    // it is declared and named, each one counted.
    const auto indexesOf = [](const QString& path) {
        return textOnFile(path, "SELECT group_concat(line, char(10)) FROM (SELECT m.name || CASE i.\"unique\" WHEN 1 "
                                "THEN ' unique(' ELSE ' (' END || (SELECT group_concat(name) FROM "
                                "pragma_index_info(i.name)) || ')' AS line FROM sqlite_master m, "
                                "pragma_index_list(m.name) i WHERE m.type = 'table' ORDER BY line)");
    };
    const QString backup = freshStoreWithBackup();
    const QString asMade = indexesOf(storePath());
    ASSERT_TRUE(asMade.contains("Customer unique(id)")) << asMade.toStdString();
    auto store = openAt(storePath());
    addCustomer(*store, "Saved before the restore");
    ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
    copyInPlace(backup, storePath());
    EXPECT_FALSE(store->fileIsOwn());
    const QStringList copies = keptCopies(storePath());
    ASSERT_EQ(copies.size(), 1) << store->replacementReport().toStdString();
    const QString kept = folderPath() + "/" + copies.front();
    EXPECT_EQ(indexesOf(kept).toStdString(), asMade.toStdString());
    EXPECT_EQ(textOnFile(kept, "SELECT count(*) FROM Customer"), "2");
    EXPECT_TRUE(refusesASecondCustomerOfAnId(kept));
}

// While a comparison stays under way, checkpoints are left to its verdict only until the
// log holds twice a checkpoint's worth: the window waits for nothing before the log has
// grown well past its size without the comparison, and it never grows past two and a half
// times that size.
TEST_F(StoreOwnWrites, TheLogGrowsBesideAComparisonOnlyToItsBound)
{
    const auto logSize = [&] { return QFileInfo(storePath() + "-wal").size(); };
    // Once the store's own reading has ended: saves of a hundred customers each (some
    // hundred pages), the event loop running between them, until `enough` (`most` at most);
    // the largest the log became.
    const auto saveUntil = [&](StoreContext& store, int most, const std::function<bool()>& enough) {
        EXPECT_TRUE(waitFor([&] { return store.isFullyLoaded(); }));
        qint64 largest = 0;
        for (int save = 1; save <= most && !enough(); ++save) {
            addLargeBatch(store, QStringLiteral("Save %1").arg(save), 100);
            EXPECT_TRUE(store.save()) << store.lastSaveError().toStdString();
            largest = std::max(largest, logSize());
            QCoreApplication::processEvents();
        }
        return largest;
    };
    qint64 alone = 0;
    {
        makeStoreWithOrders(storePath());
        std::unique_ptr<StoreContext> store;
        ASSERT_NO_FATAL_FAILURE(openKnown(store));
        alone = saveUntil(*store, 30, [] { return false; });
    }
    ASSERT_GT(alone, 0);

    QDir(folderPath()).removeRecursively();
    makeStoreWithOrders(storePath());
    std::unique_ptr<StoreContext> store;
    ASSERT_NO_FATAL_FAILURE(openKnown(store));
    QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
    qint64 atWait = 0;
    HeldComparisons held([&] { atWait = logSize(); });
    openForWritingAndClose(storePath());
    const qint64 largest = saveUntil(*store, 80, [&] { return held.waits() > 0 || logSize() > 3 * alone; });
    EXPECT_EQ(held.waits(), 1) << "the log reached " << logSize() << " bytes beside the comparison, " << alone
                               << " without it";
    EXPECT_GE(atWait, alone * 3 / 2) << "the window waited for the comparison with the log at " << atWait
                                     << " bytes, " << alone << " without it";
    EXPECT_LE(largest, alone * 5 / 2) << "the log reached " << largest << " bytes, " << alone << " without it";
    EXPECT_EQ(replaced.count(), 0);
}

// A program that only reads the store (it opens the file or its log for writing and
// closes it without writing) while the studio writes its log, writes its log into the
// file during a large save, or during the close: the bytes are the studio's own, so
// nothing is reported or set aside, every acknowledged save is in the store, which is
// whole, and the close vouches for it.
TEST_F(StoreOwnWrites, AReaderClosingInsideAStudioWriteIsNoAlarm)
{
    enum class During { save, largeSave, close };
    const struct {
        const char* name;
        During during;
        StoreWriteTrap::Target target;
        QString opened; // the file the reader opens: "" the store, "-wal" its log
        bool touch;     // touch -a rather than dd
    } cases[] = {
        {"the log opened while a save writes it", During::save, StoreWriteTrap::Target::log, "-wal", false},
        {"the store opened while a save writes its log", During::save, StoreWriteTrap::Target::log, "", false},
        {"the store opened while a large save writes the log into it", During::largeSave,
         StoreWriteTrap::Target::store, "", false},
        {"the log touched while a large save writes it into the store", During::largeSave,
         StoreWriteTrap::Target::store, "-wal", true},
        {"the store opened during the close's checkpoint", During::close, StoreWriteTrap::Target::store, "", false},
        {"the store touched during the close's checkpoint", During::close, StoreWriteTrap::Target::store, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        StoreWriteTrap::Installed trap;
        std::unique_ptr<StoreContext> store;
        ASSERT_NO_FATAL_FAILURE(openKnown(store));
        QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
        addLargeBatch(*store, "Before", 10);
        ASSERT_TRUE(store->save());
        const QString opened = storePath() + c.opened;
        StoreWriteTrap::Installed::arm(c.target, 0, [&] {
            if (c.touch)
                QProcess::execute("touch", {"-a", opened});
            else
                openForWritingAndClose(opened);
        });
        if (c.during == During::largeSave)
            addLargeBatch(*store, "Trapped", 3000);
        else
            addCustomer(*store, "Trapped");
        ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
        if (c.during != During::close) {
            addCustomer(*store, "After");
            EXPECT_TRUE(store->save()) << store->lastSaveError().toStdString();
        }
        store->close();
        EXPECT_TRUE(StoreWriteTrap::Installed::fired()) << "the write the trap waits for never came";
        QCoreApplication::processEvents();
        EXPECT_EQ(replaced.count(), 0);
        EXPECT_TRUE(store->replacementReport().isEmpty()) << store->replacementReport().toStdString();
        store.reset();
        EXPECT_TRUE(QFileInfo::exists(LastCloseRecord::filePath(storePath()))) << "the close did not vouch";
        EXPECT_TRUE(keptCopies(storePath()).isEmpty());
        EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
        EXPECT_EQ(textOnFile(storePath(), "PRAGMA integrity_check"), "ok");
        store = openAt(storePath());
        const QStringList names = customerNames(*store);
        EXPECT_EQ(names.count("Before"), 10);
        EXPECT_EQ(names.count("Trapped"), c.during == During::largeSave ? 3000 : 1);
        EXPECT_EQ(names.count("After"), c.during == During::close ? 0 : 1);
    }
}

// Another program reads the store (as SQLite's own backup does) and holds a read begun
// before the last save while the studio closes, in a short session whose file was never
// read whole and in one whose file was: the close waits for it, writes every save into
// the file itself, and leaves that program nothing of the log to write in at its own
// close. No report, nothing set aside, and the file stays as the studio left it.
TEST_F(StoreOwnWrites, AReaderHoldingAReadAtTheCloseIsWaitedForNotLeftTheLog)
{
    for (const bool contentLearned : {false, true}) {
        SCOPED_TRACE(contentLearned ? "the file read whole before" : "a short session");
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        auto store = openAt(storePath());
        if (contentLearned) {
            store->startReadingInBackground();
            ASSERT_TRUE(waitFor([&] { return store->fileContentKnown(); }));
        }
        QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
        addCustomer(*store, "Before the read");
        ASSERT_TRUE(store->save());
        QProcess reader;
        ASSERT_TRUE(startStoreReader(reader, storePath(), 1500));
        addCustomer(*store, "Saved while it reads");
        ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
        store->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(replaced.count(), 0);
        EXPECT_TRUE(store->replacementReport().isEmpty()) << store->replacementReport().toStdString();
        store.reset();
        const QFileInfo log(storePath() + "-wal");
        EXPECT_TRUE(!log.exists() || log.size() == 0) << "the close left " << log.size() << " bytes of its log";
        struct stat closed {};
        ASSERT_EQ(::stat(QFile::encodeName(storePath()).constData(), &closed), 0);

        if (reader.state() != QProcess::NotRunning) {
            ASSERT_TRUE(reader.waitForFinished(60000));
        }
        EXPECT_EQ(reader.exitCode(), 0);
        struct stat afterReader {};
        ASSERT_EQ(::stat(QFile::encodeName(storePath()).constData(), &afterReader), 0);
        EXPECT_EQ(afterReader.st_size, closed.st_size);
        EXPECT_TRUE(afterReader.st_mtim.tv_sec == closed.st_mtim.tv_sec
                    && afterReader.st_mtim.tv_nsec == closed.st_mtim.tv_nsec)
            << "the reader wrote into the file";
        EXPECT_TRUE(keptCopies(storePath()).isEmpty());
        EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
        EXPECT_EQ(textOnFile(storePath(), "PRAGMA integrity_check"), "ok");
        store = openAt(storePath());
        const QStringList names = customerNames(*store);
        EXPECT_EQ(names.count("Before the read"), 1);
        EXPECT_EQ(names.count("Saved while it reads"), 1);
    }
}

// Another program writes into the store inside one of the studio's own writes of its log
// into the file, and closes the file after it: one page written in place, whose report
// passes for the studio's own but whose bytes do not; or a backup of the very bytes the
// file held, copied in whole just before the studio's write landed, which leaves the
// bytes as the studio's write would but is a report of its own. The studio finds it,
// writes nothing more, says the file may hold parts of both, keeps every save, and the
// close does not vouch for the file.
TEST_F(StoreOwnWrites, AnotherHandInsideAStudioWriteIsFound)
{
    for (const bool sameBytes : {false, true})
    for (const bool atClose : {false, true}) {
        SCOPED_TRACE(sameBytes ? "a backup of the same bytes" : "one page written in place");
        SCOPED_TRACE(atClose ? "during the close's checkpoint" : "during a large save's checkpoint");
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        StoreWriteTrap::Installed trap;
        std::unique_ptr<StoreContext> store;
        ASSERT_NO_FATAL_FAILURE(openKnown(store));
        addLargeBatch(*store, "Saved", 40);
        ASSERT_TRUE(store->save());
        const QString backup = scratch("same.store");
        QFile::remove(backup);
        ASSERT_EQ(QProcess::execute("cp", {"-p", storePath(), backup}), 0);
        StoreWriteTrap::Installed::arm(StoreWriteTrap::Target::store, 0, [&] {
            if (sameBytes)
                QProcess::execute("cp", {backup, storePath()});
            else
                writeOnePageInPlace(storePath(), scratch("page"));
        });
        QString report;
        if (atClose) {
            store->close();
            report = store->replacementReport();
        } else {
            addLargeBatch(*store, "Trapped", 3000);
            EXPECT_FALSE(store->save());
            EXPECT_TRUE(waitFor([&] { return !store->replacementReport().isEmpty(); }));
            report = store->replacementReport();
            store->close();
        }
        ASSERT_TRUE(StoreWriteTrap::Installed::fired());
        ASSERT_FALSE(report.isEmpty()) << "the other hand was not found";
        EXPECT_TRUE(report.contains("may hold parts of both")) << report.toStdString();
        EXPECT_TRUE(report.contains("put the backup in place again")) << report.toStdString();
        EXPECT_TRUE(report.contains("holds every record as Thistlemarch Pro held it")) << report.toStdString();
        store.reset();
        EXPECT_FALSE(QFileInfo::exists(LastCloseRecord::filePath(storePath()))) << "the close vouched for the file";
        auto kept = keptStore();
        ASSERT_NE(kept, nullptr);
        const QStringList names = customerNames(*kept);
        EXPECT_EQ(names.count("Saved"), 40);
        if (!atClose) {
            EXPECT_EQ(names.count("Trapped"), 3000);
        }
    }
}

namespace {

// What another program may do to the store file while the studio is not running: what
// writes no byte of it, or leaves its very bytes with an older time (`keepsBytes`), and
// what writes it (a copy of the same bytes, another state of the same size with its time
// set back).
struct FileChange {
    const char* name;
    std::function<bool(const QString& store, const QString& scratch)> make;
    bool keepsBytes;
};

std::vector<FileChange> changesBetweenRuns()
{
    const auto setTimeBack = [](const QString& path) {
        const timespec lastYear[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), lastYear, 0) == 0;
    };
    const auto copyBack = [](const QString& s, const QString& x, bool keepTimes) {
        return QProcess::execute("cp", {"-p", s, x}) == 0
            && QProcess::execute("cp", keepTimes ? QStringList{"-p", x, s} : QStringList{x, s}) == 0;
    };
    return {
        {"chmod", [](const QString& s, const QString&) { return ::chmod(QFile::encodeName(s).constData(), 0640) == 0; },
         true},
        {"a hard link",
         [](const QString& s, const QString& x) {
             return ::link(QFile::encodeName(s).constData(), QFile::encodeName(x).constData()) == 0;
         },
         true},
        {"an extended attribute",
         [](const QString& s, const QString&) {
             return ::setxattr(QFile::encodeName(s).constData(), "user.indexed", "1", 1, 0) == 0;
         },
         true},
        {"touch -a", [](const QString& s, const QString&) { return QProcess::execute("touch", {"-a", s}) == 0; }, true},
        {"cp -p of the same bytes", [=](const QString& s, const QString& x) { return copyBack(s, x, true); }, true},
        {"its time set back, the same bytes", [=](const QString& s, const QString&) { return setTimeBack(s); }, true},
        {"cp of the same bytes", [=](const QString& s, const QString& x) { return copyBack(s, x, false); }, false},
        {"cp -p of another state of the same size, its time set back",
         [=](const QString& s, const QString& x) {
             if (QProcess::execute("cp", {s, x}) != 0)
                 return false;
             runOnFile(x, "UPDATE CustomerOrder SET customerNotes = 'another state'");
             return QFileInfo(x).size() == QFileInfo(s).size() && setTimeBack(x)
                 && QProcess::execute("cp", {"-p", x, s}) == 0;
         },
         false},
    };
}

} // namespace

// After a crash, what changes only the file's metadata, or leaves its very bytes with an
// older time (a power cut, a copy with its times kept), leaves the log the studio's own:
// every acknowledged save is there and nothing is said. A file written since (a copy,
// even of the same bytes, or another state of the same size with its time set back) is
// a placed file: the log goes aside, and the owner is told as before.
TEST_F(StoreOwnWrites, AfterACrashTheBytesDecideWhetherTheLogIsTheFilesOwn)
{
    for (const FileChange& c : changesBetweenRuns()) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure)) << failure.toStdString();
        kill(studio);
        if (!make(c))
            continue;
        auto store = openAt(storePath());
        const bool hasSave = customerNames(*store).contains("Saved before the end");
        if (c.keepsBytes) {
            EXPECT_TRUE(hasSave) << "the crashed run's save is missing";
            EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
            EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
        } else {
            EXPECT_FALSE(hasSave) << "the crashed run's log was applied to a placed file";
            EXPECT_EQ(setAsideLogs(storePath()).size(), 1);
            EXPECT_TRUE(store->openingNotice().contains("was written by another program since"))
                << store->openingNotice().toStdString();
        }
    }
}

// A crash before the note held the whole file's digest (the window not shown yet), then a
// chmod: without the bytes to compare, the log goes aside, and the notice says only what
// is known of the file (its size, header and modification time as left), not that its
// bytes are the same.
TEST_F(StoreOwnWrites, AfterACrashWithoutTheDigestTheNoticeSaysOnlyWhatIsKnown)
{
    makeStoreWithOrders(storePath());
    QProcess studio;
    QString failure;
    ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure)) << failure.toStdString();
    kill(studio);
    const QString note = StoreFileGuard::notePath(storePath());
    QByteArray text = fileBytes(note);
    ASSERT_TRUE(text.contains("store-content="));
    text = text.left(text.indexOf("store-content=")) + text.mid(text.indexOf('\n', text.indexOf("store-content=")) + 1);
    QFile rewritten(note);
    ASSERT_TRUE(rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rewritten.write(text);
    rewritten.close();
    ASSERT_EQ(::chmod(QFile::encodeName(storePath()).constData(), 0640), 0);

    auto store = openAt(storePath());
    EXPECT_EQ(setAsideLogs(storePath()).size(), 1);
    const QString notice = store->openingNotice();
    EXPECT_TRUE(notice.contains("has the size, header and modification time Thistlemarch Pro left it with; only its "
                                "change time is new"))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains("same bytes")) << notice.toStdString();
}

// After an orderly close the same holds for the full check: what changes only the file's
// metadata, or leaves its very bytes with an older time, leaves it the file the studio
// closed, trusted without its full check; a file written since is checked in full.
TEST_F(StoreOwnWrites, AfterAnOrderlyCloseTheBytesDecideWhetherTheFileIsCheckedInFull)
{
    std::vector<FileChange> cases = changesBetweenRuns();
    cases.insert(cases.begin(), {"nothing", [](const QString&, const QString&) { return true; }, true});
    for (const FileChange& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        {
            std::unique_ptr<StoreContext> store;
            ASSERT_NO_FATAL_FAILURE(openKnown(store));
            addCustomer(*store, "Saved before the close");
            ASSERT_TRUE(store->save());
        }
        ASSERT_TRUE(QFileInfo::exists(LastCloseRecord::filePath(storePath())));
        if (!make(c))
            continue;
        auto store = openAt(storePath());
        EXPECT_EQ(store->openingCheck().full, !c.keepsBytes) << store->openingCheck().reason.toStdString();
        EXPECT_TRUE(customerNames(*store).contains("Saved before the close"));
        EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
    }
}
