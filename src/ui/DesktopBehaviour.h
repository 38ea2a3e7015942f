#pragma once

// Behaviour every screen keeps, set once for the whole application rather than
// widget by widget:
// - the mouse wheel changes a picker, spin box, date field or slider only once the
//   owner has chosen it (clicked into it, or reached it with Tab) and while it keeps
//   the keyboard focus; over any other the wheel scrolls the page around it, so
//   scrolling a long form never changes a stored value on the way, also not one that
//   a sheet focused on its own when it opened;
// - the wheel no longer gives those controls the focus;
// - labels line up with the paragraph direction of the interface, not of their text:
//   a right-to-left name in a left-to-right window starts at the left like the lines
//   around it;
// - a control that draws no focus of its own (lists, scrollable panes, the filled
//   prominent button) shows a ring around it while it has the keyboard focus;
// - a framed box (a text box, a list, a table) shows all four edges of its frame also
//   on a desktop scaled by a fraction (1.25x), where the style's own line can fall
//   just outside the box.

class QAbstractScrollArea;
class QApplication;
class QLabel;
class QWidget;

// The property that asks for the focus ring on a control the style would otherwise
// leave without a focus indicator (a style-sheet filled button).
inline constexpr const char* focusRingProperty = "studioFocusRing";

// Installs the behaviour on the application; a second call changes nothing.
void installDesktopBehaviour(QApplication& application);

// Whether `widget` is one of the controls whose value the wheel changes.
bool isWheelValueControl(const QWidget* widget);

// Whether the wheel may change `control` now: it has the focus, and the owner gave it
// that focus (a click, Tab or a shortcut), not the program.
bool wheelMayChange(const QWidget* control);

// The scroll area a wheel turned over `widget` scrolls instead: the nearest one
// around it; none when the widget is not inside one.
QAbstractScrollArea* enclosingScrollArea(const QWidget* widget);

// Whether `widget` gets the ring while it has the focus.
bool needsFocusRing(const QWidget* widget);

// Turns a label's leading or trailing alignment into the interface's own side, so the
// direction of the text inside cannot flip it. Centred and justified labels keep theirs.
void alignToInterface(QLabel* label);

// Puts the Tab stops of `part`, a part of a window made after the rest of it (which
// leaves its stops last in the window's Tab order), right after `after`, in the order
// the part made them: as if it had been made in its place.
void placeInTabOrderAfter(QWidget* after, QWidget* part);
