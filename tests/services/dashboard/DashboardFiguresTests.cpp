// The dashboard's figures kept up to date as records change: after every change they
// equal a pass over the store as it is then.

#include "services/dashboard/DashboardFigures.h"

#include "models/BusinessSettings.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"

#include "support/StoreFixture.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QTimeZone kNewYork(QByteArrayLiteral("America/New_York"));
// The zone and the first day of the week are fixed, so the day and week an order falls in do not
// depend on the machine. It is built from kNewYork and has to stay below it, since objects in one
// file are initialised from top to bottom.
const StudioCalendar kCalendar{kNewYork, Qt::Sunday};

// The default of noon keeps a date given without a time well away from midnight, where a day could
// tip over.
QDateTime newYork(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kNewYork);
}

// Every figure the page shows, as text, one line each.
QStringList everyFigure(const DashboardSummary& s)
{
    // Writes a chart as "name: label=amount, label=amount", so bars in the wrong order fail as
    // well as wrong amounts.
    const auto series = [](const QString& name, const QList<DashboardChartValue>& values) {
        QStringList parts;
        for (const DashboardChartValue& value : values)
            parts.append(value.label + QStringLiteral("=") + value.amount.svgNumber());
        return name + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    };
    QStringList lowStock;
    for (const InventoryMaterial* material : s.lowStockMaterials())
        lowStock.append(material->name());
    // As text, two summaries can be compared in one assertion, and a failure shows which figure
    // differs. A figure that has no entry here is not compared by these tests.
    QStringList figures{
        QStringLiteral("today ") + s.salesToday().svgNumber(),
        QStringLiteral("week ") + s.salesThisWeek().svgNumber(),
        QStringLiteral("month ") + s.salesThisMonth().svgNumber(),
        QStringLiteral("profit ") + s.grossProfitThisMonth().svgNumber(),
        QStringLiteral("margin ") + s.grossMarginThisMonth().svgNumber(),
        QStringLiteral("average ") + s.averageOrderValue().svgNumber(),
        QStringLiteral("owed ") + s.outstandingBalances().svgNumber(),
        QStringLiteral("health %1").arg(s.businessHealthScore()),
        QStringLiteral("due today %1, this week %2").arg(s.ordersDueToday()).arg(s.ordersDueThisWeek()),
        QStringLiteral("awaiting %1, in production %2").arg(s.ordersAwaitingApproval()).arg(s.ordersInProduction()),
        series(QStringLiteral("revenue by month"), s.revenueByMonth()),
        series(QStringLiteral("profit by month"), s.profitByMonth()),
        series(QStringLiteral("by status"), s.ordersByStatus()),
        series(QStringLiteral("by category"), s.revenueByCategory()),
        series(QStringLiteral("most profitable"), s.mostProfitableProducts()),
        series(QStringLiteral("least profitable"), s.leastProfitableProducts()),
        QStringLiteral("low stock: ") + lowStock.join(QStringLiteral(", ")),
        QStringLiteral("goals %1 %2").arg(s.revenueGoalProgress()).arg(s.profitGoalProgress()),
    };
    return figures + s.goalActivitySummary();
}

// Holds the one clock that both sides of each comparison use. figures() gives the kept figures a
// way to read now, and rescanned() copies its value into a new summary, so assigning now moves
// both.
class DashboardFiguresTest : public StoreFixture {
protected:
    QDateTime now = newYork(2026, 3, 18);

    DashboardFigures& figures()
    {
        DashboardFigures& kept = DashboardFigures::of(*store);
        // The clock reads the member at each call, so a test can change now without calling
        // figures() again. It captures this, so it may only be called while the fixture exists.
        kept.setClock([this] { return now; }, kCalendar);
        return kept;
    }

    // A pass over every record as it is now.
    DashboardSummary rescanned() const
    {
        // Filled afresh from the store on every call, so it shares nothing with the step by step
        // updating it is compared against.
        DashboardSummary result;
        result.orders = store->fetch<CustomerOrder>();
        result.inventory = store->fetch<InventoryMaterial>();
        result.settings = store->first<BusinessSettings>();
        result.calendar = kCalendar;
        // Takes a copy of now, so the summary stays at this moment even if the test moves the
        // clock afterwards.
        result.now = [moment = now] { return moment; };
        return result;
    }

    // The store announces what changed at the end of the turn.
    static void endTurn() { QCoreApplication::processEvents(); }

    // Everything else about the order follows from its date and total: one of 120 dated 18 March
    // is due on 20 March with an expected profit of 48 and a deposit of 10. It has no customer.
    CustomerOrder* addOrder(const QDateTime& date, const Decimal& total, OrderStatus status,
                            const QList<OrderLineItem*>& lines)
    {
        auto order = makeOrder(QStringLiteral("QDF-%1").arg(++m_numbers), nullptr, lines);
        order->setOrderDate(date);
        order->setDueDate(date.addDays(2));
        order->setTotalSale(total);
        order->setExpectedGrossProfit(total * Decimal(2) / Decimal(5));
        order->setDepositAmount(Decimal(10));
        order->setStatus(status);
        return store->insert(std::move(order));
    }

    static OrderLineItem* line(const QString& name, Product* product, std::int64_t quantity, int price, int cost)
    {
        // A bare pointer that no order holds yet, so the callers pass it straight on, through
        // addOrder() or setLineItems().
        return new OrderLineItem(QUuid::createUuid(), product, name, quantity, "", "", Decimal(price), Decimal(cost));
    }

private:
    int m_numbers = 0;
};

} // namespace

TEST_F(DashboardFiguresTest, KeptUpToDateTheyEqualAPassOverTheStoreAfterEveryChange)
{
    // Asked for before this test adds any order, so the first count is finished at once and the
    // orders below reach the figures as changes.
    DashboardFigures& kept = figures();
    ASSERT_TRUE(kept.isReady());
    Product* mug = addProduct(QStringLiteral("Mug"));
    Product* tumbler = addProduct(QStringLiteral("Tumbler"));
    tumbler->setCategory(ProductCategory::tumblers);
    CustomerOrder* first = addOrder(now, Decimal(120), OrderStatus::new_,
                                    {line("Mug", mug, 2, 30, 12), line("Tumbler", tumbler, 1, 60, 20)});
    // Forty days before 18 March is 6 February, so second starts in a different month from first.
    // A later step moves it to August 2025, before the earliest month of the revenue chart.
    CustomerOrder* second = addOrder(now.addDays(-40), Decimal(80), OrderStatus::awaitingCustomerApproval,
                                     {line("Tumbler", tumbler, 2, 40, 15)});
    // Set by the first step. The later steps capture it by reference and so see that order, not
    // this null.
    CustomerOrder* third = nullptr;
    // Lets the store announce the setup now, so the turn of the first step carries that step
    // alone.
    endTurn();

    struct Step {
        const char* change;
        std::function<void()> make;
    };
    // The steps run in sequence on the same records, so their order matters. Those using third
    // need the first step, and once a line, the tumbler or first is deleted no later step may
    // touch it.
    const Step steps[] = {
        {"an order inserted with its lines",
         [&] { third = addOrder(now.addDays(-1), Decimal(45), OrderStatus::inProduction, {line("", nullptr, 3, 15, 5)}); }},
        {"an order's status changed", [&] { first->setStatus(OrderStatus::shipped); }},
        {"an order's total and deposit changed",
         [&] {
             // Two changes to one order within a turn, for which a single announcement is
             // expected.
             second->setTotalSale(Decimal(95));
             second->setDepositAmount(Decimal(0));
         }},
        {"an order refunded", [&] { third->setPaymentStatus(PaymentStatus::refunded); }},
        {"a refund taken back", [&] { third->setPaymentStatus(PaymentStatus::paid); }},
        {"a line's quantity changed on its own", [&] { second->lineItems().front()->setQuantity(5); }},
        {"a line's name changed on its own", [&] { first->lineItems().front()->setProductNameSnapshot("Big Mug"); }},
        {"a line added to an order",
         [&] {
             // This is a copy of the order's list, so the append has no effect on the order until
             // setLineItems() passes the longer list back.
             QList<OrderLineItem*> lines = third->lineItems();
             // Priced at 25 with a cost of 30, so this line loses 5 and the product figures have
             // to handle a negative amount.
             lines.append(line("Mug", mug, 1, 25, 30));
             third->setLineItems(lines);
         }},
        {"a line deleted", [&] { store->remove(first->lineItems().back()); }},
        {"an order moved to another month", [&] { second->setOrderDate(now.addMonths(-7)); }},
        {"an order due today", [&] { third->setDueDate(now.addSecs(3600)); }},
        {"a product's category changed", [&] { mug->setCategory(ProductCategory::ornaments); }},
        {"a product renamed", [&] { tumbler->setName(QStringLiteral("Steel Tumbler")); }},
        {"a product deleted", [&] { store->remove(tumbler); }},
        {"a material running low",
         [&] {
             store->insert(std::make_unique<InventoryMaterial>(
                 QUuid::createUuid(), "Vinyl", InventoryCategory::other, "", "", "", "", UnitOfMeasure::each,
                 Decimal(1), Decimal(0), Decimal(1), Decimal(3), Decimal(10), "", std::nullopt, ""));
         }},
        {"settings with their goals",
         [&] {
             // The steps after this one are compared with goals in place.
             store->insert(std::make_unique<BusinessSettings>(
                 QUuid::createUuid(), "Studio", "", std::nullopt, "", "", "", "", Decimal(0), Decimal(25),
                 Decimal(10), Decimal(40), Decimal(50), Decimal(500), Decimal(200), "QDF", MeasurementUnit::inches,
                 std::nullopt, false, std::nullopt, now, now));
         }},
        {"an order deleted", [&] { store->remove(first); }},
        {"an order and its line changed in one turn",
         [&] {
             // The order and one of its lines change before the turn ends, so the order's old
             // share must be replaced once and not once for each change.
             third->setStatus(OrderStatus::cancelled);
             third->lineItems().front()->setUnitRetailPrice(Decimal(17));
         }},
    };
    int announced = 0;
    QObject::connect(&kept, &DashboardFigures::changed, [&] { ++announced; });
    for (const Step& step : steps) {
        const int before = announced;
        step.make();
        endTurn();
        // Exactly one more: none would leave a page showing old figures, and two would mean a step
        // was announced in pieces.
        EXPECT_EQ(announced, before + 1) << step.change;
        EXPECT_EQ(everyFigure(kept.summary()), everyFigure(rescanned())) << step.change;
    }
}

TEST_F(DashboardFiguresTest, TheDatedFiguresFollowTheClockIntoTheNextDayWeekAndMonth)
{
    now = newYork(2026, 3, 31, 23, 30); // a Tuesday
    DashboardFigures& kept = figures();
    addOrder(now, Decimal(50), OrderStatus::new_, {});
    addOrder(now.addDays(-3), Decimal(20), OrderStatus::new_, {}); // Saturday, the week before
    addOrder(now.addDays(2), Decimal(7), OrderStatus::new_, {});   // dated ahead
    endTurn();
    // Only the 50 is dated 31 March; the 20 belongs to 28 March and the 7 to 2 April.
    EXPECT_EQ(kept.summary().salesToday(), Decimal(50));

    // In turn: just past midnight into a new month, the day of the order dated ahead, the Sunday
    // that starts the next week, and four months later. No record changes in this loop, so the
    // figures have to notice the new date from the clock alone.
    for (const QDateTime& later : {newYork(2026, 4, 1, 0, 5), newYork(2026, 4, 2, 9), newYork(2026, 4, 5, 9),
                                   newYork(2026, 8, 1, 9)}) {
        now = later;
        EXPECT_EQ(everyFigure(kept.summary()), everyFigure(rescanned())) << later.toString().toStdString();
    }
    // In August the chart begins with March. Both March orders are in its first bar, while the 7
    // dated 2 April belongs to the next.
    EXPECT_EQ(kept.summary().revenueByMonth().front().amount, Decimal(50 + 20)); // March, five months back
}

TEST_F(DashboardFiguresTest, ALargeStoreIsCountedOverTurnsAndChangesMeanwhileAreKept)
{
    QList<CustomerOrder*> orders;
    // 500 more orders than one turn takes, so the first count cannot finish within a single turn.
    // Dates spread over 90 days and totals from 10 to 16 make a missed or doubled order likely to
    // show.
    for (int i = 0; i < DashboardFigures::ordersPerTurn + 500; ++i)
        orders.append(addOrder(now.addDays(-(i % 90)), Decimal(10 + i % 7), OrderStatus::new_, {}));
    // The inserts are announced before the figures are first asked for, so these orders are met by
    // the first count and not as changes.
    endTurn();

    DashboardFigures& kept = figures();
    EXPECT_FALSE(kept.isReady()); // one turn's orders counted so far
    bool announced = false;
    QObject::connect(&kept, &DashboardFigures::changed, [&] { announced = true; });
    // The three changes fall on both sides of the count. The share of an order already counted
    // must be taken out again, while those further on must be counted as they are when reached, or
    // not at all if deleted.
    store->remove(orders.front());                     // counted already
    orders.back()->setStatus(OrderStatus::inProduction); // not yet reached
    // The list belongs to the test, so the removal above has not shifted its positions.
    store->remove(orders[orders.size() - 2]);            // not yet reached
    // Limited to ten turns, so a count that never finishes fails at the assertion below instead of
    // looping forever.
    for (int turn = 0; turn < 10 && !kept.isReady(); ++turn)
        endTurn();
    ASSERT_TRUE(kept.isReady());
    EXPECT_TRUE(announced);
    EXPECT_EQ(everyFigure(kept.summary()), everyFigure(rescanned()));
}
