// Project ideas: the typed readers and their fallbacks, the status setter's date, and
// the record in the store.

#include "models/AIProjectIdea.h"
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// The text must be ISO with an offset or Z to name a fixed moment, since Qt takes a text without
// one as local time.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// The underscore is needed because concept is a keyword from C++20 on. Each call creates a new id,
// so tests that compare concepts keep the object they made instead of building it again.
AIConceptRecommendation concept_(const QString& tier)
{
    return AIConceptRecommendation{QUuid::createUuid(), tier + " Sign", tier, "Summary.", {"Vinyl", "Wood"},
                                   "Easy", "Price it well."};
}

// Starts from status promptReady with equal creation and modification dates, so a test can see
// whether a later call moved the modified date. Tags and concepts go in as lists and are read back
// through their stored forms.
std::unique_ptr<AIProjectIdea> makeIdea(const QStringList& tags = {},
                                        const QList<AIConceptRecommendation>& concepts = {},
                                        const std::optional<AIConceptRecommendation>& selected = std::nullopt)
{
    return std::make_unique<AIProjectIdea>(
        QUuid::createUuid(), "Welcome sign", "A sign for the porch", "Customer identifying details redacted.",
        "Wood round", "Housewarming", "18 x 18", "Basswood, vinyl", "Navy, white", "Farmhouse", "$60", "May 1",
        AIProjectStatus::promptReady, concepts, selected, "AI PROJECT BUILDER REQUEST", "",
        "Please check the spelling.", "Charge for the blank.", tags, std::nullopt, at("2026-03-01T10:00:00.000Z"), at("2026-03-01T10:00:00.000Z"));
}

} // namespace

TEST(AIProjectIdeaTags, AreSplitAtCommasTrimmedAndWithoutEmptyPieces)
{
    // Only empty pieces are dropped, not duplicates, so "gold,gold" gives two tags. Trimming
    // covers the no-break space, tab and line feed too, so the last row gives navy and sign.
    const std::pair<const char*, QStringList> cases[] = {
        {"wedding, gold", {"wedding", "gold"}},
        {",,wedding,, gold,", {"wedding", "gold"}},
        {" ,  ", {}},
        {"", {}},
        {"gold,gold", {"gold", "gold"}},
        {"\u00A0navy\n,\tsign", {"navy", "sign"}},
    };
    auto idea = makeIdea();
    for (const auto& [raw, tags] : cases) {
        idea->setTagsRawValue(QString::fromUtf8(raw));
        EXPECT_EQ(idea->tags(), tags) << raw;
    }
}

TEST(AIProjectIdeaTags, AreStoredAsGivenAndOnlyTrimmedOnRead)
{
    // The list is joined with bare commas: " gold " and an empty tag become " gold ,". Reading
    // splits that again, trims the first piece and drops the empty one.
    auto idea = makeIdea({" gold ", ""});
    EXPECT_EQ(idea->tagsRawValue(), " gold ,");
    EXPECT_EQ(idea->tags(), QStringList{"gold"});

    idea = makeIdea({"navy, white"});
    EXPECT_EQ(idea->tags(), QStringList({"navy", "white"})) << "a tag holding a comma reads as two";
}

TEST(AIProjectIdeaStatus, ReadsOnlyAnExactRawTextAndLeavesTheStoredTextAlone)
{
    // A differing case, a leading space or an empty text all read as idea. None of the rows that
    // expect idea holds a valid name, so they show the fallback at work.
    const std::pair<const char*, AIProjectStatus> cases[] = {
        {"Needs Details", AIProjectStatus::needsDetails},
        {"Archived", AIProjectStatus::archived},
        {"planned", AIProjectStatus::idea},
        {" Planned", AIProjectStatus::idea},
        {"", AIProjectStatus::idea},
    };
    auto idea = makeIdea();
    EXPECT_EQ(idea->statusRawValue(), "Prompt Ready");
    for (const auto& [raw, status] : cases) {
        idea->setStatusRawValue(QString::fromLatin1(raw));
        EXPECT_EQ(idea->status(), status) << raw;
        EXPECT_EQ(idea->statusRawValue(), QString::fromLatin1(raw));
    }
    // The loop wrote the raw text several times, yet the date still equals the one makeIdea()
    // gave. Only setStatus() is expected to stamp it.
    EXPECT_EQ(idea->dateModified(), at("2026-03-01T10:00:00.000Z")) << "raw writes stamp no date";
}

TEST(AIProjectIdeaStatus, SettingItStampsTheModifiedDateEvenWhenUnchanged)
{
    auto idea = makeIdea();
    const QDateTime first = at("2026-04-02T08:30:00.000Z");
    // The clock is passed in as a callable, which lets the test fix the time and compare dates
    // exactly.
    idea->setStatus(AIProjectStatus::archived, [&] { return first; });
    EXPECT_EQ(idea->statusRawValue(), "Archived");
    EXPECT_EQ(idea->dateModified(), first);

    const QDateTime second = at("2026-04-03T09:00:00.000Z");
    // The status is already archived here, so the date moving on to second shows that the setter
    // does not skip an unchanged value.
    idea->setStatus(AIProjectStatus::archived, [&] { return second; });
    EXPECT_EQ(idea->dateModified(), second);
    EXPECT_EQ(idea->dateCreated(), at("2026-03-01T10:00:00.000Z"));
}

TEST(AIProjectIdeaConcepts, AreStoredAsAJsonArrayAndUndecodableDataReadsAsNone)
{
    const QList<AIConceptRecommendation> concepts{concept_("Best"), concept_("Premium")};
    auto idea = makeIdea({}, concepts);
    EXPECT_EQ(idea->generatedConcepts(), concepts);
    EXPECT_EQ(idea->selectedConceptData(), std::nullopt);

    // An idea without concepts stores an empty JSON array, not empty bytes. The empty QByteArray
    // below is therefore a separate case, though both read as no concepts.
    EXPECT_EQ(makeIdea()->generatedConceptsData(), "[]");
    EXPECT_TRUE(makeIdea()->generatedConcepts().isEmpty());

    QByteArray withoutPricingNote = AIConceptRecommendation::encodeList(concepts);
    // QByteArray::replace removes every occurrence, so both concepts lose the key. The pattern
    // must match the encoder's output exactly, including key order and the lack of spaces; if it
    // matched nothing, the data would still decode and the loop below would fail.
    withoutPricingNote.replace(R"(,"pricingNote":"Price it well.")", "");
    const QByteArray undecodable[] = {
        QByteArray(),
        QByteArray("not json"),
        concepts.front().encode(), // one object, not an array
        withoutPricingNote,
    };
    // A list is read whole or not at all, and failing to decode must not overwrite the bytes that
    // were stored.
    for (const QByteArray& data : undecodable) {
        idea->setGeneratedConceptsData(data);
        EXPECT_TRUE(idea->generatedConcepts().isEmpty()) << data.toStdString();
        EXPECT_EQ(idea->generatedConceptsData(), data) << "the stored data is left as it is";
    }

    auto selected = makeIdea({}, concepts, concepts.back());
    // The selected concept is stored as a single encoded object, the form that the generated list
    // above refuses because it is not an array.
    EXPECT_EQ(selected->selectedConceptData(), concepts.back().encode());
}

class AIProjectIdeaStore : public StoreFixture {};

TEST_F(AIProjectIdeaStore, KeepsEveryFieldAcrossASaveAndAllowsEqualTitles)
{
    auto made = makeIdea({"porch", "wood"}, {concept_("Best")});
    made->setAssociatedOrderID(QUuid::createUuid());
    // These values are taken before the insert, because the unique_ptr is moved away there and
    // made can no longer be used.
    const QUuid id = made->id();
    const QUuid order = *made->associatedOrderID();
    const QList<AIConceptRecommendation> concepts = made->generatedConcepts();
    store->insert(std::move(made));
    // A second idea with the same title but another id must be accepted, so titles are not unique.
    store->insert(makeIdea());
    reopen();

    const QList<AIProjectIdea*> ideas = store->fetch<AIProjectIdea>();
    ASSERT_EQ(ideas.size(), 2);
    // The fetch asks for no order, so the idea is found by its id. The ASSERT on the size ensures
    // that both front() and back() exist.
    const AIProjectIdea* idea = ideas.front()->id() == id ? ideas.front() : ideas.back();
    EXPECT_EQ(idea->title(), "Welcome sign");
    EXPECT_EQ(idea->deadlineContext(), "May 1");
    EXPECT_EQ(idea->status(), AIProjectStatus::promptReady);
    EXPECT_EQ(idea->generatedConcepts(), concepts);
    EXPECT_EQ(idea->selectedConceptData(), std::nullopt);
    EXPECT_EQ(idea->tags(), QStringList({"porch", "wood"}));
    EXPECT_EQ(idea->associatedOrderID(), order);
    EXPECT_EQ(idea->dateModified(), at("2026-03-01T10:00:00.000Z"));
}

TEST_F(AIProjectIdeaStore, AnEarlierStoreGetsTheTableAndKeepsItsRecords)
{
    addCustomer("Ada");
    ASSERT_TRUE(store->save());
    // The store is closed before the file is changed behind it, so the next open() has to read the
    // older version number and upgrade.
    store.reset();
    // A store from before the ideas; every later upgrade step runs on it.
    runOnFile(storePath(), "DROP TABLE AIProjectIdea; PRAGMA user_version = 1");

    open();
    EXPECT_EQ(store->count<Customer>(), 1);
    // Inserting and reopening shows that the table was created again and can be written, beyond
    // the customer having survived.
    store->insert(makeIdea());
    reopen();
    EXPECT_EQ(store->count<AIProjectIdea>(), 1);
    store.reset();
    // The file must now carry the schema's current version, so the next opening does not start
    // again from version 1.
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), WendlebrookSchema::models().version);
}
