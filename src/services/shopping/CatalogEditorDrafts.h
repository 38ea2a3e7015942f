#pragma once

// The working copies of the two catalogue editors: the values a retailer or product
// sheet opens with, and how Save writes them into the record or makes a new one.
// Texts are stored as typed; only the sale price and the surface pieces are trimmed.
// The sale price is typed in the locale's number format and shown in its short form.

#include "core/Decimal.h"
#include "core/LocalizedNumbers.h"
#include "models/ShoppingModels.h"
#include "store/StoreContext.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

struct RetailerDraft {
    QString name;
    QString slug;
    QString website;
    bool affiliateEnabled = false;
    QString affiliateTrackingCode;
    bool hasApi = false;
    bool hasProductFeed = false;
    bool supportsOnline = true;
    bool supportsInStore = false;
    QString storeLocatorUrl;
    QString shippingNotes;
    QString disclaimerText = trademarkDisclaimer();
    bool isActive = true;

    static QString trademarkDisclaimer();
    static RetailerDraft of(const Retailer& retailer);

    // Save needs a name with something besides white space.
    bool canSave() const { return !name.trimmed().isEmpty(); }
    // The slug as typed; when empty, the name in lower case with each blank a "-".
    QString resolvedSlug() const;

    // Overwrites the editable fields and stamps lastSyncedAt; id and logo stay.
    void writeTo(Retailer& retailer, const QDateTime& now) const;
    std::unique_ptr<Retailer> make(const QUuid& id, const QDateTime& now) const;
};

// The retailer picker's choice: none (a manually named retailer) or a retailer id,
// which may name a retailer deleted since the product was saved.
struct RetailProductDraft {
    QString name;
    QString externalSku;
    QString brand;
    QString manufacturer;
    QString category = QStringLiteral("Craft Materials");
    RetailMaterialCategory materialCategory = RetailMaterialCategory::permanentVinyl;
    QString adhesiveType;
    QString finish = QStringLiteral("Matte");
    QString color = QStringLiteral("White");
    Decimal width = 12;
    Decimal length = 72;
    bool heatPressRequired = false;
    QString recommendedBlade = QStringLiteral("Fine-point blade");
    QString recommendedCutSettings = QStringLiteral("Use manufacturer guidance and test cut first.");
    QString suitableSurfaces; // comma-separated as the owner types it
    std::optional<QUuid> retailerID;
    QString retailerName;
    Decimal regularPrice = 0;
    QString salePriceText;
    QString productUrl;
    QString affiliateUrl;
    RetailInventoryStatus inventoryStatus = RetailInventoryStatus::unknown;
    bool isDemo = false;
    bool isArchived = false;

    // A new product: the first retailer of the list (by name) preselected.
    static RetailProductDraft forNew(const QList<Retailer*>& retailers);
    // An existing product as stored, its retailer link included: a product without a
    // retailer id stays a manually named one, and an id whose retailer is gone is kept.
    static RetailProductDraft of(const RetailProduct& product);

    // Whether the name has something besides white space: Save is offered only then.
    bool hasName() const { return !name.trimmed().isEmpty(); }
    // Save needs a name, and a sale price text that is empty or reads as an amount in
    // the locale.
    bool canSave() const { return hasName() && salePriceReading().refusal.isEmpty(); }
    // The sale price text read as an amount of money in the locale's format, as every
    // price is typed ("$3.99" or "3.99"; "3.99 €" is refused): no value and no refusal
    // when it is empty or only white space (no sale price).
    NumberReading salePriceReading() const;
    // The sale price read; none when the text is empty or refused.
    std::optional<Decimal> salePrice() const;
    // The comma-separated surfaces, pieces trimmed, empty ones dropped.
    QStringList surfaceList() const;

    // Overwrites what the form edits, stamps the price and stock checks and updatedAt
    // and marks the product as the owner's entry; every other field stays.
    void writeTo(RetailProduct& product, const QDateTime& now) const;
    // A new product; an empty SKU becomes the text of a fresh UUID.
    std::unique_ptr<RetailProduct> make(const QUuid& id, const QDateTime& now) const;
};

// What both editors' Save does: the draft written into the record (or a new record
// inserted when there is none), then the store saved at once. A refused save is the
// store's to report (its saveFailed signal); the change stays pending for the next
// save. False only when the draft has no name to save.
template <typename Draft, typename Record>
bool saveCatalogDraft(StoreContext& store, Record* record, const Draft& draft, const QDateTime& now)
{
    if (!draft.canSave())
        return false;
    if (record)
        draft.writeTo(*record, now);
    else
        store.insert(draft.make(QUuid::createUuid(), now));
    store.save();
    return true;
}
