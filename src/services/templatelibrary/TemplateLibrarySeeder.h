#pragma once

// The template library made from fixed rules and word tables: the 500 master concepts,
// the detailed template of a master, and the installation of the library into a store.
// The clock and the new identifiers come from the caller, so a fixed clock and a fixed
// identifier source give the same bytes on every run.

#include "core/StudioClock.h"
#include "core/UuidSource.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include <QList>

#include <memory>
#include <vector>

class StoreContext;

class TemplateLibrarySeeder {
public:
    explicit TemplateLibrarySeeder(StudioClock clock = systemNow, UuidSource uuids = newUuid);

    // The 500 masters KWLX-001 to KWLX-500 in number order, not inserted anywhere.
    std::vector<std::unique_ptr<TemplateMasterRecord>> generateMasterRecords() const;

    // A complete detailed template for the master (all 25 sections), not inserted. Reads
    // the master's identifier, number, title, category, subcategory, description,
    // method, material and customer; changes nothing.
    std::unique_ptr<CraftTemplate> generateDetailedTemplate(const TemplateMasterRecord& master) const;

    // For each category in library order, the detailed template of the first master of
    // the list whose category it is (a text that is no category counts as Specialty
    // Crafts); a category without a master gets none.
    std::vector<std::unique_ptr<CraftTemplate>>
    generateSampleDetailedTemplates(const QList<TemplateMasterRecord*>& masters) const;

    // Brings the store towards the complete library, deciding on the rows passed in only:
    // the ten categories when there are none, the 500 masters when there are none, and
    // the samples when no detailed template is a master template (made from the existing
    // masters, else from the new ones). Inserts into the context and never saves,
    // deletes or changes a row. The lists are trusted: a category name or template
    // identifier the store already holds, though left out of them, is refused by the
    // store's insert (StoreError) like any other repeated unique value.
    void seedIfNeeded(StoreContext& context, const QList<TemplateCategoryRecord*>& existingCategories,
                      const QList<TemplateMasterRecord*>& existingMasters,
                      const QList<CraftTemplate*>& existingDetailedTemplates) const;

private:
    StudioClock m_clock;
    UuidSource m_uuids;
};
