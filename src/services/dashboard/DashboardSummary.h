#pragma once

// Every figure of the business dashboard, computed from the orders, the materials, the
// business settings (none until the owner creates them) and the owner's calendar: the
// sales of today, this week and this month, the counts of orders that need attention,
// the goal progress, the chart series, the health score and the month's goal plan.
// Reads its records only; every figure is computed afresh when asked for.
//
// Money figures leave refunded orders out; counts and open balances go by the status
// alone. "Active" orders are those not completed, cancelled or shipped.
//
// The figures of the orders come from one pass over them and their lines, made when
// the first of them is read and made again whenever the clock has moved on since: a
// summary is built for one look at the store, so hand it a clock that stands still
// for that look and build a new summary once the records change. A summary can also be
// handed totals kept up to date elsewhere (DashboardFigures), and then reads no order.

#include "core/Decimal.h"
#include "core/StudioCalendar.h"
#include "core/StudioClock.h"
#include "services/planning/BusinessGrowthPlannerService.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class BusinessSettings;
class DashboardOrderTotals;
class CustomerOrder;
class InventoryMaterial;

// One bar of a chart or one row of a ranked list: a month, a status, a category or a
// product name, and its amount (money rounded to cents, or a count).
struct DashboardChartValue {
    QString label;
    Decimal amount;

    const QString& id() const { return label; }
    bool operator==(const DashboardChartValue&) const = default;
};

struct DashboardSummary {
    QList<CustomerOrder*> orders;
    QList<InventoryMaterial*> inventory;
    BusinessSettings* settings = nullptr;
    StudioCalendar calendar = StudioCalendar::current();
    StudioClock now = systemNow;
    // Totals of the orders counted beforehand, for the periods around now; when given,
    // `orders`, `calendar` and `now` are not read for the order figures. They must
    // outlive the summary's reading.
    const DashboardOrderTotals* orderTotals = nullptr;
    // The low-stock materials worked out beforehand; when given, `inventory` is not read.
    std::optional<QList<InventoryMaterial*>> lowStock;

    // The goals the progress bars measure against when there are no settings.
    static Decimal defaultRevenueGoal() { return Decimal(12000); }
    static Decimal defaultProfitGoal() { return Decimal(6000); }

    Decimal salesToday() const;
    Decimal salesThisWeek() const;
    Decimal salesThisMonth() const;
    Decimal grossProfitThisMonth() const;
    // Percent, one place; 0 without positive sales.
    Decimal grossMarginThisMonth() const;
    std::int64_t ordersDueToday() const;
    std::int64_t ordersDueThisWeek() const;
    std::int64_t ordersAwaitingApproval() const;
    std::int64_t ordersInProduction() const;
    // The mean of the positive totals of orders not refunded, to the cent.
    Decimal averageOrderValue() const;
    // What active orders still owe, each never below zero, to the cent.
    Decimal outstandingBalances() const;
    // Materials at or below their reorder point, by name (case ignored, in the locale's order).
    QList<InventoryMaterial*> lowStockMaterials() const;
    // Shares of the month's goals reached, 0 to 1.
    double revenueGoalProgress() const;
    double profitGoalProgress() const;

    // The six months up to this one, oldest first.
    QList<DashboardChartValue> revenueByMonth() const;
    QList<DashboardChartValue> profitByMonth() const;
    // Orders of every date per workflow status, in the board's order; empty statuses and
    // cancelled orders left out.
    QList<DashboardChartValue> ordersByStatus() const;
    // Line revenue per product category, largest first, at most six.
    QList<DashboardChartValue> revenueByCategory() const;
    // Line profit per product name as sold, at most five: largest first, and smallest first.
    QList<DashboardChartValue> mostProfitableProducts() const;
    QList<DashboardChartValue> leastProfitableProducts() const;

    // The growth plan's input from this month's figures, and its targets.
    BusinessGrowthInput growthInput() const;
    std::int64_t monthlyOrderTarget() const;
    Decimal requiredOrdersPerWeek() const;
    Decimal requiredOrdersPerBusinessDay() const;
    Decimal requiredGrossProfitPerOrder() const;

    // 0 to 100: 70, plus points for the goal progress, less points for orders waiting
    // for approval, low stock and money owed.
    int businessHealthScore() const;
    // Five lines: the order targets of the month, week and working day, the gross
    // profit each order must bring and the current average order value.
    QStringList goalActivitySummary() const;

private:
    struct Scan;
    const DashboardOrderTotals& totals() const;
    static double progress(const Decimal& value, const Decimal& goal);
    static QString monthLabel(const QDate& month);

    mutable std::shared_ptr<Scan> m_scan;
};
