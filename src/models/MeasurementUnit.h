#pragma once

#include "core/EnumSupport.h"

// Length units of the business settings and of design sizes.
enum class MeasurementUnit { inches, millimeters, centimeters };

template <>
struct EnumCases<MeasurementUnit> {
    static constexpr std::array<std::pair<MeasurementUnit, const char*>, 3> table{{
        {MeasurementUnit::inches, "Inches"},
        {MeasurementUnit::millimeters, "Millimeters"},
        {MeasurementUnit::centimeters, "Centimeters"},
    }};
};
