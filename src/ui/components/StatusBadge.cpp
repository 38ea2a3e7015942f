/*
 * Shows a short status on a tinted capsule, as a widget or painted straight into a list row. Both
 * ways go through the static sizeFor and paint, so a row's badge and a widget's badge look and
 * measure the same. The widget itself adds the stored text and colour, its size hints and the
 * change of colour with the palette.
 */
#include "ui/components/StatusBadge.h"

#include "ui/StudioStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

StatusBadge::StatusBadge(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    // Before setStatus, since the size hints measure the text in the widget's font.
    setFont(badgeFont());
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setStatus(text, color);
}

void StatusBadge::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The stored colour itself is replaced, so color() gives the new shade from here on.
        m_color = studioColorFollowing(m_color, palette());
        update();
    }
}

void StatusBadge::setStatus(const QString& text, const QColor& color)
{
    m_text = text;
    m_color = color;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QString StatusBadge::displayedText() const
{
    // The same room that paint leaves for the text, so this is what the badge shows.
    return QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, std::max(0, width() - 2 * horizontalPadding));
}

QFont StatusBadge::badgeFont()
{
    return studioFont(TextStyle::caption, QFont::DemiBold);
}

QSize StatusBadge::sizeFor(const QString& text, const QFont& font)
{
    // Rounded up, so the full text always fits the width the badge asks for.
    const QFontMetricsF metrics(font);
    // A text 41.2 wide and 15.3 high asks for 42 + 1 + 16 = 59 by 16 + 8 = 24.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text))) + 1 + 2 * horizontalPadding,
                 int(std::ceil(metrics.height())) + 2 * verticalPadding);
}

void StatusBadge::paint(QPainter& painter, const QRect& rect, const QString& text, const QColor& color,
                        const QFont& font, const std::optional<QColor>& underlay)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the smoothed edge inside the rectangle.
    const QRectF capsule = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    // Under the tint, which is translucent and would otherwise let the row's selection colour
    // through.
    if (underlay)
        painter.fillPath(path, *underlay);
    QColor fill = color;
    fill.setAlphaF(badgeTintOpacity);
    painter.fillPath(path, fill);
    painter.setFont(font);
    painter.setPen(color);
    const QRect textRect = rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0, textRect.width())));
    painter.restore();
}

QSize StatusBadge::sizeHint() const
{
    return sizeFor(m_text, font());
}

QSize StatusBadge::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    // Room for the ellipsis alone: a layout may squeeze the badge that far, and the text is cut to
    // match.
    return QSize(int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))) + 1 + 2 * horizontalPadding,
                 int(std::ceil(metrics.height())) + 2 * verticalPadding);
}

void StatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), m_text, m_color, font());
}
