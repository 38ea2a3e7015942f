#pragma once

// The dashboard's figures of the orders as running totals: the sales of today, this
// week and this month, the counts by status, the open balances, the six months of
// revenue and profit, and the line revenue per category and line profit per product.
//
// An order is counted by noting its share (what it adds to each total); when it keeps
// shares, an order that changes is taken out by its noted share and counted again, and
// one that is deleted is taken out, so the totals always equal one pass over the orders
// as they are now. New periods (the day moving on) are counted again from the shares,
// without reading an order.

#include "core/Decimal.h"
#include "core/StudioCalendar.h"
#include "services/orders/OrderListing.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CustomerOrder;
class OrderLineItem;
class Product;
struct DashboardChartValue;

// The periods the dated figures count in: today, this week, and the six months up to
// this one (oldest first), all around one moment.
struct DashboardPeriods {
    StudioCalendar::Interval today;
    StudioCalendar::Interval week;
    std::array<StudioCalendar::Interval, 6> months;

    static DashboardPeriods around(const QDateTime& moment, const StudioCalendar& calendar);
    const StudioCalendar::Interval& thisMonth() const { return months.back(); }
};

class DashboardOrderTotals {
public:
    enum class Shares { kept, notKept };

    DashboardOrderTotals(const DashboardPeriods& periods, Shares shares);

    const DashboardPeriods& periods() const { return m_periods; }

    // Counts the order as it is now, taking out what it added before; a deleted order
    // is taken out. Without kept shares an order must be counted once only.
    void count(const CustomerOrder& order);
    bool isCounted(const CustomerOrder& order) const { return m_shares.contains(&order); }
    qsizetype countedOrders() const { return m_shares.size(); }
    // Room for the shares of this many orders at once: growing the kept shares while
    // a large store is counted would copy them all over again, in one turn, at each
    // doubling.
    void reserve(qsizetype orders)
    {
        if (m_keepShares)
            m_shares.reserve(orders);
    }
    // The counted order that holds `line`, if any (a pass over the kept shares).
    const CustomerOrder* orderHolding(const OrderLineItem& line) const;
    // The product's category as counted may have changed: its lines move to the new one.
    void recountCategory(const Product& product);
    // The dated figures counted again for other periods.
    void setPeriods(const DashboardPeriods& periods);

    const Decimal& salesToday() const { return m_salesToday; }
    const Decimal& salesThisWeek() const { return m_salesThisWeek; }
    const Decimal& salesThisMonth() const { return m_salesThisMonth; }
    const Decimal& grossProfitThisMonth() const { return m_grossProfitThisMonth; }
    std::int64_t dueToday() const { return m_dueToday; }
    std::int64_t dueThisWeek() const { return m_dueThisWeek; }
    std::int64_t awaitingApproval() const { return m_awaitingApproval; }
    std::int64_t inProduction() const { return m_inProduction; }
    // Of the orders not refunded whose total is above zero.
    const Decimal& positiveSales() const { return m_positiveSales; }
    std::int64_t positiveCount() const { return m_positiveCount; }
    // What the active orders owe, each never below zero.
    const Decimal& owed() const { return m_owed; }
    std::int64_t statusCount(std::size_t boardColumn) const { return m_statusCounts[boardColumn]; }
    const Decimal& monthRevenue(std::size_t month) const { return m_monthRevenue[month]; }
    const Decimal& monthProfit(std::size_t month) const { return m_monthProfit[month]; }

    // The first `count` categories or products by total (largest first when
    // `descending`), equal totals by name; each to the cent.
    QList<DashboardChartValue> rankedCategories(bool descending, std::size_t count) const;
    QList<DashboardChartValue> rankedProducts(bool descending, std::size_t count) const;

private:
    struct LineShare {
        int category;
        int product;
        Decimal revenue;
        Decimal profit;
    };
    struct Share {
        qint64 placed = 0;
        qint64 due = 0;
        Decimal total;
        Decimal profit;
        Decimal owed;
        std::int8_t boardColumn = -1;
        bool active = false;
        bool refunded = false;
        std::vector<LineShare> lines;
    };
    // Totals per name, each with the number of lines in it: a name none counts is left out.
    struct Group {
        QString label;
        Decimal total;
        std::int64_t lines = 0;
    };
    class GroupedTotals {
    public:
        int keyOf(const QString& label);
        void add(int key, const Decimal& amount, int sign);
        QList<DashboardChartValue> ranked(bool descending, std::size_t count) const;
        void clear();

    private:
        QHash<QString, int> m_keys;
        std::vector<Group> m_groups;
    };

    Share shareOf(const CustomerOrder& order);
    int categoryKeyOf(const Product* product);
    void apply(const Share& share, int sign);
    void applyDated(const Share& share, int sign);

    DashboardPeriods m_periods;
    bool m_keepShares;
    QHash<const CustomerOrder*, Share> m_shares;
    QHash<const Product*, int> m_categoryOf; // a product's category as counted

    Decimal m_salesToday;
    Decimal m_salesThisWeek;
    Decimal m_salesThisMonth;
    Decimal m_grossProfitThisMonth;
    std::int64_t m_dueToday = 0;
    std::int64_t m_dueThisWeek = 0;
    std::int64_t m_awaitingApproval = 0;
    std::int64_t m_inProduction = 0;
    Decimal m_positiveSales;
    std::int64_t m_positiveCount = 0;
    Decimal m_owed;
    std::array<std::int64_t, OrderListing::boardColumnCount> m_statusCounts{};
    std::array<Decimal, 6> m_monthRevenue;
    std::array<Decimal, 6> m_monthProfit;
    GroupedTotals m_categories;
    GroupedTotals m_products;
};
