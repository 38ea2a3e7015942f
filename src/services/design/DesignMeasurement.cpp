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
