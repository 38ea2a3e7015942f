/*
 * Writes texts to files in a temporary folder and reads them back, holding both directions to
 * strict UTF-8. The writing test compares raw bytes through plain QFile helpers, so the document
 * class does not check its own output. Reading gives an empty text for malformed bytes, a missing
 * file or a folder, while a failed write returns a message. Each test has its own folder, checked
 * as valid before the test body runs.
 */
#include "services/shell/PlainTextExportDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PlainTextExportDocumentTests : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one, which matters for
        // the empty QString case, whose expected bytes are empty too.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    void putBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
};

TEST_F(PlainTextExportDocumentTests, WritesExactlyTheUtf8OfTheTextAndReadsItBackUnchanged)
{
    const QString texts[] = {
        QString::fromUtf8("Caf\u00e9 \u2014 na\u00efve \u65e5\u672c \U0001F600"),
        QStringLiteral("Name,Total\r\nAda,12.50\r\n"),
        QStringLiteral("no final line break"),
        QStringLiteral("line\nline\n\n"),
        QString::fromUtf8("\uFEFFstarts with a byte-order mark character"),
        QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString path = folder.filePath("out.txt");
        // A longer file already there is replaced completely.
        putBytes(path, QByteArray(4096, 'x'));

        ASSERT_EQ(PlainTextExportDocument{text}.write(path), std::nullopt);

        // Same bytes as the text's UTF-8: no byte-order mark, no line-ending change,
        // no final line break.
        EXPECT_EQ(bytesOf(path), text.toUtf8());
        EXPECT_EQ(PlainTextExportDocument::read(path).text, text);
    }
}

TEST_F(PlainTextExportDocumentTests, BytesThatAreNotUtf8ReadAsAnEmptyText)
{
    // In turn: a byte UTF-8 never uses, a lead byte without its second byte, the encoded form of
    // U+D800, a two-byte form of the one-byte '/', and 0x110000, one past the last code point.
    const QByteArray contents[] = {
        QByteArray("price \xff"),
        QByteArray("cut off at the end \xc3"),
        QByteArray("surrogate \xed\xa0\x80"),
        QByteArray("overlong \xc0\xaf"),
        QByteArray("beyond U+10FFFF \xf4\x90\x80\x80"),
    };
    for (const QByteArray& bytes : contents) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString path = folder.filePath("in.txt");
        putBytes(path, bytes);
        EXPECT_EQ(PlainTextExportDocument::read(path).text, QString());
    }
}

TEST_F(PlainTextExportDocumentTests, WhatIsNotARegularFileReadsAsAnEmptyText)
{
    EXPECT_EQ(PlainTextExportDocument::read(folder.filePath("missing.txt")).text, QString());
    ASSERT_TRUE(QDir(folder.path()).mkdir("a-folder.txt"));
    EXPECT_EQ(PlainTextExportDocument::read(folder.filePath("a-folder.txt")).text, QString());
}

TEST_F(PlainTextExportDocumentTests, AFileSystemRefusalIsReportedAndLeavesNoFile)
{
    // The parent folder does not exist, and write must fail rather than create it.
    const QString path = folder.filePath("no-such-folder/out.csv");
    const std::optional<QString> error = PlainTextExportDocument{QStringLiteral("a,b")}.write(path);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
