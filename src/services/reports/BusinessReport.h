#pragma once

// The vocabulary of the business reports and one finished report: its title, its
// rows and its one-sentence summary, with the two forms a report leaves the studio
// in: CSV text for a file and plain text for the printer.

#include "core/EnumSupport.h"

#include <QList>
#include <QString>

// The sixteen reports, in the order the reports screen offers them; the raw text is
// the report's title.
enum class ReportKind {
    dailySales,
    weeklySales,
    monthlySales,
    monthlyProfit,
    salesByProduct,
    salesByCategory,
    salesByCustomerType,
    outstandingBalances,
    inventoryValue,
    lowStockInventory,
    materialUsage,
    turnaroundTime,
    cancellationRate,
    averageOrderValue,
    grossMargin,
    revenueGoalProgress,
};

template <>
struct EnumCases<ReportKind> {
    static constexpr std::array<std::pair<ReportKind, const char*>, 16> table{{
        {ReportKind::dailySales, "Daily Sales"},
        {ReportKind::weeklySales, "Weekly Sales"},
        {ReportKind::monthlySales, "Monthly Sales"},
        {ReportKind::monthlyProfit, "Monthly Profit"},
        {ReportKind::salesByProduct, "Sales by Product"},
        {ReportKind::salesByCategory, "Sales by Category"},
        {ReportKind::salesByCustomerType, "Sales by Customer Type"},
        {ReportKind::outstandingBalances, "Outstanding Balances"},
        {ReportKind::inventoryValue, "Inventory Value"},
        {ReportKind::lowStockInventory, "Low-Stock Inventory"},
        {ReportKind::materialUsage, "Material Usage"},
        {ReportKind::turnaroundTime, "Order Turnaround Time"},
        {ReportKind::cancellationRate, "Order Cancellation Rate"},
        {ReportKind::averageOrderValue, "Average Order Value"},
        {ReportKind::grossMargin, "Gross-Margin Percentage"},
        {ReportKind::revenueGoalProgress, "Revenue-Goal Progress"},
    }};
};

// One line of a report, its figure already formatted.
struct BusinessReportRow {
    QString label;
    QString value;
    QString detail;

    // The three texts joined with nothing between them: rows with equal texts are one row.
    QString id() const { return label + value + detail; }

    bool operator==(const BusinessReportRow&) const = default;
};

struct BusinessReport {
    QString title;
    QList<BusinessReportRow> rows;
    QString summary;

    // The unquoted header "label,value,detail", then one line per row with every field
    // quoted; lines joined by a line feed, none after the last.
    QString csv() const;
    // The title, an empty line, the summary, an empty line, then each row as
    // "label: value" over its detail, rows parted by an empty line.
    QString printableText() const;
};
