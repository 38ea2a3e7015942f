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
// file as it stays.

#include <QString>

namespace LastCloseRecord {

QString filePath(const QString& storePath);

// Whether the store file at `storePath` is exactly as the record describes it, with no
// write-ahead log holding changes beside it.
bool matches(const QString& storePath);

// Describes the store file as it is now, after an orderly close; writes nothing while a
// write-ahead log still holds changes. Failing to write only costs the next start its
// full check.
void write(const QString& storePath);

// Takes the record away: the next start checks the file in full.
void remove(const QString& storePath);

} // namespace LastCloseRecord
