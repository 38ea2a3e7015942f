// The proofs screen's rules: which orders the queue lists, which proofs belong to an
// order, each proof action's effect on the proof and both order statuses, the whole
// advance table with its payment rule, and the export texts and file names.

#include "services/proofs/ProofWorkflow.h"

#include "services/orders/OrderListing.h"
#include "services/proofs/ProofProductionService.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the listing, action and export functions on orders and proofs held in the fixture's store.
// Each test builds its records through the helpers, passes the store's own pointers to the
// functions under test and reads the outcome back from the same objects, so an action's effect
// shows without a reload. Many checks compare raw status texts, because a text that matches no
// case still reads as a valid status and would hide a difference. Time for the proof actions comes
// from a clock handed in, which lets dates be compared exactly.
class ProofWorkflowTest : public StoreFixture {
protected:
    // The returned pointer refers to the record inside the store, so tests change the order
    // through it and must not delete it. Without a customer argument the order has none, and it
    // carries a single line for the given product.
    CustomerOrder* addOrder(const QString& number, Customer* customer = nullptr, const QString& product = "Mug")
    {
        return store->insert(makeOrder(number, customer, {makeLine(product)}));
    }

    // Passing no order id makes a proof that can be matched to an order by its number alone. The
    // customer text is "Ada" whatever customer the order has, and the response is empty. One
    // moment fills all the dates that are set, so a test controls a proof's age with a single
    // argument.
    ProofRecord* addProof(const std::optional<QUuid>& orderID, const QString& number, std::int64_t revision,
                          const QDateTime& generatedAt)
    {
        return store->insert(std::make_unique<ProofRecord>(
            QUuid::createUuid(), orderID, number, "Ada", "Proof " + number, revision, ProofRecordStatus::ready, "Hi",
            "Terms", "", generatedAt, std::nullopt, std::nullopt, generatedAt, generatedAt));
    }

    // Fetches afresh on each call, so a proof created by an earlier action is in the next list.
    // The second createProof call in the action test depends on this to arrive at Rev 2.
    QList<ProofRecord*> proofs() const { return ProofListing::newestFirst(store->fetch<ProofRecord>()); }

    const QDateTime now = at("2025-02-01T12:00:00Z");
    // Reads the member through the captured fixture, so the clock must not be called after the
    // test object is gone.
    StudioClock clock = [this] { return now; };
};

} // namespace

TEST_F(ProofWorkflowTest, QueueHidesFinishedOrdersUntilAskedAndSearchesFiveTexts)
{
    Customer* ada = addCustomer("Ada Lovelace");
    CustomerOrder* open = addOrder("QDV-20250131-001", ada, "Name Sign");
    CustomerOrder* done = addOrder("QDV-20250131-002", ada);
    done->setStatus(OrderStatus::completed);
    CustomerOrder* cancelled = addOrder("QDV-20250131-003", nullptr);
    cancelled->setStatus(OrderStatus::cancelled);
    CustomerOrder* unknown = addOrder("QDV-20250131-004", nullptr, "Tote");
    unknown->setStatusRawValue("Paused"); // reads as New
    // Gives this order a text that only the proof status can supply, so "sent to" finds it and not
    // the order awaiting approval.
    unknown->setProofApprovalStatus(ProofApprovalStatus::sentToCustomer);
    open->setStatus(OrderStatus::awaitingCustomerApproval);
    const QList<CustomerOrder*> all{open, done, cancelled, unknown};

    // Completed and cancelled orders drop out, while the order with the unknown text stays because
    // it reads as New.
    EXPECT_EQ(numbers(ProofListing::visibleOrders(all, "", false)),
              QStringList({"QDV-20250131-001", "QDV-20250131-004"}));
    EXPECT_EQ(numbers(ProofListing::visibleOrders(all, "", true)).size(), 4);

    // Each search is picked to hit one text: number, order status, proof status, customer name or
    // product. Lower case "qdv" finds "QDV", so case is ignored. "new" finds only the fourth
    // order, through the status its unknown text reads as. The blank finds the first order in "Ada
    // Lovelace" and the fourth in "Sent to Customer"; trimming it would give the same two orders
    // here, as an empty search lists both.
    const std::vector<std::pair<const char*, QStringList>> searches{
        {"qdv", {"QDV-20250131-001", "QDV-20250131-004"}},
        {"awaiting", {"QDV-20250131-001"}},
        {"sent to", {"QDV-20250131-004"}},
        {"lovelace", {"QDV-20250131-001"}},
        {"name sign", {"QDV-20250131-001"}},
        {"new", {"QDV-20250131-004"}},
        {" ", {"QDV-20250131-001", "QDV-20250131-004"}}, // a blank is searched like any text
        {"No customer", {}},          // shown, never searched
        {"Unpaid", {}},               // payment status is not searched here
    };
    for (const auto& [search, expected] : searches)
        EXPECT_EQ(numbers(ProofListing::visibleOrders(all, QString::fromUtf8(search), false)), expected) << search;
}

TEST_F(ProofWorkflowTest, TheKeptQueueFollowsInsertsStatusChangesAndDeletes)
{
    CustomerOrder* first = addOrder("Q-1");
    CustomerOrder* second = addOrder("Q-2");
    addOrder("Q-3")->setStatus(OrderStatus::completed);
    const auto asKept = [&] {
        return numbers(ProofListing::listedOrders(*store, OrderListing::ordersByDueDate(*store), false));
    };
    // The reference result: it filters the full list from scratch with an empty search, so a kept
    // queue that missed a change differs from it at once.
    const auto fresh = [&] {
        return numbers(ProofListing::visibleOrders(OrderListing::ordersByDueDate(*store), "", false));
    };
    EXPECT_EQ(asKept(), QStringList({"Q-1", "Q-2"}));

    // Asked again within the same turn as each change, before the store's signals.
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"insert", [&] { addOrder("Q-4"); }},
        {"completed", [&] { second->setStatus(OrderStatus::completed); }},
        {"cancelled", [&] { first->setStatus(OrderStatus::cancelled); }},
        {"reopened", [&] { second->setStatus(OrderStatus::onHold); }},
        {"delete", [&] { store->remove(second); }},
    };
    // The steps build on each other and their order matters. From Q-1 and Q-2 the queue becomes
    // Q-1, Q-2, Q-4 on insert, then Q-1, Q-4, then Q-4, then Q-2, Q-4 on reopening, and Q-4 after
    // the delete. The deleted order must come last, since its pointer is not to be used again.
    for (const auto& step : changes) {
        step.make();
        EXPECT_EQ(asKept(), fresh()) << step.change;
    }
    EXPECT_EQ(asKept(), QStringList({"Q-4"}));
    // With finished orders shown, and for another list (a search's), the list is taken as given.
    EXPECT_EQ(numbers(ProofListing::listedOrders(*store, OrderListing::ordersByDueDate(*store), true)).size(), 3);
    const QList<CustomerOrder*> searched{first};
    // The first order was cancelled above and is still in the store, so a list holding just that
    // order is filtered down to nothing.
    EXPECT_TRUE(ProofListing::listedOrders(*store, searched, false).isEmpty());
}

TEST_F(ProofWorkflowTest, AProofWithAnOrderIdBelongsOnlyToThatOrder)
{
    // The day's last order was deleted and its number issued again to a new order.
    const QUuid deletedOrder = QUuid::createUuid();
    CustomerOrder* order = addOrder("QDV-20250131-001", addCustomer("Bea"));
    // Same number and the highest revision, but another order's id. Matching by number alone would
    // make this Rev 4 the latest proof of the new order.
    addProof(deletedOrder, "QDV-20250131-001", 4, at("2025-01-20T10:00:00Z"));
    ProofRecord* legacy = addProof(std::nullopt, "QDV-20250131-001", 2, at("2025-01-30T10:00:00Z"));
    ProofRecord* first = addProof(order->id(), "QDV-20250131-001", 1, at("2025-01-31T11:00:00Z"));
    ProofRecord* sameRevisionLater = addProof(order->id(), "QDV-20250131-001", 2, at("2025-01-31T12:00:00Z"));
    addProof(std::nullopt, "QDV-20250131-009", 7, at("2025-01-31T12:00:00Z"));

    // The proof without an id is accepted through its number, while the one numbered 009 is not.
    // Two proofs share Rev 2, and the one generated on Jan 31 comes before the one from Jan 30.
    EXPECT_EQ(ProofListing::proofsForOrder(*order, proofs()),
              QList<ProofRecord*>({sameRevisionLater, legacy, first}));
    EXPECT_EQ(ProofListing::latestProof(*order, proofs()), sameRevisionLater);
    EXPECT_EQ(ProofListing::latestProof(*addOrder("QDV-20250131-005"), proofs()), nullptr);
}

TEST_F(ProofWorkflowTest, HistoryListsRevisionsDownWhateverTheirTimes)
{
    CustomerOrder* order = addOrder("QDV-20250131-001");
    ProofRecord* two = addProof(order->id(), order->orderNumber(), 2, at("2025-01-31T09:00:00Z"));
    // The times run against the revisions: Rev 3 is the oldest and Rev 1 the newest. A list
    // ordered by time would therefore come out exactly reversed.
    ProofRecord* three = addProof(order->id(), order->orderNumber(), 3, at("2025-01-29T09:00:00Z"));
    ProofRecord* one = addProof(order->id(), order->orderNumber(), 1, at("2025-02-01T09:00:00Z"));
    EXPECT_EQ(ProofListing::proofsForOrder(*order, proofs()), QList<ProofRecord*>({three, two, one}));
}

TEST_F(ProofWorkflowTest, EachProofActionMovesTheProofAndBothOrderStatuses)
{
    CustomerOrder* order = addOrder("QDV-20250131-001", addCustomer("Ada"));
    order->setStatus(OrderStatus::inProduction);
    ProofProductionService service;
    service.now = clock;

    ProofRecord* proof = nullptr;
    // The list of existing proofs is passed in and is empty here, which gives Rev 1. The last
    // argument receives the new record; the later call leaves it out, so it is optional.
    EXPECT_EQ(ProofActions::createProof(*store, service, *order, proofs(), &proof), "Created Rev 1 for QDV-20250131-001.");
    ASSERT_NE(proof, nullptr);
    EXPECT_TRUE(proof->isInserted());
    EXPECT_EQ(proof->statusRawValue(), "Ready");
    EXPECT_EQ(order->proofApprovalStatusRawValue(), "Proof Ready");
    EXPECT_EQ(order->statusRawValue(), "Proof Ready");
    EXPECT_FALSE(store->hasChanges()) << "saved at once";

    // A later customer change does not alter the name the proof carries.
    order->setCustomer(nullptr);
    EXPECT_EQ(ProofActions::markSent(*store, *order, *proof, clock), "Marked Rev 1 sent to Ada.");
    EXPECT_EQ(proof->statusRawValue(), "Sent");
    EXPECT_EQ(proof->sentAt(), now);
    EXPECT_EQ(proof->updatedAt(), now);
    EXPECT_EQ(order->proofApprovalStatusRawValue(), "Sent to Customer");
    EXPECT_EQ(order->statusRawValue(), "Awaiting Customer Approval");

    // A minute's difference tells the dates apart: updatedAt has to move on with each action while
    // sentAt stays at the first moment.
    const QDateTime later = now.addSecs(60);
    EXPECT_EQ(ProofActions::markChangesRequested(*store, *order, *proof, [&] { return later; }),
              "Marked changes requested for QDV-20250131-001.");
    EXPECT_EQ(proof->statusRawValue(), "Changes Requested");
    EXPECT_EQ(proof->updatedAt(), later);
    // Asking for changes is an answer but not an approval, so the approval date stays unset until
    // markApproved.
    EXPECT_EQ(proof->approvedAt(), std::nullopt);
    EXPECT_EQ(order->proofApprovalStatusRawValue(), "Changes Requested");
    EXPECT_EQ(order->statusRawValue(), "Design Needed");

    EXPECT_EQ(ProofActions::markApproved(*store, *order, *proof, [&] { return later; }),
              "Approved Rev 1 and moved QDV-20250131-001 to Approved.");
    EXPECT_EQ(proof->statusRawValue(), "Approved");
    EXPECT_EQ(proof->approvedAt(), later);
    EXPECT_EQ(proof->sentAt(), now) << "an earlier date is kept";
    EXPECT_EQ(order->proofApprovalStatusRawValue(), "Approved");
    EXPECT_EQ(order->statusRawValue(), "Approved");
    EXPECT_FALSE(store->hasChanges());

    // A second revision numbers on and takes the order back to Proof Ready.
    EXPECT_EQ(ProofActions::createProof(*store, service, *order, proofs()), "Created Rev 2 for QDV-20250131-001.");
    EXPECT_EQ(order->statusRawValue(), "Proof Ready");
    EXPECT_EQ(proof->statusRawValue(), "Approved") << "earlier revisions keep their state";
}

TEST_F(ProofWorkflowTest, AdvanceFollowsTheWholeTable)
{
    struct Case {
        OrderStatus from;
        ProofApprovalStatus proof;
        FulfillmentMethod fulfillment;
        OrderStatus to;
    };
    using S = OrderStatus;
    const auto pickup = FulfillmentMethod::pickup;
    const auto notStarted = ProofApprovalStatus::notStarted;
    // Two rows depend on more than the status. Awaiting approval moves on when the proof is
    // approved and stays put while it is merely sent; quality check leads to pickup or shipping by
    // the fulfillment method. Completed, on hold and cancelled orders stay where they are, so
    // advancing them is harmless.
    const std::vector<Case> cases{
        {S::new_, notStarted, pickup, S::designNeeded},
        {S::designNeeded, notStarted, pickup, S::proofReady},
        {S::proofReady, notStarted, pickup, S::awaitingCustomerApproval},
        {S::awaitingCustomerApproval, ProofApprovalStatus::sentToCustomer, pickup, S::awaitingCustomerApproval},
        {S::awaitingCustomerApproval, ProofApprovalStatus::approved, pickup, S::approved},
        {S::approved, notStarted, pickup, S::readyToCut},
        {S::readyToCut, notStarted, pickup, S::inProduction},
        {S::inProduction, notStarted, pickup, S::qualityCheck},
        {S::qualityCheck, notStarted, pickup, S::readyForPickup},
        {S::qualityCheck, notStarted, FulfillmentMethod::shipping, S::readyToShip},
        {S::readyForPickup, notStarted, pickup, S::completed},
        {S::readyToShip, notStarted, pickup, S::completed},
        {S::shipped, notStarted, pickup, S::completed},
        {S::completed, notStarted, pickup, S::completed},
        {S::onHold, notStarted, pickup, S::onHold},
        {S::cancelled, notStarted, pickup, S::cancelled},
    };
    int n = 0;
    for (const Case& c : cases) {
        CustomerOrder* order = addOrder(QStringLiteral("QDV-20250131-%1").arg(++n, 3, 10, QChar(u'0')));
        order->setStatus(c.from);
        order->setProofApprovalStatus(c.proof);
        order->setFulfillmentMethod(c.fulfillment);
        const QString message = ProofActions::advance(*store, *order);
        EXPECT_EQ(order->status(), c.to) << rawValue(c.from).toStdString();
        // The message names the status after the call, so an order that did not move is still
        // reported as being "now" in its old status.
        EXPECT_EQ(message, order->orderNumber() + " is now " + rawValue(c.to) + ".");
        // Holds for the rows that stay put too, so the setter calls above are saved even when the
        // status does not move.
        EXPECT_FALSE(store->hasChanges());
    }
    // A status text no case has reads as New.
    CustomerOrder* odd = addOrder("QDV-20250131-099");
    odd->setStatusRawValue("Paused");
    EXPECT_EQ(ProofActions::advance(*store, *odd), "QDV-20250131-099 is now Design Needed.");
}

TEST_F(ProofWorkflowTest, CompletingFromAReadyStepMarksPaidOnlyWhenNothingIsOwed)
{
    struct Case {
        OrderStatus from;
        const char* deposit; // the total is 100
        const char* paymentBefore;
        const char* paymentAfter;
    };
    // The balance is 100 less the deposit. A deposit of 100 or 150 leaves nothing owed and gives
    // Paid, even over Refunded, while 99.99 leaves 0.01 and keeps the old status. From the shipped
    // status the payment text is not touched at all, so "Bartered" survives there, but from a
    // ready step it is replaced by "Unpaid".
    const std::vector<Case> cases{
        {OrderStatus::readyForPickup, "100", "Deposit Paid", "Paid"},
        {OrderStatus::readyForPickup, "150", "Unpaid", "Paid"},
        {OrderStatus::readyForPickup, "99.99", "Deposit Paid", "Deposit Paid"},
        {OrderStatus::readyToShip, "100", "Refunded", "Paid"},
        {OrderStatus::readyToShip, "0", "Bartered", "Unpaid"}, // an unknown text is written back as read
        {OrderStatus::shipped, "100", "Deposit Paid", "Deposit Paid"},
        {OrderStatus::shipped, "0", "Bartered", "Bartered"},
    };
    int n = 0;
    for (const Case& c : cases) {
        CustomerOrder* order = addOrder(QStringLiteral("QDV-20250201-%1").arg(++n, 3, 10, QChar(u'0')));
        order->setStatus(c.from);
        // The parsed value is dereferenced unchecked, so each deposit in the table has to be a
        // valid decimal text.
        order->setDepositAmount(*Decimal::fromCanonicalText(c.deposit));
        order->setPaymentStatusRawValue(c.paymentBefore);
        ProofActions::advance(*store, *order);
        EXPECT_EQ(order->statusRawValue(), "Completed");
        EXPECT_EQ(order->paymentStatusRawValue(), c.paymentAfter) << c.paymentBefore << " " << c.deposit;
    }
}

TEST_F(ProofWorkflowTest, ExportTextAndFileNames)
{
    CustomerOrder* order = addOrder("QDV-20250131-001");
    // Built in local time and not in UTC as elsewhere, so that 14:05 prints as 2:05 PM in whatever
    // zone the test runs.
    ProofRecord* proof = addProof(order->id(), "QDV-20250131-001", 2, QDateTime(QDate(2025, 1, 31), QTime(14, 5)));
    proof->setProofTitle("Proof QDV-20250131-001 - Name Sign");
    proof->setProofMessage("Hi Ada,\n\nLine two");

    EXPECT_EQ(ProofExports::proofFilename(*proof), "Proof-QDV-20250131-001-Rev-2.txt");
    EXPECT_EQ(ProofExports::productionSheetFilename(*order), "Production-QDV-20250131-001.txt");
    // The message keeps its own empty line, and the empty response is printed as "-" so that its
    // heading is not left bare.
    EXPECT_EQ(ProofExports::proofText(*proof),
              "Proof QDV-20250131-001 - Name Sign\n"
              "Rev 2\n"
              "Order: QDV-20250131-001\n"
              "Customer: Ada\n"
              "Generated: Jan 31, 2025 at 2:05 PM\n"
              "\n"
              "Hi Ada,\n"
              "\n"
              "Line two\n"
              "\n"
              "Approval Terms\n"
              "Terms\n"
              "\n"
              "Customer Response\n"
              "-");
    // A single blank is not an empty response, so it is printed as it stands and no dash replaces
    // it.
    proof->setCustomerResponse(" ");
    EXPECT_TRUE(ProofExports::proofText(*proof).endsWith("\nCustomer Response\n "));

    // "/", ":" and spaces are replaced in names; the texts keep them.
    order->setOrderNumber("A/B:C D.E");
    // Each of the three characters becomes one dash, while the dot is kept and ".txt" is added
    // after it.
    EXPECT_EQ(ProofExports::productionSheetFilename(*order), "Production-A-B-C-D.E.txt");
}
