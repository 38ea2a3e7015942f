#pragma once

// The masters worked through in batches of ten, in template-number order. A batch
// makes no content: "generating" one records a completed job, which the caller
// inserts. Nothing here reads or writes the store.

#include "core/StudioClock.h"
#include "core/UuidSource.h"
#include "models/templatelibrary/TemplateGenerationJob.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct TemplateBatchSummary {
    std::int64_t batchNumber = 0;
    std::int64_t startTemplateNumber = 0;
    std::int64_t endTemplateNumber = 0;
    // The first master's category; a batch may hold more than one.
    QString categoryName;
    // Masters ahead of the batch in number order, whatever jobs exist.
    std::int64_t completedBeforeBatch = 0;
    std::int64_t remainingAfterBatch = 0;

    std::int64_t id() const { return batchNumber; }
    bool operator==(const TemplateBatchSummary&) const = default;
};

class TemplateBatchGenerationService {
public:
    explicit TemplateBatchGenerationService(StudioClock clock = systemNow, UuidSource uuids = newUuid);

    // Slices of ten of the masters sorted by number (stably); only the last may be shorter.
    static QList<TemplateBatchSummary> batchSummaries(const QList<TemplateMasterRecord*>& masters);

    // The smallest batch from 1 to 50 without a completed job; none when all fifty have
    // one. The bound is fixed, whatever the number of masters.
    static std::optional<std::int64_t> nextBatchNumber(const QList<TemplateGenerationJob*>& existingJobs);

    // A completed job for the batch, costed at 0.08 for each template number it spans;
    // none when there is no such batch among the masters.
    std::unique_ptr<TemplateGenerationJob> makeCompletedBatchJob(std::int64_t batchNumber,
                                                                 const QList<TemplateMasterRecord*>& masters) const;

private:
    StudioClock m_clock;
    UuidSource m_uuids;
};
