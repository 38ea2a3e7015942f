/*
 * Copies stored retailers and products into plain values that an editor can change freely, then
 * writes them back or builds new records from them. Values come in through `of`, or through
 * defaults for a new record, and leave through `writeTo` or `make`, which share the helpers for
 * the slug, the surfaces and the sale price. Neither way out checks the draft, so `canSave` has to
 * pass first, as saveCatalogDraft ensures. A new editable field needs its line in `of`, `writeTo`
 * and `make` alike, or an edit to it is lost.
 */
#include "services/shopping/CatalogEditorDrafts.h"

#include "core/UuidText.h"

QString RetailerDraft::trademarkDisclaimer()
{
    return QStringLiteral("Retailer and product names are trademarks of their respective owners. Thistlemarch Pro is "
                          "not affiliated with, sponsored by, authorized by, or endorsed by any listed retailer "
                          "unless a written partnership is separately disclosed.");
}

// Replaces every default of the draft, so a disclaimer stored empty opens empty and not as the
// standard text.
RetailerDraft RetailerDraft::of(const Retailer& retailer)
{
    RetailerDraft draft;
    draft.name = retailer.name();
    draft.slug = retailer.slug();
    draft.website = retailer.website();
    draft.affiliateEnabled = retailer.affiliateEnabled();
    draft.affiliateTrackingCode = retailer.affiliateTrackingCode();
    draft.hasApi = retailer.hasApi();
    draft.hasProductFeed = retailer.hasProductFeed();
    draft.supportsOnline = retailer.supportsOnline();
    draft.supportsInStore = retailer.supportsInStore();
    draft.storeLocatorUrl = retailer.storeLocatorUrl();
    draft.shippingNotes = retailer.shippingNotes();
    draft.disclaimerText = retailer.disclaimerText();
    draft.isActive = retailer.isActive();
    return draft;
}

// A typed slug wins, so renaming a retailer keeps its stored slug until that field is emptied.
// "Home Craft Shop" gives "home-craft-shop"; two blanks in a row give two hyphens, and punctuation
// stays.
QString RetailerDraft::resolvedSlug() const
{
    if (!slug.isEmpty())
        return slug;
    return name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

void RetailerDraft::writeTo(Retailer& retailer, const QDateTime& now) const
{
    retailer.setName(name);
    retailer.setSlug(resolvedSlug());
    retailer.setWebsite(website);
    retailer.setAffiliateEnabled(affiliateEnabled);
    retailer.setAffiliateTrackingCode(affiliateTrackingCode);
    retailer.setHasApi(hasApi);
    retailer.setHasProductFeed(hasProductFeed);
    retailer.setSupportsOnline(supportsOnline);
    retailer.setSupportsInStore(supportsInStore);
    retailer.setStoreLocatorUrl(storeLocatorUrl);
    retailer.setShippingNotes(shippingNotes);
    retailer.setDisclaimerText(disclaimerText);
    retailer.setIsActive(isActive);
    retailer.setLastSyncedAt(now);
}

std::unique_ptr<Retailer> RetailerDraft::make(const QUuid& id, const QDateTime& now) const
{
    // The arguments go by position, and the four flags after the tracking code could be swapped
    // without a compile error. The empty text after the slug is the logo, which the draft does not
    // hold.
    return std::make_unique<Retailer>(id, name, resolvedSlug(), QString(), website, affiliateEnabled,
                                      affiliateTrackingCode, hasApi, hasProductFeed, supportsOnline, supportsInStore,
                                      storeLocatorUrl, shippingNotes, disclaimerText, now, isActive);
}

RetailProductDraft RetailProductDraft::forNew(const QList<Retailer*>& retailers)
{
    RetailProductDraft draft;
    // Id and name come from the same retailer and are set together; with an empty list the draft
    // names no retailer.
    if (!retailers.isEmpty()) {
        draft.retailerID = retailers.first()->id();
        draft.retailerName = retailers.first()->name();
    }
    return draft;
}

RetailProductDraft RetailProductDraft::of(const RetailProduct& product)
{
    RetailProductDraft draft;
    draft.name = product.name();
    draft.externalSku = product.externalSku();
    draft.brand = product.brand();
    draft.manufacturer = product.manufacturer();
    draft.category = product.category();
    draft.materialCategory = product.materialCategory();
    draft.adhesiveType = product.adhesiveType();
    draft.finish = product.finish();
    draft.color = product.color();
    draft.width = product.width();
    draft.length = product.length();
    draft.heatPressRequired = product.heatPressRequired();
    draft.recommendedBlade = product.recommendedBlade();
    draft.recommendedCutSettings = product.recommendedCutSettings();
    // surfaceList() undoes this join: it splits at the comma and trims the blank that follows.
    draft.suitableSurfaces = product.suitableSurfaces().join(QStringLiteral(", "));
    // Saving a product unchanged must not link it to some retailer it never named.
    draft.retailerID = product.retailerId();
    draft.retailerName = product.retailerName();
    draft.regularPrice = product.regularPrice();
    // A product without a sale price leaves the text empty, which salePriceReading() turns back
    // into no sale price.
    if (product.salePrice())
        draft.salePriceText = localizedShortNumberText(*product.salePrice());
    draft.productUrl = product.productUrl();
    draft.affiliateUrl = product.affiliateUrl();
    draft.inventoryStatus = product.inventoryStatus();
    draft.isDemo = product.isDemo();
    draft.isArchived = product.isArchived();
    return draft;
}

NumberReading RetailProductDraft::salePriceReading() const
{
    // Blank text never reaches the number reader, so it carries no refusal and canSave() accepts
    // it.
    if (salePriceText.trimmed().isEmpty())
        return {};
    return readLocalizedCurrency(salePriceText);
}

// Empty and refused texts both come out as none here; only the reading's refusal tells them apart.
// Writing a draft that failed canSave() would therefore clear the stored sale price.
std::optional<Decimal> RetailProductDraft::salePrice() const
{
    return salePriceReading().value;
}

QStringList RetailProductDraft::surfaceList() const
{
    QStringList pieces;
    for (const QString& piece : suitableSurfaces.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = piece.trimmed();
        // SkipEmptyParts drops only pieces with no characters at all. "Wood, ,Glass,," splits into
        // "Wood", " " and "Glass", and this check removes the blank one, leaving two surfaces.
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return pieces;
}

void RetailProductDraft::writeTo(RetailProduct& product, const QDateTime& now) const
{
    product.setExternalSku(externalSku);
    product.setName(name);
    product.setBrand(brand);
    product.setManufacturer(manufacturer);
    product.setCategory(category);
    product.setMaterialCategory(materialCategory);
    product.setAdhesiveType(adhesiveType);
    product.setFinish(finish);
    product.setColor(color);
    product.setWidth(width);
    product.setLength(length);
    product.setHeatPressRequired(heatPressRequired);
    product.setRecommendedBlade(recommendedBlade);
    product.setRecommendedCutSettings(recommendedCutSettings);
    product.setSuitableSurfaces(surfaceList());
    product.setRetailerId(retailerID);
    product.setRetailerName(retailerName);
    product.setRegularPrice(regularPrice);
    product.setSalePrice(salePrice());
    product.setProductUrl(productUrl);
    product.setAffiliateUrl(affiliateUrl);
    product.setInventoryStatus(inventoryStatus);
    // Each save counts as a fresh check, even with the price untouched, so the seven days that
    // MaterialDeals::nextPriceChange counts start again.
    product.setLastPriceCheck(now);
    product.setLastInventoryCheck(now);
    product.setIsDemo(isDemo);
    // The draft does not carry the data source, so saving relabels a product whatever its source
    // was.
    product.setDataSourceRawValue(rawValue(ShoppingDataSource::adminEntry));
    product.setIsArchived(isArchived);
    product.setUpdatedAt(now);
}

std::unique_ptr<RetailProduct> RetailProductDraft::make(const QUuid& id, const QDateTime& now) const
{
    // Only an entirely empty SKU is replaced, by a UUID separate from the record's id.
    const QString sku = externalSku.isEmpty() ? UuidText::write(QUuid::createUuid()) : externalSku;
    // Many neighbouring arguments share a type, so their order must follow the constructor
    // exactly. The literals and empty values stand for fields the form does not edit; writeTo()
    // leaves those alone on an existing product.
    return std::make_unique<RetailProduct>(
        id, sku, name, brand, manufacturer, category, materialCategory, adhesiveType, finish, color, width, length,
        Decimal(0), QStringLiteral("in"), heatPressRequired, QStringList{QStringLiteral("Cricut Maker 4")},
        recommendedBlade, recommendedCutSettings, surfaceList(), QString(), QString(), QString(), retailerID,
        retailerName, regularPrice, salePrice(), std::nullopt, std::nullopt, productUrl, affiliateUrl, QString(),
        inventoryStatus, now, now, isDemo, ShoppingDataSource::adminEntry, isArchived, false, now, now);
}
