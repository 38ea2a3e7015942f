/*
 * Checks the pricing of product bundles: item costs, labour and retail are summed over quantities,
 * then packaging and a discount lead to profit, margin and production days. A table of cases runs
 * through the ordinary sum and its limits, and a separate test drives the minutes past the 64-bit
 * range. Amounts are written as decimal texts so that they are exact.
 */
#include "services/commercial/ProductBundlePricingService.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

Decimal dec(const char* text) { return *Decimal::fromCanonicalText(text); }

// material, minutes and retail are figures for a single piece; the service multiplies them by the
// quantity.
BundleItemDraft item(const char* name, std::int64_t quantity, const char* material, std::int64_t minutes,
                     const char* retail)
{
    BundleItemDraft draft;
    draft.name = QString::fromUtf8(name);
    draft.quantity = quantity;
    draft.materialCost = dec(material);
    draft.laborMinutes = minutes;
    draft.retailPrice = dec(retail);
    return draft;
}

// Only the bar menu has a quantity above one, so a forgotten multiplication shows at once.
// Material is 8 + 11 + 14 + 10 × 17 + 20 = 223, and minutes are 25 + 33 + 41 + 10 × 49 + 57 = 646.
QList<BundleItemDraft> weddingItems()
{
    return {item("Welcome sign", 1, "8", 25, "32"), item("Seating chart", 1, "11", 33, "46"),
            item("Table numbers", 1, "14", 41, "60"), item("Bar menu", 10, "17", 49, "74"),
            item("Favor labels", 1, "20", 57, "88")};
}

struct BundleCase {
    const char* name;
    QList<BundleItemDraft> items;
    const char* packaging;
    const char* discount;
    const char* rate;
    // expected
    const char* material;
    std::int64_t minutes;
    const char* labor;
    const char* packagingShown;
    const char* retail;
    const char* discountTaken;
    const char* bundleRetail;
    const char* profit;
    const char* margin;
    std::int64_t days;
};

} // namespace

TEST(ProductBundlePricingService, PricesBundles)
{
    const QList<BundleItemDraft> wedding = weddingItems();
    const QList<BundleItemDraft> oneLong{item("Board", 1, "2.50", 180, "10")};
    // In the first case 646 minutes at 30 an hour cost 323, and 966 less 35 is 931. Taking off
    // 223, 323 and 18 leaves 367, a margin of 39.4%. A discount is held between zero and the
    // retail sum, and a bundle price of zero gives a margin of 0 instead of a division by zero. A
    // day holds 180 minutes, part days round up, and even an empty bundle takes one. Packaging of
    // 1.005 comes back as 1.
    const BundleCase cases[] = {
        {"WeddingSample", wedding, "18", "35", "30",
         "223", 646, "323", "18", "966", "35", "931", "367", "39.4", 4},
        {"DiscountAboveRetailTakesAll", wedding, "18", "2000", "30",
         "223", 646, "323", "18", "966", "966", "0", "-564", "0", 4},
        {"NegativeDiscountCountsAsZero", wedding, "18", "-5", "30",
         "223", 646, "323", "18", "966", "0", "966", "402", "41.6", 4},
        {"NoDiscountDoubledRate", wedding, "18", "0", "60",
         "223", 646, "646", "18", "966", "0", "966", "79", "8.2", 4},
        {"NoItems", {}, "18", "35", "30", "0", 0, "0", "18", "0", "0", "0", "-18", "0", 1},
        {"ExactlyOneDay", oneLong, "1.005", "0", "30",
         "2.5", 180, "90", "1", "10", "0", "10", "-83.5", "-835", 1},
        {"OneMinuteMoreIsTwoDays", {item("Board", 1, "2.50", 181, "10")}, "0", "0", "30",
         "2.5", 181, "90.5", "0", "10", "0", "10", "-83", "-830", 2},
    };
    for (const BundleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BundlePricingResult r =
            ProductBundlePricingService().calculate(c.items, dec(c.packaging), dec(c.discount), dec(c.rate));
        EXPECT_EQ(r.materialCost, dec(c.material));
        EXPECT_EQ(r.laborMinutes, c.minutes);
        EXPECT_EQ(r.laborCost, dec(c.labor));
        EXPECT_EQ(r.packagingCost, dec(c.packagingShown));
        EXPECT_EQ(r.retailBeforeDiscount, dec(c.retail));
        EXPECT_EQ(r.discount, dec(c.discountTaken));
        EXPECT_EQ(r.bundleRetail, dec(c.bundleRetail));
        EXPECT_EQ(r.grossProfit, dec(c.profit));
        EXPECT_EQ(r.grossMarginPercentage, dec(c.margin));
        EXPECT_EQ(r.productionDays, c.days);
    }
}

TEST(ProductBundlePricingService, MinutesBeyondRangeStopAtTheTop)
{
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // Twice the largest 64-bit number overflows in the first item, and the second adds 5 more. The
    // total must stay at the maximum and not wrap to a negative number.
    const QList<BundleItemDraft> items{item("Huge", most, "0", 2, "0"), item("More", 1, "0", 5, "0")};
    const BundlePricingResult r = ProductBundlePricingService().calculate(items, Decimal(0), Decimal(0), Decimal(0));
    EXPECT_EQ(r.laborMinutes, most);
    // The maximum divided by 180 is about 5.1e16, above 2^55 at about 3.6e16. This shows that the
    // rounding up to whole days doesn't overflow either.
    EXPECT_GT(r.productionDays, std::int64_t(1) << 55);
}
