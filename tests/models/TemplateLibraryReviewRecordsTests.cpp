// The library's generation jobs and duplicate review flags in the store.

#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateGenerationJob.h"
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"
#include "support/TemplateLibraryFixture.h"

#include <gtest/gtest.h>

namespace {

// Two calls differ only in the id, so the rest of the record is an exact repeat. The one nullopt
// is the start time, which must come back empty.
std::unique_ptr<TemplateGenerationJob> makeJob(const QUuid& id)
{
    return std::make_unique<TemplateGenerationJob>(
        id, 3, 21, 30, CraftTemplateCategory::homeDecor, TemplateGenerationJobStatus::completed, 10, 0, "",
        *Decimal::fromCanonicalText("0.80"), std::nullopt, libraryClockTime(), libraryClockTime(), libraryClockTime());
}

} // namespace

using TemplateLibraryReviewStore = StoreFixture;

TEST_F(TemplateLibraryReviewStore, JobsAndFlagsComeBackAsStoredAndMayRepeatTheirValues)
{
    const QUuid jobId = QUuid::createUuid();
    store->insert(makeJob(jobId));
    store->insert(makeJob(QUuid::createUuid())); // the same batch again is allowed
    store->insert(std::make_unique<DuplicateReviewFlag>(QUuid::createUuid(), "KWLX-001", "KWLX-002", 72,
                                                        "Review recommended", "Similar.", false, libraryClockTime()));
    // Same pair, score and wording as the flag above. Only the id and the resolved state differ,
    // so isResolved() below tells which of the two came back.
    store->insert(std::make_unique<DuplicateReviewFlag>(QUuid::createUuid(), "KWLX-001", "KWLX-002", 72,
                                                        "Review recommended", "Similar.", true, libraryClockTime()));
    reopen();

    EXPECT_EQ(store->count<TemplateGenerationJob>(), 2);
    EXPECT_EQ(store->count<DuplicateReviewFlag>(), 2);
    const TemplateGenerationJob* job = store->first<TemplateGenerationJob>();
    ASSERT_TRUE(job);
    // The second job has an id of its own, so this holds only if first() returns the job inserted
    // first.
    EXPECT_EQ(job->id(), jobId);
    EXPECT_EQ(job->categoryRawValue(), "Home D\u00e9cor");
    EXPECT_EQ(job->status(), TemplateGenerationJobStatus::completed);
    // Stored as 0.80 and compared with 0.8: equality goes by value, so the trailing zero makes no
    // difference.
    EXPECT_EQ(job->estimatedCost(), *Decimal::fromCanonicalText("0.8"));
    EXPECT_FALSE(job->startedAt());
    EXPECT_EQ(job->completedAt(), libraryClockTime());
    const DuplicateReviewFlag* flag = store->first<DuplicateReviewFlag>();
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->similarityScore(), 72);
    EXPECT_EQ(flag->comparedTemplateId(), "KWLX-002");
    EXPECT_FALSE(flag->isResolved());
}

TEST_F(TemplateLibraryReviewStore, AnOlderStoreGainsTheTablesAndKeepsItsRecords)
{
    addCustomer("Ada");
    ASSERT_TRUE(store->save());
    // The store is let go before its file is changed with plain SQL. The save comes first so that
    // Ada is already in the file by then.
    store.reset();
    // What version 6, the last before the jobs and flags, wrote: everything but their tables.
    runOnFile(storePath(), QStringLiteral("DROP TABLE TemplateGenerationJob; DROP TABLE DuplicateReviewFlag; "
                                          "DROP TABLE ProofRecord; PRAGMA user_version = 6"));

    open();
    // The job table was dropped above, so this record can survive the reopen only if opening the
    // store created the table again.
    store->insert(makeJob(QUuid::createUuid()));
    reopen();
    EXPECT_EQ(store->count<TemplateGenerationJob>(), 1);
    EXPECT_EQ(store->count<DuplicateReviewFlag>(), 0);
    EXPECT_EQ(store->count<Customer>(), 1);
}
