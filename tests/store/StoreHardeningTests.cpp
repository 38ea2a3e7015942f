// The store under what owners really do: a second start, old and new files, damage,
// a read-only or full disk, refused changes, and values this version cannot read.

#include "support/StoreFaults.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Opening must be refused with a message holding `expected`, the file unchanged and no
// new file left beside it.
void expectRefusedUntouched(const QString& path, const QString& expected, const StoreSchema& schema = WendlebrookSchema::models())
{
    const QByteArray before = fileBytes(path);
    const QStringList filesBefore = filesIn(QFileInfo(path).absolutePath());
    try {
        StoreContext::open(path, schema);
        ADD_FAILURE() << "opened, but should be refused with: " << expected.toStdString();
    } catch (const StoreError& error) {
        EXPECT_TRUE(error.message().contains(expected)) << error.message().toStdString();
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(filesIn(QFileInfo(path).absolutePath()), filesBefore);
}

} // namespace

// One owner per store.

using StoreOwnership = StoreFixture;

TEST_F(StoreOwnership, ASecondProgramIsRefusedUntilTheFirstCloses)
{
    addCustomer("Ada");
    ASSERT_TRUE(store->save());
    EXPECT_TRUE(QFile::exists(StoreContext::lockFilePath(storePath())));

    expectRefusedUntouched(storePath(), "is already open in another Thistlemarch Pro");
    EXPECT_EQ(store->count<Customer>(), 1) << "the first owner goes on undisturbed";

    store.reset();
    EXPECT_FALSE(QFile::exists(StoreContext::lockFilePath(storePath()))) << "released on close";
    open();
    EXPECT_EQ(store->count<Customer>(), 1);
}

TEST_F(StoreOwnership, ALockLeftByACrashedProgramIsTakenOver)
{
    store.reset();
    QFile lock(StoreContext::lockFilePath(storePath()));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A process number no running program has, on this machine.
    lock.write(QByteArray::number(2147483000) + "\nwendlebrook-studio\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_NO_THROW(open());
}

// Schema versions.

using StoreVersions = StoreFixture;

TEST_F(StoreVersions, ANewStoreRecordsItsVersion)
{
    store.reset();
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), WendlebrookSchema::models().version);
}

TEST_F(StoreVersions, AStoreWrittenBeforeVersionsIsUpgradedAfterACopyIsKept)
{
    addCustomer("Ada");
    ASSERT_TRUE(store->save());
    store.reset();
    // What the earlier program wrote: no version, and a record type added later missing.
    runOnFile(storePath(), "PRAGMA user_version = 0; DROP TABLE AIConfiguration; "
                           "ALTER TABLE Customer DROP COLUMN notes");
    const QByteArray before = fileBytes(storePath());

    open();
    EXPECT_EQ(store->count<Customer>(), 1);
    EXPECT_EQ(store->fetch<Customer>().front()->notes(), "");
    store.reset();
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), WendlebrookSchema::models().version);
    const QString copy = storePath() + ".before-upgrade";
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(textOnFile(copy, "PRAGMA user_version"), "0");
    EXPECT_EQ(textOnFile(copy, "SELECT name FROM Customer"), "Ada");
    EXPECT_EQ(textOnFile(copy, "SELECT count(*) FROM sqlite_master WHERE name = 'AIConfiguration'"), "0");
    Q_UNUSED(before);

    // A later upgrade never overwrites an earlier copy.
    EXPECT_EQ(StoreContext::beforeUpgradeCopyPath(storePath()), copy + "-2");
}

TEST_F(StoreVersions, UpgradeStepsRunInOrderInOneTransaction)
{
    store.reset();
    StoreSchema later = WendlebrookSchema::models();
    later.version = WendlebrookSchema::models().version + 2;
    const int from = WendlebrookSchema::models().version;
    later.upgrades.push_back({from, [](SchemaEditor& e) { e.execute("CREATE TABLE Steps (n INTEGER)"); }});
    later.upgrades.push_back({from + 1, [](SchemaEditor& e) { e.execute("INSERT INTO Steps VALUES (2)"); }});
    {
        StoreSchema failing = later;
        failing.upgrades.back().apply = [](SchemaEditor& e) { e.execute("INSERT INTO NoSuchTable VALUES (1)"); };
        EXPECT_THROW(StoreContext::open(storePath(), failing), StoreError);
        EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), from) << "nothing of a failed upgrade stays";
        EXPECT_EQ(textOnFile(storePath(), "SELECT count(*) FROM sqlite_master WHERE name = 'Steps'"), "0");
    }
    auto upgraded = StoreContext::open(storePath(), later);
    upgraded.reset();
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), from + 2);
    EXPECT_EQ(textOnFile(storePath(), "SELECT n FROM Steps"), "2");
}

TEST_F(StoreVersions, AStoreOfANewerVersionIsRefusedUntouched)
{
    store.reset();
    runOnFile(storePath(), QStringLiteral("PRAGMA user_version = %1").arg(WendlebrookSchema::models().version + 4));
    expectRefusedUntouched(storePath(), QStringLiteral("newer version of Thistlemarch Pro (store version %1; this version "
                                                       "reads up to version %2)")
                                            .arg(WendlebrookSchema::models().version + 4)
                                            .arg(WendlebrookSchema::models().version));
}

TEST_F(StoreVersions, AStoreOfThisVersionWithAColumnMissingIsRefusedNotRepaired)
{
    store.reset();
    runOnFile(storePath(), "ALTER TABLE Customer RENAME COLUMN notes TO remarks");
    expectRefusedUntouched(storePath(), "lacks the column “notes” of “Customer”");
}

namespace {

// The store at `path` without the unique constraints of the studio's stores, as a kept copy
// an older version was ended in the middle of was left: its tables as they are, but no
// column UNIQUE and no index at all; with `uniqueIndexes`, given unique indexes instead, as
// older versions finished their kept copies.
void withoutUniqueConstraints(const QString& path, bool uniqueIndexes)
{
    runOnFile(path, "PRAGMA writable_schema = ON; "
                    "UPDATE sqlite_master SET sql = replace(sql, ' UNIQUE', '') WHERE type = 'table'; "
                    "DELETE FROM sqlite_master WHERE type = 'index'; "
                    "PRAGMA writable_schema = OFF;");
    runOnFile(path, "VACUUM");
    ASSERT_EQ(textOnFile(path, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"), "0");
    if (!uniqueIndexes)
        return;
    QStringList indexes;
    for (const EntityInfo* entity : WendlebrookSchema::models().entities) {
        for (const auto& field : entity->fields()) {
            if (field->isUnique() && field->kind() != FieldInfo::Kind::toMany) {
                indexes.append(QStringLiteral("CREATE UNIQUE INDEX \"%1_%2_unique\" ON \"%1\"(\"%2\")")
                                   .arg(entity->name(), field->name()));
            }
        }
    }
    runOnFile(path, indexes.join("; "));
}

} // namespace

// A store of this version without the unique constraints of the studio's stores is never
// opened as it is: given them (no record changed), it refuses a second record of an id
// from then on; holding an id twice, it is refused untouched, with the id named. One whose
// constraints are unique indexes rather than UNIQUE columns (a kept copy an older version
// finished) has them, and opens as it is.
TEST_F(StoreVersions, AStoreWithoutTheUniqueConstraintsIsBroughtToThemOrRefused)
{
    addCustomer("Ada");
    ASSERT_TRUE(store->save());
    store.reset();
    const QString adaId = textOnFile(storePath(), "SELECT id FROM Customer");

    // Brought to them.
    withoutUniqueConstraints(storePath(), false);
    open();
    EXPECT_EQ(store->count<Customer>(), 1);
    store.reset();
    EXPECT_TRUE(refusesASecondCustomerOfAnId(storePath())) << "opened as it was, without its constraints";
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(textOnFile(storePath(), "SELECT name FROM Customer"), "Ada");

    // An id held twice.
    withoutUniqueConstraints(storePath(), false);
    runOnFile(storePath(), insertTwinOfACustomerSql());
    expectRefusedUntouched(storePath(), QStringLiteral("two or more of its customer records have the identifier “%1”").arg(adaId));

    // Unique indexes rather than UNIQUE columns.
    runOnFile(storePath(), "DELETE FROM Customer WHERE name = 'Twin'");
    withoutUniqueConstraints(storePath(), true);
    const QString schema = schemaOf(storePath());
    open();
    store.reset();
    EXPECT_EQ(schemaOf(storePath()), schema) << "indexes made where the store had its constraints";
    EXPECT_TRUE(refusesASecondCustomerOfAnId(storePath()));
}

// Checks at open.

TEST(StoreOpeningChecks, AFileDamagedInsideIsRefusedUntouched)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("default.store");
    {
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        for (int i = 0; i < 400; ++i) {
            store->insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Customer %1").arg(i), "", "",
                                                     "", "", "", PreferredContactMethod::email,
                                                     CustomerType::individual, QString(200, 'n'), QDateTime()));
        }
        ASSERT_TRUE(store->save());
    }
    // Scribble over the middle of a page of customers: SQLite still opens the file.
    const int pageSize = textOnFile(path, "PRAGMA page_size").toInt();
    const int rootPage = textOnFile(path, "SELECT rootpage FROM sqlite_master WHERE name = 'Customer'").toInt();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(rootPage - 1) * pageSize));
    file.write(QByteArray(64, '\xA5'));
    file.close();
    expectRefusedUntouched(path, "is damaged");
}

// A crash leaves the store and its write-ahead log as they are on the disk. Each save is
// on the disk before the next begins, so a crash can tear the last transaction alone:
// a damaged block followed by later saves can only be damage, and is refused untouched
// (SQLite would read the log up to the damage and drop every save after it in silence),
// while a log torn in its last, unacknowledged transaction opens with every save before.
// The check reads the log a run of a megabyte at a time: each case is tried on a log
// that fits in one run and on one of several runs (larger notes in each save).
class CrashedLog : public ::testing::TestWithParam<int> {
protected:
    static constexpr qint64 logHeader = 32;
    static constexpr qint64 frameHeader = 24;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto store = StoreContext::open(path(), WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        for (int i = 0; i < 30; ++i) {
            addCustomer(*store, QStringLiteral("Saved %1").arg(i), savedNotes());
            ASSERT_TRUE(store->save());
        }
        storeImage = fileBytes(path());
        acknowledgedLog = fileBytes(path() + "-wal");
        // One more transaction of several blocks, as far as a crash let it reach the log.
        addCustomer(*store, QStringLiteral("Not acknowledged"), QString(20000, 'u'));
        ASSERT_TRUE(store->save());
        const QByteArray longer = fileBytes(path() + "-wal");
        ASSERT_TRUE(longer.startsWith(acknowledgedLog));
        lastTransaction = longer.mid(acknowledgedLog.size());
        pageSize = textOnFile(path(), "PRAGMA page_size").toInt();
        ASSERT_GE(lastTransaction.size(), 3 * frameSize()) << "the last transaction spans several blocks";
        ASSERT_EQ(acknowledgedLog.size() > 2 * (1 << 20), GetParam() > 10000) << acknowledgedLog.size();
    }

    static void addCustomer(StoreContext& store, const QString& name, const QString& notes)
    {
        store.insert(std::make_unique<Customer>(QUuid::createUuid(), name, "", "", "", "", "",
                                                PreferredContactMethod::email, CustomerType::individual, notes,
                                                QDateTime::currentDateTimeUtc()));
    }

    QString path() const { return folder.filePath("default.store"); }
    QString savedNotes() const { return QString(GetParam(), 'n'); }
    qint64 frameSize() const { return frameHeader + pageSize; }
    qint64 frameCount(const QByteArray& log) const { return (log.size() - logHeader) / frameSize(); }
    bool commits(const QByteArray& log, qint64 frame) const
    {
        return log.mid(logHeader + frame * frameSize() + 4, 4) != QByteArray(4, '\0');
    }
    // The log's frames that end a transaction, in order.
    QList<qint64> commitFrames(const QByteArray& log) const
    {
        QList<qint64> found;
        for (qint64 frame = 0; frame < frameCount(log); ++frame) {
            if (commits(log, frame))
                found.append(frame);
        }
        return found;
    }
    static QByteArray flipped(QByteArray log, qint64 at)
    {
        log[at] = char(log[at] ^ 0x10);
        return log;
    }
    static QByteArray zeroed(QByteArray log, qint64 from, qint64 size)
    {
        return log.replace(from, size, QByteArray(size, '\0'));
    }
    // The log as a machine of the other byte order writes it: its checksums run over
    // big-endian words. The frames of the log itself (the header's salts) are chained
    // again; older frames after them stay as they were.
    QByteArray inBigEndianOrder(QByteArray log) const
    {
        quint32 first = 0;
        quint32 second = 0;
        const auto add = [&](qint64 from, qint64 size) {
            for (qint64 i = from; i < from + size; i += 8) {
                first += qFromBigEndian<quint32>(log.constData() + i) + second;
                second += qFromBigEndian<quint32>(log.constData() + i + 4) + first;
            }
        };
        const auto put = [&](qint64 at) {
            qToBigEndian(first, log.data() + at);
            qToBigEndian(second, log.data() + at + 4);
        };
        qToBigEndian<quint32>(0x377f0683, log.data());
        add(0, 24);
        put(24);
        for (qint64 frame = 0; frame < frameCount(log) && log.mid(logHeader + frame * frameSize() + 8, 8) == log.mid(16, 8);
             ++frame) {
            const qint64 at = logHeader + frame * frameSize();
            add(at, 8);
            add(at + frameHeader, pageSize);
            put(at + 16);
        }
        return log;
    }

    // The files as the crash left them (SQLite rebuilds the index file from the log).
    void crashWith(const QByteArray& log)
    {
        QFile::remove(path() + "-shm");
        writeFile(path(), storeImage);
        writeFile(path() + "-wal", log);
    }

    QTemporaryDir folder;
    QByteArray storeImage;
    QByteArray acknowledgedLog;
    QByteArray lastTransaction;
    qint64 pageSize = 0;
};

TEST_P(CrashedLog, DamageBeforeLaterSavesIsRefusedUntouched)
{
    const QList<qint64> commitsInLog = commitFrames(acknowledgedLog);
    ASSERT_GE(commitsInLog.size(), 25);
    const qint64 middle = commitsInLog[10] + 1; // the first block of a transaction in the middle
    const qint64 secondLastCommit = commitsInLog[commitsInLog.size() - 2];
    const QByteArray& log = acknowledgedLog;
    const qint64 firstPage = logHeader + frameHeader;
    const struct {
        const char* name;
        QByteArray log;
    } damages[] = {
        {"a bit of a page in the middle", flipped(log, logHeader + middle * frameSize() + frameHeader + 100)},
        {"a bit of a block's page number", flipped(log, logHeader + middle * frameSize() + 3)},
        {"a bit of the last but one commit's page", flipped(log, logHeader + secondLastCommit * frameSize() + frameHeader + 7)},
        {"a bit of the log's own header", flipped(log, 12)},
        // SQLite ignores a log whose header fails its checks, and every save in it.
        {"a bit of the header's magic", flipped(log, 2)},
        {"a bit of the header's page size", flipped(log, 10)},
        {"a bit of the header's first salt", flipped(log, 17)},
        {"a bit of the header's second salt", flipped(log, 21)},
        {"a bit of the header's first checksum", flipped(log, 25)},
        {"a bit of the header's second checksum", flipped(log, 29)},
        // Nothing chains to the header: the log is told by the frames that chain to each other.
        {"a bit of the header's checksum and one of the first block's page", flipped(flipped(log, 25), firstPage + 100)},
        {"the first 4 KiB zeroed", zeroed(log, 0, 4096)},
        {"the header's checksum and the first block's page damaged, checksums in big-endian order",
         flipped(flipped(inBigEndianOrder(log), 25), firstPage + 100)},
        // No two blocks chain: nothing of it can be read.
        {"another file's data in place of the log", storeImage.left(log.size())},
        // SQLite reads no frame at all of a log whose first frame fails.
        {"the first two blocks zeroed, the header whole", zeroed(log, logHeader, 2 * frameSize())},
        // SQLite reads up to the last but one commit and drops the save after it.
        {"a bit of the last but one commit's first salt", flipped(log, logHeader + secondLastCommit * frameSize() + 9)},
        {"a bit of the last but one commit's second salt", flipped(log, logHeader + secondLastCommit * frameSize() + 13)},
        {"a bit of the last but one commit's first checksum", flipped(log, logHeader + secondLastCommit * frameSize() + 17)},
        {"a bit of the last but one commit's second checksum", flipped(log, logHeader + secondLastCommit * frameSize() + 21)},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        crashWith(damage.log);
        const QStringList before = storeFileDigests(path());
        try {
            StoreContext::open(path(), WendlebrookSchema::models());
            ADD_FAILURE() << "opened, losing the saves after the damage";
        } catch (const StoreError& error) {
            EXPECT_TRUE(error.message().contains("is damaged")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("write-ahead log")) << error.message().toStdString();
        }
        EXPECT_EQ(storeFileDigests(path()), before);
    }
}

TEST_P(CrashedLog, ALogTornInItsLastTransactionOpensWithEverySaveBefore)
{
    const qint64 lastFrames = lastTransaction.size() / frameSize();
    QByteArray blankedMiddle = lastTransaction;
    blankedMiddle.replace(frameSize(), frameSize(), QByteArray(frameSize(), '\0'));
    const struct {
        const char* name;
        QByteArray tail;
    } tears[] = {
        {"cut short in its last block", lastTransaction.left(lastTransaction.size() - 100)},
        {"cut short after its first block", lastTransaction.left(frameSize())},
        // Written out of order: its commit reached the disk, a block before it did not.
        {"a block before its commit never written", blankedMiddle},
        {"not begun", QByteArray()},
    };
    ASSERT_GE(lastFrames, 3);
    for (const auto& tear : tears) {
        SCOPED_TRACE(tear.name);
        crashWith(acknowledgedLog + tear.tail);
        auto store = StoreContext::open(path(), WendlebrookSchema::models());
        EXPECT_TRUE(store->openingCheck().full);
        QStringList names;
        for (Customer* customer : store->fetch<Customer>())
            names.append(customer->name());
        EXPECT_EQ(names.size(), 30);
        EXPECT_TRUE(names.contains("Saved 29"));
        EXPECT_FALSE(names.contains("Not acknowledged"));
    }
}

// A checkpoint copies the log into the file and leaves the log as it was; a later save
// starts it again from its beginning with other salts, over the older frames. With its
// header damaged SQLite ignores such a log, and loses nothing where the file holds every
// page the log's saves left; a log whose first block is lost may have held a save in that
// block, which no page of the file can vouch for.
TEST_P(CrashedLog, ALogWithADamagedHeaderOpensWhenTheFileHoldsEverySaveInIt)
{
    const QString laterSave = QStringLiteral("UPDATE Customer SET notes = 'Later' WHERE name = 'Saved 3'");
    const QString copy = QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)");
    const struct {
        const char* name;
        QString sql;
        bool startedAgain;
        bool held; // the file holds every page the log's saves left
        bool bigEndian = false;
    } cases[] = {
        {"copied into the file", copy, false, true},
        {"copied, started again by a save, copied again", copy + "; " + laterSave + "; " + copy, true, true},
        {"copied, then started again by a save", copy + "; " + laterSave, true, false},
        {"copied, started again by a save, copied again, checksums in big-endian order",
         copy + "; " + laterSave + "; " + copy, true, true, true},
        {"copied, then started again by a save, checksums in big-endian order", copy + "; " + laterSave, true, false, true},
    };
    enum class Verdict { opens, opensWhenHeld, refused };
    const struct {
        const char* name;
        QByteArray (*damage)(const QByteArray&);
        Verdict verdict;
    } damages[] = {
        {"none", [](const QByteArray& log) { return log; }, Verdict::opens},
        {"a bit of the header's magic", [](const QByteArray& log) { return flipped(log, 2); }, Verdict::opensWhenHeld},
        {"a bit of the header's first salt", [](const QByteArray& log) { return flipped(log, 17); }, Verdict::opensWhenHeld},
        {"a bit of the header's first checksum", [](const QByteArray& log) { return flipped(log, 25); },
         Verdict::opensWhenHeld},
        {"the first 4 KiB zeroed", [](const QByteArray& log) { return zeroed(log, 0, 4096); }, Verdict::refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        crashWith(acknowledgedLog);
        leaveInLogOnly(path(), c.sql);
        const QByteArray file = fileBytes(path());
        const QByteArray log = c.bigEndian ? inBigEndianOrder(fileBytes(path() + "-wal")) : fileBytes(path() + "-wal");
        if (c.startedAgain) {
            ASSERT_EQ(log.size(), acknowledgedLog.size()) << "the older frames stay after the new ones";
            ASSERT_NE(log.mid(16, 8), acknowledgedLog.mid(16, 8)) << "the log started again with other salts";
        }
        for (const auto& damage : damages) {
            SCOPED_TRACE(damage.name);
            QFile::remove(path() + "-shm");
            writeFile(path(), file);
            writeFile(path() + "-wal", damage.damage(log));
            const bool opens = damage.verdict == Verdict::opens || (damage.verdict == Verdict::opensWhenHeld && c.held);
            const QStringList before = storeFileDigests(path());
            try {
                auto store = StoreContext::open(path(), WendlebrookSchema::models());
                EXPECT_TRUE(opens) << "opened without a save only the log held";
                EXPECT_EQ(store->count<Customer>(), 30);
                for (Customer* customer : store->fetch<Customer>()) {
                    if (customer->name() == "Saved 3") {
                        EXPECT_EQ(customer->notes(), c.startedAgain ? "Later" : savedNotes());
                    }
                }
            } catch (const StoreError& error) {
                EXPECT_FALSE(opens) << error.message().toStdString();
                EXPECT_TRUE(error.message().contains("write-ahead log")) << error.message().toStdString();
                EXPECT_EQ(storeFileDigests(path()), before);
            }
        }
    }
}

// A log of its header alone, or one whose blocks never reached the disk (zeros where the
// file grew), holds no save: the store opens with what its file holds.
TEST_P(CrashedLog, ALogThatHoldsNothingOpens)
{
    crashWith(acknowledgedLog);
    leaveInLogOnly(path(), "PRAGMA wal_checkpoint(PASSIVE)");
    const QByteArray file = fileBytes(path());
    const QByteArray log = fileBytes(path() + "-wal");
    const struct {
        const char* name;
        QByteArray log;
    } logs[] = {
        {"its header alone", log.left(logHeader)},
        {"zeros after its header", zeroed(log, logHeader, log.size() - logHeader)},
        {"zeros throughout", QByteArray(log.size(), '\0')},
    };
    for (const auto& nothing : logs) {
        SCOPED_TRACE(nothing.name);
        QFile::remove(path() + "-shm");
        writeFile(path(), file);
        writeFile(path() + "-wal", nothing.log);
        auto store = StoreContext::open(path(), WendlebrookSchema::models());
        EXPECT_EQ(store->count<Customer>(), 30);
    }
}

// A refused log is the log's damage, not the file's: the owner is told to move only the
// log and its index file aside, and that is enough. The store then opens with every save
// its file holds (those up to the last checkpoint) and without the saves after it, which
// only the damaged log held, as the message says; the log moved aside is as it was.
TEST_P(CrashedLog, ARefusedLogIsMovedAsideAloneAndTheStoreThenOpensWithWhatItsFileHolds)
{
    const QString copyThenLaterSaves = QStringLiteral("PRAGMA wal_checkpoint(PASSIVE); "
                                                      "UPDATE Customer SET notes = 'Later' WHERE name = 'Saved 3'; "
                                                      "UPDATE Customer SET notes = 'Later' WHERE name = 'Saved 4'");
    const struct {
        const char* name;
        qint64 flippedByte;
    } damages[] = {
        {"the first block after the checkpoint, before a later save", logHeader + frameHeader + 100},
        {"the log's header", 17},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        crashWith(acknowledgedLog);
        leaveInLogOnly(path(), copyThenLaterSaves);
        const QByteArray damagedLog = flipped(fileBytes(path() + "-wal"), damage.flippedByte);
        writeFile(path() + "-wal", damagedLog);
        try {
            StoreContext::open(path(), WendlebrookSchema::models());
            ADD_FAILURE() << "opened, losing the saves after the damage";
        } catch (const StoreError& error) {
            const QString message = error.message();
            EXPECT_TRUE(message.contains("The store file “default.store” is kept as it is")) << message.toStdString();
            EXPECT_TRUE(message.contains("move only “default.store-wal” and “default.store-shm” aside"))
                << message.toStdString();
            EXPECT_TRUE(message.contains("the changes saved after that are only in the damaged log"))
                << message.toStdString();
            EXPECT_FALSE(message.contains("move “default.store” aside")) << message.toStdString();
            EXPECT_TRUE(message.contains("What the check found: its write-ahead log “default.store-wal” is damaged"))
                << message.toStdString();
        }

        // As the owner would: quit, move the two aside, start again.
        QDir aside(folder.filePath(QStringLiteral("aside-%1").arg(damage.flippedByte)));
        ASSERT_TRUE(aside.mkpath("."));
        for (const char* suffix : {"-wal", "-shm"})
            ASSERT_TRUE(QFile::rename(path() + suffix, aside.filePath(QStringLiteral("default.store") + suffix)));
        {
            auto store = StoreContext::open(path(), WendlebrookSchema::models());
            EXPECT_EQ(store->count<Customer>(), 30);
            for (Customer* customer : store->fetch<Customer>())
                EXPECT_EQ(customer->notes(), savedNotes()) << customer->name().toStdString();
        }
        EXPECT_EQ(fileBytes(aside.filePath("default.store-wal")), damagedLog);
    }
}

INSTANTIATE_TEST_SUITE_P(LogSizes, CrashedLog, ::testing::Values(1000, 60000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param < 10000 ? std::string("WithinOneRun") : std::string("OfSeveralRuns");
                         });

TEST(StoreOpeningChecks, AReadOnlyStoreIsReportedAtOpen)
{
    TinyDisk disk("1m");
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the tests mount a disk";
    const QString path = disk.path() + "/default.store";
    StoreContext::open(path, WendlebrookSchema::models()).reset();
    ASSERT_TRUE(disk.setReadOnly(true));
    expectRefusedUntouched(path, "is read-only");
    ASSERT_TRUE(disk.setReadOnly(false));
}

TEST(StoreOpeningChecks, AFullDiskIsReportedAsAFullDiskAndLeavesNoNewFiles)
{
    TinyDisk disk("1m");
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the tests mount a disk";
    const QString existing = disk.path() + "/default.store";
    StoreContext::open(existing, WendlebrookSchema::models()).reset();
    // An existing store and a new one on a full disk: nothing is changed or left behind.
    disk.fill();
    expectRefusedUntouched(existing, "is full");

    const QString fresh = disk.path() + "/fresh/default.store";
    try {
        StoreContext::open(fresh, WendlebrookSchema::models());
        ADD_FAILURE() << "opened on a full disk";
    } catch (const StoreError& error) {
        EXPECT_TRUE(error.message().contains("is full")) << error.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(disk.path() + "/fresh"));
    EXPECT_EQ(filesIn(disk.path()), (QStringList{"default.store", "default.store.last-close", "filler"}));
}

// Saves that cannot block each other.

class RefusedSaves : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        ada = addCustomer("Ada");
        bea = addCustomer("Bea");
        first = store->insert(makeOrder("Q-1", ada));
        second = store->insert(makeOrder("Q-2", bea));
        ASSERT_TRUE(store->save());
    }

    // A rule of the file's own that refuses some changes (as a newer program's schema
    // would), in the file as the store opens it.
    void guardWith(const QString& trigger)
    {
        store.reset();
        runOnFile(storePath(), trigger);
        open();
        for (Customer* customer : store->fetch<Customer>())
            (customer->name() == "Ada" ? ada : bea) = customer;
        for (CustomerOrder* order : store->fetch<CustomerOrder>())
            (order->orderNumber() == "Q-1" ? first : second) = order;
    }

    // The change that must go through whatever is refused beside it.
    void changeSomethingElse() { bea->setNotes("Prefers matte"); }
    void expectTheOtherChangeSaved()
    {
        EXPECT_FALSE(store->hasChanges());
        EXPECT_EQ(textOnFile(storePath(), "SELECT notes FROM Customer WHERE name = 'Bea'"), "Prefers matte");
    }

    Customer* ada = nullptr;
    Customer* bea = nullptr;
    CustomerOrder* first = nullptr;
    CustomerOrder* second = nullptr;
};

TEST_F(RefusedSaves, AUniqueClashIsUndoneAndTheRestSaved)
{
    second->setOrderNumber("Q-1");
    changeSomethingElse();
    QSignalSpy failures(store.get(), &StoreContext::saveFailed);
    EXPECT_FALSE(store->save());
    EXPECT_EQ(failures.count(), 1);
    EXPECT_EQ(second->orderNumber(), "Q-2");
    EXPECT_TRUE(store->lastSaveError().contains("The change to the order “Q-2”"));
    expectTheOtherChangeSaved();
    // The undone record saves again like any other.
    second->setOrderNumber("Q-3");
    EXPECT_TRUE(store->save());
}

// A unique value freed by a deletion may be taken in the same save, by a new record or
// by a change to another.
TEST_F(RefusedSaves, AValueFreedByADeletionIsTakenInTheSameSave)
{
    store->remove(first);
    CustomerOrder* replacement = store->insert(makeOrder("Q-1", bea));
    store->remove(second);
    replacement->setOrderNumber("Q-2");
    store->insert(makeOrder("Q-1", ada));
    ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
    EXPECT_EQ(textOnFile(storePath(), "SELECT group_concat(orderNumber, ',') FROM (SELECT orderNumber FROM "
                                      "CustomerOrder ORDER BY orderNumber)"),
              "Q-1,Q-2");
}

TEST_F(RefusedSaves, AChangeAConstraintRefusesShowsTheStoredStateAgain)
{
    guardWith("CREATE TRIGGER guard BEFORE UPDATE OF email ON Customer WHEN NEW.email = 'x' "
              "BEGIN SELECT RAISE(ABORT, 'no such address'); END");
    ada->setEmail("x");
    ada->setPhoneNumber("555-0100");
    changeSomethingElse();
    EXPECT_FALSE(store->save());
    EXPECT_EQ(ada->email(), "");
    EXPECT_EQ(ada->phoneNumber(), "") << "the whole refused change is undone";
    EXPECT_TRUE(store->lastSaveError().contains("The change to the customer “Ada” could not be saved and has been "
                                                "undone: the store refused it (no such address)"))
        << store->lastSaveError().toStdString();
    expectTheOtherChangeSaved();
}

TEST_F(RefusedSaves, ANewRecordTheFileRefusesLeavesTheStore)
{
    // A newer program's rule the file enforces (as a NOT NULL column of a newer schema would).
    guardWith("CREATE TRIGGER guard BEFORE INSERT ON Customer WHEN NEW.name = 'Refused' "
              "BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed'); END");
    Customer* refused = addCustomer("Refused");
    changeSomethingElse();
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(refused->isDeleted());
    EXPECT_EQ(store->count<Customer>(), 2);
    EXPECT_TRUE(store->lastSaveError().startsWith("The new customer “Refused” could not be saved"))
        << store->lastSaveError().toStdString();
    expectTheOtherChangeSaved();
}

// Another program deleted, while the studio had the store open, records the studio then
// changed: the studio writes nothing more into the store, and its kept copy holds what
// the studio held, those records and their changes too (a backup restored through
// SQLite deletes and writes every record the same way).
TEST_F(RefusedSaves, RecordsAnotherProgramDeletedAreKeptAsTheStudioHeldThem)
{
    runOnFile(storePath(), "PRAGMA foreign_keys = OFF; DELETE FROM CustomerOrder WHERE orderNumber = 'Q-1'; "
                           "DELETE FROM Customer WHERE name = 'Ada'");
    first->setCustomerNotes("Rush");
    second->setCustomer(ada);
    changeSomethingElse();
    EXPECT_FALSE(store->save());
    const QString report = store->replacementReport();
    EXPECT_TRUE(report.contains("was changed by another program")) << report.toStdString();
    EXPECT_TRUE(report.contains("read back and holds every record")) << report.toStdString();
    const QString kept = store->keptPath();
    store.reset();
    EXPECT_EQ(textOnFile(kept, "SELECT notes FROM Customer WHERE name = 'Bea'"), "Prefers matte");
    EXPECT_EQ(textOnFile(kept, "SELECT customerNotes FROM CustomerOrder WHERE orderNumber = 'Q-1'"), "Rush");
    EXPECT_EQ(textOnFile(kept, "SELECT c.name FROM CustomerOrder o JOIN Customer c ON o.customer = c._pk "
                               "WHERE o.orderNumber = 'Q-2'"),
              "Ada");
    EXPECT_EQ(textOnFile(storePath(), "SELECT notes FROM Customer WHERE name = 'Bea'"), "")
        << "nothing was written into the store";
    EXPECT_EQ(textOnFile(storePath(), "SELECT count(*) FROM CustomerOrder"), "1");
}

TEST_F(RefusedSaves, ABusyFileKeepsEverythingForTheNextSave)
{
    WriteLockHolder busy(storePath());
    second->setOrderNumber("Q-9");
    changeSomethingElse();
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(store->hasChanges());
    EXPECT_EQ(second->orderNumber(), "Q-9");
    busy.release();
    EXPECT_TRUE(store->save());
    expectTheOtherChangeSaved();
}

TEST(StoreDiskFull, AFullDiskKeepsEverythingAndSavesOnceThereIsRoom)
{
    TinyDisk disk("1m");
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the tests mount a disk";
    auto store = StoreContext::open(disk.path() + "/default.store", WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    disk.fill();
    for (int i = 0; i < 50; ++i) {
        store->insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("C%1").arg(i), "", "", "", "",
                                                 "", PreferredContactMethod::email, CustomerType::individual,
                                                 QString(2000, 'n'), QDateTime()));
    }
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(store->lastSaveError().contains("the disk that holds the store is full"))
        << store->lastSaveError().toStdString();
    EXPECT_TRUE(store->hasChanges());
    disk.freeSpace();
    EXPECT_TRUE(store->save()) << store->lastSaveError().toStdString();
    store.reset();
    store = StoreContext::open(disk.path() + "/default.store", WendlebrookSchema::models());
    EXPECT_EQ(store->count<Customer>(), 50);
}

// Nothing unreadable is rewritten.

using UnreadableValues = StoreFixture;

TEST_F(UnreadableValues, SurviveAnEditOfAnotherField)
{
    Customer* customer = addCustomer("Ada");
    addProduct("Mug");
    ASSERT_TRUE(store->save());
    store.reset();
    runOnFile(storePath(), "UPDATE Customer SET dateCreated = '1700000000', customerTypeRawValue = 'Future Type'; "
                           "UPDATE Product SET blankProductCost = '12.50 USD'");
    open();
    customer = store->fetch<Customer>().front();
    Product* product = store->fetch<Product>().front();
    EXPECT_EQ(customer->customerType(), CustomerType::other) << "shown with the fallback";
    EXPECT_EQ(product->blankProductCost(), Decimal(0));

    customer->setName("Ada Lovelace");
    product->setName("Big Mug");
    ASSERT_TRUE(store->save());
    store.reset();
    EXPECT_EQ(textOnFile(storePath(), "SELECT name || '|' || dateCreated || '|' || customerTypeRawValue FROM Customer"),
              "Ada Lovelace|1700000000|Future Type");
    EXPECT_EQ(textOnFile(storePath(), "SELECT name || '|' || blankProductCost FROM Product"), "Big Mug|12.50 USD");
}

// Unique values through their index.

using UniqueValueIndex = StoreFixture;

TEST_F(UniqueValueIndex, FindsValuesByTheirBeginningSavedOrNotAndFollowsChanges)
{
    store->insert(makeOrder("QDV-20261214-001", nullptr));
    CustomerOrder* renamed = store->insert(makeOrder("QDV-20261214-002", nullptr));
    store->insert(makeOrder("QDV-20261215-001", nullptr));
    ASSERT_TRUE(store->save());
    store->insert(makeOrder("QDV-20261214-010", nullptr)); // not saved yet
    renamed->setOrderNumber("OLD-7");
    auto numbersOfTheDay = [&] {
        QStringList found = store->uniqueTextsStartingWith(CustomerOrder::staticEntityInfo(), "orderNumber",
                                                           "QDV-20261214-");
        found.sort();
        return found;
    };
    EXPECT_EQ(numbersOfTheDay(), (QStringList{"QDV-20261214-001", "QDV-20261214-010"}));
    // A freed value can be taken again, and a taken one is refused.
    EXPECT_NO_THROW(store->insert(makeOrder("QDV-20261214-002", nullptr)));
    EXPECT_THROW(store->insert(makeOrder("OLD-7", nullptr)), StoreError);
    store->remove(store->fetch<CustomerOrder>().front());
    EXPECT_EQ(numbersOfTheDay(), (QStringList{"QDV-20261214-002", "QDV-20261214-010"}));
}

// Reading in the background.

using BackgroundReading = StoreFixture;

TEST_F(BackgroundReading, RecordsArriveWithoutHoldingTheEventLoopAndAFirstUseWaitsForThem)
{
    for (int i = 0; i < 300; ++i)
        store->insert(makeOrder(QStringLiteral("B-%1").arg(i), addCustomer(QStringLiteral("C%1").arg(i)),
                                {makeLine("Line")}));
    addProduct("Mug");
    ASSERT_TRUE(store->save());

    for (bool useAtOnce : {false, true}) {
        store.reset();
        store = StoreContext::open(storePath(), WendlebrookSchema::models(), StoreContext::Loading::onFirstUse);
        store->setAutosaveEnabled(false);
        store->startReadingInBackground();
        if (useAtOnce) {
            // A screen that needs the orders right away gets them, links and all.
            const QList<CustomerOrder*> orders = store->fetch<CustomerOrder>();
            ASSERT_EQ(orders.size(), 300);
            EXPECT_EQ(orders.back()->customer()->name(), "C299");
            EXPECT_EQ(orders.back()->lineItems().size(), 1);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return store->isFullyLoaded(); }, 30000));
        EXPECT_EQ(store->count<Product>(), 1);
        EXPECT_EQ(store->count<CustomerOrder>(), 300);
        // Unique values were indexed on the way in.
        EXPECT_THROW(store->insert(makeOrder("B-7", nullptr)), StoreError);
    }
}
