// The shopping records: exact raw-text matching with fallbacks that stay unwritten,
// the stored alternatives document, the price in force, coverage, staleness,
// freshness texts, the "|" lists and the preference stamps; the tables in the store.

#include "core/CalendarDates.h"
#include "models/ShoppingModels.h"
#include "support/LocalTimeZone.h"
#include "support/ShoppingFixtures.h"
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace ShoppingFixtures;

namespace {

// Upper case without braces, because the JSON tests compare the written ids character by
// character.
const char* const alternativeId = "0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F";
const char* const productId = "1A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D";

// Passes a fixed id so that the written JSON can be compared as a whole. The accent, the quotes,
// the slash and the trailing zero of the price are there to exercise the writer.
MaterialRecommendationAlternative alternative(std::optional<QUuid> product)
{
    return MaterialRecommendationAlternative::make(MaterialAlternativeKind::bestBudget, product, "Café \"Tape\"",
                                                   "Joann/Online", dec("4.50"), "Cheapest.",
                                                   QUuid::fromString(QLatin1StringView(alternativeId)));
}

// Gives nullopt both for text that is not JSON and for JSON that is no alternative. A row that
// expects a refusal should therefore hold well-formed JSON, or it tests the parser and not the
// decoding.
std::optional<MaterialRecommendationAlternative> decode(const char* json)
{
    const std::optional<JsonValue> value = Json::parse(QByteArray(json));
    return value ? MaterialRecommendationAlternative::fromJson(*value) : std::nullopt;
}

} // namespace

// Raw texts.

struct RawTextCase {
    const char* text;
    // Empty when the text matches no case; the product's typed view then reads as other.
    std::optional<RetailMaterialCategory> category;
};

// What CTest names the case by: the text in quotes, so blanks around it show.
void PrintTo(const RawTextCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class MaterialCategoryRawText : public ::testing::TestWithParam<RawTextCase> { };

TEST_P(MaterialCategoryRawText, MatchesWholeTextExactlyAndReadsOtherwiseAsOtherWithoutWritingIt)
{
    const RawTextCase c = GetParam();
    // Two layers are checked: the lookup reports that nothing matched, and only the product's view
    // puts the fallback in its place.
    EXPECT_EQ(fromRawValue<RetailMaterialCategory>(QString::fromUtf8(c.text)), c.category);
    auto product = makeProduct();
    product->setMaterialCategoryRawValue(QString::fromUtf8(c.text));
    EXPECT_EQ(product->materialCategory(), c.category.value_or(RetailMaterialCategory::other));
    // Read after materialCategory(), so a getter that stored its fallback would show here.
    EXPECT_EQ(product->materialCategoryRawValue(), QString::fromUtf8(c.text));
}

// The second to fourth rows each depart from the first in one way: letter case, the hyphen, a
// trailing blank. "Other" reads the same through the product as a mismatch does, but the lookup
// finds it as a real case.
INSTANTIATE_TEST_SUITE_P(Texts, MaterialCategoryRawText,
                         ::testing::Values(RawTextCase{"Heat-Transfer Vinyl", RetailMaterialCategory::heatTransferVinyl},
                                           RawTextCase{"heat-transfer vinyl", std::nullopt},
                                           RawTextCase{"Heat Transfer Vinyl", std::nullopt},
                                           RawTextCase{"Heat-Transfer Vinyl ", std::nullopt},
                                           RawTextCase{"", std::nullopt},
                                           RawTextCase{"Other", RetailMaterialCategory::other}));

TEST(ShoppingEnumerations, OtherEnumerationsMatchExactlyAndFallBack)
{
    auto product = makeProduct();
    // Differs from the stored spelling in one capital only, the O of "Of".
    product->setInventoryStatusRawValue("Out Of Stock");
    EXPECT_EQ(product->inventoryStatus(), RetailInventoryStatus::unknown);
    product->setInventoryStatusRawValue("Out of Stock");
    EXPECT_EQ(product->inventoryStatus(), RetailInventoryStatus::outOfStock);

    const std::vector<std::pair<const char*, MaterialAlternativeKind>> kinds{
        {"", MaterialAlternativeKind::bestOverall},
        {"best budget", MaterialAlternativeKind::bestOverall},
        {"Best Budget", MaterialAlternativeKind::bestBudget}};
    for (const auto& [text, kind] : kinds) {
        // A new alternative for each row; kind() is worked out from the raw text at the time of
        // the call, so assigning the field is enough.
        MaterialRecommendationAlternative a = alternative(std::nullopt);
        a.kindRawValue = text;
        EXPECT_EQ(a.kind(), kind) << text;
    }

    ShoppingUserPreference preference(QUuid::createUuid(), {}, {}, ShoppingQualityLevel::balanced, 0,
                                      ShoppingFulfillmentPreference::either, false, false, "", testNow(), testNow());
    // The order matters: "budget" follows "Budget", and "Premium" follows "Professional". A
    // balanced result there has to come from the fallback, and cannot be the level the previous
    // row left behind.
    const std::vector<std::pair<const char*, ShoppingQualityLevel>> levels{
        {"Budget", ShoppingQualityLevel::budget}, {"budget", ShoppingQualityLevel::balanced},
        {"BALANCED", ShoppingQualityLevel::balanced}, {"", ShoppingQualityLevel::balanced},
        {"Professional", ShoppingQualityLevel::professional}, {"Premium", ShoppingQualityLevel::balanced}};
    for (const auto& [text, level] : levels) {
        preference.setQualityLevelRawValue(text);
        EXPECT_EQ(preference.qualityLevel(), level) << text;
        EXPECT_EQ(preference.qualityLevelRawValue(), text) << "the fallback is never written back";
    }
    // The exact text goes first, so the mismatch after it has to move the view from inStore back
    // to either.
    preference.setFulfillmentPreferenceRawValue("In Store");
    EXPECT_EQ(preference.fulfillmentPreference(), ShoppingFulfillmentPreference::inStore);
    preference.setFulfillmentPreferenceRawValue("in store");
    EXPECT_EQ(preference.fulfillmentPreference(), ShoppingFulfillmentPreference::either);

    const std::vector<RetailMaterialCategory> categories = allCases<RetailMaterialCategory>();
    // Stops the test on a wrong count, since front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(categories.size(), 12u);
    EXPECT_EQ(rawValue(categories.front()), "Permanent Vinyl");
    EXPECT_EQ(rawValue(categories.back()), "Other");
    EXPECT_EQ(rawValue(ShoppingDataSource::adminEntry), "Admin Entry");
}

// The alternatives document.

TEST(MaterialRecommendationAlternativeJson, WritesItsKeysInOrderAndTheProductIdOnlyWhenPresent)
{
    // Compared as bytes, which pins the key order and the absence of blanks, the slash written as
    // "\/", the accent left as UTF-8 and 4.50 written as 4.5. Without a product the key is left
    // out and not written as null.
    EXPECT_EQ(Json::writeCompact(alternative(std::nullopt).toJson()),
              QByteArray(R"({"id":"0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F","kindRawValue":"Best Budget",)"
                         R"("productName":"Café \"Tape\"","retailerName":"Joann\/Online","price":4.5,)"
                         R"("explanation":"Cheapest."})"));
    const JsonValue withProduct = alternative(QUuid::fromString(QLatin1StringView(productId))).toJson();
    // The product id has a fixed place between the kind and the product name; it is not added at
    // the end.
    EXPECT_EQ(withProduct.keys(), QStringList({"id", "kindRawValue", "productID", "productName", "retailerName",
                                               "price", "explanation"}));
    // QUuid's own toString() gives lower case in braces by default, so this pins the bare
    // upper-case form.
    EXPECT_EQ(withProduct.stringMember(u"productID"), QString::fromLatin1(productId));
}

struct DecodeCase {
    const char* name;
    const char* json;
    bool readable;
    // Looked at only when the row is readable.
    bool hasProduct;
};

// What CTest names the case by.
void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class MaterialRecommendationAlternativeDecoding : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(MaterialRecommendationAlternativeDecoding, IsStrictAboutWhatItNeedsAndIgnoresTheRest)
{
    const DecodeCase c = GetParam();
    const std::optional<MaterialRecommendationAlternative> decoded = decode(c.json);
    // Has to be an assertion that ends the test: past it and the return below, decoded is known to
    // hold a value.
    ASSERT_EQ(decoded.has_value(), c.readable);
    if (!decoded)
        return;
    EXPECT_EQ(decoded->id, QUuid::fromString(QLatin1StringView(alternativeId))) << "the stored id, not a new one";
    EXPECT_EQ(decoded->productID.has_value(), c.hasProduct);
    // The rows write 4.50; prices compare by value, so 4.5 is equal.
    EXPECT_EQ(decoded->price, dec("4.5"));
    // This text names no kind and the object is still read: decoding takes the raw text as it is
    // and leaves the fallback to kind().
    EXPECT_EQ(decoded->kindRawValue, "any text");
}

// Macros and not constants, because the rows build their JSON by joining adjacent string literals,
// which works only with literals. Neither macro has a comma at its ends, so each row supplies its
// own.
#define ALT_ID R"("id":"0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F")"
#define ALT_REST R"("kindRawValue":"any text","productName":"P","retailerName":"R","price":4.50,"explanation":"E")"

// A missing product id and a null one both read as no product, but one that is present has to be a
// UUID text. QUuid itself accepts braces, so the row with braces shows that the decoder is
// stricter than QUuid. Lower-case ids, another key order and unknown keys are accepted.
INSTANTIATE_TEST_SUITE_P(
    Objects, MaterialRecommendationAlternativeDecoding,
    ::testing::Values(
        DecodeCase{"ProductIdMissing", "{" ALT_ID "," ALT_REST "}", true, false},
        DecodeCase{"ProductIdNull", "{" ALT_ID "," ALT_REST R"(,"productID":null})", true, false},
        DecodeCase{"ProductIdLowerCaseAndKeysReordered",
                   "{" ALT_REST R"(,"productID":"1a2b3c4d-5e6f-4a1b-8c2d-3e4f5a6b7c8d",)" ALT_ID R"(,"extra":[1]})",
                   true, true},
        DecodeCase{"NoId", "{" ALT_REST "}", false, false},
        DecodeCase{"IdNotAUuid", R"({"id":"0F6A8C3E",)" ALT_REST "}", false, false},
        DecodeCase{"ProductIdNotAUuid", "{" ALT_ID "," ALT_REST R"(,"productID":"{1A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D}"})",
                   false, false},
        DecodeCase{"ProductIdANumber", "{" ALT_ID "," ALT_REST R"(,"productID":7})", false, false},
        DecodeCase{"PriceAsText",
                   "{" ALT_ID R"(,"kindRawValue":"any text","productName":"P","retailerName":"R","price":"4.5","explanation":"E"})",
                   false, false},
        DecodeCase{"NoExplanation",
                   "{" ALT_ID R"(,"kindRawValue":"any text","productName":"P","retailerName":"R","price":4.5})", false,
                   false}));

TEST(MaterialRecommendationAlternativeJson, EqualityComparesEveryFieldWithPricesByValue)
{
    const MaterialRecommendationAlternative a = alternative(std::nullopt);
    MaterialRecommendationAlternative b = a;
    // The copy had 4.50, so only the spelling of the price changes here.
    b.price = dec("4.5000");
    EXPECT_EQ(a, b);
    // The price of b is still equal in value, so the inequality below comes from the product id
    // alone.
    b.productID = QUuid::fromString(QLatin1StringView(productId));
    EXPECT_NE(a, b);
    MaterialRecommendationAlternative c = a;
    c.id = QUuid::createUuid();
    EXPECT_NE(a, c) << "two alternatives differing only in id are not equal";
    // Called without an id, make() creates a new one each time, so two calls with the same
    // arguments give different ids.
    EXPECT_NE(MaterialRecommendationAlternative::make(MaterialAlternativeKind::bestOverall, std::nullopt, "", "", 0, "").id,
              MaterialRecommendationAlternative::make(MaterialAlternativeKind::bestOverall, std::nullopt, "", "", 0, "").id);
}

// Prices and facts of a product.

struct SaleCase {
    const char* name;
    // Absent means that there is no sale price. A price of zero or less is a separate input, and
    // the rows expect it to be ignored too.
    std::optional<Decimal> sale;
    Decimal regular;
    // Offset from the test's fixed time: negative is in the past and 0 is that very moment. An
    // absent value leaves this side of the window open.
    std::optional<qint64> startSecondsFromNow;
    std::optional<qint64> endSecondsFromNow;
    Decimal current;
    // Does not go negative: a sale at 12 against a regular price of 10 saves 0, not -2.
    Decimal savings;
};

// What CTest names the case by.
void PrintTo(const SaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class RetailProductPrice : public ::testing::TestWithParam<SaleCase> { };

TEST_P(RetailProductPrice, TheSaleIsInForceWithinItsInclusiveWindow)
{
    const SaleCase c = GetParam();
    // One moment serves both to build the window and to ask for the price. Reading a running clock
    // twice would make the rows that start or end exactly now miss their boundary.
    const QDateTime now = testNow();
    auto product = makeProduct({.regularPrice = c.regular,
                                .salePrice = c.sale,
                                .saleStart = c.startSecondsFromNow ? std::optional(now.addSecs(*c.startSecondsFromNow))
                                                                   : std::nullopt,
                                .saleEnd = c.endSecondsFromNow ? std::optional(now.addSecs(*c.endSecondsFromNow))
                                                               : std::nullopt});
    EXPECT_EQ(product->currentPrice(now), c.current);
    EXPECT_EQ(product->saleSavings(now), c.savings);
}

// Both ends belong to the window. "EndsExactlyNow" runs from an hour ago to this moment, so the
// price is 8 and the saving 10 - 8 = 2; "EndedAMinuteAgo" is back at 10 with nothing saved.
INSTANTIATE_TEST_SUITE_P(
    Windows, RetailProductPrice,
    ::testing::Values(SaleCase{"NoSale", std::nullopt, 10, std::nullopt, std::nullopt, 10, 0},
                      SaleCase{"SaleZero", Decimal(0), 10, std::nullopt, std::nullopt, 10, 0},
                      SaleCase{"SaleNegative", Decimal(-1), 10, std::nullopt, std::nullopt, 10, 0},
                      SaleCase{"SaleBelowRegular", Decimal(8), 10, std::nullopt, std::nullopt, 8, 2},
                      SaleCase{"SaleAboveRegularStillInForce", Decimal(12), 10, std::nullopt, std::nullopt, 12, 0},
                      SaleCase{"StartsInAMinute", Decimal(8), 10, 60, std::nullopt, 10, 0},
                      SaleCase{"EndedAMinuteAgo", Decimal(8), 10, std::nullopt, -60, 10, 0},
                      SaleCase{"StartsExactlyNow", Decimal(8), 10, 0, std::nullopt, 8, 2},
                      SaleCase{"EndsExactlyNow", Decimal(8), 10, -3600, 0, 8, 2}));

TEST(RetailProductFacts, CoverageCountsOnlyPositiveSidesWhateverTheUnit)
{
    // One side that is not positive makes the whole area 0; plain multiplication would give -120.
    EXPECT_EQ(makeProduct({.width = 24, .length = -5})->coverageSquareInches(), Decimal(0));
    // The unit is not converted: 12 by 12 gives 144 with "cm" as well.
    EXPECT_EQ(makeProduct({.width = 12, .length = 12, .dimensionUnit = "cm"})->coverageSquareInches(), Decimal(144));
    EXPECT_EQ(makeProduct({.width = dec("0.5"), .length = 0})->coverageSquareInches(), Decimal(0));
}

TEST(RetailProductFacts, APriceTurnsStaleAfterSevenWholeDays)
{
    const QDateTime now = testNow();
    // Seven days exactly are already stale, and an hour less counts as six whole days. A check
    // dated in the future is not stale.
    const std::vector<std::pair<QDateTime, bool>> checks{
        {now.addDays(-7).addSecs(3600), false}, // 6 days 23 hours
        {now.addDays(-7), true},
        {now.addDays(-30), true},
        {now.addDays(1), false},
        {now, false}};
    for (const auto& [check, stale] : checks)
        EXPECT_EQ(makeProduct({.lastPriceCheck = check})->priceIsStale(now), stale) << check.toString().toStdString();
}

TEST(RetailProductFacts, StalenessCountsLocalCalendarDaysAcrossDaylightSavingChanges)
{
    // The date-times are made inside the callback so that Qt resolves their local times in this
    // zone. In a zone without these clock changes the two counts of seconds below would not hold.
    inLocalTimeZone("America/New_York", [] {
        // Clocks go forward on March 8: seven calendar days are 6 days 23 hours.
        const QDateTime spring(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime);
        // addDays() keeps the wall clock at 12:00, so seven calendar days have passed and the
        // price is stale. Dividing the 601200 elapsed seconds by 86400 would give only 6.
        EXPECT_TRUE(makeProduct({.lastPriceCheck = spring})->priceIsStale(spring.addDays(7)));
        EXPECT_EQ(spring.secsTo(spring.addDays(7)), 7 * 86400 - 3600);
        // Clocks go back on November 1: 7 days and half an hour later is still the sixth day.
        const QDateTime autumn(QDate(2026, 10, 27), QTime(12, 0), Qt::LocalTime);
        const QDateTime later(QDate(2026, 11, 3), QTime(11, 30), Qt::LocalTime);
        // The opposite trap: more than seven times 24 hours have passed, yet 11:30 is half an hour
        // short of the seventh noon, so only six days count.
        EXPECT_EQ(autumn.secsTo(later), 7 * 86400 + 1800);
        EXPECT_FALSE(makeProduct({.lastPriceCheck = autumn})->priceIsStale(later));
        // With the arguments swapped the count is negative and cut towards zero: six and a bit
        // days back is -6, not -7.
        EXPECT_EQ(CalendarDates::wholeDaysBetween(later, autumn), -6);
    });
}

TEST(RetailProductFacts, FreshnessTextsShowTheCheckTimeAfterAWarningForUnverifiedPrices)
{
    auto product = makeProduct({.lastPriceCheck = testNow(), .isDemo = true});
    // This label carries no warning even though the product is a demo one; only demoPriceLabel()
    // looks at that flag.
    EXPECT_EQ(product->priceFreshnessLabel(), "Price last checked: Mar 5, 2026 at 9:40 AM");
    EXPECT_EQ(product->demoPriceLabel(),
              "Unverified price - confirm before purchasing. Price last checked: Mar 5, 2026 at 9:40 AM");
    // The same product without the flag, so only the warning in front may disappear.
    product->setIsDemo(false);
    EXPECT_EQ(product->demoPriceLabel(), "Price last checked: Mar 5, 2026 at 9:40 AM");
}

TEST(ShoppingLists, SplitTrimsAndDropsEmptyPiecesJoinKeepsPiecesAsGiven)
{
    // The first text splits into four pieces: the blank one and the empty last one are dropped,
    // and the line break after "Explore 3" is trimmed. Repeats and letter case are kept, as " A |
    // a |A" shows.
    const std::vector<std::pair<const char*, QStringList>> cases{
        {"Cricut Maker 4|   |Cricut Explore 3\n|", {"Cricut Maker 4", "Cricut Explore 3"}},
        {"Michaels|  |Joann |", {"Michaels", "Joann"}},
        {"", {}},
        {"|", {}},
        {"||a||", {"a"}},
        {" A | a |A", {"A", "a", "A"}}};
    for (const auto& [raw, pieces] : cases)
        EXPECT_EQ(splitList(raw), pieces) << raw;

    // Joining does not trim: " Wood " is stored with its blanks and loses them only when the list
    // is read.
    auto product = makeProduct({.machines = {}, .surfaces = {" Wood ", "Glass"}});
    EXPECT_EQ(product->cuttingMachineCompatibilityRawValue(), "") << "an empty list is empty text";
    EXPECT_EQ(product->suitableSurfacesRawValue(), " Wood |Glass");
    EXPECT_EQ(product->suitableSurfaces(), QStringList({"Wood", "Glass"}));
    // The setter joins in the same way as construction does, so the blank after "Tile" is stored
    // too.
    product->setSuitableSurfaces({"Tile ", "Mirror"});
    EXPECT_EQ(product->suitableSurfacesRawValue(), "Tile |Mirror");

    ShoppingUserPreference preference(QUuid::createUuid(), {}, {"Oracal", "Siser"}, ShoppingQualityLevel::balanced, 0,
                                      ShoppingFulfillmentPreference::either, false, false, "", testNow(), testNow());
    EXPECT_EQ(preference.preferredRetailersRawValue(), "") << "not \"|\"";
    EXPECT_EQ(preference.preferredBrandsRawValue(), "Oracal|Siser");
    // The raw setter keeps the text as given, and the getter splits it on reading, which drops the
    // blank piece and the empty last one.
    preference.setPreferredRetailersRawValue("Michaels|  |Joann |");
    EXPECT_EQ(preference.preferredRetailers(), QStringList({"Michaels", "Joann"}));
}

TEST(ShoppingUserPreferenceStamps, QualityAndFulfilmentStampUpdatedAtEvenWhenUnchangedOtherFieldsDoNot)
{
    ShoppingUserPreference preference(QUuid::createUuid(), {}, {}, ShoppingQualityLevel::balanced, 0,
                                      ShoppingFulfillmentPreference::either, false, false, "", testNow(), testNow());
    // Later than the time given at construction, so a stamp that was not taken cannot pass for one
    // that was.
    const QDateTime later = testNow().addSecs(90);
    // The level was balanced already; setting it again still takes the time from the clock passed
    // in.
    preference.setQualityLevel(ShoppingQualityLevel::balanced, [&] { return later; });
    EXPECT_EQ(preference.updatedAt(), later);
    // One second more than the last stamp, so that this setter's own stamp can be told from the
    // one before.
    preference.setFulfillmentPreference(ShoppingFulfillmentPreference::pickup, [&] { return later.addSecs(1); });
    EXPECT_EQ(preference.fulfillmentPreferenceRawValue(), "Pickup");
    EXPECT_EQ(preference.updatedAt(), later.addSecs(1));
    // These two setters take no clock and leave the stamp where the fulfilment change put it.
    preference.setAffiliateOptIn(true);
    preference.setBudgetLimit(50);
    EXPECT_EQ(preference.updatedAt(), later.addSecs(1));
    EXPECT_EQ(preference.createdAt(), testNow());
}

// In the store.

using ShoppingStore = StoreFixture;

TEST_F(ShoppingStore, RecordsKeepEveryValueAbsentOnesIncluded)
{
    // The 123 milliseconds are there on purpose: a store that kept whole seconds would fail the
    // comparison of saleStart below.
    const QDateTime now = QDateTime::fromString("2026-03-05T09:40:00.123Z", Qt::ISODateWithMs);
    // A price with three decimals, which rounding to cents would turn into 4.00.
    RetailProduct* onSale = store->insert(makeProduct({.salePrice = dec("3.999"), .saleStart = now, .saleEnd = now.addDays(3)}));
    // Set after the insertion, so the check after reopening also covers a change to a record that
    // is already in the store.
    onSale->setRetailerId(QUuid::createUuid());
    RetailProduct* plain = store->insert(makeProduct());
    // The id is copied out here, and the records are fetched again after reopen(): a pointer got
    // from the old store must not be used past it.
    const QUuid product = plain->id();
    const MaterialRecommendationAlternative alt = alternative(product);
    store->insert(std::make_unique<ProjectMaterialRecommendation>(
        QUuid::createUuid(), std::nullopt, "Sign", product, "Smart Vinyl", std::nullopt, "Michaels", dec("3.00"), 4, 10,
        "Because.", MaterialRecommendationPriority::primary, QList<MaterialRecommendationAlternative>{alt}, now, now));
    store->insert(std::make_unique<UserSubmittedPrice>(QUuid::createUuid(), std::nullopt, "Tape", "Joann", dec("2.49"),
                                                       now, "", now, std::nullopt));
    store->insert(std::make_unique<Retailer>(QUuid::createUuid(), "Joann", "joann", "", "https://joann.com", true,
                                             "code", false, true, true, true, "", "", "", std::nullopt, true));
    store->insert(std::make_unique<RetailPriceSnapshot>(QUuid::createUuid(), product, std::nullopt, dec("5"),
                                                        std::nullopt, RetailInventoryStatus::lowStock, now,
                                                        ShoppingDataSource::adminEntry, true));
    // From here on the values come from the file and not from the objects made above.
    reopen();

    const QList<RetailProduct*> products = store->fetch<RetailProduct>();
    // Ends the test on a wrong count, because the lines below index the list. They also expect
    // insertion order: the product on sale first, the plain one second.
    ASSERT_EQ(products.size(), 2);
    EXPECT_EQ(products[0]->salePrice(), dec("3.999"));
    EXPECT_EQ(products[0]->saleStart(), now);
    EXPECT_TRUE(products[0]->retailerId().has_value());
    // An absent price comes back absent and not as 0, which would be a different value.
    EXPECT_EQ(products[1]->salePrice(), std::nullopt);
    EXPECT_EQ(products[1]->saleEnd(), std::nullopt);
    EXPECT_EQ(products[1]->cuttingMachineCompatibility(), QStringList({"Cricut Maker 4"}));
    EXPECT_EQ(products[1]->dataSourceRawValue(), "Admin Entry");

    ProjectMaterialRecommendation* stored = store->first<ProjectMaterialRecommendation>();
    EXPECT_EQ(stored->alternatives(), QList<MaterialRecommendationAlternative>{alt});
    EXPECT_EQ(stored->priority(), MaterialRecommendationPriority::primary);
    // Well-formed JSON whose only element has a number for its id and lacks the other keys.
    stored->setAlternativesData("[{\"id\":1}]");
    EXPECT_TRUE(stored->alternatives().isEmpty()) << "an unreadable document reads as no alternatives";

    const UserSubmittedPrice* submitted = store->first<UserSubmittedPrice>();
    EXPECT_TRUE(submitted->isApproved());
    EXPECT_FALSE(submitted->isArchived());
    EXPECT_EQ(store->first<Retailer>()->lastSyncedAt(), std::nullopt);
    EXPECT_EQ(store->first<RetailPriceSnapshot>()->inventoryStatus(), RetailInventoryStatus::lowStock);
}

TEST_F(ShoppingStore, AStoreOfThePreviousVersionKeepsItsDataBesideSixNewEmptyTables)
{
    addCustomer("Ada");
    // Saved before the store is let go, so that the customer is in the file that is about to be
    // turned back to the older form.
    ASSERT_TRUE(store->save());
    // The store is closed first because the file is changed behind its back below.
    store.reset();
    const QStringList tables{"Retailer", "RetailProduct", "ProjectMaterialRecommendation", "RetailPriceSnapshot",
                             "ShoppingUserPreference", "UserSubmittedPrice"};
    // What version 4, the last before the shopping catalogue, wrote: every record type but the shopping ones.
    QString drop;
    for (const QString& table : tables)
        drop += QStringLiteral("DROP TABLE %1; ").arg(table);
    // user_version is a number SQLite keeps in the database file itself. Without setting it back,
    // the file would claim the current version while lacking the tables.
    runOnFile(storePath(), drop + QStringLiteral("PRAGMA user_version = 4"));

    // Opening performs the upgrade; the counts below need the tables it creates.
    open();
    EXPECT_EQ(store->count<Customer>(), 1);
    EXPECT_EQ(store->fetch<Customer>().front()->name(), "Ada");
    EXPECT_EQ(store->count<RetailProduct>(), 0);
    store.reset();
    // Compared with the schema's current version and not with a fixed 5, so the test still holds
    // when later versions are added.
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), WendlebrookSchema::models().version);
    // SQLite refuses a query on a table that does not exist, so "0" shows that the table is there
    // as well as empty.
    for (const QString& table : tables)
        EXPECT_EQ(textOnFile(storePath(), QStringLiteral("SELECT count(*) FROM %1").arg(table)), "0") << table.toStdString();
}
