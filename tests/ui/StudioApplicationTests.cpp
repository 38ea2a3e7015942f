#include "ui/StudioApplication.h"

#include "core/StudioPaths.h"
#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "services/backup/StudioBackupService.h"
#include "services/shell/BundleIdentityMigrationService.h"
#include "store/InspectionStop.h"
#include "store/LastCloseRecord.h"
#include "store/StoreContext.h"
#include "store/StoreFileGuard.h"
#include "store/StoreLock.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StoreTaskWindow.h"
#include "ui/components/DeliberateMessageBox.h"
#include "ui/components/LoadingStateView.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/dashboard/DashboardView.h"
#include "ui/screens/settings/SettingsView.h"

#include "support/EventualCheck.h"
#include "support/StoreHolder.h"
#include "support/StoreWriteTrap.h"
#include "support/StoreFaults.h"
#include "support/TestPlatform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdio>
#include <csignal>

#include <unistd.h>

namespace {

// Start-up against the test run's own (temporary) home folder, cleared around each test.
class StudioApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static QString legacyFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
               + QStringLiteral("/com.local.FallowmeadowsStudio");
    }

    static void clear()
    {
        QDir(StudioPaths::applicationSupportFolder()).removeRecursively();
        QDir(legacyFolder()).removeRecursively();
        QFile::remove(StudioPaths::settingsFile());
    }

    static int openWindows()
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<MainWindow*>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    }

    static QString storedStatus()
    {
        QSettings settings(StudioPaths::settingsFile(), QSettings::IniFormat);
        return settings.value(BundleIdentityMigrationService::statusKey).toString();
    }

    // A store with a customer and a few orders, closed in order: the next start trusts it.
    static void makeStore(int orders = 20)
    {
        auto store = StoreContext::open(StudioPaths::storeFile(), WendlebrookSchema::models());
        auto* ada = store->insert(std::make_unique<Customer>(QUuid::createUuid(), "Ada Byron", "", "", "", "", "",
                                                             PreferredContactMethod::email, CustomerType::individual,
                                                             "", QDateTime::currentDateTimeUtc()));
        for (int i = 0; i < orders; ++i) {
            store->insert(std::make_unique<CustomerOrder>(
                QUuid::createUuid(), QStringLiteral("R-%1").arg(i), ada, QDateTime::currentDateTimeUtc(),
                QDateTime::currentDateTimeUtc(), FulfillmentMethod::pickup, OrderStatus::new_, PaymentStatus::unpaid,
                Decimal(0), "", "", ProofApprovalStatus::notStarted, "", Decimal(0), Decimal(0), Decimal(10),
                Decimal(0), Decimal(10), Decimal(0), QList<OrderLineItem*>{}, QList<InventoryReservation*>{}));
        }
        ASSERT_TRUE(store->save());
    }

    static MainWindow* onlyWindow()
    {
        const QList<MainWindow*> windows = MainWindow::allWindows();
        return windows.size() == 1 ? windows.front() : nullptr;
    }

    // What the window shows while the store is checked whole: "Checking the store…" over
    // the dashboard's figures, and in place of the screen of a section chosen meanwhile.
    static void expectCheckingStateShown(MainWindow* window)
    {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        auto* dashboard = qobject_cast<DashboardView*>(window->rootView()->currentScreen());
        ASSERT_NE(dashboard, nullptr);
        ASSERT_NE(dashboard->storeCheckNotice(), nullptr);
        EXPECT_FALSE(dashboard->storeCheckNotice()->isHidden());
        auto* title = dashboard->storeCheckNotice()->findChild<QLabel*>("storeCheckTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Checking the store…");
        EXPECT_TRUE(dashboard->isWaitingForRecords());

        window->rootView()->selectSection(AppSection::customers);
        auto* loading = qobject_cast<LoadingStateView*>(window->rootView()->currentScreen());
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->title(), "Checking the store…");
    }

    // Starts the studio with the owner answering the question asked before the store
    // opens, after checking that question: its title, a phrase of its warning, and
    // "Open Anyway" as the answer that opens.
    static std::optional<QString> startAnswering(StudioApplication& studio, TestConfirmationDialogs& confirmations,
                                                 bool openAnyway, const QString& title, const QString& warning)
    {
        confirmations.setNextAnswer(openAnyway);
        const std::optional<QString> failure = studio.start();
        const auto question = confirmations.lastQuestion();
        EXPECT_TRUE(question.has_value());
        if (question) {
            EXPECT_EQ(question->title, title);
            EXPECT_TRUE(question->message.contains(warning, Qt::CaseInsensitive)) << question->message.toStdString();
            EXPECT_EQ(question->destructiveLabel, "Open Anyway");
        }
        if (!openAnyway) {
            EXPECT_TRUE(failure.has_value() && failure->isEmpty()) << "the owner chose to stop: nothing more to tell";
            EXPECT_EQ(openWindows(), 0);
        }
        return failure;
    }
};

} // namespace

TEST_F(StudioApplicationTest, LegacyStoreCopiedAtStartIsTheStoreThatOpens)
{
    {
        QDir().mkpath(legacyFolder());
        auto legacy = StoreContext::open(legacyFolder() + QStringLiteral("/default.store"), WendlebrookSchema::models());
        legacy->insert(std::make_unique<Customer>(QUuid::createUuid(), "Avery Collins", "", "", "", "", "",
                                                  PreferredContactMethod::email, CustomerType::individual, "",
                                                  QDateTime::currentDateTimeUtc()));
        ASSERT_TRUE(legacy->save());
    }

    StudioApplication studio(std::make_unique<TestPlatform>());
    ASSERT_EQ(studio.start(), std::nullopt);
    EXPECT_EQ(storedStatus(), "completedCopiedLegacyData");
    const QList<Customer*> customers = studio.environment().store.fetch<Customer>();
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers.first()->name(), "Avery Collins");
}

TEST_F(StudioApplicationTest, FirstStartOpensAnEmptyStoreAndALaterStartKeepsTheRecords)
{
    {
        StudioApplication first(std::make_unique<TestPlatform>());
        ASSERT_EQ(first.start(), std::nullopt);
        EXPECT_EQ(storedStatus(), "completedNoLegacyData");
        EXPECT_EQ(first.environment().store.count<Customer>(), 0);
        EXPECT_EQ(first.environment().store.count<BusinessSettings>(), 0);
        first.environment().store.insert(std::make_unique<Customer>(
            QUuid::createUuid(), "Jordan Patel", "", "", "", "", "", PreferredContactMethod::email,
            CustomerType::individual, "", QDateTime::currentDateTimeUtc()));
        first.finish();
    }
    StudioApplication second(std::make_unique<TestPlatform>());
    ASSERT_EQ(second.start(), std::nullopt);
    EXPECT_EQ(storedStatus(), "completedNoLegacyData");
    EXPECT_EQ(second.environment().store.count<Customer>(), 1);
}

// A quit on a full disk cannot write the last saves into the store file: the owner is told
// that they wait in the log beside it and are written in at the next start.
TEST_F(StudioApplicationTest, AQuitOnAFullDiskSaysTheLastSavesWaitInTheLog)
{
    TinyDisk disk("24m");
    if (!disk.isMounted())
        GTEST_SKIP() << "this machine does not let the tests mount a disk";
    // The studio's folder on that disk.
    const QString folder = StudioPaths::applicationSupportFolder();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    ASSERT_TRUE(QFile::link(disk.path(), folder));
    const auto unlink = qScopeGuard([&] { QFile::remove(folder); });
    QString told;
    {
        StudioApplication studio(std::make_unique<TestPlatform>());
        ASSERT_EQ(studio.start(), std::nullopt);
        studio.setCloseNoticeHandler([&](const QString& notice) { told = notice; });
        StoreContext& store = studio.environment().store;
        for (int i = 0; i < 40; ++i) {
            store.insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Saved %1").arg(i),
                                                    QString(2000, QLatin1Char('n')), "", "", "", "",
                                                    PreferredContactMethod::email, CustomerType::individual, "",
                                                    QDateTime::currentDateTimeUtc()));
        }
        ASSERT_TRUE(store.save()) << store.lastSaveError().toStdString();
        disk.fill();
        studio.finish();
    }
    EXPECT_TRUE(told.contains("could not write its last saves into the store file")) << told.toStdString();
    EXPECT_TRUE(told.contains("are written into the store when Thistlemarch Pro next starts")) << told.toStdString();
    EXPECT_GT(QFileInfo(disk.path() + "/default.store-wal").size(), 32);
}

TEST_F(StudioApplicationTest, AStoreThatCannotBeOpenedStopsBeforeAnyWindowAndIsLeftAlone)
{
    QDir().mkpath(StudioPaths::applicationSupportFolder());
    QFile damaged(StudioPaths::storeFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    const QByteArray bytes("this is not a studio store, but it is someone's file\n");
    damaged.write(bytes);
    damaged.close();

    StudioApplication studio(std::make_unique<TestPlatform>());
    const std::optional<QString> failure = studio.start();
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->endsWith("Thistlemarch Pro will now quit.")) << failure->toStdString();
    EXPECT_EQ(openWindows(), 0);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), bytes);
}

TEST_F(StudioApplicationTest, WindowsShareOneStoreAndEachKeepsItsOwnSection)
{
    StudioApplication studio(std::make_unique<TestPlatform>());
    ASSERT_EQ(studio.start(), std::nullopt);
    MainWindow* first = studio.openWindow();
    // File > New Window (Ctrl+Shift+N) opens the second window over the same store.
    QAction* newWindow = nullptr;
    for (QAction* action : first->findChildren<QAction*>()) {
        if (action->text() == "New Window")
            newWindow = action;
    }
    ASSERT_NE(newWindow, nullptr);
    EXPECT_EQ(newWindow->shortcut(), QKeySequence("Ctrl+Shift+N"));
    newWindow->trigger();
    EXPECT_EQ(openWindows(), 2);
    MainWindow* second = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != first && qobject_cast<MainWindow*>(widget))
            second = qobject_cast<MainWindow*>(widget);
    }
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), "Business Dashboard");

    first->rootView()->selectSection(AppSection::settings);
    second->rootView()->selectSection(AppSection::settings);
    // The settings records arrive from the background reader; both windows show them then.
    ASSERT_EVENTUALLY(!first->rootView()->isShowingLoadingState(), 30000);
    ASSERT_EVENTUALLY(!second->rootView()->isShowingLoadingState(), 30000);
    auto* firstSettings = qobject_cast<SettingsView*>(first->rootView()->currentScreen());
    auto* secondSettings = qobject_cast<SettingsView*>(second->rootView()->currentScreen());
    ASSERT_NE(firstSettings, nullptr);
    ASSERT_NE(secondSettings, nullptr);
    EXPECT_EQ(secondSettings->settingsForm(), nullptr);

    firstSettings->createDefaults();
    QCoreApplication::processEvents();
    EXPECT_NE(secondSettings->settingsForm(), nullptr);
    EXPECT_EQ(secondSettings->actionTitle(), "Save");

    second->rootView()->selectSection(AppSection::reports);
    EXPECT_EQ(first->windowTitle(), "Business Settings");
    EXPECT_EQ(second->windowTitle(), "Reports");

    // Closing one of two windows leaves the other working on the same store.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindows(), 1);
}

TEST_F(StudioApplicationTest, RecordsNoScreenAskedForAreReadRightAfterTheFirstPaint)
{
    StudioApplication studio(std::make_unique<TestPlatform>());
    ASSERT_EQ(studio.start(), std::nullopt);
    EXPECT_FALSE(studio.environment().store.isFullyLoaded());
    ASSERT_EQ(studio.openFirstWindow(), std::nullopt);
    ASSERT_EVENTUALLY(studio.environment().store.isFullyLoaded(), 30000);
}

namespace {

// The next read of the store file through a connection that only reads it (the background
// reading's, never the store's own) fails as a failing disk would fail it. Another
// program's write to the file would not do: the studio takes that for another program's
// hand, not for a failed read.
void armBackgroundReadFailure()
{
    const QByteArray path = QFile::encodeName(StudioPaths::storeFile());
    StoreWriteTrap::Installed::armReadFailure(
        [path](const char* name, int flags) {
            return (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY) && path == name;
        },
        0);
}

} // namespace

TEST_F(StudioApplicationTest, AFailedReadAfterTheFirstPaintIsReported)
{
    StudioApplication studio(std::make_unique<TestPlatform>());
    ASSERT_EQ(studio.start(), std::nullopt);
    QString reported;
    studio.setLateFailureHandler([&](const QString& message) { reported = message; });
    // Another program's change is also found as such, once the window is in front.
    studio.setReplacementHandler([](const QString&) {});
    // The disk fails the background reading's first read of the file.
    StoreWriteTrap::Installed trap;
    armBackgroundReadFailure();
    ASSERT_EQ(studio.openFirstWindow(), std::nullopt);
    ASSERT_EVENTUALLY(!reported.isEmpty(), 30000);
    EXPECT_TRUE(reported.endsWith("Thistlemarch Pro will now quit.")) << reported.toStdString();
}

TEST_F(StudioApplicationTest, AScreenWhoseRecordsCannotBeReadDoesNotBringTheProgramDown)
{
    StudioApplication studio(std::make_unique<TestPlatform>());
    ASSERT_EQ(studio.start(), std::nullopt);
    QStringList reported;
    studio.setLateFailureHandler([&](const QString& message) { reported.append(message); });
    studio.setReplacementHandler([](const QString&) {});
    StoreWriteTrap::Installed trap;
    armBackgroundReadFailure();

    MainWindow* window = studio.openWindow();
    window->rootView()->selectSection(AppSection::settings);
    // The settings are read in the background, where the read fails.
    ASSERT_EVENTUALLY((reported.size()) == (1), 30000);
    ASSERT_EVENTUALLY(!window->rootView()->isShowingLoadingState(), 30000);
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().endsWith("Thistlemarch Pro will now quit.")) << reported.first().toStdString();
}

TEST_F(StudioApplicationTest, AStoreMarkedOpenOnAnotherComputerOpensOnlyWhenTheOwnerSaysSo)
{
    {
        QDir().mkpath(StudioPaths::applicationSupportFolder());
        auto store = StoreContext::open(StudioPaths::storeFile(), WendlebrookSchema::models());
        store->insert(std::make_unique<Customer>(QUuid::createUuid(), "Avery Collins", "", "", "", "", "",
                                                 PreferredContactMethod::email, CustomerType::individual, "",
                                                 QDateTime::currentDateTimeUtc()));
        ASSERT_TRUE(store->save());
    }
    // The folder came from the workshop's laptop while the studio had the store open there.
    QFile lock(StoreContext::lockFilePath(StudioPaths::storeFile()));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("4242\nThistlemarch Pro\nworkshop-laptop\n");
    lock.close();
    auto storeBytes = [] {
        QFile file(StudioPaths::storeFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = storeBytes();

    for (const bool openAnyway : {false, true}) {
        SCOPED_TRACE(openAnyway ? "Open Anyway" : "Cancel");
        auto platform = std::make_unique<TestPlatform>();
        TestConfirmationDialogs& confirmations = platform->confirmations();
        StudioApplication studio(std::move(platform));
        const std::optional<QString> failure =
            startAnswering(studio, confirmations, openAnyway,
                           "Open the store here although it is marked as open on “workshop-laptop”?",
                           "can make one computer's changes overwrite the other's");
        if (!openAnyway) {
            EXPECT_EQ(storeBytes(), before);
        } else {
            ASSERT_EQ(failure, std::nullopt);
            EXPECT_EQ(studio.environment().store.count<Customer>(), 1);
        }
    }
}

TEST_F(StudioApplicationTest, AFolderThatCannotBeLockedOpensOnlyWhenTheOwnerSaysSo)
{
    // A network folder without locking: the system refuses the lock.
    StoreLock::setTestHooks({.beforeTaking = {}, .lockCall = [](int, int) {
        errno = ENOLCK;
        return -1;
    }});
    for (const bool openAnyway : {false, true}) {
        SCOPED_TRACE(openAnyway ? "Open Anyway" : "Cancel");
        auto platform = std::make_unique<TestPlatform>();
        TestConfirmationDialogs& confirmations = platform->confirmations();
        StudioApplication studio(std::move(platform));
        const std::optional<QString> failure =
            startAnswering(studio, confirmations, openAnyway, "Open the store although its folder cannot be locked?",
                           "two programs writing to one store can overwrite each other's changes");
        if (openAnyway) {
            ASSERT_EQ(failure, std::nullopt);
            EXPECT_TRUE(QFile::exists(StudioPaths::storeFile()));
        } else {
            EXPECT_FALSE(QFile::exists(StudioPaths::storeFile())) << "nothing was made";
            EXPECT_FALSE(QFile::exists(StoreContext::lockFilePath(StudioPaths::storeFile())));
        }
    }
    StoreLock::setTestHooks({});
}

// A start after a crash (or of a copy) checks the whole file while the window shows.

TEST_F(StudioApplicationTest, ADamagedStoreShowsTheWindowWhileCheckedThenIsRefusedUntouched)
{
    const struct {
        const char* name;
        std::function<void(const QString& path)> damage;
    } cases[] = {
        {"damage in the file, no record of its last close",
         [](const QString& path) {
             runOnFile(path, dropRowsFromAUniqueIndexSql(path));
             LastCloseRecord::remove(path);
         }},
        {"damage in the write-ahead log left by a crash",
         [](const QString& path) { leaveInLogOnly(path, dropRowsFromAUniqueIndexSql(path)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        makeStore();
        const QString path = StudioPaths::storeFile();
        c.damage(path);
        const QStringList before = storeFileDigests(path);
        const QByteArray record = fileBytes(LastCloseRecord::filePath(path)); // none, or the one before the crash

        QString reported;
        const int status = StudioApplication::run(std::make_unique<TestPlatform>(), [&](StudioApplication& studio) {
            EXPECT_TRUE(studio.environment().store.isChecking());
            expectCheckingStateShown(onlyWindow());
            EXPECT_EQ(storeFileDigests(path), before);
            studio.setLateFailureHandler([&](const QString& message) {
                reported = message;
                QCoreApplication::exit(1);
            });
            QTimer::singleShot(20000, [] { QCoreApplication::exit(2); }); // never refused: the test ends
        });
        EXPECT_EQ(status, 1);
        EXPECT_EQ(storeFileDigests(path), before) << "the store, its log and its index file are unchanged";
        EXPECT_EQ(fileBytes(LastCloseRecord::filePath(path)), record) << "no close of this start is noted";
        EXPECT_FALSE(QFileInfo::exists(StoreContext::lockFilePath(path))) << "the lock was let go";

        // Told as a start that checks before its window refuses the same file.
        try {
            StoreContext::open(path, WendlebrookSchema::models());
            ADD_FAILURE() << "the damaged store opened";
        } catch (const StoreError& error) {
            EXPECT_TRUE(error.message().contains("does not hold the rows of the table CustomerOrder"))
                << error.message().toStdString();
            EXPECT_EQ(reported, error.message() + "\n\nThistlemarch Pro will now quit.");
        }
        EXPECT_EQ(storeFileDigests(path), before);
    }
}

TEST_F(StudioApplicationTest, ASoundStoreAfterACrashShowsTheWindowWhileCheckedThenItsRecords)
{
    makeStore();
    const QString path = StudioPaths::storeFile();
    LastCloseRecord::remove(path);
    const QStringList before = storeFileDigests(path);

    StudioApplication studio(std::make_unique<TestPlatform>());
    ASSERT_EQ(studio.start(), std::nullopt);
    StoreContext& store = studio.environment().store;
    ASSERT_TRUE(store.isChecking());
    ASSERT_EQ(studio.openFirstWindow(), std::nullopt);
    MainWindow* window = onlyWindow();
    expectCheckingStateShown(window);
    EXPECT_EQ(store.readsOnFirstUse(), 0) << "nothing the window shows waits for the check";
    EXPECT_EQ(storeFileDigests(path), before);

    // A change made meanwhile waits for the check, and is saved once it has passed.
    store.insert(std::make_unique<Customer>(QUuid::createUuid(), "Added while checked", "", "", "", "", "",
                                            PreferredContactMethod::email, CustomerType::individual, "",
                                            QDateTime::currentDateTimeUtc()));
    EXPECT_FALSE(store.isChecking());
    EXPECT_TRUE(store.openingCheck().full);
    ASSERT_EVENTUALLY((textOnFile(path, "SELECT count(*) FROM Customer")) == (QStringLiteral("2")), 30000);

    // The section chosen during the check shows its records.
    ASSERT_EVENTUALLY(!window->rootView()->isShowingLoadingState(), 30000);
    EXPECT_EQ(window->rootView()->currentScreen()->objectName(), "CustomersView");
    ASSERT_EVENTUALLY(store.isFullyLoaded(), 30000);
    EXPECT_EQ(store.count<CustomerOrder>(), 20);
}

TEST_F(StudioApplicationTest, AQuitDuringTheCheckStopsItAndWritesNothing)
{
    makeStore(2000);
    const QString path = StudioPaths::storeFile();
    LastCloseRecord::remove(path);
    const QStringList before = storeFileDigests(path);

    // How many steps the whole check of this store takes, seen by the test hook.
    std::atomic<int> steps{0};
    setFullCheckTestHook([&] { ++steps; });
    InspectionStop never;
    inspectStore(path, WendlebrookSchema::models(), {.layoutOnly = false, .stop = &never});
    const int wholeCheck = steps.exchange(0);
    ASSERT_GT(wholeCheck, 10) << "too small a store to tell a stopped check from a finished one";

    // The check waits at its first step until the program ends its event loop on the
    // owner's quit, then goes on slowly.
    std::atomic<bool> checking{false};
    std::atomic<bool> quitting{false};
    std::atomic<int> stepsAfterQuit{0};
    QObject quitWatch;
    setFullCheckTestHook([&] {
        checking = true;
        for (int waited = 0; !quitting && waited < 2000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (quitting) {
            ++stepsAfterQuit;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const int status = StudioApplication::run(std::make_unique<TestPlatform>(), [&](StudioApplication& studio) {
        EXPECT_TRUE(studio.environment().store.isChecking());
        QAction* quit = nullptr;
        for (QAction* action : onlyWindow()->findChildren<QAction*>()) {
            if (action->text() == "Quit Thistlemarch Pro")
                quit = action;
        }
        ASSERT_NE(quit, nullptr);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &quitWatch, [&] { quitting = true; });
        // Quit once the check runs (it starts after the window's first paint).
        auto* whenChecking = new QTimer(quit);
        QObject::connect(whenChecking, &QTimer::timeout, quit, [quit, whenChecking, &checking] {
            if (!checking)
                return;
            whenChecking->stop();
            quit->trigger();
        });
        whenChecking->start(5);
    });
    setFullCheckTestHook({});
    EXPECT_TRUE(checking);
    EXPECT_EQ(status, 0);
    EXPECT_LE(stepsAfterQuit.load(), 2) << "the check went on after the quit (" << wholeCheck << " steps in all)";
    EXPECT_EQ(storeFileDigests(path), before);
    EXPECT_FALSE(QFileInfo::exists(LastCloseRecord::filePath(path))) << "a file never checked is not noted as closed";
    EXPECT_FALSE(QFileInfo::exists(StoreContext::lockFilePath(path)));
}

namespace {

// Last night's backup of the store, moved over it as a file manager's "replace" does.
void moveBackupOverTheStore(const QByteArray& backup)
{
    writeFile(StudioPaths::storeFile() + ".restored", backup);
    ASSERT_EQ(::rename(QFile::encodeName(StudioPaths::storeFile() + ".restored").constData(),
                       QFile::encodeName(StudioPaths::storeFile()).constData()),
              0);
}

// The kept copies in the store's folder (not the logs set aside beside them).
QStringList keptCopies()
{
    QStringList copies = QDir(StudioPaths::applicationSupportFolder()).entryList({"default.store.kept-*"}, QDir::Files);
    copies.removeIf([](const QString& name) { return name.endsWith(".log") || name.endsWith(".log-index"); });
    return copies;
}

} // namespace

// The owner puts a backup in place while the studio runs and comes back to its window:
// told at once that the file now in place is kept as it is and where today's work went;
// the studio then writes nothing into it, also as it quits.
TEST_F(StudioApplicationTest, AStoreReplacedWhileOpenIsToldAtOnceAndNeverWrittenTo)
{
    makeStore();
    const QByteArray backup = fileBytes(StudioPaths::storeFile());
    QString told;
    {
        StudioApplication studio(std::make_unique<TestPlatform>());
        ASSERT_EQ(studio.start(), std::nullopt);
        studio.setReplacementHandler([&](const QString& message) { told = message; });
        ASSERT_EQ(studio.openFirstWindow(), std::nullopt);
        StoreContext& store = studio.environment().store;
        store.setAutosaveEnabled(false);
        store.insert(std::make_unique<Customer>(QUuid::createUuid(), "Typed today", "", "", "", "", "",
                                                PreferredContactMethod::email, CustomerType::individual, "",
                                                QDateTime::currentDateTimeUtc()));
        ASSERT_TRUE(store.save());

        moveBackupOverTheStore(backup);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        ASSERT_EVENTUALLY(!told.isEmpty(), 30000);
        EXPECT_TRUE(told.contains("was replaced by another program")) << told.toStdString();
        EXPECT_TRUE(told.contains(store.keptPath())) << told.toStdString();
        EXPECT_TRUE(told.endsWith("it is checked in full first.")) << told.toStdString();
        studio.finish();
    }
    EXPECT_EQ(fileBytes(StudioPaths::storeFile()), backup);
    EXPECT_FALSE(QFileInfo::exists(StudioPaths::storeFile() + "-wal"));
    ASSERT_EQ(keptCopies().size(), 1);
    auto kept = StoreContext::open(StudioPaths::applicationSupportFolder() + "/" + keptCopies().front(),
                                   WendlebrookSchema::models());
    EXPECT_EQ(kept->count<Customer>(), 2);
}

// The owner is typing a new customer's name when a backup is put in place: the message
// that comes up takes none of that typing as its answer (its spaces and Returns included).
// It is still up after the typing, and the studio quits only once the owner has pressed its
// button on purpose; the report then counts as read, and no later start tells it again.
TEST_F(StudioApplicationTest, AReplacementMessageThatComesUpWhileTheOwnerTypesOutlastsTheTyping)
{
    makeStore();
    const QByteArray backup = fileBytes(StudioPaths::storeFile());
    const QString typing = QStringLiteral("Grace Hopper \r of Arlington \r and sons \r");
    int typed = 0;
    int typedWhileUp = 0;
    bool upAfterTyping = false;
    bool readBeforeItsButton = false;
    QLineEdit* nameField = nullptr;
    // A machine so busy that the test's own typing stops for as long as the message's
    // delay is a pause in the typing, which may answer it: no verdict then.
    QElapsedTimer sinceLastKey;
    bool typingStalled = false;
    QObject script;
    const int status = StudioApplication::run(std::make_unique<TestPlatform>(), [&](StudioApplication&) {
        onlyWindow()->rootView()->selectSection(AppSection::customers, [&](QWidget* screen) {
            auto* customers = qobject_cast<CustomersView*>(screen);
            QTest::mouseClick(customers->addButton(), Qt::LeftButton);
            nameField = customers->editorSheet()->nameField();
            nameField->setFocus();
        });
        // A key every 40 ms, where the keyboard sends it: to the window that has the focus.
        auto* keys = new QTimer(&script);
        QObject::connect(keys, &QTimer::timeout, &script, [&, keys] {
            if (!nameField)
                return;
            if (sinceLastKey.isValid() && sinceLastKey.elapsed() > DeliberateMessageBox::answerDelay.count() / 2)
                typingStalled = true;
            sinceLastKey.start();
            auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (up && up->isVisible())
                ++typedWhileUp;
            if (typedWhileUp * 40 > 3 * DeliberateMessageBox::answerDelay.count()) {
                keys->stop();
                auto* message = qobject_cast<DeliberateMessageBox*>(up);
                upAfterTyping = message && message->isVisible();
                if (!upAfterTyping)
                    return;
                readBeforeItsButton = message->wasRead();
                // The owner reads it, and presses its button once it answers.
                auto* reading = new QTimer(&script);
                QObject::connect(reading, &QTimer::timeout, &script, [message, reading] {
                    if (message->answers()) {
                        reading->stop();
                        QTest::mouseClick(message->button(), Qt::LeftButton);
                    }
                });
                reading->start(50);
                return;
            }
            // A key typed while no window has the keyboard (one window gone, the next not yet
            // given it) goes nowhere.
            if (!QGuiApplication::focusWindow())
                return;
            const QChar c = typing.at(typed++ % typing.size());
            const Qt::Key key = c == u'\r' ? Qt::Key_Return : Qt::Key(c.toUpper().unicode());
            // Delivered at the event loop's next turn, as the window system delivers a key, not
            // inside this timer: QTest's delivery runs the event loop, and a message that comes
            // up there runs its own loop inside it, where this timer would never fire again.
            QMetaObject::invokeMethod(
                &script,
                [key] {
                    if (QWindow* window = QGuiApplication::focusWindow())
                        QTest::keyClick(window, key, Qt::NoModifier);
                },
                Qt::QueuedConnection);
            // Last night's backup goes in place a few keys into the name.
            if (typed == 5)
                moveBackupOverTheStore(backup);
        });
        keys->start(40);
        // Only a studio that never shows the message, or never lets it be read, gets here.
        QTimer::singleShot(120000, &script, [] { QCoreApplication::exit(2); });
    });
    if (typingStalled && !upAfterTyping)
        GTEST_SKIP() << "the machine held the typing up for half the message's delay";
    EXPECT_EQ(status, 0);
    EXPECT_GT(typedWhileUp, 0) << "the message never came up";
    EXPECT_TRUE(upAfterTyping) << "the typing answered the message";
    EXPECT_FALSE(readBeforeItsButton);
    EXPECT_EQ(fileBytes(StudioPaths::storeFile()), backup);
    EXPECT_EQ(keptCopies().size(), 1);
    EXPECT_FALSE(fileBytes(StoreFileGuard::notePath(StudioPaths::storeFile())).contains("report="))
        << "read on purpose, yet kept for the next start";
}

// Ended by the desktop (SIGTERM at logout) no dialog may hold the end back: the owner
// reads what happened when the studio next starts, once.
TEST_F(StudioApplicationTest, AStoreReplacedBeforeTheDesktopEndsTheStudioIsToldAtTheNextStart)
{
    makeStore();
    const QByteArray backup = fileBytes(StudioPaths::storeFile());
    {
        StudioApplication studio(std::make_unique<TestPlatform>());
        ASSERT_EQ(studio.start(), std::nullopt);
        ASSERT_EQ(studio.openFirstWindow(), std::nullopt);
        moveBackupOverTheStore(backup);
        studio.finish(StudioApplication::Ending::bySignal);
    }
    EXPECT_EQ(fileBytes(StudioPaths::storeFile()), backup);
    EXPECT_EQ(keptCopies().size(), 1);

    StudioApplication next(std::make_unique<TestPlatform>());
    ASSERT_EQ(next.start(), std::nullopt);
    EXPECT_TRUE(next.environment().store.openingCheck().full);
    ASSERT_EQ(next.openFirstWindow(), std::nullopt);
    QMessageBox* notice = nullptr;
    ASSERT_EVENTUALLY((notice = onlyWindow()->findChild<QMessageBox*>()) != nullptr, 30000);
    EXPECT_TRUE(notice->text().contains("ended before the message had been read")) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains(keptCopies().front())) << notice->text().toStdString();
    auto* message = qobject_cast<DeliberateMessageBox*>(notice);
    ASSERT_NE(message, nullptr);
    ASSERT_EVENTUALLY(message->answers(), 30000);
    QTest::mouseClick(message->button(), Qt::LeftButton);
    next.finish();
    EXPECT_FALSE(QFileInfo::exists(StoreFileGuard::notePath(StudioPaths::storeFile()))) << "told again once read";
}

// A backup moved in while the studio ran, then a crash before it looked again: the next
// start sets the studio's log aside rather than apply it to the backup, and says where.
TEST_F(StudioApplicationTest, ALogSetAsideAtStartIsToldOnceTheWindowShows)
{
    makeStore();
    const QByteArray backup = fileBytes(StudioPaths::storeFile());
    QProcess crashed;
    QString failure;
    ASSERT_TRUE(startStoreHolder(crashed, StudioPaths::storeFile(), &failure)) << failure.toStdString();
    moveBackupOverTheStore(backup);
    ::kill(pid_t(crashed.processId()), SIGKILL);
    ASSERT_TRUE(crashed.waitForFinished(60000));

    StudioApplication next(std::make_unique<TestPlatform>());
    ASSERT_EQ(next.start(), std::nullopt);
    ASSERT_EQ(next.openFirstWindow(), std::nullopt);
    QMessageBox* notice = nullptr;
    ASSERT_EVENTUALLY((notice = onlyWindow()->findChild<QMessageBox*>()) != nullptr, 30000);
    const QStringList setAside = QDir(StudioPaths::applicationSupportFolder()).entryList({"*.log"}, QDir::Files);
    ASSERT_EQ(setAside.size(), 1);
    EXPECT_TRUE(notice->text().contains(setAside.front())) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains("is never applied to another file")) << notice->text().toStdString();
    notice->close();
    const QList<Customer*> customers = next.environment().store.fetch<Customer>();
    ASSERT_EQ(customers.size(), 1) << "the backup opened as it is";
    EXPECT_EQ(customers.front()->name(), "Ada Byron");
}

// Where the studio cannot see other programs' writes to its store, the owner is told so
// once the window shows, after the full check where one runs: what will not be noticed,
// and to quit before restoring a backup.
TEST_F(StudioApplicationTest, WhatTheStudioCannotSeeIsToldOnceTheWindowShows)
{
    for (const bool checkedFirst : {false, true}) {
        SCOPED_TRACE(checkedFirst ? "after the full check" : "at a quick start");
        clear();
        makeStore();
        if (checkedFirst)
            LastCloseRecord::remove(StudioPaths::storeFile());
        StoreFileGuard::setTestHooks({.noKernelWatch = true, .noteWritten = {}});
        {
            StudioApplication studio(std::make_unique<TestPlatform>());
            ASSERT_EQ(studio.start(), std::nullopt);
            ASSERT_EQ(studio.openFirstWindow(), std::nullopt);
            QMessageBox* notice = nullptr;
            ASSERT_EVENTUALLY((notice = onlyWindow()->findChild<QMessageBox*>()) != nullptr, 30000);
            EXPECT_TRUE(notice->text().contains("cannot be told of other programs' writes to the store"))
                << notice->text().toStdString();
            EXPECT_TRUE(notice->text().contains("quit Thistlemarch Pro first")) << notice->text().toStdString();
            notice->close();
            studio.finish();
        }
        StoreFileGuard::setTestHooks({});
    }
}

namespace {

StoreTaskWindow* storeTaskWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<StoreTaskWindow*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Calls `look` whenever the event loop runs, also inside a task of the store's.
struct Watching {
    explicit Watching(std::function<void()> look)
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, std::move(look));
        timer.start(2);
    }
    QTimer timer;
};

} // namespace

// A backup copied over the store while today's work is in it: the keep of that work shows
// its window before it writes anything (the moment it is found), says how far it has come
// as it writes the records and reads them back, and a quit asked for meanwhile (Ctrl+Q, or
// the desktop's SIGTERM) is told to wait for the keep, which finishes; the studio then quits.
TEST_F(StudioApplicationTest, AKeepShowsItselfAtOnceAndAQuitMeanwhileWaitsForIt)
{
    for (const auto asked : {StudioApplication::Ending::byOwner, StudioApplication::Ending::bySignal}) {
        SCOPED_TRACE(asked == StudioApplication::Ending::byOwner ? "Ctrl+Q" : "SIGTERM");
        clear();
        makeStore(6000);
        const QByteArray backup = fileBytes(StudioPaths::storeFile());
        QString told;
        bool shownBeforeAnythingKept = false;
        QStringList progress;
        QString noteOnQuit;
        {
            StudioApplication studio(std::make_unique<TestPlatform>());
            ASSERT_EQ(studio.start(), std::nullopt);
            studio.setReplacementHandler([&](const QString& message) { told = message; });
            ASSERT_EQ(studio.openFirstWindow(), std::nullopt);
            StoreContext& store = studio.environment().store;
            store.setAutosaveEnabled(false);
            ASSERT_EVENTUALLY(store.isFullyLoaded(), 60000);
            store.insert(std::make_unique<Customer>(QUuid::createUuid(), "Typed today", "", "", "", "", "",
                                                    PreferredContactMethod::email, CustomerType::individual, "",
                                                    QDateTime::currentDateTimeUtc()));
            ASSERT_TRUE(store.save());

            bool quitAsked = false;
            Watching watch([&] {
                StoreTaskWindow* window = storeTaskWindow();
                if (!window)
                    return;
                if (progress.isEmpty()) {
                    // Shown before the kept copy or the log set aside is on the disk.
                    const QStringList made = QDir(StudioPaths::applicationSupportFolder())
                                                 .entryList({"default.store.kept-*"}, QDir::Files);
                    shownBeforeAnythingKept = made.isEmpty();
                }
                if (progress.isEmpty() || progress.back() != window->progress())
                    progress.append(window->progress());
                if (!quitAsked && window->progress().startsWith("Records written")) {
                    quitAsked = true;
                    if (asked == StudioApplication::Ending::byOwner)
                        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
                    else
                        studio.requestQuit(StudioApplication::Ending::bySignal);
                    noteOnQuit = window->note();
                }
            });
            // Written over the store in place, as cp does: the file emptied, then filled.
            writeFile(StudioPaths::storeFile(), backup);
            ASSERT_EVENTUALLY(!told.isEmpty(), 20000);
            EXPECT_EQ(storeTaskWindow(), nullptr) << "the keep's window outlived the keep";
            EXPECT_EQ(openWindows(), 0) << "the quit asked for during the keep was not done";
            studio.finish(asked);
        }
        EXPECT_TRUE(shownBeforeAnythingKept);
        ASSERT_FALSE(progress.isEmpty()) << "no window showed the keep";
        EXPECT_TRUE(progress.filter("Records written").size() >= 1) << progress.join(" | ").toStdString();
        EXPECT_TRUE(progress.filter("read back").size() >= 1) << progress.join(" | ").toStdString();
        EXPECT_TRUE(noteOnQuit.contains("quits as soon as today's work is kept")) << noteOnQuit.toStdString();
        EXPECT_TRUE(told.contains("holds every record as Thistlemarch Pro held it")) << told.toStdString();
        EXPECT_EQ(fileBytes(StudioPaths::storeFile()), backup);
    }
}

// A quit while another program holds a read of the store: the close says so in a window of
// its own, and a second quit (Quit Now, Ctrl+Q in that window, or a second SIGTERM) ends its
// wait at once, before the read has ended; the next start applies the log with every save.
TEST_F(StudioApplicationTest, AQuitBesideAReaderIsShownAndASecondQuitEndsTheWait)
{
    enum class Second { quitNow, ctrlQ, signal };
    for (const Second second : {Second::quitNow, Second::ctrlQ, Second::signal}) {
        SCOPED_TRACE(second == Second::quitNow ? "Quit Now" : second == Second::ctrlQ ? "Ctrl+Q" : "a second SIGTERM");
        clear();
        makeStore();
        QProcess reader;
        QString shownText;
        QString shownButton;
        {
            StudioApplication studio(std::make_unique<TestPlatform>());
            ASSERT_EQ(studio.start(), std::nullopt);
            ASSERT_EQ(studio.openFirstWindow(), std::nullopt);
            StoreContext& store = studio.environment().store;
            store.setAutosaveEnabled(false);
            store.insert(std::make_unique<Customer>(QUuid::createUuid(), "Saved before the quit", "", "", "", "", "",
                                                    PreferredContactMethod::email, CustomerType::individual, "",
                                                    QDateTime::currentDateTimeUtc()));
            ASSERT_TRUE(store.save());
            ASSERT_TRUE(startStoreReader(reader, StudioPaths::storeFile(), 60000));
            Watching watch([&] {
                StoreTaskWindow* window = storeTaskWindow();
                if (!window || !shownText.isEmpty())
                    return;
                shownText = window->headline();
                shownButton = window->button()->isVisible() ? window->button()->text() : QString();
                switch (second) {
                case Second::quitNow:
                    QTest::mouseClick(window->button(), Qt::LeftButton);
                    break;
                case Second::ctrlQ:
                    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
                    break;
                case Second::signal:
                    studio.requestQuit(StudioApplication::Ending::bySignal);
                    break;
                }
            });
            studio.finish(StudioApplication::Ending::bySignal);
        }
        EXPECT_EQ(reader.state(), QProcess::Running) << "the close waited for the read to end";
        ::kill(pid_t(reader.processId()), SIGKILL);
        reader.waitForFinished(60000);
        EXPECT_EQ(shownText, "Closing: another program is reading the store…");
        EXPECT_EQ(shownButton, "Quit Now");
        EXPECT_FALSE(QFileInfo::exists(StoreContext::lockFilePath(StudioPaths::storeFile())));

        auto next = StoreContext::open(StudioPaths::storeFile(), WendlebrookSchema::models());
        EXPECT_TRUE(next->openingNotice().isEmpty()) << next->openingNotice().toStdString();
        EXPECT_EQ(next->count<Customer>(), 2);
    }
}

// A start while another Thistlemarch Pro closes the store (its lock says so): the start
// says that the other one is closing, waits for it, then opens the store; it is not told to
// switch to the other one.
TEST_F(StudioApplicationTest, AStartDuringAnothersCloseWaitsForIt)
{
    makeStore();
    auto closing = StoreLock::acquire(StudioPaths::storeFile());
    closing->markClosing();
    QString shownText;
    // The other one ends its close once this start's window says it waits for it (or, should
    // none ever show, after a while, so that the start still ends).
    QObject test;
    QTimer::singleShot(60000, &test, [&] { closing.reset(); });
    Watching watch([&] {
        if (StoreTaskWindow* window = storeTaskWindow(); window && shownText.isEmpty()) {
            shownText = window->headline();
            closing.reset();
        }
    });
    StudioApplication studio(std::make_unique<TestPlatform>());
    const std::optional<QString> failure = studio.start();
    EXPECT_EQ(failure, std::nullopt) << failure.value_or(QString()).toStdString();
    EXPECT_EQ(shownText, "Another Thistlemarch Pro is closing the store…");
    EXPECT_EQ(storeTaskWindow(), nullptr);
    if (!failure) {
        ASSERT_EQ(studio.openFirstWindow(), std::nullopt);
        EXPECT_EQ(studio.environment().store.count<Customer>(), 1);
        studio.finish();
    }
}

// A store file still being copied in as the studio starts (a backup copied in bursts, begun
// before the start): a window of its own says so, with how far the copy has come and Quit,
// and the store opens once the copy has ended. Quit stops the start with nothing more to
// tell. The file is left as the copy made it.
TEST_F(StudioApplicationTest, AStoreStillBeingCopiedInIsWaitedForInAWindowOfItsOwn)
{
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "the owner quits" : "the copy ends");
        clear();
        makeStore(2000);
        const QByteArray placed = fileBytes(StudioPaths::storeFile());
        QFile::remove(LastCloseRecord::filePath(StudioPaths::storeFile()));
        constexpr qsizetype burst = 32 * 1024;
        writeFile(StudioPaths::storeFile(), placed.left(burst));
        std::atomic<bool> stop{false};
        std::thread copy([&] {
            QFile file(StudioPaths::storeFile());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
                return;
            for (qsizetype at = burst; at < placed.size() && !stop; at += burst) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                file.write(placed.mid(at, burst));
                file.flush();
            }
        });
        QString headline;
        QString button;
        QString progress;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* task = qobject_cast<StoreTaskWindow*>(widget);
                if (!task || !task->isVisible())
                    continue;
                headline = task->headline();
                button = task->button()->isVisible() ? task->button()->text() : QString();
                progress = task->progress();
                // The owner quits once the window says how far the copy has come.
                if (quit && !progress.isEmpty())
                    task->button()->click();
            }
        });
        look.start();
        StudioApplication studio(std::make_unique<TestPlatform>());
        const std::optional<QString> failure = studio.start();
        look.stop();
        stop = quit;
        copy.join();
        EXPECT_EQ(headline, "Waiting for the store file to finish copying…");
        EXPECT_EQ(button, "Quit");
        EXPECT_TRUE(progress.startsWith("Copied so far: ")) << progress.toStdString();
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<StoreTaskWindow*>(widget) && widget->isVisible()) << "its window left up";
        if (quit) {
            EXPECT_TRUE(failure.has_value() && failure->isEmpty()) << "the owner quit: nothing more to tell";
            EXPECT_EQ(openWindows(), 0);
        } else {
            ASSERT_EQ(failure, std::nullopt) << failure->toStdString();
            EXPECT_EQ(studio.environment().store.count<CustomerOrder>(), 2000);
            studio.finish();
            EXPECT_EQ(fileBytes(StudioPaths::storeFile()), placed);
        }
    }
}

// Every refusal at start is also written on standard error: here a JSON backup put in place
// of the store, named as what it is.
TEST_F(StudioApplicationTest, ARefusalAtStartIsAlsoWrittenOnStandardError)
{
    QDir().mkpath(StudioPaths::applicationSupportFolder());
    const StudioBackupDocument backup = StudioBackupService().backupJSON({}, {}, {}, {}, {}, {}, {}, {}, {});
    ASSERT_TRUE(backup.succeeded());
    writeFile(StudioPaths::storeFile(), backup.json->toUtf8());

    QTemporaryFile said;
    ASSERT_TRUE(said.open());
    std::fflush(stderr);
    const int terminal = ::dup(STDERR_FILENO);
    ::dup2(said.handle(), STDERR_FILENO);
    StudioApplication studio(std::make_unique<TestPlatform>());
    const std::optional<QString> failure = studio.start();
    std::fflush(stderr);
    ::dup2(terminal, STDERR_FILENO);
    ::close(terminal);

    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains("is a JSON backup made by Backup JSON")) << failure->toStdString();
    said.seek(0);
    const QString onTerminal = QString::fromUtf8(said.readAll());
    EXPECT_TRUE(onTerminal.contains(QStringLiteral("“%1” is a JSON backup made by Backup JSON")
                                        .arg(StudioPaths::storeFile())))
        << onTerminal.toStdString();
    EXPECT_EQ(openWindows(), 0);
    EXPECT_EQ(fileBytes(StudioPaths::storeFile()), backup.json->toUtf8());
}
