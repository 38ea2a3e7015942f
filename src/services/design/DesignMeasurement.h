#pragma once

// A design's finished size and the SVG view box it is laid out in: 72 user units
// (points) per inch, origin at the top left.

#include "core/Decimal.h"
#include "core/Json.h"
#include "core/LocalizedNumbers.h"
#include "models/MeasurementUnit.h"

#include <QString>

#include <optional>

struct SVGViewBox {
    Decimal minX;
    Decimal minY;
    Decimal width;
    Decimal height;

    // "minX minY width height", each in svgNumber form.
    QString attributeValue() const;

    bool operator==(const SVGViewBox&) const = default;
};

struct DesignSize {
    Decimal width;  // in `unit`
    Decimal height; // in `unit`
    MeasurementUnit unit = MeasurementUnit::inches;

    // Exact decimal conversions: millimetres / 25.4, centimetres / 2.54.
    Decimal convertToInches(const Decimal& value) const;
    Decimal widthInches() const { return convertToInches(width); }
    Decimal heightInches() const { return convertToInches(height); }
    // Origin 0 0, the size in inches times 72.
    SVGViewBox viewBox() const;

    // Field by field: 12 by 12 inches is not 304.8 by 304.8 millimetres.
    bool operator==(const DesignSize&) const = default;

    // {"width":…,"height":…,"unit":"Inches"}
    JsonValue toJson() const;
    // All three keys required, the measures numbers, the unit a known raw text.
    static std::optional<DesignSize> fromJson(const JsonValue& value);
};

// The numbers a design takes from the owner: its sizes, an element's box and its
// rotation. The SVG, the proofs and the drawing carry them through binary floating
// point, which keeps 15 significant digits of a number exactly; and no cut needs more
// than a million points (almost 14,000 inches) either way.
NumberBounds designNumberBounds();

// The short name of a unit: "in", "mm", "cm".
QString unitAbbreviation(MeasurementUnit unit);
// A length given in points (72 per inch) told in the unit, to four places in the
// locale's short number form (localizedShortNumberText) with the unit's short name:
// 864 points are "12 in", "304.8 mm" or "30.48 cm"; 1.5 points in German "0,0208 in".
QString pointsInUnitText(const Decimal& points, MeasurementUnit unit);
