#pragma once

// One detailed template of the library: the summary attributes lists and sorts read,
// and the whole document, kept as compact JSON in contentData.

#include "core/Decimal.h"
#include "core/StudioClock.h"
#include "models/templatelibrary/CompactTemplateRecord.h"
#include "models/templatelibrary/DetailedCraftTemplateContent.h"
#include "models/templatelibrary/TemplateLibraryEnumerations.h"
#include "store/StoreObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

class EntityInfo;

class CraftTemplate final : public StoreObject {
public:
    CraftTemplate();
    // Stores the enumerations as raw text, the document encoded, and the gross profit
    // as the price less the material cost, exactly (a loss stays negative).
    CraftTemplate(const QUuid& id, const QString& templateId, std::int64_t templateNumber,
                  const QString& masterTemplateId, const QString& title, CraftTemplateCategory category,
                  const QString& subcategory, const QString& projectType, const QString& primaryOccasion,
                  CraftSkillLevel skillLevel, std::int64_t estimatedCompletionMinutes,
                  const Decimal& estimatedMaterialCost, const Decimal& suggestedRetailPrice,
                  CommercialSellingPotential commercialPotential, CraftTemplateStatus status, bool isMasterTemplate,
                  bool isUserOwnedCopy, bool isFavorite, const DetailedCraftTemplateContent& content,
                  const QDateTime& createdAt, const QDateTime& updatedAt, const QString& createdBy,
                  std::int64_t version, const QString& source, const std::optional<QDateTime>& lastValidatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, templateId, setTemplateId)
    STORE_FIELD(std::int64_t, templateNumber, setTemplateNumber)
    STORE_FIELD(QString, masterTemplateId, setMasterTemplateId)
    STORE_FIELD(QString, title, setTitle)
    STORE_FIELD(QString, categoryRawValue, setCategoryRawValue)
    STORE_FIELD(QString, subcategory, setSubcategory)
    STORE_FIELD(QString, projectType, setProjectType)
    STORE_FIELD(QString, primaryOccasion, setPrimaryOccasion)
    STORE_FIELD(QString, skillLevelRawValue, setSkillLevelRawValue)
    STORE_FIELD(std::int64_t, estimatedCompletionMinutes, setEstimatedCompletionMinutes)
    STORE_FIELD(Decimal, estimatedMaterialCost, setEstimatedMaterialCost)
    STORE_FIELD(Decimal, suggestedRetailPrice, setSuggestedRetailPrice)
    STORE_FIELD(Decimal, estimatedGrossProfit, setEstimatedGrossProfit)
    STORE_FIELD(QString, commercialPotentialRawValue, setCommercialPotentialRawValue)
    STORE_FIELD(QString, statusRawValue, setStatusRawValue)
    STORE_FIELD(bool, isMasterTemplate, setIsMasterTemplate)
    STORE_FIELD(bool, isUserOwnedCopy, setIsUserOwnedCopy)
    STORE_FIELD(bool, isFavorite, setIsFavorite)
    STORE_FIELD(QByteArray, contentData, setContentData)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)
    STORE_FIELD(QString, createdBy, setCreatedBy)
    STORE_FIELD(std::int64_t, version, setVersion)
    STORE_FIELD(QString, source, setSource)
    STORE_FIELD(std::optional<QDateTime>, lastValidatedAt, setLastValidatedAt)

public:
    // Each reads its raw text; any other text gives the fallback and stays stored as it is.
    CraftTemplateCategory category() const
    {
        return enumValueOr(m_categoryRawValue, CraftTemplateCategory::specialtyCrafts);
    }
    CraftSkillLevel skillLevel() const { return enumValueOr(m_skillLevelRawValue, CraftSkillLevel::beginner); }
    CommercialSellingPotential commercialPotential() const
    {
        return enumValueOr(m_commercialPotentialRawValue, CommercialSellingPotential::medium);
    }
    CraftTemplateStatus status() const { return enumValueOr(m_statusRawValue, CraftTemplateStatus::draft); }

    // The stored document, decoded anew on every call; the empty document when the data
    // cannot be read. Reading never writes anything back.
    DetailedCraftTemplateContent content() const;
    // The stored document, or none when the data cannot be read: for callers that would
    // write a changed document back and must not replace unreadable content with the
    // empty document plus their change.
    std::optional<DetailedCraftTemplateContent> readContent() const;
    // Stores the document, then stamps updatedAt with the clock's time, also when the
    // document equals the stored one. The summary attributes are left as they are.
    void setContent(const DetailedCraftTemplateContent& content, const StudioClock& clock = systemNow);

    // The flat summary other software reads. The document is read once; an unreadable
    // one gives empty lists, no main material and a zero size, while the identity,
    // texts, time, prices and the typed values still come from the record.
    CompactTemplateRecord compactRecord() const;
};
