#pragma once

// What the templates screen shows of the saved design templates and the changes it
// makes to them: which templates are listed for a search and the archive filter, the
// texts of a listed template, and favouring, archiving, deleting and exporting one.
// No widgets: the screen calls these and shows what they return.

#include "core/StudioClock.h"
#include "models/DesignTemplate.h"

#include <QList>
#include <QString>

class StoreContext;

// The template list has one order, the query's (by name); the list screens' frame
// asks for an order all the same.
enum class TemplateListOrder { name };

template <>
struct EnumCases<TemplateListOrder> {
    static constexpr std::array<std::pair<TemplateListOrder, const char*>, 1> table{{
        {TemplateListOrder::name, "Name"},
    }};
};

namespace TemplateListing {

// The templates (given in the store's order) as the screen's query lists them: by
// name ascending in the store's ordering of texts.
QList<DesignTemplate*> byName(const QList<DesignTemplate*>& templates);

// Whether the search text (as typed, not trimmed: one blank still filters) is inside
// the name, the category's title or the tags joined with single blanks, ignoring
// letter case.
bool matchesSearch(const DesignTemplate& designTemplate, const QString& searchText);

// Whether the template is listed: archived ones only while archived ones are shown,
// and only when the search matches (an empty search matches all).
bool isListed(const DesignTemplate& designTemplate, bool showArchived, const QString& searchText);

// The one order keeps the given order.
void sort(QList<DesignTemplate*>& templates, TemplateListOrder order);

// The row texts. "12 x 12 Inches".
QString sizeText(const DesignTemplate& designTemplate);
// The tags joined with ", ", or "-" without tags.
QString tagsText(const DesignTemplate& designTemplate);
// The last change as a long date, "December 14, 2026".
QString updatedText(const DesignTemplate& designTemplate);
// "Archived" or "Active".
QString statusText(const DesignTemplate& designTemplate);

// The kind's raw value with its first letter upper case and the rest lower case:
// "Text", "Uploadedartwork".
QString kindTitle(DesignElementKind kind);
// The symbol a layer of that kind is listed with.
QString symbol(DesignElementKind kind);

// The export's file name stem: every "/", ":" and blank becomes "-"; nothing else changes.
QString safeFilename(const QString& name);
// The suggested file name of a template's SVG export: the stem fitted to the file
// system (fittedFilenameBase; "design-template" when nothing usable is left) and ".svg".
QString exportFilename(const DesignTemplate& designTemplate);
// The template's elements at its finished size as an SVG document.
QString svgText(const DesignTemplate& designTemplate);

// Flips the favourite mark, stamps the change and saves the store (a refused save is
// left to the store's own report).
void toggleFavorite(StoreContext& store, DesignTemplate& designTemplate, const StudioClock& now);
// Flips the archive mark, stamps the change and saves the store; returns the status
// text: "Archived <name>." or "Restored <name>.".
QString toggleArchive(StoreContext& store, DesignTemplate& designTemplate, const StudioClock& now);
// Deletes the template (the autosave writes it); returns "Deleted <name>.".
QString deleteTemplate(StoreContext& store, DesignTemplate& designTemplate);

} // namespace TemplateListing
