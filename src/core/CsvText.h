#pragma once

// CSV text in the fully quoted form the report and library exports write: every
// field in double quotes with its quotes doubled, fields joined by commas, lines by a
// single line feed, no line break after the last line.

#include <QList>
#include <QString>
#include <QStringList>

namespace CsvText {

// One field in quotes, each quote inside doubled.
QString quotedField(const QString& field);

// One line: every field quoted, joined by commas.
QString quotedLine(const QStringList& fields);

// The header line, then one line per row; only the header when there are no rows.
QString quotedDocument(const QStringList& header, const QList<QStringList>& rows);

} // namespace CsvText
