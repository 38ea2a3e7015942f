#pragma once

// The studio as a program of its own, for tests of how it ends: the test binary started
// again with "--run-studio <home>" goes through the studio's own start-up and event loop
// (offscreen, with dialogs that answer Cancel), adds a customer named "Typed just before
// the end" once its first window is open, without saving it, says "ready" on its output
// and runs until it is asked to end. Its store and settings are in that home folder.
// With the option "--print-formats" it first prints, a "name: text" line each, the
// locales it gave Qt and ICU, how it writes 1249.99 as money, 65.3 as a percentage,
// 1234.5 as a number and January 8, 2027 in the abbreviated and the short date style,
// and the due date of each order in its store as the orders table shows it
// ("due QDV-20280222-001: Jan 8, 2027").

#include <QProcess>
#include <QString>
#include <QStringList>

// Run from the test main when its arguments ask for it; returns the exit status.
int runStudioUntilAskedToEnd(int argc, char** argv);

// Starts the studio with its data and settings under `home`, and waits
// until its first window is open; false (with its output in `failure`) when it did not
// get there. With the option "--signal-while-closing" the studio sends itself SIGTERM
// as it closes, once its event loop has ended (at the close's last checkpoint); with
// "--signal-after-closing" it sends itself SIGINT once its close has ended; with
// "--say-when-a-message-shows" it says "message shown" on its output once a modal message
// is up.
bool startStudioProcess(QProcess& studio, const QString& home, QString* failure = nullptr,
                        const QStringList& options = {});
