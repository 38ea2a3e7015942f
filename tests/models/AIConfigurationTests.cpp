// The AI configuration row, its connection mode and its derived values.

#include "models/AIConfiguration.h"
#include "store/EntityInfo.h"
#include "support/LocalTimeZone.h"
#include "support/StoreFixture.h"

#include <QLocale>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// Gives every field a value that can be told apart after a round trip: a negative request limit, a
// token limit beyond 32 bits, decimals with several places, and a connection test time with
// milliseconds. Only the URL varies between callers.
std::unique_ptr<AIConfiguration> makeConfiguration(const QString& url = QString())
{
    return std::make_unique<AIConfiguration>(
        QUuid::createUuid(), true, AIEndpointMode::singleOwnerKeychain, url, "gpt-5.6-sol",
        Decimal::fromCanonicalText("25.125").value(), std::int64_t(-3), std::int64_t(9000000000),
        Decimal::fromCanonicalText("0.0001").value(), "2026-03", std::int64_t(4), std::int64_t(1200),
        std::int64_t(300), Decimal::fromCanonicalText("1.5").value(), true,
        QDateTime::fromString("2026-03-05T14:40:00.250Z", Qt::ISODateWithMs), "Disconnected",
        QDateTime::fromString("2026-03-01T08:00:00Z", Qt::ISODateWithMs),
        QDateTime::fromString("2026-03-02T09:00:00Z", Qt::ISODateWithMs));
}

} // namespace

using AIConfigurationRecord = StoreFixture;

TEST_F(AIConfigurationRecord, StoresItsNineteenFieldsInOrderAndReadsThemBack)
{
    QStringList names;
    // The names are gathered in the order the entity declares them and compared as a list, so a
    // field that is moved, renamed, added or dropped fails here.
    for (const auto& field : AIConfiguration::staticEntityInfo().fields())
        names << field->name();
    EXPECT_EQ(names, (QStringList{"id", "isEnabled", "endpointModeRawValue", "backendServiceURL", "selectedModel",
                                  "monthlyBudget", "monthlyRequestLimit", "monthlyTokenLimit",
                                  "estimatedAverageCostPerRequest", "currentMonthIdentifier",
                                  "currentMonthRequestCount", "currentMonthInputTokens", "currentMonthOutputTokens",
                                  "estimatedMonthCost", "singleOwnerModeEnabled", "lastConnectionTestAt",
                                  "lastConnectionStatus", "createdAt", "updatedAt"}));

    // The spaces around the URL are deliberate input: the stored text must come back untrimmed,
    // although hasBackendURL() disregards white space.
    const QUuid id = store->insert(makeConfiguration(" https://ai.example "))->id();
    reopen();
    // ASSERT stops the test unless exactly one row came back, since the next line dereferences the
    // first.
    ASSERT_EQ(store->count<AIConfiguration>(), 1);
    const AIConfiguration& c = *store->first<AIConfiguration>();
    EXPECT_EQ(c.id(), id);
    EXPECT_TRUE(c.isEnabled());
    EXPECT_EQ(c.endpointModeRawValue(), "Single-Owner Keychain");
    EXPECT_EQ(c.backendServiceURL(), " https://ai.example ");
    EXPECT_EQ(c.selectedModel(), "gpt-5.6-sol");
    EXPECT_EQ(c.monthlyBudget().toString(), "25.125");
    EXPECT_EQ(c.monthlyRequestLimit(), -3);
    EXPECT_EQ(c.monthlyTokenLimit(), 9000000000);
    EXPECT_EQ(c.estimatedAverageCostPerRequest().toString(), "0.0001");
    EXPECT_EQ(c.currentMonthIdentifier(), "2026-03");
    EXPECT_EQ(c.currentMonthRequestCount(), 4);
    EXPECT_EQ(c.currentMonthInputTokens(), 1200);
    EXPECT_EQ(c.currentMonthOutputTokens(), 300);
    EXPECT_EQ(c.estimatedMonthCost().toString(), "1.5");
    EXPECT_TRUE(c.singleOwnerModeEnabled());
    ASSERT_TRUE(c.lastConnectionTestAt().has_value());
    // Comparing milliseconds since the epoch checks that the .250 survives storage, where a column
    // holding whole seconds would lose it.
    EXPECT_EQ(c.lastConnectionTestAt()->toMSecsSinceEpoch(),
              QDateTime::fromString("2026-03-05T14:40:00.250Z", Qt::ISODateWithMs).toMSecsSinceEpoch());
    EXPECT_EQ(c.lastConnectionStatus(), "Disconnected");
    EXPECT_EQ(c.createdAt(), QDateTime::fromString("2026-03-01T08:00:00Z", Qt::ISODateWithMs));
    EXPECT_EQ(c.updatedAt(), QDateTime::fromString("2026-03-02T09:00:00Z", Qt::ISODateWithMs));

    // An optional date that was set must also be able to return to empty. No save() is called
    // before reopen(), so the check relies on the pending change being kept across it.
    store->first<AIConfiguration>()->setLastConnectionTestAt(std::nullopt);
    reopen();
    EXPECT_FALSE(store->first<AIConfiguration>()->lastConnectionTestAt().has_value());
}

TEST(AIEndpointModeTest, OnlyAnExactRawTextNamesAMode)
{
    // The order of the cases is checked as well as their number, with ownerBackend first.
    EXPECT_EQ(allCases<AIEndpointMode>(),
              (std::vector<AIEndpointMode>{AIEndpointMode::ownerBackend, AIEndpointMode::singleOwnerKeychain}));

    // Matching is by exact text: a change of case or one space at either end gives ownerBackend,
    // as the empty text does. The row for "Owner-Controlled Backend" expects that same mode, so it
    // cannot tell a match from the fallback.
    const struct {
        const char* stored;
        AIEndpointMode expected;
    } cases[] = {
        {"Single-Owner Keychain", AIEndpointMode::singleOwnerKeychain},
        {"Owner-Controlled Backend", AIEndpointMode::ownerBackend},
        {"single-owner keychain", AIEndpointMode::ownerBackend},
        {" Single-Owner Keychain", AIEndpointMode::ownerBackend},
        {"Single-Owner Keychain ", AIEndpointMode::ownerBackend},
        {"", AIEndpointMode::ownerBackend},
    };
    AIConfiguration configuration;
    for (const auto& c : cases) {
        configuration.setEndpointModeRawValue(c.stored);
        EXPECT_EQ(configuration.endpointMode(), c.expected) << c.stored;
        // Reading a mode through the fallback must leave the raw text alone, so an unknown value
        // stays in the record.
        EXPECT_EQ(configuration.endpointModeRawValue(), c.stored) << "reading must not rewrite the stored text";
    }
}

TEST(AIConfigurationDerived, BackendURLCountsWhenAnythingButWhiteSpaceIsLeft)
{
    // White space here is Unicode's, beyond the ASCII blanks. No URL syntax is checked, which is
    // why "not a url" counts.
    const struct {
        const char16_t* url;
        bool expected;
    } cases[] = {
        {u"", false},
        {u" \t\r\n ", false},
        {u"\u00a0\u2003\u2028", false}, // no-break, em and line separator spaces
        {u"  https://ai.example  ", true},
        {u"x", true},
        {u"not a url", true},
    };
    AIConfiguration configuration;
    for (const auto& c : cases) {
        configuration.setBackendServiceURL(QString::fromUtf16(c.url));
        EXPECT_EQ(configuration.hasBackendURL(), c.expected) << QString::fromUtf16(c.url).toStdString();
    }
}

// Signed overflow is undefined in C++, so the sum has to be guarded before it is formed. For
// example max + 1 must stay at max and min + -1 at min, while min + max fits and must give exactly
// -1.
TEST(AIConfigurationDerived, TokenUsageAddsBothCountersAndSaturatesInsteadOfWrapping)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t input, output, expected;
    } cases[] = {
        {0, 0, 0},
        {1200, 300, 1500},
        {-5, 2, -3},
        {max, 0, max},
        {max, 1, max},
        {max, max, max},
        {min, -1, min},
        {min, max, -1},
    };
    AIConfiguration configuration;
    for (const auto& c : cases) {
        configuration.setCurrentMonthInputTokens(c.input);
        configuration.setCurrentMonthOutputTokens(c.output);
        EXPECT_EQ(configuration.tokenUsageCount(), c.expected) << c.input << " + " << c.output;
    }
}

TEST(AIConfigurationMonth, NamesTheLocalMonthJustAfterMidnightOnTheFirst)
{
    // 00:30 on 1 March in Berlin is still February in UTC; 18:00 on 28 February in
    // Los Angeles is already March in UTC.
    inLocalTimeZone("Europe/Berlin", [] {
        // Berlin is one hour ahead of UTC in winter, so 23:30 UTC on 28 February is 00:30 on 1
        // March there and the month is 2026-03.
        const QDateTime moment = QDateTime::fromString("2026-02-28T23:30:00Z", Qt::ISODate);
        EXPECT_EQ(AIConfiguration::monthIdentifier(moment), "2026-03");
        // This text has no Z, so Qt reads it as local time: five past midnight in Berlin, which is
        // still 23:05 on 31 December in UTC.
        EXPECT_EQ(AIConfiguration::monthIdentifier(QDateTime::fromString("2026-01-01T00:05:00", Qt::ISODate)),
                  "2026-01");
    });
    inLocalTimeZone("America/Los_Angeles", [] {
        // Los Angeles is eight hours behind UTC in winter, so 02:00 UTC on 1 March is 18:00 on 28
        // February. The July moment below falls in the same month on both clocks.
        EXPECT_EQ(AIConfiguration::monthIdentifier(QDateTime::fromString("2026-03-01T02:00:00Z", Qt::ISODate)),
                  "2026-02");
        EXPECT_EQ(AIConfiguration::monthIdentifier(QDateTime::fromString("2026-07-15T12:00:00Z", Qt::ISODate)),
                  "2026-07");
    });

    // With a zone passed in, the machine's own zone plays no part. Tokyo is nine hours ahead, so
    // 15:10 UTC on 31 December is 00:10 on 1 January there, and one moment yields two years.
    const QDateTime newYearInTokyo = QDateTime::fromString("2025-12-31T15:10:00Z", Qt::ISODate);
    EXPECT_EQ(AIConfiguration::monthIdentifier(newYearInTokyo, QTimeZone("Asia/Tokyo")), "2026-01");
    EXPECT_EQ(AIConfiguration::monthIdentifier(newYearInTokyo, QTimeZone::utc()), "2025-12");
}

TEST(AIConfigurationMonth, IsGregorianWithWesternDigitsWhateverTheLocale)
{
    const QLocale previous;
    // Arabic and Persian have digits of their own, and Thailand commonly counts Buddhist years, in
    // which 2026 is 2569. An identifier that followed the locale would change with it and no
    // longer match the month stored earlier.
    for (const char* name : {"ar_EG", "fa_IR", "th_TH", "ja_JP"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(AIConfiguration::monthIdentifier(QDateTime::fromString("2026-07-15T12:00:00Z", Qt::ISODate),
                                                   QTimeZone::utc()),
                  "2026-07")
            << name;
    }
    // The default locale is process-wide, so leaving the last one set would affect tests that run
    // afterwards.
    QLocale::setDefault(previous);
}
