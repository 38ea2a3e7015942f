/*
 * Checks which command is chosen for the design application and whether it is then started. Tests
 * first lay out the fixture folder through the helpers, writing settings, desktop entries and
 * process folders, and only then call open() on the object from application(). The answer is
 * compared together with the recorded launches, because opened is also returned when a running
 * copy makes a launch unnecessary. Two tests skip open() and ask find() or isProgramRunning()
 * directly, and the last one uses the real launcher.
 */
#include "platform/DesignApplicationLocator.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Settings, two applications folders and a process table, all in a temporary
// folder; the launcher only records what it would start.
class DesignApplicationLocatorTests : public ::testing::Test {
protected:
    struct Launch {
        QString program;
        QStringList arguments;
    };

    // A failed assertion here keeps the test body from running, so no test works with a missing
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"user-applications", "system-applications", "proc"})
            ASSERT_TRUE(QDir(root.path()).mkdir(folder));
    }

    QString settingsFile() const { return root.filePath("com.wendlebrook.studio.conf"); }
    QStringList applicationFolders() const
    {
        // The order is the search order: the user's folder is asked before the system's.
        return {root.filePath("user-applications"), root.filePath("system-applications")};
    }

    SystemDesignApplication application(bool launchSucceeds = true)
    {
        // The launcher captures this fixture, so the returned object must not outlive the test. A
        // launch is recorded even when launchSucceeds makes it report failure.
        return SystemDesignApplication(DesignApplicationLocator(settingsFile(), applicationFolders()),
                                       root.filePath("proc"),
                                       [this, launchSucceeds](const QString& program, const QStringList& arguments) {
                                           launches.append({program, arguments});
                                           return launchSucceeds;
                                       });
    }

    void configure(const QString& command)
    {
        // The settings object writes its value out when it is destroyed at the end of this
        // function, so the file is complete before a locator reads it.
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(DesignApplicationLocator::settingsKey, command);
    }

    QString executable(const QString& name)
    {
        const QString path = root.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // A newly written file has no execute permission, so it is set here to let the file pass
        // for an installed program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    void installEntry(const QString& folder, const QByteArray& contents)
    {
        // WriteOnly truncates, so a second entry in the same folder replaces the first. The table
        // of cases below depends on that.
        QFile file(QDir(root.filePath(folder)).filePath(DesignApplicationLocator::desktopEntryName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // Mimics a Linux process folder, where cmdline holds the arguments, each ended by a zero byte.
    // A pid can be added once per test, since mkdir fails for a folder that exists.
    void addProcess(const QString& pid, const QByteArray& cmdline)
    {
        ASSERT_TRUE(QDir(root.filePath("proc")).mkdir(pid));
        QFile file(root.filePath("proc/" + pid + "/cmdline"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cmdline);
    }

    QTemporaryDir root;
    QList<Launch> launches;
};

TEST_F(DesignApplicationLocatorTests, TheConfiguredProgramComesFirst)
{
    const QString program = executable("cricut-design-space");
    configure(program);
    installEntry("user-applications", "[Desktop Entry]\nExec=/opt/other/cricut\n");

    EXPECT_EQ(application().open(), DesignSpaceOpening::opened);

    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].program, program);
    EXPECT_TRUE(launches[0].arguments.isEmpty());
}

TEST_F(DesignApplicationLocatorTests, AConfiguredProgramThatIsNotInstalledFallsBackToTheDesktopEntry)
{
    configure(root.filePath("uninstalled/cricut"));
    installEntry("system-applications", "[Desktop Entry]\nExec=/opt/cricut/cricut %U\n");

    EXPECT_EQ(application().open(), DesignSpaceOpening::opened);

    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].program, "/opt/cricut/cricut");
    EXPECT_TRUE(launches[0].arguments.isEmpty());
}

TEST_F(DesignApplicationLocatorTests, TheFirstApplicationsFolderWithTheEntryDecides)
{
    installEntry("user-applications", "[Desktop Entry]\nExec=/home/owner/cricut --user\n");
    installEntry("system-applications", "[Desktop Entry]\nExec=/opt/cricut/cricut --system\n");

    EXPECT_EQ(application().open(), DesignSpaceOpening::opened);

    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].program, "/home/owner/cricut");
    EXPECT_EQ(launches[0].arguments, QStringList{"--user"});
}

TEST_F(DesignApplicationLocatorTests, DesktopEntriesAreReadWithoutAShell)
{
    // An expected value of nullopt means that the locator must find no command at all.
    struct Case {
        const char* name;
        QByteArray contents;
        std::optional<DesignApplicationCommand> expected;
    };
    // Escapes are undone in two layers, first those of the entry's string value, then those inside
    // quotes. In the second case the file holds \\"B\\", the first layer leaves \"B\" and the
    // second leaves "B". The first layer also turns \s into a space before the line is split, so
    // --a\s--b yields two arguments. Single quotes and $HOME come through as written, while %%
    // becomes one percent sign. Other cases accept an Exec path that the fixture never creates, so
    // it is TryExec that rules out its entry.
    const Case cases[] = {
        {"field codes removed",
         "[Desktop Entry]\nName=Cricut Design Space\nExec=/opt/cricut/cricut --new-window %F %u %i\n",
         DesignApplicationCommand{"/opt/cricut/cricut", {"--new-window"}}},
        {"quoted program and arguments",
         "[Desktop Entry]\nExec=\"/opt/Cricut Design Space/cricut\" \"--title=A \\\\\"B\\\\\"\" 'x;y' $HOME 100%%\n",
         DesignApplicationCommand{"/opt/Cricut Design Space/cricut", {"--title=A \"B\"", "'x;y'", "$HOME", "100%"}}},
        {"escaped space: quoted it stays in the argument, bare it separates",
         "[Desktop Entry]\nExec=\"/opt/cricut/run\\sme\" --a\\s--b\n",
         DesignApplicationCommand{"/opt/cricut/run me", {"--a", "--b"}}},
        {"other groups ignored",
         "[Desktop Action New]\nExec=/opt/cricut/cricut --action\n[Desktop Entry]\nExec=/opt/cricut/cricut\n",
         DesignApplicationCommand{"/opt/cricut/cricut", {}}},
        {"hidden entry", "[Desktop Entry]\nExec=/opt/cricut/cricut\nHidden=true\n", std::nullopt},
        {"TryExec not installed", "[Desktop Entry]\nTryExec=/nonexistent/cricut\nExec=/nonexistent/cricut\n",
         std::nullopt},
        {"no Exec line", "[Desktop Entry]\nName=Cricut Design Space\n", std::nullopt},
        {"only field codes", "[Desktop Entry]\nExec=%U\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installEntry("user-applications", c.contents);
        const auto found = DesignApplicationLocator(settingsFile(), applicationFolders()).find();
        // Stops on a mismatch, so expected is known to hold a value when it is dereferenced below.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->program, c.expected->program);
            EXPECT_EQ(found->arguments, c.expected->arguments);
        }
    }
}

TEST_F(DesignApplicationLocatorTests, NothingFoundIsNotFound)
{
    EXPECT_EQ(application().open(), DesignSpaceOpening::notFound);
    EXPECT_TRUE(launches.isEmpty());
}

TEST_F(DesignApplicationLocatorTests, AnApplicationThatRunsIsNotStartedAgain)
{
    installEntry("system-applications", "[Desktop Entry]\nExec=/opt/cricut/CricutDesignSpace %U\n");
    // The length is given because a QByteArray built from a plain literal would end at its first
    // zero byte. Here 29 characters and the closing zero make 30.
    addProcess("self", QByteArray("/opt/cricut/CricutDesignSpace\0", 30));
    addProcess("812", QByteArray("/usr/bin/bash\0-l\0", 17));
    EXPECT_EQ(application().open(), DesignSpaceOpening::opened);
    EXPECT_EQ(launches.size(), 1) << "a folder that is not a process id counts for nothing";

    launches.clear();
    // Only the file name agrees with the entry's program, not the folder, and that is enough to
    // count as running.
    addProcess("4242", QByteArray("/tmp/.mount_cricut/CricutDesignSpace\0--type=renderer\0", 53));
    EXPECT_EQ(application().open(), DesignSpaceOpening::opened);
    EXPECT_TRUE(launches.isEmpty());
}

TEST_F(DesignApplicationLocatorTests, RunningIsJudgedByTheExecutableToo)
{
    ASSERT_TRUE(QDir(root.filePath("proc")).mkdir("77"));
    // The folder has no cmdline, so the answer rests on this link alone, whose target need not
    // exist. Whole file names are compared: Cricut is merely the beginning of CricutDesignSpace
    // and does not match.
    ASSERT_TRUE(QFile::link("/opt/cricut/CricutDesignSpace", root.filePath("proc/77/exe")));

    EXPECT_TRUE(isProgramRunning("/usr/local/bin/CricutDesignSpace", root.filePath("proc")));
    EXPECT_FALSE(isProgramRunning("/opt/cricut/Cricut", root.filePath("proc")));
}

TEST_F(DesignApplicationLocatorTests, AnEntryStartedThroughALauncherIsAlwaysStarted)
{
    // The owner's terminal runs bash; that must not pass for the design application.
    installEntry("system-applications", "[Desktop Entry]\nExec=env WINEPREFIX=/opt/cricut wine Cricut.exe\n");
    // Both env and wine from the entry's command are running, yet the launch must still happen,
    // because a shared launcher does not tell which application it runs.
    addProcess("901", QByteArray("/usr/bin/env\0", 13));
    addProcess("902", QByteArray("/usr/bin/wine\0Cricut.exe\0", 25));
    EXPECT_EQ(application().open(), DesignSpaceOpening::opened);
    EXPECT_EQ(launches.size(), 1);
}

TEST_F(DesignApplicationLocatorTests, AFailedStartIsToldApartFromNotFound)
{
    installEntry("system-applications", "[Desktop Entry]\nExec=/opt/cricut/cricut\n");
    EXPECT_EQ(application(false).open(), DesignSpaceOpening::notStarted);
}

TEST_F(DesignApplicationLocatorTests, TheRealLauncherStartsAHarmlessProgram)
{
    const QString program = QStandardPaths::findExecutable("true");
    ASSERT_FALSE(program.isEmpty());
    configure(program);

    // No launcher is passed, so the class uses its own and starts a real process. The process
    // folder is still the fixture's empty one, so programs running on the machine cannot suppress
    // the launch.
    SystemDesignApplication real(DesignApplicationLocator(settingsFile(), applicationFolders()), root.filePath("proc"));
    EXPECT_EQ(real.open(), DesignSpaceOpening::opened);
}

} // namespace
