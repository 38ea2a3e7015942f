// The retailer and retail product editor sheets: their opening values, Save's rules,
// what Save writes, the retailer picker, and a refused save.

#include "DealsTestSupport.h"

#include "ui/components/DecimalField.h"
#include "ui/components/FieldMessage.h"
#include "ui/screens/deals/RetailerEditorView.h"
#include "ui/screens/deals/ShoppingProductEditorView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "support/DesktopInput.h"
#include "support/LocaleSwitch.h"

using namespace ShoppingFixtures;

namespace {

// Drives the two catalogue editor sheets through their own widgets and checks the outcome both on
// the sheet and in the fixture's store. A test puts records in the store, opens a sheet through
// opened(), which sets the sheet's clock two days past the fixtures' time, then types, picks and
// clicks before reading the record back. A date equal to later() therefore tells a stamp made by
// Save from one made at testNow(). The sheets have no parent and no event loop runs here, so most
// tests end by delivering the deferred deletions themselves.
QDateTime later()
{
    return ShoppingFixtures::testNow().addDays(2);
}

// Returns the concrete sheet type, so the caller keeps the accessors of its own editor. The clock
// is set before anything can be clicked; a Save that ran before this line would stamp some other
// time.
template <typename Sheet>
Sheet* opened(Sheet* sheet)
{
    sheet->now = [] { return later(); };
    sheet->show();
    return sheet;
}

} // namespace

TEST_F(DealsScreenTest, ANewRetailerOpensWithItsDefaultsAndSavesWithASlugFromTheName)
{
    // A null record asks for a new retailer; passing a record, as the next test does, turns the
    // same sheet into "Edit Retailer".
    auto* sheet = opened(new RetailerEditorView(*store, nullptr));
    EXPECT_EQ(sheet->title(), "Add Retailer");
    // Only lower bounds are checked, since style and fonts may make the window larger.
    EXPECT_GE(sheet->width(), 520);
    EXPECT_GE(sheet->height(), 560);
    // Each toggle is paired with its opening state, and the toggle's own text names it when a
    // check fails. Only online sales and the active flag start on.
    const std::pair<QCheckBox*, bool> toggles[] = {
        {sheet->affiliateEnabledToggle(), false}, {sheet->hasApiToggle(), false},
        {sheet->hasProductFeedToggle(), false},   {sheet->supportsOnlineToggle(), true},
        {sheet->supportsInStoreToggle(), false},  {sheet->activeToggle(), true},
    };
    for (const auto& [toggle, on] : toggles)
        EXPECT_EQ(toggle->isChecked(), on) << toggle->text().toStdString();
    EXPECT_EQ(sheet->disclaimerField()->toPlainText(), RetailerDraft::trademarkDisclaimer());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    QTest::keyClicks(sheet->nameField(), " \t ");
    EXPECT_FALSE(sheet->saveButton()->isEnabled()) << "white space alone is no name";
    // In Qt setText() emits textChanged but not textEdited, so the button has to follow the text
    // itself and not keystrokes alone.
    sheet->nameField()->setText("Craft Warehouse");
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    sheet->saveButton()->click();

    // An ASSERT, because first() is dereferenced below and there must be a record to read.
    ASSERT_EQ(store->count<Retailer>(), 1);
    Retailer* saved = store->first<Retailer>();
    // The name is put in lower case and its space becomes a hyphen: "Craft Warehouse" gives
    // "craft-warehouse".
    EXPECT_EQ(saved->slug(), "craft-warehouse");
    EXPECT_EQ(saved->logoUrl(), "");
    EXPECT_EQ(saved->lastSyncedAt(), later());
    EXPECT_FALSE(store->hasChanges()) << "saved at once";
    // Qt does not handle DeferredDelete events in a plain processEvents() without a running loop,
    // so they are sent by name before the fixture is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DealsScreenTest, EditingARetailerKeepsItsIdAndLogoAndStampsTheSync)
{
    // The API flag is on here, while a new sheet starts with it off, so the checked toggle below
    // proves that the record's values were loaded.
    Retailer* retailer = addRetailer("Vinyl House", true);
    // A product carrying the retailer's present name, to show whether renaming the retailer
    // reaches it.
    ProductSpec spec;
    spec.retailerName = "Vinyl House";
    RetailProduct* product = addProduct(spec);
    store->save();
    // Copied before the edit, so that the comparison after Save is with the old id and not with
    // the record itself.
    const QUuid id = retailer->id();
    auto* sheet = opened(new RetailerEditorView(*store, retailer));
    EXPECT_EQ(sheet->title(), "Edit Retailer");
    EXPECT_TRUE(sheet->hasApiToggle()->isChecked());
    sheet->nameField()->setText("Vinyl House Outlet");
    sheet->saveButton()->click();
    EXPECT_EQ(retailer->id(), id);
    // The addRetailer() helper stores "logo". An edit has to carry it over, whereas a new retailer
    // gets an empty one.
    EXPECT_EQ(retailer->logoUrl(), "logo");
    EXPECT_EQ(retailer->name(), "Vinyl House Outlet");
    // The slug is worked out again from the new name; it does not stay at the value it had before
    // the edit.
    EXPECT_EQ(retailer->slug(), "vinyl-house-outlet");
    EXPECT_EQ(retailer->lastSyncedAt(), later());
    EXPECT_EQ(product->retailerName(), "Vinyl House") << "products keep the name they were saved with";

    // A second sheet on the same record. Typing must stay in the sheet until Save, so Cancel
    // leaves both the name and the store without changes.
    auto* cancelled = opened(new RetailerEditorView(*store, retailer));
    cancelled->nameField()->setText("Changed");
    cancelled->cancelButton()->click();
    EXPECT_EQ(retailer->name(), "Vinyl House Outlet");
    EXPECT_FALSE(store->hasChanges());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DealsScreenTest, ANewProductOpensWithItsDefaultsAndTheFirstRetailerByName)
{
    // Entry 0 of the picker is "Manual retailer" and the listed retailers follow it. With no
    // retailers the index is 0 and the name is empty; with two, index 1 selects "Amber Crafts" and
    // its name is filled in.
    struct Case {
        QStringList retailers; // in the screen's order, by name
        int pickerIndex;
        QString retailerName;
    };
    // The empty case has to come first: the retailers made for a case stay in the store, so in the
    // other order that sheet would open over a store that already holds two.
    for (const Case& c : {Case{{}, 0, ""}, Case{{"Amber Crafts", "Zed Supplies"}, 1, "Amber Crafts"}}) {
        QList<Retailer*> retailers;
        for (const QString& name : c.retailers)
            retailers.append(addRetailer(name));
        auto* sheet = opened(new ShoppingProductEditorView(*store, nullptr, retailers));
        EXPECT_EQ(sheet->title(), "Add Product");
        EXPECT_GE(sheet->width(), 560);
        EXPECT_GE(sheet->height(), 680);
        EXPECT_EQ(sheet->retailerPicker()->itemText(0), "Manual retailer");
        EXPECT_EQ(sheet->retailerPicker()->currentIndex(), c.pickerIndex);
        EXPECT_EQ(sheet->retailerNameField()->text(), c.retailerName);
        EXPECT_EQ(sheet->widthField()->text(), "12");
        EXPECT_EQ(sheet->lengthField()->text(), "72");
        EXPECT_EQ(sheet->regularPriceField()->text(), "0");
        EXPECT_EQ(sheet->categoryField()->text(), "Craft Materials");
        EXPECT_EQ(sheet->finishField()->text(), "Matte");
        EXPECT_EQ(sheet->colorField()->text(), "White");
        EXPECT_EQ(sheet->recommendedBladeField()->text(), "Fine-point blade");
        EXPECT_EQ(sheet->cutSettingsField()->toPlainText(), "Use manufacturer guidance and test cut first.");
        EXPECT_EQ(sheet->materialCategoryPicker()->currentText(), "Permanent Vinyl");
        EXPECT_EQ(sheet->inventoryPicker()->currentText(), "Unknown");
        // The counts are fixed numbers, so adding or removing a stock status or a material
        // category means changing them here too.
        EXPECT_EQ(sheet->inventoryPicker()->count(), 6);
        EXPECT_EQ(sheet->materialCategoryPicker()->count(), 12);
        // Closes the sheet without saving, so a case leaves no product behind for the next.
        sheet->reject();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DealsScreenTest, SavingANewProductTrimsOnlyTheSalePriceAndTheSurfaces)
{
    Retailer* retailer = addRetailer("Craft Warehouse");
    auto* sheet = opened(new ShoppingProductEditorView(*store, nullptr, {retailer}));
    sheet->nameField()->setText(" Glitter Vinyl ");
    // Splitting at the commas gives five pieces, two of them blank. The blank ones are dropped and
    // the rest trimmed, which leaves "Wood|Glass|Metal" in the record.
    sheet->suitableSurfacesField()->setText("Wood, Glass,, ,  Metal ");
    sheet->salePriceField()->setText(" 4.50 ");
    // The field no longer holds a number. Save must then store no product at all, rather than one
    // with a price of zero.
    QTest::keyClicks(sheet->regularPriceField(), "abc");
    sheet->saveButton()->click();
    EXPECT_EQ(store->count<RetailProduct>(), 0) << "letters in the price stop Save";
    // Selecting everything first makes the typed "0" replace the bad text instead of being added
    // to it.
    sheet->regularPriceField()->selectAll();
    QTest::keyClicks(sheet->regularPriceField(), "0");
    sheet->saveButton()->click();

    ASSERT_EQ(store->count<RetailProduct>(), 1);
    RetailProduct* saved = store->first<RetailProduct>();
    // The outer spaces of the name are stored as typed, although a name of white space alone does
    // not enable Save in the retailer sheet.
    EXPECT_EQ(saved->name(), " Glitter Vinyl ");
    EXPECT_EQ(saved->suitableSurfacesRawValue(), "Wood|Glass|Metal");
    EXPECT_EQ(saved->salePrice(), d("4.5"));
    EXPECT_EQ(saved->regularPrice(), Decimal(0));
    // Nothing was picked in this test: the link comes from the picker's opening choice, the first
    // retailer.
    EXPECT_EQ(saved->retailerId(), retailer->id());
    // From here on come values the test never typed, so they are what Save writes for a product
    // whose owner left them alone.
    EXPECT_EQ(saved->dimensionUnit(), "in");
    EXPECT_EQ(saved->thickness(), Decimal(0));
    EXPECT_EQ(saved->cuttingMachineCompatibilityRawValue(), "Cricut Maker 4");
    EXPECT_FALSE(saved->needsPriceApproval());
    EXPECT_EQ(saved->dataSourceRawValue(), "Admin Entry");
    // Thirty-two hex digits and four hyphens make 36 characters, so the text has no braces around
    // it.
    EXPECT_EQ(saved->externalSku().size(), 36) << "a fresh UUID text for an empty SKU";
    EXPECT_EQ(saved->externalSku(), saved->externalSku().toUpper());
    EXPECT_EQ(saved->createdAt(), later());

    // Opened again: the values as the owner typed them, read back.
    auto* again = opened(new ShoppingProductEditorView(*store, saved, {retailer}));
    // The price comes back from the stored number and not from the typed text, so " 4.50 " reads
    // "4.5". The surfaces likewise return with ", " in place of the stored "|".
    EXPECT_EQ(again->salePriceField()->text(), "4.5");
    EXPECT_EQ(again->suitableSurfacesField()->text(), "Wood, Glass, Metal");
    again->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DealsScreenTest, PricesAndSizesAreTypedInTheLocalesForm)
{
    // Kept in scope for the whole test, so its lifetime also ends when an ASSERT leaves early.
    const LocaleSwitch restore;
    LocaleSwitch::set("de_DE");
    Retailer* retailer = addRetailer("Bastelbedarf");
    auto* sheet = opened(new ShoppingProductEditorView(*store, nullptr, {retailer}));
    // QApplication::focusWidget() is null while no window is active, so the focus checks below
    // need the sheet to be the active one.
    ASSERT_TRUE(showActive(sheet));
    sheet->nameField()->setText("Glitzerfolie");
    retypeField(sheet->regularPriceField(), "12,5");
    // 125 with one decimal place is 12.5: the comma was read as the decimal sign.
    EXPECT_EQ(sheet->regularPriceField()->value(), Decimal::fromScaled(125, 1));

    // Numbers written the American way are no German numbers: each field says how to
    // write it, and Save, still offered as on every sheet, stops at the first of them,
    // names them all beside itself and stores nothing.
    retypeField(sheet->widthField(), "30.5 cm");
    retypeField(sheet->salePriceField(), "8.99");
    EXPECT_EQ(FieldMessage::text(sheet->salePriceField()), "Use a comma for decimals: 8,99");
    ASSERT_TRUE(sheet->saveButton()->isEnabled());
    // A real mouse press rather than click(), so that focus may move to the button as it would for
    // a user, and Save has to bring it back to the field.
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(store->count<RetailProduct>(), 0);
    // The sale price was typed last, yet focus goes to the width, which also comes first in the
    // line of names.
    EXPECT_EQ(QApplication::focusWidget(), sheet->widthField());
    EXPECT_TRUE(sheet->stoppedLine()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->stoppedLine()->text(), "Not saved: Width, Sale price");

    // Mending the field it stopped at takes the line back; the next Save stops at the
    // sale price alone.
    retypeField(sheet->widthField(), "30,5 cm");
    // The line goes although the sale price is still wrong; it tells of the last Save and is not a
    // running check of the form.
    EXPECT_FALSE(sheet->stoppedLine()->isVisibleTo(sheet));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(store->count<RetailProduct>(), 0);
    EXPECT_EQ(QApplication::focusWidget(), sheet->salePriceField());
    EXPECT_EQ(sheet->stoppedLine()->text(), "Not saved: Sale price");

    retypeField(sheet->salePriceField(), "8,99");
    EXPECT_EQ(FieldMessage::text(sheet->salePriceField()), QString());
    sheet->saveButton()->click();

    ASSERT_EQ(store->count<RetailProduct>(), 1);
    RetailProduct* saved = store->first<RetailProduct>();
    EXPECT_EQ(saved->salePrice(), Decimal::fromScaled(899, 2));
    EXPECT_EQ(saved->regularPrice(), Decimal::fromScaled(125, 1));
    // "30,5 cm" is stored as 30.5: the unit may be typed, but the number is not converted.
    EXPECT_EQ(saved->width(), Decimal::fromScaled(305, 1));

    auto* again = opened(new ShoppingProductEditorView(*store, saved, {retailer}));
    EXPECT_EQ(again->salePriceField()->text(), "8,99");
    EXPECT_EQ(again->regularPriceField()->text(), "12,5");
    again->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DealsScreenTest, TheRetailerPickerKeepsAProductsOwnLink)
{
    Retailer* first = addRetailer("Amber Crafts");
    Retailer* second = addRetailer("Zed Supplies");
    // The stored id decides what the picker shows. Without one it is the manual entry, with a
    // listed one that retailer's name, and with an unlisted one the product's own retailer name
    // with a note added.
    struct Case {
        const char* what;
        std::optional<QUuid> storedId;
        QString expectedText;
    };
    // An id that no retailer has, which is how a product looks once its retailer has been deleted.
    const QUuid gone = QUuid::createUuid();
    for (const Case& c : {Case{"no retailer id", std::nullopt, "Manual retailer"},
                          Case{"a listed retailer", second->id(), "Zed Supplies"},
                          Case{"a deleted retailer", gone, "Old Shop (not in catalog)"}}) {
        SCOPED_TRACE(c.what);
        ProductSpec spec;
        spec.retailerName = "Old Shop";
        RetailProduct* product = addProduct(spec);
        product->setRetailerId(c.storedId);
        // Read before Save, which must move the update and price check dates but leave this one.
        const QDateTime created = product->createdAt();
        auto* sheet = opened(new ShoppingProductEditorView(*store, product, {first, second}));
        EXPECT_EQ(sheet->retailerPicker()->currentText(), c.expectedText);
        EXPECT_EQ(sheet->retailerNameField()->text(), "Old Shop") << "the picker's setup fills in nothing";
        sheet->saveButton()->click();
        EXPECT_EQ(product->retailerId(), c.storedId) << "saved unchanged, the link is kept";
        EXPECT_EQ(product->retailerName(), "Old Shop");
        // Save stamps the price check even though no price was changed.
        EXPECT_EQ(product->lastPriceCheck(), later());
        EXPECT_EQ(product->updatedAt(), later());
        EXPECT_EQ(product->createdAt(), created);
    }

    // The owner's picks: a retailer fills in its name; "Manual retailer" keeps the text.
    RetailProduct* product = addProduct();
    auto* sheet = opened(new ShoppingProductEditorView(*store, product, {first, second}));
    const int zed = sheet->retailerPicker()->findText("Zed Supplies");
    sheet->retailerPicker()->setCurrentIndex(zed);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the test
    // emits it. The sheet fills in the name on that signal; this is why its own setup above left
    // "Old Shop" alone.
    sheet->retailerPicker()->activated(zed);
    EXPECT_EQ(sheet->retailerNameField()->text(), "Zed Supplies");
    sheet->retailerPicker()->setCurrentIndex(0);
    sheet->retailerPicker()->activated(0);
    EXPECT_EQ(sheet->retailerNameField()->text(), "Zed Supplies");
    sheet->saveButton()->click();
    // Picking the manual entry clears the link, while the name left by the earlier pick is saved
    // as plain text.
    EXPECT_EQ(product->retailerId(), std::nullopt);
    EXPECT_EQ(product->retailerName(), "Zed Supplies");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DealsScreenTest, ARefusedSaveIsReportedByTheStoreAndTheSheetStillCloses)
{
    // Writes whatever is pending before the triggers exist; afterwards a change to a retailer
    // would be refused as well.
    store->save();
    refuseChanges("Retailer");
    open();
    // The environment from SetUp() was built on the store as it was before open(), so it is made
    // again from the present one.
    environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    QSignalSpy failures(store.get(), &StoreContext::saveFailed);
    auto* sheet = opened(new RetailerEditorView(*store, nullptr));
    // Counts how often the sheet finishes: once, although the store reports a failed save. The
    // report comes through the store's signal and not by holding the sheet open.
    QSignalSpy closed(sheet, &QDialog::finished);
    sheet->nameField()->setText("Craft Warehouse");
    sheet->saveButton()->click();
    EXPECT_EQ(failures.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(sheet->isVisible());
    delete sheet;
}

// A retailer made in another window and linked there is offered by its name; a record
// deleted there keeps its sheet's Save off whatever is typed in it.
TEST_F(DealsScreenTest, TheCatalogSheetsFollowTheStoreAndADeletedRecordsSaveStaysOff)
{
    Retailer* amber = addRetailer("Amber Crafts");
    RetailProduct* product = addProduct();
    product->setRetailerId(amber->id());
    // The sheet is given only Amber Crafts, so Zed Supplies, made afterwards, can reach its picker
    // only by way of the store.
    auto* productSheet = opened(new ShoppingProductEditorView(*store, product, {amber}));
    Retailer* zed = addRetailer("Zed Supplies");
    product->setRetailerId(zed->id());
    product->setRetailerName("Zed Supplies");
    // The store announces its changes here, and processEvents() then lets any queued reaction of
    // the sheet run before the picker is read.
    store->processPendingChanges();
    QCoreApplication::processEvents();
    EXPECT_EQ(productSheet->retailerPicker()->currentText(), "Zed Supplies");
    EXPECT_EQ(productSheet->retailerPicker()->count(), 3) << "Manual retailer, Amber Crafts, Zed Supplies";

    auto* retailerSheet = opened(new RetailerEditorView(*store, amber));
    // Both records go while their sheets are still open, so from here on the sheets must manage
    // without them.
    store->remove(product);
    store->remove(amber);
    store->processPendingChanges();
    QCoreApplication::processEvents();
    for (const auto& [sheet, name] : {std::pair<EditorSheet*, QLineEdit*>{productSheet, productSheet->nameField()},
                                      std::pair<EditorSheet*, QLineEdit*>{retailerSheet, retailerSheet->nameField()}}) {
        SCOPED_TRACE(sheet->title().toStdString());
        EXPECT_FALSE(sheet->saveButton()->isEnabled());
        // Three kinds of edit are tried: adding to the name, emptying it and typing a new one. The
        // last leaves a valid name, which would turn Save on for a record that still exists.
        QTest::keyClicks(name, " renamed");
        name->setText(QString());
        QTest::keyClicks(name, "Renamed");
        EXPECT_FALSE(sheet->saveButton()->isEnabled());
        sheet->reject();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
