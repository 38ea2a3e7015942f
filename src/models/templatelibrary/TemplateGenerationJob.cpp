/*
 * Fills a generation job from typed values and describes its thirteen fields by attribute name.
 * Category and status go in as enumerations but are held as raw values, and the description names
 * those raw fields, so both sides deal with the same stored form.
 */
#include "models/templatelibrary/TemplateGenerationJob.h"

#include "store/EntityInfo.h"

TemplateGenerationJob::TemplateGenerationJob() = default;

// Takes every value as given: the template numbers are not compared, and the counts are not
// derived from them. With start 101 and end 200, a completedCount of 0 stays 0 until it is
// changed. An empty startedAt or completedAt stays empty.
TemplateGenerationJob::TemplateGenerationJob(
    const QUuid& id, std::int64_t batchNumber, std::int64_t startTemplateNumber, std::int64_t endTemplateNumber,
    CraftTemplateCategory category, TemplateGenerationJobStatus status, std::int64_t completedCount,
    std::int64_t failedCount, const QString& validationFailureSummary, const Decimal& estimatedCost,
    const std::optional<QDateTime>& startedAt, const std::optional<QDateTime>& completedAt,
    const QDateTime& createdAt, const QDateTime& updatedAt)
    : m_batchNumber(batchNumber)
    , m_startTemplateNumber(startTemplateNumber)
    , m_endTemplateNumber(endTemplateNumber)
    , m_categoryRawValue(rawValue(category))
    , m_statusRawValue(rawValue(status))
    , m_completedCount(completedCount)
    , m_failedCount(failedCount)
    , m_validationFailureSummary(validationFailureSummary)
    , m_estimatedCost(estimatedCost)
    , m_startedAt(startedAt)
    , m_completedAt(completedAt)
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
{
    // The id is set apart from the fields above and has no attribute entry of its own below.
    setId(id);
}

const EntityInfo& TemplateGenerationJob::staticEntityInfo()
{
    // Runs once, on the first call, and C++ makes concurrent first callers wait for it. Each text
    // is paired with a member pointer, so renaming a member leaves its attribute name unchanged.
    static const std::unique_ptr<EntityInfo> info
        = EntityBuilder<TemplateGenerationJob>("TemplateGenerationJob", "generation job")
              .attribute("batchNumber", &TemplateGenerationJob::m_batchNumber)
              .attribute("startTemplateNumber", &TemplateGenerationJob::m_startTemplateNumber)
              .attribute("endTemplateNumber", &TemplateGenerationJob::m_endTemplateNumber)
              .attribute("categoryRawValue", &TemplateGenerationJob::m_categoryRawValue)
              .attribute("statusRawValue", &TemplateGenerationJob::m_statusRawValue)
              .attribute("completedCount", &TemplateGenerationJob::m_completedCount)
              .attribute("failedCount", &TemplateGenerationJob::m_failedCount)
              .attribute("validationFailureSummary", &TemplateGenerationJob::m_validationFailureSummary)
              .attribute("estimatedCost", &TemplateGenerationJob::m_estimatedCost)
              .attribute("startedAt", &TemplateGenerationJob::m_startedAt)
              .attribute("completedAt", &TemplateGenerationJob::m_completedAt)
              .attribute("createdAt", &TemplateGenerationJob::m_createdAt)
              .attribute("updatedAt", &TemplateGenerationJob::m_updatedAt)
              .build();
    return *info;
}
