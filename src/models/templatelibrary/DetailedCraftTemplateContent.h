#pragma once

// The detailed template document: the 25 sections of one detailed template and the
// records they are made of. Plain values with value equality (decimals by value).
// List elements that carry an identity get a new upper-case UUID text when they are
// made without one; an `id` read from JSON stays as it was.

#include "core/Decimal.h"
#include "models/templatelibrary/TemplateLibraryEnumerations.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// A new identifier for a list element: the 36-character UUID text in upper case.
QString newTemplateItemId();

// --- The design brief ---

// The look of the finished piece.
struct FinishedDesignDescription {
    QString shape;
    QString layout;
    QString textPlacement;
    QString decorativeElements;
    std::int64_t numberOfLayers = 0;
    QStringList recommendedColors;
    QString recommendedStyle;
    QString visualProportions;
    QString frontAppearance;
    QString sideAppearance;
    QString backAppearance;
    QString mockupNotes;

    bool operator==(const FinishedDesignDescription&) const = default;
};

// One item the customer can personalise. The constraints travel with the template;
// nothing checks input against them.
struct TemplatePersonalizationField {
    QString id;
    QString label;
    PersonalizationFieldType fieldType{};
    QString placeholder;
    QString defaultValue;
    bool required = false;
    std::int64_t maximumLength = 0;
    QStringList allowedValues;
    QString validationPattern;
    QString helpText;
    std::int64_t displayOrder = 0;

    bool operator==(const TemplatePersonalizationField&) const = default;
};

// The finished size, in inches (the document stores no unit).
struct TemplateDimensions {
    Decimal finishedWidth;
    Decimal finishedHeight;
    Decimal finishedDepth;
    Decimal recommendedMinimumWidth;
    Decimal recommendedMinimumHeight;
    Decimal recommendedMaximumWidth;
    Decimal recommendedMaximumHeight;
    QString alternateSizeNotes;

    bool operator==(const TemplateDimensions&) const = default;
};

struct TemplateMaterialItem {
    QString id = newTemplateItemId();
    QString materialName;
    Decimal quantity;
    QString unit;
    QString recommendedSize;
    QString recommendedThickness;
    QString suggestedFinish;
    Decimal estimatedCost;
    QStringList acceptableSubstitutes;
    bool required = false;
    QString supplierNotes;
    QString affiliateProductUrl;
    QString inventorySku;

    bool operator==(const TemplateMaterialItem&) const = default;
};

struct TemplateToolItem {
    QString id = newTemplateItemId();
    QString toolName;
    CraftEquipmentCategory toolCategory{};
    QString requiredOrOptional;
    QString purpose;
    QString recommendedModelType;
    QList<TemplateSafetyFlag> safetyEquipmentRequired;
    QStringList alternativeTools;
    QString setupNotes;

    bool operator==(const TemplateToolItem&) const = default;
};

// --- Components, text and colour ---

// One piece of the design; lengths in inches.
struct TemplateDesignComponent {
    QString id;
    QString componentName;
    QString shape;
    Decimal width;
    Decimal height;
    Decimal depth;
    QString material;
    std::int64_t layerNumber = 0;
    QString recommendedColor;
    QString placement;
    QString alignment;
    ProductionAction productionAction{};
    QString cutLineType;
    QString scoreLineType;
    QString engravingArea;
    QString printArea;
    QString assemblyNotes;

    bool operator==(const TemplateDesignComponent&) const = default;
};

struct TemplateTextFontGuidance {
    QString sampleWording;
    QString alternativeWordingOne;
    QString alternativeWordingTwo;
    QString primaryFontStyle;
    QString secondaryFontStyle;
    QString suggestedFontPairing;
    QString readabilityGuidance;
    Decimal minimumTextSize;
    QString letterSpacingGuidance;
    QString personalizationLayoutRules;
    QString longNameHandling;
    QString dateReplacementRules;
    QStringList commercialSafetyWarnings;

    bool operator==(const TemplateTextFontGuidance&) const = default;
};

// A named colour: "#" and six hexadecimal digits, and the same as "r,g,b".
struct TemplateColorValue {
    QString name;
    QString hex = QStringLiteral("#000000");
    QString rgb;

    bool operator==(const TemplateColorValue&) const = default;
};

struct TemplateColorPalette {
    TemplateColorValue primaryColor;
    TemplateColorValue secondaryColor;
    TemplateColorValue accentColor;
    TemplateColorValue backgroundColor = {QStringLiteral("White"), QStringLiteral("#FFFFFF"), QStringLiteral("255,255,255")};
    TemplateColorValue textColor = {QStringLiteral("Black"), QStringLiteral("#111111"), QStringLiteral("17,17,17")};
    TemplateColorValue neutralAlternative;
    TemplateColorValue seasonalAlternative;
    QList<TemplateColorValue> blackAndWhiteVersion;

    bool operator==(const TemplateColorPalette&) const = default;
};

// --- Production and quality ---

// Readers order steps by stepNumber (stable), not by their place in the list.
struct TemplateProductionStep {
    QString id = newTemplateItemId();
    std::int64_t stepNumber = 0;
    QString title;
    QString instruction;
    std::int64_t estimatedMinutes = 0;
    QStringList toolsUsed;
    QStringList materialsUsed;
    QString safetyWarning;
    QString qualityCheck;
    QString imageReference;
    QString videoReference;
    QString optionalTip;

    bool operator==(const TemplateProductionStep&) const = default;
};

// Starting recommendations in words; a setting the machine kind does not use is empty.
struct TemplateMachineSettings {
    QString id = newTemplateItemId();
    CraftEquipmentCategory machineType{};
    QString materialType;
    QString bladeType;
    QString cutPressure;
    QString cutSpeed;
    QString passes;
    QString materialSetting;
    QString engravingPower;
    QString engravingSpeed;
    QString laserPasses;
    QString sublimationTemperature;
    QString pressingTime;
    QString pressureLevel;
    QString printerSettings;
    bool testCutRequired = false;
    QString scrapTestInstructions;
    QString manufacturerDisclaimer;

    bool operator==(const TemplateMachineSettings&) const = default;
};

struct TemplateAssemblyInstructions {
    QStringList assemblyOrder;
    QStringList layerOrder;
    QString alignmentMethod;
    QString adhesivePlacement;
    QString spacingRequirements;
    QString fasteningMethod;
    QString dryingRequirements;
    QString curingRequirements;
    QStringList commonAssemblyMistakes;
    QString misalignmentCorrection;

    bool operator==(const TemplateAssemblyInstructions&) const = default;
};

struct TemplateQualityChecklistItem {
    QString id = newTemplateItemId();
    QString title;
    QString details;
    bool isRequired = false;
    bool isCompleted = false;

    bool operator==(const TemplateQualityChecklistItem&) const = default;
};

struct TemplateTroubleshootingRecord {
    QString id = newTemplateItemId();
    QString problem;
    QString likelyCause;
    QString correction;
    QString prevention;

    bool operator==(const TemplateTroubleshootingRecord&) const = default;
};

struct TemplateProductVariation {
    QString id = newTemplateItemId();
    QString variationTitle;
    QString targetCustomer;
    QString occasion;
    QString alternateMaterial;
    QString alternateMethod;
    QStringList changedComponents;
    QString pricingImpact;
    QString productionImpact;
    QString description;

    bool operator==(const TemplateProductVariation&) const = default;
};

// --- Pricing, packaging and marketing ---

// An empty record values labour at 25 an hour; every other amount is 0.
struct TemplatePricingRecord {
    Decimal materialCost;
    Decimal packagingCost;
    Decimal laborMinutes;
    Decimal hourlyLaborValue = Decimal(25);
    Decimal platformFees;
    Decimal paymentProcessingFees;
    Decimal shippingSupplyCost;
    Decimal overheadAllocation;
    Decimal totalProductionCost;
    Decimal suggestedRetailPrice;
    Decimal estimatedGrossProfit;
    Decimal estimatedGrossMargin;
    Decimal wholesalePrice;
    Decimal premiumPersonalizedPrice;
    Decimal minimumSellingPrice;

    bool operator==(const TemplatePricingRecord&) const = default;
};

struct TemplatePackagingRecord {
    QStringList packagingMaterials;
    QString productProtection;
    QString presentationRecommendations;
    QString shippingContainer;
    QString fragileItemPrecautions;
    QString moistureProtection;
    QString careInstructionCard;
    Decimal estimatedPackageWidth;
    Decimal estimatedPackageHeight;
    Decimal estimatedPackageDepth;
    Decimal estimatedPackageWeight;
    ShippingDifficulty shippingDifficulty = ShippingDifficulty::easy;

    bool operator==(const TemplatePackagingRecord&) const = default;
};

struct TemplateProductListingCopy {
    QString productListingTitle;
    QString shortDescription;
    QString fullDescription;
    QStringList featureBullets;
    QString personalizationInstructions;
    QString careInstructions;
    QString processingTimeWording;
    QString commercialUseDisclaimer;
    QStringList searchKeywords;
    QStringList marketplaceTags;

    bool operator==(const TemplateProductListingCopy&) const = default;
};

struct TemplateSocialMediaContent {
    QString instagramCaption;
    QString facebookPost;
    QString pinterestTitle;
    QString pinterestDescription;
    QString shortVideoHook;
    QString behindTheScenesCaption;
    QStringList hashtags;

    bool operator==(const TemplateSocialMediaContent&) const = default;
};

struct TemplateMockupImagePrompt {
    QString craftType;
    QString materials;
    QString colors;
    QString personalization;
    QString setting;
    QString lighting;
    QString cameraAngle;
    QString styling;
    QString background;
    QString scaleReference;
    QString photographyInstructions;
    QString negativePrompt = QStringLiteral("No copyrighted characters, protected logos, celebrity likenesses, or recognizable branded artwork.");
    QString aspectRatio = QStringLiteral("4:3");

    bool operator==(const TemplateMockupImagePrompt&) const = default;
};

struct TemplateEditableDesignPrompt {
    QString canvasDimensions;
    QStringList shapes;
    QString textHierarchy;
    QStringList layers;
    QString borders;
    QStringList icons;
    QString spacing;
    QString cutLines;
    QString scoreLines;
    QString engravingAreas;
    QString printSafeAreas;
    QString bleedArea;
    bool transparentBackground = true;
    QList<TemplateDigitalFileType> fileOutputRecommendations;
    QString editableTextRequirements;
    QString groupedLayerRequirements;

    bool operator==(const TemplateEditableDesignPrompt&) const = default;
};

struct TemplateDigitalFileReference {
    QString id = newTemplateItemId();
    TemplateDigitalFileType fileType{};
    bool appliesToProject = false;
    QString attachmentReference;
    QString generationNotes;

    bool operator==(const TemplateDigitalFileReference&) const = default;
};

// --- The document ---

struct DetailedCraftTemplateContent {
    QString overview;
    FinishedDesignDescription finishedDesign;
    QList<TemplatePersonalizationField> personalizationFields;
    TemplateDimensions dimensions;
    QList<TemplateMaterialItem> materials;
    QList<TemplateToolItem> tools;
    QList<TemplateDesignComponent> designComponents;
    TemplateTextFontGuidance textGuidance;
    TemplateColorPalette colorPalette;
    QList<TemplateProductionStep> productionSteps;
    QList<TemplateMachineSettings> machineSettings;
    TemplateAssemblyInstructions assembly;
    QList<TemplateSafetyFlag> safetyFlags;
    QList<TemplateQualityChecklistItem> qualityChecklist;
    QList<TemplateTroubleshootingRecord> troubleshooting;
    QString beginnerVersion;
    QString advancedVersion;
    QList<TemplateProductVariation> variations;
    TemplatePricingRecord pricing;
    TemplatePackagingRecord packaging;
    TemplateProductListingCopy productListing;
    TemplateSocialMediaContent socialMedia;
    TemplateMockupImagePrompt mockupPrompt;
    TemplateEditableDesignPrompt editableDesignPrompt;
    QList<TemplateDigitalFileReference> digitalFiles;

    bool operator==(const DetailedCraftTemplateContent&) const = default;

    // What stands in for a document that cannot be read: every section empty except the
    // defaults its records carry (palette, labour rate 25, shipping "easy", the mockup's
    // negative prompt and "4:3", a transparent background).
    static const DetailedCraftTemplateContent& empty();

    // Compact JSON, UTF-8, no white space, every key of every object in declared
    // order, decimals as their canonical text: the same document always gives the
    // same bytes.
    QByteArray toJson() const;
    // All or nothing: none when the data is not a JSON object, a key anywhere is
    // missing or null, a value has another JSON type, an integer is not whole or too
    // large, or a text is no raw text of its enumeration. Keys of other names are
    // ignored (and so dropped when the document is written again).
    static std::optional<DetailedCraftTemplateContent> fromJson(const QByteArray& data);
};
