// The guard's file, its log and their names: what the guard starts from and holds (the
// file's identity, a descriptor to read it through, the log it adopts), and what it tells
// when part of its watch cannot be had.

#include "store/StoreFileGuard.h"

#include "store/StoreFileLayer.h"
#include "store/StoreFileStatus.h"
#include "store/StoreFileSystems.h"
#include "store/WriteAheadLogCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

StoreFileGuard::TestHooks& hooksInForce()
{
    static StoreFileGuard::TestHooks hooks;
    return hooks;
}

} // namespace

std::optional<StoreFileGuard::Identity> StoreFileGuard::identityOf(const QString& path)
{
    const std::optional<StoreFileStatus> status = statusOf(path);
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

StoreFileGuard::StoreFileGuard(const QString& storePath, StoreLife& life, QObject* parent)
    : QObject(parent)
    , m_life(life)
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
    m_learner.join();
    // A verdict on a file let go of decides nothing any more.
    m_comparison.reset();
    // Only now: the store's connection has closed, and with it every lock it held.
    if (m_fileReader >= 0)
        ::close(m_fileReader);
    m_fileReader = -1;
}

StoreFileGuard::State StoreFileGuard::stateOf(const StoreFileAsLeft::Now& now)
{
    return {now.identity.device, now.identity.inode, now.size, now.modified, now.changed};
}

std::optional<StoreFileGuard::State> StoreFileGuard::current() const
{
    const std::optional<StoreFileStatus> status = statusOf(m_storePath);
    if (!status)
        return std::nullopt;
    return stateOf(StoreFileAsLeft::nowOf(*status));
}

std::optional<StoreFileGuard::LogState> StoreFileGuard::currentLog() const
{
    const std::optional<StoreFileStatus> status = statusOf(logPath());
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
    m_learner.reset();
    m_watch->read();
    const std::optional<StoreFileStatus> status = statusOf(m_storePath);
    m_expected.reset();
    m_fileIdentity.reset();
    if (status) {
        m_expected = stateOf(StoreFileAsLeft::nowOf(*status));
        m_fileIdentity = status->identity();
        openFileReader();
    }
    m_afterOwnWrite = m_expected;
    m_expectedHeader = storeHeader();
    m_fileContent.reset(m_expected ? qint64(m_expected->size) : 0, m_expectedHeader);
    m_looks.remove(Look::fileBytes);
    m_looks.remove(Look::logBytes);
    m_logAtStart = identityOf(logPath());
    m_ownLog.reset();
    m_found = {};
    m_looks.remove(Look::timesSetTold);
    m_looks.remove(Look::closeCannotVouch);
    m_looks.remove(Look::afterLostReports);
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
    m_life.connectionGuarded();
    // The log SQLite has open is the one the studio writes from now on, also one a crash
    // left (its saves are the studio's, applied as it opened).
    adoptLogAtPath();
    return true;
}

void StoreFileGuard::noteOpened()
{
    // A store just made: the file as its making left it, watched from now on.
    if (!m_fileIdentity)
        start();
    adoptLogAtPath();
    m_checkpoint = Checkpoint::none;
    writeNote();
    // Opened after the window showed (once a full check behind it has passed): the reading
    // begins now.
    if (m_openingEnded)
        learnContent();
}

void StoreFileGuard::logBegunAnew()
{
    m_found.parts.remove(Found::Part::logGone);
    adoptLogAtPath();
    writeNote();
}

void StoreFileGuard::adoptLogAtPath()
{
    const std::optional<LogState> now = currentLog();
    if (!now)
        return;
    if (!m_ownLog || !StoreFileAsLeft::sameFile(now->identity, m_ownLog->identity)) {
        m_watch->watchLog(logPath());
        // Another log: nothing is known of its bytes until they are written or read.
        m_logContent.reset(qint64(now->size.value_or(0)), now->header);
        m_looks.remove(Look::logBytes);
    }
    m_ownLog = now;
}

bool StoreFileGuard::sizeAndHeaderAsLeft() const
{
    const std::optional<State> now = current();
    return now && m_expected && now->size == m_expected->size && storeHeader() == m_expectedHeader;
}

bool StoreFileGuard::isStillTheNewStore(const Identity& newStore)
{
    readKernelEvents();
    const std::optional<StoreFileAsLeft::Now> now = StoreFileAsLeft::lookAt(m_storePath);
    if (outsideChangeFound() || !m_fileIdentity || !StoreFileAsLeft::sameFile(*m_fileIdentity, newStore)
        || !m_afterOwnWrite)
        return false;
    // That very file, with the size and header the start's own last write left.
    const StoreFileAsLeft::Evidence look{
        .looked = true, .now = now, .left = {.identity = newStore, .size = m_afterOwnWrite->size, .header = m_expectedHeader}};
    return StoreFileAsLeft::judge(look) == StoreFileAsLeft::Verdict::asLeft;
}

bool StoreFileGuard::onlyOwnWrites() const
{
    return !outsideChangeFound() && m_expected.has_value();
}

bool StoreFileGuard::logIsOwn()
{
    readKernelEvents();
    const std::optional<LogState> now = currentLog();
    return !logWrittenByAnother() && now && m_ownLog
        && StoreFileAsLeft::logAsLeft(now->identity, now->header, m_ownLog->identity, m_ownLog->header);
}

bool StoreFileGuard::logIsTheOneAtStart()
{
    readKernelEvents();
    const std::optional<Identity> now = identityOf(logPath());
    return !logWrittenByAnother() && now && m_logAtStart && StoreFileAsLeft::sameFile(*now, *m_logAtStart)
        && logIsTheNotedOne();
}

bool StoreFileGuard::logIsTheNotedOne() const
{
    // The same file is not enough: another log copied over it keeps its identity.
    const std::optional<Identity> now = identityOf(logPath());
    return now && m_notedLog && StoreFileAsLeft::sameFile(*now, *m_notedLog)
        && StoreFileNote::namesLogHeader(m_notedLogHeaders, headerOf(logPath(), logHeaderBytes));
}

void StoreFileGuard::stopWriting()
{
    m_life.stopWriting();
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

void StoreFileGuard::setTestHooks(TestHooks hooks)
{
    hooksInForce() = std::move(hooks);
}

const StoreFileGuard::TestHooks& StoreFileGuard::testHooks()
{
    return hooksInForce();
}
