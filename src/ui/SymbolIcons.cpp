/*
 * Turns symbol names into icons and pixmaps drawn from SVG fragments written in the code, so they
 * stay sharp at the sizes and scales asked for. Small helpers compose the fragments, and a table
 * built on first use maps names to layered drawings. An icon's engine and the direct pixmap
 * function both end in renderPixmap, which looks in the shared pixmap cache, then in the table,
 * and rasterises the layers when the cache has nothing. Colours are settled before that call and
 * form part of the cache key, so a palette change leads to new entries and stale ones need no
 * clearing. QPixmapCache ties this work to the main thread.
 */
#include "ui/SymbolIcons.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QtMath>

namespace {

// A drawing is up to three SVG layers on a 24 x 24 grid, all stroked with round caps and
// joins at 1.8 units in "currentColor":
//   base     what the icon shows;
//   cut      punched out of the base (gaps around badges and slashes, marks inside filled shapes);
//   overlay  drawn on top after the cut (the badge or slash itself).
struct Drawing {
    QString base;
    // Only the coverage of this layer counts: it is rendered in black and used to erase, so the
    // hole is transparent and shows whatever lies behind the icon.
    QString cut;
    QString overlay;
};

// renderLayer writes the same 1.8 as text in its SVG wrapper, and scaled() divides this constant
// to undo its shrinking. The two must change together, or scaled parts get a different line weight
// from the rest.
constexpr qreal kStroke = 1.8;

// Two decimals are fine enough for this grid: at 48 pixels one unit is 2 pixels, so rounding moves
// a point by at most 0.01 pixel along an axis.
QString num(qreal v)
{
    // Plain "." decimals whatever the locale; SVG wants nothing else.
    return QString::number(v, 'f', 2);
}

QString dot(qreal x, qreal y)
{
    // A filled dot a little wider than a stroke.
    return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"1.2\" fill=\"currentColor\" stroke=\"none\"/>").arg(num(x), num(y));
}

// An outlined circle. With the default radius of 9.2 and half a stroke (0.9) outside it, the ink
// reaches 10.1 units from the centre, which leaves room inside the 24-unit grid.
QString ring(qreal r = 9.2, qreal cx = 12, qreal cy = 12)
{
    return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"/>").arg(num(cx), num(cy), num(r));
}

// The stroke is switched off so that `r` is the exact edge of the ink. The gap and badge radii
// rely on that; an inherited stroke would add 0.9 units.
QString disc(qreal r, qreal cx, qreal cy)
{
    return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"currentColor\" stroke=\"none\"/>")
        .arg(num(cx), num(cy), num(r));
}

QString path(const QString& d)
{
    return QStringLiteral("<path d=\"%1\"/>").arg(d);
}

// Unlike disc(), this keeps the inherited stroke, so the shape grows by 0.9 units all round and
// its corners come out rounded like those of the outlined symbols.
QString filledPath(const QString& d)
{
    return QStringLiteral("<path d=\"%1\" fill=\"currentColor\"/>").arg(d);
}

// Draws `body` (laid out around the grid's centre) shrunk by `s` and centred on (cx, cy),
// keeping the stroke as wide as everywhere else.
QString scaled(const QString& body, qreal s, qreal cx, qreal cy)
{
    // SVG applies the transforms from right to left: the grid centre moves to the origin, the body
    // shrinks, then it moves to (cx, cy). The stroke is widened first because the scale shrinks it
    // too: at 0.5 it is set to 3.6 and comes out as 1.8. Filled dots and discs do shrink. The
    // multi-argument arg() fills all places in one pass, so the inserted body is not searched for
    // place markers.
    return QStringLiteral("<g transform=\"translate(%1 %2) scale(%3) translate(-12 -12)\" stroke-width=\"%4\">%5</g>")
        .arg(num(cx), num(cy), QString::number(s, 'f', 4), QString::number(kStroke / s, 'f', 4), body);
}

QString rotated(const QString& body, qreal degrees)
{
    // Turns around the grid centre, clockwise for positive angles because y points down. Tools can
    // therefore be written upright and tilted here.
    return QStringLiteral("<g transform=\"rotate(%1 12 12)\">%2</g>").arg(num(degrees), body);
}

// A glyph inside the standard ring.
QString circled(const QString& inner)
{
    // The inner glyph is not resized. It has to fit within 8.3 units of the centre, where the
    // ring's ink begins; larger drawings go through scaled() first.
    return ring() + inner;
}

// A filled disc with the glyph punched out of it.
Drawing filledCircle(const QString& mark)
{
    // The radius 10.1 is the outer edge of the standard ring's ink (9.2 plus 0.9), so filled and
    // outlined circle symbols have the same size.
    return {disc(10.1, 12, 12), mark, {}};
}

// A small badge (drawn at `badgeScale` of full size around (cx, cy)) over the base, with a
// clear gap punched around it.
Drawing badged(const QString& base, const QString& badge, qreal cx, qreal cy, qreal gapRadius, qreal badgeScale)
{
    // `gapRadius` is in full grid units and is not multiplied by `badgeScale`. For the cart's
    // plus, the arms reach 7 x 0.36 = 2.52 units, or 3.42 with the stroke's cap, inside a hole of
    // radius 5.6, which leaves about 2.2 units clear.
    return {base, disc(gapRadius, cx, cy), scaled(badge, badgeScale, cx, cy)};
}

// The base crossed out top-left to bottom-right, with a gap on each side of the slash.
Drawing slashed(const QString& base)
{
    // The cut is three strokes wide (5.4 = 3 x 1.8). The slash drawn afterwards fills the middle
    // third, which leaves a gap of one stroke on either side.
    return {base,
            QStringLiteral("<path d=\"M3.2 3.2 20.8 20.8\" stroke-width=\"5.4\"/>"),
            path(QStringLiteral("M3.5 3.5 20.5 20.5"))};
}

// Returns bare path data and not an element, so the same outline can go to path() or to
// filledPath(), as the two star symbols do.
QString polygonPath(const QList<QPointF>& points)
{
    QString d;
    for (int i = 0; i < points.size(); ++i)
        d += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L")) + num(points[i].x()) + QLatin1Char(' ') + num(points[i].y());
    return d + QStringLiteral(" Z");
}

// Angles are in degrees with 0 pointing right. Since y grows downwards, they run clockwise and -90
// is the top of the grid.
QPointF polar(qreal r, qreal degrees, QPointF centre = {12, 12})
{
    const qreal a = qDegreesToRadians(degrees);
    return {centre.x() + r * qCos(a), centre.y() + r * qSin(a)};
}

QString starPath(qreal outer, qreal inner, QPointF centre)
{
    QList<QPointF> points;
    // Ten corners, 36 degrees apart, starting at the top and alternating between tip and notch: i
    // = 0 is the upper tip at -90, i = 1 the notch at -54, i = 2 the next tip at -18.
    for (int i = 0; i < 10; ++i)
        points << polar(i % 2 == 0 ? outer : inner, -90 + i * 36, centre);
    return polygonPath(points);
}

QString gearPath()
{
    // Eight blunt teeth on a ring.
    const qreal outer = 9.6;
    // Used both for the foot of the teeth and as the radius of the arcs between them; the arcs
    // follow a circle around the gear's centre only while these are the same value.
    const qreal root = 7.3;
    QString d;
    for (int i = 0; i < 8; ++i) {
        const qreal c = i * 45.0 - 90.0;
        // A tooth spans 28 degrees at the root and 16 at the tip, which gives it sloping flanks.
        // The first one, centred on -90, runs through -104, -98, -82 and -76 degrees.
        const QPointF a = polar(root, c - 14), b = polar(outer, c - 8), e = polar(outer, c + 8), f = polar(root, c + 14);
        // Where the following tooth starts, so the arc covers the valley between them: for the
        // first tooth from -76 to -59 degrees. The eighth arc ends where the outline began, and
        // the closing Z has no visible gap to bridge.
        const QPointF next = polar(root, c + 45 - 14);
        d += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L")) + num(a.x()) + ' ' + num(a.y());
        d += QStringLiteral(" L%1 %2 L%3 %4 L%5 %6").arg(num(b.x()), num(b.y()), num(e.x()), num(e.y()), num(f.x()), num(f.y()));
        // The place marker %1 appears twice because an SVG arc takes an x and a y radius; one
        // argument fills both.
        d += QStringLiteral(" A%1 %1 0 0 1 %2 %3").arg(num(root), num(next.x()), num(next.y()));
    }
    return path(d + QStringLiteral(" Z")) + ring(2.9);
}

QString sealPath()
{
    // A rosette: twelve soft scallops around the centre.
    const int bumps = 12;
    const qreal valley = 8.1;
    // The curve is pulled towards this radius but does not reach it. Halfway between two valleys
    // it peaks at 0.5 x 10.9 + 0.5 x 8.1 x cos 15, about 9.4 units from the centre.
    const qreal control = 10.9;
    QString d;
    // Runs to `bumps` inclusive: i = 0 only sets the starting point, and the twelve rounds after
    // it each add a curve. The last one ends at 360 degrees, back at the start.
    for (int i = 0; i <= bumps; ++i) {
        const QPointF v = polar(valley, i * 360.0 / bumps);
        if (i == 0) {
            d = QStringLiteral("M") + num(v.x()) + ' ' + num(v.y());
            continue;
        }
        // The control point sits midway between two valleys. For i = 1 the curve goes from 0 to 30
        // degrees with its control at 15.
        const QPointF c = polar(control, (i - 0.5) * 360.0 / bumps);
        d += QStringLiteral(" Q%1 %2 %3 %4").arg(num(c.x()), num(c.y()), num(v.x()), num(v.y()));
    }
    return path(d + QStringLiteral(" Z"));
}

// Shared pieces.
const QString kCheck = path(QStringLiteral("M7.8 12.4 10.7 15.2 16.3 9.2"));
const QString kQuestion = path(QStringLiteral("M9.4 9.6a2.7 2.7 0 0 1 5.3.5c0 1.9-2.7 2.3-2.7 4.2")) + dot(12, 17.2);
const QString kExclamation = path(QStringLiteral("M12 7.2v5.8")) + dot(12, 16.6);
// Badge marks fill much more of the grid than the marks used inside circles, because badged()
// shrinks them to between 0.34 and 0.4 of their size.
const QString kBadgePlus = path(QStringLiteral("M12 5v14M5 12h14"));
const QString kBadgeQuestion = path(QStringLiteral("M8 8.4a4.1 4.1 0 0 1 8 .9c0 2.8-4 3.4-4 6.2")) + dot(12, 20.2);
const QString kClock = ring(9.2) + path(QStringLiteral("M12 6.8V12l3.4 2.2"));
const QString kDocument = path(QStringLiteral("M13.5 2.8H7A1.8 1.8 0 0 0 5.2 4.6v14.8A1.8 1.8 0 0 0 7 21.2h10a1.8 1.8 0 0 0 1.8-1.8V8.1z"))
    + path(QStringLiteral("M13.5 2.8v4a1.3 1.3 0 0 0 1.3 1.3h4"));
// Kept apart from kTray so that the tray with an arrow can use the front without the full back
// edge. These constants are initialised in the order they are written, so a piece built from
// another one has to stay below it.
const QString kTrayOutline = path(QStringLiteral("M3 13.5v5.2a1.8 1.8 0 0 0 1.8 1.8h14.4a1.8 1.8 0 0 0 1.8-1.8v-5.2"))
    + path(QStringLiteral("M3 13.5h5l1.4 2.4h5.2l1.4-2.4h5"));
const QString kTray = kTrayOutline + path(QStringLiteral("M3 13.5l2.6-7.8A1.8 1.8 0 0 1 7.3 4.5h9.4a1.8 1.8 0 0 1 1.7 1.2L21 13.5"));
const QString kShippingBox = path(QStringLiteral("M12 2.7 20.3 6.9v10.2L12 21.3 3.7 17.1V6.9z"))
    + path(QStringLiteral("M3.9 7 12 11.1 20.1 7M12 11.1v10")) + path(QStringLiteral("M7.8 4.8l8.3 4.2v3.4"));
const QString kPerson = ring(3.6, 12, 7.6) + path(QStringLiteral("M4.6 20.6c.5-4 3.5-6.6 7.4-6.6s6.9 2.6 7.4 6.6z"));
const QString kPersonCrop = ring() + ring(3.2, 12, 9.6) + path(QStringLiteral("M6.3 18.9c1.2-2.5 3.2-3.9 5.7-3.9s4.5 1.4 5.7 3.9"));
const QString kMagnifier = ring(6.6, 10.4, 10.4) + path(QStringLiteral("M15.2 15.2 20.6 20.6"));
const QString kCart = path(QStringLiteral("M2.6 3.6h2.5l2.4 11.3h10.4l2.2-7.9H6"))
    + ring(1.4, 9.2, 19.2) + ring(1.4, 16.6, 19.2);
const QString kCalendar = path(QStringLiteral("M5.3 4.8h13.4a1.8 1.8 0 0 1 1.8 1.8v12.6a1.8 1.8 0 0 1-1.8 1.8H5.3a1.8 1.8 0 0 1-1.8-1.8V6.6a1.8 1.8 0 0 1 1.8-1.8z"))
    + path(QStringLiteral("M3.5 9.6h17M8 2.8v3.6M16 2.8v3.6"));
const QString kSquareBox = path(QStringLiteral("M8.3 9.3H6.7A1.7 1.7 0 0 0 5 11v8.3A1.7 1.7 0 0 0 6.7 21h10.6a1.7 1.7 0 0 0 1.7-1.7V11a1.7 1.7 0 0 0-1.7-1.7h-1.6"));
const QString kTwoSquares = path(QStringLiteral("M8.4 7.8V5.4a1.8 1.8 0 0 1 1.8-1.8h8.4a1.8 1.8 0 0 1 1.8 1.8v8.4a1.8 1.8 0 0 1-1.8 1.8h-2.4"))
    + QStringLiteral("<rect x=\"3.6\" y=\"8.4\" width=\"12\" height=\"12\" rx=\"1.8\"/>");
const QString kBuildings = path(QStringLiteral("M5 20.5V4.6a1 1 0 0 1 1-1h6.6a1 1 0 0 1 1 1v15.9M13.6 9.5H18a1 1 0 0 1 1 1v10M2.8 20.5h18.4"))
    + path(QStringLiteral("M8 7.6h2.6M8 11.1h2.6M8 14.6h2.6M16.2 13.3h.1M16.2 16.6h.1"));
const QString kLink = path(QStringLiteral("M10.2 13.8a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1.3 1.3"))
    + path(QStringLiteral("M13.8 10.2a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1.3-1.3"));
// Drawn upright and centred on x = 12. The table entries tilt it with rotated(), alone or crossed
// with the screwdriver.
const QString kWrench = path(QStringLiteral("M13.4 2.1A4.2 4.2 0 0 1 13.3 10V19.6a1.3 1.3 0 0 1-2.6 0V10A4.2 4.2 0 0 1 10.6 2.1V5.4h2.8z"));
const QString kScrewdriver = QStringLiteral("<rect x=\"9.9\" y=\"13.4\" width=\"4.2\" height=\"8.4\" rx=\"1.6\"/>")
    + path(QStringLiteral("M12 13.4V5.2M11.1 3.4 12 2.4l.9 1v1.8h-1.8z"));
// A template and not a finished drawing: x, y and height are filled in by bars().
const QString kBar = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"3.6\" height=\"%3\" rx=\"1\"/>");

// `bottom` is the shared foot of the three bars, and SVG places a rectangle by its top edge, hence
// the subtraction. With 17.4 the first bar starts at 10.9 and is 6.5 high; this leaves room for
// the axis line at 20.8. Without an axis the chart uses 20.4.
QString bars(qreal bottom)
{
    return kBar.arg(num(4.4), num(bottom - 6.5), num(6.5)) + kBar.arg(num(10.2), num(bottom - 13), num(13))
        + kBar.arg(num(16), num(bottom - 9.5), num(9.5));
}

// Built once, on the first call, and only read afterwards, so references to its entries stay valid
// for the life of the program. Names are matched exactly.
const QHash<QString, Drawing>& drawings()
{
    static const QHash<QString, Drawing> table = [] {
        QHash<QString, Drawing> t;
        // For drawings with a single layer. As insert() replaces an existing entry, a name added
        // twice keeps its later drawing without any warning.
        auto add = [&t](const char* name, const QString& base) { t.insert(QLatin1String(name), Drawing{base, {}, {}}); };
        auto addLayers = [&t](const char* name, const Drawing& d) { t.insert(QLatin1String(name), d); };

        // Sidebar sections.
        add("chart.bar.xaxis", bars(17.4) + path(QStringLiteral("M3 20.8h18")));
        {
            // Chequered flag on a pole: outline plus every other square filled.
            QString squares;
            // The cells have to add up to the outline drawn after them: 4 x 3.55 = 14.2 wide and 3
            // x 3.2 = 9.6 high, the same lengths as in the flag's path. Change both together.
            const qreal left = 5.4, top = 3.8, w = 3.55, h = 3.2;
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col)
                    if ((row + col) % 2 == 0)
                        squares += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"currentColor\" stroke=\"none\"/>")
                                       .arg(num(left + col * w), num(top + row * h), num(w), num(h));
            add("flag.checkered", squares + path(QStringLiteral("M5.4 21V3.8h14.2v9.6H5.4")));
        }
        add("lightbulb", path(QStringLiteral("M9.2 16.4v-.7c0-2-3.6-3.4-3.6-7.2a6.4 6.4 0 0 1 12.8 0c0 3.8-3.6 5.2-3.6 7.2v.7z"))
                             + path(QStringLiteral("M9.4 19.2h5.2M10.4 21.8h3.2")));
        add("sparkles", path(QStringLiteral("M10 6.4c.6 3.7 2 5.1 5.7 5.7-3.7.6-5.1 2-5.7 5.7-.6-3.7-2-5.1-5.7-5.7 3.7-.6 5.1-2 5.7-5.7z"))
                            + path(QStringLiteral("M17.6 2.6c.3 1.5.8 2 2.3 2.3-1.5.3-2 .8-2.3 2.3-.3-1.5-.8-2-2.3-2.3 1.5-.3 2-.8 2.3-2.3z"))
                            + path(QStringLiteral("M18 16.2c.3 1.3.7 1.7 2 2-1.3.3-1.7.7-2 2-.3-1.3-.7-1.7-2-2 1.3-.3 1.7-.7 2-2z")));
        add("scope", ring(7.6) + path(QStringLiteral("M12 2.2v4.4M12 17.4v4.4M2.2 12h4.4M17.4 12h4.4")) + dot(12, 12));
        add("person.2", ring(3.3, 9, 7.9) + path(QStringLiteral("M2.6 20.2c.4-3.6 3-6 6.4-6s6 2.4 6.4 6z"))
                            + path(QStringLiteral("M15.2 4.9a3 3 0 1 1 .9 5.7M17.6 13.9c2.2.6 3.6 2.8 3.9 5.3h-3.1")));
        add("tray.full", kTray + path(QStringLiteral("M8.2 7.6h7.6M7.4 10.6h9.2")));
        add("rectangle.3.group", QStringLiteral("<rect x=\"3\" y=\"4\" width=\"8\" height=\"16\" rx=\"1.8\"/>"
                                                "<rect x=\"13.4\" y=\"4\" width=\"7.6\" height=\"6.8\" rx=\"1.8\"/>"
                                                "<rect x=\"13.4\" y=\"13.2\" width=\"7.6\" height=\"6.8\" rx=\"1.8\"/>"));
        // Drawn upright with the tip at the bottom; the turn of 45 degrees brings the tip to the
        // lower left and the handle to the upper right.
        add("paintbrush.pointed", rotated(QStringLiteral("<rect x=\"10.8\" y=\"1.6\" width=\"2.4\" height=\"8.4\" rx=\"1.2\"/>"
                                                         "<rect x=\"9.8\" y=\"10\" width=\"4.4\" height=\"3.4\" rx=\"0.6\"/>")
                                              + path(QStringLiteral("M9.8 13.4h4.4c.3 3.4-.6 6.6-2.2 8.8-1.6-2.2-2.5-5.4-2.2-8.8z")),
                                          45));
        add("square.and.arrow.up", kSquareBox + path(QStringLiteral("M12 14.6V2.8M8.4 6.4 12 2.8l3.6 3.6")));
        add("checkmark.seal", sealPath() + kCheck);
        add("shippingbox", kShippingBox);
        add("shippingbox.circle", circled(scaled(kShippingBox, 0.56, 12, 12)));
        add("square.on.square", kTwoSquares);
        add("books.vertical", QStringLiteral("<rect x=\"2.8\" y=\"3.6\" width=\"4.4\" height=\"17\" rx=\"1\"/>"
                                             "<rect x=\"8.8\" y=\"6\" width=\"4.4\" height=\"14.6\" rx=\"1\"/>")
                                  + path(QStringLiteral("M2.8 7.4h4.4M8.8 9.6h4.4"))
                                  + QStringLiteral("<rect x=\"15.6\" y=\"5.2\" width=\"4.2\" height=\"15.2\" rx=\"1\" transform=\"rotate(-14 15.6 20.4)\"/>"));
        add("text.book.closed", path(QStringLiteral("M19.4 2.8H7.2a2.4 2.4 0 0 0-2.4 2.4v13.6M19.4 2.8v14.4H7.2a2.4 2.4 0 0 0 0 4.8h12.2"))
                                    + path(QStringLiteral("M9.4 7.2h6.4M9.4 10.6h6.4")));
        add("dollarsign.circle", circled(path(QStringLiteral("M14.6 9.4c-.3-1.2-1.3-1.9-2.6-1.9-1.6 0-2.7.8-2.7 2.1 0 2.9 5.7 1.6 5.7 4.6 0 1.3-1.2 2.2-2.9 2.2-1.5 0-2.6-.7-2.9-1.9M12 5.8v1.7M12 16.5v1.7"))));
        addLayers("cart.badge.plus", badged(kCart, kBadgePlus, 18.4, 5.6, 5.6, 0.36));
        addLayers("cart.badge.questionmark", badged(kCart, kBadgeQuestion, 18.4, 5.6, 5.6, 0.36));
        add("cabinet", QStringLiteral("<rect x=\"4.6\" y=\"2.6\" width=\"14.8\" height=\"18.8\" rx=\"1.8\"/>")
                           + path(QStringLiteral("M4.6 12h14.8M10 7.2h4M10 16.6h4")));
        add("truck.box", path(QStringLiteral("M5.2 17.4H3.8a1 1 0 0 1-1-1V6.6a1 1 0 0 1 1-1h9.4a1 1 0 0 1 1 1v10.8H9.4"))
                             + path(QStringLiteral("M14.2 9h3.6l3.4 3.8v3.6a1 1 0 0 1-1 1h-.6M14.2 17.4H15.2"))
                             + ring(1.9, 7.3, 17.8) + ring(1.9, 17.3, 17.8)
                             + path(QStringLiteral("M6.4 8.8h5.4v4.8H6.4z")));
        add("megaphone", path(QStringLiteral("M4.2 9H8l9.2-4.6v15.2L8 15H4.2a1.2 1.2 0 0 1-1.2-1.2v-3.6A1.2 1.2 0 0 1 4.2 9z"))
                             + path(QStringLiteral("M8 9v6M8.4 15l1.4 5.4h2.6l-1.3-4.6M20.4 10v4")));
        add("chart.pie", path(QStringLiteral("M10.6 3.7a8.4 8.4 0 1 0 9.7 9.7h-9.7z")) + path(QStringLiteral("M13.6 2.6a7.8 7.8 0 0 1 7.8 7.8h-7.8z")));
        add("gearshape", gearPath());
        add("questionmark.circle", circled(kQuestion));
        // Both tools turn around the grid centre in opposite directions, so they cross there.
        add("wrench.and.screwdriver", rotated(kScrewdriver, -45) + rotated(kWrench, 45));

        // Buttons, metrics, empty states and rows.
        add("archivebox", QStringLiteral("<rect x=\"2.8\" y=\"3.6\" width=\"18.4\" height=\"4.6\" rx=\"1.2\"/>")
                              + path(QStringLiteral("M4.4 8.2v10.6a1.8 1.8 0 0 0 1.8 1.8h11.6a1.8 1.8 0 0 0 1.8-1.8V8.2M10 12.2h4")));
        add("arrow.counterclockwise", path(QStringLiteral("M12 4.4A7.6 7.6 0 1 1 4.4 12M14.6 1.8 12 4.4l2.6 2.6")));
        add("arrow.down", path(QStringLiteral("M12 3.6v16.4M5.8 13.8 12 20l6.2-6.2")));
        add("arrow.up", path(QStringLiteral("M12 20.4V4M5.8 10.2 12 4l6.2 6.2")));
        add("arrow.right.circle", circled(path(QStringLiteral("M7.2 12h9.2M12.8 8.2 16.6 12l-3.8 3.8"))));
        add("arrow.triangle.2.circlepath", path(QStringLiteral("M4.6 10.6a7.6 7.6 0 0 1 13.6-3.4"))
                                               + filledPath(QStringLiteral("M20.2 4.2v4.6h-4.6z"))
                                               + path(QStringLiteral("M19.4 13.4a7.6 7.6 0 0 1-13.6 3.4"))
                                               + filledPath(QStringLiteral("M3.8 19.8v-4.6h4.6z")));
        // Put together by hand because the badge is a plain solid dot with no glyph to shrink. The
        // hole of radius 5.2 around the dot of radius 2.8 leaves a gap of 2.4 units.
        addLayers("bell.badge", Drawing{path(QStringLiteral("M5.6 16.6V11a6.4 6.4 0 0 1 12.8 0v5.6l1.6 2.2H4z"))
                                            + path(QStringLiteral("M9.8 21.4h4.4")),
                                        disc(5.2, 18.6, 5.2), disc(2.8, 18.6, 5.2)});
        addLayers("bolt.slash", slashed(path(QStringLiteral("M13.4 2.4 5 13.6h6.6l-1 8 8.4-11.2h-6.6z"))));
        // The key lies across the slash, so the slash only breaks its shaft.
        addLayers("key.slash", slashed(rotated(ring(3.7, 5.4, 12) + path(QStringLiteral("M9.1 12h11.6M18.4 12v3.2M15.6 12v2.4")), -45)));
        add("building.2", kBuildings);
        // Uses its own outline with fewer windows instead of kBuildings: at half size the strokes
        // keep their full width, so the full set of windows would run together.
        add("building.2.crop.circle", circled(scaled(path(QStringLiteral("M5 20.5V4.6a1 1 0 0 1 1-1h6.6a1 1 0 0 1 1 1v15.9M13.6 9.5H18a1 1 0 0 1 1 1v10M2.8 20.5h18.4M8.6 8h1.4M8.6 12.5h1.4")), 0.5, 12, 12.2)));
        add("building.columns", path(QStringLiteral("M3 8.6 12 3.4l9 5.2z")) + path(QStringLiteral("M5.6 11.4v6.4M9.9 11.4v6.4M14.1 11.4v6.4M18.4 11.4v6.4M3 20.8h18")));
        add("calendar", kCalendar + dot(8, 13.4) + dot(12, 13.4) + dot(16, 13.4) + dot(8, 17) + dot(12, 17));
        // Two of the plain calendar's day dots are left out here. Their centres, (16, 13.4) and
        // (12, 17), lie within the 6.6-unit hole punched for the clock.
        addLayers("calendar.badge.clock", badged(kCalendar + dot(8, 13.4) + dot(12, 13.4) + dot(8, 17), kClock, 17.4, 17.4, 6.6, 0.56));
        add("chart.bar", bars(20.4));
        add("chart.line.uptrend.xyaxis", path(QStringLiteral("M3.4 3.4v17.2h17.2")) + path(QStringLiteral("M7 15.6l4-4.6 3.2 2.8 5.6-6.6M16.4 7.2h3.4v3.4")));
        add("checklist", path(QStringLiteral("M3.2 5.8l1.6 1.6 3-3.2M3.2 12.4 4.8 14l3-3.2M3.2 19h4.4M11.2 6.2h9.6M11.2 12.6h9.6M11.2 19h9.6")));
        add("checkmark", path(QStringLiteral("M4.8 12.6 9.6 17.2 19.2 6.8")));
        add("checkmark.circle", circled(kCheck));
        // The inner group overrides the usual stroke width, so the mark cut out of the disc is a
        // little bolder (2.2) than the same mark drawn as a line.
        addLayers("checkmark.circle.fill", filledCircle(QStringLiteral("<g stroke-width=\"2.2\">") + kCheck + QStringLiteral("</g>")));
        add("circle", ring());
        // Dash and gap add up to 5.781 units, a tenth of the circumference (2 x pi x 9.2 = 57.81),
        // so ten dashes close the circle without a seam. The round caps lengthen a visible dash to
        // 4.2 units and narrow the gap to about 1.6. A new radius needs a new pattern.
        add("circle.dashed", QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"9.2\" stroke-dasharray=\"2.4 3.381\"/>"));
        add("clock", kClock);
        add("creditcard", path(QStringLiteral("M4.4 5h15.2a1.8 1.8 0 0 1 1.8 1.8v10.4a1.8 1.8 0 0 1-1.8 1.8H4.4a1.8 1.8 0 0 1-1.8-1.8V6.8A1.8 1.8 0 0 1 4.4 5z"))
                              + path(QStringLiteral("M2.6 9.6h18.8M6 15h4")));
        add("curlybraces", path(QStringLiteral("M8.6 3.8h-.8C6.5 3.8 6 4.5 6 5.8v3.4c0 1.5-.6 2.4-2 2.8 1.4.4 2 1.3 2 2.8v3.4c0 1.3.5 2 1.8 2h.8"))
                               + path(QStringLiteral("M15.4 3.8h.8c1.3 0 1.8.7 1.8 2v3.4c0 1.5.6 2.4 2 2.8-1.4.4-2 1.3-2 2.8v3.4c0 1.3-.5 2-1.8 2h-.8")));
        addLayers("doc.badge.gearshape", badged(kDocument + path(QStringLiteral("M8.4 12h4.4")), gearPath(), 17.4, 17.4, 6.8, 0.5));
        addLayers("doc.badge.plus", badged(kDocument + path(QStringLiteral("M8.4 12h4.4")), kBadgePlus, 17.6, 17.6, 6.2, 0.4));
        add("doc.on.clipboard", path(QStringLiteral("M8.4 4.6H6.4a1.8 1.8 0 0 0-1.8 1.8v13.2a1.8 1.8 0 0 0 1.8 1.8h11.2a1.8 1.8 0 0 0 1.8-1.8V6.4a1.8 1.8 0 0 0-1.8-1.8h-2"))
                                    + QStringLiteral("<rect x=\"8.6\" y=\"2.6\" width=\"6.8\" height=\"3.6\" rx=\"1\"/>")
                                    + path(QStringLiteral("M8.6 10.6h6.8M8.6 14h6.8M8.6 17.4h4")));
        add("doc.on.doc", path(QStringLiteral("M8.6 5.6V4.4a1.8 1.8 0 0 1 1.8-1.8h5.2l4.2 4.2v9a1.8 1.8 0 0 1-1.8 1.8h-1.4"))
                              + path(QStringLiteral("M6.2 6.4h5.4l4 4v9a1.8 1.8 0 0 1-1.8 1.8H6.2a1.8 1.8 0 0 1-1.8-1.8V8.2a1.8 1.8 0 0 1 1.8-1.8z"))
                              + path(QStringLiteral("M11.4 6.6v3.8h4")));
        add("doc.text", kDocument + path(QStringLiteral("M8.6 12h6.8M8.6 15.2h6.8M8.6 18.2h4")));
        add("ellipsis.circle", circled(dot(7.8, 12) + dot(12, 12) + dot(16.2, 12)));
        add("envelope", path(QStringLiteral("M4.4 5h15.2a1.8 1.8 0 0 1 1.8 1.8v10.4a1.8 1.8 0 0 1-1.8 1.8H4.4a1.8 1.8 0 0 1-1.8-1.8V6.8A1.8 1.8 0 0 1 4.4 5z"))
                            + path(QStringLiteral("M3.2 6.6 12 13l8.8-6.4")));
        add("equal.circle", circled(path(QStringLiteral("M8 10h8M8 14h8"))));
        addLayers("exclamationmark.circle.fill", filledCircle(QStringLiteral("<g stroke-width=\"2.2\">") + kExclamation + QStringLiteral("</g>")));
        add("exclamationmark.shield", path(QStringLiteral("M12 2.6 19.6 5.6v5.8c0 4.6-3.2 8.3-7.6 10-4.4-1.7-7.6-5.4-7.6-10V5.6z")) + kExclamation);
        add("exclamationmark.triangle", path(QStringLiteral("M10.3 4.3a2 2 0 0 1 3.4 0l7.5 13.2a2 2 0 0 1-1.7 3H4.5a2 2 0 0 1-1.7-3z"))
                                            + path(QStringLiteral("M12 9.2v4.6")) + dot(12, 17.1));
        add("externaldrive", path(QStringLiteral("M5.4 6.2h13.2l2.6 6.6v3.6a1.8 1.8 0 0 1-1.8 1.8H4.6a1.8 1.8 0 0 1-1.8-1.8v-3.6z"))
                                 + path(QStringLiteral("M2.8 12.8h18.4")) + dot(17.2, 15.4) + path(QStringLiteral("M6.2 15.4h4.6")));
        addLayers("eye.slash", slashed(path(QStringLiteral("M2.4 12S5.8 5.6 12 5.6 21.6 12 21.6 12 18.2 18.4 12 18.4 2.4 12 2.4 12z")) + ring(3.2)));
        add("forward.frame", filledPath(QStringLiteral("M4.8 5.4v13.2L14.4 12z")) + path(QStringLiteral("M18.6 5.4v13.2")));
        add("function", path(QStringLiteral("M14.2 4.4c-1.7-.7-3.4 0-3.8 2L8 18.2c-.4 1.9-2 2.6-3.8 1.9M7.6 10h6.2M14.6 11.4l5.4 6.4M20 11.4l-5.4 6.4")));
        {
            QString dots;
            for (int i = 0; i < 5; ++i) {
                // Five dots over the upper half circle, from 180 to 360 degrees in steps of 45:
                // the first is at (5.7, 13), the middle one at (12, 6.7), the last at (18.3, 13).
                const QPointF p = polar(6.3, 180 + i * 45, {12, 13});
                dots += dot(p.x(), p.y());
            }
            add("gauge.with.dots.needle.bottom.50percent",
                ring() + dots + path(QStringLiteral("M12 14.6V9.2")) + disc(2.2, 12, 15.4));
        }
        add("hammer", rotated(path(QStringLiteral("M10.8 9.4h2.4v11.2a1.2 1.2 0 0 1-2.4 0z"))
                                  + path(QStringLiteral("M5.4 4.2h9.8l2.8 2.6-2.8 2.6H5.4a1 1 0 0 1-1-1V5.2a1 1 0 0 1 1-1z")),
                              45));
        add("heart", path(QStringLiteral("M12 20.4C6.4 16.7 3 13.6 3 9.4 3 6.6 5.1 4.5 7.7 4.5c1.8 0 3.3 1 4.3 2.5 1-1.5 2.5-2.5 4.3-2.5 2.6 0 4.7 2.1 4.7 4.9 0 4.2-3.4 7.3-9 11z")));
        add("info.circle", circled(path(QStringLiteral("M12 11v6M10.4 11H12M10.2 17h3.6")) + dot(12, 7.6)));
        add("line.diagonal", path(QStringLiteral("M5 19 19 5")));
        add("link", kLink);
        // The link is shrunk and shifted to the lower left before the badge is added, so the hole
        // in the upper right corner takes less out of it.
        addLayers("link.badge.plus", badged(scaled(kLink, 0.84, 10.4, 13.6), kBadgePlus, 18.6, 5.4, 5.2, 0.34));
        add("location.magnifyingglass", kMagnifier + filledPath(QStringLiteral("M7.4 10.6 13.4 7.6 10.6 13.6 9.9 11.2z")));
        add("lock", path(QStringLiteral("M8 10.6V7.6a4 4 0 0 1 8 0v3"))
                        + QStringLiteral("<rect x=\"4.8\" y=\"10.6\" width=\"14.4\" height=\"10.4\" rx=\"1.8\"/>") + dot(12, 15.8));
        // The keyhole is in the cut layer here. Drawn on top, as in the outlined lock, it would
        // have the same colour as the filled body and vanish.
        addLayers("lock.fill", Drawing{path(QStringLiteral("M8 10.6V7.6a4 4 0 0 1 8 0v3"))
                                           + QStringLiteral("<rect x=\"4.8\" y=\"10.6\" width=\"14.4\" height=\"10.4\" rx=\"1.8\" fill=\"currentColor\"/>"),
                                       dot(12, 15.8), {}});
        add("magnifyingglass", kMagnifier);
        add("oval", QStringLiteral("<ellipse cx=\"12\" cy=\"12\" rx=\"9.4\" ry=\"6.4\"/>"));
        add("paperplane", path(QStringLiteral("M21 3 3.2 10.4l7.2 3.2 3.2 7.2z")) + path(QStringLiteral("M10.4 13.6 21 3")));
        add("pencil", rotated(path(QStringLiteral("M10.2 3.4A1.4 1.4 0 0 1 11.6 2h.8a1.4 1.4 0 0 1 1.4 1.4v13.8L12 21.6l-1.8-4.4z"))
                                  + path(QStringLiteral("M10.2 6.4h3.6M10.2 17.2h3.6")),
                              45));
        add("percent", path(QStringLiteral("M18.6 5.4 5.4 18.6")) + ring(2.4, 7.2, 7.2) + ring(2.4, 16.8, 16.8));
        // A single layer is enough: the smaller figure is moved left and the plus stands in free
        // space beside the head, so no gap has to be punched.
        add("person.badge.plus", scaled(kPerson, 0.92, 9.6, 12) + path(QStringLiteral("M19.2 6.8v6.4M16 10h6.4")));
        add("person.crop.circle", kPersonCrop);
        addLayers("person.crop.circle.badge.questionmark", badged(kPersonCrop, kBadgeQuestion, 19, 5, 5.2, 0.36));
        add("photo", path(QStringLiteral("M4.4 4.4h15.2a1.8 1.8 0 0 1 1.8 1.8v11.6a1.8 1.8 0 0 1-1.8 1.8H4.4a1.8 1.8 0 0 1-1.8-1.8V6.2a1.8 1.8 0 0 1 1.8-1.8z"))
                         + path(QStringLiteral("M3 17.2l5-5.2 4.4 4.4 2.6-2.6 5.6 5.6")) + ring(1.6, 15.8, 8.8));
        add("play.circle", circled(path(QStringLiteral("M10 8.4v7.2l5.6-3.6z"))));
        add("play.fill", filledPath(QStringLiteral("M7 4.6v14.8L19 12z")));
        add("plus", path(QStringLiteral("M12 4.4v15.2M4.4 12h15.2")));
        add("plus.square.on.square", kTwoSquares + path(QStringLiteral("M9.6 11.4v6M6.6 14.4h6")));
        add("plusminus", path(QStringLiteral("M12 3.4v9.6M7.2 8.2h9.6M7.2 18.4h9.6")));
        add("printer", path(QStringLiteral("M6.6 17.4H4.6a1.6 1.6 0 0 1-1.6-1.6V10a1.6 1.6 0 0 1 1.6-1.6h14.8A1.6 1.6 0 0 1 21 10v5.8a1.6 1.6 0 0 1-1.6 1.6h-2"))
                           + path(QStringLiteral("M6.6 8.4V3.4h10.8v5M6.6 13.8h10.8v7.2H6.6z")) + dot(17.4, 11.4));
        add("rectangle", QStringLiteral("<rect x=\"2.8\" y=\"5.4\" width=\"18.4\" height=\"13.2\" rx=\"1.8\"/>"));
        // Does not use badged(), since that would shrink the arrow. The box is made smaller and
        // moved to the upper right, and the arrow keeps its full size over the hole at the lower
        // left.
        addLayers("shippingbox.and.arrow.backward",
                  Drawing{scaled(kShippingBox, 0.78, 14.4, 10.4), disc(5.4, 4.6, 18.4),
                          path(QStringLiteral("M10.4 18.4H2.8M5.6 15.6 2.8 18.4l2.8 2.8"))});
        add("sidebar.left", path(QStringLiteral("M4.4 4.4h15.2a1.8 1.8 0 0 1 1.8 1.8v11.6a1.8 1.8 0 0 1-1.8 1.8H4.4a1.8 1.8 0 0 1-1.8-1.8V6.2a1.8 1.8 0 0 1 1.8-1.8z"))
                                + path(QStringLiteral("M9.2 4.4v15.2M5.2 8h1.4M5.2 11h1.4M5.2 14h1.4")));
        add("slider.horizontal.3", path(QStringLiteral("M3.2 6h3.6M10.8 6h10M3.2 12h9.6M16.8 12h4M3.2 18h5.6M12.8 18h8"))
                                       + ring(2, 8.8, 6) + ring(2, 14.8, 12) + ring(2, 10.8, 18));
        add("square.and.arrow.down", kSquareBox + path(QStringLiteral("M12 2.8v11.8M8.4 11 12 14.6l3.6-3.6")));
        // The centre is 0.6 below the middle of the grid because a five-pointed star reaches
        // further up than down: its tips lie between y = 2.8 and about 20.5.
        add("star", path(starPath(9.8, 4.4, {12, 12.6})));
        add("star.fill", filledPath(starPath(9.8, 4.4, {12, 12.6})));
        // The awning's scallops are four half circles of radius 2.35. Their widths add up to its
        // lower edge: 4 x 4.7 = 18.8, from x = 2.6 to 21.4.
        add("storefront", path(QStringLiteral("M4.4 3.6h15.2l1.8 5.4H2.6z"))
                              + path(QStringLiteral("M2.6 9a2.35 2.35 0 0 0 4.7 0 2.35 2.35 0 0 0 4.7 0 2.35 2.35 0 0 0 4.7 0 2.35 2.35 0 0 0 4.7 0"))
                              + path(QStringLiteral("M4.2 12.2v8.6h15.6v-8.6M10 20.8v-5h4v5")));
        add("sum", path(QStringLiteral("M17.4 6V4H6.6l6 8-6 8h10.8v-2")));
        add("tablecells", path(QStringLiteral("M4.4 4h15.2a1.8 1.8 0 0 1 1.8 1.8v12.4a1.8 1.8 0 0 1-1.8 1.8H4.4a1.8 1.8 0 0 1-1.8-1.8V5.8A1.8 1.8 0 0 1 4.4 4z"))
                              + path(QStringLiteral("M2.6 9.4h18.8M2.6 14.7h18.8M9 4v16M15 4v16")));
        add("tag", path(QStringLiteral("M3.2 4.8a1.6 1.6 0 0 1 1.6-1.6h6.1a2 2 0 0 1 1.4.6l8.1 8.1a2 2 0 0 1 0 2.8l-5.9 5.9a2 2 0 0 1-2.8 0l-8.1-8.1a2 2 0 0 1-.6-1.4z"))
                       + ring(1.5, 7.8, 7.8));
        add("target", ring() + ring(5.6) + ring(1.9));
        add("textformat", path(QStringLiteral("M2.4 19.4 8 4.6l5.6 14.8M4.5 14.2h7")) + ring(3, 17.6, 16.2) + path(QStringLiteral("M20.6 12.6v6.8")));
        add("trash", path(QStringLiteral("M3.4 6.4h17.2M9 6.4V4.4a1 1 0 0 1 1-1h4a1 1 0 0 1 1 1v2"))
                         + path(QStringLiteral("M5.4 6.4l1 13.6a1.6 1.6 0 0 0 1.6 1.5h8a1.6 1.6 0 0 0 1.6-1.5l1-13.6M10 10.6v6.8M14 10.6v6.8")));
        add("tray", kTray);
        add("tray.and.arrow.down", kTrayOutline + path(QStringLiteral("M3 13.5 4.6 9.2M21 13.5 19.4 9.2")) + path(QStringLiteral("M12 2.6v9.6M8.6 8.8 12 12.2l3.4-3.4")));
        add("tshirt", path(QStringLiteral("M8.6 3.4 3 6.4l2 4.6 2.6-1.1v10.7h8.8V9.9l2.6 1.1 2-4.6-5.6-3c-.4 1.6-1.8 2.6-3.4 2.6s-3-1-3.4-2.6z")));
        add("wrench.adjustable", rotated(kWrench, 45));
        add("xmark", path(QStringLiteral("M5.8 5.8 18.2 18.2M18.2 5.8 5.8 18.2")));
        add("xmark.circle", circled(path(QStringLiteral("M8.8 8.8l6.4 6.4M15.2 8.8l-6.4 6.4"))));
        // The disclosure chevrons of a collapsible panel, closed and open.
        add("chevron.right", path(QStringLiteral("M9 5.4 15.6 12 9 18.6")));
        add("chevron.down", path(QStringLiteral("M5.4 9 12 15.6 18.6 9")));
        return t;
    }();
    return table;
}

// Neutral stand-in for names the table does not know.
const Drawing& fallbackDrawing()
{
    // Static, so the reference handed out remains valid after the function returns.
    static const Drawing fallback{QStringLiteral("<rect x=\"4.2\" y=\"4.2\" width=\"15.6\" height=\"15.6\" rx=\"3.6\"/>"), {}, {}};
    return fallback;
}

// Takes the active group whatever the state of the window, so icons without a colour of their own
// do not change when a window loses focus. It is the application's palette; one set on a single
// widget has no effect here.
QColor paletteTextColor()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Text);
}

// Draws one layer over the whole square, with the painter's current composition mode. The 24-unit
// view box is stretched to `side` pixels, so at 48 a unit is 2 pixels and a stroke 3.6.
void renderLayer(QPainter& painter, const QString& body, const QColor& color, int side)
{
    if (body.isEmpty())
        return;
    // This form drops the alpha, so layers come out opaque; renderDrawing applies transparency at
    // the end.
    const QString rgb = color.name(QColor::HexRgb);
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
                                 "<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\">")
        + body + QStringLiteral("</g></svg>");
    // The colour is put in as text before parsing, which covers the wrapper's stroke and the fills
    // inside the body alike.
    svg.replace(QLatin1String("currentColor"), rgb);
    QSvgRenderer renderer(svg.toUtf8());
    // A malformed fragment loses only its own layer: the warning prints it, and the caller goes on
    // with the remaining layers.
    if (!renderer.isValid()) {
        qWarning("Symbol drawing could not be read: %s", qUtf8Printable(body));
        return;
    }
    renderer.render(&painter, QRectF(0, 0, side, side));
}

// The order of the steps matters: base, then cut, then overlay, then the fade. An overlay drawn
// before the cut would be erased with the base beneath it.
QImage renderDrawing(const Drawing& drawing, int side, const QColor& color)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QColor opaque(color.red(), color.green(), color.blue());
    renderLayer(painter, drawing.base, opaque, side);
    if (!drawing.cut.isEmpty()) {
        // Erases what is already in the image according to the coverage of the new drawing. The
        // normal mode has to be restored afterwards, or the overlay would erase as well.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        renderLayer(painter, drawing.cut, Qt::black, side);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    renderLayer(painter, drawing.overlay, opaque, side);
    if (color.alpha() < 255) {
        // Fade the finished drawing as a whole, so overlapping strokes do not darken.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // Multiplies the alpha of the finished image by that of the colour: with an alpha of 128,
        // a solid pixel ends at 128 and an empty one stays at 0, also where several strokes cross.
        painter.fillRect(image.rect(), QColor(0, 0, 0, color.alpha()));
    }
    return image;
}

// `side` is in device pixels and `color` must already be resolved, since no palette is consulted
// here. The result carries no device pixel ratio; callers set it on their own copy, which leaves
// the cached pixmap as it was.
QPixmap renderPixmap(const QString& systemImage, int side, const QColor& color)
{
    // An empty size gives a null pixmap, before an image or painter is set up for it.
    if (side <= 0)
        return QPixmap();
    // Name, pixel size and colour with alpha together decide the picture, so all of them are in
    // the key. A 16-unit icon at scale 2 and a 32-unit icon at scale 1 share one entry.
    const QString key = QStringLiteral("wb-symbol:%1:%2:%3").arg(systemImage).arg(side).arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const auto& table = drawings();
    const auto it = table.constFind(systemImage);
    // An unknown name gets the rounded square and is cached under that name like any other.
    pixmap = QPixmap::fromImage(renderDrawing(it != table.cend() ? *it : fallbackDrawing(), side, color));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Renders on demand at the exact size and scale asked for, and picks the colour per mode
// from the palette of the moment, so icons follow palette changes (light/dark).
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(const QString& systemImage, const QColor& color)
        : m_systemImage(systemImage)
        , m_color(color)
    {
    }

    // Draws the largest centred square that fits. In a 20 x 16 rectangle at scale 1.5 it is 16
    // logical units wide, rendered at 24 pixels and moved 2 units to the right. The on and off
    // states look the same.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // A painter without a device counts as scale 1.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int logical = qMin(rect.width(), rect.height());
        QPixmap pixmap = renderPixmap(m_systemImage, qRound(logical * dpr), colorFor(mode));
        pixmap.setDevicePixelRatio(dpr);
        const QRect target(rect.x() + (rect.width() - logical) / 2, rect.y() + (rect.height() - logical) / 2, logical, logical);
        painter->drawPixmap(target, pixmap);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Square drawing centred in the requested size.
        const int side = qMin(size.width(), size.height());
        const QPixmap square = renderPixmap(m_systemImage, side, colorFor(mode));
        // A square request needs no padding. The null check also covers sizes of zero or less, for
        // which there is nothing to paint into.
        if (size.width() == size.height() || square.isNull())
            return square;
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        // Whatever the square leaves over is split evenly: for 24 x 16 the drawing is 16 wide and
        // starts at x = 4, with transparent margins.
        painter.drawPixmap((size.width() - side) / 2, (size.height() - side) / 2, square);
        return result;
    }

    // Reports the full size asked for, which agrees with pixmap(): it pads the drawing to that
    // size instead of returning a smaller one.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    // Sizes to offer to callers that ask for a list. Rendering does not consult it, and other
    // sizes work as well.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(20, 20), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }

    // The caller owns the copy. Name and colour are the engine's whole state; rendered pixmaps
    // live in the shared cache, so a copy can use them at once.
    QIconEngine* clone() const override { return new SymbolIconEngine(m_systemImage, m_color); }
    // Identifies the kind of engine and is the same for all symbols. It is unrelated to the cache
    // key made in renderPixmap.
    QString key() const override { return QStringLiteral("WendlebrookSymbolIconEngine"); }
    QString iconName() override { return m_systemImage; }
    // Not null even for a name missing from the table, because the fallback square is drawn for
    // it.
    bool isNull() override { return false; }

private:
    // Reads the palette anew on each call, which is what lets an existing icon change between
    // light and dark. Selected wins over a colour given to the icon, so that the symbol stands out
    // on the highlight; the remaining modes use that colour, or the text colour when there is
    // none.
    QColor colorFor(QIcon::Mode mode) const
    {
        const QPalette palette = QGuiApplication::palette();
        if (mode == QIcon::Selected)
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        QColor color = m_color.isValid() ? m_color : paletteTextColor();
        // Scales the alpha already present instead of replacing it: a colour at 0.5 becomes 0.19
        // when disabled, so a faint symbol still looks fainter.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38f);
        return color;
    }

    QString m_systemImage;
    // An invalid colour means that the palette's text colour is looked up at each drawing; a valid
    // one stays fixed, apart from the selected and disabled modes.
    QColor m_color;
};

} // namespace

// Nothing is rendered yet: the engine keeps the name and colour until the icon is painted. QIcon
// takes ownership of the engine.
QIcon symbolIcon(const QString& systemImage, const QColor& color)
{
    return QIcon(new SymbolIconEngine(systemImage, color));
}

// Unlike an icon, the returned pixmap is a snapshot: a missing colour is resolved from the palette
// now, and a later palette change does not reach it. The caller has to ask again.
QPixmap symbolPixmap(const QString& systemImage, int logicalSize, const QColor& color, qreal devicePixelRatio)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rendered in device pixels, then marked with the ratio below, so a size of 16 at scale 2
    // holds 32 pixels and still takes up 16 logical units in a layout.
    QPixmap pixmap = renderPixmap(systemImage, qRound(logicalSize * dpr), color.isValid() ? color : paletteTextColor());
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

// Tells a real drawing from the fallback, which the rendering functions use without notice. The
// match is exact and case-sensitive, and the first call may build the whole table.
bool isKnownSymbol(const QString& systemImage)
{
    return drawings().contains(systemImage);
}
