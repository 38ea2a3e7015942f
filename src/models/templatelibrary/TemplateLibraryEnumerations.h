/*
 * Ties each enumerator to a fixed text, so that a value can be kept as text and read back. Each
 * enum is followed by a specialisation of EnumCases that holds its table; the records turn a value
 * into text with rawValue and turn text back with enumValueOr, passing the fallback themselves.
 * Because the records keep the text and not the enum, the strings in the tables are stored data:
 * after an edit to one, rows saved with the old text no longer match and read as the fallback. A
 * new case needs an enumerator, a table row and a larger array size together.
 */
#pragma once

// The template library's enumerations. Three take their display title as raw text
// (categories, equipment, digital file types); the others use the case name. Raw texts
// match exactly (letter case and blanks count) but under canonical equivalence, so a
// "Home Décor" typed with a combining accent is still the category.

#include "core/EnumSupport.h"

#include <QString>

#include <array>
#include <utility>

// The ten library categories, in library order. Fallback: specialtyCrafts.
enum class CraftTemplateCategory {
    homeDecor,
    holidaysSeasonal,
    weddingsEvents,
    personalizedGifts,
    apparelWearables,
    kidsBabies,
    smallBusinessProducts,
    partiesCelebrations,
    organizationLabels,
    specialtyCrafts,
};

// The texts here do double duty: TemplateCategoryRecord stores them as its name and
// TemplateMasterRecord as its categoryRawValue. Changing one breaks the textual link between
// masters and their category row, and such masters then read as specialtyCrafts.
template <>
struct EnumCases<CraftTemplateCategory> {
    // Matters most for "Home Décor", whose accented letter can be one code point or a plain e
    // followed by a combining accent. The two spellings differ as code points but are canonically
    // equivalent.
    static constexpr bool canonicalEquivalence = true;
    // The array size is written by hand. Too many rows fail to compile, but too few do not: the
    // missing ones are value-initialised to the first enumerator with a null text. With size 11
    // and ten rows, the last entry would be homeDecor paired with a null pointer. Raise the size
    // only along with a new row.
    static constexpr std::array<std::pair<CraftTemplateCategory, const char*>, 10> table{{
        {CraftTemplateCategory::homeDecor, "Home D\u00e9cor"},
        {CraftTemplateCategory::holidaysSeasonal, "Holidays and Seasonal"},
        {CraftTemplateCategory::weddingsEvents, "Weddings and Events"},
        {CraftTemplateCategory::personalizedGifts, "Personalized Gifts"},
        {CraftTemplateCategory::apparelWearables, "Apparel and Wearables"},
        {CraftTemplateCategory::kidsBabies, "Kids and Babies"},
        {CraftTemplateCategory::smallBusinessProducts, "Small Business Products"},
        {CraftTemplateCategory::partiesCelebrations, "Parties and Celebrations"},
        {CraftTemplateCategory::organizationLabels, "Organization and Labels"},
        {CraftTemplateCategory::specialtyCrafts, "Specialty Crafts"},
    }};
};

// How many master concepts the library holds in the category; 500 in all.
int requiredTemplateCount(CraftTemplateCategory category);

// Fallback: beginner.
enum class CraftSkillLevel { beginner, confidentBeginner, intermediate, advanced };

// The raw text is the case name, not the label: confidentBeginner is "confidentBeginner" here but
// "Confident Beginner" from displayName. Use the raw text for storing and matching, and
// displayName for showing; a label read back as raw text would not match, because of its capitals
// and its blank.
template <>
struct EnumCases<CraftSkillLevel> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<CraftSkillLevel, const char*>, 4> table{{
        {CraftSkillLevel::beginner, "beginner"},
        {CraftSkillLevel::confidentBeginner, "confidentBeginner"},
        {CraftSkillLevel::intermediate, "intermediate"},
        {CraftSkillLevel::advanced, "advanced"},
    }};
};

// "Beginner", "Confident Beginner", "Intermediate", "Advanced".
QString displayName(CraftSkillLevel level);

// Fallback: medium.
enum class CommercialSellingPotential { low, medium, high };

// All three texts are lower case and matching respects letter case, so "High" does not match and
// gives the caller's fallback.
template <>
struct EnumCases<CommercialSellingPotential> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<CommercialSellingPotential, const char*>, 3> table{{
        {CommercialSellingPotential::low, "low"},
        {CommercialSellingPotential::medium, "medium"},
        {CommercialSellingPotential::high, "high"},
    }};
};

// The editorial status of a master concept or a detailed template. Fallback: draft.
enum class CraftTemplateStatus { draft, review, approved, published, archived };

// TemplateMasterRecord keeps one of these texts in statusRawValue. A text that is not in the table
// reads as draft, so renaming "published" would make masters saved as published read as drafts
// until their stored text is rewritten.
template <>
struct EnumCases<CraftTemplateStatus> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<CraftTemplateStatus, const char*>, 5> table{{
        {CraftTemplateStatus::draft, "draft"},
        {CraftTemplateStatus::review, "review"},
        {CraftTemplateStatus::approved, "approved"},
        {CraftTemplateStatus::published, "published"},
        {CraftTemplateStatus::archived, "archived"},
    }};
};

// The state of a generation-batch job. Fallback: queued.
enum class TemplateGenerationJobStatus { queued, running, paused, completed, failed };

// TemplateGenerationJob stores these texts in statusRawValue, and its status() reads an unlisted
// text as queued. A renamed "completed" would therefore make finished jobs look as if they had not
// begun, while their counts and dates stay as stored.
template <>
struct EnumCases<TemplateGenerationJobStatus> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<TemplateGenerationJobStatus, const char*>, 5> table{{
        {TemplateGenerationJobStatus::queued, "queued"},
        {TemplateGenerationJobStatus::running, "running"},
        {TemplateGenerationJobStatus::paused, "paused"},
        {TemplateGenerationJobStatus::completed, "completed"},
        {TemplateGenerationJobStatus::failed, "failed"},
    }};
};

// What a personalisation field asks for.
enum class PersonalizationFieldType {
    firstName,
    lastName,
    familyName,
    initials,
    date,
    year,
    location,
    quote,
    message,
    colors,
    fonts,
    size,
    material,
    icons,
    photos,
    businessName,
    contactInformation,
    qrCode,
    customText,
    customOption,
};

// The twenty rows must keep pace with the enumerators above. The compiler does not compare the two
// lists, so an enumerator added without a row still builds but has no text in this table. Each row
// names its enumerator, so the pairing of value and text does not rest on position.
template <>
struct EnumCases<PersonalizationFieldType> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<PersonalizationFieldType, const char*>, 20> table{{
        {PersonalizationFieldType::firstName, "firstName"},
        {PersonalizationFieldType::lastName, "lastName"},
        {PersonalizationFieldType::familyName, "familyName"},
        {PersonalizationFieldType::initials, "initials"},
        {PersonalizationFieldType::date, "date"},
        {PersonalizationFieldType::year, "year"},
        {PersonalizationFieldType::location, "location"},
        {PersonalizationFieldType::quote, "quote"},
        {PersonalizationFieldType::message, "message"},
        {PersonalizationFieldType::colors, "colors"},
        {PersonalizationFieldType::fonts, "fonts"},
        {PersonalizationFieldType::size, "size"},
        {PersonalizationFieldType::material, "material"},
        {PersonalizationFieldType::icons, "icons"},
        {PersonalizationFieldType::photos, "photos"},
        {PersonalizationFieldType::businessName, "businessName"},
        {PersonalizationFieldType::contactInformation, "contactInformation"},
        {PersonalizationFieldType::qrCode, "qrCode"},
        {PersonalizationFieldType::customText, "customText"},
        {PersonalizationFieldType::customOption, "customOption"},
    }};
};

// A machine or tool kind.
enum class CraftEquipmentCategory {
    cricut,
    silhouette,
    laserCutter,
    sublimationPrinter,
    heatPress,
    sewingMachine,
    embroideryMachine,
    vinylCutter,
    standardPrinter,
    handTools,
    measuringTools,
    woodworkingTools,
    safetyEquipment,
};

// The raw texts are titles with capitals and blanks: laserCutter is "Laser Cutter", so neither
// "laserCutter" nor "laser cutter" matches. As the title is also the text to match, rewording it
// for display changes what stored text is recognised.
template <>
struct EnumCases<CraftEquipmentCategory> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<CraftEquipmentCategory, const char*>, 13> table{{
        {CraftEquipmentCategory::cricut, "Cricut"},
        {CraftEquipmentCategory::silhouette, "Silhouette"},
        {CraftEquipmentCategory::laserCutter, "Laser Cutter"},
        {CraftEquipmentCategory::sublimationPrinter, "Sublimation Printer"},
        {CraftEquipmentCategory::heatPress, "Heat Press"},
        {CraftEquipmentCategory::sewingMachine, "Sewing Machine"},
        {CraftEquipmentCategory::embroideryMachine, "Embroidery Machine"},
        {CraftEquipmentCategory::vinylCutter, "Vinyl Cutter"},
        {CraftEquipmentCategory::standardPrinter, "Standard Printer"},
        {CraftEquipmentCategory::handTools, "Hand Tools"},
        {CraftEquipmentCategory::measuringTools, "Measuring Tools"},
        {CraftEquipmentCategory::woodworkingTools, "Woodworking Tools"},
        {CraftEquipmentCategory::safetyEquipment, "Safety Equipment"},
    }};
};

// What a machine does to a design component.
enum class ProductionAction { cut, print, engrave, score, sew, embroider, paint, stencil, etch, mold, assemble };

// Each text equals its enumerator's name, so when an enumerator is renamed its string should stay
// as it is, or text written earlier stops matching.
template <>
struct EnumCases<ProductionAction> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<ProductionAction, const char*>, 11> table{{
        {ProductionAction::cut, "cut"},
        {ProductionAction::print, "print"},
        {ProductionAction::engrave, "engrave"},
        {ProductionAction::score, "score"},
        {ProductionAction::sew, "sew"},
        {ProductionAction::embroider, "embroider"},
        {ProductionAction::paint, "paint"},
        {ProductionAction::stencil, "stencil"},
        {ProductionAction::etch, "etch"},
        {ProductionAction::mold, "mold"},
        {ProductionAction::assemble, "assemble"},
    }};
};

// A safety or durability caution of a template or one of its tools.
enum class TemplateSafetyFlag {
    ventilationRequired,
    heatProtectionRequired,
    sharpBladeWarning,
    laserSafetyRequired,
    foodContactLimitation,
    adultSupervisionRequired,
    childSafetyWarning,
    chokingHazard,
    flammableMaterial,
    chemicalHandling,
    electricalEquipment,
    protectiveEyewearRequired,
    notSuitableForChildren,
    outdoorUseNotVerified,
    dishwasherSafetyNotVerified,
    microwaveSafetyNotVerified,
};

// A single row stands for a single flag, and the enumerators have consecutive values from zero,
// not powers of two. They cannot be combined with a bitwise or: values 1 and 2 would give 3, which
// is laserSafetyRequired. Several cautions need a list of flags.
template <>
struct EnumCases<TemplateSafetyFlag> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<TemplateSafetyFlag, const char*>, 16> table{{
        {TemplateSafetyFlag::ventilationRequired, "ventilationRequired"},
        {TemplateSafetyFlag::heatProtectionRequired, "heatProtectionRequired"},
        {TemplateSafetyFlag::sharpBladeWarning, "sharpBladeWarning"},
        {TemplateSafetyFlag::laserSafetyRequired, "laserSafetyRequired"},
        {TemplateSafetyFlag::foodContactLimitation, "foodContactLimitation"},
        {TemplateSafetyFlag::adultSupervisionRequired, "adultSupervisionRequired"},
        {TemplateSafetyFlag::childSafetyWarning, "childSafetyWarning"},
        {TemplateSafetyFlag::chokingHazard, "chokingHazard"},
        {TemplateSafetyFlag::flammableMaterial, "flammableMaterial"},
        {TemplateSafetyFlag::chemicalHandling, "chemicalHandling"},
        {TemplateSafetyFlag::electricalEquipment, "electricalEquipment"},
        {TemplateSafetyFlag::protectiveEyewearRequired, "protectiveEyewearRequired"},
        {TemplateSafetyFlag::notSuitableForChildren, "notSuitableForChildren"},
        {TemplateSafetyFlag::outdoorUseNotVerified, "outdoorUseNotVerified"},
        {TemplateSafetyFlag::dishwasherSafetyNotVerified, "dishwasherSafetyNotVerified"},
        {TemplateSafetyFlag::microwaveSafetyNotVerified, "microwaveSafetyNotVerified"},
    }};
};

// The enumerators run from least to most difficult, so comparing their values follows the
// difficulty.
enum class ShippingDifficulty { easy, moderate, difficult };

// Matching needs the whole text: "moderate" is found, while "Moderate" or "moderate " with a
// trailing blank is not.
template <>
struct EnumCases<ShippingDifficulty> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<ShippingDifficulty, const char*>, 3> table{{
        {ShippingDifficulty::easy, "easy"},
        {ShippingDifficulty::moderate, "moderate"},
        {ShippingDifficulty::difficult, "difficult"},
    }};
};

// The kind of a digital file that belongs to a template.
enum class TemplateDigitalFileType { svg, png, jpg, pdf, dxf, eps, editableText, printReady, cutReady };

// The first six texts are upper-case format names and the last three are phrases that do not
// follow from the enumerators: printReady is "Print-Ready Format", hyphen included. None of them
// is a file extension as it stands; "svg" in lower case does not match "SVG".
template <>
struct EnumCases<TemplateDigitalFileType> {
    static constexpr bool canonicalEquivalence = true;
    static constexpr std::array<std::pair<TemplateDigitalFileType, const char*>, 9> table{{
        {TemplateDigitalFileType::svg, "SVG"},
        {TemplateDigitalFileType::png, "PNG"},
        {TemplateDigitalFileType::jpg, "JPG"},
        {TemplateDigitalFileType::pdf, "PDF"},
        {TemplateDigitalFileType::dxf, "DXF"},
        {TemplateDigitalFileType::eps, "EPS"},
        {TemplateDigitalFileType::editableText, "Editable Text Format"},
        {TemplateDigitalFileType::printReady, "Print-Ready Format"},
        {TemplateDigitalFileType::cutReady, "Cut-Ready Format"},
    }};
};
