#pragma once

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "store/StoreObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class EntityInfo;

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
    Product();
    Product(const QUuid& id, const QString& name, ProductCategory category, const QString& productDescription,
            const std::optional<QByteArray>& productPhotoBookmark, const Decimal& blankProductCost,
            const Decimal& standardLaborMinutes, const Decimal& standardMaterialCost, const Decimal& packagingCost,
            const Decimal& overheadAllowance, const Decimal& suggestedRetailPrice, const Decimal& wholesalePrice,
            const Decimal& defaultProfitMarginPercent, const QString& supplier, const QString& supplierItemNumber,
            std::int64_t currentQuantity, std::int64_t reorderPoint, bool isActive, const QDateTime& dateCreated);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    const QString& name() const { return m_name; }
    void setName(const QString& v) { set(m_name, v); }
    const QString& categoryRawValue() const { return m_categoryRawValue; }
    void setCategoryRawValue(const QString& v) { set(m_categoryRawValue, v); }
    const QString& productDescription() const { return m_productDescription; }
    void setProductDescription(const QString& v) { set(m_productDescription, v); }
    const std::optional<QByteArray>& productPhotoBookmark() const { return m_productPhotoBookmark; }
    void setProductPhotoBookmark(const std::optional<QByteArray>& v) { set(m_productPhotoBookmark, v); }
    const Decimal& blankProductCost() const { return m_blankProductCost; }
    void setBlankProductCost(const Decimal& v) { set(m_blankProductCost, v); }
    const Decimal& standardLaborMinutes() const { return m_standardLaborMinutes; }
    void setStandardLaborMinutes(const Decimal& v) { set(m_standardLaborMinutes, v); }
    const Decimal& standardMaterialCost() const { return m_standardMaterialCost; }
    void setStandardMaterialCost(const Decimal& v) { set(m_standardMaterialCost, v); }
    const Decimal& packagingCost() const { return m_packagingCost; }
    void setPackagingCost(const Decimal& v) { set(m_packagingCost, v); }
    const Decimal& overheadAllowance() const { return m_overheadAllowance; }
    void setOverheadAllowance(const Decimal& v) { set(m_overheadAllowance, v); }
    const Decimal& suggestedRetailPrice() const { return m_suggestedRetailPrice; }
    void setSuggestedRetailPrice(const Decimal& v) { set(m_suggestedRetailPrice, v); }
    const Decimal& wholesalePrice() const { return m_wholesalePrice; }
    void setWholesalePrice(const Decimal& v) { set(m_wholesalePrice, v); }
    const Decimal& defaultProfitMarginPercent() const { return m_defaultProfitMarginPercent; }
    void setDefaultProfitMarginPercent(const Decimal& v) { set(m_defaultProfitMarginPercent, v); }
    const QString& supplier() const { return m_supplier; }
    void setSupplier(const QString& v) { set(m_supplier, v); }
    const QString& supplierItemNumber() const { return m_supplierItemNumber; }
    void setSupplierItemNumber(const QString& v) { set(m_supplierItemNumber, v); }
    std::int64_t currentQuantity() const { return m_currentQuantity; }
    void setCurrentQuantity(std::int64_t v) { set(m_currentQuantity, v); }
    std::int64_t reorderPoint() const { return m_reorderPoint; }
    void setReorderPoint(std::int64_t v) { set(m_reorderPoint, v); }
    bool isActive() const { return m_isActive; }
    void setIsActive(bool v) { set(m_isActive, v); }
    const QDateTime& dateCreated() const { return m_dateCreated; }
    void setDateCreated(const QDateTime& v) { set(m_dateCreated, v); }

    ProductCategory category() const { return enumValueOr(m_categoryRawValue, ProductCategory::customProducts); }
    void setCategory(ProductCategory v) { setCategoryRawValue(rawValue(v)); }

    // At or below the reorder point; activity and category play no part.
    bool needsReorder() const { return m_currentQuantity <= m_reorderPoint; }

private:
    QString m_name;
    QString m_categoryRawValue;
    QString m_productDescription;
    std::optional<QByteArray> m_productPhotoBookmark;
    Decimal m_blankProductCost;
    Decimal m_standardLaborMinutes;
    Decimal m_standardMaterialCost;
    Decimal m_packagingCost;
    Decimal m_overheadAllowance;
    Decimal m_suggestedRetailPrice;
    Decimal m_wholesalePrice;
    Decimal m_defaultProfitMarginPercent;
    QString m_supplier;
    QString m_supplierItemNumber;
    std::int64_t m_currentQuantity = 0;
    std::int64_t m_reorderPoint = 0;
    bool m_isActive = false;
    QDateTime m_dateCreated;
};
