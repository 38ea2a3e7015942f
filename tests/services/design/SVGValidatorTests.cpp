// The SVG validator: counts found by pattern, unsupported content and the weeding rating.

#include "services/design/SVGValidator.h"

#include <gtest/gtest.h>

namespace {

// At 72 units to the inch, 12 gives the 864 in the note. The anchor tests below depend on that
// edge, so another size here would change their expected counts.
const DesignSize twelveInches{12, 12, MeasurementUnit::inches}; // view box 864 by 864

SVGValidationReport check(const QString& svg)
{
    return SVGValidator::validate(svg, twelveInches);
}

} // namespace

TEST(SVGValidator, AnEmptyTextIsOneEasyLayerReadyForExport)
{
    // The whole report is compared with a default-built one in which the finished size alone is
    // set. The separate checks then pin the starting values themselves, which equality with the
    // defaults would not show.
    const SVGValidationReport report = check("");
    SVGValidationReport expected;
    expected.finishedSize = twelveInches;
    EXPECT_EQ(report, expected);
    EXPECT_EQ(report.layerCount, 1);
    EXPECT_EQ(report.weedingDifficulty, WeedingDifficulty::easy);
    EXPECT_TRUE(report.isExportReady());
}

TEST(SVGValidator, CountsGroupsCaseSensitively)
{
    // A blank, a line feed or ">" may follow the name, and closing tags add nothing, so this text
    // gives 3.
    EXPECT_EQ(check("<g><g id=\"a\"></g></g><g\n>").layerCount, 3);
    // The hyphen in <g-x/> ends the name g, so that tag counts along with the last <g>.
    EXPECT_EQ(check("<G></G><group/><g-x/><g>").layerCount, 2) << "<G and <group do not count";
    EXPECT_EQ(check("<g></g>").layerCount, 1);
}

TEST(SVGValidator, CountsDistinctCutColoursExactly)
{
    // The word none is skipped in either case. Colours themselves are compared by exact text, so
    // #abcdef and #ABCDEF make two.
    EXPECT_EQ(check(R"(<rect fill="none" stroke="NONE" stroke-width="2" />)").cutColorCount, 0);
    EXPECT_EQ(check(R"(<rect fill="#abcdef" /><rect fill="#ABCDEF" stroke="#abcdef" />)").cutColorCount, 2);
    EXPECT_EQ(check(R"(<rect fill="" stroke="red" />)").cutColorCount, 1) << "an empty value is no colour";
}

TEST(SVGValidator, CountsOpenAndRepeatedPaths)
{
    // Three paths share the open outline "M0 0 L1 1", which gives 3 open and 2 repeats. The paths
    // ending in z or Z are closed, and <pathology> is not a path although its name starts like
    // one.
    const QString svg = QStringLiteral(R"(<path d="M0 0 L1 1 z  )") + "\n" + R"(" />)"
        + R"(<path id="p" class="x" d="M0 0 L1 1" /><path d="M0 0 L1 1" /><path d="M0 0 L1 1" />)"
        + R"(<path d="M5 5 Z"/><pathology d="M9 9" />)";
    const SVGValidationReport report = check(svg);
    EXPECT_EQ(report.openPathCount, 3) << "a lower-case z followed by blanks and a line feed closes";
    EXPECT_EQ(report.duplicatePathCount, 2) << "three equal paths count 2";
    EXPECT_EQ(report.weedingDifficulty, WeedingDifficulty::moderate);
}

TEST(SVGValidator, CountsVerySmallWidthAndHeightPairs)
{
    struct Case {
        const char* svg;
        int expected;
    };
    // One small side is enough, but zero and negative sides do not count. Neither stroke-width nor
    // data-width is taken as a width. Widths and heights are paired by position after unreadable
    // numbers are dropped: without 1.2.3, the width 5 meets the height 50 and the row gives 0.
    const Case cases[] = {
        {R"(<rect x="0" y="0" width="100" height="100" stroke-width="1" /><rect width="100" height="100" />)", 0},
        {R"(<rect width="2" height="50" />)", 1},
        {R"(<rect width="0" height="2" />)", 0},
        {"<rect\nwidth=\"2.9\"\theight=\"3\" />", 1},
        {R"(<svg width="1in" height="1in"><rect width="-2" height="2" />)", 0},
        {R"(<rect width="." height="50" /><rect width="2" height="40" />)", 1},
        {R"(<rect width="1.2.3" height="50" /><rect width="5" height="2" />)", 0},
        {R"(<rect data-width="1" height="1" />)", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.svg).verySmallElementCount, c.expected) << c.svg;
}

TEST(SVGValidator, CountsAnchorsOutsideTheViewBox)
{
    struct Case {
        const char* svg;
        int expected;
    };
    // The edge itself is inside, so 864 passes and 864.01 does not. Just x and y are looked at: cx
    // and x1 are ignored, and so is a rectangle that starts at 800 and runs 500 further.
    const Case cases[] = {
        {R"(<text x="864" y="864">A</text>)", 0},
        {R"(<text x="864.01" y="10">A</text>)", 1},
        {R"(<rect x="-0.5" y="10" /><rect x="10" y="-1" />)", 2},
        {R"(<ellipse cx="2000" cy="2000" rx="1" ry="1" /><line x1="-5" y1="-5" />)", 0},
        {R"(<rect x="800" y="10" width="500" height="10" />)", 0},
        {R"(<rect x="." y="-5" /><rect x="10" y="10" />)", 1}, // the dropped x shifts the pairs
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.svg).elementsOutsideCanvasCount, c.expected) << c.svg;
    EXPECT_FALSE(check(R"(<text x="900" y="1">A</text>)").isExportReady());
}

TEST(SVGValidator, ReportsUnsupportedContentOnceEachInItsOrder)
{
    EXPECT_EQ(check("<SCRIPT>x</SCRIPT><script>").unsupportedContent,
              QStringList{SVGValidator::scriptsMessage});
    // The text has the reference before the filter, yet the filter message comes first: the order
    // of the messages is fixed and does not follow the text.
    EXPECT_EQ(check(R"svg(<image xlink:href="HTTPS://example.com/a.png" /><rect filter="url(#f)" />)svg").unsupportedContent,
              QStringList({SVGValidator::filtersMessage, SVGValidator::externalReferencesMessage}));
    EXPECT_EQ(check(R"(<foreignObject/><filter id="f"/><a href="http://x">)"
                    "<script/><image href=\"data:image/png;base64,AA\" />")
                  .unsupportedContent,
              QStringList({SVGValidator::scriptsMessage, SVGValidator::filtersMessage,
                           SVGValidator::externalReferencesMessage, SVGValidator::foreignObjectMessage}));
    EXPECT_FALSE(check("<script/>").isExportReady());
    EXPECT_TRUE(check(QString::fromUtf8("<ſcript/><SCRİPT/><FOREİGNOBJECT/>")).unsupportedContent.isEmpty())
        << "only what lower-cases to the marker counts";
    EXPECT_TRUE(check(R"(<image href="file.png" />)").unsupportedContent.isEmpty());
}

TEST(SVGValidator, RatesWeedingByLayersTinyElementsAndOpenPaths)
{
    struct Case {
        int layers, tiny, open;
        WeedingDifficulty expected;
    };
    // Each row moves one input while the others stay at their lowest, so the limits show singly:
    // above 4 layers is moderate and above 8 difficult, 1 to 8 tiny elements are moderate and 9
    // difficult, and a fifth open path is difficult.
    const Case cases[] = {
        {4, 0, 0, WeedingDifficulty::easy},      {5, 0, 0, WeedingDifficulty::moderate},
        {8, 0, 0, WeedingDifficulty::moderate},  {9, 0, 0, WeedingDifficulty::difficult},
        {1, 0, 4, WeedingDifficulty::moderate},  {1, 0, 5, WeedingDifficulty::difficult},
        {1, 8, 0, WeedingDifficulty::moderate},  {1, 9, 0, WeedingDifficulty::difficult},
        {1, 1, 0, WeedingDifficulty::moderate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SVGValidator::weedingDifficulty(c.layers, c.tiny, c.open), c.expected)
            << c.layers << " layers, " << c.tiny << " tiny, " << c.open << " open";

    // This goes through the whole validator, to show that the groups it counts are what the rating
    // receives.
    QString nineGroups;
    for (int i = 0; i < 9; ++i)
        nineGroups += "<g></g>";
    EXPECT_EQ(check(nineGroups).weedingDifficulty, WeedingDifficulty::difficult);
}
