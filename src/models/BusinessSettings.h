#pragma once

#include "core/Decimal.h"
#include "models/MeasurementUnit.h"
#include "store/StoreObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class EntityInfo;

// The business profile and its defaults. One row in practice, read as the first row;
// it exists only once the owner has created the defaults.
class BusinessSettings final : public StoreObject {
public:
    BusinessSettings();
    BusinessSettings(const QUuid& id, const QString& businessName, const QString& ownerName, const std::optional<QByteArray>& businessLogoBookmark, const QString& email, const QString& phone, const QString& address, const QString& website, const Decimal& salesTaxRate, const Decimal& defaultLaborRate, const Decimal& defaultOverheadPercentage, const Decimal& defaultProfitMarginPercentage, const Decimal& defaultDepositPercentage, const Decimal& monthlyRevenueGoal, const Decimal& monthlyProfitGoal, const QString& orderNumberPrefix, MeasurementUnit measurementUnit, const std::optional<QByteArray>& defaultExportFolderBookmark, bool automaticBackupsEnabled, const std::optional<QByteArray>& backupFolderBookmark, const QDateTime& createdAt, const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    const QString& businessName() const { return m_businessName; }
    void setBusinessName(const QString& v) { set(m_businessName, v); }
    const QString& ownerName() const { return m_ownerName; }
    void setOwnerName(const QString& v) { set(m_ownerName, v); }
    const std::optional<QByteArray>& businessLogoBookmark() const { return m_businessLogoBookmark; }
    void setBusinessLogoBookmark(const std::optional<QByteArray>& v) { set(m_businessLogoBookmark, v); }
    const QString& email() const { return m_email; }
    void setEmail(const QString& v) { set(m_email, v); }
    const QString& phone() const { return m_phone; }
    void setPhone(const QString& v) { set(m_phone, v); }
    const QString& address() const { return m_address; }
    void setAddress(const QString& v) { set(m_address, v); }
    const QString& website() const { return m_website; }
    void setWebsite(const QString& v) { set(m_website, v); }
    const Decimal& salesTaxRate() const { return m_salesTaxRate; }
    void setSalesTaxRate(const Decimal& v) { set(m_salesTaxRate, v); }
    const Decimal& defaultLaborRate() const { return m_defaultLaborRate; }
    void setDefaultLaborRate(const Decimal& v) { set(m_defaultLaborRate, v); }
    const Decimal& defaultOverheadPercentage() const { return m_defaultOverheadPercentage; }
    void setDefaultOverheadPercentage(const Decimal& v) { set(m_defaultOverheadPercentage, v); }
    const Decimal& defaultProfitMarginPercentage() const { return m_defaultProfitMarginPercentage; }
    void setDefaultProfitMarginPercentage(const Decimal& v) { set(m_defaultProfitMarginPercentage, v); }
    const Decimal& defaultDepositPercentage() const { return m_defaultDepositPercentage; }
    void setDefaultDepositPercentage(const Decimal& v) { set(m_defaultDepositPercentage, v); }
    const Decimal& monthlyRevenueGoal() const { return m_monthlyRevenueGoal; }
    void setMonthlyRevenueGoal(const Decimal& v) { set(m_monthlyRevenueGoal, v); }
    const Decimal& monthlyProfitGoal() const { return m_monthlyProfitGoal; }
    void setMonthlyProfitGoal(const Decimal& v) { set(m_monthlyProfitGoal, v); }
    const QString& orderNumberPrefix() const { return m_orderNumberPrefix; }
    void setOrderNumberPrefix(const QString& v) { set(m_orderNumberPrefix, v); }
    const QString& measurementUnitRawValue() const { return m_measurementUnitRawValue; }
    void setMeasurementUnitRawValue(const QString& v) { set(m_measurementUnitRawValue, v); }
    const std::optional<QByteArray>& defaultExportFolderBookmark() const { return m_defaultExportFolderBookmark; }
    void setDefaultExportFolderBookmark(const std::optional<QByteArray>& v) { set(m_defaultExportFolderBookmark, v); }
    bool automaticBackupsEnabled() const { return m_automaticBackupsEnabled; }
    void setAutomaticBackupsEnabled(bool v) { set(m_automaticBackupsEnabled, v); }
    const std::optional<QByteArray>& backupFolderBookmark() const { return m_backupFolderBookmark; }
    void setBackupFolderBookmark(const std::optional<QByteArray>& v) { set(m_backupFolderBookmark, v); }
    const QDateTime& createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime& v) { set(m_createdAt, v); }
    const QDateTime& updatedAt() const { return m_updatedAt; }
    void setUpdatedAt(const QDateTime& v) { set(m_updatedAt, v); }

private:
    QString m_businessName;
    QString m_ownerName;
    std::optional<QByteArray> m_businessLogoBookmark;
    QString m_email;
    QString m_phone;
    QString m_address;
    QString m_website;
    Decimal m_salesTaxRate;
    Decimal m_defaultLaborRate;
    Decimal m_defaultOverheadPercentage;
    Decimal m_defaultProfitMarginPercentage;
    Decimal m_defaultDepositPercentage;
    Decimal m_monthlyRevenueGoal;
    Decimal m_monthlyProfitGoal;
    QString m_orderNumberPrefix;
    QString m_measurementUnitRawValue;
    std::optional<QByteArray> m_defaultExportFolderBookmark;
    bool m_automaticBackupsEnabled = false;
    std::optional<QByteArray> m_backupFolderBookmark;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
};
