#pragma once

// Judges whether an SVG document is ready for the cutting machine's design
// application and how hard the cut will be to weed. It reads the document as text
// with regular expressions and substring tests (never as XML) and compares what it
// finds with the finished size the design is meant to have.

#include "core/EnumSupport.h"
#include "services/design/DesignMeasurement.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

enum class WeedingDifficulty { easy, moderate, difficult };

template <>
struct EnumCases<WeedingDifficulty> {
    static constexpr std::array<std::pair<WeedingDifficulty, const char*>, 3> table{{
        {WeedingDifficulty::easy, "Easy"},
        {WeedingDifficulty::moderate, "Moderate"},
        {WeedingDifficulty::difficult, "Difficult"},
    }};
};

struct SVGValidationReport {
    DesignSize finishedSize;
    int layerCount = 1;             // group elements, at least 1
    int cutColorCount = 0;          // distinct fill and stroke texts other than "none"
    int openPathCount = 0;          // path data not ending in a close command
    int duplicatePathCount = 0;     // path data repeating an earlier path's
    int verySmallElementCount = 0;  // width/height pairs with a side under 3 units
    int elementsOutsideCanvasCount = 0; // x/y positions outside the view box
    QStringList unsupportedContent;     // messages, in a fixed order, each once
    WeedingDifficulty weedingDifficulty = WeedingDifficulty::easy;

    // No unsupported content and nothing outside the canvas; the rest is advice.
    bool isExportReady() const { return unsupportedContent.isEmpty() && elementsOutsideCanvasCount == 0; }

    bool operator==(const SVGValidationReport&) const = default;
};

class SVGValidator {
public:
    static SVGValidationReport validate(const QString& svg, const DesignSize& expectedSize);

    static WeedingDifficulty weedingDifficulty(int layerCount, int tinyElements, int openPaths);

    // The non-overlapping matches of a pattern in the whole text; 0 for an unusable pattern.
    static int countMatches(const QRegularExpression& pattern, const QString& text);

    static constexpr const char* scriptsMessage = "Embedded scripts are not supported.";
    static constexpr const char* filtersMessage = "SVG filters may not import cleanly into Cricut Design Space.";
    static constexpr const char* externalReferencesMessage = "External file references are not supported.";
    static constexpr const char* foreignObjectMessage = "foreignObject content is not supported.";

private:
    static QStringList unsupportedContent(const QString& svg);
    static int duplicateCount(const std::vector<QStringView>& paths);
    static int countVerySmallElements(const QString& svg);
    static int countElementsOutsideCanvas(const QString& svg, const SVGViewBox& viewBox);
};
