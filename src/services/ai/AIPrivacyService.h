#pragma once

// The privacy filter the builder's form passes through before anything is analysed or
// a prompt is built: personal data replaced by bracketed markers, so that a prompt the
// owner copies out carries no customer identity, contact details, street addresses,
// card-like numbers or access keys. Pure text replacement; never fails.

#include "models/AIProjectInput.h"

#include <QRegularExpression>
#include <QString>

// What may stay. The builder passes all four false.
struct AIPrivacyPreferences {
    bool shareCustomerName = false;   // keep the customer context (general rules still apply)
    bool shareContactDetails = false; // skip the e-mail and phone pass of the contact-bearing fields
    bool shareStreetAddress = false;  // skip the street-address rule
    bool shareInternalNotes = false;  // keep the notes (general rules still apply)

    bool operator==(const AIPrivacyPreferences&) const = default;
};

class AIPrivacyService {
public:
    static constexpr const char* customerContextReplacement = "Customer identifying details redacted.";

    // The filtered copy. Every field passes the e-mail, secret and number rules; the
    // customer context becomes the fixed sentence and the notes empty unless shared;
    // then the idea, customer context, exact wording and notes lose e-mails and phone
    // numbers, and the customer context and notes street addresses, unless shared.
    static AIProjectInput sanitizedInput(const AIProjectInput& input, const AIPrivacyPreferences& preferences);

    // E-mail, secret-token and card-number rules, in that order. The flag changes
    // nothing: no name-like words are removed either way.
    static QString sanitize(const QString& text, bool includeNameLikeWords);
    // E-mail rule, then phone rule.
    static QString redactContacts(const QString& text);
    // Street-address rule.
    static QString redactedAddresses(const QString& text);
    // The idea, customer context, exact wording and notes through redactContacts.
    static AIProjectInput redactContactFields(const AIProjectInput& input);

    // Every non-overlapping match, left to right, replaced by the marker taken
    // literally. A pattern that did not compile leaves the text as it is.
    static QString replace(const QRegularExpression& rule, const QString& text, const QString& marker);
};
