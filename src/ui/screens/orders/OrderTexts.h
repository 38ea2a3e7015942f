#pragma once

// How the orders screen and its board show an order's customer, due date and
// statuses: the texts, and the badge colours of the workflow and payment statuses.

#include "core/CalendarDates.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "ui/StudioStyle.h"

#include <QApplication>
#include <QPalette>

namespace OrderTexts {

inline QString noCustomer()
{
    return QStringLiteral("No customer");
}

inline QString customerName(const CustomerOrder& order)
{
    return order.customer() ? order.customer()->name() : noCustomer();
}

// The due date without its time, in the owner's locale.
inline QString dueDate(const CustomerOrder& order)
{
    return CalendarDates::abbreviatedDate(order.dueDate());
}

// The badge colour of a workflow status: blue while the work waits on the studio,
// orange while it waits on the customer, indigo while it is made, green once it has
// left, secondary while it is on hold or cancelled.
inline QColor badgeColor(OrderStatus status, const QPalette& palette = QApplication::palette())
{
    switch (status) {
    case OrderStatus::awaitingCustomerApproval:
        return studioColor(StudioColor::orange, palette);
    case OrderStatus::readyToCut:
    case OrderStatus::inProduction:
    case OrderStatus::qualityCheck:
        return studioColor(StudioColor::indigo, palette);
    case OrderStatus::shipped:
    case OrderStatus::completed:
        return studioColor(StudioColor::green, palette);
    case OrderStatus::onHold:
    case OrderStatus::cancelled:
        return secondaryTextColor(palette);
    default:
        return studioColor(StudioColor::blue, palette);
    }
}

inline QColor badgeColor(PaymentStatus status, const QPalette& palette = QApplication::palette())
{
    switch (status) {
    case PaymentStatus::unpaid:
        return studioColor(StudioColor::red, palette);
    case PaymentStatus::depositPaid:
    case PaymentStatus::partiallyPaid:
        return studioColor(StudioColor::orange, palette);
    case PaymentStatus::paid:
        return studioColor(StudioColor::green, palette);
    case PaymentStatus::refunded:
        return secondaryTextColor(palette);
    }
    return secondaryTextColor(palette);
}

} // namespace OrderTexts
