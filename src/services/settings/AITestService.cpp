/*
 * Gives each AI failure its message and checks locally whether the AI settings are complete. The
 * check returns at the first obstacle, with an error whose `description` supplies the text to
 * show.
 */
#include "services/settings/AITestService.h"

#include "models/AIConfiguration.h"

QString AIServiceError::description() const
{
    switch (m_kind) {
    case Kind::disabled: return QStringLiteral("AI is disabled in Settings.");
    case Kind::missingBackendURL: return QStringLiteral("Add a backend service URL before sending AI requests.");
    case Kind::credentialsUnavailable: return QStringLiteral("AI credentials are unavailable.");
    case Kind::networkUnavailable: return QStringLiteral("The AI backend could not be reached.");
    case Kind::rateLimitReached: return QStringLiteral("The monthly request limit has been reached.");
    case Kind::monthlyBudgetReached: return QStringLiteral("The monthly AI budget has been reached.");
    case Kind::monthlyTokenLimitReached: return QStringLiteral("The monthly token limit has been reached.");
    case Kind::invalidResponse: return QStringLiteral("The AI response did not match the expected structure.");
    case Kind::timeout: return QStringLiteral("The AI request timed out.");
    case Kind::server: return m_message;
    }
    // The switch returns for each listed kind; this line gives the function a return value on the
    // remaining path.
    return m_message;
}

namespace AITestService {

AIConfigurationCheckResult localConfigurationCheck(const AIConfiguration& configuration)
{
    using Kind = AIServiceError::Kind;
    // Asked first, so a configuration that is switched off reports just that, even when its URL is
    // missing too.
    if (!configuration.isEnabled())
        return {AIServiceError(Kind::disabled), QString()};
    const AIEndpointMode mode = configuration.endpointMode();
    // Each requirement applies to its own mode only: a missing URL does not stop the single-owner
    // mode.
    if (mode == AIEndpointMode::ownerBackend && !configuration.hasBackendURL())
        return {AIServiceError(Kind::missingBackendURL), QString()};
    if (mode == AIEndpointMode::singleOwnerKeychain && !configuration.singleOwnerModeEnabled())
        return {AIServiceError(Kind::credentialsUnavailable), QString()};
    return {std::nullopt, QStringLiteral("Local AI configuration is ready for a backend connection test.")};
}

} // namespace AITestService
