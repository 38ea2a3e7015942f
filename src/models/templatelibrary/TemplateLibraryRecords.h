#pragma once

// The skeleton of the template library: one row per category and one per master
// concept. They refer to each other by text only: a master names its category by the
// category's raw text.

#include "models/templatelibrary/TemplateLibraryEnumerations.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

class EntityInfo;

class TemplateCategoryRecord final : public StoreObject {
public:
    TemplateCategoryRecord();
    // Stores the category's raw text as the name and its required template count.
    TemplateCategoryRecord(const QUuid& id, CraftTemplateCategory category, std::int64_t displayOrder,
                           const QDateTime& createdAt, const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, name, setName)
    STORE_FIELD(std::int64_t, requiredTemplateCount, setRequiredTemplateCount)
    STORE_FIELD(std::int64_t, displayOrder, setDisplayOrder)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)
};

class TemplateMasterRecord final : public StoreObject {
public:
    TemplateMasterRecord();
    // The number comes before the identifier here, unlike in the stored fields.
    TemplateMasterRecord(const QUuid& id, std::int64_t templateNumber, const QString& templateId,
                         const QString& title, CraftTemplateCategory category, const QString& subcategory,
                         const QString& oneSentenceDescription, const QString& recommendedMachineOrMethod,
                         const QString& primaryMaterial, const QString& intendedCustomer,
                         const QString& similarityWarning, CraftTemplateStatus status, bool isFavorite,
                         const std::optional<QDateTime>& lastViewedAt, const QDateTime& createdAt,
                         const QDateTime& updatedAt, const QString& createdBy, std::int64_t version,
                         const QString& source, const std::optional<QDateTime>& lastValidatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, templateId, setTemplateId)
    STORE_FIELD(std::int64_t, templateNumber, setTemplateNumber)
    STORE_FIELD(QString, title, setTitle)
    STORE_FIELD(QString, categoryRawValue, setCategoryRawValue)
    STORE_FIELD(QString, subcategory, setSubcategory)
    STORE_FIELD(QString, oneSentenceDescription, setOneSentenceDescription)
    STORE_FIELD(QString, recommendedMachineOrMethod, setRecommendedMachineOrMethod)
    STORE_FIELD(QString, primaryMaterial, setPrimaryMaterial)
    STORE_FIELD(QString, intendedCustomer, setIntendedCustomer)
    STORE_FIELD(QString, similarityWarning, setSimilarityWarning)
    STORE_FIELD(QString, statusRawValue, setStatusRawValue)
    STORE_FIELD(bool, isFavorite, setIsFavorite)
    STORE_FIELD(std::optional<QDateTime>, lastViewedAt, setLastViewedAt)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)
    STORE_FIELD(QString, createdBy, setCreatedBy)
    STORE_FIELD(std::int64_t, version, setVersion)
    STORE_FIELD(QString, source, setSource)
    STORE_FIELD(std::optional<QDateTime>, lastValidatedAt, setLastValidatedAt)

public:
    // Any other text reads as specialtyCrafts, and stays as it is in the store.
    CraftTemplateCategory category() const
    {
        return enumValueOr(m_categoryRawValue, CraftTemplateCategory::specialtyCrafts);
    }
    // Any other text reads as draft.
    CraftTemplateStatus status() const { return enumValueOr(m_statusRawValue, CraftTemplateStatus::draft); }
    // The number with at least three digits: "007", "042", "1234".
    QString displayNumber() const;
};
