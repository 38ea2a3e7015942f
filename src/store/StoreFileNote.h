#pragma once

// The note beside an open store ("<store>.log-owner"): which store file its write-ahead
// log was written for, how the studio's last own write left that file, and what a start
// after a crash must still do or tell. Written whole under another name, made durable,
// then put in place, so that it is found whole or not at all, also after a power cut.
//
// - The store file and its log by what a new file cannot share (disk, file number and
//   birth time): a start that finds the log beside another file sets it aside.
// - The log by what it is: its header's checkpoint sequence and salts, which SQLite draws
//   anew each time it begins the log again. A log in the noted file under a header the
//   note does not name (another log copied over it, a backup's) is not the noted log.
// - The file as the studio's last own write left it (size, times, header, and a digest of
//   its whole content): with the log in use the file changes only when the studio writes
//   its log into it, so a start after a crash that finds it written since (and no such
//   write under way) knows that another program wrote it, and does not apply the log to
//   it. Where only what no write explains differs (its change time, or a modification
//   time older than noted), the content digest decides.
// - What became of the work when another program's hand was found: where the log went,
//   the kept copy (and one being written, or named and not read back yet), and the report,
//   until the owner has read it.

#include "store/StoreFileStatus.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>

namespace StoreFileNote {

using FileIdentity = StoreFileIdentity;

// The store file as a write left it.
struct FileState {
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    QByteArray headerDigest; // of its first 100 bytes
    // Of its whole content (StoreFileContent::wholeDigest, in hexadecimal); empty when the
    // studio did not know every page yet.
    QByteArray contentDigest;
};

struct Note {
    std::optional<FileIdentity> store;
    std::optional<FileIdentity> log;
    // The headers (logMark) the log is named by: the one in place, and while the studio is
    // about to begin the log anew, the one it is about to write. None in a note written
    // before headers were noted: the log is then known by its identity alone.
    std::optional<QByteArrayList> logHeaders;
    std::optional<FileState> storeAsLeft;
    bool writingStore = false; // the studio was writing its log into the file
    QString setAsideLog;
    QString keeping;           // a kept copy being written (as "<kept>.part")
    bool keepWhole = false;    // that copy held a complete store before it took its name
    bool keepHoldsChanges = false; // that copy held what the session changed, not yet the rest
    QString keptCopy;
    bool keptNotReadBack = false; // that copy has its name, but was not read back yet
    QString report;            // what another program's hand made the studio tell the owner, not read yet
    QString notice;            // what a start told the owner, as it was shown, not read yet
};

struct ReadResult {
    enum class Kind { none, unreadable, read } kind = Kind::none;
    QString failure;
    Note note;
};

QString pathFor(const QString& storePath);
// Where the next note is written before it takes its name: its room.
QString nextPathFor(const QString& storePath);

ReadResult read(const QString& storePath);

// The note's room on the disk, for a store open for writing: the next note is written into
// blocks the disk has already given it ("<store>.log-owner.next", made as each note takes
// its name, when the one it replaces has given its own blocks back), so that a full disk
// still takes the note that says the studio writes its log into the file, and the one that
// then says how the file was left.
enum class Room { none, keep };

// Puts the note in place whole and durable; the reason when it could not be (and, in
// `noRoom`, whether that was a full disk). A note that could not be written leaves the one
// in place as it was.
std::optional<QString> write(const QString& storePath, const Note& note, Room room = Room::none,
                             bool* noRoom = nullptr);

// Takes the note away, with its room; false when the note is still there.
bool remove(const QString& storePath);
// Gives the room of the next note back to the disk (the store closes).
void giveUpRoom(const QString& storePath);

// Makes what was made, moved or removed in the folder of `path` durable.
void syncFolderOf(const QString& path);

QByteArray headerDigest(const QByteArray& header);
// What tells one log from another: the checkpoint sequence, salt-1 and salt-2 of its
// 32-byte header, in hexadecimal; empty for fewer bytes than a header.
QByteArray logMark(const QByteArray& logHeader);
// Whether `headers` (a note's logHeaders) name the log whose first bytes are `logHeader`;
// a note that names no headers (written before they were noted) names any.
bool namesLogHeader(const std::optional<QByteArrayList>& headers, const QByteArray& logHeader);
QByteArray contentDigestText(std::uint64_t digest);

} // namespace StoreFileNote
