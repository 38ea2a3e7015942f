#pragma once

// The editor sheets open in every window, for whatever would close them with the owner's
// typing in them: a quit, a window's close, the end of the desktop session. Before any of
// these begins, the owner is asked once about every sheet that holds changes not saved,
// each named with what it holds ("Order QDV-20261218-001: Shipping tracking number"), and
// chooses to save them all (each through its own Save), to go on without them, or to
// stay as everything was. An end that cannot wait for an answer (a signal, a session
// ending without letting programs ask) closes the windows without asking, as it always did.

#include "platform/PlatformServices.h"

#include <QList>
#include <QString>

class EditorSheet;
class QCoreApplication;
class QWidget;

namespace UnsavedSheets {

// Every editor sheet joins as it is made; it leaves as it goes.
void join(EditorSheet* sheet);

// The sheets open now that hold changes not saved, in the order they were opened: in
// every window, or only in `window` when one is given.
QList<EditorSheet*> holdingChanges(const QWidget* window = nullptr);

// The lines of the question, a sheet a line: its name and the fields it holds unsaved.
QString listed(const QList<EditorSheet*>& sheets);

// What is about to end, in the question's words.
enum class End { quit, windowClose, session };

// Asks once about `sheets` (nothing to ask when none): whether the end may go on. Save
// saves each sheet through its own Save; where one stays open (a field refused, a choice
// between two windows' values waiting), the end stops and that sheet is brought forward,
// its field at fault focused. Discard goes on and leaves the sheets to the end; Cancel
// changes nothing.
bool mayEnd(ConfirmationDialogs& confirmations, QWidget* parent, End end, const QList<EditorSheet*>& sheets);

// While one lives, windows close without asking: the end was asked about already, or it
// cannot wait.
class EndingWithoutAsking {
public:
    EndingWithoutAsking();
    ~EndingWithoutAsking();
    EndingWithoutAsking(const EndingWithoutAsking&) = delete;
    EndingWithoutAsking& operator=(const EndingWithoutAsking&) = delete;
};
bool endingWithoutAsking();

// A quit sent to the program from outside (the desktop session's last word) closes every
// window without asking, as before: anything that could ask was asked when the session
// let programs do so.
void closeWithoutAskingOnQuitEvents(QCoreApplication& application);

} // namespace UnsavedSheets
