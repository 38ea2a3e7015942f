#pragma once

// A second program that has a store open, for tests that need one in another process:
// the test binary started again with "--hold-store <path>" opens the store, saves one
// customer named "Saved before the end", says "ready" on its output and waits to be
// killed.

#include <QProcess>
#include <QString>

// Run from the test main when its arguments ask for it; returns the exit status.
int holdStoreUntilKilled(const QString& path);

// Starts the holder on `path` and waits until it has the store open and its customer
// saved; false (with the holder's output in `failure`) when it did not get there.
bool startStoreHolder(QProcess& holder, const QString& path, QString* failure = nullptr);
