#pragma once

// Behaviour every screen keeps, set once for the whole application rather than
// widget by widget:
// - the mouse wheel changes a picker, spin box or slider only while it has the
//   keyboard focus; over one without focus the wheel scrolls the page around it, so
//   scrolling a long form never changes a stored value on the way;
// - the wheel no longer gives those controls the focus;
// - a control that draws no focus of its own (lists, scrollable panes, the filled
//   prominent button) shows a ring around it while it has the keyboard focus.

class QAbstractScrollArea;
class QApplication;
class QWidget;

// The property that asks for the focus ring on a control the style would otherwise
// leave without a focus indicator (a style-sheet filled button).
inline constexpr const char* focusRingProperty = "studioFocusRing";

// Installs the behaviour on the application; a second call changes nothing.
void installDesktopBehaviour(QApplication& application);

// Whether `widget` is one of the controls whose value the wheel changes.
bool isWheelValueControl(const QWidget* widget);

// The scroll area a wheel turned over `widget` scrolls instead: the nearest one
// around it; none when the widget is not inside one.
QAbstractScrollArea* enclosingScrollArea(const QWidget* widget);

// Whether `widget` gets the ring while it has the focus.
bool needsFocusRing(const QWidget* widget);
