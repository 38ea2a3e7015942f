// The pricing and profit page: its figures for typed inputs, the target badge, and
// walking its form with Tab.

#include "support/DesktopInput.h"
#include "support/FocusCheck.h"

#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/InfoRow.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/commercial/PricingProfitView.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Types texts into the pricing form and checks the five figures, the target badge and the line
// that names refused fields. Each case gets its own view, retypes its fields in order and compares
// the rows, which shownRows reads by their labels in a fixed order. A refused text turns the
// figures and the badge into dashes, so the loop takes one of two paths, depending on whether the
// case expects a stopped line. A last test walks the form with Tab.
QStringList shownRows(const PricingProfitView& view)
{
    QStringList values;
    for (const char* label : {"Total cost", "Suggested retail", "Suggested wholesale", "Gross profit", "Gross margin"})
        values << view.row(QString::fromLatin1(label))->value();
    return values;
}

} // namespace

TEST(PricingProfitViewTest, TypedInputsGiveTheCalculatorsPricesAndTheBadge)
{
    struct Case {
        const char* what;
        // A list of pairs rather than a map, because some cases type into the same field twice and
        // the second text must arrive after the first.
        QList<std::pair<const char*, const char*>> typed; // field, text, in order
        QStringList rows;
        bool review;
        // Cases that leave this out expect an empty, hidden line. It must not be null, since the
        // loop reads its first character.
        const char* stopped = ""; // the line over the figures
    };
    const QStringList notWorkedOut(5, QStringLiteral("\u2014"));
    // Retail is cost / (1 - target), with the target held at 95 % at most; wholesale uses the same
    // formula with at most 45 %. For the defaults, 52 / 0.40 = 130.00 and 52 / 0.55 = 94.55,
    // leaving a profit of 130 - 52 = 78. At 99.5 the ceiling gives 52 / 0.05 = 1,040.00, and the
    // margin of 95 % falls short of the target, hence Review.
    const Case cases[] = {
        {"defaults", {}, {"$52.00", "$130.00", "$94.55", "$78.00", "60%"}, false},
        {"labour minutes 0", {{"Labor minutes", "0"}}, {"$22.00", "$55.00", "$40.00", "$33.00", "60%"}, false},
        {"wholesale capped at 45 %", {{"Target margin", "80"}}, {"$52.00", "$260.00", "$94.55", "$208.00", "80%"}, false},
        {"wholesale at 45 % from 45 on", {{"Target margin", "45"}},
         {"$52.00", "$94.55", "$94.55", "$42.55", "45%"}, false},
        {"target above the 95 % ceiling", {{"Target margin", "99.5"}},
         {"$52.00", "$1,040.00", "$94.55", "$988.00", "95%"}, true},
        {"a target of 0 prices at cost", {{"Target margin", "0"}}, {"$52.00", "$52.00", "$52.00", "$0.00", "0%"}, false},
        {"a negative target is refused", {{"Target margin", "-10"}}, notWorkedOut, false,
         "Not calculated: Target margin"},
        // While a field holds a refused text nothing is worked out: neither from the value
        // the field kept nor from the keys typed so far (the 1 of "1,5"); the field says
        // how to write 1.5 here.
        {"letters: not worked out", {{"Target margin", "abc"}}, notWorkedOut, false,
         "Not calculated: Target margin"},
        {"a comma is no decimal point here", {{"Target margin", "1,5"}}, notWorkedOut, false,
         "Not calculated: Target margin"},
        {"spaces are trimmed", {{"Target margin", " 40 "}}, {"$52.00", "$86.67", "$86.67", "$34.67", "40%"}, false},
        {"unreadable text after a review", {{"Target margin", "99"}, {"Target margin", "abc"}}, notWorkedOut, false,
         "Not calculated: Target margin"},
        {"an exponent is no number here", {{"Blank cost", "1e5"}}, notWorkedOut, false, "Not calculated: Blank cost"},
        // A quote past the largest amount says so, never shows a figure of it.
        {"the largest blank cost", {{"Blank cost", "999,999,999,999.99"}},
         {"more than $999,999,999,999.99", "more than $999,999,999,999.99", "more than $999,999,999,999.99",
          "more than $999,999,999,999.99", "60%"},
         false},
        {"mended, the figures follow again", {{"Target margin", "1,5"}, {"Target margin", "45"}},
         {"$52.00", "$94.55", "$94.55", "$42.55", "45%"}, false},
        {"blank, material and rate", {{"Blank cost", "4.5"}, {"Material cost", "3"}, {"Labor rate", "15"}},
         {"$22.50", "$56.25", "$40.91", "$33.75", "60%"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PricingProfitView view;
        ASSERT_TRUE(showActive(&view));
        for (const auto& [label, text] : c.typed)
            retypeField(view.field(QString::fromLatin1(label)), QString::fromUtf8(text));
        EXPECT_EQ(shownRows(view), c.rows);
        EXPECT_EQ(view.figuresStoppedLine()->text(), c.stopped);
        // isVisible is true only while the window itself is shown, so this check depends on
        // showActive above.
        EXPECT_EQ(view.figuresStoppedLine()->isVisible(), *c.stopped != '\0');
        if (*c.stopped) {
            // The badge must drop its earlier verdict as well: in the case that types 99 and then
            // abc it goes from Review to a gray dash.
            EXPECT_EQ(view.badge()->text(), "\u2014");
            EXPECT_EQ(view.badge()->color(), studioColor(StudioColor::gray, view.palette()));
            // Without figures there is no verdict to compare, so the On Target and Review checks
            // are passed over.
            continue;
        }
        EXPECT_EQ(view.badge()->text(), c.review ? "Review" : "On Target");
        EXPECT_EQ(view.badge()->color(), studioColor(c.review ? StudioColor::orange : StudioColor::green, view.palette()));
    }
}

TEST(PricingProfitViewTest, TheFormIsWalkedWithTabInItsOrder)
{
    PricingProfitView view;
    view.resize(900, 700);
    ASSERT_TRUE(showActive(&view));
    // Starts at the first field and expects the five inputs alone; the rows, the badge and the
    // stopped line take no place in the Tab order.
    EXPECT_EQ(tabStopNames(&view, view.field("Blank cost")),
              QStringList({"blankCostField", "materialCostField", "laborMinutesField", "laborRateField",
                           "targetMarginField"}));
    const QStringList invisible = stopsWithoutVisibleFocus(&view);
    EXPECT_TRUE(invisible.isEmpty()) << invisible.join(", ").toStdString();
}
