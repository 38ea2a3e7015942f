// From a design's elements to the SVG model, its document and its validation.

#include "services/design/DesignExportService.h"
#include "support/Fixtures.h"
#include "support/SvgChecks.h"

#include <gtest/gtest.h>

namespace {

Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// The id is a fixed prefix plus n padded to twelve digits, so 1 ends in 000000000001 and a given n
// yields the same id on every run. Unless a test changes the result, the element is unturned,
// visible and unlocked.
DesignElementDTO element(int n, DesignElementKind kind, const char* name, const char* x, const char* y,
                         const char* width, const char* height, const QString& text = {},
                         const QString& fill = QStringLiteral("#2A9D8F"))
{
    return DesignElementDTO{QUuid::fromString(QStringLiteral("{6f1d0c4e-0000-4000-8000-%1}").arg(n, 12, 10, QChar(u'0'))),
                            kind, QString::fromUtf8(name), dec(x), dec(y), dec(width), dec(height), dec("0"), false,
                            false, text, QStringLiteral("Georgia"), fill};
}

// At 72 units per inch this is 612 by 792, which puts the page centre at (306, 396).
const DesignSize letter{dec("8.5"), dec("11"), MeasurementUnit::inches};

} // namespace

TEST(DesignExportService, MakesOneLayerPerElementNamedAfterItsUpperCaseId)
{
    EXPECT_TRUE(DesignExportService::canvas(letter, {}).layers.isEmpty());

    // Both elements share a name, so the ids have to tell the two layers apart.
    QList<DesignElementDTO> elements{element(1, DesignElementKind::rectangle, "Rectangle", "0", "0", "10", "10"),
                                     element(2, DesignElementKind::rectangle, "Rectangle", "5", "5", "10", "10")};
    elements[1].isHidden = true;
    elements[1].isLocked = true;
    const SVGCanvas canvas = DesignExportService::canvas(letter, elements);
    EXPECT_EQ(canvas.size, letter);
    ASSERT_EQ(canvas.layers.size(), 2);
    EXPECT_EQ(canvas.layers[0].id, "6F1D0C4E-0000-4000-8000-000000000001");
    EXPECT_EQ(canvas.layers[1].name, "Rectangle");
    EXPECT_TRUE(canvas.layers[1].isHidden) << "a hidden element is still a layer";
    EXPECT_EQ(canvas, DesignExportService::canvas(letter, elements)) << "nothing random";

    const QString svg = DesignExportService::svgString(letter, elements);
    EXPECT_TRUE(svg.contains("000000000001"));
    EXPECT_FALSE(svg.contains("000000000002")) << "but not in the document";
}

TEST(DesignExportService, ConvertsEachKindByItsRule)
{
    using K = DesignElementKind;
    // Turns each shape by 30 degrees before converting it, so the expected values show which kinds
    // keep the turn. Text and artwork keep the rotation the test gave them.
    const auto shape = [](DesignElementDTO e) {
        e.rotationDegrees = e.kind == DesignElementKind::text || e.kind == DesignElementKind::uploadedArtwork
            ? e.rotationDegrees
            : dec("30");
        return DesignExportService::renderableElement(e);
    };
    const QString id1 = "6F1D0C4E-0000-4000-8000-000000000001";

    // Rectangles and ellipses keep their turn, as the designer draws them; a line does not.
    EXPECT_EQ(shape(element(1, K::rectangle, "Frame", "10.5", "20", "100", "50")),
              SVGRenderableElement(
                  SVGRectangleElement{id1, dec("10.5"), 20, 100, 50, 0, "#2A9D8F", "#111111", 1, dec("30")}));
    // The box becomes a centre and two radii: 10 + 101 / 2 = 60.5 and 20 + 50 / 2 = 45, with radii
    // 50.5 and 25.
    EXPECT_EQ(shape(element(1, K::ellipse, "Badge", "10", "20", "101", "50")),
              SVGRenderableElement(
                  SVGEllipseElement{id1, dec("60.5"), 45, dec("50.5"), 25, "#2A9D8F", "#111111", 1, dec("30")}));
    // The end point is the start plus the size: 200 - 120 = 80 and 10 + 48 = 58.
    EXPECT_EQ(shape(element(1, K::line, "Rule", "200", "10", "-120", "48")),
              SVGRenderableElement(SVGLineElement{id1, 200, 10, 80, 58, "#2A9D8F", 4}))
        << "a negative width runs left; the stroke uses the absolute sides; not turned";

    struct Stroke {
        const char *width, *height, *expected;
    };
    // The stroke is a twelfth of the shorter side, but at least 1: 300 / 12 = 25, a side of 0
    // gives 1, and 13 / 12 is written with four decimals.
    for (const Stroke& s : {Stroke{"600", "300", "25"}, Stroke{"300", "0", "1"}, Stroke{"0", "-300", "1"},
                            Stroke{"13", "-13", "1.0833"}}) {
        const auto line = std::get<SVGLineElement>(shape(element(1, K::line, "L", "0", "0", s.width, s.height)));
        EXPECT_EQ(line.strokeWidth.svgNumber(), s.expected) << s.width << " by " << s.height;
    }

    struct Font {
        const char* height;
        const char* expected;
    };
    // The font size is 0.62 of the box height and at least 10: 16.12 gives 9.99 and is raised to
    // 10, while 20 gives 12.4.
    for (const Font& f : {Font{"10", "10"}, Font{"16.12", "10"}, Font{"20", "12.4"}, Font{"100", "62"}}) {
        const auto text = std::get<SVGTextElement>(shape(element(1, K::text, "T", "0", "0", "50", f.height, "x")));
        EXPECT_EQ(text.fontSize.svgNumber(), f.expected) << "box height " << f.height;
    }

    // The box at (10, 20), 50 wide and 40 high, has its centre at (35, 40), and 40 x 0.62 = 24.8.
    const SVGTextElement title{id1, "Title", 35, 40, dec("24.8"), "Georgia", "#2A9D8F", dec("-15"), "middle"};
    DesignElementDTO turned = element(1, K::text, "Title", "10", "20", "50", "40");
    turned.rotationDegrees = dec("-15");
    EXPECT_EQ(shape(turned), SVGRenderableElement(title))
        << "an empty text writes the name, anchored at the box centre, rotated";
    SVGTextElement artwork = title;
    artwork.text = "Logo here";
    turned.kind = K::uploadedArtwork;
    turned.text = "Logo here";
    EXPECT_EQ(shape(turned), SVGRenderableElement(artwork)) << "artwork becomes its label as text";
    // Only an empty text falls back to the name; two spaces count as a text.
    EXPECT_EQ(std::get<SVGTextElement>(shape(element(1, K::text, "Title", "0", "0", "1", "1", "  "))).text, "  ");
}

TEST(DesignExportService, WritesAndValidatesTheGoldenDesign)
{
    using K = DesignElementKind;
    QList<DesignElementDTO> elements{
        element(1, K::rectangle, "Background", "18", "18", "576", "756", {}, "#FFF8E7"),
        element(2, K::ellipse, "Wreath", "156", "246", "300", "300", {}, "#CFE8E4"),
        element(3, K::line, "Divider", "106", "600", "400", "0", {}, "#C9A227"),
        element(4, K::text, "Title", "56", "80", "500", "72", "Welcome to the Smith & Jones Wedding", "#1D3557"),
        element(5, K::uploadedArtwork, "Monogram", "256", "346", "100", "100", {}, "#E76F51"),
        element(6, K::text, "Hidden note", "0", "0", "10", "10", "draft"),
    };
    elements[3].fontName = "DejaVu Serif";
    elements[4].rotationDegrees = dec("-8");
    // The hidden note has a fill no other element uses, so counting it would give six layers and
    // seven colours.
    elements[5].isHidden = true;
    const QString svg = DesignExportService::svgString(letter, elements);
    // Compared byte for byte, so a change in number format, attribute order or line ends shows up
    // here.
    EXPECT_EQ(svg.toUtf8(), fixtureBytes("design/welcome-sign.svg"));
    expectReadableSvg(svg, "design");

    const SVGValidationReport report = DesignExportService::validationReport(letter, elements);
    // The report for the elements has to agree with validating the written document, from which
    // hidden elements are absent.
    EXPECT_EQ(report, SVGValidator::validate(svg, letter));
    EXPECT_EQ(report.layerCount, 5);
    EXPECT_EQ(report.cutColorCount, 6) << "five fills and the dark outline";
    EXPECT_EQ(report.weedingDifficulty, WeedingDifficulty::moderate);
    EXPECT_TRUE(report.isExportReady());

    // Turned, the background and the wreath keep their place and size in the check: a
    // turn is judged as the shape unturned.
    elements[0].rotationDegrees = dec("30");
    elements[1].rotationDegrees = dec("-15");
    const QString turned = DesignExportService::svgString(letter, elements);
    // Both shapes are centred on the page, 18 + 576 / 2 = 306 and 156 + 300 / 2 = 306, hence the
    // same pivot.
    EXPECT_TRUE(turned.contains(R"x(stroke-width="1" transform="rotate(30 306 396)" />)x"));
    EXPECT_TRUE(turned.contains(R"x(stroke-width="1" transform="rotate(-15 306 396)" />)x"));
    // Turned by 30 degrees, the background's bounds would reach 288 cos 30 + 378 sin 30 = 438
    // units sideways from the centre, past the page edge at 306. An equal report shows that the
    // turn is left out of the check.
    EXPECT_EQ(DesignExportService::validationReport(letter, elements), report);
}
