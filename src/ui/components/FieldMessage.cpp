#include "ui/components/FieldMessage.h"

#include "ui/StudioStyle.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// Keeps one field's message label in place: a child of the field that watches the field
// and every widget around it up to its window, since any of them moving (a form
// scrolling) or resizing moves the field within the window.
class FieldMessageTracker : public QObject {
public:
    explicit FieldMessageTracker(QWidget* field)
        : QObject(field)
        , m_field(field)
    {
        setObjectName(QStringLiteral("fieldMessageTracker"));
    }

    ~FieldMessageTracker() override { delete m_label; }

    void setMessage(const QString& message)
    {
        if (message == m_message)
            return;
        if (m_message.isEmpty())
            m_ownDescription = m_field->accessibleDescription();
        m_message = message;
        m_field->setAccessibleDescription(message.isEmpty() ? m_ownDescription : message);
        watchAncestors();
        place();
    }

    const QString& message() const { return m_message; }
    QLabel* label() const { return m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ParentChange:
            if (watched == m_field)
                watchAncestors();
            place();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::PaletteChange:
            place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watchAncestors()
    {
        for (const QPointer<QWidget>& watched : std::as_const(m_watched))
            if (watched)
                watched->removeEventFilter(this);
        m_watched.clear();
        if (m_message.isEmpty())
            return;
        for (QWidget* widget = m_field; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
            widget->installEventFilter(this);
            m_watched.append(widget);
        }
    }

    // The field's rectangle in its window, cut to what every widget around it shows.
    QRect visibleRect(QWidget* window) const
    {
        QRect rect(m_field->mapTo(window, QPoint(0, 0)), m_field->size());
        for (QWidget* widget = m_field->parentWidget(); widget && widget != window; widget = widget->parentWidget())
            rect &= QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        return rect & window->rect();
    }

    void place()
    {
        QWidget* window = m_field->window();
        if (m_message.isEmpty() || window == m_field) {
            if (m_label)
                m_label->hide();
            return;
        }
        if (!m_label) {
            m_label = new QLabel(window);
            m_label->setObjectName(QStringLiteral("fieldMessage"));
            m_label->setTextFormat(Qt::PlainText);
            m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_label->setFont(studioFont(TextStyle::callout));
        } else if (m_label->parentWidget() != window) {
            m_label->setParent(window);
        }
        const QPalette palette = window->palette();
        const QColor red = studioColor(StudioColor::red, palette);
        m_label->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border: 1px solid %1; "
                                              "border-radius: 4px; padding: 3px 6px; }")
                                   .arg(red.name(), palette.color(QPalette::Window).name()));
        m_label->setText(m_message);

        const QRect shown = visibleRect(window);
        if (!m_field->isVisible() || shown.isEmpty()) {
            m_label->hide();
            return;
        }
        // One line where it fits, wrapped to the field's width (or more) where it does not.
        constexpr int margin = 4;
        const int room = std::max(1, window->width() - 2 * margin);
        m_label->setWordWrap(false);
        int width = m_label->sizeHint().width();
        if (width > room || width > std::max(m_field->width(), 320)) {
            m_label->setWordWrap(true);
            width = std::min(room, std::max(m_field->width(), 320));
        }
        const int height = m_label->heightForWidth(width) > 0 ? m_label->heightForWidth(width) : m_label->sizeHint().height();
        const QPoint fieldAt = m_field->mapTo(window, QPoint(0, 0));
        int x = std::clamp(fieldAt.x(), margin, std::max(margin, window->width() - margin - width));
        int y = fieldAt.y() + m_field->height() + 2;
        if (y + height > window->height() && fieldAt.y() - height - 2 >= 0)
            y = fieldAt.y() - height - 2;
        m_label->setGeometry(x, y, width, height);
        m_label->raise();
        m_label->show();
    }

    QWidget* m_field;
    QPointer<QLabel> m_label;
    QString m_message;
    QString m_ownDescription;
    QList<QPointer<QWidget>> m_watched;
};

FieldMessageTracker* trackerOf(const QWidget* field)
{
    if (!field)
        return nullptr;
    for (QObject* child : field->children())
        if (auto* tracker = dynamic_cast<FieldMessageTracker*>(child))
            return tracker;
    return nullptr;
}

} // namespace

namespace FieldMessage {

void show(QWidget* field, const QString& message)
{
    if (!field)
        return;
    FieldMessageTracker* tracker = trackerOf(field);
    if (!tracker) {
        if (message.isEmpty())
            return;
        tracker = new FieldMessageTracker(field);
    }
    tracker->setMessage(message);
}

void clear(QWidget* field)
{
    show(field, QString());
}

QString text(const QWidget* field)
{
    const FieldMessageTracker* tracker = trackerOf(field);
    return tracker ? tracker->message() : QString();
}

QLabel* label(const QWidget* field)
{
    const FieldMessageTracker* tracker = trackerOf(field);
    return tracker ? tracker->label() : nullptr;
}

} // namespace FieldMessage
