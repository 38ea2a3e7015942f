#include "ui/DesktopBehaviour.h"

#include "ui/StudioStyle.h"
#include "ui/components/DateField.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <QWheelEvent>

#include <cmath>

namespace {

const char* const filterName = "studioDesktopBehaviour";

// Set on a value control when the owner gave it the focus, cleared when the program
// did; the wheel reads it only while the control has the focus.
const char* const chosenByOwnerProperty = "studioChosenByOwner";

bool isOwnersChoice(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
}

// Focus that comes back after a moment away (another window was active, the picker's
// own list was open) comes back as the owner left it.
bool isReturningFocus(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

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

// A rounded ring just outside the focused control, in a colour that stands out from
// the window (QFocusFrame follows the control as it moves, resizes and hides).
class FocusRing : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(focusRingColor(palette()), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
};

// The desktop's own style, with the frame of a framed box (a text box, a list, a table)
// drawn smoothed and on its own pixels. Unsmoothed, at a fractional scale (a 1.25x
// desktop) the one-pixel line can land on a device pixel just outside the box's own,
// where the box's clip and the opaque pane inside it leave it out: whole edges of the
// frame were missing, varying with where the box stood. Smoothed and moved by half a
// logical pixel it always covers some of its own. At a whole scale the style's line
// is exact, and stays as it is.
class WholeFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // A picker's open list is framed as a menu, which the style draws on its own terms.
        if (element != PE_Frame || (widget && widget->inherits("QComboBoxPrivateContainer"))) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Logical to device pixels, the desktop's scale included.
        const QTransform toDevice = painter->deviceTransform();
        const bool wholeScale = toDevice.isAffine() && toDevice.m12() == 0 && toDevice.m21() == 0
            && toDevice.m11() == std::floor(toDevice.m11()) && toDevice.m22() == std::floor(toDevice.m22());
        if (wholeScale) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
    }
};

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
            if (auto* label = qobject_cast<QLabel*>(widget))
                alignToInterface(label);
            return false;
        case QEvent::Wheel:
            return redirectWheel(widget, static_cast<QWheelEvent*>(event));
        case QEvent::FocusIn:
            if (QWidget* control = valueControlOf(widget)) {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if (isOwnersChoice(reason))
                    control->setProperty(chosenByOwnerProperty, true);
                else if (!isReturningFocus(reason))
                    control->setProperty(chosenByOwnerProperty, false);
            }
            // Not in pop-ups: a picker's open list shows its current row instead.
            if (needsFocusRing(widget) && !widget->isWindow() && widget->window()->windowType() != Qt::Popup) {
                // The ring lives beside the control, so it goes when the control's parent does.
                if (!m_ring)
                    m_ring = new FocusRing;
                m_ring->setWidget(widget);
            }
            return false;
        case QEvent::FocusOut:
            if (m_ring && m_ring->widget() == widget)
                m_ring->setWidget(nullptr);
            return false;
        default:
            return false;
        }
    }

private:
    static bool redirectWheel(QWidget* widget, QWheelEvent* wheel)
    {
        QWidget* control = valueControlOf(widget);
        if (!control || wheelMayChange(control))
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

    QPointer<FocusRing> m_ring;
};

} // namespace

void alignToInterface(QLabel* label)
{
    const Qt::Alignment alignment = label->alignment();
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (alignment.testFlag(Qt::AlignAbsolute) || (horizontal != Qt::AlignLeft && horizontal != Qt::AlignRight))
        return;
    label->setAlignment((alignment & ~Qt::AlignHorizontal_Mask)
                        | QStyle::visualAlignment(label->layoutDirection(), horizontal));
}

bool isWheelValueControl(const QWidget* widget)
{
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const DateField*>(widget))
        return true;
    // Scroll bars are sliders too, but scrolling is what they are for.
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

bool wheelMayChange(const QWidget* control)
{
    return control->hasFocus() && control->property(chosenByOwnerProperty).toBool();
}

bool needsFocusRing(const QWidget* widget)
{
    if (widget->property(focusRingProperty).toBool())
        return true;
    // Text editors show their focus in their frame; other scrolling panes and lists
    // (with their own row painting) show none.
    if (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return false;
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr;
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

void placeInTabOrderAfter(QWidget* after, QWidget* part)
{
    QWidget* previous = after;
    const auto place = [&](QWidget* widget) {
        // A widget that hands its focus to another is not a stop of its own.
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
            QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    };
    place(part);
    for (QWidget* widget : part->findChildren<QWidget*>())
        place(widget);
}

void installDesktopBehaviour(QApplication& application)
{
    if (application.findChild<QObject*>(QString::fromLatin1(filterName), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new DesktopBehaviourFilter(&application);
    filter->setObjectName(QString::fromLatin1(filterName));
    application.installEventFilter(filter);
    if (QStyle* desktopStyle = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new WholeFrameStyle(desktopStyle));
}
