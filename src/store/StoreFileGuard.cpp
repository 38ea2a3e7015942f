#include "store/StoreFileGuard.h"

#include "store/LastCloseRecord.h"
#include "store/StoreError.h"
#include "store/StoreFileLayer.h"
#include "store/WriteAheadLogCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The database header: page size, change counter, page count, schema cookie, versions.
constexpr qsizetype storeHeaderBytes = 100;

StoreFileGuard::TestHooks& testHooks()
{
    static StoreFileGuard::TestHooks hooks;
    return hooks;
}

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the kernel gives no watch, in the owner's words where its own are about something else.
QString watchRefusal(int error)
{
    switch (error) {
    case EMFILE:
        return QStringLiteral("every watch this user may have is taken, the system's limit of inotify instances");
    case ENOSPC:
        return QStringLiteral("the system's limit of watched files is reached");
    default:
        return systemMessage(error);
    }
}

// The file's status and birth time, the link itself where the path is one, in one call.
struct Status {
    struct stat file {};
    std::optional<timespec> born;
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

QByteArray headerOf(const QString& path, qsizetype size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    return file.read(size);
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
        *failure = systemMessage(errno);
    return false;
}

// Moves the store's log and its index file to setAsideLogPath(base); see setAsideLog.
QString moveLogAside(const QString& storePath, const QString& base, QString* failure)
{
    const QString log = storePath + QStringLiteral("-wal");
    const QString index = storePath + QStringLiteral("-shm");
    if (!QFileInfo::exists(log))
        return QString();
    if (holdsNoSave(log)) {
        QFile::remove(log);
        QFile::remove(index);
        return QString();
    }
    const QString target = StoreFileGuard::setAsideLogPath(base);
    if (!moveFile(log, target, failure))
        return QString();
    // The index holds nothing of the saves, but it goes with its log rather than be read
    // beside another file; where it cannot be moved it is removed, as SQLite does.
    if (QFileInfo::exists(index) && !moveFile(index, target + QStringLiteral("-index"), nullptr))
        QFile::remove(index);
    return target;
}

QByteArray identityText(const StoreFileGuard::Identity& identity)
{
    return QByteArray::number(quint64(identity.device)) + ':' + QByteArray::number(quint64(identity.inode));
}

QByteArray timeText(const timespec& time)
{
    return QByteArray::number(qint64(time.tv_sec)) + '.' + QByteArray::number(qint64(time.tv_nsec)).rightJustified(9, '0');
}

std::optional<timespec> timeFromText(const QByteArray& text)
{
    const qsizetype point = text.indexOf('.');
    bool secondsRead = false;
    bool nanosecondsRead = false;
    const qint64 seconds = text.left(point).toLongLong(&secondsRead);
    const qint64 nanoseconds = text.mid(point + 1).toLongLong(&nanosecondsRead);
    if (point < 0 || !secondsRead || !nanosecondsRead)
        return std::nullopt;
    return timespec{time_t(seconds), long(nanoseconds)};
}

std::optional<StoreFileGuard::Identity> identityFromText(const QByteArray& number, const QByteArray& born)
{
    const qsizetype colon = number.indexOf(':');
    bool deviceRead = false;
    bool inodeRead = false;
    StoreFileGuard::Identity identity;
    identity.device = dev_t(number.left(colon).toULongLong(&deviceRead));
    identity.inode = ino_t(number.mid(colon + 1).toULongLong(&inodeRead));
    if (colon < 0 || !deviceRead || !inodeRead)
        return std::nullopt;
    if (!born.isEmpty())
        identity.born = timeFromText(born);
    return identity;
}

// Where writes reach the disk through this kernel only, so its watch tells every one:
// the local file systems. Not network folders or FUSE mounts, where another computer or
// a program below the mount writes unseen.
bool kernelSeesEveryWrite(const QString& storePath)
{
    if (LastCloseRecord::keepsExactChangeTimes(storePath))
        return true; // the local file systems of today
    const std::optional<long> type = LastCloseRecord::fileSystemType(storePath);
    switch (type ? static_cast<unsigned long>(*type) & 0xffffffffUL : 0UL) {
    case 0x4D44UL:     // FAT
    case 0x2011BAB0UL: // exFAT
    case 0x7366746EUL: // NTFS (the kernel's own driver)
        return true;
    default:
        return false;
    }
}

} // namespace

// The kernel's account of writes to the store file and its log, and of names moved in and
// out of their folder, through one descriptor (the system allows each user only so many).
class StoreFileGuard::KernelWatch {
public:
    KernelWatch(QObject* owner, const QString& storePath)
        : storeName(QFile::encodeName(QFileInfo(storePath).fileName()))
        , logName(storeName + "-wal")
    {
        if (testHooks().noKernelWatch) {
            failure = watchRefusal(EMFILE);
            return;
        }
        descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (descriptor < 0) {
            failure = watchRefusal(errno);
            return;
        }
        notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, owner);
    }
    ~KernelWatch()
    {
        delete notifier;
        if (descriptor >= 0)
            ::close(descriptor);
    }

    // Writes, and changes of times, permissions, links and attributes (IN_ATTRIB): a change
    // time moved with neither told was moved by a write through a memory map.
    int watchFile(const QString& path, int previous)
    {
        if (descriptor < 0)
            return -1;
        if (previous >= 0)
            ::inotify_rm_watch(descriptor, previous);
        const int watch = ::inotify_add_watch(descriptor, QFile::encodeName(path).constData(),
                                              IN_MODIFY | IN_ATTRIB | IN_DONT_FOLLOW);
        if (watch < 0)
            failure = watchRefusal(errno);
        return watch;
    }

    int watchFolder(const QString& path)
    {
        if (descriptor < 0)
            return -1;
        const int watch = ::inotify_add_watch(descriptor, QFile::encodeName(path).constData(),
                                              IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
        if (watch < 0)
            failure = watchRefusal(errno);
        return watch;
    }

    Told read()
    {
        Told told;
        if (descriptor < 0)
            return told;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(descriptor, buffer, sizeof buffer);
            if (length < 0 && errno == EINTR)
                continue;
            if (length <= 0)
                return told;
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    // Reports were lost: nothing can be vouched for any more.
                    lost = true;
                    told.fileWritten = told.logWritten = told.namesMoved = told.fileAttributes = true;
                    continue;
                }
                if (event->wd == folderWatch) {
                    const QByteArray name(event->len ? event->name : "");
                    if (name == storeName || name == logName)
                        told.namesMoved = true;
                    if (event->mask & IN_IGNORED)
                        folderWatch = -1;
                    continue;
                }
                for (int* watch : {&fileWatch, &logWatch}) {
                    if (event->wd != *watch)
                        continue;
                    if (event->mask & IN_IGNORED)
                        *watch = -1; // the file is gone for good: nothing more will be told of it
                    else if (event->mask & IN_MODIFY)
                        (watch == &fileWatch ? told.fileWritten : told.logWritten) = true;
                    else if ((event->mask & IN_ATTRIB) && watch == &fileWatch)
                        told.fileAttributes = true;
                }
            }
        }
    }

    const QByteArray storeName; // the names in the folder whose moves are told
    const QByteArray logName;
    int descriptor = -1;
    int fileWatch = -1;
    int logWatch = -1;
    int folderWatch = -1;
    bool lost = false;
    QString failure; // why a watch could not be had
    QSocketNotifier* notifier = nullptr;
};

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
    return Identity{status->file.st_dev, status->file.st_ino, status->born};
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
    return storePath + QStringLiteral(".log-owner");
}

QString StoreFileGuard::setAsideLogPath(const QString& base)
{
    return base + QStringLiteral(".log");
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
    , m_watch(std::make_unique<KernelWatch>(this, storePath))
    , m_layerTarget(std::make_shared<StoreFileLayerTarget>())
{
    m_layerTarget->guard = this;
    m_layerTarget->thread = std::this_thread::get_id();
    // In place before the store's connection opens, so that its files are the layer's.
    StoreFileLayer::install();
    if (m_watch->notifier) {
        connect(m_watch->notifier, &QSocketNotifier::activated, this, [this] {
            // Nothing of the studio's own is left to read here: each of its writes takes
            // its report away as it makes it.
            const Told told = readKernelEvents();
            if (told.fileWritten || told.logWritten || told.namesMoved)
                emit outsideChangeSeen();
        });
    }
}

StoreFileGuard::~StoreFileGuard()
{
    m_layerTarget->guard = nullptr;
}

StoreFileGuard::Told StoreFileGuard::readKernelEvents()
{
    const Told told = m_watch->read();
    m_outsideFileWrite = m_outsideFileWrite || told.fileWritten;
    m_outsideLogWrite = m_outsideLogWrite || told.logWritten;
    m_attributesTold = m_attributesTold || told.fileAttributes;
    return told;
}

StoreFileGuard::State StoreFileGuard::State::of(const struct stat& file)
{
    return State{file.st_dev, file.st_ino, file.st_size, file.st_mtim, file.st_ctim};
}

bool StoreFileGuard::State::operator==(const State& other) const
{
    return device == other.device && inode == other.inode && size == other.size
        && sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

std::optional<StoreFileGuard::State> StoreFileGuard::current() const
{
    const std::optional<Status> status = statusOf(m_storePath);
    if (!status)
        return std::nullopt;
    return State::of(status->file);
}

std::optional<StoreFileGuard::LogState> StoreFileGuard::currentLog() const
{
    const std::optional<Identity> identity = identityOf(logPath());
    if (!identity)
        return std::nullopt;
    // Its header: none yet in a log nothing was written to.
    return LogState{*identity, headerOf(logPath(), logHeaderBytes)};
}

void StoreFileGuard::start()
{
    const std::optional<Status> status = statusOf(m_storePath);
    m_expected.reset();
    m_fileIdentity.reset();
    if (status) {
        m_expected = State::of(status->file);
        m_fileIdentity = Identity{status->file.st_dev, status->file.st_ino, status->born};
    }
    m_afterOwnWrite = m_expected;
    m_expectedHeader = status ? headerOf(m_storePath, storeHeaderBytes) : QByteArray();
    m_logAtStart = identityOf(logPath());
    m_ownLog.reset();
    m_foreign = m_outsideFileWrite = m_outsideLogWrite = m_attributesTold = m_changedUnseen = false;
    m_fileSystemReportsEveryWrite = kernelSeesEveryWrite(m_storePath);
    // From now on every write is told: the studio's own are taken away as it makes them.
    m_watch->folderWatch = m_watch->watchFolder(QFileInfo(m_storePath).absolutePath());
    if (m_expected)
        m_watch->fileWatch = m_watch->watchFile(m_storePath, m_watch->fileWatch);
    if (m_logAtStart)
        m_watch->logWatch = m_watch->watchFile(logPath(), m_watch->logWatch);
}

void StoreFileGuard::noteOpened()
{
    // A store just made: the file as its making left it, watched from now on.
    if (!m_fileIdentity)
        start();
    const std::optional<LogState> before = m_ownLog;
    m_ownLog = currentLog();
    if (m_ownLog && (m_watch->logWatch < 0 || !before || !before->identity.sameFileAs(m_ownLog->identity)))
        m_watch->logWatch = m_watch->watchFile(logPath(), m_watch->logWatch);
    writeNote();
}

StoreFileGuard::OwnWrite::OwnWrite(StoreFileGuard& guard, Target target)
    : m_guard(guard)
    , m_target(target)
{
    if (m_guard.m_writesStopped) {
        m_allowed = false;
        return;
    }
    // What the kernel told before this write came from another program.
    m_guard.readKernelEvents();
    if (m_guard.m_outsideFileWrite || m_guard.m_outsideLogWrite) {
        m_guard.m_foreign = true;
        m_guard.stopWriting();
        m_allowed = false;
    }
}

void StoreFileGuard::OwnWrite::wrote(const void* data, int amount, qint64 offset)
{
    if (offset != 0)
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
        m_guard.takeOwnWrite(m_target);
}

void StoreFileGuard::takeOwnWrite(OwnWrite::Target target)
{
    // What the kernel told since the look before the write is the write's own (but for a
    // change of attributes, which no write makes).
    m_attributesTold = m_watch->read().fileAttributes || m_attributesTold;
    if (target == OwnWrite::Target::log)
        return;
    const std::optional<Status> status = statusOf(m_storePath);
    if (!status) {
        m_foreign = true;
        return;
    }
    const State now = State::of(status->file);
    if (!m_fileIdentity) {
        // A store just made is watched from its first write on.
        m_fileIdentity = Identity{now.device, now.inode, status->born};
        m_watch->fileWatch = m_watch->watchFile(m_storePath, m_watch->fileWatch);
    } else if (now.device != m_fileIdentity->device || now.inode != m_fileIdentity->inode) {
        // Another file at the path is not the one the studio opened, whatever it holds.
        m_foreign = true;
        return;
    }
    m_expected = now;
    m_afterOwnWrite = now;
}

StoreFileGuard::Difference StoreFileGuard::difference()
{
    if (!m_fileIdentity)
        return Difference::none;
    const std::optional<Status> status = statusOf(m_storePath);
    if (!status || !Identity{status->file.st_dev, status->file.st_ino, status->born}.sameFileAs(*m_fileIdentity)) {
        m_foreign = true;
        return Difference::otherFile;
    }
    readKernelEvents();
    const struct stat& file = status->file;
    if (m_outsideFileWrite || m_outsideLogWrite || file.st_size != m_expected->size) {
        m_foreign = true;
        return Difference::contentChanged;
    }
    // With the kernel's word, a time or attribute set is told (IN_ATTRIB; the
    // modification time set alone counts as a write): a change time moved with nothing
    // told came from a write through a memory map, which the kernel does not report.
    const bool told = isWatching() && m_attributesTold;
    m_attributesTold = false;
    if (!sameTime(file.st_mtim, m_expected->modified)) {
        // Without the kernel's word, a write moves the modification time: a copy that sets
        // it back (cp -p) to the very nanosecond of the studio's last write can only hold
        // what the file held then, and any other new time may be a copy. With it, a new
        // time that came with its setting told, and no write, was only set (touch, a sync
        // tool keeping times).
        if (!told || headerOf(m_storePath, storeHeaderBytes) != m_expectedHeader) {
            m_foreign = true;
            return Difference::contentChanged;
        }
        m_expected->modified = file.st_mtim;
    }
    // A change time moved otherwise than by the studio or a change told is taken in, but
    // the close does not vouch for the file then.
    if (!sameTime(file.st_ctim, m_expected->changed) && !told)
        m_changedUnseen = true;
    m_expected->changed = file.st_ctim;
    return Difference::none;
}

bool StoreFileGuard::changedByAnother()
{
    return difference() != Difference::none || outsideChangeFound();
}

bool StoreFileGuard::sizeAndHeaderAsLeft() const
{
    const std::optional<State> now = current();
    return now && m_expected && now->size == m_expected->size
        && headerOf(m_storePath, storeHeaderBytes) == m_expectedHeader;
}

bool StoreFileGuard::onlyOwnWrites() const
{
    return !outsideChangeFound() && m_expected.has_value();
}

bool StoreFileGuard::logIsOwn()
{
    readKernelEvents();
    const std::optional<LogState> now = currentLog();
    return !m_outsideLogWrite && now && m_ownLog && now->identity.sameFileAs(m_ownLog->identity)
        && now->header == m_ownLog->header;
}

bool StoreFileGuard::logIsTheOneAtStart()
{
    readKernelEvents();
    const std::optional<Identity> now = identityOf(logPath());
    return !m_outsideLogWrite && now && m_logAtStart && now->sameFileAs(*m_logAtStart);
}

void StoreFileGuard::stopWriting()
{
    m_writesStopped = true;
}

QString StoreFileGuard::setAsideBase(const QDateTime& at) const
{
    return datedName(m_storePath + QStringLiteral(".set-aside-"), at, [](const QString& name) {
        const QString log = setAsideLogPath(name);
        return QFileInfo::exists(log) || QFileInfo(log).isSymLink();
    });
}

QString StoreFileGuard::setAsideLog(const QString& base, QString* failure)
{
    // Noted before the log moves, so that a start after a crash in what follows finds the
    // note saying where it went (a note naming a log that is not there says nothing).
    m_setAsideLog = setAsideLogPath(base);
    writeNote();
    const QString target = moveLogAside(m_storePath, base, failure);
    m_setAsideLog = target;
    if (target.isEmpty())
        writeNote();
    return target;
}

void StoreFileGuard::noteKeptCopy(const QString& keptPath)
{
    m_keptCopy = keptPath;
    writeNote();
}

bool StoreFileGuard::guardConnection(sqlite3* db)
{
    return StoreFileLayer::guardConnection(db, m_layerTarget);
}

bool StoreFileGuard::isWatching() const
{
    return m_watch->descriptor >= 0 && !m_watch->lost && m_watch->fileWatch >= 0 && m_watch->folderWatch >= 0
        && (!m_ownLog || m_watch->logWatch >= 0) && m_fileSystemReportsEveryWrite;
}

QString StoreFileGuard::protectionNotice() const
{
    QStringList notices;
    if (!isWatching()) {
        QString why;
        if (m_watch->descriptor < 0 || !m_watch->failure.isEmpty())
            why = QStringLiteral("the system gives it no watch of the file: %1").arg(m_watch->failure);
        else if (!m_fileSystemReportsEveryWrite)
            why = QStringLiteral("it is on a network folder or a FUSE mount, where this computer is not told of "
                                 "every write");
        else
            why = QStringLiteral("the system lost track of writes to it");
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
    LastCloseRecord::record(m_storePath, [&expected](const struct stat& file) { return State::of(file) == expected; });
}

void StoreFileGuard::closed()
{
    if (QFileInfo(notePath(m_storePath)).isFile())
        QFile::remove(notePath(m_storePath));
}

void StoreFileGuard::setTestHooks(TestHooks hooks)
{
    testHooks() = hooks;
}

// ---------------------------------------------------------------------------------------
// The note of which file the log belongs to.

namespace {

struct Note {
    enum class Kind { none, unreadable, read } kind = Kind::none;
    QString failure;
    std::optional<StoreFileGuard::Identity> store;
    std::optional<StoreFileGuard::Identity> log;
    QString setAsideLog;
    QString keptCopy;
};

Note readNoteFile(const QString& storePath)
{
    Note note;
    const QString path = StoreFileGuard::notePath(storePath);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return note;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        note.kind = Note::Kind::unreadable;
        note.failure = info.isDir() ? QStringLiteral("a folder has that name") : file.errorString();
        return note;
    }
    note.kind = Note::Kind::read;
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray& line : file.read(64 * 1024).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && !line.startsWith('#'))
            fields.insert(line.left(equals), line.mid(equals + 1).trimmed());
    }
    // A note cut short names nothing: the log is then applied as SQLite would.
    note.store = identityFromText(fields.value("store"), fields.value("store-born"));
    note.log = identityFromText(fields.value("log"), fields.value("log-born"));
    note.setAsideLog = QString::fromUtf8(fields.value("set-aside"));
    note.keptCopy = QString::fromUtf8(fields.value("kept"));
    return note;
}

} // namespace

void StoreFileGuard::writeNote()
{
    if (!m_fileIdentity || !m_ownLog)
        return;
    const auto identityLines = [](const char* key, const Identity& identity) {
        QByteArray lines = QByteArray(key) + '=' + identityText(identity) + '\n';
        if (identity.born)
            lines += QByteArray(key) + "-born=" + timeText(*identity.born) + '\n';
        return lines;
    };
    QByteArray content = QByteArray("# Thistlemarch Pro: the store file (disk:file number, birth time) its "
                                    "write-ahead log (beside it) was written for.\n")
        + identityLines("store", *m_fileIdentity) + identityLines("log", m_ownLog->identity);
    if (!m_setAsideLog.isEmpty())
        content += "set-aside=" + m_setAsideLog.toUtf8() + '\n';
    if (!m_keptCopy.isEmpty())
        content += "kept=" + m_keptCopy.toUtf8() + '\n';
    // Read only after a crash, long after it was written, so it is not forced to the disk
    // (a start waits for nothing); put in place whole, and a note cut short is read as
    // none: the log is then applied as SQLite would.
    const QString path = notePath(m_storePath);
    QFile part(path + QStringLiteral(".part"));
    QString failure;
    if (part.open(QIODevice::WriteOnly | QIODevice::Truncate) && part.write(content) == content.size()) {
        part.close();
        if (moveFile(part.fileName(), path, &failure)) {
            m_noteFailure.clear();
            return;
        }
    } else {
        failure = part.errorString();
    }
    part.remove();
    if (QFileInfo(path).isDir())
        failure = QStringLiteral("a folder has that name");
    m_noteFailure = failure;
}

QString StoreFileGuard::setAsideLogOfAnotherFile(const QDateTime& at)
{
    const Note note = readNoteFile(m_storePath);
    if (note.kind == Note::Kind::unreadable) {
        m_noteFailure = note.failure;
        return QString();
    }
    QString notice;
    // A run that found the file replaced or changed, and ended before it quit in order
    // (the owner may not have read what it said).
    const bool logSetAside = !note.setAsideLog.isEmpty() && QFileInfo::exists(note.setAsideLog);
    const bool workKept = !note.keptCopy.isEmpty() && QFileInfo::exists(note.keptCopy);
    if (logSetAside || workKept) {
        notice = QStringLiteral("When Thistlemarch Pro last had the store “%1” open, another program replaced or "
                                "changed the file, and Thistlemarch Pro ended before it quit in order.")
                     .arg(m_storePath);
        if (logSetAside) {
            notice += QStringLiteral(" Its write-ahead log of the file it had open, which holds the changes saved in "
                                     "that session, is set aside as “%1”; it is never applied to another file.")
                          .arg(note.setAsideLog);
        }
        if (workKept) {
            notice += QStringLiteral(" What it held then is kept as a complete store in “%1”; to go on with it, quit "
                                     "Thistlemarch Pro and put that file in place as “%2”.")
                          .arg(note.keptCopy, QFileInfo(m_storePath).fileName());
        }
    }
    const QString log = logPath();
    const std::optional<Identity> logNow = identityOf(log);
    const std::optional<Identity> fileNow = identityOf(m_storePath);
    // Not the studio's log, or still beside the file it was written for.
    if (!note.store || !note.log || !logNow || !logNow->sameFileAs(*note.log)
        || (fileNow && fileNow->sameFileAs(*note.store)))
        return notice;
    QString failure;
    const QString target = moveLogAside(m_storePath, setAsideBase(at), &failure);
    // A log of its header alone held no save: it went as SQLite would take it away.
    if (target.isEmpty() && failure.isEmpty())
        return notice;
    if (target.isEmpty()) {
        throw StoreError(QStringLiteral("The store “%1” is not the file its write-ahead log “%2” was written for (a "
                                        "backup or another file was put in its place since Thistlemarch Pro last "
                                        "had it open), and the log could not be set aside (%3). Thistlemarch Pro "
                                        "does not apply it to another file. Make the folder writable and start "
                                        "again. %4")
                             .arg(m_storePath, log, failure, storeLeftUntouched()));
    }
    const QString where = fileNow
        ? QStringLiteral("The store “%1” is not the file its write-ahead log was written for: another file was put in "
                         "its place since Thistlemarch Pro last had it open, and Thistlemarch Pro ended before it "
                         "could set the log aside. The file in place is opened as it is.")
              .arg(m_storePath)
        : QStringLiteral("The store “%1” was moved away or deleted since Thistlemarch Pro last had it open, and "
                         "Thistlemarch Pro ended before it could set its write-ahead log aside. A new, empty store is "
                         "begun.")
              .arg(m_storePath);
    const QString setAside = where
        + QStringLiteral("\n\nThe log holds changes saved before that, for the file it was written for; it is never "
                         "applied to another file. It is set aside as “%1”.")
              .arg(target);
    return notice.isEmpty() ? setAside : notice + QStringLiteral("\n\n") + setAside;
}
