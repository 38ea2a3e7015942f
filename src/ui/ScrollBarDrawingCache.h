#pragma once

#include <QImage>
#include <QPainter>
#include <QProxyStyle>

class QApplication;
class QStyleOptionSlider;

// The desktop's own style, with its scroll bars drawn once per look and then reused.
//
// A window shows several tall scroll bars at a time, mostly alike (a board's columns,
// a list beside its detail), and a style like Fusion fills a scroll bar's groove with a
// gradient and translucent lines: the raster engine splits a fill that tall into pieces
// for its worker threads, and waking them costs more than the drawing. Each look (size,
// range, position, state, colours, pixel ratio) is drawn once into a pixmap kept in the
// shared pixmap cache, and painted from there the next time; everything else, and any
// scroll bar the cache cannot reproduce exactly, is left to the style as it is.
class ScrollBarCachingStyle : public QProxyStyle {
public:
    // Takes over `base` (the style's default when null).
    explicit ScrollBarCachingStyle(QStyle* base = nullptr);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    QImage drawnLook(const QStyleOptionSlider& bar, qreal ratio, QPainter::RenderHints hints,
                     const QWidget* widget) const;
    bool drawFromCache(const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) const;

    // Apart from every other caching style made in this program, so none is shown
    // another's looks, also not one made where a deleted one was.
    const int m_serial;
};

// Puts the application's style (the one the desktop or the command line chose) behind
// the caching style; a second call changes nothing.
void installScrollBarDrawingCache(QApplication& application);
