#pragma once

// A second program that has a store open, for tests that need one in another process:
// the test binary started again with "--hold-store <path> [<moment>]" opens the store
// (at that moment of the system's clock, in nanoseconds, when one is given, so that two
// of them start together), saves one customer named "Saved before the end", says
// "ready" on its output and waits to be killed. A start that is refused says why on its
// error output and ends with status 4.
//
// How it waits: hung (its event loop never runs, as a program that crashed a moment
// later), idle in its event loop (as the studio waiting for the owner), or saving one
// customer after another ("Saved 1", "Saved 2", …, each said once it is saved, with
// enough in them that the log is written into the file now and then). Or, where the store
// must be checked whole first, as the studio starts: hung while the check runs (it never
// hears that the check ended), saving nothing, with what the start told the owner read or
// not.

#include "store/StoreFileSystems.h"

#include <QProcess>
#include <QString>

#include <optional>

enum class HolderWaits { hung, idle, saving, checking, checkingNoticeRead };

// What the holder does besides waiting: end in order when the desktop asks (SIGTERM, as the
// studio does), or die (SIGKILL) at a chosen write of its own: the first write of its log
// into the store file, or of the copy it keeps after another program's hand, before any of
// that copy is committed, once the session's changes are (as the rest is written), or once
// all its records are; or as it opens that copy, under its name, to read it back; or as it
// begins its log anew after a checkpoint, once its note names the new header, before or
// right after that header is written.
enum class HolderEnds {
    whenKilled,
    inOrderOnSignal,
    inOwnCheckpoint,
    inKeepBeforeCommit,
    inKeepBetweenSaves,
    inKeepAfterCommit,
    inKeepReadBack,
    beforeNewLogHeader,
    afterNewLogHeader
};

// Run from the test main when its arguments ask for it; returns the exit status.
int holdStoreUntilKilled(const QString& path, qint64 startAtNanoseconds = 0, HolderWaits waits = HolderWaits::hung,
                         HolderEnds ends = HolderEnds::whenKilled);
// The arguments of the test main that ask for it ("--hold-store", "--hold-store-idle",
// "--hold-store-saving", "--hold-store-checking", "--hold-store-checking-read"); the exit
// status when they do.
std::optional<int> holdStoreWhenAsked(int argc, char** argv);

// The system clock's time in nanoseconds, as "--hold-store" takes its moment.
qint64 realTimeNanoseconds();

// Starts the holder on `path` and waits until it has the store open and its customer
// saved; false (with the holder's output in `failure`) when it did not get there.
bool startStoreHolder(QProcess& holder, const QString& path, QString* failure = nullptr,
                      HolderWaits waits = HolderWaits::hung, HolderEnds ends = HolderEnds::whenKilled);

// Another program that only reads the store, as SQLite's own backup does: the test binary
// started again with "--read-store <path> <milliseconds>" opens the store for reading and
// writing (as the sqlite3 shell does), begins a read, says "reading" on its output, holds
// that read for the time given, then ends it and closes, writing nothing of its own.
// Starts it and waits until its read has begun; false when it did not get there.
bool startStoreReader(QProcess& reader, const QString& path, int holdMs);

// A first start on `path` in a program of its own, killed (as by a power cut) right before
// the write that comes after `skip` more of its writes to a store file, a log or a journal;
// one that got through is killed once open. Whether it was killed inside its start.
bool firstStartKilledAt(const QString& path, int skip);

// The same, killed at a step of its new store's placement instead, on a file system that
// answers as `answers` says (without RENAME_NOREPLACE, without links, or with neither).
// Whether it was killed there.
bool firstStartKilledInPlacement(const QString& path, const StoreFileSystems::TestAnswers& answers,
                                 StoreFileSystems::PlacementStep step);
