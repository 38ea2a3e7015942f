/*
 * Paints a canvas model into a white raster image and encodes that image as PNG, JPEG or PDF. The
 * encoders share one path: the canvas is rendered first, then a callback writes the image into a
 * memory buffer, and a failure at either step ends in an empty byte array. Rendering works out one
 * scale and offset for the whole canvas and sends the elements of the visible layers through a
 * visitor that paints them in list order, so later elements cover earlier ones. The PDF holds the
 * same raster image, not vector shapes.
 */
#include "services/design/DesignProofExporter.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSet>
#include <QTransform>

#include <cmath>

namespace {

// Larger proofs are refused rather than allocated (a 20000 by 20000 image is 1.6 GB).
constexpr int largestSide = 20000;

// 72 dots per inch, so that a font's point size is its size in pixels.
constexpr int dotsPerMeter = 2835;

// Takes canvas points to image pixels: one scale for both axes, so shapes keep their proportions,
// then an offset that centres the design.
struct Mapping {
    double scale;
    double offsetX;
    double offsetY;

    // The design's y grows downwards like the image's: with the design centred, the
    // bottom-up mapping of the drawing comes to the same place.
    QPointF point(double x, double y) const { return {x * scale + offsetX, y * scale + offsetY}; }
    QRectF rect(double x, double y, double width, double height) const
    {
        // A negative width or height would give an inverted rectangle; normalized() swaps the
        // edges, so x 50 with width -10 covers 40 to 50 before scaling.
        return QRectF(point(x, y), QSizeF(width * scale, height * scale)).normalized();
    }
};

double value(const Decimal& decimal)
{
    return decimal.doubleValue();
}

QPen strokePen(const QString& color, const Decimal& width, double scale)
{
    // The width scales with the drawing but stays at least one pixel, so hairlines remain visible:
    // 0.5 at scale 1.2 would be 0.6 and is drawn as 1. A width of zero also gives a one-pixel pen;
    // a stroke colour of "none" is what hides an outline.
    QPen pen(DesignProofExporter::color(color), std::max(1.0, value(width) * scale));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QString svgLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    // A space is added only after a character that is not one, which drops leading spaces and
    // shortens runs, so at most one is left to cut at the end: "  a, line break, tab, b " becomes
    // "a b". Other Unicode spaces, such as the no-break space, are kept.
    for (const QChar c : text) {
        const bool space = c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
        if (!space)
            line += c;
        else if (!line.isEmpty() && !line.endsWith(u' '))
            line += u' ';
    }
    if (line.endsWith(u' '))
        line.chop(1);
    return line;
}

// Visitor for std::visit with one overload per element type. It keeps a reference to the painter,
// which must outlive it, and one instance should serve a whole proof so that the font family list
// is read no more than once.
class ProofPainter {
public:
    ProofPainter(QPainter& painter, const Mapping& mapping)
        : m_painter(painter)
        , m_map(mapping)
    {
    }

    void operator()(const SVGRectangleElement& r)
    {
        QPainterPath path;
        // The radius is a length in canvas units like the box, so it takes the same scale; without
        // it, corners would look sharper or rounder at other proof sizes.
        const double radius = value(r.cornerRadius) * m_map.scale;
        const QRectF box = m_map.rect(value(r.x), value(r.y), value(r.width), value(r.height));
        path.addRoundedRect(box, radius, radius);
        fillAndStroke(turned(path, r.rotationDegrees, box.center()), r.fillColor, r.strokeColor, r.strokeWidth);
    }

    void operator()(const SVGEllipseElement& e)
    {
        QPainterPath path;
        // The path wants a bounding box, while the element holds centre and radii: cx 100 with rx
        // 30 gives x 70 and width 60.
        path.addEllipse(m_map.rect(value(e.cx) - value(e.rx), value(e.cy) - value(e.ry), 2 * value(e.rx),
                                   2 * value(e.ry)));
        fillAndStroke(turned(path, e.rotationDegrees, m_map.point(value(e.cx), value(e.cy))), e.fillColor,
                      e.strokeColor, e.strokeWidth);
    }

    void operator()(const SVGLineElement& l)
    {
        QPainterPath path(m_map.point(value(l.x1), value(l.y1)));
        path.lineTo(m_map.point(value(l.x2), value(l.y2)));
        m_painter.strokePath(path, strokePen(l.strokeColor, l.strokeWidth, m_map.scale));
    }

    // Where the SVG puts it, so that the proof shows what will be cut: the baseline
    // through the anchor point, the anchor at the start, middle or end of the line as
    // its text-anchor says, and the line turned about the anchor (positive degrees turn
    // clockwise, y growing downwards in both). The text is the one line SVG renderers
    // show of it: line breaks and tabs are spaces, runs of spaces one space, and none
    // at either end.
    void operator()(const SVGTextElement& t)
    {
        const QString line = svgLine(t.text);
        // A family that is not installed is replaced by the system's general font, so the text
        // still appears, though its length may differ from the cut.
        QFont font = familyExists(t.fontFamily) ? QFont(t.fontFamily)
                                                : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        // The scaled size has a floor of 8, so small lettering stays readable in a small proof
        // even though it is then larger than true scale.
        font.setPointSizeF(std::max(8.0, value(t.fontSize) * m_map.scale));
        // Unhinted, the line is as long as the font's design says, as in SVG renderers.
        font.setHintingPreference(QFont::PreferNoHinting);
        // Measured against the painter's own device, so that the advance is in the same pixels the
        // text is drawn in; the anchor offset below depends on it.
        const QFontMetricsF metrics(font, m_painter.device());
        const double advance = metrics.horizontalAdvance(line);
        const QString anchor = t.alignment.trimmed();
        // The offset runs along the baseline from the anchor: with an advance of 200, "middle"
        // starts at -100 and "end" at -200. Any other alignment text starts at the anchor.
        const double start = anchor == u"middle" ? -advance / 2 : anchor == u"end" ? -advance : 0;
        m_painter.save();
        // Moving to the anchor before rotating makes the anchor the pivot. In the other order the
        // position itself would swing around the image's corner. The save and restore keep this
        // transform away from the next element.
        m_painter.translate(m_map.point(value(t.x), value(t.y)));
        m_painter.rotate(value(t.rotationDegrees));
        m_painter.setFont(font);
        m_painter.setPen(DesignProofExporter::color(t.fillColor));
        m_painter.drawText(QPointF(start, 0), line);
        m_painter.restore();
    }

private:
    // The shape turned about `centre` as its SVG transform turns it: positive degrees
    // clockwise, y growing downwards in both.
    static QPainterPath turned(const QPainterPath& path, const Decimal& degrees, const QPointF& centre)
    {
        if (degrees.isZero())
            return path;
        // Read from the last call to the first: the centre is moved to the origin, the path is
        // turned there, and the centre is moved back.
        return QTransform::fromTranslate(centre.x(), centre.y())
            .rotate(value(degrees))
            .translate(-centre.x(), -centre.y())
            .map(path);
    }

    void fillAndStroke(const QPainterPath& path, const QString& fill, const QString& stroke, const Decimal& width)
    {
        // Filled before stroked, since the stroke straddles the edge and the fill would otherwise
        // cover its inner half.
        m_painter.fillPath(path, DesignProofExporter::color(fill));
        m_painter.strokePath(path, strokePen(stroke, width, m_map.scale));
    }

    bool familyExists(const QString& family)
    {
        // Names are compared case-folded on both sides. The flag, not an empty set, records that
        // the list was read, so a system without families is not asked again.
        if (!m_familiesRead) {
            for (const QString& known : QFontDatabase::families())
                m_families.insert(known.toCaseFolded());
            m_familiesRead = true;
        }
        return m_families.contains(family.toCaseFolded());
    }

    QPainter& m_painter;
    Mapping m_map;
    QSet<QString> m_families; // read once per proof, when a text needs it
    bool m_familiesRead = false;
};

} // namespace

QColor DesignProofExporter::color(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Tested before the hexadecimal reading, because an empty text or "none" would otherwise fall
    // through to the label text colour.
    if (trimmed.isEmpty() || trimmed.toLower() == QLatin1StringView("none"))
        return QColor(Qt::transparent);
    return hexColor(trimmed).value_or(QColor::fromRgba(labelTextColor));
}

std::optional<QColor> DesignProofExporter::hexColor(QString trimmed)
{
    while (trimmed.startsWith(u'#'))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(u'#'))
        trimmed.chop(1);
    // Counted after the hashes are gone, so the short form "#abc" has three characters and gives
    // no colour.
    if (trimmed.size() == 6) {
        // Six characters of one hexadecimal integer; a leading sign is one of them.
        const bool negative = trimmed.front() == u'-';
        const QStringView digits = QStringView(trimmed).mid(trimmed.front() == u'+' || negative ? 1 : 0);
        bool ok = !digits.isEmpty();
        std::int64_t number = 0;
        for (const QChar c : digits) {
            const int digit = (c >= u'0' && c <= u'9') ? c.unicode() - u'0'
                : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
                : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
                                           : -1;
            if (digit < 0) {
                ok = false;
                break;
            }
            number = number * 16 + digit;
        }
        if (ok) {
            // The masks below then read the two's complement bytes: "-00001" is -1 and gives 255,
            // 255, 255, while "+00001" gives 0, 0, 1.
            if (negative)
                number = -number;
            return QColor(int((number >> 16) & 0xFF), int((number >> 8) & 0xFF), int(number & 0xFF));
        }
    }
    return std::nullopt;
}

QImage DesignProofExporter::renderImage(const SVGCanvas& canvas, const QSizeF& pixelSize)
{
    // Checked before rounding, because lround has no defined result for NaN or infinity.
    if (!std::isfinite(pixelSize.width()) || !std::isfinite(pixelSize.height()))
        return QImage();
    const int width = int(std::lround(pixelSize.width()));
    const int height = int(std::lround(pixelSize.height()));
    if (width < 1 || height < 1 || width > largestSide || height > largestSide)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);

    const SVGViewBox viewBox = canvas.size.viewBox();
    double viewWidth = viewBox.width.doubleValue();
    double viewHeight = viewBox.height.doubleValue();
    // Written as a negated comparison so that NaN is caught too; the floor of 1 keeps the
    // divisions below away from zero.
    if (!(viewWidth > 1))
        viewWidth = 1;
    if (!(viewHeight > 1))
        viewHeight = 1;
    // The smaller ratio lets the whole design fit. A 12 by 12 inch design is 864 by 864 points; in
    // 1600 by 1200 pixels the scale is 1200 / 864, about 1.389, which leaves 200 pixels free on
    // the left and right and none above or below.
    const double scale = std::min(width / viewWidth, height / viewHeight);
    const Mapping mapping{scale, (width - viewWidth * scale) / 2, (height - viewHeight * scale) / 2};

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ProofPainter draw(painter, mapping);
    for (const SVGLayer& layer : canvas.layers) {
        if (layer.isHidden)
            continue;
        for (const SVGRenderableElement& element : layer.elements)
            std::visit(draw, element);
    }
    // Ended explicitly so that no painter is still active on the image when it is returned.
    painter.end();
    return image;
}

QByteArray DesignProofExporter::encoded(const SVGCanvas& canvas, const QSizeF& pixelSize,
                                        const std::function<bool(const QImage&, QIODevice&)>& write)
{
    const QImage image = renderImage(canvas, pixelSize);
    if (image.isNull())
        return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !write(image, buffer))
        return QByteArray();
    buffer.close();
    return data;
}

QByteArray DesignProofExporter::imageData(const SVGCanvas& canvas, const QSizeF& pixelSize, const char* format,
                                          int quality)
{
    return encoded(canvas, pixelSize, [format, quality](const QImage& image, QIODevice& device) {
        QImageWriter writer(&device, format);
        // A negative quality means that none was asked for, and the writer keeps its default.
        if (quality >= 0)
            writer.setQuality(quality);
        return writer.write(image);
    });
}

QByteArray DesignProofExporter::pngData(const SVGCanvas& canvas, const QSizeF& pixelSize)
{
    return imageData(canvas, pixelSize, "png", -1);
}

QByteArray DesignProofExporter::jpegData(const SVGCanvas& canvas, const QSizeF& pixelSize, double compression)
{
    // NaN would pass through the clamp unchanged and reach lround. Finite values outside the range
    // are pulled in: 1.7 becomes quality 100.
    if (!std::isfinite(compression))
        return QByteArray();
    return imageData(canvas, pixelSize, "jpeg", int(std::lround(std::clamp(compression, 0.0, 1.0) * 100)));
}

QByteArray DesignProofExporter::pdfData(const SVGCanvas& canvas, const QSizeF& pixelSize)
{
    return encoded(canvas, pixelSize, [](const QImage& image, QIODevice& device) {
        QPdfWriter writer(&device);
        writer.setResolution(72); // one device unit per point
        // Image pixels are taken as points, so a 1600 by 1200 proof becomes a page of 1600 by 1200
        // points. ExactMatch keeps Qt from replacing that with a standard paper size close to it.
        const QSizeF points(image.width(), image.height());
        if (!writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch))
            || !writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point))
            return false;
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        painter.drawImage(QRectF(QPointF(0, 0), points), image);
        // Ending the painter finishes the PDF, which has to happen before the caller closes the
        // buffer; its result also reports a failed finish.
        return painter.end();
    });
}
