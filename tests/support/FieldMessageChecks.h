#pragma once

// Where a field's message stands: right under the field's frame, inside the window,
// and over no other control, since the message takes room of its own.

#include "ui/StudioStyle.h"
#include "ui/components/FieldMessage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

// The part of a widget its window shows: its rectangle in the window, cut to every
// widget around it (a scroll area's viewport, say).
inline QRect shownRectInWindow(const QWidget* widget)
{
    const QWidget* window = widget->window();
    QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* around = widget->parentWidget(); around && around != window; around = around->parentWidget())
        rect &= QRect(around->mapTo(window, QPoint(0, 0)), around->size());
    return rect & window->rect();
}

// The field as the owner sees it: its frame, without the room its message takes when
// the field is its own row.
inline QRect fieldFrameInWindow(const QWidget* field)
{
    const QRect frame = field->contentsRect();
    return QRect(field->mapTo(field->window(), frame.topLeft()), frame.size());
}

inline bool isControl(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSlider*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget);
}

// Lets the layouts make room, as the event loop does: each layout that grows asks the
// one around it in an event of its own, one level a turn.
inline void settleLayouts()
{
    for (int level = 0; level < 12; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The field shows its message right under its frame, and the message covers no other
// control of the window, once the layouts have made room for it.
inline void expectMessageUnderField(QWidget* field, const std::string& name)
{
    SCOPED_TRACE(name);
    settleLayouts();
    const QLabel* label = FieldMessage::label(field);
    ASSERT_NE(label, nullptr) << "no message for a refused text";
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), FieldMessage::text(field));
    EXPECT_FALSE(label->text().isEmpty());
    // In red, also where the message stands inside the field itself (a field alone in
    // its row), whose text colour is not the window's.
    EXPECT_EQ(label->palette().color(label->foregroundRole()), studioColor(StudioColor::red, field->palette()))
        << "the message is not in red";
    const QRect frame = fieldFrameInWindow(field);
    const QRect message(label->mapTo(label->window(), QPoint(0, 0)), label->size());
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
            + std::to_string(r.height());
    };
    EXPECT_FALSE(message.intersects(frame)) << "the message leaves the text in view: field " << text(frame)
                                            << ", message " << text(message);
    EXPECT_GE(message.top(), frame.bottom());
    EXPECT_LE(message.top(), frame.bottom() + 4) << "field " << text(frame) << ", message " << text(message);
    EXPECT_GE(message.left(), frame.left() - 1);
    EXPECT_TRUE(label->window()->rect().contains(message)) << "inside the window";

    const QRect shown = shownRectInWindow(label);
    for (const QWidget* other : label->window()->findChildren<QWidget*>()) {
        if (other == label || other == field || !other->isVisible() || !isControl(other) || other->isAncestorOf(label)
            || field->isAncestorOf(other))
            continue;
        const QRect overlap = shown & shownRectInWindow(other);
        EXPECT_TRUE(overlap.isEmpty()) << "the message covers " << other->metaObject()->className() << " \""
                                       << other->objectName().toStdString() << "\" "
                                       << other->accessibleName().toStdString();
    }
}
