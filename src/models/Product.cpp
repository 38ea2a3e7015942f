/*
 * Fills a Product from its full set of values and describes its stored members to the store. The
 * constructor turns the category into text, the form in which the class keeps it, and
 * staticEntityInfo() ties each member to an attribute name. A new stored field therefore needs a
 * line in both places as well as its declaration in the header.
 */
#include "models/Product.h"

#include "store/EntityInfo.h"

Product::Product() = default;

// Values are copied as given, with no range checks or rounding. Many neighbours share the type
// Decimal, so a swapped pair of arguments compiles; keep calls in this exact order.
Product::Product(const QUuid& id, const QString& name, ProductCategory category, const QString& productDescription,
                 const std::optional<QByteArray>& productPhotoBookmark, const Decimal& blankProductCost,
                 const Decimal& standardLaborMinutes, const Decimal& standardMaterialCost, const Decimal& packagingCost,
                 const Decimal& overheadAllowance, const Decimal& suggestedRetailPrice, const Decimal& wholesalePrice,
                 const Decimal& defaultProfitMarginPercent, const QString& supplier, const QString& supplierItemNumber,
                 std::int64_t currentQuantity, std::int64_t reorderPoint, bool isActive, const QDateTime& dateCreated)
    : m_name(name)
    , m_categoryRawValue(rawValue(category))
    , m_productDescription(productDescription)
    , m_productPhotoBookmark(productPhotoBookmark)
    , m_blankProductCost(blankProductCost)
    , m_standardLaborMinutes(standardLaborMinutes)
    , m_standardMaterialCost(standardMaterialCost)
    , m_packagingCost(packagingCost)
    , m_overheadAllowance(overheadAllowance)
    , m_suggestedRetailPrice(suggestedRetailPrice)
    , m_wholesalePrice(wholesalePrice)
    , m_defaultProfitMarginPercent(defaultProfitMarginPercent)
    , m_supplier(supplier)
    , m_supplierItemNumber(supplierItemNumber)
    , m_currentQuantity(currentQuantity)
    , m_reorderPoint(reorderPoint)
    , m_isActive(isActive)
    , m_dateCreated(dateCreated)
{
    // The id belongs to the StoreObject base, so it cannot stand in the member initialiser list
    // and is set in the body.
    setId(id);
}

const EntityInfo& Product::staticEntityInfo()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The names are plain strings: renaming a member does not rename its attribute.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<Product>("Product", "product")
        .attribute("name", &Product::m_name)
        .attribute("categoryRawValue", &Product::m_categoryRawValue)
        .attribute("productDescription", &Product::m_productDescription)
        .attribute("productPhotoBookmark", &Product::m_productPhotoBookmark)
        .attribute("blankProductCost", &Product::m_blankProductCost)
        .attribute("standardLaborMinutes", &Product::m_standardLaborMinutes)
        .attribute("standardMaterialCost", &Product::m_standardMaterialCost)
        .attribute("packagingCost", &Product::m_packagingCost)
        .attribute("overheadAllowance", &Product::m_overheadAllowance)
        .attribute("suggestedRetailPrice", &Product::m_suggestedRetailPrice)
        .attribute("wholesalePrice", &Product::m_wholesalePrice)
        .attribute("defaultProfitMarginPercent", &Product::m_defaultProfitMarginPercent)
        .attribute("supplier", &Product::m_supplier)
        .attribute("supplierItemNumber", &Product::m_supplierItemNumber)
        .attribute("currentQuantity", &Product::m_currentQuantity)
        .attribute("reorderPoint", &Product::m_reorderPoint)
        .attribute("isActive", &Product::m_isActive)
        .attribute("dateCreated", &Product::m_dateCreated)
        .build();
    return *info;
}
