// The digests of what the studio's own writes left: written as SQLite writes a store and
// its log (whole pages; a frame's header and its page in two writes; a page rewritten
// alone; a write cut short), they match the file exactly as it is, and one byte written
// by anyone else is found. Pages neither written nor learned are said to be unknown.

#include "store/StoreFileContent.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int pageSize = 1024;

// A file written both on the disk and into the digests, as the file layer does.
struct Written {
    explicit Written(StoreFileContent::Layout layout, const QString& path)
        : content(layout)
        , descriptor(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600))
    {
        content.reset(0, QByteArray());
    }
    ~Written() { ::close(descriptor); }

    void write(const QByteArray& bytes, qint64 offset, bool inDigests = true)
    {
        ASSERT_EQ(::pwrite(descriptor, bytes.constData(), std::size_t(bytes.size()), offset), bytes.size());
        if (inDigests) {
            content.wrote(bytes.constData(), bytes.size(), offset);
            if (content.hasPagesToReadBack())
                content.readBack(descriptor);
        }
    }
    qint64 size() const { return qint64(::lseek(descriptor, 0, SEEK_END)); }
    StoreFileContent::Comparison compared() const { return content.compareWith(descriptor, size()); }

    StoreFileContent content;
    int descriptor;
};

QByteArray filled(int size, char value)
{
    return QByteArray(size, value);
}

QByteArray storeHeaderPage()
{
    QByteArray page = filled(pageSize, 'h');
    page[16] = char(pageSize >> 8);
    page[17] = char(pageSize & 0xff);
    return page;
}

QByteArray logHeader()
{
    QByteArray header = filled(32, 0);
    const unsigned char magic[4] = {0x37, 0x7f, 0x06, 0x82};
    for (int i = 0; i < 4; ++i)
        header[i] = char(magic[i]);
    header[10] = char(pageSize >> 8);
    header[11] = char(pageSize & 0xff);
    return header;
}

qint64 frameAt(int frame)
{
    return 32 + qint64(frame) * (24 + pageSize);
}

} // namespace

TEST(StoreFileContent, TheLogAsSqliteWritesItMatchesAndAnotherHandIsFound)
{
    QTemporaryDir folder;
    Written log(StoreFileContent::Layout::log, folder.filePath("store-wal"));
    log.write(logHeader(), 0);
    for (int frame = 0; frame < 4; ++frame) {
        log.write(filled(24, char('a' + frame)), frameAt(frame));
        log.write(filled(pageSize, char('A' + frame)), frameAt(frame) + 24);
    }
    // A page written twice in one transaction: its data alone, then a frame's header alone.
    log.write(filled(pageSize, 'Z'), frameAt(1) + 24);
    log.write(filled(24, 'z'), frameAt(2));
    // The log begun anew over the old frames, its page split at a sync point.
    log.write(logHeader(), 0);
    log.write(filled(24, 'q'), frameAt(0));
    log.write(filled(100, 'Q'), frameAt(0) + 24);
    log.write(filled(pageSize - 100, 'R'), frameAt(0) + 124);
    EXPECT_EQ(log.compared(), StoreFileContent::Comparison::same);

    // Another program's bytes, in a frame's header and in a page.
    for (const qint64 at : {frameAt(3) + 3, frameAt(2) + 24 + 500}) {
        QByteArray was(1, 0);
        ASSERT_EQ(::pread(log.descriptor, was.data(), 1, at), 1);
        log.write(filled(1, char(was[0] ^ 0x5a)), at, false);
        EXPECT_EQ(log.compared(), StoreFileContent::Comparison::differs) << at;
        log.write(was, at, false);
        EXPECT_EQ(log.compared(), StoreFileContent::Comparison::same) << at;
    }
    // Another size, and the log emptied by the studio.
    log.write(filled(10, 'x'), log.size(), false);
    EXPECT_EQ(log.compared(), StoreFileContent::Comparison::differs);
    ASSERT_EQ(::ftruncate(log.descriptor, 0), 0);
    log.content.truncated(0);
    EXPECT_EQ(log.compared(), StoreFileContent::Comparison::same);
}

TEST(StoreFileContent, PagesNotWrittenAreUnknownUntilLearnedAndTheWholeDigestIsTheFiles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("store");
    {
        Written store(StoreFileContent::Layout::store, path);
        store.write(storeHeaderPage(), 0);
        for (int page = 1; page < 6; ++page)
            store.write(filled(pageSize, char('0' + page)), qint64(page) * pageSize);
    }
    // Opened again: nothing known but what is written from now on.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR);
    StoreFileContent content(StoreFileContent::Layout::store);
    content.reset(6 * pageSize, storeHeaderPage());
    content.beginLearning();
    const StoreFileContent::Reading reading = StoreFileContent::readWhole(descriptor, StoreFileContent::Layout::store);
    // Written after the reading was made, before it is taken in: the write wins.
    const QByteArray page3 = filled(pageSize, 'w');
    ASSERT_EQ(::pwrite(descriptor, page3.constData(), pageSize, 3 * pageSize), pageSize);
    content.wrote(page3.constData(), pageSize, 3 * pageSize);
    EXPECT_EQ(content.compareWith(descriptor, 6 * pageSize), StoreFileContent::Comparison::partlyUnknown);
    EXPECT_FALSE(content.wholeDigest());
    content.learn(reading);
    EXPECT_TRUE(content.known());
    EXPECT_EQ(content.compareWith(descriptor, 6 * pageSize), StoreFileContent::Comparison::same);
    EXPECT_EQ(content.wholeDigest(), StoreFileContent::wholeDigestOf(path));
    // A write cut short: read back from the file.
    const QByteArray part = filled(300, 'p');
    ASSERT_EQ(::pwrite(descriptor, part.constData(), 300, 2 * pageSize), 300);
    content.unsure(2 * pageSize, 3 * pageSize, 6 * pageSize);
    content.readBack(descriptor);
    EXPECT_EQ(content.compareWith(descriptor, 6 * pageSize), StoreFileContent::Comparison::same);
    EXPECT_EQ(content.wholeDigest(), StoreFileContent::wholeDigestOf(path));
    // Writes past the end refused by a full disk: one that made nothing leaves the file at
    // its size, one cut short grows it by what it made; the witness is the file's either way.
    content.unsure(6 * pageSize, 8 * pageSize, 6 * pageSize);
    content.readBack(descriptor);
    EXPECT_EQ(content.size(), 6 * pageSize);
    EXPECT_EQ(content.compareWith(descriptor, 6 * pageSize), StoreFileContent::Comparison::same);
    ASSERT_EQ(::pwrite(descriptor, part.constData(), 100, 6 * pageSize), 100);
    content.unsure(6 * pageSize, 8 * pageSize, 6 * pageSize + 100);
    content.readBack(descriptor);
    EXPECT_EQ(content.compareWith(descriptor, 6 * pageSize + 100), StoreFileContent::Comparison::same);
    ::close(descriptor);
}
