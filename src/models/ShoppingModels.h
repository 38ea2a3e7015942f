#pragma once

// The material shopping catalogue: retailers and their products as the owner types
// them in, stored recommendations, price checks, the owner's shopping preferences and
// submitted prices. Nothing here fetches anything: every price is one the owner entered.

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "core/Json.h"
#include "core/StudioClock.h"
#include "store/StoreObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class EntityInfo;

enum class RetailMaterialCategory {
    permanentVinyl,
    removableVinyl,
    heatTransferVinyl,
    stencilVinyl,
    printableVinyl,
    transferTape,
    cardstock,
    adhesive,
    blank,
    tool,
    packaging,
    other,
};

template <>
struct EnumCases<RetailMaterialCategory> {
    static constexpr std::array<std::pair<RetailMaterialCategory, const char*>, 12> table{{
        {RetailMaterialCategory::permanentVinyl, "Permanent Vinyl"},
        {RetailMaterialCategory::removableVinyl, "Removable Vinyl"},
        {RetailMaterialCategory::heatTransferVinyl, "Heat-Transfer Vinyl"},
        {RetailMaterialCategory::stencilVinyl, "Stencil Vinyl"},
        {RetailMaterialCategory::printableVinyl, "Printable Vinyl"},
        {RetailMaterialCategory::transferTape, "Transfer Tape"},
        {RetailMaterialCategory::cardstock, "Cardstock"},
        {RetailMaterialCategory::adhesive, "Adhesive"},
        {RetailMaterialCategory::blank, "Blank"},
        {RetailMaterialCategory::tool, "Tool"},
        {RetailMaterialCategory::packaging, "Packaging"},
        {RetailMaterialCategory::other, "Other"},
    }};
};

enum class RetailInventoryStatus { inStock, lowStock, onlineOnly, inStoreOnly, outOfStock, unknown };

template <>
struct EnumCases<RetailInventoryStatus> {
    static constexpr std::array<std::pair<RetailInventoryStatus, const char*>, 6> table{{
        {RetailInventoryStatus::inStock, "In Stock"},
        {RetailInventoryStatus::lowStock, "Low Stock"},
        {RetailInventoryStatus::onlineOnly, "Online Only"},
        {RetailInventoryStatus::inStoreOnly, "In Store Only"},
        {RetailInventoryStatus::outOfStock, "Out of Stock"},
        {RetailInventoryStatus::unknown, "Unknown"},
    }};
};

enum class MaterialRecommendationPriority { primary, alternative };

template <>
struct EnumCases<MaterialRecommendationPriority> {
    static constexpr std::array<std::pair<MaterialRecommendationPriority, const char*>, 2> table{{
        {MaterialRecommendationPriority::primary, "Primary"},
        {MaterialRecommendationPriority::alternative, "Alternative"},
    }};
};

enum class MaterialAlternativeKind { bestOverall, bestBudget, bestProfessional };

template <>
struct EnumCases<MaterialAlternativeKind> {
    static constexpr std::array<std::pair<MaterialAlternativeKind, const char*>, 3> table{{
        {MaterialAlternativeKind::bestOverall, "Best Overall"},
        {MaterialAlternativeKind::bestBudget, "Best Budget"},
        {MaterialAlternativeKind::bestProfessional, "Best Professional"},
    }};
};

// Where a catalogue price came from. Every price is the owner's own entry; the text is
// written and never read back as a case.
enum class ShoppingDataSource { adminEntry };

template <>
struct EnumCases<ShoppingDataSource> {
    static constexpr std::array<std::pair<ShoppingDataSource, const char*>, 1> table{{
        {ShoppingDataSource::adminEntry, "Admin Entry"},
    }};
};

enum class ShoppingQualityLevel { budget, balanced, professional };

template <>
struct EnumCases<ShoppingQualityLevel> {
    static constexpr std::array<std::pair<ShoppingQualityLevel, const char*>, 3> table{{
        {ShoppingQualityLevel::budget, "Budget"},
        {ShoppingQualityLevel::balanced, "Balanced"},
        {ShoppingQualityLevel::professional, "Professional"},
    }};
};

enum class ShoppingFulfillmentPreference { either, online, inStore, pickup, shipping };

template <>
struct EnumCases<ShoppingFulfillmentPreference> {
    static constexpr std::array<std::pair<ShoppingFulfillmentPreference, const char*>, 5> table{{
        {ShoppingFulfillmentPreference::either, "Either"},
        {ShoppingFulfillmentPreference::online, "Online"},
        {ShoppingFulfillmentPreference::inStore, "In Store"},
        {ShoppingFulfillmentPreference::pickup, "Pickup"},
        {ShoppingFulfillmentPreference::shipping, "Shipping"},
    }};
};

// The "|"-joined lists of the shopping records: split at every "|", each piece
// trimmed, empty pieces dropped, order and duplicates kept.
QStringList splitList(const QString& raw);
// The pieces joined with "|" as they are (no trimming); an empty list is empty text.
QString joinList(const QStringList& pieces);

// One product offered beside a recommended one.
struct MaterialRecommendationAlternative {
    QUuid id;
    QString kindRawValue;
    std::optional<QUuid> productID;
    QString productName;
    QString retailerName;
    Decimal price; // the product's price in force when the alternative was made
    QString explanation;

    // A new id unless one is given.
    static MaterialRecommendationAlternative make(MaterialAlternativeKind kind, const std::optional<QUuid>& productID,
                                                  const QString& productName, const QString& retailerName,
                                                  const Decimal& price, const QString& explanation,
                                                  const QUuid& id = QUuid::createUuid());

    // Any text that names no kind reads as Best Overall.
    MaterialAlternativeKind kind() const { return enumValueOr(kindRawValue, MaterialAlternativeKind::bestOverall); }

    // Prices compare by value (5 equals 5.00).
    bool operator==(const MaterialRecommendationAlternative&) const = default;

    // The JSON object: "id", "kindRawValue", "productID" (only when present),
    // "productName", "retailerName", "price", "explanation", in that order.
    JsonValue toJson() const;
    // Keys in any order, unknown keys ignored; "productID" may be missing or null. A
    // missing key, a value of another type or an unreadable UUID gives nothing.
    static std::optional<MaterialRecommendationAlternative> fromJson(const JsonValue& object);

    // A compact JSON array of the objects, in list order.
    static QByteArray encodeList(const QList<MaterialRecommendationAlternative>& alternatives);
    // All or nothing: one unreadable object makes the whole list unreadable.
    static std::optional<QList<MaterialRecommendationAlternative>> decodeList(const QByteArray& data);
};

// A shop the owner buys from. Products name it by id and keep their own copy of its
// name, so renaming or deleting a retailer leaves its products as they were.
class Retailer final : public StoreObject {
public:
    Retailer();
    Retailer(const QUuid& id, const QString& name, const QString& slug, const QString& logoUrl,
             const QString& website, bool affiliateEnabled, const QString& affiliateTrackingCode, bool hasApi,
             bool hasProductFeed, bool supportsOnline, bool supportsInStore, const QString& storeLocatorUrl,
             const QString& shippingNotes, const QString& disclaimerText, const std::optional<QDateTime>& lastSyncedAt,
             bool isActive);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, name, setName)
    STORE_FIELD(QString, slug, setSlug)
    STORE_FIELD(QString, logoUrl, setLogoUrl)
    STORE_FIELD(QString, website, setWebsite)
    STORE_FIELD(bool, affiliateEnabled, setAffiliateEnabled)
    STORE_FIELD(QString, affiliateTrackingCode, setAffiliateTrackingCode)
    STORE_FIELD(bool, hasApi, setHasApi)
    STORE_FIELD(bool, hasProductFeed, setHasProductFeed)
    STORE_FIELD(bool, supportsOnline, setSupportsOnline)
    STORE_FIELD(bool, supportsInStore, setSupportsInStore)
    STORE_FIELD(QString, storeLocatorUrl, setStoreLocatorUrl)
    STORE_FIELD(QString, shippingNotes, setShippingNotes)
    STORE_FIELD(QString, disclaimerText, setDisclaimerText)
    STORE_FIELD(std::optional<QDateTime>, lastSyncedAt, setLastSyncedAt)
    STORE_FIELD(bool, isActive, setIsActive)
};

// A material a retailer sells, with its price, sale window, stock state and the
// cutting facts the recommendations need. The derived values that depend on the time
// take it from the caller.
class RetailProduct final : public StoreObject {
public:
    RetailProduct();
    // The three typed values are stored as their raw texts, the two lists joined with
    // "|" as given.
    RetailProduct(const QUuid& id, const QString& externalSku, const QString& name, const QString& brand,
                  const QString& manufacturer, const QString& category, RetailMaterialCategory materialCategory,
                  const QString& adhesiveType, const QString& finish, const QString& color, const Decimal& width,
                  const Decimal& length, const Decimal& thickness, const QString& dimensionUnit,
                  bool heatPressRequired, const QStringList& cuttingMachineCompatibility,
                  const QString& recommendedBlade, const QString& recommendedCutSettings,
                  const QStringList& suitableSurfaces, const QString& indoorOutdoorRating, const QString& washability,
                  const QString& durabilityNotes, const std::optional<QUuid>& retailerId, const QString& retailerName,
                  const Decimal& regularPrice, const std::optional<Decimal>& salePrice,
                  const std::optional<QDateTime>& saleStart, const std::optional<QDateTime>& saleEnd,
                  const QString& productUrl, const QString& affiliateUrl, const QString& imageUrl,
                  RetailInventoryStatus inventoryStatus, const QDateTime& lastPriceCheck,
                  const QDateTime& lastInventoryCheck, bool isDemo, ShoppingDataSource dataSource, bool isArchived,
                  bool needsPriceApproval, const QDateTime& createdAt, const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, externalSku, setExternalSku)
    STORE_FIELD(QString, name, setName)
    STORE_FIELD(QString, brand, setBrand)
    STORE_FIELD(QString, manufacturer, setManufacturer)
    STORE_FIELD(QString, category, setCategory)
    STORE_FIELD(QString, materialCategoryRawValue, setMaterialCategoryRawValue)
    STORE_FIELD(QString, adhesiveType, setAdhesiveType)
    STORE_FIELD(QString, finish, setFinish)
    STORE_FIELD(QString, color, setColor)
    STORE_FIELD(Decimal, width, setWidth)
    STORE_FIELD(Decimal, length, setLength)
    STORE_FIELD(Decimal, thickness, setThickness)
    STORE_FIELD(QString, dimensionUnit, setDimensionUnit)
    STORE_FIELD(bool, heatPressRequired, setHeatPressRequired)
    STORE_FIELD(QString, cuttingMachineCompatibilityRawValue, setCuttingMachineCompatibilityRawValue)
    STORE_FIELD(QString, recommendedBlade, setRecommendedBlade)
    STORE_FIELD(QString, recommendedCutSettings, setRecommendedCutSettings)
    STORE_FIELD(QString, suitableSurfacesRawValue, setSuitableSurfacesRawValue)
    STORE_FIELD(QString, indoorOutdoorRating, setIndoorOutdoorRating)
    STORE_FIELD(QString, washability, setWashability)
    STORE_FIELD(QString, durabilityNotes, setDurabilityNotes)
    STORE_FIELD(std::optional<QUuid>, retailerId, setRetailerId)
    STORE_FIELD(QString, retailerName, setRetailerName)
    STORE_FIELD(Decimal, regularPrice, setRegularPrice)
    STORE_FIELD(std::optional<Decimal>, salePrice, setSalePrice)
    STORE_FIELD(std::optional<QDateTime>, saleStart, setSaleStart)
    STORE_FIELD(std::optional<QDateTime>, saleEnd, setSaleEnd)
    STORE_FIELD(QString, productUrl, setProductUrl)
    STORE_FIELD(QString, affiliateUrl, setAffiliateUrl)
    STORE_FIELD(QString, imageUrl, setImageUrl)
    STORE_FIELD(QString, inventoryStatusRawValue, setInventoryStatusRawValue)
    STORE_FIELD(QDateTime, lastPriceCheck, setLastPriceCheck)
    STORE_FIELD(QDateTime, lastInventoryCheck, setLastInventoryCheck)
    STORE_FIELD(bool, isDemo, setIsDemo)
    STORE_FIELD(QString, dataSourceRawValue, setDataSourceRawValue)
    STORE_FIELD(bool, isArchived, setIsArchived)
    STORE_FIELD(bool, needsPriceApproval, setNeedsPriceApproval)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)

public:
    // Exact match; any other text reads as Other, and stays stored as it is.
    RetailMaterialCategory materialCategory() const
    {
        return enumValueOr(m_materialCategoryRawValue, RetailMaterialCategory::other);
    }
    void setMaterialCategory(RetailMaterialCategory category) { setMaterialCategoryRawValue(rawValue(category)); }

    // Exact match; any other text reads as Unknown.
    RetailInventoryStatus inventoryStatus() const
    {
        return enumValueOr(m_inventoryStatusRawValue, RetailInventoryStatus::unknown);
    }
    void setInventoryStatus(RetailInventoryStatus status) { setInventoryStatusRawValue(rawValue(status)); }

    QStringList cuttingMachineCompatibility() const { return splitList(m_cuttingMachineCompatibilityRawValue); }
    QStringList suitableSurfaces() const { return splitList(m_suitableSurfacesRawValue); }
    void setSuitableSurfaces(const QStringList& surfaces) { setSuitableSurfacesRawValue(joinList(surfaces)); }

    // The sale price while a sale runs at `now` (both bounds inclusive, a missing bound
    // no limit, a sale price above 0 only), else the regular price. A sale price above
    // the regular price is still the price in force. Not rounded.
    Decimal currentPrice(const QDateTime& now) const;
    // How far the price in force is below the regular price; never negative.
    Decimal saleSavings(const QDateTime& now) const;
    // Width times length, each counted only when above 0, in the stored numbers as
    // they are (the unit is not consulted).
    Decimal coverageSquareInches() const;
    // From 7 whole local days after the last price check on.
    bool priceIsStale(const QDateTime& now) const;
    // "Price last checked: " and the check time.
    QString priceFreshnessLabel() const;
    // The freshness text, after a warning for an unverified price.
    QString demoPriceLabel() const;
};

// A recommendation in stored form. The table exists and stays empty: recommendations
// are computed whenever they are shown.
class ProjectMaterialRecommendation final : public StoreObject {
public:
    ProjectMaterialRecommendation();
    ProjectMaterialRecommendation(const QUuid& id, const std::optional<QUuid>& projectId,
                                  const QString& projectTitle, const std::optional<QUuid>& productId,
                                  const QString& productName, const std::optional<QUuid>& retailerId,
                                  const QString& retailerName, const Decimal& quantityRequired,
                                  const Decimal& recommendedPurchaseQuantity, const Decimal& wasteAllowancePercent,
                                  const QString& reasonRecommended, MaterialRecommendationPriority priority,
                                  const QList<MaterialRecommendationAlternative>& alternatives,
                                  const QDateTime& createdAt, const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(std::optional<QUuid>, projectId, setProjectId)
    STORE_FIELD(QString, projectTitle, setProjectTitle)
    STORE_FIELD(std::optional<QUuid>, productId, setProductId)
    STORE_FIELD(QString, productName, setProductName)
    STORE_FIELD(std::optional<QUuid>, retailerId, setRetailerId)
    STORE_FIELD(QString, retailerName, setRetailerName)
    STORE_FIELD(Decimal, quantityRequired, setQuantityRequired)
    STORE_FIELD(Decimal, recommendedPurchaseQuantity, setRecommendedPurchaseQuantity)
    STORE_FIELD(Decimal, wasteAllowancePercent, setWasteAllowancePercent)
    STORE_FIELD(QString, reasonRecommended, setReasonRecommended)
    STORE_FIELD(QString, priorityRawValue, setPriorityRawValue)
    STORE_FIELD(QByteArray, alternativesData, setAlternativesData)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)

public:
    // Any other text reads as Primary.
    MaterialRecommendationPriority priority() const
    {
        return enumValueOr(m_priorityRawValue, MaterialRecommendationPriority::primary);
    }
    void setPriority(MaterialRecommendationPriority priority) { setPriorityRawValue(rawValue(priority)); }

    // An unreadable document reads as no alternatives.
    QList<MaterialRecommendationAlternative> alternatives() const;
    void setAlternatives(const QList<MaterialRecommendationAlternative>& alternatives);
};

// A price check in stored form. The table exists and stays empty: checks are stamped
// on the product itself.
class RetailPriceSnapshot final : public StoreObject {
public:
    RetailPriceSnapshot();
    RetailPriceSnapshot(const QUuid& id, const std::optional<QUuid>& productId, const std::optional<QUuid>& retailerId,
                        const Decimal& regularPrice, const std::optional<Decimal>& salePrice,
                        RetailInventoryStatus inventoryStatus, const QDateTime& checkedAt, ShoppingDataSource source,
                        bool isDemo);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(std::optional<QUuid>, productId, setProductId)
    STORE_FIELD(std::optional<QUuid>, retailerId, setRetailerId)
    STORE_FIELD(Decimal, regularPrice, setRegularPrice)
    STORE_FIELD(std::optional<Decimal>, salePrice, setSalePrice)
    STORE_FIELD(QString, inventoryStatusRawValue, setInventoryStatusRawValue)
    STORE_FIELD(QDateTime, checkedAt, setCheckedAt)
    STORE_FIELD(QString, sourceRawValue, setSourceRawValue)
    STORE_FIELD(bool, isDemo, setIsDemo)

public:
    // Any other text reads as Unknown.
    RetailInventoryStatus inventoryStatus() const
    {
        return enumValueOr(m_inventoryStatusRawValue, RetailInventoryStatus::unknown);
    }
    // Any other text reads as Admin Entry, the only source there is.
    ShoppingDataSource source() const { return enumValueOr(m_sourceRawValue, ShoppingDataSource::adminEntry); }
};

// The owner's shopping preferences. One row in practice, read as the first row.
class ShoppingUserPreference final : public StoreObject {
public:
    ShoppingUserPreference();
    // The two lists are stored joined with "|" as given; the two typed values as their
    // raw texts.
    ShoppingUserPreference(const QUuid& id, const QStringList& preferredRetailers, const QStringList& preferredBrands,
                           ShoppingQualityLevel qualityLevel, const Decimal& budgetLimit,
                           ShoppingFulfillmentPreference fulfillmentPreference, bool affiliateOptIn,
                           bool saleAlertsEnabled, const QString& zipCodePrefix, const QDateTime& createdAt,
                           const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, preferredRetailersRawValue, setPreferredRetailersRawValue)
    STORE_FIELD(QString, preferredBrandsRawValue, setPreferredBrandsRawValue)
    STORE_FIELD(QString, qualityLevelRawValue, setQualityLevelRawValue)
    STORE_FIELD(Decimal, budgetLimit, setBudgetLimit)
    STORE_FIELD(QString, fulfillmentPreferenceRawValue, setFulfillmentPreferenceRawValue)
    STORE_FIELD(bool, affiliateOptIn, setAffiliateOptIn)
    STORE_FIELD(bool, saleAlertsEnabled, setSaleAlertsEnabled)
    STORE_FIELD(QString, zipCodePrefix, setZipCodePrefix)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)

public:
    // Exact match; any other text reads as Balanced.
    ShoppingQualityLevel qualityLevel() const
    {
        return enumValueOr(m_qualityLevelRawValue, ShoppingQualityLevel::balanced);
    }
    // Stores the raw text, then stamps updatedAt with the clock's time, even when the
    // level is unchanged. No other setter touches updatedAt.
    void setQualityLevel(ShoppingQualityLevel level, const StudioClock& clock = systemNow);

    // Exact match; any other text reads as Either.
    ShoppingFulfillmentPreference fulfillmentPreference() const
    {
        return enumValueOr(m_fulfillmentPreferenceRawValue, ShoppingFulfillmentPreference::either);
    }
    // Stores the raw text, then stamps updatedAt, as the quality level does.
    void setFulfillmentPreference(ShoppingFulfillmentPreference preference, const StudioClock& clock = systemNow);

    QStringList preferredRetailers() const { return splitList(m_preferredRetailersRawValue); }
    QStringList preferredBrands() const { return splitList(m_preferredBrandsRawValue); }
};

// A price someone submitted for a product. Nothing in the program enters them; the
// table is only queried and its pending rows counted.
class UserSubmittedPrice final : public StoreObject {
public:
    UserSubmittedPrice();
    UserSubmittedPrice(const QUuid& id, const std::optional<QUuid>& productId, const QString& productName,
                       const QString& retailerName, const Decimal& submittedPrice, const QDateTime& submittedAt,
                       const QString& submitterNotes, const std::optional<QDateTime>& approvedAt,
                       const std::optional<QDateTime>& archivedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(std::optional<QUuid>, productId, setProductId)
    STORE_FIELD(QString, productName, setProductName)
    STORE_FIELD(QString, retailerName, setRetailerName)
    STORE_FIELD(Decimal, submittedPrice, setSubmittedPrice)
    STORE_FIELD(QDateTime, submittedAt, setSubmittedAt)
    STORE_FIELD(QString, submitterNotes, setSubmitterNotes)
    STORE_FIELD(std::optional<QDateTime>, approvedAt, setApprovedAt)
    STORE_FIELD(std::optional<QDateTime>, archivedAt, setArchivedAt)

public:
    bool isApproved() const { return m_approvedAt.has_value(); }
    bool isArchived() const { return m_archivedAt.has_value(); }
};
