// Proof images drawn from the canvas model: fitting, hiding, colours, fonts, text placed
// as the SVG places it, encodings.

#include "services/design/DesignProofExporter.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

SVGLayer layer(const QString& id, SVGRenderableElement element, bool hidden = false)
{
    return SVGLayer{id, id, hidden, {std::move(element)}};
}

// A rectangle over the whole view box, filled and outlined in one colour.
SVGLayer fullRect(const DesignSize& size, const QString& color, bool hidden = false)
{
    const SVGViewBox box = size.viewBox();
    return layer("full-" + color, SVGRectangleElement{"r", 0, 0, box.width, box.height, 0, color, color, 1}, hidden);
}

// Masks the alpha byte, so the red, green and blue parts alone decide.
bool isWhite(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

bool allWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isWhite(image.pixel(x, y)))
                return false;
        }
    }
    return true;
}

// The buffer takes its data before it is opened, since setData does nothing on an open QBuffer.
// Data that cannot be read in the given format yields a null image.
QImage decoded(const QByteArray& data, const char* format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).read();
}

// The canvas's SVG document drawn by Qt's SVG renderer at the size, on white, at the
// proof's 72 dots per inch.
QImage svgRendering(const SVGCanvas& canvas, QSize size)
{
    // A new QImage has undefined pixels, hence the fill below. 2835 dots per metre is 72 / 0.0254
    // rounded; font sizes in points depend on the resolution, so another value could change the
    // glyphs being compared.
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    QSvgRenderer renderer(SVGDocumentBuilder::buildSVG(canvas).toUtf8());
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Coordinates outside the image count as blank, so strayInk can search around edge pixels without
// a range check of its own.
bool inked(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
}

// The dark pixels of `image` that have no dark pixel of `other` within `reach`.
int strayInk(const QImage& image, const QImage& other, int reach, int* total)
{
    // For each dark pixel, a square of 2 x reach + 1 pixels a side is searched in the other image,
    // 5 by 5 for a reach of 2, ending at the first hit. The check is one-sided: ink that other has
    // and image lacks goes unnoticed, so callers run it both ways. total receives the number of
    // dark pixels in image, against which the result is judged.
    int stray = 0;
    *total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inked(image, x, y))
                continue;
            ++*total;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy) {
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = inked(other, x + dx, y + dy);
            }
            stray += !near;
        }
    }
    return stray;
}

const QSizeF proofSize(1600, 1200);
const DesignSize square12{12, 12, MeasurementUnit::inches};

} // namespace

TEST(DesignProofExporter, ACanvasWithNothingVisibleIsPlainWhite)
{
    const SVGCanvas canvas{square12, {fullRect(square12, "#FF0000", true)}};
    const QImage image = DesignProofExporter::renderImage(canvas, QSizeF(64, 48));
    ASSERT_EQ(image.size(), QSize(64, 48));
    EXPECT_TRUE(allWhite(image));
}

TEST(DesignProofExporter, FitsTheDesignAndCentresItOnWhite)
{
    // 12 by 12 inches in 1600 by 1200: scaled by 1200 / 864, white bands of 200 at the sides.
    const QImage square = DesignProofExporter::renderImage(SVGCanvas{square12, {fullRect(square12, "#FF0000")}}, proofSize);
    // The square spans x 200 to 1400. The probes stand two or three pixels from its sides, because
    // the outline reaches half a unit, about 0.7 pixels, beyond them.
    EXPECT_TRUE(isWhite(square.pixel(198, 600)));
    EXPECT_EQ(square.pixel(202, 600), qRgb(255, 0, 0));
    EXPECT_EQ(square.pixel(1397, 5), qRgb(255, 0, 0));
    EXPECT_TRUE(isWhite(square.pixel(1402, 600)));

    // 24 by 6 inches: the full width, centred vertically (400 high from y 400).
    const DesignSize banner{24, 6, MeasurementUnit::inches};
    // Width limits the scale here: 1600 / 1728 is 0.926 against 1200 / 432 = 2.78, and the smaller
    // factor makes the height 432 x 0.926 = 400.
    const QImage wide = DesignProofExporter::renderImage(SVGCanvas{banner, {fullRect(banner, "#0000FF")}}, proofSize);
    EXPECT_TRUE(isWhite(wide.pixel(800, 397)));
    EXPECT_EQ(wide.pixel(800, 403), qRgb(0, 0, 255));
    EXPECT_EQ(wide.pixel(2, 600), qRgb(0, 0, 255));
    EXPECT_TRUE(isWhite(wide.pixel(800, 803)));
}

TEST(DesignProofExporter, SkipsHiddenLayersBetweenVisibleOnes)
{
    const DesignSize size{1, 1, MeasurementUnit::inches}; // 72 by 72
    const SVGCanvas canvas{size,
                           {fullRect(size, "#FF0000"), fullRect(size, "#0000FF", true),
                            layer("dot", SVGEllipseElement{"e", 36, 36, 10, 10, "#00FF00", "none", 1})}};
    const QImage image = DesignProofExporter::renderImage(canvas, QSizeF(72, 72));
    EXPECT_EQ(image.pixel(36, 36), qRgb(0, 255, 0)) << "later layers paint over earlier ones";
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0)) << "the hidden blue layer is not drawn";
}

TEST(DesignProofExporter, ReadsColourTexts)
{
    // Whitespace and # signs are stripped from both ends, then six characters are read as one
    // hexadecimal number. It may carry a sign: +12345 is 0x012345, and -00001 is -1, whose low 24
    // bits are FFFFFF. A wrong length or an inner space gives the label colour, whereas an empty
    // text is transparent, like none in either case.
    const std::pair<const char*, QColor> cases[] = {
        {"#1F6FEB", QColor(0x1F, 0x6F, 0xEB)},
        {"  ##ff8800# \n", QColor(0xFF, 0x88, 0x00)},
        {"none", QColor(Qt::transparent)},
        {" NONE ", QColor(Qt::transparent)},
        {"", QColor(Qt::transparent)},
        {"+12345", QColor(0x01, 0x23, 0x45)},
        {"-00001", QColor(0xFF, 0xFF, 0xFF)},
        {"#f80", QColor::fromRgba(DesignProofExporter::labelTextColor)},
        {"#FF8800CC", QColor::fromRgba(DesignProofExporter::labelTextColor)},
        {"red", QColor::fromRgba(DesignProofExporter::labelTextColor)},
        {"#12 456", QColor::fromRgba(DesignProofExporter::labelTextColor)},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DesignProofExporter::color(text), expected) << text;

    // "none" leaves the shape unfilled.
    const DesignSize size{1, 1, MeasurementUnit::inches};
    const SVGCanvas hollow{size, {layer("r", SVGRectangleElement{"r", 10, 10, 52, 52, 0, "none", "#000000", 1})}};
    // The centre lies 26 units from each side of the outline, so ink there could only come from a
    // fill.
    EXPECT_TRUE(isWhite(DesignProofExporter::renderImage(hollow, QSizeF(72, 72)).pixel(36, 36)));
}

TEST(DesignProofExporter, AStrokeScaledBelowOneStaysOnePixelWide)
{
    // 864 units in 100 pixels: a 1-unit outline would be 0.12 pixels; the left edge at
    // x 436.32 falls on the middle of pixel 50.
    const SVGCanvas canvas{square12, {layer("r", SVGRectangleElement{"r", dec("436.32"), dec("436.32"), 200, 200, 0,
                                                                      "none", "#000000", 1})}};
    const QImage image = DesignProofExporter::renderImage(canvas, QSizeF(100, 100));
    // Row 60 lies between the top edge at 50.5 and the bottom edge near 73.6, so the probe meets
    // the left side alone.
    EXPECT_LT(qGray(image.pixel(50, 60)), 64);
    EXPECT_TRUE(isWhite(image.pixel(48, 60)));

    // A line is stroked too, never filled.
    const SVGCanvas line{square12, {layer("l", SVGLineElement{"l", dec("436.32"), 0, dec("436.32"), 864, "#000000", 1})}};
    EXPECT_LT(qGray(DesignProofExporter::renderImage(line, QSizeF(100, 100)).pixel(50, 30)), 64);
}

TEST(DesignProofExporter, AViewBoxWidthOfZeroCountsAsOne)
{
    const DesignSize thread{0, 1, MeasurementUnit::inches}; // 0 by 72
    const SVGCanvas canvas{thread, {layer("l", SVGLineElement{"l", 0, 0, 0, 72, "#000000", 1})}};
    // The scale is the smaller of 100 / 1 and 100 / 72. The view is then 1.39 pixels wide and
    // centred, so its left edge is at (100 - 1.39) / 2 = 49.3.
    const QImage image = DesignProofExporter::renderImage(canvas, QSizeF(100, 100));
    ASSERT_FALSE(image.isNull());
    // Scale 100 / 72 about a view 1 wide, so the line stands at x 49.3.
    EXPECT_LT(qGray(image.pixel(49, 50)), 128);
    EXPECT_TRUE(isWhite(image.pixel(45, 50)));
}

TEST(DesignProofExporter, AnUnknownFontFamilyFallsBackToTheSystemFont)
{
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Four inches by one in 288 by 72 pixels is one pixel per unit. Only the family varies between
    // calls, so a difference between two images comes from the font.
    const auto render = [](const QString& family) {
        const DesignSize size{4, 1, MeasurementUnit::inches};
        SVGTextElement text{"t", "Proof Wg", 144, 36, 30, family, "#000000", dec("-30"), "start"};
        return DesignProofExporter::renderImage(SVGCanvas{size, {layer("t", text)}}, QSizeF(288, 72));
    };
    const QImage fallback = render("No Such Family 4711");
    // Two blank images would also compare equal, so ink is checked first.
    EXPECT_FALSE(allWhite(fallback));
    EXPECT_EQ(fallback, render(system)) << "the same size in the system font";
}

TEST(DesignProofExporter, DrawsEachTextWhereTheSvgPutsIt)
{
    // Baseline through the anchor, the anchor at the start, middle or end, and the turn
    // about the anchor: drawn at the same size, the proof and the SVG differ only at
    // glyph edges.
    const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const DesignSize size{4, 2, MeasurementUnit::inches}; // 288 by 144, drawn twice as large
    // The texts anchored at their end stand at x 276 of 288 and the one anchored at its start at x
    // 20, so swapping the anchors would push the words off the canvas.
    const std::pair<const char*, SVGTextElement> cases[] = {
        {"rotated", {"t", "Welcome Home", 144, 80, 30, family, "#000000", dec("-12"), "middle"}},
        {"right-aligned", {"t", "Smith & Co", 276, 110, 34, family, "#000000", 0, "end"}},
        {"started, turned clockwise", {"t", "Wedding", 20, 30, 28, family, "#000000", dec("25"), "start"}},
        {"broken and spaced", {"t", " Smith  &\nJones\t", 276, 60, 30, family, "#000000", 0, "end"}}, // one line
    };
    for (const auto& [label, text] : cases) {
        const SVGCanvas canvas{size, {layer("t", text)}};
        const QImage proof = DesignProofExporter::renderImage(canvas, QSizeF(576, 288));
        const QImage svg = svgRendering(canvas, QSize(576, 288));
        int proofInk = 0;
        int svgInk = 0;
        // Both directions are needed: the first finds text the proof drew in the wrong place, the
        // second text it left out. The minimum ink checked below keeps the two percent limits
        // meaningful; with fewer than 50 dark pixels the bound would be 0.
        const int strayInProof = strayInk(proof, svg, 2, &proofInk);
        const int strayInSvg = strayInk(svg, proof, 2, &svgInk);
        ASSERT_GT(proofInk, 500) << label;
        ASSERT_GT(svgInk, 500) << label;
        EXPECT_LT(strayInProof, proofInk / 50) << label << ": proof ink away from the SVG's";
        EXPECT_LT(strayInSvg, svgInk / 50) << label << ": SVG ink the proof lacks";
    }
}

// A long, thin rectangle or ellipse about (144, 144), turned as its SVG transform turns
// it: ink along the turned axis, none where the unturned shape would lie, and the
// proof and the SVG's own rendering alike.
TEST(DesignProofExporter, TurnsRectanglesAndEllipsesAboutTheirCentresAsTheSvgDoes)
{
    const DesignSize size{4, 4, MeasurementUnit::inches}; // 288 by 288, drawn twice as large
    const QSize pixels(576, 576);
    for (const char* degrees : {"30", "-15", "0"}) {
        const double radians = dec(degrees).doubleValue() * M_PI / 180;
        for (const bool rectangle : {true, false}) {
            SCOPED_TRACE(std::string(rectangle ? "rectangle " : "ellipse ") + degrees);
            // Both branches are wrapped because the conditional operator needs a common type. The
            // two shapes fill the same box, x 44 to 244 and y 129 to 159.
            const SVGRenderableElement shape = rectangle
                ? SVGRenderableElement(
                      SVGRectangleElement{"r", 44, 129, 200, 30, 0, "#000000", "#000000", 1, dec(degrees)})
                : SVGRenderableElement(SVGEllipseElement{"e", 144, 144, 100, 15, "#000000", "#000000", 1, dec(degrees)});
            const SVGCanvas canvas{size, {layer("s", shape)}};
            const QImage proof = decoded(DesignProofExporter::pngData(canvas, pixels), "png");
            ASSERT_EQ(proof.size(), pixels);
            // 80 units from the centre along the axis, turned and unturned, in pixels.
            const int turnedX = int(std::lround(2 * (144 + 80 * std::cos(radians))));
            // SVG's y axis points down, so a positive angle turns clockwise and the sine is added.
            // At 30 degrees the probe is at x 2 x (144 + 69.28), rounded to 427, and y 2 x (144 +
            // 40) = 368.
            const int turnedY = int(std::lround(2 * (144 + 80 * std::sin(radians))));
            EXPECT_TRUE(inked(proof, turnedX, turnedY)) << "along the turned axis";
            // This point is 80 units from the centre along the unturned axis. At 30 degrees it
            // lies 80 sin 30 = 40 units off the turned axis, at -15 degrees 20.7, both more than
            // the half thickness of 15. At 0 degrees it is the same pixel as the probe above and
            // has to be dark.
            EXPECT_EQ(inked(proof, 2 * 224, 2 * 144), radians == 0) << "where the unturned shape lies";

            const QImage svg = svgRendering(canvas, pixels);
            int proofInk = 0;
            int svgInk = 0;
            const int strayInProof = strayInk(proof, svg, 1, &proofInk);
            const int strayInSvg = strayInk(svg, proof, 1, &svgInk);
            ASSERT_GT(proofInk, 5000);
            // Plain shapes are held to a tighter limit than text: one pixel of reach and one
            // percent of the ink.
            EXPECT_LE(strayInProof, proofInk / 100) << "proof ink away from the SVG's";
            EXPECT_LE(strayInSvg, svgInk / 100) << "SVG ink the proof lacks";
        }
    }
}

TEST(DesignProofExporter, EncodesPngJpegAndAOnePagePdf)
{
    const SVGCanvas canvas{square12, {fullRect(square12, "#2A9D8F")}};
    const QImage expected = DesignProofExporter::renderImage(canvas, proofSize);

    const QByteArray png = DesignProofExporter::pngData(canvas, proofSize);
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    // PNG is lossless, so the pixels have to match exactly. QImage equality also compares the
    // format, and the decoder may return another one, hence the conversion. JPEG is lossy, so
    // below only its size is compared.
    EXPECT_EQ(decoded(png, "png").convertToFormat(QImage::Format_RGB32), expected);

    const QByteArray jpeg = DesignProofExporter::jpegData(canvas, proofSize, 0.9);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(decoded(jpeg, "jpeg").size(), QSize(1600, 1200));
    EXPECT_GT(jpeg.size(), DesignProofExporter::jpegData(canvas, proofSize, 0.1).size()) << "the factor is the quality";

    const QByteArray pdf = DesignProofExporter::pdfData(canvas, proofSize);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // The line feed keeps /Type /Pages, the page tree node, out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n"), 1) << "one page";
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 1600.000000 1200.000000]")) << "the pixel size in points";
}

TEST(DesignProofExporter, GivesEmptyDataForSizesItCannotDraw)
{
    const SVGCanvas canvas{square12, {}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last size would need 10,000,000,000 pixels, 40 GB at four bytes each. The PDF has to be
    // empty for it too, although a PDF page is measured in points.
    for (const QSizeF size : {QSizeF(0, 100), QSizeF(100, -5), QSizeF(nan, 10), QSizeF(100000, 100000)}) {
        EXPECT_TRUE(DesignProofExporter::pngData(canvas, size).isEmpty());
        EXPECT_TRUE(DesignProofExporter::jpegData(canvas, size, 0.9).isEmpty());
        EXPECT_TRUE(DesignProofExporter::pdfData(canvas, size).isEmpty());
    }
    // The size is drawable here, so the empty result comes from the quality factor alone.
    EXPECT_TRUE(DesignProofExporter::jpegData(canvas, QSizeF(10, 10), nan).isEmpty());
}
