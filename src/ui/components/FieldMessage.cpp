#include "ui/components/FieldMessage.h"

#include "ui/StudioStyle.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// Between the field and its message.
constexpr int gap = 2;

bool placesSideBySide(const QLayout* layout)
{
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    return box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft);
}

// The layouts from `layout` down to the one holding `widget` as an item, outermost
// first; empty when `widget` is not in `layout`.
QList<QLayout*> layoutsDownTo(QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return {layout};
        if (QLayout* inner = item->layout()) {
            QList<QLayout*> path = layoutsDownTo(inner, widget);
            if (!path.isEmpty()) {
                path.prepend(layout);
                return path;
            }
        }
    }
    return {};
}

// The row that makes room for a field's message: a widget whose controls stand side by
// side, or, where the row is only a layout inside a widget's layout, that layout.
struct MessageRow {
    QWidget* widget = nullptr; // holds the message
    QLayout* layout = nullptr; // the row itself when it is a layout of `widget`

    bool operator==(const MessageRow&) const = default;
};

// The field itself, or the widget holding it side by side with other controls (a "%"
// after it, a second field beside it), or the side-by-side layout holding either.
MessageRow messageRow(QWidget* field)
{
    QWidget* row = field;
    while (!row->isWindow()) {
        QWidget* parent = row->parentWidget();
        if (!parent || !parent->layout())
            break;
        const QList<QLayout*> path = layoutsDownTo(parent->layout(), row);
        if (path.isEmpty())
            break;
        // The outermost layout from which on every layout down to the row is side by side.
        qsizetype outermost = path.size();
        while (outermost > 0 && placesSideBySide(path.at(outermost - 1)))
            --outermost;
        if (outermost == path.size())
            break;
        // All of the parent's layout: the parent is the row, unless it is the window.
        if (outermost == 0 && !parent->isWindow()) {
            row = parent;
            continue;
        }
        return {parent, path.at(outermost)};
    }
    return {row, nullptr};
}

// The room under one row for its fields' messages: the row's bottom margin grows by
// the tallest of them, so the row keeps its controls where they were and the layouts
// around it move what follows down.
class MessageRoom : public QObject {
public:
    static MessageRoom* of(const MessageRow& row)
    {
        QObject* owner = row.layout ? static_cast<QObject*>(row.layout) : row.widget;
        for (QObject* child : owner->children())
            if (auto* room = dynamic_cast<MessageRoom*>(child))
                return room;
        return new MessageRoom(row, owner);
    }

    // The room one field's message takes; 0 for none.
    void setHeight(QObject* field, int height)
    {
        // The row's own margins, as they are while no message takes room.
        if (m_heights.isEmpty())
            m_own = margins();
        const auto found = std::find_if(m_heights.begin(), m_heights.end(),
                                        [field](const auto& entry) { return entry.first == field; });
        if (found != m_heights.end()) {
            if (height > 0)
                found->second = height;
            else
                m_heights.erase(found);
        } else if (height > 0) {
            m_heights.append({field, height});
            // A field deleted with its message shown gives its room back once it is gone
            // (not while it is going: its row may be going too).
            connect(field, &QObject::destroyed, this, &MessageRoom::apply, Qt::QueuedConnection);
        }
        apply();
    }

private:
    MessageRoom(const MessageRow& row, QObject* owner)
        : QObject(owner)
        , m_row(row)
    {
        setObjectName(QStringLiteral("fieldMessageRoom"));
    }

    QMargins margins() const { return m_row.layout ? m_row.layout->contentsMargins() : m_row.widget->contentsMargins(); }

    void apply()
    {
        m_heights.removeIf([](const auto& entry) { return entry.first.isNull(); });
        int tallest = 0;
        for (const auto& entry : std::as_const(m_heights))
            tallest = std::max(tallest, entry.second);
        const QMargins wanted = m_own + QMargins(0, 0, 0, tallest);
        if (margins() == wanted)
            return;
        if (m_row.layout)
            m_row.layout->setContentsMargins(wanted);
        else
            m_row.widget->setContentsMargins(wanted);
    }

    MessageRow m_row;
    QMargins m_own;
    QList<std::pair<QPointer<QObject>, int>> m_heights;
};

// Keeps one field's message under it: a label on the field's row, placed anew when the
// field moves within the row, the row is resized or either is shown or hidden.
class FieldMessageTracker : public QObject {
public:
    explicit FieldMessageTracker(QWidget* field)
        : QObject(field)
        , m_field(field)
    {
        setObjectName(QStringLiteral("fieldMessageTracker"));
    }

    // The field is on its way out (this is its child), and its row may be: the room
    // goes back once the field is gone.
    ~FieldMessageTracker() override { delete m_label; }

    void setMessage(const QString& message)
    {
        if (message == m_message)
            return;
        if (m_message.isEmpty())
            m_ownDescription = m_field->accessibleDescription();
        m_message = message;
        m_field->setAccessibleDescription(message.isEmpty() ? m_ownDescription : message);
        place();
    }

    const QString& message() const { return m_message; }
    QLabel* label() const { return m_label; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::PaletteChange:
        case QEvent::LayoutDirectionChange:
            place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Watches the field, the widget holding its row, and the widgets between them, whose
    // moves move the field within the row.
    void watch()
    {
        for (const QPointer<QWidget>& watched : std::as_const(m_watched))
            if (watched)
                watched->removeEventFilter(this);
        m_watched.clear();
        QWidget* rowWidget = m_row.widget;
        if (!rowWidget)
            return;
        for (QWidget* widget = m_field; widget; widget = widget == rowWidget ? nullptr : widget->parentWidget()) {
            widget->installEventFilter(this);
            m_watched.append(widget);
        }
    }

    bool hasRow() const { return m_rowWidget && (!m_row.layout || m_rowLayout); }

    void releaseRoom()
    {
        if (hasRow())
            MessageRoom::of(m_row)->setHeight(m_field, 0);
    }

    void place()
    {
        // Another row when the field moved, or a row turned from across to down.
        const MessageRow row = m_message.isEmpty() ? MessageRow() : messageRow(m_field);
        if (!hasRow() || !(row == m_row)) {
            releaseRoom();
            m_row = row;
            m_rowWidget = row.widget;
            m_rowLayout = row.layout;
            watch();
        }
        if (!row.widget || (m_field != row.widget && !m_field->isVisibleTo(row.widget))) {
            releaseRoom();
            if (m_label)
                m_label->hide();
            return;
        }
        if (!m_label) {
            m_label = new QLabel(row.widget);
            m_label->setObjectName(QStringLiteral("fieldMessage"));
            m_label->setTextFormat(Qt::PlainText);
            m_label->setWordWrap(true);
            m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_label->setFont(studioFont(TextStyle::callout));
            // Drawn in the window's text role even inside a field alone in its row, whose
            // children would otherwise take the field's text colour rather than the red.
            m_label->setForegroundRole(QPalette::WindowText);
        } else if (m_label->parentWidget() != row.widget) {
            m_label->setParent(row.widget);
        }
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, studioColor(StudioColor::red, row.widget->palette()));
        m_label->setPalette(palette);
        m_label->setText(m_message);

        // From the field's leading edge to the row's far edge, below the row's controls
        // (so below the field, and below anything taller beside it), in the room the
        // row's margin makes. The row's margin is set first: setting it resizes the
        // row, which places the message again, and the place worked out here must not
        // come from before that.
        const auto fieldRect = [&] {
            return m_field == row.widget ? m_field->contentsRect()
                                         : QRect(m_field->mapTo(row.widget, QPoint(0, 0)), m_field->size());
        };
        const QRect extent = row.layout ? row.layout->geometry() : row.widget->rect();
        const bool rightToLeft = row.widget->layoutDirection() == Qt::RightToLeft;
        const int left = rightToLeft ? extent.left() : fieldRect().left();
        const int right = rightToLeft ? fieldRect().right() : extent.right();
        const int width = std::max(1, right - left + 1);
        const int height = m_label->heightForWidth(width) > 0 ? m_label->heightForWidth(width)
                                                              : m_label->sizeHint().height();
        MessageRoom::of(row)->setHeight(m_field, gap + height);
        const QRect content = row.layout ? row.layout->contentsRect() : row.widget->contentsRect();
        m_label->setAlignment((rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        m_label->setGeometry(left, std::max(fieldRect().bottom(), content.bottom()) + 1 + gap, width, height);
        m_label->raise();
        m_label->show();
    }

    QWidget* m_field;
    MessageRow m_row;
    // Whether the row's widget and layout still exist.
    QPointer<QWidget> m_rowWidget;
    QPointer<QLayout> m_rowLayout;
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
