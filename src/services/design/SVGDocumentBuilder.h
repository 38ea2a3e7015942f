#pragma once

// The in-memory SVG model of a design and the writer of its document text.
// Coordinates and lengths are decimals in user units (72 per inch, origin top left,
// y down); colours and font names are written exactly as given.

#include "core/Decimal.h"
#include "services/design/DesignMeasurement.h"

#include <QList>
#include <QString>

#include <variant>

struct SVGTextElement {
    QString id;
    QString text;
    Decimal x; // the anchor point
    Decimal y;
    Decimal fontSize;
    QString fontFamily;
    QString fillColor;
    Decimal rotationDegrees; // clockwise about the anchor; 0 is not rotated
    QString alignment;       // the text-anchor value, such as "middle"

    bool operator==(const SVGTextElement&) const = default;
};

struct SVGRectangleElement {
    QString id;
    Decimal x; // top-left corner
    Decimal y;
    Decimal width;
    Decimal height;
    Decimal cornerRadius;
    QString fillColor;
    QString strokeColor;
    Decimal strokeWidth;
    Decimal rotationDegrees = Decimal(0); // clockwise about the box centre; 0 is not rotated

    bool operator==(const SVGRectangleElement&) const = default;
};

struct SVGEllipseElement {
    QString id;
    Decimal cx;
    Decimal cy;
    Decimal rx;
    Decimal ry;
    QString fillColor;
    QString strokeColor;
    Decimal strokeWidth;
    Decimal rotationDegrees = Decimal(0); // clockwise about the centre; 0 is not rotated

    bool operator==(const SVGEllipseElement&) const = default;
};

struct SVGLineElement {
    QString id;
    Decimal x1;
    Decimal y1;
    Decimal x2;
    Decimal y2;
    QString strokeColor;
    Decimal strokeWidth;

    bool operator==(const SVGLineElement&) const = default;
};

using SVGRenderableElement = std::variant<SVGTextElement, SVGRectangleElement, SVGEllipseElement, SVGLineElement>;

struct SVGLayer {
    QString id;   // the group's id
    QString name; // the group's data-name, by which a hand-off finds it again
    bool isHidden = false;
    QList<SVGRenderableElement> elements;

    bool operator==(const SVGLayer&) const = default;
};

struct SVGCanvas {
    DesignSize size;
    QList<SVGLayer> layers; // in drawing order, the first at the bottom

    bool operator==(const SVGCanvas&) const = default;
};

class SVGDocumentBuilder {
public:
    // The document: lines joined by line feeds, no final line feed. Hidden layers are
    // left out entirely; every number is in svgNumber form.
    static QString buildSVG(const SVGCanvas& canvas);

    // "&", then the double quotation mark, the apostrophe, "<" and ">" replaced by
    // their entities; an entity already in the text is escaped once more.
    static QString xmlEscape(const QString& text);

    // The root element's start tag: the namespace, the size in inches, the view box
    // and the two data attributes. `viewBox` is written as given.
    static QString rootStartTag(const Decimal& widthInches, const Decimal& heightInches, const QString& viewBox,
                                const QString& dataSource);

    static constexpr const char* xmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    static constexpr const char* svgNamespace = "http://www.w3.org/2000/svg";

private:
    static void appendMarkup(const SVGRenderableElement& element, QString& out);
};
