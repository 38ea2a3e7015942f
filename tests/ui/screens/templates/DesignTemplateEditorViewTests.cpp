// The design template editor sheet: its form, the red messages of a refused Save,
// Return and Escape, and what Save writes to a new or an existing template.

#include "TemplatesTestSupport.h"

#include "ui/components/DecimalField.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// The fixture gives a test two handles on one sheet: a raw pointer to drive it while it is open,
// and a QPointer that turns null once the sheet is destroyed. A test that closes the sheet calls
// settle() and then reads editor.isNull() as its proof of closing. The raw pointer dangles from
// then on, so a further step needs a new openEditor() call.
class DesignTemplateEditorTest : public TemplatesScreenTest {
protected:
    // An editor as the screen opens it: as a sheet, freed once it closes.
    DesignTemplateEditorView* openEditor(DesignTemplate* designTemplate)
    {
        auto* sheet = new DesignTemplateEditorView(*store, designTemplate);
        // Closing with this attribute only posts a deferred delete, so the sheet outlives the key
        // event that closed it. That is why settle() has to run before the QPointer can read null.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        // Set before anything can be saved, so that the date a save writes can be compared with a
        // fixed moment.
        sheet->now = clock;
        sheet->show();
        editor = sheet;
        return sheet;
    }

    // Selecting first makes the typed text replace the old one instead of being added to it. Key
    // events take the path of real typing, so the field's reactions to an edit run as well.
    static void retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Follows the sheet opened last; each openEditor() call points it at the new one.
    QPointer<DesignTemplateEditorView> editor;
};

} // namespace

TEST_F(DesignTemplateEditorTest, ANewTemplateSheetStartsWithTheDefaultsAndSavesOnReturn)
{
    DesignTemplateEditorView* sheet = openEditor(nullptr);
    EXPECT_EQ(sheet->title(), "New Template");
    EXPECT_EQ(sheet->size(), QSize(540, 440));
    EXPECT_EQ(sheet->nameField()->text(), "New Craft Template");
    EXPECT_EQ(sheet->categoryPicker()->count(), 16);
    EXPECT_EQ(sheet->categoryPicker()->currentText(), "Custom");
    EXPECT_EQ(sheet->unitPicker()->currentText(), "Inches");
    EXPECT_EQ(sheet->unitPicker()->itemText(1), "Millimeters");
    EXPECT_EQ(sheet->widthField()->text(), "12");
    EXPECT_EQ(sheet->starterTextField()->text(), "Your Text");
    // focusWidget() names the child that would get the keys if the window were active, so the
    // check does not depend on the test window being activated.
    EXPECT_EQ(sheet->focusWidget(), sheet->nameField());

    // The blanks at both ends are trimmed on saving: the stored name is "Shop Sign".
    retype(sheet->nameField(), "  Shop Sign ");
    retype(sheet->widthField(), "1,234.5"); // the locale's number format
    // Return goes to the name field although the width was typed last, so the save has to pick up
    // the width from a field that did not receive the key.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(editor.isNull());
    const QList<DesignTemplate*> stored = store->fetch<DesignTemplate>();
    // Stops the test here if nothing was stored, since first() must not be called on an empty
    // list.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->name(), "Shop Sign");
    EXPECT_EQ(stored.first()->finishedWidth(), d("1234.5"));
    EXPECT_EQ(stored.first()->designElements().size(), 1);
    EXPECT_FALSE(store->hasChanges()) << "saved at once";
}

TEST_F(DesignTemplateEditorTest, ARefusedSaveShowsItsMessageInRedAndKeepsTheValues)
{
    DesignTemplateEditorView* sheet = openEditor(nullptr);
    // A name of blanks alone counts as missing, because it is empty once trimmed.
    retype(sheet->nameField(), "   ");
    retype(sheet->tagsField(), "kept");
    sheet->save();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->validationMessage(), "Enter a template name.");
    EXPECT_TRUE(sheet->validationLabel()->isVisible());
    EXPECT_EQ(sheet->validationLabel()->palette().color(QPalette::WindowText), studioColor(StudioColor::red));
    EXPECT_EQ(sheet->focusWidget(), sheet->nameField());

    retype(sheet->nameField(), "Sign");
    // Zero is a number the field can read, so it is the sheet's own size rule that refuses it,
    // unlike the "1,5" further down, which the field itself refuses.
    retype(sheet->widthField(), "0");
    QTest::keyClick(sheet->widthField(), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->validationMessage(), "Finished size must be greater than zero.");
    EXPECT_EQ(sheet->focusWidget(), sheet->widthField());
    EXPECT_EQ(sheet->tagsField()->text(), "kept");
    EXPECT_TRUE(store->fetch<DesignTemplate>().isEmpty());

    // The message is about the width: once the owner changes it, the message goes, and
    // a text the field refuses shows only the field's own message under it.
    retype(sheet->widthField(), "1,5");
    // In "1,5" the comma is followed by one digit and cannot be a thousands separator, whereas
    // "1,234.5" in the first test was read as 1234.5.
    EXPECT_EQ(sheet->validationMessage(), QString());
    EXPECT_FALSE(sheet->validationLabel()->isVisible());
    EXPECT_EQ(sheet->widthField()->message(), "Use a point for decimals: 1.5");
    sheet->save();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->validationMessage(), QString()) << "a stop at a refused text adds no message of the sheet's";
    EXPECT_EQ(sheet->focusWidget(), sheet->widthField());
    // Changing another field leaves a message about the width as it is.
    retype(sheet->widthField(), "0");
    sheet->save();
    EXPECT_EQ(sheet->validationMessage(), "Finished size must be greater than zero.");
    retype(sheet->tagsField(), "kept, too");
    EXPECT_EQ(sheet->validationMessage(), "Finished size must be greater than zero.");
    // Four saves have been tried by now, and none of them left a template in the store.
    EXPECT_TRUE(store->fetch<DesignTemplate>().isEmpty());
}

TEST_F(DesignTemplateEditorTest, EditingWritesTheFirstTextLayerAndEscapeChangesNothing)
{
    const DesignElementDTO panel = element(DesignElementKind::rectangle, "Panel");
    const DesignElementDTO title = element(DesignElementKind::text, "Title", "Happy Birthday");
    const DesignElementDTO second = element(DesignElementKind::text, "Second", "Other");
    // The rectangle stands first so that the first text layer is at index 1, not 0. The second
    // text layer would show a save that wrote to every text layer.
    DesignTemplate* sign = addTemplate("Sign", {"a", "b"}, TemplateCategory::birthdayProducts,
                                       {panel, title, second});

    DesignTemplateEditorView* sheet = openEditor(sign);
    EXPECT_EQ(sheet->title(), "Edit Template");
    EXPECT_EQ(sheet->tagsField()->text(), "a, b");
    EXPECT_EQ(sheet->categoryPicker()->currentText(), "Birthday Products");
    EXPECT_EQ(sheet->starterTextField()->text(), "Happy Birthday");
    retype(sheet->starterTextField(), "Changed");
    QTest::keyClick(sheet->starterTextField(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(sign->designElements(), QList({panel, title, second}));
    EXPECT_EQ(sign->updatedAt(), created);

    // Two leading blanks are kept, and only the first text layer changes.
    sheet = openEditor(sign);
    // The template's name loses its outer blanks, but the starter text does not.
    retype(sheet->starterTextField(), "  Hello");
    QTest::keyClick(sheet->starterTextField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(editor.isNull());
    QList<DesignElementDTO> elements = sign->designElements();
    ASSERT_EQ(elements.size(), 3);
    EXPECT_EQ(elements.at(1).text, "  Hello");
    // The layer's name follows its text, so "Title" is replaced too, while the position stays: the
    // layer is changed in place.
    EXPECT_EQ(elements.at(1).name, "  Hello");
    EXPECT_EQ(elements.at(1).x, title.x);
    EXPECT_EQ(elements.at(0), panel);
    EXPECT_EQ(elements.at(2), second);
    EXPECT_EQ(sign->updatedAt(), moment);

    // A cleared starter text changes no layer.
    const QByteArray before = sign->designData();
    sheet = openEditor(sign);
    sheet->starterTextField()->clear();
    sheet->save();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(sign->designData(), before);
}
