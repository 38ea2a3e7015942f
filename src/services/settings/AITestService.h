#pragma once

#include <QString>

#include <optional>

class AIConfiguration;

// Every AI failure the owner can be told about. Only the first three are produced
// (by the local check); the rest complete the set of messages.
class AIServiceError {
public:
    enum class Kind {
        disabled,
        missingBackendURL,
        credentialsUnavailable,
        networkUnavailable,
        rateLimitReached,
        monthlyBudgetReached,
        monthlyTokenLimitReached,
        invalidResponse,
        timeout,
        server,
    };

    // Any case but server; a server error carries its own message.
    explicit AIServiceError(Kind kind)
        : m_kind(kind)
    {
    }
    static AIServiceError server(const QString& message) { return AIServiceError(Kind::server, message); }

    Kind kind() const { return m_kind; }
    // The user-facing message; a server error's carried message as it is.
    QString description() const;

    // Same case, and for server errors the same message.
    bool operator==(const AIServiceError& other) const { return m_kind == other.m_kind && m_message == other.m_message; }

private:
    AIServiceError(Kind kind, const QString& message)
        : m_kind(kind)
        , m_message(message)
    {
    }

    Kind m_kind;
    QString m_message; // server only
};

// The outcome of the local check: a success text or the error that stopped it.
struct AIConfigurationCheckResult {
    std::optional<AIServiceError> error; // none on success
    QString successText;                 // empty on failure

    bool ok() const { return !error.has_value(); }
    // What the owner is shown and what is recorded: the success text or the error's message.
    QString text() const { return error ? error->description() : successText; }
};

namespace AITestService {

// Whether the stored settings are complete enough for a backend connection test.
// Reads three settings, changes nothing and contacts nothing.
AIConfigurationCheckResult localConfigurationCheck(const AIConfiguration& configuration);

} // namespace AITestService
