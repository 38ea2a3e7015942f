#include "ui/components/Materials.h"

#include "ui/StudioStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The panel as two rounded shapes, antialiased: the hairline edge is the outer shape
// filled, the panel the inner one over it (two fills cost much less than stroking).
void fillRoundedPanel(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& edge,
                      const QColor& fill)
{
    QPainterPath outer;
    outer.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.fillPath(outer, edge);
    QPainterPath inner;
    inner.addRoundedRect(rect.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
    painter.fillPath(inner, fill);
}

// Whether whole logical pixels land on whole device pixels, so that the panel's
// straight edges need no antialiasing.
bool onWholePixels(const QPainter& painter)
{
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate)
        return false;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    return ratio == std::round(ratio) && transform.dx() == std::round(transform.dx())
        && transform.dy() == std::round(transform.dy());
}

} // namespace

void paintRoundedPanel(QPainter& painter, const QRect& rect, qreal cornerRadius, const QColor& edge,
                       const QColor& fill)
{
    painter.save();
    // A large panel's straight edges lie on pixel boundaries: only its corners need the
    // antialiased shapes, and the rest is filled plainly, pixel for pixel the same.
    const int corner = int(std::ceil(cornerRadius)) + 1;
    const bool cornersOnly = fill.alpha() == 255 && cornerRadius >= 1 && rect.width() > 2 * corner
        && rect.height() > 2 * corner && onWholePixels(painter);
    if (!cornersOnly) {
        painter.setRenderHint(QPainter::Antialiasing);
        fillRoundedPanel(painter, QRectF(rect), cornerRadius, edge, fill);
        painter.restore();
        return;
    }
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();   // the last column inside
    const int bottom = rect.bottom(); // the last row inside
    // The hairline edge between the corners, then the panel inside it.
    painter.fillRect(QRect(left + corner, top, rect.width() - 2 * corner, 1), edge);
    painter.fillRect(QRect(left + corner, bottom, rect.width() - 2 * corner, 1), edge);
    painter.fillRect(QRect(left, top + corner, 1, rect.height() - 2 * corner), edge);
    painter.fillRect(QRect(right, top + corner, 1, rect.height() - 2 * corner), edge);
    painter.fillRect(QRect(left + corner, top + 1, rect.width() - 2 * corner, rect.height() - 2), fill);
    painter.fillRect(QRect(left + 1, top + corner, corner - 1, rect.height() - 2 * corner), fill);
    painter.fillRect(QRect(right - corner + 1, top + corner, corner - 1, rect.height() - 2 * corner), fill);
    // The four corners as the shapes draw them. Inside a corner's square only that
    // corner's arc and the two edges meeting there count, so each is drawn from a panel
    // just large enough to hold it there, whose other corners lie outside the square:
    // the whole panel's outline would be traced for every corner only to be clipped away.
    painter.setRenderHint(QPainter::Antialiasing);
    const int span = 2 * corner;
    const QPoint corners[] = {QPoint(left, top), QPoint(right - corner + 1, top), QPoint(left, bottom - corner + 1),
                              QPoint(right - corner + 1, bottom - corner + 1)};
    const QRect shapes[] = {QRect(left, top, span, span), QRect(right - span + 1, top, span, span),
                            QRect(left, bottom - span + 1, span, span),
                            QRect(right - span + 1, bottom - span + 1, span, span)};
    for (int index = 0; index < 4; ++index) {
        painter.save();
        painter.setClipRect(QRect(corners[index], QSize(corner, corner)), Qt::IntersectClip);
        fillRoundedPanel(painter, QRectF(shapes[index]), cornerRadius, edge, fill);
        painter.restore();
    }
    painter.restore();
}

void paintThinMaterial(QPainter& painter, const QRect& rect, const QPalette& palette, qreal cornerRadius)
{
    QColor edge = palette.color(QPalette::WindowText);
    edge.setAlphaF(0.10f);
    paintRoundedPanel(painter, rect, cornerRadius, edge,
                      blend(palette.color(QPalette::Window), palette.color(QPalette::Base), 0.7));
}

QColor barMaterialColor(const QPalette& palette)
{
    return blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.05);
}

void ThinMaterialPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), m_cornerRadius);
}
