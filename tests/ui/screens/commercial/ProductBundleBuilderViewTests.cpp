// The product bundle builder: the sample bundle of each category, its pricing rows for
// the owner's packaging, discount and rate, and walking its form with Tab.

#include "support/DesktopInput.h"
#include "support/FocusCheck.h"

#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/InfoRow.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/commercial/CommercialComponents.h"
#include "ui/screens/commercial/ProductBundleBuilderView.h"

#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the sample bundle of each category and the pricing worked out from it. sampleBundleItems
// gives five items whose figures depend on their position alone, so changing the category renames
// the items but leaves the pricing as it was. pricingRows and itemLines turn the two panels into
// string lists that the tests compare whole. The pricing cases retype the owner's fields on a new
// view each time, and a last test walks the form with Tab.
QStringList pricingRows(const ProductBundleBuilderView& view)
{
    QStringList values;
    for (const char* label : {"Material cost", "Labor", "Retail before discount", "Bundle retail", "Gross profit",
                              "Gross margin", "Production days"})
        values << view.row(QString::fromLatin1(label))->value();
    return values;
}

// Lines read as quantity, "x" and name, in item order, for example "10x Bar menu".
QStringList itemLines(const ProductBundleBuilderView& view)
{
    return view.itemsPanel()->items();
}

} // namespace

TEST(ProductBundleBuilderViewTest, SampleItemsTakeEachPositionsFiguresForEveryCategory)
{
    for (CommercialBusinessCategory category : allCases<CommercialBusinessCategory>()) {
        SCOPED_TRACE(rawValue(category).toStdString());
        const QList<BundleItemDraft> items = ProductBundleBuilderView::sampleBundleItems(category);
        ASSERT_EQ(items.size(), 5);
        QSet<QUuid> ids;
        for (qsizetype k = 0; k < items.size(); ++k) {
            EXPECT_EQ(items.at(k).name, defaultProducts(category).at(k));
            // The fourth item is the one bought in tens; this single position carries most of the
            // material, labor and retail sums in the pricing test.
            EXPECT_EQ(items.at(k).quantity, k == 3 ? 10 : 1);
            // Material runs 8, 11, 14, 17, 20, labor minutes 25, 33, 41, 49, 57 and retail 32, 46,
            // 60, 74, 88 over the five positions. Changing a step here changes the expected rows
            // of the pricing test too.
            EXPECT_EQ(items.at(k).materialCost, Decimal(8 + 3 * int(k)));
            EXPECT_EQ(items.at(k).laborMinutes, 25 + 8 * k);
            EXPECT_EQ(items.at(k).retailPrice, Decimal(32 + 14 * int(k)));
            ids.insert(items.at(k).id);
        }
        // A set drops duplicates, so a size of five proves that the items of one bundle have
        // different identifiers.
        EXPECT_EQ(ids.size(), 5);
    }
    EXPECT_NE(ProductBundleBuilderView::sampleBundleItems(CommercialBusinessCategory::weddingsEvents).first().id,
              ProductBundleBuilderView::sampleBundleItems(CommercialBusinessCategory::weddingsEvents).first().id)
        << "new identifiers each time";
}

TEST(ProductBundleBuilderViewTest, ThePricingPanelFollowsTheOwnersInputs)
{
    struct Case {
        const char* what;
        QList<std::pair<const char*, const char*>> typed;
        QStringList rows;
        const char* stopped = ""; // the line under the panel's title
    };
    // Material is 8 + 11 + 14 + 10 x 17 + 20 = 223, and labor is 25 + 33 + 41 + 10 x 49 + 57 = 646
    // minutes, which at 30 an hour is 323. Retail adds up to 966, less a discount of 35 is 931.
    // Taking off material, labor and 18 for packaging leaves 367, and 367 / 931 is 39.4%.
    const QStringList defaults{"$223.00", "646 min / $323.00", "$966.00", "$931.00", "$367.00", "39.4%", "4"};
    // A discount of 2000 stops at the retail value, so the bundle sells for 0, the loss is the
    // full cost of 564, and the margin reads 0% instead of dividing by zero. With the largest
    // labor rate the amounts are shown as limits, yet the margin still comes from the full loss,
    // which is why it is far larger than the shown limit would give.
    const Case cases[] = {
        {"defaults", {}, defaults},
        {"discount 0: the bundle sells at its retail value", {{"Bundle discount", "0"}},
         {"$223.00", "646 min / $323.00", "$966.00", "$966.00", "$402.00", "41.6%", "4"}},
        {"doubled labour rate: labour doubles, the days stay", {{"Labor rate", "60"}},
         {"$223.00", "646 min / $646.00", "$966.00", "$931.00", "$44.00", "4.7%", "4"}},
        {"a discount above the retail value takes all of it", {{"Bundle discount", "2000"}},
         {"$223.00", "646 min / $323.00", "$966.00", "$0.00", "-$564.00", "0%", "4"}},
        {"packaging enters the profit", {{"Packaging cost", "0.5"}},
         {"$223.00", "646 min / $323.00", "$966.00", "$931.00", "$384.50", "41.3%", "4"}},
        // Letters leave the pricing not worked out (each row reads "—"), and the line names
        // each field.
        {"letters: no pricing", {{"Packaging cost", "abc"}, {"Bundle discount", "x"}, {"Labor rate", ","}},
         QStringList(7, QStringLiteral("\u2014")), "Not calculated: Packaging cost, Bundle discount, Labor rate"},
        // Past the largest amount a figure says so.
        {"the largest labour rate", {{"Labor rate", "999,999,999,999.99"}},
         {"$223.00", "646 min / more than $999,999,999,999.99", "$966.00", "$931.00",
          "less than -$999,999,999,999.99", "-1156462584959.9%", "4"}},
        {"an emptied discount is none", {{"Bundle discount", ""}},
         {"$223.00", "646 min / $323.00", "$966.00", "$966.00", "$402.00", "41.6%", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProductBundleBuilderView view;
        ASSERT_TRUE(showActive(&view));
        for (const auto& [label, text] : c.typed)
            retypeField(view.field(QString::fromLatin1(label)), QString::fromUtf8(text));
        EXPECT_EQ(pricingRows(view), c.rows);
        EXPECT_EQ(view.figuresStoppedLine()->text(), c.stopped);
        // Counts the five item lines, not the 14 pieces they add up to, and stays the same while
        // the pricing is stopped.
        EXPECT_EQ(view.badge()->text(), "5 items");
        EXPECT_EQ(view.badge()->color(), studioColor(StudioColor::blue, view.palette()));
    }
}

TEST(ProductBundleBuilderViewTest, ACategoryChangeRenamesTheItemsAndKeepsThePricing)
{
    ProductBundleBuilderView view;
    EXPECT_EQ(itemLines(view), QStringList({"1x Welcome sign", "1x Seating chart", "1x Table numbers", "10x Bar menu",
                                            "1x Favor labels"}));
    EXPECT_EQ(view.categoryPicker()->currentText(), "Weddings and Events");
    // Taken before the change and compared whole afterwards, so the test holds without repeating
    // the figures.
    const QStringList before = pricingRows(view);
    // The index has to match the position of holidaySeasonal in the picker; the state check that
    // follows fails if the categories are reordered.
    view.categoryPicker()->setCurrentIndex(7);
    EXPECT_EQ(view.state().selectedCategory, CommercialBusinessCategory::holidaySeasonal);
    EXPECT_EQ(itemLines(view), QStringList({"1x Ornament", "1x Porch sign", "1x Layered sign", "10x Gift tag",
                                            "1x Seasonal gift box"}));
    EXPECT_EQ(pricingRows(view), before);
    EXPECT_EQ(view.badge()->text(), "5 items");
}

TEST(ProductBundleBuilderViewTest, TheFormIsWalkedWithTabInItsOrder)
{
    ProductBundleBuilderView view;
    view.resize(1000, 800);
    ASSERT_TRUE(showActive(&view));
    // The category picker comes first, then the three money fields; the item and pricing panels
    // are not Tab stops.
    EXPECT_EQ(tabStopNames(&view, view.categoryPicker()),
              QStringList({"bundleCategoryPicker", "packagingCostField", "bundleDiscountField", "laborRateField"}));
    const QStringList invisible = stopsWithoutVisibleFocus(&view);
    EXPECT_TRUE(invisible.isEmpty()) << invisible.join(", ").toStdString();
}
