#include "ui/components/StatusBadge.h"

#include "ui/StudioStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

StatusBadge::StatusBadge(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    setFont(studioFont(TextStyle::caption, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setStatus(text, color);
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
    return fontMetrics().elidedText(m_text, Qt::ElideRight, std::max(0, width() - 2 * horizontalPadding));
}

QSize StatusBadge::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(m_text) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding);
}

QSize StatusBadge::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(QStringLiteral("…")) + 2 * horizontalPadding,
                 metrics.height() + 2 * verticalPadding);
}

void StatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    QColor fill = m_color;
    fill.setAlphaF(0.16f);
    painter.fillPath(path, fill);
    painter.setPen(m_color);
    painter.drawText(rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0), Qt::AlignCenter, displayedText());
}
