// Generation batches: the masters cut into tens by number, the next batch without a
// completed job, and the completed job of a batch.

#include "services/templatelibrary/TemplateBatchGenerationService.h"
#include "support/TemplateLibraryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup and uses it when a comparison of
// summaries fails. It therefore stands outside the unnamed namespace, next to the type it prints;
// inside, the lookup would miss it and the report would show raw bytes.
void PrintTo(const TemplateBatchSummary& s, std::ostream* os)
{
    *os << "batch " << s.batchNumber << " " << s.startTemplateNumber << "-" << s.endTemplateNumber << " "
        << s.categoryName.toStdString() << " before " << s.completedBeforeBatch << " after " << s.remainingAfterBatch;
}

namespace {

// The category changes after number 10, so the first batch of ten and the later ones can be told
// apart by name. Masters are created in the order of the numbers given, gaps included.
std::vector<std::unique_ptr<TemplateMasterRecord>> mastersNumbered(const QList<int>& numbers)
{
    std::vector<std::unique_ptr<TemplateMasterRecord>> masters;
    for (int number : numbers)
        masters.push_back(makeMaster(number, number <= 10 ? "Kids and Babies" : "Home D\u00e9cor", "Cricut"));
    return masters;
}

// Both ends are included; a first number above the last gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(n);
    return numbers;
}

// The template range stays 1 to 10 whatever the batch, so the search for the next batch has to go
// by batch number alone.
std::unique_ptr<TemplateGenerationJob> job(std::int64_t batch, const QString& status = "completed")
{
    auto made = std::make_unique<TemplateGenerationJob>(
        QUuid::createUuid(), batch, 1, 10, CraftTemplateCategory::homeDecor, TemplateGenerationJobStatus::completed, 10,
        0, "", Decimal(0), std::nullopt, std::nullopt, libraryClockTime(), libraryClockTime());
    // Set as raw text after construction, because the constructor takes the enum and could not
    // hold a text outside it.
    made->setStatusRawValue(status);
    return made;
}

// Each call starts a new sequence of ids, so the first job from a fresh service has a known id.
// The fixed clock makes its times comparable.
TemplateBatchGenerationService fixedService()
{
    return TemplateBatchGenerationService([] { return libraryClockTime(); }, countingUuids());
}

// For literals in canonical form only: the parsed result is dereferenced without a check.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

} // namespace

TEST(TemplateBatchGeneration, FiveHundredFiveMastersGiveFiftyOneBatchesButFiftyAreTracked)
{
    auto masters = mastersNumbered(range(1, 505));
    std::reverse(masters.begin(), masters.end()); // any order gives the same batches
    const QList<TemplateBatchSummary> summaries = TemplateBatchGenerationService::batchSummaries(pointersTo(masters));
    // 505 masters fill 50 batches of ten and leave 5 for the last, which covers 501 to 505 with
    // 500 before it and none after.
    ASSERT_EQ(summaries.size(), 51);
    EXPECT_EQ(summaries.front(), (TemplateBatchSummary{1, 1, 10, "Kids and Babies", 0, 495}));
    EXPECT_EQ(summaries.at(1), (TemplateBatchSummary{2, 11, 20, "Home D\u00e9cor", 10, 485}));
    EXPECT_EQ(summaries.back(), (TemplateBatchSummary{51, 501, 505, "Home D\u00e9cor", 500, 0}));

    std::vector<std::unique_ptr<TemplateGenerationJob>> jobs;
    // Jobs exist for 0 to 51, so each tracked batch is done and there is no next one: 51 is not
    // offered, although it can still be made by number below.
    for (int batch = 0; batch <= 51; ++batch)
        jobs.push_back(job(batch));
    EXPECT_EQ(TemplateBatchGenerationService::nextBatchNumber(pointersTo(jobs)), std::nullopt);

    const auto last = fixedService().makeCompletedBatchJob(51, pointersTo(masters));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->completedCount(), 5);
    // The cost is 0.08 for each counted template: 5 x 0.08 = 0.40.
    EXPECT_EQ(last->estimatedCost(), dec("0.40"));
}

TEST(TemplateBatchGeneration, AGapInTheNumbersIsCountedInTheJob)
{
    // Ten masters numbered 1 to 9 and 11 form one batch, because the cut goes by position in the
    // sorted list and not by the number itself.
    QList<int> numbers = range(1, 9);
    numbers.append(11);
    const auto masters = mastersNumbered(numbers);
    const QList<TemplateBatchSummary> summaries = TemplateBatchGenerationService::batchSummaries(pointersTo(masters));
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries.front(), (TemplateBatchSummary{1, 1, 11, "Kids and Babies", 0, 0}));

    const auto made = fixedService().makeCompletedBatchJob(1, pointersTo(masters));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id(), QUuid("00000001-0000-4000-8000-000000000000"));
    EXPECT_EQ(made->batchNumber(), 1);
    EXPECT_EQ(made->startTemplateNumber(), 1);
    EXPECT_EQ(made->endTemplateNumber(), 11);
    EXPECT_EQ(made->categoryRawValue(), "Kids and Babies");
    EXPECT_EQ(made->statusRawValue(), "completed");
    // The count comes from the range, 11 - 1 + 1 = 11, and not from the ten masters present. The
    // cost follows it: 11 x 0.08 = 0.88.
    EXPECT_EQ(made->completedCount(), 11);
    EXPECT_EQ(made->failedCount(), 0);
    EXPECT_EQ(made->validationFailureSummary(), "");
    EXPECT_EQ(made->estimatedCost(), dec("0.88"));
    EXPECT_EQ(made->startedAt(), libraryClockTime());
    EXPECT_EQ(made->completedAt(), libraryClockTime());
    EXPECT_EQ(made->createdAt(), libraryClockTime());
    EXPECT_EQ(made->updatedAt(), libraryClockTime());
    // The service only builds the job; storing it is left to the caller.
    EXPECT_FALSE(made->isInserted());
}

TEST(TemplateBatchGeneration, NextBatchIsTheSmallestWithoutACompletedJob)
{
    EXPECT_EQ(TemplateBatchGenerationService::nextBatchNumber({}), 1);

    std::vector<std::unique_ptr<TemplateGenerationJob>> jobs;
    // Batch 3 is the first hole. The later job 4 does not hide it, and having that job twice
    // changes nothing.
    for (int batch : {1, 2, 4, 4})
        jobs.push_back(job(batch));
    EXPECT_EQ(TemplateBatchGenerationService::nextBatchNumber(pointersTo(jobs)), 3);

    // A status text that is none of the five reads as queued: not done.
    jobs.clear();
    // The comparison is case-sensitive: the capital letter alone makes this text unknown, so batch
    // 1 is still open.
    jobs.push_back(job(1, "Completed"));
    jobs.push_back(job(2, "failed"));
    EXPECT_EQ(jobs.front()->status(), TemplateGenerationJobStatus::queued);
    EXPECT_EQ(TemplateBatchGenerationService::nextBatchNumber(pointersTo(jobs)), 1);
}

TEST(TemplateBatchGeneration, NoJobForABatchThatDoesNotExist)
{
    const auto masters = mastersNumbered(range(1, 30));
    // Thirty masters give batches 1 to 3, so zero, a negative number and one past the end must all
    // yield no job.
    for (std::int64_t batch : {0, -1, 4})
        EXPECT_FALSE(fixedService().makeCompletedBatchJob(batch, pointersTo(masters))) << batch;
    EXPECT_TRUE(TemplateBatchGenerationService::batchSummaries({}).isEmpty());
    // Without masters even batch 1 does not exist, although it would be the next number to
    // generate.
    EXPECT_FALSE(fixedService().makeCompletedBatchJob(1, {}));
}
