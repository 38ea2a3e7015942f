// The material editor and the adjustment sheet: what they open with, what Save and
// Apply write, what they refuse, and that a change the store refuses keeps the sheet
// open with the reason instead of closing or reporting success.

#include "InventoryTestSupport.h"

#include "ui/components/DecimalField.h"
#include "ui/components/InfoRow.h"
#include "ui/components/RecordChangesPanel.h"
#include "ui/components/StoppedLine.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Opens the material editor and the adjustment sheet on the fixture's store, types into them and
// compares the stored records with what was entered. Each sheet deletes itself on closing and is
// also noted in a QPointer, so a null editor or adjustment means that the sheet has closed, and a
// live one that it is still open. The plain pointers that the open functions return may be used
// only up to that moment. An adjustment sheet announces success through a callback that fills
// reports, which lets a test tell an applied change from a refused one and count the
// announcements.
class InventorySheetsTest : public InventoryScreenTest {
protected:
    // An editor as the screen opens it: as a sheet, freed once it closes.
    InventoryMaterialEditorView* openEditor(InventoryMaterial* material)
    {
        // A null material opens the editor for a new one, and a given material is edited in place.
        auto* sheet = new InventoryMaterialEditorView(*store, material);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
        editor = sheet;
        return sheet;
    }

    InventoryAdjustmentView* openAdjustment(InventoryMaterial& material, InventoryAdjustmentMode mode)
    {
        auto* sheet = new InventoryAdjustmentView(*store, material, mode,
                                                  [this](const QString& text) { reports << text; });
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        // A fixed time, since a restock stores it as the purchase date and a test compares that
        // exactly.
        sheet->now = [] { return QDateTime::fromString("2026-12-14T10:00:00.000Z", Qt::ISODateWithMs); };
        sheet->show();
        adjustment = sheet;
        return sheet;
    }

    // Selecting first makes the typed text replace the old. The keys arrive one at a time, so the
    // field sees each shorter number on the way: 1, then 10, for an entry of 10.
    static void retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QPointer<InventoryMaterialEditorView> editor;
    QPointer<InventoryAdjustmentView> adjustment;
    QStringList reports;
};

} // namespace

TEST_F(InventorySheetsTest, ANewMaterialWithOnlyANameGetsTheDefaults)
{
    InventoryMaterialEditorView* sheet = openEditor(nullptr);
    EXPECT_EQ(sheet->title(), "Add Material");
    EXPECT_EQ(sheet->categoryPicker()->currentText(), "Other");
    EXPECT_EQ(sheet->categoryPicker()->count(), 17);
    EXPECT_EQ(sheet->categoryPicker()->itemText(0), "Adhesive Vinyl");
    EXPECT_EQ(sheet->unitPicker()->currentText(), "Each");
    EXPECT_EQ(sheet->unitPicker()->count(), 8);
    QTest::keyClicks(sheet->nameField(), "  Transfer Tape ");
    // Return in a text field triggers the sheet's save, so no click is needed. The blanks typed
    // around the name are expected to be gone from the stored one.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    // Closing only schedules the deletion of the sheet, so the pointer is checked after this call.
    settle();
    EXPECT_TRUE(editor.isNull());

    const QList<InventoryMaterial*> stored = store->fetch<InventoryMaterial>();
    ASSERT_EQ(stored.size(), 1);
    const InventoryMaterial& m = *stored.first();
    EXPECT_EQ(m.name(), "Transfer Tape");
    EXPECT_EQ(m.categoryRawValue(), "Other");
    EXPECT_EQ(m.unitOfMeasureRawValue(), "Each");
    EXPECT_TRUE(m.quantityOnHand().isZero() && m.quantityReserved().isZero() && m.averageUnitCost().isZero());
    // Adding a material is not a purchase, so the date stays unset.
    EXPECT_EQ(m.lastPurchaseDate(), std::nullopt);
    EXPECT_FALSE(m.id().isNull());
    EXPECT_FALSE(store->hasChanges()); // saved explicitly
}

TEST_F(InventorySheetsTest, SaveChecksTheNameFirstThenTheNumbersAndLowersReservedToOnHand)
{
    InventoryMaterialEditorView* sheet = openEditor(nullptr);
    // Makes two faults at once, no name and a negative quantity, to show which is reported first.
    // The number comes up only after the name is filled in.
    retype(sheet->quantityOnHandField(), "-1");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(sheet->validationMessage(), "Enter a material name.");
    EXPECT_EQ(sheet->focusWidget(), sheet->nameField()); // the field at fault

    QTest::keyClicks(sheet->nameField(), "Gold Vinyl");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(sheet->validationMessage(), "Quantities, costs, and reorder values cannot be negative.");
    EXPECT_EQ(sheet->focusWidget(), sheet->quantityOnHandField());
    EXPECT_EQ(store->count<InventoryMaterial>(), 0);
    EXPECT_EQ(sheet->nameField()->text(), "Gold Vinyl"); // the entered values stay

    // Typed in the locale's formats: grouping separators, the dollar sign.
    retype(sheet->quantityOnHandField(), "1,005");
    // More than the 1,005 on hand. Save does not treat this as a fault but lowers it, so 1005 is
    // what gets stored.
    retype(sheet->quantityReservedField(), "1,008.5");
    retype(sheet->averageUnitCostField(), "$0");
    retype(sheet->reorderQuantityField(), "2.5");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor.isNull());
    // The fetched list is a temporary, but it holds pointers to the store's records, so the
    // reference stays good after the list is gone.
    const InventoryMaterial& m = *store->fetch<InventoryMaterial>().first();
    EXPECT_EQ(m.quantityOnHand(), d("1005"));
    EXPECT_EQ(m.quantityReserved(), d("1005"));
    EXPECT_EQ(m.averageUnitCost(), d("0"));
    EXPECT_EQ(m.reorderQuantity(), d("2.5"));
}

TEST_F(InventorySheetsTest, EditingKeepsIdentityAndPurchaseDateAndCancelChangesNothing)
{
    InventoryMaterial* gold = addMaterial("Gold Vinyl", "5", "1", "2");
    const QDateTime bought = at("2026-03-01T12:00:00.000Z");
    gold->setLastPurchaseDate(bought);
    // The picker shows Other for this text, and a save writes what the picker shows. So the stored
    // text becomes "Other" even though the owner never touched the category.
    gold->setCategoryRawValue("Glitter"); // names no case
    const QUuid id = gold->id();
    // Saves the setup, so that hasChanges() after Cancel speaks for the sheet alone.
    ASSERT_TRUE(store->save());

    InventoryMaterialEditorView* sheet = openEditor(gold);
    EXPECT_EQ(sheet->title(), "Edit Material");
    EXPECT_EQ(sheet->nameField()->text(), "Gold Vinyl");
    EXPECT_EQ(sheet->categoryPicker()->currentText(), "Other");
    EXPECT_EQ(sheet->averageUnitCostField()->text(), "$2.50");
    retype(sheet->nameField(), "Rose Gold");
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(gold->name(), "Gold Vinyl");
    EXPECT_FALSE(store->hasChanges());

    sheet = openEditor(gold);
    retype(sheet->quantityReservedField(), "8");
    QTest::keyClicks(sheet->brandField(), " Oracal ");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(gold->id(), id);
    EXPECT_EQ(gold->lastPurchaseDate(), bought);
    EXPECT_EQ(gold->categoryRawValue(), "Other");
    // The brand keeps its blanks as typed, unlike the name, which is trimmed.
    EXPECT_EQ(gold->brand(), " Oracal ");
    EXPECT_EQ(gold->quantityReserved(), d("5")); // 8 lowered to the 5 on hand
}

TEST_F(InventorySheetsTest, TheEditorStaysOpenWithTheReasonWhenTheStoreRefusesTheSave)
{
    InventoryMaterial* gold = addMaterial("Gold Vinyl");
    ASSERT_TRUE(store->save());
    // Comes after the first save, which has to succeed for the test to have a stored value to
    // compare with.
    refuseMaterialChanges();

    InventoryMaterialEditorView* sheet = openEditor(gold);
    retype(sheet->nameField(), "Rose Gold");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(editor.isNull());
    EXPECT_FALSE(sheet->validationMessage().isEmpty());
    EXPECT_TRUE(sheet->validationLabel()->isVisible());
    // The refused name has to be undone on the record while it stays in the field, so the two
    // differ from here on.
    EXPECT_EQ(gold->name(), "Gold Vinyl"); // the stored value
    EXPECT_EQ(sheet->nameField()->text(), "Rose Gold"); // the owner's, to try again
    sheet->reject();

    // A new material likewise, and it is not added; nor by pressing Save again.
    sheet = openEditor(nullptr);
    QTest::keyClicks(sheet->nameField(), "Silver Vinyl");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(editor.isNull());
    EXPECT_FALSE(sheet->validationMessage().isEmpty());
    // Fetches from the store itself, so a record that was inserted for the save and left behind
    // after its failure would be listed here, once for each press.
    EXPECT_EQ(names(store->fetch<InventoryMaterial>()), QStringList({"Gold Vinyl"}));
}

TEST_F(InventorySheetsTest, TheAdjustmentSheetOpensWithTheFiguresQuantityOneAndThePresentCost)
{
    // More is reserved than is on hand, so the available figure is 3 - 5.25 = -2.25, and it has to
    // be shown as negative and not cut off at zero.
    InventoryMaterial* over = addMaterial("Over Reserved", "3", "5.25", "0");
    InventoryAdjustmentView* restock = openAdjustment(*over, InventoryAdjustmentMode::restock);
    EXPECT_EQ(restock->title(), "Restock");
    EXPECT_EQ(restock->applyButton()->text(), "Apply");
    EXPECT_EQ(restock->quantityField()->value(), Decimal(1));
    EXPECT_EQ(restock->quantityField()->text(), "1");
    ASSERT_NE(restock->replacementUnitCostField(), nullptr);
    EXPECT_EQ(restock->replacementUnitCostField()->text(), "$2.50");
    EXPECT_EQ(restock->onHandRow()->value(), "3");
    EXPECT_EQ(restock->reservedRow()->value(), "5.25");
    EXPECT_EQ(restock->availableRow()->value(), "-2.25");
    restock->reject();

    for (InventoryAdjustmentMode mode : {InventoryAdjustmentMode::reserve, InventoryAdjustmentMode::deduct,
                                         InventoryAdjustmentMode::releaseReservation}) {
        InventoryAdjustmentView* sheet = openAdjustment(*over, mode);
        EXPECT_EQ(sheet->title(), rawValue(mode));
        // The cost field exists for a restock only. In the other modes the accessor gives null, so
        // a caller has to check before using it.
        EXPECT_EQ(sheet->replacementUnitCostField(), nullptr);
        sheet->reject();
    }
}

TEST_F(InventorySheetsTest, ApplyingChangesTheRecordSavesAndReportsOnce)
{
    InventoryMaterial* gold = addMaterial("Gold Vinyl", "5", "0", "2");
    ASSERT_TRUE(store->save());

    InventoryAdjustmentView* sheet = openAdjustment(*gold, InventoryAdjustmentMode::restock);
    retype(sheet->quantityField(), "10");
    QTest::keyClick(sheet->quantityField(), Qt::Key_Return); // Apply is the default button
    settle();
    EXPECT_TRUE(adjustment.isNull());
    EXPECT_EQ(reports, QStringList({"Restock applied to Gold Vinyl."}));
    EXPECT_EQ(gold->quantityOnHand(), d("15"));
    // The cost field was left at the present $2.50, so the restock writes back the same cost.
    EXPECT_EQ(gold->averageUnitCost(), d("2.5"));
    EXPECT_EQ(gold->lastPurchaseDate(), at("2026-12-14T10:00:00.000Z"));
    EXPECT_FALSE(store->hasChanges());

    // A refusal of the service: shown in red, nothing changes, the sheet stays.
    gold->setQuantityReserved(d("12.5"));
    sheet = openAdjustment(*gold, InventoryAdjustmentMode::reserve);
    retype(sheet->quantityField(), "3");
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    ASSERT_FALSE(adjustment.isNull());
    // 15 on hand less 12.5 reserved leaves 2.5, which is short of the 3 asked for.
    EXPECT_EQ(sheet->validationMessage(), "Only 2.5 is available, but 3 is needed.");
    EXPECT_EQ(gold->quantityReserved(), d("12.5"));
    retype(sheet->quantityField(), "0");
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->validationMessage(), "Enter a quantity greater than zero.");
    // Still the one line from the restock, since neither refusal added another.
    EXPECT_EQ(reports.size(), 1);
    sheet->reject();
}

// A quantity is refused past the largest a quantity takes, or where at the material's
// cost it would come to more than an amount may be, and the cost where it would make a
// quantity of the form so: under the field, as an amount too large is, the value before
// it kept; Save then stops at the field and the store keeps the material as it was.
TEST_F(InventorySheetsTest, AQuantityOrCostWhoseValuePassesTheLargestAmountIsRefusedUnderItsField)
{
    InventoryMaterial* gold = addMaterial("Gold Vinyl", "5", "0", "2");
    ASSERT_TRUE(store->save());
    InventoryMaterialEditorView* sheet = openEditor(gold);
    DecimalField* onHand = sheet->quantityOnHandField();
    retype(onHand, "100001");
    EXPECT_EQ(onHand->message(), "The quantity is too large: enter at most 100,000");
    // The keys passed through 10000, which is allowed, yet the value is the 5 from before the
    // entry and not the last number that fitted.
    EXPECT_EQ(onHand->value(), d("5"));
    retype(onHand, "100000");
    EXPECT_EQ(onHand->message(), QString());
    EXPECT_EQ(onHand->value(), d("100000"));

    // At 100,000 on hand a cost of ten million a unit comes to a trillion.
    DecimalField* cost = sheet->averageUnitCostField();
    // The cost is checked against the 100,000 now in the form and not the 5 in the store, for
    // which the same cost would come to a mere 50,000,000.
    retype(cost, "10000000");
    EXPECT_EQ(cost->message(), "The amount is too large: for 100,000 units it comes to $1,000,000,000,000.00 or more");
    EXPECT_EQ(cost->value(), d("2.5"));
    // 100,000 units at 9,999,999 come to 999,999,900,000, which stays below the limit.
    retype(cost, "9999999");
    EXPECT_EQ(cost->message(), QString());
    // The limit is exact, so even a hundredth above 100,000 is refused.
    retype(sheet->reorderQuantityField(), "100000.01");
    EXPECT_FALSE(sheet->reorderQuantityField()->message().isEmpty());
    retype(sheet->reorderQuantityField(), "100001");
    EXPECT_EQ(sheet->reorderQuantityField()->message(), "The quantity is too large: enter at most 100,000");
    // The reorder field still holds its refused text, so nothing is written, not even the 100,000
    // on hand that was accepted above.
    sheet->save();
    EXPECT_FALSE(editor.isNull());
    EXPECT_EQ(gold->quantityOnHand(), d("5"));
    EXPECT_EQ(gold->reorderQuantity(), d("12"));
    sheet->reject();
    settle();

    // A restock: the quantity, and the stock it makes, at the new cost.
    InventoryAdjustmentView* restock = openAdjustment(*gold, InventoryAdjustmentMode::restock);
    retype(restock->quantityField(), "99996");
    EXPECT_EQ(restock->quantityField()->message(),
              "The quantity is too large: with 5 on hand it makes 100,001, and a stock stays within 100,000");
    // 5 + 99,995 makes exactly 100,000, which is still allowed. The limit applies to the stock
    // that results and not to the quantity bought.
    retype(restock->quantityField(), "99995");
    EXPECT_EQ(restock->quantityField()->message(), QString());
    // Counted for the whole stock after the restock, 100,000 units. For the 99,995 bought alone
    // the cost would come to 999,950,000,000 and pass.
    retype(restock->replacementUnitCostField(), "10000000");
    EXPECT_EQ(restock->replacementUnitCostField()->message(),
              "The amount is too large: for 100,000 units it comes to $1,000,000,000,000.00 or more");
    restock->reject();
    settle();
    // A deduction is counted at the material's cost.
    gold->setAverageUnitCost(*Decimal::fromCanonicalText("999999999999.99"));
    InventoryAdjustmentView* deduct = openAdjustment(*gold, InventoryAdjustmentMode::deduct);
    // Two units come to 1,999,999,999,999.98, which is past the limit, while the one unit that the
    // sheet opens with stays just below it. That one is the value kept.
    retype(deduct->quantityField(), "2");
    EXPECT_EQ(deduct->quantityField()->message(),
              "The quantity is too large: at $999,999,999,999.99 a unit it comes to $1,000,000,000,000.00 or more");
    EXPECT_EQ(deduct->quantityField()->value(), Decimal(1));
    deduct->reject();
}

TEST_F(InventorySheetsTest, AnAdjustmentTheStoreRefusesIsNotReported)
{
    InventoryMaterial* gold = addMaterial("Gold Vinyl", "5", "0", "2");
    ASSERT_TRUE(store->save());
    refuseMaterialChanges();

    InventoryAdjustmentView* sheet = openAdjustment(*gold, InventoryAdjustmentMode::deduct);
    // The sheet opens with a quantity of 1, so a deduction that was not undone would show as 4 on
    // hand.
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(adjustment.isNull());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(sheet->validationMessage().isEmpty());
    EXPECT_TRUE(sheet->validationLabel()->isVisible());
    // The material keeps its stored values, so trying again does not deduct twice.
    EXPECT_EQ(gold->quantityOnHand(), d("5"));
    EXPECT_EQ(sheet->onHandRow()->value(), "5");
    // Each press starts from the restored 5. If the first had left its change on the record, the
    // second would take it down further.
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    EXPECT_EQ(gold->quantityOnHand(), d("5"));

    // A restock is taken back whole: quantity, cost and purchase date.
    sheet->reject();
    sheet = openAdjustment(*gold, InventoryAdjustmentMode::restock);
    // Differs from the present 2.5, so a cost that was not put back would show in the checks
    // below.
    sheet->replacementUnitCostField()->setValue(d("9"));
    sheet->apply();
    EXPECT_EQ(gold->quantityOnHand(), d("5"));
    EXPECT_EQ(gold->averageUnitCost(), d("2.5"));
    EXPECT_EQ(gold->lastPurchaseDate(), std::nullopt);
}

TEST_F(InventorySheetsTest, SheetsSayTheirMaterialWasDeletedElsewhereAndApplyNothing)
{
    InventoryMaterial* gold = addMaterial("Gold Vinyl");
    const Decimal onHand = gold->quantityOnHand();
    openEditor(gold);
    openAdjustment(*gold, InventoryAdjustmentMode::restock);
    store->remove(gold);
    settle();
    // Both sheets share the base EditorSheet, so one loop can put them through the same checks.
    for (EditorSheet* sheet : std::initializer_list<EditorSheet*>{editor, adjustment}) {
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->recordDeleted());
        EXPECT_TRUE(sheet->recordChanges()->deletedLine()->isVisible());
        // save() is called through the base for both sheets. With the material gone it must write
        // nothing, report nothing and leave the sheet open.
        sheet->save();
        EXPECT_TRUE(sheet->isVisible());
    }
    EXPECT_EQ(gold->quantityOnHand(), onHand);
    EXPECT_TRUE(reports.isEmpty());
}
