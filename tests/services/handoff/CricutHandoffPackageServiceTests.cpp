// The cutting-machine hand-off package of a design and of a pasted-prompt build.

#include "services/ai/PastePromptBuild.h"
#include "services/design/DesignExportService.h"
#include "services/handoff/CricutHandoffPackageService.h"
#include "platform/AppCricutHandoffService.h"
#include "support/Fixtures.h"
#include "support/SvgChecks.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The parsed value is dereferenced without a check, so callers must pass text that reads as a
// number.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// The number n is padded to twelve digits and becomes the last group of the id, so 1 ends in
// 000000000001. Elements of one design need different numbers, because layers are told apart by
// id.
DesignElementDTO element(int n, DesignElementKind kind, const QString& name, const char* x, const char* y,
                         const char* width, const char* height, const QString& text = {},
                         const QString& fill = QStringLiteral("#2A9D8F"))
{
    return DesignElementDTO{QUuid::fromString(QStringLiteral("{6f1d0c4e-0000-4000-8000-%1}").arg(n, 12, 10, QChar(u'0'))),
                            kind, name, dec(x), dec(y), dec(width), dec(height), dec("0"), false, false, text,
                            QStringLiteral("Georgia"), fill};
}

// At 72 units to the inch this is 612 by 792, the space in which the element coordinates of the
// design tests lie.
const DesignSize letter{dec("8.5"), dec("11"), MeasurementUnit::inches};

// A design's package as the designer makes it: the master of the elements and its
// visible layers.
CricutHandoffPackage designPackage(const QString& title, const QList<DesignElementDTO>& elements,
                                   const QString& notes = {}, const DesignSize& size = letter)
{
    // The master and the layer list come from the same canvas, so the ids in the list match the
    // groups in the master.
    const SVGCanvas canvas = DesignExportService::canvas(size, elements);
    return CricutHandoffPackageService::package(title, SVGDocumentBuilder::buildSVG(canvas), size,
                                                CricutHandoffPackageService::visibleLayers(canvas), notes);
}

// Package order is kept, so comparing this list checks the sequence of the files as well as their
// names.
QStringList paths(const CricutHandoffPackage& package)
{
    QStringList result;
    for (const CricutHandoffFile& file : package.files)
        result.append(file.relativePath);
    return result;
}

// The pointer leads into the package's own list, so the package must outlive it. A missing path
// records a failure without ending the test, and the result is then null.
const CricutHandoffFile* file(const CricutHandoffPackage& package, const QString& path)
{
    for (const CricutHandoffFile& f : package.files) {
        if (f.relativePath == path)
            return &f;
    }
    ADD_FAILURE() << "no file " << path.toStdString();
    return nullptr;
}

void expectEverySvgReadable(const CricutHandoffPackage& package)
{
    for (const CricutHandoffFile& f : package.files) {
        // The read-me, packet and report are plain text, so the choice is made by file ending. The
        // path is passed along to name the file in a failure.
        if (f.relativePath.endsWith(".svg"))
            expectReadableSvg(f.contents, qPrintable(f.relativePath));
    }
}

// A build's master as the AI project builder writes it: one unit per inch, the
// registration group, a group per layer, each closing tag on a line of its own.
QString buildMaster(const QStringList& layerNames, const char* width = "24", const char* height = "12")
{
    // The first placeholder stands in both the width and the view box, so the defaults give
    // width="24in" with viewBox="0 0 24 12". Panel origins in inches can therefore serve directly
    // as view box origins.
    QStringList lines{
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1in" height="%2in" viewBox="0 0 %1 %2">)")
            .arg(width, height),
        R"(  <g id="registration-marks" data-name="Registration Marks">)",
        R"(    <rect x="0.25" y="0.25" width="0.5" height="0.5" fill="none" stroke="#000000" stroke-width="0.02" />)",
        "  </g>",
    };
    // Every layer group has the same id, so a layer of a build can be told from another by
    // data-name alone. The name is escaped here because it stands inside an attribute.
    for (const QString& name : layerNames) {
        lines << QStringLiteral(R"(  <g id="layer" data-name="%1">)").arg(SVGDocumentBuilder::xmlEscape(name))
              << R"(    <text x="12" y="6" font-size="2" fill="#111111">Welcome</text>)" << "  </g>";
    }
    lines << "</svg>";
    return lines.join('\n');
}

// The two whole numbers stay 1 even for ids that say C02 or C03, so the panel file names the tests
// expect must come from the id.
PastePromptBuildPanel panel(const QString& id, const QString& layer, const char* x, const char* y, const char* w,
                            const char* h)
{
    return PastePromptBuildPanel{id, layer, 1, 1, dec(x), dec(y), dec(w), dec(h)};
}

// The width and height go into the result, its one layer and the master, so the three agree.
// Panels are taken as given and may name a layer that the build lacks.
PastePromptBuildResult build(const QList<PastePromptBuildPanel>& panels, const char* width = "24",
                             const char* height = "12")
{
    PastePromptBuildResult result;
    result.title = "Welcome Wall";
    result.finishedWidthInches = dec(width);
    result.finishedHeightInches = dec(height);
    result.projectPlan = "Project Plan\nCut one layer.";
    // The line feed at the end matters to the packet test, where it adds one more empty line after
    // this text.
    result.layerPlan = "Layer Plan\n- Cut Layer - Project\n";
    result.tiledPanelGuide = "Tiled Panels";
    result.assemblyGuide = "Assembly Guide";
    result.svgString = buildMaster({"Cut Layer - Project"}, width, height);
    // The layer name has to equal the group name given to buildMaster, because a build's layers
    // are looked up in the master by name.
    result.layers = {PastePromptBuildLayer{"default-cut-layer", "Cut Layer - Project", "Black", "Vinyl", 0, 0,
                                           dec(width), dec(height), "", false}};
    result.panels = panels;
    return result;
}

} // namespace

TEST(CricutHandoffSafeFilename, KeepsLettersMarksAndDigitsOfAnyScript)
{
    // A run of other characters becomes one hyphen, and none is left at either end: " & " turns
    // into "-" and the last "!" disappears. If nothing remains, the fixed name is used. Combining
    // accents, Arabic-Indic digits, Roman numerals and circled digits are kept. The last row and
    // the emoji row need whole code points, since each such character takes two 16-bit units.
    const std::pair<QString, QString> cases[] = {
        {"Smith & Jones: Welcome Sign!", "Smith-Jones-Welcome-Sign"},
        {"Été 2026", "Été-2026"},
        {"   ", "Cricut-Project"},
        {"", "Cricut-Project"},
        {"a_b/c..d", "a-b-c-d"},
        {QString::fromUcs4(U"\U0001F389Party\U0001F389 time"), "Party-time"},
        {QString::fromUcs4(U"Cafe\u0301 \u0663 \u062F\u0628\u064A \u216B\u2460"),
         QString::fromUcs4(U"Cafe\u0301-\u0663-\u062F\u0628\u064A-\u216B\u2460")},
        {QString::fromUcs4(U"\U0001D7D8x"), QString::fromUcs4(U"\U0001D7D8x")}, // a digit beyond 16 bits
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CricutHandoffPackageService::safeFilename(text), expected) << text.toStdString();
}

TEST(CricutHandoffVectorObjects, CountsOpeningTagsOfTheEightShapesInAnyCase)
{
    // The eight are TEXT, line, Polyline, rect, circle, polygon, path and ellipse. textPath and
    // linearGradient merely contain such names, closing tags do not count, and an opening tag
    // counts even when it is never finished.
    EXPECT_EQ(CricutHandoffPackageService::vectorObjectCount(
                  "<TEXT>a</TEXT><textPath/><linearGradient/><line/><Polyline/><rect<circle<polygon<path<ellipse"),
              8);
}

TEST(CricutHandoffDesignPackage, HoldsTheGoldenFilesOfADesign)
{
    using K = DesignElementKind;
    QList<DesignElementDTO> elements{
        element(1, K::rectangle, "Background", "18", "18", "576", "756", {}, "#FFF8E7"),
        element(2, K::text, "Title", "56", "80", "500", "72", "Welcome to the Smith & Jones Wedding", "#1D3557"),
        element(3, K::line, "Hidden guide", "0", "0", "612", "0"),
        element(4, K::ellipse, "Wreath", "156", "246", "300", "300", {}, "#CFE8E4"),
    };
    // This has to happen before the package is made, since the visible layers are read from the
    // elements then. Left visible, the guide would take number 03 and push the wreath to 04.
    elements[2].isHidden = true;
    const CricutHandoffPackage package =
        designPackage("Smith & Jones: Welcome Sign!", elements, "Print on matte.\nDeliver by Friday.\n");

    // The title keeps its punctuation, while the folder and the master file use the file-name form
    // of it.
    EXPECT_EQ(package.title, "Smith & Jones: Welcome Sign!");
    EXPECT_EQ(package.folderName, "Smith-Jones-Welcome-Sign-Cricut-Handoff");
    EXPECT_EQ(package.primarySVGPath, "01-Master-SVG/Smith-Jones-Welcome-Sign.svg");
    // The instructions and the first file hold the same text, so the read-me must stay at the
    // front of the list.
    EXPECT_EQ(package.uploadInstructions, package.files.front().contents);
    EXPECT_EQ(package.warnings,
              QStringList{"SVG contains editable text. If Design Space changes fonts or sizing, convert text to "
                          "shapes/paths before final cutting."});
    // The packet is present because the notes are not blank. It comes after the validation report
    // despite its 00, so the list is not sorted by name.
    EXPECT_EQ(paths(package), QStringList({"00-READ-ME-FIRST.txt", "01-Master-SVG/Smith-Jones-Welcome-Sign.svg",
                                           "04-Validation/cricut-readiness.txt", "00-Project-Packet.txt",
                                           "02-Layers/01-Background.svg", "02-Layers/02-Title.svg",
                                           "02-Layers/03-Wreath.svg"}))
        << "the hidden layer is not handed in, so the numbers count visible layers";
    // Files are compared byte for byte as UTF-8, so any change to wording, number format or line
    // ends in the package needs the same change in the stored files.
    for (const CricutHandoffFile& f : package.files) {
        EXPECT_EQ(f.contents.toUtf8(), fixtureBytes("design/welcome-sign-handoff/" + f.relativePath))
            << f.relativePath.toStdString();
    }
    expectEverySvgReadable(package);
}

TEST(CricutHandoffDesignPackage, EachLayerFileHoldsTheGroupWithItsOwnId)
{
    using K = DesignElementKind;
    // Two layers share a name and the third has none, so neither a lookup by name nor a file name
    // without its number could keep them apart.
    const QList<DesignElementDTO> elements{element(1, K::rectangle, "Rectangle", "10", "10", "50", "50"),
                                           element(2, K::rectangle, "Rectangle", "100", "100", "20", "20"),
                                           element(3, K::rectangle, "", "200", "200", "20", "20")};
    const CricutHandoffPackage package = designPackage("Pair", elements);
    const CricutHandoffFile* first = file(package, "02-Layers/01-Rectangle.svg");
    const CricutHandoffFile* second = file(package, "02-Layers/02-Rectangle.svg");
    // This stops the test on a missing file, because the lines below dereference both pointers.
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->contents.contains(R"(x="10" y="10")"));
    EXPECT_FALSE(first->contents.contains(R"(x="100")"));
    EXPECT_TRUE(second->contents.contains(R"(x="100" y="100")")) << "not the first group named Rectangle";
    // An empty name falls back to the fixed file name, but the title inside the file keeps it
    // empty, which leaves "Pair - ".
    const CricutHandoffFile* unnamed = file(package, "02-Layers/03-Cricut-Project.svg");
    ASSERT_TRUE(unnamed);
    EXPECT_TRUE(unnamed->contents.contains("<title>Pair - </title>"));
    EXPECT_TRUE(unnamed->contents.contains(R"(x="200")"));
    expectEverySvgReadable(package);
}

TEST(CricutHandoffDesignPackage, FindsLayersByNameWhenGivenNoId)
{
    using K = DesignElementKind;
    const QList<DesignElementDTO> elements{element(1, K::rectangle, "Registration Marks", "0", "0", "9", "9"),
                                           element(2, K::rectangle, "", "20", "20", "9", "9"),
                                           element(3, K::rectangle, "Tom & \"Jo\"", "40", "40", "9", "9")};
    const QString master = DesignExportService::svgString(letter, elements);
    // With empty ids each layer is searched for by name. The list has five entries, and the file
    // number is the position in it: "Text" at 1 and "Missing" at 4 have no group, so the files are
    // 02, 03 and 05. The fifth name has to be found although the master holds it escaped.
    const CricutHandoffPackage package = CricutHandoffPackageService::package(
        "   ", master, letter, {{"", "Text"}, {"", "Registration Marks"}, {"", ""}, {"", "Missing"}, {"", "Tom & \"Jo\""}},
        " \n\t ");
    EXPECT_EQ(package.folderName, "Cricut-Project-Cricut-Handoff");
    EXPECT_EQ(package.primarySVGPath, "01-Master-SVG/Cricut-Project.svg");
    EXPECT_EQ(paths(package),
              QStringList({"00-READ-ME-FIRST.txt", "01-Master-SVG/Cricut-Project.svg",
                           "04-Validation/cricut-readiness.txt", "02-Layers/02-Registration-Marks.svg",
                           "02-Layers/03-Cricut-Project.svg", "02-Layers/05-Tom-Jo.svg"}))
        << "blank notes give no packet; missing groups leave gaps";
    // The title is printed as given: its three blanks follow the one after the colon, while the
    // folder falls back to the fixed name.
    EXPECT_TRUE(package.uploadInstructions.startsWith("Cricut Handoff\nProject:    \n"));

    // The group with this name is placed in a layer file in addition to the layer's own group.
    // Here both are the same element, so it appears twice.
    const QString registration = file(package, "02-Layers/02-Registration-Marks.svg")->contents;
    EXPECT_EQ(registration.count(R"(data-name="Registration Marks")"), 2) << "as the registration group and itself";
    const QString unnamed = file(package, "02-Layers/03-Cricut-Project.svg")->contents;
    // One is the registration group and the other the unnamed layer itself, so the empty name
    // matched a group with an empty data-name and not the first group found.
    EXPECT_EQ(unnamed.count("data-name="), 2);
    EXPECT_TRUE(unnamed.contains(R"(data-name="")"));
    EXPECT_TRUE(unnamed.contains("<title>    - </title>"));
    expectEverySvgReadable(package);
}

TEST(CricutHandoffDesignPackage, AGroupEndsAtTheFirstClosingTagOnALineOfItsOwn)
{
    // Group A ends at a closing tag with blanks around it. Group B has none on its own line:
    // "<g></g>" also holds an opening tag, so it does not end the group.
    const QString master = "<svg viewBox=\"0 0 10 10\">\r\n<g data-name=\"A\">\r\n<rect/>\u2028  </g>  \n<g data-name=\"B\">\n"
                           "<g></g>\n<rect/>\n</svg>";
    const CricutHandoffPackage package =
        CricutHandoffPackageService::package("T", master, letter, {{"", "A"}, {"", "B"}}, "");
    // The carriage return and the line feed each split, so the pair leaves an empty line after the
    // opening tag. The separator character before the closing tag becomes a plain line feed.
    const QString a = file(package, "02-Layers/01-A.svg")->contents;
    EXPECT_TRUE(a.contains("\n<g data-name=\"A\">\n\n<rect/>\n  </g>  \n</svg>"))
        << "every line break character splits, lines are joined with line feeds, indentation is kept";
    EXPECT_TRUE(a.contains(R"(viewBox="0 0 10 10")")) << "the master's own view box";
    // The group runs on through the master's own </svg>, and the layer file then adds its own, so
    // two closing tags are expected.
    const QString b = file(package, "02-Layers/02-B.svg")->contents;
    EXPECT_TRUE(b.contains("<g data-name=\"B\">\n<g></g>\n<rect/>\n</svg>\n</svg>")) << "no closing line: to the end";
}

TEST(CricutHandoffWarnings, AreListedOnceInCodeUnitOrder)
{
    const CricutHandoffPackage quiet = designPackage("Quiet", {element(1, DesignElementKind::rectangle, "R", "0", "0",
                                                                      "10", "10")});
    EXPECT_TRUE(quiet.warnings.isEmpty());
    // The report and the read-me each have their own sentence for an empty warning list, so both
    // are checked.
    EXPECT_TRUE(file(quiet, "04-Validation/cricut-readiness.txt")->contents.contains("\nWarnings:\n- No blocking warnings found.\n"));
    EXPECT_TRUE(quiet.uploadInstructions.contains(
        "\nCricut readiness notes:\n- No blocking SVG warnings found by Thistlemarch Pro.\n"));

    // Each part sets off its own warning, and the script stands twice to show that a repeated
    // cause is listed once.
    const QString noisy = R"(<svg viewBox="0 0 10 10"><foreignObject/><TEXT>a</TEXT><script/><script/>)"
                          R"(<image href="https://x/y.png"/></svg>)";
    // 300 mm is 11.811 inches, just over the 11.5 inches that fit a mat, so the size warning joins
    // those of the content.
    const CricutHandoffPackage package = CricutHandoffPackageService::package(
        "Noisy", noisy, DesignSize{dec("300"), dec("10"), MeasurementUnit::millimeters}, {}, "");
    // Capitals sort before small letters by code unit, which puts the foreignObject line last.
    // "Embedded" comes before "External" because m precedes x.
    EXPECT_EQ(package.warnings,
              QStringList({"Embedded scripts are not supported.", "External file references are not supported.",
                           "Finished design is larger than a single cutting mat.", // no layer files to name
                           "SVG contains editable text. If Design Space changes fonts or sizing, convert text to "
                           "shapes/paths before final cutting.",
                           "SVG contains image content. For cutting, use vector paths instead of raster artwork.",
                           "foreignObject content is not supported."}));
    const QString report = file(package, "04-Validation/cricut-readiness.txt")->contents;
    EXPECT_TRUE(report.contains("\nVector object count: 1\n")) << "<TEXT counts";
    // Inches are rounded to four decimals and closing zeros are dropped: 300 / 25.4 = 11.81102
    // gives 11.811, and 10 / 25.4 = 0.39370 gives 0.3937.
    EXPECT_TRUE(report.contains("\nFinished size: 11.811 in x 0.3937 in\n"));
}

TEST(CricutHandoffWarnings, CountObjectsAndTheMatSize)
{
    // No layers and no notes are passed, so the number of shapes and the size are all that can
    // change the warnings.
    const auto warningsFor = [](int objects, const DesignSize& size) {
        QString svg = "<svg>";
        for (int i = 0; i < objects; ++i)
            svg += "<rect/>";
        return CricutHandoffPackageService::package("W", svg + "</svg>", size, {}, "").warnings;
    };
    const DesignSize mat{dec("11.5"), dec("11.5"), MeasurementUnit::inches};
    // Both limits are included: 5000 objects on 11.5 by 11.5 inches give no warning, and one
    // object more does.
    EXPECT_TRUE(warningsFor(5000, mat).isEmpty());
    EXPECT_EQ(warningsFor(5001, mat),
              QStringList{"SVG has 5001 vector objects. Cricut recommends keeping uploads under 5000 paths/objects."});
    // One side over the limit is enough, be it the width or the height. 29.22 cm is about 11.504
    // inches, while 292.1 mm is 11.5, so the conversion must not round upwards past the limit.
    EXPECT_EQ(warningsFor(0, DesignSize{dec("11.51"), dec("1"), MeasurementUnit::inches}).size(), 1);
    EXPECT_EQ(warningsFor(0, DesignSize{dec("1"), dec("29.22"), MeasurementUnit::centimeters}).size(), 1);
    EXPECT_TRUE(warningsFor(0, DesignSize{dec("292.1"), dec("1"), MeasurementUnit::millimeters}).isEmpty())
        << "exactly 11.5 inches";
}

TEST(CricutHandoffBuildPackage, WithoutPanelsIsTheDesignPackageWithThePacket)
{
    // Ten by eight inches fits one mat and there are no panels, so nothing calls for the size
    // warning.
    const PastePromptBuildResult noPanels = build({}, "10", "8");
    const CricutHandoffPackage package = CricutHandoffPackageService::package(noPanels);
    // The build is repeated by hand as a design, with its layer given by name and the packet as
    // notes. Comparing whole packages means a field filled on one route alone would fail here.
    const CricutHandoffPackage design = CricutHandoffPackageService::package(
        noPanels.title, noPanels.svgString, DesignSize{dec("10"), dec("8"), MeasurementUnit::inches},
        {{"", "Cut Layer - Project"}}, noPanels.printablePacket());
    EXPECT_EQ(package, design);
    EXPECT_EQ(file(package, "00-Project-Packet.txt")->contents, noPanels.printablePacket());
    const QString layer = file(package, "02-Layers/01-Cut-Layer-Project.svg")->contents;
    EXPECT_TRUE(layer.contains(R"(width="10in" height="8in" viewBox="0 0 10 8")"));
    // The search text includes the closing quote and bracket so that it meets the group's
    // attribute and not the layer name in the title. The registration group has to come first.
    EXPECT_LT(layer.indexOf("Registration Marks"), layer.indexOf("Cut Layer - Project\">"));
    expectEverySvgReadable(package);
}

TEST(CricutHandoffBuildPackage, AddsAFilePerPanelAndNumbersRepeatedPaths)
{
    // The third panel names an unknown layer and gets no file. The fourth and fifth ids differ in
    // blanks and hyphens, so both become default-cut-layer-C03-R01 and the later one gets "-2".
    const PastePromptBuildResult wall = build({
        panel("default-cut-layer-C01-R01", "Cut Layer - Project", "0", "0", "11.5", "11.5"),
        panel("default-cut-layer-C02-R01", "Cut Layer - Project", "11.5", "0", "11.5", "11.5"),
        panel("orphan-C01-R01", "No Such Layer", "0", "0", "1", "1"),
        panel("default cut layer C03 R01", "Cut Layer - Project", "23", "0", "1", "11.5"),
        panel("default-cut-layer-C03-R01", "Cut Layer - Project", "23", "0", "1.00", "11.50"),
    });
    const CricutHandoffPackage package = CricutHandoffPackageService::package(wall);
    // The panel folder is named after the layer without the number that its file in 02-Layers
    // carries.
    const QStringList panelPaths{"03-Tiled-Panels/Cut-Layer-Project/default-cut-layer-C01-R01.svg",
                                 "03-Tiled-Panels/Cut-Layer-Project/default-cut-layer-C02-R01.svg",
                                 "03-Tiled-Panels/Cut-Layer-Project/default-cut-layer-C03-R01.svg",
                                 "03-Tiled-Panels/Cut-Layer-Project/default-cut-layer-C03-R01-2.svg"};
    EXPECT_EQ(paths(package), QStringList({"00-READ-ME-FIRST.txt", "01-Master-SVG/Welcome-Wall.svg",
                                           "04-Validation/cricut-readiness.txt", "00-Project-Packet.txt",
                                           "02-Layers/01-Cut-Layer-Project.svg"})
                  + panelPaths);
    // The list leaves out the read-me itself and shows the numbered "-2" name, so repeated paths
    // must be settled before this text is put together.
    EXPECT_TRUE(package.uploadInstructions.contains("\nFiles in this package:\n- 01-Master-SVG/Welcome-Wall.svg\n"
                                                    "- 04-Validation/cricut-readiness.txt\n- 00-Project-Packet.txt\n"
                                                    "- 02-Layers/01-Cut-Layer-Project.svg\n- "
                                                    + panelPaths.join("\n- ") + "\n\n"))
        << "the read-me ends its file list with the panel files as written";

    // The panel is a window on the master: the view box starts at the panel's origin, 11.5 and 0,
    // and the group keeps its coordinates. Width and height equal the view box size, so the scale
    // stays at one unit per inch.
    const QString second = file(package, panelPaths[1])->contents;
    EXPECT_TRUE(second.contains(R"(width="11.5in" height="11.5in" viewBox="11.5 0 11.5 11.5")"));
    EXPECT_TRUE(second.contains("<title>Welcome Wall - default-cut-layer-C02-R01</title>"));
    EXPECT_TRUE(second.contains("<metadata>Tile panel default-cut-layer-C02-R01. Original origin: x 11.5 in, y 0 in. "
                                "© 2026 Wendlebrook Studio</metadata>"));
    EXPECT_TRUE(second.contains(R"(data-name="Cut Layer - Project")"));
    EXPECT_FALSE(second.contains("Registration Marks")) << "a panel holds only its layer's group";
    expectEverySvgReadable(package);
}

TEST(CricutHandoffBuildPackage, TheMatWarningComesFromThePanelsButTheReportGoesBySizeOnly)
{
    // Ten by five inches fits a mat, so the warning can come from nothing but the two panels.
    const PastePromptBuildResult small = build({panel("a", "Cut Layer - Project", "0", "0", "5", "5"),
                                                panel("b", "Cut Layer - Project", "5", "0", "5", "5")},
                                               "10", "5");
    const CricutHandoffPackage package = CricutHandoffPackageService::package(small);
    const QString mat = "Finished design is larger than a single cutting mat. Use layer files, tiled panel files, "
                        "and printed registration guidance for assembly.";
    // The package and its read-me take the panels into account. The readiness report measures the
    // finished size alone, so here the two differ on purpose.
    EXPECT_TRUE(package.warnings.contains(mat));
    EXPECT_TRUE(package.uploadInstructions.contains("- " + mat));
    EXPECT_FALSE(file(package, "04-Validation/cricut-readiness.txt")->contents.contains(mat));

    // At 24 by 12 inches the finished size is over the limit, and the report has the warning as
    // well.
    const CricutHandoffPackage large = CricutHandoffPackageService::package(
        build({panel("a", "Cut Layer - Project", "0", "0", "11.5", "11.5")}, "24", "12"));
    EXPECT_TRUE(file(large, "04-Validation/cricut-readiness.txt")->contents.contains("- " + mat));
}

TEST(CricutHandoffReadMe, NamesOnlyTheAssemblyFilesTheFolderHolds)
{
    // A large piece with and without tiled panel files, layer files and a registration
    // group: the step for large displays and the mat warning name what is there.
    const QString step = R"(\n6\. For large wall displays, use the (.*) when the full design is larger than your mat\.\n)";
    // matHelp is added straight after this sentence, so each help text starts with a blank and is
    // empty where there are no files to name.
    const QString matStart = "Finished design is larger than a single cutting mat.";
    struct Case {
        const char* label;
        CricutHandoffPackage package;
        const char* stepNames; // none: no such step
        const char* matHelp;
    };
    using K = DesignElementKind;
    const DesignSize poster{24, 18, MeasurementUnit::inches};
    // All five pieces are larger than a mat, so what varies is the content. The builds have a
    // registration group from buildMaster; a design has one when an element bears that name. The
    // empty design has no layer files, so both the step and the help text fall away.
    const Case cases[] = {
        {"build with panels", CricutHandoffPackageService::package(build({panel("a", "Cut Layer - Project", "0", "0",
                                                                               "11.5", "11.5")})),
         "layer files and tiled panel files", " Use layer files, tiled panel files, and printed registration guidance "
                                              "for assembly."},
        {"build without panels", CricutHandoffPackageService::package(build({})), "layer files",
         " Use layer files and printed registration guidance for assembly."},
        {"design", designPackage("Poster", {element(1, K::rectangle, "Panel", "0", "0", "100", "100")}, "", poster),
         "layer files", " Use layer files for assembly."},
        {"design with registration marks",
         designPackage("Poster", {element(1, K::rectangle, "Registration Marks", "0", "0", "9", "9"),
                                  element(2, K::rectangle, "Panel", "20", "20", "100", "100")},
                       "", poster),
         "layer files", " Use layer files and printed registration guidance for assembly."},
        {"empty design", designPackage("Poster", {}, "", poster), nullptr, ""},
    };
    for (const Case& c : cases) {
        // The dot does not match a line feed by default, so the captured text stays within the
        // step's own line.
        const QRegularExpressionMatch match = QRegularExpression(step).match(c.package.uploadInstructions);
        if (c.stepNames) {
            EXPECT_EQ(match.captured(1), c.stepNames) << c.label;
        } else {
            EXPECT_FALSE(match.hasMatch()) << c.label;
        }
        const QString mat = matStart + c.matHelp;
        // The same sentence must stand in the warning list, the read-me and the report. The report
        // has it in each case because these sizes alone exceed the mat.
        EXPECT_TRUE(c.package.warnings.contains(mat)) << c.label;
        EXPECT_TRUE(c.package.uploadInstructions.contains("\n- " + mat + "\n")) << c.label;
        EXPECT_TRUE(file(c.package, "04-Validation/cricut-readiness.txt")->contents.contains("\n- " + mat + "\n"))
            << c.label;
        // The label decides which cases are designs, so a new build case needs a label that starts
        // with "build".
        if (!QString::fromLatin1(c.label).startsWith("build")) {
            EXPECT_FALSE(c.package.uploadInstructions.contains("tiled panel")) << c.label;
        }
    }
}

TEST(CricutHandoffBuildPackage, IsWrittenFileForFileByTheHandoffWriter)
{
    // Both ids turn into the same file name. Without a number on the second, one panel would take
    // the other's place in the folder.
    const CricutHandoffPackage package = CricutHandoffPackageService::package(build({
        panel("Panel A", "Cut Layer - Project", "0", "0", "11.5", "11.5"),
        panel("Panel/A", "Cut Layer - Project", "11.5", "0", "11.5", "11.5"),
    }));
    QTemporaryDir parent;
    TestPlatform platform;
    // The export takes its target from the folder dialog, so the answer has to be set before the
    // call.
    platform.fileDialogs().setNextFolder(parent.path());
    const CricutHandoffResult result = AppCricutHandoffService::exportPackage(platform, nullptr, package);
    EXPECT_EQ(QFileInfo(result.folderURL).fileName(), "Welcome-Wall-Cricut-Handoff");
    QStringList written;
    QDirIterator it(result.folderURL, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written.append(QDir(result.folderURL).relativeFilePath(it.next()));
    // A directory iterator promises no order, so both lists are sorted and the comparison is about
    // which files exist.
    written.sort();
    QStringList listed = paths(package);
    listed.sort();
    EXPECT_EQ(written, listed) << "both panels are in the folder, as the read-me lists them";
}

TEST(CricutHandoffDesignPackage, ATitleOrLayerNameOfThreeHundredCharactersStillWrites)
{
    // Cut to names the file system takes: 100 letters, or fewer when each takes three
    // bytes, before the suffixes.
    using K = DesignElementKind;
    // The first letter takes one byte in UTF-8 and the second three. A hundred of the second would
    // be 300 bytes, over the 255 that common file systems allow for a name, so a limit by
    // characters alone is not enough.
    for (const QString& letter : {QStringLiteral("a"), QString::fromUcs4(U"\u5B57")}) {
        const QString longName = letter.repeated(300);
        const CricutHandoffPackage package =
            designPackage(longName, {element(1, K::rectangle, longName, "10", "10", "50", "50")});
        // Each round has its own folder, which is removed at the end of the round, so neither
        // letter can find files of the other.
        QTemporaryDir parent;
        TestPlatform platform;
        platform.fileDialogs().setNextFolder(parent.path());
        const CricutHandoffResult result = AppCricutHandoffService::exportPackage(platform, nullptr, package);
        EXPECT_TRUE(QFileInfo(result.folderURL).isDir());
        // The cut has to be made before the suffix is added, or the suffix would be lost with the
        // rest of the long name.
        EXPECT_TRUE(QFileInfo(result.folderURL).fileName().endsWith("-Cricut-Handoff"));
        // The listed paths must be the shortened ones, since each is looked up on disk exactly as
        // the package gives it.
        for (const QString& path : paths(package))
            EXPECT_TRUE(QFileInfo::exists(QDir(result.folderURL).filePath(path))) << path.left(30).toStdString();
        EXPECT_TRUE(package.uploadInstructions.contains("Project: " + longName + "\n")) << "the title as given";
    }
}

TEST(PastePromptBuildResult, PrintablePacketJoinsTheBuildTexts)
{
    // The height 12.50 is printed as 12.5. The layer plan ends with a line feed of its own, so two
    // empty lines follow it where the other texts have one.
    PastePromptBuildResult result = build({}, "12", "12.50");
    // The packet is put together when it is asked for, so it shows this title and not the one set
    // by build.
    result.title = "Welcome Sign";
    EXPECT_EQ(result.printablePacket(),
              "Welcome Sign\nFinished size: 12 inches wide x 12.5 inches tall\n\nProject Plan\nCut one layer.\n\n"
              "Layer Plan\n- Cut Layer - Project\n\n\nTiled Panels\n\nAssembly Guide\n\nSVG note:\nUse the SVG Export "
              "tab when you need the cut file for Cricut Design Space. This packet is formatted for shop printing, "
              "assembly, and installation notes.");
}
