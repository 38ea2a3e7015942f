/*
 * Exports documents through a test platform whose save dialog answers with a prepared file name,
 * and checks both the returned outcome and what is on disk. Each test sets the dialog's answer
 * before it calls exportDocument, which asks for the name and returns the finished outcome in one
 * call. Written, cancelled and failed exports are covered, and the last test repeats the written
 * one with raw bytes.
 */
#include "platform/FileExport.h"

#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileExportTests : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QTemporaryDir folder;
    TestPlatform platform;
    // The accented letter and the check mark take several bytes in UTF-8 and the lines end in CR
    // LF, so a wrong encoding or a changed line ending shows in the byte comparison.
    const PlainTextExportDocument document{QString::fromUtf8("Name,Note\r\nZo\u00eb,\u2713\r\n")};
};

TEST_F(FileExportTests, WritesTheDocumentWhereTheOwnerChose)
{
    // The owner renamed the suggested file in the dialog.
    const QString chosen = folder.filePath("renamed.csv");
    platform.fileDialogs().setNextFileName(chosen);

    const ExportOutcome outcome =
        exportDocument(platform, nullptr, document, ExportContentType::commaSeparatedText, "customers.csv");

    ASSERT_TRUE(outcome.written()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.path, chosen);
    EXPECT_EQ(outcome.fileName(), "renamed.csv");
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "customers.csv");
    EXPECT_EQ(platform.fileDialogs().lastNameFilter, "CSV (*.csv)");
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), document.text.toUtf8());
}

TEST_F(FileExportTests, CancellingWritesNothing)
{
    platform.fileDialogs().setNextFileName(std::nullopt);

    const ExportOutcome outcome = exportDocument(platform, nullptr, document, ExportContentType::json, "data.json");

    EXPECT_TRUE(outcome.cancelled());
    EXPECT_EQ(platform.fileDialogs().saveDialogCount, 1);
    EXPECT_EQ(platform.fileDialogs().lastNameFilter, "JSON (*.json)");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(FileExportTests, AFolderThatDoesNotExistFailsWithTheFileSystemsDescription)
{
    // The folder "gone" is never created, so the file cannot be opened for writing.
    const QString chosen = folder.filePath("gone/sheet.txt");
    platform.fileDialogs().setNextFileName(chosen);

    const ExportOutcome outcome =
        exportDocument(platform, nullptr, document, ExportContentType::plainText, "sheet.txt");

    ASSERT_TRUE(outcome.failed());
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(outcome.fileName(), "sheet.txt");
    EXPECT_FALSE(QFile::exists(chosen));
}

} // namespace

TEST_F(FileExportTests, TheDataDocumentWritesItsBytesUnchangedAndReadsThemBack)
{
    // The length of 11 is given because the data holds zero bytes, which would otherwise end it.
    // The bytes 0x89 and 0xff are not valid UTF-8 here, so a detour through text would alter them.
    const DataExportDocument image{QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11)};
    const QString chosen = folder.filePath("proof.png");
    platform.fileDialogs().setNextFileName(chosen);

    const ExportOutcome outcome = exportDocument(platform, nullptr, image, DataContentType::png, "Sign.png");

    ASSERT_TRUE(outcome.written()) << outcome.error.toStdString();
    EXPECT_EQ(platform.fileDialogs().lastNameFilter, "PNG Image (*.png)");
    EXPECT_EQ(DataExportDocument::read(chosen).data, image.data);
    EXPECT_TRUE(DataExportDocument::read(folder.path()).data.isEmpty()); // a folder has no regular contents
    // List equality includes the order, so reordering the content types fails here too.
    EXPECT_EQ(DataExportDocument::contentTypes(), QList<DataContentType>({DataContentType::data, DataContentType::svg,
                                                                          DataContentType::png, DataContentType::jpeg,
                                                                          DataContentType::pdf}));
}
