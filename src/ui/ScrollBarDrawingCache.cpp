#include "ui/ScrollBarDrawingCache.h"

#include "ui/components/Materials.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace {

int stylesMade = 0;

// Everything the style reads to draw a scroll bar, as one text: two bars with the
// same key look the same.
QString lookKey(int style, const QStyleOptionSlider& bar, qreal ratio, QPainter::RenderHints hints)
{
    QString key = QString::asprintf(
        "studio-scrollbar %d %dx%d@%g h%x s%x d%d c%x a%x o%d r%d-%d p%d v%d g%d u%d ", style, bar.rect.width(),
        bar.rect.height(), ratio, uint(hints), uint(bar.state), int(bar.direction), uint(bar.subControls),
        uint(bar.activeSubControls), int(bar.orientation), bar.minimum, bar.maximum, bar.sliderPosition,
        bar.sliderValue, bar.pageStep, int(bar.upsideDown));
    key.reserve(key.size() + 9 * QPalette::NColorRoles);
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        key += QString::number(bar.palette.color(QPalette::ColorRole(role)).rgba(), 16) + QLatin1Char(' ');
    return key;
}

} // namespace

ScrollBarCachingStyle::ScrollBarCachingStyle(QStyle* base)
    : QProxyStyle(base)
    , m_serial(++stylesMade)
{
}

void ScrollBarCachingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                               QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar && painter && drawFromCache(*bar, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QImage ScrollBarCachingStyle::drawnLook(const QStyleOptionSlider& bar, qreal ratio, QPainter::RenderHints hints,
                                        const QWidget* widget) const
{
    QImage look(bar.rect.size() * int(ratio), QImage::Format_ARGB32_Premultiplied);
    look.setDevicePixelRatio(ratio);
    look.fill(Qt::transparent);
    // Drawn in bands short enough for the raster engine to fill each itself (see
    // unthreadedFillRows), each a device of its own over the rows of the one image. (A
    // clip would not do: the style sets clips of its own.) Each band is a whole number
    // of logical rows, so every band lies on the same pixel grid as the whole bar.
    const int bandRows = std::max(1, unthreadedFillRows / int(ratio)) * int(ratio);
    for (int top = 0; top < look.height(); top += bandRows) {
        const int rows = std::min(bandRows, look.height() - top);
        QImage band(look.scanLine(top), look.width(), rows, look.bytesPerLine(), look.format());
        band.setDevicePixelRatio(ratio);
        QPainter bandPainter(&band);
        bandPainter.setRenderHints(hints);
        bandPainter.translate(0, -top / ratio);
        QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, &bandPainter, widget);
    }
    return look;
}

bool ScrollBarCachingStyle::drawFromCache(const QStyleOptionSlider& bar, QPainter* painter,
                                          const QWidget* widget) const
{
    // Only where the kept pixels land exactly as the style would have put them: for a
    // scroll bar painting itself, whole (a style places a bar's parts from the origin,
    // and may draw a little beyond the bar where the widget's edge cuts it off), on
    // whole device pixels, neither rotated nor scaled other than by the device's own
    // pixel ratio (which the style may read to draw its own images), painted plainly
    // over what is there. A transient bar fades with an animation of its own, so it is
    // always drawn afresh.
    const QTransform device = painter->deviceTransform();
    const qreal ratio = device.m11();
    const auto* scrollBar = qobject_cast<const QScrollBar*>(widget);
    if (!scrollBar || bar.rect.isEmpty() || bar.rect != scrollBar->rect() || device.type() > QTransform::TxScale
        || device.m22() != ratio || ratio < 1 || ratio != std::floor(ratio) || !painter->device()
        || painter->device()->devicePixelRatio() != ratio
        || device.dx() != std::floor(device.dx()) || device.dy() != std::floor(device.dy())
        || painter->opacity() < 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || styleHint(SH_ScrollBar_Transient, &bar, widget))
        return false;

    const QString key = lookKey(m_serial, bar, ratio, painter->renderHints());
    QPixmap look;
    if (!QPixmapCache::find(key, &look)) {
        look = QPixmap::fromImage(drawnLook(bar, ratio, painter->renderHints(), widget));
        QPixmapCache::insert(key, look);
    }
    // Pixel for pixel: without smoothing, which would only send it the slow way.
    const bool smoothing = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(0, 0, look);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
    return true;
}

void installScrollBarDrawingCache(QApplication& application)
{
    QStyle* current = QApplication::style();
    if (dynamic_cast<ScrollBarCachingStyle*>(current))
        return;
    // A fresh copy of the chosen style: the application deletes the one it has when it
    // takes the new one.
    QStyle* base = current ? QStyleFactory::create(current->name()) : nullptr;
    application.setStyle(new ScrollBarCachingStyle(base));
}
