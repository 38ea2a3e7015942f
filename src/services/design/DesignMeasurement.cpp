/*
 * Turns a design's entered size into inches and SVG points, carries it to and from JSON, and words
 * lengths for display. The view box is worked out from width, height and unit through the inch
 * conversions at each call, so a change to those three fields needs no other update.
 */
#include "services/design/DesignMeasurement.h"

QString SVGViewBox::attributeValue() const
{
    return minX.svgNumber() + u' ' + minY.svgNumber() + u' ' + width.svgNumber() + u' ' + height.svgNumber();
}

Decimal DesignSize::convertToInches(const Decimal& value) const
{
    switch (unit) {
    case MeasurementUnit::inches:
        return value;
    case MeasurementUnit::millimeters:
        // The divisors are the exact decimals 25.4 and, below, 2.54: 304.8 millimetres and 30.48
        // centimetres both give 12 inches.
        return value / Decimal::fromScaled(254, 1);
    case MeasurementUnit::centimeters:
        return value / Decimal::fromScaled(254, 2);
    }
    return value;
}

SVGViewBox DesignSize::viewBox() const
{
    return SVGViewBox{Decimal(), Decimal(), widthInches() * 72, heightInches() * 72};
}

JsonValue DesignSize::toJson() const
{
    JsonValue object = JsonValue::object();
    object.insert("width", JsonValue::fromDecimal(width))
        .insert("height", JsonValue::fromDecimal(height))
        .insert("unit", JsonValue::fromString(rawValue(unit)));
    return object;
}

std::optional<DesignSize> DesignSize::fromJson(const JsonValue& value)
{
    // A missing member, or a unit text that matches no case, gives no size at all rather than a
    // partly filled one. Ranges are not checked here.
    const std::optional<Decimal> width = value.decimalMember(u"width");
    const std::optional<Decimal> height = value.decimalMember(u"height");
    const std::optional<QString> unitText = value.stringMember(u"unit");
    if (!width || !height || !unitText)
        return std::nullopt;
    const std::optional<MeasurementUnit> unit = fromRawValue<MeasurementUnit>(*unitText);
    if (!unit)
        return std::nullopt;
    return DesignSize{*width, *height, *unit};
}

QString unitAbbreviation(MeasurementUnit unit)
{
    switch (unit) {
    case MeasurementUnit::inches:
        return QStringLiteral("in");
    case MeasurementUnit::millimeters:
        return QStringLiteral("mm");
    case MeasurementUnit::centimeters:
        return QStringLiteral("cm");
    }
    return QString();
}

QString pointsInUnitText(const Decimal& points, MeasurementUnit unit)
{
    // Multiplied before the one division, so that whole inches come out exact.
    Decimal length = points;
    if (unit == MeasurementUnit::millimeters)
        length = length * Decimal::fromScaled(254, 1);
    else if (unit == MeasurementUnit::centimeters)
        length = length * Decimal::fromScaled(254, 2);
    // Inches reach this line without a factor. 864 points in millimetres are 864 * 25.4 = 21945.6,
    // and 21945.6 / 72 = 304.8.
    return localizedShortNumberText(length / 72) + u' ' + unitAbbreviation(unit);
}

NumberBounds designNumberBounds()
{
    return NumberBounds{15, Decimal(1000000)};
}
