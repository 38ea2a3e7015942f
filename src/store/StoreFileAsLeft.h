#pragma once

// The one rule that says whether a store file (or its write-ahead log) is as the studio's
// own writes left it. Asked while the store is open, by the guard's one decision
// (StoreFileGuard::decide: the kernel's reports, a look at the name, the bytes compared
// with the digests of what the studio wrote), and at a start, of the file as the studio's
// last own write left it: after a crash as the guard's note describes it, after an
// orderly close as LastCloseRecord does (judgeAtStart).
//
// In this order:
// - A write the kernel told outside the studio's own writes is another program's, whatever
//   it left (a backup of the very bytes, copied in, leaves nothing else to tell it by).
// - No file at the name, or another one (moved or copied over it), is not the file.
// - Another size or another header than the studio's last write left: written.
// - A new modification time: while the store is open, one that no told setting of the
//   times explains is a write (through a memory map, or where the kernel tells nothing);
//   at a start, one later than left is a write, and one older is what a power cut or a
//   copy with its times kept leaves. A change time moved alone (permissions, a link, an
//   attribute, an access time), a told setting of times, a writer's close (a program that
//   only read may open the file for writing) and lost reports only say that something may
//   have been written: the bytes decide.
// - The bytes, where they were compared: where every page the studio knows is as it left
//   it, the file is as left; another byte is another program's; where pages are not known,
//   nothing is found, and nothing is vouched for either.
//
// What the asker does not know (no identity yet, no times in the check right after a
// write, no bytes yet) is not looked at; where only the bytes can decide and none were
// given, the verdict says so, and the asker compares them when it can.

#include "store/StoreFileContent.h"
#include "store/StoreFileNote.h"
#include "store/StoreFileStatus.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace StoreFileAsLeft {

// What the studio's own writes left, as far as the asker knows it.
struct Left {
    std::optional<StoreFileIdentity> identity{};
    // The size: `size` exactly, or anywhere from it up to `sizeUpTo` (a write that failed
    // after making any part of itself, or a size hint).
    std::optional<off_t> size{};
    std::optional<off_t> sizeUpTo{};
    // Its first bytes, or a digest of them, in the form `Now::header` holds.
    std::optional<QByteArray> header{};
    std::optional<timespec> modified{};
    std::optional<timespec> changed{};
};

// The file at the name, as a look found it.
struct Now {
    StoreFileIdentity identity{};
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    QByteArray header{};
};

// What the kernel told since the studio's last own write; nothing at a start.
struct Told {
    bool written = false;   // a write outside the studio's own
    bool timesSet = false;  // its times, permissions, links or attributes set
    bool toCompare = false; // a writer's close, or reports lost
};

enum class When { open, atStart };

struct Evidence {
    When when = When::open;
    Told told{};
    // The asker looked at the name: `now` is what it found there (none: no file).
    bool looked = false;
    std::optional<Now> now{};
    Left left{};
    // The file's bytes compared with the digests of what the studio's writes left.
    std::optional<StoreFileContent::Comparison> bytes{};
};

enum class Verdict {
    asLeft,
    gone,        // no file at the name
    otherFile,   // another file at the name
    written,     // written by another program
    bytesDecide, // only the bytes can tell, and none were given
    unknown,     // the bytes could not all be compared: nothing found, nothing vouched for
};

Verdict judge(const Evidence& evidence);

// The file a status describes, with the header given.
Now nowOf(const StoreFileStatus& status, const QByteArray& header = QByteArray());

// The regular file at `path` as it is now (a link is not followed): its identity, size,
// times and header (as much of its first 100 bytes as it has); none for no such file.
// Only for a file the store's connection holds no lock on (see headerOf).
std::optional<Now> lookAt(const QString& path);

// What a look found, as what a later look is judged against: the same file with the same
// size, header and times (a copy still being written moves at least one of them).
Left asFound(const Now& look);

// Whether `identity` is the very file `left` names. The rule's own test of a file's
// identity (what a new file cannot share), for an asker that knows a file by that alone:
// the log the note names, the log beside the file at a start, the file a write went into.
bool sameFile(const StoreFileIdentity& identity, const StoreFileIdentity& left);

// Whether the log at its name is the one the studio left: that very file, under the header
// the studio left it with (a log copied over it in place keeps its identity, so the header
// decides too). A log's size and times move with every write of SQLite's, its own
// included: they decide nothing here.
bool logAsLeft(const StoreFileIdentity& identity, const QByteArray& header, const StoreFileIdentity& leftIdentity,
               const QByteArray& leftHeader);

// At a start: the store file at `path` against the file the studio's last own write left,
// as a note or a close record describes it (`identity`, and `left` where the description
// has more than the identity). The file is read whole only where nothing else decides,
// and only where `left` has the digest of its bytes; without that digest, where only the
// bytes could tell, the verdict is unknown.
struct AtStart {
    Verdict verdict = Verdict::asLeft;
    // Unknown where the file has the size, header and modification time left: its change
    // time alone moved.
    bool changeTimeAlone = false;
};
AtStart judgeAtStart(const QString& path, const StoreFileIdentity& identity,
                     const std::optional<StoreFileNote::FileState>& left);

} // namespace StoreFileAsLeft
