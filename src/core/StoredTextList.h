#pragma once

// Lists of short texts kept in one text field of a record, joined by a separator
// ("," or "|", as each record says).

#include <QChar>
#include <QString>
#include <QStringList>

namespace StoredTextList {

// Split at every separator; each piece trimmed of white space and line breaks; empty
// pieces dropped; order and duplicates kept.
inline QStringList read(const QString& raw, QChar separator)
{
    QStringList result;
    for (const QStringView piece : QStringView(raw).split(separator)) {
        const QStringView trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed.toString());
    }
    return result;
}

// Each item trimmed, empty ones dropped, the rest joined with the separator.
inline QString write(const QStringList& items, QChar separator)
{
    QStringList kept;
    for (const QString& item : items) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept.join(separator);
}

} // namespace StoredTextList
