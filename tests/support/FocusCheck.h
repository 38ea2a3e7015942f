#pragma once

// Whether each keyboard stop of a window shows that it has the focus: the window is
// walked with Tab, and each stop is drawn once without and once with the focus; a
// stop whose two pictures are the same shows nothing.

#include <QApplication>
#include <QScrollArea>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The stops of `window`'s Tab chain, in order, starting from its current focus.
inline QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    QSet<QWidget*> seen;
    for (int guard = 0; guard < 200; ++guard) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || seen.contains(focused))
            break;
        seen.insert(focused);
        stops.append(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    Q_UNUSED(window);
    return stops;
}

// The object names of `window`'s Tab stops, in order, starting from `first`.
inline QStringList tabStopNames(QWidget* window, QWidget* first)
{
    first->setFocus(Qt::TabFocusReason);
    QStringList names;
    for (QWidget* stop : tabStops(window))
        names << stop->objectName();
    return names;
}

// The stops that look the same with and without the focus, named by object name and class.
inline QStringList stopsWithoutVisibleFocus(QWidget* window)
{
    const QList<QWidget*> stops = tabStops(window);
    QStringList invisible;
    for (QWidget* stop : stops) {
        // Scrolled into view first, as Tab does, wherever the walk left the form.
        for (QWidget* parent = stop->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(parent); area && area->widget()->isAncestorOf(stop)) {
                area->ensureWidgetVisible(stop);
                break;
            }
        }
        // Another stop takes the focus, so this one is drawn without it.
        QWidget* other = stops.first() == stop ? stops.last() : stops.first();
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage without = window->grab().toImage();
        stop->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage with = window->grab().toImage();
        if (stops.size() > 1 && without == with)
            invisible.append(stop->objectName() + QStringLiteral(" (") + QString::fromLatin1(stop->metaObject()->className())
                             + QStringLiteral(")"));
    }
    return invisible;
}
