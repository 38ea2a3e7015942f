/*
 * Builds the business settings record and describes its fields to the store. The constructor
 * copies its arguments into the members, converting only the measurement unit, which is kept as
 * its raw text. The entity description pairs attribute names with member pointers, so fields of
 * different types are listed in one chain, and entityInfo() in the header hands out that same
 * description for an instance.
 */
#include "models/BusinessSettings.h"

#include "store/EntityInfo.h"

// Sets no id and no field itself: what a fresh record holds comes from the base class and from the
// fields' own initialisation.
BusinessSettings::BusinessSettings() = default;

// Seven Decimal parameters stand in a row, from salesTaxRate to monthlyProfitGoal, so the compiler
// cannot catch two of them given in the wrong order. No range is checked either: a negative rate
// or a percentage above 100 goes into the record as passed. A bookmark that is not there is passed
// as nullopt, which stays distinct from an empty byte array.
BusinessSettings::BusinessSettings(const QUuid& id, const QString& businessName, const QString& ownerName, const std::optional<QByteArray>& businessLogoBookmark, const QString& email, const QString& phone, const QString& address, const QString& website, const Decimal& salesTaxRate, const Decimal& defaultLaborRate, const Decimal& defaultOverheadPercentage, const Decimal& defaultProfitMarginPercentage, const Decimal& defaultDepositPercentage, const Decimal& monthlyRevenueGoal, const Decimal& monthlyProfitGoal, const QString& orderNumberPrefix, MeasurementUnit measurementUnit, const std::optional<QByteArray>& defaultExportFolderBookmark, bool automaticBackupsEnabled, const std::optional<QByteArray>& backupFolderBookmark, const QDateTime& createdAt, const QDateTime& updatedAt)
    : m_businessName(businessName)
    , m_ownerName(ownerName)
    , m_businessLogoBookmark(businessLogoBookmark)
    , m_email(email)
    , m_phone(phone)
    , m_address(address)
    , m_website(website)
    , m_salesTaxRate(salesTaxRate)
    , m_defaultLaborRate(defaultLaborRate)
    , m_defaultOverheadPercentage(defaultOverheadPercentage)
    , m_defaultProfitMarginPercentage(defaultProfitMarginPercentage)
    , m_defaultDepositPercentage(defaultDepositPercentage)
    , m_monthlyRevenueGoal(monthlyRevenueGoal)
    , m_monthlyProfitGoal(monthlyProfitGoal)
    , m_orderNumberPrefix(orderNumberPrefix)
    , m_measurementUnitRawValue(rawValue(measurementUnit))
    , m_defaultExportFolderBookmark(defaultExportFolderBookmark)
    , m_automaticBackupsEnabled(automaticBackupsEnabled)
    , m_backupFolderBookmark(backupFolderBookmark)
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
{
    // Done in the body because the id belongs to the base class.
    setId(id);
}

const EntityInfo& BusinessSettings::staticEntityInfo()
{
    // The chain runs once, on the first call, even if several threads arrive together. Each entry
    // must name the member that belongs to its text: two entries of the same type with their
    // pointers swapped would still compile.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<BusinessSettings>("BusinessSettings", "business settings record")
        .attribute("businessName", &BusinessSettings::m_businessName)
        .attribute("ownerName", &BusinessSettings::m_ownerName)
        .attribute("businessLogoBookmark", &BusinessSettings::m_businessLogoBookmark)
        .attribute("email", &BusinessSettings::m_email)
        .attribute("phone", &BusinessSettings::m_phone)
        .attribute("address", &BusinessSettings::m_address)
        .attribute("website", &BusinessSettings::m_website)
        .attribute("salesTaxRate", &BusinessSettings::m_salesTaxRate)
        .attribute("defaultLaborRate", &BusinessSettings::m_defaultLaborRate)
        .attribute("defaultOverheadPercentage", &BusinessSettings::m_defaultOverheadPercentage)
        .attribute("defaultProfitMarginPercentage", &BusinessSettings::m_defaultProfitMarginPercentage)
        .attribute("defaultDepositPercentage", &BusinessSettings::m_defaultDepositPercentage)
        .attribute("monthlyRevenueGoal", &BusinessSettings::m_monthlyRevenueGoal)
        .attribute("monthlyProfitGoal", &BusinessSettings::m_monthlyProfitGoal)
        .attribute("orderNumberPrefix", &BusinessSettings::m_orderNumberPrefix)
        .attribute("measurementUnitRawValue", &BusinessSettings::m_measurementUnitRawValue)
        .attribute("defaultExportFolderBookmark", &BusinessSettings::m_defaultExportFolderBookmark)
        .attribute("automaticBackupsEnabled", &BusinessSettings::m_automaticBackupsEnabled)
        .attribute("backupFolderBookmark", &BusinessSettings::m_backupFolderBookmark)
        .attribute("createdAt", &BusinessSettings::m_createdAt)
        .attribute("updatedAt", &BusinessSettings::m_updatedAt)
        .build();
    // The static pointer owns the description, so the reference stays valid after the call
    // returns.
    return *info;
}
