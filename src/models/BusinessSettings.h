/*
 * Declares the stored record of business-wide settings, usable through typed fields and through
 * the entity description that the source file builds. A field declared with STORE_FIELD is backed
 * by an m_ member, which the constructor fills and the description points to.
 */
#pragma once

#include "core/Decimal.h"
#include "models/MeasurementUnit.h"
#include "store/StoreObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Only references to this type appear here, so the declaration is enough; the source file includes
// the full one.
class EntityInfo;

// The business profile and its defaults. One row in practice, read as the first row;
// it exists only once the owner has created the defaults.
class BusinessSettings final : public StoreObject {
public:
    BusinessSettings();
    // Both dates come from the caller, as no clock is read. The unit is taken as an enum case, so
    // a record built this way starts with a text that a case knows.
    BusinessSettings(const QUuid& id, const QString& businessName, const QString& ownerName, const std::optional<QByteArray>& businessLogoBookmark, const QString& email, const QString& phone, const QString& address, const QString& website, const Decimal& salesTaxRate, const Decimal& defaultLaborRate, const Decimal& defaultOverheadPercentage, const Decimal& defaultProfitMarginPercentage, const Decimal& defaultDepositPercentage, const Decimal& monthlyRevenueGoal, const Decimal& monthlyProfitGoal, const QString& orderNumberPrefix, MeasurementUnit measurementUnit, const std::optional<QByteArray>& defaultExportFolderBookmark, bool automaticBackupsEnabled, const std::optional<QByteArray>& backupFolderBookmark, const QDateTime& createdAt, const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    // Lets code that holds only a StoreObject reach the description of the actual class.
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    // A field added here also needs an attribute line in staticEntityInfo to be part of the
    // description. The measurement unit has no typed accessor in this class, so readers get its
    // raw text and must convert it themselves.
    STORE_FIELD(QString, businessName, setBusinessName)
    STORE_FIELD(QString, ownerName, setOwnerName)
    STORE_FIELD(std::optional<QByteArray>, businessLogoBookmark, setBusinessLogoBookmark)
    STORE_FIELD(QString, email, setEmail)
    STORE_FIELD(QString, phone, setPhone)
    STORE_FIELD(QString, address, setAddress)
    STORE_FIELD(QString, website, setWebsite)
    STORE_FIELD(Decimal, salesTaxRate, setSalesTaxRate)
    STORE_FIELD(Decimal, defaultLaborRate, setDefaultLaborRate)
    STORE_FIELD(Decimal, defaultOverheadPercentage, setDefaultOverheadPercentage)
    STORE_FIELD(Decimal, defaultProfitMarginPercentage, setDefaultProfitMarginPercentage)
    STORE_FIELD(Decimal, defaultDepositPercentage, setDefaultDepositPercentage)
    STORE_FIELD(Decimal, monthlyRevenueGoal, setMonthlyRevenueGoal)
    STORE_FIELD(Decimal, monthlyProfitGoal, setMonthlyProfitGoal)
    STORE_FIELD(QString, orderNumberPrefix, setOrderNumberPrefix)
    STORE_FIELD(QString, measurementUnitRawValue, setMeasurementUnitRawValue)
    STORE_FIELD(std::optional<QByteArray>, defaultExportFolderBookmark, setDefaultExportFolderBookmark)
    STORE_FIELD(bool, automaticBackupsEnabled, setAutomaticBackupsEnabled)
    STORE_FIELD(std::optional<QByteArray>, backupFolderBookmark, setBackupFolderBookmark)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)
};
