/*
 * Fixed lookups by switch: a category gives its share of the library's master concepts, a skill
 * level gives its label for display.
 */
#include "models/templatelibrary/TemplateLibraryEnumerations.h"

int requiredTemplateCount(CraftTemplateCategory category)
{
    switch (category) {
    case CraftTemplateCategory::homeDecor: return 70;
    case CraftTemplateCategory::holidaysSeasonal: return 90;
    case CraftTemplateCategory::weddingsEvents: return 55;
    case CraftTemplateCategory::personalizedGifts: return 60;
    case CraftTemplateCategory::apparelWearables: return 60;
    case CraftTemplateCategory::kidsBabies: return 45;
    case CraftTemplateCategory::smallBusinessProducts: return 45;
    case CraftTemplateCategory::partiesCelebrations: return 40;
    case CraftTemplateCategory::organizationLabels: return 25;
    case CraftTemplateCategory::specialtyCrafts: return 10;
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // label, a compiler can warn when a new category lacks a count.
    return 0;
}

QString displayName(CraftSkillLevel level)
{
    switch (level) {
    case CraftSkillLevel::beginner: return QStringLiteral("Beginner");
    case CraftSkillLevel::confidentBeginner: return QStringLiteral("Confident Beginner");
    case CraftSkillLevel::intermediate: return QStringLiteral("Intermediate");
    case CraftSkillLevel::advanced: return QStringLiteral("Advanced");
    }
    // A value outside the four levels gives a null QString, which also tests as empty.
    return QString();
}
