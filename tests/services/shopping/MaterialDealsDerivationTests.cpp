// What the materials and deals screen works out from its inputs: the project profile
// (manual or from an idea), the price comparison, the catalogue editors' drafts, and
// which product addresses the browser may be handed.

#include "services/shopping/CatalogEditorDrafts.h"
#include "services/shopping/MaterialDealsDerivation.h"
#include "support/LocaleSwitch.h"
#include "support/ShoppingFixtures.h"
#include "support/StoreFixture.h"

#include "models/AIProjectIdea.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ShoppingFixtures;
using C = RetailMaterialCategory;

namespace {

// An idea in which the materials text alone varies between callers. The caller owns the result and
// must keep it alive while its raw pointer is in use.
std::unique_ptr<AIProjectIdea> idea(const QString& materials)
{
    const QDateTime at = testNow();
    return std::make_unique<AIProjectIdea>(QUuid::createUuid(), "Nursery name sign", "Painted wood name plaque",
                                           QString(), "Birch plywood", QString(), "30 x 10", materials, QString(),
                                           QString(), QString(), QString(), AIProjectStatus::idea,
                                           QList<AIConceptRecommendation>(), std::nullopt, QString(), QString(),
                                           QString(), QString(), QStringList(), std::nullopt, at, at);
}

} // namespace

TEST(MaterialDealsProfile, TheOpeningInputsAskForThreeRedMaterialsOver432SquareInches)
{
    const MaterialProjectProfile profile = MaterialDeals::profile(MaterialDealsInputs(), nullptr);
    EXPECT_EQ(profile.surface, profile.brief) << "the brief stands in for the surface";
    EXPECT_TRUE(profile.searchableText().contains("paint"));

    MaterialRecommendationEngine engine;
    const QList<MaterialSearchRequest> requests = engine.materialRequests(profile);
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].materialCategory, C::stencilVinyl);
    EXPECT_EQ(requests[1].materialCategory, C::permanentVinyl);
    EXPECT_EQ(requests[2].materialCategory, C::transferTape);
    for (const MaterialSearchRequest& request : requests) {
        EXPECT_EQ(request.requiredAreaSquareInches, Decimal(432));
        EXPECT_EQ(request.color, "Red");
    }
}

TEST(MaterialDealsProfile, AnIdeaGivesItsTextsAndKeepsTheManualMaterialNotesWhenItHasNone)
{
    MaterialDealsInputs inputs;
    inputs.width = 30;
    inputs.height = 10;
    struct Case {
        QString ideaMaterials;
        QString expectedNotes;
    };
    // The empty materials text must leave the manual notes in place, and the filled one must
    // replace them. The expected notes are copied from the inputs before the loop changes the
    // chosen id.
    for (const Case& c : {Case{QString(), inputs.manualMaterials}, Case{"Oil-based paint pens", "Oil-based paint pens"}}) {
        const auto chosen = idea(c.ideaMaterials);
        // The id in the inputs is what selectedIdea looks for in the list, so it has to be set
        // before the profile is built.
        inputs.selectedProjectID = chosen->id();
        const MaterialProjectProfile profile = MaterialDeals::profile(
            inputs, MaterialDeals::selectedIdea(inputs.selectedProjectID, {chosen.get()}));
        EXPECT_EQ(profile.id, chosen->id());
        EXPECT_EQ(profile.title, "Nursery name sign");
        EXPECT_EQ(profile.brief, "Painted wood name plaque");
        EXPECT_EQ(profile.materialNotes, c.expectedNotes);
        EXPECT_EQ(profile.surface, "Birch plywood");
        EXPECT_EQ(profile.finishedWidthInches, Decimal(30)) << "the size always comes from the panel";
        EXPECT_EQ(profile.cuttingMachine, "Cricut Maker 4");
    }
    // An idea deleted since it was chosen leaves the manual project.
    inputs.selectedProjectID = QUuid::createUuid();
    // The id is still set but matches nothing in the empty list, so the lookup gives null, and a
    // null idea makes the profile fall back to the manual title.
    EXPECT_EQ(MaterialDeals::selectedIdea(inputs.selectedProjectID, {}), nullptr);
    EXPECT_EQ(MaterialDeals::profile(inputs, nullptr).title, inputs.manualTitle);
}

TEST(MaterialDealsPriceComparison, ShowsTheSixBestOfEightWithEqualScoresCheaperFirst)
{
    // The list holds raw pointers, so this vector keeps the products alive. When it grows it moves
    // the unique_ptrs and not the products, which leaves the pointers already in the list valid.
    std::vector<std::unique_ptr<RetailProduct>> owned;
    QList<RetailProduct*> products;
    // Eight alike permanent vinyls but for their prices: equal scores except where the
    // price terms differ, cheaper first on a tie.
    for (int i = 0; i < 8; ++i) {
        ProductSpec spec;
        spec.name = QStringLiteral("Vinyl %1").arg(i);
        // Prices run from 20 down to 13, dearest first, so cheaper-first order among equal scores
        // cannot come from the order of insertion.
        spec.regularPrice = Decimal(20 - i);
        owned.push_back(makeProduct(spec));
        products.append(owned.back().get());
    }
    // The same opening inputs as in the first profile test, hence three cards in the order of its
    // three requests: stencil vinyl, permanent vinyl, transfer tape.
    const MaterialProjectProfile profile = MaterialDeals::profile(MaterialDealsInputs(), nullptr);
    const QList<PriceComparisonCard> cards = MaterialDeals::priceComparison(profile, products, nullptr, testNow());
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].category, C::stencilVinyl);
    EXPECT_TRUE(cards[0].products.isEmpty()) << "a need no product serves shows its heading alone";
    ASSERT_EQ(cards[1].products.size(), 6);
    for (qsizetype i = 1; i < cards[1].products.size(); ++i) {
        const RankedProduct& before = cards[1].products[i - 1];
        const RankedProduct& after = cards[1].products[i];
        EXPECT_GE(before.score, after.score);
        // The eight prices all differ, so within a tie the comparison can be strict. Between
        // different scores the price order is left open.
        if (before.score == after.score) {
            EXPECT_LT(before.product->regularPrice(), after.product->regularPrice());
        }
    }
}

TEST(MaterialDealsAddresses, OnlyHttpAndHttpsAddressesWithAHostAreViewable)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/vinyl", true}, {"http://shop.example.com", true}, {"HTTPS://EXAMPLE.COM", true},
        {"", false}, {"example.com/vinyl", false}, {"https://", false}, {"http:///path", false},
        {"ftp://example.com/file", false}, {"javascript:alert(1)", false}, {"mailto:shop@example.com", false},
    };
    for (const auto& [text, viewable] : cases)
        EXPECT_EQ(MaterialDeals::isViewableWebAddress(text), viewable) << text;
}

TEST(CatalogEditorDrafts, RetailerSlugsComeFromTheNameOnlyWhenNoneIsTyped)
{
    // A derived slug is the lowercased name with one hyphen for each space, neither trimmed nor
    // collapsed: two leading spaces give "--" and the trailing one gives "-". A tab stays as it
    // is. A typed slug is taken unchanged, and a single space already counts as typed.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Craft Warehouse", "", "craft-warehouse"},
        {"  Craft  Warehouse ", "", "--craft--warehouse-"},
        {"Craft\tWarehouse", "", "craft\twarehouse"},
        {"Craft Warehouse", " ", " "},
        {"Craft Warehouse", "cw", "cw"},
    };
    for (const auto& [name, slug, expected] : cases) {
        RetailerDraft draft;
        draft.name = name;
        draft.slug = slug;
        EXPECT_EQ(draft.resolvedSlug(), expected) << name;
    }
    // A name of nothing but whitespace blocks saving, while a leading space before a real
    // character does not.
    RetailerDraft blank;
    blank.name = " \n ";
    EXPECT_FALSE(blank.canSave());
    blank.name = " x";
    EXPECT_TRUE(blank.canSave());
}

TEST(CatalogEditorDrafts, SurfacesAndSalePriceAreReadTrimmed)
{
    RetailProductDraft draft;
    // Split at the commas this gives five pieces, two of them blank. Trimming comes before the
    // blank ones are dropped, which leaves three surfaces.
    draft.suitableSurfaces = "Wood,  Glass ,, ,  Metal  ";
    EXPECT_EQ(draft.surfaceList(), QStringList({"Wood", "Glass", "Metal"}));
    // An amount in the locale's format, with or without the dollar sign; an empty text
    // is no sale price, any other text that is no amount here (another currency's
    // included) is refused, and the draft is not saved with it.
    const struct {
        const char* locale;
        const char* text;
        std::optional<Decimal> price;
        const char* refusal;
    } sales[] = {
        {"en_US", " 4.50 ", dec("4.5"), ""},
        {"en_US", "", std::nullopt, ""},
        {"en_US", " \n", std::nullopt, ""},
        {"en_US", "-3", Decimal(-3), ""},
        {"en_US", "$8.99", dec("8.99"), ""},
        {"en_US", "8.99 sale", std::nullopt, "Enter an amount like $1,234.56"},
        {"en_US", "8.99 \u20AC", std::nullopt, "Amounts here are in US dollars, not \u20AC: enter one like $1,234.56"},
        {"en_US", "abc", std::nullopt, "Enter an amount like $1,234.56"},
        {"en_US", "12,5", std::nullopt, "Use a point for decimals: 12.5"},
        {"de_DE", "12,5", dec("12.5"), ""},
        {"de_DE", "8,99", dec("8.99"), ""},
        {"de_DE", "8.99", std::nullopt, "Use a comma for decimals: 8,99"},
    };
    const LocaleSwitch restore;
    // The name stays the same through the loop, so canSave can change with the sale price text
    // alone.
    draft.name = "Vinyl";
    for (const auto& c : sales) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        // The locale has to be set before the text is read, since it decides the meaning: "8.99"
        // is a price under en_US and refused under de_DE, and "12,5" the other way round.
        LocaleSwitch::set(c.locale);
        draft.salePriceText = QString::fromUtf8(c.text);
        // No price can mean an empty text or a refused one. The refusal message tells the two
        // apart, and it alone decides here whether the draft can be saved.
        EXPECT_EQ(draft.salePrice(), c.price);
        EXPECT_EQ(draft.salePriceReading().refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(draft.canSave(), QString::fromUtf8(c.refusal).isEmpty());
    }
}

namespace {

// Compares the derivation kept for the store with one made directly, and counts how often the kept
// one was worked out. A count that is too high shows needless work, and a mismatch shows a stale
// result.
class KeptMaterialDealsTest : public StoreFixture {
protected:
    // The store takes over the product, and the returned pointer serves to edit or remove it
    // later.
    RetailProduct* add(const ProductSpec& spec) { return store->insert(makeProduct(spec)); }

    // The kept derivation at `now`, checked against one worked out afresh.
    void expectCurrent(const MaterialDealsInputs& inputs, const QDateTime& now, const char* what)
    {
        // Products and preferences are fetched anew on each call, so that insertions, deletions
        // and newly made preferences reach both derivations.
        const QList<RetailProduct*> products = store->fetch<RetailProduct>();
        const ShoppingUserPreference* preference = store->first<ShoppingUserPreference>();
        const MaterialDealsDerivation& kept = KeptMaterialDeals::of(*store).derivation(inputs, {}, products,
                                                                                        preference, now);
        // Calling derive directly bypasses the kept object and does not add to derivationsMade.
        const MaterialDealsDerivation fresh = MaterialDeals::derive(inputs, {}, products, preference, now);
        EXPECT_EQ(kept.shoppingListText, fresh.shoppingListText) << what;
        EXPECT_EQ(kept.cost, fresh.cost) << what;
        // Equal sizes are required before the loop indexes both lists with the same position.
        ASSERT_EQ(kept.recommendations.size(), fresh.recommendations.size()) << what;
        for (qsizetype i = 0; i < kept.recommendations.size(); ++i) {
            EXPECT_EQ(kept.recommendations[i].product, fresh.recommendations[i].product) << what;
            EXPECT_EQ(kept.recommendations[i].reasonRecommended, fresh.recommendations[i].reasonRecommended) << what;
        }
    }

    int made() { return KeptMaterialDeals::of(*store).derivationsMade(); }
};

} // namespace

TEST_F(KeptMaterialDealsTest, IsWorkedOutAgainOnlyWhenWhatItReadsHasChanged)
{
    ProductSpec vinyl;
    RetailProduct* first = add(vinyl);
    vinyl.name = QStringLiteral("Premium Vinyl");
    vinyl.regularPrice = 9;
    add(vinyl);
    const MaterialDealsInputs inputs;
    const QDateTime now = testNow();
    expectCurrent(inputs, now, "first");
    // Time passing does not by itself call for new work: a minute later the first derivation is
    // still used.
    expectCurrent(inputs, now.addSecs(60), "a minute later");
    EXPECT_EQ(made(), 1);

    MaterialDealsInputs wider = inputs;
    wider.width = 36;
    // The order matters: the first product is edited before it is removed, and the preferences are
    // made before the entry that edits them through the pointer from the store. The lambdas run
    // later, one for each pass of the loop below.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a price edited", [&] { first->setRegularPrice(Decimal(2)); }},
        {"a product inserted", [&] { add(ProductSpec()); }},
        {"a product deleted", [&] { store->remove(first); }},
        {"preferences made", [&] { MaterialDeals::ensurePreferences(*store, now); }},
        {"preferences edited", [&] { store->first<ShoppingUserPreference>()->setAffiliateOptIn(true); }},
    };
    int expected = 1;
    for (const auto& [what, change] : changes) {
        change();
        expectCurrent(inputs, now, what);
        // The second call with nothing changed must reuse the result, so each change raises the
        // count by exactly one.
        expectCurrent(inputs, now, what);
        EXPECT_EQ(made(), ++expected) << what;
    }
    // The store is untouched here and the width alone differs. After five changes the count stands
    // at 6, and this makes it 7.
    expectCurrent(wider, now, "other inputs");
    EXPECT_EQ(made(), expected + 1);
}

TEST_F(KeptMaterialDealsTest, IsWorkedOutAgainWhenASaleEndsOrAPriceTurnsStale)
{
    const QDateTime now = testNow();
    ProductSpec sale;
    sale.salePrice = Decimal(3);
    sale.saleEnd = now.addSecs(2 * 3600);
    add(sale);
    ProductSpec checked;
    checked.name = QStringLiteral("Checked Vinyl");
    // Checked six days and twelve hours ago: stale seven days after.
    checked.lastPriceCheck = now.addSecs(-(6 * 24 + 12) * 3600);
    const RetailProduct* checkedProduct = add(checked);
    const QList<RetailProduct*> products = store->fetch<RetailProduct>();
    // Six days and twelve hours have gone by at now, so this moment is now plus twelve hours, well
    // after the sale ends at now plus two hours.
    const QDateTime stale = checked.lastPriceCheck.addDays(7);
    // The sale price still holds at the end time itself, so the first moment with another price is
    // one millisecond later. Staleness differs: it begins exactly at the seven-day mark.
    EXPECT_EQ(MaterialDeals::nextPriceChange(products, now), sale.saleEnd->addMSecs(1));
    EXPECT_EQ(MaterialDeals::nextPriceChange(products, now.addSecs(3 * 3600)), stale);
    EXPECT_FALSE(checkedProduct->priceIsStale(stale.addMSecs(-1)));
    EXPECT_TRUE(checkedProduct->priceIsStale(stale));

    const MaterialDealsInputs inputs;
    expectCurrent(inputs, now, "on sale");
    KeptMaterialDeals& kept = KeptMaterialDeals::of(*store);
    // The cost is copied, because the derivation behind the returned reference is worked out again
    // later. The call repeats inputs already seen and so adds nothing to the count.
    const ProjectCostBreakdown onSale = kept.derivation(inputs, {}, products, nullptr, now).cost;
    expectCurrent(inputs, *sale.saleEnd, "at the sale's last moment");
    EXPECT_EQ(made(), 1);
    expectCurrent(inputs, sale.saleEnd->addMSecs(1), "after the sale");
    EXPECT_EQ(made(), 2);
    EXPECT_NE(kept.derivation(inputs, {}, products, nullptr, sale.saleEnd->addMSecs(1)).cost, onSale);
    expectCurrent(inputs, stale.addMSecs(-1), "before the price turns stale");
    EXPECT_EQ(made(), 2);
    expectCurrent(inputs, stale, "as it turns stale");
    EXPECT_EQ(made(), 3);
    // Once the other price is stale too, nothing is left to change: kept for good.
    const QDateTime allStale = sale.lastPriceCheck.addDays(7);
    expectCurrent(inputs, allStale, "both stale");
    EXPECT_EQ(made(), 4);
    // An invalid time means that no further change is due, so the fourth derivation still serves
    // 400 days later.
    EXPECT_FALSE(MaterialDeals::nextPriceChange(products, allStale).isValid());
    expectCurrent(inputs, allStale.addDays(400), "a year later");
    EXPECT_EQ(made(), 4);
    // A kept result does not serve a time earlier than the one it was made for: back at now the
    // sale applies again and neither price is stale.
    expectCurrent(inputs, now, "the clock set back");
    EXPECT_EQ(made(), 5);
}
