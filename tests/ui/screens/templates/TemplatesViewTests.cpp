// The templates screen: the empty state, the rows, search and the archive filter, the
// selection-bound controls, the layers pane, archiving, favouring, exporting and deleting.

#include "TemplatesTestSupport.h"

#include "ui/SymbolIcons.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/PageHeader.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// True only if all three selection-bound controls are enabled. It is not the opposite of
// controlsDisabled(): with one control out of step both return false, so either expectation
// catches a mixed state.
bool controlsEnabled(const TemplatesView& view)
{
    return view.editButton()->isEnabled() && view.favoriteButton()->isEnabled() && view.actionsButton()->isEnabled();
}

bool controlsDisabled(const TemplatesView& view)
{
    return !view.editButton()->isEnabled() && !view.favoriteButton()->isEnabled()
        && !view.actionsButton()->isEnabled();
}

// Joins each layer's name, symbol, kind and colour into one string, so a single list comparison
// checks the values and the order of the rows together.
QStringList layerTexts(const TemplateLayersView& pane)
{
    QStringList texts;
    for (const TemplateLayersView::Row& row : pane.rows())
        texts << row.name + " " + row.symbol + " " + row.kind + " " + row.color;
    return texts;
}

} // namespace

TEST_F(TemplatesScreenTest, AnEmptyStoreShowsThePlaceholderAndOnlyNewTemplate)
{
    auto view = makeView();
    EXPECT_EQ(view->header()->title(), "Templates");
    EXPECT_EQ(view->searchField()->placeholderText(), "Search templates");
    EXPECT_TRUE(view->noTemplatesState()->isVisible());
    EXPECT_EQ(view->noTemplatesState()->title(), "No templates yet");
    EXPECT_TRUE(controlsDisabled(*view));
    EXPECT_TRUE(view->newTemplateButton()->isEnabled());
    EXPECT_TRUE(view->archivedCheckBox()->isEnabled());
    EXPECT_FALSE(view->statusLabel()->isVisible());

    // The actions do nothing without a selection.
    view->toggleArchive();
    // Each of these calls must return before it reaches the user: no question may be asked and no
    // save dialog opened.
    view->requestDelete();
    view->exportSVG();
    EXPECT_TRUE(platform.confirmations().questions.isEmpty());
    EXPECT_EQ(platform.fileDialogs().saveDialogCount, 0);
}

TEST_F(TemplatesScreenTest, RowsShowTheSevenColumnsAndDecodeOnlyWhenAsked)
{
    DesignTemplate* sign = addTemplate("Welcome Sign", {"wedding", "gold"}, TemplateCategory::weddingWelcomeSigns,
                                       {element(DesignElementKind::text, "Names", "A & B"),
                                        element(DesignElementKind::uploadedArtwork, "Logo", "", "#AA0000")});
    sign->setIsFavorite(true);
    // The last argument archives the template, so it stays out of the list until the archive
    // filter is switched on; the first row count is therefore 1 with two templates stored.
    addTemplate("Archived One", {}, TemplateCategory::custom, {}, true);
    auto view = makeView();
    // The tester stays attached to the model for the whole test, so the filter change and the
    // broken design data below also pass under its consistency checks. In this mode it logs a
    // breach as a warning.
    QAbstractItemModelTester tester(view->listModel(), QAbstractItemModelTester::FailureReportingMode::Warning);

    ASSERT_EQ(view->listModel()->rowCount(), 1);
    const QModelIndex row = view->listModel()->index(0);
    EXPECT_EQ(row.data(Qt::DisplayRole).toString(), "Welcome Sign");
    EXPECT_TRUE(row.data(TemplateListModel::FavoriteRole).toBool());
    EXPECT_EQ(row.data(TemplateListModel::CategoryRole).toString(), "Wedding Welcome Signs");
    EXPECT_EQ(row.data(TemplateListModel::SizeRole).toString(), "12 x 12 Inches");
    EXPECT_EQ(row.data(TemplateListModel::LayersRole).toString(), "2");
    EXPECT_EQ(row.data(TemplateListModel::TagsRole).toString(), "wedding, gold");
    EXPECT_EQ(row.data(TemplateListModel::UpdatedRole).toString(), "March 1, 2026");
    EXPECT_EQ(row.data(TemplateListModel::StatusRole).toString(), "Active");

    view->setShowArchived(true);
    // The setter and the checkbox must agree, whichever of them changed the filter.
    EXPECT_TRUE(view->archivedCheckBox()->isChecked());
    // The archived template comes first although it was added last: the expected order is
    // alphabetical, not the order of adding.
    EXPECT_EQ(names(view->filteredTemplates()), QStringList({"Archived One", "Welcome Sign"}));
    EXPECT_EQ(view->listModel()->index(0).data(TemplateListModel::StatusRole).toString(), "Archived");
    // A template without tags shows a dash instead of an empty cell.
    EXPECT_EQ(view->listModel()->index(0).data(TemplateListModel::TagsRole).toString(), "-");

    // The pane lists the layers in stored order, only once a template is selected.
    EXPECT_EQ(view->layersView(), nullptr);
    view->selectTemplate(sign->id());
    ASSERT_NE(view->layersView(), nullptr);
    EXPECT_EQ(layerTexts(*view->layersView()),
              QStringList({"Names textformat Text #111111", "Logo photo Uploadedartwork #AA0000"}));
    EXPECT_EQ(view->layersView()->noLayersLabel(), nullptr);

    // Data that cannot be decoded counts as having no layers: the pane stays, with its placeholder
    // label in place of rows. settle() is needed for the screen to hear of the change, and the
    // pane is asked for again afterwards.
    sign->setDesignData("not json");
    settle();
    ASSERT_NE(view->layersView(), nullptr);
    EXPECT_TRUE(view->layersView()->rows().isEmpty());
    ASSERT_NE(view->layersView()->noLayersLabel(), nullptr);
    EXPECT_EQ(view->layersView()->noLayersLabel()->text(), "No layers saved with this template.");
}

TEST_F(TemplatesScreenTest, ASearchOfOneBlankFiltersAndTwoTagsAreFoundInStoredOrder)
{
    addTemplate("Welcome Sign");
    addTemplate("Mug", {"gold", "script"});
    addTemplate("Label", {"pantry"});
    auto view = makeView();

    // The blank is not trimmed away. "Welcome Sign" has one in its name and "Mug" has one between
    // its two tags, while "Label" with its single tag has none and drops out.
    QTest::keyClicks(view->searchField(), " ");
    EXPECT_EQ(names(view->filteredTemplates()), QStringList({"Mug", "Welcome Sign"}));
    // The match runs across the border between two tags, so they are searched as one text joined
    // by a blank, in the order in which they are stored.
    view->setSearchText("gold script");
    EXPECT_EQ(names(view->filteredTemplates()), QStringList({"Mug"}));
    view->setSearchText("zzz");
    EXPECT_TRUE(view->noMatchesState()->isVisible());
    // This is a different widget from the empty store's placeholder, though both carry the same
    // title.
    EXPECT_EQ(view->noMatchesState()->title(), "No templates yet");
}

TEST_F(TemplatesScreenTest, ArchivingWhileArchivedIsOffHidesTheRowButKeepsThePane)
{
    DesignTemplate* sign = addTemplate("Sign", {}, TemplateCategory::custom,
                                       {element(DesignElementKind::rectangle, "Panel")});
    addTemplate("Tumbler");
    auto view = makeView();

    // The owner clicks the first row.
    const QRect first = view->listView()->visualRect(view->listModel()->index(0));
    // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
    // to the list view itself.
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(view->selectedTemplate(), sign);
    EXPECT_TRUE(controlsEnabled(*view));
    EXPECT_EQ(view->archiveAction()->text(), "Archive");

    // Archiving takes the row out of the filtered list, yet the selection must survive it.
    // Otherwise the pane would close and the owner could not restore the template from the same
    // menu.
    view->archiveAction()->trigger();
    settle();
    EXPECT_TRUE(sign->isArchived());
    EXPECT_EQ(sign->updatedAt(), moment);
    EXPECT_FALSE(store->hasChanges()) << "saved at once";
    EXPECT_EQ(names(view->filteredTemplates()), QStringList({"Tumbler"}));
    EXPECT_EQ(view->selectedTemplate(), sign);
    ASSERT_NE(view->layersView(), nullptr);
    EXPECT_EQ(view->layersView()->rows().at(0).name, "Panel");
    EXPECT_TRUE(controlsEnabled(*view));
    // The action names what the next trigger will do, not the present state.
    EXPECT_EQ(view->archiveAction()->text(), "Restore");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    EXPECT_EQ(view->statusLabel()->text(), "Archived Sign.");

    // Shown again with the checkbox, and restored from the menu.
    view->archivedCheckBox()->click();
    // The selected row returns to its alphabetical place, before "Tumbler".
    EXPECT_EQ(names(view->filteredTemplates()), QStringList({"Sign", "Tumbler"}));
    view->archiveAction()->trigger();
    settle();
    EXPECT_FALSE(sign->isArchived());
    EXPECT_EQ(view->statusMessage(), "Restored Sign.");
}

TEST_F(TemplatesScreenTest, FavoriteFlipsTheMarkTheStarAndTheUpdatedDate)
{
    DesignTemplate* sign = addTemplate("Sign");
    auto view = makeView();
    view->selectTemplate(sign->id());
    EXPECT_EQ(view->favoriteButton()->icon().name(), "star");

    view->favoriteButton()->click();
    // The save happens within the click, but the icon and the row are read only after the store
    // has announced the change.
    settle();
    EXPECT_TRUE(sign->isFavorite());
    EXPECT_FALSE(store->hasChanges());
    EXPECT_EQ(view->favoriteButton()->icon().name(), "star.fill");
    EXPECT_TRUE(view->listModel()->index(0).data(TemplateListModel::FavoriteRole).toBool());
    // A favourite mark counts as an update, so the date moves to the day of the fixed clock.
    EXPECT_EQ(view->listModel()->index(0).data(TemplateListModel::UpdatedRole).toString(), "December 14, 2026");
    EXPECT_FALSE(view->statusLabel()->isVisible()) << "no status message";
}

TEST_F(TemplatesScreenTest, DeletingTheOnlySelectedTemplateAsksThenClearsThePaneAndTheControls)
{
    // The colon and the slash must appear unchanged in the question and in the status line; only a
    // suggested file name replaces them.
    DesignTemplate* sign = addTemplate("Sign: A/B");
    addTemplate("Tumbler");
    auto view = makeView();
    view->selectTemplate(sign->id());

    view->requestDelete(); // Cancel
    ASSERT_TRUE(platform.confirmations().lastQuestion());
    EXPECT_EQ(platform.confirmations().lastQuestion()->title, "Delete this template?");
    EXPECT_EQ(platform.confirmations().lastQuestion()->message, "Sign: A/B will be permanently removed.");
    EXPECT_EQ(platform.confirmations().lastQuestion()->destructiveLabel, "Delete Template");
    // The pending template is dropped once the question is answered, also when the answer was no.
    EXPECT_EQ(view->templateToDelete(), nullptr);
    EXPECT_EQ(store->fetch<DesignTemplate>().size(), 2);

    // The answer has to be in place before requestDelete() asks for it.
    platform.confirmations().setNextAnswer(true);
    view->requestDelete();
    settle();
    EXPECT_EQ(names(store->fetch<DesignTemplate>()), QStringList({"Tumbler"}));
    // The stored ID is cleared along with the template, so the selection does not point at
    // something that no longer exists.
    EXPECT_EQ(view->selectedTemplateID(), std::nullopt);
    EXPECT_EQ(view->layersView(), nullptr);
    EXPECT_TRUE(controlsDisabled(*view));
    // The message names a template that is already gone, so from here on the test relies on texts
    // and does not touch the deleted object.
    EXPECT_EQ(view->statusLabel()->text(), "Deleted Sign: A/B.");
}

TEST_F(TemplatesScreenTest, ExportSVGSuggestsTheSafeNameAndReportsTheOutcome)
{
    DesignTemplate* sign = addTemplate("Sign: A/B 2", {}, TemplateCategory::custom,
                                       {element(DesignElementKind::ellipse, "Dot")});
    auto view = makeView();
    view->selectTemplate(sign->id());

    view->exportSVG(); // cancelled: nothing said
    // The colon, the slash and each blank turn into a hyphen, one for one: in "Sign: A/B 2" the
    // colon and the blank after it give two in a row, hence "Sign--A-B-2".
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Sign--A-B-2.svg");
    EXPECT_EQ(platform.fileDialogs().lastNameFilter, "SVG Image (*.svg)");
    EXPECT_FALSE(view->statusLabel()->isVisible());

    const QString path = folder.filePath("Sign.svg");
    // Stands for the file the owner picks; it differs from the suggested name, and the status
    // message must use the picked one.
    platform.fileDialogs().setNextFileName(path);
    view->exportSVG();
    EXPECT_EQ(view->statusMessage(), "Exported Sign.svg.");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file must hold exactly the text that svgText() builds for this template, read back as
    // UTF-8.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), TemplateListing::svgText(*sign));

    // The folders in this path do not exist and the export does not create them, so opening the
    // file fails. The failure must replace the earlier success message.
    platform.fileDialogs().setNextFileName(folder.filePath("missing/folder/Sign.svg"));
    view->exportSVG();
    EXPECT_TRUE(view->statusMessage().startsWith("Export failed: ")) << view->statusMessage().toStdString();
}
