// Proof records: the status reader and its date stamp, the revision text, the record
// in the store and in an older store; checklist items compare by every field.

#include "models/CompletionModels.h"
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// The Z at the end of the literals makes these UTC times, and the milliseconds are part of the
// value.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Both ids are random on each call. generatedAt and createdAt differ by 1 ms, so swapping them or
// rounding to seconds would be noticed. The status is Sent and approvedAt is left empty.
std::unique_ptr<ProofRecord> makeProof(std::int64_t revision = 2)
{
    return std::make_unique<ProofRecord>(
        QUuid::createUuid(), QUuid::createUuid(), "QDV-20250131-001", "Ada", "Proof QDV-20250131-001 - Mug", revision,
        ProofRecordStatus::sent, "Hi Ada,", "Terms", "Looks good", at("2025-01-31T10:00:00.125Z"),
        at("2025-01-31T11:00:00.000Z"), std::nullopt, at("2025-01-31T10:00:00.126Z"),
        at("2025-01-31T11:00:00.000Z"));
}

} // namespace

TEST(ProofRecordStatus, ReadsOnlyAnExactTitleAndFallsBackToDraft)
{
    // The last three rows read as draft: a title in other letter case, an empty text, and one that
    // merely begins with a title.
    const std::vector<std::pair<const char*, ProofRecordStatus>> cases{
        {"Draft", ProofRecordStatus::draft},
        {"Ready", ProofRecordStatus::ready},
        {"Sent", ProofRecordStatus::sent},
        {"Changes Requested", ProofRecordStatus::changesRequested},
        {"Approved", ProofRecordStatus::approved},
        {"Declined", ProofRecordStatus::declined},
        {"ready", ProofRecordStatus::draft},
        {"", ProofRecordStatus::draft},
        {"Sent to Customer", ProofRecordStatus::draft},
    };
    // A default-constructed proof is enough, since only its status text is set and read.
    ProofRecord proof;
    for (const auto& [text, expected] : cases) {
        proof.setStatusRawValue(QString::fromUtf8(text));
        EXPECT_EQ(proof.status(), expected) << text;
        EXPECT_EQ(proof.statusRawValue(), QString::fromUtf8(text)) << "reading never writes back";
    }
}

TEST(ProofRecord, SettingTheStatusStampsUpdatedAtEvenWhenUnchanged)
{
    auto proof = makeProof();
    const QDateTime later = at("2025-02-03T08:00:00.000Z");
    // The time comes from a callable passed in, which lets the test fix it. The proof is already
    // Sent, yet updatedAt moves from 31 January to 3 February.
    proof->setStatus(ProofRecordStatus::sent, [&] { return later; });
    EXPECT_EQ(proof->statusRawValue(), "Sent");
    EXPECT_EQ(proof->updatedAt(), later);
    // Other writes change their field alone.
    proof->setProofMessage("Edited");
    EXPECT_EQ(proof->updatedAt(), later);
}

TEST(ProofRecord, DisplayRevisionHasPlainDigits)
{
    // 12345 is the telling row: it must not be grouped as "12,345".
    for (const auto& [revision, text] : std::vector<std::pair<std::int64_t, const char*>>{
             {0, "Rev 0"}, {2, "Rev 2"}, {10, "Rev 10"}, {12345, "Rev 12345"}}) {
        EXPECT_EQ(makeProof(revision)->displayRevision(), text);
    }
}

TEST(ProductionChecklistItem, ItemsWithDifferentIdsAreNotEqual)
{
    // The copy equals its source until its id alone is changed, so items with the same text and
    // flags still differ.
    const ProductionChecklistItem first{QUuid::createUuid(), "Edges clean", "Remove dust.", true, false};
    ProductionChecklistItem second = first;
    EXPECT_EQ(first, second);
    second.id = QUuid::createUuid();
    EXPECT_NE(first, second);
}

class ProofRecordStore : public StoreFixture {};

TEST_F(ProofRecordStore, KeepsEveryFieldAcrossReopening)
{
    auto made = makeProof();
    // Both ids are random and must be read before the move leaves the pointer null.
    const QUuid id = made->id();
    const std::optional<QUuid> orderID = made->orderID();
    store->insert(std::move(made));
    // A proof may belong to no order. This one checks that a missing order id comes back as
    // missing.
    auto orphan = makeProof(1);
    orphan->setOrderID(std::nullopt);
    store->insert(std::move(orphan));
    // Nothing is saved explicitly, so both proofs must reach the file through reopen().
    reopen();

    ASSERT_EQ(store->count<ProofRecord>(), 2);
    // Expects the proofs in the order they were inserted: the full one in front, the one without
    // an order at the back.
    ProofRecord* proof = store->fetch<ProofRecord>().front();
    EXPECT_EQ(proof->id(), id);
    EXPECT_EQ(proof->orderID(), orderID);
    EXPECT_EQ(proof->orderNumber(), "QDV-20250131-001");
    EXPECT_EQ(proof->customerName(), "Ada");
    EXPECT_EQ(proof->proofTitle(), "Proof QDV-20250131-001 - Mug");
    EXPECT_EQ(proof->revisionNumber(), 2);
    EXPECT_EQ(proof->statusRawValue(), "Sent");
    EXPECT_EQ(proof->proofMessage(), "Hi Ada,");
    EXPECT_EQ(proof->approvalTerms(), "Terms");
    EXPECT_EQ(proof->customerResponse(), "Looks good");
    EXPECT_EQ(proof->generatedAt(), at("2025-01-31T10:00:00.125Z"));
    EXPECT_EQ(proof->sentAt(), at("2025-01-31T11:00:00.000Z"));
    // A date never set stays empty after loading and does not turn into some default date.
    EXPECT_EQ(proof->approvedAt(), std::nullopt);
    // One millisecond after generatedAt, so the stored dates must keep full milliseconds and their
    // own columns.
    EXPECT_EQ(proof->createdAt(), at("2025-01-31T10:00:00.126Z"));
    EXPECT_EQ(proof->updatedAt(), at("2025-01-31T11:00:00.000Z"));
    EXPECT_EQ(store->fetch<ProofRecord>().back()->orderID(), std::nullopt);
}

TEST_F(ProofRecordStore, AnOlderStoreGetsTheTableAndKeepsItsRecords)
{
    addCustomer("Ada");
    // Puts the customer in the file before the store is closed and the table dropped.
    ASSERT_TRUE(store->save());
    // The store must let go of the file before SQL is run on it directly.
    store.reset();
    // A store from before the proofs: the table is missing, and the store says it is of
    // version 1, so that every later step runs whichever of them adds the table.
    runOnFile(storePath(), QStringLiteral("DROP TABLE ProofRecord; PRAGMA user_version = 1"));

    open();
    // The upgrade on opening keeps existing rows. Inserting a proof next needs the table to be
    // there again.
    EXPECT_EQ(store->count<Customer>(), 1);
    store->insert(makeProof());
    reopen();
    EXPECT_EQ(store->count<ProofRecord>(), 1);
    EXPECT_EQ(store->count<Customer>(), 1);
}
