// The local AI configuration check and the messages of AI errors.

#include "models/AIConfiguration.h"
#include "services/settings/AITestService.h"

#include <gtest/gtest.h>

namespace {

using Kind = AIServiceError::Kind;

// Two tables drive these tests: one maps error kinds to their exact wording, the other maps
// configurations to the error, or lack of one, that the local check returns. Each configuration is
// built from its row through the setters, checked, and then compared with the row again to show
// that the check changed neither mode nor address. The check's text is the error's description on
// failure and this sentence on success.
const QString readyText = "Local AI configuration is ready for a backend connection test.";

} // namespace

TEST(AIServiceErrorTest, EveryCaseHasItsMessage)
{
    const struct {
        Kind kind;
        const char* description;
    } cases[] = {
        {Kind::disabled, "AI is disabled in Settings."},
        {Kind::missingBackendURL, "Add a backend service URL before sending AI requests."},
        {Kind::credentialsUnavailable, "AI credentials are unavailable."},
        {Kind::networkUnavailable, "The AI backend could not be reached."},
        {Kind::rateLimitReached, "The monthly request limit has been reached."},
        {Kind::monthlyBudgetReached, "The monthly AI budget has been reached."},
        {Kind::monthlyTokenLimitReached, "The monthly token limit has been reached."},
        {Kind::invalidResponse, "The AI response did not match the expected structure."},
        {Kind::timeout, "The AI request timed out."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIServiceError(c.kind).description(), c.description);

    // A server error carries its own text instead of a fixed one, and that text takes part in
    // equality: "a" and "b" differ although both are server errors.
    EXPECT_EQ(AIServiceError::server("Upstream said no").description(), "Upstream said no");
    EXPECT_EQ(AIServiceError::server("a"), AIServiceError::server("a"));
    EXPECT_FALSE(AIServiceError::server("a") == AIServiceError::server("b"));
    EXPECT_FALSE(AIServiceError(Kind::timeout) == AIServiceError(Kind::disabled));
}

TEST(AITestServiceTest, ChecksEnabledThenBackendAddressThenSingleOwnerMode)
{
    // An empty optional stands for a configuration that passes.
    const std::optional<Kind> ready;
    // The rows pin the order of the checks. The first is complete apart from being disabled, and
    // still reports disabled. Only blankness of the address counts: spaces, a tab and a line feed
    // are as good as none, while "not a url" passes. The mode is matched with its case, so
    // "single-owner keychain" falls to the backend rule and lacks an address.
    const struct {
        const char* name;
        bool enabled;
        QString mode;
        QString url;
        bool singleOwner;
        std::optional<Kind> expected;
    } cases[] = {
        {"disabled, whatever else", false, "Single-Owner Keychain", "https://x", true, Kind::disabled},
        {"disabled, nothing set", false, "Owner-Controlled Backend", "", false, Kind::disabled},
        {"backend, blank address", true, "Owner-Controlled Backend", " \t\n ", true, Kind::missingBackendURL},
        {"backend, any address", true, "Owner-Controlled Backend", "not a url", false, ready},
        {"keychain, toggle off", true, "Single-Owner Keychain", "https://x", false, Kind::credentialsUnavailable},
        {"keychain, toggle on, no address", true, "Single-Owner Keychain", "", true, ready},
        {"unknown mode counts as backend", true, "single-owner keychain", "", true, Kind::missingBackendURL},
        {"unknown mode with address", true, "Cloud", "https://x", false, ready},
    };
    for (const auto& c : cases) {
        AIConfiguration configuration;
        configuration.setIsEnabled(c.enabled);
        configuration.setEndpointModeRawValue(c.mode);
        configuration.setBackendServiceURL(c.url);
        configuration.setSingleOwnerModeEnabled(c.singleOwner);

        const AIConfigurationCheckResult result = AITestService::localConfigurationCheck(configuration);
        if (c.expected) {
            // This has to be fatal, because the next lines dereference the error.
            ASSERT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.error->kind(), *c.expected) << c.name;
            EXPECT_EQ(result.text(), result.error->description()) << c.name;
        } else {
            EXPECT_TRUE(result.ok()) << c.name;
            EXPECT_EQ(result.text(), readyText) << c.name;
        }
        EXPECT_EQ(configuration.endpointModeRawValue(), c.mode) << c.name;
        EXPECT_EQ(configuration.backendServiceURL(), c.url) << c.name;
    }
}
