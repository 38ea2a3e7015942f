// The prompt for the outside AI assistant: fallbacks, trimming, the exact wording and
// where the options go.

#include "services/ai/AIPrivacyService.h"
#include "services/ai/PromptBuilderService.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Builds the prompt with fixed detail, creativity and priority, so tests vary just the mode and
// the output type. The text is split at line breaks, which lets the checks address it by line
// number.
QStringList promptLines(const AIProjectInput& input, AIPromptMode mode = AIPromptMode::cricutProjectPlan,
                        AIOutputType output = AIOutputType::structuredPlan)
{
    return PromptBuilderService::buildPrompt(input, mode, AIPromptDetailLevel::balanced, AICreativityLevel::balanced,
                                             AIProductionPriority::bestMargin, output)
        .split(u'\n');
}

// Lines are numbered from 1, as the prompt's own layout counts them.
QString line(const QStringList& lines, int number)
{
    // value() gives an empty string for a number outside the list, so a prompt that is too short
    // shows up as a mismatch, not as a crash.
    return lines.value(number - 1);
}

// The fallback for missing details. It stands alone on the lines for the idea and the exact
// wording, and follows a label on the others.
const QString ask = "Ask one concise clarifying question if this is required.";

} // namespace

TEST(PromptBuilder, AnEmptyInputGetsEveryFallback)
{
    AIProjectInput blank = AIProjectInput{};
    // White space must count as blank, so the materials line still gets its fallback.
    blank.materials = " \n\t ";
    const QStringList lines = promptLines(blank);
    ASSERT_EQ(lines.size(), 64);
    EXPECT_EQ(line(lines, 1), "AI PROJECT BUILDER REQUEST");
    EXPECT_EQ(line(lines, 14), ask);
    EXPECT_EQ(line(lines, 26), ask);
    for (int number : {18, 19, 22, 29, 32, 35, 38})
        EXPECT_TRUE(line(lines, number).endsWith(": " + ask)) << number;
    // Details the assistant can do without get a neutral statement instead of a request to ask.
    EXPECT_EQ(line(lines, 17), "Customer context: Use anonymous buyer context only.");
    EXPECT_EQ(line(lines, 50), "Budget or price guidance: Use product catalog costs and target margin when available.");
    EXPECT_EQ(line(lines, 63), "Deadline: No deadline provided.");
    EXPECT_EQ(line(lines, 64), "Notes: None.");
    // A line break at the end would add an empty 65th line to the split text, so the notes line
    // must really be the last.
    EXPECT_FALSE(PromptBuilderService::buildPrompt(blank, {}, {}, {}, {}, {}).endsWith('\n'));
}

TEST(PromptBuilder, ValuesAreTrimmedAndTheExactWordingIsQuotedAsTyped)
{
    AIProjectInput input;
    input.idea = "\n\n  Porch sign\nwith two lines \n";
    input.exactWording = "  Happy Birthday!  ";
    input.occasion = "Birthday";
    const QStringList lines = promptLines(input);
    EXPECT_EQ(line(lines, 14), "Porch sign") << "the idea's own line break stays";
    EXPECT_EQ(line(lines, 15), "with two lines");
    EXPECT_EQ(line(lines, 27), "\"Happy Birthday!\"") << "one line further down for the idea's second line";
    EXPECT_EQ(line(lines, 19), "Occasion: Birthday");

    input.idea = "Porch sign";
    // Inner quotes and markup characters pass through unescaped, since the prompt is plain text.
    input.exactWording = "Say \"hi\" & <bye>";
    EXPECT_EQ(line(promptLines(input), 26), "\"Say \"hi\" & <bye>\"");
    input.exactWording = "  Happy Birthday!  ";
    EXPECT_EQ(line(promptLines(input), 26), "\"Happy Birthday!\"");
}

TEST(PromptBuilder, OptionsAreWrittenOnlyOnLinesSevenToEleven)
{
    // Both prompts share this input, so a difference between them can come only from the mode and
    // the output type.
    const AIProjectInput input{"Sign", "Wood", "", "", "", "Hello", "12 x 12", "Vinyl", "", "", "", "", ""};
    const QStringList plan = promptLines(input);
    const QStringList social = promptLines(input, AIPromptMode::socialCopy, AIOutputType::json);
    // Equal lengths let the loop below run over the plan's lines and still cover the whole social
    // prompt.
    ASSERT_EQ(plan.size(), social.size());
    for (int number = 1; number <= plan.size(); ++number) {
        if (number < 7 || number > 11) {
            EXPECT_EQ(line(plan, number), line(social, number)) << number;
        }
    }
    EXPECT_EQ(line(plan, 7), "Prompt mode: Cricut Project Plan");
    EXPECT_EQ(line(social, 7), "Prompt mode: Social Copy");
    EXPECT_EQ(line(social, 8), "Detail level: Balanced");
    EXPECT_EQ(line(social, 10), "Production priority: Best Margin");
    EXPECT_EQ(line(social, 11), "Output type: JSON");
}

TEST(PromptBuilder, AfterTheFilterTheCustomerIsRedactedAndNotesAreNone)
{
    AIProjectInput input;
    input.customerContext = "Jo Smith";
    input.notes = "Owes $20";
    // The filter runs before the builder. It leaves a sentence in the customer context, so the
    // builder's own fallback is not used there, but it empties the notes, which then read as
    // "None."
    const QStringList lines = promptLines(AIPrivacyService::sanitizedInput(input, {}));
    EXPECT_EQ(line(lines, 17), "Customer context: Customer identifying details redacted.");
    EXPECT_EQ(line(lines, 64), "Notes: None.");
}
