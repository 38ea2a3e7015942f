// Local advice: clarifying questions for missing details and the three concept seeds.

#include "services/ai/ProjectRecommendationService.h"

#include <gtest/gtest.h>

namespace {

// Values go by position, so the order of the struct's fields matters here. Seven fields are
// filled, one for each detail that has a question; the six empty ones are never asked about.
AIProjectInput complete()
{
    return AIProjectInput{"Sign", "Wood round", "", "", "", "Welcome", "18 x 18", "Vinyl", "Navy", "", "", "May 1", ""};
}

const char* const deadlineQuestion = "When does the customer need the finished item?";

} // namespace

TEST(ProjectRecommendationQuestions, FollowTheEmptyFieldsInOrderAndStopAtFive)
{
    EXPECT_TRUE(ProjectRecommendationService::clarifyingQuestions(complete()).isEmpty());

    AIProjectInput noDeadline = complete();
    // White space counts as missing.
    noDeadline.deadline = "  \n";
    EXPECT_EQ(ProjectRecommendationService::clarifyingQuestions(noDeadline), QStringList{deadlineQuestion});

    // All seven questions would apply to an empty input. The list stops at five, so the colours
    // and the deadline go unasked.
    const QStringList all = ProjectRecommendationService::clarifyingQuestions(AIProjectInput{});
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all.front(), "What product or finished item do you want to create?");
    EXPECT_EQ(all.back(), "Which material, blank, vinyl, sublimation, acrylic, wood, or paper should be used?");

    // Filling two of the first six fields leaves four questions there, which makes the deadline
    // the fifth and last.
    AIProjectInput fourMissing = AIProjectInput{};
    fourMissing.idea = "Sign";
    fourMissing.colors = "Navy";
    const QStringList questions = ProjectRecommendationService::clarifyingQuestions(fourMissing);
    ASSERT_EQ(questions.size(), 5);
    EXPECT_EQ(questions.back(), deadlineQuestion) << "the deadline shows when at most four of the first six are empty";

    AIProjectInput onlyUnasked = complete();
    onlyUnasked.style = onlyUnasked.budget = onlyUnasked.notes = onlyUnasked.audience = "";
    EXPECT_TRUE(ProjectRecommendationService::clarifyingQuestions(onlyUnasked).isEmpty());
}

TEST(ProjectRecommendationMaterials, AreTrimmedWithoutEmptyNamesOrTheFixedReminder)
{
    // The text is split at commas, the parts are trimmed and blank ones dropped. Order and repeats
    // are kept.
    EXPECT_EQ(ProjectRecommendationService::materialList(" vinyl, , transfer tape ,"),
              QStringList({"vinyl", "transfer tape"}));
    EXPECT_EQ(ProjectRecommendationService::materialList("vinyl,vinyl"), QStringList({"vinyl", "vinyl"}));
    // The reminder stands in when no name is left after the split, so the list is never empty for
    // such text.
    EXPECT_EQ(ProjectRecommendationService::materialList(" , ,"), QStringList{"Confirm material before production"});
}

TEST(ProjectRecommendationSeeds, NameTheTrimmedProductAndTakeFreshIds)
{
    // The spaces around the product check that it is trimmed before it is joined to the prefix of
    // a seed's name.
    AIProjectInput input;
    input.productType = "  Tumbler ";
    input.materials = "Stainless blank, vinyl";
    const QList<AIConceptRecommendation> seeds = ProjectRecommendationService::conceptSeeds(input);
    ASSERT_EQ(seeds.size(), 3);
    EXPECT_EQ(seeds[0].name, "Best Overall Tumbler");
    EXPECT_EQ(seeds[1].name, "Simpler Tumbler");
    EXPECT_EQ(seeds[2].name, "Premium Tumbler");
    EXPECT_EQ(seeds[0].tier, "Best");
    EXPECT_EQ(seeds[1].estimatedComplexity, "Easy");
    EXPECT_EQ(seeds[2].pricingNote, "Add a premium labor and materials allowance before discounting.");
    // All three seeds carry the same parsed material list; the tier does not change it.
    for (const AIConceptRecommendation& seed : seeds)
        EXPECT_EQ(seed.recommendedMaterials, QStringList({"Stainless blank", "vinyl"}));

    const QList<AIConceptRecommendation> again = ProjectRecommendationService::conceptSeeds(input);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(again[i].id, seeds[i].id);
        // Giving the copy the earlier id lets one comparison cover the other fields at once.
        AIConceptRecommendation sameId = again[i];
        sameId.id = seeds[i].id;
        EXPECT_EQ(sameId, seeds[i]) << "all but the id alike";
    }
    // Ids must differ within one call too, not just between calls.
    EXPECT_NE(seeds[0].id, seeds[1].id);

    // Without a product type a general name takes its place, so the prefix is not left alone.
    EXPECT_EQ(ProjectRecommendationService::conceptSeeds(AIProjectInput{})[1].name, "Simpler Custom Craft Project");
}
