#include "ui/DesktopBehaviour.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

const char* const filterName = "studioDesktopBehaviour";

// The value control a widget belongs to: the control itself, or the control whose
// line edit it is (an editable picker, a spin box).
QWidget* valueControlOf(QWidget* widget)
{
    if (isWheelValueControl(widget))
        return widget;
    QWidget* parent = widget->parentWidget();
    if (parent && !widget->isWindow() && isWheelValueControl(parent))
        return parent;
    return nullptr;
}

class DesktopBehaviourFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Polish:
            // Without wheel focus the wheel cannot hand a control the focus on its way
            // over it (Qt gives it before any filter sees the event).
            if (isWheelValueControl(widget) && widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            return false;
        case QEvent::Wheel:
            return redirectWheel(widget, static_cast<QWheelEvent*>(event));
        default:
            return false;
        }
    }

private:
    static bool redirectWheel(QWidget* widget, QWheelEvent* wheel)
    {
        QWidget* control = valueControlOf(widget);
        if (!control || control->hasFocus())
            return false;
        if (QAbstractScrollArea* area = enclosingScrollArea(control)) {
            QWidget* viewport = area->viewport();
            const QPointF global = wheel->globalPosition();
            QWheelEvent forwarded(viewport->mapFromGlobal(global), global, wheel->pixelDelta(), wheel->angleDelta(),
                                  wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                                  wheel->source());
            QCoreApplication::sendEvent(viewport, &forwarded);
        }
        // Consumed: the control itself never sees it.
        wheel->accept();
        return true;
    }
};

} // namespace

bool isWheelValueControl(const QWidget* widget)
{
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    // Scroll bars are sliders too, but scrolling is what they are for.
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

QAbstractScrollArea* enclosingScrollArea(const QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent))
            return area;
        if (parent->isWindow())
            break;
    }
    return nullptr;
}

void installDesktopBehaviour(QApplication& application)
{
    if (application.findChild<QObject*>(QString::fromLatin1(filterName), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new DesktopBehaviourFilter(&application);
    filter->setObjectName(QString::fromLatin1(filterName));
    application.installEventFilter(filter);
}
