// The legacy-data migration, run on a private home folder per test: what it copies
// or skips, what it stores in the settings file, the one log line it writes, and
// how a run that fails part-way leaves the disk for the next start.

#include "core/StudioPaths.h"
#include "services/shell/BundleIdentityMigrationService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

using Status = BundleIdentityMigrationStatus;

// Each test builds a small home folder in a temporary directory, runs the migration once or twice
// through start(), and compares the report, the settings file, the captured log and the files on
// disk. Paths are written with "~" and expanded just before use, so the tables stay independent of
// the temporary location. Most of the cases sit in three tables: first runs, runs that find a
// stored status, and runs that fail and are retried after a repair. The log is captured through
// global state that the fixture installs and resets around each test.
const char* const kCategory = "com.wendlebrook.studio.BundleIdentityMigration";

// Places below the home folder, written with "~/" in expectations.
const QString kCurrent = QStringLiteral("~/.local/share/com.wendlebrook.studio");
// The three legacy folders are searched in this order: container, plain, named. The order decides
// the winner when two of them hold a store, because the second then finds a current store in
// place.
const QString kContainer = QStringLiteral("~/.var/app/com.local.FallowmeadowsStudio/data");
const QString kPlain = QStringLiteral("~/.local/share/com.local.FallowmeadowsStudio");
const QString kNamed = QStringLiteral("~/.local/share/FallowmeadowsStudio");
const QString kLegacyPreferences = QStringLiteral("~/.config/com.local.FallowmeadowsStudio.conf");
// This file has two roles: it is the destination of the legacy preferences, and the status of the
// run is stored in it afterwards.
const QString kSettingsFile = QStringLiteral("~/.config/com.wendlebrook.studio.conf");
const QString kLegacyContainerPreferences =
    QStringLiteral("~/.var/app/com.local.FallowmeadowsStudio/config/com.local.FallowmeadowsStudio.conf");
const QString kContainerPreferences =
    QStringLiteral("~/.var/app/com.wendlebrook.studio/config/com.wendlebrook.studio.conf");

// The messages are spelled out here instead of being taken from the service, so a change of
// wording there shows up as a failure.
const QString kNoLegacyMessage =
    QStringLiteral("Bundle identity migration found no legacy data for com.local.FallowmeadowsStudio.");
const QString kCurrentInPlaceMessage = QStringLiteral(
    "Bundle identity migration found current Thistlemarch Pro data already in place. Nothing was copied.");
const QString kLegacyButCurrentMessage = QStringLiteral("Bundle identity migration found legacy data, but current "
                                                        "Thistlemarch Pro data already exists. Nothing was overwritten.");
const QString kAlreadyCompletedMessage = QStringLiteral("Bundle identity migration already completed.");

// Builds the expected summary from the two counts, copied first: (3, 0) reads "copied 3 legacy
// item(s) and skipped 0 existing item(s)". The counts have to match the lengths of the row's two
// lists.
QString copiedMessage(int copied, int skipped)
{
    return QStringLiteral("Bundle identity migration copied %1 legacy item(s) and skipped %2 existing item(s).")
        .arg(copied)
        .arg(skipped);
}

// The line for a copied item. Both ends may still contain "~", since expansion later replaces
// every one in the text.
QString copied(const QString& source, const QString& destination)
{
    return source + " -> " + destination;
}

// The line for a preference file whose destination is already there. It names that destination,
// unlike the line for a skipped store file.
QString alreadyExists(const QString& source, const QString& destination)
{
    return source + " -> " + destination + " already exists";
}

// The line for a legacy store file that is left behind because a current store exists. The reason
// concerns the current folder as a whole: a "-wal" file is skipped this way even when only
// "default.store" is present there.
QString currentStoreExists(const QString& legacyFile)
{
    return legacyFile + " -> current store already exists";
}

// Converts to standard strings so that a failed comparison prints readable text for the lists.
std::vector<std::string> texts(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& text : list)
        result.push_back(text.toStdString());
    return result;
}

struct LogLine {
    QtMsgType type;
    QString text;
};

// Qt takes a plain function as message handler, which cannot carry state of its own, so the
// captured lines and the earlier handler live in globals. SetUp() empties the list for each test.
std::vector<LogLine> capturedLines;
QtMessageHandler previousHandler = nullptr;

// Keeps the messages of the migration's category and hands the others to the handler that was
// installed before, so unrelated Qt output neither disturbs the count of lines nor gets lost.
void captureMigrationLog(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, kCategory) == 0)
        capturedLines.push_back({type, text});
    else if (previousHandler)
        previousHandler(type, context, text);
}

// One private home folder; paths in tests are written relative to it as "~/...".
class MigrationHome {
public:
    bool isValid() const { return m_home.isValid(); }
    QString home() const { return m_home.path(); }

    // Replaces every "~", not just a leading one. That lets a whole report line be expanded in one
    // go: "~/a -> ~/b" under a home of /tmp/h becomes "/tmp/h/a -> /tmp/h/b". The failure test
    // uses the same trick on message text.
    QString path(const QString& relative) const
    {
        QString result = relative;
        return result.replace(QStringLiteral("~"), m_home.path());
    }
    QStringList paths(const QStringList& relative) const
    {
        QStringList result;
        for (const QString& each : relative)
            result << path(each);
        return result;
    }

    // Creates the parent folders first, then replaces the file's content. The file is closed when
    // the function returns, so the bytes are on disk for the migration to read. A failed assertion
    // in this helper leaves only the helper; the calling test goes on.
    void write(const QString& relative, const QByteArray& content) const
    {
        const QString file = path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path())) << file.toStdString();
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
        out.write(content);
    }
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    // Makes a named pipe, an entry that is listed like a file but has no content that could be
    // copied. It is the means of making a copy fail.
    void makePipe(const QString& relative) const
    {
        const QString file = path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0) << file.toStdString();
    }
    // Removes a folder with everything in it, or a single entry. A pipe is no folder, so it takes
    // the second branch and is unlinked without being opened.
    void remove(const QString& relative) const
    {
        const QString target = path(relative);
        if (QFileInfo(target).isDir())
            QDir(target).removeRecursively();
        else
            QFile::remove(target);
    }

    bool exists(const QString& relative) const
    {
        // QFileInfo::exists() follows links and is false for one whose target is gone. The second
        // test makes such a link count as present, so a leftover link would not pass for a removed
        // entry.
        const QFileInfo info(path(relative));
        return info.exists() || info.isSymLink();
    }
    QByteArray read(const QString& relative) const
    {
        QFile in(path(relative));
        // The marker keeps a file that cannot be opened apart from an empty one, so an expectation
        // of empty content does not pass when the file is absent.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
    }

private:
    // Deletes the folder and its content when the fixture object is destroyed. As googletest makes
    // a new fixture object for each test, no files carry over from one to the next.
    QTemporaryDir m_home;
};

} // namespace

// Shared by the plain tests and the three table-driven ones. It owns the home folder and routes
// the log; start() acts as one launch of the program, and the expect helpers compare what that
// launch left behind.
class BundleIdentityMigration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        capturedLines.clear();
        // The returned handler is kept for two uses: forwarding foreign messages while the test
        // runs, and being put back in TearDown().
        previousHandler = qInstallMessageHandler(captureMigrationLog);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        previousHandler = nullptr;
    }

    // One start: a fresh settings object on the studio's settings file, as main() has.
    BundleIdentityMigrationReport start()
    {
        // The settings object lives for this one call. Its destructor writes pending changes, so
        // the file is complete when a test reads it, and a second start() depends on what was
        // stored instead of on values held in memory.
        QSettings settings(home.path(kSettingsFile), QSettings::IniFormat);
        BundleIdentityMigrationService service(settings, home.home());
        return service.prepareMigrationIfNeeded();
    }

    // Reads through a settings object of its own, which shows that the value can be read back by
    // someone other than the service.
    QVariant stored(const QString& key) const
    {
        QSettings settings(home.path(kSettingsFile), QSettings::IniFormat);
        return settings.value(key);
    }

    void expectOneLogLine(QtMsgType type, const QString& text) const
    {
        // Fatal on purpose, because the lines below index the first entry. It also rejects a
        // second message from the same run, so a test that starts twice has to clear the list
        // before checking the later start.
        ASSERT_EQ(capturedLines.size(), 1u);
        EXPECT_EQ(capturedLines[0].type, type);
        EXPECT_EQ(capturedLines[0].text.toStdString(), text.toStdString());
    }

    // Compares the five stored values with the report just returned. The time has no counterpart
    // in the report, so it is checked against the span between notBefore and now.
    void expectStored(const BundleIdentityMigrationReport& report, const QDateTime& notBefore) const
    {
        using S = BundleIdentityMigrationService;
        EXPECT_EQ(stored(S::statusKey).toString().toStdString(), rawValue(report.status).toStdString());
        EXPECT_EQ(stored(S::messageKey).toString().toStdString(), report.message.toStdString());
        // A list with one text is stored as a plain text, which toStringList() turns back into a
        // list of one. An empty list comes back empty.
        EXPECT_EQ(texts(stored(S::copiedItemsKey).toStringList()), texts(report.copiedItems));
        EXPECT_EQ(texts(stored(S::skippedItemsKey).toStringList()), texts(report.skippedItems));
        const QDateTime completedAt = stored(S::completedAtKey).toDateTime();
        EXPECT_TRUE(completedAt.isValid());
        // One second of slack on both sides absorbs a loss of precision in the stored time: a run
        // begun at 12:00:05.700 and stored as 12:00:05 is still accepted.
        EXPECT_GE(completedAt, notBefore.addSecs(-1));
        EXPECT_LE(completedAt, QDateTime::currentDateTimeUtc().addSecs(1));
        // The keys are written under their own names, dots and all.
        EXPECT_TRUE(home.read(kSettingsFile).contains(
            ("\nWendlebrookStudio.bundleIdentityMigration.v1.status=" + rawValue(report.status) + "\n").toUtf8()));
    }

    MigrationHome home;
};

// ---------------------------------------------------------------------------
// Runs without a stored status: what is copied or skipped, stored and logged.

struct RunCase {
    // Also becomes the last part of the test's name, so it has to be unique within the table and
    // may hold only letters, digits and underscores.
    const char* name;
    std::vector<std::pair<QString, QByteArray>> files; // a name ending in "/" is an empty folder
    Status status;
    // Written with "~" and compared in order, so both lists also fix the sequence in which the
    // migration handles its items.
    QStringList copiedItems;
    QStringList skippedItems;
    QString message;
    QtMsgType logType;
    std::vector<std::pair<QString, std::optional<QByteArray>>> afterwards; // no content: must not exist
};

// googletest finds this overload through the type's namespace and prints the row's name in failure
// output. Without it the row would be dumped as raw bytes.
void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the fixture with the row parameter, so the home folder and the log capture are set up anew
// for each row.
class BundleIdentityMigrationRun : public BundleIdentityMigration,
                                   public ::testing::WithParamInterface<RunCase> { };

// Lays out the row's files, runs the migration once and then checks in turn the report, the stored
// values, the log line and the disk.
TEST_P(BundleIdentityMigrationRun, CopiesSkipsStoresAndLogs)
{
    const RunCase& c = GetParam();
    for (const auto& [relative, content] : c.files) {
        if (relative.endsWith('/'))
            home.makeFolder(relative);
        else
            home.write(relative, content);
    }
    // Taken before the run, so that the stored completion time cannot properly lie earlier.
    const QDateTime before = QDateTime::currentDateTimeUtc();

    const BundleIdentityMigrationReport report = start();

    EXPECT_EQ(rawValue(report.status).toStdString(), rawValue(c.status).toStdString());
    EXPECT_EQ(texts(report.copiedItems), texts(home.paths(c.copiedItems)));
    EXPECT_EQ(texts(report.skippedItems), texts(home.paths(c.skippedItems)));
    EXPECT_EQ(report.message.toStdString(), c.message.toStdString());
    expectStored(report, before);
    expectOneLogLine(c.logType, c.message);
    for (const auto& [relative, content] : c.afterwards) {
        // Adds the path to a failure message; otherwise only the differing content would be shown,
        // without saying which file it came from.
        SCOPED_TRACE(relative.toStdString());
        // An optional without a value asks for absence, while one holding an empty byte array
        // would ask for an empty file.
        if (content)
            EXPECT_EQ(home.read(relative).toStdString(), content->toStdString());
        else
            EXPECT_FALSE(home.exists(relative));
    }
}

// Across the rows a single copied item is enough for the copied status, even beside skips: two
// legacy folders with three store files each give 3 copied and 3 skipped. Skips alone, or a
// current store alone, give the existing-data status. The log level follows the status: debug when
// nothing was found, info after copying, critical when current data stood in the way. A current
// store holds back legacy store files but not a preference file, whose own destination decides.
INSTANTIATE_TEST_SUITE_P(
    BundleIdentityMigration, BundleIdentityMigrationRun,
    ::testing::Values(
        RunCase{"CleanMachine",
                {},
                Status::completedNoLegacyData,
                {},
                {},
                kNoLegacyMessage,
                QtDebugMsg,
                {{kCurrent, std::nullopt}}},
        // The studio holds the current store's lock while it migrates: the lock file is
        // not a current store.
        RunCase{"LegacyStoreBesideTheCurrentStoresLockFile",
                {{kContainer + "/default.store", "legacy"},
                 {kCurrent + "/default.store.lock", "4242\nThistlemarch Pro\nthis-computer\n"}},
                Status::completedCopiedLegacyData,
                {copied(kContainer + "/default.store", kCurrent + "/default.store")},
                {},
                copiedMessage(1, 0),
                QtInfoMsg,
                {{kCurrent + "/default.store", "legacy"},
                 {kCurrent + "/default.store.lock", "4242\nThistlemarch Pro\nthis-computer\n"}}},
        RunCase{"CurrentStoreOnly",
                {{kCurrent + "/default.store", "current"}},
                Status::completedWithExistingCurrentData,
                {},
                {},
                kCurrentInPlaceMessage,
                QtCriticalMsg,
                {{kCurrent + "/default.store", "current"}}},
        RunCase{"LegacyInContainerAndCurrentStore",
                {{kContainer + "/default.store-wal", "legacy wal"},
                 {kContainer + "/default.store", "legacy"},
                 {kContainer + "/default.store-shm", "legacy shm"},
                 {kCurrent + "/default.store", "current"}},
                Status::completedWithExistingCurrentData,
                {},
                {currentStoreExists(kContainer + "/default.store"),
                 currentStoreExists(kContainer + "/default.store-shm"),
                 currentStoreExists(kContainer + "/default.store-wal")},
                kLegacyButCurrentMessage,
                QtCriticalMsg,
                {{kCurrent + "/default.store", "current"}, {kCurrent + "/default.store-wal", std::nullopt}}},
        // The first folder's files are copied in name order; the second folder then
        // sees them as the current store.
        RunCase{"LegacyInContainerAndPlainFolderEmptyCurrent",
                {{kContainer + "/default.store-wal", "container wal"},
                 {kContainer + "/default.store", "container store"},
                 {kContainer + "/default.store-shm", "container shm"},
                 {kPlain + "/default.store-shm", "plain shm"},
                 {kPlain + "/default.store-wal", "plain wal"},
                 {kPlain + "/default.store", "plain store"}},
                Status::completedCopiedLegacyData,
                {copied(kContainer + "/default.store", kCurrent + "/default.store"),
                 copied(kContainer + "/default.store-shm", kCurrent + "/default.store-shm"),
                 copied(kContainer + "/default.store-wal", kCurrent + "/default.store-wal")},
                {currentStoreExists(kPlain + "/default.store"), currentStoreExists(kPlain + "/default.store-shm"),
                 currentStoreExists(kPlain + "/default.store-wal")},
                copiedMessage(3, 3),
                QtInfoMsg,
                {{kCurrent + "/default.store", "container store"},
                 {kCurrent + "/default.store-shm", "container shm"},
                 {kCurrent + "/default.store-wal", "container wal"},
                 {kPlain + "/default.store", "plain store"}}},
        RunCase{"PreferenceFileWithExistingDestination",
                {{kLegacyContainerPreferences, "legacy"}, {kContainerPreferences, "mine"}},
                Status::completedWithExistingCurrentData,
                {},
                {alreadyExists(kLegacyContainerPreferences, kContainerPreferences)},
                kLegacyButCurrentMessage,
                QtCriticalMsg,
                {{kContainerPreferences, "mine"}}},
        RunCase{"OnlyPreferenceFileAndCurrentStore",
                {{kLegacyContainerPreferences, "legacy"}, {kCurrent + "/default.store", "current"}},
                Status::completedCopiedLegacyData,
                {copied(kLegacyContainerPreferences, kContainerPreferences)},
                {},
                copiedMessage(1, 0),
                QtInfoMsg,
                {{kContainerPreferences, "legacy"}, {kCurrent + "/default.store", "current"}}},
        RunCase{"StoreAndBothPreferencePairsInOrder",
                {{kLegacyContainerPreferences, "container preferences"},
                 {kLegacyPreferences, "[General]\nlegacy=1\n"},
                 {kContainer + "/default.store", "legacy"}},
                Status::completedCopiedLegacyData,
                {copied(kContainer + "/default.store", kCurrent + "/default.store"),
                 copied(kLegacyPreferences, kSettingsFile),
                 copied(kLegacyContainerPreferences, kContainerPreferences)},
                {},
                copiedMessage(3, 0),
                QtInfoMsg,
                {{kContainerPreferences, "container preferences"}}},
        RunCase{"NotesAndHiddenStoreAreNoStore",
                {{kContainer + "/notes.txt", "notes"}, {kContainer + "/.default.store", "hidden"}},
                Status::completedNoLegacyData,
                {},
                {},
                kNoLegacyMessage,
                QtDebugMsg,
                {{kCurrent, std::nullopt}}},
        // A store "file" that is a folder is copied whole, hidden contents included;
        // a sub-folder's store files are not looked at.
        RunCase{"StoreFolderCopiedWholeFromTheNamedFolder",
                {{kNamed + "/x.store/inner/data.bin", "data"},
                 {kNamed + "/x.store/.journal", "journal"},
                 {kNamed + "/nested/default.sqlite", "nested"}},
                Status::completedCopiedLegacyData,
                {copied(kNamed + "/x.store", kCurrent + "/x.store")},
                {},
                copiedMessage(1, 0),
                QtInfoMsg,
                {{kCurrent + "/x.store/inner/data.bin", "data"},
                 {kCurrent + "/x.store/.journal", "journal"},
                 {kCurrent + "/default.sqlite", std::nullopt},
                 {kCurrent + "/nested", std::nullopt}}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// A separate test because the table's expectations compare file content and cannot ask for an
// empty folder. A copy that created folders only on the way to a file would lose this one.
TEST_F(BundleIdentityMigration, CopiedFolderKeepsEmptySubFolders)
{
    home.makeFolder(kNamed + "/x.store/empty");
    start();
    EXPECT_TRUE(QFileInfo(home.path(kCurrent + "/x.store/empty")).isDir());
}

// The legacy preference file becomes the settings file the status is written to:
// its keys must survive the status being written beside them.
TEST_F(BundleIdentityMigration, LegacyPreferencesKeepTheirKeysInTheSettingsFile)
{
    home.write(kLegacyPreferences, "[General]\ntheme=dark\n");

    // Opened before the run, while the settings file does not exist yet, and kept open while the
    // migration copies a file into that very place. This is why start() is not used here.
    QSettings settings(home.path(kSettingsFile), QSettings::IniFormat);
    BundleIdentityMigrationService service(settings, home.home());
    EXPECT_EQ(service.prepareMigrationIfNeeded().status, Status::completedCopiedLegacyData);

    // The settings object is still alive, so finding the status on disk shows that the service
    // itself had it written instead of leaving that to the destructor.
    const QByteArray written = home.read(kSettingsFile);
    EXPECT_TRUE(written.contains("\ntheme=dark\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("\nWendlebrookStudio.bundleIdentityMigration.v1.status=completedCopiedLegacyData\n"))
        << written.toStdString();
    // Read through the object that was opened before the copy: it has to see the copied key too,
    // not just the keys set through it.
    EXPECT_EQ(settings.value("theme").toString().toStdString(), "dark");
}

// ---------------------------------------------------------------------------
// Later starts.

TEST_F(BundleIdentityMigration, SecondStartTouchesNothingAndReportsTheStoredOutcome)
{
    // With these three files the first run copies two and skips one: the container's store and its
    // "-wal" go over, after which the plain folder's store meets a current store. Both stored
    // lists are therefore non-empty, and the second start has something to report from each.
    home.write(kContainer + "/default.store", "container");
    home.write(kContainer + "/default.store-wal", "container wal");
    home.write(kPlain + "/default.store", "plain");
    const BundleIdentityMigrationReport first = start();
    ASSERT_EQ(first.status, Status::completedCopiedLegacyData);
    const QByteArray settingsAfterFirst = home.read(kSettingsFile);
    // Legacy data that turns up unmigrated later is left alone.
    home.remove(kCurrent);
    // Drops the line of the first run, because the check at the end accepts exactly one.
    capturedLines.clear();

    const BundleIdentityMigrationReport second = start();

    // The status is new, but lists and message are those of the first run, read back from the
    // settings. The log line differs from the report here: it carries the fixed text about a
    // completed migration.
    const BundleIdentityMigrationReport expected{Status::alreadyCompleted, first.copiedItems, first.skippedItems,
                                                 first.message};
    EXPECT_TRUE(second == expected) << second.message.toStdString();
    // Comparing the whole file shows that the second start wrote nothing, not even a newer
    // completion time.
    EXPECT_EQ(home.read(kSettingsFile).toStdString(), settingsAfterFirst.toStdString());
    EXPECT_FALSE(home.exists(kCurrent));
    expectOneLogLine(QtDebugMsg, kAlreadyCompletedMessage);
}

// A settings file as it might be found on disk, with the lists and the message that the report has
// to draw from it.
struct StoredStateCase {
    const char* name;
    QByteArray settingsFile; // written by hand, as a fresh start reads it from disk
    QStringList copiedItems;
    QStringList skippedItems;
    // The stored message if it is a text, otherwise the fixed sentence for a completed migration.
    QString message;
};

void PrintTo(const StoredStateCase& c, std::ostream* out)
{
    *out << c.name;
}

class BundleIdentityMigrationStoredState : public BundleIdentityMigration,
                                           public ::testing::WithParamInterface<StoredStateCase> { };

TEST_P(BundleIdentityMigrationStoredState, CountsAsCompletedAndIsOnlyRead)
{
    const StoredStateCase& c = GetParam();
    home.write(kSettingsFile, c.settingsFile);
    // A legacy store that would be copied on a first run. Without it, the missing current folder
    // checked below would prove nothing.
    home.write(kContainer + "/default.store", "legacy");

    const BundleIdentityMigrationReport report = start();

    EXPECT_EQ(report.status, Status::alreadyCompleted);
    EXPECT_EQ(texts(report.copiedItems), texts(c.copiedItems));
    EXPECT_EQ(texts(report.skippedItems), texts(c.skippedItems));
    EXPECT_EQ(report.message.toStdString(), c.message.toStdString());
    // The bytes have to match exactly, so even rewriting the same values with other quoting or
    // another order of keys counts as a write.
    EXPECT_EQ(home.read(kSettingsFile).toStdString(), c.settingsFile.toStdString());
    EXPECT_FALSE(home.exists(kCurrent));
    expectOneLogLine(QtDebugMsg, kAlreadyCompletedMessage);
}

// The status text need not be a known one: "finishedSomehow" still blocks another run. The commas
// in the first row test the list syntax: "/c, d -> /e" in quotes stays one item, and the comma
// after it separates the next. In the last row the values are byte arrays, which a bare toString()
// would turn into "bytes"; they are expected to count as absent, which gives empty lists and the
// fixed message.
INSTANTIATE_TEST_SUITE_P(
    BundleIdentityMigration, BundleIdentityMigrationStoredState,
    ::testing::Values(
        // A list of one text is written as a plain text; texts with commas are quoted.
        StoredStateCase{"StoredListsAndMessage",
                        "[General]\n"
                        "WendlebrookStudio.bundleIdentityMigration.v1.status=completedCopiedLegacyData\n"
                        "WendlebrookStudio.bundleIdentityMigration.v1.message=\"Copied, as asked.\"\n"
                        "WendlebrookStudio.bundleIdentityMigration.v1.copiedItems=/a -> /b\n"
                        "WendlebrookStudio.bundleIdentityMigration.v1.skippedItems=\"/c, d -> /e\", /f -> /g\n",
                        {"/a -> /b"},
                        {"/c, d -> /e", "/f -> /g"},
                        "Copied, as asked."},
        StoredStateCase{"UnknownStatusTextAlone",
                        "[General]\nWendlebrookStudio.bundleIdentityMigration.v1.status=finishedSomehow\n",
                        {},
                        {},
                        kAlreadyCompletedMessage},
        StoredStateCase{"ValuesThatAreNoTexts",
                        "[General]\n"
                        "WendlebrookStudio.bundleIdentityMigration.v1.status=completedNoLegacyData\n"
                        "WendlebrookStudio.bundleIdentityMigration.v1.message=@ByteArray(bytes)\n"
                        "WendlebrookStudio.bundleIdentityMigration.v1.copiedItems=@ByteArray(bytes)\n"
                        "WendlebrookStudio.bundleIdentityMigration.v1.skippedItems=@Invalid()\n",
                        {},
                        {},
                        kAlreadyCompletedMessage}),
    [](const ::testing::TestParamInfo<StoredStateCase>& info) { return std::string(info.param.name); });

// Of the stored statuses tried in these tests, "failed" is the one that does not end the matter:
// the next start runs the migration in full.
TEST_F(BundleIdentityMigration, StoredFailedStatusRunsAgain)
{
    home.write(kSettingsFile, "[General]\n"
                              "WendlebrookStudio.bundleIdentityMigration.v1.status=failed\n"
                              "WendlebrookStudio.bundleIdentityMigration.v1.message=Bundle identity migration failed: x\n");
    home.write(kContainer + "/default.store", "legacy");
    const QDateTime before = QDateTime::currentDateTimeUtc();

    const BundleIdentityMigrationReport report = start();

    // The expected report holds nothing of the earlier failure, and the check of the stored values
    // below makes sure that the old status and message were replaced as well.
    const BundleIdentityMigrationReport expected{
        Status::completedCopiedLegacyData,
        {home.path(copied(kContainer + "/default.store", kCurrent + "/default.store"))},
        {},
        copiedMessage(1, 0)};
    EXPECT_TRUE(report == expected) << report.message.toStdString();
    EXPECT_EQ(home.read(kCurrent + "/default.store").toStdString(), "legacy");
    expectStored(report, before);
}

// ---------------------------------------------------------------------------
// A run that fails part-way takes back what it copied, so the next start copies
// the whole store instead of opening half of it. Failures are made with things
// that cannot be copied even by root: a named pipe, a file where a folder must go.

struct FailureCase {
    // One way to make a run fail, what the disk has to look like afterwards, and the repair after
    // which a second start must succeed.
    const char* name;
    // Takes the home folder as argument because the rows are built before any fixture exists.
    std::function<void(const MigrationHome&)> setUp;
    // Ends just before the reason, whose wording comes from the system and is not fixed by the
    // test.
    QString messageStart; // after "Bundle identity migration failed: "
    QStringList remaining; // present before the run, present after it
    QStringList removed;   // put there by the failed run, gone after it
    std::function<void(const MigrationHome&)> repair;
    // Counts items, not files: a store folder is 1 however much it holds, and a store with its
    // "-shm" and "-wal" files is 3.
    int copiedAfterRepair;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

// Store files are copied in name order: "default.store", then "-shm", then "-wal". With the pipe
// in last place two files are already across when the copy fails, so there is something to take
// back.
void legacyStoreWithPipedWal(const MigrationHome& home)
{
    home.write(kContainer + "/default.store", "legacy");
    home.write(kContainer + "/default.store-shm", "legacy shm");
    home.makePipe(kContainer + "/default.store-wal");
}

void replacePipedWal(const MigrationHome& home)
{
    // The pipe has to go first. Opening a named pipe for writing waits until someone reads from
    // it, so writing to the path directly would hang the test.
    home.remove(kContainer + "/default.store-wal");
    home.write(kContainer + "/default.store-wal", "legacy wal");
}

class BundleIdentityMigrationFailure : public BundleIdentityMigration,
                                       public ::testing::WithParamInterface<FailureCase> { };

// Checks the failed run from all sides, then repairs the cause and starts again in the same home
// folder, so that leftovers of the first run would show in the second.
TEST_P(BundleIdentityMigrationFailure, RemovesWhatTheRunCopiedAndRetriesCleanly)
{
    const FailureCase& c = GetParam();
    c.setUp(home);
    const QDateTime before = QDateTime::currentDateTimeUtc();

    const BundleIdentityMigrationReport report = start();

    // The path placeholders inside the message are expanded like those in any path, quotation
    // marks and all.
    const QString prefix = "Bundle identity migration failed: " + home.path(c.messageStart);
    EXPECT_EQ(report.status, Status::failed);
    EXPECT_TRUE(report.message.startsWith(prefix)) << report.message.toStdString();
    EXPECT_GT(report.message.size(), prefix.size()) << "the reason is missing";
    // Files that were copied and taken back again are not reported as copied.
    EXPECT_TRUE(report.copiedItems.isEmpty());
    EXPECT_TRUE(report.skippedItems.isEmpty());
    // A failed run stores its outcome too, including a completion time.
    expectStored(report, before);
    expectOneLogLine(QtCriticalMsg, report.message);
    // Data that was there before the run has to survive the clean-up, the legacy files as well as
    // the user's own files in the current folder.
    for (const QString& relative : c.remaining)
        EXPECT_TRUE(home.exists(relative)) << relative.toStdString();
    for (const QString& relative : c.removed)
        EXPECT_FALSE(home.exists(relative)) << relative.toStdString();

    c.repair(home);
    const BundleIdentityMigrationReport retry = start();
    EXPECT_EQ(retry.status, Status::completedCopiedLegacyData) << retry.message.toStdString();
    // The count covers the whole set, not just the item that failed before: after the pipe is
    // replaced, all three store files are copied again.
    EXPECT_EQ(retry.copiedItems.size(), c.copiedAfterRepair);
    // A "default.store" left over from the failed run would count as a current store, and the
    // legacy files would then be listed as skipped.
    EXPECT_TRUE(retry.skippedItems.isEmpty());
}

// Together the rows fix how far the clean-up reaches. With no current folder beforehand, even
// "~/.local" has to disappear, since the run created it. With a note already in the current
// folder, only the copied files go. When the legacy store itself lies below "~/.local/share", that
// folder stays and just the current one is removed.
INSTANTIATE_TEST_SUITE_P(
    BundleIdentityMigration, BundleIdentityMigrationFailure,
    ::testing::Values(
        FailureCase{"PipeAmongStoreFilesNoCurrentFolder",
                    legacyStoreWithPipedWal,
                    "Could not copy \u201C" + kContainer + "/default.store-wal\u201D to \u201C" + kCurrent
                        + "/default.store-wal\u201D: ",
                    {kContainer + "/default.store", kContainer + "/default.store-shm", "~/.var"},
                    // Every folder the run made is gone too, up to the first that was there.
                    {kCurrent, "~/.local"},
                    replacePipedWal,
                    3},
        FailureCase{"PipeAmongStoreFilesExistingCurrentFolder",
                    [](const MigrationHome& home) {
                        legacyStoreWithPipedWal(home);
                        // A file that the migration did not put there. It keeps the current folder
                        // from being removed, and since it is no store file, it does not stop the
                        // copying either.
                        home.write(kCurrent + "/notes.txt", "mine");
                    },
                    "Could not copy \u201C" + kContainer + "/default.store-wal\u201D to \u201C" + kCurrent
                        + "/default.store-wal\u201D: ",
                    {kCurrent + "/notes.txt"},
                    {kCurrent + "/default.store", kCurrent + "/default.store-shm"},
                    replacePipedWal,
                    3},
        FailureCase{"PreferenceFolderBlockedByAFile",
                    [](const MigrationHome& home) {
                        // Store files are handled before preferences, so this one is already
                        // copied when the preference step fails. The clean-up has to reach back
                        // over that earlier step.
                        home.write(kContainer + "/default.store", "legacy");
                        home.write(kLegacyContainerPreferences, "legacy preferences");
                        // A file where a parent folder is needed, so "config" cannot be created
                        // below it, whatever rights the user has.
                        home.write("~/.var/app/com.wendlebrook.studio", "a file, not a folder");
                    },
                    "Could not create the folder \u201C~/.var/app/com.wendlebrook.studio/config\u201D: ",
                    {"~/.var/app/com.wendlebrook.studio", kContainer + "/default.store"},
                    {kCurrent, "~/.local"},
                    [](const MigrationHome& home) { home.remove("~/.var/app/com.wendlebrook.studio"); },
                    2},
        FailureCase{"PipeInsideAStoreFolder",
                    [](const MigrationHome& home) {
                        home.write(kNamed + "/x.store/a.bin", "a");
                        // The failure happens inside an item that is copied as a whole. The
                        // message has to name the inner entry, and the partly filled folder at the
                        // destination has to go.
                        home.makePipe(kNamed + "/x.store/pipe");
                    },
                    "Could not copy \u201C" + kNamed + "/x.store/pipe\u201D to \u201C" + kCurrent
                        + "/x.store/pipe\u201D: ",
                    {"~/.local/share", kNamed + "/x.store/a.bin"},
                    {kCurrent},
                    [](const MigrationHome& home) { home.remove(kNamed + "/x.store/pipe"); },
                    1}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Listing, the store-file test and the default locations.

TEST_F(BundleIdentityMigration, StoreFilesAreDirectVisibleEntriesInCodeUnitOrder)
{
    const QString folder = "~/folder";
    // Of these eight names five are expected back. The hidden store, the notes and the store
    // inside "sub" drop out, the last because only direct entries are listed.
    for (const char* name : {"default.store-wal", "b.store", "B.store", "a.sqlite", "default.store", ".hidden.store",
                             "notes.txt", "sub/c.store"})
        home.write(folder + "/" + name, "x");
    // A folder with a matching name counts as a store file, which makes six results in all.
    home.makeFolder(folder + "/z.store");

    // Upper case before lower case: no locale-aware order.
    EXPECT_EQ(texts(BundleIdentityMigrationService::storeFiles(home.path(folder))),
              texts(home.paths({folder + "/B.store", folder + "/a.sqlite", folder + "/b.store",
                                folder + "/default.store", folder + "/default.store-wal", folder + "/z.store"})));
    // A missing folder gives an empty list, not an error, so a caller need not test for it first.
    // The same holds for a path that is a file, even one named like a store.
    EXPECT_TRUE(BundleIdentityMigrationService::storeFiles(home.path("~/missing")).isEmpty());
    EXPECT_TRUE(BundleIdentityMigrationService::storeFiles(home.path(folder + "/b.store")).isEmpty());
}

TEST(BundleIdentityMigrationStoreFileTest, MatchesTheLastPathComponentCaseSensitively)
{
    // "default.store" may be followed by a dot or a hyphen and more text, but not by a letter, as
    // "default.storex" shows. Other base names need one of the known endings: "x.store-wal"
    // passes, while "x.store.bak" and "x.sqlite-journal" do not. In a path the last part alone
    // decides, so notes inside a folder called "default.store" are no store file.
    const std::vector<std::pair<const char*, bool>> cases{
        {"default.store", true},     {"default.store-shm", true},  {"default.store-journal", true},
        {"default.store.bak", true}, {"x.sqlite", true},           {"x.sqlite-shm", true},
        {"x.sqlite-wal", true},      {"x.store", true},            {"x.store-shm", true},
        {"x.store-wal", true},       {"/a/b/default.store", true}, {"x.STORE", false},
        {"default.storex", false},   {"DEFAULT.STORE-WAL", false},          {"x.sqlite-journal", false},
        {"x.store.bak", false},      {"notes.txt", false},         {"default", false},
        {"/a/default.store/notes.txt", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(BundleIdentityMigrationService::isLikelySwiftDataStoreFile(QString::fromUtf8(name)), expected)
            << name;
}

// Only asks for the locations and runs nothing. Despite the names ending in URL, the values are
// plain file paths.
TEST_F(BundleIdentityMigration, DefaultLocationsBelowAGivenHome)
{
    QSettings settings(home.path(kSettingsFile), QSettings::IniFormat);
    const BundleIdentityMigrationService service(settings, home.home());

    EXPECT_EQ(service.currentSupportURL().toStdString(), home.path(kCurrent).toStdString());
    EXPECT_EQ(texts(service.legacySupportURLs()), texts(home.paths({kContainer, kPlain, kNamed})));
    // The pairs are compared in order. The first one leads to the settings file itself, so the
    // migration has to copy it before the status is stored there.
    const QList<BundleIdentityMigrationFilePair> expectedPairs{
        {home.path(kLegacyPreferences), home.path(kSettingsFile)},
        {home.path(kLegacyContainerPreferences), home.path(kContainerPreferences)}};
    EXPECT_TRUE(service.preferenceMigrationPairs() == expectedPairs);
}

// For the user's own home the XDG folders of the environment apply (the test
// main points them away from ~/.local/share and ~/.config), so the migration
// fills the same folder and settings file that the studio then opens.
TEST(BundleIdentityMigrationDefaults, UsersOwnHomeFollowsTheStudiosPaths)
{
    QSettings settings(StudioPaths::settingsFile(), QSettings::IniFormat);
    // Made without a home folder, so the service falls back on the user's own. The test only reads
    // its locations and starts no migration, hence nothing is copied there.
    const BundleIdentityMigrationService service(settings);
    // The folder that holds the studio's own data folder. The plain legacy folder is expected
    // right beside it, wherever the environment has put it.
    const QString data = QFileInfo(StudioPaths::applicationSupportFolder()).path();

    EXPECT_EQ(service.homeDirectory().toStdString(), QDir::homePath().toStdString());
    EXPECT_EQ(service.currentSupportURL().toStdString(), StudioPaths::applicationSupportFolder().toStdString());
    // The size is checked fatally before indexing. Index 1 is the plain folder, after the
    // container at index 0.
    ASSERT_EQ(service.legacySupportURLs().size(), 3);
    EXPECT_EQ(service.legacySupportURLs()[1].toStdString(),
              (data + "/com.local.FallowmeadowsStudio").toStdString());
    ASSERT_EQ(service.preferenceMigrationPairs().size(), 2);
    EXPECT_EQ(service.preferenceMigrationPairs()[0].destination.toStdString(),
              StudioPaths::settingsFile().toStdString());
}

// These texts are what the settings file stores, and a later start judges by them whether to run
// again, so their spelling is part of the stored format and not just a label.
TEST(BundleIdentityMigrationStatusText, IsTheCaseNameExactly)
{
    QStringList raw;
    for (Status status : allCases<Status>())
        raw << rawValue(status);
    EXPECT_EQ(texts(raw), texts({"alreadyCompleted", "completedCopiedLegacyData", "completedNoLegacyData",
                                 "completedWithExistingCurrentData", "failed"}));
    EXPECT_EQ(fromRawValue<Status>("failed"), Status::failed);
    // The case of the letters matters when reading back: "Failed" is no status at all.
    EXPECT_FALSE(fromRawValue<Status>("Failed").has_value());
}
