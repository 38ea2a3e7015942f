#pragma once

// Whether a screen is laid out as it stays in the frame it is first painted in: the
// place and size of every widget shown when the screen has just been shown, against
// the same after the event loop has run. A layout that settles only in later turns
// shows the owner a first frame that then jumps.

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

class FirstFrameCheck {
public:
    // Takes the places of `screen`'s widgets now.
    explicit FirstFrameCheck(QWidget& screen)
        : m_screen(&screen)
    {
        for (QWidget* widget : screen.findChildren<QWidget*>()) {
            if (widget->isVisible())
                m_places.append({widget, place(widget)});
        }
    }

    // Runs the event loop and names the widgets that moved or changed size meanwhile
    // ("class name (x,y w×h → x,y w×h)"); empty when the first frame held.
    QStringList movedAfterEvents(int turns = 5)
    {
        for (int turn = 0; turn < turns; ++turn)
            QApplication::processEvents();
        QStringList moved;
        for (const auto& [widget, first] : m_places) {
            if (!widget || !widget->isVisible())
                continue;
            const QRect now = place(widget);
            if (now != first)
                moved << QStringLiteral("%1 %2 (%3 → %4)")
                             .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                                  text(first), text(now));
        }
        return moved;
    }

private:
    QRect place(const QWidget* widget) const { return QRect(widget->mapTo(m_screen, QPoint(0, 0)), widget->size()); }
    static QString text(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    QPointer<QWidget> m_screen;
    QList<std::pair<QPointer<QWidget>, QRect>> m_places;
};
