// The local build of a pasted prompt: size and title reading, the texts and SVG of a
// build, its tiled panels, and the refusal of sizes beyond the local limit.

#include "services/ai/PastePromptProjectBuilderService.h"
#include "support/Fixtures.h"
#include "support/SvgChecks.h"

#include <QStringList>

#include <gtest/gtest.h>

// Readable failures: the two sides in inches.
void PrintTo(const PastePromptBuildSize& size, std::ostream* out)
{
    *out << size.widthInches << " x " << size.heightInches;
}

namespace {

// For literals and captures known to be readable decimals: the parse result is dereferenced at
// once, so other text breaks the precondition.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

const PastePromptProjectBuilderService service;

// The layer starts at 1,2 rather than 0,0, so a panel origin that forgot the layer's own offset
// would show. Panel ids made from it begin with "L-".
PastePromptBuildLayer layer(const char* width, const char* height)
{
    return PastePromptBuildLayer{"L", "Layer", "Black", "Vinyl", dec("1"), dec("2"),
                                 dec(width), dec(height), "", false};
}

// Writes a panel as id, column and row, origin and size, for example "L-C02-R01 2,1 @12.5,2
// 11.5x11.5". A single arg call fills the lowest marker left, so the calls must follow the order
// of %1 to %3; the last call fills the remaining four together.
QString panelText(const PastePromptBuildPanel& p)
{
    return QStringLiteral("%1 %2,%3 @%4,%5 %6x%7")
        .arg(p.id)
        .arg(p.column)
        .arg(p.row)
        .arg(p.originXInches.toString(), p.originYInches.toString(), p.widthInches.toString(),
             p.heightInches.toString());
}

// Returns the message of a refused build and an empty string when the build succeeds, so comparing
// with QString() means "not refused". An exception of another type passes through and fails the
// test.
QString refusalOf(const QString& pasted)
{
    try {
        service.build(pasted);
    } catch (const PastePromptBuildError& error) {
        return error.errorDescription();
    }
    return QString();
}

const QString tooLarge = "The size in the pasted prompt is too large: a local build allows at most 1200 inches on "
                         "each side. Nothing was built.";

} // namespace

TEST(PastePromptSize, ReadsTheFirstWidthByHeightFigureWithoutConvertingUnits)
{
    // The first place where the whole form fits decides. In "1.2.3x4" the 1.2 is followed by a dot
    // instead of the sign, so reading starts again at 2.3. A comma is no part of a number, which
    // leaves 200 from "1,200", and centimetres after the second figure are ignored.
    const std::tuple<const char*, const char*, const char*> sizes[] = {
        {"Make a 24 x 36 welcome sign", "24", "36"},
        {"12x12", "12", "12"},
        {"12 X 18", "12", "18"},
        {"24 \u00D7 36 in", "24", "36"},
        {"12.5 in wide x 8 in tall", "12.5", "8"},
        {"24w x 36h", "24", "36"},
        {"18 inches x 24 inches", "18", "24"},
        {"30 x 40 cm", "30", "40"},
        {"1,200 x 800", "200", "800"},
        {"a 2x4 board and 10 x 10 sign", "2", "4"},
        {"1.2.3x4", "2.3", "4"},
        {"12\u00A0x\u00A018", "12", "18"},
    };
    for (const auto& [text, width, height] : sizes) {
        const auto size = PastePromptProjectBuilderService::parsedSize(QString::fromUtf8(text));
        // Ends the test when nothing was read, because the next two lines dereference the value.
        ASSERT_TRUE(size) << text;
        EXPECT_EQ(size->widthInches.toString(), width) << text;
        EXPECT_EQ(size->heightInches.toString(), height) << text;
    }
    // Near misses that must give no size. Only x or the multiplication sign joins the sides, "cm"
    // may not stand between a number and the sign, and a dot needs a digit after it.
    for (const char* none : {"12 by 18", "30 cm x 40 cm", "x 12", "", "12 x", "12. x 4"})
        EXPECT_EQ(PastePromptProjectBuilderService::parsedSize(QString::fromUtf8(none)), std::nullopt) << none;
}

// The size pattern is written for speed on long runs of digits and spaces; on any text
// it must read what the plain pattern reads.
TEST(PastePromptSize, ReadsWhatThePlainPatternReads)
{
    // The reference reading. With Unicode properties on, \s also takes a no-break space, while
    // [0-9] still takes ASCII digits alone, so the captures convert to Latin-1 without loss. The
    // units after the second number are optional and cannot change either capture.
    const QRegularExpression plain(
        QString::fromUtf8(R"(([0-9]+(?:\.[0-9]+)?)\s*(?:inches|inch|in)?\s*(?:wide|w)?\s*[x×]\s*([0-9]+(?:\.[0-9]+)?))"
                          R"(\s*(?:inches|inch|in)?\s*(?:tall|high|h)?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // An invalid pattern matches nothing, so the expected value would be empty for all the texts
    // and the comparison would lose its meaning.
    ASSERT_TRUE(plain.isValid());
    // Fragments that can join into sizes and into near misses: split numbers, both signs, unit
    // words in two cases, and pieces the pattern must not accept, such as "cm", a comma and an
    // Arabic digit.
    const QStringList pieces{"1", "23", "0", ".", ".5", "x", "X", "\u00D7", " ", "  ", "\t", "\n", "in", "inch",
                             "inches", "IN", "wide", "w", "W", "tall", "h", ",", "a", "cm", "\u00A0", "\u0663"};
    // The fixed start makes each run test the same texts, so a failure can be repeated.
    std::uint32_t state = 20260314;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // One to fourteen pieces, taken from the state the previous text left behind. The first
        // text gets 1 + 20260314 % 14 = 5.
        const int count = 1 + int(state % 14);
        for (int p = 0; p < count; ++p) {
            // Unsigned arithmetic wraps at 32 bits, which is well defined and keeps the sequence
            // the same on different platforms.
            state = state * 1664525u + 1013904223u;
            // The low eight bits are shifted out because in a generator of this kind they repeat
            // after short periods.
            text += pieces[int((state >> 8) % std::uint32_t(pieces.size()))];
        }
        const QRegularExpressionMatch match = plain.match(text);
        std::optional<PastePromptBuildSize> expected;
        if (match.hasMatch())
            expected = PastePromptBuildSize{dec(match.captured(1).toLatin1().constData()),
                                            dec(match.captured(2).toLatin1().constData())};
        // The expected value stays empty when the plain pattern finds nothing, so texts without a
        // size must agree as well. ASSERT stops at the first difference instead of reporting
        // thousands.
        ASSERT_EQ(PastePromptProjectBuilderService::parsedSize(text), expected) << text.toStdString();
    }
}

TEST(PastePromptTitle, IsTheFirstNonBlankLineTrimmedAndCutAt64Characters)
{
    EXPECT_EQ(PastePromptProjectBuilderService::parsedTitle(" \n\n  Welcome Sign  \nmore"), "Welcome Sign");
    // With no line to use, parsedTitle has a fallback of its own. It is not the title a blank
    // paste gets from build.
    EXPECT_EQ(PastePromptProjectBuilderService::parsedTitle("\n \r\n"), "Pasted Cricut Project");

    // A single word longer than the limit has nowhere else to be cut.
    const QString eighty = QString(16, u'a') + QString(64, u'b');
    EXPECT_EQ(PastePromptProjectBuilderService::parsedTitle(eighty), eighty.left(64));

    // Sixty-four user-perceived characters, whatever their length in code units.
    QString accented;
    for (int i = 0; i < 70; ++i)
        accented += QString::fromUtf8("e\u0301");
    // Each accented letter is two code units, so 64 characters are 128 units. Cutting by code
    // units would keep just 32 letters.
    EXPECT_EQ(PastePromptProjectBuilderService::parsedTitle(accented), accented.left(128));
    QString flags;
    for (int i = 0; i < 65; ++i)
        flags += QString::fromUtf8("\U0001F1FA\U0001F1F8");
    // A flag is two code points of two units each, so 64 flags take 256 units. A cut that counted
    // code points would keep 32 flags.
    EXPECT_EQ(PastePromptProjectBuilderService::parsedTitle(flags), flags.left(64 * 4));
}

TEST(PastePromptTitle, ALongLineIsCutAtTheLastSpaceWithinItsSixtyFourCharacters)
{
    const QString sixtyFour = QString(30, u'a') + u' ' + QString(33, u'b'); // 64 characters
    struct Case {
        const char* what;
        QString line;
        QString title;
    };
    // In the third row one more b makes the second word 34 letters long, so it crosses the limit
    // and only the 30 a's remain. In the everyday prompt the 64th character falls inside
    // "reunion", and the title ends after the 60 characters before it. The last row has 61
    // letters, a space and three accented letters, 65 characters in all, so its last word goes.
    const Case cases[] = {
        {"exactly 64", sixtyFour, sixtyFour},
        {"65th character a space: all 64 are whole words", sixtyFour + " more words", sixtyFour},
        {"word across the limit dropped", sixtyFour + "b more", QString(30, u'a')},
        {"spaces before the cut dropped too", QString(20, u'a') + "   " + QString(50, u'c'), QString(20, u'a')},
        {"an everyday prompt",
         "Design a large 24 x 36 welcome sign for the Henderson family reunion with their names",
         "Design a large 24 x 36 welcome sign for the Henderson family"},
        {"accents count as one character each",
         QString(61, u'a') + " " + QString::fromUtf8("e\u0301e\u0301e\u0301"),
         QString(61, u'a')},
    };
    for (const Case& c : cases) {
        const QString title = PastePromptProjectBuilderService::parsedTitle(c.line);
        EXPECT_EQ(title, c.title) << c.what;
        // Code units are a fair measure here because the expected titles are plain ASCII; a title
        // with combining accents may be longer than 64 units.
        EXPECT_LE(title.size(), 64) << c.what;
    }
}

TEST(PastePromptBuild, A12By12BuildMatchesItsGoldenTexts)
{
    // The title has surrounding spaces and characters that XML must escape, and blank lines stand
    // around the prompt, so trimming and escaping both pass through the golden files. The
    // comparison is byte for byte: a change to the SVG or packet wording needs new fixtures.
    const PastePromptBuildResult build =
        service.build("\n  Welcome \"Sign\" & <Co>  \nA porch sign, 12 x 12 in.\n\n");
    EXPECT_EQ(build.title, "Welcome \"Sign\" & <Co>");
    EXPECT_EQ(build.svgString.toUtf8(), fixtureBytes("ai/welcome-12x12.svg"));
    EXPECT_EQ(build.printablePacket().toUtf8(), fixtureBytes("ai/welcome-12x12-packet.txt"));
    expectReadableSvg(build.svgString, "12 by 12 build");

    ASSERT_EQ(build.layers.size(), 1);
    EXPECT_EQ(build.layers.front().id, "default-cut-layer");
    // Panels are at most 11.5 inches, so a 12 inch side splits into 11.5 and 0.5, which gives two
    // columns and two rows.
    EXPECT_EQ(build.panels.size(), 4);

    ASSERT_EQ(build.designElements.size(), 1);
    const DesignElementDTO& element = build.designElements.front();
    EXPECT_EQ(element.kind, DesignElementKind::text);
    EXPECT_EQ(element.name, build.title);
    EXPECT_EQ(element.text, build.title);
    // The x, y, width and height are 12, 42, 76 and 16 percent of 864, which is 12 x 72. That
    // centres the element: 103.68 + 656.64 / 2 and 362.88 + 138.24 / 2 both give 432.
    EXPECT_EQ(element.x, dec("103.68"));
    EXPECT_EQ(element.y, dec("362.88"));
    EXPECT_EQ(element.width, dec("656.64"));
    EXPECT_EQ(element.height, dec("138.24"));
    EXPECT_EQ(element.fontName, "Helvetica Neue");
    EXPECT_EQ(element.fillColorHex, "#111111");
    EXPECT_FALSE(element.id.isNull());
    // Two builds of the same text must not share an element id.
    EXPECT_NE(service.build("12 x 12").designElements.front().id, service.build("12 x 12").designElements.front().id);
}

TEST(PastePromptBuild, ABlankPasteIsAnUntitled12By12Build)
{
    // A paste of white space is replaced by the untitled text before anything is read from it, as
    // the plan's source prompt shows, and the size falls back to 12 by 12.
    const PastePromptBuildResult build = service.build(" \n\t ");
    EXPECT_EQ(build.title, "Untitled Cricut project");
    EXPECT_EQ(build.finishedWidthInches, Decimal(12));
    EXPECT_TRUE(build.projectPlan.endsWith("Source Prompt\nUntitled Cricut project"));
}

TEST(PastePromptBuild, A0By0BuildKeepsItsMarksInsideAndTheElementReadable)
{
    // Zero is a size that was read, so it must not fall back to 12 by 12.
    const PastePromptBuildResult build = service.build("0 x 0");
    const QStringList svg = build.svgString.split(u'\n');
    // Guards the fixed line indexes used below.
    ASSERT_EQ(svg.size(), 11);
    EXPECT_TRUE(svg[1].contains(R"(width="0in" height="0in" viewBox="0 0 0 0")"));
    // The right-hand mark must stop at 0 and not move to a negative position on a sheet without
    // width.
    EXPECT_TRUE(svg[5].contains(R"(id="registration_top_right" x="0" )"));
    EXPECT_TRUE(svg[8].startsWith(R"(    <text x="0" y="0" )"));
    EXPECT_EQ(build.designElements.front().width, Decimal(0));
    // The height has a floor of 18 units, while the width may shrink to 0.
    EXPECT_EQ(build.designElements.front().height, Decimal(18));
    // A layer without extent still gets one panel of 0 by 0, so the panel list is not empty.
    ASSERT_EQ(build.panels.size(), 1);
    EXPECT_EQ(panelText(build.panels.front()), "default-cut-layer-C01-R01 1,1 @0,0 0x0");
}

TEST(PastePromptBuild, DecimalSizesAreCentredExactlyAndEscapedOnlyInTheSvg)
{
    const PastePromptBuildResult build = service.build("Tom's <Bar>\n12.25 x 7.3333333");
    const QStringList svg = build.svgString.split(u'\n');
    EXPECT_TRUE(svg[1].contains(R"(width="12.25in" height="7.3333in" viewBox="0 0 12.25 7.3333")"));
    // The centre comes from the full value, 7.3333333 / 2 = 3.66666665, although the height is
    // printed with four decimals. Halving the printed 7.3333 would give 3.66665.
    EXPECT_TRUE(svg[8].startsWith(R"(    <text x="6.125" y="3.66666665" )")) << svg[8].toStdString();
    EXPECT_EQ(svg[2], "  <title>Tom&apos;s &lt;Bar&gt;</title>");
    EXPECT_TRUE(
        build.projectPlan.contains("Title: Tom's <Bar>\nFinished size: 12.25 inches wide x 7.3333 inches tall"));
}

TEST(PastePromptPanels, TileEachLayerRowByRowWithTheRemainderLast)
{
    // 23 inches are exactly two panels of 11.5, so no third column of zero width may appear.
    const QList<PastePromptBuildPanel> two = service.panelsFor({layer("23", "11.5")});
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(panelText(two[0]), "L-C01-R01 1,1 @1,2 11.5x11.5");
    EXPECT_EQ(panelText(two[1]), "L-C02-R01 2,1 @12.5,2 11.5x11.5");

    // 24 inches make two full columns and one of 1 inch, and 36 make three full rows and one of
    // 1.5, so the first layer has 12 panels and the second adds one. The corner panel starts at 1
    // + 23 = 24 and 2 + 34.5 = 36.5. Numbering starts again at C01-R01 for the second layer.
    const QList<PastePromptBuildPanel> grid = service.panelsFor({layer("24", "36"), layer("11.5", "11.5")});
    ASSERT_EQ(grid.size(), 13);
    EXPECT_EQ(panelText(grid[1]), "L-C02-R01 2,1 @12.5,2 11.5x11.5") << "row by row";
    EXPECT_EQ(panelText(grid[11]), "L-C03-R04 3,4 @24,36.5 1x1.5");
    EXPECT_EQ(panelText(grid[12]), "L-C01-R01 1,1 @1,2 11.5x11.5");

    // 1150 / 11.5 is exactly 100 columns. Numbers are padded to two digits and simply grow to
    // three, and the last column starts at 1 + 99 x 11.5 = 1139.5.
    const QList<PastePromptBuildPanel> wide = service.panelsFor({layer("1150", "1")});
    ASSERT_EQ(wide.size(), 100);
    EXPECT_EQ(wide[98].id, "L-C99-R01");
    EXPECT_EQ(panelText(wide[99]), "L-C100-R01 100,1 @1139.5,2 11.5x1");

    // Without panels the guide still has its heading and two lines of advice, and the layer plan
    // keeps its heading.
    EXPECT_EQ(service.tiledPanelGuide({}),
              "Tiled Panels\nSafe panel size: 11.5 in x 11.5 in for Cricut Maker 4 mat planning.\n"
              "Keep registration marks/alignment squares with each section until the wall layout is assembled.\n");
    EXPECT_EQ(PastePromptProjectBuilderService::layerPlan({}), "Cricut Layers\n");
}

TEST(PastePromptLimit, SidesUpTo1200InchesBuildAndLargerOnesAreRefused)
{
    // The limit itself is allowed. 104 panels cover 1196 inches and a 105th takes the last 4, in
    // both directions.
    const PastePromptBuildResult largest = service.build("Mural 1200 x 1200");
    EXPECT_EQ(largest.panels.size(), 105 * 105);
    EXPECT_EQ(largest.panels.back().id, "default-cut-layer-C105-R105");
    EXPECT_EQ(panelText(largest.panels.back()), "default-cut-layer-C105-R105 105,105 @1196,1196 4x4");
    // Three heading lines come first, then one line for each panel.
    EXPECT_EQ(largest.tiledPanelGuide.count(u'\n'), 3 + 105 * 105);

    // One side beyond the limit is enough, whichever it is, and half an inch over already counts.
    for (const char* pasted : {"Mural 1200.5 x 10", "Mural 10 x 1200.5", "99999 x 99999", "1200 x 1201"})
        EXPECT_EQ(refusalOf(QString::fromLatin1(pasted)), tooLarge) << pasted;
    // A number longer than any decimal cannot be read, let alone counted.
    EXPECT_EQ(refusalOf("Wall " + QString(7000, u'9') + " x 2"), tooLarge);
    // parsedSize gives the same empty result as for a prompt without a size. build has to tell the
    // two apart, or it would quietly make the 12 by 12 fallback.
    EXPECT_EQ(PastePromptProjectBuilderService::parsedSize(QString(7000, u'9') + " x 2"), std::nullopt);
    // The comparison is by value, so the extra decimal zero does not push the side over the limit.
    EXPECT_EQ(refusalOf("1200 x 1200.0"), QString());

    // Only the first figure counts, as for the build's own size.
    EXPECT_EQ(refusalOf("2 x 4 board, then a 5000 x 5000 wall"), QString());
}
