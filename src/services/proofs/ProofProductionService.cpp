/*
 * Composes an order's proof record, customer message, quality checklist and production sheet, plus
 * a fixed release checklist. A new proof takes its revision from the proofs passed in and its
 * message from the order. The production sheet ends with the quality checklist, so both tell the
 * same proof status. Both checklists are text tables turned into items by one helper. The only
 * state is the service's own terms, clock and identifier source, and results are handed to the
 * caller to keep or drop.
 */
#include "services/proofs/ProofProductionService.h"

#include "core/CalendarDates.h"
#include "models/Customer.h"
#include "models/Order.h"

#include <QStringList>

namespace {

// Title, detail and whether it is required, in list order.
struct CheckText {
    // Both pointers are borrowed. The characters must stay alive until itemsFrom has copied them,
    // which string literals do by themselves and built text does only while its buffer exists.
    const char* title;
    const char* detail;
    bool required;
};

// Calls newID once per text in list order, so a source with a fixed sequence gives each check a
// predictable id. The texts are decoded from UTF-8 into strings of their own, which lets the table
// go away afterwards. The closing false leaves the item not complete.
QList<ProductionChecklistItem> itemsFrom(const QList<CheckText>& texts, const UuidSource& newID)
{
    QList<ProductionChecklistItem> items;
    items.reserve(texts.size());
    for (const CheckText& text : texts)
        items.append({newID(), QString::fromUtf8(text.title), QString::fromUtf8(text.detail), text.required, false});
    return items;
}

// The fallback stands in for a missing customer only. A customer whose name is empty still gives
// an empty text.
QString customerNameOr(const CustomerOrder& order, const QString& fallback)
{
    return order.customer() ? order.customer()->name() : fallback;
}

// Only a text of length zero becomes a dash; one made of spaces is printed as it is.
QString orDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

// The text is built on the first call and lives until the program ends, so the returned reference
// stays valid, also as the constructor's default argument.
const QString& ProofProductionService::defaultApprovalTerms()
{
    static const QString terms = QStringLiteral(
        "Please verify spelling, personalization, dimensions, colors, quantity, and layout. Production begins after "
        "written approval. Changes requested after approval may require a revision fee.");
    return terms;
}

ProofProductionService::ProofProductionService(QString terms)
    : approvalTerms(std::move(terms))
{
}

std::int64_t ProofProductionService::nextRevisionNumber(const CustomerOrder& order,
                                                        const QList<ProofRecord*>& existingProofs)
{
    // The flag lets the first matching proof set the highest number whatever its value, instead of
    // competing with the initial 0. Revisions 1 and 4 give 5, and no matching proof gives 1.
    std::int64_t highest = 0;
    bool any = false;
    for (const ProofRecord* proof : existingProofs) {
        // The id must be tested for presence before it is read, since reading an empty optional is
        // undefined.
        if (!proof->orderID() || *proof->orderID() != order.id())
            continue;
        highest = any ? std::max(highest, proof->revisionNumber()) : proof->revisionNumber();
        any = true;
    }
    return any ? highest + 1 : 1;
}

std::unique_ptr<ProofRecord> ProofProductionService::makeProofRecord(const CustomerOrder& order,
                                                                     const QList<ProofRecord*>& existingProofs) const
{
    const std::int64_t revision = nextRevisionNumber(order, existingProofs);
    const QString message = proofMessage(order);
    // The clock is read into named values because the order in which function arguments are
    // evaluated is not fixed. A clock that moves on with each call therefore always gives the
    // generated, created and updated times in this sequence.
    const QDateTime generatedAt = now();
    const QDateTime createdAt = now();
    const QDateTime updatedAt = now();
    return std::make_unique<ProofRecord>(
        newID(), order.id(), order.orderNumber(), customerNameOr(order, QStringLiteral("Customer")),
        QStringLiteral("Proof ") + order.orderNumber() + QStringLiteral(" - ") + order.productSummary(), revision,
        ProofRecordStatus::ready, message, approvalTerms, QString(), generatedAt, std::nullopt, std::nullopt,
        createdAt, updatedAt);
}

// Collects the message line by line and joins it at the end, so an empty entry becomes a blank
// line and no line feed follows the last one. It needs nothing from the service, only the order. A
// missing customer is greeted with "there", while the record itself says "Customer".
QString ProofProductionService::proofMessage(const CustomerOrder& order)
{
    QStringList lines;
    lines << QStringLiteral("Hi ") + customerNameOr(order, QStringLiteral("there")) + QStringLiteral(",") << QString()
          << QStringLiteral("Your proof for order ") + order.orderNumber() + QStringLiteral(" is ready for review.")
          << QString() << QStringLiteral("Project details:");
    // Keeps the details heading from standing over nothing; the loop below then adds no lines.
    if (order.lineItems().isEmpty())
        lines << QStringLiteral("- Custom project details pending");
    for (const OrderLineItem* line : order.lineItems()) {
        const QString personalization = line->personalization().isEmpty()
            ? QStringLiteral("No personalization entered")
            : line->personalization();
        // Two mugs without personalization read "- 2x Mug: No personalization entered".
        lines << QStringLiteral("- ") + QString::number(line->quantity()) + QStringLiteral("x ")
                + line->productNameSnapshot() + QStringLiteral(": ") + personalization;
    }
    lines << QString() << QStringLiteral("Please check:") << QStringLiteral("- Spelling and capitalization")
          << QStringLiteral("- Dates, names, numbers, and custom wording") << QStringLiteral("- Colors and layout")
          << QStringLiteral("- Finished size and quantity") << QString()
          << QStringLiteral("Reply with APPROVED to move this order into production, or send all requested changes "
                            "in one message.");
    return lines.join(u'\n');
}

QList<ProductionChecklistItem> ProofProductionService::qualityChecklist(const CustomerOrder& order) const
{
    // The bytes need a named variable because the table holds only a pointer to them. Taken from a
    // temporary, that pointer would dangle before itemsFrom copied the text.
    const QByteArray proofDetail
        = (QStringLiteral("Proof status is ") + rawValue(order.proofApprovalStatus()) + QStringLiteral(".")).toUtf8();
    return itemsFrom(
        {
            {"Proof approved", proofDetail.constData(), true},
            {"Spelling verified", "Compare all personalized text against the approved proof.", true},
            {"Materials ready", "Confirm blanks, vinyl, transfer tape, packaging, and extras are on hand.", true},
            {"Machine test complete", "Run a scrap test before final cutting, pressing, printing, or engraving.",
             true},
            {"Alignment checked", "Use center marks, rulers, or jigs before applying pressure.", true},
            {"Edges clean", "Remove loose vinyl, paper fibers, dust, glue, or residue.", true},
            {"Final photos taken", "Capture a final reference photo before packaging.", false},
            {"Packaging ready", "Include care card, thank-you note, and protection for shipment or pickup.", true},
        },
        newID);
}

// Uses the same line list as the customer message, but prints costs and internal notes too, so the
// text is meant for the workshop and not for the customer.
QString ProofProductionService::productionSheet(const CustomerOrder& order) const
{
    QStringList lines;
    lines << QStringLiteral("Production Sheet") << QStringLiteral("Order: ") + order.orderNumber()
          << QStringLiteral("Customer: ") + customerNameOr(order, QStringLiteral("Customer"))
          << QStringLiteral("Due: ") + CalendarDates::abbreviatedDate(order.dueDate())
          << QStringLiteral("Fulfillment: ") + rawValue(order.fulfillmentMethod())
          << QStringLiteral("Status: ") + rawValue(order.status())
          << QStringLiteral("Proof: ") + rawValue(order.proofApprovalStatus())
          << QStringLiteral("Payment: ") + rawValue(order.paymentStatus()) << QString() << QStringLiteral("Line Items");
    if (order.lineItems().isEmpty())
        lines << QStringLiteral("No line items entered.");
    // Puts the blank line between items only, so the first one stands directly under its heading.
    bool first = true;
    for (const OrderLineItem* line : order.lineItems()) {
        if (!first)
            lines << QString();
        first = false;
        // The dash marks texts that may be left empty, so that no label ends in nothing.
        lines << QStringLiteral("Product: ") + line->productNameSnapshot()
              << QStringLiteral("Quantity: ") + QString::number(line->quantity())
              << QStringLiteral("Personalization: ") + orDash(line->personalization())
              << QStringLiteral("Material notes: ") + orDash(line->materialNotes())
              << QStringLiteral("Unit price: ") + line->unitRetailPrice().currencyString()
              << QStringLiteral("Unit cost: ") + line->unitCost().currencyString();
    }
    lines << QString() << QStringLiteral("Reserved Materials");
    if (order.materialReservations().isEmpty())
        lines << QStringLiteral("No material reservations yet.");
    for (const InventoryReservation* reservation : order.materialReservations())
        lines << QStringLiteral("- ") + reservation->materialNameSnapshot() + QStringLiteral(": ")
                + reservation->quantity().svgNumber();
    lines << QString() << QStringLiteral("Production Notes") << orDash(order.internalProductionNotes()) << QString()
          << QStringLiteral("Quality Checks");
    // Building the checklist draws eight ids from newID, although only titles and details are
    // printed. A source that counts its calls moves on with each sheet. Whether a check is
    // required is not shown here.
    for (const ProductionChecklistItem& item : qualityChecklist(order))
        lines << QStringLiteral("- ") + item.title + QStringLiteral(": ") + item.detail;
    return lines.join(u'\n');
}

namespace ReleaseReadinessService {

// The items are instructions for a person: nothing here runs a script or looks at a package, and
// each item starts not complete. Only newID varies between calls.
QList<ProductionChecklistItem> checklist(const UuidSource& newID)
{
    return itemsFrom(
        {
            {"Build succeeds", "Run scripts/build.sh on this computer.", true},
            {"Automated tests pass", "Run scripts/test.sh before each release.", true},
            {"No API keys bundled",
             "Confirm AI credentials are not in source, the package, the settings file, logs, or fixtures.", true},
            {"Bundle-ID migration reviewed",
             "Confirm old local data is backed up or migrated from com.local.FallowmeadowsStudio before distributing "
             "com.wendlebrook.studio.",
             true},
            {"Local data backup verified", "Export a backup JSON snapshot before migration-sensitive releases.", true},
            {"Commercial safety reviewed",
             "Template Library avoids protected logos, characters, lyrics, slogans, and unsupported safety claims.",
             true},
            {"Proof approval wording reviewed", "Approval terms are visible before production.", true},
            {"Distribution signing pending",
             "Signing the release package requires a signing key kept outside this workspace.", false},
        },
        newID);
}

} // namespace ReleaseReadinessService
