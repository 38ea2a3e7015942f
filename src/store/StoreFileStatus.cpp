#include "store/StoreFileStatus.h"

#include "store/StoreFileGuard.h"
#include "store/StoreFileNote.h"
#include "store/StoreFileSystems.h"
#include "store/WriteAheadLogCheck.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

bool holdsNoSave(const QString& log)
{
    struct stat file {};
    return ::stat(QFile::encodeName(log).constData(), &file) == 0 && file.st_size <= logHeaderBytes;
}

bool moveFile(const QString& from, const QString& to, QString* failure)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (failure)
        *failure = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

const QByteArray databaseMagic("SQLite format 3\0", 16);

quint32 bigEndianAt(const QByteArray& bytes, qsizetype offset, int width)
{
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

} // namespace

std::optional<qint64> sizeHeaderGives(const QByteArray& header)
{
    if (header.size() < storeHeaderBytes || !header.startsWith(databaseMagic))
        return std::nullopt;
    const quint32 pageSizeField = bigEndianAt(header, 16, 2);
    const qint64 pageSize = pageSizeField == 1 ? 65536 : qint64(pageSizeField);
    const quint32 pages = bigEndianAt(header, 28, 4);
    // The count is kept only where the change counter and the version it was kept for agree.
    const bool countKept = bigEndianAt(header, 24, 4) == bigEndianAt(header, 92, 4);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || pages == 0 || !countKept)
        return std::nullopt;
    return pageSize * qint64(pages);
}

bool beginsAsDatabase(const QByteArray& header)
{
    const qsizetype length = std::min(header.size(), databaseMagic.size());
    return length > 0 && header.left(length) == databaseMagic.left(length);
}

bool StoreFileIdentity::sameFileAs(const StoreFileIdentity& other) const
{
    if (device != other.device || inode != other.inode)
        return false;
    return !born || !other.born || sameTime(*born, *other.born);
}

namespace {

// The status statx gives of the regular file at `path` (from `folder`, with `flags`).
std::optional<StoreFileStatus> statusAt(int folder, const char* path, int flags)
{
    struct statx extended {};
    if (::statx(folder, path, flags, STATX_BASIC_STATS | STATX_BTIME, &extended) != 0 || !S_ISREG(extended.stx_mode))
        return std::nullopt;
    const auto time = [](const statx_timestamp& t) { return timespec{time_t(t.tv_sec), long(t.tv_nsec)}; };
    StoreFileStatus status;
    status.file.st_dev = makedev(extended.stx_dev_major, extended.stx_dev_minor);
    status.file.st_ino = ino_t(extended.stx_ino);
    status.file.st_mode = extended.stx_mode;
    status.file.st_nlink = nlink_t(extended.stx_nlink);
    status.file.st_size = off_t(extended.stx_size);
    status.file.st_mtim = time(extended.stx_mtime);
    status.file.st_ctim = time(extended.stx_ctime);
    if (extended.stx_mask & STATX_BTIME)
        status.born = time(extended.stx_btime);
    return status;
}

} // namespace

std::optional<StoreFileStatus> statusOf(const QString& path)
{
    return statusAt(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW);
}

namespace {

void syncFolder(const QString& path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

QByteArray identityText(const StoreFileIdentity& identity)
{
    QByteArray text = QByteArray::number(quint64(identity.device)) + ' ' + QByteArray::number(quint64(identity.inode));
    if (identity.born)
        text += ' ' + QByteArray::number(qint64(identity.born->tv_sec)) + ' ' + QByteArray::number(qint64(identity.born->tv_nsec));
    return text + '\n';
}

std::optional<StoreFileIdentity> identityIn(const QByteArray& text)
{
    const QList<QByteArray> fields = text.trimmed().split(' ');
    if (!text.endsWith('\n') || (fields.size() != 2 && fields.size() != 4))
        return std::nullopt;
    bool ok[4] = {true, true, true, true};
    StoreFileIdentity identity;
    identity.device = dev_t(fields[0].toULongLong(&ok[0]));
    identity.inode = ino_t(fields[1].toULongLong(&ok[1]));
    if (fields.size() == 4)
        identity.born = timespec{time_t(fields[2].toLongLong(&ok[2])), long(fields[3].toLongLong(&ok[3]))};
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return identity;
}

// Whether the file at `path` is still the very claim `claim` names, empty as it was made.
bool isStillTheClaim(const QString& path, const StoreFileIdentity& claim)
{
    const std::optional<StoreFileStatus> now = statusOf(path);
    return now && now->identity().sameFileAs(claim) && now->file.st_size == 0;
}

bool writeRecord(const QString& path, const QByteArray& text)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return false;
    const bool written = ::write(descriptor, text.constData(), std::size_t(text.size())) == text.size()
        && ::fsync(descriptor) == 0;
    ::close(descriptor);
    return written;
}

// The placement by a claim, for a file system that has neither RENAME_NOREPLACE nor links.
Placement placeOverOwnClaim(const QString& from, const QString& to, QString* failure)
{
    const QByteArray target = QFile::encodeName(to);
    const auto failed = [failure](int error) {
        if (failure)
            *failure = QString::fromLocal8Bit(std::strerror(error));
        return Placement::failed;
    };
    const int descriptor = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return errno == EEXIST ? Placement::somethingThere : failed(errno);
    const std::optional<StoreFileStatus> made = statusAt(descriptor, "", AT_EMPTY_PATH);
    ::close(descriptor);
    if (!made) {
        // An empty file this start made a moment ago, and nothing to know it by later.
        const int error = errno;
        ::unlink(target.constData());
        return failed(error);
    }
    const StoreFileIdentity claim = made->identity();
    const QString record = claimRecordPath(from);
    // Taken back only while it is still the very empty file made above: anything else at
    // the path is another program's.
    const auto takeBackClaim = [&] {
        if (isStillTheClaim(to, claim))
            ::unlink(target.constData());
        QFile::remove(record);
    };
    // Recorded, and the record and the claim on the disk, before anything relies on them: a
    // start cut off from here on leaves a claim the next start knows for its own.
    if (!writeRecord(record, identityText(claim))) {
        const int error = errno;
        takeBackClaim();
        return failed(error);
    }
    syncFolder(to);
    StoreFileSystems::reachedStep(StoreFileSystems::PlacementStep::claimed);
    // A copy that began over the claim (same file, no longer empty) or a file put in its
    // place is the owner's: the new store does not go over it.
    if (!isStillTheClaim(to, claim)) {
        QFile::remove(record);
        return Placement::somethingThere;
    }
    if (::rename(QFile::encodeName(from).constData(), target.constData()) != 0) {
        const int error = errno;
        takeBackClaim();
        return failed(error);
    }
    syncFolder(to);
    QFile::remove(record);
    return Placement::placed;
}

} // namespace

QString claimRecordPath(const QString& from)
{
    return from + QStringLiteral("-claim");
}

void removeLeftClaim(const QString& from, const QString& to)
{
    const QString record = claimRecordPath(from);
    if (!QFileInfo::exists(record))
        return;
    const std::optional<StoreFileIdentity> claim = identityIn(headerOf(record, 256));
    if (claim && statusOf(from) && isStillTheClaim(to, *claim))
        ::unlink(QFile::encodeName(to).constData());
    QFile::remove(record);
    syncFolder(to);
}

Placement placeWithoutReplacing(const QString& from, const QString& to, QString* failure)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    StoreFileSystems::reachedStep(StoreFileSystems::PlacementStep::beforePlacing);
    bool placed = StoreFileSystems::renameNoReplace(source.constData(), target.constData()) == 0;
    // A file system without that move: a second name, which link() never puts over another.
    if (!placed && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
        placed = StoreFileSystems::link(source.constData(), target.constData()) == 0;
        if (placed) {
            StoreFileSystems::reachedStep(StoreFileSystems::PlacementStep::linked);
            ::unlink(source.constData());
        } else if (errno == EPERM || errno == ENOTSUP || errno == ENOSYS) {
            // Nor links (FAT, some FUSE and shared folders): the name claimed first.
            const Placement claimed = placeOverOwnClaim(from, to, failure);
            if (claimed == Placement::placed)
                StoreFileSystems::reachedStep(StoreFileSystems::PlacementStep::placed);
            return claimed;
        }
    }
    if (!placed) {
        if (errno == EEXIST)
            return Placement::somethingThere;
        if (failure)
            *failure = QString::fromLocal8Bit(std::strerror(errno));
        return Placement::failed;
    }
    syncFolder(to);
    StoreFileSystems::reachedStep(StoreFileSystems::PlacementStep::placed);
    return Placement::placed;
}

bool diskNearlyFull(const QString& path)
{
    // A new store takes a few dozen pages with its log and index: less room than this and
    // SQLite's failures (an I/O error on the log's index, say) are the full disk's.
    constexpr qint64 roomANewStoreNeeds = 1024 * 1024;
    const std::optional<qint64> room = StoreFileSystems::roomLeft(path);
    return room && *room < roomANewStoreNeeds;
}

QByteArray readAt(int descriptor, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    ssize_t read = -1;
    do {
        read = ::pread(descriptor, bytes.data(), std::size_t(size), 0);
    } while (read < 0 && errno == EINTR);
    bytes.truncate(read > 0 ? qsizetype(read) : 0);
    return bytes;
}

int openForReading(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

QByteArray headerOf(const QString& path, qsizetype size)
{
    const int descriptor = openForReading(path);
    if (descriptor < 0)
        return QByteArray();
    const QByteArray header = readAt(descriptor, size);
    ::close(descriptor);
    return header;
}

QString moveStoreLogAside(const QString& storePath, const QString& base, QString* failure)
{
    const QString log = storePath + QStringLiteral("-wal");
    const QString index = storePath + QStringLiteral("-shm");
    if (!QFileInfo::exists(log))
        return QString();
    if (holdsNoSave(log)) {
        QFile::remove(log);
        QFile::remove(index);
        StoreFileNote::syncFolderOf(storePath);
        return QString();
    }
    const QString target = StoreFileGuard::setAsideLogPath(base);
    if (!moveFile(log, target, failure))
        return QString();
    // The index holds nothing of the saves, but it goes with its log rather than be read
    // beside another file; where it cannot be moved it is removed, as SQLite does.
    if (QFileInfo::exists(index) && !moveFile(index, target + QStringLiteral("-index"), nullptr))
        QFile::remove(index);
    // The move on the disk before anything goes on: after a power cut the log is never
    // found beside the file again.
    StoreFileNote::syncFolderOf(storePath);
    return target;
}
