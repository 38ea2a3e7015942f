#include "ui/components/DeferredTextEdit.h"

#include "ui/components/GrowingTextEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A plain-text editor's document keeps this margin around its text.
constexpr int documentMargin = 4;
// Wide enough for a few words before a line breaks.
constexpr int preferredWidth = 260;

QTextOption wrappingOption(Qt::LayoutDirection direction)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    return option;
}

} // namespace

DeferredTextEdit::DeferredTextEdit(int minimumLines, int maximumLines, QWidget* parent)
    : QWidget(parent)
    , m_minimumLines(minimumLines)
    , m_maximumLines(std::max(minimumLines, maximumLines))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString DeferredTextEdit::text() const
{
    return m_editor ? m_editor->toPlainText() : m_text;
}

void DeferredTextEdit::setText(const QString& text)
{
    if (m_editor) {
        if (m_editor->toPlainText() != text) {
            const QSignalBlocker blocker(m_editor);
            // Straight into the document: the editor's own setter also places and shows
            // the cursor, which a text arriving from elsewhere does not need.
            m_editor->document()->setPlainText(text);
        }
        return;
    }
    if (text == m_text)
        return;
    m_text = text;
    forgetLayout();
    updateGeometry();
    update();
}

void DeferredTextEdit::setPlaceholderText(const QString& text)
{
    m_placeholder = text;
    if (m_editor)
        m_editor->setPlaceholderText(text);
    update();
}

GrowingTextEdit* DeferredTextEdit::editor()
{
    if (m_editor)
        return m_editor;
    m_editor = new GrowingTextEdit(m_minimumLines, m_maximumLines, this);
    m_editor->setPlaceholderText(m_placeholder);
    m_editor->setAccessibleName(accessibleName());
    m_editor->document()->setPlainText(m_text);
    m_text.clear();
    forgetLayout();
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { emit textEdited(m_editor->toPlainText()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    // The editor is made last of all the page's widgets; it takes this field's place in
    // the order Tab goes through them (set before the proxy, which would redirect it).
    setTabOrder(this, m_editor);
    setFocusProxy(m_editor);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(false);
    setSizePolicy(policy);
    m_editor->show();
    layout->activate(); // in place at once, so a click lands where it was aimed
    updateGeometry();
    return m_editor;
}

void DeferredTextEdit::forgetLayout()
{
    m_wrappedLines.clear();
    m_laidOut = {};
}

int DeferredTextEdit::frameWidth() const
{
    return editorMetrics().frameWidth;
}

int DeferredTextEdit::textInset() const
{
    const EditorMetrics metrics = editorMetrics();
    return metrics.frameWidth + metrics.contentsMargin + documentMargin;
}

DeferredTextEdit::EditorMetrics DeferredTextEdit::editorMetrics() const
{
    // The editor's frame and margins as its style sets them, measured once on an editor
    // of our own (the style decides them from the frame's shape and shadow).
    static QPointer<QStyle> measuredStyle;
    static EditorMetrics metrics;
    if (measuredStyle != style()) {
        QPlainTextEdit probe;
        probe.setStyle(style());
        probe.ensurePolished();
        metrics = {probe.frameWidth(), probe.contentsMargins().top()};
        measuredStyle = style();
    }
    return metrics;
}

int DeferredTextEdit::heightForLines(int lines) const
{
    return lines * fontMetrics().lineSpacing() + 2 * textInset();
}

DeferredTextEdit::LaidOutText DeferredTextEdit::layOut(const QString& text, int textWidth) const
{
    LaidOutText laidOut;
    laidOut.text = text;
    laidOut.width = textWidth;
    const int lineSpacing = fontMetrics().lineSpacing();
    qreal y = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        int paragraphLines = 0;
        auto layout = std::make_unique<QTextLayout>(paragraph, font());
        layout->setTextOption(wrappingOption(layoutDirection()));
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(textWidth);
            line.setPosition(QPointF(0, y));
            y += lineSpacing;
            ++paragraphLines;
            if (laidOut.lines + paragraphLines >= m_maximumLines)
                break; // no need to lay out what the field will not show
        }
        layout->endLayout();
        if (paragraphLines == 0)
            y += lineSpacing;
        laidOut.lines += std::max(1, paragraphLines);
        laidOut.paragraphs.push_back(std::move(layout));
        if (laidOut.lines >= m_maximumLines)
            break;
    }
    return laidOut;
}

int DeferredTextEdit::wrappedLines(int width) const
{
    const auto known = m_wrappedLines.constFind(width);
    if (known != m_wrappedLines.cend())
        return *known;
    // Kept for painting: the layout last asked for is normally the one the field gets.
    m_laidOut = layOut(m_text, std::max(1, width - 2 * textInset()));
    const int lines = std::clamp(m_laidOut.lines, m_minimumLines, m_maximumLines);
    m_wrappedLines.insert(width, lines);
    return lines;
}

int DeferredTextEdit::heightForWidth(int width) const
{
    if (m_editor)
        return m_editor->sizeHint().height();
    return heightForLines(wrappedLines(width));
}

QSize DeferredTextEdit::sizeHint() const
{
    if (m_editor)
        return m_editor->sizeHint();
    return {preferredWidth, heightForWidth(preferredWidth)};
}

QSize DeferredTextEdit::minimumSizeHint() const
{
    if (m_editor)
        return m_editor->minimumSizeHint();
    return {fontMetrics().averageCharWidth() * 8, heightForLines(m_minimumLines)};
}

void DeferredTextEdit::paintEvent(QPaintEvent*)
{
    if (m_editor)
        return;
    QPainter painter(this);
    // What the editor draws: its base, its sunken frame, then the text.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::StyledPanel;
    frame.state |= QStyle::State_Sunken;
    frame.lineWidth = frameWidth();
    frame.midLineWidth = 0;
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);

    const int inset = textInset();
    const QRect textArea = rect().adjusted(inset, inset, -inset, -inset);
    painter.setClipRect(textArea);
    const bool empty = m_text.isEmpty();
    painter.setPen(palette().color(empty ? QPalette::PlaceholderText : QPalette::Text));
    const QString& shown = empty ? m_placeholder : m_text;
    const int textWidth = std::max(1, textArea.width());
    if (m_laidOut.width != textWidth || m_laidOut.text != shown || m_laidOut.paragraphs.empty())
        m_laidOut = layOut(shown, textWidth);
    for (const std::unique_ptr<QTextLayout>& paragraph : m_laidOut.paragraphs)
        paragraph->draw(&painter, QPointF(textArea.left(), textArea.top()));
}

void DeferredTextEdit::focusInEvent(QFocusEvent* event)
{
    // Only reached before the editor exists; afterwards the editor takes the focus itself.
    editor()->setFocus(event->reason());
}

void DeferredTextEdit::mousePressEvent(QMouseEvent* event)
{
    GrowingTextEdit* field = editor();
    field->setFocus(Qt::MouseFocusReason);
    const QPoint at = field->viewport()->mapFrom(this, event->position().toPoint());
    field->setTextCursor(field->cursorForPosition(at));
}

void DeferredTextEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::LayoutDirectionChange) {
        forgetLayout();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
