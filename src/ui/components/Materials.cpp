#include "ui/components/Materials.h"

#include "ui/StudioStyle.h"

#include <QPainter>
#include <QPainterPath>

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
    painter.fillPath(path, blend(window, base, 0.7));
    QColor edge = text;
    edge.setAlphaF(0.10f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(path);
    painter.restore();
}

QColor barMaterialColor(const QPalette& palette)
{
    return blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.05);
}
