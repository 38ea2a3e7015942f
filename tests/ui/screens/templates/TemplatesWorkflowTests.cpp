// The templates screen as the owner uses it, through its controls: a template made,
// favourited, archived, shown again, restored, edited, exported and deleted.

#include "TemplatesTestSupport.h"

#include "ui/screens/templates/DesignTemplateEditorView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// One story in which each step starts from the state the last one left, so the steps cannot be
// reordered. The actions menu is used by position: 0 archives or restores, 1 exports, 2 deletes. A
// new entry placed before these would make the test trigger the wrong action.
TEST_F(TemplatesScreenTest, ATemplateFromNewToDeleted)
{
    auto view = makeView();

    // New Template: a name, Return.
    view->newTemplateButton()->click();
    ASSERT_NE(view->editorSheet(), nullptr);
    ASSERT_TRUE(view->editorRequest());
    EXPECT_EQ(view->editorRequest()->template_, nullptr);
    DesignTemplateEditorView* sheet = view->editorSheet();
    // Selecting all first makes the typed name replace whatever the field holds instead of being
    // added to it.
    sheet->nameField()->selectAll();
    QTest::keyClicks(sheet->nameField(), "Porch Sign");
    QTest::keyClicks(sheet->tagsField(), "porch, welcome");
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(view->editorSheet(), nullptr);
    EXPECT_FALSE(view->editorRequest());
    ASSERT_EQ(names(view->filteredTemplates()), QStringList({"Porch Sign"}));
    // Later steps compare and read through this pointer, which shows that archiving, restoring and
    // editing change the same object. It must not be read once the template is deleted.
    DesignTemplate* sign = view->filteredTemplates().first();

    // Selected, favourited and archived.
    const QRect row = view->listView()->visualRect(view->listModel()->index(0));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // view itself.
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(view->selectedTemplate(), sign);
    view->favoriteButton()->click();
    EXPECT_TRUE(sign->isFavorite());
    view->actionsMenu()->actions().at(0)->trigger();
    settle();
    EXPECT_TRUE(sign->isArchived());
    EXPECT_TRUE(view->filteredTemplates().isEmpty());
    EXPECT_EQ(view->statusLabel()->text(), "Archived Porch Sign.");

    // Shown with "Archived", restored.
    view->archivedCheckBox()->click();
    ASSERT_EQ(view->filteredTemplates().size(), 1);
    // The same menu position that archived the template now restores it. No row is clicked in
    // between, so this also checks that the screen still acts on the sign.
    view->actionsMenu()->actions().at(0)->trigger();
    settle();
    EXPECT_FALSE(sign->isArchived());
    EXPECT_EQ(view->statusLabel()->text(), "Restored Porch Sign.");

    // Edited: the sheet opens on the selected template.
    view->editButton()->click();
    ASSERT_NE(view->editorSheet(), nullptr);
    EXPECT_EQ(view->editorRequest()->template_, sign);
    sheet = view->editorSheet();
    EXPECT_EQ(sheet->tagsField()->text(), "porch, welcome");
    sheet->nameField()->selectAll();
    QTest::keyClicks(sheet->nameField(), "Porch Sign 2");
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(sign->name(), "Porch Sign 2");

    // Exported.
    platform.fileDialogs().setNextFileName(folder.filePath("porch.svg"));
    view->actionsMenu()->actions().at(1)->trigger();
    // The suggested name comes from the edited name, with hyphens for the spaces, while the status
    // names the file that was chosen.
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Porch-Sign-2.svg");
    EXPECT_EQ(view->statusLabel()->text(), "Exported porch.svg.");

    // Deleted after the confirmation.
    platform.confirmations().setNextAnswer(true);
    view->actionsMenu()->actions().at(2)->trigger();
    settle();
    EXPECT_TRUE(store->fetch<DesignTemplate>().isEmpty());
    EXPECT_EQ(view->statusLabel()->text(), "Deleted Porch Sign 2.");
    EXPECT_FALSE(view->editButton()->isEnabled());

    // All of it reached the disk.
    reopen();
    EXPECT_TRUE(store->fetch<DesignTemplate>().isEmpty());
}
