#pragma once

// One program at a time owns a store.
//
// The lock is the kernel's advisory lock (flock) on the lock file beside the store,
// held through an open file descriptor for as long as the store is open. The kernel
// lets go of it when the program ends, however it ends, so on this computer no lock
// outlives its program: a lock file left by a crash or a power cut (empty, cut short
// or holding anything at all) never keeps the owner out.
//
// What the file holds only says who has the store open: the process, the program and
// the computer, one a line. A second start shows it in its message. A file that names
// another computer comes with a store folder copied or synced from there while the
// studio had it open (or one shared with a computer that has it open now); that is
// reported, naming the computer, and the owner may choose to open the store anyway.
// The file goes when the store closes.

#include "store/StoreError.h"

#include <QString>

#include <memory>
#include <optional>

// The store is marked as open by Thistlemarch Pro on another computer.
class StoreOpenOnAnotherComputer : public StoreError {
public:
    StoreOpenOnAnotherComputer(const QString& message, const QString& computer)
        : StoreError(message)
        , m_computer(computer)
    {
    }
    const QString& computer() const { return m_computer; }

private:
    QString m_computer;
};

class StoreLock {
public:
    enum class OtherComputer {
        refuse,   // a lock file naming another computer is reported (StoreOpenOnAnotherComputer)
        takeOver, // the owner has chosen to open the store anyway
    };

    // Who the lock file says has the store open.
    struct Holder {
        qint64 processId = 0;
        QString application;
        QString computer;
    };

    // Takes the store's lock, or throws a StoreError for the owner: the store is open in
    // another program on this computer, the lock file names another computer (unless
    // `otherComputer` is takeOver), or the file cannot be made (a read-only folder, a
    // full disk).
    static std::unique_ptr<StoreLock> acquire(const QString& storePath, OtherComputer otherComputer);

    // Removes the lock file, then lets go of the lock.
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    static QString filePath(const QString& storePath);
    // The holder a lock file's text names; none for an empty or unreadable text.
    static std::optional<Holder> holderIn(const QByteArray& text);
    // This computer's name, as lock files record it.
    static QString thisComputer();

private:
    StoreLock(int descriptor, QString path)
        : m_descriptor(descriptor)
        , m_path(std::move(path))
    {
    }

    int m_descriptor;
    QString m_path;
};
