/*
 * Runs BusinessGrowthPlannerService on monthly goals and checks the resulting orders, leads,
 * hours, gaps and advice lines. A shared starting input is varied one situation at a time into a
 * table of cases, and one parameterized test compares the plan's figures and texts with each row.
 * Two further tests show that the lead count has no influence and that counts too large for 64
 * bits stop at the maximum.
 */
#include "services/planning/BusinessGrowthPlannerService.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

Decimal dec(const char* text) { return *Decimal::fromCanonicalText(text); }

// The base input for the cases, which change only the fields they are about. Current sales and the
// conversion rate keep their defaults; 118 orders needing 472 leads shows a default conversion of
// 25 %.
BusinessGrowthInput launchCenterStart()
{
    BusinessGrowthInput input;
    input.monthlyRevenueGoal = Decimal(10000);
    input.monthlyProfitGoal = Decimal(5000);
    input.availableWorkdays = 22;
    input.availableProductionHours = Decimal(80);
    input.averageOrderValue = Decimal(85);
    input.averageGrossMarginPercentage = Decimal(60);
    return input;
}

// An input with the plan expected from it. Decimals are held as text and parsed in the test. The
// members are filled by position, and many share a type, so swapping two of them would still
// compile.
struct PlanCase {
    const char* name;
    BusinessGrowthInput input;
    const char* revenueGap;
    const char* profitGap;
    std::int64_t orders;
    const char* weekly;
    const char* daily;
    std::int64_t leads;
    const char* hours;
    const char* capacityGap;
    const char* profitPerOrder;
    std::string firstLine;
    std::string lastLine;
};

// What CTest names the case by.
void PrintTo(const PlanCase& c, std::ostream* out)
{
    *out << c.name;
}

// Keeps the parameters in the member order of PlanCase, which the braced return relies on.
PlanCase with(const char* name, BusinessGrowthInput input, const char* revenueGap, const char* profitGap,
              std::int64_t orders, const char* weekly, const char* daily, std::int64_t leads, const char* hours,
              const char* capacityGap, const char* profitPerOrder, std::string firstLine, std::string lastLine)
{
    return {name, input, revenueGap, profitGap, orders, weekly, daily, leads, hours, capacityGap, profitPerOrder,
            std::move(firstLine), std::move(lastLine)};
}

// Defined ahead of planCases, which copies it, so it is constructed before anything later in this
// file can use it.
const std::string supported = "Current production capacity can support the target.";

std::vector<PlanCase> planCases()
{
    std::vector<PlanCase> cases;
    // 10000 / 85 = 117.6, rounded up to 118 orders. These take 1.25 hours each, so 147.5 hours, or
    // 67.5 beyond the 80 available. The weekly figures fit a month of about 4.345 weeks: 118 /
    // 4.345 = 27.16. The goal at a 60 % margin earns 6000, above the 5000 wanted, so no profit gap
    // remains.
    cases.push_back(with("LaunchCenterStart", launchCenterStart(), "10000", "0", 118, "27.2", "5.4", 472, "147.5",
                         "67.5", "42.37", "Focus on products that sell near $85.00 or higher.",
                         "Reduce production time or add 67.5 capacity hours this month."));

    BusinessGrowthInput second = launchCenterStart();
    second.availableWorkdays = 20;
    second.availableProductionHours = Decimal(40);
    second.averageOrderValue = Decimal(60);
    second.averageGrossMarginPercentage = Decimal(45);
    second.currentMonthlySales = Decimal(2500);
    // A rate of 0 counts as 1 %, so 125 orders need 12500 leads instead of a division by zero. The
    // profit gap is taken from the full goal, 5000 - 10000 * 0.45 = 500, not from the 7500 still
    // to be sold.
    second.currentConversionRatePercentage = Decimal(0);
    cases.push_back(with("SalesMadeAndNoConversion", second, "7500", "500", 125, "28.8", "6.3", 12500, "156.3",
                         "116.3", "40", "Focus on products that sell near $60.00 or higher.",
                         "Reduce production time or add 116.3 capacity hours this month."));

    BusinessGrowthInput met = launchCenterStart();
    // Sales above the goal give a gap of 0, not -2000. With no orders required, the profit per
    // order is 0 as well rather than a division by zero.
    met.currentMonthlySales = Decimal(12000);
    cases.push_back(with("GoalAlreadyMet", met, "0", "0", 0, "0", "0", 0, "0", "0", "0",
                         "Focus on products that sell near $85.00 or higher.", supported));

    BusinessGrowthInput noValue = launchCenterStart();
    noValue.monthlyRevenueGoal = dec("100.5");
    // Priced as 1, so the gap of 100.5 needs 101 orders, and the advice names $1.00.
    noValue.averageOrderValue = Decimal(-3);
    noValue.monthlyProfitGoal = Decimal(0);
    cases.push_back(with("OrderValueBelowOneCountsAsOne", noValue, "100.5", "0", 101, "23.2", "4.6", 404, "126.3",
                         "46.3", "0", "Focus on products that sell near $1.00 or higher.",
                         "Reduce production time or add 46.3 capacity hours this month."));

    BusinessGrowthInput oneOrder = launchCenterStart();
    oneOrder.monthlyRevenueGoal = Decimal(85);
    // One order in 4 days is 0.25 and its work is 1.25 hours; they must show as 0.3 and 1.3, where
    // rounding to even would give 0.2 and 1.2.
    oneOrder.availableWorkdays = 4;
    oneOrder.currentConversionRatePercentage = Decimal(200);
    cases.push_back(with("HalvesRoundAwayFromZero", oneOrder, "85", "4949", 1, "0.2", "0.3", 1, "1.3", "0", "5000",
                         "Focus on products that sell near $85.00 or higher.", supported));

    BusinessGrowthInput noDays = launchCenterStart();
    // Without workdays the daily figure is 0, while the weekly one does not depend on them. The
    // 127.5 hours leave a gap of exactly 20, which the advice must write without decimals.
    noDays.availableWorkdays = 0;
    noDays.availableProductionHours = dec("127.5");
    cases.push_back(with("NoWorkdaysAndWholeCapacityGap", noDays, "10000", "0", 118, "27.2", "0", 472, "147.5",
                         "20", "42.37", "Focus on products that sell near $85.00 or higher.",
                         "Reduce production time or add 20 capacity hours this month."));

    BusinessGrowthInput bankers = launchCenterStart();
    // The tie at 100.005 goes to the even 100.00, and the orders follow from that rounded gap: 100
    // / 25 = 4. The unrounded gap would need a fifth order.
    bankers.monthlyRevenueGoal = dec("100.005");
    bankers.averageOrderValue = Decimal(25);
    cases.push_back(with("RevenueGapRoundsToEven", bankers, "100", "4940", 4, "0.9", "0.2", 16, "5", "0",
                         "1250", "Focus on products that sell near $25.00 or higher.", supported));
    return cases;
}

} // namespace

class BusinessGrowthPlannerCases : public ::testing::TestWithParam<PlanCase> {};

TEST_P(BusinessGrowthPlannerCases, ComputesEveryFigure)
{
    const PlanCase& c = GetParam();
    const BusinessGrowthPlan plan = BusinessGrowthPlannerService().plan(c.input);
    EXPECT_EQ(plan.revenueGap, dec(c.revenueGap));
    EXPECT_EQ(plan.requiredMonthlyOrders, c.orders);
    EXPECT_EQ(plan.requiredWeeklyOrders, dec(c.weekly));
    EXPECT_EQ(plan.requiredDailyOrders, dec(c.daily));
    EXPECT_EQ(plan.requiredLeads, c.leads);
    EXPECT_EQ(plan.requiredProductionHours, dec(c.hours));
    EXPECT_EQ(plan.capacityGapHours, dec(c.capacityGap));
    EXPECT_EQ(plan.requiredGrossProfitPerOrder, dec(c.profitPerOrder));
    EXPECT_EQ(plan.profitGap, dec(c.profitGap));
    // Has to hold before the lines are read by index.
    ASSERT_EQ(plan.actionPlan.size(), 4);
    EXPECT_EQ(plan.actionPlan.at(0).toStdString(), c.firstLine);
    EXPECT_EQ(plan.actionPlan.at(1).toStdString(),
              "Build bundles that raise average order value before increasing order count.");
    EXPECT_EQ(plan.actionPlan.at(2).toStdString(),
              "Use repeatable commercial-account and realtor offers to reduce design time.");
    EXPECT_EQ(plan.actionPlan.at(3).toStdString(), c.lastLine);
}

INSTANTIATE_TEST_SUITE_P(Plans, BusinessGrowthPlannerCases, ::testing::ValuesIn(planCases()));

TEST(BusinessGrowthPlanner, LeadCountChangesNothing)
{
    // Compares two whole plans that differ only in the lead count given.
    BusinessGrowthInput input = launchCenterStart();
    const BusinessGrowthPlan before = BusinessGrowthPlannerService().plan(input);
    input.currentLeadCount = 900;
    EXPECT_EQ(BusinessGrowthPlannerService().plan(input), before);
}

TEST(BusinessGrowthPlanner, CountsBeyondRangeStopAtTheTop)
{
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* revenueGoal;
        const char* orderValue;
        const char* conversion;
        std::int64_t orders;
        std::int64_t leads;
    };
    // 9223372036854775808 is one more than the largest 64-bit signed value. In the last row 2^57
    // orders still fit, but at 1 % conversion they need a hundred times as many leads, about
    // 1.44e19, which do not.
    const Case cases[] = {
        {"1e30", "85", "25", top, top},
        {"1e6000", "85", "25", top, top},
        {"9223372036854775808", "1", "25", top, top},
        {"144115188075855872", "1", "1", std::int64_t(1) << 57, top}, // only the leads leave the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revenueGoal);
        BusinessGrowthInput input = launchCenterStart();
        input.monthlyRevenueGoal = dec(c.revenueGoal);
        // Raised along with the revenue goal: 5000 spread over so many orders would round to 0 and
        // fail the check on profit per order.
        input.monthlyProfitGoal = dec(c.revenueGoal);
        input.averageOrderValue = dec(c.orderValue);
        input.currentConversionRatePercentage = dec(c.conversion);
        const BusinessGrowthPlan plan = BusinessGrowthPlannerService().plan(input);
        EXPECT_EQ(plan.requiredMonthlyOrders, c.orders);
        EXPECT_EQ(plan.requiredLeads, c.leads);
        // The figures derived from a capped count must stay positive, which a wrapped negative
        // number would break.
        EXPECT_GT(plan.requiredWeeklyOrders, Decimal(0));
        EXPECT_GT(plan.requiredDailyOrders, Decimal(0));
        EXPECT_GT(plan.capacityGapHours, Decimal(0));
        EXPECT_GT(plan.requiredGrossProfitPerOrder, Decimal(0));
        EXPECT_EQ(plan.actionPlan.size(), 4);
    }
}
