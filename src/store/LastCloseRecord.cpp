#include "store/LastCloseRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The database header: page size, change counter, page count, schema cookie, versions.
constexpr qsizetype headerSize = 100;

bool walHoldsChanges(const QString& storePath)
{
    struct stat wal {};
    return ::stat(QFile::encodeName(storePath + QStringLiteral("-wal")).constData(), &wal) == 0 && wal.st_size > 0;
}

QByteArray timeText(const timespec& time)
{
    return QByteArray::number(qint64(time.tv_sec)) + '.' + QByteArray::number(qint64(time.tv_nsec)).rightJustified(9, '0');
}

// The record's text for the file as it is now; none when it cannot be read.
std::optional<QByteArray> describe(const QString& storePath)
{
    const int descriptor = ::open(QFile::encodeName(storePath).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat file {};
    QByteArray header(headerSize, Qt::Uninitialized);
    const bool read = ::fstat(descriptor, &file) == 0
        && ::pread(descriptor, header.data(), std::size_t(headerSize), 0) == ssize_t(headerSize);
    ::close(descriptor);
    if (!read || !S_ISREG(file.st_mode))
        return std::nullopt;
    return QByteArray("# Thistlemarch Pro: the store file as the studio left it at its last orderly close.\n"
                      "# A store file that differs from this is checked in full before it is used.\n")
        + "device=" + QByteArray::number(quint64(file.st_dev)) + '\n'
        + "inode=" + QByteArray::number(quint64(file.st_ino)) + '\n'
        + "size=" + QByteArray::number(qint64(file.st_size)) + '\n'
        + "modified=" + timeText(file.st_mtim) + '\n'
        + "changed=" + timeText(file.st_ctim) + '\n'
        + "header=" + QCryptographicHash::hash(header, QCryptographicHash::Sha256).toHex() + '\n';
}

} // namespace

namespace LastCloseRecord {

QString filePath(const QString& storePath)
{
    return storePath + QStringLiteral(".last-close");
}

bool matches(const QString& storePath)
{
    if (walHoldsChanges(storePath))
        return false;
    QFile record(filePath(storePath));
    if (!record.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QByteArray> now = describe(storePath);
    return now && record.read(4096) == *now;
}

void write(const QString& storePath)
{
    if (walHoldsChanges(storePath)) {
        remove(storePath);
        return;
    }
    const std::optional<QByteArray> now = describe(storePath);
    if (!now) {
        remove(storePath);
        return;
    }
    QSaveFile record(filePath(storePath));
    if (!record.open(QIODevice::WriteOnly) || record.write(*now) != now->size() || !record.commit())
        remove(storePath);
}

void remove(const QString& storePath)
{
    QFile::remove(filePath(storePath));
}

} // namespace LastCloseRecord
