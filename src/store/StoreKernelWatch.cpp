/*
 * Turns the kernel's queued inotify events into one summary per call of read(). The constructor
 * opens a single non-blocking descriptor and a notifier on it; the watch methods then register the
 * store file, its log and their folder on that descriptor. The three watch numbers they store are
 * how read() later tells whose event it holds. A number of -1 means no watch, and a descriptor of
 * -1 makes both add() and read() do nothing.
 */
#include "store/StoreKernelWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Why the kernel gives no watch, in the owner's words where its own are about something else.
QString watchRefusal(int error)
{
    switch (error) {
    case EMFILE:
        return QStringLiteral("every watch this user may have is taken, the system's limit of inotify instances");
    case ENOSPC:
        return QStringLiteral("the system's limit of watched files is reached");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Writes, settings of times, permissions, links and attributes (a change time moved with
// neither told was moved by a write through a memory map), and a writer's close.
constexpr unsigned fileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DONT_FOLLOW;

} // namespace

// The log's name is built from m_storeName, which therefore has to stay declared before m_logName
// in the class.
StoreKernelWatch::StoreKernelWatch(QObject* owner, const QString& storePath, bool unavailable)
    : m_storeName(QFile::encodeName(QFileInfo(storePath).fileName()))
    , m_logName(m_storeName + "-wal")
{
    if (unavailable) {
        m_failure = watchRefusal(EMFILE);
        return;
    }
    // IN_NONBLOCK lets read() empty the queue and return instead of waiting for the next event.
    m_descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_descriptor < 0) {
        m_failure = watchRefusal(errno);
        return;
    }
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, owner);
}

StoreKernelWatch::~StoreKernelWatch()
{
    // The notifier goes first, so the event loop never watches a descriptor number already closed.
    delete m_notifier;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

int StoreKernelWatch::add(const QString& path, unsigned mask, int previous)
{
    if (m_descriptor < 0)
        return -1;
    // The kernel gives the same number again for a file it already watches. With previous 3, a
    // result of 3 leaves the watch in place, while a result of 5 means another file is at the path
    // and 3 is dropped.
    const int watch = ::inotify_add_watch(m_descriptor, QFile::encodeName(path).constData(), mask);
    if (watch < 0) {
        m_failure = watchRefusal(errno);
    } else if (previous >= 0 && previous != watch) {
        // The file watched before is not the one at the path any more.
        ::inotify_rm_watch(m_descriptor, previous);
    }
    return watch;
}

void StoreKernelWatch::watchFile(const QString& path)
{
    m_fileWatch = add(path, fileEvents, m_fileWatch);
}

void StoreKernelWatch::watchLog(const QString& path)
{
    m_logWatch = add(path, fileEvents, m_logWatch);
}

void StoreKernelWatch::watchFolder(const QString& path)
{
    // Made again only after read() has seen the folder's watch end and set the number back to -1.
    if (m_folderWatch < 0)
        m_folderWatch = add(path, IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR, -1);
}

StoreKernelWatch::Told StoreKernelWatch::read()
{
    Told told;
    if (m_descriptor < 0)
        return told;
    // Aligned because the events are read in place through a cast pointer.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        // An empty queue ends here too, as a failed read with EAGAIN, so this is the normal way
        // out.
        if (length <= 0)
            return told;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Moved on before any of the checks below, since several of them continue the loop.
            // The length covers the name and its padding: a 16-byte header with a len of 16 puts
            // the next event 32 bytes on.
            offset += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
            // Tested before the watch numbers: an overflow event carries -1, which would match a
            // folder that has no watch.
            if (event->mask & IN_Q_OVERFLOW) {
                told.overflow = true;
                continue;
            }
            if (event->wd == m_folderWatch) {
                const QByteArray name(event->len ? event->name : "");
                if (name == m_storeName || name == m_logName)
                    told.namesMoved = true;
                if (event->mask & IN_IGNORED)
                    m_folderWatch = -1;
                continue;
            }
            // Past the next check, false means the log.
            const bool file = event->wd == m_fileWatch;
            if (!file && event->wd != m_logWatch)
                continue;
            if (event->mask & IN_IGNORED) {
                // The file is gone for good: nothing more will be told of it.
                (file ? m_fileWatch : m_logWatch) = -1;
                continue;
            }
            if (event->mask & IN_MODIFY) {
                (file ? told.fileWritten : told.logWritten) = true;
                // A write, a change of permissions and another write, read together, count as 2,
                // because the event between them keeps the kernel from merging the writes.
                ++(file ? told.fileWriteReports : told.logWriteReports);
            }
            if (event->mask & IN_CLOSE_WRITE)
                (file ? told.fileClosedAfterWriting : told.logClosedAfterWriting) = true;
            if ((event->mask & IN_ATTRIB) && file)
                told.fileAttributes = true;
        }
    }
}
