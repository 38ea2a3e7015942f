#pragma once

// The one guard of the store file: which file the store is, which log is the studio's
// own, and whether anything but the studio wrote to either.
//
// SQLite applies whatever write-ahead log it finds beside a store file to that file: it
// cannot tell a log written for another file. So while the studio has a store open:
//
// - Every write of the studio's to the store file or its log goes through one bracket
//   (OwnWrite): SQLite reaches the disk through a file layer of the guard's own
//   (StoreFileLayer), whose files of the store's connection look at the kernel's account
//   of writes right before each write (anything told then came from another program)
//   and take the write's own report away right after. A write path added tomorrow goes
//   through it without knowing. Once another program's
//   write has been seen, every further write to the file or its log is refused there.
// - The kernel tells the guard of every write to the file and its log (inotify) and of
//   names moved in and out of the folder, also while the studio sits idle: the event
//   loop hears of it at once (outsideChangeSeen), and the store then acts before anything
//   else: it stops writing and sets its own log aside, then keeps what it holds.
// - A note beside the store ("<store>.log-owner") names the store file and its log by what
//   a new file cannot share: the file number together with the birth time where the file
//   system keeps one. A start after a crash that finds the studio's own log beside
//   another file (or beside none) sets the log aside instead of letting SQLite apply it.
//   The note stays until a new one replaces it: an ordinary crash at any moment leaves
//   it naming the file and log it left.
// - The store's path is resolved once: the watch, the times, the log, the note, the lock
//   and a kept copy all follow the file a symbolic link leads to.
//
// Where any of this cannot be had (no kernel watch, a network or FUSE file system whose
// writes from elsewhere the kernel never hears of, a note that cannot be written or
// read), protectionNotice() says what will not be noticed; the rest still holds, and a
// new modification time then counts as another program's write.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>

struct StoreFileLayerTarget;
struct sqlite3;

class StoreFileGuard : public QObject {
    Q_OBJECT
public:
    // What a new file cannot share with the one it names: its number on its disk, and its
    // birth time where the file system keeps one (a file made after a crash may be given
    // the number of one deleted, never its birth time).
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        std::optional<timespec> born;
        // The same file; where either side has no birth time, by its number alone.
        bool sameFileAs(const Identity& other) const;
    };
    // The regular file at `path` itself (a link is not followed); none for anything else.
    static std::optional<Identity> identityOf(const QString& path);

    // The file a store path leads to: every symbolic link on the way followed, the folder
    // made absolute and canonical where it exists. A path to no file yet stays as given.
    static QString resolvedPath(const QString& path);

    static QString notePath(const QString& storePath);
    // Where a log set aside goes: "<base>.log" (its index file "<base>.log-index"), a name
    // SQLite never reads as a log.
    static QString setAsideLogPath(const QString& base);
    // A name for a file made at `at`: "<stem>YYYY-MM-DD-HHmm", with "-2", "-3"… added while
    // `taken` says the name is in use.
    static QString datedName(const QString& stem, const QDateTime& at,
                             const std::function<bool(const QString&)>& taken);

    // `storePath` as resolvedPath gives it.
    explicit StoreFileGuard(const QString& storePath, QObject* parent = nullptr);
    ~StoreFileGuard() override;
    StoreFileGuard(const StoreFileGuard&) = delete;
    StoreFileGuard& operator=(const StoreFileGuard&) = delete;

    const QString& storePath() const { return m_storePath; }
    QString logPath() const { return m_storePath + QStringLiteral("-wal"); }

    // At a start, before anything reads the log: when the note names the log beside the
    // store and the file it was written for is no longer there, sets the log aside
    // ("<store>.set-aside-YYYY-MM-DD-HHmm.log", the time given). Returns what the owner is
    // told (also of a log set aside by a run that ended before it quit in order), or an
    // empty text; the note stays. Throws a StoreError, with nothing changed, when the log
    // should be set aside and cannot be.
    QString setAsideLogOfAnotherFile(const QDateTime& at);

    // Every write of `db` (the store's own connection) to the file and its log from now on
    // goes through OwnWrite; the log only once SQLite has it open (its first read of the
    // file in write-ahead mode). Whether both the file and the log are guarded.
    bool guardConnection(sqlite3* db);

    // Notes the file at the path as the one opened and checked (none yet for a store about
    // to be made), with the log beside it, and begins to watch them.
    void start();
    // Once the store is open for writing: the log as the studio's own, in the note.
    void noteOpened();

    // How the file at the path differs from the one the studio's last write left.
    enum class Difference {
        none,
        // No file at the path, or another one (moved or renamed over it).
        otherFile,
        // The same file written by another program (a copy written over it in place, a
        // transaction or checkpoint of another program's), or, without the kernel's word,
        // with another size or modification time.
        contentChanged,
    };
    // A write by another program to the file or its log counts even when it leaves the
    // bytes, size and times as they were (a backup copied over it with its times kept), and
    // so does a new modification time the kernel told nothing of (a write through a memory
    // map). A new change time alone (a new link, other permissions or attributes) is taken
    // in as it is, and so is a new modification time set with nothing written (touch),
    // where the kernel told of the setting and its header is as the studio left it.
    Difference difference();
    // Whether the file's size and header are still as the studio's last write left them: a
    // write the kernel told may then have set its modification time alone (touch -m),
    // which cannot be told from a copy of the same bytes.
    bool sizeAndHeaderAsLeft() const;
    // Whether the file at the path is not the one the guard started with, or another
    // program wrote to it or its log since (a look, as difference() takes one).
    bool changedByAnother();
    // Whether the file at the path is still the file opened and checked, and nothing but
    // the studio wrote to it since.
    bool onlyOwnWrites() const;
    // Whether another program wrote to the log (a transaction of its own: SQLite writes
    // the log first).
    bool logWrittenByAnother() const { return m_outsideLogWrite; }
    // Whether another file, or another program's write to the file or its log, was found.
    bool outsideChangeFound() const { return m_foreign || m_outsideFileWrite || m_outsideLogWrite; }
    // Whether the log at the path is the one the studio writes, with the header it left,
    // and nothing else wrote to it since: the studio's own to set aside.
    bool logIsOwn();
    // Whether the log at the path is the one that was beside the file when the guard
    // started, and nothing wrote to it since.
    bool logIsTheOneAtStart();

    // From now on every write of the store's connection to the file or its log is refused.
    void stopWriting();
    bool writesStopped() const { return m_writesStopped; }

    // A base for setAsideLog at a start: "<store>.set-aside-YYYY-MM-DD-HHmm" (the time
    // given), not taken yet.
    QString setAsideBase(const QDateTime& at) const;
    // Moves the log and its index file to setAsideLogPath(base) and notes where in the note
    // (so a start after a crash in what follows can tell the owner); a log of its header
    // alone holds no save and is removed as SQLite would. Returns where the log went, or an
    // empty text when there was none or it could not be moved (the reason in `failure`).
    QString setAsideLog(const QString& base, QString* failure = nullptr);
    // Notes in the note that what the store held is kept in `keptPath`.
    void noteKeptCopy(const QString& keptPath);

    // Whether every write of another program to the file and its log is told: a kernel
    // watch on both and the folder, on a file system whose every write this kernel makes,
    // and no report lost since.
    bool isWatching() const;
    // What the owner is told once the window shows when part of this cannot be had; empty
    // otherwise.
    QString protectionNotice() const;

    // At an orderly close, once the store's connection has closed and its log has gone:
    // the close is noted for the next start (LastCloseRecord) when `sound` and nothing but
    // the studio changed the file since its last own write (its change time as that write
    // left it); otherwise the note is taken away, and the next start checks it whole.
    void recordClose(bool sound);
    // The store has closed in order: the note goes.
    void closed();

    // The bracket every write of the store's connection to its file or its log goes
    // through (made by the guard's file layer, never by hand): it looks at what the kernel
    // told right before the write, and takes the write's own report away right after.
    class OwnWrite {
    public:
        enum class Target { file, log };
        OwnWrite(StoreFileGuard& guard, Target target);
        ~OwnWrite();
        OwnWrite(const OwnWrite&) = delete;
        OwnWrite& operator=(const OwnWrite&) = delete;
        // False when the write must not happen: another program wrote first.
        bool allowed() const { return m_allowed; }
        // What was written, so the header the studio left is known without reading it.
        void wrote(const void* data, int amount, qint64 offset);

    private:
        StoreFileGuard& m_guard;
        Target m_target;
        bool m_allowed = true;
    };

    // For the fault-injection tests: the system gives no kernel watch.
    struct TestHooks {
        bool noKernelWatch = false;
    };
    static void setTestHooks(TestHooks hooks);

signals:
    // The kernel told of another program's write to the file or its log, or of a name of
    // theirs moved or removed in the folder: the store looks at once (from the event loop).
    void outsideChangeSeen();

private:
    struct State {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        static State of(const struct stat& file);
        bool operator==(const State& other) const;
    };
    struct LogState {
        Identity identity;
        QByteArray header;
    };
    class KernelWatch;
    // What the kernel told since it was last asked.
    struct Told {
        bool fileWritten = false;
        bool fileAttributes = false; // its times, permissions, links or attributes set
        bool logWritten = false;
        bool namesMoved = false; // the store's or its log's name moved in or out of the folder
    };

    std::optional<State> current() const;
    std::optional<LogState> currentLog() const;
    // Reads what the kernel told; writes to the file or log are another program's.
    Told readKernelEvents();
    void writeNote();
    void takeOwnWrite(OwnWrite::Target target);

    QString m_storePath;
    std::unique_ptr<KernelWatch> m_watch;
    // How the file layer finds this guard, shared with the files it has open.
    std::shared_ptr<StoreFileLayerTarget> m_layerTarget;
    std::optional<State> m_expected;      // as the studio's last write left it (times taken in)
    std::optional<State> m_afterOwnWrite; // exactly as the studio's last write left it
    std::optional<Identity> m_fileIdentity;
    QByteArray m_expectedHeader;
    std::optional<LogState> m_ownLog;
    std::optional<Identity> m_logAtStart;
    bool m_outsideFileWrite = false;
    bool m_outsideLogWrite = false;
    bool m_attributesTold = false; // the file's times, permissions, links or attributes set since the last look
    bool m_changedUnseen = false;  // its change time moved with nothing told: the close does not vouch
    bool m_foreign = false; // another file, or another program's write, was found
    bool m_writesStopped = false;
    bool m_fileSystemReportsEveryWrite = false;
    QString m_noteFailure;  // why the note could not be written or read
    QString m_setAsideLog;  // where the log went while the store was open
    QString m_keptCopy;     // where what the store held went
};
