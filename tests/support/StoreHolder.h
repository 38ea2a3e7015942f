#pragma once

// A second program that has a store open, for tests that need one in another process:
// the test binary started again with "--hold-store <path> [<moment>]" opens the store
// (at that moment of the system's clock, in nanoseconds, when one is given, so that two
// of them start together), saves one customer named "Saved before the end", says
// "ready" on its output and waits to be killed. A start that is refused says why on its
// error output and ends with status 4.

#include <QProcess>
#include <QString>

// Run from the test main when its arguments ask for it; returns the exit status.
int holdStoreUntilKilled(const QString& path, qint64 startAtNanoseconds = 0);

// The system clock's time in nanoseconds, as "--hold-store" takes its moment.
qint64 realTimeNanoseconds();

// Starts the holder on `path` and waits until it has the store open and its customer
// saved; false (with the holder's output in `failure`) when it did not get there.
bool startStoreHolder(QProcess& holder, const QString& path, QString* failure = nullptr);
