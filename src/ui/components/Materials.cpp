#include "ui/components/Materials.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor mix(const QColor& a, const QColor& b, qreal amount)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * amount, a.greenF() + (b.greenF() - a.greenF()) * amount,
                            a.blueF() + (b.blueF() - a.blueF()) * amount);
}

} // namespace

void paintThinMaterial(QPainter& painter, const QRect& rect, const QPalette& palette, qreal cornerRadius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::WindowText);
    QPainterPath path;
    const QRectF area = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(area, cornerRadius, cornerRadius);
    painter.fillPath(path, mix(window, base, 0.7));
    QColor edge = text;
    edge.setAlphaF(0.10f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(path);
    painter.restore();
}

QColor barMaterialColor(const QPalette& palette)
{
    return mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.05);
}
