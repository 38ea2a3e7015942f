#include "store/StoreFileGuard.h"

#include "store/LastCloseRecord.h"
#include "store/StoreFileLayer.h"
#include "store/StoreFileStatus.h"
#include "store/StoreFileSystems.h"
#include "store/WriteAheadLogCheck.h"

#include <QFile>
#include <QDeadlineTimer>
#include <QElapsedTimer>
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

StoreFileGuard::TestHooks& hooksInForce()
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
    , m_watch(std::make_unique<StoreKernelWatch>(this, storePath, hooksInForce().noKernelWatch))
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
    letGoOfFile();
}

void StoreFileGuard::letGoOfFile()
{
    // The readings of the file use the descriptor closed below.
    if (m_learner.joinable())
        m_learner.join();
    if (m_comparer.joinable())
        m_comparer.join();
    // A verdict on a file let go of decides nothing any more.
    m_fileComparison = {};
    // Only now: the store's connection has closed, and with it every lock it held.
    if (m_fileReader >= 0)
        ::close(m_fileReader);
    m_fileReader = -1;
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
    // Before the store's connection opens (or, for a store just made, before the guard has
    // a descriptor of it): closing a descriptor lets go of no lock of the store's yet.
    letGoOfFile();
    m_learned.reset();
    m_watch->read();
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
    m_fileContent.reset(m_expected ? qint64(m_expected->size) : 0, m_expectedHeader);
    m_compareFile = m_compareLog = false;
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

StoreFileGuard::Stillness StoreFileGuard::waitWhileWritten(std::chrono::milliseconds within) const
{
    struct Look {
        std::optional<Status> status;
        QByteArray header;
        bool sameAs(const Look& other) const
        {
            if (!status || !other.status)
                return !status && !other.status;
            const struct stat& a = status->file;
            const struct stat& b = other.status->file;
            return status->identity().sameFileAs(other.status->identity()) && a.st_size == b.st_size
                && sameTime(a.st_mtim, b.st_mtim) && sameTime(a.st_ctim, b.st_ctim) && header == other.header;
        }
    };
    const auto look = [this] {
        Look now{statusOf(m_storePath), QByteArray()};
        if (now.status)
            now.header = headerOf(m_storePath, storeHeaderBytes);
        return now;
    };
    constexpr std::chrono::milliseconds apart{250};
    // A copy empties the file and begins to fill it at once; one left empty for this long
    // is not being copied.
    constexpr std::chrono::milliseconds emptyFor{1000};
    const QDeadlineTimer deadline(within);
    QElapsedTimer unchanged;
    unchanged.start();
    Look last = look();
    for (;;) {
        if (!last.status)
            return Stillness::still;
        std::this_thread::sleep_for(apart);
        const Look now = look();
        if (!now.sameAs(last))
            unchanged.restart();
        else if (now.status->file.st_size > 0)
            return Stillness::still;
        else if (unchanged.elapsed() >= emptyFor.count())
            return Stillness::empty;
        if (deadline.hasExpired())
            return now.status && now.status->file.st_size == 0 ? Stillness::empty : Stillness::moving;
        last = now;
    }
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
    m_writingStore = m_storeWrittenInSpan = false;
    writeNote();
    m_openForWriting = true;
    // Opened after the window showed (once a full check behind it has passed): read now.
    if (m_openingEnded)
        learnContent();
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
    if (!m_ownLog || !now->identity.sameFileAs(m_ownLog->identity)) {
        m_watch->watchLog(logPath());
        // Another log: nothing is known of its bytes until they are written or read.
        m_logContent.reset(qint64(now->size.value_or(0)), now->header);
        m_compareLog = false;
    }
    m_ownLog = now;
}

// ---------------------------------------------------------------------------------------
// What another program did: found in one place.

void StoreFileGuard::found(Found what)
{
    // Written in place while the studio was writing its log into it: both hands' pages.
    if (what.file && m_storeWrittenInSpan)
        what.ownWriteLanded = what.inOwnCheckpoint = true;
    m_found.otherFile = m_found.otherFile || what.otherFile;
    m_found.file = m_found.file || what.file;
    m_found.log = m_found.log || what.log;
    m_found.inOwnCheckpoint = m_found.inOwnCheckpoint || what.inOwnCheckpoint;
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
    // Between the studio's writes, every write told is another program's. A writer's
    // close alone is not: a program that only read the file may have opened it so, and
    // one that wrote inside one of the studio's own writes closes after it; the bytes
    // decide before the next write. (The studio's own connection closes only as it closes.)
    if (told.fileWritten || told.logWritten)
        found({.file = told.fileWritten, .log = told.logWritten});
    if (!m_connectionClosing) {
        m_compareFile = m_compareFile || told.fileClosedAfterWriting;
        m_compareLog = m_compareLog || told.logClosedAfterWriting;
    }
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
        // Whatever the lost reports said, the bytes decide.
        if (reportsLost)
            m_compareFile = true;
    }
    if (m_ownLog && !m_connectionClosing) {
        const std::optional<Status> log = statusOf(logPath());
        if (!log) {
            logWentAway();
        } else if (!log->identity().sameFileAs(m_ownLog->identity)) {
            found({.log = true});
            return;
        } else if (reportsLost) {
            m_compareLog = true;
        }
    }
    if (reportsLost)
        m_reportsLost = false;
}

void StoreFileGuard::compareWhereDue()
{
    // The log is compared only once it is the studio's own (before its connection opens,
    // the start decides whose it is).
    if (!m_compareLog || !m_ownLog || m_connectionClosing)
        m_compareLog = false;
    if (!m_fileIdentity)
        m_compareFile = false;
    if (!m_compareFile && !m_compareLog)
        return;
    // What the reading at the opening learned comes first (its verdict waits for it).
    // Where it had not begun (a file the guard had no descriptor of then), it is begun now:
    // the pages the studio did not write are then taken as they are, which finds no alarm
    // in them but proves nothing either (another program's page may already be among
    // them), so the close does not vouch for the file.
    if (!m_learned && m_fileReader >= 0)
        m_changedUnseen = true;
    learnContent();
    if (m_compareFile) {
        const std::optional<Status> status = statusOf(m_storePath);
        if (!status || !status->identity().sameFileAs(*m_fileIdentity)) {
            m_compareFile = false;
            found({.otherFile = true});
            return;
        }
        // Another size than the studio left needs no reading; a comparison already under
        // way may have read pages before what asked for this one: the next begins after it.
        if (qint64(status->file.st_size) != m_fileContent.size()) {
            m_compareFile = false;
            judgeFile(StoreFileContent::Comparison::differs);
            return;
        }
        if (m_fileReader < 0) {
            m_compareFile = false;
            m_changedUnseen = true;
        } else if (!m_fileComparison.valid()) {
            m_compareFile = false;
            compareFileInBackground();
        }
    }
    if (m_compareLog) {
        m_compareLog = false;
        const std::optional<Status> status = statusOf(logPath());
        if (!status) {
            logWentAway();
            return;
        }
        if (!status->identity().sameFileAs(m_ownLog->identity)) {
            found({.log = true});
            return;
        }
        const int descriptor = openLogForReading();
        const StoreFileContent::Comparison comparison = descriptor >= 0
            ? m_logContent.compareWith(descriptor, qint64(status->file.st_size))
            : StoreFileContent::Comparison::partlyUnknown;
        if (descriptor >= 0)
            ::close(descriptor);
        if (comparison == StoreFileContent::Comparison::differs) {
            found({.log = true});
            return;
        }
        // The log is written into the file: what cannot be compared is not vouched for.
        if (comparison == StoreFileContent::Comparison::partlyUnknown)
            m_changedUnseen = true;
    }
}

void StoreFileGuard::compareFileInBackground()
{
    std::promise<StoreFileContent::Reading> reading;
    m_fileComparison = reading.get_future();
    m_comparer = std::thread([this, file = m_fileReader, reading = std::move(reading)]() mutable {
        reading.set_value(StoreFileContent::readWhole(file, StoreFileContent::Layout::store));
        // Judged on the guard's thread (which waits for this thread before it goes).
        QMetaObject::invokeMethod(this, [this] { takeFileVerdict(false); }, Qt::QueuedConnection);
    });
}

void StoreFileGuard::takeFileVerdict(bool wait)
{
    using namespace std::chrono_literals;
    if (!m_fileComparison.valid() || (!wait && m_fileComparison.wait_for(0s) != std::future_status::ready))
        return;
    const StoreFileContent::Reading now = m_fileComparison.get();
    if (m_comparer.joinable())
        m_comparer.join();
    takeLearned(true);
    if (m_found.any())
        return;
    judgeFile(m_fileContent.compareWith(now));
    if (m_found.any())
        return;
    if (m_noteAfterVerdict && !m_changedUnseen && m_noteWritten && !m_writingStore)
        writeNote();
    m_noteAfterVerdict = false;
    if (m_compareFile)
        compareWhereDue();
}

void StoreFileGuard::settleComparison()
{
    while (m_fileComparison.valid())
        takeFileVerdict(true);
}

void StoreFileGuard::judgeFile(StoreFileContent::Comparison comparison)
{
    switch (comparison) {
    case StoreFileContent::Comparison::differs: {
        // Bytes no report told of outside the studio's writes came inside one of them:
        // where the studio has written its log into the file since its bytes were last
        // known as its own, its pages and the other program's may both be in it now.
        const bool mixed = m_storeWrittenInSpan || m_fileWrittenSinceCompared;
        found({.file = true, .ownWriteLanded = mixed, .inOwnCheckpoint = mixed});
        break;
    }
    case StoreFileContent::Comparison::same:
        m_fileWrittenSinceCompared = false;
        break;
    case StoreFileContent::Comparison::partlyUnknown:
        m_changedUnseen = true;
        break;
    }
}

int StoreFileGuard::openLogForReading() const
{
    if (!m_ownLog)
        return -1;
    const int descriptor = openForReading(logPath());
    struct stat log {};
    if (descriptor >= 0 && ::fstat(descriptor, &log) == 0 && log.st_dev == m_ownLog->identity.device
        && log.st_ino == m_ownLog->identity.inode)
        return descriptor;
    if (descriptor >= 0)
        ::close(descriptor);
    return -1;
}

void StoreFileGuard::learnContent()
{
    if (m_learned || m_fileReader < 0)
        return;
    m_learned = std::make_shared<Learned>();
    m_fileContent.beginLearning();
    m_logContent.beginLearning();
    // Read through the descriptor the guard holds (closing another would let go of the
    // connection's locks); the log through one of its own, closed once read.
    const int file = m_fileReader;
    const int log = openLogForReading();
    m_learner = std::thread([this, learned = m_learned, file, log] {
        StoreFileContent::Reading fileReading = StoreFileContent::readWhole(file, StoreFileContent::Layout::store);
        StoreFileContent::Reading logReading;
        if (log >= 0) {
            logReading = StoreFileContent::readWhole(log, StoreFileContent::Layout::log);
            ::close(log);
        }
        {
            const std::lock_guard<std::mutex> lock(learned->mutex);
            learned->file = std::move(fileReading);
            learned->log = std::move(logReading);
            learned->done = true;
        }
        // Taken in on the guard's thread (dropped with the guard, which waits for this).
        QMetaObject::invokeMethod(this, [this] { takeLearned(false); }, Qt::QueuedConnection);
    });
}

void StoreFileGuard::takeLearned(bool wait)
{
    if (!m_learned || m_learned->taken)
        return;
    if (wait && m_learner.joinable())
        m_learner.join();
    {
        const std::lock_guard<std::mutex> lock(m_learned->mutex);
        if (!m_learned->done)
            return;
        m_learned->taken = true;
        m_fileContent.learn(m_learned->file);
        m_logContent.learn(m_learned->log);
        m_learned->file = {};
        m_learned->log = {};
    }
    if (m_learner.joinable())
        m_learner.join();
    // The note can now say what the whole file holds: at once, or once the window shows.
    m_noteLacksContent = true;
    if (m_openingEnded)
        noteContent();
}

void StoreFileGuard::openingEnded()
{
    m_openingEnded = true;
    // Read now rather than as the store opens: a read of the whole file beside the window's
    // first paint slowed it, and the studio writes nothing before then, so another program's
    // bytes could be in the file only by a write reported outside the studio's own. (A
    // store still checked in full is read once it opens for writing.)
    if (m_openForWriting)
        learnContent();
    noteContent();
}

void StoreFileGuard::noteContent()
{
    if (m_noteLacksContent && m_noteWritten && !m_writingStore && !m_found.any())
        writeNote();
}

bool StoreFileGuard::contentKnown()
{
    takeLearned(false);
    return m_fileContent.known() && (!m_ownLog || m_logContent.known());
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
    // With the kernel's word, a time or attribute set is told (IN_ATTRIB; the modification
    // time set alone is told as a write): a change time moved with its setting told
    // (permissions, a link, an attribute) needs no look. A new modification time with no
    // report of it is a write no report told (through a memory map, or where the kernel
    // tells nothing): another program's. Times set with the kernel's word (touch, a sync
    // tool keeping another copy's times), or a change time moved with nothing told, may or
    // may not have come with other bytes: those decide.
    const bool told = isWatching() && m_attributesTold;
    m_attributesTold = false;
    const bool timesMoved = !sameTime(file.st_mtim, m_expected->modified) || !sameTime(file.st_ctim, m_expected->changed);
    if (!sameTime(file.st_mtim, m_expected->modified)) {
        if (!told) {
            found({.file = true});
            return Difference::contentChanged;
        }
        m_compareFile = true;
    }
    if (!sameTime(file.st_ctim, m_expected->changed) && !told)
        m_compareFile = true;
    compareWhereDue();
    if (m_found.otherFile)
        return Difference::otherFile;
    if (m_found.any())
        return Difference::contentChanged;
    m_expected->modified = file.st_mtim;
    m_expected->changed = file.st_ctim;
    if (timesMoved && comparisonPending())
        m_noteAfterVerdict = true;
    else if (timesMoved && !m_changedUnseen && m_noteWritten && !m_writingStore)
        writeNote();
    return Difference::none;
}

bool StoreFileGuard::changedByAnother()
{
    const Difference now = difference();
    settleComparison();
    return now != Difference::none || outsideChangeFound();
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
    // What the kernel told before this write: writes are another program's; a close, lost
    // reports or a write inside one of the studio's own make the bytes decide, now.
    if (!m_guard.m_writesStopped) {
        m_guard.readKernelEvents();
        m_guard.compareWhereDue();
        if (target == Target::file)
            m_guard.settleComparison();
        // Where the studio writes before its opening has ended, the file is read before the
        // first write, so no later write (another program's hiding inside one of the
        // studio's among them) is ever learned as the studio's own.
        m_guard.learnContent();
    }
    // Before the first write of the log into the file, the note says one is under way: a
    // crash in the middle must still have the log applied.
    if (m_guard.m_writesStopped || (target == Target::file && !m_guard.noteStoreWriting())) {
        m_allowed = false;
        return;
    }
    // The note's write and a comparison take milliseconds. What the kernel told meanwhile
    // is read once more, right before the write: a write by another hand in that time
    // would otherwise be merged with this write's into one report.
    m_guard.readKernelEvents();
    m_guard.compareWhereDue();
    if (target == Target::file)
        m_guard.settleComparison();
    if (m_guard.m_writesStopped)
        m_allowed = false;
    else if (target == Target::file)
        m_guard.m_storeWrittenInSpan = true;
}

void StoreFileGuard::OwnWrite::wrote(const void* data, int amount, qint64 offset)
{
    m_made = true;
    if (data && amount > 0)
        (m_target == Target::file ? m_guard.m_fileContent : m_guard.m_logContent).wrote(data, amount, offset);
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
    // Made while the studio wrote to one of them: a write to the other is another
    // program's. One write told of the file written to may be the studio's own: what the
    // write left says whose it was. A writer's close of either may be a reader's (opened
    // for writing, nothing written) or a writer's that wrote inside this write: the bytes
    // decide, before the next write.
    Found what;
    what.file = !toFile && told.fileWritten;
    what.log = toFile && told.logWritten;
    // This write is one report of the file it went to; a second, kept apart from it by
    // something told between them, is another program's write inside this one, whatever
    // bytes it left (a backup of the very bytes the file held, copied in whole before this
    // write landed on it, leaves nothing else to tell it by).
    if (toFile ? told.fileWriteReports > 1 : told.logWriteReports > 1)
        (toFile ? what.file : what.log) = true;
    if (!m_connectionClosing) {
        m_compareFile = m_compareFile || told.fileClosedAfterWriting;
        m_compareLog = m_compareLog || told.logClosedAfterWriting;
    }
    StoreFileContent& content = toFile ? m_fileContent : m_logContent;
    if (change.kind == OwnWrite::Kind::truncate && made) {
        content.truncated(change.end);
        // The header the studio left is cut with the file (a log emptied by a checkpoint).
        QByteArray& ownHeader = toFile ? m_expectedHeader : (m_ownLog ? m_ownLog->header : m_expectedHeader);
        if (change.end < ownHeader.size())
            ownHeader.truncate(qsizetype(change.end));
    }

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
    if (toFile && made)
        m_fileWrittenSinceCompared = true;
    // The file as this write of the studio's left it.
    if (status && toFile) {
        m_expected = stateOf(status->file);
        m_afterOwnWrite = m_expected;
    } else if (status && m_ownLog) {
        m_ownLog->size = status->file.st_size;
    }
    if (status && change.kind == OwnWrite::Kind::sizeHint && qint64(status->file.st_size) != content.size())
        content.resized(qint64(status->file.st_size));
    // A write that was not made (a full disk, an I/O error) is still the studio's own: what
    // part of it reached the file is read back below, at the size the file really has, so
    // that a later comparison finds the studio's own bytes.
    if (status && change.kind == OwnWrite::Kind::write && !made)
        content.unsure(change.offset, change.end, qint64(status->file.st_size));
    // Pages written in part: their digests from what the file holds now.
    if (content.hasPagesToReadBack()) {
        if (toFile) {
            content.readBack(m_fileReader);
        } else {
            const int descriptor = openLogForReading();
            content.readBack(descriptor);
            if (descriptor >= 0)
                ::close(descriptor);
        }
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
    compareWhereDue();
    settleComparison();
    if (!sound || !onlyOwnWrites() || m_changedUnseen || !m_afterOwnWrite) {
        LastCloseRecord::remove(m_storePath);
        return;
    }
    // Described only when the file is still exactly as the studio's last write left it.
    const State expected = *m_afterOwnWrite;
    takeLearned(true);
    LastCloseRecord::record(m_storePath, [&expected](const struct stat& file) { return stateOf(file) == expected; },
                            m_fileContent.wholeDigest());
}

void StoreFileGuard::setTestHooks(TestHooks hooks)
{
    hooksInForce() = std::move(hooks);
}

const StoreFileGuard::TestHooks& StoreFileGuard::testHooks()
{
    return hooksInForce();
}
