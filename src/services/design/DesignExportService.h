#pragma once

// Turns a design (a finished size and its elements) into the SVG model: one layer
// per element, in the element order, hidden ones included; the writer and the proof
// exporter leave hidden layers out. Geometry stays in decimal canvas points.

#include "models/DesignTemplate.h"
#include "services/design/SVGDocumentBuilder.h"
#include "services/design/SVGValidator.h"

#include <QList>

class DesignExportService {
public:
    static SVGCanvas canvas(const DesignSize& size, const QList<DesignElementDTO>& elements);
    static QString svgString(const DesignSize& size, const QList<DesignElementDTO>& elements);
    static SVGValidationReport validationReport(const DesignSize& size, const QList<DesignElementDTO>& elements);

    // One element's shape. Text and artwork placeholders become centred text (the
    // name stands in for an empty text). Text, rectangles and ellipses keep their
    // rotation, as the designer draws them; a line is written unturned.
    static SVGRenderableElement renderableElement(const DesignElementDTO& element);

    static constexpr const char* outlineColor = "#111111";

private:
    static SVGRenderableElement renderableElement(const DesignElementDTO& element, const QString& id);
};
