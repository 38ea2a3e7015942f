/*
 * Checks the marketing texts drafted from a product name, a category and a sales channel. The
 * first test compares complete drafts for an ordinary, an empty and a padded name; the second runs
 * through every pairing of category and channel to show how little the channel changes. The drafts
 * are matched character for character, so any change of wording in the service has to be repeated
 * in the expected texts.
 */
#include "services/commercial/MarketingStudioDraftService.h"

#include <gtest/gtest.h>

namespace {

// One full input and the draft it must give; what appears in the trace of a failing case.
struct DraftCase {
    const char* what;
    const char* product;
    CommercialBusinessCategory category;
    SalesChannel channel;
    MarketingAssetDraft expected;
};

// Decodes explicitly as UTF-8, which the accented name in the third case needs.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

TEST(MarketingStudioDraftServiceTest, FillsEveryTextFromTheNameCategoryAndChannel)
{
    // The name goes in exactly as typed: the title is the category, one space and the name. An
    // empty name therefore leaves "Weddings and Events " with its trailing space, two spaces in a
    // row inside sentences and an empty second keyword. Title, keywords and the start of the
    // caption keep the letter case, while the other sentences use the lower-cased name, so "Élan
    // Mug" becomes "élan mug". Because the template already says "personalized", a name starting
    // with that word repeats it.
    const DraftCase cases[] = {
        {"the studio's starting values: the doubled word stays",
         "Personalized Closing Gift",
         CommercialBusinessCategory::realtorGifts,
         SalesChannel::realtors,
         {text("Realtor Closing Gifts Personalized Closing Gift"),
          text("A personalized personalized closing gift designed for realtor closing gifts customers, priced and "
               "prepared through Thistlemarch Pro."),
          {"Realtor Closing Gifts", "Personalized Closing Gift", "personalized gift", "custom craft", "Realtors"},
          text("New in the studio: Personalized Closing Gift for realtor closing gifts. Built for clean "
               "personalization, clear pricing, and a polished customer experience."),
          text("Hi, I create production-ready personalized personalized closing gift projects for realtor closing "
               "gifts. I can prepare a quote, proof, and timeline for your next order."),
          text("It may be time to reorder or refresh your personalized closing gift. Reply with quantity, deadline, "
               "and any personalization changes.")}},
        {"an empty name leaves its gaps",
         "",
         CommercialBusinessCategory::weddingsEvents,
         SalesChannel::etsy,
         {text("Weddings and Events "),
          text("A personalized  designed for weddings and events customers, priced and prepared through "
               "Thistlemarch Pro."),
          {"Weddings and Events", "", "personalized gift", "custom craft", "Etsy"},
          text("New in the studio:  for weddings and events. Built for clean personalization, clear pricing, and a "
               "polished customer experience."),
          text("Hi, I create production-ready personalized  projects for weddings and events. I can prepare a quote, "
               "proof, and timeline for your next order."),
          text("It may be time to reorder or refresh your . Reply with quantity, deadline, and any personalization "
               "changes.")}},
        {"spaces around the name are kept everywhere; non-ASCII letters lower-cased",
         "  Élan Mug ",
         CommercialBusinessCategory::childrensApparel,
         SalesChannel::wholesale,
         {text("Children's Apparel   Élan Mug "),
          text("A personalized   élan mug  designed for children's apparel customers, priced and prepared through "
               "Thistlemarch Pro."),
          {"Children's Apparel", "  Élan Mug ", "personalized gift", "custom craft", "Wholesale Accounts"},
          text("New in the studio:   Élan Mug  for children's apparel. Built for clean personalization, clear "
               "pricing, and a polished customer experience."),
          text("Hi, I create production-ready personalized   élan mug  projects for children's apparel. I can prepare "
               "a quote, proof, and timeline for your next order."),
          text("It may be time to reorder or refresh your   élan mug . Reply with quantity, deadline, and any "
               "personalization changes.")}},
    };
    for (const DraftCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MarketingAssetDraft draft = MarketingStudioDraftService().draft(text(c.product), c.category, c.channel);
        // The fields are compared one at a time so that a failure shows which text differs. The
        // comparison of the whole draft at the end also exercises the operator== that the next
        // test relies on.
        EXPECT_EQ(draft.title, c.expected.title);
        EXPECT_EQ(draft.description, c.expected.description);
        EXPECT_EQ(draft.keywords, c.expected.keywords);
        EXPECT_EQ(draft.socialCaption, c.expected.socialCaption);
        EXPECT_EQ(draft.outreachMessage, c.expected.outreachMessage);
        EXPECT_EQ(draft.reorderReminder, c.expected.reorderReminder);
        EXPECT_EQ(draft, c.expected);
    }
}

TEST(MarketingStudioDraftServiceTest, AChannelChangeAltersOnlyTheFifthKeyword)
{
    const MarketingStudioDraftService service;
    for (CommercialBusinessCategory category : allCases<CommercialBusinessCategory>()) {
        // The baseline for this category. Any channel would serve, since every other draft is
        // measured against it, and the loop below meets localDirect again as a trivial case.
        const MarketingAssetDraft first = service.draft(QStringLiteral("Door Hanger"), category, SalesChannel::localDirect);
        for (SalesChannel channel : allCases<SalesChannel>()) {
            SCOPED_TRACE(rawValue(category).toStdString() + " / " + rawValue(channel).toStdString());
            MarketingAssetDraft other = service.draft(QStringLiteral("Door Hanger"), category, channel);
            // Stops the test before index 4 is used, because reading past the end of a QList is an
            // error of its own and not a test failure.
            ASSERT_EQ(other.keywords.size(), 5);
            EXPECT_EQ(other.keywords.at(4), rawValue(channel));
            // Overwrites the one keyword that may differ with the baseline's. If the drafts are
            // equal after that, the channel has touched nothing else: not the title, the sentences
            // or the first four keywords.
            other.keywords[4] = first.keywords.at(4);
            EXPECT_EQ(other, first);
        }
    }
}
