// The commercial pages' shared pieces: the growth-plan cards and how they wrap, the
// checked-line panel, and the decimal text binding as the owner types into it.

#include "support/DesktopInput.h"

#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/DecimalField.h"
#include "ui/components/MetricCard.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QLabel>
#include <QLayout>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with one bound field and a plain one beside it. The binding writes into cell and its
// callback counts in edits through this, so the object has to stay where it was built while the
// field lives.
struct BoundPage {
    QWidget window;
    // The value that the texts which read as no number fall back to in the tests below.
    Decimal cell = Decimal(85);
    int edits = 0;
    DecimalField* field = nullptr;
    QLineEdit* other = nullptr;

    BoundPage()
    {
        auto* column = new QVBoxLayout(&window);
        field = decimalBinding(cell, QStringLiteral("valueField"), &window, [this] { ++edits; });
        // Somewhere for the focus to go, so that a test can end the editing of the bound field.
        // The layout gives it to the window, which then owns it.
        other = new QLineEdit;
        column->addWidget(field);
        column->addWidget(other);
    }
};

} // namespace

TEST(CommercialComponentsTest, TheGridShowsTheFourPlanFiguresInTheirForms)
{
    struct Case {
        Decimal revenueGap;
        std::int64_t monthly;
        Decimal weekly;
        std::int64_t leads;
        QStringList shown;
    };
    // The third row checks the forms: 12,345.675 is rounded to cents and grouped as $12,345.68,
    // the counts stay ungrouped, and 25.0 loses its empty decimal.
    const Case cases[] = {
        {Decimal(0), 0, Decimal(0), 0, {"$0.00", "0", "0", "0"}},
        {Decimal(10000), 118, Decimal::fromScaled(2720, 2), 472, {"$10,000.00", "118", "27.2", "472"}},
        {Decimal::fromScaled(12345675, 3), 12345, Decimal::fromScaled(250, 1), 49380,
         {"$12,345.68", "12345", "25", "49380"}},
    };
    BusinessGrowthPlan first;
    // One grid serves all the cases, so setPlan has to replace the figures of the plan before,
    // starting from those of an empty plan.
    CommercialMetricGrid grid(first);
    for (const Case& c : cases) {
        BusinessGrowthPlan plan;
        plan.revenueGap = c.revenueGap;
        plan.requiredMonthlyOrders = c.monthly;
        plan.requiredWeeklyOrders = c.weekly;
        plan.requiredLeads = c.leads;
        // A value that would stand out if it reached a card; the exact lists of titles and values
        // below leave no place for it.
        plan.requiredProductionHours = Decimal(999); // not shown
        grid.setPlan(plan);
        QStringList titles, values;
        for (MetricCard* card : grid.cards()) {
            titles << card->title();
            values << card->value();
        }
        EXPECT_EQ(titles, QStringList({"Revenue Gap", "Monthly Orders", "Weekly Orders", "Required Leads"}));
        EXPECT_EQ(values, c.shown);
        EXPECT_EQ(CommercialMetricGrid(plan).card("Weekly Orders")->value(), c.shown.at(2)) << "built afresh alike";
    }
}

TEST(CommercialComponentsTest, TheGridWrapsFromOneColumnToOneRow)
{
    CommercialMetricGrid grid{BusinessGrowthPlan()};
    // The steps fit cards at least 170 wide with gaps of 12: two need 2 x 170 + 12 = 352, three
    // 534 and four 716. The widths tested lie on both sides of each step.
    const struct {
        int width;
        int columns;
    } cases[] = {{300, 1}, {351, 1}, {352, 2}, {533, 2}, {534, 3}, {715, 3}, {716, 4}, {1400, 4}};
    for (const auto& c : cases) {
        grid.resize(c.width, grid.heightForWidth(c.width));
        grid.show();
        // Lays the cards out at once, without waiting for the event loop, so that their geometry
        // can be read below.
        grid.layout()->activate();
        // The layout alone would count more columns at 1400, where seven cards of 170 fit; there
        // are only four cards to place, hence the limit.
        EXPECT_EQ(std::min(grid.grid()->columnCount(c.width), 4), c.columns) << c.width;
        // The cards laid out: as many distinct left edges as columns, none outside the grid.
        QSet<int> lefts;
        for (MetricCard* card : grid.cards()) {
            lefts.insert(card->geometry().left());
            // QRect::right() is the last pixel inside, left + width - 1, so a card that fills the
            // grid ends at width - 1.
            EXPECT_LE(card->geometry().right(), c.width - 1) << c.width;
        }
        EXPECT_EQ(lefts.size(), c.columns) << c.width;
    }
}

TEST(CommercialComponentsTest, TheListPanelShowsItsTitleAndOneCheckedLinePerItem)
{
    CommercialListPanel empty("Category Questions", {});
    empty.resize(400, empty.sizeHint().height());
    empty.show();
    empty.layout()->activate();
    EXPECT_EQ(empty.title(), "Category Questions");
    EXPECT_TRUE(empty.itemLabels().isEmpty());
    EXPECT_EQ(empty.layout()->contentsMargins(), QMargins(16, 16, 16, 16)) << "still padded";
    // 32 is the top and bottom margin of 16 each; with no items the title is all that is left
    // between them.
    EXPECT_GE(empty.height(), 32 + empty.findChild<QLabel*>("listTitle")->sizeHint().height());

    CommercialListPanel panel("Bundle Items", {"1x Welcome sign", "10x Bar menu", "1x Favor labels"});
    QStringList shown;
    for (QLabel* label : panel.itemLabels())
        shown << label->text();
    EXPECT_EQ(shown, panel.items());
    EXPECT_EQ(panel.findChildren<QLabel*>("checkSymbol").size(), 3);

    // Going from three items to two must drop a line. findChildren also finds hidden widgets, and
    // no events run in between, so a symbol merely hidden or left for later deletion would still
    // be counted.
    panel.setItems({"Ornament", "Porch sign"});
    shown.clear();
    for (QLabel* label : panel.itemLabels())
        shown << label->text();
    EXPECT_EQ(shown, QStringList({"Ornament", "Porch sign"}));
    EXPECT_EQ(panel.findChildren<QLabel*>("checkSymbol").size(), 2);
}

TEST(CommercialComponentsTest, TheBindingShowsThePointFormOfTheCell)
{
    // At most four decimals are shown, without trailing zeros. 1.23456 becomes 1.2346, and the tie
    // 0.00005 goes up to 0.0001, where rounding to even would give 0.
    const struct {
        Decimal stored;
        const char* shown;
    } cases[] = {
        {Decimal(10000), "10000"},
        {Decimal::fromScaled(1250, 2), "12.5"},
        {Decimal::fromScaled(123456, 5), "1.2346"},
        {Decimal::fromScaled(5, 5), "0.0001"},
        {Decimal::fromScaled(12000, 3), "12"},
        {Decimal::fromScaled(2720, 2), "27.2"},
    };
    for (const auto& c : cases) {
        QWidget page;
        Decimal cell = c.stored;
        DecimalField* field = decimalBinding(cell, "f", &page, [] {});
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(cell, c.stored) << "showing never rounds the value";
        // cell is declared after page and so is destroyed before it. Deleting the field here ends
        // the binding while the value it refers to still exists.
        delete field;
    }
}

TEST(CommercialComponentsTest, EachEditStoresTheLeadingNumberOrKeepsTheValue)
{
    // Each text is typed into a page of its own, so 85 is what an unreadable one falls back to.
    // "1,5" passes through a readable "1" on its way, yet must end at 85 again.
    const struct {
        const char* typed;
        Decimal stored;
    } cases[] = {
        {" 42 ", Decimal(42)},
        {"3.75", Decimal::fromScaled(375, 2)},
        {"1,5", Decimal(85)}, // no number here, and none of it is taken (not the 1 before the comma)
        {"12.000", Decimal(12)},
        {"-7", Decimal(-7)},
        {"0", Decimal(0)},
        {"abc", Decimal(85)},
        {"", Decimal(85)},
        {",", Decimal(85)},
        {"   ", Decimal(85)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        BoundPage page;
        ASSERT_TRUE(showActive(&page.window));
        retypeField(page.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(page.cell, c.stored);
        // Not an exact count, as one text may take several edits. Unreadable texts count too: the
        // page has to hear of them although the value stays.
        EXPECT_GT(page.edits, 0) << "every edit asks the page to recompute";
    }
}

TEST(CommercialComponentsTest, TheTypedTextStaysWhileEditingAndTakesThePointFormAfter)
{
    BoundPage page;
    ASSERT_TRUE(showActive(&page.window));
    // "1." already reads as 1. Were the text put into its point form now, the point would vanish
    // and the 5 typed next would make 15.
    retypeField(page.field, "1.");
    EXPECT_EQ(page.field->text(), "1.") << "not undone under the cursor";
    EXPECT_EQ(page.cell, Decimal(1));
    QTest::keyClicks(page.field, "5");
    EXPECT_EQ(page.cell, Decimal::fromScaled(15, 1));
    QTest::keyClicks(page.field, "0abc");
    EXPECT_EQ(page.field->text(), "1.50abc");
    // The letters after the number are passed over here: "1.50abc" still gives 1.50.
    EXPECT_EQ(page.cell, Decimal::fromScaled(150, 2));
    // Moving the focus ends the editing, and only then is the text rewritten from the value,
    // without the letters and the trailing zero.
    page.other->setFocus();
    EXPECT_EQ(page.field->text(), "1.5") << "editing ended";

    retypeField(page.field, "x");
    QTest::keyClick(page.field, Qt::Key_Return);
    EXPECT_EQ(page.field->text(), "x") << "unreadable text stays, with its message, to be mended";
    EXPECT_FALSE(page.field->message().isEmpty());
    // The fallback is the value stored by the edit before, 1.50, and no longer the 85 the page
    // began with.
    EXPECT_EQ(page.cell, Decimal::fromScaled(150, 2));
}
