#pragma once

// What the studio knows of a store file between two starts, so that a normal start
// need not read the whole file to trust it.
//
// A store that passed its checks when it was opened, and that only this program wrote
// to while it had it open, is as sound when it closes in order. At that close the file
// is described in "<store>.last-close": the disk and file number it has there, its
// size, the times it was last written and last changed, and a digest of its header.
// At the next start a file that still answers to that description is the file the
// studio closed, and its full check is skipped. So is one where only what no write
// explains moved (its change time, or a modification time set back) and whose bytes
// are, read once, those the record's digest of the whole file names. Anything else is
// checked in full: no record (a first start, a store copied in), a crash (a write-ahead
// log still holding changes, or a file written after the record), a file restored,
// copied over or changed by another program.
//
// The description cannot be carried over to another file: a copy (with its record, or
// kept times) is a new file number or at least a new change time, which the system
// sets on every write and no program can set back; and the record is written only
// after the store's connection has closed and its log has gone, so it describes the
// file as it stays. That holds only on file systems that keep change times to a
// fraction of a second and set them themselves (see keepsExactChangeTimes); on any
// other the file is checked in full at every start.
//
// While the studio has the store open, StoreFileGuard follows the file: a file moved or
// copied over it, or written by another program, in that time is never described.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace LastCloseRecord {

QString filePath(const QString& storePath);

// Whether the file system that holds `storePath` keeps change times to a fraction of a
// second and sets them on every change, out of any program's reach (StoreFileSystems).
bool keepsExactChangeTimes(const QString& storePath);

// Whether the store file at `storePath` is exactly as the record describes it, with no
// write-ahead log holding changes beside it, and the record can be trusted at all: a
// record whose times have no fraction of a second came from a file system that keeps
// whole seconds only.
bool matches(const QString& storePath);

// Whether the record vouches for the store file at `storePath` itself, whatever lies beside
// it: the file the studio closed in order, not written since (as matches() judges it, the
// log left out). An orderly close leaves no log holding saves, so a log that holds saves
// beside such a file was not written for it by the studio.
bool vouchesForFile(const QString& storePath);

// Takes the record away: the next start checks the file in full.
void remove(const QString& storePath);

// Describes the store file for the next start, when `asLeft` says the file as described
// (its status) is the one to vouch for; otherwise, or when the note cannot be written,
// takes the record away. Only after the store's connection has closed and its log has gone.
// With the digest of the file's whole content as the studio left it (StoreFileContent), a
// file found with the very same bytes is trusted though only its change time moved since
// (a chmod, a link, an attribute, a copy of the same bytes with its times kept): the
// start reads it once to compare rather than check it in full.
void record(const QString& storePath, const std::function<bool(const struct stat&)>& asLeft,
            std::optional<std::uint64_t> contentDigest = std::nullopt);

// For the fault-injection tests: the file system as a whole-second or foreign one.
struct TestHooks {
    bool wholeSecondTimes = false;       // times are read without their fractions
    std::optional<long> fileSystemType;  // statfs's type of the store's folder
};
void setTestHooks(TestHooks hooks);

} // namespace LastCloseRecord
