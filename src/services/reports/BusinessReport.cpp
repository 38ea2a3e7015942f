#include "services/reports/BusinessReport.h"

#include "core/CsvText.h"

#include <QStringList>

QString BusinessReport::csv() const
{
    // The header is a fixed word list that spreadsheet importers expect bare; only the
    // owner's texts below it are quoted.
    QStringList lines;
    lines.reserve(rows.size() + 1);
    lines.append(QStringLiteral("label,value,detail"));
    for (const BusinessReportRow& row : rows)
        lines.append(CsvText::quotedLine({row.label, row.value, row.detail}));
    return lines.join(QLatin1Char('\n'));
}

QString BusinessReport::printableText() const
{
    QStringList blocks;
    blocks.reserve(rows.size());
    for (const BusinessReportRow& row : rows)
        blocks.append(row.label + QStringLiteral(": ") + row.value + QLatin1Char('\n') + row.detail);
    return title + QStringLiteral("\n\n") + summary + QStringLiteral("\n\n") + blocks.join(QStringLiteral("\n\n"));
}
