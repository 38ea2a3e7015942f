/*
 * Checks the three product offers, Essential, Premium and Signature, that the service derives from
 * a category, a desired price, the available minutes and a skill level. Most tests start from one
 * realtor example, change a field or two and compare the figures, the score or the sort order;
 * others cover the detection of a category from free text and the identifiers. offersFor sorts by
 * startup cost unless told otherwise, which puts the tiers in that same order, so tests can index
 * the offers 0 to 2.
 */
#include "services/commercial/ProductOpportunityService.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

Decimal dec(const char* text) { return *Decimal::fromCanonicalText(text); }

// The common starting point. targetCustomer is left unset on purpose of the checks below: the
// offers then name the category as their customer.
ProductOpportunityInput realtorInput()
{
    ProductOpportunityInput input;
    input.category = CommercialBusinessCategory::realtorGifts;
    input.desiredRetailPrice = Decimal(100);
    input.availableMinutes = 90;
    input.skillLevel = ProductionSkillLevel::intermediate;
    input.preferredChannel = SalesChannel::realtors;
    return input;
}

// The default sort keeps the tiers in place because material cost rises from Essential to
// Signature, in the example 13.5, 18 and 24.3.
QList<ProductOpportunity> offersFor(const ProductOpportunityInput& input,
                                    ProductOpportunitySort sort = ProductOpportunitySort::lowestStartupCost)
{
    return ProductOpportunityService().opportunities(input, sort, countingUuids());
}

QStringList conceptsOf(const QList<ProductOpportunity>& offers)
{
    QStringList concepts;
    for (const ProductOpportunity& offer : offers)
        concepts.append(offer.concept_);
    return concepts;
}

// Amounts are kept as text and converted when compared, so the tables hold exact decimals. Minutes
// and score are whole numbers.
struct OfferFigures {
    const char* concept_;
    const char* material;
    std::int64_t minutes;
    const char* price;
    const char* profit;
    const char* margin;
    std::int64_t score;
};

// The trace names the expected concept, so a failure can be told apart when several offers are
// checked in one test. The concept is compared as std::string to print readably.
void expectFigures(const ProductOpportunity& offer, const OfferFigures& expected)
{
    SCOPED_TRACE(expected.concept_);
    EXPECT_EQ(offer.concept_.toStdString(), expected.concept_);
    EXPECT_EQ(offer.materialCost, dec(expected.material));
    EXPECT_EQ(offer.laborMinutes, expected.minutes);
    EXPECT_EQ(offer.suggestedRetailPrice, dec(expected.price));
    EXPECT_EQ(offer.grossProfit, dec(expected.profit));
    EXPECT_EQ(offer.grossMarginPercentage, dec(expected.margin));
    EXPECT_EQ(offer.score, expected.score);
}

} // namespace

TEST(ProductOpportunityService, RealtorExampleGivesThreeTieredOffers)
{
    const QList<ProductOpportunity> offers = offersFor(realtorInput());
    ASSERT_EQ(offers.size(), 3);
    // Profit is price less material and labour, and the labour here works out at 25 an hour: 30
    // minutes cost 12.5, so 85 - 13.5 - 12.5 = 59, which is 69.4% of 85. Premium keeps the desired
    // price of 100, while Essential lies below it and Signature above.
    expectFigures(offers[0], {"Essential Personalized cutting board", "13.5", 30, "85", "59", "69.4", 79});
    expectFigures(offers[1], {"Premium Tumbler", "18", 40, "100", "65.33", "65.3", 81});
    expectFigures(offers[2], {"Signature Key holder", "24.3", 54, "145", "98.2", "67.7", 83});
    for (const ProductOpportunity& offer : offers) {
        EXPECT_EQ(offer.targetCustomer, "Realtor Closing Gifts");
        EXPECT_EQ(offer.shippingDifficulty, "Easy");
        EXPECT_EQ(offer.repeatPurchasePotential, 6);
        EXPECT_EQ(offer.bulkOrderPotential, 6);
        EXPECT_EQ(offer.seasonalRisk, "Low");
        EXPECT_EQ(offer.recommendedChannel, SalesChannel::realtors);
        // The level is the first word of the concept, so the two must change together.
        EXPECT_EQ(offer.customizationLevel, offer.concept_.section(QLatin1Char(' '), 0, 0));
    }
    EXPECT_EQ(offers[1].problemSolved, "Creates a production-ready tumbler offer for realtor closing gifts.");
    EXPECT_EQ(offers[0].productionDifficulty, ProductionSkillLevel::intermediate);
    EXPECT_EQ(offers[1].productionDifficulty, ProductionSkillLevel::intermediate);
    // Signature is rated advanced although the input asks for intermediate; the two lower tiers
    // follow the input here.
    EXPECT_EQ(offers[2].productionDifficulty, ProductionSkillLevel::advanced);
}

TEST(ProductOpportunityService, EdgeInputsFollowTheFloorsAndCaps)
{
    struct Case {
        const char* name;
        const char* price;
        std::int64_t minutes;
        OfferFigures premium;
    };
    // At a desired price of 10 the material cost stops at 6 and lifts the price to 18, so 18 - 6 -
    // 16.67 gives a loss of 4.67. With 600 minutes the labour grows to 112.5 and the score stops
    // at 0 instead of turning negative. Zero or negative time counts as 20 minutes. At 1000 the
    // profit is about twelve times that of the example, yet the score only rises from 81 to 84,
    // because the points are capped.
    const Case cases[] = {
        {"MaterialFloorSetsThePrice", "10", 90, {"Premium Tumbler", "6", 40, "18", "-4.67", "-25.9", 5}},
        {"LongProductionFloorsAtZero", "10", 600, {"Premium Tumbler", "6", 270, "18", "-100.5", "-558.3", 0}},
        {"NoMinutesGiveTwenty", "100", 0, {"Premium Tumbler", "18", 20, "100", "73.67", "73.7", 86}},
        {"NegativeMinutesGiveTwenty", "100", -500, {"Premium Tumbler", "18", 20, "100", "73.67", "73.7", 86}},
        {"HighPriceCapsPoints", "1000", 90, {"Premium Tumbler", "180", 40, "1000", "803.33", "80.3", 84}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductOpportunityInput input = realtorInput();
        input.desiredRetailPrice = dec(c.price);
        input.availableMinutes = c.minutes;
        const QList<ProductOpportunity> offers = offersFor(input);
        ASSERT_EQ(offers.size(), 3);
        expectFigures(offers[1], c.premium);
        // The floor of 20 minutes applies to all three tiers, not just to the Premium offer in the
        // table.
        if (c.minutes <= 0) {
            for (const ProductOpportunity& offer : offers)
                EXPECT_EQ(offer.laborMinutes, 20);
        }
    }
}

// Runs the same input at each skill level and compares the scores tier by tier. Only beginner
// earns the three points; advanced scores the same as intermediate. The Signature offer stays
// advanced even for a beginner, so the skill level doesn't lower its difficulty.
TEST(ProductOpportunityService, BeginnersScoreThreeMore)
{
    ProductOpportunityInput input = realtorInput();
    input.desiredRetailPrice = Decimal(40);
    const QList<ProductOpportunity> intermediate = offersFor(input);
    input.skillLevel = ProductionSkillLevel::advanced;
    const QList<ProductOpportunity> advanced = offersFor(input);
    input.skillLevel = ProductionSkillLevel::beginner;
    const QList<ProductOpportunity> beginner = offersFor(input);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(beginner[i].score, intermediate[i].score + 3);
        EXPECT_EQ(advanced[i].score, intermediate[i].score);
    }
    EXPECT_EQ(beginner[0].productionDifficulty, ProductionSkillLevel::beginner);
    EXPECT_EQ(beginner[2].productionDifficulty, ProductionSkillLevel::advanced);
}

TEST(ProductOpportunityService, CategoryDecidesTheFixedTraits)
{
    struct Case {
        CommercialBusinessCategory category;
        const char* shipping;
        std::int64_t repeat;
        std::int64_t bulk;
        const char* risk;
    };
    // Each row departs from the plain values, Easy, 6, 6 and Low, in one or two traits.
    // weddingsEvents and dealershipPromotional ship less easily, corporate and dealership goods
    // score 9 for bulk, organizers and subscription boxes 9 for repeat purchases, and only the
    // holiday category carries a high seasonal risk.
    const Case cases[] = {
        {CommercialBusinessCategory::weddingsEvents, "Moderate", 6, 6, "Low"},
        {CommercialBusinessCategory::corporateGifts, "Easy", 6, 9, "Low"},
        {CommercialBusinessCategory::homeOrganization, "Easy", 9, 6, "Low"},
        {CommercialBusinessCategory::holidaySeasonal, "Easy", 6, 6, "High"},
        {CommercialBusinessCategory::subscriptionBoxes, "Easy", 9, 6, "Low"},
        {CommercialBusinessCategory::dealershipPromotional, "Moderate", 6, 9, "Low"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.category).toStdString());
        ProductOpportunityInput input = realtorInput();
        input.category = c.category;
        input.targetCustomer = QStringLiteral(" ");
        const QList<ProductOpportunity> offers = offersFor(input);
        const QStringList products = defaultProducts(c.category);
        // The tiers take the first three default products of the category in order. Reordering
        // that list therefore changes the concepts, and with them the expected texts in the other
        // tests.
        EXPECT_EQ(conceptsOf(offers), (QStringList{"Essential " + products[0], "Premium " + products[1],
                                                   "Signature " + products[2]}));
        for (const ProductOpportunity& offer : offers) {
            EXPECT_EQ(offer.shippingDifficulty.toStdString(), c.shipping);
            EXPECT_EQ(offer.repeatPurchasePotential, c.repeat);
            EXPECT_EQ(offer.bulkOrderPotential, c.bulk);
            EXPECT_EQ(offer.seasonalRisk.toStdString(), c.risk);
            EXPECT_EQ(offer.targetCustomer, " "); // spaces count as a target customer
        }
    }
}

TEST(ProductOpportunityService, SortsOnOneKeyKeepingTierOrderForTies)
{
    using Sort = ProductOpportunitySort;
    const QStringList tierOrder{"Essential Personalized cutting board", "Premium Tumbler", "Signature Key holder"};
    const QStringList reversed{tierOrder[2], tierOrder[1], tierOrder[0]};
    struct Case {
        Sort sort;
        QStringList order;
    };
    // Profit rises with the tier, 59, 65.33 and 98.2, so sorting by the highest profit reverses
    // the order, while minutes and material cost rise too and keep it when the lowest comes first.
    // Shipping, repeat and bulk values are equal for all three realtor offers, so those sorts must
    // leave the tier order alone, which calls for a stable sort.
    const Case cases[] = {
        {Sort::highestProfit, reversed},       {Sort::fastestProduction, tierOrder},
        {Sort::lowestStartupCost, tierOrder},  {Sort::easiestToShip, tierOrder},
        {Sort::bestForLocalSales, reversed},   {Sort::bestForOnlineSales, tierOrder},
        {Sort::bestRepeatBusiness, tierOrder}, {Sort::bestBulkOrders, tierOrder},
        {Sort::bestBeginnerProduct, tierOrder}, {Sort::bestPremiumProduct, reversed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.sort).toStdString());
        EXPECT_EQ(conceptsOf(offersFor(realtorInput(), c.sort)), c.order);
    }

    // Equal profits: the tier order stays, with no second key.
    ProductOpportunityInput floor = realtorInput();
    floor.desiredRetailPrice = Decimal(0);
    // Zero minutes put every offer on the floor of 20, so fastestProduction finds nothing to
    // choose between.
    floor.availableMinutes = 0;
    const QList<ProductOpportunity> tied = offersFor(floor, Sort::fastestProduction);
    // Makes sure the tie really exists. If the tiers ever got different minutes, the order check
    // below would no longer say anything about ties.
    ASSERT_EQ(tied[0].laborMinutes, tied[2].laborMinutes);
    EXPECT_EQ(conceptsOf(tied), tierOrder);
}

TEST(ProductOpportunityService, DetectsTheFirstCategoryWithAKeyword)
{
    using Category = CommercialBusinessCategory;
    // Categories are tried in their declared order and the first match wins: "Sales event banner
    // for the dealership" goes to weddingsEvents because of "event", although the dealership is
    // named as well. Letter case is ignored, as "BRIDE" shows. An empty text or one without a
    // keyword falls back to smallBusinessBranding. Adding a keyword to an early category can take
    // texts away from later ones.
    const std::pair<const char*, Category> cases[] = {
        {"Custom cutting board for a first home closing", Category::realtorGifts},
        {"Sales event banner for the dealership", Category::weddingsEvents},
        {"Classroom labels", Category::homeOrganization},
        {"Toolbox decal", Category::subscriptionBoxes},
        {"BRIDE tumbler", Category::weddingsEvents},
        {"Wedding seating chart in acrylic", Category::weddingsEvents},
        {"Retirement plaque", Category::corporateGifts},
        {"", Category::smallBusinessBranding},
        {"Mug for my mom", Category::smallBusinessBranding},
        {"I need a premium closing gift for a realtor to give a family buying their first home.",
         Category::realtorGifts},
    };
    for (const auto& [text, category] : cases)
        EXPECT_EQ(ProductOpportunityService().detectCategory(QString::fromUtf8(text)), category) << text;
}

// Calls the service without the third argument that offersFor passes, so the identifiers come from
// its default source. They must be set and differ between the calls.
TEST(ProductOpportunityService, TwoCallsDifferOnlyInIdentifiers)
{
    const ProductOpportunityService service;
    QList<ProductOpportunity> first = service.opportunities(realtorInput(), ProductOpportunitySort::highestProfit);
    QList<ProductOpportunity> second = service.opportunities(realtorInput(), ProductOpportunitySort::highestProfit);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(first[i].id.isNull());
        EXPECT_NE(first[i].id, second[i].id);
        // Copies the identifier across so that the comparison of the whole offer proves every
        // other field equal.
        second[i].id = first[i].id;
        EXPECT_EQ(first[i], second[i]);
    }
}

// Profits and margins far beyond the 64-bit range must not wrap the points: generous
// prices hit the caps, huge losses floor the score.
TEST(ProductOpportunityService, ExtremeFiguresKeepTheCapsAndTheFloor)
{
    // At a price of 1000 the points have already reached their caps, so these scores are what any
    // higher price must give as well.
    ProductOpportunityInput generous = realtorInput();
    generous.desiredRetailPrice = Decimal(1000);
    const QList<ProductOpportunity> reference = offersFor(generous);
    // The largest signed 64-bit number is about 9.2e18, so all three prices lie beyond it. 4e19 is
    // the tightest: Essential sells at 3.4e19 and still keeps a profit above 2e19 after its
    // material.
    for (const char* price : {"1e20", "1e30", "4e19"}) {
        SCOPED_TRACE(price);
        generous.desiredRetailPrice = dec(price);
        const QList<ProductOpportunity> offers = offersFor(generous);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(offers[i].grossProfit, dec("2e19")); // half of it is beyond the 64-bit range
            // A profit converted to an integer before being capped could wrap and change the
            // score; equality with the reference rules that out for each tier.
            EXPECT_EQ(offers[i].score, reference[i].score);
        }
    }

    ProductOpportunityInput endless = realtorInput();
    // Even the shortest tier gets more than 2^60 minutes from this, so labour swamps the price,
    // every profit is negative and the score has to rest at 0.
    endless.availableMinutes = std::numeric_limits<std::int64_t>::max();
    for (const ProductOpportunity& offer : offersFor(endless)) {
        EXPECT_GT(offer.laborMinutes, std::int64_t(1) << 60);
        EXPECT_TRUE(offer.grossProfit.isNegative());
        EXPECT_EQ(offer.score, 0);
    }
    // The other end of the range must act like any negative time and give the floor of 20 minutes.
    endless.availableMinutes = std::numeric_limits<std::int64_t>::min();
    for (const ProductOpportunity& offer : offersFor(endless))
        EXPECT_EQ(offer.laborMinutes, 20);
}
