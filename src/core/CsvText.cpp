/*
 * Builds CSV from the inside out, fields into lines and lines into a document, with no field
 * written bare, so commas and line breaks inside one stay data.
 */
#include "core/CsvText.h"

namespace CsvText {

QString quotedField(const QString& field)
{
    QString text = field;
    // Doubling comes before the outer quotes go on, or those would be doubled too: a"b becomes
    // "a""b".
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString quotedLine(const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields) {
        quoted.append(quotedField(field));
    }
    return quoted.join(QLatin1Char(','));
}

QString quotedDocument(const QStringList& header, const QList<QStringList>& rows)
{
    QStringList lines;
    lines.reserve(rows.size() + 1);
    lines.append(quotedLine(header));
    for (const QStringList& row : rows) {
        lines.append(quotedLine(row));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace CsvText
