#pragma once

// Input as the window system delivers it, for tests of application-wide behaviour.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <optional>
#include <qtestspontaneevent.h>

// One or more notches of a mouse wheel over the middle of `widget` (negative: towards
// the owner, scrolling down), or over `at`, delivered as a spontaneous event so that
// Qt hands out wheel focus and propagates it exactly as with a real mouse.
inline void turnWheel(QWidget* widget, int notches, std::optional<QPointF> at = std::nullopt)
{
    const QPointF local = at.value_or(QRectF(widget->rect()).center());
    QWheelEvent wheel(local, widget->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(widget, &wheel);
}

// Shows the window and waits until it is the active one, so focus can be given.
inline bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Types `text` into the field as the owner does, over what it held: the field takes the
// focus, its text is selected and erased, then each key is typed; the field keeps the focus.
inline void retypeField(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}
