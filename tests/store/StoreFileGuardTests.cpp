// The guard of the store file, as the owner meets it: a backup copied over the store while
// the studio sits idle is acted on at once, so a crash a moment later undoes nothing; a
// file known by more than its number; a store reached through a link; what the studio
// says when it cannot see other programs' writes; and ordinary crashes, which never set
// the studio's own log aside. Each holds the store in a program of its own where a crash
// is part of the story.

#include "support/StoreFaults.h"
#include "support/StoreHolder.h"
#include "support/StoreRestores.h"

#include "store/LastCloseRecord.h"
#include "store/StoreFileGuard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class StoreFileGuardTest : public StoreFolderTest {
protected:
    void TearDown() override
    {
        StoreFileGuard::setTestHooks({});
        LastCloseRecord::setTestHooks({});
    }
};

QString inode(const QString& path)
{
    struct stat file {};
    return ::stat(QFile::encodeName(path).constData(), &file) == 0 ? QString::number(quint64(file.st_ino)) : QString();
}

} // namespace

// A backup copied over the open store while the studio sits idle, waiting for the owner:
// the studio hears of it from the kernel at once and sets its log aside before anything
// else, so the power going a moment later (the process killed, not after a save) cannot
// have the day's log applied to the backup. The next start opens the file as placed and
// says where the log went, and says so at every start until the owner has read it.
TEST_F(StoreFileGuardTest, ACopyOverTheIdleStoreIsActedOnAtOnceAndACrashThenUndoesNothing)
{
    const struct {
        const char* name;
        QStringList copy;
        bool sameState;
    } cases[] = {
        {"cp of last night's backup", {"cp"}, true},
        {"cp -p of last night's backup", {"cp", "-p"}, true},
        {"cp -p of an older backup", {"cp", "-p"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        QTemporaryDir scratch;
        const QString backup = scratch.filePath("backup.store");
        ASSERT_EQ(QProcess::execute("cp", {"-p", storePath(), backup}), 0);
        if (!c.sameState)
            runOnFile(backup, "DELETE FROM CustomerOrder WHERE orderNumber > 'R-5'; VACUUM");
        const QString ordersInBackup = textOnFile(backup, "SELECT count(*) FROM CustomerOrder");

        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::idle)) << failure.toStdString();
        const QByteArray log = fileBytes(storePath() + "-wal");
        ASSERT_GT(log.size(), 32) << "the day's save is in the log";

        ASSERT_EQ(QProcess::execute(c.copy.front(), c.copy.mid(1) + QStringList{backup, storePath()}), 0);
        const bool setAside = waitFor([&] { return !setAsideLogs(storePath()).isEmpty(); });
        kill(studio);
        ASSERT_TRUE(setAside) << "the studio did not set its log aside while it sat idle";
        EXPECT_FALSE(QFileInfo::exists(storePath() + "-wal")) << "the log was left beside the backup";
        const QString asPlaced = storeFileDigests(storePath()).front();
        EXPECT_EQ(asPlaced, storeFileDigests(backup).front()) << "the studio wrote into the backup";

        auto store = openAt(storePath());
        EXPECT_TRUE(store->openingCheck().full);
        EXPECT_EQ(customerNames(*store), QStringList{"Ada"}) << "the day's log was applied to the backup";
        EXPECT_EQ(QString::number(store->count<CustomerOrder>()), ordersInBackup);
        const QStringList logs = setAsideLogs(storePath());
        ASSERT_EQ(logs.size(), 1);
        EXPECT_EQ(fileBytes(folderPath() + "/" + logs.front()).left(log.size()), log) << "the day's saves are in it";
        EXPECT_TRUE(store->openingNotice().contains(logs.front())) << store->openingNotice().toStdString();
        EXPECT_TRUE(store->openingNotice().contains("ended before")) << store->openingNotice().toStdString();
        store.reset();
        EXPECT_EQ(storeFileDigests(storePath()).front(), asPlaced) << "the next start changed the backup";
        store = openAt(storePath());
        EXPECT_TRUE(store->openingNotice().contains(logs.front())) << "told until read";
        store->openingNoticeSeen();
        store.reset();
        EXPECT_TRUE(openAt(storePath())->openingNotice().isEmpty()) << "told again once read";
    }
}

// After a crash the owner deletes the store and copies a backup in: on many file
// systems the new file gets the deleted one's number back. The note names the file by
// its birth time too, so the crashed session's log is set aside, not applied, and the
// owner is told in words that are true: the file was replaced since the studio last
// had it open (not "while" it was open, which cannot be known).
TEST_F(StoreFileGuardTest, ABackupGivenTheOldFileNumberAfterACrashIsToldByItsBirthTime)
{
    makeStoreWithOrders(storePath());
    QTemporaryDir scratch;
    const QString backup = scratch.filePath("backup.store");
    ASSERT_TRUE(QFile::copy(storePath(), backup));
    const QString number = inode(storePath());

    QProcess studio;
    QString failure;
    ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure)) << failure.toStdString();
    kill(studio);
    const QByteArray log = fileBytes(storePath() + "-wal");
    ASSERT_GT(log.size(), 32);

    // rm, then cp: files made in the folder until one is given the old number where the
    // file system allows; the backup is copied into that one.
    ASSERT_TRUE(QFile::remove(storePath()));
    QString placed;
    QStringList spare;
    for (int i = 0; i < 64 && placed.isEmpty(); ++i) {
        const QString candidate = folderPath() + QStringLiteral("/new-%1").arg(i);
        writeFile(candidate, QByteArray());
        if (inode(candidate) == number)
            placed = candidate;
        else
            spare.append(candidate);
    }
    for (const QString& file : spare)
        QFile::remove(file);
    if (placed.isEmpty())
        placed = folderPath() + QStringLiteral("/new");
    SCOPED_TRACE(inode(placed) == number ? "the old file number given again" : "a new file number");
    writeFile(placed, fileBytes(backup));
    ASSERT_EQ(::rename(QFile::encodeName(placed).constData(), QFile::encodeName(storePath()).constData()), 0);
    const QString asPlaced = storeFileDigests(storePath()).front();

    auto store = openAt(storePath());
    EXPECT_EQ(customerNames(*store), QStringList{"Ada"}) << "the crashed session's log was applied to the backup";
    const QStringList logs = setAsideLogs(storePath());
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(fileBytes(folderPath() + "/" + logs.front()), log);
    const QString notice = store->openingNotice();
    EXPECT_TRUE(notice.contains(logs.front())) << notice.toStdString();
    EXPECT_TRUE(notice.contains("since Thistlemarch Pro last had it open")) << notice.toStdString();
    EXPECT_FALSE(notice.contains("while Thistlemarch Pro had it open")) << notice.toStdString();
    store.reset();
    EXPECT_EQ(storeFileDigests(storePath()).front(), asPlaced);
}

// After a crash the owner restores a backup taken with the studio closed, its own `-wal`
// with it, copying both over the studio's files with `cp`, which writes into a file in
// place: the log keeps the studio's log's file number and birth time. Its header is the
// backup's, which no note names, so it is the backup's log: applied to the backup, every
// save in it there, and nothing set aside.
TEST_F(StoreFileGuardTest, ABackupsLogCopiedOverTheStudiosAfterACrashIsAppliedToTheBackup)
{
    makeStoreWithOrders(storePath());
    QTemporaryDir scratch;
    const QString backup = scratch.filePath("backup.store");
    ASSERT_TRUE(QFile::copy(storePath(), backup));
    leaveInLogOnly(backup, "UPDATE Customer SET notes = 'Saved in the backup log'");

    QProcess studio;
    QString failure;
    ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure)) << failure.toStdString();
    kill(studio);
    ASSERT_GT(QFileInfo(storePath() + "-wal").size(), 32) << "the crashed session's saves are in its log";
    const QString logNumber = inode(storePath() + "-wal");

    ASSERT_EQ(QProcess::execute("cp", {backup, storePath()}), 0);
    ASSERT_EQ(QProcess::execute("cp", {backup + "-wal", storePath() + "-wal"}), 0);
    ASSERT_EQ(inode(storePath() + "-wal"), logNumber) << "cp wrote the backup's log into the studio's log file";

    auto store = openAt(storePath());
    EXPECT_EQ(notesOf(*store, "Ada"), "Saved in the backup log") << "the backup's log was not applied to it";
    EXPECT_EQ(customerNames(*store), QStringList{"Ada"}) << "the crashed session's saves are in the backup";
    EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
    EXPECT_FALSE(store->openingNotice().contains("set aside")) << store->openingNotice().toStdString();
}

// After a crash the owner copies a backup over the store, leaving the crashed session's
// log beside it: the note names that log, so it goes aside and the backup opens as copied.
// Also where the studio was ended as it began its log anew after a checkpoint (the note
// then names both the header in place and the one about to be written), and where the note
// was written before logs were named by their headers (by the log file's identity alone).
TEST_F(StoreFileGuardTest, TheCrashedSessionsLogIsSetAsideFromABackupCopiedOverTheStore)
{
    const struct {
        const char* name;
        HolderEnds ends;
        bool noteWithoutHeaders;
    } cases[] = {
        {"ended once the note named the new header, before it was written", HolderEnds::beforeNewLogHeader, false},
        {"ended right after the new header was written", HolderEnds::afterNewLogHeader, false},
        {"a note that names the log by its identity alone", HolderEnds::whenKilled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        QTemporaryDir scratch;
        const QString backup = scratch.filePath("backup.store");
        ASSERT_TRUE(QFile::copy(storePath(), backup));

        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::saving, c.ends))
            << failure.toStdString();
        if (c.ends == HolderEnds::whenKilled) {
            ASSERT_TRUE(studio.waitForReadyRead(10000));
            kill(studio);
        } else {
            ASSERT_TRUE(studio.waitForFinished(60000)) << "the log was never begun anew";
            ASSERT_EQ(studio.exitStatus(), QProcess::CrashExit) << studio.readAllStandardError().toStdString();
        }
        ASSERT_GT(QFileInfo(storePath() + "-wal").size(), 32);
        const QString note = StoreFileGuard::notePath(storePath());
        if (c.noteWithoutHeaders) {
            QByteArray text = fileBytes(note);
            const qsizetype at = text.indexOf("\nlog-headers=");
            ASSERT_GE(at, 0) << text.left(400).toStdString();
            text.remove(at, text.indexOf('\n', at + 1) - at);
            writeFile(note, text);
        } else {
            const std::optional<QByteArrayList> named = StoreFileNote::read(storePath()).note.logHeaders;
            ASSERT_TRUE(named && named->size() == 2) << "ended elsewhere than as the log was begun anew";
        }
        const QByteArray log = fileBytes(storePath() + "-wal");

        ASSERT_EQ(QProcess::execute("cp", {backup, storePath()}), 0);
        auto store = openAt(storePath());
        EXPECT_EQ(customerNames(*store), QStringList{"Ada"}) << "the crashed session's log was applied to the backup";
        const QStringList logs = setAsideLogs(storePath());
        ASSERT_EQ(logs.size(), 1);
        EXPECT_EQ(fileBytes(folderPath() + "/" + logs.front()), log);
        EXPECT_TRUE(store->openingNotice().contains(logs.front())) << store->openingNotice().toStdString();
        store.reset();
        EXPECT_EQ(fileBytes(storePath()), fileBytes(backup)) << "the backup was written";
    }
}

// The store reached through a symbolic link: everything follows the file it leads to (the
// lock, the log, the notes, a kept copy), and a backup copied into that file while the
// studio has it open is noticed, and left byte for byte as copied through the quit.
TEST_F(StoreFileGuardTest, AStoreReachedThroughALinkIsGuardedWhereItLies)
{
    const QString target = folder.filePath("disk/real.store");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("disk")));
    ASSERT_TRUE(QDir().mkpath(folderPath()));
    makeStoreWithOrders(target);
    ASSERT_TRUE(QFile::link("../disk/real.store", storePath()));
    QTemporaryDir scratch;
    const QString backup = scratch.filePath("backup.store");
    ASSERT_EQ(QProcess::execute("cp", {"-p", target, backup}), 0);

    auto store = openAt(storePath());
    addCustomer(*store, "Today");
    ASSERT_TRUE(store->save());
    EXPECT_TRUE(QFileInfo::exists(target + "-wal"));
    EXPECT_TRUE(QFileInfo::exists(StoreContext::lockFilePath(target)));
    EXPECT_TRUE(QFileInfo::exists(StoreFileGuard::notePath(target)));
    EXPECT_EQ(QDir(folderPath()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"default.store"})
        << "nothing of the store's belongs beside the link";

    QSignalSpy told(store.get(), &StoreContext::fileReplaced);
    ASSERT_EQ(QProcess::execute("cp", {"-p", backup, target}), 0);
    ASSERT_TRUE(waitFor([&] { return told.count() == 1; })) << "the copy into the linked file went unnoticed";
    EXPECT_TRUE(store->replacementReport().contains(target)) << store->replacementReport().toStdString();
    addCustomer(*store, "Not saved yet");
    EXPECT_FALSE(store->save());
    store.reset();
    EXPECT_EQ(fileBytes(target), fileBytes(backup)) << "the day's saves were written into the restored file";
    EXPECT_FALSE(QFileInfo::exists(target + "-wal"));
    ASSERT_EQ(keptCopies(target).size(), 1);
    auto kept = openAt(QFileInfo(target).absolutePath() + "/" + keptCopies(target).front());
    EXPECT_EQ(customerNames(*kept), (QStringList{"Ada", "Today"}));
}

// Where part of the protection cannot be had, the owner is told what will not be noticed
// and what to do; the rest holds.
TEST_F(StoreFileGuardTest, WhatCannotBeSeenIsSaid)
{
    const struct {
        const char* name;
        std::function<void(const QString& path)> arrange;
        const char* said;
    } cases[] = {
        {"a folder where the note of the log's file goes",
         [](const QString& path) { QDir().mkpath(StoreFileGuard::notePath(path)); }, "its note of which store file"},
        {"no kernel watch to be had",
         [](const QString&) { StoreFileGuard::setTestHooks({.noKernelWatch = true, .noteWritten = {}}); }, "the system gives it no watch"},
        {"a network folder",
         [](const QString&) { LastCloseRecord::setTestHooks({.fileSystemType = 0x6969L}); }, "network folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        c.arrange(storePath());
        auto store = openAt(storePath());
        const QString notice = store->protectionNotice();
        EXPECT_TRUE(notice.contains(c.said)) << notice.toStdString();
        EXPECT_TRUE(notice.contains("quit Thistlemarch Pro first")) << notice.toStdString();
        // Without the kernel's word a new modification time is another program's write;
        // with it, times set (touch) are only that.
        addCustomer(*store, "Today");
        ASSERT_TRUE(store->save());
        const timespec later[2] = {{2'000'000'000, 0}, {2'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(storePath()).constData(), later, 0), 0);
        EXPECT_EQ(store->fileIsOwn(), QString(c.said) == "its note of which store file");
        store.reset();
        StoreFileGuard::setTestHooks({});
        LastCloseRecord::setTestHooks({});
        QDir(StoreFileGuard::notePath(storePath())).removeRecursively();
    }
    // Where all of it can be had, nothing is said.
    QDir(folderPath()).removeRecursively();
    makeStoreWithOrders(storePath());
    EXPECT_TRUE(openAt(storePath())->protectionNotice().isEmpty());
}

// The modification time set alone (touch -m) reaches the kernel as a write, which cannot
// be told from a copy of the same bytes: the studio keeps its work and quits as for a
// restore, and says the file may only have been touched, with nothing lost.
TEST_F(StoreFileGuardTest, AModificationTimeSetAloneIsKeptFromAndSaidSo)
{
    makeStoreWithOrders(storePath());
    auto store = openAt(storePath());
    addCustomer(*store, "Today");
    ASSERT_TRUE(store->save());
    QSignalSpy told(store.get(), &StoreContext::fileReplaced);
    ASSERT_EQ(QProcess::execute("touch", {"-m", storePath()}), 0);
    ASSERT_TRUE(waitFor([&] { return told.count() == 1; }));
    const QString report = store->replacementReport();
    EXPECT_TRUE(report.contains("touch -m")) << report.toStdString();
    EXPECT_TRUE(report.contains("nothing is lost")) << report.toStdString();
    EXPECT_TRUE(report.contains(store->keptPath())) << report.toStdString();
    store.reset();
    auto kept = openAt(QFileInfo(storePath()).absolutePath() + "/" + keptCopies(storePath()).front());
    EXPECT_EQ(customerNames(*kept), (QStringList{"Ada", "Today"}));
}

// A backup written into the open store through a shared memory map reaches the kernel as
// no write at all, but its new modification time comes with no setting of times either:
// the studio takes it for another program's write, keeps from it, and never writes its
// log into it; the next start checks it in full.
TEST_F(StoreFileGuardTest, AFileWrittenThroughAMemoryMapIsAnotherProgramsWrite)
{
    makeStoreWithOrders(storePath());
    const QByteArray backup = fileBytes(storePath());
    auto store = openAt(storePath());
    addCustomer(*store, "Today");
    ASSERT_TRUE(store->save());
    ASSERT_EQ(fileBytes(storePath()), backup) << "the save is still in the log only";

    // The same bytes written back through a map, a moment later (times move in steps).
    QThread::msleep(20);
    const int descriptor = ::open(QFile::encodeName(storePath()).constData(), O_RDWR);
    ASSERT_GE(descriptor, 0);
    void* mapped = ::mmap(nullptr, std::size_t(backup.size()), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    std::memcpy(mapped, backup.constData(), std::size_t(backup.size()));
    ::msync(mapped, std::size_t(backup.size()), MS_SYNC);
    ::munmap(mapped, std::size_t(backup.size()));
    ::close(descriptor);

    EXPECT_FALSE(store->fileIsOwn());
    store.reset();
    EXPECT_EQ(fileBytes(storePath()), backup) << "the log was written into the file the map wrote";
    EXPECT_FALSE(QFileInfo::exists(LastCloseRecord::filePath(storePath()))) << "the close vouched for it";
    store = openAt(storePath());
    EXPECT_TRUE(store->openingCheck().full);
    EXPECT_EQ(customerNames(*store), QStringList{"Ada"});
}

// An ordinary crash, at any moment of saving, of writing the log into the file, or of a
// start, never sets the studio's own log aside: every save acknowledged before it is
// there at the next start, and nothing is kept or said.
TEST_F(StoreFileGuardTest, AnOrdinaryCrashNeverSetsTheStudiosOwnLogAside)
{
    makeStoreWithOrders(storePath());
    QRandomGenerator random(20261216);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        QProcess studio;
        int acknowledged = 0;
        if (trial % 4 == 3) {
            // Killed while it starts (its check, its opening, its first save).
            studio.start(QCoreApplication::applicationFilePath(), {"--hold-store-saving", storePath()});
            ASSERT_TRUE(studio.waitForStarted());
            QThread::msleep(random.bounded(5, 120));
        } else {
            QString failure;
            ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::saving)) << failure.toStdString();
            QDeadlineTimer deadline(random.bounded(50, 900));
            while (!deadline.hasExpired())
                studio.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        }
        kill(studio);
        for (const QByteArray& line : studio.readAllStandardOutput().split('\n')) {
            if (line.startsWith("Saved "))
                acknowledged = std::max(acknowledged, line.mid(6).toInt());
        }

        auto store = openAt(storePath());
        EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
        const QStringList names = customerNames(*store);
        for (int saved = 1; saved <= acknowledged; ++saved)
            ASSERT_EQ(names.count(QStringLiteral("Saved %1").arg(saved)), 20) << "save " << saved << " was lost";
        // The next trial counts its own saves.
        for (Customer* customer : store->fetch<Customer>()) {
            if (customer->name().startsWith("Saved "))
                store->remove(customer);
        }
        ASSERT_TRUE(store->save());
        store.reset();
        EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
        EXPECT_TRUE(keptCopies(storePath()).isEmpty());
    }
}

// A crash before the first saves were ever written into the file leaves a file that holds
// no store without its log: the start reads it with its log and opens every save, rather
// than take the bare file for another program's.
TEST_F(StoreFileGuardTest, ACrashBeforeTheFirstSavesReachedTheFileOpensWithThem)
{
    QProcess studio;
    QString failure;
    ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::saving)) << failure.toStdString();
    int acknowledged = 0;
    QDeadlineTimer deadline(10000);
    while (acknowledged == 0 && !deadline.hasExpired()) {
        studio.waitForReadyRead(100);
        for (const QByteArray& line : studio.readAllStandardOutput().split('\n'))
            if (line.startsWith("Saved "))
                acknowledged = std::max(acknowledged, line.mid(6).toInt());
    }
    kill(studio);
    ASSERT_GT(acknowledged, 0);
    ASSERT_GT(QFileInfo(storePath() + "-wal").size(), 0);

    std::unique_ptr<StoreContext> store;
    ASSERT_NO_THROW(store = StoreContext::open(StoreContext::takeLock(storePath()), WendlebrookSchema::models(),
                                               StoreContext::Loading::onFirstUse,
                                               StoreContext::FullCheck::inBackground));
    EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
    const QStringList names = customerNames(*store);
    for (int saved = 1; saved <= acknowledged; ++saved)
        EXPECT_EQ(names.count(QStringLiteral("Saved %1").arg(saved)), 20) << "save " << saved << " was lost";
}

// After a crash the start checks the whole file before it opens it; a backup moved in
// while that check runs is refused by this start (it was not what was checked), and the
// crashed session's log, written for the file that was there, goes aside at once rather
// than wait for a start that could apply it. The next start opens the backup as placed.
TEST_F(StoreFileGuardTest, ABackupMovedInWhileACrashedStoreIsCheckedIsRefusedAndTheLogSetAside)
{
    makeStoreWithOrders(storePath());
    QTemporaryDir scratch;
    const QString backup = scratch.filePath("backup.store");
    ASSERT_TRUE(QFile::copy(storePath(), backup));
    QProcess studio;
    QString failure;
    ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure)) << failure.toStdString();
    kill(studio);
    const QByteArray log = fileBytes(storePath() + "-wal");

    auto store = StoreContext::open(StoreContext::takeLock(storePath()), WendlebrookSchema::models(),
                                    StoreContext::Loading::onFirstUse, StoreContext::FullCheck::inBackground);
    ASSERT_TRUE(store->isChecking()) << "a start after a crash checks the file whole";
    QString refusal;
    QObject::connect(store.get(), &StoreContext::readFailed, [&](const QString& message) { refusal = message; });
    ASSERT_TRUE(QFile::copy(backup, storePath() + ".restored"));
    ASSERT_EQ(::rename(QFile::encodeName(storePath() + ".restored").constData(),
                       QFile::encodeName(storePath()).constData()),
              0);
    store->startReadingInBackground();
    ASSERT_TRUE(waitFor([&] { return !refusal.isEmpty(); }));
    EXPECT_TRUE(refusal.contains("while it was being checked")) << refusal.toStdString();
    const QStringList logs = setAsideLogs(storePath());
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(refusal.contains(logs.front())) << refusal.toStdString();
    EXPECT_EQ(fileBytes(folderPath() + "/" + logs.front()), log);
    store.reset();
    EXPECT_EQ(fileBytes(storePath()), fileBytes(backup));

    // That start quit in order, after the refusal: the next one says only what is known.
    store = openAt(storePath());
    EXPECT_EQ(customerNames(*store), QStringList{"Ada"});
    EXPECT_TRUE(store->openingNotice().contains(logs.front())) << store->openingNotice().toStdString();
    EXPECT_FALSE(store->openingNotice().contains("ended before it quit in order"))
        << store->openingNotice().toStdString();
}

// A backup restored into the idle store through SQLite (as the sqlite3 shell's .restore
// does), then the studio killed before the owner could read its dialog: the restore
// stands, and the next start says where the day's work was kept.
TEST_F(StoreFileGuardTest, ARestoreThroughSqliteThenAKillIsToldAtTheNextStart)
{
    makeStoreWithOrders(storePath());
    QTemporaryDir scratch;
    const QString backup = scratch.filePath("backup.store");
    ASSERT_TRUE(QFile::copy(storePath(), backup));
    QProcess studio;
    QString failure;
    ASSERT_TRUE(startStoreHolder(studio, storePath(), &failure, HolderWaits::idle)) << failure.toStdString();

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
    const bool kept = waitFor([&] { return fileBytes(StoreFileGuard::notePath(storePath())).contains("kept="); });
    kill(studio);
    ASSERT_TRUE(kept) << "the studio did not keep its work while it sat idle";

    auto store = openAt(storePath());
    EXPECT_EQ(customerNames(*store), QStringList{"Ada"}) << "the restore was undone";
    const QStringList copies = keptCopies(storePath());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(store->openingNotice().contains(copies.front())) << store->openingNotice().toStdString();
    auto keptStore = openAt(folderPath() + "/" + copies.front());
    EXPECT_EQ(customerNames(*keptStore), (QStringList{"Ada", "Saved before the end"}));
}
