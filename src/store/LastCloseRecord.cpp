#include "store/LastCloseRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// The database header: page size, change counter, page count, schema cookie, versions.
constexpr qsizetype headerSize = 100;

// The slots of the watch of the studio's writes.
constexpr int fileSlot = 0;
constexpr int logSlot = 1;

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
    long type = 0;
    if (testHooks().fileSystemType) {
        type = *testHooks().fileSystemType;
    } else {
        struct statfs system {};
        const QByteArray folder = QFile::encodeName(QFileInfo(storePath).absolutePath());
        if (::statfs(folder.constData(), &system) != 0)
            return false;
        type = long(system.f_type);
    }
    // The kernel's magic numbers of the local file systems that keep nanosecond change
    // times and set them on every change.
    switch (static_cast<unsigned long>(type) & 0xffffffffUL) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x9123683EUL: // Btrfs
    case 0x58465342UL: // XFS
    case 0xF2F52010UL: // F2FS
    case 0x2FC12FC1UL: // ZFS
    case 0xCA451A4EUL: // bcachefs
    case 0x01021994UL: // tmpfs
    case 0x794C7630UL: // overlay
        return true;
    default:
        return false;
    }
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

bool OwnWrites::State::operator==(const State& other) const
{
    return device == other.device && inode == other.inode && size == other.size
        && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
        && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

namespace {

// OwnWrites' State from a file's status (a template, as the type is private to OwnWrites).
template <typename State>
std::optional<State> stateOf(const std::optional<struct stat>& file)
{
    if (!file)
        return std::nullopt;
    return State{file->st_dev, file->st_ino, file->st_size, file->st_mtim, file->st_ctim};
}

} // namespace

std::optional<OwnWrites::State> OwnWrites::current() const
{
    struct stat file {};
    if (::stat(QFile::encodeName(m_storePath).constData(), &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    applyTestHooks(file);
    return State{file.st_dev, file.st_ino, file.st_size, file.st_mtim, file.st_ctim};
}

void OwnWrites::start(const QString& storePath)
{
    m_storePath = storePath;
    const FileNow now = lookAt(storePath);
    m_expected = stateOf<State>(now.file);
    m_expectedHeader = now.header;
    m_ownLog.reset();
    m_foreign = false;
    m_outsideFileWrite = false;
    m_outsideLogWrite = false;
    m_watch.stop(logSlot);
    // From now on every write is told: the studio's own are taken away as it makes them.
    if (m_expected)
        m_watch.watch(fileSlot, storePath);
    else
        m_watch.stop(fileSlot);
}

void OwnWrites::noteOutsideWrites()
{
    if (m_watch.look(fileSlot))
        m_outsideFileWrite = true;
    if (m_watch.look(logSlot))
        m_outsideLogWrite = true;
}

OwnWrites::Difference OwnWrites::difference()
{
    if (!m_expected)
        return Difference::none;
    const std::optional<State> now = current();
    if (!now || now->device != m_expected->device || now->inode != m_expected->inode)
        return Difference::otherFile;
    noteOutsideWrites();
    if (m_outsideFileWrite || m_outsideLogWrite)
        return Difference::contentChanged;
    const auto sameTime = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    if (now->size != m_expected->size)
        return Difference::contentChanged;
    if (!sameTime(now->modified, m_expected->modified)) {
        // Without the kernel's word, a write moves the modification time: a copy that sets
        // it back (cp -p) to the very nanosecond of the studio's last write can only hold
        // what the file held then, and any other new time may be a copy. With it, a new
        // time that no write came with was only set (touch, a sync tool keeping times).
        if (!m_watch.isWatching(fileSlot) || lookAt(m_storePath).header != m_expectedHeader)
            return Difference::contentChanged;
        m_expected->modified = now->modified;
    }
    m_expected->changed = now->changed;
    return Difference::none;
}

void OwnWrites::beforeWrite()
{
    if (difference() != Difference::none)
        m_foreign = true;
}

void OwnWrites::afterWrite()
{
    const FileNow file = lookAt(m_storePath);
    const std::optional<State> now = stateOf<State>(file.file);
    // Another file at the path is not the one the studio opened, whatever it holds.
    if (!now || (m_expected && (now->device != m_expected->device || now->inode != m_expected->inode))) {
        m_foreign = true;
        return;
    }
    // The writes told since the look before this write are the studio's own. A store the
    // studio has just made is watched from its first write on.
    if (m_watch.isWatching(fileSlot))
        m_watch.look(fileSlot);
    else if (!m_expected)
        m_watch.watch(fileSlot, m_storePath);
    m_expected = now;
    m_expectedHeader = file.header;
}

std::optional<OwnWrites::LogState> OwnWrites::currentLog() const
{
    const int descriptor = ::open(QFile::encodeName(m_storePath + QStringLiteral("-wal")).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat file {};
    LogState log;
    // The log's header: its magic number, page size, checkpoint sequence and salts; none
    // yet in a log nothing was written to.
    log.header = QByteArray(32, Qt::Uninitialized);
    const ssize_t read = ::fstat(descriptor, &file) == 0
        ? ::pread(descriptor, log.header.data(), std::size_t(log.header.size()), 0)
        : -1;
    ::close(descriptor);
    if (read < 0)
        return std::nullopt;
    log.header.truncate(qsizetype(read));
    log.device = file.st_dev;
    log.inode = file.st_ino;
    return log;
}

void OwnWrites::noteOwnLog()
{
    const std::optional<LogState> before = m_ownLog;
    m_ownLog = currentLog();
    if (!m_ownLog) {
        m_watch.stop(logSlot);
        return;
    }
    // The writes told since the last look are the studio's own; a log made anew is
    // watched from now on.
    if (!m_watch.isWatching(logSlot) || !before || before->device != m_ownLog->device
        || before->inode != m_ownLog->inode)
        m_watch.watch(logSlot, m_storePath + QStringLiteral("-wal"));
    else
        m_watch.look(logSlot);
}

bool OwnWrites::logIsOwn()
{
    noteOutsideWrites();
    const std::optional<LogState> now = currentLog();
    return !m_outsideLogWrite && now && m_ownLog && now->device == m_ownLog->device && now->inode == m_ownLog->inode
        && now->header == m_ownLog->header;
}

std::optional<OwnWrites::Identity> OwnWrites::fileIdentity() const
{
    if (!m_expected)
        return std::nullopt;
    return Identity{m_expected->device, m_expected->inode};
}

std::optional<OwnWrites::Identity> OwnWrites::logIdentity() const
{
    if (!m_ownLog)
        return std::nullopt;
    return Identity{m_ownLog->device, m_ownLog->inode};
}

void OwnWrites::recordClose(bool sound)
{
    if (!sound || !onlyOwnWrites() || walHoldsChanges(m_storePath)) {
        remove(m_storePath);
        return;
    }
    // Described only when the file is still exactly as the studio's last write left it.
    const std::optional<Description> now = describe(m_storePath);
    const bool asLeft = now
        && State{now->file.st_dev, now->file.st_ino, now->file.st_size, now->file.st_mtim, now->file.st_ctim}
            == *m_expected;
    if (!asLeft) {
        remove(m_storePath);
        return;
    }
    QSaveFile record(filePath(m_storePath));
    if (!record.open(QIODevice::WriteOnly) || record.write(now->text) != now->text.size() || !record.commit())
        remove(m_storePath);
}

void setTestHooks(TestHooks hooks)
{
    testHooks() = hooks;
}

} // namespace LastCloseRecord
