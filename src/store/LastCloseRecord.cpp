#include "store/LastCloseRecord.h"

#include "store/StoreFileSystems.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The database header: page size, change counter, page count, schema cookie, versions.
constexpr qsizetype headerSize = 100;

LastCloseRecord::TestHooks& testHooks()
{
    static LastCloseRecord::TestHooks hooks;
    return hooks;
}

void applyTestHooks(struct stat& file)
{
    if (testHooks().wholeSecondTimes) {
        file.st_mtim.tv_nsec = 0;
        file.st_ctim.tv_nsec = 0;
    }
}

bool walHoldsChanges(const QString& storePath)
{
    struct stat wal {};
    return ::stat(QFile::encodeName(storePath + QStringLiteral("-wal")).constData(), &wal) == 0 && wal.st_size > 0;
}

QByteArray timeText(const timespec& time)
{
    return QByteArray::number(qint64(time.tv_sec)) + '.' + QByteArray::number(qint64(time.tv_nsec)).rightJustified(9, '0');
}

// The file as it is now, through one descriptor: its status (none when it is not a
// regular file or cannot be looked at) and its header (as much of it as could be read,
// empty when none could).
struct FileNow {
    std::optional<struct stat> file;
    QByteArray header;
};

FileNow lookAt(const QString& path)
{
    FileNow now;
    struct stat file {};
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // A file the studio may not read can still be looked at.
        if (::stat(name.constData(), &file) == 0 && S_ISREG(file.st_mode)) {
            applyTestHooks(file);
            now.file = file;
        }
        return now;
    }
    const bool looked = ::fstat(descriptor, &file) == 0;
    now.header = QByteArray(headerSize, Qt::Uninitialized);
    const ssize_t read = ::pread(descriptor, now.header.data(), std::size_t(headerSize), 0);
    ::close(descriptor);
    now.header.truncate(read > 0 ? qsizetype(read) : 0);
    if (looked && S_ISREG(file.st_mode)) {
        applyTestHooks(file);
        now.file = file;
    }
    return now;
}

// The file as it is now, with the record's text for it; none when it cannot be read.
struct Description {
    struct stat file {};
    QByteArray text;
};

std::optional<Description> describe(const QString& storePath)
{
    const FileNow now = lookAt(storePath);
    if (!now.file || now.header.size() != headerSize)
        return std::nullopt;
    Description description;
    description.file = *now.file;
    const struct stat& file = description.file;
    description.text = QByteArray("# Thistlemarch Pro: the store file as the studio left it at its last orderly close.\n"
                                  "# A store file that differs from this is checked in full before it is used.\n")
        + "device=" + QByteArray::number(quint64(file.st_dev)) + '\n'
        + "inode=" + QByteArray::number(quint64(file.st_ino)) + '\n'
        + "size=" + QByteArray::number(qint64(file.st_size)) + '\n'
        + "modified=" + timeText(file.st_mtim) + '\n'
        + "changed=" + timeText(file.st_ctim) + '\n'
        + "header=" + QCryptographicHash::hash(now.header, QCryptographicHash::Sha256).toHex() + '\n';
    return description;
}

bool hasFractions(const struct stat& file)
{
    return file.st_mtim.tv_nsec != 0 || file.st_ctim.tv_nsec != 0;
}

} // namespace

namespace LastCloseRecord {

QString filePath(const QString& storePath)
{
    return storePath + QStringLiteral(".last-close");
}

bool keepsExactChangeTimes(const QString& storePath)
{
    return StoreFileSystems::kindOf(storePath).exactChangeTimes;
}

bool matches(const QString& storePath)
{
    if (walHoldsChanges(storePath) || !keepsExactChangeTimes(storePath))
        return false;
    QFile record(filePath(storePath));
    if (!record.open(QIODevice::ReadOnly))
        return false;
    const std::optional<Description> now = describe(storePath);
    return now && hasFractions(now->file) && record.read(4096) == now->text;
}

void remove(const QString& storePath)
{
    QFile::remove(filePath(storePath));
}

void record(const QString& storePath, const std::function<bool(const struct stat&)>& asLeft)
{
    if (walHoldsChanges(storePath)) {
        remove(storePath);
        return;
    }
    const std::optional<Description> now = describe(storePath);
    if (!now || !asLeft(now->file)) {
        remove(storePath);
        return;
    }
    QSaveFile note(filePath(storePath));
    if (!note.open(QIODevice::WriteOnly) || note.write(now->text) != now->text.size() || !note.commit())
        remove(storePath);
}

void setTestHooks(TestHooks hooks)
{
    testHooks() = hooks;
    StoreFileSystems::setTypeForTests(hooks.fileSystemType);
}

} // namespace LastCloseRecord
