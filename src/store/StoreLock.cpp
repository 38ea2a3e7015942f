#include "store/StoreLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a lock file may hold at most; anything longer is not one of ours.
constexpr qsizetype maximumLockText = 4096;

QByteArray readAll(int descriptor)
{
    QByteArray text(maximumLockText, Qt::Uninitialized);
    const ssize_t length = ::pread(descriptor, text.data(), std::size_t(text.size()), 0);
    text.truncate(length > 0 ? qsizetype(length) : 0);
    return text;
}

bool isDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

StoreError diskFull(const QString& storePath)
{
    return StoreError(QStringLiteral("The disk that holds “%1” is full, so the store could not be opened. Make room "
                                     "on it and start again.")
                          .arg(storePath));
}

// Whether the descriptor's file is still the one at `path` (not removed or replaced by
// the program that held it while this one waited).
bool isStillThere(int descriptor, const QByteArray& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::stat(path.constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

QString StoreLock::filePath(const QString& storePath)
{
    return storePath + QStringLiteral(".lock");
}

QString StoreLock::thisComputer()
{
    return QSysInfo::machineHostName();
}

std::optional<StoreLock::Holder> StoreLock::holderIn(const QByteArray& text)
{
    // "<process>\n<program>\n<computer>\n", as this program (and Qt's lock files before it)
    // write it, and "closing\n" once this program closes the store.
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || text.size() >= maximumLockText)
        return std::nullopt;
    bool isNumber = false;
    Holder holder;
    holder.processId = lines[0].trimmed().toLongLong(&isNumber);
    holder.application = QString::fromUtf8(lines[1]).trimmed();
    holder.computer = QString::fromUtf8(lines[2]).trimmed();
    if (!isNumber || holder.processId <= 0)
        return std::nullopt;
    holder.closing = lines.size() > 3 && lines[3].trimmed() == "closing";
    return holder;
}

namespace {

StoreLock::TestHooks& testHooks()
{
    static StoreLock::TestHooks hooks;
    return hooks;
}

int takeLock(int descriptor, int operation)
{
    const auto call = testHooks().lockCall ? testHooks().lockCall : &::flock;
    int result = 0;
    do
        result = call(descriptor, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

void StoreLock::setTestHooks(TestHooks hooks)
{
    testHooks() = std::move(hooks);
}

std::unique_ptr<StoreLock> StoreLock::acquire(const QString& storePath, Consent consent)
{
    // A copy: the hook may set other hooks while it runs.
    if (const std::function<void()> beforeTaking = testHooks().beforeTaking)
        beforeTaking();
    const QString path = filePath(storePath);
    const QByteArray encoded = QFile::encodeName(path);
    const QString folder = QFileInfo(path).absolutePath();
    // The lock file needs its folder; nothing else is made before the lock is held.
    bool madeFolder = false;
    auto makeFolder = [&] {
        if (QFileInfo(folder).isDir())
            return;
        if (!QDir().mkpath(folder))
            throw StoreError(QStringLiteral("The folder “%1” could not be created.").arg(folder));
        madeFolder = true;
    };
    makeFolder();
    // A program that held the lock removes the file as it lets go; one that waited for
    // it then holds a lock on a file that is gone, and starts again with the new one.
    for (int attempt = 0; attempt < 20; ++attempt) {
        bool created = true;
        int descriptor = ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor < 0 && errno == ENOENT) {
            // A start refused a moment ago took back the empty folder it had made.
            makeFolder();
            continue;
        }
        if (descriptor < 0 && errno == EEXIST) {
            created = false;
            descriptor = ::open(encoded.constData(), O_RDWR | O_CLOEXEC);
            if (descriptor < 0 && errno == ENOENT)
                continue; // removed in between
            // The owner's own lock file that may no longer be read or written (its
            // permissions changed): put them back as a lock file needs them.
            if (descriptor < 0 && errno == EACCES && ::chmod(encoded.constData(), 0644) == 0)
                descriptor = ::open(encoded.constData(), O_RDWR | O_CLOEXEC);
        }
        if (descriptor < 0) {
            if (isDiskFull(errno))
                throw diskFull(storePath);
            throw StoreError(QStringLiteral("The store “%1” could not be opened: its lock file “%2” could not be "
                                            "created (the folder may be read-only).")
                                 .arg(storePath, path));
        }

        bool held = true;
        if (takeLock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                const std::optional<Holder> holder = holderIn(readAll(descriptor));
                ::close(descriptor);
                if (holder && !holder->computer.isEmpty() && holder->computer != thisComputer()) {
                    throw StoreError(QStringLiteral("The store “%1” is already open in Thistlemarch Pro on the computer "
                                                    "“%2”. Only one program can use it at a time: quit it there and "
                                                    "start again. %3")
                                         .arg(storePath, holder->computer, storeLeftUntouched()));
                }
                const QString process = holder ? QStringLiteral(" (process %1)").arg(holder->processId) : QString();
                if (holder && holder->closing) {
                    throw StoreBeingClosed(QStringLiteral("The store “%1” is being closed by another Thistlemarch "
                                                          "Pro%2: it can be opened here once that one has closed. %3")
                                               .arg(storePath, process, storeLeftUntouched()));
                }
                throw StoreError(QStringLiteral("The store “%1” is already open in another Thistlemarch Pro%2. Only "
                                                "one program can use it at a time: switch to that one (File → New "
                                                "Window opens more windows there), or quit it and start again. %3")
                                     .arg(storePath, process, storeLeftUntouched()));
            }
            // A file system without advisory locks (some network or FUSE folders) guards
            // nothing: the owner decides.
            if (!consent.openWithoutLock) {
                if (created)
                    ::unlink(encoded.constData());
                ::close(descriptor);
                if (madeFolder)
                    QDir().rmdir(folder);
                throw StoreFolderCannotBeLocked(
                    QStringLiteral("The folder that holds the store “%1” cannot be locked (%2), so nothing would keep "
                                   "another Thistlemarch Pro, on this computer or on another one, from using the "
                                   "store at the same time. Two programs writing to one store can overwrite each "
                                   "other's changes and damage it. Network folders and some mounted folders work "
                                   "this way. Open it only when no other Thistlemarch Pro can reach this folder.")
                        .arg(storePath, QString::fromLocal8Bit(std::strerror(error))));
            }
            held = false;
        } else if (!isStillThere(descriptor, encoded)) {
            ::close(descriptor);
            continue;
        }

        // Nobody on this computer holds the lock: what the file says is left over from a
        // program that has ended, unless it names another computer.
        const std::optional<Holder> previous = holderIn(readAll(descriptor));
        if (previous && !consent.openWhereMarkedOpenElsewhere && !previous->computer.isEmpty()
            && !thisComputer().isEmpty() && previous->computer != thisComputer()) {
            ::close(descriptor);
            throw StoreOpenOnAnotherComputer(
                QStringLiteral("The store “%1” was opened by Thistlemarch Pro on the computer “%2” and is marked as "
                               "still open there. The folder may have been copied or synced from that computer "
                               "while the store was open, or the studio may still be using it there. If it is "
                               "still open on “%2”, using it here as well can make one computer's changes overwrite "
                               "the other's and can damage the store. Open it here only when Thistlemarch Pro is not "
                               "running on “%2”.")
                    .arg(storePath, previous->computer),
                previous->computer);
        }

        const QByteArray text = holderText();
        // Only the message reads the text, so it is not forced to the disk; a disk too full
        // to hold it is too full for the store.
        if (::ftruncate(descriptor, 0) != 0 || ::pwrite(descriptor, text.constData(), std::size_t(text.size()), 0)
                                                   != ssize_t(text.size())) {
            if (isDiskFull(errno)) {
                if (created)
                    ::unlink(encoded.constData());
                ::close(descriptor);
                if (madeFolder)
                    QDir().rmdir(folder);
                throw diskFull(storePath);
            }
        }
        return std::unique_ptr<StoreLock>(new StoreLock(descriptor, storePath, held, madeFolder));
    }
    throw StoreError(QStringLiteral("The store “%1” could not be opened: its lock file “%2” kept changing while it "
                                    "was being taken. Start again.")
                         .arg(storePath, path));
}

QByteArray StoreLock::holderText()
{
    QString application = QCoreApplication::applicationName();
    if (application.isEmpty())
        application = QStringLiteral("Thistlemarch Pro");
    return QByteArray::number(qint64(::getpid())) + '\n' + application.toUtf8() + '\n' + thisComputer().toUtf8()
        + '\n';
}

void StoreLock::markClosing()
{
    // Longer than the text it replaces, and read by a start only to tell the owner.
    const QByteArray text = holderText() + "closing\n";
    [[maybe_unused]] const ssize_t written = ::pwrite(m_descriptor, text.constData(), std::size_t(text.size()), 0);
}

StoreLock::~StoreLock()
{
    // Removed while still held, so a program waiting for the lock never takes a file
    // that is about to go; a file put in its place by someone else stays.
    const QString path = filePath(m_storePath);
    const QByteArray encoded = QFile::encodeName(path);
    if (isStillThere(m_descriptor, encoded))
        ::unlink(encoded.constData());
    ::close(m_descriptor);
    if (m_madeFolder)
        QDir().rmdir(QFileInfo(path).absolutePath());
}
