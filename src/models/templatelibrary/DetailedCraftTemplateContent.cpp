/*
 * Translates the detailed template document to compact JSON and back. Each Shape specialisation
 * pairs JSON keys with the members they fill, and JsonFields::encode and decode work from those
 * lists, down from the document's own Shape into the nested records. toJson and fromJson are the
 * two ends of that path, and CraftTemplate keeps the resulting bytes in its contentData. The
 * specialisations have to stand before the functions that encode or decode, because a template may
 * not be specialised after it has been used for that type. Stored documents carry these keys, so a
 * renamed key no longer matches them.
 */
#include "models/templatelibrary/DetailedCraftTemplateContent.h"

#include "core/JsonFields.h"
#include "core/UuidSource.h"
#include "core/UuidText.h"

#include <tuple>

// Every call draws a fresh UUID, so two calls do not give the same id; keep the result if the id
// is needed again.
QString newTemplateItemId()
{
    return UuidText::write(newUuid());
}

// The JSON keys are the field names, in declared order.
using JsonFields::field;

// The key is a text of its own, separate from the member pointer beside it. Renaming a member in
// C++ can therefore leave its key, and the stored documents, as they are.
template <>
struct JsonFields::Shape<FinishedDesignDescription> {
    using R = FinishedDesignDescription;
    static constexpr auto fields = std::make_tuple(field("shape", &R::shape), field("layout", &R::layout), field("textPlacement", &R::textPlacement), field("decorativeElements", &R::decorativeElements), field("numberOfLayers", &R::numberOfLayers), field("recommendedColors", &R::recommendedColors), field("recommendedStyle", &R::recommendedStyle), field("visualProportions", &R::visualProportions), field("frontAppearance", &R::frontAppearance), field("sideAppearance", &R::sideAppearance), field("backAppearance", &R::backAppearance), field("mockupNotes", &R::mockupNotes));
};

// The label is what compactRecord copies out. It follows the order of the list and not
// displayOrder: fields stored as B with order 2 and then A with order 1 come out as B, A. The
// length limit and the pattern are only carried here, not applied to defaultValue.
template <>
struct JsonFields::Shape<TemplatePersonalizationField> {
    using R = TemplatePersonalizationField;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("label", &R::label), field("fieldType", &R::fieldType), field("placeholder", &R::placeholder), field("defaultValue", &R::defaultValue), field("required", &R::required), field("maximumLength", &R::maximumLength), field("allowedValues", &R::allowedValues), field("validationPattern", &R::validationPattern), field("helpText", &R::helpText), field("displayOrder", &R::displayOrder));
};

// Only finishedWidth and finishedHeight go on into the compact record; the depth stays in the
// document. The list states no relation between the sizes, so a minimum above its maximum is not
// caught at this point.
template <>
struct JsonFields::Shape<TemplateDimensions> {
    using R = TemplateDimensions;
    static constexpr auto fields = std::make_tuple(field("finishedWidth", &R::finishedWidth), field("finishedHeight", &R::finishedHeight), field("finishedDepth", &R::finishedDepth), field("recommendedMinimumWidth", &R::recommendedMinimumWidth), field("recommendedMinimumHeight", &R::recommendedMinimumHeight), field("recommendedMaximumWidth", &R::recommendedMaximumWidth), field("recommendedMaximumHeight", &R::recommendedMaximumHeight), field("alternateSizeNotes", &R::alternateSizeNotes));
};

// The position in the list matters, since the first item's materialName becomes the compact
// record's primaryMaterial. JSON keys are case-sensitive: affiliateProductUrl and inventorySku
// must keep exactly this spelling. The estimatedCost of each item is not added up here into the
// pricing record's materialCost.
template <>
struct JsonFields::Shape<TemplateMaterialItem> {
    using R = TemplateMaterialItem;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("materialName", &R::materialName), field("quantity", &R::quantity), field("unit", &R::unit), field("recommendedSize", &R::recommendedSize), field("recommendedThickness", &R::recommendedThickness), field("suggestedFinish", &R::suggestedFinish), field("estimatedCost", &R::estimatedCost), field("acceptableSubstitutes", &R::acceptableSubstitutes), field("required", &R::required), field("supplierNotes", &R::supplierNotes), field("affiliateProductUrl", &R::affiliateProductUrl), field("inventorySku", &R::inventorySku));
};

// Whether an item is needed is keyed differently from type to type: requiredOrOptional here,
// required for materials and personalization fields, isRequired in the quality checklist. JSON
// written by hand has to follow each one.
template <>
struct JsonFields::Shape<TemplateToolItem> {
    using R = TemplateToolItem;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("toolName", &R::toolName), field("toolCategory", &R::toolCategory), field("requiredOrOptional", &R::requiredOrOptional), field("purpose", &R::purpose), field("recommendedModelType", &R::recommendedModelType), field("safetyEquipmentRequired", &R::safetyEquipmentRequired), field("alternativeTools", &R::alternativeTools), field("setupNotes", &R::setupNotes));
};

// The width, height and depth are those of one component and are stored apart from the finished
// dimensions. Likewise layerNumber is not compared with numberOfLayers in the finished design, so
// an edit to one may call for an edit to the other.
template <>
struct JsonFields::Shape<TemplateDesignComponent> {
    using R = TemplateDesignComponent;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("componentName", &R::componentName), field("shape", &R::shape), field("width", &R::width), field("height", &R::height), field("depth", &R::depth), field("material", &R::material), field("layerNumber", &R::layerNumber), field("recommendedColor", &R::recommendedColor), field("placement", &R::placement), field("alignment", &R::alignment), field("productionAction", &R::productionAction), field("cutLineType", &R::cutLineType), field("scoreLineType", &R::scoreLineType), field("engravingArea", &R::engravingArea), field("printArea", &R::printArea), field("assemblyNotes", &R::assemblyNotes));
};

// The alternative wordings have a fixed key each and are not a list, so a third one would need a
// new member and a new key.
template <>
struct JsonFields::Shape<TemplateTextFontGuidance> {
    using R = TemplateTextFontGuidance;
    static constexpr auto fields = std::make_tuple(field("sampleWording", &R::sampleWording), field("alternativeWordingOne", &R::alternativeWordingOne), field("alternativeWordingTwo", &R::alternativeWordingTwo), field("primaryFontStyle", &R::primaryFontStyle), field("secondaryFontStyle", &R::secondaryFontStyle), field("suggestedFontPairing", &R::suggestedFontPairing), field("readabilityGuidance", &R::readabilityGuidance), field("minimumTextSize", &R::minimumTextSize), field("letterSpacingGuidance", &R::letterSpacingGuidance), field("personalizationLayoutRules", &R::personalizationLayoutRules), field("longNameHandling", &R::longNameHandling), field("dateReplacementRules", &R::dateReplacementRules), field("commercialSafetyWarnings", &R::commercialSafetyWarnings));
};

// Both notations of the colour are stored, and neither is worked out from the other. Changing hex
// alone leaves rgb describing the old colour, so set the two together.
template <>
struct JsonFields::Shape<TemplateColorValue> {
    using R = TemplateColorValue;
    static constexpr auto fields = std::make_tuple(field("name", &R::name), field("hex", &R::hex), field("rgb", &R::rgb));
};

// Each role in the palette has its own key, so the colours are found by role and not by position.
template <>
struct JsonFields::Shape<TemplateColorPalette> {
    using R = TemplateColorPalette;
    static constexpr auto fields = std::make_tuple(field("primaryColor", &R::primaryColor), field("secondaryColor", &R::secondaryColor), field("accentColor", &R::accentColor), field("backgroundColor", &R::backgroundColor), field("textColor", &R::textColor), field("neutralAlternative", &R::neutralAlternative), field("seasonalAlternative", &R::seasonalAlternative), field("blackAndWhiteVersion", &R::blackAndWhiteVersion));
};

// The stepNumber is stored beside the step's place in the list, so moving a step does not renumber
// it. The minutes are not summed either: steps of 10, 15 and 20 make 45, while the template's
// estimatedCompletionMinutes stays at whatever it was given.
template <>
struct JsonFields::Shape<TemplateProductionStep> {
    using R = TemplateProductionStep;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("stepNumber", &R::stepNumber), field("title", &R::title), field("instruction", &R::instruction), field("estimatedMinutes", &R::estimatedMinutes), field("toolsUsed", &R::toolsUsed), field("materialsUsed", &R::materialsUsed), field("safetyWarning", &R::safetyWarning), field("qualityCheck", &R::qualityCheck), field("imageReference", &R::imageReference), field("videoReference", &R::videoReference), field("optionalTip", &R::optionalTip));
};

// One record type serves every kind of machine, with cutting, laser, sublimation and printing
// values side by side, and the list is the same whatever machineType says. Note that passes and
// laserPasses are separate values.
template <>
struct JsonFields::Shape<TemplateMachineSettings> {
    using R = TemplateMachineSettings;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("machineType", &R::machineType), field("materialType", &R::materialType), field("bladeType", &R::bladeType), field("cutPressure", &R::cutPressure), field("cutSpeed", &R::cutSpeed), field("passes", &R::passes), field("materialSetting", &R::materialSetting), field("engravingPower", &R::engravingPower), field("engravingSpeed", &R::engravingSpeed), field("laserPasses", &R::laserPasses), field("sublimationTemperature", &R::sublimationTemperature), field("pressingTime", &R::pressingTime), field("pressureLevel", &R::pressureLevel), field("printerSettings", &R::printerSettings), field("testCutRequired", &R::testCutRequired), field("scrapTestInstructions", &R::scrapTestInstructions), field("manufacturerDisclaimer", &R::manufacturerDisclaimer));
};

// The order of assembly and the order of layers are two values, and changing one does not reorder
// the other.
template <>
struct JsonFields::Shape<TemplateAssemblyInstructions> {
    using R = TemplateAssemblyInstructions;
    static constexpr auto fields = std::make_tuple(field("assemblyOrder", &R::assemblyOrder), field("layerOrder", &R::layerOrder), field("alignmentMethod", &R::alignmentMethod), field("adhesivePlacement", &R::adhesivePlacement), field("spacingRequirements", &R::spacingRequirements), field("fasteningMethod", &R::fasteningMethod), field("dryingRequirements", &R::dryingRequirements), field("curingRequirements", &R::curingRequirements), field("commonAssemblyMistakes", &R::commonAssemblyMistakes), field("misalignmentCorrection", &R::misalignmentCorrection));
};

// The tick itself, isCompleted, is part of the document. Saving a ticked item through
// CraftTemplate::setContent therefore rewrites the whole content and stamps updatedAt.
template <>
struct JsonFields::Shape<TemplateQualityChecklistItem> {
    using R = TemplateQualityChecklistItem;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("title", &R::title), field("details", &R::details), field("isRequired", &R::isRequired), field("isCompleted", &R::isCompleted));
};

template <>
struct JsonFields::Shape<TemplateTroubleshootingRecord> {
    using R = TemplateTroubleshootingRecord;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("problem", &R::problem), field("likelyCause", &R::likelyCause), field("correction", &R::correction), field("prevention", &R::prevention));
};

// The pricing and production impacts are carried as given; nothing here applies them to the
// pricing record or to the steps.
template <>
struct JsonFields::Shape<TemplateProductVariation> {
    using R = TemplateProductVariation;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("variationTitle", &R::variationTitle), field("targetCustomer", &R::targetCustomer), field("occasion", &R::occasion), field("alternateMaterial", &R::alternateMaterial), field("alternateMethod", &R::alternateMethod), field("changedComponents", &R::changedComponents), field("pricingImpact", &R::pricingImpact), field("productionImpact", &R::productionImpact), field("description", &R::description));
};

// Totals, profit and margin are stored values, not computed on reading. If materialCost goes from
// 6.00 to 8.00, a totalProductionCost of 17.00 stays 17.00 until it is set to 19.00, and the
// profit and margin need the same care. The template record has its own price, cost and profit
// attributes, which are separate from these.
template <>
struct JsonFields::Shape<TemplatePricingRecord> {
    using R = TemplatePricingRecord;
    static constexpr auto fields = std::make_tuple(field("materialCost", &R::materialCost), field("packagingCost", &R::packagingCost), field("laborMinutes", &R::laborMinutes), field("hourlyLaborValue", &R::hourlyLaborValue), field("platformFees", &R::platformFees), field("paymentProcessingFees", &R::paymentProcessingFees), field("shippingSupplyCost", &R::shippingSupplyCost), field("overheadAllocation", &R::overheadAllocation), field("totalProductionCost", &R::totalProductionCost), field("suggestedRetailPrice", &R::suggestedRetailPrice), field("estimatedGrossProfit", &R::estimatedGrossProfit), field("estimatedGrossMargin", &R::estimatedGrossMargin), field("wholesalePrice", &R::wholesalePrice), field("premiumPersonalizedPrice", &R::premiumPersonalizedPrice), field("minimumSellingPrice", &R::minimumSellingPrice));
};

// No key names a unit for the package sizes or the weight, and nothing is converted here, so
// writer and reader have to agree on the units.
template <>
struct JsonFields::Shape<TemplatePackagingRecord> {
    using R = TemplatePackagingRecord;
    static constexpr auto fields = std::make_tuple(field("packagingMaterials", &R::packagingMaterials), field("productProtection", &R::productProtection), field("presentationRecommendations", &R::presentationRecommendations), field("shippingContainer", &R::shippingContainer), field("fragileItemPrecautions", &R::fragileItemPrecautions), field("moistureProtection", &R::moistureProtection), field("careInstructionCard", &R::careInstructionCard), field("estimatedPackageWidth", &R::estimatedPackageWidth), field("estimatedPackageHeight", &R::estimatedPackageHeight), field("estimatedPackageDepth", &R::estimatedPackageDepth), field("estimatedPackageWeight", &R::estimatedPackageWeight), field("shippingDifficulty", &R::shippingDifficulty));
};

// compactRecord reads two of these: searchKeywords pass whole into its keywords, while
// marketplaceTags are filtered down to its seasonalTags.
template <>
struct JsonFields::Shape<TemplateProductListingCopy> {
    using R = TemplateProductListingCopy;
    static constexpr auto fields = std::make_tuple(field("productListingTitle", &R::productListingTitle), field("shortDescription", &R::shortDescription), field("fullDescription", &R::fullDescription), field("featureBullets", &R::featureBullets), field("personalizationInstructions", &R::personalizationInstructions), field("careInstructions", &R::careInstructions), field("processingTimeWording", &R::processingTimeWording), field("commercialUseDisclaimer", &R::commercialUseDisclaimer), field("searchKeywords", &R::searchKeywords), field("marketplaceTags", &R::marketplaceTags));
};

// The hashtags are kept apart from the listing's marketplaceTags and do not reach the compact
// record.
template <>
struct JsonFields::Shape<TemplateSocialMediaContent> {
    using R = TemplateSocialMediaContent;
    static constexpr auto fields = std::make_tuple(field("instagramCaption", &R::instagramCaption), field("facebookPost", &R::facebookPost), field("pinterestTitle", &R::pinterestTitle), field("pinterestDescription", &R::pinterestDescription), field("shortVideoHook", &R::shortVideoHook), field("behindTheScenesCaption", &R::behindTheScenesCaption), field("hashtags", &R::hashtags));
};

// The materials and colors here are the prompt's own and are not drawn from the document's
// materials or palette. After a change there, the prompt still describes the old product until it
// is edited as well.
template <>
struct JsonFields::Shape<TemplateMockupImagePrompt> {
    using R = TemplateMockupImagePrompt;
    static constexpr auto fields = std::make_tuple(field("craftType", &R::craftType), field("materials", &R::materials), field("colors", &R::colors), field("personalization", &R::personalization), field("setting", &R::setting), field("lighting", &R::lighting), field("cameraAngle", &R::cameraAngle), field("styling", &R::styling), field("background", &R::background), field("scaleReference", &R::scaleReference), field("photographyInstructions", &R::photographyInstructions), field("negativePrompt", &R::negativePrompt), field("aspectRatio", &R::aspectRatio));
};

// As with the mockup prompt, these values stand alone: cutLines and scoreLines are not derived
// from the cutLineType and scoreLineType of the design components.
template <>
struct JsonFields::Shape<TemplateEditableDesignPrompt> {
    using R = TemplateEditableDesignPrompt;
    static constexpr auto fields = std::make_tuple(field("canvasDimensions", &R::canvasDimensions), field("shapes", &R::shapes), field("textHierarchy", &R::textHierarchy), field("layers", &R::layers), field("borders", &R::borders), field("icons", &R::icons), field("spacing", &R::spacing), field("cutLines", &R::cutLines), field("scoreLines", &R::scoreLines), field("engravingAreas", &R::engravingAreas), field("printSafeAreas", &R::printSafeAreas), field("bleedArea", &R::bleedArea), field("transparentBackground", &R::transparentBackground), field("fileOutputRecommendations", &R::fileOutputRecommendations), field("editableTextRequirements", &R::editableTextRequirements), field("groupedLayerRequirements", &R::groupedLayerRequirements));
};

// The fileType is an enumeration, which compactRecord turns into its raw text. It does so for
// every reference in the list, without looking at appliesToProject.
template <>
struct JsonFields::Shape<TemplateDigitalFileReference> {
    using R = TemplateDigitalFileReference;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("fileType", &R::fileType), field("appliesToProject", &R::appliesToProject), field("attachmentReference", &R::attachmentReference), field("generationNotes", &R::generationNotes));
};

// The root of the document, whose entries lead into the shapes above. A member added to the class
// but not listed here still compiles, yet toJson leaves it out and it comes back with its default
// value after a reload. The same holds for every nested shape.
template <>
struct JsonFields::Shape<DetailedCraftTemplateContent> {
    using R = DetailedCraftTemplateContent;
    static constexpr auto fields = std::make_tuple(
        field("overview", &R::overview), field("finishedDesign", &R::finishedDesign),
        field("personalizationFields", &R::personalizationFields), field("dimensions", &R::dimensions),
        field("materials", &R::materials), field("tools", &R::tools),
        field("designComponents", &R::designComponents), field("textGuidance", &R::textGuidance),
        field("colorPalette", &R::colorPalette), field("productionSteps", &R::productionSteps),
        field("machineSettings", &R::machineSettings), field("assembly", &R::assembly),
        field("safetyFlags", &R::safetyFlags), field("qualityChecklist", &R::qualityChecklist),
        field("troubleshooting", &R::troubleshooting), field("beginnerVersion", &R::beginnerVersion),
        field("advancedVersion", &R::advancedVersion), field("variations", &R::variations),
        field("pricing", &R::pricing), field("packaging", &R::packaging),
        field("productListing", &R::productListing), field("socialMedia", &R::socialMedia),
        field("mockupPrompt", &R::mockupPrompt), field("editableDesignPrompt", &R::editableDesignPrompt),
        field("digitalFiles", &R::digitalFiles));
};

// Made on the first call, with every member at its default, and shared by all callers for the rest
// of the run. It is handed out as const, so whoever wants to fill it in must take a copy, as
// CraftTemplate::content does.
const DetailedCraftTemplateContent& DetailedCraftTemplateContent::empty()
{
    static const DetailedCraftTemplateContent document;
    return document;
}

// Works in two stages: the shapes turn the document into a JSON value, which is then written out
// as compact text.
QByteArray DetailedCraftTemplateContent::toJson() const
{
    return Json::writeCompact(JsonFields::encode(*this));
}

// Reading is all or nothing. Text that is not JSON, such as a document cut off halfway, stops at
// the parse; valid JSON that does not fit the shapes stops at the decode. Both give none, so a
// caller cannot tell the two apart.
std::optional<DetailedCraftTemplateContent> DetailedCraftTemplateContent::fromJson(const QByteArray& data)
{
    const std::optional<JsonValue> json = Json::parse(data);
    if (!json)
        return std::nullopt;
    // Decoding fills a local document, so a failure partway through never hands a half-filled one
    // to the caller.
    DetailedCraftTemplateContent document;
    if (!JsonFields::decode(*json, document))
        return std::nullopt;
    return document;
}
