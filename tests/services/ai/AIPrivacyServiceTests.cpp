// The privacy filter: each rule on its own, their order, and which fields each
// preference leaves alone.

#include "services/ai/AIPrivacyService.h"

#include <gtest/gtest.h>

namespace {

// Both strings are UTF-8 bytes and go through fromUtf8 before use. A row whose two strings are
// equal states that the rule must leave that text alone.
struct RuleCase {
    const char* text;
    const char* expected;
};

// Gives all thirteen fields the same text, in the order they are declared, so that differences in
// a filtered result can come only from the field a rule was applied to.
AIProjectInput everyField(const QString& text)
{
    return AIProjectInput{text, text, text, text, text, text, text, text, text, text, text, text, text};
}

// Starts from the default preferences, which share nothing, and turns on the notes alone. Tests
// add further preferences to the returned copy.
AIPrivacyPreferences keepNotesOnly()
{
    AIPrivacyPreferences preferences;
    preferences.shareInternalNotes = true;
    return preferences;
}

} // namespace

TEST(AIPrivacyRules, GeneralRulesReplaceEmailsKeysAndCardNumbers)
{
    // These rows also hold the limits of the rules. Twelve characters after "sk-" make a key while
    // eleven do not, the prefix matches in either case, and a card number may have spaces, hyphens
    // or nothing between its digits.
    const RuleCase cases[] = {
        {"Write to JANE.DOE@EXAMPLE.COM today", "Write to [email redacted] today"},
        {"key sk-abcdef123456 here", "key [secret redacted] here"},
        {"key SK-ant_api03-XYZ here", "key [secret redacted] here"},
        {"key sk-abcdef12345 stays", "key sk-abcdef12345 stays"}, // 11 characters after the hyphen
        {"card 4111 1111 1111 1111 ok", "card [number redacted] ok"},
        {"card 4111-1111-1111-1111", "card [number redacted]"},
        {"Call 555-123-4567 now", "Call 555-123-4567 now"}, // phones are no general rule
        {"12 Harbour View", "12 Harbour View"},
        // Unicode digits count as digits, as they do for ICU.
        {"\u0664\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661",
         "[number redacted]"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(AIPrivacyService::sanitize(QString::fromUtf8(text), false), QString::fromUtf8(expected)) << text;
    // Two rules must both apply within one text, and the second argument being true must not
    // switch them off. The key has exactly twelve letters after its hyphen, the shortest length
    // replaced in this test.
    EXPECT_EQ(AIPrivacyService::sanitize("a@b.co sk-abcdefghijkl", true), "[email redacted] [secret redacted]");
}

TEST(AIPrivacyRules, ContactAndAddressRules)
{
    // The match starts at the first digit, so a leading "(" or "+" stays in front of the
    // replacement, while the country digit 1 is swallowed. The last row shows that redactContacts
    // removes email addresses as well as phones.
    const RuleCase contacts[] = {
        {"Call 555-123-4567 now", "Call [phone redacted] now"},
        {"Call (555) 123-4567 about the order", "Call ([phone redacted] about the order"},
        {"+1 555 123 4567", "+[phone redacted]"},
        // a no-break space separates like a space
        {"555\u00A0123\u00A04567", "[phone redacted]"},
        {"mail a@b.io or 555.123.4567", "mail [email redacted] or [phone redacted]"},
    };
    for (const auto& [text, expected] : contacts)
        EXPECT_EQ(AIPrivacyService::redactContacts(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;

    // An address runs from a number to a street word such as Street or Lane, in either case, with
    // other words allowed between. That is why the whole first sentence goes, from its 3 onward. A
    // full stop after the street word is taken too, and "View" does not end an address.
    const RuleCase addresses[] = {
        {"3 signs for the shop on Elm Street", "[address redacted]"},
        {"Deliver to 42 Oak Lane.", "Deliver to [address redacted]"},
        {"Deliver to 42 oak lane", "Deliver to [address redacted]"},
        {"12 Harbour View", "12 Harbour View"},
    };
    for (const auto& [text, expected] : addresses)
        EXPECT_EQ(AIPrivacyService::redactedAddresses(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST(AIPrivacyFilter, WithNothingSharedTheCustomerIsReplacedAndTheNotesEmptied)
{
    AIProjectInput input;
    input.idea = "Sign for +1 555 123 4567, mail jo@example.com";
    input.occasion = "Call 555-123-4567 now";
    input.customerContext = "Jo Smith, 12 Oak Street";
    input.notes = "Private: 4111 1111 1111 1111";
    input.dimensions = "jo@example.com";

    // The five fields meet different treatment: the idea loses phones and emails, the occasion
    // goes through the general rules alone, and the customer context gives way to a fixed
    // sentence. The notes are emptied whole, not just stripped of their card number.
    const AIProjectInput filtered = AIPrivacyService::sanitizedInput(input, AIPrivacyPreferences{});
    EXPECT_EQ(filtered.idea, "Sign for +[phone redacted], mail [email redacted]");
    EXPECT_EQ(filtered.occasion, "Call 555-123-4567 now") << "phones are removed only from contact fields";
    EXPECT_EQ(filtered.customerContext, "Customer identifying details redacted.");
    EXPECT_EQ(filtered.notes, "");
    EXPECT_EQ(filtered.dimensions, "[email redacted]");
}

TEST(AIPrivacyFilter, EachPreferenceKeepsWhatItNames)
{
    // One text with a phone, an address and a card number, so the result shows which rules ran on
    // a field. The space and line break after the address must survive the removal of its full
    // stop.
    const QString text = "Jo, 555-123-4567, 42 Oak Lane. \n 4111 1111 1111 1111";

    AIPrivacyPreferences all{true, true, true, true};
    const AIProjectInput shared = AIPrivacyService::sanitizedInput(everyField(text), all);
    const QString generalOnly = "Jo, 555-123-4567, 42 Oak Lane. \n [number redacted]";
    EXPECT_EQ(shared, everyField(generalOnly)) << "only the general rules, spacing and line breaks kept";

    // Shared notes still lose phones and addresses. The exact wording loses the phone but keeps
    // its address, and the budget goes through the general rules alone.
    const AIProjectInput notes = AIPrivacyService::sanitizedInput(everyField(text), keepNotesOnly());
    EXPECT_EQ(notes.notes, "Jo, [phone redacted], [address redacted] \n [number redacted]");
    EXPECT_EQ(notes.exactWording, "Jo, [phone redacted], 42 Oak Lane. \n [number redacted]");
    EXPECT_EQ(notes.budget, generalOnly);

    // Sharing contact details brings back the phone and leaves the address redacted, so the two
    // rules are switched separately.
    AIPrivacyPreferences contacts = keepNotesOnly();
    contacts.shareContactDetails = true;
    EXPECT_EQ(AIPrivacyService::sanitizedInput(everyField(text), contacts).notes,
              "Jo, 555-123-4567, [address redacted] \n [number redacted]");

    // Sharing the name puts the customer's own text in place of the fixed sentence, but its phone
    // and address are still removed.
    AIPrivacyPreferences name;
    name.shareCustomerName = true;
    EXPECT_EQ(AIPrivacyService::sanitizedInput(everyField(text), name).customerContext,
              "Jo, [phone redacted], [address redacted] \n [number redacted]");
}

TEST(AIPrivacyFilter, LongDigitRunsAreNumbersBeforeThePhoneRuleSeesThem)
{
    AIProjectInput input;
    // Thirteen digits, the first ten of which could pass for a phone number. The number rule must
    // take the whole run first, or a part of it might be left behind.
    input.idea = "ref 5551234567890";
    EXPECT_EQ(AIPrivacyService::sanitizedInput(input, {}).idea, "ref [number redacted]");
    input.idea = QString(100000, u'7');
    EXPECT_EQ(AIPrivacyService::sanitizedInput(input, {}).idea, input.idea) << "beyond 19 digits no rule matches";
}
