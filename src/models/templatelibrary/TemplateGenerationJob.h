#pragma once

// The record that a generation batch of ten masters is done. Batches make no content
// (templates are built from fixed rules elsewhere); the job only tracks progress.

#include "core/Decimal.h"
#include "models/templatelibrary/TemplateLibraryEnumerations.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

class EntityInfo;

class TemplateGenerationJob final : public StoreObject {
public:
    TemplateGenerationJob();
    // Stores the category and the status as their raw texts.
    TemplateGenerationJob(const QUuid& id, std::int64_t batchNumber, std::int64_t startTemplateNumber,
                          std::int64_t endTemplateNumber, CraftTemplateCategory category,
                          TemplateGenerationJobStatus status, std::int64_t completedCount, std::int64_t failedCount,
                          const QString& validationFailureSummary, const Decimal& estimatedCost,
                          const std::optional<QDateTime>& startedAt, const std::optional<QDateTime>& completedAt,
                          const QDateTime& createdAt, const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(std::int64_t, batchNumber, setBatchNumber)
    STORE_FIELD(std::int64_t, startTemplateNumber, setStartTemplateNumber)
    STORE_FIELD(std::int64_t, endTemplateNumber, setEndTemplateNumber)
    STORE_FIELD(QString, categoryRawValue, setCategoryRawValue)
    STORE_FIELD(QString, statusRawValue, setStatusRawValue)
    STORE_FIELD(std::int64_t, completedCount, setCompletedCount)
    STORE_FIELD(std::int64_t, failedCount, setFailedCount)
    STORE_FIELD(QString, validationFailureSummary, setValidationFailureSummary)
    STORE_FIELD(Decimal, estimatedCost, setEstimatedCost)
    STORE_FIELD(std::optional<QDateTime>, startedAt, setStartedAt)
    STORE_FIELD(std::optional<QDateTime>, completedAt, setCompletedAt)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)

public:
    // Any other text reads as queued, and stays as it is in the store.
    TemplateGenerationJobStatus status() const
    {
        return enumValueOr(m_statusRawValue, TemplateGenerationJobStatus::queued);
    }
};
