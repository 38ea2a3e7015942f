// The owner's first session with the inventory, driven through the window's widgets:
// add materials, adjust stock from the Adjust menu, and watch the reorder list follow.

#include "InventoryTestSupport.h"

#include "ui/AppSection.h"
#include "ui/RootView.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/MetricCard.h"
#include "ui/components/DecimalField.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Runs the inventory inside the whole window and works it as a user would, with typing, clicks and
// menu keys. Each helper performs one gesture from start to end and calls settle() where it
// changes stock or opens a sheet, so the test can check the screen right after it returns. The
// single test carries its stock from step to step, so later numbers depend on earlier ones. The
// view is borrowed from the window and must not be used once root is reset.
class InventoryWorkflow : public InventoryScreenTest {
protected:
    // The base SetUp has to come first because it creates the store and the environment that the
    // window is built on.
    void SetUp() override
    {
        InventoryScreenTest::SetUp();
        // The test never saves by itself, so what it reads back from the reopened file depends on
        // autosave.
        store->setAutosaveEnabled(true);
        root = std::make_unique<RootView>(*environment);
        root->resize(1280, 820);
        root->show();
        root->selectSection(AppSection::inventory);
        QCoreApplication::processEvents();
        // Gives null if the current screen is not the inventory. The test asserts on that before
        // using any helper.
        view = qobject_cast<InventoryView*>(root->currentScreen());
    }

    // Selects the old content first so that typing replaces it. Otherwise a field already holding
    // "0" could end up with both texts joined.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Name and supplier are typed without clearing, which relies on a new sheet starting with
    // those fields blank. An empty supplier types nothing. The numeric fields go through
    // typeInto() instead.
    void addThroughTheSheet(const QString& name, const QString& category, const QString& onHand,
                            const QString& reorderPoint, const QString& reorderQuantity, const QString& supplier)
    {
        QTest::mouseClick(view->addButton(), Qt::LeftButton);
        InventoryMaterialEditorView* sheet = view->editorSheet();
        ASSERT_NE(sheet, nullptr);
        QTest::keyClicks(sheet->nameField(), name);
        sheet->categoryPicker()->setCurrentText(category);
        QTest::keyClicks(sheet->supplierField(), supplier);
        typeInto(sheet->quantityOnHandField(), onHand);
        typeInto(sheet->reorderPointField(), reorderPoint);
        typeInto(sheet->reorderQuantityField(), reorderQuantity);
        // Return in a single-line field presses the default button, Save.
        QTest::keyClick(sheet->nameField(), Qt::Key_Return);
        settle();
        // A sheet still open here would mean that the entries were not accepted.
        EXPECT_EQ(view->editorSheet(), nullptr);
    }

    // Looks only at rows the current search lets through and does not scroll, so the row must lie
    // in the visible part of the list. A missing name is recorded as a failure instead of passing
    // silently.
    void clickRow(const QString& name)
    {
        for (int row = 0; row < view->listModel()->rowCount(); ++row) {
            const QModelIndex index = view->listModel()->index(row);
            if (index.data().toString() == name) {
                QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {},
                                  view->listView()->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }

    // Opens the Adjust menu with the mouse and picks its item with the keyboard.
    void adjustWith(int item)
    {
        // Queued before the click, because an open menu can run its own event loop and keep the
        // click from returning. The timer then fires inside that loop and works the menu.
        QTimer::singleShot(0, [item] {
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr);
            // Nothing is highlighted at first, so the first Down lands on item 0. Item 3 therefore
            // takes four presses.
            for (int i = 0; i <= item; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(view->adjustButton(), Qt::LeftButton);
        settle();
    }

    // Does not expect the sheet to close, because a refused quantity leaves it open. The caller
    // checks which of the two happened.
    void applyQuantity(const QString& quantity)
    {
        InventoryAdjustmentView* sheet = view->adjustmentSheet();
        ASSERT_NE(sheet, nullptr);
        typeInto(sheet->quantityField(), quantity);
        QTest::keyClick(sheet->quantityField(), Qt::Key_Return);
        settle();
    }

    // Joins all parts of an entry into one text, so a single comparison covers name, figures,
    // supplier and amount to buy.
    QStringList watchList() const
    {
        QStringList names;
        for (const ReorderWatchList::Entry& entry : view->watchList()->entries())
            names << entry.name + ": " + entry.figures + ", " + entry.supplier + ", " + entry.buy;
        return names;
    }

    std::unique_ptr<RootView> root;
    InventoryView* view = nullptr;
};

} // namespace

TEST_F(InventoryWorkflow, AddMaterialsAdjustStockAndWatchTheReorderList)
{
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->noMaterialsState()->isVisible());

    addThroughTheSheet("Gold Vinyl", "Adhesive Vinyl", "4", "5", "10", "Craft Supply Co.");
    addThroughTheSheet("Kraft Boxes", "Gift Boxes", "50", "10", "100", "");
    EXPECT_EQ(names(view->filteredMaterials()), QStringList({"Gold Vinyl", "Kraft Boxes"}));
    // The vinyl has 4 available against a reorder point of 5 and is listed. The boxes have 50
    // against 10 and are not.
    EXPECT_EQ(watchList(), QStringList({"Gold Vinyl: 4 available, reorder at 5, Craft Supply Co., Buy 10"}));
    EXPECT_TRUE(view->watchList()->isVisible());
    EXPECT_EQ(view->metricCards().at(1)->value(), "1");

    // Restocking the vinyl takes it off the list.
    clickRow("Gold Vinyl");
    EXPECT_TRUE(view->adjustButton()->isEnabled());
    adjustWith(0);
    ASSERT_NE(view->adjustmentSheet(), nullptr);
    EXPECT_EQ(view->adjustmentSheet()->title(), "Restock");
    applyQuantity("10");
    EXPECT_EQ(view->adjustmentSheet(), nullptr);
    EXPECT_EQ(view->statusLabel()->text(), "Restock applied to Gold Vinyl.");
    // 4 + 10 = 14 available is above the reorder point of 5.
    EXPECT_TRUE(watchList().isEmpty());
    EXPECT_FALSE(view->watchList()->isVisible());

    // Reserving most of the boxes puts them on it.
    clickRow("Kraft Boxes");
    adjustWith(1);
    applyQuantity("45");
    EXPECT_EQ(view->statusLabel()->text(), "Reserve applied to Kraft Boxes.");
    // Reserving leaves the 50 on hand alone but lowers what is available to 50 - 45 = 5, under the
    // reorder point of 10.
    EXPECT_EQ(watchList(), QStringList({"Kraft Boxes: 5 available, reorder at 10, No supplier, Buy 100"}));
    EXPECT_EQ(view->metricCards().at(3)->value(), "45");

    // Using more than is on hand is refused in the sheet; the status line keeps the last report.
    adjustWith(2);
    applyQuantity("60");
    ASSERT_NE(view->adjustmentSheet(), nullptr);
    // The limit is the 50 on hand, not the 5 still available.
    EXPECT_EQ(view->adjustmentSheet()->validationMessage(), "Only 50 is on hand, but 60 is needed.");
    // Closes the refused sheet without applying it, so the stock stays at 50 on hand and 45
    // reserved for the next step.
    QTest::mouseClick(view->adjustmentSheet()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->statusLabel()->text(), "Reserve applied to Kraft Boxes.");

    // Releasing the reservation clears the list again; everything reached the file.
    adjustWith(3);
    // Asks for more than the 45 reserved. The reservation ends at 0, neither refused nor negative,
    // and all 50 boxes are available again.
    applyQuantity("100");
    EXPECT_TRUE(watchList().isEmpty());
    // The window goes before the store is reopened, so no widget is left working with the earlier
    // store.
    root.reset();
    reopen();
    QStringList stored;
    for (const InventoryMaterial* m : store->fetch<InventoryMaterial>())
        stored << m->name() + " " + m->quantityOnHand().svgNumber() + "/" + m->quantityReserved().svgNumber();
    // Sorting makes the comparison independent of the order in which the store returns its
    // materials.
    stored.sort();
    // The vinyl holds 4 + 10 = 14. The boxes still hold 50, as the refused 60 was never deducted.
    EXPECT_EQ(stored, QStringList({"Gold Vinyl 14/0", "Kraft Boxes 50/0"}));
}
