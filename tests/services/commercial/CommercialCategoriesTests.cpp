/*
 * Checks how commercial enums convert to and from their texts, and the product, question and
 * keyword tables that belong to each business category. Texts must match exactly to give an enum
 * case, and case lists must keep their order, because the tests address entries by position and
 * pair the keyword table with the categories by index. The tests call free functions and share no
 * state, so they can run in any order.
 */
#include "services/commercial/CommercialCategories.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Each text is tried against both enums. A nullopt means that enum must reject the text, so a row
// with two of them matches neither.
struct RawTextCase {
    const char* text;
    std::optional<CommercialBusinessCategory> category;
    std::optional<SalesChannel> channel;
};

} // namespace

TEST(CommercialCategories, RawTextsMatchExactly)
{
    // Next to the valid texts stand near misses: another letter case, "&" for "and", a leading
    // space, and "Wholesale" without "Accounts". None may be trimmed or corrected into a match.
    const RawTextCase cases[] = {
        {"Weddings and Events", CommercialBusinessCategory::weddingsEvents, std::nullopt},
        {"weddings and events", std::nullopt, std::nullopt},
        {"Weddings & Events", std::nullopt, std::nullopt},
        {"Children's Apparel", CommercialBusinessCategory::childrensApparel, std::nullopt},
        {"Small-Business Branding", CommercialBusinessCategory::smallBusinessBranding, std::nullopt},
        {"Etsy", std::nullopt, SalesChannel::etsy},
        {"Wholesale", std::nullopt, std::nullopt},
        {"Wholesale Accounts", std::nullopt, SalesChannel::wholesale},
        {" Etsy", std::nullopt, std::nullopt},
    };
    for (const RawTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fromRawValue<CommercialBusinessCategory>(QString::fromUtf8(c.text)), c.category);
        EXPECT_EQ(fromRawValue<SalesChannel>(QString::fromUtf8(c.text)), c.channel);
    }
    EXPECT_EQ(fromRawValue<ProductionSkillLevel>("Beginner"), ProductionSkillLevel::beginner);
    EXPECT_EQ(fromRawValue<ProductionSkillLevel>("beginner"), std::nullopt);
}

TEST(CommercialCategories, CaseListsKeepDeclarationOrder)
{
    EXPECT_EQ(allCases<CommercialBusinessCategory>().size(), 10u);
    EXPECT_EQ(allCases<SalesChannel>().size(), 13u);
    EXPECT_EQ(rawValue(allCases<SalesChannel>().back()), "Subscription Customers");
    EXPECT_EQ(allCases<ProductionSkillLevel>(),
              (std::vector{ProductionSkillLevel::beginner, ProductionSkillLevel::intermediate,
                           ProductionSkillLevel::advanced}));
    const auto sorts = allCases<ProductOpportunitySort>();
    ASSERT_EQ(sorts.size(), 10u);
    EXPECT_EQ(rawValue(sorts.front()), "Highest Profit");
    // Positions count from zero, so this is the fourth sort. Inserting a case before it moves the
    // text and fails the test, even if the size check is updated.
    EXPECT_EQ(rawValue(sorts.at(3)), "Easiest to Ship");
    EXPECT_EQ(rawValue(sorts.back()), "Best Premium Product");
}

// Sizes and the closing question mark are checked for every category, the wording only for a few
// first, last or complete lists.
TEST(CommercialCategories, EveryCategoryHasFiveProductsAndQuestionsInOrder)
{
    for (const CommercialBusinessCategory category : allCases<CommercialBusinessCategory>()) {
        SCOPED_TRACE(rawValue(category).toStdString());
        EXPECT_EQ(defaultProducts(category).size(), 5);
        EXPECT_EQ(clarifyingQuestions(category).size(), 5);
        for (const QString& question : clarifyingQuestions(category))
            EXPECT_TRUE(question.endsWith(QLatin1Char('?'))) << question.toStdString();
    }
    EXPECT_EQ(defaultProducts(CommercialBusinessCategory::weddingsEvents),
              (QStringList{"Welcome sign", "Seating chart", "Table numbers", "Bar menu", "Favor labels"}));
    EXPECT_EQ(defaultProducts(CommercialBusinessCategory::dealershipPromotional).last(), "Promotional decal");
    EXPECT_EQ(clarifyingQuestions(CommercialBusinessCategory::realtorGifts).first(),
              "Which realtor or brokerage is this for?");
    EXPECT_EQ(clarifyingQuestions(CommercialBusinessCategory::realtorGifts).last(),
              "Is pickup, delivery, or shipping needed?");
}

TEST(CommercialCategories, KeywordsFollowTheCategoryOrderInLowerCase)
{
    const auto& table = categoryDetectionKeywords();
    ASSERT_EQ(table.size(), 10u);
    const auto categories = allCases<CommercialBusinessCategory>();
    // Rows are compared with the categories by index, which the size check above makes possible.
    // The order has meaning: a text with keywords of several categories goes to the earliest one,
    // as the tests of detectCategory show.
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].category, categories[i]);
        for (const QString& keyword : table[i].keywords)
            EXPECT_EQ(keyword, keyword.toLower());
    }
    EXPECT_EQ(table.front().keywords,
              (QStringList{"wedding", "bride", "groom", "event", "seating chart", "venue"}));
    EXPECT_EQ(table.at(8).keywords.size(), 5);
    EXPECT_EQ(table.back().keywords.last(), "promotional");
}
