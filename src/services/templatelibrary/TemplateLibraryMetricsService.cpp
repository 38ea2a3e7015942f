/*
 * Computes the library's counts and averages from the lists it is given. The gross margin sits
 * inside a template's document, so it goes through a memo that metrics and rememberDocument share;
 * a caller that already holds the content can supply the margin from there.
 */
#include "services/templatelibrary/TemplateLibraryMetricsService.h"

#include "services/templatelibrary/TemplateContentMemo.h"

#include <algorithm>

namespace {

// The margin of each template's document, shared by every metrics call.
TemplateContentMemo<Decimal>& documentMargins()
{
    // Created at the first call and kept until the program ends; returning a reference gives both
    // users the same memo.
    static TemplateContentMemo<Decimal> memo;
    return memo;
}

} // namespace

TemplateLibraryMetrics TemplateLibraryMetricsService::metrics(const QList<TemplateMasterRecord*>& masters,
                                                              const QList<CraftTemplate*>& detailedTemplates,
                                                              const QList<DuplicateReviewFlag*>& duplicateFlags)
{
    TemplateLibraryMetrics result;
    result.masterTemplateCount = masters.size();
    result.detailedTemplateCount = detailedTemplates.size();
    // This counts the masters' share; the loop below adds detailed templates in review, so two
    // masters and one detailed template give 3.
    result.awaitingReviewCount = std::count_if(masters.cbegin(), masters.cend(), [](const TemplateMasterRecord* m) {
        return m->status() == CraftTemplateStatus::review;
    });
    result.unresolvedDuplicateFlagCount = std::count_if(
        duplicateFlags.cbegin(), duplicateFlags.cend(), [](const DuplicateReviewFlag* flag) { return !flag->isResolved(); });

    Decimal costs;
    Decimal prices;
    Decimal margins;
    for (const CraftTemplate* detailed : detailedTemplates) {
        if (!detailed->isMasterTemplate())
            ++result.customizedCopyCount;
        const CraftTemplateStatus status = detailed->status();
        if (status == CraftTemplateStatus::review)
            ++result.awaitingReviewCount;
        if (status == CraftTemplateStatus::published || status == CraftTemplateStatus::approved)
            ++result.publishedOrApprovedCount;
        costs += detailed->estimatedMaterialCost();
        prices += detailed->suggestedRetailPrice();
        margins += documentMargins().value(*detailed, [](const CraftTemplate& record) {
            return record.content().pricing.estimatedGrossMargin;
        });
    }
    // The floor of 1 avoids dividing by zero: with no detailed templates each average is 0 / 1 =
    // 0. Costs of 4 and 8 give 12 / 2 = 6.
    const Decimal divisor(std::max<std::int64_t>(result.detailedTemplateCount, 1));
    result.averageMaterialCost = costs / divisor;
    result.averageRetailPrice = prices / divisor;
    // A plain mean of the templates' margins, not weighted by price: 0.2 and 0.6 give 0.4 whatever
    // the prices are.
    result.averageGrossMargin = margins / divisor;
    return result;
}

void TemplateLibraryMetricsService::rememberDocument(const CraftTemplate& record,
                                                    const DetailedCraftTemplateContent& content)
{
    // Called for its effect on the memo, so the result is dropped. The margin is handed over under
    // this record, so the content must be that record's own.
    documentMargins().value(record, [&content](const CraftTemplate&) { return content.pricing.estimatedGrossMargin; });
}
