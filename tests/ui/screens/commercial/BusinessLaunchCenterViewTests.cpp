// The business launch center: the plan and lists it shows for the owner's entries,
// what each kind of edit changes and keeps, typed text that reads as no number, and
// walking its form with Tab.

#include "support/DesktopInput.h"
#include "support/FocusCheck.h"
#include "support/LocaleSwitch.h"

#include "ui/components/FieldMessage.h"
#include "ui/components/MetricCard.h"
#include "ui/screens/commercial/BusinessLaunchCenterView.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The lines a panel shows (its labels show exactly its items).
QStringList shown(const CommercialListPanel* panel)
{
    return panel->items();
}

// The values come in the order the grid returns its cards, so a test can pick one by position: 0
// is the revenue gap, 1 the monthly orders, 2 the weekly orders and 3 the required leads.
QStringList figures(const BusinessLaunchCenterView& view)
{
    QStringList values;
    for (MetricCard* card : view.metricGrid()->cards())
        values << card->value();
    return values;
}

// A copy of what the page shows at one moment. Taken before and after an edit, two of these can be
// compared part by part although the page itself has changed in between.
struct Shown {
    QStringList figures;
    QStringList products;
    QStringList questions;
    QStringList actions;

    // The leading :: is needed: inside the struct the name figures means the member, which hides
    // the free function.
    explicit Shown(const BusinessLaunchCenterView& view)
        : figures(::figures(view))
        , products(shown(view.productsPanel()))
        , questions(shown(view.questionsPanel()))
        , actions(shown(view.actionsPanel()))
    {
    }
};

} // namespace

TEST(BusinessLaunchCenterViewTest, OpensWithTheDefaultPlanAndTheRealtorLists)
{
    BusinessLaunchCenterView view;
    const Shown page(view);
    // 10,000 / 85 is 117.6, and a part of an order cannot be sold, so 118 orders are needed. The
    // 472 leads are 4 for each of those 118 orders.
    EXPECT_EQ(page.figures, QStringList({"$10,000.00", "118", "27.2", "472"}));
    EXPECT_EQ(page.products, defaultProducts(CommercialBusinessCategory::realtorGifts));
    EXPECT_EQ(page.questions, clarifyingQuestions(CommercialBusinessCategory::realtorGifts));
    // Asserted rather than expected, because at(3) below needs four lines to be there.
    ASSERT_EQ(page.actions.size(), 4);
    // The default 80 hours plus the missing 67.5 make 147.5 hours, which is 1.25 hours for each of
    // the 118 orders.
    EXPECT_EQ(page.actions.at(3), "Reduce production time or add 67.5 capacity hours this month.");
    EXPECT_EQ(view.categoryPicker()->currentText(), "Realtor Closing Gifts");
    // The fields show plain digits, without the currency sign and the group separators of the
    // cards.
    QStringList texts;
    for (const char* label : {"Monthly revenue goal", "Monthly profit goal", "Available workdays", "Production hours",
                              "Average order value"})
        texts << view.field(QString::fromLatin1(label))->text();
    EXPECT_EQ(texts, QStringList({"10000", "5000", "22", "80", "85"}));
    QStringList options;
    for (int i = 0; i < view.categoryPicker()->count(); ++i)
        options << view.categoryPicker()->itemText(i);
    // The two ends and the count pin the list. Index 0, Weddings and Events, is also what the next
    // test picks to leave the default category.
    EXPECT_EQ(options.first(), "Weddings and Events");
    EXPECT_EQ(options.last(), "Dealership and Promotional");
    EXPECT_EQ(options.size(), 10);
}

TEST(BusinessLaunchCenterViewTest, EachEditChangesWhatDependsOnItAndNothingElse)
{
    // One bit per part, so a case can name several at once: figures | actions is 1 + 8 = 9. Within
    // this test these names hide the free function figures; before.figures still means the member.
    enum Part { figures = 1, products = 2, questions = 4, actions = 8 };
    struct Case {
        const char* what;
        std::function<void(BusinessLaunchCenterView&)> edit;
        // The bits of the parts that must differ after the edit. A bit left out is a demand too:
        // that part must read exactly as before.
        int changes;
        const char* stopped = ""; // the line over the plan; the plan then reads "—"
    };
    // typeAfterText adds to what the field holds, so "lots" makes "10000lots" and ",5," makes
    // "85,5,"; retypeField replaces the whole text. The new hours leave the cards alone, since the
    // grid has no card for hours.
    const Case cases[] = {
        {"a category change alters only the two lists",
         [](BusinessLaunchCenterView& v) { v.categoryPicker()->setCurrentIndex(0); }, products | questions},
        {"the order value alters the grid and the actions",
         [](BusinessLaunchCenterView& v) { retypeField(v.field("Average order value"), "120"); }, figures | actions},
        {"a non-number goal shows no plan",
         [](BusinessLaunchCenterView& v) { typeAfterText(v.field("Monthly revenue goal"), "lots"); },
         figures | actions, "Not calculated: Monthly revenue goal"},
        {"a comma after the amount shows no plan",
         [](BusinessLaunchCenterView& v) { typeAfterText(v.field("Average order value"), ",5,"); },
         figures | actions, "Not calculated: Average order value"},
        {"unreadable workdays show no plan",
         [](BusinessLaunchCenterView& v) { retypeField(v.field("Available workdays"), "twenty"); },
         figures | actions, "Not calculated: Available workdays"},
        {"more production hours close the gap",
         [](BusinessLaunchCenterView& v) { retypeField(v.field("Production hours"), "150"); }, actions},
        {"the revenue goal alters the grid and the hours line",
         [](BusinessLaunchCenterView& v) { retypeField(v.field("Monthly revenue goal"), "5000"); }, figures | actions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new page for each case, so that no edit builds on the one before it.
        BusinessLaunchCenterView view;
        // Typed keys reach a field only through the focus, which needs an active window.
        ASSERT_TRUE(showActive(&view));
        const Shown before(view);
        c.edit(view);
        const Shown after(view);
        // Both sides are bool, so the check works in both directions: a set bit needs a
        // difference, a clear bit forbids one.
        EXPECT_EQ(before.figures != after.figures, bool(c.changes & figures));
        EXPECT_EQ(before.products != after.products, bool(c.changes & products));
        EXPECT_EQ(before.questions != after.questions, bool(c.changes & questions));
        EXPECT_EQ(before.actions != after.actions, bool(c.changes & actions));
        EXPECT_EQ(view.planStoppedLine()->text(), c.stopped);
        if (QByteArray(c.stopped).isEmpty()) {
            EXPECT_EQ(after.actions, view.growthPlan().actionPlan) << "the lines are those of the entries";
        } else {
            // One dash for each of the four cards, but a single line with a dash in place of the
            // whole action list.
            EXPECT_EQ(after.figures, QStringList(4, QStringLiteral("\u2014")));
            EXPECT_EQ(after.actions, QStringList({QStringLiteral("\u2014")}));
        }
    }
    BusinessLaunchCenterView view;
    ASSERT_TRUE(showActive(&view));
    // 150 hours cover the 147.5 that 118 orders take, so the fourth action line turns from the
    // shortfall to the all-clear.
    retypeField(view.field("Production hours"), "150");
    EXPECT_EQ(shown(view.actionsPanel()).at(3), "Current production capacity can support the target.");
    // Sets the category from code instead of through the picker; the product list must follow all
    // the same.
    view.setSelectedCategory(CommercialBusinessCategory::holidaySeasonal);
    EXPECT_EQ(shown(view.productsPanel()), defaultProducts(CommercialBusinessCategory::holidaySeasonal));
}

TEST(BusinessLaunchCenterViewTest, WorkdaysReadInTheLocaleFormatAndShowItAgain)
{
    BusinessLaunchCenterView view;
    ASSERT_TRUE(showActive(&view));
    QLineEdit* days = view.field("Available workdays");
    // The cases share one page and run in order, so kept carries over: "abc" leaves the 20 of the
    // case before it, and both "2.5" and the empty text leave 1000. Zero and negative numbers are
    // stored as typed.
    const struct {
        const char* typed;
        std::int64_t kept;
    } cases[] = { // typed one key at a time: "2.5" keeps nothing of its first key
        {"20", 20}, {"abc", 20}, {"1,000", 1000}, {"2.5", 1000}, {"", 1000}, {"0", 0}, {"-4", -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retypeField(days, QString::fromUtf8(c.typed));
        EXPECT_EQ(view.state().availableWorkdays, c.kept);
        EXPECT_EQ(days->text(), QString::fromUtf8(c.typed)) << "not rewritten while typing";
        // Return ends the editing, so the next case starts a new edit whose fallback is the number
        // kept by this one.
        QTest::keyClick(days, Qt::Key_Return);
    }
    retypeField(days, "1000");
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(days->text(), "1000");
    // 118 / 1,000 is 0.118, which the plan rounds to one decimal: 0.1, written here as 1 scaled by
    // one place.
    EXPECT_EQ(view.growthPlan().requiredDailyOrders, Decimal::fromScaled(1, 1)) << "118 orders over 1,000 days";
}

TEST(BusinessLaunchCenterViewTest, TheLargestGoalShowsWholeCountsNeverWrappedOnes)
{
    BusinessLaunchCenterView view;
    ASSERT_TRUE(showActive(&view));
    // The largest goal an amount field takes, over an order of a millionth of a cent.
    retypeField(view.field("Monthly revenue goal"), "999,999,999,999");
    // The true quotient is about 1e20, beyond the 9.2e18 that a signed 64-bit integer can hold.
    // The card must then stop at 999999999999 instead of showing an overflowed count.
    retypeField(view.field("Average order value"), "0.00000001");
    const QStringList values = figures(view);
    EXPECT_EQ(values.at(1), "999999999999");
    // A count that wrapped round could come out negative. The dash of a stopped plan is another
    // character, so this looks for minus signs only.
    EXPECT_FALSE(values.join(' ').contains('-'));
    // A larger one pasted over it is refused, and no plan is worked out.
    QLineEdit* goal = view.field("Monthly revenue goal");
    // A 1 with 30 zeros, put in as one paste and not key by key.
    pasteOver(goal, "1" + QString(30, u'0'));
    EXPECT_EQ(FieldMessage::text(goal), "The amount is too large");
    EXPECT_EQ(figures(view), QStringList(4, QStringLiteral("\u2014")));
    EXPECT_EQ(view.planStoppedLine()->text(), "Not calculated: Monthly revenue goal");
    // Typed again, the plan is that of the goal.
    retypeField(goal, "999,999,999,999");
    // The order value was not touched by the refused paste, so the same goal must give the same
    // four figures again.
    EXPECT_EQ(figures(view), values);
}

// A goal typed key by key as "1e5" takes the 1 of its first key, then is refused: the
// cards and the actions never show the plan of a goal of 1 beside "Not calculated" (nor
// of the goal before), but that they are not worked out; in every locale.
TEST(BusinessLaunchCenterViewTest, AGoalTypedKeyByKeyShowsNoPlanOfItsFirstKeys)
{
    // Declared outside the loop, so it outlives the pages built under all three locales.
    const LocaleSwitch restore;
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(locale);
        // Set before the page is built, so its fields and cards are made under this locale.
        LocaleSwitch::set(locale);
        BusinessLaunchCenterView view;
        ASSERT_TRUE(showActive(&view));
        QLineEdit* goal = view.field("Monthly revenue goal");
        retypeField(goal, "1");
        // The plan of the first key alone, kept to show below that it does not remain on the
        // cards. 1 / 85 rounds up to one order.
        const QStringList ofOne = figures(view);
        ASSERT_EQ(ofOne.at(1), "1") << "one order makes a goal of 1";
        typeAfterText(goal, "e5");
        EXPECT_EQ(goal->text(), "1e5");
        EXPECT_FALSE(FieldMessage::text(goal).isEmpty());
        EXPECT_EQ(figures(view), QStringList(4, QStringLiteral("\u2014")));
        EXPECT_NE(figures(view), ofOne);
        EXPECT_EQ(shown(view.actionsPanel()), QStringList({QStringLiteral("\u2014")}));
        // This pointer is used again after the plan returns, so the panel has to keep the widget
        // of its first line and hide or show its mark, not build the line anew.
        QLabel* firstMark = view.actionsPanel()->findChild<QLabel*>(QStringLiteral("checkSymbol"));
        EXPECT_FALSE(firstMark->isVisible()) << "nothing to be done is ticked";
        EXPECT_EQ(view.planStoppedLine()->text(), "Not calculated: Monthly revenue goal");
        // Leaving the field keeps the text and the dashes.
        QTest::keyClick(goal, Qt::Key_Tab);
        EXPECT_EQ(figures(view), QStringList(4, QStringLiteral("\u2014")));
        // Written in full, the goal gives its plan.
        retypeField(goal, "100000");
        // 100,000 / 85 is 1,176.5, rounded up to 1177.
        EXPECT_EQ(figures(view).at(1), "1177");
        EXPECT_EQ(shown(view.actionsPanel()), view.growthPlan().actionPlan);
        // isVisible is true only if the page itself is on screen too, which showActive has seen
        // to.
        EXPECT_TRUE(firstMark->isVisible());
        EXPECT_EQ(view.planStoppedLine()->text(), QString());
    }
}

TEST(BusinessLaunchCenterViewTest, TheFormIsWalkedWithTabInItsOrder)
{
    BusinessLaunchCenterView view;
    view.resize(1000, 800);
    ASSERT_TRUE(showActive(&view));
    // The walk starts at the category picker, and the stops are compared by object name, so
    // renaming a field's object breaks this list as much as moving the field does.
    EXPECT_EQ(tabStopNames(&view, view.categoryPicker()),
              QStringList({"primaryCategoryPicker", "monthlyRevenueGoalField", "monthlyProfitGoalField",
                           "availableWorkdaysField", "productionHoursField", "averageOrderValueField"}));
    // Collects the stops where a keyboard user could not see the focus; their names are printed if
    // there are any.
    const QStringList invisible = stopsWithoutVisibleFocus(&view);
    EXPECT_TRUE(invisible.isEmpty()) << invisible.join(", ").toStdString();
}
