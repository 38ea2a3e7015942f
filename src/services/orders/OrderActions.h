#pragma once

// What the orders screen and its production board do to the store: copy an order,
// delete one, and move dropped orders to a board column's status.

#include "models/Order.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class StoreContext;

namespace OrderActions {

// The business settings' order-number prefix as stored, or "QDV" while there are no settings.
QString orderNumberPrefix(const StoreContext& store);

// The numbers in the store that a new number for `prefix` at `now` must follow: those
// that begin with that prefix's and day's base (the others never count), found through
// the store's index rather than by reading every order.
QStringList numbersOfTheDay(const StoreContext& store, const QString& prefix, const QDateTime& now);

// Inserts a copy of the order: same customer, lines (new records for the same
// products), stored totals and the tax rate they were priced at; numbered for `now`,
// ordered now, due in a week; a fresh workflow (New, Unpaid, proof Not Started,
// Pickup), no deposit, no notes, no tracking number, no reservations. Returns the
// copy; the autosave writes it.
CustomerOrder* duplicate(StoreContext& store, const CustomerOrder& order, const QDateTime& now);

// Deletes the order with its lines and reservation rows; customers, products and
// materials stay as they are, and no reserved quantity is given back. The autosave
// writes the deletion.
void deleteOrder(StoreContext& store, CustomerOrder& order);

// The order ids among dropped texts: each text that is a whole UUID in its standard
// form (either letter case), in the order dropped; other texts are left out.
QList<QUuid> droppedOrderIDs(const QStringList& texts);

// A drop on a board column: every dropped id that names one of `orders` takes the
// column's status (nothing else changes); then the store is saved once, whether or not
// anything matched. Returns whether the save succeeded; a failure leaves the changes
// pending in the store.
bool move(StoreContext& store, const QList<CustomerOrder*>& orders, const QStringList& droppedTexts,
          OrderStatus status);

} // namespace OrderActions
