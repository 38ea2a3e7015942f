#pragma once

// What the template library page lists: the orders of its master list, the two ways
// of showing it, which detailed template belongs to a master, and the sort of the
// masters a search has kept. Nothing here reads or writes the store.

#include "core/EnumSupport.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// The orders of the master list; the raw text is the label.
enum class TemplateLibrarySortOption {
    templateNumber,
    alphabetical,
    newest,
    lowestMaterialCost,
    highestProfit,
    shortestCompletion,
    commercialPotential,
};

template <>
struct EnumCases<TemplateLibrarySortOption> {
    static constexpr std::array<std::pair<TemplateLibrarySortOption, const char*>, 7> table{{
        {TemplateLibrarySortOption::templateNumber, "Template Number"},
        {TemplateLibrarySortOption::alphabetical, "Alphabetical"},
        {TemplateLibrarySortOption::newest, "Newest"},
        {TemplateLibrarySortOption::lowestMaterialCost, "Lowest Material Cost"},
        {TemplateLibrarySortOption::highestProfit, "Highest Profit"},
        {TemplateLibrarySortOption::shortestCompletion, "Shortest Time"},
        {TemplateLibrarySortOption::commercialPotential, "Commercial Potential"},
    }};
};

// Cards in a grid, or rows in a list.
enum class TemplateLibraryDisplayMode { grid, list };

template <>
struct EnumCases<TemplateLibraryDisplayMode> {
    static constexpr std::array<std::pair<TemplateLibraryDisplayMode, const char*>, 2> table{{
        {TemplateLibraryDisplayMode::grid, "Grid"},
        {TemplateLibraryDisplayMode::list, "List"},
    }};
};

namespace TemplateLibraryListing {

// high 3, medium 2, low 1, none 0.
int potentialRank(std::optional<CommercialSellingPotential> potential);

// Each master's detailed template, looked up in one table built once from the detailed
// templates (given in template-number order): of the master templates naming the
// master's identifier (user-owned copies never count), the highest version; of equal
// versions the first given.
class DetailIndex {
public:
    DetailIndex() = default;
    explicit DetailIndex(const QList<CraftTemplate*>& detailedTemplates);

    CraftTemplate* detailedTemplate(const TemplateMasterRecord& master) const
    {
        return m_byMaster.value(master.templateId(), nullptr);
    }

private:
    QHash<QString, CraftTemplate*> m_byMaster;
};

// Sorts the masters (given in template-number order) stably by the option. Each
// master's key is taken once; a master without a detailed template counts as a cost
// of 999999999, a profit of 0, the longest possible time and a potential rank of 0.
// Titles compare in the current locale with letter case ignored.
void sortMasters(QList<TemplateMasterRecord*>& masters, TemplateLibrarySortOption option, const DetailIndex& details);

} // namespace TemplateLibraryListing
