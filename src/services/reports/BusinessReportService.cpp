/*
 * Turns orders or materials into the labelled text rows of one report, chosen by kind. `report` is
 * the entry: the two stock kinds go straight to the inventory helpers and return, while the others
 * first narrow the orders with `ordersInRange` and pass the result to a row builder. The grouping
 * builders add up Decimal amounts in a hash, put its keys in a fixed order with `sortedByLabel`
 * and only then format the sums, so rounding for display does not enter a total. Other builders
 * give one row per record they keep, or a single row for the whole range.
 */
#include "services/reports/BusinessReportService.h"

#include "core/CalendarDates.h"
#include "core/Decimal.h"
#include "core/LocalizedNumbers.h"
#include "core/TextComparison.h"
#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"

#include <QDate>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

// How `groupedRows` folds a calendar date before summing: day leaves it as it is, week and month
// move it to the first day of its period.
enum class DateGrouping { day, week, month };

// The texts of dates in one call: many orders share a day, and the locale's
// formatting is the costly part of a grouped report over thousands of orders.
class DateTexts {
public:
    using Format = QString (*)(QDate);

    // One object serves one format, which is why the date alone is enough as the key of the cache.
    explicit DateTexts(Format format)
        : m_format(format)
    {
    }

    // The reference points into the hash and a later call may insert and move the entries, so use
    // or copy the text before asking for another date.
    const QString& text(QDate date)
    {
        // A single lookup serves the hit; on a miss `insert` returns the new entry's iterator, so
        // both paths end at the same dereference.
        auto found = m_texts.constFind(date);
        if (found == m_texts.constEnd())
            found = m_texts.insert(date, m_format(date));
        return *found;
    }

private:
    Format m_format;
    QHash<QDate, QString> m_texts;
};

// The keys of the groupings beside the day's abbreviated date ("Mar 5, 2026"): the
// week's first day and the month keep their patterns in every locale, only the month's
// name is the locale's ("Week of Mar 1, 2026", "March 2026"); the profit rows' month
// is "2026-03".
QString weekKey(QDate date)
{
    // In Qt's date patterns quoted text is literal, so "Week of" is not read as pattern letters.
    // The caller passes a date already moved to the start of its week.
    return CalendarDates::dateText(date, QStringLiteral("'Week of' MMM d, yyyy"));
}

QString monthKey(QDate date)
{
    // The year is part of the key, so March 2025 and March 2026 stay two rows in a range longer
    // than a year.
    return CalendarDates::dateText(date, QStringLiteral("MMMM yyyy"));
}

QString profitMonthKey(QDate date)
{
    // Year first and a two-digit month make text order the same as date order: "2026-09" sorts
    // before "2026-10".
    return CalendarDates::dateText(date, QStringLiteral("yyyy-MM"));
}

// The first day of the calendar week that holds `date`, weeks starting on the
// locale's first weekday.
QDate weekStart(QDate date, Qt::DayOfWeek firstDay)
{
    // Qt numbers Monday 1 to Sunday 7, and adding 7 keeps the remainder from going negative.
    // Thursday Mar 5, 2026 with weeks from Sunday gives (4 - 7 + 7) % 7 = 4, so Mar 1; with weeks
    // from Monday it gives (4 - 1 + 7) % 7 = 3, so Mar 2.
    const int offset = (date.dayOfWeek() - int(firstDay) + 7) % 7;
    return date.addDays(-offset);
}

// Running total of one group: the amounts added so far and the number of orders they came from.
struct Group {
    Decimal sum;
    qint64 count = 0;
};

// Keys in plain text order: code points after canonical composition, so equivalent
// spellings sort together and the locale plays no part.
template <typename Value>
std::vector<std::pair<QString, Value>> sortedByLabel(const QHash<QString, Value>& groups)
{
    // Each key is composed once here instead of in every comparison of the sort. The spelling as
    // written is kept beside it because that is the hash's key and the row's label.
    std::vector<std::pair<QString, QString>> keys; // composed, as written
    keys.reserve(std::size_t(groups.size()));
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it)
        keys.emplace_back(it.key().normalized(QString::NormalizationForm_C), it.key());
    // The order must not depend on the hash, whose iteration order is arbitrary and can differ
    // between runs.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        const int composed = compareByCodePoints(a.first, b.first);
        // Two different keys can compose to the same text, such as "é" as one code point and as
        // "e" with a combining accent. They remain two rows, and comparing the written forms
        // settles which comes first.
        return composed != 0 ? composed < 0 : compareByCodePoints(a.second, b.second) < 0;
    });
    std::vector<std::pair<QString, Value>> sorted;
    sorted.reserve(keys.size());
    // Values are fetched by the written key; the composed form need not exist in the hash.
    for (const auto& key : keys)
        sorted.emplace_back(key.second, groups.value(key.second));
    return sorted;
}

QString ordersDetail(qint64 count)
{
    return QString::number(count) + QStringLiteral(" orders");
}

QString customerName(const CustomerOrder& order)
{
    // An order without a customer still needs a readable detail text, so it gets a general word
    // instead of a name.
    return order.customer() ? order.customer()->name() : QStringLiteral("Customer");
}

// Groups by calendar date first (cheap), then by the date's text, which is what the
// rows are keyed by.
QList<BusinessReportRow> groupedRows(const QList<CustomerOrder*>& orders, const LocalCalendar& calendar,
                                     DateGrouping grouping, DateTexts::Format key,
                                     const Decimal& (CustomerOrder::*amount)() const)
{
    // Read once before the loop; only the week grouping uses it, and all orders of one report
    // share the same week start.
    const Qt::DayOfWeek firstDay = CalendarDates::dateLocale().firstDayOfWeek();
    QHash<QDate, Group> byDate;
    for (const CustomerOrder* order : orders) {
        // The moment becomes a date in the calendar's time zone first. An order made late in the
        // evening can belong to another day, week or month in another zone, so the folding below
        // must work on this local date.
        QDate date = calendar.date(order->orderDate());
        if (grouping == DateGrouping::week)
            date = weekStart(date, firstDay);
        else if (grouping == DateGrouping::month)
            date = QDate(date.year(), date.month(), 1);
        // `byDate[date]` makes an empty group on first sight of a date. The reference is used up
        // before the next lookup, which could move the entries.
        Group& group = byDate[date];
        // The amount is read through the member pointer, which lets sales and profit reports share
        // this whole function.
        group.sum += (order->*amount)();
        ++group.count;
    }
    DateTexts texts(key);
    QHash<QString, Group> byText;
    for (auto it = byDate.constBegin(); it != byDate.constEnd(); ++it) {
        // Dates that format to the same text fall into one group here, so sums and counts are
        // added, not assigned. Were they assigned, the last such date would replace the others.
        Group& group = byText[texts.text(it.key())];
        group.sum += it->sum;
        group.count += it->count;
    }
    QList<BusinessReportRow> rows;
    rows.reserve(byText.size());
    // Rows follow the text of the label, not the date: with English month names "Apr 1, 2026"
    // comes before "Mar 5, 2026". Only the "2026-03" keys of the profit report make the two orders
    // agree.
    for (const auto& [label, group] : sortedByLabel(byText))
        rows.append({label, group.sum.currencyString(), ordersDetail(group.count)});
    return rows;
}

QList<BusinessReportRow> groupedOrderRows(const QList<CustomerOrder*>& orders, const LocalCalendar& calendar,
                                          DateGrouping grouping)
{
    // Picks the label format that fits the folding. The two must match: a day label on month
    // groups would show the first of the month as if all sales fell on it.
    switch (grouping) {
    case DateGrouping::day:
        return groupedRows(orders, calendar, grouping, CalendarDates::abbreviatedDate, &CustomerOrder::totalSale);
    case DateGrouping::week:
        return groupedRows(orders, calendar, grouping, weekKey, &CustomerOrder::totalSale);
    // Month leaves the switch and uses the return below, so the function has a return on every
    // path.
    case DateGrouping::month:
        break;
    }
    return groupedRows(orders, calendar, grouping, monthKey, &CustomerOrder::totalSale);
}

QList<BusinessReportRow> groupedProfitRows(const QList<CustomerOrder*>& orders, const LocalCalendar& calendar)
{
    // Same path as monthly sales, but summing expected gross profit and using the sortable month
    // key.
    return groupedRows(orders, calendar, DateGrouping::month, profitMonthKey, &CustomerOrder::expectedGrossProfit);
}

QList<BusinessReportRow> productRows(const QList<CustomerOrder*>& orders)
{
    // What was sold under one name: units for the detail text and money for the value.
    struct Sold {
        qint64 quantity = 0;
        Decimal revenue;
    };
    // Lines with an empty name are pooled under this label, together with lines whose snapshot has
    // exactly the same text.
    const QString unnamed = QStringLiteral("Custom Product");
    QHash<QString, Sold> byName;
    // Grouping goes by the name stored on the line, not by the product it points to. A product
    // renamed between two orders therefore gives two rows, and two products with the same stored
    // name give one.
    for (const CustomerOrder* order : orders) {
        for (const OrderLineItem* line : order->lineItems()) {
            // Not trimmed: a name of spaces is a name of its own.
            Sold& sold = byName[line->productNameSnapshot().isEmpty() ? unnamed : line->productNameSnapshot()];
            sold.quantity += line->quantity();
            sold.revenue += line->lineTotal();
        }
    }
    QList<BusinessReportRow> rows;
    rows.reserve(byName.size());
    for (const auto& [name, sold] : sortedByLabel(byName))
        rows.append({name, sold.revenue.currencyString(), QString::number(sold.quantity) + QStringLiteral(" units")});
    return rows;
}

QList<BusinessReportRow> categoryRows(const QList<CustomerOrder*>& orders)
{
    // A line whose product is gone is "Custom"; a product of the custom category is
    // "Custom Products": two rows.
    const QString noProduct = QStringLiteral("Custom");
    // Keyed by address, which is enough because the map lives only for this call. It saves turning
    // the same product's category into text for every line.
    QHash<const Product*, QString> categoryOf; // many lines share a product
    QHash<QString, Decimal> byCategory;
    for (const CustomerOrder* order : orders) {
        for (const OrderLineItem* line : order->lineItems()) {
            const Product* product = line->product();
            // Tested before the map is consulted, since a line without a product has no category
            // to look up; its revenue still counts, so the rows add up to the total of the lines.
            if (!product) {
                byCategory[noProduct] += line->lineTotal();
                continue;
            }
            // On a miss the category text is worked out once and stored; later lines of the same
            // product take it from the map.
            auto known = categoryOf.constFind(product);
            if (known == categoryOf.constEnd())
                known = categoryOf.insert(product, rawValue(product->category()));
            byCategory[*known] += line->lineTotal();
        }
    }
    QList<BusinessReportRow> rows;
    rows.reserve(byCategory.size());
    for (const auto& [category, sum] : sortedByLabel(byCategory))
        rows.append({category, sum.currencyString(), QStringLiteral("Product category revenue")});
    return rows;
}

QList<BusinessReportRow> customerTypeRows(const QList<CustomerOrder*>& orders)
{
    const QString noCustomer = QStringLiteral("Unknown");
    QHash<QString, Group> byType;
    for (const CustomerOrder* order : orders) {
        // Orders without a customer are counted under "Unknown" instead of being dropped, so the
        // rows together cover each order in the range.
        Group& group = byType[order->customer() ? rawValue(order->customer()->customerType()) : noCustomer];
        group.sum += order->totalSale();
        ++group.count;
    }
    QList<BusinessReportRow> rows;
    rows.reserve(byType.size());
    for (const auto& [type, group] : sortedByLabel(byType))
        rows.append({type, group.sum.currencyString(), ordersDetail(group.count)});
    return rows;
}

QList<BusinessReportRow> balanceRows(const QList<CustomerOrder*>& orders, const LocalCalendar& calendar)
{
    // Filtered into its own list first, so that only the orders that will be shown are sorted.
    QList<const CustomerOrder*> owing;
    for (const CustomerOrder* order : orders) {
        // Cancelled orders still owe; refunded ones do not.
        if ((order->totalSale() - order->depositAmount()) > Decimal(0)
            && order->paymentStatus() != PaymentStatus::refunded)
            owing.append(order);
    }
    // Earliest due date first, compared as instants in milliseconds. The sort is stable, so orders
    // due at the same moment keep the order they were given in.
    stableSortByKey(
        owing, [](const CustomerOrder* order) { return order->dueDate().toMSecsSinceEpoch(); },
        [](qint64 a, qint64 b) { return a < b; });
    // Orders often share a due day, so the date texts are cached for the length of this loop.
    DateTexts dates(CalendarDates::abbreviatedDate);
    QList<BusinessReportRow> rows;
    rows.reserve(owing.size());
    for (const CustomerOrder* order : owing) {
        rows.append({order->orderNumber(), order->remainingBalance().currencyString(),
                     customerName(*order) + QStringLiteral(" due ") + dates.text(calendar.date(order->dueDate()))});
    }
    return rows;
}

QList<BusinessReportRow> inventoryValueRows(const QList<InventoryMaterial*>& inventory)
{
    QList<BusinessReportRow> rows;
    rows.reserve(inventory.size());
    // One row per material in the order given; materials with the same name are not merged, unlike
    // the reports that group by name.
    for (const InventoryMaterial* material : inventory) {
        rows.append({material->name(), material->inventoryValue().currencyString(),
                     material->quantityOnHand().svgNumber() + u' ' + rawValue(material->unitOfMeasure())
                         + QStringLiteral(" at ") + material->averageUnitCost().currencyString()});
    }
    return rows;
}

QList<BusinessReportRow> lowStockRows(const QList<InventoryMaterial*>& inventory)
{
    QList<BusinessReportRow> rows;
    // `isLowStock` alone decides which materials appear; the numbers in the row only explain the
    // result. Rows keep the given order.
    for (const InventoryMaterial* material : inventory) {
        if (!material->isLowStock())
            continue;
        rows.append({material->name(), material->quantityAvailable().svgNumber(),
                     QStringLiteral("Reorder point ") + material->reorderPoint().svgNumber()
                         + QStringLiteral(", reorder quantity ") + material->reorderQuantity().svgNumber()});
    }
    return rows;
}

QList<BusinessReportRow> materialRows(const QList<CustomerOrder*>& orders)
{
    // Summed by the name stored on the reservation, so a later change of the material's own name
    // does not move earlier usage to another row. No state of the reservation is looked at: each
    // one counts with its full quantity.
    QHash<QString, Decimal> byMaterial;
    for (const CustomerOrder* order : orders) {
        for (const InventoryReservation* reservation : order->materialReservations())
            byMaterial[reservation->materialNameSnapshot()] += reservation->quantity();
    }
    QList<BusinessReportRow> rows;
    rows.reserve(byMaterial.size());
    for (const auto& [name, quantity] : sortedByLabel(byMaterial))
        rows.append({name, quantity.svgNumber(), QStringLiteral("Reserved or used quantity")});
    return rows;
}

// Days from the order's day to the due day on the calendar: a due date is a day the
// owner sets (kept at its midday), so a week after the order's day is 7 days whatever
// the hour the order was made.
QList<BusinessReportRow> turnaroundRows(const QList<CustomerOrder*>& orders, const LocalCalendar& calendar)
{
    QList<BusinessReportRow> rows;
    rows.reserve(orders.size());
    // One row per order in the order given, with no sorting by length.
    for (const CustomerOrder* order : orders) {
        const qint64 days = calendar.daysBetween(order->orderDate(), order->dueDate());
        rows.append({order->orderNumber(), QString::number(days) + QStringLiteral(" days"),
                     customerName(*order) + QStringLiteral(" \u2014 ") + rawValue(order->status())});
    }
    return rows;
}

// Adds one amount over the orders, chosen by member pointer as in `groupedRows`. The sum stays
// exact Decimal until the caller formats it.
Decimal sumOf(const QList<CustomerOrder*>& orders, const Decimal& (CustomerOrder::*amount)() const)
{
    Decimal sum;
    for (const CustomerOrder* order : orders)
        sum += (order->*amount)();
    return sum;
}

BusinessReportRow cancellationRow(const QList<CustomerOrder*>& orders)
{
    // Counted over the same list that gives the total, so the rate cannot exceed 100 percent.
    const qint64 cancelled = std::count_if(orders.begin(), orders.end(), [](const CustomerOrder* order) {
        return order->status() == OrderStatus::cancelled;
    });
    const qint64 total = orders.size();
    // The divisor is at least 1, so an empty range gives 0 / 1 * 100 = 0 instead of a division by
    // zero. With 3 of 40 orders cancelled it is 3 / 40 * 100 = 7.5. The text below still shows the
    // real total, 0 for an empty range.
    const Decimal rate = Decimal(cancelled) / Decimal(std::max<qint64>(total, 1)) * Decimal(100);
    return {QStringLiteral("Cancellation Rate"), BusinessReportService::percentageText(rate),
            QString::number(cancelled) + QStringLiteral(" of ") + QString::number(total)
                + QStringLiteral(" orders cancelled.")};
}

BusinessReportRow averageOrderValueRow(const QList<CustomerOrder*>& orders)
{
    const Decimal revenue = sumOf(orders, &CustomerOrder::totalSale);
    // An empty range has no average and shows zero; the test keeps the division from meeting a
    // zero count. Revenue of 300 over 4 orders gives 75.
    const Decimal average = orders.isEmpty() ? Decimal(0) : revenue / Decimal(qint64(orders.size()));
    return {QStringLiteral("Average Order Value"), average.currencyString(),
            QString::number(orders.size()) + QStringLiteral(" orders in range.")};
}

BusinessReportRow grossMarginRow(const QList<CustomerOrder*>& orders)
{
    const Decimal revenue = sumOf(orders, &CustomerOrder::totalSale);
    const Decimal profit = sumOf(orders, &CustomerOrder::expectedGrossProfit);
    // With no revenue a share of it is undefined, so the margin is shown as zero. Otherwise profit
    // 50 on revenue 200 gives 50 / 200 * 100 = 25. A negative profit gives a negative margin.
    const Decimal margin = revenue.isZero() ? Decimal(0) : profit / revenue * Decimal(100);
    return {QStringLiteral("Gross Margin"), BusinessReportService::percentageText(margin),
            QStringLiteral("Revenue ") + revenue.currencyString() + QStringLiteral(", profit ")
                + profit.currencyString() + u'.'};
}

BusinessReportRow revenueGoalRow(const QList<CustomerOrder*>& orders, const BusinessSettings* settings)
{
    // A monthly goal set against whatever range was chosen; no built-in goal applies.
    const Decimal revenue = sumOf(orders, &CustomerOrder::totalSale);
    // Missing settings and a goal of zero end the same way: the goal is shown as zero and the
    // progress as zero percent.
    const Decimal goal = settings ? settings->monthlyRevenueGoal() : Decimal(0);
    // Not capped at 100: revenue 2500 against a goal of 2000 gives 125.
    const Decimal progress = goal.isZero() ? Decimal(0) : revenue / goal * Decimal(100);
    return {QStringLiteral("Revenue Goal"), BusinessReportService::percentageText(progress),
            revenue.currencyString() + QStringLiteral(" of ") + goal.currencyString() + u'.'};
}

} // namespace

// The entry point. Title and summary are set for each kind before any rows are built, so a report
// without matching records still has both. The pointers in the lists must not be null, as the
// builders dereference them unchecked; only `settings` may be.
BusinessReport BusinessReportService::report(ReportKind kind, const QDateTime& startDate, const QDateTime& endDate,
                                             const QList<CustomerOrder*>& orders,
                                             const QList<InventoryMaterial*>& inventory,
                                             const BusinessSettings* settings) const
{
    BusinessReport result;
    result.title = title(kind, startDate, endDate);
    result.summary = summary(kind);
    // The stock kinds return before the range is applied, because materials have no order date to
    // filter by.
    if (kind == ReportKind::inventoryValue) {
        result.rows = inventoryValueRows(inventory);
        return result;
    }
    if (kind == ReportKind::lowStockInventory) {
        result.rows = lowStockRows(inventory);
        return result;
    }
    // Filtered once here, so the builders can take each order they receive as belonging to the
    // report.
    const QList<CustomerOrder*> inRange = ordersInRange(orders, startDate, endDate);
    // The one place where the service's time zone enters the rows; builders that need days get
    // this calendar passed in.
    const LocalCalendar calendar(m_timeZone);
    switch (kind) {
    case ReportKind::dailySales:
        result.rows = groupedOrderRows(inRange, calendar, DateGrouping::day);
        break;
    case ReportKind::weeklySales:
        result.rows = groupedOrderRows(inRange, calendar, DateGrouping::week);
        break;
    case ReportKind::monthlySales:
        result.rows = groupedOrderRows(inRange, calendar, DateGrouping::month);
        break;
    case ReportKind::monthlyProfit:
        result.rows = groupedProfitRows(inRange, calendar);
        break;
    case ReportKind::salesByProduct:
        result.rows = productRows(inRange);
        break;
    case ReportKind::salesByCategory:
        result.rows = categoryRows(inRange);
        break;
    case ReportKind::salesByCustomerType:
        result.rows = customerTypeRows(inRange);
        break;
    case ReportKind::outstandingBalances:
        result.rows = balanceRows(inRange, calendar);
        break;
    case ReportKind::materialUsage:
        result.rows = materialRows(inRange);
        break;
    case ReportKind::turnaroundTime:
        result.rows = turnaroundRows(inRange, calendar);
        break;
    case ReportKind::cancellationRate:
        result.rows = {cancellationRow(inRange)};
        break;
    case ReportKind::averageOrderValue:
        result.rows = {averageOrderValueRow(inRange)};
        break;
    case ReportKind::grossMargin:
        result.rows = {grossMarginRow(inRange)};
        break;
    case ReportKind::revenueGoalProgress:
        result.rows = {revenueGoalRow(inRange, settings)};
        break;
    // Both kinds have returned above. They are listed, without a default case, so that a compiler
    // that checks enum switches can point out a newly added kind.
    case ReportKind::inventoryValue:
    case ReportKind::lowStockInventory:
        break;
    }
    return result;
}

// A single pass that keeps the given order and needs no sorted input. The returned list holds the
// same pointers, so the orders stay owned by whoever owned them before.
QList<CustomerOrder*> BusinessReportService::ordersInRange(const QList<CustomerOrder*>& orders,
                                                           const QDateTime& startDate, const QDateTime& endDate)
{
    QList<CustomerOrder*> inRange;
    if (startDate > endDate)
        return inRange;
    // Compared as instants: the same moment written in another time zone is the same moment.
    const qint64 first = startDate.toMSecsSinceEpoch();
    // Both ends count, to the millisecond: an order dated exactly at the end is in, one dated a
    // millisecond later is out. To cover a whole last day the end must be that day's last moment.
    const qint64 last = endDate.toMSecsSinceEpoch();
    for (CustomerOrder* order : orders) {
        const qint64 moment = order->orderDate().toMSecsSinceEpoch();
        if (moment >= first && moment <= last)
            inRange.append(order);
    }
    return inRange;
}

QString BusinessReportService::title(ReportKind kind, const QDateTime& startDate, const QDateTime& endDate)
{
    return rawValue(kind) + u' ' + CalendarDates::abbreviatedDate(startDate) + QStringLiteral(" - ")
        + CalendarDates::abbreviatedDate(endDate);
}

QString BusinessReportService::summary(ReportKind kind)
{
    // One return per kind; the last kind breaks out to the return after the switch, so each path
    // yields a text.
    switch (kind) {
    case ReportKind::dailySales:
        return QStringLiteral("Sales totals by order date.");
    case ReportKind::weeklySales:
        return QStringLiteral("Sales totals by week.");
    case ReportKind::monthlySales:
        return QStringLiteral("Sales totals by month.");
    case ReportKind::monthlyProfit:
        return QStringLiteral("Expected gross profit by month.");
    case ReportKind::salesByProduct:
        return QStringLiteral("Quantity and revenue by product snapshot.");
    case ReportKind::salesByCategory:
        return QStringLiteral("Revenue grouped by product category.");
    case ReportKind::salesByCustomerType:
        return QStringLiteral("Revenue grouped by customer type.");
    case ReportKind::outstandingBalances:
        return QStringLiteral("Orders with remaining balances.");
    case ReportKind::inventoryValue:
        return QStringLiteral("Current inventory value by material.");
    case ReportKind::lowStockInventory:
        return QStringLiteral("Materials at or below reorder point.");
    case ReportKind::materialUsage:
        return QStringLiteral("Reserved and deducted material usage snapshots.");
    case ReportKind::turnaroundTime:
        return QStringLiteral("Days from order date to due date.");
    case ReportKind::cancellationRate:
        return QStringLiteral("Cancellation percentage for the selected range.");
    case ReportKind::averageOrderValue:
        return QStringLiteral("Average order value for selected range.");
    case ReportKind::grossMargin:
        return QStringLiteral("Estimated gross margin for selected range.");
    case ReportKind::revenueGoalProgress:
        break;
    }
    return QStringLiteral("Revenue goal progress for selected range.");
}

QString BusinessReportService::percentageText(const Decimal& value)
{
    // Rounding to one place happens here, before formatting, so the tie rule is this one and not
    // the formatter's: 12.35 becomes 12.4 and 12.45 also becomes 12.4.
    return localizedPercentText(value.rounded(1, Decimal::RoundingMode::bankers));
}
