/*
 * Swaps personal data in text for bracketed markers, one pattern at a time. Each rule is a
 * function-local static, compiled on first use and shared by later calls; no other state is kept.
 * sanitizedInput drives the rest: it sanitizes the fields, settles the customer context and notes
 * by the preferences, then hands the result to the contact and address rules. A later pass works
 * on the output of the earlier one, so their order matters.
 */
#include "services/ai/AIPrivacyService.h"

namespace {

// The rules are written in ICU's syntax and meant with ICU's meaning: Unicode digits
// and white space (a no-break space separates like a space) and Unicode word
// boundaries. Compiled once: the filter runs on every analysis and prompt.
QRegularExpression rule(const char* pattern, bool ignoringCase)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (ignoringCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression expression(QString::fromLatin1(pattern), options);
    expression.optimize();
    return expression;
}

const QRegularExpression& emailRule()
{
    static const QRegularExpression expression = rule(R"([A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,})", true);
    return expression;
}

// The prefixes AI vendors put in front of secret keys and session tokens.
const QRegularExpression& secretRule()
{
    static const QRegularExpression expression = rule(R"(\b(?:sk|sess|xai|pplx)-[A-Za-z0-9_-]{12,}\b)", true);
    return expression;
}

// Counts digits, not characters: 13 to 19 of them with spaces or hyphens between, so "4111 1111
// 1111 1111" (16) is one match, while ten digits alone are too few.
const QRegularExpression& cardNumberRule()
{
    static const QRegularExpression expression = rule(R"(\b(?:\d[ -]*?){13,19}\b)", false);
    return expression;
}

const QRegularExpression& phoneRule()
{
    static const QRegularExpression expression =
        rule(R"(\b(?:\+?1[\s.-]?)?(?:\(?\d{3}\)?[\s.-]?)\d{3}[\s.-]?\d{4}\b)", false);
    return expression;
}

// The name part is greedy and takes no comma, so a match runs to the last street word it can
// reach: "12 Oak St near Elm Road" goes as a whole. The boundary after the word keeps "St" from
// matching inside "Stone".
const QRegularExpression& streetAddressRule()
{
    static const QRegularExpression expression =
        rule(R"(\b\d{1,6}\s+[A-Za-z0-9 .'-]+\s+)"
             R"((Street|St|Avenue|Ave|Road|Rd|Lane|Ln|Drive|Dr|Court|Ct|Boulevard|Blvd)\b\.?)",
             true);
    return expression;
}

} // namespace

QString AIPrivacyService::replace(const QRegularExpression& rule, const QString& text, const QString& marker)
{
    if (!rule.isValid() || text.isEmpty())
        return text;
    QRegularExpressionMatchIterator matches = rule.globalMatch(text);
    if (!matches.hasNext())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype copiedTo = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result.append(QStringView(text).mid(copiedTo, match.capturedStart() - copiedTo));
        result.append(marker);
        copiedTo = match.capturedEnd();
    }
    result.append(QStringView(text).mid(copiedTo));
    return result;
}

// The markers hold no "@", digit or key prefix, so a later rule cannot match inside an earlier
// marker.
QString AIPrivacyService::sanitize(const QString& text, bool includeNameLikeWords)
{
    Q_UNUSED(includeNameLikeWords)
    QString result = replace(emailRule(), text, QStringLiteral("[email redacted]"));
    result = replace(secretRule(), result, QStringLiteral("[secret redacted]"));
    return replace(cardNumberRule(), result, QStringLiteral("[number redacted]"));
}

QString AIPrivacyService::redactContacts(const QString& text)
{
    const QString result = replace(emailRule(), text, QStringLiteral("[email redacted]"));
    return replace(phoneRule(), result, QStringLiteral("[phone redacted]"));
}

QString AIPrivacyService::redactedAddresses(const QString& text)
{
    return replace(streetAddressRule(), text, QStringLiteral("[address redacted]"));
}

AIProjectInput AIPrivacyService::redactContactFields(const AIProjectInput& input)
{
    AIProjectInput result = input;
    result.idea = redactContacts(input.idea);
    result.customerContext = redactContacts(input.customerContext);
    result.exactWording = redactContacts(input.exactWording);
    result.notes = redactContacts(input.notes);
    return result;
}

AIProjectInput AIPrivacyService::sanitizedInput(const AIProjectInput& input, const AIPrivacyPreferences& preferences)
{
    AIProjectInput result = input;
    for (QString AIProjectInput::*field :
         {&AIProjectInput::idea, &AIProjectInput::productType, &AIProjectInput::occasion, &AIProjectInput::audience,
          &AIProjectInput::exactWording, &AIProjectInput::dimensions, &AIProjectInput::materials,
          &AIProjectInput::colors, &AIProjectInput::style, &AIProjectInput::budget, &AIProjectInput::deadline})
        result.*field = sanitize(input.*field, false);
    result.customerContext = preferences.shareCustomerName ? sanitize(input.customerContext, true)
                                                           : QString::fromLatin1(customerContextReplacement);
    result.notes = preferences.shareInternalNotes ? sanitize(input.notes, false) : QString();
    // Starts from result, not input: input still holds the raw text, and reading it again would
    // undo the sanitize pass above.
    if (!preferences.shareContactDetails)
        result = redactContactFields(result);
    if (!preferences.shareStreetAddress) {
        result.customerContext = redactedAddresses(result.customerContext);
        result.notes = redactedAddresses(result.notes);
    }
    return result;
}
