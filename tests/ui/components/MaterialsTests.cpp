// A rounded panel (the thin material among them): filled plainly away from its corners,
// it must look exactly as the two antialiased rounded shapes it stands for.

#include "ui/StudioStyle.h"
#include "ui/components/Materials.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The size is in logical units: at ratio 2 a 320 by 310 canvas holds 640 by 620 pixels, and the
// device pixel ratio lets painters go on using logical coordinates. A new QImage's pixels are
// uninitialised, so the opaque grey fill gives both images of a comparison the same backdrop for
// translucent edges to blend with.
QImage canvas(QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(236, 236, 236));
    return image;
}

} // namespace

TEST(RoundedPanel, IsPixelForPixelTheTwoRoundedShapes)
{
    const QPalette palette = QApplication::palette();
    // paintThinMaterial is handed the palette and no colours, so this edge and fill have to repeat
    // the ones it works out itself, or the first pair fails.
    QColor thinEdge = palette.color(QPalette::WindowText);
    thinEdge.setAlphaF(0.10f);
    const QColor thinFill = blend(palette.color(QPalette::Window), palette.color(QPalette::Base), 0.7);
    QColor panelEdge = palette.color(QPalette::Mid);
    panelEdge.setAlphaF(0.45f);
    // The thin material; a panel with a translucent edge; one without an edge of its own.
    const std::pair<QColor, QColor> colors[] = {
        {thinEdge, thinFill}, {panelEdge, palette.color(QPalette::Base)}, {QColor(40, 90, 160), QColor(40, 90, 160)}};
    // The 6 wide rectangle is narrower than twice most radii, where addRoundedRect cuts the radius
    // to half the side, 3 here; the 19 by 19 one meets that only at 10.5.
    const QRect rects[] = {QRect(3, 5, 300, 290), QRect(0, 0, 41, 23), QRect(10, 7, 19, 19), QRect(2, 2, 6, 40),
                           QRect(4, 9, 157, 93), QRect(1, 3, 313, 37)};
    struct Case {
        qreal ratio;
        qreal radius;
        QRect rect;
    };
    std::vector<Case> cases;
    for (const qreal ratio : {1.0, 2.0}) {
        for (const qreal radius : {8.0, 6.0, 10.5, 1.0}) {
            for (const QRect& rect : rects)
                cases.push_back({ratio, radius, rect});
        }
    }
    for (const auto& [edge, fill] : colors) {
        for (const auto& [ratio, radius, rect] : cases) {
            QImage drawn = canvas(QSize(320, 310), ratio);
            {
                // The inner scope ends the painter before the image is compared.
                QPainter painter(&drawn);
                if (edge == thinEdge && fill == thinFill)
                    paintThinMaterial(painter, rect, palette, radius);
                else
                    paintRoundedPanel(painter, rect, radius, edge, fill);
            }
            QImage expected = canvas(QSize(320, 310), ratio);
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing);
                QPainterPath outer;
                outer.addRoundedRect(QRectF(rect), radius, radius);
                painter.fillPath(outer, edge);
                QPainterPath inner;
                // The inset is one logical unit, two pixels at ratio 2; with radius 1 the inner
                // corners become square.
                inner.addRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
                painter.fillPath(inner, fill);
            }
            EXPECT_EQ(drawn, expected) << "ratio " << ratio << ", radius " << radius << ", " << rect.width() << " by "
                                       << rect.height();
        }
    }
}
