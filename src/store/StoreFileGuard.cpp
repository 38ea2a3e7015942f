#include "store/StoreFileGuard.h"

#include "store/LastCloseRecord.h"
#include "store/StoreFileLayer.h"
#include "store/StoreFileStatus.h"
#include "store/StoreFileSystems.h"
#include "store/WriteAheadLogCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

StoreFileGuard::TestHooks& testHooks()
{
    static StoreFileGuard::TestHooks hooks;
    return hooks;
}

// The file's status and birth time, the link itself where the path is one, in one call.
struct Status {
    struct stat file {};
    std::optional<timespec> born;
    StoreFileGuard::Identity identity() const { return {file.st_dev, file.st_ino, born}; }
};

std::optional<Status> statusOf(const QString& path)
{
    struct statx extended {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
                &extended)
            != 0
        || !S_ISREG(extended.stx_mode))
        return std::nullopt;
    const auto time = [](const statx_timestamp& t) { return timespec{time_t(t.tv_sec), long(t.tv_nsec)}; };
    Status status;
    status.file.st_dev = makedev(extended.stx_dev_major, extended.stx_dev_minor);
    status.file.st_ino = ino_t(extended.stx_ino);
    status.file.st_mode = extended.stx_mode;
    status.file.st_size = off_t(extended.stx_size);
    status.file.st_mtim = time(extended.stx_mtime);
    status.file.st_ctim = time(extended.stx_ctime);
    if (extended.stx_mask & STATX_BTIME)
        status.born = time(extended.stx_btime);
    return status;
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

} // namespace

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

bool StoreFileGuard::Identity::sameFileAs(const Identity& other) const
{
    if (device != other.device || inode != other.inode)
        return false;
    return !born || !other.born || sameTime(*born, *other.born);
}

std::optional<StoreFileGuard::Identity> StoreFileGuard::identityOf(const QString& path)
{
    const std::optional<Status> status = statusOf(path);
    if (!status)
        return std::nullopt;
    return status->identity();
}

QString StoreFileGuard::resolvedPath(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // As the system follows links: a bounded number of them.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (!folder.isEmpty())
            current = folder + QLatin1Char('/') + info.fileName();
        char target[PATH_MAX];
        const ssize_t length = ::readlink(QFile::encodeName(current).constData(), target, sizeof target - 1);
        if (length <= 0)
            return current;
        const QString link = QFile::decodeName(QByteArray(target, length));
        current = QFileInfo(link).isAbsolute() ? link : QFileInfo(current).absolutePath() + QLatin1Char('/') + link;
        current = QFileInfo(current).absoluteFilePath();
    }
    return current;
}

QString StoreFileGuard::notePath(const QString& storePath)
{
    return StoreFileNote::pathFor(storePath);
}

QString StoreFileGuard::setAsideLogPath(const QString& base)
{
    return base + QStringLiteral(".log");
}

QString StoreFileGuard::partialKeptPath(const QString& keptPath)
{
    return keptPath + QStringLiteral(".part");
}

QString StoreFileGuard::datedName(const QString& stem, const QDateTime& at,
                                  const std::function<bool(const QString&)>& taken)
{
    const QString base = stem + at.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    QString candidate = base;
    for (int n = 2; taken(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

StoreFileGuard::StoreFileGuard(const QString& storePath, QObject* parent)
    : QObject(parent)
    , m_storePath(storePath)
    , m_watch(std::make_unique<StoreKernelWatch>(this, storePath, testHooks().noKernelWatch))
    , m_layerTarget(std::make_shared<StoreFileLayerTarget>())
{
    m_layerTarget->guard = this;
    m_layerTarget->thread = std::this_thread::get_id();
    // In place before the store's connection opens, so that its files are the layer's.
    StoreFileLayer::install();
    if (QSocketNotifier* notifier = m_watch->notifier()) {
        // Nothing of the studio's own is left to read here: each of its writes takes its
        // report with it.
        connect(notifier, &QSocketNotifier::activated, this, [this] { readKernelEvents(); });
    }
}

StoreFileGuard::~StoreFileGuard()
{
    m_layerTarget->guard = nullptr;
    // Only now: the store's connection has closed, and with it every lock it held.
    if (m_fileReader >= 0)
        ::close(m_fileReader);
}

bool StoreFileGuard::State::operator==(const State& other) const
{
    return device == other.device && inode == other.inode && size == other.size
        && sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

StoreFileGuard::State StoreFileGuard::stateOf(const struct stat& file)
{
    return {file.st_dev, file.st_ino, file.st_size, file.st_mtim, file.st_ctim};
}

std::optional<StoreFileGuard::State> StoreFileGuard::current() const
{
    const std::optional<Status> status = statusOf(m_storePath);
    if (!status)
        return std::nullopt;
    return stateOf(status->file);
}

std::optional<StoreFileGuard::LogState> StoreFileGuard::currentLog() const
{
    const std::optional<Status> status = statusOf(logPath());
    if (!status)
        return std::nullopt;
    // Its header: none yet in a log nothing was written to.
    return LogState{status->identity(), headerOf(logPath(), logHeaderBytes), status->file.st_size};
}

QByteArray StoreFileGuard::storeHeader() const
{
    return m_fileReader >= 0 ? readAt(m_fileReader, storeHeaderBytes) : QByteArray();
}

void StoreFileGuard::openFileReader()
{
    // Opened once, on the file the guard knows, and kept: see m_fileReader.
    if (m_fileReader >= 0 || !m_fileIdentity)
        return;
    const int descriptor = openForReading(m_storePath);
    struct stat file {};
    if (descriptor >= 0 && ::fstat(descriptor, &file) == 0 && file.st_dev == m_fileIdentity->device
        && file.st_ino == m_fileIdentity->inode) {
        m_fileReader = descriptor;
        return;
    }
    // Not the file the guard knows: nothing of the store's is locked on it.
    if (descriptor >= 0)
        ::close(descriptor);
}

void StoreFileGuard::start()
{
    const std::optional<Status> status = statusOf(m_storePath);
    m_expected.reset();
    m_fileIdentity.reset();
    if (status) {
        m_expected = stateOf(status->file);
        m_fileIdentity = status->identity();
        openFileReader();
    }
    m_afterOwnWrite = m_expected;
    m_expectedHeader = storeHeader();
    m_logAtStart = identityOf(logPath());
    m_ownLog.reset();
    m_found = {};
    m_attributesTold = m_changedUnseen = m_reportsLost = m_logGone = false;
    m_fileSystemReportsEveryWrite = StoreFileSystems::kindOf(m_storePath).everyWriteSeen;
    // From now on every write is told: the studio's own are checked as it makes them.
    m_watch->watchFolder(QFileInfo(m_storePath).absolutePath());
    if (m_expected)
        m_watch->watchFile(m_storePath);
    if (m_logAtStart)
        m_watch->watchLog(logPath());
}

bool StoreFileGuard::guardConnection(sqlite3* db)
{
    if (!StoreFileLayer::guardConnection(db, m_layerTarget))
        return false;
    m_connectionClosing = false;
    // The log SQLite has open is the one the studio writes from now on, also one a crash
    // left (its saves are the studio's, applied as it opened).
    adoptLogAtPath();
    return true;
}

void StoreFileGuard::connectionClosing()
{
    // Its descriptors close, and SQLite takes its log away as it closes in order.
    m_connectionClosing = true;
}

void StoreFileGuard::noteOpened()
{
    // A store just made: the file as its making left it, watched from now on.
    if (!m_fileIdentity)
        start();
    adoptLogAtPath();
    m_writingStore = false;
    writeNote();
}

void StoreFileGuard::logBegunAnew()
{
    m_logGone = false;
    adoptLogAtPath();
    writeNote();
}

void StoreFileGuard::adoptLogAtPath()
{
    const std::optional<LogState> now = currentLog();
    if (!now)
        return;
    if (!m_ownLog || !now->identity.sameFileAs(m_ownLog->identity))
        m_watch->watchLog(logPath());
    m_ownLog = now;
}

// ---------------------------------------------------------------------------------------
// What another program did: found in one place.

void StoreFileGuard::found(Found what)
{
    m_found.otherFile = m_found.otherFile || what.otherFile;
    m_found.file = m_found.file || what.file;
    m_found.log = m_found.log || what.log;
    if (what.ownWriteLanded && !m_found.ownWriteLanded) {
        m_found.ownWriteLanded = true;
        m_found.ownWriteInLog = what.ownWriteInLog;
    }
    if (!m_found.any())
        return;
    // The first step, before the store is even told: not one more byte into the file or
    // its log.
    m_writesStopped = true;
    if (m_signalled)
        return;
    m_signalled = true;
    // From the event loop: this may be deep inside one of SQLite's writes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_signalled = false;
            emit outsideChangeSeen();
        },
        Qt::QueuedConnection);
}

void StoreFileGuard::logWentAway()
{
    // Deleted or moved away: the saves in it are the studio's, in a file no name reaches
    // now; the store writes them into its file at once and begins a new log.
    if (!m_ownLog || m_logGone)
        return;
    m_logGone = true;
    QMetaObject::invokeMethod(this, &StoreFileGuard::outsideChangeSeen, Qt::QueuedConnection);
}

void StoreFileGuard::readKernelEvents()
{
    take(m_watch->read());
}

void StoreFileGuard::take(const StoreKernelWatch::Told& told)
{
    if (told.fileAttributes)
        m_attributesTold = true;
    // Between the studio's writes, every write told is another program's. (A writer's
    // close alone is not: a program that only read the file may have opened it so.)
    if (told.fileWritten || told.logWritten)
        found({.file = told.fileWritten, .log = told.logWritten});
    if (told.overflow)
        m_reportsLost = true;
    if (told.namesMoved || m_reportsLost)
        lookAtNamesAndSizes(m_reportsLost);
}

void StoreFileGuard::lookAtNamesAndSizes(bool reportsLost)
{
    if (m_fileIdentity) {
        const std::optional<Status> status = statusOf(m_storePath);
        if (!status || !status->identity().sameFileAs(*m_fileIdentity)) {
            found({.otherFile = true});
            return;
        }
        if (reportsLost && m_expected) {
            const struct stat& file = status->file;
            if (file.st_size != m_expected->size || !sameTime(file.st_mtim, m_expected->modified)
                || storeHeader() != m_expectedHeader) {
                found({.file = true});
                return;
            }
            // What else moved the change time cannot be told now: taken in, not vouched for.
            if (!sameTime(file.st_ctim, m_expected->changed))
                m_changedUnseen = true;
            m_expected->changed = file.st_ctim;
        }
    }
    if (m_ownLog && !m_connectionClosing) {
        const std::optional<Status> log = statusOf(logPath());
        if (!log) {
            logWentAway();
        } else if (!log->identity().sameFileAs(m_ownLog->identity)) {
            found({.log = true});
            return;
        } else if (reportsLost && m_ownLog->size
                   && (log->file.st_size != *m_ownLog->size || headerOf(logPath(), logHeaderBytes) != m_ownLog->header)) {
            found({.log = true});
            return;
        }
    }
    if (reportsLost)
        m_reportsLost = false;
}

StoreFileGuard::Difference StoreFileGuard::difference()
{
    if (!m_fileIdentity)
        return Difference::none;
    readKernelEvents();
    const std::optional<Status> status = statusOf(m_storePath);
    if (m_found.otherFile || !status || !status->identity().sameFileAs(*m_fileIdentity)) {
        found({.otherFile = true});
        return Difference::otherFile;
    }
    const struct stat& file = status->file;
    if (m_found.any())
        return Difference::contentChanged;
    if (file.st_size != m_expected->size) {
        found({.file = true});
        return Difference::contentChanged;
    }
    // With the kernel's word, a time or attribute set is told (IN_ATTRIB; the
    // modification time set alone counts as a write): a change time moved with nothing
    // told came from a write through a memory map, which the kernel does not report.
    const bool told = isWatching() && m_attributesTold;
    m_attributesTold = false;
    const bool timesMoved = !sameTime(file.st_mtim, m_expected->modified) || !sameTime(file.st_ctim, m_expected->changed);
    if (!sameTime(file.st_mtim, m_expected->modified)) {
        // Without the kernel's word, a write moves the modification time: a copy that sets
        // it back (cp -p) to the very nanosecond of the studio's last write can only hold
        // what the file held then, and any other new time may be a copy. With it, a new
        // time that came with its setting told, and no write, was only set (touch, a sync
        // tool keeping times).
        if (!told || storeHeader() != m_expectedHeader) {
            found({.file = true});
            return Difference::contentChanged;
        }
        m_expected->modified = file.st_mtim;
    }
    // A change time moved otherwise than by the studio or a change told is taken in, but
    // the close does not vouch for the file then, nor does the note.
    if (!sameTime(file.st_ctim, m_expected->changed) && !told)
        m_changedUnseen = true;
    m_expected->changed = file.st_ctim;
    if (told && timesMoved && !m_changedUnseen && m_noteWritten && !m_writingStore)
        writeNote();
    return Difference::none;
}

bool StoreFileGuard::changedByAnother()
{
    return difference() != Difference::none || outsideChangeFound();
}

bool StoreFileGuard::sizeAndHeaderAsLeft() const
{
    const std::optional<State> now = current();
    return now && m_expected && now->size == m_expected->size && storeHeader() == m_expectedHeader;
}

bool StoreFileGuard::onlyOwnWrites() const
{
    return !outsideChangeFound() && m_expected.has_value();
}

bool StoreFileGuard::logIsOwn()
{
    readKernelEvents();
    const std::optional<LogState> now = currentLog();
    return !m_found.log && now && m_ownLog && now->identity.sameFileAs(m_ownLog->identity)
        && now->header == m_ownLog->header;
}

bool StoreFileGuard::logIsTheOneAtStart()
{
    readKernelEvents();
    const std::optional<Identity> now = identityOf(logPath());
    return !m_found.log && now && m_logAtStart && now->sameFileAs(*m_logAtStart);
}

void StoreFileGuard::stopWriting()
{
    m_writesStopped = true;
}

// ---------------------------------------------------------------------------------------
// The bracket of the studio's own writes.

StoreFileGuard::OwnWrite::OwnWrite(StoreFileGuard& guard, Target target, Change change)
    : m_guard(guard)
    , m_target(target)
    , m_change(change)
{
    // What the kernel told before this write came from another program.
    if (!m_guard.m_writesStopped)
        m_guard.readKernelEvents();
    // Before the first write of the log into the file, the note says one is under way: a
    // crash in the middle must still have the log applied.
    if (m_guard.m_writesStopped || (target == Target::file && !m_guard.noteStoreWriting()))
        m_allowed = false;
}

void StoreFileGuard::OwnWrite::wrote(const void* data, int amount, qint64 offset)
{
    m_made = true;
    if (offset != 0 || !data)
        return;
    const auto* bytes = static_cast<const char*>(data);
    if (m_target == Target::file && amount >= storeHeaderBytes)
        m_guard.m_expectedHeader = QByteArray(bytes, storeHeaderBytes);
    else if (m_target == Target::log && amount >= logHeaderBytes && m_guard.m_ownLog)
        m_guard.m_ownLog->header = QByteArray(bytes, logHeaderBytes); // the log begun anew
}

StoreFileGuard::OwnWrite::~OwnWrite()
{
    if (m_allowed)
        m_guard.checkOwnWrite(m_target, m_change, m_made);
}

void StoreFileGuard::checkOwnWrite(OwnWrite::Target target, OwnWrite::Change change, bool made)
{
    const bool toFile = target == OwnWrite::Target::file;
    const StoreKernelWatch::Told told = m_watch->read();
    if (told.fileAttributes)
        m_attributesTold = true;
    // Made while the studio wrote to one of them: a write to the other, or a writer's close
    // of either (the studio's connection closes neither while it writes), is another
    // program's. A write told of the file written to may be the studio's own: what the
    // write left says whose it was.
    Found what;
    what.file = (!toFile && told.fileWritten) || told.fileClosedAfterWriting;
    what.log = (toFile && told.logWritten) || told.logClosedAfterWriting;

    const QString path = toFile ? m_storePath : logPath();
    const std::optional<Status> status = statusOf(path);
    if (toFile && status && !m_fileIdentity) {
        // A store just made is watched from its first write on.
        m_fileIdentity = status->identity();
        m_watch->watchFile(m_storePath);
        openFileReader();
    }
    const std::optional<Identity> own = toFile ? m_fileIdentity
                                               : (m_ownLog ? std::optional<Identity>(m_ownLog->identity) : std::nullopt);
    if (!status) {
        // The name went while it was written: the write went into the file the studio has
        // open. A log that went is the studio's to begin anew; a store file that went is
        // another program's doing.
        if (toFile)
            what.otherFile = true;
        else
            logWentAway();
    } else if (own && !status->identity().sameFileAs(*own)) {
        // Another file moved over the name: the write went into the one it replaced.
        (toFile ? what.otherFile : what.log) = true;
    } else if (own) {
        // The same file: it must be exactly what the write leaves.
        const std::optional<off_t> before = toFile ? (m_afterOwnWrite ? std::optional<off_t>(m_afterOwnWrite->size)
                                                                      : std::nullopt)
                                                   : m_ownLog->size;
        const off_t size = status->file.st_size;
        bool sizeAsLeft = true;
        if (before) {
            const off_t end = off_t(change.end);
            if (change.kind == OwnWrite::Kind::truncate)
                sizeAsLeft = size == end;
            else if (change.kind == OwnWrite::Kind::write && made)
                sizeAsLeft = size == std::max(*before, end);
            else // a size hint, or a write that failed (a full disk) after making any part of itself
                sizeAsLeft = size >= *before && size <= std::max(*before, end);
        }
        const QByteArray header = toFile ? storeHeader() : headerOf(logPath(), logHeaderBytes);
        const QByteArray& ownHeader = toFile ? m_expectedHeader : m_ownLog->header;
        // Part of a failed write over the header may be there, or none of it.
        const bool headerUnknown = !made && change.kind == OwnWrite::Kind::write
            && change.offset < (toFile ? storeHeaderBytes : logHeaderBytes);
        const bool headerAsLeft = header == ownHeader || headerUnknown;
        if (headerUnknown)
            (toFile ? m_expectedHeader : m_ownLog->header) = header;
        if (!sizeAsLeft || !headerAsLeft)
            (toFile ? what.file : what.log) = true;
    }
    // What another program did to the very file this write went into: the write is in it.
    if (status && own && status->identity().sameFileAs(*own) && (toFile ? what.file : what.log)) {
        what.ownWriteLanded = true;
        what.ownWriteInLog = !toFile;
    }
    if (what.any()) {
        found(what);
        return;
    }
    // The file as this write of the studio's left it.
    if (status && toFile) {
        m_expected = stateOf(status->file);
        m_afterOwnWrite = m_expected;
    } else if (status && m_ownLog) {
        m_ownLog->size = status->file.st_size;
    }
    // Then the other one, where a name moved or reports were lost meanwhile.
    if (told.namesMoved || told.overflow) {
        m_reportsLost = m_reportsLost || told.overflow;
        lookAtNamesAndSizes(m_reportsLost);
    }
}

bool StoreFileGuard::isWatching() const
{
    return m_watch->available() && m_watch->watchesFile() && m_watch->watchesFolder()
        && (!m_ownLog || m_watch->watchesLog()) && m_fileSystemReportsEveryWrite;
}

QString StoreFileGuard::protectionNotice() const
{
    QStringList notices;
    if (!isWatching()) {
        QString why;
        if (!m_watch->available() || !m_watch->failure().isEmpty())
            why = QStringLiteral("the system gives it no watch of the file: %1").arg(m_watch->failure());
        else if (!m_fileSystemReportsEveryWrite)
            why = StoreFileSystems::whyWritesGoUnseen(m_storePath);
        else
            why = QStringLiteral("the system stopped telling it of writes to the file");
        notices.append(QStringLiteral("Thistlemarch Pro cannot be told of other programs' writes to the store “%1” "
                                      "(%2). A backup copied over the store while Thistlemarch Pro runs may go "
                                      "unnoticed, and today's changes may then be written into it or undo it.")
                           .arg(m_storePath, why));
    }
    if (!m_noteFailure.isEmpty()) {
        notices.append(QStringLiteral("Thistlemarch Pro cannot keep “%1”, its note of which store file its "
                                      "write-ahead log belongs to (%2). After a crash, a backup put in place of the "
                                      "store before the next start could have the crashed session's log applied to "
                                      "it.")
                           .arg(notePath(m_storePath), m_noteFailure));
    }
    if (notices.isEmpty())
        return QString();
    return notices.join(QStringLiteral("\n\n"))
        + QStringLiteral("\n\nTo restore a backup, quit Thistlemarch Pro first, then put the backup in place and move "
                         "“%1” and “%2” aside.")
              .arg(QFileInfo(logPath()).fileName(), QFileInfo(m_storePath + QStringLiteral("-shm")).fileName());
}

void StoreFileGuard::recordClose(bool sound)
{
    readKernelEvents();
    if (!sound || !onlyOwnWrites() || m_changedUnseen || !m_afterOwnWrite) {
        LastCloseRecord::remove(m_storePath);
        return;
    }
    // Described only when the file is still exactly as the studio's last write left it.
    const State expected = *m_afterOwnWrite;
    LastCloseRecord::record(m_storePath, [&expected](const struct stat& file) { return stateOf(file) == expected; });
}

void StoreFileGuard::setTestHooks(TestHooks hooks)
{
    testHooks() = hooks;
}
