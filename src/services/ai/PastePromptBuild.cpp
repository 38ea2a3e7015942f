#include "services/ai/PastePromptBuild.h"

QString PastePromptBuildResult::printablePacket() const
{
    // Written into one buffer: the panel guide of a large build runs to megabytes, and
    // each intermediate copy of it would cost as much as the whole packet.
    const QString parts[] = {
        title,
        QStringLiteral("\nFinished size: "),
        finishedWidthInches.svgNumber(),
        QStringLiteral(" inches wide x "),
        finishedHeightInches.svgNumber(),
        QStringLiteral(" inches tall\n\n"),
        projectPlan,
        QStringLiteral("\n\n"),
        layerPlan,
        QStringLiteral("\n\n"),
        tiledPanelGuide,
        QStringLiteral("\n\n"),
        assemblyGuide,
        QStringLiteral("\n\nSVG note:\nUse the SVG Export tab when you need the cut file for Cricut Design Space. "
                       "This packet is formatted for shop printing, assembly, and installation notes."),
    };
    qsizetype size = 0;
    for (const QString& part : parts)
        size += part.size();
    QString packet;
    packet.reserve(size);
    for (const QString& part : parts)
        packet += part;
    return packet;
}
