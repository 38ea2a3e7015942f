/*
 * Implements the stored records for shopping: retailers, their products, material recommendations,
 * price snapshots, preferences and submitted prices. The constructors flatten rich values into
 * storable ones, so enums become raw text, string lists become one joined string, and a
 * recommendation's alternatives become compact JSON bytes. Each staticEntityInfo() then names
 * those flattened members for the store. Reading goes the other way through splitList() and
 * decodeList(), while the product methods work out the price, savings and age of a price check
 * from the stored fields and a time the caller supplies. Records refer to one another by optional
 * id plus a copied name, not by pointer.
 */
#include "models/ShoppingModels.h"

#include "core/CalendarDates.h"
#include "core/StoredTextList.h"
#include "core/UuidText.h"
#include "store/EntityInfo.h"

namespace {

// Shared by splitList() and joinList() so that both agree. Changing it would leave lists already
// stored with the old separator unsplit.
const QChar listSeparator = u'|';

} // namespace

// Reads back what joinList() wrote; the two must change together.
QStringList splitList(const QString& raw)
{
    return StoredTextList::read(raw, listSeparator);
}

QString joinList(const QStringList& pieces)
{
    // Pieces are joined as they are, with no escaping, so a piece must not contain the separator
    // itself. An empty list and a list of one empty piece both give an empty string.
    return pieces.join(listSeparator);
}

// MaterialRecommendationAlternative

MaterialRecommendationAlternative MaterialRecommendationAlternative::make(
    MaterialAlternativeKind kind, const std::optional<QUuid>& productID, const QString& productName,
    const QString& retailerName, const Decimal& price, const QString& explanation, const QUuid& id)
{
    // The braces fill the members in the order the struct lists them, which is not the order of
    // the parameters: the id is the last argument but the first member. The kind is stored as its
    // text.
    return {id, rawValue(kind), productID, productName, retailerName, price, explanation};
}

// The member names written here must match those fromJson() looks up, because a required one that
// is missing makes the whole record unreadable.
JsonValue MaterialRecommendationAlternative::toJson() const
{
    JsonValue object = JsonValue::object();
    object.insert("id", JsonValue::fromString(UuidText::write(id)))
        .insert("kindRawValue", JsonValue::fromString(kindRawValue));
    // An alternative without a product has no productID member at all, rather than a null one;
    // fromJson() accepts either form.
    if (productID)
        object.insert("productID", JsonValue::fromString(UuidText::write(*productID)));
    object.insert("productName", JsonValue::fromString(productName))
        .insert("retailerName", JsonValue::fromString(retailerName))
        .insert("price", JsonValue::fromDecimal(price))
        .insert("explanation", JsonValue::fromString(explanation));
    return object;
}

// Reads all or nothing: a missing or unusable member gives none instead of a half-filled
// alternative. The kind is kept as text without being checked against the known kinds, so an
// unfamiliar one survives being read and written again.
std::optional<MaterialRecommendationAlternative> MaterialRecommendationAlternative::fromJson(const JsonValue& object)
{
    if (!object.isObject())
        return std::nullopt;
    const std::optional<QString> idText = object.stringMember(u"id");
    const std::optional<QString> kind = object.stringMember(u"kindRawValue");
    const std::optional<QString> productName = object.stringMember(u"productName");
    const std::optional<QString> retailerName = object.stringMember(u"retailerName");
    const std::optional<Decimal> price = object.decimalMember(u"price");
    const std::optional<QString> explanation = object.stringMember(u"explanation");
    // Checked together before any of them is dereferenced below. Empty text still passes, since
    // only an absent value counts as missing here.
    if (!idText || !kind || !productName || !retailerName || !price || !explanation)
        return std::nullopt;
    // Text that is present but is not an id fails the record, since an alternative must have one.
    const std::optional<QUuid> id = UuidText::read(*idText);
    if (!id)
        return std::nullopt;
    std::optional<QUuid> productID;
    // Three cases are kept apart: absent or null means no product, a readable id is taken, and
    // anything else rejects the record rather than quietly dropping the link.
    if (const JsonValue* product = object.member(u"productID"); product && !product->isNull()) {
        const std::optional<QString> productText = product->toString();
        if (!productText)
            return std::nullopt;
        productID = UuidText::read(*productText);
        if (!productID)
            return std::nullopt;
    }
    // Positional again, so a member added or moved in the struct must be followed here and in
    // make().
    return MaterialRecommendationAlternative{*id, *kind, productID, *productName, *retailerName, *price, *explanation};
}

QByteArray MaterialRecommendationAlternative::encodeList(const QList<MaterialRecommendationAlternative>& alternatives)
{
    // Starting from an array value means that no alternatives are written as an empty JSON array,
    // not as empty bytes.
    JsonValue list = JsonValue::array();
    for (const MaterialRecommendationAlternative& alternative : alternatives)
        list.append(alternative.toJson());
    return Json::writeCompact(list);
}

std::optional<QList<MaterialRecommendationAlternative>>
MaterialRecommendationAlternative::decodeList(const QByteArray& data)
{
    // Passes fromJson() as the reader of the elements. The result is none when the bytes cannot be
    // decoded, which is distinct from a decoded list with no entries.
    return Json::decodeArray<MaterialRecommendationAlternative>(data, &MaterialRecommendationAlternative::fromJson);
}

// Retailer

Retailer::Retailer() = default;

// Six flags and many texts sit side by side in this list, so a swapped pair compiles without
// complaint. A lastSyncedAt without a value is kept as such rather than replaced by a date.
Retailer::Retailer(const QUuid& id, const QString& name, const QString& slug, const QString& logoUrl,
                   const QString& website, bool affiliateEnabled, const QString& affiliateTrackingCode, bool hasApi,
                   bool hasProductFeed, bool supportsOnline, bool supportsInStore, const QString& storeLocatorUrl,
                   const QString& shippingNotes, const QString& disclaimerText,
                   const std::optional<QDateTime>& lastSyncedAt, bool isActive)
    : m_name(name)
    , m_slug(slug)
    , m_logoUrl(logoUrl)
    , m_website(website)
    , m_affiliateEnabled(affiliateEnabled)
    , m_affiliateTrackingCode(affiliateTrackingCode)
    , m_hasApi(hasApi)
    , m_hasProductFeed(hasProductFeed)
    , m_supportsOnline(supportsOnline)
    , m_supportsInStore(supportsInStore)
    , m_storeLocatorUrl(storeLocatorUrl)
    , m_shippingNotes(shippingNotes)
    , m_disclaimerText(disclaimerText)
    , m_lastSyncedAt(lastSyncedAt)
    , m_isActive(isActive)
{
    // Set in the body because the id is part of the StoreObject base and not a member of this
    // class.
    setId(id);
}

const EntityInfo& Retailer::staticEntityInfo()
{
    // Made once, on the first call, and shared by all later ones. The attribute strings stand
    // apart from the member names, so a renamed member can keep its attribute name.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<Retailer>("Retailer", "retailer")
        .attribute("name", &Retailer::m_name)
        .attribute("slug", &Retailer::m_slug)
        .attribute("logoUrl", &Retailer::m_logoUrl)
        .attribute("website", &Retailer::m_website)
        .attribute("affiliateEnabled", &Retailer::m_affiliateEnabled)
        .attribute("affiliateTrackingCode", &Retailer::m_affiliateTrackingCode)
        .attribute("hasApi", &Retailer::m_hasApi)
        .attribute("hasProductFeed", &Retailer::m_hasProductFeed)
        .attribute("supportsOnline", &Retailer::m_supportsOnline)
        .attribute("supportsInStore", &Retailer::m_supportsInStore)
        .attribute("storeLocatorUrl", &Retailer::m_storeLocatorUrl)
        .attribute("shippingNotes", &Retailer::m_shippingNotes)
        .attribute("disclaimerText", &Retailer::m_disclaimerText)
        .attribute("lastSyncedAt", &Retailer::m_lastSyncedAt)
        .attribute("isActive", &Retailer::m_isActive)
        .build();
    return *info;
}

// RetailProduct

RetailProduct::RetailProduct() = default;

// The three enums are reduced to their texts and the two string lists to joined strings, so the
// members differ in type from the parameters. The retailer is held as an optional id with its name
// alongside, which lets the name be shown without looking the retailer up.
RetailProduct::RetailProduct(
    const QUuid& id, const QString& externalSku, const QString& name, const QString& brand,
    const QString& manufacturer, const QString& category, RetailMaterialCategory materialCategory,
    const QString& adhesiveType, const QString& finish, const QString& color, const Decimal& width,
    const Decimal& length, const Decimal& thickness, const QString& dimensionUnit, bool heatPressRequired,
    const QStringList& cuttingMachineCompatibility, const QString& recommendedBlade,
    const QString& recommendedCutSettings, const QStringList& suitableSurfaces, const QString& indoorOutdoorRating,
    const QString& washability, const QString& durabilityNotes, const std::optional<QUuid>& retailerId,
    const QString& retailerName, const Decimal& regularPrice, const std::optional<Decimal>& salePrice,
    const std::optional<QDateTime>& saleStart, const std::optional<QDateTime>& saleEnd, const QString& productUrl,
    const QString& affiliateUrl, const QString& imageUrl, RetailInventoryStatus inventoryStatus,
    const QDateTime& lastPriceCheck, const QDateTime& lastInventoryCheck, bool isDemo, ShoppingDataSource dataSource,
    bool isArchived, bool needsPriceApproval, const QDateTime& createdAt, const QDateTime& updatedAt)
    : m_externalSku(externalSku)
    , m_name(name)
    , m_brand(brand)
    , m_manufacturer(manufacturer)
    , m_category(category)
    , m_materialCategoryRawValue(rawValue(materialCategory))
    , m_adhesiveType(adhesiveType)
    , m_finish(finish)
    , m_color(color)
    , m_width(width)
    , m_length(length)
    , m_thickness(thickness)
    , m_dimensionUnit(dimensionUnit)
    , m_heatPressRequired(heatPressRequired)
    , m_cuttingMachineCompatibilityRawValue(joinList(cuttingMachineCompatibility))
    , m_recommendedBlade(recommendedBlade)
    , m_recommendedCutSettings(recommendedCutSettings)
    , m_suitableSurfacesRawValue(joinList(suitableSurfaces))
    , m_indoorOutdoorRating(indoorOutdoorRating)
    , m_washability(washability)
    , m_durabilityNotes(durabilityNotes)
    , m_retailerId(retailerId)
    , m_retailerName(retailerName)
    , m_regularPrice(regularPrice)
    , m_salePrice(salePrice)
    , m_saleStart(saleStart)
    , m_saleEnd(saleEnd)
    , m_productUrl(productUrl)
    , m_affiliateUrl(affiliateUrl)
    , m_imageUrl(imageUrl)
    , m_inventoryStatusRawValue(rawValue(inventoryStatus))
    , m_lastPriceCheck(lastPriceCheck)
    , m_lastInventoryCheck(lastInventoryCheck)
    , m_isDemo(isDemo)
    , m_dataSourceRawValue(rawValue(dataSource))
    , m_isArchived(isArchived)
    , m_needsPriceApproval(needsPriceApproval)
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
{
    setId(id);
}

const EntityInfo& RetailProduct::staticEntityInfo()
{
    // The flattened fields are listed under names ending in RawValue, since it is the text that is
    // stored. Calculated figures such as the current price have no attribute; they depend on the
    // moment they are asked for.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<RetailProduct>("RetailProduct", "retail product")
        .attribute("externalSku", &RetailProduct::m_externalSku)
        .attribute("name", &RetailProduct::m_name)
        .attribute("brand", &RetailProduct::m_brand)
        .attribute("manufacturer", &RetailProduct::m_manufacturer)
        .attribute("category", &RetailProduct::m_category)
        .attribute("materialCategoryRawValue", &RetailProduct::m_materialCategoryRawValue)
        .attribute("adhesiveType", &RetailProduct::m_adhesiveType)
        .attribute("finish", &RetailProduct::m_finish)
        .attribute("color", &RetailProduct::m_color)
        .attribute("width", &RetailProduct::m_width)
        .attribute("length", &RetailProduct::m_length)
        .attribute("thickness", &RetailProduct::m_thickness)
        .attribute("dimensionUnit", &RetailProduct::m_dimensionUnit)
        .attribute("heatPressRequired", &RetailProduct::m_heatPressRequired)
        .attribute("cuttingMachineCompatibilityRawValue", &RetailProduct::m_cuttingMachineCompatibilityRawValue)
        .attribute("recommendedBlade", &RetailProduct::m_recommendedBlade)
        .attribute("recommendedCutSettings", &RetailProduct::m_recommendedCutSettings)
        .attribute("suitableSurfacesRawValue", &RetailProduct::m_suitableSurfacesRawValue)
        .attribute("indoorOutdoorRating", &RetailProduct::m_indoorOutdoorRating)
        .attribute("washability", &RetailProduct::m_washability)
        .attribute("durabilityNotes", &RetailProduct::m_durabilityNotes)
        .attribute("retailerId", &RetailProduct::m_retailerId)
        .attribute("retailerName", &RetailProduct::m_retailerName)
        .attribute("regularPrice", &RetailProduct::m_regularPrice)
        .attribute("salePrice", &RetailProduct::m_salePrice)
        .attribute("saleStart", &RetailProduct::m_saleStart)
        .attribute("saleEnd", &RetailProduct::m_saleEnd)
        .attribute("productUrl", &RetailProduct::m_productUrl)
        .attribute("affiliateUrl", &RetailProduct::m_affiliateUrl)
        .attribute("imageUrl", &RetailProduct::m_imageUrl)
        .attribute("inventoryStatusRawValue", &RetailProduct::m_inventoryStatusRawValue)
        .attribute("lastPriceCheck", &RetailProduct::m_lastPriceCheck)
        .attribute("lastInventoryCheck", &RetailProduct::m_lastInventoryCheck)
        .attribute("isDemo", &RetailProduct::m_isDemo)
        .attribute("dataSourceRawValue", &RetailProduct::m_dataSourceRawValue)
        .attribute("isArchived", &RetailProduct::m_isArchived)
        .attribute("needsPriceApproval", &RetailProduct::m_needsPriceApproval)
        .attribute("createdAt", &RetailProduct::m_createdAt)
        .attribute("updatedAt", &RetailProduct::m_updatedAt)
        .build();
    return *info;
}

// Gives the sale price while a sale is running and the regular price otherwise. The caller
// supplies the time, so several figures can be worked out for the same moment.
Decimal RetailProduct::currentPrice(const QDateTime& now) const
{
    // A sale price of zero or less counts as no sale, so such a value does not make the product
    // appear free.
    if (!m_salePrice || *m_salePrice <= Decimal(0))
        return m_regularPrice;
    // A missing start leaves the sale open on that side. The comparison is strict, so the sale
    // price already applies at the exact moment of the start.
    if (m_saleStart && *m_saleStart > now)
        return m_regularPrice;
    // The end is inclusive too: a sale ending at 12:00 still applies at 12:00 exactly and is over
    // one millisecond later. Without an end the sale goes on indefinitely.
    if (m_saleEnd && *m_saleEnd < now)
        return m_regularPrice;
    // The sale price is not compared with the regular one, so it is returned even when it is the
    // higher of the two; saleSavings() allows for that.
    return *m_salePrice;
}

Decimal RetailProduct::saleSavings(const QDateTime& now) const
{
    // Builds on currentPrice(), so outside the sale period the difference is zero. With a regular
    // price of 10.00 and a running sale at 7.50 it is 2.50.
    const Decimal difference = m_regularPrice - currentPrice(now);
    // Held at zero for a sale price above the regular one: 10.00 against 12.00 would otherwise
    // report savings of -2.00.
    return difference > Decimal(0) ? difference : Decimal(0);
}

Decimal RetailProduct::coverageSquareInches() const
{
    // Each side is held at zero before multiplying. Otherwise two negative sides, say -12 and -12,
    // would give a believable area of 144. A product with either side unset at zero has no
    // coverage, while 12 by 24 gives 288.
    const Decimal width = m_width > Decimal(0) ? m_width : Decimal(0);
    const Decimal length = m_length > Decimal(0) ? m_length : Decimal(0);
    return width * length;
}

// A price is stale once seven whole local days have passed since its last check; six are still
// fresh. The two shortcuts must give the same answer as the calendar test at the end, so a change
// to that limit has to move them as well.
bool RetailProduct::priceIsStale(const QDateTime& now) const
{
    // Whole local days differ from elapsed days by no more than the change in the UTC
    // offset between the two moments, which is never more than a day: only near the
    // limit is the calendar asked (which reads the time zone on every call).
    constexpr qint64 day = 24 * 3600 * 1000;
    // The shortcuts need two valid times to measure between; with an invalid one the decision is
    // left to the calendar function.
    if (m_lastPriceCheck.isValid() && now.isValid()) {
        const qint64 elapsed = m_lastPriceCheck.msecsTo(now);
        // Eight elapsed days less at most one day of offset change still leave seven whole days,
        // which is past the limit.
        if (elapsed >= 8 * day)
            return true;
        // Under six elapsed days plus at most one day of offset change stays under seven, so no
        // more than six whole days have passed. A check time later than `now` gives a negative
        // figure and also ends here.
        if (elapsed < 6 * day)
            return false;
    }
    // Reached for spans from six up to eight days, or for invalid times. With no offset change,
    // 6.5 days count as 6 and are fresh, while 7.5 days count as 7 and are stale.
    return CalendarDates::wholeDaysBetween(m_lastPriceCheck, now) > 6;
}

QString RetailProduct::priceFreshnessLabel() const
{
    // States the time of the check and nothing about its age; a caller that wants a warning must
    // ask priceIsStale() as well.
    return QStringLiteral("Price last checked: ") + CalendarDates::abbreviatedDateAndShortTime(m_lastPriceCheck);
}

QString RetailProduct::demoPriceLabel() const
{
    // The warning goes in front of the usual label, so a demo product still shows when its price
    // was checked. The space that ends the literal separates the two sentences.
    if (m_isDemo)
        return QStringLiteral("Unverified price - confirm before purchasing. ") + priceFreshnessLabel();
    return priceFreshnessLabel();
}

// ProjectMaterialRecommendation

ProjectMaterialRecommendation::ProjectMaterialRecommendation() = default;

// The alternatives are encoded to JSON bytes at once, so later changes to the caller's list do not
// reach the record. Project, product and retailer are optional ids with their titles or names
// copied beside them.
ProjectMaterialRecommendation::ProjectMaterialRecommendation(
    const QUuid& id, const std::optional<QUuid>& projectId, const QString& projectTitle,
    const std::optional<QUuid>& productId, const QString& productName, const std::optional<QUuid>& retailerId,
    const QString& retailerName, const Decimal& quantityRequired, const Decimal& recommendedPurchaseQuantity,
    const Decimal& wasteAllowancePercent, const QString& reasonRecommended, MaterialRecommendationPriority priority,
    const QList<MaterialRecommendationAlternative>& alternatives, const QDateTime& createdAt,
    const QDateTime& updatedAt)
    : m_projectId(projectId)
    , m_projectTitle(projectTitle)
    , m_productId(productId)
    , m_productName(productName)
    , m_retailerId(retailerId)
    , m_retailerName(retailerName)
    , m_quantityRequired(quantityRequired)
    , m_recommendedPurchaseQuantity(recommendedPurchaseQuantity)
    , m_wasteAllowancePercent(wasteAllowancePercent)
    , m_reasonRecommended(reasonRecommended)
    , m_priorityRawValue(rawValue(priority))
    , m_alternativesData(MaterialRecommendationAlternative::encodeList(alternatives))
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
{
    setId(id);
}

const EntityInfo& ProjectMaterialRecommendation::staticEntityInfo()
{
    using R = ProjectMaterialRecommendation;
    // The alternatives are one attribute holding their encoded bytes. A change to their JSON form
    // therefore affects stored records even though this table stays the same.
    static const std::unique_ptr<EntityInfo> info =
        EntityBuilder<R>("ProjectMaterialRecommendation", "material recommendation")
            .attribute("projectId", &R::m_projectId)
            .attribute("projectTitle", &R::m_projectTitle)
            .attribute("productId", &R::m_productId)
            .attribute("productName", &R::m_productName)
            .attribute("retailerId", &R::m_retailerId)
            .attribute("retailerName", &R::m_retailerName)
            .attribute("quantityRequired", &R::m_quantityRequired)
            .attribute("recommendedPurchaseQuantity", &R::m_recommendedPurchaseQuantity)
            .attribute("wasteAllowancePercent", &R::m_wasteAllowancePercent)
            .attribute("reasonRecommended", &R::m_reasonRecommended)
            .attribute("priorityRawValue", &R::m_priorityRawValue)
            .attribute("alternativesData", &R::m_alternativesData)
            .attribute("createdAt", &R::m_createdAt)
            .attribute("updatedAt", &R::m_updatedAt)
            .build();
    return *info;
}

// Decodes the stored bytes anew on each call and returns a separate list, so changing the result
// does not change the record; pass it to setAlternatives() for that. Bytes that cannot be decoded
// give an empty list, which looks the same to the caller as having no alternatives.
QList<MaterialRecommendationAlternative> ProjectMaterialRecommendation::alternatives() const
{
    return MaterialRecommendationAlternative::decodeList(m_alternativesData)
        .value_or(QList<MaterialRecommendationAlternative>());
}

void ProjectMaterialRecommendation::setAlternatives(const QList<MaterialRecommendationAlternative>& alternatives)
{
    // Replaces the whole encoded list through the raw setter. Nothing here sets updatedAt, in
    // contrast to the preference setters below.
    setAlternativesData(MaterialRecommendationAlternative::encodeList(alternatives));
}

// RetailPriceSnapshot

RetailPriceSnapshot::RetailPriceSnapshot() = default;

// Keeps its own copy of the prices and stock state, with checkedAt as the time they belong to, so
// a later price change on the product leaves the snapshot as it was. A missing sale price stays
// missing rather than becoming zero.
RetailPriceSnapshot::RetailPriceSnapshot(const QUuid& id, const std::optional<QUuid>& productId,
                                         const std::optional<QUuid>& retailerId, const Decimal& regularPrice,
                                         const std::optional<Decimal>& salePrice,
                                         RetailInventoryStatus inventoryStatus, const QDateTime& checkedAt,
                                         ShoppingDataSource source, bool isDemo)
    : m_productId(productId)
    , m_retailerId(retailerId)
    , m_regularPrice(regularPrice)
    , m_salePrice(salePrice)
    , m_inventoryStatusRawValue(rawValue(inventoryStatus))
    , m_checkedAt(checkedAt)
    , m_sourceRawValue(rawValue(source))
    , m_isDemo(isDemo)
{
    setId(id);
}

const EntityInfo& RetailPriceSnapshot::staticEntityInfo()
{
    using R = RetailPriceSnapshot;
    // The source is stored under sourceRawValue here, while RetailProduct uses dataSourceRawValue
    // for the same enum; the two names are not interchangeable.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<R>("RetailPriceSnapshot", "price snapshot")
        .attribute("productId", &R::m_productId)
        .attribute("retailerId", &R::m_retailerId)
        .attribute("regularPrice", &R::m_regularPrice)
        .attribute("salePrice", &R::m_salePrice)
        .attribute("inventoryStatusRawValue", &R::m_inventoryStatusRawValue)
        .attribute("checkedAt", &R::m_checkedAt)
        .attribute("sourceRawValue", &R::m_sourceRawValue)
        .attribute("isDemo", &R::m_isDemo)
        .build();
    return *info;
}

// ShoppingUserPreference

ShoppingUserPreference::ShoppingUserPreference() = default;

// Retailers and brands are joined into single strings, so the rule that a piece must not contain
// the separator applies to these names too.
ShoppingUserPreference::ShoppingUserPreference(const QUuid& id, const QStringList& preferredRetailers,
                                               const QStringList& preferredBrands, ShoppingQualityLevel qualityLevel,
                                               const Decimal& budgetLimit,
                                               ShoppingFulfillmentPreference fulfillmentPreference,
                                               bool affiliateOptIn, bool saleAlertsEnabled,
                                               const QString& zipCodePrefix, const QDateTime& createdAt,
                                               const QDateTime& updatedAt)
    : m_preferredRetailersRawValue(joinList(preferredRetailers))
    , m_preferredBrandsRawValue(joinList(preferredBrands))
    , m_qualityLevelRawValue(rawValue(qualityLevel))
    , m_budgetLimit(budgetLimit)
    , m_fulfillmentPreferenceRawValue(rawValue(fulfillmentPreference))
    , m_affiliateOptIn(affiliateOptIn)
    , m_saleAlertsEnabled(saleAlertsEnabled)
    , m_zipCodePrefix(zipCodePrefix)
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
{
    setId(id);
}

const EntityInfo& ShoppingUserPreference::staticEntityInfo()
{
    using R = ShoppingUserPreference;
    // The list and enum attributes hold the flattened text, so their stored form depends on
    // joinList() and on the enum tables.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<R>("ShoppingUserPreference", "shopping preferences")
        .attribute("preferredRetailersRawValue", &R::m_preferredRetailersRawValue)
        .attribute("preferredBrandsRawValue", &R::m_preferredBrandsRawValue)
        .attribute("qualityLevelRawValue", &R::m_qualityLevelRawValue)
        .attribute("budgetLimit", &R::m_budgetLimit)
        .attribute("fulfillmentPreferenceRawValue", &R::m_fulfillmentPreferenceRawValue)
        .attribute("affiliateOptIn", &R::m_affiliateOptIn)
        .attribute("saleAlertsEnabled", &R::m_saleAlertsEnabled)
        .attribute("zipCodePrefix", &R::m_zipCodePrefix)
        .attribute("createdAt", &R::m_createdAt)
        .attribute("updatedAt", &R::m_updatedAt)
        .build();
    return *info;
}

// Writes the level and then stamps the record with the time from the caller's clock, not the
// system's, so the caller decides what counts as now. The stamp moves even when the level is the
// same as before.
void ShoppingUserPreference::setQualityLevel(ShoppingQualityLevel level, const StudioClock& clock)
{
    setQualityLevelRawValue(rawValue(level));
    setUpdatedAt(clock());
}

void ShoppingUserPreference::setFulfillmentPreference(ShoppingFulfillmentPreference preference,
                                                      const StudioClock& clock)
{
    // Same pairing as in setQualityLevel(): calling the raw setter alone would skip the stamp that
    // follows.
    setFulfillmentPreferenceRawValue(rawValue(preference));
    setUpdatedAt(clock());
}

// UserSubmittedPrice

UserSubmittedPrice::UserSubmittedPrice() = default;

// Approval and archiving are two separate optional times, and the constructor accepts any
// combination of them, including both or neither. The product id may be missing too, in which case
// the product's name is what identifies the entry.
UserSubmittedPrice::UserSubmittedPrice(const QUuid& id, const std::optional<QUuid>& productId,
                                       const QString& productName, const QString& retailerName,
                                       const Decimal& submittedPrice, const QDateTime& submittedAt,
                                       const QString& submitterNotes, const std::optional<QDateTime>& approvedAt,
                                       const std::optional<QDateTime>& archivedAt)
    : m_productId(productId)
    , m_productName(productName)
    , m_retailerName(retailerName)
    , m_submittedPrice(submittedPrice)
    , m_submittedAt(submittedAt)
    , m_submitterNotes(submitterNotes)
    , m_approvedAt(approvedAt)
    , m_archivedAt(archivedAt)
{
    setId(id);
}

const EntityInfo& UserSubmittedPrice::staticEntityInfo()
{
    using R = UserSubmittedPrice;
    // The optional times are stored as they are, so an entry without approval is told apart by a
    // missing value and needs no separate flag.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<R>("UserSubmittedPrice", "submitted price")
        .attribute("productId", &R::m_productId)
        .attribute("productName", &R::m_productName)
        .attribute("retailerName", &R::m_retailerName)
        .attribute("submittedPrice", &R::m_submittedPrice)
        .attribute("submittedAt", &R::m_submittedAt)
        .attribute("submitterNotes", &R::m_submitterNotes)
        .attribute("approvedAt", &R::m_approvedAt)
        .attribute("archivedAt", &R::m_archivedAt)
        .build();
    return *info;
}
