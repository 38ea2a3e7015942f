/*
 * Builds the contents of a hand-off folder in memory from a master SVG: the master itself, a
 * readiness report, a file for each layer found, panel files for a build, and a read-me. Both
 * package functions work out MasterFacts and a MasterIndex from the master text and call
 * designPackage, which cuts each layer's group out of the master and wraps it as a document of its
 * own. The build variant makes its panel files beforehand and replaces the read-me afterwards, so
 * that it names them too. Nothing is written to disk here.
 */
#include "services/handoff/CricutHandoffPackageService.h"

#include "core/ProductIdentity.h"
#include "services/ai/PastePromptBuild.h"
#include "services/design/LowercasedMarkup.h"
#include "services/design/SVGDocumentBuilder.h"
#include "services/design/SVGValidator.h"
#include "services/shell/ExportFilenames.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QLatin1StringView readMePath("00-READ-ME-FIRST.txt");
const QLatin1StringView readinessPath("04-Validation/cricut-readiness.txt");
const QLatin1StringView packetPath("00-Project-Packet.txt");
// Also the mark by which package(build) recognises layer files among the finished ones, so their
// paths have to keep starting with it.
const QLatin1StringView layerFolder("02-Layers/");
// rootStartTag writes this into an attribute without escaping, so it must stay free of quotation
// marks, "&" and "<".
const QLatin1StringView handoffDataSource("Thistlemarch Pro Cricut handoff");
const QLatin1StringView layerMetadata("Single-layer Cricut handoff file exported by Thistlemarch Pro.");
const QLatin1StringView trademarkLine(
    "Cricut is a trademark of Cricut, Inc. Thistlemarch Pro is not affiliated with, sponsored by, authorized by, "
    "or endorsed by Cricut, Inc.");
const QLatin1StringView matWarningStart("Finished design is larger than a single cutting mat.");
const QLatin1StringView textWarning(
    "SVG contains editable text. If Design Space changes fonts or sizing, convert text to shapes/paths before "
    "final cutting.");
const QLatin1StringView imageWarning(
    "SVG contains image content. For cutting, use vector paths instead of raster artwork.");

QString copyrightNotice()
{
    return QString::fromUtf8(ProductIdentity::copyrightNotice);
}

bool isLineBreak(QChar c)
{
    // Each of these characters ends a line by itself, so a carriage return and line feed pair
    // leaves an empty line in between: "a\r\nb" becomes "a", "" and "b".
    switch (c.unicode()) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// The master's own view box, so a layer file keeps the master's coordinates.
std::optional<QString> rootViewBox(const QString& svg)
{
    // The search for the attribute cannot pass a ">", so it stays inside the start tag. A missing
    // view box gives nullopt and lets the caller fall back on the design's size; an empty one
    // counts as found. The value keeps its escaped form, which rootStartTag writes back unchanged.
    static const QRegularExpression pattern(QStringLiteral(R"re(<svg\b[^>]*?\sviewBox="([^"]*)")re"));
    const QRegularExpressionMatch match = pattern.match(svg);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// "a", "a and b", "a, b, and c".
QString spokenList(const QStringList& items)
{
    if (items.size() <= 2)
        return items.join(QStringLiteral(" and "));
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") + items.last();
}

} // namespace

// What the folder holds that helps with a design larger than a mat; the read-me and
// the warnings name only these.
struct CricutHandoffPackageService::AssemblyAids {
    // Filled by position in designPackage and package(build). The three are all bool, so a changed
    // field order would swap their meaning without a compile error.
    bool layerFiles = false;
    bool panelFiles = false;
    bool registrationGroup = false;
};

// What the package says about a master, worked out once per package.
struct CricutHandoffPackageService::MasterFacts {
    SVGValidationReport report;
    int vectorObjects = 0;
    bool hasText = false;
    bool hasImage = false;

    MasterFacts(const QString& svg, const DesignSize& size)
        : report(SVGValidator::validate(svg, size))
        , vectorObjects(vectorObjectCount(svg))
    {
        // The folded copy of the master lives only until the constructor ends; what stays is the
        // two answers.
        const LowercasedMarkup lower(svg);
        hasText = lower.contains("<text");
        hasImage = lower.contains("<image");
    }
};

// The master split into lines once, with where each group starts (by data-name and by
// id) and where the first closing tag on a line of its own follows each line, so that
// finding a layer's group costs no scan of the whole master.
class CricutHandoffPackageService::MasterIndex {
public:
    // Works in three passes: cut the master into lines, note for each line where the next closing
    // tag stands, then record the group starts. The later passes read m_lines, so the cutting
    // comes first.
    explicit MasterIndex(const QString& svg)
        : m_svg(svg)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < m_svg.size(); ++i) {
            if (isLineBreak(m_svg.at(i))) {
                m_lines.push_back(QStringView(m_svg).mid(start, i - start));
                start = i + 1;
            }
        }
        // What follows the last break is a line too, even when empty, so m_lines holds at least
        // one entry.
        m_lines.push_back(QStringView(m_svg).mid(start));

        m_closingAt.assign(m_lines.size(), -1);
        qsizetype next = -1;
        for (qsizetype i = qsizetype(m_lines.size()) - 1; i >= 0; --i) {
            if (m_lines[std::size_t(i)].trimmed() == u"</g>")
                next = i;
            m_closingAt[std::size_t(i)] = next;
        }
        for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
            indexValues(i, u"data-name=\"", m_byName);
            // Matches where the id directly follows "<g ", the form SVGDocumentBuilder writes.
            indexValues(i, u"<g id=\"", m_byGroupId);
        }
    }

    // The group whose start line holds data-name="<escaped name>".
    std::optional<QString> groupNamed(const QString& name) const
    {
        // The index keeps values as they stand in the markup, so the name is escaped before the
        // lookup: "A & B" is sought as "A &amp; B". An unknown name gives -1, which groupFrom
        // turns into nullopt.
        return groupFrom(m_byName.value(SVGDocumentBuilder::xmlEscape(name), -1));
    }

    // The group whose start tag is <g id="<escaped id>".
    std::optional<QString> groupWithId(const QString& id) const
    {
        return groupFrom(m_byGroupId.value(SVGDocumentBuilder::xmlEscape(id), -1));
    }

private:
    // Every value in the line that follows `prefix` up to the next double quotation
    // mark: the line holds the marker prefix + value + quote exactly for these values.
    void indexValues(qsizetype line, QStringView prefix, QHash<QString, qsizetype>& index)
    {
        const QStringView text = m_lines[std::size_t(line)];
        for (qsizetype at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, at + 1)) {
            const qsizetype valueStart = at + prefix.size();
            const qsizetype quote = text.indexOf(u'"', valueStart);
            // Nothing is missed by stopping: a further prefix on this line would itself hold a
            // quotation mark.
            if (quote < 0)
                break;
            const QString value = text.mid(valueStart, quote - valueStart).toString();
            // The first line with a value wins, so of two groups with the same name the upper one
            // is found.
            if (!index.contains(value))
                index.insert(value, line);
        }
    }

    // From the start line up to and including the first "</g>" line (or to the end),
    // each line unchanged, joined by line feeds.
    std::optional<QString> groupFrom(qsizetype first) const
    {
        if (first < 0)
            return std::nullopt;
        const qsizetype closing = m_closingAt[std::size_t(first)];
        const qsizetype last = closing >= 0 ? closing : qsizetype(m_lines.size()) - 1;
        QString group;
        for (qsizetype i = first; i <= last; ++i) {
            if (i > first)
                group += u'\n';
            group += m_lines[std::size_t(i)];
        }
        return group;
    }

    // Holds the characters that m_lines points into. Changing it after the constructor could leave
    // those views pointing at freed memory.
    QString m_svg;
    std::vector<QStringView> m_lines;
    // For each line, the position of the first "</g>" line at or after it; -1 when none follows.
    std::vector<qsizetype> m_closingAt;
    // From a data-name, as escaped in the markup, to the first line holding it; m_byGroupId does
    // the same for group ids.
    QHash<QString, qsizetype> m_byName;
    QHash<QString, qsizetype> m_byGroupId;
};

// Keeps runs of letters, marks and numbers and joins them with hyphens; whatever lies between,
// including "/" and ".", is dropped. "Kid's Room #2" gives "Kid-s-Room-2", and text without such
// characters gives an empty string.
QString CricutHandoffPackageService::filenameWords(const QString& text)
{
    QStringList pieces;
    QString piece;
    // Goes by code point, not UTF-16 unit, so that a letter stored as a surrogate pair is classed
    // as a whole.
    for (const char32_t codePoint : text.toUcs4()) {
        switch (QChar::category(codePoint)) {
        case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier: case QChar::Letter_Other:
        case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit: case QChar::Number_Letter: case QChar::Number_Other:
            piece += QString::fromUcs4(&codePoint, 1);
            break;
        default:
            // exchange hands over the finished run and empties `piece`. The check keeps several
            // separators in a row from making empty pieces, which would show as double hyphens.
            if (!piece.isEmpty())
                pieces.append(std::exchange(piece, QString()));
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces.join(u'-');
}

// The folder, master, layer and panel names all pass through here, so a change renames them
// together.
QString CricutHandoffPackageService::safeFilename(const QString& text)
{
    return fittedFilenameBase(filenameWords(text), QStringLiteral("Cricut-Project"));
}

int CricutHandoffPackageService::vectorObjectCount(const QString& text)
{
    // The boundary after the name keeps "<linearGradient" from counting as a line. Closing tags do
    // not match, so a pair of tags counts once. Text elements count as objects too.
    static const QRegularExpression pattern(
        QStringLiteral(R"(<(?:path|rect|circle|ellipse|line|polyline|polygon|text)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return SVGValidator::countMatches(pattern, text);
}

// The place in this list becomes the number of the layer's file, so a hidden layer uses up no
// number.
QList<CricutHandoffLayer> CricutHandoffPackageService::visibleLayers(const SVGCanvas& canvas)
{
    QList<CricutHandoffLayer> layers;
    for (const SVGLayer& layer : canvas.layers) {
        if (!layer.isHidden)
            layers.append({layer.id, layer.name});
    }
    return layers;
}

// `index` is counted from 1 by designPackage and padded to two digits: 3 gives "03-", 100 gives
// "100-". The number also keeps two layers of the same name from sharing a path.
QString CricutHandoffPackageService::numberedFilename(qsizetype index, const QString& name)
{
    return layerFolder + QStringLiteral("%1-%2.svg").arg(index, 2, 10, QChar(u'0')).arg(safeFilename(name));
}

// Makes a complete document around groups cut from a master. The groups are markup already and go
// in unescaped, whereas title and metadata are plain text and are escaped here, so callers must
// not escape them first.
QString CricutHandoffPackageService::wrappedSVG(const QString& title, const Decimal& width, const Decimal& height,
                                                const QString& viewBox, const QString& metadata,
                                                const QStringList& groups)
{
    QStringList lines{
        QString::fromLatin1(SVGDocumentBuilder::xmlDeclaration),
        SVGDocumentBuilder::rootStartTag(width, height, viewBox, handoffDataSource),
        QStringLiteral("  <title>") + SVGDocumentBuilder::xmlEscape(title) + QStringLiteral("</title>"),
        QStringLiteral("  <metadata>") + SVGDocumentBuilder::xmlEscape(metadata) + u' '
            + SVGDocumentBuilder::xmlEscape(copyrightNotice()) + QStringLiteral("</metadata>"),
    };
    lines += groups;
    lines.append(QStringLiteral("</svg>"));
    return lines.join(u'\n');
}

QString CricutHandoffPackageService::matWarning(const AssemblyAids& aids)
{
    // With layer and panel files but no registration group the text ends "Use layer files and
    // tiled panel files for assembly."; with no aid at all just the first sentence remains.
    QStringList named;
    if (aids.layerFiles)
        named.append(QStringLiteral("layer files"));
    if (aids.panelFiles)
        named.append(QStringLiteral("tiled panel files"));
    if (aids.registrationGroup)
        named.append(QStringLiteral("printed registration guidance"));
    if (named.isEmpty())
        return matWarningStart;
    return matWarningStart + QStringLiteral(" Use ") + spokenList(named) + QStringLiteral(" for assembly.");
}

QStringList CricutHandoffPackageService::warnings(const MasterFacts& facts, const DesignSize& size,
                                                  qsizetype panelCount, const AssemblyAids& aids)
{
    QStringList result = facts.report.unsupportedContent;
    if (facts.vectorObjects > vectorObjectLimit) {
        result.append(QStringLiteral("SVG has %1 vector objects. Cricut recommends keeping uploads under 5000 "
                                     "paths/objects.")
                          .arg(facts.vectorObjects));
    }
    if (facts.hasText)
        result.append(textWarning);
    const Decimal matSide = Decimal::fromScaled(115, 1);
    // One side over the limit is enough; a side exactly at it raises nothing. Sizes are compared
    // in inches whatever unit the design uses. Two or more panels bring the warning even when both
    // sides are within the limit.
    if (size.widthInches() > matSide || size.heightInches() > matSide || panelCount >= 2)
        result.append(matWarning(aids));
    if (facts.hasImage)
        result.append(imageWarning);
    std::sort(result.begin(), result.end()); // by UTF-16 code unit: capitals first
    // unique removes equal neighbours only, so the list has to be sorted first.
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

QString CricutHandoffPackageService::validationText(const MasterFacts& facts, const DesignSize& size,
                                                    const QStringList& warnings)
{
    const SVGValidationReport& r = facts.report;
    // Empty strings become blank lines when the list is joined. The layer count is the validator's
    // count of group elements, at least 1, and can differ from the number of layer files.
    QStringList lines{
        QStringLiteral("Cricut Readiness"),
        QString(),
        QStringLiteral("Finished size: %1 in x %2 in").arg(size.widthInches().svgNumber(), size.heightInches().svgNumber()),
        QStringLiteral("Layers: %1").arg(r.layerCount),
        QStringLiteral("Cut colors: %1").arg(r.cutColorCount),
        QStringLiteral("Open paths: %1").arg(r.openPathCount),
        QStringLiteral("Duplicate paths: %1").arg(r.duplicatePathCount),
        QStringLiteral("Very small elements: %1").arg(r.verySmallElementCount),
        QStringLiteral("Outside-canvas elements: %1").arg(r.elementsOutsideCanvasCount),
        QStringLiteral("Vector object count: %1").arg(facts.vectorObjects),
        QStringLiteral("Weeding difficulty: ") + rawValue(r.weedingDifficulty),
        QString(),
        QStringLiteral("Warnings:"),
    };
    if (warnings.isEmpty())
        lines.append(QStringLiteral("- No blocking warnings found."));
    for (const QString& warning : warnings)
        lines.append(QStringLiteral("- ") + warning);
    lines << QString() << copyrightNotice() << trademarkLine;
    return lines.join(u'\n');
}

// `files` comes without the read-me, whose text is still being made here; the callers put it in
// front afterwards.
QString CricutHandoffPackageService::uploadInstructions(const QString& title, const QString& primarySVGPath,
                                                        const QList<CricutHandoffFile>& files,
                                                        const QStringList& warnings, const AssemblyAids& aids)
{
    QStringList lines{
        QStringLiteral("Cricut Handoff"),
        QStringLiteral("Project: ") + title,
        QString(),
        QStringLiteral("Supported handoff workflow:"),
        QStringLiteral("1. Cricut Design Space should open automatically if it is installed on this computer."),
        QStringLiteral("2. In Design Space, choose New Project."),
        QStringLiteral("3. Choose Upload, then Upload Image."),
        QStringLiteral("4. Choose Browse and select:"),
        QStringLiteral("   ") + primarySVGPath,
        QStringLiteral("5. Save the upload, add it to Canvas, then review layer colors before Make It."),
    };
    // Step 6 appears only when the folder holds files for it; the registration group is not a file
    // of its own and is left out. With two entries at most, a plain " and " is enough.
    QStringList aidFiles;
    if (aids.layerFiles)
        aidFiles.append(QStringLiteral("layer files"));
    if (aids.panelFiles)
        aidFiles.append(QStringLiteral("tiled panel files"));
    if (!aidFiles.isEmpty()) {
        lines.append(QStringLiteral("6. For large wall displays, use the ") + aidFiles.join(QStringLiteral(" and "))
                     + QStringLiteral(" when the full design is larger than your mat."));
    }
    lines << QString() << QStringLiteral("Files in this package:");
    for (const CricutHandoffFile& file : files)
        lines.append(QStringLiteral("- ") + file.relativePath);
    lines << QString() << QStringLiteral("Cricut readiness notes:");
    if (warnings.isEmpty())
        lines.append(QStringLiteral("- No blocking SVG warnings found by Thistlemarch Pro."));
    for (const QString& warning : warnings)
        lines.append(QStringLiteral("- ") + warning);
    lines << QString() << QStringLiteral("Boundary:")
          << QStringLiteral("Thistlemarch Pro exports Cricut-ready SVG handoff files and opens Design Space. It does "
                            "not log in to Cricut, upload to your account, control the machine, or send cut jobs "
                            "directly.")
          << QString() << QStringLiteral("Legal:") << copyrightNotice()
          << QString::fromUtf8(ProductIdentity::ownershipStatement) << trademarkLine;
    return lines.join(u'\n');
}

// Shared by both package functions. The layer files come first, because the aids depend on them,
// the warnings on the aids, and the read-me on the warnings and the file list. `panelFiles` only
// says whether the caller has panel files; the caller adds the files themselves.
CricutHandoffPackage CricutHandoffPackageService::designPackage(const QString& title, const QString& svgString,
                                                                const DesignSize& size,
                                                                const QList<CricutHandoffLayer>& layers,
                                                                const QString& printableNotes, const MasterFacts& facts,
                                                                const MasterIndex& index, bool panelFiles)
{
    const QString safe = safeFilename(title);
    const QString primaryPath = QStringLiteral("01-Master-SVG/") + safe + QStringLiteral(".svg");

    QList<CricutHandoffFile> layerFiles;
    const QString viewBox = rootViewBox(svgString).value_or(size.viewBox().attributeValue());
    // When present, this group goes before the layer's own in each layer file, so it is drawn
    // underneath.
    const std::optional<QString> registration = index.groupNamed(QString::fromLatin1(registrationGroupName));
    for (qsizetype n = 0; n < layers.size(); ++n) {
        const CricutHandoffLayer& layer = layers.at(n);
        // A layer with an id is found by it; build layers carry none and are found by name.
        const std::optional<QString> group =
            layer.id.isEmpty() ? index.groupNamed(layer.name) : index.groupWithId(layer.id);
        if (!group)
            continue; // the number stays taken: the files keep a gap
        QStringList groups;
        if (registration)
            groups.append(*registration);
        groups.append(*group);
        // The number comes from the place in `layers`, not from the files made so far: with the
        // second of three missing, the files are numbered 01 and 03. Each file has the full
        // finished size, so the layers line up across files.
        layerFiles.append({numberedFilename(n + 1, layer.name),
                           wrappedSVG(title + QStringLiteral(" - ") + layer.name, size.widthInches(),
                                      size.heightInches(), viewBox, layerMetadata, groups)});
    }

    const AssemblyAids aids{!layerFiles.isEmpty(), panelFiles, registration.has_value()};
    // The panel count is 0 because panels come only with a build; package(build) works out its
    // warnings again with its own count.
    const QStringList warningList = warnings(facts, size, 0, aids);
    QList<CricutHandoffFile> files{{primaryPath, svgString},
                                   {readinessPath, validationText(facts, size, warningList)}};
    // Notes of nothing but white space make no file; others are written untrimmed.
    if (!printableNotes.trimmed().isEmpty())
        files.append({packetPath, printableNotes});
    files += layerFiles;

    // The instructions are made from `files` before the read-me goes in front, so the read-me does
    // not list itself. package(build) relies on it being first.
    CricutHandoffPackage package;
    package.title = title;
    package.folderName = safe + QStringLiteral("-Cricut-Handoff");
    package.primarySVGPath = primaryPath;
    package.uploadInstructions = uploadInstructions(title, primaryPath, files, warningList, aids);
    package.warnings = warningList;
    package.files = QList<CricutHandoffFile>{{readMePath, package.uploadInstructions}} + files;
    return package;
}

CricutHandoffPackage CricutHandoffPackageService::package(const QString& title, const QString& svgString,
                                                          const DesignSize& size,
                                                          const QList<CricutHandoffLayer>& layers,
                                                          const QString& printableNotes)
{
    // Both temporaries live until designPackage has returned, so the references it takes stay
    // valid throughout.
    return designPackage(title, svgString, size, layers, printableNotes, MasterFacts(svgString, size),
                         MasterIndex(svgString), false);
}

QList<CricutHandoffFile> CricutHandoffPackageService::panelSVGFiles(const PastePromptBuildResult& build,
                                                                    const MasterIndex& index)
{
    QList<CricutHandoffFile> files;
    QSet<QString> usedPaths;
    for (const PastePromptBuildPanel& panel : build.panels) {
        // The layer's group is copied whole and unmoved; the panel's origin goes into the view box
        // instead. A panel whose group is not found gets no file.
        const std::optional<QString> group = index.groupNamed(panel.layerName);
        if (!group)
            continue;
        const QString x = panel.originXInches.svgNumber();
        const QString y = panel.originYInches.svgNumber();
        // A panel 10 inches wide and 8 high with its origin at 20, 0 gives "20 0 10 8".
        const QString viewBox = QStringList{x, y, panel.widthInches.svgNumber(), panel.heightInches.svgNumber()}.join(u' ');
        // The three texts are put in together, so a "%2" inside the panel's id is not taken for a
        // placeholder.
        const QString metadata = QStringLiteral("Tile panel %1. Original origin: x %2 in, y %3 in.").arg(panel.id, x, y);
        // Panels whose ids make the same safe name would overwrite each other in the
        // folder: a repeated path is numbered instead.
        const QString stem = QStringLiteral("03-Tiled-Panels/") + safeFilename(panel.layerName) + u'/'
            + safeFilename(panel.id);
        QString path = stem + QStringLiteral(".svg");
        // Three panels with the same stem end in ".svg", "-2.svg" and "-3.svg".
        for (int number = 2; usedPaths.contains(path); ++number)
            path = stem + u'-' + QString::number(number) + QStringLiteral(".svg");
        usedPaths.insert(path);
        files.append({path, wrappedSVG(build.title + QStringLiteral(" - ") + panel.id, panel.widthInches,
                                       panel.heightInches, viewBox, metadata, {*group})});
    }
    return files;
}

CricutHandoffPackage CricutHandoffPackageService::package(const PastePromptBuildResult& build)
{
    const DesignSize size{build.finishedWidthInches, build.finishedHeightInches, MeasurementUnit::inches};
    QList<CricutHandoffLayer> layers;
    for (const PastePromptBuildLayer& layer : build.layers)
        layers.append({QString(), layer.name}); // no id: build layers are found by name
    // Worked out once and passed on, so the master is not validated or split a second time.
    const MasterFacts facts(build.svgString, size);
    const MasterIndex index(build.svgString);
    // Made before the base package, which needs to know whether there are any. This can be empty
    // although build.panels is not, when no panel's group is found.
    const QList<CricutHandoffFile> panelFiles = panelSVGFiles(build, index);
    const CricutHandoffPackage base = designPackage(build.title, build.svgString, size, layers,
                                                    build.printablePacket(), facts, index, !panelFiles.isEmpty());

    // Depends on designPackage placing the read-me first; a new one is made below.
    QList<CricutHandoffFile> files = base.files.mid(1); // without the read-me
    files += panelFiles;
    const AssemblyAids aids{std::any_of(files.cbegin(), files.cend(),
                                        [](const CricutHandoffFile& file) {
                                            return file.relativePath.startsWith(layerFolder);
                                        }),
                            !panelFiles.isEmpty(),
                            index.groupNamed(QString::fromLatin1(registrationGroupName)).has_value()};
    // Counts the build's panels, including those that got no file, so two panels are enough for
    // the mat warning.
    const QStringList warningList = warnings(facts, size, build.panels.size(), aids);

    // Title, folder name and master path stay as designPackage set them. The read-me is made anew
    // so that it lists the panel files as well.
    CricutHandoffPackage package = base;
    package.uploadInstructions = uploadInstructions(build.title, base.primarySVGPath, files, warningList, aids);
    package.warnings = warningList;
    package.files = QList<CricutHandoffFile>{{readMePath, package.uploadInstructions}} + files;
    return package;
}
