// The report vocabulary and the two texts a report is written as.

#include "services/reports/BusinessReport.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// One sample report feeds both text formats: its CSV is compared byte for byte with a stored
// fixture and its printable form with a literal, so a change to the sample has to be carried into
// both. The fields hold double quotes, commas, a line break and an empty label, which are the
// characters that quoting and layout have to survive. The checks for a report without rows build
// their own value, and the tests of the kinds and of a row stand alone.
BusinessReport quotedReport()
{
    return {"Sales by Product Mar 1, 2026 - Apr 1, 2026",
            {{"12\" Sign", "$1,250.00", "Two lines:\none, two"}, {"", "\"", "\"\"\""}, {"Plain", "3", "4 units"}},
            "Quantity and revenue by product snapshot."};
}

} // namespace

TEST(ReportKindTest, TitlesInPickerOrderAndOnlyExactTitlesReadBack)
{
    QStringList titles;
    for (ReportKind kind : allCases<ReportKind>())
        titles.append(rawValue(kind));
    // The lists are compared in order, so moving a kind within the enum fails here just as a
    // changed title does.
    EXPECT_EQ(titles, QStringList({"Daily Sales", "Weekly Sales", "Monthly Sales", "Monthly Profit",
                                   "Sales by Product", "Sales by Category", "Sales by Customer Type",
                                   "Outstanding Balances", "Inventory Value", "Low-Stock Inventory", "Material Usage",
                                   "Order Turnaround Time", "Order Cancellation Rate", "Average Order Value",
                                   "Gross-Margin Percentage", "Revenue-Goal Progress"}));
    EXPECT_EQ(fromRawValue<ReportKind>("Daily Sales"), ReportKind::dailySales);
    // Near misses in case, trailing space and hyphens, and the empty text, all give no kind.
    for (const char* near : {"daily sales", "Daily Sales ", "Low Stock Inventory", "Gross Margin Percentage", ""})
        EXPECT_EQ(fromRawValue<ReportKind>(QString::fromUtf8(near)), std::nullopt) << near;
}

TEST(BusinessReportRowTest, IdentityIsTheThreeTextsJoined)
{
    const BusinessReportRow row{"QDV-1", "$5.00", "Ava due Mar 5, 2026"};
    // The three texts are joined without a separator.
    EXPECT_EQ(row.id(), "QDV-1$5.00Ava due Mar 5, 2026");
    EXPECT_EQ(row, (BusinessReportRow{"QDV-1", "$5.00", "Ava due Mar 5, 2026"}));
    EXPECT_NE(row, (BusinessReportRow{"QDV-1", "$5.00", "Ava due Mar 6, 2026"}));
}

// Every field quoted with its quotes doubled, line breaks kept inside the quotes, the
// header bare, rows in the report's order and no line feed after the last line.
TEST(BusinessReportTest, CsvMatchesTheGoldenBytes)
{
    EXPECT_EQ(quotedReport().csv().toUtf8(), fixtureBytes("reports/quoted-report.csv"));
    // Without rows the header stands alone, again with no line feed after it.
    EXPECT_EQ((BusinessReport{"Inventory Value Mar 1, 2026 - Apr 1, 2026", {}, "Current inventory value by material."}
                   .csv()),
              "label,value,detail");
}

TEST(BusinessReportTest, PrintableTextPartsRowsByEmptyLines)
{
    EXPECT_EQ(quotedReport().printableText(),
              "Sales by Product Mar 1, 2026 - Apr 1, 2026\n\nQuantity and revenue by product snapshot.\n\n"
              "12\" Sign: $1,250.00\nTwo lines:\none, two\n\n: \"\n\"\"\"\n\nPlain: 3\n4 units");
    // The empty line after the summary is written even when no row follows, so the text ends in
    // two line feeds.
    EXPECT_EQ((BusinessReport{"Material Usage Mar 1, 2026 - Apr 1, 2026", {}, "Reserved and deducted material usage snapshots."}
                   .printableText()),
              "Material Usage Mar 1, 2026 - Apr 1, 2026\n\nReserved and deducted material usage snapshots.\n\n");
}
