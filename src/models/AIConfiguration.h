#pragma once

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class EntityInfo;
class QTimeZone;

// How an AI connection would be made. Both cases are labels only: neither stores
// a key nor opens a connection.
enum class AIEndpointMode { ownerBackend, singleOwnerKeychain };

template <>
struct EnumCases<AIEndpointMode> {
    static constexpr std::array<std::pair<AIEndpointMode, const char*>, 2> table{{
        {AIEndpointMode::ownerBackend, "Owner-Controlled Backend"},
        {AIEndpointMode::singleOwnerKeychain, "Single-Owner Keychain"},
    }};
};

// The owner's AI settings, monthly limits and usage counters. One row in practice,
// read as the first row; it exists only once the owner has created the defaults.
// Nothing here sets a date: the settings screen stamps updatedAt itself.
class AIConfiguration final : public StoreObject {
public:
    AIConfiguration();
    AIConfiguration(const QUuid& id, bool isEnabled, AIEndpointMode endpointMode, const QString& backendServiceURL,
                    const QString& selectedModel, const Decimal& monthlyBudget, std::int64_t monthlyRequestLimit,
                    std::int64_t monthlyTokenLimit, const Decimal& estimatedAverageCostPerRequest,
                    const QString& currentMonthIdentifier, std::int64_t currentMonthRequestCount,
                    std::int64_t currentMonthInputTokens, std::int64_t currentMonthOutputTokens,
                    const Decimal& estimatedMonthCost, bool singleOwnerModeEnabled,
                    const std::optional<QDateTime>& lastConnectionTestAt, const QString& lastConnectionStatus,
                    const QDateTime& createdAt, const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(bool, isEnabled, setIsEnabled)
    STORE_FIELD(QString, endpointModeRawValue, setEndpointModeRawValue)
    STORE_FIELD(QString, backendServiceURL, setBackendServiceURL)
    STORE_FIELD(QString, selectedModel, setSelectedModel)
    STORE_FIELD(Decimal, monthlyBudget, setMonthlyBudget)
    STORE_FIELD(std::int64_t, monthlyRequestLimit, setMonthlyRequestLimit)
    STORE_FIELD(std::int64_t, monthlyTokenLimit, setMonthlyTokenLimit)
    STORE_FIELD(Decimal, estimatedAverageCostPerRequest, setEstimatedAverageCostPerRequest)
    STORE_FIELD(QString, currentMonthIdentifier, setCurrentMonthIdentifier)
    STORE_FIELD(std::int64_t, currentMonthRequestCount, setCurrentMonthRequestCount)
    STORE_FIELD(std::int64_t, currentMonthInputTokens, setCurrentMonthInputTokens)
    STORE_FIELD(std::int64_t, currentMonthOutputTokens, setCurrentMonthOutputTokens)
    STORE_FIELD(Decimal, estimatedMonthCost, setEstimatedMonthCost)
    STORE_FIELD(bool, singleOwnerModeEnabled, setSingleOwnerModeEnabled)
    STORE_FIELD(std::optional<QDateTime>, lastConnectionTestAt, setLastConnectionTestAt)
    STORE_FIELD(QString, lastConnectionStatus, setLastConnectionStatus)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)

public:
    // The stored mode; a text that names no mode reads as the owner-controlled backend.
    AIEndpointMode endpointMode() const { return enumValueOr(m_endpointModeRawValue, AIEndpointMode::ownerBackend); }
    void setEndpointMode(AIEndpointMode mode) { setEndpointModeRawValue(rawValue(mode)); }

    // Whether anything but white space was given as the backend address; the address
    // itself is not checked.
    bool hasBackendURL() const;

    // Input plus output tokens of the month. Only stored values could overflow the sum
    // (nothing raises the counters), so it saturates at the int64 limits instead of wrapping.
    std::int64_t tokenUsageCount() const;

    // "yyyy-MM" of the moment's Gregorian month in the local time zone, with ASCII digits.
    static QString monthIdentifier(const QDateTime& date);
    // The same in a given time zone.
    static QString monthIdentifier(const QDateTime& date, const QTimeZone& zone);
};
