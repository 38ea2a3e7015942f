// The shopping list, its text, the project cost and the catalogue queries.

#include "services/shopping/ProjectCostCalculator.h"
#include "services/shopping/ShoppingAdminService.h"
#include "services/shopping/ShoppingListService.h"
#include "support/ShoppingFixtures.h"

#include <gtest/gtest.h>

using namespace ShoppingFixtures;

namespace {

// Each notice ends with its own line feed, so the expected text is built by plain joining. The
// tests compare the full wording, and a change to a notice has to be made here too.
const QString header = "Thistlemarch Pro Shopping List\n"
                       "Prices and availability may change. Confirm the final price with the retailer before "
                       "purchasing.\n";
// Expected between the other two notices, and only when the second argument of the export is true.
const QString disclosure = "Affiliate disclosure: Thistlemarch Pro may earn a commission from qualifying purchases "
                           "when affiliate links are used. Affiliate links are always optional.\n";
const QString trademarks = "Retailer and product names are trademarks of their respective owners. Thistlemarch Pro "
                           "is not affiliated with, sponsored by, authorized by, or endorsed by any listed retailer "
                           "unless a written partnership is separately disclosed.\n";

// Products owned by the test, each recommended with the quantities given.
class Recommended {
public:
    // Leaving out the required quantity makes it equal to the purchase, so there is no waste.
    // Returning the object itself lets calls be chained, and the order of the calls is the order
    // of the recommendations.
    Recommended& add(const ProductSpec& spec, Decimal purchase = 1, std::optional<Decimal> required = std::nullopt)
    {
        m_products.push_back(makeProduct(spec));
        ShoppingRecommendationResult result;
        // The result only borrows the product. Since the vector holds pointers, growing it moves
        // the pointers and not the products, and earlier results stay valid.
        result.product = m_products.back().get();
        result.recommendedPurchaseQuantity = purchase;
        result.quantityRequired = required.value_or(purchase);
        m_results.append(result);
        return *this;
    }
    // A reference to the member: it is good only while this object lives, as are the product
    // pointers inside the list.
    const QList<ShoppingRecommendationResult>& results() const { return m_results; }

private:
    // Owns what the results point to, so both must live and die together. Its unique pointers also
    // keep the class from being copied, which would leave one copy pointing into the other.
    std::vector<std::unique_ptr<RetailProduct>> m_products;
    QList<ShoppingRecommendationResult> m_results;
};

// Keeps the order of the groups, so one comparison checks both their names and their sorting.
QStringList retailerNames(const QList<ShoppingListGroup>& groups)
{
    QStringList names;
    for (const ShoppingListGroup& g : groups)
        names.append(g.retailerName);
    return names;
}

} // namespace

TEST(ShoppingListText, WithoutRecommendationsHoldsTheNoticesAndEndsWithOneLineFeed)
{
    // The disclosure depends on the flag alone: it is printed even when there is no group and
    // therefore no link. No empty line follows the last notice.
    EXPECT_EQ(ShoppingListService::exportText({}, false), header + trademarks);
    EXPECT_EQ(ShoppingListService::exportText({}, true), header + disclosure + trademarks);
}

TEST(ShoppingListText, WritesEachGroupLineForLine)
{
    Recommended r;
    // 2 x 4.5 = 9.00, and 1.5 x 3.999 = 5.9985, shown as 6.00, which makes the subtotal 15.00.
    // Prices get two decimals, while quantities are written without padding, as "2x" and "1.5x".
    // The demo product puts its warning before the date on the same line.
    r.add({.name = "Smart Vinyl", .retailerName = "Michaels", .regularPrice = dec("4.5"),
           .lastPriceCheck = testNow(), .isDemo = true},
          2)
        .add({.name = "Transfer Tape", .retailerName = "Michaels", .regularPrice = dec("3.999"),
              .lastPriceCheck = testNow()},
             dec("1.5"));
    const QList<ShoppingListGroup> groups = ShoppingListService::groupedList(r.results(), true, testNow());
    // Converted to standard strings so that a mismatch is reported by GoogleTest as a readable
    // line-by-line difference.
    EXPECT_EQ(ShoppingListService::exportText(groups, true).toStdString(),
              (header + disclosure + trademarks
                  + "\nMichaels\n"
                    "- 2x Smart Vinyl @ $4.50 = $9.00\n"
                    "  Unverified price - confirm before purchasing. Price last checked: Mar 5, 2026 at 9:40 AM\n"
                    "- 1.5x Transfer Tape @ $4.00 = $6.00\n"
                    "  Price last checked: Mar 5, 2026 at 9:40 AM\n"
                    "  Subtotal: $15.00\n") // the group's closing empty line: one final line feed
                  .toStdString());
}

TEST(ShoppingList, GroupsByExactRetailerNameInCodePointOrder)
{
    Recommended r;
    // The lower-case retailer is added first and must come out last, since capitals have lower
    // code points than small letters. For the same reason "Zeta" precedes "alpha" within a group.
    // The last two names spell the same word with one code point and with a letter plus a
    // combining accent.
    r.add({.name = "b", .retailerName = "michaels"})
        .add({.name = "alpha", .retailerName = "Michaels"})
        .add({.name = "Zeta", .retailerName = "Michaels"})
        .add({.name = "same", .retailerName = "Michaels"})
        .add({.name = "same", .retailerName = "Michaels", .regularPrice = 9})
        .add({.name = "loose", .retailerName = ""})
        .add({.name = "composed", .retailerName = QString::fromUtf8("Café")})
        .add({.name = "decomposed", .retailerName = QString::fromUtf8("Cafe\u0301")});
    const QList<ShoppingListGroup> groups = ShoppingListService::groupedList(r.results(), false, testNow());
    EXPECT_EQ(retailerNames(groups), QStringList({"", QString::fromUtf8("Café"), "Michaels", "michaels"}));
    EXPECT_EQ(groups[1].items.size(), 2) << "canonically equivalent spellings are one retailer";

    const QList<ShoppingListItem>& michaels = groups[2].items;
    QStringList names;
    for (const ShoppingListItem& item : michaels)
        names.append(item.productName);
    EXPECT_EQ(names, QStringList({"Zeta", "alpha", "same", "same"}));
    // The two equal names differ only in price, 5 and then 9, which makes their order visible; an
    // unstable sort could swap them.
    EXPECT_EQ(michaels[2].unitPrice, Decimal(5)) << "equal names keep the recommendations' order";
    EXPECT_EQ(michaels[3].unitPrice, Decimal(9));
}

TEST(ShoppingList, AffiliateLinksOnlyWithOptInAndNeverInTheText)
{
    Recommended r;
    r.add({.affiliateUrl = "https://example.com/aff?id=7"});
    // The same recommendations are grouped twice and only the opt-in differs. Without it the
    // affiliate address is blank, but the ordinary product address stays.
    const QList<ShoppingListGroup> without = ShoppingListService::groupedList(r.results(), false, testNow());
    EXPECT_EQ(without[0].items[0].affiliateUrl, "");
    EXPECT_EQ(without[0].items[0].productUrl, "https://example.com/p");
    const QList<ShoppingListGroup> with = ShoppingListService::groupedList(r.results(), true, testNow());
    EXPECT_EQ(with[0].items[0].affiliateUrl, "https://example.com/aff?id=7");
    // Both addresses share this host name, so the check rules out the product link as well as the
    // affiliate link, even with both flags on.
    EXPECT_FALSE(ShoppingListService::exportText(with, true).contains("example.com"));
    // An item id therefore cannot be used to find the same line in a list that was built again.
    EXPECT_NE(without[0].items[0].id, with[0].items[0].id) << "every list gets new item ids";
}

TEST(ShoppingList, LineTotalsRoundPerItemAndSubtotalsOnceMoreWithBankersRounding)
{
    Recommended r;
    // Each line rounds 0.125 to the even cent, 0.12, and three of them give 0.36. Adding first
    // would give 0.375 and a subtotal of 0.38. The second retailer shows the tie going up: 0.135
    // becomes 0.14. The unit price itself keeps its three decimals.
    r.add({.regularPrice = dec("0.125")}).add({.regularPrice = dec("0.125")}).add({.regularPrice = dec("0.125")});
    r.add({.retailerName = "Joann", .regularPrice = dec("0.135")});
    const QList<ShoppingListGroup> groups = ShoppingListService::groupedList(r.results(), false, testNow());
    ASSERT_EQ(retailerNames(groups), QStringList({"Joann", "Michaels"}));
    EXPECT_EQ(groups[0].items[0].lineTotal, dec("0.14"));
    EXPECT_EQ(groups[1].items[0].lineTotal, dec("0.12"));
    EXPECT_EQ(groups[1].items[0].unitPrice, dec("0.125"));
    EXPECT_EQ(groups[1].subtotal, dec("0.36"));
}

TEST(ProjectCost, FollowsTheFormulasWithBankersRounding)
{
    // Required comes before purchase here, the reverse of the order in which the helper above
    // takes them. Both have the same type, so a mix-up would compile.
    struct Line {
        ProductSpec spec;
        Decimal required;
        Decimal purchase;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        Decimal tools, shipping, taxPercent;
        ProjectCostBreakdown expected;
    };
    // The sale row traces the formulas: 2.5 required x 8 = 20 material, 0.5 extra x 8 = 4 waste, 3
    // bought x 2 off = 6 savings. Tax is 10 % of 24 + 2 + 5 = 31, so 3.10, and the total is 34.10.
    // Savings are informative and are not subtracted again. When less is bought than required,
    // waste stops at zero, and tax and total use the 2 bought: 10 + 1 = 11, although the material
    // line shows 15.
    const std::vector<Case> cases{
        // Shown rounded, taxed and totalled unrounded: 10.005 + 0.001 = 10.006.
        {"tools 10.005", {}, dec("10.005"), dec("0.001"), 10, {0, 0, 0, dec("10.00"), 0, dec("1.00"), dec("11.01")}},
        {"tools 10.005 without tax", {}, dec("10.005"), dec("0.001"), 0, {0, 0, 0, dec("10.00"), 0, 0, dec("10.01")}},
        {"on sale, tax on what is bought",
         {{{.regularPrice = 10, .salePrice = Decimal(8)}, dec("2.5"), 3}},
         2, 5, 10,
         {20, 4, 6, 2, 5, dec("3.10"), dec("34.10")}},
        {"sale above regular saves nothing",
         {{{.regularPrice = 10, .salePrice = Decimal(12)}, 2, 2}},
         0, 0, 0,
         {24, 0, 0, 0, 0, 0, 24}},
        {"bought less than required",
         {{{.regularPrice = 5}, 3, 2}},
         0, 0, 10,
         {15, 0, 0, 0, 0, 1, 11}},
        {"0.125 and 0.135",
         {{{.regularPrice = dec("0.125")}, 1, 1}},
         0, dec("0.135"), 0,
         {dec("0.12"), 0, 0, 0, dec("0.14"), 0, dec("0.26")}},
    };
    for (const Case& c : cases) {
        Recommended r;
        for (const Line& line : c.lines)
            r.add(line.spec, line.purchase, line.required);
        const ProjectCostBreakdown cost =
            ProjectCostCalculator::calculate(r.results(), c.tools, c.shipping, c.taxPercent, testNow());
        // The amounts are streamed in the order of the expected braces, so a failure can be
        // compared position by position.
        EXPECT_EQ(cost, c.expected) << c.name << ": " << cost.materialSubtotal << " " << cost.wasteAllowance << " "
                                    << cost.saleSavings << " " << cost.toolsCost << " " << cost.shippingCost << " "
                                    << cost.taxAmount << " " << cost.estimatedTotal;
        EXPECT_EQ(cost.estimatedSavings(), cost.saleSavings);
    }
}

TEST(ShoppingAdmin, StaleProductsFromSevenWholeDaysInInputOrder)
{
    const QDateTime now = testNow();
    std::vector<std::unique_ptr<RetailProduct>> owned;
    owned.push_back(makeProduct({.name = "a month", .lastPriceCheck = now.addDays(-30)}));
    // One hour short of seven days counts as six whole days and is not stale, whereas exactly
    // seven days is. A check dated in the future has a negative age and is not stale either.
    owned.push_back(makeProduct({.name = "6 days 23 hours", .lastPriceCheck = now.addDays(-7).addSecs(3600)}));
    owned.push_back(makeProduct({.name = "7 days", .lastPriceCheck = now.addDays(-7)}));
    owned.push_back(makeProduct({.name = "tomorrow", .lastPriceCheck = now.addDays(1)}));
    QList<RetailProduct*> all;
    for (const auto& p : owned)
        all.append(p.get());
    QStringList stale;
    for (const RetailProduct* p : ShoppingAdminService::staleProducts(all, now))
        stale.append(p->name());
    EXPECT_EQ(stale, QStringList({"a month", "7 days"}));
}

TEST(ShoppingAdmin, PendingSubmissionsAreNeitherApprovedNorArchived)
{
    const QDateTime now = testNow();
    // Only the name and the two optional times vary, since these times alone decide whether a
    // submission is pending. The clock value is captured by reference, so the lambda must not
    // outlive this test.
    auto submission = [&](const char* name, std::optional<QDateTime> approved, std::optional<QDateTime> archived) {
        return std::make_unique<UserSubmittedPrice>(QUuid::createUuid(), std::nullopt, name, "Joann", dec("2.49"), now,
                                                    "", approved, archived);
    };
    std::vector<std::unique_ptr<UserSubmittedPrice>> owned;
    // All four combinations of the two times occur. The pending one is there twice, at both ends,
    // to show that the input order survives the filter.
    owned.push_back(submission("first", std::nullopt, std::nullopt));
    owned.push_back(submission("approved", now, std::nullopt));
    owned.push_back(submission("archived", std::nullopt, now));
    owned.push_back(submission("both", now, now));
    owned.push_back(submission("second", std::nullopt, std::nullopt));
    QList<UserSubmittedPrice*> all;
    for (const auto& s : owned)
        all.append(s.get());
    QStringList pending;
    for (const UserSubmittedPrice* s : ShoppingAdminService::pendingSubmissions(all))
        pending.append(s->productName());
    EXPECT_EQ(pending, QStringList({"first", "second"}));
}
