#pragma once

// What the studio knows of a store file between two starts, so that a normal start
// need not read the whole file to trust it.
//
// A store that passed its checks when it was opened, and that only this program wrote
// to while it had it open, is as sound when it closes in order. At that close the file
// is described in "<store>.last-close": the disk and file number it has there, its
// size, the times it was last written and last changed, and a digest of its header.
// At the next start a file that still answers to that description is the file the
// studio closed, and its full check is skipped. Anything else is checked in full: no
// record (a first start, a store copied in), a crash (a write-ahead log still holding
// changes, or a file written after the record), a file restored, copied over or
// changed by another program.
//
// The description cannot be carried over to another file: a copy (with its record, or
// kept times) is a new file number or at least a new change time, which the system
// sets on every write and no program can set back; and the record is written only
// after the store's connection has closed and its log has gone, so it describes the
// file as it stays. That holds only on file systems that keep change times to a
// fraction of a second and set them themselves (see keepsExactChangeTimes); on any
// other the file is checked in full at every start.
//
// While the studio has the store open, OwnWrites follows the file: a file moved or
// copied over it, or written by another program, in that time is never described.

#include "store/FileWriteWatch.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <optional>

namespace LastCloseRecord {

QString filePath(const QString& storePath);

// Whether the file system that holds `storePath` keeps change times to a fraction of a
// second and sets them on every change, out of any program's reach: ext4, Btrfs, XFS,
// F2FS, ZFS, bcachefs, tmpfs and overlay. Not FAT, exFAT, NTFS, network or FUSE mounts.
bool keepsExactChangeTimes(const QString& storePath);

// Whether the store file at `storePath` is exactly as the record describes it, with no
// write-ahead log holding changes beside it, and the record can be trusted at all: a
// record whose times have no fraction of a second came from a file system that keeps
// whole seconds only.
bool matches(const QString& storePath);

// Takes the record away: the next start checks the file in full.
void remove(const QString& storePath);

// The store file as the studio's own writes leave it, from its opening to its close.
// In write-ahead mode the studio writes the file itself only when it opens it and at
// its checkpoints (saves go to the log), so between those the file must stay exactly
// as the last of them left it.
class OwnWrites {
public:
    // How the file at the path differs from the one the studio's last write left.
    enum class Difference {
        none,
        // No file at the path, or another one (moved or renamed over it).
        otherFile,
        // The same file with other contents: its size or modification time moved (a
        // copy written over it, or another program's checkpoint).
        contentChanged,
    };

    // Notes the file at `storePath` as the one opened and checked (none yet for a store
    // about to be made).
    void start(const QString& storePath);
    // Compares the file at the path with the studio's last write. A write by another
    // program to the file or to its log is a change of contents even when it leaves the
    // bytes, size and times as they were (a backup copied over it with its times kept):
    // the kernel tells each write (FileWriteWatch). A change of its change time alone (a
    // new link to it, other permissions or attributes) is taken in as it is, and so is a
    // new modification time with nothing written (touch), where the kernel vouches that
    // nothing wrote to it and its header is as the studio left it. Where it cannot vouch
    // (no watch), a new modification time is a change of contents.
    Difference difference();
    // Before the studio writes to the file: it must be as the studio's last write left it.
    void beforeWrite();
    // After the studio wrote to the file (or tried to): notes how it is now.
    void afterWrite();
    // Whether the file at the path is still the file opened and checked, and nothing but
    // the studio wrote to it since.
    bool onlyOwnWrites() const { return !m_foreign && m_expected.has_value(); }

    // After the studio wrote to the store's write-ahead log (or tried to): notes the log as
    // the studio left it (which file it is, and its header, which SQLite writes anew
    // whenever it starts the log over), and takes its writes as the studio's own.
    void noteOwnLog();
    // Whether the log (and so its index file) at the path is the one the studio wrote
    // last, with the header it left, and nothing else wrote to it since: the studio's own
    // to set aside when the store file it belongs to is no longer at the path.
    bool logIsOwn();

    // The file numbers of the store file as opened and of its log, for the note of which
    // file the log belongs to (LogOwnership); none before both exist.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::optional<Identity> fileIdentity() const;
    std::optional<Identity> logIdentity() const;

    // At an orderly close, once the store's connection has closed and its log has gone:
    // describes the file for the next start when `sound` (it passed its checks, was read
    // without fault and no other connection wrote to it) and only the studio wrote to it;
    // otherwise takes the record away.
    void recordClose(bool sound);

private:
    struct State {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const State& other) const;
    };
    struct LogState {
        dev_t device = 0;
        ino_t inode = 0;
        QByteArray header;
    };
    std::optional<State> current() const;
    std::optional<LogState> currentLog() const;
    // Looks at what the kernel told of writes since the last look: another program's.
    void noteOutsideWrites();

    QString m_storePath;
    std::optional<State> m_expected;
    QByteArray m_expectedHeader; // the file's header as the studio's last write left it
    std::optional<LogState> m_ownLog;
    bool m_foreign = false;
    FileWriteWatch m_watch; // the file in one slot, its log in the other
    bool m_outsideFileWrite = false; // another program wrote to the file
    bool m_outsideLogWrite = false;  // another program wrote to the log
};

// For the fault-injection tests: the file system as a whole-second or foreign one.
struct TestHooks {
    bool wholeSecondTimes = false;       // times are read without their fractions
    std::optional<long> fileSystemType;  // statfs's type of the store's folder
};
void setTestHooks(TestHooks hooks);

} // namespace LastCloseRecord
