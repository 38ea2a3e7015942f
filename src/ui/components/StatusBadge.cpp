#include "ui/components/StatusBadge.h"

#include "ui/StudioStyle.h"

#include <QFontMetricsF>

#include <cmath>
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
    return QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, std::max(0, width() - 2 * horizontalPadding));
}

QSize StatusBadge::sizeHint() const
{
    // Rounded up, so the full text always fits the width the badge asks for.
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 1 + 2 * horizontalPadding,
                 int(std::ceil(metrics.height())) + 2 * verticalPadding);
}

QSize StatusBadge::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))) + 1 + 2 * horizontalPadding,
                 int(std::ceil(metrics.height())) + 2 * verticalPadding);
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
