#pragma once

// The state of the template library in one value: counts of masters, detailed
// templates, work awaiting review, approved or published templates and open
// duplicate flags, and the mean cost, price and margin of the detailed templates.

#include "core/Decimal.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include <QList>

#include <cstdint>

struct TemplateLibraryMetrics {
    std::int64_t masterTemplateCount = 0;
    // Every detailed template, the owner's customized copies included.
    std::int64_t detailedTemplateCount = 0;
    // Of those, the customized copies (no master template): the library's own detailed
    // templates are detailedTemplateCount less these.
    std::int64_t customizedCopyCount = 0;
    std::int64_t awaitingReviewCount = 0;
    std::int64_t publishedOrApprovedCount = 0;
    std::int64_t unresolvedDuplicateFlagCount = 0;
    // Unrounded means; readers round them for display.
    Decimal averageMaterialCost;
    Decimal averageRetailPrice;
    Decimal averageGrossMargin; // a percentage: 45 means 45 %

    bool operator==(const TemplateLibraryMetrics&) const = default;
};

// The result depends on the three lists only. The margin of each template's document
// is remembered until that document changes, so a refresh does not read every document
// again; the studio reads them ahead while it is idle. Use from the interface's thread.
class TemplateLibraryMetricsService {
public:
    // Every detailed template counts in the means, whatever its status; one whose
    // document cannot be read adds a margin of 0. No templates: means of 0.
    TemplateLibraryMetrics metrics(const QList<TemplateMasterRecord*>& masters,
                                   const QList<CraftTemplate*>& detailedTemplates,
                                   const QList<DuplicateReviewFlag*>& duplicateFlags);

    // Remembers the margin of the template's document, already read as `content`.
    static void rememberDocument(const CraftTemplate& record, const DetailedCraftTemplateContent& content);
};
