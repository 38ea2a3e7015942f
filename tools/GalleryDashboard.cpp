/*
 * Pictures the dashboard twice over, for the store as it stands and after half a year of made-up
 * orders, each time at the top and at the end of the page. Both entry points go through
 * showDashboard, which fixes the clock and finishes the counting, and then shootTopAndEnd, which
 * scrolls and saves. A dashboard that cannot be shown travels between them as null and comes out
 * as false.
 */
#include "GalleryDashboard.h"

#include "models/Customer.h"
#include "models/Order.h"
#include "models/Product.h"
#include "services/dashboard/DashboardFigures.h"
#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/screens/dashboard/DashboardView.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QUuid>

namespace GalleryDashboard {

namespace {

// The day the pictures are taken on: mid-December 2026, like the fixture's own orders.
QDateTime pictureDay() { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); }

DashboardView* showDashboard(MainWindow& window)
{
    window.rootView()->selectSection(AppSection::dashboard);
    auto* dashboard = qobject_cast<DashboardView*>(window.rootView()->currentScreen());
    if (dashboard) {
        // The clock is set before the counting and the refresh, so that the figures are worked out
        // for the picture day and not for today.
        dashboard->figures().setClock([] { return pictureDay(); }, StudioCalendar::current());
        dashboard->figures().finishCounting();
        dashboard->refresh();
        // An open page builds its panels one per turn of the event loop.
        for (int turn = 0; turn < 12; ++turn)
            QCoreApplication::processEvents();
    }
    return dashboard;
}

// A few orders in each of the six months before the picture day, of the fixture's
// products, with a refunded one and one sold at a loss.
void addMonthsOfOrders(StoreContext& store)
{
    const QList<Customer*> customers = store.fetch<Customer>();
    const QList<Product*> products = store.fetch<Product>();
    // Both lists are indexed with a remainder of their size below, which would divide by zero for
    // an empty list.
    if (customers.isEmpty() || products.isEmpty())
        return;
    const int perMonth[] = {4, 6, 5, 8, 7, 3};
    int number = 0;
    for (int monthsBack = 6; monthsBack >= 1; --monthsBack) {
        // Six months back is June and one month back is November. The index 6 - monthsBack
        // therefore gives June the first count, 4, and November the last, 3, for 33 orders in all.
        const QDate month = QDate(2026, 12, 1).addMonths(-monthsBack);
        for (int i = 0; i < perMonth[6 - monthsBack]; ++i) {
            ++number;
            // Products, quantities and customers are spread by arithmetic on the running number
            // and not by chance, so each run gives the same mix. Order 1, for example, has a
            // quantity of 1 + 7 % 6 = 2.
            Product* product = products.at((number * 3) % products.size());
            const int quantity = 1 + (number * 7) % 6;
            const bool loss = number == 9;
            // Order 9 sells for 2 less than its blank cost, which makes it the one sold at a loss.
            const Decimal price = loss ? product->blankProductCost() - Decimal(2)
                                       : product->suggestedRetailPrice();
            auto* line = new OrderLineItem(QUuid::createUuid(), product, product->name(), quantity, "", "", price,
                                           product->blankProductCost());
            // The order's total, cost and profit all come from its single line, so they agree with
            // it.
            const Decimal total = line->lineTotal();
            const Decimal cost = line->lineCost();
            // The remainder runs from 0 to the month's length less one, so the date stays within
            // the month. Order 9 is the fifth of July, with i = 4: 20 + 9 = 29 days after the 1st
            // is July 30.
            const QDateTime date(month.addDays((i * 5 + number) % month.daysInMonth()), QTime(11, 0));
            // The order number joins the date and the padded running number, so order 9 becomes
            // QDV-20260730-909. Order 14, in August, is the refunded one.
            store.insert(std::make_unique<CustomerOrder>(
                QUuid::createUuid(),
                QStringLiteral("QDV-%1-9%2").arg(date.toString(QStringLiteral("yyyyMMdd"))).arg(number, 2, 10, QChar(u'0')),
                customers.at(number % customers.size()), date, date.addDays(12), FulfillmentMethod::pickup,
                OrderStatus::completed, number == 14 ? PaymentStatus::refunded : PaymentStatus::paid, total, "", "",
                ProofApprovalStatus::approved, "", Decimal(0), Decimal(0), total, cost, total - cost, Decimal(0),
                QList<OrderLineItem*>{line}, QList<InventoryReservation*>{}));
        }
    }
}

bool shootTopAndEnd(DashboardView* dashboard, const QString& name,
                    const std::function<bool(const QString&)>& save)
{
    if (!dashboard || !save(name))
        return false;
    // Lets the layout settle before the bar's maximum is read.
    QCoreApplication::processEvents();
    QScrollBar* bar = dashboard->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    return save(name + QStringLiteral("-end"));
}

} // namespace

bool shootNewStore(MainWindow& window, const std::function<bool(const QString&)>& save)
{
    return shootTopAndEnd(showDashboard(window), QStringLiteral("00-business-dashboard-new-store"), save);
}

bool shootMonthsOfOrders(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save)
{
    // This changes the store for good, so new-store pictures of the same store have to be taken
    // first. A second call would add the orders again.
    addMonthsOfOrders(store);
    store.processPendingChanges();
    return shootTopAndEnd(showDashboard(window), QStringLiteral("01-business-dashboard-months"), save);
}

} // namespace GalleryDashboard
