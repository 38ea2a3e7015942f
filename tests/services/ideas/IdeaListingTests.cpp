// What the ideas screen lists and does, without widgets: the order, which ideas a
// search lists, the row's tag line, the quick idea and archiving.

#include "models/AIProjectIdea.h"
#include "services/ideas/IdeaListing.h"

#include "support/StoreFixture.h"

namespace {

// Adds two helpers to the store fixture: addIdea puts ideas into the fixture's store, and titles
// turns a result into plain names, so that a test can state the expected order as one list.
class IdeaListingTest : public StoreFixture {
protected:
    // Inserts an idea with a fixed creation date and the change date the test gives. The pointer
    // handed back is the stored idea itself, so a test can go on to read or change it.
    AIProjectIdea* addIdea(const QString& title, const char* modified, const QString& statusRaw = "Idea",
                           const QString& tagsRaw = {}, const QString& product = {}, const QString& description = {})
    {
        AIProjectIdea* idea = store->insert(std::make_unique<AIProjectIdea>(
            QUuid::createUuid(), title, description, "", product, "", "", "", "", "", "", "", AIProjectStatus::idea,
            QList<AIConceptRecommendation>(), std::nullopt, "", "", "", "", QStringList(), std::nullopt,
            at("2025-01-01T10:00:00Z"), at(modified)));
        // The constructor takes a typed status, so the raw text is set afterwards. That is how a
        // test stores a text that names no status, such as "archived " with its trailing blank.
        idea->setStatusRawValue(statusRaw);
        idea->setTagsRawValue(tagsRaw);
        return idea;
    }

    static QStringList titles(const QList<AIProjectIdea*>& ideas)
    {
        QStringList result;
        for (const AIProjectIdea* idea : ideas)
            result.append(idea->title());
        return result;
    }
};

} // namespace

TEST_F(IdeaListingTest, NewestChangeFirstWithTiesInStoreOrder)
{
    addIdea("Old", "2025-03-01T10:00:00Z");
    addIdea("Tie A", "2025-05-01T10:00:00Z");
    addIdea("Newest", "2025-06-01T10:00:00Z");
    addIdea("Tie B", "2025-05-01T10:00:00Z");
    // Tie A and Tie B share one change date, so only the order they were stored in can place them.
    // A sort that did not keep equal items in order could swap them.
    EXPECT_EQ(titles(IdeaListing::byNewest(store->fetch<AIProjectIdea>())),
              QStringList({"Newest", "Tie A", "Tie B", "Old"}));
}

TEST_F(IdeaListingTest, ArchivedIdeasAreLeftOutAndUnknownStatusesListed)
{
    addIdea("Kept", "2025-03-01T10:00:00Z", "Planned");
    addIdea("Gone", "2025-03-02T10:00:00Z", "Archived");
    addIdea("Odd", "2025-03-03T10:00:00Z", "archived "); // names no status: reads as Idea
    const QList<AIProjectIdea*> all = IdeaListing::byNewest(store->fetch<AIProjectIdea>());
    // An empty search narrows nothing and leaves just the archive rule at work. Odd comes before
    // Kept because it changed on 3 March and Kept on 1 March.
    EXPECT_EQ(titles(IdeaListing::filteredIdeas(all, "")), QStringList({"Odd", "Kept"}));
}

TEST_F(IdeaListingTest, SearchLooksInTitleDescriptionProductAndParsedTags)
{
    // The change dates fall from one idea to the next, so newest first is also the order of these
    // lines. The search for one blank, which lists three ideas, relies on that.
    addIdea("Porch Sign", "2025-03-06T10:00:00Z", "Idea", "wedding, rush");
    addIdea("Mug", "2025-03-05T10:00:00Z", "Idea", "", "Café Tumbler");
    // The tags text splits at the commas into " gift ", "" and " holiday ". Trimmed and without
    // the empty piece, it is searched as "gift holiday", a text the raw value does not contain.
    addIdea("Banner", "2025-03-04T10:00:00Z", "Idea", " gift ,, holiday ", "", "A banner for the SHOP window");
    addIdea("Hidden Porch", "2025-03-03T10:00:00Z", "Archived");
    const QList<AIProjectIdea*> all = IdeaListing::byNewest(store->fetch<AIProjectIdea>());
    // Each case gives the typed search and the titles it must list, newest first. An empty list
    // means that nothing matches.
    const struct {
        const char* search;
        QStringList expected;
    } cases[] = {
        {"porch", {"Porch Sign"}},         // title, letter case ignored; archived ones never
        {"shop window", {"Banner"}},       // description
        {"CAFÉ", {"Mug"}},                 // product, accents kept
        {"cafe", {}},                      // accents are not ignored
        {"wedding rush", {"Porch Sign"}},  // neighbouring tags, joined with one blank
        {"gift holiday", {"Banner"}},      // trimmed tags, the empty piece dropped
        {"rush  ", {}},                    // not trimmed
        {" ", {"Porch Sign", "Mug", "Banner"}}, // one blank is a search
        {"nothing like it", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.search);
        // The search texts hold accented letters as UTF-8 bytes, so they are decoded as UTF-8
        // before they are compared with the stored product.
        EXPECT_EQ(titles(IdeaListing::filteredIdeas(all, QString::fromUtf8(each.search))), each.expected);
    }
}

TEST_F(IdeaListingTest, TagLineJoinsTheParsedTagsWithTwoBlanks)
{
    // The raw text gives " wedding ", " porch" and two empty pieces. Trimming and dropping the
    // empty ones leaves two tags, joined by two blanks.
    EXPECT_EQ(IdeaListing::tagLine(*addIdea("A", "2025-03-01T10:00:00Z", "Idea", " wedding , porch,,")),
              "wedding  porch");
    // Pieces made of blanks alone count as empty too, so this line has no tags and comes out as an
    // empty text, without stray separators.
    EXPECT_EQ(IdeaListing::tagLine(*addIdea("B", "2025-03-01T10:00:00Z", "Idea", " , ,")), "");
}

TEST_F(IdeaListingTest, QuickIdeaTakesTheTrimmedTitleAndNothingElse)
{
    const QDateTime now = at("2026-02-03T04:05:06.789Z");
    // A title of blanks, line breaks and tabs is empty once trimmed. The call then returns null
    // and inserts nothing, which the next check confirms.
    EXPECT_EQ(IdeaListing::createQuickIdea(*store, " \n\t ", now), nullptr);
    EXPECT_TRUE(store->fetch<AIProjectIdea>().isEmpty());

    AIProjectIdea* idea = IdeaListing::createQuickIdea(*store, "\n  Pumpkin porch sign \t", now, countingUuids(7));
    ASSERT_NE(idea, nullptr);
    // The lists hold pointers, so this proves that there is exactly one idea and that the returned
    // pointer is the one the store hands out.
    EXPECT_EQ(store->fetch<AIProjectIdea>(), QList<AIProjectIdea*>({idea}));
    // A second generator started at 7 gives the same first id, which shows that the idea's id was
    // drawn from the generator passed in.
    EXPECT_EQ(idea->id(), countingUuids(7)());
    EXPECT_EQ(idea->title(), "Pumpkin porch sign");
    EXPECT_EQ(idea->originalDescription(), "Pumpkin porch sign");
    EXPECT_EQ(idea->statusRawValue(), "Idea");
    EXPECT_EQ(idea->tagsRawValue(), "idea");
    // No concepts are stored as an empty JSON list, not as empty bytes, while the selected concept
    // below is absent altogether.
    EXPECT_EQ(idea->generatedConceptsData(), QByteArray("[]"));
    EXPECT_EQ(idea->selectedConceptData(), std::nullopt);
    EXPECT_EQ(idea->associatedOrderID(), std::nullopt);
    // The title fills the title and the original description only. These remaining texts must stay
    // empty.
    for (const QString& text : {idea->customerContext(), idea->productContext(), idea->occasion(),
                                idea->dimensionsContext(), idea->materialsContext(), idea->colorContext(),
                                idea->styleContext(), idea->budgetContext(), idea->deadlineContext(),
                                idea->finalPrompt(), idea->responseWorkspace(), idea->proofWording(),
                                idea->pricingNotes()})
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(idea->dateCreated(), now);
    EXPECT_EQ(idea->dateModified(), now);
    // The idea is fetched again after the reopen, so the check reads what the store kept and not
    // the object made above.
    reopen();
    ASSERT_EQ(store->fetch<AIProjectIdea>().size(), 1);
    EXPECT_EQ(store->fetch<AIProjectIdea>().first()->title(), "Pumpkin porch sign");
}

TEST_F(IdeaListingTest, ArchiveStampsTheDateThroughTheTypedStatus)
{
    // The starting status names no case, so archiving has to work from any stored text, not just
    // from a known status.
    AIProjectIdea* idea = addIdea("Sign", "2025-03-01T10:00:00Z", "not a status");
    const QDateTime now = at("2026-01-01T00:00:00Z");
    // The time comes in as a function, so the test fixes the moment and can compare the change
    // date exactly.
    IdeaListing::archive(*idea, [&] { return now; });
    EXPECT_EQ(idea->statusRawValue(), "Archived");
    EXPECT_EQ(idea->dateModified(), now);
    EXPECT_FALSE(IdeaListing::isListed(*idea));
}
