/*
 * Chooses which detailed template represents a master and orders the master list by a key. A
 * DetailIndex is built first; sortMasters then asks it for the cost, profit, time and potential
 * keys, while number, title and date come from the master itself. Masters are reordered in place,
 * and ties keep their incoming order.
 */
#include "services/templatelibrary/TemplateLibraryListing.h"

#include "core/TextComparison.h"

#include <limits>

namespace TemplateLibraryListing {

int potentialRank(std::optional<CommercialSellingPotential> potential)
{
    if (!potential)
        return 0;
    switch (*potential) {
    case CommercialSellingPotential::high:
        return 3;
    case CommercialSellingPotential::medium:
        return 2;
    case CommercialSellingPotential::low:
        return 1;
    }
    // Reached only by a value that none of the cases handles; it ranks like a missing potential.
    return 0;
}

// The table keeps the pointers it is given, so the templates must outlive the index.
DetailIndex::DetailIndex(const QList<CraftTemplate*>& detailedTemplates)
{
    m_byMaster.reserve(detailedTemplates.size());
    for (CraftTemplate* candidate : detailedTemplates) {
        if (!candidate->isMasterTemplate())
            continue;
        // In template-number order: a later one replaces only with a higher version.
        CraftTemplate*& slot = m_byMaster[candidate->masterTemplateId()];
        // A new key starts with a null slot, which the first candidate takes. With versions 1, 3,
        // 3 the second replaces the first and the third is passed over, since an equal version is
        // not higher.
        if (!slot || candidate->version() > slot->version())
            slot = candidate;
    }
}

void sortMasters(QList<TemplateMasterRecord*>& masters, TemplateLibrarySortOption option, const DetailIndex& details)
{
    // With fewer than two masters there is nothing to order, so no keys are made.
    if (masters.size() < 2)
        return;
    using Master = TemplateMasterRecord*;
    switch (option) {
    case TemplateLibrarySortOption::templateNumber:
        stableSortByKey(masters, [](Master m) { return m->templateNumber(); }, std::less<>());
        return;
    case TemplateLibrarySortOption::alphabetical:
        stableSortByKey(masters, [](Master m) { return caseInsensitiveSortKey(m->title()); },
                        [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
        return;
    case TemplateLibrarySortOption::newest:
        // The key is the time of the last update, latest first, so an edited master can move ahead
        // of one created after it.
        stableSortByKey(masters, [](Master m) { return m->updatedAt(); }, std::greater<>());
        return;
    case TemplateLibrarySortOption::lowestMaterialCost: {
        // Stands in for a missing cost in the ascending order: costs of 12, none and 5 give 5, 12,
        // none.
        static const Decimal withoutDetail(std::int64_t(999999999));
        stableSortByKey(
            masters,
            [&](Master m) {
                const CraftTemplate* detail = details.detailedTemplate(*m);
                return detail ? detail->estimatedMaterialCost() : withoutDetail;
            },
            std::less<>());
        return;
    }
    case TemplateLibrarySortOption::highestProfit:
        stableSortByKey(
            masters,
            [&](Master m) {
                const CraftTemplate* detail = details.detailedTemplate(*m);
                // In this descending order a missing detail counts as zero, so it comes after a
                // profit of 3 but before a loss of 4.
                return detail ? detail->estimatedGrossProfit() : Decimal();
            },
            std::greater<>());
        return;
    case TemplateLibrarySortOption::shortestCompletion:
        stableSortByKey(
            masters,
            [&](Master m) {
                const CraftTemplate* detail = details.detailedTemplate(*m);
                // The largest value puts masters without a detail at the end.
                return detail ? detail->estimatedCompletionMinutes() : std::numeric_limits<std::int64_t>::max();
            },
            std::less<>());
        return;
    case TemplateLibrarySortOption::commercialPotential:
        stableSortByKey(
            masters,
            [&](Master m) {
                const CraftTemplate* detail = details.detailedTemplate(*m);
                // Even low potential, rank 1, comes ahead of no detail, rank 0.
                return potentialRank(detail ? std::optional(detail->commercialPotential()) : std::nullopt);
            },
            std::greater<>());
        return;
    }
}

} // namespace TemplateLibraryListing
