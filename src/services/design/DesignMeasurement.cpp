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
    const JsonValue* width = value.member(u"width");
    const JsonValue* height = value.member(u"height");
    const JsonValue* unit = value.member(u"unit");
    if (!width || !height || !unit)
        return std::nullopt;
    const std::optional<Decimal> w = width->toDecimal();
    const std::optional<Decimal> h = height->toDecimal();
    const std::optional<QString> unitText = unit->toString();
    if (!w || !h || !unitText)
        return std::nullopt;
    const std::optional<MeasurementUnit> u = fromRawValue<MeasurementUnit>(*unitText);
    if (!u)
        return std::nullopt;
    return DesignSize{*w, *h, *u};
}
