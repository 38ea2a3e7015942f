#pragma once

// What the designer's header does with its design: saving it as a new template,
// the file contents and suggested names of its exports, and its cutting-machine
// hand-off package, with the status texts the screen shows for each.

#include "core/EnumSupport.h"
#include "services/design/DesignerState.h"
#include "services/handoff/CricutHandoffPackage.h"
#include "services/shell/DataExportDocument.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

class DesignTemplate;
class StoreContext;

// The "Export" menu's items, in menu order.
enum class DesignerExportKind { svg, png, jpeg, pdf };

template <>
struct EnumCases<DesignerExportKind> {
    static constexpr std::array<std::pair<DesignerExportKind, const char*>, 4> table{{
        {DesignerExportKind::svg, "svg"},
        {DesignerExportKind::png, "png"},
        {DesignerExportKind::jpeg, "jpeg"},
        {DesignerExportKind::pdf, "pdf"},
    }};
};

// The menu item: "SVG", "PNG Proof", "JPEG Proof", "PDF Proof".
QString displayName(DesignerExportKind kind);
// "svg", "png", "jpg" (not "jpeg"), "pdf".
QString fileExtension(DesignerExportKind kind);
DataContentType contentType(DesignerExportKind kind);

namespace DesignerActions {

// Inserts a new template of the design (sizes as entered, every element, category
// Custom, tags "designer" and "phase-3"); the store's autosave writes it.
DesignTemplate& saveTemplate(StoreContext& store, const DesignerState& state, const QUuid& id, const QDateTime& now);
// "Saved <name> to Templates."
QString savedMessage(const DesignTemplate& saved);

// Proofs are 1600 by 1200, JPEG at compression 0.9.
constexpr double proofWidth = 1600;
constexpr double proofHeight = 1200;
constexpr double jpegCompression = 0.9;

// The file contents of an export of the design: the SVG document's UTF-8 bytes or a
// proof image; empty when a proof could not be encoded.
QByteArray exportContents(const DesignerState& state, DesignerExportKind kind);
// The name's letters, marks and digits joined by "-", cut to fit the file system
// (fittedFilenameBase); a name without any of them (blank, punctuation or emoji only)
// gives "Thistlemarch-Pro-Design", so a suggested name is never just an extension.
QString safeFilename(const QString& name);
constexpr const char* defaultFilenameBase = "Thistlemarch-Pro-Design";
// safeFilename of the design name, a point and the kind's extension.
QString exportFilename(const QString& designName, DesignerExportKind kind);

// Status texts of an export.
QString exportedMessage(const QString& fileName);
QString exportFailedMessage(const QString& description);
constexpr const char* proofNotCreatedDescription = "The proof image could not be created.";

// The package of the design's visible elements, with the designer's notes as its
// project packet.
CricutHandoffPackage handoffPackage(const DesignerState& state);
QString handoffNotes(const DesignerState& state);

// Status texts of a hand-off.
QString handoffCreatedMessage(const QString& folderName, DesignSpaceOpening designSpace);
constexpr const char* handoffCanceledMessage = "Cricut handoff canceled.";
QString handoffFailedMessage(const QString& description);

} // namespace DesignerActions
