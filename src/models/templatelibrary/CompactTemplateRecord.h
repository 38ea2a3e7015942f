#pragma once

// The flat summary of one detailed template that other software reads: eighteen
// fields, nothing nested deeper than a list of texts. Enumerated values are plain
// texts here, so a record read from JSON may carry any text in them.

#include "core/Decimal.h"
#include "core/JsonFields.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <tuple>

struct CompactTemplateRecord {
    QString templateId;
    QString title;
    QString category;
    QString subcategory;
    QStringList keywords;
    QString skillLevel;
    std::int64_t completionMinutes = 0;
    Decimal materialCost;
    Decimal suggestedPrice;
    QString primaryMaterial;
    QStringList requiredMachine;
    QStringList personalizationFields;
    Decimal finishedWidth;
    Decimal finishedHeight;
    QString commercialPotential;
    QStringList seasonalTags;
    QStringList fileTypes;
    QStringList safetyFlags;

    bool operator==(const CompactTemplateRecord&) const = default;
};

// The JSON keys are snake_case; every one is written, and every one is required.
template <>
struct JsonFields::Shape<CompactTemplateRecord> {
    using R = CompactTemplateRecord;
    static constexpr auto fields = std::make_tuple(
        field("template_id", &R::templateId), field("title", &R::title), field("category", &R::category),
        field("subcategory", &R::subcategory), field("keywords", &R::keywords), field("skill_level", &R::skillLevel),
        field("completion_minutes", &R::completionMinutes), field("material_cost", &R::materialCost),
        field("suggested_price", &R::suggestedPrice), field("primary_material", &R::primaryMaterial),
        field("required_machine", &R::requiredMachine), field("personalization_fields", &R::personalizationFields),
        field("finished_width", &R::finishedWidth), field("finished_height", &R::finishedHeight),
        field("commercial_potential", &R::commercialPotential), field("seasonal_tags", &R::seasonalTags),
        field("file_types", &R::fileTypes), field("safety_flags", &R::safetyFlags));
};
