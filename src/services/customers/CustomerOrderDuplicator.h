#pragma once

// A new order made from a customer's past order: same customer, lines, stored totals
// (with the tax rate they were priced at) and notes; a fresh number, today's date, due
// in a week, and a fresh workflow state.

#include <QCalendar>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>

class CustomerOrder;

namespace CustomerOrderDuplicator {

// The copy, not yet inserted. `prefix` is the business settings' order-number
// prefix as stored (the generator cleans it); `existingNumbers` are the orders' numbers
// (those that begin with the day's number base are enough).
std::unique_ptr<CustomerOrder> duplicate(const CustomerOrder& source, const QString& prefix,
                                         const QStringList& existingNumbers, const QDateTime& now,
                                         const QCalendar& calendar = QCalendar(),
                                         const QTimeZone& timeZone = QTimeZone::systemTimeZone());

// The day seven calendar days after `moment` in `timeZone` (carrying into the next
// month and year), at its midday: a due date is a day, which stays the same day on a
// clock some hours away. `moment` itself when no such date exists.
QDateTime dueDateAfter(const QDateTime& moment, const QTimeZone& timeZone);

} // namespace CustomerOrderDuplicator
