/*
 * Converts between text and UTF-8 bytes and leaves the file access, with its atomic replacement
 * and error reasons, to DataExportDocument. An unreadable file arrives as empty bytes and so ends
 * as empty text, like invalid UTF-8.
 */
#include "services/shell/PlainTextExportDocument.h"

#include "services/shell/DataExportDocument.h"

#include <QStringDecoder>

QString nameFilter(ExportContentType type)
{
    switch (type) {
    case ExportContentType::plainText:
        return QStringLiteral("Plain Text (*.txt)");
    case ExportContentType::commaSeparatedText:
        return QStringLiteral("CSV (*.csv)");
    case ExportContentType::json:
        return QStringLiteral("JSON (*.json)");
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new type lacks a case.
    return QString();
}

QString fileSuffix(ExportContentType type)
{
    switch (type) {
    case ExportContentType::plainText:
        return QStringLiteral("txt");
    case ExportContentType::commaSeparatedText:
        return QStringLiteral("csv");
    case ExportContentType::json:
        return QStringLiteral("json");
    }
    return QString();
}

QList<ExportContentType> PlainTextExportDocument::contentTypes()
{
    const auto cases = allCases<ExportContentType>();
    return QList<ExportContentType>(cases.begin(), cases.end());
}

PlainTextExportDocument PlainTextExportDocument::read(const QString& path)
{
    // Stateless so that a sequence cut off at the end of the file counts as invalid;
    // a leading byte-order mark is part of the contents and is kept.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // decode() returns a lazy object that views the temporary bytes. Assigning it to a QString
    // runs the conversion while they still exist, and only then does hasError() tell anything.
    QString text = decoder.decode(DataExportDocument::read(path).data);
    if (decoder.hasError())
        return {};
    return {std::move(text)};
}

std::optional<QString> PlainTextExportDocument::write(const QString& path) const
{
    // Empty text still replaces the target, with a file of zero bytes.
    return DataExportDocument{text.toUtf8()}.write(path);
}
