#pragma once

// Input as the window system delivers it, for tests of application-wide behaviour.

#include <QApplication>
#include <QKeyEvent>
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

// Types each character of `text` into the widget as key presses, as a keyboard layout
// that has the character on a key delivers it: "€" and "£" included, which QTest's own
// typing (ASCII only) cannot send.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Types `text` into the field after what it holds, each key as the owner types it; the
// field keeps the focus.
inline void typeAfterText(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->end(false);
    typeText(field, text);
}

// Pastes `text` over what the field holds, in one edit, as the owner does with the
// clipboard; the field keeps the focus.
inline void pasteOver(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    field->insert(text);
}

// Types `text` into the field as the owner does, over what it held: the field takes the
// focus, its text is selected and erased, then each key is typed; the field keeps the focus.
inline void retypeField(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    typeText(field, text);
}

// Replaces what the field holds by `text`, typed key by key as the owner does after
// selecting it all; the field takes the focus.
inline void retype(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}
