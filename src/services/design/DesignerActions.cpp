/*
 * Carries out the designer's save, export and hand-off requests from a DesignerState that it reads
 * but does not change. Exports and hand-offs first build a canvas from the state's design size and
 * elements, then pass it to the SVG builder, the proof exporter or the package service. Contents
 * and filenames are returned to the caller, as are the status texts; no file is written here.
 * Saving is the one action that touches the store.
 */
#include "services/design/DesignerActions.h"

#include "models/DesignTemplate.h"
#include "services/design/DesignExportService.h"
#include "services/design/DesignProofExporter.h"
#include "services/handoff/CricutHandoffPackageService.h"
#include "services/shell/ExportFilenames.h"
#include "store/StoreContext.h"

#include <QSizeF>

QString displayName(DesignerExportKind kind)
{
    switch (kind) {
    case DesignerExportKind::svg:
        return QStringLiteral("SVG");
    case DesignerExportKind::png:
        return QStringLiteral("PNG Proof");
    case DesignerExportKind::jpeg:
        return QStringLiteral("JPEG Proof");
    case DesignerExportKind::pdf:
        return QStringLiteral("PDF Proof");
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn when a new kind is not handled.
    return QString();
}

QString fileExtension(DesignerExportKind kind)
{
    // The other kinds use their raw text as the extension, so renaming a raw value in the enum
    // table would also rename the exported files.
    return kind == DesignerExportKind::jpeg ? QStringLiteral("jpg") : rawValue(kind);
}

DataContentType contentType(DesignerExportKind kind)
{
    switch (kind) {
    case DesignerExportKind::svg:
        return DataContentType::svg;
    case DesignerExportKind::png:
        return DataContentType::png;
    case DesignerExportKind::jpeg:
        return DataContentType::jpeg;
    case DesignerExportKind::pdf:
        return DataContentType::pdf;
    }
    return DataContentType::data;
}

namespace DesignerActions {

DesignTemplate& saveTemplate(StoreContext& store, const DesignerState& state, const QUuid& id, const QDateTime& now)
{
    // Trimming serves only the blank test: a name of spaces becomes "Untitled Design", while "
    // Sign " is stored with its spaces.
    const QString name =
        state.designName.trimmed().isEmpty() ? QStringLiteral("Untitled Design") : state.designName;
    // Width and height are stored as entered, not through designSize(), which would raise values
    // below 1. The returned reference is to the object the store handed back.
    return *store.insert(std::make_unique<DesignTemplate>(
        id, name, TemplateCategory::custom, QStringList{QStringLiteral("designer")}, false,
        false, state.width, state.height, state.unit, state.elements, now, now));
}

QString savedMessage(const DesignTemplate& saved)
{
    return QStringLiteral("Saved ") + saved.name() + QStringLiteral(" to Templates.");
}

QByteArray exportContents(const DesignerState& state, DesignerExportKind kind)
{
    // One canvas serves all four kinds, so the SVG and the proofs start from the same size and
    // elements.
    const SVGCanvas canvas = DesignExportService::canvas(state.designSize(), state.elements);
    const QSizeF proofSize(proofWidth, proofHeight);
    switch (kind) {
    case DesignerExportKind::svg:
        return SVGDocumentBuilder::buildSVG(canvas).toUtf8();
    case DesignerExportKind::png:
        return DesignProofExporter::pngData(canvas, proofSize);
    case DesignerExportKind::jpeg:
        // The compression of 0.9 becomes JPEG quality 90 in the exporter.
        return DesignProofExporter::jpegData(canvas, proofSize, jpegCompression);
    case DesignerExportKind::pdf:
        return DesignProofExporter::pdfData(canvas, proofSize);
    }
    return {};
}

QString safeFilename(const QString& name)
{
    // The words are picked out first and fitted to length second; the default base is passed along
    // for names that leave nothing.
    return fittedFilenameBase(CricutHandoffPackageService::filenameWords(name),
                              QString::fromLatin1(defaultFilenameBase));
}

QString exportFilename(const QString& designName, DesignerExportKind kind)
{
    // The extension is added after the base has been cut to length, so cutting cannot remove it.
    return safeFilename(designName) + u'.' + fileExtension(kind);
}

QString exportedMessage(const QString& fileName)
{
    return QStringLiteral("Exported ") + fileName + u'.';
}

QString exportFailedMessage(const QString& description)
{
    return QStringLiteral("Export failed: ") + description;
}

QString handoffNotes(const DesignerState& state)
{
    // The size is told in inches whatever unit the design uses: a width of 304.8 millimetres is 12
    // inches here.
    const DesignSize size = state.designSize();
    return QStringLiteral("Designer Cricut Handoff\nProject: ") + state.designName
        + QStringLiteral("\nFinished size: ") + size.widthInches().svgNumber() + QStringLiteral(" inches wide x ")
        + size.heightInches().svgNumber()
        + QStringLiteral(" inches tall\n\nUse the master SVG for a normal Design Space upload. Use the layer SVG files "
                         "when you want to cut one visible layer at a time.");
}

CricutHandoffPackage handoffPackage(const DesignerState& state)
{
    const DesignSize size = state.designSize();
    // The master SVG and the separate layers come from this one canvas, so the files in the
    // package agree with each other.
    const SVGCanvas canvas = DesignExportService::canvas(size, state.elements);
    return CricutHandoffPackageService::package(state.designName, SVGDocumentBuilder::buildSVG(canvas), size,
                                                CricutHandoffPackageService::visibleLayers(canvas),
                                                handoffNotes(state));
}

QString handoffCreatedMessage(const QString& folderName, DesignSpaceOpening designSpace)
{
    QString opening;
    switch (designSpace) {
    case DesignSpaceOpening::opened:
        opening = QStringLiteral("Opened Cricut Design Space.");
        break;
    case DesignSpaceOpening::notFound:
        opening = QStringLiteral("Cricut Design Space was not found.");
        break;
    case DesignSpaceOpening::notStarted:
        opening = QStringLiteral("Cricut Design Space could not be started.");
        break;
    }
    // The package is reported as created in all three cases, because a Design Space that did not
    // open does not undo the folder.
    return QStringLiteral("Created Cricut handoff at ") + folderName + QStringLiteral(". Instructions copied. ")
        + opening;
}

QString handoffFailedMessage(const QString& description)
{
    return QStringLiteral("Cricut handoff failed: ") + description;
}

} // namespace DesignerActions
