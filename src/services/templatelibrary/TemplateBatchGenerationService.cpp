/*
 * Sorts the masters by number, cuts them into slices of ten and turns one slice into a completed
 * job record. The slices are worked out afresh from the list passed in, so a batch number is a
 * position in the sorted list and can come to cover other masters when the list changes.
 * nextBatchNumber picks a number from the jobs alone, and makeCompletedBatchJob then looks that
 * number up among the slices, so it can still find nothing.
 */
#include "services/templatelibrary/TemplateBatchGenerationService.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr qsizetype batchSize = 10;
constexpr std::int64_t lastTrackedBatch = 50;

} // namespace

TemplateBatchGenerationService::TemplateBatchGenerationService(StudioClock clock, UuidSource uuids)
    : m_clock(std::move(clock))
    , m_uuids(std::move(uuids))
{
}

QList<TemplateBatchSummary> TemplateBatchGenerationService::batchSummaries(const QList<TemplateMasterRecord*>& masters)
{
    // The copy is of pointers, so the caller's list keeps its order; the comparison dereferences
    // each one, so none may be null.
    QList<TemplateMasterRecord*> sorted = masters;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TemplateMasterRecord* a, const TemplateMasterRecord* b) {
        return a->templateNumber() < b->templateNumber();
    });
    const qsizetype n = sorted.size();
    QList<TemplateBatchSummary> summaries;
    for (qsizetype start = 0; start < n; start += batchSize) {
        // With 23 masters the last slice starts at 20 and ends at 23: batch 20 / 10 + 1 = 3, 20
        // ahead of it and none after.
        const qsizetype end = std::min(start + batchSize, n);
        TemplateBatchSummary summary;
        summary.batchNumber = start / batchSize + 1;
        summary.startTemplateNumber = sorted.at(start)->templateNumber();
        summary.endTemplateNumber = sorted.at(end - 1)->templateNumber();
        summary.categoryName = rawValue(sorted.at(start)->category());
        summary.completedBeforeBatch = start;
        summary.remainingAfterBatch = std::max<qsizetype>(0, n - end);
        summaries.append(summary);
    }
    return summaries;
}

std::optional<std::int64_t>
TemplateBatchGenerationService::nextBatchNumber(const QList<TemplateGenerationJob*>& existingJobs)
{
    QSet<std::int64_t> completed;
    for (const TemplateGenerationJob* job : existingJobs) {
        // A job in another status leaves its batch open, so that number is offered again.
        if (job->status() == TemplateGenerationJobStatus::completed)
            completed.insert(job->batchNumber());
    }
    for (std::int64_t batch = 1; batch <= lastTrackedBatch; ++batch) {
        if (!completed.contains(batch))
            return batch;
    }
    return std::nullopt;
}

std::unique_ptr<TemplateGenerationJob>
TemplateBatchGenerationService::makeCompletedBatchJob(std::int64_t batchNumber,
                                                      const QList<TemplateMasterRecord*>& masters) const
{
    const QList<TemplateBatchSummary> summaries = batchSummaries(masters);
    const auto summary = std::find_if(summaries.cbegin(), summaries.cend(), [batchNumber](const TemplateBatchSummary& s) {
        return s.batchNumber == batchNumber;
    });
    if (summary == summaries.cend())
        return nullptr;
    const auto first = std::find_if(masters.cbegin(), masters.cend(), [&summary](const TemplateMasterRecord* m) {
        return m->templateNumber() == summary->startTemplateNumber;
    });
    if (first == masters.cend())
        return nullptr;
    // The count follows the numbers, so a gap in the numbering is counted too.
    const std::int64_t count = summary->endTemplateNumber - summary->startTemplateNumber + 1;
    // One reading serves all four dates of the job, so they are equal.
    const QDateTime now = m_clock();
    // Templates 11 to 20 give a count of 10 and a cost of 10 × 0.08 = 0.80.
    return std::make_unique<TemplateGenerationJob>(
        m_uuids(), batchNumber, summary->startTemplateNumber, summary->endTemplateNumber, (*first)->category(),
        TemplateGenerationJobStatus::completed, count, 0, QString(), Decimal(count) * Decimal::fromScaled(8, 2), now,
        now, now, now);
}
