#pragma once

// The monthly growth plan: from the month's revenue and profit goals, the working days
// and production hours and a few sales ratios, the orders, leads and hours the month
// needs and four lines of advice. A pure calculation: it reads no records and keeps
// nothing.

#include "core/Decimal.h"

#include <QStringList>

#include <cstdint>

struct BusinessGrowthInput {
    Decimal monthlyRevenueGoal = Decimal(10000);
    Decimal monthlyProfitGoal = Decimal(5000);
    std::int64_t availableWorkdays = 22;
    Decimal availableProductionHours = Decimal(80);
    Decimal averageOrderValue = Decimal(85);
    Decimal averageGrossMarginPercentage = Decimal(60); // 60 means 60 %
    Decimal currentMonthlySales = Decimal(0);
    std::int64_t currentLeadCount = 0; // carried along; the plan does not read it
    Decimal currentConversionRatePercentage = Decimal(25);
};

struct BusinessGrowthPlan {
    Decimal revenueGap;                 // 2 places, banker's; never negative
    Decimal profitGap;                  // 2 places, banker's; never negative
    std::int64_t requiredMonthlyOrders = 0;
    Decimal requiredWeeklyOrders;       // 1 place, half away from zero
    Decimal requiredDailyOrders;        // 1 place, half away from zero
    std::int64_t requiredLeads = 0;
    Decimal requiredProductionHours;    // 1 place, half away from zero
    Decimal capacityGapHours;           // 1 place, half away from zero; never negative
    Decimal requiredGrossProfitPerOrder; // 2 places, banker's
    QStringList actionPlan;             // always four lines

    bool operator==(const BusinessGrowthPlan&) const = default;
};

class BusinessGrowthPlannerService {
public:
    BusinessGrowthPlan plan(const BusinessGrowthInput& input) const;

    // What one order takes to make, and the weeks in an average month.
    static Decimal hoursPerOrder();
    static Decimal weeksPerMonth();
};
