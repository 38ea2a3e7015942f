#pragma once

#include "core/EnumSupport.h"

// The kind of prompt a template or a builder request is for. The raw text is also
// the display text and what a template stores.
enum class AIPromptMode { cricutProjectPlan, masterDesignPrompt, customerProof, productListing, socialCopy };

template <>
struct EnumCases<AIPromptMode> {
    static constexpr std::array<std::pair<AIPromptMode, const char*>, 5> table{{
        {AIPromptMode::cricutProjectPlan, "Cricut Project Plan"},
        {AIPromptMode::masterDesignPrompt, "Master Design Prompt"},
        {AIPromptMode::customerProof, "Customer Proof"},
        {AIPromptMode::productListing, "Product Listing"},
        {AIPromptMode::socialCopy, "Social Copy"},
    }};
};
