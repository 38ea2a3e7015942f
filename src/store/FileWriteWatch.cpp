#include "store/FileWriteWatch.h"

#include <QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

FileWriteWatch::~FileWriteWatch()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool FileWriteWatch::watch(int slot, const QString& path)
{
    stop(slot);
    if (m_descriptor < 0)
        m_descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_descriptor < 0)
        return false;
    // What came before belongs to what the slot watched before.
    readEvents();
    // Writes only: IN_ATTRIB (times, permissions, links) is deliberately left out.
    const int watch = ::inotify_add_watch(m_descriptor, QFile::encodeName(path).constData(), IN_MODIFY | IN_DONT_FOLLOW);
    if (watch < 0)
        return false;
    m_watches[std::size_t(slot)] = watch;
    m_written[std::size_t(slot)] = false;
    m_lost[std::size_t(slot)] = false;
    return true;
}

void FileWriteWatch::stop(int slot)
{
    int& watch = m_watches[std::size_t(slot)];
    if (watch >= 0 && m_descriptor >= 0) {
        readEvents();
        // The same file in the other slot keeps its watch (the system gives one per file).
        const int other = m_watches[std::size_t(1 - slot)];
        if (other != watch)
            ::inotify_rm_watch(m_descriptor, watch);
    }
    watch = -1;
    m_written[std::size_t(slot)] = false;
}

void FileWriteWatch::readEvents()
{
    if (m_descriptor < 0)
        return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: no slot can vouch for anything any more.
                m_lost.fill(true);
                continue;
            }
            for (std::size_t slot = 0; slot < slotCount; ++slot) {
                if (m_watches[slot] != event->wd)
                    continue;
                if (event->mask & IN_IGNORED) {
                    // The file is gone for good: nothing more will be told of it.
                    m_watches[slot] = -1;
                } else if (event->mask & IN_MODIFY) {
                    m_written[slot] = true;
                }
            }
        }
    }
}

bool FileWriteWatch::look(int slot)
{
    readEvents();
    const bool written = m_written[std::size_t(slot)];
    // Lost events leave the slot unable to vouch for anything until it is watched anew.
    if (m_watches[std::size_t(slot)] < 0 || m_lost[std::size_t(slot)])
        stop(slot);
    m_written[std::size_t(slot)] = false;
    return written;
}
