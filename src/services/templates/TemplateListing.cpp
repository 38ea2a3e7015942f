/*
 * Supplies the templates screen with its list, its row texts, its SVG export and its changes to a
 * template. Filtering, texts and export read the template without altering it. The two toggles
 * change the record, stamp it and then save the store, whereas deletion hands the record to the
 * store for removal and makes no save call of its own. Functions that report back return a
 * finished status sentence.
 */
#include "services/templates/TemplateListing.h"

#include "core/CalendarDates.h"
#include "core/TextComparison.h"
#include "services/design/DesignExportService.h"
#include "services/shell/ExportFilenames.h"
#include "services/shell/RecordListing.h"
#include "store/StoreContext.h"

namespace TemplateListing {

QList<DesignTemplate*> byName(const QList<DesignTemplate*>& templates)
{
    // Without the written return type the lambda would return a copy of the name at each call.
    return inStoreTextOrder(templates, [](const DesignTemplate& t) -> const QString& { return t.name(); });
}

bool matchesSearch(const DesignTemplate& designTemplate, const QString& searchText)
{
    // The fields are tested one by one, so a search cannot span the name and the category. The
    // tags are tested as one text, so "summer beach" matches the neighbouring tags "summer" and
    // "beach".
    return containsIgnoringCase(designTemplate.name(), searchText)
        || containsIgnoringCase(rawValue(designTemplate.category()), searchText)
        || containsIgnoringCase(designTemplate.tags().join(u' '), searchText);
}

bool isListed(const DesignTemplate& designTemplate, bool showArchived, const QString& searchText)
{
    // The archive filter comes first: a hidden archived template stays out even when the search
    // matches it.
    if (designTemplate.isArchived() && !showArchived)
        return false;
    return searchText.isEmpty() || matchesSearch(designTemplate, searchText);
}

// Nothing to do here, since byName() sets the order before the list arrives.
void sort(QList<DesignTemplate*>&, TemplateListOrder)
{
}

QString sizeText(const DesignTemplate& designTemplate)
{
    return designTemplate.finishedWidth().svgNumber() + QStringLiteral(" x ")
        + designTemplate.finishedHeight().svgNumber() + u' ' + rawValue(designTemplate.measurementUnit());
}

QString tagsText(const DesignTemplate& designTemplate)
{
    const QStringList tags = designTemplate.tags();
    return tags.isEmpty() ? QStringLiteral("-") : tags.join(QStringLiteral(", "));
}

QString updatedText(const DesignTemplate& designTemplate)
{
    return CalendarDates::longDate(designTemplate.updatedAt());
}

QString statusText(const DesignTemplate& designTemplate)
{
    return designTemplate.isArchived() ? QStringLiteral("Archived") : QStringLiteral("Active");
}

QString kindTitle(DesignElementKind kind)
{
    const QString raw = rawValue(kind);
    // Both left(1) and mid(1) give an empty text for an empty raw value, so no length check is
    // needed.
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

QString symbol(DesignElementKind kind)
{
    // With no default case, a compiler can warn when a new kind is not handled. The return below
    // the switch covers a value outside the listed ones.
    switch (kind) {
    case DesignElementKind::text:
        return QStringLiteral("textformat");
    case DesignElementKind::rectangle:
        return QStringLiteral("rectangle");
    case DesignElementKind::ellipse:
        return QStringLiteral("oval");
    case DesignElementKind::line:
        return QStringLiteral("line.diagonal");
    case DesignElementKind::uploadedArtwork:
        return QStringLiteral("photo");
    }
    return QStringLiteral("rectangle");
}

QString safeFilename(const QString& name)
{
    return hyphenatedFilename(name);
}

QString exportFilename(const DesignTemplate& designTemplate)
{
    // The extension is added after the stem has been fitted, so fitting cannot cut it off.
    return fittedFilenameBase(safeFilename(designTemplate.name()), QStringLiteral("design-template"))
        + QStringLiteral(".svg");
}

QString svgText(const DesignTemplate& designTemplate)
{
    const DesignSize size{designTemplate.finishedWidth(), designTemplate.finishedHeight(),
                          designTemplate.measurementUnit()};
    return DesignExportService::svgString(size, designTemplate.designElements());
}

void toggleFavorite(StoreContext& store, DesignTemplate& designTemplate, const StudioClock& now)
{
    designTemplate.setIsFavorite(!designTemplate.isFavorite());
    designTemplate.setUpdatedAt(now());
    // Saving comes last so that the mark and its time stamp are stored together.
    store.save();
}

QString toggleArchive(StoreContext& store, DesignTemplate& designTemplate, const StudioClock& now)
{
    designTemplate.setIsArchived(!designTemplate.isArchived());
    designTemplate.setUpdatedAt(now());
    store.save();
    // The mark is read after the flip, so the text names the new state.
    return (designTemplate.isArchived() ? QStringLiteral("Archived ") : QStringLiteral("Restored "))
        + designTemplate.name() + u'.';
}

QString deleteTemplate(StoreContext& store, DesignTemplate& designTemplate)
{
    // The text is built before the removal because the name should not be read from a record that
    // has been given up.
    const QString status = QStringLiteral("Deleted ") + designTemplate.name() + u'.';
    store.remove(&designTemplate);
    return status;
}

} // namespace TemplateListing
