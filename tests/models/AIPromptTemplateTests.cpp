// Prompt templates: the typed readers with their fallbacks, the list encoding, and
// the record in the store.

#include "models/AIPromptTemplate.h"
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// The final Z makes the result UTC, and the milliseconds are kept. A text that does not parse
// gives an invalid date and no error, so the literals must be well formed.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Each call makes a new random id. The modified date lies 250 ms after the created one, so a
// mix-up of the two, or lost milliseconds, shows in a comparison.
std::unique_ptr<AIPromptTemplate> makeTemplate(const QStringList& required = {}, const QStringList& optional = {})
{
    return std::make_unique<AIPromptTemplate>(
        QUuid::createUuid(), "Sign Plan", AIPromptTemplateCategory::socialPost, "For signs", "Be exact.",
        "A plan.", required, optional, AIPromptMode::masterDesignPrompt, true, false,
        at("2026-03-01T10:00:00.000Z"), at("2026-03-01T10:00:00.250Z"));
}

} // namespace

TEST(AIPromptTemplateCategory, ReadsOnlyAnExactRawTextAndFallsBackToCustom)
{
    // The last three rows differ from a stored title by letter case, by a trailing space, or by
    // being empty. Each reads as custom.
    const std::vector<std::pair<const char*, AIPromptTemplateCategory>> cases{
        {"Social Post", AIPromptTemplateCategory::socialPost},
        {"Cricut SVG", AIPromptTemplateCategory::cricutSVG},
        {"Business Workflow", AIPromptTemplateCategory::businessWorkflow},
        {"social post", AIPromptTemplateCategory::custom},
        {"Social Post ", AIPromptTemplateCategory::custom},
        {"", AIPromptTemplateCategory::custom},
    };
    auto record = makeTemplate();
    EXPECT_EQ(record->categoryRawValue(), "Social Post");
    for (const auto& [stored, expected] : cases) {
        // One record serves every row because category() works from the text held at that moment.
        // The setter takes any text, and the fallback happens only on reading.
        record->setCategoryRawValue(stored);
        EXPECT_EQ(record->category(), expected) << stored;
        EXPECT_EQ(record->categoryRawValue(), stored) << "reading leaves the stored text alone";
    }
    // The number of categories is fixed here, with custom, the fallback, in last place.
    EXPECT_EQ(allCases<AIPromptTemplateCategory>().size(), 7u);
    EXPECT_EQ(allCases<AIPromptTemplateCategory>().back(), AIPromptTemplateCategory::custom);
    EXPECT_EQ(record->modeRawValue(), "Master Design Prompt");
    EXPECT_EQ(fromRawValue<AIPromptMode>("Social Copy"), AIPromptMode::socialCopy);
    EXPECT_EQ(fromRawValue<AIPromptMode>("social copy"), std::nullopt);
}

TEST(AIPromptTemplateInputs, StoredAsGivenAndReadTrimmedWithoutEmptyPieces)
{
    // The text is cut at commas, each piece is trimmed and empty pieces are dropped. So ",,size,,
    // colour ," yields six pieces, of which "size" and "colour" remain. Line breaks and tabs are
    // trimmed like spaces, and duplicates stay.
    const std::vector<std::pair<const char*, QStringList>> reads{
        {"size, colour", {"size", "colour"}},
        {",,size,, colour ,", {"size", "colour"}},
        {"size,\n\tsize", {"size", "size"}},
        {" , ,, ", {}},
        {"", {}},
    };
    for (const auto& [stored, expected] : reads)
        EXPECT_EQ(AIPromptTemplate::splitList(stored), expected) << stored;

    // Storing joins the inputs with a bare comma: " exact wording ", "" and "size" become " exact
    // wording ,,size". The empty input leaves two commas side by side and vanishes only on
    // reading.
    auto record = makeTemplate({" exact wording ", "", "size"}, {"gold, white"});
    EXPECT_EQ(record->requiredInputsRawValue(), " exact wording ,,size") << "nothing trimmed or dropped when stored";
    EXPECT_EQ(record->requiredInputs(), QStringList({"exact wording", "size"}));
    // A comma inside an input is not escaped, so the stored text cannot tell it from a separator.
    EXPECT_EQ(record->optionalInputs(), QStringList({"gold", "white"})) << "an input holding a comma reads as two";

    record->setOptionalInputsRawValue("a,b");
    EXPECT_EQ(record->optionalInputs(), QStringList({"a", "b"})) << "every read splits the stored text again";
}

TEST(AIPromptTemplateFields, NoSetterTouchesTheDates)
{
    auto record = makeTemplate();
    // These setters change their own field alone, so moving dateModified forward is left to the
    // code that calls them.
    record->setName("Renamed");
    record->setPurpose("Other");
    record->setBaseInstructions("New");
    record->setIsFavorite(false);
    record->setIsArchived(true);
    EXPECT_EQ(record->dateCreated(), at("2026-03-01T10:00:00.000Z"));
    EXPECT_EQ(record->dateModified(), at("2026-03-01T10:00:00.250Z"));
}

using AIPromptTemplateStore = StoreFixture;

TEST_F(AIPromptTemplateStore, KeepsEveryFieldAcrossAReopen)
{
    auto made = makeTemplate({"size", " colour "}, {});
    made->setCategoryRawValue("Stickers");
    // The id is read before the move, because the pointer is null afterwards.
    const QUuid id = made->id();
    store->insert(std::move(made));
    // No save is called here, so the test relies on reopen() carrying the inserted record over.
    reopen();

    const auto templates = store->fetch<AIPromptTemplate>();
    // front() needs a non-empty list, so a wrong count ends the test here.
    ASSERT_EQ(templates.size(), 1);
    const AIPromptTemplate* record = templates.front();
    EXPECT_EQ(record->id(), id);
    EXPECT_EQ(record->name(), "Sign Plan");
    EXPECT_EQ(record->categoryRawValue(), "Stickers");
    EXPECT_EQ(record->purpose(), "For signs");
    EXPECT_EQ(record->baseInstructions(), "Be exact.");
    EXPECT_EQ(record->outputRequirements(), "A plan.");
    // "size" and " colour " were joined as given, and the spaces around the second survive
    // storage.
    EXPECT_EQ(record->requiredInputsRawValue(), "size, colour ");
    EXPECT_EQ(record->optionalInputsRawValue(), "");
    EXPECT_EQ(record->modeRawValue(), "Master Design Prompt");
    EXPECT_TRUE(record->isFavorite());
    EXPECT_FALSE(record->isArchived());
    EXPECT_EQ(record->dateCreated(), at("2026-03-01T10:00:00.000Z"));
    EXPECT_EQ(record->dateModified(), at("2026-03-01T10:00:00.250Z"));
}

TEST_F(AIPromptTemplateStore, AnOlderStoreGetsTheTableAndKeepsItsRecords)
{
    addCustomer("Ada");
    // The customer has to be on disk before the store is closed and its file altered from outside.
    ASSERT_TRUE(store->save());
    // Closes the store, so that the SQL below does not run on a file it still holds open.
    store.reset();
    // A store from before the templates: the table is missing, and the store says it is of
    // version 1, so that every later step runs whichever of them adds the table.
    runOnFile(storePath(), QStringLiteral("DROP TABLE AIPromptTemplate; PRAGMA user_version = 1"));

    open();
    // Opening has to add the missing table without losing the customer. The insert that follows
    // then shows that the new table can be written.
    EXPECT_EQ(store->count<Customer>(), 1);
    store->insert(makeTemplate());
    // A second opening finds the upgraded file and must leave both records in place.
    reopen();
    EXPECT_EQ(store->count<AIPromptTemplate>(), 1);
    EXPECT_EQ(store->count<Customer>(), 1);
}
