#include "platform/FileExport.h"

#include "platform/PlatformServices.h"

#include <QFileInfo>

QString ExportOutcome::fileName() const
{
    return QFileInfo(path).fileName();
}

ExportOutcome exportDocument(PlatformServices& services, QWidget* parent, const PlainTextExportDocument& document,
                             ExportContentType contentType, const QString& suggestedName)
{
    return exportDocument(services, parent, document, nameFilter(contentType), suggestedName);
}

ExportOutcome exportDocument(PlatformServices& services, QWidget* parent, const PlainTextExportDocument& document,
                             const QString& nameFilter, const QString& suggestedName)
{
    const std::optional<QString> path = services.fileDialogs().saveFileName(parent, suggestedName, nameFilter);
    if (!path || path->isEmpty())
        return {ExportOutcome::Kind::cancelled, {}, {}};
    if (const std::optional<QString> error = document.write(*path))
        return {ExportOutcome::Kind::failed, *path, *error};
    return {ExportOutcome::Kind::written, *path, {}};
}
