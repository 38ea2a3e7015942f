/*
 * Wraps a plain text into a limited number of lines and paints them one below the other. The
 * height asked for by a layout and the lines painted both come from `linesAt`, which wraps through
 * `wrappedAt` on the first request for a width and then answers from a cache, so the two agree.
 * Whatever alters the wrapping must therefore empty that cache before the layout asks for heights
 * again.
 */
#include "ui/components/LineLimitedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace {

// Wide enough for a few words before a line breaks.
constexpr int preferredWidth = 260;

} // namespace

// The limit is raised to at least 1 because `wrappedAt` compares the line count with
// `m_maximumLines - 1`: a limit of 0 would give -1, which no count equals, and the text would wrap
// without end.
LineLimitedLabel::LineLimitedLabel(const QString& text, int maximumLines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_maximumLines(std::max(1, maximumLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void LineLimitedLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_linesByWidth.clear();
    setAccessibleName(text);
    // A new text may need another height, and it needs painting even where the height stays the
    // same, hence both calls.
    updateGeometry();
    update();
}

QStringList LineLimitedLabel::linesAt(int width) const
{
    const auto known = m_linesByWidth.constFind(width);
    if (known != m_linesByWidth.cend())
        return *known;
    QStringList lines = wrappedAt(width);
    m_linesByWidth.insert(width, lines);
    return lines;
}

QStringList LineLimitedLabel::wrappedAt(int width) const
{
    QStringList lines;
    // No lines means a height of 0, so an empty label takes up no height of its own.
    if (m_text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(m_text, font());
    QTextOption option(Qt::AlignLeading);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before `textLength` is read, since the line takes in its text
        // only then.
        line.setLineWidth(width);
        if (lines.size() == m_maximumLines - 1) {
            // The last line shown takes the rest of the text, elided when it does not fit.
            const QString rest = m_text.mid(line.textStart()).simplified();
            lines.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList LineLimitedLabel::displayedLines() const
{
    return linesAt(width());
}

int LineLimitedLabel::heightForWidth(int width) const
{
    return int(linesAt(width).size()) * fontMetrics().lineSpacing();
}

QSize LineLimitedLabel::sizeHint() const
{
    return {preferredWidth, heightForWidth(preferredWidth)};
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 4, 0};
}

void LineLimitedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    int y = 0;
    for (const QString& line : displayedLines()) {
        const QRect lineRect(0, y, width(), metrics.lineSpacing());
        // The rectangle spans the full width, so it is the alignment that moves the text to the
        // right in a right-to-left layout.
        painter.drawText(QStyle::visualRect(layoutDirection(), rect(), lineRect),
                         int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft)) | Qt::AlignVCenter
                             | Qt::TextSingleLine,
                         line);
        y += metrics.lineSpacing();
    }
}

void LineLimitedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        m_linesByWidth.clear();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
