#pragma once

// A write-ahead log damaged in its header or in its middle. SQLite reads a log up to its
// first frame that fails its checksum and takes what came after as never written: that
// is right for the end a crash tore off the last transaction, and silently drops every
// save after a frame damaged later. A log whose header fails its checks it ignores
// whole. The cases can be told apart. The store commits with full syncs, so a
// transaction begins only once the one before is on the disk: a crash can tear the last
// transaction alone, and nothing written after it can be in the log. A frame that fails
// its checksum but is followed, in the same log (the same salts), by a committed
// transaction's frame and a frame written after that commit, can only be damage: the
// transactions after it were saved and acknowledged.
//
// Every frame stores the running checksum up to itself, so a frame after a damaged one
// is still checked against the frame before it, or against the sum the damaged frame's
// own content gives when the damage is in its stored sum; frames left over from an
// earlier log (other salts), or from a transaction that was rolled back (which never
// commits, and whose frames no later frame was chained to), are not taken for saves.
//
// A damaged header hides the log's layout and salts: the frames tell them again, by the
// first frame chained to the header's sum or by any two frames in a row that chain, for
// each page size and byte order. With full syncs SQLite writes the header, and waits for
// it to reach the disk, before the first frame after it, so a damaged header is damage,
// never a crash's tear. The log's committed transactions are lost only where the store file does
// not hold them already: a log whose every committed page a checkpoint has copied into
// the file loses nothing when SQLite ignores it. What cannot be read in such a log (its
// frames before the first that can be placed, a damaged frame inside a committed
// transaction) counts as lost unless the file holds it; a log no frame of which can be
// placed is lost whole, unless nothing past its header was ever written (all zero).

#include <QString>

class InspectionStop;

// The size of a write-ahead log's header: a log of this size or less holds no frame.
constexpr qint64 logHeaderBytes = 32;

// Describes the damage of the log at `logPath` for the owner ("…"), or returns an empty
// text when the log is sound or merely ends in a torn last transaction (or there is no
// log). Reads the log a run at a time, so a log of any size is checked in about a
// megabyte (where its header is damaged, a few bytes more for each of its blocks), and
// the store file beside it (the log's path without "-wal") a page at a time when the
// log's header is damaged. `stop`, when given, ends the reading early (empty result).
QString writeAheadLogDamage(const QString& logPath, const InspectionStop* stop = nullptr);
