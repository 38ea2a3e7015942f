/*
 * Adds four design templates to the store, then pictures the templates screen and its editor
 * sheet. The templates are inserted and saved before the section is selected, and nothing here
 * takes them out again. The sheet is opened twice, for the selected template and for a new one,
 * and is rejected after each picture that succeeds. A refused picture returns at once and leaves
 * the sheet open.
 */
#include "GalleryTemplates.h"

#include "models/DesignTemplate.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/components/DecimalField.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"
#include "ui/screens/templates/TemplatesView.h"

#include <QLineEdit>

namespace GalleryTemplates {

namespace {

// The parsed result is dereferenced without a check, so pass only texts that fromCanonicalText
// accepts.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// Builds one element with an id of its own. The values are matched to the fields by position, so
// their order here must follow the one in DesignElementDTO.
DesignElementDTO layer(DesignElementKind kind, const QString& name, const char* x, const char* y, const char* width,
                       const char* height, const QString& text, const QString& color)
{
    return DesignElementDTO{QUuid::createUuid(), kind, name, dec(x), dec(y), dec(width), dec(height), dec("0"),
                            false, false, text, QStringLiteral("Helvetica Neue"), color};
}

void addTemplates(StoreContext& store)
{
    // A fixed time in UTC, so the dates do not depend on the day of the run. The second date is
    // this one plus `daysLater`: 12 gives 14 November 2026, and 0 leaves both equal.
    const QDateTime made = QDateTime(QDate(2026, 11, 2), QTime(15, 0), Qt::UTC);
    auto add = [&](const QString& name, TemplateCategory category, const QStringList& tags, const char* width,
                   const char* height, MeasurementUnit unit, const QList<DesignElementDTO>& elements, bool favorite,
                   bool archived, int daysLater) {
        store.insert(std::make_unique<DesignTemplate>(QUuid::createUuid(), name, category, tags, favorite, archived,
                                                      dec(width), dec(height), unit, elements, made,
                                                      made.addDays(daysLater)));
    };
    // The template's width and height are in its own unit, while the layers are in points, 72 to
    // the inch. So 18 by 24 inches is 1296 by 1728, and the backer board covers the whole design.
    // Both text layers start at 12% of the width (155.52) and take 76% of it (984.96), which
    // leaves equal margins.
    add(QStringLiteral("Welcome to Our Forever"), TemplateCategory::weddingWelcomeSigns,
        {QStringLiteral("wedding"), QStringLiteral("gold foil"), QStringLiteral("easel")}, "18", "24",
        MeasurementUnit::inches,
        {layer(DesignElementKind::rectangle, QStringLiteral("Backer Board"), "0", "0", "1296", "1728", {},
               QStringLiteral("#F4EFE6")),
         layer(DesignElementKind::text, QStringLiteral("Welcome"), "155.52", "300", "984.96", "200",
               QStringLiteral("Welcome"), QStringLiteral("#B08D57")),
         layer(DesignElementKind::text, QStringLiteral("Couple Names"), "155.52", "725.76", "984.96", "276.48",
               QStringLiteral("Emma & Jack"), QStringLiteral("#111111")),
         layer(DesignElementKind::line, QStringLiteral("Divider"), "300", "1100", "696", "0", {},
               QStringLiteral("#B08D57")),
         layer(DesignElementKind::uploadedArtwork, QStringLiteral("Floral Corner"), "40", "40", "300", "300",
               QStringLiteral("floral.png"), QStringLiteral("#7A9E7E"))},
        true, false, 12);
    // The same layout from millimeters: 300 / 25.4 * 72 is about 850.39 points, of which 12% is
    // 102.05 and 76% is 646.3.
    add(QStringLiteral("Closing Gift Cutting Board"), TemplateCategory::realtorClosingGifts,
        {QStringLiteral("realtor"), QStringLiteral("engrave")}, "300", "200", MeasurementUnit::millimeters,
        {layer(DesignElementKind::ellipse, QStringLiteral("House Badge"), "100", "80", "200", "200", {},
               QStringLiteral("#1F6FEB")),
         layer(DesignElementKind::text, QStringLiteral("Family Name"), "102.05", "238.11", "646.3", "90.71",
               QStringLiteral("The Garcias"), QStringLiteral("#111111"))},
        false, false, 3);
    // 3 inches are 216 points, so the text starts at 25.92 and is 164.16 wide. The empty tag list
    // covers a template without tags.
    add(QStringLiteral("Pantry Label Set"), TemplateCategory::pantryLabels, {}, "3", "1.5", MeasurementUnit::inches,
        {layer(DesignElementKind::text, QStringLiteral("Flour"), "25.92", "45.36", "164.16", "18",
               QStringLiteral("Flour"), QStringLiteral("#111111"))},
        false, false, 0);
    // The one archived template of the four, and the one without layers.
    add(QStringLiteral("Holiday Ornament 2025"), TemplateCategory::holidayOrnaments, {QStringLiteral("ornament")},
        "10", "10", MeasurementUnit::centimeters, {}, false, true, 1);
}

} // namespace

bool shoot(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save,
           const std::function<bool(QWidget*, const QString&)>& saveSheet)
{
    addTemplates(store);
    store.save();
    window.rootView()->selectSection(AppSection::templates);
    auto* templates = qobject_cast<TemplatesView*>(window.rootView()->currentScreen());
    if (!templates)
        return false;
    // last() needs a non-empty list, so the screen's filter must leave at least one template.
    templates->selectTemplate(templates->filteredTemplates().last()->id());
    if (!save(QStringLiteral("14-templates-selected")))
        return false;
    templates->setShowArchived(true);
    if (!save(QStringLiteral("14-templates-archived-shown")))
        return false;

    templates->openEditor(templates->selectedTemplate());
    if (!saveSheet(templates->editorSheet(), QStringLiteral("14-templates-edit-sheet")))
        return false;
    templates->editorSheet()->reject();
    // Null asks for a new template. editorSheet() is called again for each step after this, so no
    // pointer to the rejected sheet is kept.
    templates->openEditor(nullptr);
    // The width must be 0 before save() runs, as it is the attempt to save that brings up the
    // message for the picture.
    templates->editorSheet()->widthField()->setValue(Decimal(0));
    templates->editorSheet()->save(); // width 0: the sheet shows its message
    if (!saveSheet(templates->editorSheet(), QStringLiteral("14-templates-new-sheet-message")))
        return false;
    templates->editorSheet()->reject();
    return true;
}

} // namespace GalleryTemplates
