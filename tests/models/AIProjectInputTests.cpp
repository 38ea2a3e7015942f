// The builder's input, its option enumerations and the concept recommendation, with
// their JSON forms.

#include "core/Json.h"
#include "models/AIProjectInput.h"

#include <gtest/gtest.h>

namespace {

// The id is given in lower case and the summary holds a quote and a slash, so encoding has to
// change the letter case and escape both characters. The fixed id lets separate calls compare
// equal.
AIConceptRecommendation sampleConcept(QStringList materials = {"Oracal 651", "Transfer tape"})
{
    // The fields are set by position, so their order here must follow the order in which the
    // struct declares them.
    return AIConceptRecommendation{QUuid::fromString(QStringLiteral("0f6a8c3e-2b7d-4e21-9c55-7a1b2c3d4e5f")),
                                   "Best Overall Tumbler", "Best", "A \"quoted\"/slashed summary.", materials,
                                   "Moderate", "Use the normal margin."};
}

std::optional<QList<AIConceptRecommendation>> decoded(const char* json)
{
    // QByteArray reads up to the terminating zero, so "" reaches the decoder as an empty array.
    return AIConceptRecommendation::decodeList(QByteArray(json));
}

} // namespace

TEST(AIBuilderOptions, ConvertOnlyFromTheirExactRawValues)
{
    // "Balanced" belongs to two enumerations, so only the template argument decides which one is
    // read.
    EXPECT_EQ(fromRawValue<AIPromptDetailLevel>("Balanced"), AIPromptDetailLevel::balanced);
    EXPECT_EQ(fromRawValue<AICreativityLevel>("Balanced"), AICreativityLevel::balanced);
    EXPECT_EQ(fromRawValue<AIOutputType>("JSON"), AIOutputType::json);
    // Letter case, wording and a leading space each count: a near match gives nullopt, not the
    // closest case.
    EXPECT_EQ(fromRawValue<AIOutputType>("json"), std::nullopt);
    EXPECT_EQ(fromRawValue<AIProductionPriority>("Easiest to make"), std::nullopt);
    EXPECT_EQ(fromRawValue<AIPromptMode>(" Social Copy"), std::nullopt);

    const std::vector<AIPromptMode> modes = allCases<AIPromptMode>();
    // The size is asserted first because front() and back() on an empty vector are undefined.
    ASSERT_EQ(modes.size(), 5u);
    EXPECT_EQ(rawValue(modes.front()), "Cricut Project Plan");
    EXPECT_EQ(rawValue(modes.back()), "Social Copy");
    EXPECT_EQ(rawValue(AIProductionPriority::premiumFinish), "Premium Finish");
}

TEST(AIConceptRecommendationJson, IsCompactInFieldOrderWithTheIdUpperCaseAndReadsBackEqual)
{
    // The raw literals join without a line break, so the comparison is byte for byte. Inside them
    // \" and \/ are two characters each, which is how the encoder must write a quote and a slash.
    const QByteArray expected =
        R"([{"id":"0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F","name":"Best Overall Tumbler","tier":"Best",)"
        R"("summary":"A \"quoted\"\/slashed summary.","recommendedMaterials":["Oracal 651","Transfer tape"],)"
        R"("estimatedComplexity":"Moderate","pricingNote":"Use the normal margin."}])";
    EXPECT_EQ(AIConceptRecommendation::encodeList({sampleConcept()}), expected);
    EXPECT_EQ(AIConceptRecommendation::decodeList(expected), QList<AIConceptRecommendation>{sampleConcept()});

    // An empty material list keeps its key and is written as [], not left out.
    EXPECT_TRUE(sampleConcept({}).encode().contains(R"("recommendedMaterials":[])"));
    EXPECT_EQ(AIConceptRecommendation::encodeList({}), "[]");
}

TEST(AIConceptRecommendationJson, ReadsKeysInAnyOrderAndIdsOfEitherCase)
{
    // The keys run from pricingNote back to id, the reverse of the written order, and "extra" is a
    // member that the decoder has to skip.
    const auto list = decoded(R"([{"pricingNote":"p","estimatedComplexity":"Easy","recommendedMaterials":[],)"
                              R"("summary":"s","tier":"Simpler","name":"n",)"
                              R"("id":"0f6a8c3e-2b7d-4e21-9c55-7a1b2c3d4e5f","extra":1}])");
    // Reading through an empty optional is undefined, so the test stops here if decoding failed.
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->front().id, sampleConcept().id);
    EXPECT_EQ(list->front().tier, "Simpler");
}

TEST(AIConceptRecommendationJson, AnIncompleteOrMistypedConceptMakesTheWholeListUnreadable)
{
    // The last four entries each spoil one thing in an otherwise readable concept, so each shows a
    // single reason for refusal. The id in braces is refused even though QUuid's own text form has
    // them.
    const char* const unreadable[] = {
        "",
        "not json",
        R"({"id":"0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F"})",
        // no pricingNote
        R"([{"id":"0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F","name":"n","tier":"t","summary":"s",)"
        R"("recommendedMaterials":[],"estimatedComplexity":"e"}])",
        // a material that is not a string
        R"([{"id":"0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F","name":"n","tier":"t","summary":"s",)"
        R"("recommendedMaterials":[1],"estimatedComplexity":"e","pricingNote":"p"}])",
        // an id in braces
        R"([{"id":"{0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F}","name":"n","tier":"t","summary":"s",)"
        R"("recommendedMaterials":[],"estimatedComplexity":"e","pricingNote":"p"}])",
        // null for a text
        R"([{"id":"0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F","name":null,"tier":"t","summary":"s",)"
        R"("recommendedMaterials":[],"estimatedComplexity":"e","pricingNote":"p"}])",
    };
    for (const char* json : unreadable)
        EXPECT_EQ(decoded(json), std::nullopt) << json;
}

TEST(AIProjectInputJson, NeedsEveryFieldAsAStringAndIgnoresOtherKeys)
{
    AIProjectInput input;
    input.idea = "Welcome sign";
    input.notes = "Line one\nline two";
    JsonValue json = input.toJson();
    // The count is taken before "unknown" is added below, so it covers the input's own fields.
    // Their order is fixed too, from idea to notes.
    EXPECT_EQ(json.keys().size(), 13);
    EXPECT_EQ(json.keys().front(), "idea");
    EXPECT_EQ(json.keys().back(), "notes");
    json.insert("unknown", JsonValue::fromBool(true));
    // Going through text, not just the JsonValue, also shows that the line break in the notes
    // survives writing and parsing.
    EXPECT_EQ(AIProjectInput::fromJson(*Json::parse(Json::writeCompact(json))), input);

    JsonValue missing = input.toJson();
    JsonValue withoutDeadline = JsonValue::object();
    // Copies each pair except "deadline". The key and the item at the same index must belong
    // together for this to work.
    for (qsizetype i = 0; i < missing.size(); ++i) {
        if (missing.keys().at(i) != "deadline")
            withoutDeadline.insert(missing.keys().at(i), missing.items()[std::size_t(i)]);
    }
    EXPECT_EQ(AIProjectInput::fromJson(withoutDeadline), std::nullopt);

    JsonValue mistyped = input.toJson();
    // The number 25 is refused and not turned into the text "25".
    mistyped.insert("budget", JsonValue::fromInteger(25));
    EXPECT_EQ(AIProjectInput::fromJson(mistyped), std::nullopt);
}
