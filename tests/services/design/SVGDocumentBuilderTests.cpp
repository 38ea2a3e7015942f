// Design sizes and the SVG document writer.

#include "services/design/SVGDocumentBuilder.h"
#include "support/Fixtures.h"
#include "support/SvgChecks.h"

#include <gtest/gtest.h>

namespace {

// Checks how design sizes convert, compare and pass through JSON, and then the exact text the SVG
// writer makes from a canvas of layers. Sizes keep the entered numbers and unit, and conversion to
// inches or points stays unrounded until a number is written. The writer tests mostly compare
// complete output, from an empty canvas to a stored golden document, then look closely at rotation
// and escaping. Most also pass the output to expectReadableSvg, as matching text alone would not
// show that it can be read.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// The root tag expected for a 12 inch square canvas; the view box is in points, 12 * 72 = 864.
const QString root12 = QStringLiteral(
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="12in" height="12in" viewBox="0 0 864 864" )"
    R"(data-source="Thistlemarch Pro" data-copyright="© 2026 Wendlebrook Studio">)");

} // namespace

TEST(DesignSize, ConvertsToInchesAndPointsExactly)
{
    struct Case {
        DesignSize size;
        const char* widthInches;
        const char* viewBox;
    };
    // Millimetres are divided by 25.4 and centimetres by 2.54, then multiplied by 72 for points:
    // 30 cm is 11.811 inches and 850.3937 points. Zero and negative sizes pass through unchanged
    // here; raising a size to a drawable minimum is not the job of this type.
    const Case cases[] = {
        {{dec("12"), dec("12"), MeasurementUnit::inches}, "12", "0 0 864 864"},
        {{dec("304.8"), dec("100"), MeasurementUnit::millimeters}, "12", "0 0 864 283.4646"},
        {{dec("30"), dec("2.54"), MeasurementUnit::centimeters}, "11.811", "0 0 850.3937 72"},
        {{dec("0"), dec("-1"), MeasurementUnit::inches}, "0", "0 0 0 -72"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.size.widthInches().svgNumber(), c.widthInches);
        EXPECT_EQ(c.size.viewBox().attributeValue(), c.viewBox);
    }
    // 100 / 25.4 has no finite decimal form, so this equality would fail if widthInches rounded to
    // the four written places.
    EXPECT_EQ(DesignSize({dec("100"), dec("1"), MeasurementUnit::millimeters}).widthInches(),
              dec("100") / dec("25.4"))
        << "nothing is rounded before the writer";
    // Equality looks at the entered values and unit, not the physical size: 304.8 mm is exactly 12
    // inches, yet the two differ. Trailing zeros do not count, as the next check shows.
    EXPECT_NE(DesignSize({dec("12"), dec("12"), MeasurementUnit::inches}),
              DesignSize({dec("304.8"), dec("304.8"), MeasurementUnit::millimeters}));
    EXPECT_EQ(DesignSize({dec("12.0"), dec("12"), MeasurementUnit::inches}),
              DesignSize({dec("12"), dec("12.00"), MeasurementUnit::inches}));
}

TEST(DesignSize, JsonFormNeedsAllThreeKeysAndAKnownUnit)
{
    // The trailing zero of 304.80 is dropped in the JSON; the round trip still compares equal
    // because equality goes by value.
    const DesignSize size{dec("304.80"), dec("0.125"), MeasurementUnit::millimeters};
    EXPECT_EQ(Json::writeCompact(size.toJson()), R"({"width":304.8,"height":0.125,"unit":"Millimeters"})");
    EXPECT_EQ(DesignSize::fromJson(size.toJson()), size);
    // In turn: the unit is missing, the unit has the wrong letter case, the width is a string
    // instead of a number, and the value is an array instead of an object. All four are valid
    // JSON, so the refusal comes from fromJson and not from the parser.
    for (const char* text : {R"({"width":1,"height":2})", R"({"width":1,"height":2,"unit":"inches"})",
                             R"({"width":"1","height":2,"unit":"Inches"})", R"([1,2,"Inches"])"})
        EXPECT_FALSE(DesignSize::fromJson(*Json::parse(QByteArray(text))).has_value()) << text;
}

TEST(SVGDocumentBuilder, ACanvasWithoutVisibleLayersIsThreeLines)
{
    SVGCanvas canvas{{dec("12"), dec("12"), MeasurementUnit::inches}, {}};
    // The three lines are the XML declaration, the root tag and its end tag, with no line break
    // after the last.
    const QString expected = R"(<?xml version="1.0" encoding="UTF-8"?>)" + QStringLiteral("\n") + root12 + "\n</svg>";
    EXPECT_EQ(SVGDocumentBuilder::buildSVG(canvas), expected);

    canvas.layers.append(SVGLayer{"L1", "Hidden", true, {SVGRectangleElement{"r", 1, 1, 1, 1, 0, "#fff", "#000", 1}}});
    EXPECT_EQ(SVGDocumentBuilder::buildSVG(canvas), expected) << "a hidden layer leaves no trace";
    expectReadableSvg(expected, "no layers");

    // Width and height are written in inches whatever unit was entered; 100 mm becomes 3.937in.
    const SVGCanvas metric{{dec("304.8"), dec("100"), MeasurementUnit::millimeters}, {}};
    EXPECT_TRUE(SVGDocumentBuilder::buildSVG(metric).contains(
        R"(width="12in" height="3.937in" viewBox="0 0 864 283.4646")"));
}

TEST(SVGDocumentBuilder, WritesEveryElementKindAsTheGoldenDocument)
{
    // Numbers with trailing zeros, more than four places and negative values; a name
    // with each escaped character; an empty visible layer; a hidden layer between.
    const SVGCanvas canvas{
        {dec("8.5"), dec("11"), MeasurementUnit::inches},
        {
            SVGLayer{"A1", "Frame & \"Border\" <'x'>", false,
                     {SVGRectangleElement{"R1", dec("2.50"), dec("3.0"), dec("1.23456"), dec("100.00005"), dec("0"),
                                          "#FFF8E7", "#111111", dec("1")}}},
            SVGLayer{"A2", "Secret", true, {SVGLineElement{"L0", 0, 0, 1, 1, "#000000", 1}}},
            SVGLayer{"A3", "Empty", false, {}},
            SVGLayer{"A4", "Shapes", false,
                     {SVGEllipseElement{"E1", dec("306"), dec("396"), dec("-4.5"), dec("0.00004"), "none", "#111111",
                                        dec("1")},
                      SVGLineElement{"L1", dec("36"), dec("40"), dec("-84"), dec("88"), "#1F6FEB", dec("4")}}},
            SVGLayer{"A5", "&amp; Text", false,
                     {SVGTextElement{"T1", "Hello & <welcome> “friends”", dec("36"), dec("40"), dec("12.4"),
                                     "Avenir Next", "#222", dec("-15"), "middle"},
                      SVGTextElement{"T2", "Été", dec("306"), dec("20"), dec("10"), "", "#000000", dec("0.000"),
                                     "middle"}}},
        }};
    const QString svg = SVGDocumentBuilder::buildSVG(canvas);
    // The comparison is by bytes, so attribute order, indentation, line breaks and the UTF-8 form
    // of the accented text all count. An intended change to the writer's output needs the fixture
    // changed with it.
    EXPECT_EQ(svg.toUtf8(), fixtureBytes("design/svg-writer.svg"));
    expectReadableSvg(svg, "golden document");
}

// Rectangles and ellipses turn as text does, about their box centre, the transform
// last; unturned they are written exactly as before.
TEST(SVGDocumentBuilder, TurnsRectanglesAndEllipsesAboutTheirCentres)
{
    // The centre is 10 + 101 / 2 = 60.5 and 20 + 50 / 2 = 45. The odd width makes it fractional,
    // so a centre rounded to whole units would show.
    const QString rect = R"(<rect id="R" x="10" y="20" width="101" height="50" rx="0" fill="#2A9D8F" stroke="#111111" )"
                         R"(stroke-width="1")";
    // Covers the same box as the rectangle, given by centre and radii, so both kinds expect the
    // same transform.
    const QString ellipse = R"(<ellipse id="E" cx="60.5" cy="45" rx="50.5" ry="25" fill="#2A9D8F" stroke="#111111" )"
                            R"(stroke-width="1")";
    struct Case {
        const char* degrees;
        QString shape; // the start tag without its end
        bool isRectangle;
        const char* transform;
    };
    // The angle is judged by value, so "0.00" leaves the transform out just as "0" does.
    const Case cases[] = {
        {"30", rect, true, R"x( transform="rotate(30 60.5 45)")x"},
        {"-15", rect, true, R"x( transform="rotate(-15 60.5 45)")x"},
        {"0", rect, true, ""},
        {"0.00", rect, true, ""},
        {"30", ellipse, false, R"x( transform="rotate(30 60.5 45)")x"},
        {"-15", ellipse, false, R"x( transform="rotate(-15 60.5 45)")x"},
        {"0", ellipse, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isRectangle ? "rectangle " : "ellipse ") + c.degrees);
        // The rotation is the last member of both structs; the golden document leaves it out for
        // its rectangle and ellipse.
        const SVGRenderableElement element = c.isRectangle
            ? SVGRenderableElement(SVGRectangleElement{"R", 10, 20, 101, 50, 0, "#2A9D8F", "#111111", 1, dec(c.degrees)})
            : SVGRenderableElement(SVGEllipseElement{"E", dec("60.5"), 45, dec("50.5"), 25, "#2A9D8F", "#111111", 1,
                                                     dec(c.degrees)});
        const QString svg = SVGDocumentBuilder::buildSVG(
            SVGCanvas{{dec("8.5"), dec("11"), MeasurementUnit::inches}, {SVGLayer{"L", "Shape", false, {element}}}});
        EXPECT_EQ(svg.split(u'\n').value(3), "    " + c.shape + QString::fromLatin1(c.transform) + " />");
        expectReadableSvg(svg, c.degrees);
    }
}

TEST(SVGDocumentBuilder, EscapesInTheFixedOrder)
{
    // The ampersand has to be replaced first. Otherwise the ampersands brought in by the other
    // replacements would be escaped again, turning < into &amp;lt;.
    EXPECT_EQ(SVGDocumentBuilder::xmlEscape(R"(a&b"c'd<e>f)"), "a&amp;b&quot;c&apos;d&lt;e&gt;f");
    // Text that already looks escaped is escaped again, so a literal "&amp;" typed by a user is
    // shown as typed. It follows that each string must pass through xmlEscape only once.
    EXPECT_EQ(SVGDocumentBuilder::xmlEscape("&amp;"), "&amp;amp;");
    // Characters outside ASCII are left as they are, not turned into numeric references; the
    // declared UTF-8 encoding can carry them.
    EXPECT_EQ(SVGDocumentBuilder::xmlEscape("Été ✂"), "Été ✂");
}
