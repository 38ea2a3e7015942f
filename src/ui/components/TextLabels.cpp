/*
 * Makes the text labels of panes: plain, secondary and wrapping ones. The wrapping kind caches its
 * heights by width, and an event filter keeps its lines on the interface's side when the layout
 * direction changes.
 */
#include "ui/components/TextLabels.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QStyle>

namespace {

Qt::Alignment interfaceAlignment(const QWidget* widget, Qt::Alignment vertical)
{
    // Absolute, so the text's own direction cannot mirror it.
    return QStyle::visualAlignment(widget->layoutDirection(), Qt::AlignLeft) | Qt::AlignAbsolute | vertical;
}

// Re-aligns a label when the interface's direction changes.
class DirectionFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because alignWithInterface, which takes a QLabel, is where this filter is
        // installed. The vertical part of the alignment is kept as it was.
        if (event->type() == QEvent::LayoutDirectionChange) {
            auto* label = static_cast<QLabel*>(watched);
            label->setAlignment(interfaceAlignment(label, label->alignment() & Qt::AlignVertical_Mask));
        }
        // Never swallows the event, so the label still handles it itself.
        return false;
    }
};

} // namespace

WrappedTextLabel::WrappedTextLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

int WrappedTextLabel::heightForWidth(int width) const
{
    // A new text raises none of the events handled in changeEvent, so it is noticed here by
    // comparison.
    if (text() != m_measuredText) {
        m_heights.clear();
        m_measuredText = text();
    }
    for (const auto& [knownWidth, height] : m_heights) {
        if (knownWidth == width)
            return height;
    }
    const int height = QLabel::heightForWidth(width);
    // The oldest goes first: after 100, 200, 300 and 400, asking for 500 drops the answer for 100.
    if (m_heights.size() == rememberedWidths)
        m_heights.removeFirst();
    m_heights.append({width, height});
    return height;
}

void WrappedTextLabel::changeEvent(QEvent* event)
{
    // Anything that can change how the text lays out forgets the heights.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        // Before the base class handles the event, so that a height asked for meanwhile is worked
        // out anew.
        m_heights.clear();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

QLabel* plainLabel(const QString& text, const QFont& font)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* secondaryLabel(const QString& text)
{
    QLabel* label = plainLabel(text, studioFont(TextStyle::body));
    makeSecondary(label);
    return label;
}

QLabel* wrappingLabel(const QString& text, const QFont& font, bool selectable)
{
    QLabel* label = new WrappedTextLabel(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    alignWithInterface(label);
    return label;
}

void alignWithInterface(QLabel* label)
{
    label->setAlignment(interfaceAlignment(label, label->alignment() & Qt::AlignVertical_Mask));
    // The label owns its follower, so the two go together. Each call installs another one, so once
    // per label is enough.
    label->installEventFilter(new DirectionFollower(label));
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QString textOrDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}
