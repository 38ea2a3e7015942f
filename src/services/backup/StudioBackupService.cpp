/*
 * Copies chosen fields of the records into a JSON tree and writes that tree as text. Four loops
 * build the row arrays, and one BackupRows object sees the records' texts from all of them. Its
 * verdict is read once after the last loop, before the document is put together. The other five
 * lists contribute only their sizes.
 */
#include "services/backup/StudioBackupService.h"

#include "core/EnumSupport.h"
#include "core/Json.h"
#include "models/Customer.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"

namespace {

// Dates count from 2001-01-01T00:00:00Z, the reference date of the backup format.
constexpr qint64 referenceDateMSecsSinceEpoch = Q_INT64_C(978307200000);

// Builds the document's rows and remembers whether any text would lose a character
// on its way to UTF-8.
class BackupRows {
public:
    // Still returns a value for a bad text, so the loops need no error path; the flag never goes
    // back to true, and one such text fails the whole backup. Text from a record has to come
    // through here, as a direct JsonValue::fromString would escape the check. The pair D83D DE00
    // is valid, D83D alone is not.
    JsonValue text(const QString& value)
    {
        if (!value.isValidUtf16())
            m_encodable = false;
        return JsonValue::fromString(value);
    }

    bool encodable() const { return m_encodable; }

private:
    bool m_encodable = true;
};

// The cast gives one fixed width, as qsizetype varies with the platform.
JsonValue count(qsizetype size)
{
    return JsonValue::fromInteger(std::int64_t(size));
}

} // namespace

StudioBackupService::StudioBackupService(StudioClock clock)
    : m_clock(std::move(clock))
{
}

// The pointers in the first four lists must not be null, because the loops dereference them
// unchecked. Of the remaining lists no element is touched.
StudioBackupDocument StudioBackupService::backupJSON(
    const QList<Customer*>& customers, const QList<Product*>& products, const QList<CustomerOrder*>& orders,
    const QList<InventoryMaterial*>& inventory, const QList<DesignTemplate*>& designTemplates,
    const QList<AIProjectIdea*>& aiIdeas, const QList<TemplateMasterRecord*>& templateMasters,
    const QList<CraftTemplate*>& detailedTemplates, const QList<ProofRecord*>& proofRecords,
    const StudioBackupProgress& progress) const
{
    // Read before any row is built, so the document carries the time the backup began.
    const QDateTime createdAt = m_clock();
    int stepsDone = 0;
    // The number of calls to this must match progressSteps, or the last report would not be "5 of
    // 5". The callback runs inside backupJSON, so a slow one delays the backup; an empty one is
    // skipped.
    const auto stepDone = [&] {
        ++stepsDone;
        if (progress)
            progress(stepsDone, progressSteps);
    };
    // Shared by the four loops, so a bad text in any group is remembered until the check.
    BackupRows rows;

    JsonValue customerRows = JsonValue::array();
    for (const Customer* customer : customers) {
        customerRows.append(JsonValue::object()
                                .insert(QStringLiteral("name"), rows.text(customer->name()))
                                .insert(QStringLiteral("email"), rows.text(customer->email()))
                                .insert(QStringLiteral("phone"), rows.text(customer->phoneNumber()))
                                .insert(QStringLiteral("customerType"), rows.text(rawValue(customer->customerType()))));
    }
    stepDone();

    JsonValue productRows = JsonValue::array();
    for (const Product* product : products) {
        productRows.append(JsonValue::object()
                               .insert(QStringLiteral("name"), rows.text(product->name()))
                               .insert(QStringLiteral("category"), rows.text(rawValue(product->category())))
                               .insert(QStringLiteral("retailPrice"),
                                       JsonValue::fromDecimal(product->suggestedRetailPrice()))
                               .insert(QStringLiteral("quantity"), JsonValue::fromInteger(product->currentQuantity())));
    }
    stepDone();

    JsonValue orderRows = JsonValue::array();
    for (const CustomerOrder* order : orders) {
        // An order may have no customer; its row then keeps the customerName key with an empty
        // text, so the rows all have the same keys.
        const Customer* customer = order->customer();
        orderRows.append(JsonValue::object()
                             .insert(QStringLiteral("orderNumber"), rows.text(order->orderNumber()))
                             .insert(QStringLiteral("customerName"), rows.text(customer ? customer->name() : QString()))
                             .insert(QStringLiteral("status"), rows.text(rawValue(order->status())))
                             .insert(QStringLiteral("totalSale"), JsonValue::fromDecimal(order->totalSale()))
                             .insert(QStringLiteral("balance"), JsonValue::fromDecimal(order->remainingBalance())));
    }
    stepDone();

    JsonValue inventoryRows = JsonValue::array();
    for (const InventoryMaterial* material : inventory) {
        inventoryRows.append(JsonValue::object()
                                 .insert(QStringLiteral("name"), rows.text(material->name()))
                                 .insert(QStringLiteral("category"), rows.text(rawValue(material->category())))
                                 .insert(QStringLiteral("available"), JsonValue::fromDecimal(material->quantityAvailable()))
                                 .insert(QStringLiteral("value"), JsonValue::fromDecimal(material->inventoryValue())));
    }
    stepDone();

    // Returning here leaves json unset and skips the encoding, so progress ends at 4 of 5 on
    // failure. Callers should look at succeeded(), not wait for the last step.
    if (!rows.encodable())
        return {std::nullopt, QStringLiteral("The text could not be encoded as UTF-8.")};

    // The subtraction is done in whole milliseconds and only the result is divided, which keeps
    // fractions of a second. A time of 2001-01-01T00:01:30.500Z gives 90500 ms and so 90.5;
    // earlier dates than the reference come out negative.
    const double secondsSinceReferenceDate
        = double(createdAt.toMSecsSinceEpoch() - referenceDateMSecsSinceEpoch) / 1000.0;
    JsonValue snapshot = JsonValue::object();
    // The order of these inserts does not show in the text, because the writer sorts the keys. The
    // row arrays are moved in and must not be used afterwards.
    snapshot.insert(QStringLiteral("createdAt"), JsonValue::fromDouble(secondsSinceReferenceDate))
        .insert(QStringLiteral("appName"), JsonValue::fromString(QStringLiteral("Thistlemarch Pro")))
        .insert(QStringLiteral("customers"), std::move(customerRows))
        .insert(QStringLiteral("products"), std::move(productRows))
        .insert(QStringLiteral("orders"), std::move(orderRows))
        .insert(QStringLiteral("inventory"), std::move(inventoryRows))
        .insert(QStringLiteral("designTemplateCount"), count(designTemplates.size()))
        .insert(QStringLiteral("aiIdeaCount"), count(aiIdeas.size()))
        .insert(QStringLiteral("templateMasterCount"), count(templateMasters.size()))
        .insert(QStringLiteral("detailedTemplateCount"), count(detailedTemplates.size()))
        .insert(QStringLiteral("proofRecordCount"), count(proofRecords.size()));
    // The last step is reported only once the text exists, and errorDescription stays empty.
    StudioBackupDocument document{QString::fromUtf8(Json::writePrettySorted(snapshot)), {}};
    stepDone();
    return document;
}
