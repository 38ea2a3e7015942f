// The product editor sheet: suggested pricing, Save and Cancel, the decimal fields
// and the quantity steppers.

#include "ui/components/FieldMessage.h"
#include "ui/screens/products/ProductEditorView.h"

#include "core/LocalizedNumbers.h"
#include "support/DesktopInput.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Drives the product editor sheet against a test store and checks both the sheet's draft and the
// stored products. A test seeds a product or none, builds an editor, edits its fields through
// widget calls or simulated keys, then prices, saves or cancels. Edits and pricing change the
// editor's draft and what its fields show; the stored product takes the values on save. An editor
// holds a reference to the fixture's store and reads the fixture's clock, so it has to be
// destroyed before the fixture.
class ProductEditorViewTest : public StoreFixture {
protected:
    // A null product opens the sheet for adding, any other for editing that product. The caller
    // owns the editor, while the product stays with the store.
    std::unique_ptr<ProductEditorView> makeEditor(Product* product = nullptr)
    {
        auto editor = std::make_unique<ProductEditorView>(*store, product);
        // Replaces the editor's time source, so the creation date of a saved product can be
        // compared exactly with clock.
        editor->now = [this] { return clock; };
        editor->show();
        return editor;
    }

    // Seeds an active product that the store owns; the returned pointer is borrowed. Later checks
    // rely on these numbers: blank cost 4, 10 minutes, material 1, packaging 0.50, overhead 0,
    // retail 24, wholesale 18, margin 45, quantity 7 and reorder point 2.
    Product* addProduct(const QString& name)
    {
        return store->insert(std::make_unique<Product>(
            QUuid::createUuid(), name, ProductCategory::mugs, "Stoneware", QByteArray("bookmark"), Decimal(4),
            Decimal(10), Decimal(1), Decimal::fromScaled(50, 2), Decimal(0), Decimal(24), Decimal(18), Decimal(45),
            "Acme", "AC-1", 7, 2, true, at("2025-01-01T10:00:00Z")));
    }

    // Replaces the field's text in one edit, as the owner pasting over it, then leaves it.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        // insert replaces the selection in one go, so the field sees the whole text and none of
        // its prefixes. Typed key by key, "4,50" would first pass through a valid "4".
        field->insert(text);
        // Emitted by hand, because insert does not raise it and the field need not have the focus
        // here.
        emit field->editingFinished();
    }

    // Reads an expected value written with a decimal point, whatever locale the test has set. The
    // result is dereferenced unchecked, so the text must be a valid number.
    static Decimal d(const char* text) { return *Decimal::fromCanonicalText(text); }

    QDateTime clock = at("2026-03-15T12:00:00Z");
};

} // namespace

TEST_F(ProductEditorViewTest, TheSheetIsTitledByItsPurposeAndHasAFixedSize)
{
    auto adding = makeEditor();
    EXPECT_EQ(adding->title(), "Add Product");
    EXPECT_EQ(adding->size(), QSize(560, 680));
    // Equal minimum and maximum sizes are what keep the owner from resizing the sheet.
    EXPECT_EQ(adding->minimumSize(), adding->maximumSize());
    EXPECT_EQ(adding->categoryPicker()->count(), 17);
    EXPECT_EQ(adding->categoryPicker()->itemText(0), "T-shirts");
    EXPECT_EQ(adding->categoryPicker()->itemText(16), "Custom Products");
    EXPECT_EQ(adding->calculateButton()->text(), "Calculate Suggested Retail");

    auto editing = makeEditor(addProduct("Mug"));
    EXPECT_EQ(editing->title(), "Edit Product");
    EXPECT_EQ(editing->nameField()->text(), "Mug");
    EXPECT_EQ(editing->categoryPicker()->currentText(), "Mugs");
    EXPECT_EQ(editing->descriptionField()->toPlainText(), "Stoneware");
    EXPECT_EQ(editing->blankCostField()->text(), "$4.00");
    EXPECT_EQ(editing->laborMinutesField()->text(), "10");
    EXPECT_EQ(editing->marginField()->text(), "45");
    EXPECT_EQ(editing->currentQuantityLabel()->text(), "Current quantity: 7");
    EXPECT_EQ(editing->reorderPointLabel()->text(), "Reorder point: 2");
}

// ---------------------------------------------------------------------------
// Suggested pricing

TEST_F(ProductEditorViewTest, SuggestedPricingUsesTheCostInputsAtTwentyFivePerHour)
{
    // Inputs are the texts typed into the fields; retail and wholesale are the expected prices, in
    // the form d() reads.
    struct Case {
        const char* label;
        const char* blank;
        const char* overhead;
        const char* material;
        const char* packaging;
        const char* minutes;
        const char* margin;
        const char* retail;
        const char* wholesale;
    };
    // Retail is cost / (1 - margin), and wholesale does the same with the margin capped at 45 %.
    // In the worked example 30 minutes at 25 an hour make 12.50, so the cost is 5 + 1 + 2 + 0.50 +
    // 12.50 = 21; 21 / 0.40 = 52.50 and 21 / 0.55 = 38.18. A margin of 99.5 counts as 95: 10 /
    // 0.05 = 200.
    const Case cases[] = {
        {"worked example", "5", "1", "2", "0.50", "30", "60", "52.50", "38.18"},
        {"all zero", "0", "0", "0", "0", "0", "60", "0", "0"},
        {"labour alone at 25 per hour", "0", "0", "0", "0", "30", "0", "12.50", "12.50"},
        {"overhead counts as money", "0", "1", "0", "0", "0", "0", "1", "1"},
        {"a margin under 100 is held at 95", "10", "0", "0", "0", "0", "99.5", "200", "18.18"},
        {"a margin of 0 sells at cost", "10", "0", "0", "0", "0", "0", "10", "10"},
        {"margin below 45 prices both alike", "5", "0", "2", "0", "0", "30", "10", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh sheet for each case, so no cost or price is left over from the one before.
        auto editor = makeEditor();
        typeInto(editor->blankCostField(), c.blank);
        typeInto(editor->overheadField(), c.overhead);
        typeInto(editor->materialCostField(), c.material);
        typeInto(editor->packagingCostField(), c.packaging);
        typeInto(editor->laborMinutesField(), c.minutes);
        typeInto(editor->marginField(), c.margin);
        QTest::mouseClick(editor->calculateButton(), Qt::LeftButton);

        // The draft holds the number and the field its currency text; both are checked, as one
        // could change without the other.
        EXPECT_EQ(editor->draft().suggestedRetailPrice, d(c.retail));
        EXPECT_EQ(editor->draft().wholesalePrice, d(c.wholesale));
        EXPECT_EQ(editor->retailPriceField()->text(), d(c.retail).currencyString());
        EXPECT_EQ(editor->wholesalePriceField()->text(), d(c.wholesale).currencyString());
        // Nothing else in the form moves.
        EXPECT_EQ(editor->draft().defaultProfitMarginPercent, d(c.margin));
        EXPECT_EQ(editor->draft().blankProductCost, d(c.blank));
    }
    // Calculating works on the draft alone, so without a save no product reaches the store.
    EXPECT_EQ(store->count<Product>(), 0);
}

// The button prices the costs as their fields show them. While one holds a text it
// refused (typed key by key, as the owner does), it changes neither price, the field
// takes the focus and the line under the button names it; mended, the prices are those
// of the costs shown.
TEST_F(ProductEditorViewTest, SuggestedPricingStopsAtACostItsFieldRefused)
{
    // field is a pointer to the accessor of the field under test, so one loop can cover different
    // fields. refused and mended are texts for the case's locale: "4.50" is refused in German and
    // "4,50" in US English.
    struct Case {
        const char* what;
        const char* locale;
        bool existing;
        QLineEdit* (ProductEditorView::*field)() const;
        const char* refused;
        const char* mended;
        const char* line;
    };
    const Case cases[] = {
        {"a blank cost with a comma", "en_US", false, &ProductEditorView::blankCostField, "4,50", "4.50",
         "Not calculated: Blank-product cost"},
        {"a packaging cost with a comma", "en_US", false, &ProductEditorView::packagingCostField, "2,00", "2.00",
         "Not calculated: Packaging cost"},
        {"a blank cost with a point in German", "de_DE", false, &ProductEditorView::blankCostField, "4.50", "4,50",
         "Not calculated: Blank-product cost"},
        {"an edited product's blank cost", "en_US", true, &ProductEditorView::blankCostField, "4,50", "4.50",
         "Not calculated: Blank-product cost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LocaleSwitch restore;
        // The locale is set before the editor is built, because the fields write their first texts
        // in the current locale.
        LocaleSwitch::set(c.locale);
        Product* mug = nullptr;
        if (c.existing) {
            mug = addProduct("Mug");
            // With labour and material at zero and the seeded overhead of 0, the cost is just the
            // two amounts typed below, as it is for a new product.
            mug->setStandardLaborMinutes(Decimal(0));
            mug->setStandardMaterialCost(Decimal(0));
        }
        auto editor = makeEditor(mug);
        // The focus check further down needs an active window; without one
        // QApplication::focusWidget() would not report the field.
        ASSERT_TRUE(showActive(editor.get()));
        const Decimal retail = editor->draft().suggestedRetailPrice;
        const Decimal wholesale = editor->draft().wholesalePrice;
        const QString retailShown = editor->retailPriceField()->text();
        const QString wholesaleShown = editor->wholesalePriceField()->text();
        // Both costs first get valid values, written in the case's own locale, so the field
        // retyped next is the one that can stop the calculation.
        typeInto(editor->blankCostField(), localizedShortNumberText(Decimal::fromScaled(450, 2)));
        typeInto(editor->packagingCostField(), localizedShortNumberText(Decimal(2)));
        QLineEdit* field = (editor.get()->*c.field)();
        retypeField(field, QString::fromUtf8(c.refused));
        // Makes sure the text really was refused; otherwise the checks after the click would not
        // be testing a stopped calculation.
        ASSERT_FALSE(FieldMessage::text(field).isEmpty());

        QTest::mouseClick(editor->calculateButton(), Qt::LeftButton);
        EXPECT_EQ(editor->draft().suggestedRetailPrice, retail);
        EXPECT_EQ(editor->draft().wholesalePrice, wholesale);
        EXPECT_EQ(editor->retailPriceField()->text(), retailShown);
        EXPECT_EQ(editor->wholesalePriceField()->text(), wholesaleShown);
        EXPECT_EQ(QApplication::focusWidget(), field);
        // The refused text is left in place for the owner to mend, not replaced by the last good
        // value.
        EXPECT_EQ(field->text(), QString::fromUtf8(c.refused));
        EXPECT_TRUE(editor->calculateStoppedLine()->isVisible());
        EXPECT_EQ(editor->calculateStoppedLine()->text(), c.line);

        // Mended: the line goes, and the prices are those of 4.50 and 2.00 (at 60 %, or at
        // the edited product's 45 %).
        retypeField(field, QString::fromUtf8(c.mended));
        // The line goes as soon as the field is mended, before the button is pressed again.
        EXPECT_FALSE(editor->calculateStoppedLine()->isVisible());
        QTest::mouseClick(editor->calculateButton(), Qt::LeftButton);
        // The cost is 4.50 + 2.00 = 6.50. A new product has a margin of 60 %, so 6.50 / 0.40 =
        // 16.25; the edited one has 45 %, so 6.50 / 0.55 = 11.82, the same as its wholesale price.
        EXPECT_EQ(editor->draft().suggestedRetailPrice, d(c.existing ? "11.82" : "16.25"));
        EXPECT_EQ(editor->draft().wholesalePrice, d("11.82"));
        EXPECT_FALSE(editor->calculateStoppedLine()->isVisible());
    }
}

// The prices are held to what the price fields keep: from the largest cost the field
// takes (or its negative), a price past 999,999,999,999.99 fills neither field, the line
// under the button says which would pass it, and Save stores the prices the form had.
TEST_F(ProductEditorViewTest, PricesPastWhatThePriceFieldsKeepFillNothingAndAreNotStored)
{
    struct Case {
        const char* what;
        const char* locale;
        bool existing;
        bool negative;
        const char* line; // after "Not calculated: "
    };
    // The limit in the line is written in the case's locale, with that locale's own separators,
    // no-break spaces and place for the currency sign.
    const Case cases[] = {
        {"a new product at the largest cost", "en_US", false, false,
         "the suggested retail would pass $999,999,999,999.99"},
        {"an edited product at the largest cost", "en_US", true, false,
         "the suggested retail would pass $999,999,999,999.99"},
        {"in German", "de_DE", false, false, "the suggested retail would pass 999.999.999.999,99\u00A0$"},
        {"in French", "fr_FR", true, false,
         "the suggested retail would pass 999\u202F999\u202F999\u202F999,99\u00A0$US"},
        {"below the negative bound", "en_US", false, true, "the suggested retail would pass -$999,999,999,999.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LocaleSwitch restore;
        LocaleSwitch::set(c.locale);
        Product* mug = c.existing ? addProduct("Mug") : nullptr;
        auto editor = makeEditor(mug);
        ASSERT_TRUE(showActive(editor.get()));
        const QString retailShown = editor->retailPriceField()->text();
        const QString wholesaleShown = editor->wholesalePriceField()->text();
        // The bound holds on both sides of zero. At 60 % the largest cost would need a retail
        // price of 2.5 times itself, far past what the field keeps.
        const Decimal cost = c.negative ? -largestAmount() : largestAmount();
        retypeField(editor->blankCostField(), cost.currencyString());
        // The cost itself has to be accepted, so that it is the resulting price, and not a refused
        // field, that stops the calculation.
        ASSERT_EQ(FieldMessage::text(editor->blankCostField()), QString()) << "the field takes its largest amount";
        ASSERT_EQ(editor->draft().blankProductCost, cost);

        QTest::mouseClick(editor->calculateButton(), Qt::LeftButton);
        EXPECT_EQ(editor->retailPriceField()->text(), retailShown);
        EXPECT_EQ(editor->wholesalePriceField()->text(), wholesaleShown);
        EXPECT_TRUE(editor->calculateStoppedLine()->isVisible());
        // The retail price is named because its margin is at least that of the wholesale price, so
        // it lies as far from zero or further.
        EXPECT_EQ(editor->calculateStoppedLine()->text(), "Not calculated: " + QString::fromUtf8(c.line));

        // A new product cannot be saved without a name, and the edited one gets the same name so
        // that both kinds of case share these steps.
        retypeField(editor->nameField(), "Trophy");
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        const QList<Product*> saved = store->fetch<Product>();
        ASSERT_EQ(saved.size(), 1);
        EXPECT_EQ(saved.first()->blankProductCost(), cost);
        // The stopped calculation must not reach the record: the new product keeps its default 0
        // and the edited one its seeded 24, although the large cost itself is saved.
        EXPECT_EQ(saved.first()->suggestedRetailPrice(), Decimal(c.existing ? 24 : 0));
        EXPECT_EQ(saved.first()->wholesalePrice(), Decimal(c.existing ? 18 : 0));
        // Empties the store again, so the next case also finds exactly one product after its save.
        store->remove(saved.first());
    }

    // A cost within reach fills both, and the line goes.
    auto editor = makeEditor();
    ASSERT_TRUE(showActive(editor.get()));
    retypeField(editor->blankCostField(), largestAmount().currencyString());
    editor->applySuggestedPricing();
    ASSERT_TRUE(editor->calculateStoppedLine()->isVisible());
    // Just inside the bound: 399,999,999,999.99 / 0.40 = 999,999,999,999.975, which rounds to .98,
    // one cent below the limit. Wholesale is the same cost / 0.55 = 727,272,727,272.709, rounded
    // to .71.
    retypeField(editor->blankCostField(), "399,999,999,999.99");
    editor->applySuggestedPricing();
    EXPECT_FALSE(editor->calculateStoppedLine()->isVisible());
    EXPECT_EQ(editor->draft().suggestedRetailPrice, d("999999999999.98"));
    EXPECT_EQ(editor->retailPriceField()->text(), "$999,999,999,999.98");
    EXPECT_EQ(editor->draft().wholesalePrice, d("727272727272.71"));
}

// Pricing an existing product changes the draft and the fields, and Cancel must drop both without
// writing to the product.
TEST_F(ProductEditorViewTest, CancelAfterPricingLeavesTheRecordAsItWas)
{
    Product* mug = addProduct("Mug");
    auto editor = makeEditor(mug);
    typeInto(editor->marginField(), "10");
    editor->applySuggestedPricing();
    // At a margin of 10 % the seeded costs give about 10.74. This check shows that the draft did
    // move away from 24, so the later comparison with the record means something.
    ASSERT_NE(editor->draft().suggestedRetailPrice, Decimal(24));

    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(mug->suggestedRetailPrice(), Decimal(24));
    EXPECT_EQ(mug->wholesalePrice(), Decimal(18));
    EXPECT_EQ(mug->defaultProfitMarginPercent(), Decimal(45));
}

// ---------------------------------------------------------------------------
// Save

TEST_F(ProductEditorViewTest, ABlankNameIsRefusedAndTheFormKeepsItsValues)
{
    // Blank covers the empty text as well as spaces, tabs and line breaks, since the name is
    // trimmed before it is judged.
    for (const char* name : {"", "   ", " \n\t "}) {
        SCOPED_TRACE(name);
        auto editor = makeEditor();
        editor->nameField()->setText(name);
        typeInto(editor->blankCostField(), "5");
        editor->applySuggestedPricing();

        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        EXPECT_EQ(editor->validationMessage(), "Enter a product name before saving.");
        EXPECT_TRUE(editor->validationLabel()->isVisible());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(store->count<Product>(), 0);
        // The refusal must not undo the pricing done before it: 5 / 0.40 at the default margin of
        // 60 % is 12.50.
        EXPECT_EQ(editor->retailPriceField()->text(), "$12.50");
        EXPECT_EQ(editor->draft().suggestedRetailPrice, d("12.5"));
        EXPECT_EQ(editor->nameField()->text(), name);
    }
}

// Only the name is filled in, so every other stored value shows what a new draft starts with,
// including a margin of 60 and the category "Custom Products".
TEST_F(ProductEditorViewTest, ANewProductSavedUntouchedGetsTheDefaults)
{
    auto editor = makeEditor();
    editor->nameField()->setText("Mug");
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_FALSE(editor->isVisible());

    ASSERT_EQ(store->count<Product>(), 1);
    const Product& p = *store->first<Product>();
    EXPECT_FALSE(p.id().isNull());
    EXPECT_EQ(p.name(), "Mug");
    EXPECT_EQ(p.categoryRawValue(), "Custom Products");
    EXPECT_EQ(p.productDescription(), "");
    // No photo is stored as an absent value, not as an empty byte array.
    EXPECT_EQ(p.productPhotoBookmark(), std::nullopt);
    for (const Decimal& value : {p.blankProductCost(), p.standardLaborMinutes(), p.standardMaterialCost(),
                                 p.packagingCost(), p.overheadAllowance(), p.suggestedRetailPrice(),
                                 p.wholesalePrice()})
        EXPECT_EQ(value, Decimal(0));
    EXPECT_EQ(p.defaultProfitMarginPercent(), Decimal(60));
    EXPECT_EQ(p.supplier(), "");
    EXPECT_EQ(p.supplierItemNumber(), "");
    EXPECT_EQ(p.currentQuantity(), 0);
    EXPECT_EQ(p.reorderPoint(), 0);
    EXPECT_TRUE(p.isActive());
    EXPECT_EQ(p.dateCreated(), clock);

    // Reaches the disk with the autosave's next write.
    reopen();
    ASSERT_EQ(store->count<Product>(), 1);
    // Fetched again from the reopened store rather than read through p, which was taken before it.
    EXPECT_EQ(store->first<Product>()->name(), "Mug");
}

TEST_F(ProductEditorViewTest, OnlyTheNameIsTrimmed)
{
    auto editor = makeEditor();
    // setText does not raise editingFinished, so the save has to take in the text without waiting
    // for the field to be left.
    editor->nameField()->setText("  Mug \n");
    editor->supplierField()->setText(" Acme ");
    editor->supplierItemNumberField()->setText(" AC-1 ");
    editor->descriptionField()->setPlainText("  Stoneware\n");
    editor->save();

    ASSERT_EQ(store->count<Product>(), 1);
    const Product& p = *store->first<Product>();
    EXPECT_EQ(p.name(), "Mug");
    EXPECT_EQ(p.supplier(), " Acme ");
    EXPECT_EQ(p.supplierItemNumber(), " AC-1 ");
    EXPECT_EQ(p.productDescription(), "  Stoneware\n");
}

// The picker has no entry for "Lamps" and falls back to showing "Custom Products". If saving took
// the category from the picker, renaming the lamp would overwrite its stored category.
TEST_F(ProductEditorViewTest, AnUnknownStoredCategoryShowsAsCustomProductsAndIsKeptUntilChosen)
{
    Product* lamp = addProduct("Lamp");
    lamp->setCategoryRawValue("Lamps");
    auto editor = makeEditor(lamp);
    EXPECT_EQ(editor->categoryPicker()->currentText(), "Custom Products");
    typeInto(editor->nameField(), "Desk Lamp");
    editor->save();
    EXPECT_EQ(lamp->name(), "Desk Lamp");
    EXPECT_EQ(lamp->categoryRawValue(), "Lamps");

    auto choosing = makeEditor(lamp);
    // Choosing an entry is what replaces the stored category; merely opening the sheet and saving
    // it does not.
    choosing->categoryPicker()->setCurrentIndex(choosing->categoryPicker()->findText("Mugs"));
    choosing->save();
    EXPECT_EQ(lamp->categoryRawValue(), "Mugs");
}

// Every editable field gets a value different from the seeded one, so a field that the save left
// out would show up as its old value.
TEST_F(ProductEditorViewTest, EditingWritesEveryFieldAndKeepsIdentityBookmarkAndCreationDate)
{
    Product* mug = addProduct("Mug");
    const QUuid id = mug->id();
    auto editor = makeEditor(mug);

    editor->nameField()->setText("Travel Mug");
    editor->categoryPicker()->setCurrentIndex(editor->categoryPicker()->findText("Tumblers"));
    editor->descriptionField()->setPlainText("Steel");
    // The seeded product is active, so one click turns it off.
    editor->activeToggle()->click();
    typeInto(editor->blankCostField(), "6");
    typeInto(editor->laborMinutesField(), "12.5");
    typeInto(editor->materialCostField(), "2");
    typeInto(editor->packagingCostField(), "1");
    typeInto(editor->overheadField(), "0.25");
    typeInto(editor->retailPriceField(), "30");
    // A negative price is accepted and stored as typed.
    typeInto(editor->wholesalePriceField(), "-1");
    typeInto(editor->marginField(), "5");
    editor->supplierField()->setText("Steelco");
    editor->supplierItemNumberField()->setText("SC-9");
    // One step from the seeded values: the quantity goes from 7 to 8, and the reorder point below
    // from 2 to 1.
    editor->currentQuantityStepper()->stepUp();
    editor->reorderPointStepper()->stepDown();
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);

    // The save changes the product in place; a second product here would mean it had inserted a
    // copy.
    EXPECT_EQ(store->count<Product>(), 1);
    EXPECT_EQ(mug->id(), id);
    EXPECT_EQ(mug->productPhotoBookmark(), std::optional<QByteArray>("bookmark"));
    EXPECT_EQ(mug->dateCreated(), at("2025-01-01T10:00:00Z"));
    EXPECT_EQ(mug->name(), "Travel Mug");
    EXPECT_EQ(mug->categoryRawValue(), "Tumblers");
    EXPECT_EQ(mug->productDescription(), "Steel");
    EXPECT_FALSE(mug->isActive());
    EXPECT_EQ(mug->blankProductCost(), Decimal(6));
    EXPECT_EQ(mug->standardLaborMinutes(), d("12.5"));
    EXPECT_EQ(mug->standardMaterialCost(), Decimal(2));
    EXPECT_EQ(mug->packagingCost(), Decimal(1));
    EXPECT_EQ(mug->overheadAllowance(), d("0.25"));
    EXPECT_EQ(mug->suggestedRetailPrice(), Decimal(30));
    EXPECT_EQ(mug->wholesalePrice(), Decimal(-1));
    EXPECT_EQ(mug->defaultProfitMarginPercent(), Decimal(5));
    EXPECT_EQ(mug->supplier(), "Steelco");
    EXPECT_EQ(mug->supplierItemNumber(), "SC-9");
    EXPECT_EQ(mug->currentQuantity(), 8);
    EXPECT_EQ(mug->reorderPoint(), 1);
}

// The draft keeps the full number and the field shows it rounded to cents. Reading the shown text
// back on leaving or saving would turn 1.234 into 1.23.
TEST_F(ProductEditorViewTest, AmountsKeepEveryDigitBehindTheirTwoPlaceDisplay)
{
    Product* mug = addProduct("Mug");
    mug->setBlankProductCost(d("1.234"));
    auto editor = makeEditor(mug);
    EXPECT_EQ(editor->blankCostField()->text(), "$1.23");
    // Leaving a field without typing shows it again but keeps every digit.
    emit editor->blankCostField()->editingFinished();
    // A typed amount is kept as typed, not as shown afterwards.
    typeInto(editor->packagingCostField(), "0.129");
    EXPECT_EQ(editor->packagingCostField()->text(), "$0.13");
    editor->save();
    EXPECT_EQ(mug->blankProductCost(), d("1.234"));
    EXPECT_EQ(mug->packagingCost(), d("0.129"));
}

// ---------------------------------------------------------------------------
// Decimal fields and steppers

TEST_F(ProductEditorViewTest, DecimalFieldsReadTheLocaleFormatsAndIgnoreOtherText)
{
    auto editor = makeEditor();
    // A currency field reads its own format back, with the currency sign and the grouping commas.
    typeInto(editor->blankCostField(), "$1,234.50");
    EXPECT_EQ(editor->draft().blankProductCost, d("1234.5"));
    EXPECT_EQ(editor->blankCostField()->text(), "$1,234.50");

    // Refused: the value stays, and so does the text, with its message, to be mended.
    typeInto(editor->blankCostField(), "abc");
    EXPECT_EQ(editor->draft().blankProductCost, d("1234.5"));
    EXPECT_EQ(editor->blankCostField()->text(), "abc");
    EXPECT_FALSE(FieldMessage::text(editor->blankCostField()).isEmpty());

    typeInto(editor->laborMinutesField(), "1,234.5");
    EXPECT_EQ(editor->draft().standardLaborMinutes, d("1234.5"));
    EXPECT_EQ(editor->laborMinutesField()->text(), "1,234.5");

    // The value follows each keystroke that reads as a number; a text that does not
    // keeps nothing of its own first keys, and says why under the field.
    editor->marginField()->selectAll();
    QTest::keyClicks(editor->marginField(), "75");
    EXPECT_EQ(editor->draft().defaultProfitMarginPercent, Decimal(75));
    editor->marginField()->selectAll();
    // The first key makes the value 7, then "7x" no longer reads as a number and the value returns
    // to the 75 it had before this typing began.
    QTest::keyClicks(editor->marginField(), "7x");
    EXPECT_EQ(editor->draft().defaultProfitMarginPercent, Decimal(75));
    EXPECT_EQ(FieldMessage::text(editor->marginField()), "Enter a number like 1,234.56");
    // Leaving the field neither restores the old number nor clears the message; a text that reads
    // as a number, as below, clears it.
    emit editor->marginField()->editingFinished();
    EXPECT_EQ(editor->marginField()->text(), "7x");
    EXPECT_EQ(FieldMessage::text(editor->marginField()), "Enter a number like 1,234.56");
    typeInto(editor->marginField(), "76");
    EXPECT_EQ(editor->marginField()->text(), "76");
    EXPECT_EQ(FieldMessage::text(editor->marginField()), QString());
}

TEST_F(ProductEditorViewTest, AmountFieldsReadWhatTheyShowInOtherLocales)
{
    const LocaleSwitch restore;
    // These locales differ in separators, in where the currency sign stands and in the digits they
    // may use, so the text a field shows must be readable by the same field.
    for (const char* name : {"fr_FR", "fr_CH", "de_CH", "ar_EG", "fa_IR"}) {
        SCOPED_TRACE(name);
        LocaleSwitch::set(name);
        Product* mug = addProduct(QStringLiteral("Mug ") + QString::fromLatin1(name));
        mug->setBlankProductCost(d("12.5"));
        auto editor = makeEditor(mug);
        QLineEdit* field = editor->blankCostField();
        ASSERT_EQ(field->text(), d("12.5").currencyString());

        // Typing 75 over the cents, wherever the locale puts them.
        const QString shown = field->text();
        qsizetype cents = shown.size();
        // Steps back over a trailing currency sign and spaces to just after the last digit;
        // isDigit knows the decimal digits of other scripts too. For "12,50 $US" it stops at 5, so
        // the selection below starts at 3 and covers "50".
        while (cents > 0 && !shown.at(cents - 1).isDigit())
            --cents;
        field->setSelection(cents - 2, 2);
        QTest::keyClicks(field, "75");
        EXPECT_EQ(editor->draft().blankProductCost, d("12.75"));
        emit field->editingFinished();
        // On leaving, the mix of shown text and typed digits is written anew in the locale's own
        // format.
        EXPECT_EQ(field->text(), d("12.75").currencyString());

        // Plain digits over the whole amount, and the shown number field read back.
        typeInto(editor->packagingCostField(), "75");
        typeInto(editor->laborMinutesField(), localizedNumberText(d("1234.5")));
        typeInto(editor->marginField(), localizedNumberText(d("12.5")));
        editor->save();
        EXPECT_EQ(mug->blankProductCost(), d("12.75"));
        EXPECT_EQ(mug->packagingCost(), Decimal(75));
        EXPECT_EQ(mug->standardLaborMinutes(), d("1234.5"));
        EXPECT_EQ(mug->defaultProfitMarginPercent(), d("12.5"));
    }
}

// Quantity and reorder point start at opposite ends of the range, 0 and 100000, so a step outwards
// must change nothing and a step inwards moves by one.
TEST_F(ProductEditorViewTest, SteppersStopAtTheirBoundsAndLabelTheirValue)
{
    Product* mug = addProduct("Mug");
    mug->setCurrentQuantity(0);
    mug->setReorderPoint(100000);
    auto editor = makeEditor(mug);

    editor->currentQuantityStepper()->stepDown();
    EXPECT_EQ(editor->draft().currentQuantity, 0);
    EXPECT_EQ(editor->currentQuantityLabel()->text(), "Current quantity: 0");
    editor->currentQuantityStepper()->stepUp();
    EXPECT_EQ(editor->draft().currentQuantity, 1);
    EXPECT_EQ(editor->currentQuantityLabel()->text(), "Current quantity: 1");

    editor->reorderPointStepper()->stepUp();
    EXPECT_EQ(editor->draft().reorderPoint, 100000);
    editor->reorderPointStepper()->stepDown();
    EXPECT_EQ(editor->draft().reorderPoint, 99999);
    EXPECT_EQ(editor->reorderPointLabel()->text(), "Reorder point: 99999");

    // One unit per step, whatever the key.
    QTest::keyClick(editor->reorderPointStepper(), Qt::Key_PageUp);
    EXPECT_EQ(editor->draft().reorderPoint, 100000);
}

TEST_F(ProductEditorViewTest, SteppersTakeTypedDigitsWithinTheirRange)
{
    Product* mug = addProduct("Mug");
    mug->setCurrentQuantity(-3);
    auto editor = makeEditor(mug);
    QSpinBox* stepper = editor->currentQuantityStepper();
    stepper->setFocus();
    stepper->selectAll();
    QTest::keyClicks(stepper, "42");
    EXPECT_EQ(editor->draft().currentQuantity, 42);
    EXPECT_EQ(editor->currentQuantityLabel()->text(), "Current quantity: 42");

    // Digits that would pass the top of the range are refused; a sign is refused outright.
    stepper->selectAll();
    // The sign is refused and the selection stays, so "4" replaces the old number. The digits
    // build up to 42000; the next 0 would make 420000, past 100000, so it and the last 0 are
    // refused.
    QTest::keyClicks(stepper, "-4200000");
    EXPECT_EQ(editor->draft().currentQuantity, 42000);
    EXPECT_EQ(FieldMessage::text(stepper), "The quantity is too large: enter at most 100,000");
    QTest::keyClick(stepper, Qt::Key_Tab);
    EXPECT_EQ(stepper->text(), "42000");

    // An emptied field changes nothing and shows the quantity again when left.
    stepper->setFocus();
    stepper->selectAll();
    QTest::keyClick(stepper, Qt::Key_Backspace);
    EXPECT_EQ(editor->draft().currentQuantity, 42000);
    // Saved while the field is still empty: the draft's 42000 is what gets written, not a zero
    // read from the empty text.
    editor->save();
    EXPECT_EQ(mug->currentQuantity(), 42000);
}

// The range limits what can be entered, not what is already stored. A quantity of -3 must survive
// opening and saving, so the save cannot take its value from a spin box that has forced it into 0
// to 100000.
TEST_F(ProductEditorViewTest, AStoredQuantityOutsideTheRangeIsKeptUntilStepped)
{
    Product* mug = addProduct("Mug");
    mug->setCurrentQuantity(-3);
    mug->setReorderPoint(250000);
    auto editor = makeEditor(mug);
    EXPECT_EQ(editor->currentQuantityLabel()->text(), "Current quantity: -3");
    EXPECT_EQ(editor->reorderPointLabel()->text(), "Reorder point: 250000");
    EXPECT_EQ(editor->draft().currentQuantity, -3);

    // Saved untouched, they stay.
    editor->save();
    EXPECT_EQ(mug->currentQuantity(), -3);
    EXPECT_EQ(mug->reorderPoint(), 250000);

    // A step moves into the range; a step further out does nothing.
    auto stepped = makeEditor(mug);
    stepped->currentQuantityStepper()->stepDown();
    // Stepping down from -3 leads further away from the range, so the value stays.
    EXPECT_EQ(stepped->draft().currentQuantity, -3);
    stepped->currentQuantityStepper()->stepUp();
    // The step lands on the nearest bound and not one unit on: -3 becomes 0, not -2, and 250000
    // below becomes 100000, not 249999.
    EXPECT_EQ(stepped->draft().currentQuantity, 0);
    stepped->reorderPointStepper()->stepDown();
    EXPECT_EQ(stepped->draft().reorderPoint, 100000);
    EXPECT_EQ(stepped->reorderPointLabel()->text(), "Reorder point: 100000");
}

// QPlainTextEdit gives back a no-break space as a plain space and "\r\n" as "\n". The stored
// description therefore has to be kept apart from the widget's text until the owner edits it.
TEST_F(ProductEditorViewTest, AnUneditedDescriptionKeepsItsExactCharacters)
{
    const QString description = QString::fromUtf8("12\u00a0oz mug\r\nDishwasher safe");
    Product* product = addProduct("Mug");
    product->setProductDescription(description);

    auto editor = makeEditor(product);
    // Changes another field, so the save has something to write while the description is left
    // alone.
    typeInto(editor->supplierField(), "Acme Blanks");
    editor->save();
    EXPECT_EQ(product->supplier(), "Acme Blanks");
    EXPECT_EQ(product->productDescription(), description);
}
