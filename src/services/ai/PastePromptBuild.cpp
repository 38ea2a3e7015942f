#include "services/ai/PastePromptBuild.h"

QString PastePromptBuildResult::printablePacket() const
{
    return title + QStringLiteral("\nFinished size: ") + finishedWidthInches.svgNumber()
        + QStringLiteral(" inches wide x ") + finishedHeightInches.svgNumber() + QStringLiteral(" inches tall\n\n")
        + projectPlan + QStringLiteral("\n\n") + layerPlan + QStringLiteral("\n\n") + tiledPanelGuide
        + QStringLiteral("\n\n") + assemblyGuide
        + QStringLiteral("\n\nSVG note:\nUse the SVG Export tab when you need the cut file for Cricut Design Space. "
                         "This packet is formatted for shop printing, assembly, and installation notes.");
}
