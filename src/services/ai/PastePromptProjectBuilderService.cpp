/*
 * Reads a size and a title out of pasted text and turns them into plan texts, an SVG, a panel grid
 * and one design element. build trims the text and hands it to genericResult, which reads the size
 * first and throws before making anything when a side is too large or a number cannot be read. The
 * accepted width and height set the layer, the SVG and the title element. panelsFor then cuts the
 * layer into tiles and tiledPanelGuide writes those tiles out, so the layer must exist before the
 * panels and the panels before the guide. No call leaves state behind apart from the compiled size
 * pattern.
 */
#include "services/ai/PastePromptProjectBuilderService.h"

#include "core/CharacterCount.h"
#include "models/AIProjectInput.h"
#include "services/design/SVGDocumentBuilder.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The limit stands here as a literal 1200, so this text has to change together with
// maximumSideInches. errorDescription reads it as Latin-1, so characters outside that set would
// come out wrong.
const char* const sizeTooLargeMessage =
    "The size in the pasted prompt is too large: a local build allows at most 1200 inches on each side. "
    "Nothing was built.";

// Width, optional unit and "wide", an x or a multiplication sign, height; whatever
// unit or "tall" follows the height changes neither the match nor the two numbers,
// so it is left out. Written so that a long run of digits or spaces is read once:
// a first match never starts right after a digit (it would then start one digit
// earlier), digits and white space are never given back (nothing after them could
// take a digit or a space), and each run of white space is read by one item.
const QRegularExpression& sizePattern()
{
    // Built on the first call and reused afterwards, so the returned reference stays valid for
    // later callers.
    static const QRegularExpression expression = [] {
        // In "12.5 in wide x 8 in tall" the groups capture 12.5 and 8: "in" and "wide" are stepped
        // over and the match ends after the 8. Unicode properties let the white space items take a
        // no-break space, while the digits stay ASCII because the class lists them.
        QRegularExpression pattern(
            QStringLiteral(R"((?<![0-9])([0-9]++(?:\.[0-9]++)?)(?>\s*)(?:(?:inches|inch|in)(?>\s*))?)"
                           R"((?:(?:wide|w)(?>\s*))?[x\x{00D7}](?>\s*)([0-9]++(?:\.[0-9]++)?))"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        pattern.optimize();
        return pattern;
    }();
    return expression;
}

// What the size pattern found: nothing, or a figure whose numbers may not all read.
struct SizeReading {
    // True with an empty size means a figure was found but one of its numbers did not convert.
    // genericResult refuses that case, whereas no figure at all falls back to the default size, so
    // the two must stay distinguishable.
    bool written = false;
    std::optional<PastePromptBuildSize> size;
};

SizeReading readSize(const QString& text)
{
    const std::optional<QRegularExpressionMatch> match =
        PastePromptProjectBuilderService::firstMatch(sizePattern(), text);
    if (!match)
        return {};
    const std::optional<Decimal> width = Decimal::fromCanonicalText(match->captured(1));
    const std::optional<Decimal> height = Decimal::fromCanonicalText(match->captured(2));
    if (!width || !height)
        return {true, std::nullopt};
    return {true, PastePromptBuildSize{*width, *height}};
}

QString twoDigits(int number)
{
    // Pads but does not cut: 3 gives "03" and 105 gives "105". A 1200 inch side reaches 105
    // panels, so ids can carry three digits there and then no longer sort as text in grid order.
    return QString::number(number).rightJustified(2, QLatin1Char('0'));
}

int panelCount(const Decimal& size, const Decimal& maximum)
{
    // Rounds up so that a remainder gets its own panel: 24 / 11.5 is about 2.09 and gives 3, while
    // 23 / 11.5 gives exactly 2. The lower bound of 1 keeps a zero side from producing an empty
    // grid. The quotient must fit an int before the cast, which the side limit in genericResult
    // ensures for builds.
    return std::max(1, int(std::ceil(size.doubleValue() / maximum.doubleValue())));
}

// The title must arrive already escaped, since it is placed in the title and text elements as it
// is.
QString svgText(const QString& escapedTitle, const Decimal& width, const Decimal& height)
{
    // The mark is 0.35 wide, so starting 0.6 from the right edge leaves the same 0.25 margin as on
    // the left: at width 12 it spans 11.4 to 11.75. For widths below 0.6 the position would be
    // negative, so it is held at zero further down.
    const Decimal rightMarkX = width - Decimal::fromScaled(6, 1);
    const QString w = width.svgNumber();
    const QString h = height.svgNumber();
    // The width and height fill both the inch attributes and the viewBox, which makes one user
    // unit one inch; the mark positions and the font size of 1 depend on that. The cut group's
    // data-name repeats the layer name set in genericResult, so rename both together.
    const QStringList lines{
        QString::fromLatin1(SVGDocumentBuilder::xmlDeclaration),
        QStringLiteral(R"(<svg xmlns="%1" width="%2in" height="%3in" viewBox="0 0 %2 %3" data-grid-size="1in" )"
                       R"(data-source="Thistlemarch Pro local paste build">)")
            .arg(QString::fromLatin1(SVGDocumentBuilder::svgNamespace), w, h),
        QStringLiteral("  <title>") + escapedTitle + QStringLiteral("</title>"),
        QStringLiteral(R"(  <g id="registration_marks" data-name="Registration Marks">)"),
        QStringLiteral(
            R"(    <rect id="registration_top_left" x="0.25" y="0.25" width="0.35" height="0.35" fill="#111111" />)"),
        QStringLiteral(R"(    <rect id="registration_top_right" x=")")
            + (rightMarkX > Decimal() ? rightMarkX : Decimal()).svgNumber()
            + QStringLiteral(R"(" y="0.25" width="0.35" height="0.35" fill="#111111" />)"),
        QStringLiteral("  </g>"),
        QStringLiteral(
            R"(  <g id="default_cut_layer" data-name="Cut Layer - Project" data-material="confirm material">)"),
        QStringLiteral(R"(    <text x=")") + (width / Decimal(2)).toString() + QStringLiteral(R"(" y=")")
            + (height / Decimal(2)).toString()
            + QStringLiteral(R"(" font-family="Helvetica Neue, Arial, sans-serif" font-size="1" )"
                             R"(text-anchor="middle" fill="#111111">)")
            + escapedTitle + QStringLiteral("</text>"),
        QStringLiteral("  </g>"),
        QStringLiteral("</svg>"),
    };
    return lines.join(QLatin1Char('\n'));
}

// Plain text: title and prompt go in unescaped, and the whole prompt is kept at the end as the
// source.
QString projectPlanText(const QString& title, const Decimal& width, const Decimal& height, const QString& prompt)
{
    const QStringList lines{
        QStringLiteral("Project Plan"),
        QStringLiteral("Title: ") + title,
        QStringLiteral("Finished size: ") + width.svgNumber() + QStringLiteral(" inches wide x ") + height.svgNumber()
            + QStringLiteral(" inches tall"),
        QString(),
        QStringLiteral("Local build summary:"),
        QStringLiteral("- Pasted prompt was captured as the project source."),
        QStringLiteral("- One default cut layer was created."),
        QStringLiteral("- Add explicit layer names, colors, dimensions, materials, and assembly notes for richer "
                       "local output."),
        QStringLiteral("- No production AI request was sent."),
        QString(),
        QStringLiteral("Source Prompt"),
        prompt,
    };
    return lines.join(QLatin1Char('\n'));
}

QString assemblyGuideText()
{
    return QStringLiteral("Assembly Guide\n"
                          "1. Confirm the generated size and material.\n"
                          "2. Cut panels in the order listed in the Tiled Panels tab.\n"
                          "3. Use registration marks to align multi-panel sections.\n"
                          "4. Test cut a small area before cutting the full project.");
}

DesignElementDTO titleElement(const QString& title, const Decimal& width, const Decimal& height)
{
    // The factors are shares of the finished size in points: 12% left, 76% wide and 12% right
    // centre the box across, and 42% above with 16% height centres it down. At 12 x 12 inches the
    // height is 864 * 0.16 = 138.24 points. Below 1.5625 inches of height the minimum of 18 takes
    // over, and the box then extends further down because its top stays at 42%.
    const Decimal pointsPerInch(72);
    const Decimal minimumHeight(18);
    const Decimal elementHeight = height * pointsPerInch * Decimal::fromScaled(16, 2);
    return DesignElementDTO{QUuid::createUuid(),
                            DesignElementKind::text,
                            title,
                            width * pointsPerInch * Decimal::fromScaled(12, 2),
                            height * pointsPerInch * Decimal::fromScaled(42, 2),
                            width * pointsPerInch * Decimal::fromScaled(76, 2),
                            std::max(elementHeight, minimumHeight),
                            Decimal(),
                            false,
                            false,
                            title,
                            QStringLiteral("Helvetica Neue"),
                            QStringLiteral("#111111")};
}

} // namespace

QString PastePromptBuildError::errorDescription() const
{
    return QString::fromLatin1(sizeTooLargeMessage);
}

const char* PastePromptBuildError::what() const noexcept
{
    // Points at a string constant, so the pointer outlives the exception object.
    return sizeTooLargeMessage;
}

std::optional<QRegularExpressionMatch> PastePromptProjectBuilderService::firstMatch(const QRegularExpression& pattern,
                                                                                    const QString& text)
{
    // An invalid pattern counts as no match, so callers have a single empty case to handle.
    if (!pattern.isValid())
        return std::nullopt;
    QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match;
}

std::optional<PastePromptBuildSize> PastePromptProjectBuilderService::parsedSize(const QString& text)
{
    // Merges "no figure" and "unreadable number" into one empty result; a caller that must tell
    // them apart needs readSize.
    return readSize(text).size;
}

QString PastePromptProjectBuilderService::parsedTitle(const QString& text)
{
    constexpr int maximumCharacters = 64;
    // Lines are taken one at a time and the loop returns at the first usable one, so a long prompt
    // is not split in full. Trimming also removes the carriage return that Windows line ends leave
    // behind.
    for (const QStringView piece : QStringView(text).tokenize(u'\n', Qt::SkipEmptyParts)) {
        const QStringView line = piece.trimmed();
        if (line.isEmpty())
            continue;
        // A long first line keeps its whole words: a title never ends in half a word.
        return leadingWholeWords(line.toString(), maximumCharacters);
    }
    return QStringLiteral("Pasted Cricut Project");
}

QString PastePromptProjectBuilderService::xmlEscape(const QString& text)
{
    return SVGDocumentBuilder::xmlEscape(text);
}

QString PastePromptProjectBuilderService::layerPlan(const QList<PastePromptBuildLayer>& layers)
{
    QStringList lines{QStringLiteral("Cricut Layers"), QString()};
    for (const PastePromptBuildLayer& layer : layers) {
        // The closing empty string separates the layers and, after the last one, makes the joined
        // text end with a line feed.
        lines << layer.name << QStringLiteral("Color: ") + layer.colorName
              << QStringLiteral("Material: ") + layer.material
              << QStringLiteral("Size: ") + layer.widthInches.svgNumber() + QStringLiteral(" in x ")
                + layer.heightInches.svgNumber() + QStringLiteral(" in")
              << QStringLiteral("Position: x ") + layer.originXInches.svgNumber() + QStringLiteral(" in, y ")
                + layer.originYInches.svgNumber() + QStringLiteral(" in")
              << QStringLiteral("Optional: ") + (layer.isOptional ? QStringLiteral("Yes") : QStringLiteral("No"))
              << QStringLiteral("Notes: ") + layer.notes << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

QList<PastePromptBuildPanel>
PastePromptProjectBuilderService::panelsFor(const QList<PastePromptBuildLayer>& layers) const
{
    QList<PastePromptBuildPanel> panels;
    for (const PastePromptBuildLayer& layer : layers) {
        // For a 24 x 36 layer this gives 3 columns and 4 rows, so 12 panels. Full columns start at
        // 0 and 11.5, and the last starts at 23 and is 1 inch wide; the last row starts at 34.5
        // and is 1.5 inches high.
        const int columns = panelCount(layer.widthInches, maxPanelWidth);
        const int rows = panelCount(layer.heightInches, maxPanelHeight);
        // One operand is widened first so that the product is not computed in int.
        panels.reserve(panels.size() + qsizetype(columns) * rows);
        for (int row = 1; row <= rows; ++row) {
            // Offsets are multiplied out in Decimal from the index instead of being summed as
            // doubles, so neighbouring panels share the same edge value.
            const Decimal y = Decimal(row - 1) * maxPanelHeight;
            const Decimal heightLeft = layer.heightInches - y;
            const Decimal height = heightLeft < maxPanelHeight ? heightLeft : maxPanelHeight;
            for (int column = 1; column <= columns; ++column) {
                const Decimal x = Decimal(column - 1) * maxPanelWidth;
                const Decimal widthLeft = layer.widthInches - x;
                panels.append(PastePromptBuildPanel{
                    layer.id + QStringLiteral("-C") + twoDigits(column) + QStringLiteral("-R") + twoDigits(row),
                    layer.name, column, row, layer.originXInches + x, layer.originYInches + y,
                    widthLeft < maxPanelWidth ? widthLeft : maxPanelWidth, height});
            }
        }
    }
    return panels;
}

QString PastePromptProjectBuilderService::tiledPanelGuide(const QList<PastePromptBuildPanel>& panels) const
{
    QString text = QStringLiteral("Tiled Panels\nSafe panel size: ") + maxPanelWidth.svgNumber()
        + QStringLiteral(" in x ") + maxPanelHeight.svgNumber()
        + QStringLiteral(" in for Cricut Maker 4 mat planning.\n"
                         "Keep registration marks/alignment squares with each section until the wall layout is "
                         "assembled.\n");
    // Room for about 110 characters per panel, to avoid repeated growth on large grids; longer
    // lines merely make the buffer grow again.
    text.reserve(text.size() + panels.size() * 110);
    for (qsizetype i = 0; i < panels.size(); ++i) {
        const PastePromptBuildPanel& panel = panels.at(i);
        // The line feed comes before each entry: after the heading's own line feed the first one
        // yields the empty line, and the text ends without one.
        text += QLatin1Char('\n');
        text += panel.id;
        text += QLatin1String(": ");
        text += panel.layerName;
        text += QLatin1String(", column ");
        text += QString::number(panel.column);
        text += QLatin1String(", row ");
        text += QString::number(panel.row);
        text += QLatin1String(", origin ");
        text += panel.originXInches.svgNumber();
        text += QLatin1String(" in x ");
        text += panel.originYInches.svgNumber();
        text += QLatin1String(" in, size ");
        text += panel.widthInches.svgNumber();
        text += QLatin1String(" in x ");
        text += panel.heightInches.svgNumber();
        text += QLatin1String(" in");
    }
    return text;
}

PastePromptBuildResult PastePromptProjectBuilderService::build(const QString& pastedText) const
{
    const QString trimmed = BuilderText::trimmed(pastedText);
    // The placeholder goes through the same path as real text: it holds no size, so it becomes the
    // title of a 12 x 12 build.
    return genericResult(trimmed.isEmpty() ? QStringLiteral("Untitled Cricut project") : trimmed);
}

PastePromptBuildResult PastePromptProjectBuilderService::genericResult(const QString& prompt) const
{
    const SizeReading reading = readSize(prompt);
    // Checked before any panel is made, because the grid grows with both sides. Exactly 1200
    // passes; "1200.5 x 10" throws.
    if (reading.written
        && (!reading.size || reading.size->widthInches > maximumSideInches
            || reading.size->heightInches > maximumSideInches))
        throw PastePromptBuildError();
    const Decimal width = reading.size ? reading.size->widthInches : Decimal(12);
    const Decimal height = reading.size ? reading.size->heightInches : Decimal(12);
    const QString title = parsedTitle(prompt);

    // The single layer starts at the origin and covers the full finished size, so its panels
    // together cover the whole project.
    const QList<PastePromptBuildLayer> layers{PastePromptBuildLayer{
        QStringLiteral("default-cut-layer"), QStringLiteral("Cut Layer - Project"), QStringLiteral("Black"),
        QStringLiteral("Confirm vinyl, stencil vinyl, cardstock, acrylic, or other craft material"), Decimal(),
        Decimal(), width, height,
        QStringLiteral("Local build created from pasted prompt. Add more explicit layer/color details for a richer "
                       "cut plan."),
        false}};

    PastePromptBuildResult result;
    result.title = title;
    result.finishedWidthInches = width;
    result.finishedHeightInches = height;
    result.projectPlan = projectPlanText(title, width, height, prompt);
    result.layerPlan = layerPlan(layers);
    // The SVG gets the escaped title, while the plan, the result and the design element keep the
    // raw one.
    result.svgString = svgText(xmlEscape(title), width, height);
    result.panels = panelsFor(layers);
    result.tiledPanelGuide = tiledPanelGuide(result.panels);
    result.assemblyGuide = assemblyGuideText();
    result.layers = layers;
    result.designElements = {titleElement(title, width, height)};
    return result;
}
