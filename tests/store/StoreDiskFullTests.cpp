// A write the studio could not make (a full disk) is still its own: once there is room, a
// program that opens the store or its log for writing and closes them again (the sqlite3
// shell reading the store) is no alarm, the next save goes through, and its own writing of
// the log into the file, cut short by the full disk, is finished from the log at the next
// start: nothing is set aside, kept or refused, and every save is there.

#include "support/StoreFaults.h"
#include "support/StoreRestores.h"
#include "support/StoreWriteTrap.h"

#include "store/StoreFileNote.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Customers with enough in them that one save fills more than the log's thousand pages
// between two writes of the log into the file, and grows the file when it is written there.
void addLargeBatch(StoreContext& store, const QString& name, int count)
{
    for (int i = 0; i < count; ++i) {
        store.insert(std::make_unique<Customer>(QUuid::createUuid(), name, QString(2000, QLatin1Char('n')), "", "",
                                                "", "", PreferredContactMethod::email, CustomerType::individual, "",
                                                QDateTime::currentDateTimeUtc()));
    }
}

// What a program that only reads the store does to it and its log: opens each for writing
// and closes it, writing nothing.
void openForWritingAndClose(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(descriptor, 0) << path.toStdString();
    ::close(descriptor);
}

bool waitForEvents(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return true;
}

// A store of Ada and her orders at `path`, opened as the studio has it a moment after its
// window shows: its file read once for what it holds, every record read. None when that
// does not come.
std::unique_ptr<StoreContext> openKnown(const QString& path)
{
    makeStoreWithOrders(path);
    auto store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    store->startReadingInBackground();
    if (!QTest::qWaitFor([&] { return store->fileContentKnown() && store->isFullyLoaded(); }, 60000))
        return nullptr;
    return store;
}

// The store at `path` opened as the studio starts (a check of the whole file, if one is
// due, while the window shows), every record read. None when the start or its check
// refuses the store (the failure is added to the test's).
std::unique_ptr<StoreContext> startAsTheStudio(const QString& path)
{
    try {
        auto store = StoreContext::open(StoreContext::takeLock(path, {}), WendlebrookSchema::models(),
                                        StoreContext::Loading::onFirstUse, StoreContext::FullCheck::inBackground);
        QString failure;
        const QMetaObject::Connection told = QObject::connect(
            store.get(), &StoreContext::readFailed, [&failure](const QString& message) { failure = message; });
        store->startReadingInBackground();
        const bool settled = QTest::qWaitFor([&] { return store->isFullyLoaded() || !failure.isEmpty(); }, 60000);
        QObject::disconnect(told);
        if (settled && failure.isEmpty())
            return store;
        ADD_FAILURE() << (settled ? "the check refused the store: " + failure.toStdString()
                                  : std::string("the records were not read"));
    } catch (const StoreError& error) {
        ADD_FAILURE() << "the start refused the store: " << error.message().toStdString();
    }
    return nullptr;
}

} // namespace

TEST(StoreDiskFull, AWriteTheFullDiskRefusedStaysTheStudiosOwnAndNothingIsSetAside)
{
    enum class Filled { beforeASave, inTheStudiosCheckpoint };
    const struct {
        const char* name;
        Filled filled;
    } cases[] = {
        {"the disk full as a save writes its log", Filled::beforeASave},
        {"the disk full as the studio writes its log into the file", Filled::inTheStudiosCheckpoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TinyDisk disk("24m");
        if (!disk.isMounted())
            GTEST_SKIP() << "this machine does not let the tests mount a disk";
        const QString path = disk.path() + "/default.store";
        auto store = openKnown(path);
        ASSERT_NE(store, nullptr);
        QSignalSpy replaced(store.get(), &StoreContext::fileReplaced);
        QStringList saved{"Ada"};

        StoreWriteTrap::Installed trap;
        if (c.filled == Filled::beforeASave) {
            disk.fill();
            addLargeBatch(*store, "Refused at first", 50);
            EXPECT_FALSE(store->save());
            EXPECT_TRUE(store->lastSaveError().contains("the disk that holds the store is full"))
                << store->lastSaveError().toStdString();
            EXPECT_TRUE(store->hasChanges());
            saved.append("Refused at first");
        } else {
            // The save's log is written; the disk fills as its log is written into the file,
            // which grows there.
            StoreWriteTrap::Installed::arm(StoreWriteTrap::Target::store, 0, [&] { disk.fill(); });
            addLargeBatch(*store, "Saved as the disk filled", 2500);
            EXPECT_TRUE(store->save()) << store->lastSaveError().toStdString();
            ASSERT_TRUE(StoreWriteTrap::Installed::fired()) << "the studio never wrote its log into the file";
            saved.append("Saved as the disk filled");
        }
        waitForEvents(50);
        ASSERT_EQ(replaced.count(), 0);

        // Room is made; a program reads the store (the sqlite3 shell opens the file and its
        // log for writing, and closes them), then the owner saves.
        disk.freeSpace();
        openForWritingAndClose(path);
        openForWritingAndClose(path + "-wal");
        waitForEvents(50);
        addCustomer(*store, "Saved once there was room");
        saved.append("Saved once there was room");
        EXPECT_TRUE(store->save()) << store->lastSaveError().toStdString();
        waitForEvents(50);
        EXPECT_EQ(replaced.count(), 0);
        EXPECT_TRUE(store->replacementReport().isEmpty()) << store->replacementReport().toStdString();
        store.reset();

        EXPECT_TRUE(keptCopies(path).isEmpty());
        EXPECT_TRUE(setAsideLogs(path).isEmpty());
        std::unique_ptr<StoreContext> reopened;
        try {
            reopened = StoreContext::open(path, WendlebrookSchema::models());
        } catch (const StoreError& error) {
            FAIL() << "the start refused the store: " << error.message().toStdString();
        }
        EXPECT_TRUE(reopened->openingNotice().isEmpty()) << reopened->openingNotice().toStdString();
        QStringList names = customerNames(*reopened);
        names.removeDuplicates();
        saved.sort();
        EXPECT_EQ(names, saved);
    }
}

// The studio's writing of its log into the file cut short by the full disk, and the studio
// ended then (the disk still full as it quits, so its close cannot finish it either): the
// log stays beside the file it was written for, and the next start, with room made, applies
// it with every save, sets nothing aside and says nothing.
TEST(StoreDiskFull, ACheckpointCutShortIsFinishedFromTheLogAtTheNextStart)
{
    TinyDisk disk("24m");
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the tests mount a disk";
    const QString path = disk.path() + "/default.store";
    {
        auto store = openKnown(path);
        ASSERT_NE(store, nullptr);
        StoreWriteTrap::Installed trap;
        StoreWriteTrap::Installed::arm(StoreWriteTrap::Target::store, 0, [&] { disk.fill(); });
        addLargeBatch(*store, "Saved as the disk filled", 2500);
        EXPECT_TRUE(store->save()) << store->lastSaveError().toStdString();
        ASSERT_TRUE(StoreWriteTrap::Installed::fired());
        openForWritingAndClose(path);
        openForWritingAndClose(path + "-wal");
        waitForEvents(50);
        store->close();
        EXPECT_TRUE(store->replacementReport().isEmpty()) << store->replacementReport().toStdString();
    }
    ASSERT_GT(QFileInfo(path + "-wal").size(), 32) << "the close wrote the log into the file after all";
    disk.freeSpace();
    auto store = startAsTheStudio(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
    EXPECT_TRUE(setAsideLogs(path).isEmpty());
    EXPECT_TRUE(keptCopies(path).isEmpty());
    QStringList names = customerNames(*store);
    EXPECT_EQ(names.count("Saved as the disk filled"), 2500);
    EXPECT_EQ(textOnFile(path, "PRAGMA integrity_check"), "ok");
}

// A store whose saves are all still in its log (a new store, say) closed on a full disk:
// the close cannot write the log into the file, and leaves it beside the file it was
// written for; the next start, with room made, applies it with every save and says nothing.
TEST(StoreDiskFull, ACloseOnAFullDiskLeavesTheLogForTheNextStart)
{
    TinyDisk disk("24m");
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the tests mount a disk";
    const QString path = disk.path() + "/default.store";
    {
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        store->startReadingInBackground();
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->isFullyLoaded(); }, 60000));
        for (const char* name : {"Disk A", "Disk B", "Disk C"}) {
            addLargeBatch(*store, name, 20);
            ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
        }
        // Full but for a page or two, as dd leaves a disk: the close writes part of the log.
        disk.fill();
        QFile filler(disk.path() + "/filler");
        ASSERT_TRUE(filler.resize(filler.size() - 8192));
        store->close();
        EXPECT_TRUE(store->replacementReport().isEmpty()) << store->replacementReport().toStdString();
    }
    ASSERT_GT(QFileInfo(path + "-wal").size(), 32) << "the close wrote the log into the file after all";
    disk.freeSpace();
    auto store = startAsTheStudio(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
    EXPECT_TRUE(setAsideLogs(path).isEmpty());
    const QStringList names = customerNames(*store);
    for (const char* name : {"Disk A", "Disk B", "Disk C"})
        EXPECT_EQ(names.count(name), 20) << name;
    EXPECT_EQ(textOnFile(path, "PRAGMA integrity_check"), "ok");
}

// A close on a full disk leaves the log beside the file it was written for, and the note
// that names it as that file's: the disk completely full (the close writes part of the log
// into the file, and the note says how that left it), full with the room kept for the note
// taken as well (the note cannot be written again: it stays as it was, and the file is not
// written), or full but for a page or two. The quit says the last saves wait in the log.
// The owner then makes room and puts a backup in place (moved in, or copied over the file
// in place) and starts: the backup opens as it is, the log set aside; with nothing put in
// place, the log is applied with every save.
TEST(StoreDiskFull, AfterACloseOnAFullDiskABackupPutInPlaceOpensAsItIs)
{
    enum class Put { nothing, movedIn, copiedOver };
    const struct {
        const char* fill;
        qint64 leftFree;
        bool noteRoomTaken;
    } fills[] = {
        {"completely full", 0, false},
        {"completely full, the note's room taken as well", 0, true},
        {"full but for two pages", 8192, false},
    };
    const struct {
        const char* put;
        Put how;
    } puts[] = {{"nothing put in place", Put::nothing},
                {"a backup moved in", Put::movedIn},
                {"a backup copied over the file", Put::copiedOver}};
    struct Case {
        std::string name;
        qint64 leftFree;
        bool noteRoomTaken;
        Put put;
    };
    std::vector<Case> cases;
    for (const auto& f : fills) {
        for (const auto& p : puts)
            cases.push_back({std::string(f.fill) + ", " + p.put, f.leftFree, f.noteRoomTaken, p.how});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyDisk disk("24m");
        if (!disk.isMounted())
            GTEST_SKIP() << "this machine does not let the tests mount a disk";
        const QString path = disk.path() + "/default.store";
        const QString backup = disk.path() + "/backup.store";
        QString told;
        QByteArray backupBytes;
        {
            auto store = openKnown(path);
            ASSERT_NE(store, nullptr);
            // Last night's backup: the file as the session began.
            ASSERT_TRUE(QFile::copy(path, backup));
            backupBytes = fileBytes(backup);
            for (const char* name : {"Disk A", "Disk B", "Disk C"}) {
                addLargeBatch(*store, name, 20);
                ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
            }
            if (c.noteRoomTaken) {
                ASSERT_TRUE(QFile::remove(StoreFileNote::nextPathFor(path)));
            }
            disk.fill();
            if (c.leftFree > 0) {
                QFile filler(disk.path() + "/filler");
                ASSERT_TRUE(filler.resize(filler.size() - c.leftFree));
            }
            store->close();
            EXPECT_TRUE(store->replacementReport().isEmpty()) << store->replacementReport().toStdString();
            told = store->closeNotice();
        }
        ASSERT_GT(QFileInfo(path + "-wal").size(), 32) << "the close wrote the log into the file after all";
        EXPECT_TRUE(told.contains("wait in its write-ahead log")) << told.toStdString();
        EXPECT_TRUE(told.contains(path + "-wal")) << told.toStdString();
        disk.freeSpace();
        switch (c.put) {
        case Put::nothing:
            break;
        case Put::movedIn:
            ASSERT_EQ(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()), 0);
            break;
        case Put::copiedOver:
            ASSERT_EQ(QProcess::execute("cp", {backup, path}), 0);
            break;
        }
        auto store = startAsTheStudio(path);
        ASSERT_NE(store, nullptr);
        const QStringList names = customerNames(*store);
        if (c.put == Put::nothing) {
            for (const char* name : {"Disk A", "Disk B", "Disk C"})
                EXPECT_EQ(names.count(name), 20) << name;
            EXPECT_TRUE(setAsideLogs(path).isEmpty());
            EXPECT_TRUE(store->openingNotice().isEmpty()) << store->openingNotice().toStdString();
        } else {
            EXPECT_EQ(names, QStringList{"Ada"}) << "the last run's log was applied to the backup";
            EXPECT_EQ(fileBytes(path), backupBytes) << "the backup was written into";
            EXPECT_EQ(setAsideLogs(path).size(), 1);
            // That run quit in order: the notice says what is known, the log set aside.
            const QString notice = store->openingNotice();
            EXPECT_TRUE(notice.contains(setAsideLogs(path).value(0))) << notice.toStdString();
            EXPECT_FALSE(notice.contains("ended before")) << notice.toStdString();
        }
        store.reset();
        EXPECT_EQ(textOnFile(path, "PRAGMA integrity_check"), "ok");
    }
}

// A first start with a few pages free: refused as a full disk (whatever SQLite named), and
// nothing of its making left on the disk; once there is room, a start makes the store.
TEST(StoreDiskFull, AFirstStartOnANearlyFullDiskSaysTheDiskIsFull)
{
    TinyDisk disk("4m");
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the tests mount a disk";
    const QString path = disk.path() + "/default.store";
    for (const qint64 pagesFree : {2, 4, 6, 12}) {
        SCOPED_TRACE(testing::Message() << pagesFree << " pages free");
        disk.freeSpace();
        disk.fill();
        QFile filler(disk.path() + "/filler");
        ASSERT_TRUE(filler.resize(filler.size() - pagesFree * 4096));
        QString refusal;
        try {
            StoreContext::open(path, WendlebrookSchema::models());
        } catch (const StoreError& error) {
            refusal = error.message();
        }
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("The disk that holds “%1” is full").arg(path)))
            << refusal.toStdString();
        const QStringList left = QDir(disk.path()).entryList(QDir::Files);
        EXPECT_EQ(left, QStringList{"filler"}) << "the failed start left files behind";
    }
    disk.freeSpace();
    EXPECT_NO_THROW(StoreContext::open(path, WendlebrookSchema::models()));
}

// An existing store started with a few dozen kilobytes free, too little for its log's index:
// refused as a full disk (SQLite names an I/O error the system gave for want of room), left
// as it was; once there is room, it opens.
TEST(StoreDiskFull, AStartWithTooLittleRoomSaysTheDiskIsFull)
{
    TinyDisk disk("4m");
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the tests mount a disk";
    const QString path = disk.path() + "/default.store";
    makeStoreWithOrders(path);
    const QByteArray before = fileBytes(path);
    for (const qint64 kilobytesFree : {16, 24}) {
        SCOPED_TRACE(testing::Message() << kilobytesFree << " KB free");
        disk.fill();
        QFile filler(disk.path() + "/filler");
        ASSERT_TRUE(filler.resize(filler.size() - kilobytesFree * 1024));
        QString refusal;
        try {
            StoreContext::open(path, WendlebrookSchema::models());
        } catch (const StoreError& error) {
            refusal = error.message();
        }
        disk.freeSpace();
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("The disk that holds “%1” is full").arg(path)))
            << refusal.toStdString();
        EXPECT_EQ(fileBytes(path), before);
    }
    auto store = StoreContext::open(path, WendlebrookSchema::models());
    EXPECT_EQ(store->count<CustomerOrder>(), 20);
}

// A store opened with too little room for the note that names its log as the file's own:
// the note is written at the first save that finds room, so a quit on a full disk later
// leaves a log that the next start sets aside from a backup put in place meanwhile.
TEST(StoreDiskFull, TheNoteMissingForRoomAtTheStartIsWrittenOnceThereIsRoom)
{
    TinyDisk disk("24m");
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the tests mount a disk";
    const QString path = disk.path() + "/default.store";
    const QString backup = disk.path() + "/backup.store";
    makeStoreWithOrders(path);
    ASSERT_TRUE(QFile::copy(path, backup));
    const QByteArray backupBytes = fileBytes(backup);
    QString told;
    {
        disk.fill();
        QFile filler(disk.path() + "/filler");
        ASSERT_TRUE(filler.resize(filler.size() - 48 * 1024));
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        ASSERT_FALSE(QFileInfo::exists(StoreFileNote::pathFor(path))) << "the note found room as the store opened";
        disk.freeSpace();
        for (const char* name : {"Disk A", "Disk B"}) {
            addLargeBatch(*store, name, 20);
            ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
        }
        disk.fill();
        store->close();
        told = store->closeNotice();
    }
    ASSERT_GT(QFileInfo(path + "-wal").size(), 32) << "the close wrote the log into the file after all";
    EXPECT_TRUE(told.contains("wait in its write-ahead log")) << told.toStdString();
    disk.freeSpace();
    ASSERT_EQ(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()), 0);
    auto store = startAsTheStudio(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(customerNames(*store), QStringList{"Ada"}) << "the last run's log was applied to the backup";
    EXPECT_EQ(fileBytes(path), backupBytes) << "the backup was written into";
    EXPECT_EQ(setAsideLogs(path).size(), 1);
}
