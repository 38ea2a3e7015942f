#pragma once

// Two quality checks of the library, reported as sentences for the owner: one over
// the whole master list, one over a single detailed template. Every check runs; a
// failing one adds its message and the next follows. Nothing is changed or stored.

#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include <QList>
#include <QStringList>

struct TemplateValidationReport {
    QStringList errors;
    // Notices that leave the report valid.
    QStringList warnings;

    bool isValid() const { return errors.isEmpty(); }
    bool operator==(const TemplateValidationReport&) const = default;
};

class TemplateLibraryValidator {
public:
    // Count, continuous numbering, unique identifiers, the count of each category and
    // the ten category texts; a warning counts the masters with review notes.
    static TemplateValidationReport validateMasterList(const QList<TemplateMasterRecord*>& masters);

    // The record's required texts and prices, then the document's (an unreadable one is
    // checked as the empty document): pricing, colour codes, the sizes of its lists,
    // placeholder text, unsupported safety claims and the compact record. A warning
    // when a machine setting skips the scrap test.
    static TemplateValidationReport validateDetailedTemplate(const CraftTemplate& templateRecord);

    // "#" and exactly six hexadecimal digits of either case, nothing else.
    static bool validHex(const QString& text);
};
