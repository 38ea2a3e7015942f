/*
 * Maps content types to save-dialog filters, loads a regular file whole into memory and saves
 * bytes through a temporary file that replaces the target on commit. Reading turns each failure
 * into empty data, so a caller cannot tell it from an empty file, while writing returns the
 * reason, or nullopt on success.
 */
#include "services/shell/DataExportDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString nameFilter(DataContentType type)
{
    switch (type) {
    case DataContentType::data:
        return QStringLiteral("All Files (*)");
    case DataContentType::svg:
        return QStringLiteral("SVG Image (*.svg)");
    case DataContentType::png:
        return QStringLiteral("PNG Image (*.png)");
    case DataContentType::jpeg:
        return QStringLiteral("JPEG Image (*.jpg *.jpeg)");
    case DataContentType::pdf:
        return QStringLiteral("PDF Document (*.pdf)");
    }
    return QString();
}

QList<DataContentType> DataExportDocument::contentTypes()
{
    const auto cases = allCases<DataContentType>();
    return QList<DataContentType>(cases.begin(), cases.end());
}

DataExportDocument DataExportDocument::read(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // readAll() returns the bytes it got before an error, so without this check a partial read
    // would pass as the whole file.
    if (file.error() != QFileDevice::NoError)
        return {};
    return {std::move(bytes)};
}

std::optional<QString> DataExportDocument::write(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write ends here without commit(), so the target keeps its old contents.
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
