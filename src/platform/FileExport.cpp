/*
 * Asks for a path through the file dialogs, has the document write itself there, and reports the
 * result as an ExportOutcome. Both exportDocument overloads only pick the name filter for their
 * content type and share saveThroughDialog for the rest.
 */
#include "platform/FileExport.h"

#include "platform/PlatformServices.h"

#include <QFileInfo>

QString ExportOutcome::fileName() const
{
    return QFileInfo(path).fileName();
}

// A cancelled export leaves the switch and gives the empty text at the end.
QString ExportOutcome::statusText() const
{
    switch (kind) {
    case Kind::written:
        return QStringLiteral("Exported ") + fileName() + u'.';
    case Kind::failed:
        return QStringLiteral("Export failed: ") + error;
    case Kind::cancelled:
        break;
    }
    return {};
}

namespace {

// A template, since it needs of a document only a write that takes the path and returns an error
// text, or none on success.
template <typename Document>
ExportOutcome saveThroughDialog(PlatformServices& services, QWidget* parent, const Document& document,
                                const QString& filter, const QString& suggestedName)
{
    const std::optional<QString> path = services.fileDialogs().saveFileName(parent, suggestedName, filter);
    // An empty path counts as cancelled, so write is never called without a destination.
    if (!path || path->isEmpty())
        return {ExportOutcome::Kind::cancelled, {}, {}};
    if (const std::optional<QString> error = document.write(*path))
        return {ExportOutcome::Kind::failed, *path, *error};
    return {ExportOutcome::Kind::written, *path, {}};
}

} // namespace

ExportOutcome exportDocument(PlatformServices& services, QWidget* parent, const PlainTextExportDocument& document,
                             ExportContentType contentType, const QString& suggestedName)
{
    return saveThroughDialog(services, parent, document, nameFilter(contentType), suggestedName);
}

ExportOutcome exportDocument(PlatformServices& services, QWidget* parent, const DataExportDocument& document,
                             DataContentType contentType, const QString& suggestedName)
{
    return saveThroughDialog(services, parent, document, nameFilter(contentType), suggestedName);
}
