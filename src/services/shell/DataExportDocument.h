#pragma once

// The document the designer writes its SVG files and proof images through: binary
// data written exactly as given, as one regular file.

#include "core/EnumSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The kinds of file the document is read from and written as, in this order.
enum class DataContentType { data, svg, png, jpeg, pdf };

template <>
struct EnumCases<DataContentType> {
    static constexpr std::array<std::pair<DataContentType, const char*>, 5> table{{
        {DataContentType::data, "public.data"},
        {DataContentType::svg, "public.svg-image"},
        {DataContentType::png, "public.png"},
        {DataContentType::jpeg, "public.jpeg"},
        {DataContentType::pdf, "com.adobe.pdf"},
    }};
};

// The save dialog's name filter, such as "PNG Image (*.png)".
QString nameFilter(DataContentType type);

struct DataExportDocument {
    QByteArray data;

    // The content types the document can be read from and written as.
    static QList<DataContentType> contentTypes();

    // The file's whole contents; empty data when the path is not a readable regular file.
    static DataExportDocument read(const QString& path);

    // Writes the bytes atomically: the file is replaced completely or left as it was.
    // Returns the reason when the file system refuses.
    std::optional<QString> write(const QString& path) const;
};
