// The library's counts and averages.

#include "services/templatelibrary/TemplateLibraryMetricsService.h"
#include "support/TemplateLibraryFixture.h"

#include <gtest/gtest.h>

namespace {

// Cost and price are stored on the record, while the margin goes into the document, so the
// averages draw on both places. The status is set as raw text to allow unknown spellings. The id
// is made of status and cost, as in "T-approved-10", so it differs as long as that pair does.
std::unique_ptr<CraftTemplate> templateWith(const char* status, int cost, int price, int margin)
{
    DetailedCraftTemplateContent content;
    content.pricing.estimatedGrossMargin = Decimal(margin);
    auto made = makeDetailedTemplate(content, QString("T-%1-%2").arg(status).arg(cost), "KWLX-001", "T", Decimal(cost),
                                     Decimal(price));
    made->setStatusRawValue(status);
    return made;
}

// Only the resolved state varies. A fresh UUID keeps the flags distinct although they name the
// same two templates.
std::unique_ptr<DuplicateReviewFlag> flag(bool resolved)
{
    return std::make_unique<DuplicateReviewFlag>(QUuid::createUuid(), "KWLX-001", "KWLX-002", 70,
                                                 "Review recommended", "Similar.", resolved, libraryClockTime());
}

} // namespace

TEST(TemplateLibraryMetrics, NothingGivesZeros)
{
    // With no templates the averages must come out as zero instead of dividing by a count of zero.
    EXPECT_EQ(TemplateLibraryMetricsService().metrics({}, {}, {}), TemplateLibraryMetrics{});
}

TEST(TemplateLibraryMetrics, CountsByStatusAndAveragesUnrounded)
{
    std::vector<std::unique_ptr<TemplateMasterRecord>> masters;
    for (int number = 1; number <= 4; ++number)
        masters.push_back(makeMaster(number, "Kids and Babies", "Cricut"));
    masters[0]->setStatusRawValue("review");
    // The capital letter makes this text unknown, so master 4 is not counted as awaiting review
    // and only master 1 is.
    masters[3]->setStatusRawValue("Review");

    std::vector<std::unique_ptr<CraftTemplate>> templates;
    // The costs add up to 70, the prices to 120 and the margins to 90. The averages divide by all
    // six templates, drafts, archived and the owner's copy included, which gives 70/6, 20 and 15.
    templates.push_back(templateWith("approved", 10, 30, 50));
    templates.push_back(templateWith("published", 20, 40, 10));
    templates.push_back(templateWith("review", 40, 50, 30));
    templates.push_back(templateWith("draft", 0, 0, 0));
    templates.push_back(templateWith("archived", 0, 0, 0));
    templates.push_back(templateWith("Approved", 0, 0, 0)); // no raw text: a draft
    templates.back()->setIsMasterTemplate(false);            // the owner's copy: counted, and counted apart

    std::vector<std::unique_ptr<DuplicateReviewFlag>> flags;
    for (bool resolved : {true, false, true, false, false})
        flags.push_back(flag(resolved));

    TemplateLibraryMetricsService service;
    const TemplateLibraryMetrics metrics = service.metrics(pointersTo(masters), pointersTo(templates), pointersTo(flags));
    EXPECT_EQ(metrics.masterTemplateCount, 4);
    EXPECT_EQ(metrics.detailedTemplateCount, 6);
    EXPECT_EQ(metrics.customizedCopyCount, 1);
    EXPECT_EQ(metrics.awaitingReviewCount, 2) << "one master and one template in review";
    // The approved and the published template. The one spelt "Approved" reads as a draft, and
    // masters do not enter this count.
    EXPECT_EQ(metrics.publishedOrApprovedCount, 2);
    EXPECT_EQ(metrics.unresolvedDuplicateFlagCount, 3);
    EXPECT_EQ(metrics.averageMaterialCost, Decimal(70) / Decimal(6));
    EXPECT_EQ(metrics.averageRetailPrice, Decimal(120) / Decimal(6));
    EXPECT_EQ(metrics.averageGrossMargin, Decimal(15));

    // Drops the last three templates, which contribute only zeros. The sum of the costs stays 70
    // while the divisor falls to 3, giving a quotient that never ends.
    templates.resize(3);
    const TemplateLibraryMetrics three = service.metrics({}, pointersTo(templates), {});
    EXPECT_EQ(three.averageMaterialCost, Decimal(70) / Decimal(3));
    // The average keeps its full precision; rounding to cents happens only when it is formatted as
    // currency.
    EXPECT_EQ(three.averageMaterialCost.toString(), "23.33333333333333333333333333333333");
    EXPECT_EQ(three.averageMaterialCost.currencyString(), "$23.33");
}

TEST(TemplateLibraryMetrics, MastersOnlyGiveZeroAveragesAndNoApprovedTemplates)
{
    auto master = makeMaster(1, "Kids and Babies", "Cricut");
    const TemplateLibraryMetrics metrics = TemplateLibraryMetricsService().metrics({master.get()}, {}, {});
    EXPECT_EQ(metrics.masterTemplateCount, 1);
    EXPECT_EQ(metrics.publishedOrApprovedCount, 0) << "the master is approved, but masters are not counted";
    EXPECT_EQ(metrics.averageRetailPrice, Decimal(0));
}

TEST(TemplateLibraryMetrics, AnUnreadableDocumentAddsAMarginOfZeroAndAChangedOneIsReadAgain)
{
    std::vector<std::unique_ptr<CraftTemplate>> templates;
    templates.push_back(templateWith("approved", 10, 30, 50));
    templates.push_back(templateWith("approved", 20, 30, 40));
    // The broken document hides the margin of 40 set above, but the template still counts in the
    // divisor: (50 + 0) / 2 = 25.
    templates.back()->setContentData("{");
    // One service object handles both calls on purpose. If it kept the first reading of the
    // document, the second call would give 25 again and not (50 + 40) / 2 = 45.
    TemplateLibraryMetricsService service;
    EXPECT_EQ(service.metrics({}, pointersTo(templates), {}).averageGrossMargin, Decimal(25));

    DetailedCraftTemplateContent content;
    content.pricing.estimatedGrossMargin = Decimal(40);
    templates.back()->setContent(content);
    EXPECT_EQ(service.metrics({}, pointersTo(templates), {}).averageGrossMargin, Decimal(45));
}
