#pragma once

// The local build of a pasted project prompt: a cut plan in inches with tiled panels
// no larger than one cutting mat, an inch-based SVG and the texts around it. The
// builder that fills these records belongs to the AI project builder; the hand-off
// package reads them.

#include "core/Decimal.h"
#include "models/DesignTemplate.h"

#include <QList>
#include <QString>

struct PastePromptBuildLayer {
    QString id;   // prefix of its panels' ids
    QString name; // also the data-name of its group in the build's SVG
    QString colorName;
    QString material;
    Decimal originXInches;
    Decimal originYInches;
    Decimal widthInches;
    Decimal heightInches;
    QString notes;
    bool isOptional = false;

    bool operator==(const PastePromptBuildLayer&) const = default;
};

// One tiled panel of one layer, in the master's inch coordinates.
struct PastePromptBuildPanel {
    QString id; // "<layer id>-C02-R01"
    QString layerName;
    int column = 1; // from 1 at the left
    int row = 1;    // from 1 at the top
    Decimal originXInches;
    Decimal originYInches;
    Decimal widthInches;
    Decimal heightInches;

    bool operator==(const PastePromptBuildPanel&) const = default;
};

struct PastePromptBuildResult {
    QString title;
    Decimal finishedWidthInches;
    Decimal finishedHeightInches;
    QString projectPlan;
    QString layerPlan;
    QString svgString; // one user unit per inch, a "Registration Marks" group and a group per layer
    QString tiledPanelGuide;
    QString assemblyGuide;
    QList<PastePromptBuildLayer> layers;
    QList<PastePromptBuildPanel> panels;
    QList<DesignElementDTO> designElements;

    // The whole build as one printable text: title, finished size, plans and guides,
    // and a closing note on the SVG.
    QString printablePacket() const;

    bool operator==(const PastePromptBuildResult&) const = default;
};
