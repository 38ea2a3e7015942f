// The starter prompt templates, their prompt text, and saving them into the library.

#include "models/AIPromptTemplate.h"
#include "services/ai/PromptTemplateLibrary.h"
#include "services/ai/PromptTemplateSeed.h"

#include "support/StoreFixture.h"

#include <gtest/gtest.h>

// The order is part of what is promised: tests below pick the wall sign and the proof message by
// index, so a starter put in between would shift them.
TEST(PromptTemplateSeed, FiveStartersInTheirOrderWithTheirCategoriesModesAndFlags)
{
    // Held by reference because the last check compares addresses; a copy would have its own.
    const auto& starters = PromptTemplateSeed::starters();
    // Stops here on a wrong count, because the loop uses the starters' index to read the five
    // expected rows.
    ASSERT_EQ(starters.size(), 5u);
    struct Expected {
        const char* name;
        AIPromptTemplateCategory category;
        AIPromptMode mode;
        bool favorite;
        qsizetype required;
        qsizetype optional;
    };
    const Expected expected[] = {
        {"Cricut SVG Project Plan", AIPromptTemplateCategory::cricutSVG, AIPromptMode::cricutProjectPlan, true, 4, 4},
        {"Large Layered Cricut Wall Sign", AIPromptTemplateCategory::cricutSVG, AIPromptMode::masterDesignPrompt, true,
         5, 4},
        {"Customer Proof Message", AIPromptTemplateCategory::customerProof, AIPromptMode::customerProof, false, 3, 3},
        {"Product Listing Copy", AIPromptTemplateCategory::productListing, AIPromptMode::productListing, false, 3, 3},
        {"Pricing and Upsell Helper", AIPromptTemplateCategory::pricing, AIPromptMode::cricutProjectPlan, false, 4, 3},
    };
    for (std::size_t i = 0; i < starters.size(); ++i) {
        const PromptTemplateSeed& starter = starters[i];
        EXPECT_EQ(starter.name, expected[i].name);
        EXPECT_EQ(starter.category, expected[i].category) << expected[i].name;
        EXPECT_EQ(starter.mode, expected[i].mode) << expected[i].name;
        EXPECT_EQ(starter.isFavorite, expected[i].favorite) << expected[i].name;
        EXPECT_EQ(starter.requiredInputs.size(), expected[i].required) << expected[i].name;
        EXPECT_EQ(starter.optionalInputs.size(), expected[i].optional) << expected[i].name;
        for (const QString& input : starter.requiredInputs + starter.optionalInputs)
            EXPECT_FALSE(input.contains(u',') || input != input.trimmed()) << qPrintable(input);
    }
    // A second call must return the same object, so references to a starter taken from an earlier
    // call stay usable.
    EXPECT_EQ(&PromptTemplateSeed::starters(), &starters) << "built once";
}

TEST(PromptTemplateSeed, ProofStarterTextHasTheSectionsInOrder)
{
    const PromptTemplateSeed& proof = PromptTemplateSeed::starters().at(2);
    // Pins the whole layout: the name, then headed sections with a blank line between them, inputs
    // joined by a comma and a space, and no line break at the end.
    EXPECT_EQ(proof.promptText(),
              "Customer Proof Message\n"
              "\n"
              "Purpose:\n"
              "Draft approval wording that asks a customer to check the important details before production.\n"
              "\n"
              "Required inputs:\n"
              "customer-facing description, exact wording, dimensions\n"
              "\n"
              "Optional inputs:\n"
              "due date, colors, special instructions\n"
              "\n"
              "Instructions:\n"
              "Use friendly, concise language. Ask the customer to verify spelling, date, dimensions, color, layout, "
              "and quantity.\n"
              "\n"
              "Output requirements:\n"
              "Return proof message, approval line, and revision note.");
}

TEST(PromptTemplateSeed, WallSignInstructionsAreEightParagraphsOverFifteenLines)
{
    const PromptTemplateSeed& wallSign = PromptTemplateSeed::starters().at(1);
    // The length is in UTF-16 code units. It catches small edits to the text that the line checks
    // below would miss.
    EXPECT_EQ(wallSign.baseInstructions.size(), 1117);
    const QStringList lines = wallSign.baseInstructions.split(u'\n');
    // Eight paragraphs with seven blank lines between them.
    EXPECT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.front(),
              "Create a multi-layer Cricut wall sign template based on the authorized customer reference design.");
    EXPECT_TRUE(lines.back().startsWith("Do not add unauthorized marks"));

    // In the prompt the 15 lines sit between "Instructions:" and the blank line before
    // "Output requirements:".
    const QStringList prompt = wallSign.promptText().split(u'\n');
    // indexOf looks for a whole line equal to the heading. One past it is the first instruction
    // line, and one before the next heading is the blank separator, which the range leaves out.
    const qsizetype start = prompt.indexOf("Instructions:") + 1;
    const qsizetype end = prompt.indexOf("Output requirements:") - 1;
    EXPECT_EQ(end - start, 15);
    EXPECT_EQ(prompt.mid(start, end - start), lines);
    EXPECT_FALSE(wallSign.promptText().endsWith(u'\n'));
}

using PromptTemplateLibraryStore = StoreFixture;

TEST_F(PromptTemplateLibraryStore, ASavedStarterCopiesAsTheStarterAndStampsTheClockTwice)
{
    // Two moments one millisecond apart show which reading of the clock went where: the first
    // becomes the creation date and the second the modification date.
    QList<QDateTime> moments{at("2026-05-01T09:00:00.000Z"), at("2026-05-01T09:00:00.001Z")};
    // Each call removes one moment from the list, so insertStarter may read the clock no more than
    // twice. The list is captured by reference and has to outlive the clock.
    StudioClock clock = [&moments] { return moments.takeFirst(); };
    const PromptTemplateSeed& starter = PromptTemplateSeed::starters().at(1);
    AIPromptTemplate* saved = PromptTemplateLibrary::insertStarter(*store, starter, clock);
    reopen();
    // Reads the template back after the store was reopened, so the checks see what was really
    // stored and not the object insertStarter returned.
    saved = store->first<AIPromptTemplate>();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->categoryRawValue(), "Cricut SVG");
    EXPECT_EQ(saved->modeRawValue(), "Master Design Prompt");
    // Stored inputs are joined by a bare comma, unlike the comma and space of the prompt text. A
    // comma inside an input would therefore split it on reading.
    EXPECT_EQ(saved->requiredInputsRawValue(),
              "authorized reference design,exact wording,finished size,Cricut mat size,material choice");
    EXPECT_TRUE(saved->isFavorite());
    EXPECT_FALSE(saved->isArchived());
    EXPECT_EQ(saved->dateCreated(), at("2026-05-01T09:00:00.000Z"));
    EXPECT_EQ(saved->dateModified(), at("2026-05-01T09:00:00.001Z"));
    // Saving the starters turns their input lists into comma-joined text. Equal prompt texts show
    // that nothing is lost on the way, also when the wall sign is saved a second time.
    for (const PromptTemplateSeed& each : PromptTemplateSeed::starters()) {
        AIPromptTemplate* copy = PromptTemplateLibrary::insertStarter(*store, each, systemNow);
        EXPECT_EQ(PromptTemplateLibrary::templateText(*copy), each.promptText()) << qPrintable(each.name);
    }
}

TEST_F(PromptTemplateLibraryStore, TemplatesSortByCodePointAndEmptyInputsKeepTheirHeading)
{
    // Inserted out of order. The last two names are UTF-8 bytes for U+1F381 and U+FF21, which
    // separate code point order from UTF-16 order: the first is stored as a surrogate pair
    // starting with D83C and would sort before FF21 if code units were compared.
    for (const char* name : {"beta", "Beta", "alpha", "Zeta", "\xF0\x9F\x8E\x81 Gift", "\xEF\xBC\xA1 Wide"}) {
        // The store takes over ownership of the template. All six get the same dates and empty
        // texts, so the name is what the order can rest on.
        store->insert(std::make_unique<AIPromptTemplate>(QUuid::createUuid(), QString::fromUtf8(name),
                                                         AIPromptTemplateCategory::custom, "", "", "", QStringList(),
                                                         QStringList(), AIPromptMode::socialCopy, false, false,
                                                         at("2026-01-01T00:00:00Z"), at("2026-01-01T00:00:00Z")));
    }
    QStringList names;
    for (const AIPromptTemplate* each : PromptTemplateLibrary::templatesByName(*store))
        names.append(each->name());
    EXPECT_EQ(names, QStringList({"Beta", "Zeta", "alpha", "beta", QString::fromUtf8("\xEF\xBC\xA1 Wide"),
                                  QString::fromUtf8("\xF0\x9F\x8E\x81 Gift")}))
        << "upper case first; a character beyond U+FFFF after U+FF21";

    // Whichever template comes first will do, since all were made with empty inputs.
    AIPromptTemplate* empty = store->first<AIPromptTemplate>();
    // Commas and spaces alone give no inputs. The heading is then followed by an empty line for
    // the missing list and the usual blank separator, the same as for the optional inputs, which
    // were empty from the start.
    empty->setRequiredInputsRawValue(" , ,");
    EXPECT_TRUE(PromptTemplateLibrary::templateText(*empty).contains("Required inputs:\n\n\nOptional inputs:\n\n\n"
                                                                     "Instructions:\n"));
}
