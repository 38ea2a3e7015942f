/*
 * Turns a detailed template into stored values and back again. The constructor and setContent
 * encode the document into m_contentData, staticEntityInfo tells the store which member holds
 * which attribute, and content and readContent decode the bytes again. The summary attributes sit
 * beside the document as values of their own, and nothing here copies one side to the other.
 * compactRecord is where both sides meet: it decodes the document once and merges it with the
 * attributes.
 */
#include "models/templatelibrary/CraftTemplate.h"

#include "core/TextComparison.h"
#include "store/EntityInfo.h"

CraftTemplate::CraftTemplate() = default;

// The cost, price and minutes come from the arguments, never from content.pricing, so the caller
// has to pass figures that agree with the document. The profit is worked out here from those
// arguments: a price of 25.00 and a cost of 8.50 store 16.50, and a price of 5.00 with the same
// cost stores -3.50.
CraftTemplate::CraftTemplate(const QUuid& id, const QString& templateId, std::int64_t templateNumber,
                             const QString& masterTemplateId, const QString& title, CraftTemplateCategory category,
                             const QString& subcategory, const QString& projectType, const QString& primaryOccasion,
                             CraftSkillLevel skillLevel, std::int64_t estimatedCompletionMinutes,
                             const Decimal& estimatedMaterialCost, const Decimal& suggestedRetailPrice,
                             CommercialSellingPotential commercialPotential, CraftTemplateStatus status,
                             bool isMasterTemplate, bool isUserOwnedCopy, bool isFavorite,
                             const DetailedCraftTemplateContent& content, const QDateTime& createdAt,
                             const QDateTime& updatedAt, const QString& createdBy, std::int64_t version,
                             const QString& source, const std::optional<QDateTime>& lastValidatedAt)
    : m_templateId(templateId)
    , m_templateNumber(templateNumber)
    , m_masterTemplateId(masterTemplateId)
    , m_title(title)
    , m_categoryRawValue(rawValue(category))
    , m_subcategory(subcategory)
    , m_projectType(projectType)
    , m_primaryOccasion(primaryOccasion)
    , m_skillLevelRawValue(rawValue(skillLevel))
    , m_estimatedCompletionMinutes(estimatedCompletionMinutes)
    , m_estimatedMaterialCost(estimatedMaterialCost)
    , m_suggestedRetailPrice(suggestedRetailPrice)
    , m_estimatedGrossProfit(suggestedRetailPrice - estimatedMaterialCost)
    , m_commercialPotentialRawValue(rawValue(commercialPotential))
    , m_statusRawValue(rawValue(status))
    , m_isMasterTemplate(isMasterTemplate)
    , m_isUserOwnedCopy(isUserOwnedCopy)
    , m_isFavorite(isFavorite)
    , m_contentData(content.toJson())
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
    , m_createdBy(createdBy)
    , m_version(version)
    , m_source(source)
    , m_lastValidatedAt(lastValidatedAt)
{
    // The id belongs to the base class, so the initialiser list cannot set it.
    setId(id);
}

// The description is built on the first call and shared from then on. The version 4 upgrade step
// creates the table from it, so a store older than that gets every attribute listed here at once.
// A store that already has the table gains a new attribute only through an upgrade step of its
// own.
const EntityInfo& CraftTemplate::staticEntityInfo()
{
    static const std::unique_ptr<EntityInfo> info
        = EntityBuilder<CraftTemplate>("CraftTemplate", "detailed template")
              .unique("templateId", &CraftTemplate::m_templateId, "template identifier")
              .attribute("templateNumber", &CraftTemplate::m_templateNumber)
              .attribute("masterTemplateId", &CraftTemplate::m_masterTemplateId)
              .attribute("title", &CraftTemplate::m_title)
              .attribute("categoryRawValue", &CraftTemplate::m_categoryRawValue)
              .attribute("subcategory", &CraftTemplate::m_subcategory)
              .attribute("projectType", &CraftTemplate::m_projectType)
              .attribute("primaryOccasion", &CraftTemplate::m_primaryOccasion)
              .attribute("skillLevelRawValue", &CraftTemplate::m_skillLevelRawValue)
              .attribute("estimatedCompletionMinutes", &CraftTemplate::m_estimatedCompletionMinutes)
              .attribute("estimatedMaterialCost", &CraftTemplate::m_estimatedMaterialCost)
              .attribute("suggestedRetailPrice", &CraftTemplate::m_suggestedRetailPrice)
              .attribute("estimatedGrossProfit", &CraftTemplate::m_estimatedGrossProfit)
              .attribute("commercialPotentialRawValue", &CraftTemplate::m_commercialPotentialRawValue)
              .attribute("statusRawValue", &CraftTemplate::m_statusRawValue)
              .attribute("isMasterTemplate", &CraftTemplate::m_isMasterTemplate)
              .attribute("isUserOwnedCopy", &CraftTemplate::m_isUserOwnedCopy)
              .attribute("isFavorite", &CraftTemplate::m_isFavorite)
              .attribute("contentData", &CraftTemplate::m_contentData)
              .attribute("createdAt", &CraftTemplate::m_createdAt)
              .attribute("updatedAt", &CraftTemplate::m_updatedAt)
              .attribute("createdBy", &CraftTemplate::m_createdBy)
              .attribute("version", &CraftTemplate::m_version)
              .attribute("source", &CraftTemplate::m_source)
              .attribute("lastValidatedAt", &CraftTemplate::m_lastValidatedAt)
              .build();
    return *info;
}

// value_or returns a copy, so a caller may change the result without touching the shared empty
// document.
DetailedCraftTemplateContent CraftTemplate::content() const
{
    return readContent().value_or(DetailedCraftTemplateContent::empty());
}

std::optional<DetailedCraftTemplateContent> CraftTemplate::readContent() const
{
    return DetailedCraftTemplateContent::fromJson(m_contentData);
}

// An edit inside the document does not reach the attributes: raising pricing.suggestedRetailPrice
// from 25 to 30 leaves the record's own suggestedRetailPrice at 25 until the caller sets it too.
void CraftTemplate::setContent(const DetailedCraftTemplateContent& content, const StudioClock& clock)
{
    setContentData(content.toJson());
    setUpdatedAt(clock());
}

CompactTemplateRecord CraftTemplate::compactRecord() const
{
    // content() parses the whole JSON on each call, so one decoded copy serves all the lines
    // below.
    const DetailedCraftTemplateContent document = content();
    CompactTemplateRecord record;
    record.templateId = m_templateId;
    record.title = m_title;
    // Going through the typed getter means an unknown stored text leaves as the fallback's text,
    // not as it was stored. The skill level and commercial potential below work the same way.
    record.category = rawValue(category());
    record.subcategory = m_subcategory;
    record.keywords = document.productListing.searchKeywords;
    record.skillLevel = rawValue(skillLevel());
    record.completionMinutes = m_estimatedCompletionMinutes;
    record.materialCost = m_estimatedMaterialCost;
    record.suggestedPrice = m_suggestedRetailPrice;
    // The first material in document order counts as the main one; the check is needed because
    // front() must not be called on an empty list.
    record.primaryMaterial = document.materials.isEmpty() ? QString() : document.materials.front().materialName;
    // Every tool is named in document order, optional ones included, and repeated names stay
    // repeated.
    for (const TemplateToolItem& tool : document.tools)
        record.requiredMachine.append(tool.toolName);
    for (const TemplatePersonalizationField& field : document.personalizationFields)
        record.personalizationFields.append(field.label);
    record.finishedWidth = document.dimensions.finishedWidth;
    record.finishedHeight = document.dimensions.finishedHeight;
    record.commercialPotential = rawValue(commercialPotential());
    // A tag is kept when it has "season" in it in any letter case: "Seasonal Gift" passes,
    // "christmas" does not. The finder is made once and used for all the tags.
    const CaseInsensitiveFinder season(QStringLiteral("season"));
    for (const QString& tag : document.productListing.marketplaceTags) {
        if (season.in(tag))
            record.seasonalTags.append(tag);
    }
    // One entry per file, so two files of the same type give that type twice.
    for (const TemplateDigitalFileReference& file : document.digitalFiles)
        record.fileTypes.append(rawValue(file.fileType));
    for (TemplateSafetyFlag flag : document.safetyFlags)
        record.safetyFlags.append(rawValue(flag));
    return record;
}
