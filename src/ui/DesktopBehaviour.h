#pragma once

// Behaviour every screen keeps, set once for the whole application rather than
// widget by widget:
// - the mouse wheel changes a picker, spin box or slider only while it has the
//   keyboard focus; over one without focus the wheel scrolls the page around it, so
//   scrolling a long form never changes a stored value on the way;
// - the wheel no longer gives those controls the focus.

class QAbstractScrollArea;
class QApplication;
class QWidget;

// Installs the behaviour on the application; a second call changes nothing.
void installDesktopBehaviour(QApplication& application);

// Whether `widget` is one of the controls whose value the wheel changes.
bool isWheelValueControl(const QWidget* widget);

// The scroll area a wheel turned over `widget` scrolls instead: the nearest one
// around it; none when the widget is not inside one.
QAbstractScrollArea* enclosingScrollArea(const QWidget* widget);
