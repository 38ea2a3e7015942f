#pragma once

// Tells whether anything wrote to a file since the last look, from the kernel's own
// account of writes (inotify): a write is told even when it leaves the file with the
// bytes, size and times it had, and a change of times or attributes alone (touch, chmod,
// a new link, an extended attribute) is not a write.
//
// The studio's own writes to a file are events too: the caller looks right before it
// writes (what is there then came from elsewhere) and takes the events away right after
// (they are its own). A watch follows the file, not the name: a file moved or copied in
// under the name is another file, which the caller tells by its file number.
//
// One watch holds a few files (a store and its log), each in a slot of its own, through
// one descriptor: the system allows each user only so many.

#include <QString>

#include <array>

class FileWriteWatch {
public:
    static constexpr int slotCount = 2;

    FileWriteWatch() = default;
    ~FileWriteWatch();
    FileWriteWatch(const FileWriteWatch&) = delete;
    FileWriteWatch& operator=(const FileWriteWatch&) = delete;

    // Watches the file at `path` (the file it names now) in `slot`, in place of what the
    // slot watched. False where the system gives no watch (no inotify, its limits
    // reached, a file system that does not report writes): the slot then tells no write.
    // Events of the slot not looked at yet are taken away.
    bool watch(int slot, const QString& path);
    void stop(int slot);
    bool isWatching(int slot) const { return m_watches[std::size_t(slot)] >= 0; }

    // Whether something wrote to the slot's file since its last look; reading the
    // system's events is one call that does not wait, and what it tells of the other
    // slots is kept for them. A slot not watched, or whose events were lost, tells only
    // the writes seen before that, and is not watched from then on.
    bool look(int slot);

private:
    void readEvents();

    int m_descriptor = -1;
    std::array<int, slotCount> m_watches{-1, -1};
    std::array<bool, slotCount> m_written{false, false}; // written since the last look
    std::array<bool, slotCount> m_lost{false, false}; // events were lost since the last look
};
