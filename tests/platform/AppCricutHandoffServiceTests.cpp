/*
 * Exercises exportPackage() against a test platform whose folder dialog, clipboard, revealer and
 * design application record what was done to them. A successful export goes from the chosen parent
 * folder to a new folder inside it, then to the files, and ends with the instructions copied, the
 * folder revealed and the design application opened. The tests compare whole directory trees and
 * raw bytes, so a stray or altered file shows up as well as a missing one. Cancelled, refused and
 * failed exports must leave the clipboard, revealer and design application alone.
 */
#include "platform/AppCricutHandoffService.h"

#include "support/TestPlatform.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Mixes CRLF, a bare LF and a non-ASCII arrow, so a changed line ending or a wrong encoding breaks
// the comparisons with the clipboard and the written file.
const QString instructions = QString::fromUtf8("READ ME FIRST\r\nUpload 01-Master-SVG/Wedding-Sign.svg \u2192 Design Space.\n");

CricutHandoffPackage makePackage(const QString& folderName, QList<CricutHandoffFile> files = {})
{
    CricutHandoffPackage package;
    package.title = QStringLiteral("Wedding Sign");
    package.folderName = folderName;
    package.primarySVGPath = QStringLiteral("01-Master-SVG/Wedding-Sign.svg");
    package.uploadInstructions = instructions;
    package.warnings = {QStringLiteral("Thin strokes")};
    package.files = std::move(files);
    return package;
}

// A sandbox holding the folder the owner chooses, so that anything written next
// to or above that folder is seen too.
class AppCricutHandoffServiceTests : public ::testing::Test {
protected:
    // The chosen folder is one level below the sandbox root, which leaves room to notice writes
    // beside it. The clipboard starts with known text so that an export that must not copy
    // anything can be told from one that did.
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        ASSERT_TRUE(QDir(sandbox.path()).mkdir("chosen"));
        platform.fileDialogs().setNextFolder(chosen());
        platform.clipboard().setText("what the owner copied before");
    }

    QString chosen() const { return sandbox.filePath("chosen"); }

    // A file that can't be opened yields a marker instead of empty bytes, so a missing file is not
    // mistaken for an empty one.
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Every file and folder below `root`, relative to it, sorted.
    static QStringList treeOf(const QString& root)
    {
        QStringList entries;
        // Hidden and system entries are included so that leftovers such as dot files also count as
        // written.
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(QDir(root).relativeFilePath(it.next()));
        // The iterator promises no order. Sorting puts a folder directly ahead of its contents in
        // the lists used here, as "02-Layers" is a prefix of "02-Layers/Layer-1.svg".
        entries.sort();
        return entries;
    }

    void expectHelpersUntouched()
    {
        EXPECT_EQ(platform.clipboard().text(), "what the owner copied before");
        EXPECT_TRUE(platform.revealer().revealedPaths.isEmpty());
        EXPECT_EQ(platform.designApplication().openCount, 0);
    }

    QTemporaryDir sandbox;
    TestPlatform platform;
};

TEST_F(AppCricutHandoffServiceTests, WritesTheFilesIntoANewFolderAndHelpsTheOwnerAcross)
{
    const CricutHandoffPackage package = makePackage(
        "Wedding-Sign-Cricut-Handoff",
        {{"00-READ-ME-FIRST.txt", instructions},
         {"01-Master-SVG/Wedding-Sign.svg", QString::fromUtf8("<svg><text>Z\u00f6e &amp; Ren\u00e9</text></svg>")},
         {"03-Tiled-Panels/Layer-1/panel-1.svg", "<svg/>"},
         {"04-Validation/cricut-readiness.txt", "Ready"}});

    const CricutHandoffResult result = AppCricutHandoffService::exportPackage(platform, nullptr, package);

    const QString folder = QDir(chosen()).filePath("Wedding-Sign-Cricut-Handoff");
    EXPECT_EQ(result.folderURL, folder);
    EXPECT_EQ(result.designSpace, DesignSpaceOpening::opened);
    EXPECT_EQ(treeOf(folder), QStringList({"00-READ-ME-FIRST.txt", "01-Master-SVG", "01-Master-SVG/Wedding-Sign.svg",
                                           "03-Tiled-Panels", "03-Tiled-Panels/Layer-1",
                                           "03-Tiled-Panels/Layer-1/panel-1.svg", "04-Validation",
                                           "04-Validation/cricut-readiness.txt"}));
    // Contents must reach the disk as UTF-8 with nothing added or converted. The accented names in
    // the SVG and the CRLF in the instructions would reveal a difference.
    for (const CricutHandoffFile& file : package.files)
        EXPECT_EQ(bytesOf(QDir(folder).filePath(file.relativePath)), file.contents.toUtf8()) << file.relativePath.toStdString();

    const std::optional<FolderChoice> choice = platform.fileDialogs().lastFolderChoice;
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->title, "Choose Cricut Handoff Folder");
    EXPECT_EQ(choice->message, "Choose where Thistlemarch Pro should create the Cricut handoff package.");
    EXPECT_EQ(choice->confirmLabel, "Create Handoff");

    EXPECT_EQ(platform.clipboard().text(), instructions);
    EXPECT_EQ(platform.revealer().revealedPaths, QStringList{folder});
    EXPECT_EQ(platform.designApplication().openCount, 1);
}

TEST_F(AppCricutHandoffServiceTests, ADesignApplicationThatIsNotFoundIsNotAnError)
{
    platform.designApplication().setFound(false);

    const CricutHandoffResult result =
        AppCricutHandoffService::exportPackage(platform, nullptr, makePackage("Sign-Cricut-Handoff"));

    EXPECT_EQ(result.designSpace, DesignSpaceOpening::notFound);
    EXPECT_EQ(platform.clipboard().text(), instructions);
}

TEST_F(AppCricutHandoffServiceTests, ThePanelStartsOnTheDesktopWhenThereIsOne)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // mkpath also succeeds when the folder already exists, so the test works on machines with or
    // without a desktop folder.
    ASSERT_TRUE(QDir().mkpath(desktop));

    AppCricutHandoffService::exportPackage(platform, nullptr, makePackage("Sign-Cricut-Handoff"));

    EXPECT_EQ(platform.fileDialogs().lastFolderChoice->startFolder, desktop);
}

TEST_F(AppCricutHandoffServiceTests, FolderNamesAreMadeUnique)
{
    struct Case {
        const char* name;
        QString folderName;
        QStringList existingFolders;
        QStringList existingFiles;
        QString expected;
    };
    // The bare name is tried first, then -2, -3 and so on until nothing has that name. With Sign
    // and Sign-3 present, Sign is taken and Sign-2 is free, so the result is Sign-2. A plain file
    // blocks a name just as a folder does, and a name of nothing but white space falls back to
    // Cricut-Handoff before the numbering starts.
    const Case cases[] = {
        {"blank name", "   ", {}, {}, "Cricut-Handoff"},
        {"empty name", "", {}, {}, "Cricut-Handoff"},
        {"blank name taken", " \n\t", {"Cricut-Handoff"}, {}, "Cricut-Handoff-2"},
        {"spaces around are kept", "  Sign-Cricut-Handoff ", {}, {}, "  Sign-Cricut-Handoff "},
        {"third export", "Wedding-Sign-Cricut-Handoff",
         {"Wedding-Sign-Cricut-Handoff", "Wedding-Sign-Cricut-Handoff-2"}, {}, "Wedding-Sign-Cricut-Handoff-3"},
        {"a plain file is in the way", "Wedding-Sign-Cricut-Handoff", {}, {"Wedding-Sign-Cricut-Handoff"},
         "Wedding-Sign-Cricut-Handoff-2"},
        {"a gap is filled", "Sign", {"Sign", "Sign-3"}, {}, "Sign-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a parent of its own, otherwise folders from earlier cases would shift the
        // numbers.
        QTemporaryDir parent;
        ASSERT_TRUE(parent.isValid());
        for (const QString& name : c.existingFolders) {
            // Creates the existing folder together with a marker inside it. The marker must still
            // be its only content after the export.
            ASSERT_TRUE(QDir(parent.path()).mkpath(name + "/earlier"));
        }
        for (const QString& name : c.existingFiles) {
            QFile file(parent.filePath(name));
            // Opening for writing is enough to create the empty file that occupies the name.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        platform.fileDialogs().setNextFolder(parent.path());

        const CricutHandoffResult result = AppCricutHandoffService::exportPackage(
            platform, nullptr, makePackage(c.folderName, {{"00-READ-ME-FIRST.txt", instructions}}));

        EXPECT_EQ(result.folderURL, QDir(parent.path()).filePath(c.expected));
        EXPECT_EQ(treeOf(result.folderURL), QStringList{"00-READ-ME-FIRST.txt"});
        // An existing folder is never written into.
        for (const QString& name : c.existingFolders)
            EXPECT_EQ(treeOf(parent.filePath(name)), QStringList{"earlier"});
    }
}

TEST_F(AppCricutHandoffServiceTests, ALaterFileWithTheSamePathReplacesTheEarlier)
{
    // The first text is longer on purpose. Overwriting without truncating would leave "second and
    // longer than the second", because "second" covers just the six characters of "first,".
    const CricutHandoffResult result = AppCricutHandoffService::exportPackage(
        platform, nullptr,
        makePackage("Sign", {{"02-Layers/Layer-1.svg", "first, and longer than the second"},
                             {"02-Layers/Layer-1.svg", "second"}}));

    EXPECT_EQ(treeOf(result.folderURL), QStringList({"02-Layers", "02-Layers/Layer-1.svg"}));
    EXPECT_EQ(bytesOf(QDir(result.folderURL).filePath("02-Layers/Layer-1.svg")), "second");
}

TEST_F(AppCricutHandoffServiceTests, APackageWithoutFilesStillCreatesTheFolderAndHelpsAcross)
{
    const CricutHandoffResult result = AppCricutHandoffService::exportPackage(platform, nullptr, makePackage("Sign"));

    EXPECT_TRUE(QFileInfo(result.folderURL).isDir());
    EXPECT_TRUE(treeOf(result.folderURL).isEmpty());
    EXPECT_EQ(platform.clipboard().text(), instructions);
    EXPECT_EQ(platform.revealer().revealedPaths, QStringList{result.folderURL});
    EXPECT_EQ(platform.designApplication().openCount, 1);
}

TEST_F(AppCricutHandoffServiceTests, CancellingThePanelWritesNothing)
{
    // Both a missing answer and a present but empty path count as cancelling. An empty path must
    // not be taken for a folder to write into.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        platform.fileDialogs().setNextFolder(answer);
        EXPECT_THROW(AppCricutHandoffService::exportPackage(
                         platform, nullptr, makePackage("Sign", {{"00-READ-ME-FIRST.txt", instructions}})),
                     HandoffCancelled);
    }
    EXPECT_EQ(treeOf(sandbox.path()), QStringList{"chosen"});
    expectHelpersUntouched();
}

TEST_F(AppCricutHandoffServiceTests, PathsThatLeaveTheFolderAreRefusedBeforeAnythingIsWritten)
{
    const QString elsewhere = sandbox.filePath("elsewhere");
    struct Case {
        QString folderName;
        QString relativePath;
        // The folder name when that is at fault, otherwise the file's relative path.
        QString named; // the path the message names
    };
    // Paths are judged by where they lead, not by how they begin: a/../../x.txt enters a, returns
    // to the package folder and then climbs above it. 02-Layers/.., ./ and the empty path lead
    // back to the package folder itself and so name no file. The folder name must be a single new
    // name, which is why nested/Sign is refused although it would stay inside the chosen folder.
    const Case cases[] = {
        {"Sign", elsewhere + "/x.txt", elsewhere + "/x.txt"},
        {"Sign", "/etc/x", "/etc/x"},
        {"Sign", "../x.txt", "../x.txt"},
        {"Sign", "a/../../x.txt", "a/../../x.txt"},
        {"Sign", "02-Layers/..", "02-Layers/.."},
        {"Sign", "", ""},
        {"Sign", "./", "./"},
        {"../up", "x.txt", "../up"},
        {elsewhere, "x.txt", elsewhere},
        {"..", "x.txt", ".."},
        {".", "x.txt", "."},
        {"nested/Sign", "x.txt", "nested/Sign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.folderName + " | " + c.relativePath).toStdString());
        // A good file first: nothing at all may be written before the refusal.
        const CricutHandoffPackage package =
            makePackage(c.folderName, {{"00-READ-ME-FIRST.txt", instructions}, {c.relativePath, "escaped"}});
        // Caught by hand because the message is checked too: it must quote the offending path
        // exactly as given, in curly quotes.
        try {
            AppCricutHandoffService::exportPackage(platform, nullptr, package);
            ADD_FAILURE() << "not refused";
        } catch (const HandoffWriteError& error) {
            EXPECT_TRUE(error.description().contains(QString::fromUtf8("\u201c") + c.named + QString::fromUtf8("\u201d")))
                << error.description().toStdString();
        }
        // Sign itself must be absent as well, so every path has to be checked before the package
        // folder is created.
        EXPECT_EQ(treeOf(sandbox.path()), QStringList{"chosen"});
    }
    expectHelpersUntouched();
}

TEST_F(AppCricutHandoffServiceTests, SeparatorsThatNameNothingAreHarmless)
{
    // The counterpart to the refusals above: the empty and "." parts are dropped, and the file
    // lands in 02-Layers/Layer-1.svg.
    const CricutHandoffResult result = AppCricutHandoffService::exportPackage(
        platform, nullptr, makePackage("Sign", {{"02-Layers//./Layer-1.svg", "<svg/>"}}));

    EXPECT_EQ(treeOf(result.folderURL), QStringList({"02-Layers", "02-Layers/Layer-1.svg"}));
}

TEST_F(AppCricutHandoffServiceTests, AWriteFailureStopsTheExportAndLeavesWhatWasWritten)
{
    struct Case {
        const char* name;
        QList<CricutHandoffFile> files;
        QStringList left;
    };
    // In the first case 02-Layers is written as a file, so the folder for Layer-1.svg can't be
    // made. The export stops there, and 04-Validation never appears. In the second case the folder
    // exists already when a file of the same name is due. What was written before the failure
    // stays on disk.
    const Case cases[] = {
        {"a file where a sub-folder is needed",
         {{"02-Layers", "a file"}, {"02-Layers/Layer-1.svg", "<svg/>"}, {"04-Validation/report.txt", "ok"}},
         {"02-Layers"}},
        {"a folder where a file goes",
         {{"02-Layers/Layer-1.svg", "<svg/>"}, {"02-Layers", "a file"}},
         {"02-Layers", "02-Layers/Layer-1.svg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir parent;
        ASSERT_TRUE(parent.isValid());
        platform.fileDialogs().setNextFolder(parent.path());

        EXPECT_THROW(AppCricutHandoffService::exportPackage(platform, nullptr, makePackage("Sign", c.files)),
                     HandoffWriteError);
        EXPECT_EQ(treeOf(parent.filePath("Sign")), c.left);
    }
    // Copying, revealing and opening must wait until the last file is written, or a half-finished
    // package would be handed over.
    expectHelpersUntouched();
}

} // namespace
