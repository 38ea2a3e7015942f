// The sixteen reports over one small business, the range bounds, titles and the
// guarded divisions.

#include "services/reports/BusinessReportService.h"

#include "services/customers/CustomerOrderDuplicator.h"
#include "services/orders/OrderEditorDraft.h"

#include "support/LocaleSwitch.h"
#include "support/ReportFixture.h"

#include <map>

namespace {

using Rows = QList<BusinessReportRow>;

// Builds reports from the fixture's orders, materials and settings and compares the finished rows,
// texts included. fillBusiness has to run before the shared records are read; the orders and
// materials are then fetched again for each report and passed to a new service object. Tests of
// rounding, turnaround and sorting add orders of their own and narrow the range, or the list
// passed in, to just those. The locale tests change the locale between reports, since dates,
// amounts and week starts all follow it.
class BusinessReportServiceTest : public ReportFixture {
protected:
    // The default bounds cover the fixture's whole business range. The settings pointer is passed
    // as it is at the time of the call, so fillBusiness must have set it for the revenue goal to
    // be more than zero.
    BusinessReport reportOf(ReportKind kind, const QDateTime& start = rangeStart(),
                            const QDateTime& end = rangeEnd()) const
    {
        return BusinessReportService().report(kind, start, end, orders(), materials(), settings);
    }
};

// Used in failure messages alone: one bracketed row to a line, so a wrong label, value or detail
// can be found by eye.
std::string describe(const Rows& rows)
{
    std::string text;
    for (const BusinessReportRow& row : rows)
        text += "[" + row.label.toStdString() + " | " + row.value.toStdString() + " | " + row.detail.toStdString()
            + "]\n";
    return text;
}

} // namespace

// One set of five orders feeds all the order reports, so their figures must agree. Sales by day,
// week, month, product, category and customer type each add up to $530.50, the revenue shown under
// gross margin, and $530.50 over 5 orders gives the average of $106.10.
TEST_F(BusinessReportServiceTest, BuildsEveryKindFromTheFixture)
{
    fillBusiness();
    const QString dash = QStringLiteral(" \u2014 ");
    // Sales rows are ordered by label text, not by date: "Apr 15" precedes "Apr 2", and April
    // precedes March. Balances instead run by due date. The cancelled QDV-3 still counts in sales
    // with its $60.00, and having no customer it appears as "Unknown" and "Customer". Gold Vinyl
    // shows 2 in the inventory value but -0.5 as low stock, so the two reports use different
    // quantities. A quantity equal to the reorder point, as with Empty Sheets at 0, counts as low.
    const std::map<ReportKind, std::pair<QString, Rows>> expected{
        {ReportKind::dailySales,
         {"Sales totals by order date.",
          {{"Apr 15, 2026", "$40.00", "1 orders"},
           {"Apr 2, 2026", "$80.00", "1 orders"},
           {"Mar 10, 2026", "$250.50", "1 orders"},
           {"Mar 12, 2026", "$60.00", "1 orders"},
           {"Mar 9, 2026", "$100.00", "1 orders"}}}},
        // Weeks start on Sunday in United States English.
        {ReportKind::weeklySales,
         {"Sales totals by week.",
          {{"Week of Apr 12, 2026", "$40.00", "1 orders"},
           {"Week of Mar 29, 2026", "$80.00", "1 orders"},
           {"Week of Mar 8, 2026", "$410.50", "3 orders"}}}},
        {ReportKind::monthlySales,
         {"Sales totals by month.",
          {{"April 2026", "$120.00", "2 orders"}, {"March 2026", "$410.50", "3 orders"}}}},
        {ReportKind::monthlyProfit,
         {"Expected gross profit by month.",
          {{"2026-03", "$160.00", "3 orders"}, {"2026-04", "$10.00", "2 orders"}}}},
        // Names as written: a name of spaces stays, an empty one is "Custom Product".
        {ReportKind::salesByProduct,
         {"Quantity and revenue by product snapshot.",
          {{"  ", "$40.00", "2 units"},
           {"12\" Sign", "$80.00", "1 units"},
           {"Custom Product", "$10.50", "1 units"},
           {"Mug", "$110.00", "3 units"},
           {"Sign", "$290.00", "4 units"}}}},
        {ReportKind::salesByCategory,
         {"Revenue grouped by product category.",
          {{"Custom", "$10.50", "Product category revenue"},
           {"Custom Products", "$60.00", "Product category revenue"},
           {"Mugs", "$90.00", "Product category revenue"},
           {"Wedding Signs", "$370.00", "Product category revenue"}}}},
        {ReportKind::salesByCustomerType,
         {"Revenue grouped by customer type.",
          {{"Other", "$80.00", "1 orders"},
           {"Realtor", "$140.00", "2 orders"},
           {"Unknown", "$60.00", "1 orders"},
           {"Wedding Client", "$250.50", "1 orders"}}}},
        // Paid in full and refunded orders are left out; the cancelled one owes.
        {ReportKind::outstandingBalances,
         {"Orders with remaining balances.",
          {{"QDV-3", "$60.00", "Customer due Mar 8, 2026"},
           {"QDV-2", "$200.50", "Ben Brooks due Mar 10, 2026"},
           {"QDV-5", "$40.00", "Ava Stone due Apr 16, 2026"}}}},
        {ReportKind::inventoryValue,
         {"Current inventory value by material.",
          {{"Vinyl, Black", "$50.00", "4 Roll at $12.50"},
           {"Gift Boxes", "$9.60", "8 Each at $1.20"},
           {"Gold Vinyl", "$28.00", "2 Each at $14.00"},
           {"Empty Sheets", "$0.00", "0 Sheet at $0.33"}}}},
        {ReportKind::lowStockInventory,
         {"Materials at or below reorder point.",
          {{"Gift Boxes", "8", "Reorder point 10, reorder quantity 50"},
           {"Gold Vinyl", "-0.5", "Reorder point 0, reorder quantity 4"},
           {"Empty Sheets", "0", "Reorder point 0, reorder quantity 0"}}}},
        {ReportKind::materialUsage,
         {"Reserved and deducted material usage snapshots.",
          {{"", "3", "Reserved or used quantity"},
           {"Tape", "1", "Reserved or used quantity"},
           {"Vinyl, Black", "3.75", "Reserved or used quantity"}}}},
        {ReportKind::turnaroundTime,
         {"Days from order date to due date.",
          {{"QDV-1", "3 days", "Ava Stone" + dash + "Completed"},
           {"QDV-2", "0 days", "Ben Brooks" + dash + "In Production"},
           {"QDV-3", "-4 days", "Customer" + dash + "Cancelled"},
           {"QDV-4", "18 days", "Cara Diaz" + dash + "Completed"},
           // Made a second before midnight, due at the next midnight: the next day.
           {"QDV-5", "1 days", "Ava Stone" + dash + "New"}}}},
        {ReportKind::cancellationRate,
         {"Cancellation percentage for the selected range.",
          {{"Cancellation Rate", "20%", "1 of 5 orders cancelled."}}}},
        {ReportKind::averageOrderValue,
         {"Average order value for selected range.",
          {{"Average Order Value", "$106.10", "5 orders in range."}}}},
        {ReportKind::grossMargin,
         {"Estimated gross margin for selected range.",
          {{"Gross Margin", "32%", "Revenue $530.50, profit $170.00."}}}},
        {ReportKind::revenueGoalProgress,
         {"Revenue goal progress for selected range.",
          {{"Revenue Goal", "106.1%", "$530.50 of $500.00."}}}},
    };
    // Stops the test when a kind has no expected entry, before the lookup by key below could throw
    // for it.
    ASSERT_EQ(expected.size(), allCases<ReportKind>().size());
    for (ReportKind kind : allCases<ReportKind>()) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        const BusinessReport report = reportOf(kind);
        EXPECT_EQ(report.title, rawValue(kind) + " Mar 9, 2026 - Apr 15, 2026");
        EXPECT_EQ(report.summary, expected.at(kind).first);
        // Compares rows in order, so a change in sorting fails here just as a wrong amount does.
        EXPECT_EQ(report.rows, expected.at(kind).second) << describe(report.rows);
    }
}

// Weeks start on the locale's first day; where no locale is named (LANG unset, "C",
// "POSIX") on Sunday, as in United States English.
TEST_F(BusinessReportServiceTest, WeeksStartOnTheLocalesFirstDay)
{
    fillBusiness();
    // No order falls on a Sunday, so moving the week's start changes the labels but not which
    // orders share a week. The orders of Mar 9, 10 and 12 form one week that starts on Monday the
    // 9th or Sunday the 8th.
    const QStringList monday{"Week of Apr 13, 2026", "Week of Mar 30, 2026", "Week of Mar 9, 2026"};
    const QStringList sunday{"Week of Apr 12, 2026", "Week of Mar 29, 2026", "Week of Mar 8, 2026"};
    struct Case {
        const char* icu;
        QLocale qt;
        // A reference to one of the two lists above, which therefore have to be declared before
        // the cases and outlive them.
        const QStringList& weeks;
    };
    // Pairs an ICU locale with a Qt one, as the two libraries keep separate defaults. The last
    // three pairs name no real region and must fall back to Sunday.
    const Case cases[] = {
        {"en_GB", QLocale(QStringLiteral("en_GB")), monday},
        {"en_US_POSIX", QLocale::c(), sunday}, // LANG unset
        {"c", QLocale(QStringLiteral("C")), sunday},
        {"en_US_POSIX", QLocale(QStringLiteral("POSIX")), sunday},
    };
    LocaleSwitch locale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icu + (" / " + c.qt.name().toStdString()));
        LocaleSwitch::set(c.icu, c.qt);
        // Collected anew for each locale, so rows from one case cannot end up in the next
        // comparison.
        QStringList weeks;
        QStringList counts;
        for (const BusinessReportRow& row : reportOf(ReportKind::weeklySales).rows) {
            weeks.append(row.label);
            counts.append(row.detail);
        }
        EXPECT_EQ(weeks, c.weeks);
        // The same for all locales: one order in each April label's week or the one before it, and
        // three in the March week.
        EXPECT_EQ(counts, QStringList({"1 orders", "1 orders", "3 orders"}));
    }
}

TEST_F(BusinessReportServiceTest, CountsOrdersExactlyAtEitherBoundAndNoneASecondOutside)
{
    fillBusiness();
    // Both bounds are inclusive. The exact list of five below also proves that the fixture's other
    // orders, dated just outside, are dropped.
    const QList<CustomerOrder*> inRange = BusinessReportService::ordersInRange(orders(), rangeStart(), rangeEnd());
    QStringList numbers;
    for (const CustomerOrder* order : inRange)
        numbers.append(order->orderNumber());
    EXPECT_EQ(numbers, QStringList({"QDV-1", "QDV-2", "QDV-3", "QDV-4", "QDV-5"}));
    // The same instants written in UTC are the same bounds.
    EXPECT_EQ(BusinessReportService::ordersInRange(orders(), rangeStart().toUTC(), rangeEnd().toUTC()), inRange);
    // One instant ranges hold the order dated at it.
    EXPECT_EQ(BusinessReportService::ordersInRange(orders(), rangeEnd(), rangeEnd()).size(), 1);
}

// A start later than the end matches no order and is not an error. Measures that divide by the
// order count, revenue or similar must then give zero, and reports on materials ignore the range.
TEST_F(BusinessReportServiceTest, SwappedDatesLeaveOrderReportsEmptyButStillListMaterials)
{
    fillBusiness();
    for (ReportKind kind : allCases<ReportKind>()) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        const BusinessReport report = reportOf(kind, rangeEnd(), rangeStart());
        // The dates appear in the order given, so swapped bounds are visible in the title and are
        // not put right silently.
        EXPECT_EQ(report.title, rawValue(kind) + " Apr 15, 2026 - Mar 9, 2026");
        switch (kind) {
        case ReportKind::inventoryValue:
            EXPECT_EQ(report.rows.size(), 4);
            break;
        case ReportKind::lowStockInventory:
            EXPECT_EQ(report.rows.size(), 3);
            break;
        // The four single-row measures keep their row when there are no orders, showing 0% or
        // $0.00 where a plain division would be by zero.
        case ReportKind::cancellationRate:
            EXPECT_EQ(report.rows, Rows({{"Cancellation Rate", "0%", "0 of 0 orders cancelled."}}));
            break;
        case ReportKind::averageOrderValue:
            EXPECT_EQ(report.rows, Rows({{"Average Order Value", "$0.00", "0 orders in range."}}));
            break;
        case ReportKind::grossMargin:
            EXPECT_EQ(report.rows, Rows({{"Gross Margin", "0%", "Revenue $0.00, profit $0.00."}}));
            break;
        case ReportKind::revenueGoalProgress:
            // The goal comes from the settings and not from the range, so $500.00 stays although
            // no revenue is found.
            EXPECT_EQ(report.rows, Rows({{"Revenue Goal", "0%", "$0.00 of $500.00."}}));
            break;
        // The other kinds make one row per order or group, so without orders they have no rows.
        default:
            EXPECT_TRUE(report.rows.isEmpty()) << describe(report.rows);
        }
    }
}

TEST_F(BusinessReportServiceTest, TitleNamesTheRangeInAbbreviatedDates)
{
    EXPECT_EQ(BusinessReportService::title(ReportKind::monthlySales, local(3, 1, 0), local(4, 1, 23, 59)),
              "Monthly Sales Mar 1, 2026 - Apr 1, 2026");
    // Works with no orders, no materials and no settings record. Both dates lie in 2026, so this
    // start is also after its end.
    EXPECT_EQ(BusinessReportService().report(ReportKind::lowStockInventory, local(12, 31), local(1, 2), {}, {},
                                             nullptr)
                  .title,
              "Low-Stock Inventory Dec 31, 2026 - Jan 2, 2026");
}

// In German the title, the day rows and the percentages take the German forms, as the
// amounts beside them do; the week rows keep their pattern with the German month names.
TEST_F(BusinessReportServiceTest, DatesAndPercentagesTakeTheLocalesForms)
{
    fillBusiness();
    const LocaleSwitch restore;
    // Set before any report is built, because the texts are formatted while the rows are made and
    // do not change afterwards.
    LocaleSwitch::set("de_DE");
    const auto labels = [this](ReportKind kind) {
        QStringList texts;
        for (const BusinessReportRow& row : reportOf(kind).rows)
            texts << row.label;
        return texts;
    };
    EXPECT_EQ(BusinessReportService::title(ReportKind::monthlySales, local(3, 1, 0), local(4, 1, 23, 59)),
              "Monthly Sales 1. M\u00e4rz 2026 - 1. Apr. 2026");
    // Text order again, now with the day in front: "2. Apr." follows "15. Apr.", and "9. März"
    // comes last.
    EXPECT_EQ(labels(ReportKind::dailySales),
              QStringList({"10. M\u00e4rz 2026", "12. M\u00e4rz 2026", "15. Apr. 2026", "2. Apr. 2026", "9. M\u00e4rz 2026"}));
    // German weeks start on Monday, so the order of Apr 2 falls in the week of Mar 30.
    EXPECT_EQ(labels(ReportKind::weeklySales),
              QStringList({"Week of Apr. 13, 2026", "Week of M\u00e4rz 30, 2026", "Week of M\u00e4rz 9, 2026"}));
    // A no-break space stands before the percent and dollar signs. A plain space would look the
    // same in a failure message but not compare equal.
    EXPECT_EQ(reportOf(ReportKind::grossMargin).rows,
              Rows({{"Gross Margin", "32\u00a0%", "Revenue 530,50\u00a0$, profit 170,00\u00a0$."}}));
    // Asking for the row by value yields an empty row if the list is empty, so the check fails
    // instead of reading past the end.
    EXPECT_EQ(reportOf(ReportKind::revenueGoalProgress).rows.value(0).value, "106,1\u00a0%");
}

// Percentages go to one place with ties to the even neighbour; the divisions are
// guarded and nothing is capped.
TEST_F(BusinessReportServiceTest, SingleRowMeasuresRoundAndGuardTheirDivisions)
{
    // Totals and profits are texts to keep decimals such as 122.5 exact; each pair becomes one
    // order, and the first few of them are marked cancelled.
    struct Case {
        const char* name;
        QList<std::pair<const char*, const char*>> totalsAndProfits;
        int cancelled;
        bool withSettings;
        ReportKind kind;
        BusinessReportRow row;
    };
    // The rounding cases sit exactly on a tie: 122.5 of 1000 is 12.25% and goes to 12.2, while
    // 123.5 of 1000 is 12.35% and goes to 12.4. Always rounding ties up would fail the first,
    // always down the second. Without revenue the margin is 0% even with a profit of $30.00, and
    // $700.00 against a goal of $500.00 shows 140%.
    const QList<Case> cases{
        {"one of three cancelled", {{"1", "0"}, {"1", "0"}, {"1", "0"}}, 1, false, ReportKind::cancellationRate,
         {"Cancellation Rate", "33.3%", "1 of 3 orders cancelled."}},
        {"12.25 goes down to the even 12.2", {{"1000", "122.5"}}, 0, false, ReportKind::grossMargin,
         {"Gross Margin", "12.2%", "Revenue $1,000.00, profit $122.50."}},
        {"12.35 goes up to the even 12.4", {{"1000", "123.5"}}, 0, false, ReportKind::grossMargin,
         {"Gross Margin", "12.4%", "Revenue $1,000.00, profit $123.50."}},
        {"a loss gives a negative margin", {{"200", "-50"}}, 0, false, ReportKind::grossMargin,
         {"Gross Margin", "-25%", "Revenue $200.00, profit -$50.00."}},
        {"no revenue, no margin", {{"0", "30"}}, 0, false, ReportKind::grossMargin,
         {"Gross Margin", "0%", "Revenue $0.00, profit $30.00."}},
        {"no settings record: a goal of zero", {{"700", "0"}}, 0, false, ReportKind::revenueGoalProgress,
         {"Revenue Goal", "0%", "$700.00 of $0.00."}},
        {"past the goal", {{"700", "0"}}, 0, true, ReportKind::revenueGoalProgress,
         {"Revenue Goal", "140%", "$700.00 of $500.00."}},
        // 10.005 formatted once, ties to even; rounded first it would read $10.01.
        {"an average is not rounded before formatting", {{"10", "0"}, {"10.01", "0"}}, 0, false,
         ReportKind::averageOrderValue, {"Average Order Value", "$10.00", "2 orders in range."}},
    };
    fillBusiness(); // for its settings record; its orders lie outside the days used here
    int day = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own day in May. Orders of earlier cases stay in the store, but the
        // range from this moment to itself leaves them out.
        const QDateTime moment = local(5, ++day);
        int index = 0;
        for (const auto& [total, profit] : test.totalsAndProfits) {
            ++index;
            // The index starts at 1, so a cancelled count of 1 marks the first order and 0 marks
            // none.
            order(QStringLiteral("N-%1-%2").arg(day).arg(index), nullptr, moment, moment,
                  index <= test.cancelled ? OrderStatus::cancelled : OrderStatus::completed, PaymentStatus::paid,
                  total, "0", profit, {});
        }
        const BusinessReport report = BusinessReportService().report(test.kind, moment, moment, orders(), {},
                                                                      test.withSettings ? settings : nullptr);
        EXPECT_EQ(report.rows, Rows({test.row})) << describe(report.rows);
    }
}

// The turnaround counts the days from the order's day to the due day the owner set,
// kept as the order editor keeps it (at the day's midday): left as a new order starts
// (a week on), picked or typed (the date field hands the editor a day), or set by
// duplicating an order (a week on). The hour the order was made plays no part, in a
// zone eleven hours east of Greenwich as in one eleven hours west, and across a
// daylight-saving change.
TEST_F(BusinessReportServiceTest, TurnaroundCountsCalendarDaysToTheDueDayTheOwnerSet)
{
    Customer* ava = customer("Ava Stone", CustomerType::individual);
    const OrderEditorInputs inputs{nullptr, {ava}, {product("Mug", ProductCategory::mugs)}, nullptr};
    enum class Path { leftAsStarted, pickedOrTyped, duplicated };
    struct Case {
        Path path;
        int days;
    };
    // The case left as started must come first: it saves an order to the store, and the duplicated
    // case takes its source from there.
    const Case cases[] = {{Path::leftAsStarted, 7}, {Path::duplicated, 7},     {Path::pickedOrTyped, 1},
                          {Path::pickedOrTyped, 7}, {Path::pickedOrTyped, 30}};
    // Hours at both ends of the day and either side of midday, where due dates are kept. An order
    // made at 12:01 and due the next midday has 23 hours 59 minutes to run; counting whole 24-hour
    // spans would give 0 days where 1 is right.
    const QTime hours[] = {QTime(0, 30), QTime(11, 59), QTime(12, 1), QTime(23, 30)};
    // Mar 7, 2026: New York moves its clocks on the next night.
    const QDate day(2026, 3, 7);
    for (const char* zoneName : {"Pacific/Noumea", "Pacific/Pago_Pago", "America/New_York"}) {
        const QTimeZone zone(zoneName);
        // A system without data for this zone would yield an invalid one, and the times built from
        // it would mean nothing.
        ASSERT_TRUE(zone.isValid()) << zoneName;
        for (const QTime& hour : hours) {
            for (const Case& c : cases) {
                const QDateTime now(day, hour, zone);
                const QString what = QStringLiteral("%1 at %2, due %3 days on, %4")
                                         .arg(zoneName, hour.toString("HH:mm"))
                                         .arg(c.days)
                                         .arg(c.path == Path::leftAsStarted ? "as started"
                                                  : c.path == Path::duplicated ? "duplicated"
                                                                               : "picked or typed");
                SCOPED_TRACE(what.toStdString());
                CustomerOrder* made = nullptr;
                // Owns the duplicate, which is not inserted in the store. It is declared outside
                // the branch so that the order still exists when the report reads it.
                std::unique_ptr<CustomerOrder> copy;
                if (c.path == Path::duplicated) {
                    const CustomerOrder* source = store->fetch<CustomerOrder>().value(0);
                    ASSERT_NE(source, nullptr);
                    copy = CustomerOrderDuplicator::duplicate(*source, "QDV", {}, now, QCalendar(), zone);
                    made = copy.get();
                } else {
                    // The draft begins with a due day a week on. A picked day has to be set before
                    // the save, which turns the draft into the stored order.
                    OrderEditorDraft draft = OrderEditorDraft::start(inputs, now, zone);
                    if (c.path == Path::pickedOrTyped)
                        draft.setDueDay(day.addDays(c.days), zone);
                    made = draft.save(*store, inputs, now, QCalendar(), zone).order;
                }
                ASSERT_NE(made, nullptr);
                // The report's range is this one moment, so an order date even slightly off would
                // leave the report without rows.
                ASSERT_EQ(made->orderDate(), now);
                const BusinessReport report =
                    BusinessReportService(zone).report(ReportKind::turnaroundTime, now, now, {made}, {}, nullptr);
                ASSERT_EQ(report.rows.size(), 1);
                EXPECT_EQ(report.rows.front().value, QString::number(c.days) + " days");
            }
        }
    }
}

TEST_F(BusinessReportServiceTest, BalancesDueTheSameDayKeepTheirGivenOrder)
{
    // Due at the same moment and numbered out of order, so sorting by number as a tie-break would
    // show up as B-1 before B-2.
    for (const char* number : {"B-2", "B-1", "B-3"})
        order(number, nullptr, local(6, 1), local(6, 9, 12), OrderStatus::new_, PaymentStatus::unpaid, "10", "0",
              "0", {});
    // Added last but due an hour earlier on the same day, so it must come first: the sort compares
    // moments, not days. Its deposit of 9.99 against 10 leaves $0.01, which is still listed as
    // owed.
    order("B-0", nullptr, local(6, 1), local(6, 9, 11), OrderStatus::new_, PaymentStatus::unpaid, "10", "9.99", "0",
          {});
    const BusinessReport report = BusinessReportService().report(ReportKind::outstandingBalances, local(6, 1),
                                                                  local(6, 1), orders(), {}, nullptr);
    QStringList labels;
    for (const BusinessReportRow& row : report.rows)
        labels.append(row.label + " " + row.value);
    EXPECT_EQ(labels, QStringList({"B-0 $0.01", "B-2 $10.00", "B-1 $10.00", "B-3 $10.00"}));
}
