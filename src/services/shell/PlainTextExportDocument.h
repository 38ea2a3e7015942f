#pragma once

// The document every text export writes: plain-text sheets and packets, CSV and
// JSON files. The text is always UTF-8 without a byte-order mark and is written
// exactly as given: no line-ending conversion, no final line break added.

#include "core/EnumSupport.h"

#include <QList>
#include <QString>

#include <optional>

// The kinds of file the document is read from and written as, in this order.
enum class ExportContentType { plainText, commaSeparatedText, json };

template <>
struct EnumCases<ExportContentType> {
    static constexpr std::array<std::pair<ExportContentType, const char*>, 3> table{{
        {ExportContentType::plainText, "public.plain-text"},
        {ExportContentType::commaSeparatedText, "public.comma-separated-values-text"},
        {ExportContentType::json, "public.json"},
    }};
};

// The save dialog's name filter, such as "CSV (*.csv)".
QString nameFilter(ExportContentType type);
// The file suffix without the point, such as "csv".
QString fileSuffix(ExportContentType type);

struct PlainTextExportDocument {
    QString text;

    // The content types the document can be read from and written as.
    static QList<ExportContentType> contentTypes();

    // The file's whole contents decoded as UTF-8. Reading never fails: a path that
    // is not a readable regular file, or bytes that are not valid UTF-8, give an
    // empty text.
    static PlainTextExportDocument read(const QString& path);

    // Writes the UTF-8 bytes of the text atomically: the file is replaced completely
    // or left as it was. Returns the reason when the file system refuses.
    std::optional<QString> write(const QString& path) const;
};
