// The recommendation engine: needs read from the project's words, quantities, the
// score term by term, the ranking, alternatives, the reason and the badges.

#include "services/shopping/MaterialRecommendationEngine.h"
#include "support/ShoppingFixtures.h"

#include <gtest/gtest.h>

using namespace ShoppingFixtures;
using C = RetailMaterialCategory;

namespace {

// Each call builds a fresh engine whose clock returns the fixture's fixed time. The score and the
// badges depend on the age of the last price check, so with the real clock the expected numbers
// would change from day to day.
MaterialRecommendationEngine engine()
{
    MaterialRecommendationEngine e;
    e.clock = [] { return testNow(); };
    return e;
}

// The members are filled by position, so a new or moved member in the profile must be matched
// here. The default 24 x 18 inches gives 432 square inches, and the two texts left empty add no
// words for the need rules to match.
MaterialProjectProfile profile(const QString& title, const QString& brief = QString(), Decimal width = 24,
                               Decimal height = 18)
{
    return {std::nullopt, title, brief, QString(), width, height, "Cricut Maker 4", QString()};
}

// The screen's project before the owner changes anything.
MaterialProjectProfile initialProject()
{
    // One text fills both the brief and the last member, which is why the request's surface can
    // later be compared with the brief.
    const QString brief = "Clean multi-layer sign with adhesive vinyl on painted board.";
    return {std::nullopt, "Layered vinyl wall sign", brief, "Permanent vinyl and transfer tape", 24, 18,
            "Cricut Maker 4", brief};
}

// The default area of 432 square inches is three square feet, so a 12 x 12 product needs 3 units
// before waste. The surface stays empty on purpose: tests of the surface term set it themselves.
MaterialSearchRequest request(Decimal area = 432)
{
    return {C::permanentVinyl, "White", "Matte", area, "Cricut Maker 4", QString(), false};
}

// The result borrows the products: the vector must outlive the list and whatever ranking is built
// from it. Order is kept, because ranking falls back on input order for ties.
QList<RetailProduct*> pointers(const std::vector<std::unique_ptr<RetailProduct>>& owned)
{
    QList<RetailProduct*> result;
    for (const auto& p : owned)
        result.append(p.get());
    return result;
}

// Order and repeats are kept, so comparing the result checks the sequence and the number of needs
// as well as their kinds.
QList<C> categoriesOf(const QList<MaterialSearchRequest>& requests)
{
    QList<C> result;
    for (const MaterialSearchRequest& r : requests)
        result.append(r.materialCategory);
    return result;
}

} // namespace

TEST(MaterialRequests, FollowTheRuleWordsAsPlainSubstringsInRuleOrder)
{
    struct Case {
        const char* text;
        QList<C> categories;
    };
    // The third text spells heat-transfer with a hyphen and is expected to give the same two needs
    // as the welcome board, not heat transfer vinyl. The fourth shows that a heat transfer need
    // brings no transfer tape with it, and the last that the same holds for a stencil.
    const std::vector<Case> cases{
        {"Wedding welcome board", {C::permanentVinyl, C::transferTape}},
        {"Team shirt with a car decal", {C::heatTransferVinyl, C::permanentVinyl, C::transferTape}},
        {"heat-transfer onesie", {C::permanentVinyl, C::transferTape}},
        {"HTV tote", {C::heatTransferVinyl}},
        {"Temporary window sticker on paper", {C::removableVinyl, C::cardstock, C::printableVinyl, C::transferTape}},
        {"Stencil for a painted board", {C::stencilVinyl}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(categoriesOf(engine().materialRequests(profile(c.text))), c.categories) << c.text;

    // The heat press flag belongs to the single need and not to the project: a shirt and a decal
    // in one title give one need with it and two without. The indexes rely on the order checked in
    // the table above.
    const QList<MaterialSearchRequest> shirt = engine().materialRequests(profile("Team shirt with a car decal"));
    EXPECT_TRUE(shirt[0].heatPressRequired);
    EXPECT_FALSE(shirt[1].heatPressRequired);
    EXPECT_FALSE(shirt[2].heatPressRequired);
}

TEST(MaterialRequests, TheInitialProjectAsksForThreeRedMaterialsOver432SquareInches)
{
    const QList<MaterialSearchRequest> requests = engine().materialRequests(initialProject());
    // The project never says "stencil", yet stencil vinyl comes first. "Painted" is the telling
    // word it shares with the stencil case above; "board" alone brings no such need, as the
    // welcome board shows.
    EXPECT_EQ(categoriesOf(requests), QList<C>({C::stencilVinyl, C::permanentVinyl, C::transferTape}));
    for (const MaterialSearchRequest& r : requests) {
        // 24 x 18 = 432, and each need asks for the whole area; it is not divided among the three
        // materials.
        EXPECT_EQ(r.requiredAreaSquareInches, Decimal(432));
        EXPECT_EQ(r.color, "Red") << "\"layered\" contains \"red\"";
        EXPECT_EQ(r.machine, "Cricut Maker 4");
        EXPECT_EQ(r.surface, initialProject().brief);
    }
    // The finish follows the category, so one project can ask for different finishes.
    EXPECT_EQ(requests[2].finish, "Medium tack");
    EXPECT_EQ(requests[0].finish, "Matte");
}

TEST(MaterialRequests, ColourAndAreaFallBacks)
{
    // 10 x 10 is 100 square inches, below the floor of 144. With no colour word in the text, vinyl
    // falls back to white and tape to clear; a colour that is found replaces both, as the red tape
    // of the initial project shows.
    const QList<MaterialSearchRequest> plain = engine().materialRequests(profile("Wedding welcome board", "", 10, 10));
    EXPECT_EQ(plain[0].color, "White");
    EXPECT_EQ(plain[1].color, "Clear");
    EXPECT_EQ(plain[0].requiredAreaSquareInches, Decimal(144)) << "10 x 10 asks for at least a square foot";
    // A title without any meaningful word must still yield a need, since the first element is read
    // without a size check. A size of zero gets the same floor of 144.
    EXPECT_EQ(engine().materialRequests(profile("x", "", 0, 0))[0].requiredAreaSquareInches, Decimal(144));
    EXPECT_EQ(engine().materialRequests(profile("Black and gold sign"))[0].color, "Black");
    // Four texts are joined by single blanks even when some are empty: "A", "B" and two empty ones
    // leave two blanks at the end.
    EXPECT_EQ(profile("A", "B").searchableText(), "A B  ") << "always three blanks";
}

TEST(PurchaseQuantities, RequiredRoundsUpToCentsPurchaseUpToWholeUnitsAtLeastOne)
{
    struct Case {
        Decimal area, width, length, waste, required, purchase;
    };
    // First case: 432 / 144 = 3.00 required, and 3 x 1.10 = 3.3 becomes 4 units. A product without
    // a size counts as one square inch per unit: 432 required, and 475.2 becomes 476. One square
    // inch from a 3 x 1 piece is 0.333..., shown as 0.34. In the last case the tiny waste lifts 3
    // just above the whole number, so a fourth unit is due.
    const std::vector<Case> cases{
        {432, 12, 12, 10, dec("3.00"), 4},
        {432, 0, 0, 10, 432, 476},
        {1, 3, 1, 0, dec("0.34"), 1},
        {1, 3, 1, 10, dec("0.34"), 1},
        {360, 12, 12, 25, dec("2.5"), 4},
        // Rounded up in decimal, never through a binary double: past 2^53 a double has
        // other digits (12731481481226852352), and just above a whole number it has none.
        {dec("9999999999800000000001"), 12, 72, 10, dec("11574074073842592592.60"), dec("12731481481226851852")},
        {432, 12, 12, dec("0.000000000000001"), dec("3.00"), 4},
    };
    for (const Case& c : cases) {
        // The product is a temporary that is gone after this statement; only the two computed
        // numbers are read afterwards.
        const PurchaseQuantities q =
            engine().purchaseQuantities(c.area, *makeProduct({.width = c.width, .length = c.length}), c.waste);
        EXPECT_EQ(q.required, c.required) << c.area << " / " << c.width << " x " << c.length;
        EXPECT_EQ(q.purchase, c.purchase) << c.area << " / " << c.width << " x " << c.length;
    }
}

TEST(ProductScore, AddsEachTermAsTheRulesSay)
{
    // The plain product: 100 + 6 (4 units) + 20 machine + 10 heat press + 10 surface
    // + 0 quality + 20 price + 10 stock + 4 fresh = 180.
    struct Case {
        const char* name;
        ProductSpec spec;
        Decimal score;
    };
    // Each row changes little from the plain product, so its distance from 180 shows the term. A
    // missing machine costs 20 and a differing heat press 10. The price term is 25 minus the price
    // and stops at zero: a price of 30 loses the 20 points and no more, while a sale price of 4
    // earns 21. With 5.015 the sum is 179.985, a tie that goes to the even cent, 179.98.
    const std::vector<Case> cases{
        {"plain", {}, 180},
        {"machine named inside the request's", {.machines = {"maker"}}, 180},
        {"no machines", {.machines = {}}, 160},
        {"heat press differs", {.heatPressRequired = true}, 170},
        {"other surfaces only", {.surfaces = {"Glass"}}, 180}, // the request has no surface
        {"professional name", {.name = "Professional Vinyl"}, 192},
        {"pro brand earns nothing", {.brand = "ProLine"}, 180},
        {"customer-facing, long roll", {.length = 120, .durabilityNotes = "Great for Customer-Facing signs"}, 208},
        {"price above 25", {.regularPrice = 30}, 160},
        {"sale price counts", {.regularPrice = 30, .salePrice = Decimal(4)}, 181},
        {"low stock", {.status = RetailInventoryStatus::lowStock}, 170},
        {"stale", {.lastPriceCheck = testNow().addDays(-8)}, 176},
        {"banker's rounding", {.regularPrice = dec("5.015")}, dec("179.98")},
    };
    for (const Case& c : cases) {
        auto product = makeProduct(c.spec);
        // One product at a time keeps the ranking out of the test. The size is asserted first
        // because a product that was filtered out would leave nothing to index.
        const QList<RankedProduct> ranked = engine().rankedProducts(request(), {product.get()}, nullptr);
        ASSERT_EQ(ranked.size(), 1) << c.name;
        EXPECT_EQ(ranked[0].score, c.score) << c.name;
    }

    // The surface term against a request that names one.
    MaterialSearchRequest onWood = request();
    // Case is ignored and the product's surface may be part of the request's text, so "Wood"
    // matches. "Glass" loses the 10 points here, although it keeps them when the request names no
    // surface.
    onWood.surface = "painted wood board";
    auto wood = makeProduct({.surfaces = {"Wood"}});
    auto glass = makeProduct({.surfaces = {"Glass"}});
    EXPECT_EQ(engine().rankedProducts(onWood, {wood.get()}, nullptr)[0].score, Decimal(180));
    EXPECT_EQ(engine().rankedProducts(onWood, {glass.get()}, nullptr)[0].score, Decimal(170));
    MaterialSearchRequest noMachine = request();
    // Every string contains the empty string, so a bare substring test would grant the 20 machine
    // points here. The expected 160 requires empty text to be ruled out first.
    noMachine.machine = "";
    EXPECT_EQ(engine().rankedProducts(noMachine, {wood.get()}, nullptr)[0].score, Decimal(160))
        << "an empty text never matches";
}

TEST(ProductScore, PreferencesAddRetailerBrandAndQualityTerms)
{
    auto product = makeProduct({.brand = "Oracal", .retailerName = "Michaels Stores", .regularPrice = 12});
    // Without preferences: 100 + 6 + 20 + 10 + 10 + 0 + 13 + 10 + 4 = 173.
    struct Case {
        QStringList retailers, brands;
        ShoppingQualityLevel level;
        Decimal score;
    };
    // A balanced level with empty lists scores the same as no preferences. The retailer adds 10
    // when the preferred text lies inside the product's longer name. The brand adds 8 in the
    // opposite direction, the product's brand lying inside the preferred text; both ignore case.
    const std::vector<Case> cases{
        {{}, {}, ShoppingQualityLevel::balanced, 173},
        {{"michaels"}, {}, ShoppingQualityLevel::balanced, 183},
        {{"Joann"}, {"ORACAL 651"}, ShoppingQualityLevel::balanced, 181},
        {{}, {}, ShoppingQualityLevel::budget, 176},       // 15 - 12
        {{}, {}, ShoppingQualityLevel::professional, 177}, // 0 quality + 4 above 10
    };
    for (const Case& c : cases) {
        ShoppingUserPreference preferences(QUuid::createUuid(), c.retailers, c.brands, c.level, 0,
                                           ShoppingFulfillmentPreference::either, false, false, "", testNow(),
                                           testNow());
        EXPECT_EQ(engine().rankedProducts(request(), {product.get()}, &preferences)[0].score, c.score)
            << c.retailers.join(',').toStdString() << rawValue(c.level).toStdString();
    }
}

TEST(Ranking, LeavesOutOtherCategoriesArchivedAndOutOfStockThenSortsByScorePriceAndInputOrder)
{
    std::vector<std::unique_ptr<RetailProduct>> owned;
    owned.push_back(makeProduct({.name = "tape", .category = C::transferTape}));
    owned.push_back(makeProduct({.name = "archived", .isArchived = true}));
    owned.push_back(makeProduct({.name = "gone", .status = RetailInventoryStatus::outOfStock}));
    // At 30 and 26 the price term is zero for all three products, so their scores tie at 160 and
    // the lower price decides. The dear one is added first to show that price goes before input
    // order, which only settles the two at 26.
    owned.push_back(makeProduct({.name = "dear", .regularPrice = 30}));
    owned.push_back(makeProduct({.name = "first of equals", .regularPrice = 26}));
    owned.push_back(makeProduct({.name = "second of equals", .regularPrice = 26}));
    owned.push_back(makeProduct({.name = "unknown status", .regularPrice = 40}));
    // The raw setter stores a text that the status enum does not know. Such a product must stay in
    // the ranking: only a known out-of-stock status removes it.
    owned.back()->setInventoryStatusRawValue("Backordered");
    owned.push_back(makeProduct({.name = "best"}));

    QStringList names;
    for (const RankedProduct& r : engine().rankedProducts(request(), pointers(owned), nullptr))
        names.append(r.product->name());
    EXPECT_EQ(names, QStringList({"best", "first of equals", "second of equals", "dear", "unknown status"}));
}

TEST(Recommendations, UseTheCallersWasteForQuantitiesAndTenPercentInsideTheScore)
{
    auto product = makeProduct();
    // 360 / 144 = 2.5: with 10 % waste 3 units (+16), with the caller's 25 % 4 units.
    MaterialProjectProfile project = profile("Wedding welcome board", "", 20, 18);
    // 20 x 18 = 360 square inches. The caller's 25 % gives 2.5 x 1.25 = 3.125, so 4 units to buy,
    // while the score uses 2.5 x 1.10 = 2.75, so 3 units. That is why the score is 190 and not
    // 180.
    const QList<ShoppingRecommendationResult> results =
        engine().recommendations(project, {product.get()}, 25, nullptr);
    ASSERT_EQ(results.size(), 1) << "the transfer-tape need has no product and is left out";
    EXPECT_EQ(results[0].request.materialCategory, C::permanentVinyl);
    EXPECT_EQ(results[0].product, product.get());
    EXPECT_EQ(results[0].quantityRequired, dec("2.5"));
    EXPECT_EQ(results[0].recommendedPurchaseQuantity, Decimal(4));
    EXPECT_EQ(results[0].wasteAllowancePercent, Decimal(25));
    EXPECT_EQ(results[0].score, Decimal(190));
    EXPECT_EQ(results[0].priority, MaterialRecommendationPriority::primary);
    EXPECT_TRUE(results[0].alternatives.isEmpty()) << "one ranked product has no alternatives";
    // The whole text is compared, which also proves that the sentences about a sale and an
    // unverified price are absent for a product with neither.
    EXPECT_EQ(results[0].reasonRecommended,
              "Correct material type: Permanent Vinyl. Compatible with Cricut Maker 4. Estimated coverage supports "
              "the project with waste allowance. Ranking score: 190.");
}

TEST(Recommendations, AlternativesOverallBudgetAndProfessionalWithoutRepeats)
{
    std::vector<std::unique_ptr<RetailProduct>> owned;
    // At a price of 2 this product scores 183 and becomes the recommendation itself, so the
    // alternatives are drawn from the other two.
    owned.push_back(makeProduct({.name = "primary", .regularPrice = 2}));
    owned.push_back(makeProduct({.name = "second", .regularPrice = 10}));                 // 175
    owned.push_back(makeProduct({.name = "cheaper", .machines = {}, .regularPrice = 8})); // 157
    const QList<ShoppingRecommendationResult> two =
        engine().recommendations(profile("Wedding welcome board"), pointers(owned), 10, nullptr);
    ASSERT_EQ(two.size(), 1);
    const QList<MaterialRecommendationAlternative>& alternatives = two[0].alternatives;
    ASSERT_EQ(alternatives.size(), 2) << "the most professional other product is already the best overall";
    EXPECT_EQ(alternatives[0].kind(), MaterialAlternativeKind::bestOverall);
    EXPECT_EQ(alternatives[0].productName, "second");
    EXPECT_EQ(alternatives[0].productID, owned[1]->id());
    EXPECT_EQ(alternatives[0].price, Decimal(10));
    EXPECT_EQ(alternatives[0].explanation, "Highest overall match after material type, quantity coverage, "
                                           "compatibility, quality, total cost, and availability.");
    EXPECT_EQ(alternatives[1].kind(), MaterialAlternativeKind::bestBudget);
    EXPECT_EQ(alternatives[1].productName, "cheaper");

    owned[1]->setRegularPrice(7); // now the cheapest other too
    // The list is copied out because the results are a temporary. A reference to the member would
    // dangle after this statement. At a price of 7 the second product scores 178, still below 183,
    // so it is best overall and cheapest at once and is listed once, under the first kind.
    const QList<MaterialRecommendationAlternative> one =
        engine().recommendations(profile("Wedding welcome board"), pointers(owned), 10, nullptr)[0].alternatives;
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].productName, "second");

    // Its score is 180 - 20 for the machine - 7 for the price + 12 for the name = 165, so it is
    // neither best overall nor cheapest. The budget kind is still taken by the second product,
    // which moves the professional one up to index 1.
    owned.push_back(makeProduct({.name = "Professional roll", .machines = {}, .regularPrice = 12}));
    const QList<MaterialRecommendationAlternative> withProfessional =
        engine().recommendations(profile("Wedding welcome board"), pointers(owned), 10, nullptr)[0].alternatives;
    ASSERT_EQ(withProfessional.size(), 2);
    EXPECT_EQ(withProfessional[1].kind(), MaterialAlternativeKind::bestProfessional);
    EXPECT_EQ(withProfessional[1].productName, "Professional roll");
}

TEST(Recommendations, AReasonNamesSaleAndUnverifiedPriceBeforeTheScore)
{
    // The sale price gives 25 - 4.5 = 20.5 price points, hence 180.5. Only the end of the text is
    // checked; the opening sentences are covered by the exact comparison above.
    auto product = makeProduct({.regularPrice = 10, .salePrice = dec("4.5"), .isDemo = true});
    const QList<ShoppingRecommendationResult> results =
        engine().recommendations(profile("Wedding welcome board"), {product.get()}, 10, nullptr);
    EXPECT_TRUE(results[0].reasonRecommended.endsWith(
        "Includes a sale savings calculation. Unverified price; confirm real price and availability before "
        "purchase. Ranking score: 180.5."))
        << results[0].reasonRecommended.toStdString();
}

TEST(Badges, FollowTheProductsFactsInTheirFixedOrder)
{
    struct Case {
        const char* name;
        ProductSpec spec;
        QStringList badges;
    };
    // The limit for best value is 8 inclusive and is held against the sale price when there is
    // one: 6 qualifies although the regular price is 10. A check exactly seven days old no longer
    // counts as recent. A demo product gets the unverified badge in place of the recently verified
    // one.
    const std::vector<Case> cases{
        {"exactly 8", {.blade = "Premium", .regularPrice = 8}, {"Best Value", "In Stock", "Price Recently Verified"}},
        {"above 8, stale, low stock",
         {.regularPrice = dec("8.01"), .status = RetailInventoryStatus::lowStock, .lastPriceCheck = testNow().addDays(-7)},
         {}},
        {"everything",
         {.brand = "ProCraft", .blade = "Fine-point", .regularPrice = 10, .salePrice = Decimal(6),
          .status = RetailInventoryStatus::onlineOnly, .isDemo = true},
         {"On Sale", "Best Value", "Best for Beginners", "Professional Grade", "Online Only", "Unverified Price"}},
        {"professional name", {.name = "Professional Vinyl", .regularPrice = 20, .status = RetailInventoryStatus::inStoreOnly},
         {"Professional Grade", "In Store Only", "Price Recently Verified"}},
    };
    for (const Case& c : cases) {
        auto product = makeProduct(c.spec);
        // Only the product is set, so the badges must come from its facts and the time passed in,
        // without the score or the quantities.
        ShoppingRecommendationResult result;
        result.product = product.get();
        EXPECT_EQ(result.badges(testNow()), c.badges) << c.name;
    }
}
