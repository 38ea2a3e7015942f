/*
 * Checks the figures a studio dashboard computes from stored orders, materials and settings: sales
 * by period, margins, charts, goal progress, a health score and a goal plan. A test fills the
 * fixture's store through the helpers, adjusts the returned records where needed, then calls
 * summary(), which fetches the records and adds a New York calendar and a clock fixed at now.
 * Tests that insert more records afterwards call summary() again before checking. Expected values
 * are worked out by hand from the inserted amounts, so a changed helper default can shift results
 * in several tests.
 */
#include "services/dashboard/DashboardSummary.h"

#include "support/StoreFixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Order dates, the calendar and the expected period edges share this zone; a midnight built in
// another zone could fall on the wrong side of a day or month edge.
const QTimeZone kNewYork(QByteArrayLiteral("America/New_York"));

QDateTime newYork(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kNewYork);
}

// Dereferences the parse result unchecked, so pass only text that parses.
Decimal dec(const char* text) { return *Decimal::fromCanonicalText(text); }

std::vector<std::string> labels(const QList<DashboardChartValue>& series)
{
    std::vector<std::string> result;
    for (const DashboardChartValue& value : series)
        result.push_back(value.label.toStdString());
    return result;
}

std::vector<Decimal> amounts(const QList<DashboardChartValue>& series)
{
    std::vector<Decimal> result;
    for (const DashboardChartValue& value : series)
        result.push_back(value.amount);
    return result;
}

} // namespace

// Wednesday 18 March 2026, noon in New York; weeks start on Sunday.
class DashboardSummaryTest : public StoreFixture {
protected:
    // Today ends at midnight on the 19th, the week runs from Sunday 15 March to Sunday 22 March,
    // and the six chart months are October 2025 to March 2026.
    QDateTime now = newYork(2026, 3, 18);

    DashboardSummary summary() const
    {
        DashboardSummary result;
        result.orders = store->fetch<CustomerOrder>();
        result.inventory = store->fetch<InventoryMaterial>();
        result.settings = store->first<BusinessSettings>();
        result.calendar = StudioCalendar{kNewYork, Qt::Sunday};
        // The clock captures a copy, not the fixture, so a summary keeps its time whatever happens
        // to now afterwards.
        const QDateTime fixed = now;
        result.now = [fixed] { return fixed; };
        return result;
    }

    // Each call takes the next number: QDV-1, QDV-2 and so on. The default dates and deposit keep
    // an order out of the due counts and the balances, so a test that changes one of them on the
    // returned pointer moves just those figures. Make such changes before calling summary().
    CustomerOrder* addOrder(const QDateTime& date, const Decimal& total, const Decimal& profit,
                            OrderStatus status = OrderStatus::new_, PaymentStatus payment = PaymentStatus::unpaid,
                            const QList<OrderLineItem*>& lines = {})
    {
        auto order = makeOrder(QStringLiteral("QDV-%1").arg(++m_numbers), nullptr, lines);
        order->setOrderDate(date);
        order->setDueDate(date.addYears(-5)); // due nowhere near now unless a test says so
        order->setTotalSale(total);
        order->setExpectedGrossProfit(profit);
        order->setDepositAmount(total); // nothing owed unless a test says so
        order->setStatus(status);
        order->setPaymentStatus(payment);
        return store->insert(std::move(order));
    }

    InventoryMaterial* addMaterial(const QString& name, const Decimal& onHand, const Decimal& reserved,
                                   const Decimal& reorderPoint)
    {
        return store->insert(std::make_unique<InventoryMaterial>(
            QUuid::createUuid(), name, InventoryCategory::other, "", "", "", "", UnitOfMeasure::each, onHand,
            reserved, Decimal(1), reorderPoint, Decimal(10), "", std::nullopt, ""));
    }

    // Only the two monthly goals and the default margin vary. Tests that skip this call run on the
    // built-in goals, such as 12000 for monthly revenue.
    BusinessSettings* addSettings(const Decimal& revenueGoal, const Decimal& profitGoal, const Decimal& margin)
    {
        return store->insert(std::make_unique<BusinessSettings>(
            QUuid::createUuid(), "Studio", "", std::nullopt, "", "", "", "", Decimal(0), Decimal(25), Decimal(10),
            margin, Decimal(50), revenueGoal, profitGoal, "QDV", MeasurementUnit::inches, std::nullopt, false,
            std::nullopt, now, now));
    }

    // Price and cost are per unit: quantity 3 at price 5 and cost 1 makes 15 in revenue and 12 in
    // profit. The line comes from a bare new, so hand it on to addOrder, as the tests do.
    static OrderLineItem* line(const QString& name, Product* product, std::int64_t quantity, const Decimal& price,
                               const Decimal& cost)
    {
        return new OrderLineItem(QUuid::createUuid(), product, name, quantity, "", "", price, cost);
    }

    // Hides the base class's addProduct, so the call below must name StoreFixture; unqualified, it
    // would find only this two-argument version and fail to compile.
    Product* addProduct(const QString& name, ProductCategory category)
    {
        Product* product = StoreFixture::addProduct(name);
        product->setCategory(category);
        return product;
    }

private:
    int m_numbers = 0;
};

TEST_F(DashboardSummaryTest, EmptyStoreGivesZerosSixEmptyMonthsAndTheBuiltInPlan)
{
    const DashboardSummary s = summary();
    EXPECT_EQ(s.salesToday(), Decimal(0));
    EXPECT_EQ(s.salesThisWeek(), Decimal(0));
    EXPECT_EQ(s.grossMarginThisMonth(), Decimal(0));
    EXPECT_EQ(s.averageOrderValue(), Decimal(0));
    EXPECT_EQ(s.outstandingBalances(), Decimal(0));
    EXPECT_EQ(s.revenueGoalProgress(), 0.0);
    EXPECT_EQ(amounts(s.revenueByMonth()), std::vector<Decimal>(6, Decimal(0)));
    EXPECT_TRUE(s.ordersByStatus().isEmpty());
    EXPECT_TRUE(s.revenueByCategory().isEmpty());
    EXPECT_TRUE(s.mostProfitableProducts().isEmpty());
    EXPECT_EQ(s.businessHealthScore(), 70);
    // The current average is $0.00, yet the plan still arrives at 118 orders, so it does not
    // divide by that zero average.
    EXPECT_EQ(s.goalActivitySummary(),
              QStringList({"Monthly order target: 118", "Weekly order target: 27.2", "Business-day target: 5.4",
                           "Required gross profit per order: $42.37", "Current average order value: $0.00"}));
}

TEST_F(DashboardSummaryTest, RefundedOrdersStayOutOfMoneyButCountByStatus)
{
    CustomerOrder* refunded = addOrder(now.addSecs(-3600), Decimal(500), Decimal(200),
                                       OrderStatus::awaitingCustomerApproval, PaymentStatus::refunded);
    refunded->setDueDate(now.addSecs(3600));
    refunded->setDepositAmount(Decimal(100));
    addOrder(now.addSecs(-7200), Decimal(120), Decimal(50), OrderStatus::inProduction, PaymentStatus::paid);

    const DashboardSummary s = summary();
    EXPECT_EQ(s.salesToday(), Decimal(120));
    EXPECT_EQ(s.salesThisWeek(), Decimal(120));
    EXPECT_EQ(s.salesThisMonth(), Decimal(120));
    EXPECT_EQ(s.grossProfitThisMonth(), Decimal(50));
    EXPECT_EQ(s.averageOrderValue(), Decimal(120));
    EXPECT_EQ(s.ordersDueToday(), 1);
    EXPECT_EQ(s.ordersAwaitingApproval(), 1);
    EXPECT_EQ(s.ordersInProduction(), 1);
    // 500 less the deposit of 100: a refund does not clear the balance.
    EXPECT_EQ(s.outstandingBalances(), Decimal(400));
    EXPECT_EQ(amounts(s.revenueByMonth()).back(), Decimal(120));
    EXPECT_EQ(labels(s.ordersByStatus()),
              (std::vector<std::string>{"Awaiting Customer Approval", "In Production"}));
}

TEST_F(DashboardSummaryTest, OnlyActiveOrdersAreDueOrOwe)
{
    // These three are due now and owe 90 each. Were they counted, three orders would be due today
    // and the balances would grow by 270.
    for (OrderStatus status : {OrderStatus::shipped, OrderStatus::completed, OrderStatus::cancelled}) {
        CustomerOrder* order = addOrder(now.addDays(-3), Decimal(90), Decimal(30), status);
        order->setDueDate(now);
        order->setDepositAmount(Decimal(0));
    }
    CustomerOrder* unknown = addOrder(now.addDays(-3), Decimal(90), Decimal(30));
    // An unrecognised status reads as New, which is active, so this order counts as due on Friday
    // 20 March and supplies the New entry in the chart.
    unknown->setStatusRawValue(QStringLiteral("Sent to the moon"));
    unknown->setDueDate(now.addDays(2));
    unknown->setDepositAmount(Decimal(100)); // more than the total: owes nothing, never less
    CustomerOrder* owing = addOrder(now.addDays(-40), dec("80.005"), Decimal(30), OrderStatus::onHold);
    owing->setDepositAmount(Decimal(0));

    const DashboardSummary s = summary();
    EXPECT_EQ(s.ordersDueToday(), 0);
    EXPECT_EQ(s.ordersDueThisWeek(), 1);
    EXPECT_EQ(s.ordersAwaitingApproval(), 0);
    EXPECT_EQ(s.ordersInProduction(), 0);
    // 80.005 lies halfway between two cents and goes to the even one, 80.00. If the overpaid order
    // counted as -10, the sum would be about 70.
    EXPECT_EQ(s.outstandingBalances(), dec("80"));
    // The cancelled order gets no entry, though the shipped and completed ones do.
    EXPECT_EQ(labels(s.ordersByStatus()),
              (std::vector<std::string>{"New", "Shipped", "Completed", "On Hold"}));
}

TEST_F(DashboardSummaryTest, AverageOrderValueAndMarginRoundToEven)
{
    addOrder(now, Decimal(10), Decimal(3));
    addOrder(now, Decimal(10), Decimal(3));
    addOrder(now, dec("10.01"), Decimal(3));
    addOrder(now, Decimal(0), Decimal(0));
    addOrder(now, Decimal(-5), Decimal(0));
    // Totals of zero and below are left out: 30.01 over three orders is 10.0033, rounded to 10.00.
    // Over all five it would be about 5.
    EXPECT_EQ(summary().averageOrderValue(), dec("10"));

    // The removals take away the orders of 10, 10 and 10.01, which relies on fetch listing orders
    // as they were inserted. Fetching anew each time makes front() the next one.
    store->remove(store->fetch<CustomerOrder>().front());
    store->remove(store->fetch<CustomerOrder>().front());
    store->remove(store->fetch<CustomerOrder>().front());
    addOrder(now, Decimal(305), Decimal(100)); // with the -5: sales 300, profit 100
    EXPECT_EQ(summary().grossMarginThisMonth(), dec("33.3"));
}

TEST_F(DashboardSummaryTest, GoalProgressUsesSettingsOrBuiltInGoals)
{
    addOrder(now, Decimal(6000), Decimal(-20));
    DashboardSummary s = summary();
    // 6000 of the built-in 12000 is half. The loss of 20 would give a negative share, which is
    // raised to 0; sales of 15000 further down give 1.25, held at 1.
    EXPECT_DOUBLE_EQ(s.revenueGoalProgress(), 0.5);
    EXPECT_EQ(s.profitGoalProgress(), 0.0);

    addOrder(now, Decimal(9000), Decimal(7000));
    EXPECT_EQ(summary().revenueGoalProgress(), 1.0);

    // A stored goal of 0 is taken as it stands and yields progress 0, not a return to the built-in
    // goal. Profit is 7000 - 20 = 6980, and 6980 / 14000 is 0.49857.
    addSettings(Decimal(0), Decimal(14000), Decimal(40));
    s = summary();
    EXPECT_EQ(s.revenueGoalProgress(), 0.0);
    EXPECT_DOUBLE_EQ(s.profitGoalProgress(), 0.4985714285714286);
}

TEST_F(DashboardSummaryTest, LowStockByNameIgnoringCase)
{
    // Low means on hand minus reserved is at or below the reorder point. Vinyl has 50 against 10
    // and stays out; Cardstock has exactly 10 against 10 and is in.
    addMaterial("Vinyl", Decimal(50), Decimal(0), Decimal(10));
    addMaterial("Blank mugs", Decimal(2), Decimal(4), Decimal(0));
    addMaterial("acrylic", Decimal(5), Decimal(5), Decimal(0));
    addMaterial("Cardstock", Decimal(10), Decimal(0), Decimal(10));
    const QList<InventoryMaterial*> low = summary().lowStockMaterials();
    QStringList names;
    for (const InventoryMaterial* material : low)
        names.append(material->name());
    EXPECT_EQ(names, QStringList({"acrylic", "Blank mugs", "Cardstock"}));
    EXPECT_EQ(low.at(1)->quantityAvailable(), Decimal(-2));
}

// Each period runs up to, not including, the first instant of the next: an order at
// that instant counts in the new period only.
TEST_F(DashboardSummaryTest, AnOrderAtAPeriodsFirstInstantCountsInThatPeriodOnly)
{
    addOrder(newYork(2026, 3, 22, 0, 0), Decimal(40), Decimal(10));          // next week's first instant
    addOrder(newYork(2026, 3, 14, 23, 59).addSecs(59), Decimal(7), Decimal(1)); // the week before, last minute
    addOrder(newYork(2026, 3, 1, 0, 0), Decimal(300), Decimal(100));         // March's first instant
    addOrder(newYork(2026, 2, 1, 0, 0), Decimal(200), Decimal(50));          // February's first instant
    CustomerOrder* dueNextWeek = addOrder(now.addDays(-1), Decimal(1), Decimal(1));
    dueNextWeek->setDueDate(newYork(2026, 3, 22, 0, 0));
    CustomerOrder* dueTomorrow = addOrder(now.addDays(-1), Decimal(1), Decimal(1));
    dueTomorrow->setDueDate(newYork(2026, 3, 19, 0, 0));

    const DashboardSummary s = summary();
    EXPECT_EQ(s.salesThisWeek(), Decimal(2));
    // Due at midnight on the 19th is still this week but no longer today; due at midnight on the
    // 22nd is neither.
    EXPECT_EQ(s.ordersDueThisWeek(), 1);
    EXPECT_EQ(s.ordersDueToday(), 0);
    // 40 + 7 + 300 + 1 + 1. The 40 is dated after now but inside March, so a month's sales are not
    // cut off at the present.
    EXPECT_EQ(s.salesThisMonth(), Decimal(349));
    EXPECT_EQ(amounts(s.revenueByMonth()),
              (std::vector<Decimal>{0, 0, 0, 0, Decimal(200), Decimal(349)}));
    EXPECT_EQ(amounts(s.profitByMonth()),
              (std::vector<Decimal>{0, 0, 0, 0, Decimal(50), Decimal(113)}));
}

TEST_F(DashboardSummaryTest, SixMonthsRunOverTheYearBoundary)
{
    addOrder(newYork(2025, 10, 5), dec("10.125"), Decimal(1));
    addOrder(newYork(2025, 9, 30), Decimal(99), Decimal(1)); // seven months back: left out
    addOrder(newYork(2025, 3, 18), Decimal(77), Decimal(1)); // March of last year: not this month
    addOrder(newYork(2026, 1, 2), Decimal(20), Decimal(1));

    const DashboardSummary s = summary();
    const QList<DashboardChartValue> revenue = s.revenueByMonth();
    EXPECT_EQ(labels(revenue), (std::vector<std::string>{"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}));
    EXPECT_EQ(amounts(revenue), (std::vector<Decimal>{dec("10.12"), 0, 0, Decimal(20), 0, 0}));
    EXPECT_EQ(s.salesThisMonth(), Decimal(0));
}

TEST_F(DashboardSummaryTest, CategoriesAndProductsRankLineTotals)
{
    const ProductCategory categories[] = {ProductCategory::mugs,         ProductCategory::tumblers,
                                          ProductCategory::ornaments,    ProductCategory::weddingSigns,
                                          ProductCategory::pantryLabels, ProductCategory::homeDecor};
    // Prices climb from 10 for mugs to 60 for home decor, each 4 above cost, so the revenues
    // differ while the six profits tie at 4.
    QList<OrderLineItem*> lines;
    int price = 10;
    for (ProductCategory category : categories) {
        Product* product = addProduct(rawValue(category) + QStringLiteral(" item"), category);
        lines.append(line(product->name(), product, 1, Decimal(price), Decimal(price - 4)));
        price += 10;
    }
    lines.append(line(QString(), nullptr, 3, Decimal(5), Decimal(1)));       // custom, 15: the smallest of seven
    lines.append(line(QStringLiteral(" "), nullptr, 1, Decimal(2), Decimal(9))); // a loss, under its own name
    // An order from 2024 still feeds these charts, so they are not limited to a period. Its total
    // of 240 plays no part either: the charts add up the lines, 227 in all.
    addOrder(newYork(2024, 6, 1), Decimal(240), Decimal(0), OrderStatus::completed, PaymentStatus::paid, lines);
    addOrder(now, Decimal(999), Decimal(0), OrderStatus::new_, PaymentStatus::refunded,
             {line(QStringLiteral("Refunded"), nullptr, 1, Decimal(999), Decimal(0))});

    const DashboardSummary s = summary();
    // Six entries by falling revenue. The two lines without a product join as Custom Products, 15
    // + 2 = 17, which beats Mugs at 10 and pushes it out.
    EXPECT_EQ(labels(s.revenueByCategory()),
              (std::vector<std::string>{"Home Decor", "Pantry Labels", "Wedding Signs", "Ornaments", "Tumblers",
                                        "Custom Products"}));
    EXPECT_EQ(amounts(s.revenueByCategory()).back(), Decimal(17));
    // Equal totals by name.
    EXPECT_EQ(labels(s.mostProfitableProducts()),
              (std::vector<std::string>{"Custom Product", "Home Decor item", "Mugs item", "Ornaments item",
                                        "Pantry Labels item"}));
    EXPECT_EQ(amounts(s.mostProfitableProducts()).front(), Decimal(12));
    EXPECT_EQ(labels(s.leastProfitableProducts()).front(), " ");
    EXPECT_EQ(amounts(s.leastProfitableProducts()).front(), Decimal(-7));
}

TEST_F(DashboardSummaryTest, HealthScoreBlendsProgressAndPenalties)
{
    EXPECT_EQ(summary().businessHealthScore(), 70);

    addOrder(now, Decimal(6000), Decimal(3000), OrderStatus::completed, PaymentStatus::paid);
    EXPECT_EQ(summary().businessHealthScore(), 100); // 70 + 17 + 15, lowered to 100

    // These orders are a year old with totals of zero, so they bring a penalty without touching
    // this month's progress or the balances. The order on hold below owes a single cent, which is
    // enough to count.
    for (int i = 0; i < 2; ++i)
        addOrder(now.addYears(-1), Decimal(0), Decimal(0), OrderStatus::awaitingCustomerApproval);
    for (int i = 0; i < 3; ++i)
        addMaterial(QStringLiteral("Low %1").arg(i), Decimal(0), Decimal(0), Decimal(1));
    addOrder(now.addYears(-1), dec("0.01"), Decimal(0), OrderStatus::onHold)->setDepositAmount(Decimal(0));
    // Penalties come off the uncapped 102, here 17 in all; the limit of 100 applies to the result.
    EXPECT_EQ(summary().businessHealthScore(), 85);

    for (int i = 0; i < 4; ++i) {
        addOrder(now.addYears(-1), Decimal(0), Decimal(0), OrderStatus::awaitingCustomerApproval);
        addMaterial(QStringLiteral("More %1").arg(i), Decimal(0), Decimal(0), Decimal(1));
    }
    EXPECT_EQ(summary().businessHealthScore(), 70 + 17 + 15 - 15 - 10 - 5);
}

TEST_F(DashboardSummaryTest, GoalPlanTakesTheMonthsMarginOrTheSettingsDefault)
{
    addSettings(Decimal(20000), Decimal(8000), Decimal(35));
    // Dated 18 January, so March has no margin of its own and the plan takes 35 from the settings,
    // while the average order value still comes from this order.
    addOrder(now.addMonths(-2), Decimal(50), Decimal(20));
    BusinessGrowthInput input = summary().growthInput();
    EXPECT_EQ(input.averageGrossMarginPercentage, Decimal(35));
    EXPECT_EQ(input.averageOrderValue, Decimal(50));
    EXPECT_EQ(input.monthlyRevenueGoal, Decimal(20000));

    // March now has a margin, 30 / 150 = 20 percent, which replaces the 35. The average covers
    // both orders: (50 + 150) / 2 = 100.
    addOrder(now, Decimal(150), Decimal(30));
    const DashboardSummary s = summary();
    input = s.growthInput();
    EXPECT_EQ(input.averageGrossMarginPercentage, Decimal(20));
    EXPECT_EQ(input.currentMonthlySales, Decimal(150));
    EXPECT_EQ(input.averageOrderValue, Decimal(100));
    // (20000 - 150) / 100 orders, spread over weeks and 22 working days.
    EXPECT_EQ(s.monthlyOrderTarget(), 199);
    EXPECT_EQ(s.requiredOrdersPerWeek(), dec("45.8"));
    EXPECT_EQ(s.requiredOrdersPerBusinessDay(), dec("9"));
    // 8000 / 199 = 40.201, so the profit goal is divided by the target after 198.5 has been
    // rounded up.
    EXPECT_EQ(s.requiredGrossProfitPerOrder(), dec("40.2"));
    EXPECT_EQ(s.goalActivitySummary().at(2), QStringLiteral("Business-day target: 9"));
    EXPECT_EQ(s.goalActivitySummary().at(4), QStringLiteral("Current average order value: $100.00"));
}
