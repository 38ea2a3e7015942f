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
    // The hairline edge is the outer shape filled, the panel the inner one over it:
    // two fills cost much less than stroking the outline.
    QColor edge = text;
    edge.setAlphaF(0.10f);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(rect), cornerRadius, cornerRadius);
    painter.fillPath(outer, edge);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
    painter.fillPath(inner, blend(window, base, 0.7));
    painter.restore();
}

QColor barMaterialColor(const QPalette& palette)
{
    return blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.05);
}

ThinMaterialWidget::ThinMaterialWidget(QWidget* parent, qreal cornerRadius)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{
}

void ThinMaterialWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), m_cornerRadius);
}
