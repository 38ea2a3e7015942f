// The desktop ends the studio with a signal (SIGTERM at logout and shutdown, SIGHUP when
// its session goes, SIGINT for Ctrl+C in a terminal): each is a quit in order, as File →
// Quit is. Each runs the real start-up, event loop and end in a process of its own.

#include "support/StoreFaults.h"
#include "support/StudioProcess.h"

#include "models/Customer.h"
#include "models/WendlebrookSchema.h"
#include "store/LastCloseRecord.h"
#include "store/StoreContext.h"
#include "store/StoreFileGuard.h"
#include "store/StoreFileNote.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

TEST(TerminationRequests, EachSignalEndsTheStudioAsQuitDoes)
{
    const struct {
        int number;
        const char* name;
    } requests[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto& signal : requests) {
        SCOPED_TRACE(signal.name);
        QTemporaryDir home;
        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStudioProcess(studio, home.path(), &failure)) << failure.toStdString();
        ::kill(pid_t(studio.processId()), signal.number);
        ASSERT_TRUE(studio.waitForFinished(20000));
        EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(studio.exitCode(), 0) << studio.readAllStandardError().toStdString();

        const QString path = home.filePath("data/com.wendlebrook.studio/default.store");
        EXPECT_FALSE(QFileInfo::exists(StoreContext::lockFilePath(path))) << "the lock was let go";
        EXPECT_TRUE(QFileInfo::exists(LastCloseRecord::filePath(path))) << "the close was noted";
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        EXPECT_FALSE(store->openingCheck().full) << store->openingCheck().reason.toStdString();
        const QList<Customer*> customers = store->fetch<Customer>();
        ASSERT_EQ(customers.size(), 1) << "the change made just before the signal was saved";
        EXPECT_EQ(customers.front()->name(), "Typed just before the end");
    }
}

// The store's last checkpoint and close come after the event loop has ended: a signal
// then (the desktop asking twice at logout) must not end the program in the middle. Once
// the store is closed and its close noted, the default handling is back: a program that
// hangs while its windows go can still be ended by the desktop, and the store is in order.
TEST(TerminationRequests, ASignalWhileTheStoreClosesIsStillAnOrderlyQuit)
{
    for (const bool afterClosing : {false, true}) {
        const char* option = afterClosing ? "--signal-after-closing" : "--signal-while-closing";
        SCOPED_TRACE(option);
        QTemporaryDir home;
        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStudioProcess(studio, home.path(), &failure, {option})) << failure.toStdString();
        ::kill(pid_t(studio.processId()), SIGTERM);
        ASSERT_TRUE(studio.waitForFinished(20000));
        if (afterClosing) {
            EXPECT_EQ(studio.exitStatus(), QProcess::CrashExit) << "the signal after the close was ignored";
        } else {
            EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(studio.exitCode(), 0) << studio.readAllStandardError().toStdString();
        }
        const QString path = home.filePath("data/com.wendlebrook.studio/default.store");
        EXPECT_TRUE(QFileInfo::exists(LastCloseRecord::filePath(path))) << "the close was noted";
        EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    }
}

// A backup put in place while the studio runs, and the desktop ends the studio while the
// message about it is up, before the owner pressed its button: the message goes without
// holding the end back, and it was not read. The terminal says so, and the next start
// tells it.
TEST(TerminationRequests, ASignalWhileTheReplacementMessageIsUpLeavesItToBeToldAgain)
{
    const struct {
        int number;
        const char* name;
    } requests[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto& signal : requests) {
        SCOPED_TRACE(signal.name);
        QTemporaryDir home;
        const QString path = home.filePath("data/com.wendlebrook.studio/default.store");
        StoreContext::open(path, WendlebrookSchema::models()).reset();
        const QByteArray backup = fileBytes(path);
        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStudioProcess(studio, home.path(), &failure, {"--say-when-a-message-shows"}))
            << failure.toStdString();
        writeFile(path + ".restored", backup);
        ASSERT_EQ(::rename(QFile::encodeName(path + ".restored").constData(), QFile::encodeName(path).constData()), 0);
        QByteArray output;
        while (!output.contains("message shown") && studio.waitForReadyRead(20000))
            output += studio.readAllStandardOutput();
        ASSERT_TRUE(output.contains("message shown")) << studio.readAllStandardError().toStdString();
        ::kill(pid_t(studio.processId()), signal.number);
        ASSERT_TRUE(studio.waitForFinished(20000));
        EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(studio.exitCode(), 0);
        const QString terminal = QString::fromLocal8Bit(studio.readAllStandardError());
        EXPECT_TRUE(terminal.contains("was replaced by another program")) << terminal.toStdString();
        EXPECT_TRUE(terminal.contains("shows it again when it next starts")) << terminal.toStdString();

        EXPECT_EQ(fileBytes(path), backup);
        auto next = StoreContext::open(path, WendlebrookSchema::models());
        EXPECT_TRUE(next->openingNotice().contains("ended before the message had been read"))
            << "not told again: " << next->openingNotice().toStdString();
    }
}

// What a start tells of what the last run left (here a notice no one read) is up when the
// desktop ends the studio: as with the replacement report, it was not read, the terminal
// says so, and the next start tells it again.
TEST(TerminationRequests, ASignalWhileTheStartsNoticeIsUpLeavesItToBeToldAgain)
{
    const struct {
        int number;
        const char* name;
    } requests[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    const QString notice = "The log of the store was set aside as “default.store.set-aside.log”.";
    for (const auto& signal : requests) {
        SCOPED_TRACE(signal.name);
        QTemporaryDir home;
        const QString path = home.filePath("data/com.wendlebrook.studio/default.store");
        StoreContext::open(path, WendlebrookSchema::models()).reset();
        StoreFileNote::Note left;
        left.notice = notice;
        ASSERT_FALSE(StoreFileNote::write(path, left).has_value());
        QProcess studio;
        QString failure;
        ASSERT_TRUE(startStudioProcess(studio, home.path(), &failure, {"--say-when-a-message-shows"}))
            << failure.toStdString();
        QByteArray output;
        while (!output.contains("message shown") && studio.waitForReadyRead(20000))
            output += studio.readAllStandardOutput();
        ASSERT_TRUE(output.contains("message shown")) << studio.readAllStandardError().toStdString();
        ::kill(pid_t(studio.processId()), signal.number);
        ASSERT_TRUE(studio.waitForFinished(20000));
        EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(studio.exitCode(), 0);
        const QString terminal = QString::fromLocal8Bit(studio.readAllStandardError());
        EXPECT_TRUE(terminal.contains(notice)) << terminal.toStdString();
        EXPECT_TRUE(terminal.contains("shows it again when it next starts")) << terminal.toStdString();

        auto next = StoreContext::open(path, WendlebrookSchema::models());
        EXPECT_EQ(next->openingNotice(), notice);
    }
}
