/*
 * Models a catalogue item as a flat set of stored values with no links to other objects. The
 * category is kept as text and read through a typed accessor backed by the EnumCases table, and
 * the reorder test is worked out from the two stock fields at each call, so there is no flag to
 * keep up to date.
 */
#pragma once

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "store/StoreObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Named in advance because only references to it appear here; the source file that builds the
// description includes the full type.
class EntityInfo;

// The last case, customProducts, doubles as the fallback for category text that is not recognised.
enum class ProductCategory {
    tShirts,
    sweatshirts,
    tumblers,
    mugs,
    weddingSigns,
    realtorClosingGifts,
    dealershipGifts,
    businessSigns,
    windowDecals,
    vehicleDecals,
    pantryLabels,
    giftBoxes,
    ornaments,
    homeDecor,
    employeeRecognition,
    eventProducts,
    customProducts,
};

template <>
struct EnumCases<ProductCategory> {
    // The texts, not the enumerators' positions, are what categoryRawValue works with, so
    // reordering the enum does not disturb stored categories. Changing a text does: values already
    // stored in the old wording would read as customProducts. Keep the size of 17 equal to the
    // number of rows, since a missing row would compile and leave an entry with a null text.
    static constexpr std::array<std::pair<ProductCategory, const char*>, 17> table{{
        {ProductCategory::tShirts, "T-shirts"},
        {ProductCategory::sweatshirts, "Sweatshirts"},
        {ProductCategory::tumblers, "Tumblers"},
        {ProductCategory::mugs, "Mugs"},
        {ProductCategory::weddingSigns, "Wedding Signs"},
        {ProductCategory::realtorClosingGifts, "Realtor Closing Gifts"},
        {ProductCategory::dealershipGifts, "Dealership Gifts"},
        {ProductCategory::businessSigns, "Business Signs"},
        {ProductCategory::windowDecals, "Window Decals"},
        {ProductCategory::vehicleDecals, "Vehicle Decals"},
        {ProductCategory::pantryLabels, "Pantry Labels"},
        {ProductCategory::giftBoxes, "Gift Boxes"},
        {ProductCategory::ornaments, "Ornaments"},
        {ProductCategory::homeDecor, "Home Decor"},
        {ProductCategory::employeeRecognition, "Employee Recognition"},
        {ProductCategory::eventProducts, "Event Products"},
        {ProductCategory::customProducts, "Custom Products"},
    }};
};

// One catalogue item with its cost inputs, prices, supplier details and stock count.
class Product final : public StoreObject {
public:
    // Leaves the members at the defaults that their declarations give them.
    Product();
    Product(const QUuid& id, const QString& name, ProductCategory category, const QString& productDescription,
            const std::optional<QByteArray>& productPhotoBookmark, const Decimal& blankProductCost,
            const Decimal& standardLaborMinutes, const Decimal& standardMaterialCost, const Decimal& packagingCost,
            const Decimal& overheadAllowance, const Decimal& suggestedRetailPrice, const Decimal& wholesalePrice,
            const Decimal& defaultProfitMarginPercent, const QString& supplier, const QString& supplierItemNumber,
            std::int64_t currentQuantity, std::int64_t reorderPoint, bool isActive, const QDateTime& dateCreated);

    static const EntityInfo& staticEntityInfo();
    // Lets code that holds only a StoreObject reference reach the Product description.
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    // Each of these lines declares a getter, a setter and a member named `m_` plus the getter's
    // name. The two stock figures are signed whole numbers compared by needsReorder(): with a
    // reorder point of 5, a quantity of 5 already needs reordering and 6 does not.
    STORE_FIELD(QString, name, setName)
    STORE_FIELD(QString, categoryRawValue, setCategoryRawValue)
    STORE_FIELD(QString, productDescription, setProductDescription)
    STORE_FIELD(std::optional<QByteArray>, productPhotoBookmark, setProductPhotoBookmark)
    STORE_FIELD(Decimal, blankProductCost, setBlankProductCost)
    STORE_FIELD(Decimal, standardLaborMinutes, setStandardLaborMinutes)
    STORE_FIELD(Decimal, standardMaterialCost, setStandardMaterialCost)
    STORE_FIELD(Decimal, packagingCost, setPackagingCost)
    STORE_FIELD(Decimal, overheadAllowance, setOverheadAllowance)
    STORE_FIELD(Decimal, suggestedRetailPrice, setSuggestedRetailPrice)
    STORE_FIELD(Decimal, wholesalePrice, setWholesalePrice)
    STORE_FIELD(Decimal, defaultProfitMarginPercent, setDefaultProfitMarginPercent)
    STORE_FIELD(QString, supplier, setSupplier)
    STORE_FIELD(QString, supplierItemNumber, setSupplierItemNumber)
    STORE_FIELD(std::int64_t, currentQuantity, setCurrentQuantity)
    STORE_FIELD(std::int64_t, reorderPoint, setReorderPoint)
    STORE_FIELD(bool, isActive, setIsActive)
    STORE_FIELD(QDateTime, dateCreated, setDateCreated)

    ProductCategory category() const { return enumValueOr(m_categoryRawValue, ProductCategory::customProducts); }
    // Writes by way of the raw setter, so a category set here and one set as text end up in the
    // same field.
    void setCategory(ProductCategory v) { setCategoryRawValue(rawValue(v)); }

    // At or below the reorder point; activity and category play no part.
    bool needsReorder() const { return m_currentQuantity <= m_reorderPoint; }
};
