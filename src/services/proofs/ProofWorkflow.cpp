/*
 * Runs the proof queue: it filters orders, finds the proofs of an order, applies the proof actions
 * and writes the export texts. The screen's path goes from a listed order to its latest proof,
 * which the three answers then change together with the order. Each action sets the records first
 * and saves last, through one helper that also ends the sentence. The unfinished orders by due
 * date are kept as a companion of the store, shared by listing and preparing.
 */
#include "services/proofs/ProofWorkflow.h"

#include "core/CalendarDates.h"
#include "models/Customer.h"
#include "services/orders/OrderListing.h"
#include "services/orders/OrdersByDate.h"
#include "services/proofs/ProofProductionService.h"
#include "services/shell/ExportFilenames.h"
#include "store/StoreContext.h"

#include <algorithm>

namespace {

// The actions save at once (a failed save keeps the changes in the context, which
// reports the failure itself) and say what they did in a sentence.
QString reported(StoreContext& store, const QString& message)
{
    // The caller has already built the message from the changed records by the time the save runs.
    store.save();
    return message + QStringLiteral(".");
}

} // namespace

namespace ProofListing {

// Only completed and cancelled orders drop out; an order on hold stays in the queue.
bool isListed(const CustomerOrder& order, bool showCompletedOrders)
{
    if (showCompletedOrders)
        return true;
    const OrderStatus status = order.status();
    return status != OrderStatus::completed && status != OrderStatus::cancelled;
}

bool matches(const CustomerOrder& order, const QString& searchText)
{
    // An empty search text is contained in every text, so it would match every order. A space
    // typed at the end counts as part of the search.
    const auto has = [&](const QString& text) { return text.contains(searchText, Qt::CaseInsensitive); };
    return has(order.orderNumber()) || (order.customer() && has(order.customer()->name()))
        || has(order.productSummary()) || has(rawValue(order.status())) || has(rawValue(order.proofApprovalStatus()));
}

namespace {

// Works on its own copy of the list, so the caller's list keeps its orders. Removing a pointer
// does not delete the order.
QList<CustomerOrder*> listedAmong(QList<CustomerOrder*> orders)
{
    orders.removeIf([](const CustomerOrder* order) { return !isListed(*order, false); });
    return orders;
}

// Group 0 is the queue's single group, and -1 leaves the order out of it. The rule is the one
// listedAmong applies, so both ways of listing agree.
int queueGroupOf(const CustomerOrder& order)
{
    return isListed(order, false) ? 0 : -1;
}

// The queue's orders by due date, a child of the store so it goes with it.
class KeptQueue : public OrdersByDate {
public:
    explicit KeptQueue(StoreContext& store)
        : OrdersByDate(store, &CustomerOrder::dueDate, &queueGroupOf, 1, &store)
    {
    }
};

// Listing and preparing both come through here, so the steps done ahead of time serve the very
// queue that is read later.
KeptQueue& keptQueueOf(StoreContext& store)
{
    return store.companion<KeptQueue>([&] { return new KeptQueue(store); });
}

} // namespace

// There are three routes: the list unchanged when completed orders are shown, the kept queue when
// the list is the store's own, and a filter otherwise. The test asks whether both lists share the
// same data, not whether they are equal. A copy that has been changed or built separately is
// therefore filtered order by order.
QList<CustomerOrder*> listedOrders(StoreContext& store, QList<CustomerOrder*> orders, bool showCompletedOrders)
{
    if (showCompletedOrders)
        return orders;
    // Both lists follow the store's orders alike: the queue kept by due date is the
    // store's list by due date without the finished orders.
    if (!orders.isSharedWith(OrderListing::ordersByDueDate(store)))
        return listedAmong(std::move(orders));
    return keptQueueOf(store).groups().front();
}

bool prepareListedOrders(StoreContext& store)
{
    return keptQueueOf(store).prepareStep();
}

QList<CustomerOrder*> visibleOrders(const QList<CustomerOrder*>& orders, const QString& searchText,
                                    bool showCompletedOrders)
{
    QList<CustomerOrder*> visible;
    for (CustomerOrder* order : orders) {
        // The status is tested first, so the search reads the customer and the summary of listed
        // orders only.
        if (isListed(*order, showCompletedOrders) && (searchText.isEmpty() || matches(*order, searchText)))
            visible.append(order);
    }
    return visible;
}

QList<ProofRecord*> proofsForOrder(const CustomerOrder& order, const QList<ProofRecord*>& proofs)
{
    QList<ProofRecord*> found;
    for (ProofRecord* proof : proofs) {
        // An id, when present, decides alone: a proof with another order's id is left out even if
        // the order numbers are equal.
        const bool belongs = proof->orderID() ? *proof->orderID() == order.id()
                                              : proof->orderNumber() == order.orderNumber();
        if (belongs)
            found.append(proof);
    }
    // Revisions 1, 3 and 2 come out as 3, 2, 1. Proofs equal in both revision and time keep the
    // order they were given in, which is why the input should come newest first.
    std::stable_sort(found.begin(), found.end(), [](const ProofRecord* a, const ProofRecord* b) {
        if (a->revisionNumber() != b->revisionNumber())
            return a->revisionNumber() > b->revisionNumber();
        return a->generatedAt() > b->generatedAt();
    });
    return found;
}

// Gives null for an order without proofs. The caller must test for that before using the answers
// below, which take the proof by reference.
ProofRecord* latestProof(const CustomerOrder& order, const QList<ProofRecord*>& proofs)
{
    const QList<ProofRecord*> found = proofsForOrder(order, proofs);
    return found.isEmpty() ? nullptr : found.front();
}

// Sorts a copy, so the caller's list keeps its order.
QList<ProofRecord*> newestFirst(QList<ProofRecord*> proofs)
{
    std::stable_sort(proofs.begin(), proofs.end(),
                     [](const ProofRecord* a, const ProofRecord* b) { return a->generatedAt() > b->generatedAt(); });
    return proofs;
}

} // namespace ProofListing

namespace ProofActions {

QString createProof(StoreContext& store, const ProofProductionService& service, CustomerOrder& order,
                    const QList<ProofRecord*>& proofs, ProofRecord** created)
{
    // The revision is counted from the given proofs before the insert, so the list must be
    // current: one that lacks the last proof would give its number out again. From here on the
    // store's pointer is used, since the unique pointer has been handed over.
    ProofRecord* proof = store.insert(service.makeProofRecord(order, proofs));
    order.setProofApprovalStatus(ProofApprovalStatus::proofReady);
    order.setStatus(OrderStatus::proofReady);
    if (created)
        *created = proof;
    return reported(store, QStringLiteral("Created ") + proof->displayRevision() + QStringLiteral(" for ")
                               + order.orderNumber());
}

namespace {

// What one of the customer's answers does to the latest proof and to the order.
struct Answer {
    ProofRecordStatus proofStatus;
    ProofApprovalStatus approval;
    OrderStatus orderStatus;
    // Points to the setter of the date that belongs to the answer; null means that the answer has
    // none.
    void (ProofRecord::*stamp)(const std::optional<QDateTime>&); // the answer's own date, if any
};

// Does not test whether the proof belongs to the order, so the caller must pass a matching pair.
// The clock is read here for the stamp, apart from the clock given to setStatus, so a running
// clock need not give both the same instant.
void apply(const Answer& answer, CustomerOrder& order, ProofRecord& latest, const StudioClock& now)
{
    latest.setStatus(answer.proofStatus, now);
    if (answer.stamp)
        (latest.*answer.stamp)(now());
    order.setProofApprovalStatus(answer.approval);
    order.setStatus(answer.orderStatus);
}

} // namespace

QString markSent(StoreContext& store, CustomerOrder& order, ProofRecord& latest, const StudioClock& now)
{
    apply({ProofRecordStatus::sent, ProofApprovalStatus::sentToCustomer, OrderStatus::awaitingCustomerApproval,
           &ProofRecord::setSentAt},
          order, latest, now);
    return reported(store, QStringLiteral("Marked ") + latest.displayRevision() + QStringLiteral(" sent to ")
                        + latest.customerName());
}

// Sets the order's status as well as its approval, so the next advance goes straight to ready to
// cut.
QString markApproved(StoreContext& store, CustomerOrder& order, ProofRecord& latest, const StudioClock& now)
{
    apply({ProofRecordStatus::approved, ProofApprovalStatus::approved, OrderStatus::approved,
           &ProofRecord::setApprovedAt},
          order, latest, now);
    return reported(store, QStringLiteral("Approved ") + latest.displayRevision() + QStringLiteral(" and moved ")
                        + order.orderNumber() + QStringLiteral(" to Approved"));
}

QString markChangesRequested(StoreContext& store, CustomerOrder& order, ProofRecord& latest, const StudioClock& now)
{
    // Without a stamp, the sent and approved dates are not touched here. The order returns to
    // design needed, from where it can be advanced to proof ready again.
    apply({ProofRecordStatus::changesRequested, ProofApprovalStatus::changesRequested, OrderStatus::designNeeded,
           nullptr},
          order, latest, now);
    return reported(store, QStringLiteral("Marked changes requested for ") + order.orderNumber());
}

// Only works out the next status and changes nothing; advance does the writing.
OrderStatus advancedStatus(const CustomerOrder& order)
{
    const OrderStatus status = order.status();
    switch (status) {
    case OrderStatus::new_:
        return OrderStatus::designNeeded;
    case OrderStatus::designNeeded:
        return OrderStatus::proofReady;
    case OrderStatus::proofReady:
        return OrderStatus::awaitingCustomerApproval;
    // The one step that waits on something else: the order stays here until its proof approval
    // status is approved.
    case OrderStatus::awaitingCustomerApproval:
        return order.proofApprovalStatus() == ProofApprovalStatus::approved ? OrderStatus::approved : status;
    case OrderStatus::approved:
        return OrderStatus::readyToCut;
    case OrderStatus::readyToCut:
        return OrderStatus::inProduction;
    case OrderStatus::inProduction:
        return OrderStatus::qualityCheck;
    // The path forks here: shipping leads to ready to ship, and any other fulfillment method to
    // ready for pickup.
    case OrderStatus::qualityCheck:
        return order.fulfillmentMethod() == FulfillmentMethod::shipping ? OrderStatus::readyToShip
                                                                         : OrderStatus::readyForPickup;
    // A ready-to-ship order goes straight to completed. Shipped is accepted as a starting point
    // but is never a result of this function.
    case OrderStatus::readyForPickup:
    case OrderStatus::readyToShip:
    case OrderStatus::shipped:
        return OrderStatus::completed;
    case OrderStatus::completed:
    case OrderStatus::onHold:
    case OrderStatus::cancelled:
        break;
    }
    return status;
}

QString advance(StoreContext& store, CustomerOrder& order)
{
    // Must be read before the status is set, because the payment rule below depends on the step
    // the order came from.
    const OrderStatus before = order.status();
    const OrderStatus after = advancedStatus(order);
    if (after != before)
        order.setStatus(after);
    // An order completed from shipped does not pass this test, so its payment status is left
    // alone.
    if (before == OrderStatus::readyForPickup || before == OrderStatus::readyToShip) {
        if (order.remainingBalance() == Decimal(0))
            order.setPaymentStatus(PaymentStatus::paid);
        else
            order.setPaymentStatus(order.paymentStatus());
    }
    return reported(store, order.orderNumber() + QStringLiteral(" is now ") + rawValue(order.status()));
}

} // namespace ProofActions

namespace ProofExports {

namespace {

// The kind ("Proof" or "Production"), "-" and the order number, as the base of a
// suggested file name. The kind's letters keep the base from ever being empty, so the
// fallback is only a formality.
QString orderFilenameBase(const QString& kind, const QString& orderNumber)
{
    // The kind is joined on before the name is fitted, so it counts toward the length. An order
    // number "A/1 2" gives "Proof-A-1-2".
    return fittedFilenameBase(hyphenatedFilename(kind + u'-' + orderNumber), kind);
}

} // namespace

// Reads the proof record alone and not its order, so the text shows the title, message and terms
// the proof itself carries.
QString proofText(const ProofRecord& proof)
{
    return proof.proofTitle() + QStringLiteral("\n") + proof.displayRevision() + QStringLiteral("\nOrder: ")
        + proof.orderNumber() + QStringLiteral("\nCustomer: ") + proof.customerName() + QStringLiteral("\nGenerated: ")
        + CalendarDates::abbreviatedDateAndShortTime(proof.generatedAt()) + QStringLiteral("\n\n")
        + proof.proofMessage() + QStringLiteral("\n\nApproval Terms\n") + proof.approvalTerms()
        + QStringLiteral("\n\nCustomer Response\n")
        + (proof.customerResponse().isEmpty() ? QStringLiteral("-") : proof.customerResponse());
}

QString proofFilename(const ProofRecord& proof)
{
    // The revision and extension are added after the base has been fitted, so cutting a long order
    // number cannot remove them.
    return orderFilenameBase(QStringLiteral("Proof"), proof.orderNumber())
        + hyphenatedFilename(u'-' + proof.displayRevision()) + QStringLiteral(".txt");
}

QString productionSheetFilename(const CustomerOrder& order)
{
    // No revision is part of the name, so each sheet of the same order suggests the same file.
    return orderFilenameBase(QStringLiteral("Production"), order.orderNumber()) + QStringLiteral(".txt");
}

} // namespace ProofExports
