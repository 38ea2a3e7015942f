// The owner's copy of a detailed template.

#include "services/templatelibrary/TemplateCustomizationService.h"
#include "support/StoreFixture.h"
#include "support/TemplateLibraryFixture.h"

#include <gtest/gtest.h>

namespace {

// The parse result is dereferenced without a check, so the text must be a decimal in canonical
// form, as "9.4" is.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// A clock that moves on by a quarter of a second at each reading.
TemplateCustomizationService fixedService()
{
    // The counter lives in the closure, so each service made here starts again at
    // libraryClockTime() and at identifier 500. One copy takes three readings, at 0, 250 and 500
    // ms; a second copy from the same service starts at 750 ms.
    return TemplateCustomizationService(
        [reading = 0]() mutable { return libraryClockTime().addMSecs(250 * reading++); }, countingUuids(500));
}

DetailedCraftTemplateContent someContent()
{
    DetailedCraftTemplateContent content;
    content.overview = "A welcome sign. Cut and layered.";
    content.productListing.marketplaceTags = {"porch"};
    return content;
}

} // namespace

TEST(TemplateCustomization, MakesANewDraftOwnedByTheOwner)
{
    const auto source = makeDetailedTemplate(someContent(), "KWLX-001-D", "KWLX-001", "Welcome Sign");
    source->setIsFavorite(true);
    source->setIsMasterTemplate(true);
    source->setEstimatedGrossProfit(dec("9.4")); // stored, and not read
    // Neither raw value is passed on as it stands: the copy below holds "Specialty Crafts" and
    // "beginner" in place of "Unknown" and "expert".
    source->setCategoryRawValue("Unknown");
    source->setSkillLevelRawValue("expert");
    source->setTemplateNumber(17);

    const auto copy = fixedService().makeUserCopy(*source, "Customized");
    // 500 is 1f4 in hexadecimal, the first identifier the counter hands out.
    EXPECT_EQ(copy->id(), QUuid("000001f4-0000-4000-8000-000000000000"));
    EXPECT_EQ(copy->templateId(), "KWLX-001-D-USER-1772359200");
    EXPECT_EQ(copy->title(), "Welcome Sign Customized");
    EXPECT_EQ(copy->templateNumber(), 17);
    EXPECT_EQ(copy->masterTemplateId(), "KWLX-001");
    EXPECT_EQ(copy->categoryRawValue(), "Specialty Crafts");
    EXPECT_EQ(copy->skillLevelRawValue(), "beginner");
    EXPECT_EQ(copy->commercialPotentialRawValue(), "high");
    EXPECT_EQ(copy->subcategory(), "Entryway");
    EXPECT_EQ(copy->estimatedCompletionMinutes(), 90);
    EXPECT_EQ(copy->estimatedGrossProfit(), Decimal(18));
    EXPECT_EQ(copy->statusRawValue(), "draft");
    EXPECT_FALSE(copy->isMasterTemplate());
    EXPECT_TRUE(copy->isUserOwnedCopy());
    EXPECT_FALSE(copy->isFavorite());
    EXPECT_EQ(copy->content(), someContent());
    EXPECT_EQ(copy->createdBy(), "user");
    EXPECT_EQ(copy->source(), "customization");
    // Copying adds one to the version, so a copy of this copy holds 3.
    EXPECT_EQ(copy->version(), 2);
    EXPECT_FALSE(copy->lastValidatedAt());
    // The stamp is read first, then the two times, each from its own reading.
    EXPECT_EQ(copy->createdAt(), libraryClockTime().addMSecs(250));
    EXPECT_EQ(copy->updatedAt(), libraryClockTime().addMSecs(500));
    EXPECT_FALSE(copy->isInserted());
    EXPECT_EQ(source->statusRawValue(), "approved") << "the source is left as it was";
}

TEST(TemplateCustomization, AnEmptySuffixStillAddsTheSpaceAndACopyOfACopyAppendsAgain)
{
    const auto source = makeDetailedTemplate(someContent(), "KWLX-001-D", "KWLX-001", "Welcome Sign");
    const auto copy = fixedService().makeUserCopy(*source, "");
    // The suffix is joined with one blank whatever it holds, so the blank stays at the end here
    // and the next copy's title has two before "Blue".
    EXPECT_EQ(copy->title(), "Welcome Sign ");
    const auto again = fixedService().makeUserCopy(*copy, "Blue");
    // The source's whole identifier is kept and extended. Both stamps agree because each
    // fixedService() starts its clock anew.
    EXPECT_EQ(again->templateId(), "KWLX-001-D-USER-1772359200-USER-1772359200");
    EXPECT_EQ(again->title(), "Welcome Sign  Blue");
    EXPECT_EQ(again->version(), 3);
}

TEST(TemplateCustomization, EmptyContentDataBecomesTheEmptyDocumentsJson)
{
    const auto source = makeDetailedTemplate(someContent());
    source->setContentData(QByteArray());
    const auto copy = fixedService().makeUserCopy(*source, "Mine");
    // Storing the empty document in place of zero bytes is what lets readContent() succeed on the
    // copy.
    EXPECT_EQ(copy->contentData(), DetailedCraftTemplateContent::empty().toJson());
    EXPECT_TRUE(copy->readContent());
}

TEST(TemplateCustomization, ATakenIdentifierGetsTheFirstFreeNumber)
{
    const auto source = makeDetailedTemplate(someContent(), "KWLX-001-D");
    const QString plain = "KWLX-001-D-USER-1772359200";
    EXPECT_EQ(fixedService().makeUserCopy(*source, "A", {"KWLX-001-D"})->templateId(), plain);
    // Numbering starts at 2, as the plain form counts as the first. With 2 and 4 taken the next
    // line gets 3, the lowest gap, not one past the highest.
    EXPECT_EQ(fixedService().makeUserCopy(*source, "A", {plain})->templateId(), plain + "-2");
    EXPECT_EQ(fixedService().makeUserCopy(*source, "A", {plain, plain + "-2", plain + "-4"})->templateId(), plain + "-3");
}

using TemplateCustomizationStore = StoreFixture;

TEST_F(TemplateCustomizationStore, TwoCopiesWithinOneSecondAreBothStored)
{
    CraftTemplate* source = store->insert(makeDetailedTemplate(someContent(), "KWLX-001-D"));
    const TemplateCustomizationService service = fixedService();
    for (int i = 0; i < 2; ++i) {
        // The set is built anew for each copy so that it holds the identifier just stored. The
        // stamps, at 0 and 750 ms, fall in the same second, and with a stale set both copies would
        // ask for the plain form.
        QSet<QString> inUse;
        for (const CraftTemplate* stored : store->fetch<CraftTemplate>())
            inUse.insert(stored->templateId());
        store->insert(service.makeUserCopy(*source, "Customized", inUse));
    }
    reopen();
    QStringList identifiers;
    for (const CraftTemplate* stored : store->fetch<CraftTemplate>())
        identifiers.append(stored->templateId());
    EXPECT_EQ(identifiers, QStringList({"KWLX-001-D", "KWLX-001-D-USER-1772359200", "KWLX-001-D-USER-1772359200-2"}));
}
