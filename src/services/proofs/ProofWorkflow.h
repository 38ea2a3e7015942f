#pragma once

// What the proofs and production screen does with orders and their proofs: which
// orders its queue lists, which proofs belong to an order, the four proof actions, the
// one-step workflow advance, and the texts and file names of its two exports. Each
// action changes the records, saves the store (a failed save is left for the store to
// report) and returns the line the screen shows.

#include "core/EnumSupport.h"
#include "core/StudioClock.h"
#include "models/CompletionModels.h"
#include "models/Order.h"

#include <QList>
#include <QString>

class ProofProductionService;
class StoreContext;

// The queue's only order, by due date; a picker with one choice is not shown.
enum class ProofQueueOrder { dueDate };

template <>
struct EnumCases<ProofQueueOrder> {
    static constexpr std::array<std::pair<ProofQueueOrder, const char*>, 1> table{{
        {ProofQueueOrder::dueDate, "Due Date"},
    }};
};

namespace ProofListing {

// Whether the queue lists the order: always with completed orders shown, else unless
// its status reads as Completed or Cancelled.
bool isListed(const CustomerOrder& order, bool showCompletedOrders);

// The orders among `orders` that the queue lists, in their order. When `orders` is the
// store's own list by due date (OrderListing::ordersByDueDate, as the queue shows it
// without a search), the answer is kept with the store and follows each changed order:
// the screen is built afresh each time it is opened, and reading the status of every
// order each time would make opening it slower the longer the business runs.
QList<CustomerOrder*> listedOrders(StoreContext& store, QList<CustomerOrder*> orders, bool showCompletedOrders);
// Sorts the queue kept with the store a step at a time (OrdersByDate::prepareStep); true
// once it is current.
bool prepareListedOrders(StoreContext& store);

// Whether the search text (as typed, not trimmed) is inside the order's number, its
// customer's name, its product summary, or the title of its status or proof approval
// status, ignoring letter case.
bool matches(const CustomerOrder& order, const QString& searchText);

// The orders (by due date) that the queue lists for the filter and search, in that order.
QList<CustomerOrder*> visibleOrders(const QList<CustomerOrder*>& orders, const QString& searchText,
                                    bool showCompletedOrders);

// The order's proofs, highest revision first, the later generated first among equal
// revisions. A proof that names an order by id belongs to that order alone: order
// numbers can be issued again once the last order of a day is deleted, so a number
// may have belonged to another customer's order. Only proofs without an order id are
// matched by their order number. `proofs` come newest first.
QList<ProofRecord*> proofsForOrder(const CustomerOrder& order, const QList<ProofRecord*>& proofs);

// The first of proofsForOrder, or none.
ProofRecord* latestProof(const CustomerOrder& order, const QList<ProofRecord*>& proofs);

// Every proof of the store, newest generated first.
QList<ProofRecord*> newestFirst(QList<ProofRecord*> proofs);

} // namespace ProofListing

namespace ProofActions {

// Inserts the order's next revision (numbered among all `proofs` of the store), sets
// both of the order's statuses to Proof Ready and saves. `created` receives the new proof.
QString createProof(StoreContext& store, const ProofProductionService& service, CustomerOrder& order,
                    const QList<ProofRecord*>& proofs, ProofRecord** created = nullptr);

// The three answers, applied to the latest proof of the order and to the order, from
// whatever state either is in; each saves.
QString markSent(StoreContext& store, CustomerOrder& order, ProofRecord& latest, const StudioClock& now);
QString markApproved(StoreContext& store, CustomerOrder& order, ProofRecord& latest, const StudioClock& now);
QString markChangesRequested(StoreContext& store, CustomerOrder& order, ProofRecord& latest, const StudioClock& now);

// The status an order moves to on Advance Status; the same status where it stops.
OrderStatus advancedStatus(const CustomerOrder& order);

// Moves the order one workflow step; on completing from a ready step, marks it paid
// when nothing is owed (else writes its payment status back as read). Saves, and
// says where the order now stands, also when it did not move.
QString advance(StoreContext& store, CustomerOrder& order);

} // namespace ProofActions

namespace ProofExports {

// The proof as a text file: title, revision, order, customer, time made, message,
// approval terms and the customer's response ("-" when there is none).
QString proofText(const ProofRecord& proof);
// "Proof-" and the order number, fitted to the file system with every "/", ":" and
// space made "-" (fittedFilenameBase), then "-Rev-N.txt": a long order number is cut,
// the revision and the extension always stay.
QString proofFilename(const ProofRecord& proof);
// "Production-" and the order number fitted likewise, then ".txt".
QString productionSheetFilename(const CustomerOrder& order);

} // namespace ProofExports
