// The proof service: revision numbering, the new proof, the proof message and the
// production sheet as whole texts, and the two checklists.

#include "services/proofs/ProofProductionService.h"

#include "core/UuidSource.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What every proof message ends with, after the line items.
QString messageEnding()
{
    // The adjacent pieces form one literal, and the suffix on the last one makes the whole a
    // QString. There is no newline at the end, so the message must stop right after the last
    // sentence.
    return u"Please check:\n"
           u"- Spelling and capitalization\n"
           u"- Dates, names, numbers, and custom wording\n"
           u"- Colors and layout\n"
           u"- Finished size and quantity\n"
           u"\n"
           u"Reply with APPROVED to move this order into production, or send all requested changes in one message."_s;
}

// The sheet's last section, the same for every order but for the proof status.
QString qualityChecks(const char* proofStatus)
{
    // Only the status is spliced in. The suffix before the plus sign is needed, as it turns the
    // first part into a QString that can be joined with the rest. The text ends without a newline,
    // as the sheet does.
    return u"Quality Checks\n"
           u"- Proof approved: Proof status is "_s + QString::fromUtf8(proofStatus) + u".\n"
           u"- Spelling verified: Compare all personalized text against the approved proof.\n"
           u"- Materials ready: Confirm blanks, vinyl, transfer tape, packaging, and extras are on hand.\n"
           u"- Machine test complete: Run a scrap test before final cutting, pressing, printing, or engraving.\n"
           u"- Alignment checked: Use center marks, rulers, or jigs before applying pressure.\n"
           u"- Edges clean: Remove loose vinyl, paper fibers, dust, glue, or residue.\n"
           u"- Final photos taken: Capture a final reference photo before packaging.\n"
           u"- Packaging ready: Include care card, thank-you note, and protection for shipment or pickup."_s;
}

// Builds a stored proof for the revision test, where only the order ID, the revision and the order
// number matter; the other fields hold fixed fillers. Order ID and number are separate arguments
// so that a proof can share the number of an order without belonging to it.
std::unique_ptr<ProofRecord> proofOf(const std::optional<QUuid>& orderID, std::int64_t revision,
                                     const QString& number = "QDV-20250131-001")
{
    return std::make_unique<ProofRecord>(QUuid::createUuid(), orderID, number, "Ada", "Proof", revision,
                                         ProofRecordStatus::ready, "", "", "", QDateTime(), std::nullopt, std::nullopt,
                                         QDateTime(), QDateTime());
}

// An order with a customer, two lines (one without personalization), notes and one
// reservation row, due on Jan 31, 2025 in local time.
class ProofServiceTest : public StoreFixture {
protected:
    // Covers the formatting cases in one order: a personalization with a line break, a line with
    // empty texts, and prices and a quantity whose written decimals differ from the printed ones,
    // such as 12.5 for $12.50 and 2.5000 for 2.5.
    CustomerOrder* smallOrder()
    {
        auto* sign = new OrderLineItem(QUuid::createUuid(), nullptr, "Name Sign", 2, "Riley & Sam\nJune 12", "Gold vinyl",
                                       *Decimal::fromCanonicalText("12.5"), Decimal(4));
        auto* mug = new OrderLineItem(QUuid::createUuid(), nullptr, "Mug", 3, "", "", Decimal(18),
                                      *Decimal::fromCanonicalText("5.1"));
        auto* reservation = new InventoryReservation(QUuid::createUuid(), nullptr, "Gold Metallic Vinyl",
                                                     *Decimal::fromCanonicalText("2.5000"), at("2025-01-30T10:00:00Z"),
                                                     std::nullopt);
        auto order = makeOrder("QDV-20250131-001", addCustomer("Riley Hart"), {sign, mug});
        order->setMaterialReservations({reservation});
        // Built from a date and a time without a zone, which means local time. A fixed UTC moment
        // could print as Jan 30 or Feb 1 on a machine in another time zone.
        order->setDueDate(QDateTime(QDate(2025, 1, 31), QTime(17, 0)));
        order->setFulfillmentMethod(FulfillmentMethod::shipping);
        order->setStatus(OrderStatus::inProduction);
        order->setProofApprovalStatus(ProofApprovalStatus::approved);
        order->setPaymentStatus(PaymentStatus::depositPaid);
        order->setInternalProductionNotes("Weed carefully.");
        return store->insert(std::move(order));
    }

    // Has no customer, lines, reservations or notes, so the texts must fall back to their
    // placeholders.
    CustomerOrder* emptyOrder()
    {
        auto order = makeOrder("QDV-20250131-002", nullptr);
        order->setDueDate(QDateTime(QDate(2025, 1, 31), QTime(9, 0)));
        return store->insert(std::move(order));
    }

    ProofProductionService service;
};

} // namespace

TEST_F(ProofServiceTest, RevisionNumbersCountOnlyThisOrdersProofsByIdWithoutFillingGaps)
{
    CustomerOrder* order = emptyOrder();
    const QUuid other = QUuid::createUuid();
    struct Case {
        std::vector<std::pair<std::optional<QUuid>, std::int64_t>> proofs;
        std::int64_t expected;
    };
    // The next number is the highest revision of this order plus one. Revisions 1 and 3 give 4,
    // with the other order's 7 ignored, and 1, 2 and 5 give 6 rather than the free 3. Without a
    // matching proof the count starts at 1.
    const std::vector<Case> cases{
        {{}, 1},
        {{{order->id(), 1}, {order->id(), 3}, {other, 7}}, 4},
        {{{order->id(), 1}, {order->id(), 2}, {order->id(), 5}}, 6},
        // Same order number but no orderID: never counts.
        {{{std::nullopt, 9}}, 1},
    };
    for (const Case& c : cases) {
        // Owns the records for as long as the list of plain pointers passed to the service is in
        // use.
        std::vector<std::unique_ptr<ProofRecord>> owned;
        QList<ProofRecord*> proofs;
        for (const auto& [orderID, revision] : c.proofs) {
            // Every proof gets the number of the order under test, even the one that belongs to
            // another order, so a match by number instead of by ID would give a wrong result.
            owned.push_back(proofOf(orderID, revision, order->orderNumber()));
            proofs.append(owned.back().get());
        }
        EXPECT_EQ(service.makeProofRecord(*order, proofs)->revisionNumber(), c.expected);
    }
}

TEST_F(ProofServiceTest, MakesAReadyProofWithTheOrdersTextsAndTheTerms)
{
    CustomerOrder* order = smallOrder();
    const QDateTime now = at("2025-01-31T12:00:00Z");
    // Replacing the clock and the ID source makes the timestamps and the ID predictable enough to
    // compare exactly.
    service.now = [&] { return now; };
    service.newID = countingUuids();
    auto proof = service.makeProofRecord(*order, {});

    // A new counting source starts from the same first value, so this shows that the proof's ID is
    // the first one the service drew.
    EXPECT_EQ(proof->id(), countingUuids()());
    EXPECT_EQ(proof->orderID(), order->id());
    EXPECT_EQ(proof->orderNumber(), "QDV-20250131-001");
    EXPECT_EQ(proof->customerName(), "Riley Hart");
    EXPECT_EQ(proof->proofTitle(), "Proof QDV-20250131-001 - Name Sign, Mug");
    EXPECT_EQ(proof->revisionNumber(), 1);
    EXPECT_EQ(proof->statusRawValue(), "Ready");
    // Only the wiring is checked here, that the record carries the same text as the static
    // function; the wording itself is compared in the message tests.
    EXPECT_EQ(proof->proofMessage(), ProofProductionService::proofMessage(*order));
    EXPECT_EQ(proof->approvalTerms(), ProofProductionService::defaultApprovalTerms());
    // Pins the length of the terms, so that adding or dropping words in the default text is
    // noticed even though both sides of the line above would change together.
    EXPECT_EQ(proof->approvalTerms().size(), 185);
    EXPECT_EQ(proof->customerResponse(), "");
    EXPECT_EQ(proof->generatedAt(), now);
    EXPECT_EQ(proof->createdAt(), now);
    EXPECT_EQ(proof->updatedAt(), now);
    EXPECT_EQ(proof->sentAt(), std::nullopt);
    EXPECT_EQ(proof->approvedAt(), std::nullopt);
    // Making a proof does not store it; inserting the record is left to the caller.
    EXPECT_FALSE(proof->isInserted());

    // Without a customer the record falls back to "Customer", and without lines the title ends in
    // "No products".
    auto bare = service.makeProofRecord(*emptyOrder(), {});
    EXPECT_EQ(bare->customerName(), "Customer");
    EXPECT_EQ(bare->proofTitle(), "Proof QDV-20250131-002 - No products");
}

TEST_F(ProofServiceTest, ProofMessageOfASmallOrder)
{
    // The line break inside the personalization is passed on unchanged, so June 12 stands on a
    // line of its own without a dash. The empty text of the mug is replaced by a phrase.
    EXPECT_EQ(ProofProductionService::proofMessage(*smallOrder()),
              "Hi Riley Hart,\n"
              "\n"
              "Your proof for order QDV-20250131-001 is ready for review.\n"
              "\n"
              "Project details:\n"
              "- 2x Name Sign: Riley & Sam\n"
              "June 12\n"
              "- 3x Mug: No personalization entered\n"
              u"\n"_s
                  + messageEnding());
}

TEST_F(ProofServiceTest, ProofMessageOfAnEmptyOrder)
{
    CustomerOrder* order = emptyOrder();
    // A line without a product name still gives a line; blanks count as personalization.
    const QString withUnnamedLine = [&] {
        // The customer exists but has an empty name, unlike the missing customer of the empty
        // order. The name and personalization are not replaced here: only a missing customer gives
        // "there", and a single space is not an empty text.
        auto* line = new OrderLineItem(QUuid::createUuid(), nullptr, "", 1, " ", "", Decimal(1), Decimal(1));
        return ProofProductionService::proofMessage(*store->insert(makeOrder("X", addCustomer(""), {line})));
    }();
    // A missing customer is greeted as "there", and an order without lines still gets one entry
    // under the project details.
    EXPECT_EQ(ProofProductionService::proofMessage(*order),
              "Hi there,\n"
              "\n"
              "Your proof for order QDV-20250131-002 is ready for review.\n"
              "\n"
              "Project details:\n"
              "- Custom project details pending\n"
              u"\n"_s
                  + messageEnding());
    EXPECT_TRUE(withUnnamedLine.startsWith("Hi ,\n"));
    // The second space after the colon is the personalization itself, following the one that
    // belongs to the layout.
    EXPECT_TRUE(withUnnamedLine.contains("\n- 1x :  \n"));
}

TEST_F(ProofServiceTest, ProductionSheetOfASmallOrder)
{
    // The whole sheet is compared, so the order of sections and the blank lines between them count
    // too. Empty fields print as a dash, prices get two decimals, and the reserved 2.5000 loses
    // its trailing zeros. The due time of 17:00 does not appear, only the date.
    EXPECT_EQ(service.productionSheet(*smallOrder()),
              "Production Sheet\n"
              "Order: QDV-20250131-001\n"
              "Customer: Riley Hart\n"
              "Due: Jan 31, 2025\n"
              "Fulfillment: Shipping\n"
              "Status: In Production\n"
              "Proof: Approved\n"
              "Payment: Deposit Paid\n"
              "\n"
              "Line Items\n"
              "Product: Name Sign\n"
              "Quantity: 2\n"
              "Personalization: Riley & Sam\n"
              "June 12\n"
              "Material notes: Gold vinyl\n"
              "Unit price: $12.50\n"
              "Unit cost: $4.00\n"
              "\n"
              "Product: Mug\n"
              "Quantity: 3\n"
              "Personalization: -\n"
              "Material notes: -\n"
              "Unit price: $18.00\n"
              "Unit cost: $5.10\n"
              "\n"
              "Reserved Materials\n"
              "- Gold Metallic Vinyl: 2.5\n"
              "\n"
              "Production Notes\n"
              "Weed carefully.\n"
              u"\n"_s
              + qualityChecks("Approved"));
}

TEST_F(ProofServiceTest, ProductionSheetOfAnEmptyOrder)
{
    CustomerOrder* order = emptyOrder();
    order->setStatusRawValue("Unknown"); // reads as New
    // Each empty section keeps its heading and gets a placeholder, so the layout is the same as
    // for a full order. The missing customer reads "Customer" here, while the proof message greets
    // the same order with "there".
    EXPECT_EQ(service.productionSheet(*order),
              "Production Sheet\n"
              "Order: QDV-20250131-002\n"
              "Customer: Customer\n"
              "Due: Jan 31, 2025\n"
              "Fulfillment: Pickup\n"
              "Status: New\n"
              "Proof: Not Started\n"
              "Payment: Unpaid\n"
              "\n"
              "Line Items\n"
              "No line items entered.\n"
              "\n"
              "Reserved Materials\n"
              "No material reservations yet.\n"
              "\n"
              "Production Notes\n"
              "-\n"
              u"\n"_s
              + qualityChecks("Not Started"));
}

TEST_F(ProofServiceTest, QualityChecklistHasEightFreshIncompleteItemsWithOneOptional)
{
    CustomerOrder* order = emptyOrder();
    const QList<ProductionChecklistItem> first = service.qualityChecklist(*order);
    ASSERT_EQ(first.size(), 8);
    for (qsizetype i = 0; i < first.size(); ++i) {
        // Only the item at index 6, the final photos, may be left undone. The index is printed on
        // failure to show which item differs.
        EXPECT_EQ(first[i].isRequired, i != 6) << i;
        EXPECT_FALSE(first[i].isComplete);
        EXPECT_FALSE(first[i].id.isNull());
    }
    EXPECT_EQ(first[6].title, "Final photos taken");
    EXPECT_EQ(first[0].detail, "Proof status is Not Started.");

    // Changes the status on the same order again and again, so the first item's detail has to be
    // built from the current status on each call and must use its displayed text.
    for (ProofApprovalStatus status : allCases<ProofApprovalStatus>()) {
        order->setProofApprovalStatus(status);
        EXPECT_EQ(service.qualityChecklist(*order).front().detail, "Proof status is " + rawValue(status) + ".");
    }
    const QList<ProductionChecklistItem> again = service.qualityChecklist(*order);
    // Compares an item whose text does not depend on the proof status, so the new ID alone makes
    // the two unequal.
    EXPECT_EQ(again[3].title, first[3].title);
    EXPECT_NE(again[3], first[3]) << "every list has new ids";
}

TEST(ReleaseReadinessService, EightFreshItemsWithOnlyTheLastOptional)
{
    // Needs no order or service object. Two lists are made so that the loop can show equal texts
    // with different IDs, which means that the items are built anew on each call.
    const QList<ProductionChecklistItem> first = ReleaseReadinessService::checklist();
    const QList<ProductionChecklistItem> second = ReleaseReadinessService::checklist();
    ASSERT_EQ(first.size(), 8);
    QStringList titles;
    for (qsizetype i = 0; i < first.size(); ++i) {
        titles << first[i].title;
        // Here the optional item is the last one, the pending distribution signing, unlike index 6
        // in the quality checklist.
        EXPECT_EQ(first[i].isRequired, i != 7) << i;
        EXPECT_FALSE(first[i].isComplete);
        EXPECT_EQ(first[i].title, second[i].title);
        EXPECT_EQ(first[i].detail, second[i].detail);
        EXPECT_NE(first[i].id, second[i].id);
    }
    // Compares the titles as one list, so a changed order fails as well as a changed wording.
    EXPECT_EQ(titles, QStringList({"Build succeeds", "Automated tests pass", "No API keys bundled",
                                   "Bundle-ID migration reviewed", "Local data backup verified",
                                   "Commercial safety reviewed", "Proof approval wording reviewed",
                                   "Distribution signing pending"}));
    EXPECT_EQ(first[3].detail, "Confirm old local data is backed up or migrated from com.local.FallowmeadowsStudio "
                               "before distributing com.wendlebrook.studio.");
}
