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
//
// Nothing a start does before it holds the lock touches the store's files: two starts at
// the same moment find out which of them opens the store here, and the other leaves
// every byte of the store, its log, its index file and the winner's lock as they are.

#include "store/StoreError.h"

#include <QString>

#include <functional>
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

// The store's folder refuses the system's lock (a network mount without locking, some
// FUSE mounts): nothing would keep a second program, here or on another computer, from
// writing to the store at the same time.
class StoreFolderCannotBeLocked : public StoreError {
public:
    using StoreError::StoreError;
};

// The store is open in another Thistlemarch Pro on this computer that is closing it: a
// start may wait for the lock rather than tell the owner to switch to that program.
class StoreBeingClosed : public StoreError {
public:
    using StoreError::StoreError;
};

// What the owner has agreed to, once asked, before the store opens.
struct StoreOpeningConsent {
    // A lock file names another computer: open the store here all the same.
    bool openWhereMarkedOpenElsewhere = false;
    // The folder cannot be locked: open the store without the lock.
    bool openWithoutLock = false;
};

class StoreLock {
public:
    using Consent = StoreOpeningConsent;

    // Who the lock file says has the store open.
    struct Holder {
        qint64 processId = 0;
        QString application;
        QString computer;
        bool closing = false; // it is closing the store
    };

    // Takes the store's lock, making the store's folder first when there is none; nothing
    // else of the folder is touched. Throws a StoreError for the owner: the store is open
    // in another program on this computer, the lock file names another computer
    // (StoreOpenOnAnotherComputer, unless the owner consented), the folder refuses locks
    // (StoreFolderCannotBeLocked, unless the owner consented), or the file cannot be made
    // (a read-only folder, a full disk). A program here that holds the lock and says it is
    // closing the store is told apart (StoreBeingClosed): its lock goes within seconds.
    static std::unique_ptr<StoreLock> acquire(const QString& storePath, Consent consent = {});

    // Removes the lock file when it is still the one this program holds, then lets go of
    // the lock; a folder the lock made goes too when nothing else was put in it.
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    const QString& storePath() const { return m_storePath; }
    // The lock file says the store is closing from now on (a start meanwhile waits for it).
    void markClosing();
    // False where the folder refused the lock and the owner chose to open the store anyway.
    bool isHeld() const { return m_held; }

    static QString filePath(const QString& storePath);
    // The holder a lock file's text names; none for an empty or unreadable text.
    static std::optional<Holder> holderIn(const QByteArray& text);
    // This computer's name, as lock files record it.
    static QString thisComputer();

    // For the fault-injection tests: what happens just before a start takes the lock
    // (another program's start, made to come at that moment), and the system's lock call
    // (a file system that refuses it). Empty hooks restore the real behaviour.
    struct TestHooks {
        std::function<void()> beforeTaking;
        int (*lockCall)(int descriptor, int operation) = nullptr;
    };
    static void setTestHooks(TestHooks hooks);

private:
    // Who holds the lock, as its file says: this process, program and computer.
    static QByteArray holderText();

    StoreLock(int descriptor, QString storePath, bool held, bool madeFolder)
        : m_descriptor(descriptor)
        , m_storePath(std::move(storePath))
        , m_held(held)
        , m_madeFolder(madeFolder)
    {
    }

    int m_descriptor;
    QString m_storePath;
    bool m_held;
    bool m_madeFolder;
};
