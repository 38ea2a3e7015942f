#pragma once

// The eleven views of a detailed template that the detail pane's "Section" picker
// offers, in the picker's order. The raw text is the segment's title.

#include "core/EnumSupport.h"

#include <array>
#include <utility>

enum class TemplateDetailTab {
    overview,
    design,
    personalize,
    materials,
    production,
    pricing,
    listing,
    social,
    aiPrompts,
    safety,
    quality
};

template <>
struct EnumCases<TemplateDetailTab> {
    static constexpr std::array<std::pair<TemplateDetailTab, const char*>, 11> table{{
        {TemplateDetailTab::overview, "Overview"},
        {TemplateDetailTab::design, "Design"},
        {TemplateDetailTab::personalize, "Personalize"},
        {TemplateDetailTab::materials, "Materials"},
        {TemplateDetailTab::production, "Production"},
        {TemplateDetailTab::pricing, "Pricing"},
        {TemplateDetailTab::listing, "Listing"},
        {TemplateDetailTab::social, "Social"},
        {TemplateDetailTab::aiPrompts, "AI Prompts"},
        {TemplateDetailTab::safety, "Safety"},
        {TemplateDetailTab::quality, "Quality"},
    }};
};
