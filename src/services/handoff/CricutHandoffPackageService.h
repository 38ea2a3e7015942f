#pragma once

// Builds the folder handed to the cutting machine's design application, in memory:
// the read-me with the upload steps, the master SVG, a readiness report, an optional
// project packet, one SVG per layer and, for pasted-prompt builds, one SVG per tiled
// panel. Writing it is the hand-off writer's work.

#include "services/design/DesignMeasurement.h"
#include "services/handoff/CricutHandoffPackage.h"

#include <QList>
#include <QString>
#include <QStringList>

struct PastePromptBuildResult;
struct SVGCanvas;
struct SVGValidationReport;

// A layer of a master SVG: its group is the one carrying `id` (found by its data-name
// `name` when the id is empty); files and titles use `name`.
struct CricutHandoffLayer {
    QString id;
    QString name;

    bool operator==(const CricutHandoffLayer&) const = default;
};

class CricutHandoffPackageService {
public:
    // A design's package. Each layer's file holds the group whose id is the layer's id,
    // so layers that share a name keep their own shapes; a layer whose group is not in
    // the master gets no file and leaves a gap in the numbering.
    static CricutHandoffPackage package(const QString& title, const QString& svgString, const DesignSize& size,
                                        const QList<CricutHandoffLayer>& layers, const QString& printableNotes);

    // A pasted-prompt build's package: the design package of its master (layers found
    // by name), its printable packet, and a file per tiled panel.
    static CricutHandoffPackage package(const PastePromptBuildResult& build);

    // The layers of a canvas that its SVG holds (the visible ones), in order.
    static QList<CricutHandoffLayer> visibleLayers(const SVGCanvas& canvas);

    // Letters, combining marks and digits of any script kept; every run of anything
    // else becomes one "-"; cut to fit the file system (fittedFilenameBase);
    // "Cricut-Project" when nothing is left.
    static QString safeFilename(const QString& text);
    // The same without the stand-in: empty when nothing is left.
    static QString filenameWords(const QString& text);

    // Opening tags of path, rect, circle, ellipse, line, polyline, polygon and text,
    // in any letter case.
    static int vectorObjectCount(const QString& text);

    static constexpr const char* registrationGroupName = "Registration Marks";
    static constexpr int vectorObjectLimit = 5000;

private:
    struct AssemblyAids;
    struct MasterFacts;
    class MasterIndex;

    // `panelFiles`: the package will also hold tiled panel files.
    static CricutHandoffPackage designPackage(const QString& title, const QString& svgString, const DesignSize& size,
                                              const QList<CricutHandoffLayer>& layers, const QString& printableNotes,
                                              const MasterFacts& facts, const MasterIndex& index, bool panelFiles);
    // The warning for a design larger than a mat names, as its help, only the aids the
    // folder holds.
    static QString matWarning(const AssemblyAids& aids);
    static QStringList warnings(const MasterFacts& facts, const DesignSize& size, qsizetype panelCount,
                                const AssemblyAids& aids);
    static QString validationText(const MasterFacts& facts, const DesignSize& size, const QStringList& warnings);
    // Its step for large displays names only the layer and panel files the folder holds,
    // and is left out when it holds neither.
    static QString uploadInstructions(const QString& title, const QString& primarySVGPath,
                                      const QList<CricutHandoffFile>& files, const QStringList& warnings,
                                      const AssemblyAids& aids);
    static QString wrappedSVG(const QString& title, const Decimal& width, const Decimal& height,
                              const QString& viewBox, const QString& metadata, const QStringList& groups);
    static QString numberedFilename(qsizetype index, const QString& name);
    static QList<CricutHandoffFile> panelSVGFiles(const PastePromptBuildResult& build, const MasterIndex& index);
};
