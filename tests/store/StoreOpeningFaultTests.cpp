// Faults put under an existing store before it is opened, as a power cut, a crash, a
// copied folder or another program leave them; the store file, its write-ahead log and
// its index file are hashed before and after each attempt.

#include "support/EventualCheck.h"
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"
#include "support/StoreHolder.h"

#include "store/LastCloseRecord.h"
#include "store/StoreFullCheck.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

namespace {

// Changes a closed store of 40 orders behind the studio's back, opens it again, and compares the
// outcome, the refusal's wording and the files' digests with what is expected. SetUp saves and
// closes the store, so a test begins with an empty store pointer and a finished file. Helpers then
// alter that file or its companions, and tryOpen or StoreContext::open fills the shared pointer
// again. Resetting the pointer closes the store, so tests that opened it compare digests after the
// reset. Tables of cases start each round from a pristine copy or from the clean close that ended
// the round before.
QByteArray lockText(qint64 process, const QString& computer)
{
    // For 4242 and "workshop-laptop" the lines are 4242, Thistlemarch Pro and workshop-laptop. The
    // computer stands last, which the check of a newly taken lock relies on when it compares the
    // end of the file.
    return QByteArray::number(process) + "\nThistlemarch Pro\n" + computer.toUtf8() + "\n";
}

// Gives the tests a saved and closed store, and turns the exceptions of a refused opening into a
// bool, a message and a flag they can compare.
class StoreOpeningFaults : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below already use the store it provides.
        StoreFixture::SetUp();
        Customer* ada = addCustomer("Ada");
        for (int i = 0; i < 40; ++i)
            store->insert(makeOrder(QStringLiteral("Q-%1").arg(i), ada, {makeLine("Mug")}));
        ASSERT_TRUE(store->save());
        // Closes the store in order. The record this close leaves is what lets a later opening of
        // the unchanged file go without its full check.
        store.reset();
    }

    // The store opened again; false with the message when refused.
    bool tryOpen(QString* message, StoreLock::Consent consent = {}, bool* askedAboutComputer = nullptr)
    {
        try {
            // When open throws, nothing is assigned and the pointer keeps what it held, so callers
            // come here with it empty. On success the message is left as it was.
            store = StoreContext::open(storePath(), WendlebrookSchema::models(), StoreContext::Loading::atOpen, consent);
            return true;
        } catch (const StoreOpenOnAnotherComputer& error) {
            // This handler stands before the general one so that the question about another
            // computer can be told from a plain refusal. Callers that don't need the difference
            // pass no flag.
            if (askedAboutComputer)
                *askedAboutComputer = true;
            *message = error.message();
        } catch (const StoreError& error) {
            *message = error.message();
        }
        return false;
    }
};

} // namespace

TEST_F(StoreOpeningFaults, EachFaultIsRefusedUntouchedOrOpensAsItShould)
{
    // A store marked open on another computer has an outcome of its own: it is not opened, but the
    // owner's consent can still open it.
    enum class Outcome { refused, opens, asksAboutComputer };
    struct Fault {
        const char* name;
        std::function<void(const QString& path)> inject;
        Outcome outcome;
        QString message; // part of the refusal
    };
    // One above the version this build knows, whatever that is, so the case stays valid when the
    // models' version is raised. The same number is looked for in the refusal.
    const QString newer = QString::number(WendlebrookSchema::models().version + 1);
    const std::vector<Fault> faults{
        {"rows missing from a unique index",
         [](const QString& path) { runOnFile(path, dropRowsFromAUniqueIndexSql(path)); }, Outcome::refused,
         "does not hold the rows of the table CustomerOrder"},
        {"rows missing from a unique index, in a write-ahead log left by a crash",
         [](const QString& path) { leaveInLogOnly(path, dropRowsFromAUniqueIndexSql(path)); }, Outcome::refused,
         "does not hold the rows of the table CustomerOrder"},
        {"a newer version, in a write-ahead log left by a crash",
         [&](const QString& path) { leaveInLogOnly(path, "PRAGMA user_version = " + newer); }, Outcome::refused,
         "was written by a newer version of Thistlemarch Pro (store version " + newer},
        {"not a studio store, in a write-ahead log left by a crash",
         [](const QString& path) { leaveInLogOnly(path, "PRAGMA application_id = 0"); }, Outcome::refused,
         "is not a Thistlemarch Pro store"},
        {"an empty lock file (a power cut while it was written)",
         [](const QString& path) { writeFile(StoreContext::lockFilePath(path), ""); }, Outcome::opens, ""},
        {"a lock file cut short",
         [](const QString& path) { writeFile(StoreContext::lockFilePath(path), "21474"); }, Outcome::opens, ""},
        {"a lock file of unreadable bytes",
         [](const QString& path) { writeFile(StoreContext::lockFilePath(path), QByteArray(300, '\xff')); },
         Outcome::opens, ""},
        {"a lock file nobody may read",
         [](const QString& path) {
             // The text is written before the mode is set to 0, which would keep an ordinary user
             // from writing it. It names an ended process, so a run as root, which can read the
             // file all the same, expects the same outcome.
             writeFile(StoreContext::lockFilePath(path), lockText(2147483000, StoreLock::thisComputer()));
             ::chmod(QFile::encodeName(StoreContext::lockFilePath(path)).constData(), 0);
         },
         Outcome::opens, ""},
        {"a lock left by a program of this computer that has ended",
         [](const QString& path) {
             // Linux gives out no process id above 4194304, so 2147483000 can belong to no running
             // program, while it still fits a 32-bit pid_t.
             writeFile(StoreContext::lockFilePath(path), lockText(2147483000, StoreLock::thisComputer()));
         },
         Outcome::opens, ""},
        {"a lock written on another computer",
         [](const QString& path) {
             // Process 4242 may well be running here, but its number means nothing for another
             // computer. The differing computer name must lead to the question, not a look at
             // local processes.
             writeFile(StoreContext::lockFilePath(path), lockText(4242, "workshop-laptop"));
         },
         Outcome::asksAboutComputer, "on the computer “workshop-laptop”"},
    };

    const QString pristine = folder.filePath("pristine");
    ASSERT_TRUE(QDir().mkpath(pristine));
    // Copied while the store is closed, because a copy of this file alone would miss saves still
    // held in a write-ahead log.
    ASSERT_TRUE(QFile::copy(storePath(), pristine + "/default.store"));
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Closes a store the previous case left open, before its files go. Only the case that asks
        // about the computer ends that way, and it is last now; a case added after it would need
        // this.
        store.reset();
        // The empty suffix is the store itself, which must go because QFile::copy does not
        // overwrite. A leftover log or lock would mix one fault with the next, and a leftover
        // .last-close could vouch for the file.
        for (const char* suffix : {"", "-wal", "-shm", ".lock", ".last-close"})
            QFile::remove(storePath() + suffix);
        ASSERT_TRUE(QFile::copy(pristine + "/default.store", storePath()));
        fault.inject(storePath());
        // Taken after the fault is put in, so the fault is part of the expected state and only
        // what the opening does can show as a difference. The lock file is not among the digests
        // and may come and go.
        const QStringList before = storeFileDigests(storePath());

        QString message;
        bool asked = false;
        const bool opened = tryOpen(&message, {}, &asked);
        switch (fault.outcome) {
        case Outcome::refused:
            EXPECT_FALSE(opened);
            EXPECT_FALSE(asked);
            EXPECT_TRUE(message.contains(fault.message)) << message.toStdString();
            EXPECT_TRUE(message.contains("The file has been left untouched.")) << message.toStdString();
            break;
        case Outcome::opens:
            // Stops the test here on failure, as the next line would use an empty store pointer.
            ASSERT_TRUE(opened) << message.toStdString();
            EXPECT_EQ(store->count<CustomerOrder>(), 40);
            // The close comes before the digests are compared below, since an open store may have
            // a log and an index file beside it that the baseline lacks.
            store.reset(); // closed again with nothing changed
            // The damaged or stale lock was replaced by this opening's own, and that one goes with
            // the close.
            EXPECT_FALSE(QFileInfo::exists(StoreContext::lockFilePath(storePath())));
            break;
        case Outcome::asksAboutComputer:
            EXPECT_FALSE(opened);
            EXPECT_TRUE(asked);
            EXPECT_TRUE(message.contains(fault.message)) << message.toStdString();
            break;
        }
        // Holds for all three outcomes: a refusal, a question, and an opening followed by a close
        // without changes must leave the same bytes.
        EXPECT_EQ(storeFileDigests(storePath()), before) << "the store, its log and its index file are unchanged";

        if (fault.outcome == Outcome::asksAboutComputer) {
            // The owner chose to open it anyway.
            ASSERT_TRUE(tryOpen(&message, {.openWhereMarkedOpenElsewhere = true})) << message.toStdString();
            EXPECT_EQ(store->count<CustomerOrder>(), 40);
            // The store is still open here, so its lock file exists. Its last line must now be
            // this computer's name in place of workshop-laptop.
            EXPECT_TRUE(fileBytes(StoreContext::lockFilePath(storePath())).endsWith(StoreLock::thisComputer().toUtf8() + "\n"));
        }
    }
}

TEST_F(StoreOpeningFaults, ARowMissingFromAUniqueIndexIsWhatTheQuickCheckDoesNotSee)
{
    runOnFile(storePath(), dropRowsFromAUniqueIndexSql(storePath()));
    // SQLite's quick_check leaves out the comparison of index entries with table rows, so it
    // answers "ok" here. The refusal below must therefore come from a fuller check.
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA quick_check"), "ok");
    EXPECT_NE(textOnFile(storePath(), "PRAGMA integrity_check"), "ok");
    QString message;
    ASSERT_FALSE(tryOpen(&message));
    // The way out is named: a copy from before the damage, and the companions to move with it.
    EXPECT_TRUE(message.contains("your own backups")) << message.toStdString();
    EXPECT_TRUE(message.contains("“default.store-wal”")) << message.toStdString();
    EXPECT_TRUE(message.contains("“default.store.before-upgrade”")) << message.toStdString();
}

// The full check reads each table and index once, in order, and must come to SQLite's
// own verdict on every kind of damage to the indexes.

TEST_F(StoreOpeningFaults, TheFullCheckComesToTheVerdictOfSqlitesOwnCheck)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        bool damaged;
    };
    // Exchanges the b-trees of two indexes by swapping their root pages in the schema table. With
    // roots 5 and 9, the first index gets 9 and the second 5; both are read before either is
    // changed.
    auto swapRoots = [](const QString& path, const QString& first, const QString& second) {
        const QString a = textOnFile(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(first));
        const QString b = textOnFile(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(second));
        // SQLite refuses an UPDATE of sqlite_master unless writable_schema is on. The four values
        // are put in by one arg call, so a percent sign within a name is not taken for a
        // placeholder.
        runOnFile(path, QStringLiteral("PRAGMA writable_schema = ON; "
                                       "UPDATE sqlite_master SET rootpage = %1 WHERE name = '%2'; "
                                       "UPDATE sqlite_master SET rootpage = %3 WHERE name = '%4'; "
                                       "PRAGMA writable_schema = OFF;")
                            .arg(b, first, a, second));
    };
    const std::vector<Case> cases{
        {"a sound store", [](const QString&) {}, false},
        {"a sound store with NULLs, an added column, an index on an expression and a partial index",
         [](const QString& path) {
             // ADD COLUMN does not rewrite existing rows, so their 'x' comes from the schema while
             // CustomerExtra stores it; a check reading only the row's bytes would see a false
             // mismatch. The partial index compares text: Q-20 to Q-39 and Q-3 to Q-9 are above
             // 'Q-2', so it holds 27 of the 40 orders and the missing 13 are no damage.
             runOnFile(path, "UPDATE CustomerOrder SET customer = NULL WHERE orderNumber = 'Q-3'; "
                             "ALTER TABLE Customer ADD COLUMN extra TEXT DEFAULT 'x'; "
                             "CREATE UNIQUE INDEX CustomerExtra ON Customer(extra, id); "
                             "CREATE INDEX CustomerLowerName ON Customer(lower(name)); "
                             "CREATE INDEX RushOrders ON CustomerOrder(orderNumber) WHERE orderNumber > 'Q-2'");
         },
         false},
        {"rows missing from a unique index", [](const QString& path) { runOnFile(path, dropRowsFromAUniqueIndexSql(path)); },
         true},
        {"an index holding another table's values",
         [&](const QString& path) {
             // Other gets one row for each order, 40 in all, but in reverse, so the order with the
             // highest _pk becomes its first row. Equal row counts must not hide that the entries
             // belong to other rows.
             runOnFile(path, "CREATE TABLE Other (x TEXT UNIQUE); "
                             "INSERT INTO Other SELECT id FROM CustomerOrder ORDER BY _pk DESC");
             // Ordering by name makes the choice of index the same on every run. The name is
             // looked up before the swap begins.
             swapRoots(path, "sqlite_autoindex_Other_1", textOnFile(path, "SELECT name FROM sqlite_master WHERE "
                                                                          "tbl_name = 'CustomerOrder' AND type = "
                                                                          "'index' ORDER BY name LIMIT 1"));
         },
         true},
        {"a unique index holding a value twice",
         [](const QString& path) {
             // The index is first made without UNIQUE, as SQLite would refuse to build a unique
             // one over two 'a' values, and its declaration is then rewritten. The two NULLs are
             // no duplicates to a unique index, so 'a' alone makes the damage.
             runOnFile(path, "CREATE TABLE Twice (x TEXT); INSERT INTO Twice VALUES ('a'), ('a'), (NULL), (NULL); "
                             "CREATE INDEX TwiceX ON Twice(x); PRAGMA writable_schema = ON; "
                             "UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX TwiceX ON Twice(x)' "
                             "WHERE name = 'TwiceX'; PRAGMA writable_schema = OFF;");
         },
         true},
    };
    const QString pristine = folder.filePath("pristine.store");
    ASSERT_TRUE(QFile::copy(storePath(), pristine));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(storePath());
        ASSERT_TRUE(QFile::copy(pristine, storePath()));
        c.make(storePath());
        sqlite3* db = nullptr;
        // Opened read-only, so that the check cannot alter the file SQLite judges afterwards.
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(storePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        const QStringList problems = storeFullCheckProblems(db);
        sqlite3_close(db);
        // This line and the next test both checks against the same expectation, so a damage missed
        // and a sound store refused both fail, and a failure shows which of the two checks is off.
        EXPECT_EQ(!problems.isEmpty(), c.damaged) << problems.join("; ").toStdString();
        EXPECT_EQ(textOnFile(storePath(), "PRAGMA integrity_check") != "ok", c.damaged) << "SQLite's own verdict";
    }
}

// The full check reads the whole file, so it runs only when the file may have changed
// outside the studio.

TEST_F(StoreOpeningFaults, TheFullCheckRunsOnlyWhenTheFileIsNotAsTheStudioLeftIt)
{
    QString message;
    // The first opening after SetUp's orderly close, so the record of that close still fits the
    // file.
    ASSERT_TRUE(tryOpen(&message)) << message.toStdString();
    EXPECT_FALSE(store->openingCheck().full) << store->openingCheck().reason.toStdString();
    store->fetch<Customer>().front()->setNotes("Changed by the studio");
    ASSERT_TRUE(store->save());
    store.reset();
    ASSERT_TRUE(tryOpen(&message));
    EXPECT_FALSE(store->openingCheck().full) << "its own changes leave the file as it knows it";
    store.reset();

    struct Change {
        const char* name;
        std::function<void(const QString& path)> make;
    };
    // These run one after another on the same file with no pristine copy between them. Each round
    // ends with a clean close, which makes the changed file the known one for the next.
    const std::vector<Change> changes{
        {"no record of its last close", [](const QString& path) { QFile::remove(LastCloseRecord::filePath(path)); }},
        {"written by another program", [](const QString& path) { runOnFile(path, "UPDATE Customer SET notes = 'x'"); }},
        {"another state copied over with its times kept",
         [](const QString& path) {
             // The times are noted before the file is written, to be put back afterwards. A
             // comparison of modification times alone would then find nothing new.
             struct stat before {};
             ::stat(QFile::encodeName(path).constData(), &before);
             const QString other = path + QStringLiteral(".other");
             QFile::remove(other);
             QFile::copy(path, other);
             // The round before set the notes to 'x', so this text makes the content really
             // differ.
             runOnFile(other, "UPDATE Customer SET notes = 'another state'");
             writeFile(path, fileBytes(other));
             QFile::remove(other);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
         }},
        {"its folder copied, record and all",
         [](const QString& path) {
             // Both files get their old bytes back as newly created files. The record's content
             // still fits the store's, yet a copied pair must not count as the file the studio
             // closed.
             for (const QString& suffix : {QString(), QStringLiteral(".last-close")}) {
                 const QByteArray bytes = fileBytes(path + suffix);
                 QFile::remove(path + suffix);
                 writeFile(path + suffix, bytes);
             }
         }},
        {"changes left in the write-ahead log",
         [](const QString& path) { leaveInLogOnly(path, "UPDATE Customer SET notes = 'y'"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make(storePath());
        ASSERT_TRUE(tryOpen(&message)) << message.toStdString();
        EXPECT_TRUE(store->openingCheck().full);
        EXPECT_FALSE(store->openingCheck().reason.isEmpty());
        store.reset();
        ASSERT_TRUE(tryOpen(&message));
        // The second opening shows that the full check came from the change, and that a store once
        // checked and closed in order is known again.
        EXPECT_FALSE(store->openingCheck().full) << "checked once, then known again";
        store.reset();
    }

    // Another program writing while the studio has the store open.
    ASSERT_TRUE(tryOpen(&message));
    // Written while the studio holds the store, so the close that follows must not vouch for the
    // file, though it is orderly.
    runOnFile(storePath(), "UPDATE Customer SET notes = 'z'");
    store.reset();
    ASSERT_TRUE(tryOpen(&message));
    EXPECT_TRUE(store->openingCheck().full);
}

// A full check in the background reads what a log left by a crash holds, though the
// checks before it read the file without its log.

TEST_F(StoreOpeningFaults, AFullCheckInTheBackgroundReadsWhatTheLogHolds)
{
    const QString newer = QString::number(WendlebrookSchema::models().version + 1);
    // The newer version stands in the log alone; the store file by itself still carries the
    // version this build knows.
    leaveInLogOnly(storePath(), "PRAGMA user_version = " + newer);
    const QStringList before = storeFileDigests(storePath());
    const QByteArray record = fileBytes(LastCloseRecord::filePath(storePath())); // of the close before the crash
    store = StoreContext::open(StoreContext::takeLock(storePath()), WendlebrookSchema::models(),
                               StoreContext::Loading::onFirstUse,
                               StoreContext::FullCheck::inBackground);
    // The opening does not throw, because its first checks see the file without the log. The
    // refusal can come only later, through readFailed.
    ASSERT_TRUE(store->isChecking()) << "the file without its log is of this version";
    QString refusal;
    QObject::connect(store.get(), &StoreContext::readFailed, [&](const QString& message) { refusal = message; });
    store->startReadingInBackground(); // the check first
    // The verdict arrives by a signal from background work, so the test waits for it, up to 30
    // seconds, instead of looking at once.
    ASSERT_EVENTUALLY(!refusal.isEmpty(), 30000);
    EXPECT_TRUE(refusal.contains("was written by a newer version of Thistlemarch Pro (store version " + newer))
        << refusal.toStdString();
    EXPECT_FALSE(store->isChecking());
    // Ada is in the file, so a count of 0 shows that loading did not go on after the refusal.
    EXPECT_EQ(store->count<Customer>(), 0) << "nothing is read from a refused file";
    store.reset();
    // Compared after the close: writing the log into the store on the way out would carry the
    // newer version into the file and change the digests.
    EXPECT_EQ(storeFileDigests(storePath()), before);
    EXPECT_EQ(fileBytes(LastCloseRecord::filePath(storePath())), record) << "no close of this start is noted";
}

// An older store that must also be checked whole is checked, copied and brought up to
// date before it opens: rare enough to keep the order of a start that checks first.

TEST_F(StoreOpeningFaults, AnOlderStoreAfterACrashIsCheckedAndUpgradedBeforeItOpens)
{
    // Without this record the file must be checked in full, which together with the raised version
    // below makes both conditions of this test.
    LastCloseRecord::remove(storePath());
    StoreSchema later = WendlebrookSchema::models();
    later.version += 1;
    // The version was raised on the line before, so version - 1 is the one the store has now: from
    // 7 to 8, the step is entered under 7.
    later.upgrades.push_back({later.version - 1, [](SchemaEditor& e) { e.execute("CREATE TABLE Steps (n INTEGER)"); }});
    store = StoreContext::open(StoreContext::takeLock(storePath()), later, StoreContext::Loading::onFirstUse,
                               StoreContext::FullCheck::inBackground);
    // A background check was asked for, but an upgrade must not write to a store not yet checked,
    // so the check is already over when open returns.
    EXPECT_FALSE(store->isChecking());
    EXPECT_TRUE(store->openingCheck().full);
    EXPECT_TRUE(QFileInfo::exists(storePath() + ".before-upgrade"));
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), later.version);
    EXPECT_EQ(store->count<CustomerOrder>(), 40);
}

// A program that is killed: its lock goes with it, and what it had saved is there.

TEST_F(StoreOpeningFaults, AProgramKilledWithTheStoreOpenLeavesNoLockBehindAndItsSavedRecords)
{
    QProcess holder;
    QString failure;
    // The holder is a separate process, because the lock has to belong to a program that can be
    // killed without ending the test.
    ASSERT_TRUE(startStoreHolder(holder, storePath(), &failure)) << failure.toStdString();

    // While it runs, it is the owner.
    const QStringList before = storeFileDigests(storePath());
    QString message;
    EXPECT_FALSE(tryOpen(&message));
    EXPECT_TRUE(message.contains(QStringLiteral("is already open in another Thistlemarch Pro (process %1)")
                                     .arg(holder.processId())))
        << message.toStdString();
    // A refusal while another program has the store open must not disturb that program's log or
    // index file either.
    EXPECT_EQ(storeFileDigests(storePath()), before);

    ::kill(pid_t(holder.processId()), SIGKILL);
    // Waits until the killed process is gone; an attempt before that could still find the owner
    // running and be refused rightly.
    ASSERT_TRUE(holder.waitForFinished(60000));
    // The lock file is still there, so the opening below succeeds because its owner has ended, not
    // because the file is missing.
    ASSERT_TRUE(QFileInfo::exists(StoreContext::lockFilePath(storePath()))) << "its lock file stays behind";

    ASSERT_TRUE(tryOpen(&message)) << message.toStdString();
    EXPECT_TRUE(store->openingCheck().full) << "a crash: the file is checked in full";
    EXPECT_EQ(store->count<CustomerOrder>(), 40);
    const QList<Customer*> customers = store->fetch<Customer>();
    // The holder's own save must have survived the kill, beside the 40 orders saved by SetUp.
    EXPECT_TRUE(std::any_of(customers.begin(), customers.end(),
                            [](Customer* c) { return c->name() == "Saved before the end"; }));
}
