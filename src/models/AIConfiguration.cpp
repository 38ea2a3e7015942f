/*
 * Builds one record of AI settings, monthly limits and usage counters, derives a few answers from
 * it and describes its fields to the store. The long constructor takes its values as given,
 * turning only the mode into text, and the entity description ties attribute names to the members
 * that hold them. The other methods read those members, or a date passed in, and change nothing.
 * Both month functions pick a calendar day in some time zone first and then share one helper for
 * the text.
 */
#include "models/AIConfiguration.h"

#include "store/EntityInfo.h"

#include <QTimeZone>

#include <limits>

AIConfiguration::AIConfiguration() = default;

// Limits and counters go in unchecked, negative ones included, which is why tokenUsageCount allows
// for both signs.
AIConfiguration::AIConfiguration(const QUuid& id, bool isEnabled, AIEndpointMode endpointMode,
                                 const QString& backendServiceURL, const QString& selectedModel,
                                 const Decimal& monthlyBudget, std::int64_t monthlyRequestLimit,
                                 std::int64_t monthlyTokenLimit, const Decimal& estimatedAverageCostPerRequest,
                                 const QString& currentMonthIdentifier, std::int64_t currentMonthRequestCount,
                                 std::int64_t currentMonthInputTokens, std::int64_t currentMonthOutputTokens,
                                 const Decimal& estimatedMonthCost, bool singleOwnerModeEnabled,
                                 const std::optional<QDateTime>& lastConnectionTestAt,
                                 const QString& lastConnectionStatus, const QDateTime& createdAt,
                                 const QDateTime& updatedAt)
    : m_isEnabled(isEnabled)
    , m_endpointModeRawValue(rawValue(endpointMode))
    , m_backendServiceURL(backendServiceURL)
    , m_selectedModel(selectedModel)
    , m_monthlyBudget(monthlyBudget)
    , m_monthlyRequestLimit(monthlyRequestLimit)
    , m_monthlyTokenLimit(monthlyTokenLimit)
    , m_estimatedAverageCostPerRequest(estimatedAverageCostPerRequest)
    , m_currentMonthIdentifier(currentMonthIdentifier)
    , m_currentMonthRequestCount(currentMonthRequestCount)
    , m_currentMonthInputTokens(currentMonthInputTokens)
    , m_currentMonthOutputTokens(currentMonthOutputTokens)
    , m_estimatedMonthCost(estimatedMonthCost)
    , m_singleOwnerModeEnabled(singleOwnerModeEnabled)
    , m_lastConnectionTestAt(lastConnectionTestAt)
    , m_lastConnectionStatus(lastConnectionStatus)
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
{
    // The id belongs to the base class, so it cannot stand in the initializer list with the
    // members above.
    setId(id);
}

bool AIConfiguration::hasBackendURL() const
{
    // Trimming works on a copy: "   " counts as no address, while a stored address keeps its outer
    // spaces.
    return !m_backendServiceURL.trimmed().isEmpty();
}

std::int64_t AIConfiguration::tokenUsageCount() const
{
    std::int64_t sum = 0;
    // The builtin returns true when the sum does not fit, where a plain signed + would be
    // undefined behaviour. The largest int64 plus 1 therefore gives the largest, and the smallest
    // plus -1 the smallest.
    if (!__builtin_add_overflow(m_currentMonthInputTokens, m_currentMonthOutputTokens, &sum))
        return sum;
    // Both addends share a sign when the sum overflows.
    return m_currentMonthInputTokens < 0 ? std::numeric_limits<std::int64_t>::min()
                                         : std::numeric_limits<std::int64_t>::max();
}

namespace {

// Built from the date's numbers rather than a date format, so neither the locale's
// digits nor its calendar can change the text.
QString yearMonthText(const QDate& date)
{
    // Padding to four and two digits gives March 2027 as "2027-03", so for years 0 to 9999 the
    // texts sort as the months do. An invalid date has year and month 0 and gives "0000-00".
    return QStringLiteral("%1-%2")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

QString AIConfiguration::monthIdentifier(const QDateTime& date)
{
    // Convert before taking the date: date() alone answers in the value's own zone, and 23:30 UTC
    // on 31 January is already February one hour further east.
    return yearMonthText(date.toLocalTime().date());
}

QString AIConfiguration::monthIdentifier(const QDateTime& date, const QTimeZone& zone)
{
    // Independent of the computer's zone setting: 02:00 UTC on 1 March 2027 gives "2027-02" for a
    // zone five hours behind.
    return yearMonthText(date.toTimeZone(zone).date());
}

const EntityInfo& AIConfiguration::staticEntityInfo()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // good and all objects share one description. The language makes this first call thread-safe.
    static const std::unique_ptr<EntityInfo> info =
        EntityBuilder<AIConfiguration>("AIConfiguration", "AI configuration")
            .attribute("isEnabled", &AIConfiguration::m_isEnabled)
            .attribute("endpointModeRawValue", &AIConfiguration::m_endpointModeRawValue)
            .attribute("backendServiceURL", &AIConfiguration::m_backendServiceURL)
            .attribute("selectedModel", &AIConfiguration::m_selectedModel)
            .attribute("monthlyBudget", &AIConfiguration::m_monthlyBudget)
            .attribute("monthlyRequestLimit", &AIConfiguration::m_monthlyRequestLimit)
            .attribute("monthlyTokenLimit", &AIConfiguration::m_monthlyTokenLimit)
            .attribute("estimatedAverageCostPerRequest", &AIConfiguration::m_estimatedAverageCostPerRequest)
            .attribute("currentMonthIdentifier", &AIConfiguration::m_currentMonthIdentifier)
            .attribute("currentMonthRequestCount", &AIConfiguration::m_currentMonthRequestCount)
            .attribute("currentMonthInputTokens", &AIConfiguration::m_currentMonthInputTokens)
            .attribute("currentMonthOutputTokens", &AIConfiguration::m_currentMonthOutputTokens)
            .attribute("estimatedMonthCost", &AIConfiguration::m_estimatedMonthCost)
            .attribute("singleOwnerModeEnabled", &AIConfiguration::m_singleOwnerModeEnabled)
            .attribute("lastConnectionTestAt", &AIConfiguration::m_lastConnectionTestAt)
            .attribute("lastConnectionStatus", &AIConfiguration::m_lastConnectionStatus)
            .attribute("createdAt", &AIConfiguration::m_createdAt)
            .attribute("updatedAt", &AIConfiguration::m_updatedAt)
            .build();
    return *info;
}
