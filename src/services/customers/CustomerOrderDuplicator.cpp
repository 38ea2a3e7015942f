/*
 * Builds a new order out of a past one, giving the order and each line a fresh id while the
 * customer, products and stored amounts are carried over without being worked out again.
 */
#include "services/customers/CustomerOrderDuplicator.h"

#include "core/StudioCalendar.h"
#include "models/Order.h"
#include "services/orders/OrderNumberGenerator.h"

#include <QUuid>

namespace CustomerOrderDuplicator {

QDateTime dueDateAfter(const QDateTime& moment, const QTimeZone& timeZone)
{
    // The moment is moved into the zone before its date is taken, as the day can differ: 23:30 UTC
    // on 1 March is already 2 March at UTC+1, so the due day there is 9 March.
    const QDateTime due = StudioCalendar{timeZone}.middayOf(moment.toTimeZone(timeZone).date().addDays(7));
    return due.isValid() ? due : moment;
}

std::unique_ptr<CustomerOrder> duplicate(const CustomerOrder& source, const QString& prefix,
                                         const QStringList& existingNumbers, const QDateTime& now,
                                         const QCalendar& calendar, const QTimeZone& timeZone)
{
    const QString number = OrderNumberGenerator::nextOrderNumber(prefix, now, existingNumbers, calendar, timeZone);

    QList<OrderLineItem*> lines;
    lines.reserve(source.lineItems().size());
    for (const OrderLineItem* line : source.lineItems()) {
        // Name, price and cost come from the old line, not from the product as it is now, so the
        // lines still agree with the totals copied below.
        lines.append(new OrderLineItem(QUuid::createUuid(), line->product(), line->productNameSnapshot(),
                                       line->quantity(), line->personalization(), line->materialNotes(),
                                       line->unitRetailPrice(), line->unitCost()));
    }

    // Reservations are not carried over: the copy starts with an empty list whatever the source
    // held.
    return std::make_unique<CustomerOrder>(
        QUuid::createUuid(), number, source.customer(), now, dueDateAfter(now, timeZone), FulfillmentMethod::pickup,
        OrderStatus::new_, PaymentStatus::unpaid, Decimal(0), source.customerNotes(),
        source.internalProductionNotes(), ProofApprovalStatus::notStarted, QString(), source.discount(),
        source.salesTaxAmount(), source.totalSale(), source.totalCost(), source.expectedGrossProfit(),
        source.salesTaxRate(), lines, QList<InventoryReservation*>{});
}

} // namespace CustomerOrderDuplicator
