// The materials and deals screen: the preference record of the first visit, the
// project panel and its number fields, the tabs and their empty states, the shopping
// list hand-offs and the catalogue actions.

#include "DealsTestSupport.h"

#include "platform/SystemPlatform.h"
#include "services/shell/PlainTextExportDocument.h"
#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/InfoRow.h"
#include "ui/components/MetricCard.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/deals/AdminCatalogTab.h"
#include "ui/screens/deals/AlternativesTab.h"
#include "ui/screens/deals/CatalogProductList.h"
#include "ui/screens/deals/CatalogRetailerList.h"
#include "ui/screens/deals/MaterialRecommendationCard.h"
#include "ui/screens/deals/MaterialsTab.h"
#include "ui/screens/deals/PriceComparisonTab.h"
#include "ui/screens/deals/ProjectCostTab.h"
#include "ui/screens/deals/ProjectInputPanel.h"
#include "ui/screens/deals/SaleAlertsTab.h"
#include "ui/screens/deals/ShoppingListTab.h"
#include "ui/screens/deals/ShoppingPreferencesPanel.h"
#include "ui/screens/deals/WhereToBuyTab.h"

#include "support/DesktopInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace ShoppingFixtures;

// Each round clears the preference records, inserts a chosen number, saves, and only then builds
// the view, so a change in the count or an unsaved edit afterwards comes from the view alone. The
// last part repeats the visit from nothing and reads the record back through a reopened store.
TEST_F(DealsScreenTest, TheFirstVisitCreatesAndSavesOnePreferenceRecordAndLaterVisitsNone)
{
    for (int existing : {0, 1, 2}) {
        SCOPED_TRACE(existing);
        // Without this clearing the rounds would add up: the record made by the view in round 0
        // would still be there when round 1 inserts its own, and the count would be 2 instead of
        // 1.
        for (ShoppingUserPreference* p : store->fetch<ShoppingUserPreference>())
            store->remove(p);
        for (int i = 0; i < existing; ++i) {
            store->insert(std::make_unique<ShoppingUserPreference>(
                QUuid::createUuid(), QStringList(), QStringList(), ShoppingQualityLevel::professional, Decimal(5),
                ShoppingFulfillmentPreference::online, true, true, "981", fixedNow(), fixedNow()));
        }
        // Saving here empties the list of pending changes. Otherwise hasChanges() below would
        // report this test's own inserts and removals and say nothing of what the view did.
        ASSERT_TRUE(store->save());
        auto view = makeView();
        // With no record the view makes one, max(0, 1) = 1. One record stays one, and two stay
        // two: the view neither adds to duplicates nor merges or removes them.
        EXPECT_EQ(store->count<ShoppingUserPreference>(), std::max(existing, 1));
        EXPECT_FALSE(store->hasChanges()) << "the new record is saved at once";
    }
    // What the first visit made, as read back from the file.
    for (ShoppingUserPreference* p : store->fetch<ShoppingUserPreference>())
        store->remove(p);
    // The removal is saved too, so the view in the next block starts without a record. That view
    // lives in its own block and is gone before the store is reopened.
    store->save();
    { auto view = makeView(); }
    // Reopening makes the checks below read what was written to the file, not the object the view
    // left in memory. The record is fetched afresh afterwards for the same reason.
    reopen();
    ShoppingUserPreference* made = store->first<ShoppingUserPreference>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->qualityLevelRawValue(), "Balanced");
    EXPECT_EQ(made->fulfillmentPreferenceRawValue(), "Either");
    EXPECT_FALSE(made->affiliateOptIn());
    EXPECT_FALSE(made->saleAlertsEnabled());
    EXPECT_EQ(made->budgetLimit(), Decimal(0));
    EXPECT_EQ(made->preferredRetailersRawValue(), "");
    EXPECT_EQ(made->preferredBrandsRawValue(), "");
    EXPECT_EQ(made->zipCodePrefix(), "");
}

TEST_F(DealsScreenTest, AnEmptyCatalogueShowsEachTabsEmptyState)
{
    // No product is added before the view is built, so each tab shows what it makes of zero
    // products. Some show no cards at all, while others keep their frame and fill it with nothing.
    auto view = makeView();
    EXPECT_EQ(view->projectPanel()->catalogBadge()->text(), "Catalog empty");
    EXPECT_EQ(view->projectPanel()->catalogBadge()->color(), studioColor(StudioColor::orange));
    EXPECT_EQ(view->projectPanel()->summaryRow("Recommended products")->value(), "0");
    EXPECT_EQ(view->projectPanel()->summaryRow("Estimated cost")->value(), "$0.00");
    EXPECT_TRUE(view->materialsTab()->emptyState()->isVisible());
    EXPECT_EQ(view->materialsTab()->emptyState()->title(), "No matching materials");

    view->setSelectedTab(MaterialDealsTab::whereToBuy);
    EXPECT_TRUE(view->whereToBuyTab()->cards().isEmpty());
    view->setSelectedTab(MaterialDealsTab::priceComparison);
    // This tab is laid out by request rather than by product, so its three headings stay when no
    // product matches, each with no rows below it. The assertion stops the test before rows(0)
    // could be asked of an empty list.
    ASSERT_EQ(view->priceComparisonTab()->cards().size(), 3) << "one heading per material request";
    EXPECT_TRUE(view->priceComparisonTab()->rows(0).isEmpty());
    view->setSelectedTab(MaterialDealsTab::projectCost);
    // The cost cards are also there without products. The size is asserted first because last()
    // needs a list that is not empty, and the total is expected in the final card, after the other
    // six.
    ASSERT_EQ(view->projectCostTab()->cards().size(), 7);
    EXPECT_EQ(view->projectCostTab()->cards().last()->title(), "Estimated project cost");
    EXPECT_EQ(view->projectCostTab()->cards().last()->value(), "$0.00");
    view->setSelectedTab(MaterialDealsTab::alternatives);
    EXPECT_TRUE(view->alternativesTab()->cards().isEmpty());
    view->setSelectedTab(MaterialDealsTab::admin);
    EXPECT_EQ(view->adminTab()->staleBadge()->text(), "0 stale prices");
    // Green goes with a count of zero. The archiving test further down has one stale price and
    // expects the same badge in orange, so the colour follows the count.
    EXPECT_EQ(view->adminTab()->staleBadge()->color(), studioColor(StudioColor::green));
    EXPECT_EQ(view->adminTab()->pendingBadge()->text(), "0 pending submissions");
    // The record made on the first visit has affiliate opt-in off, which keeps the disclosure line
    // hidden here.
    EXPECT_FALSE(view->affiliateDisclosureLine()->isVisible());
}

TEST_F(DealsScreenTest, TheCatalogueBadgeCountsEveryProductArchivedOnesIncluded)
{
    // The view is built before the product is added, so the badge has to follow a change in the
    // store rather than a count taken once at the start. settle() stands between that change and
    // the checks.
    auto view = makeView();
    ProductSpec archived;
    archived.isArchived = true;
    addProduct(archived);
    settle();
    EXPECT_EQ(view->projectPanel()->catalogBadge()->text(), "1 catalog items");
    EXPECT_EQ(view->projectPanel()->catalogBadge()->color(), studioColor(StudioColor::green));
    // The two figures come from different sets: the badge counts the archived product and shows 1,
    // while the recommendations leave it out and stay empty.
    EXPECT_TRUE(view->derived().recommendations.isEmpty()) << "archived products are not offered";
}

TEST_F(DealsScreenTest, NumberFieldsKeepTheValueOnUnreadableTextAndAnEmptiedAmountIsNone)
{
    // The steps build on each other: 12 is the last cost taken, and each refused text after it is
    // checked against that 12. Reordering them changes the values expected further down.
    addProduct();
    auto view = makeView();
    ProjectInputPanel* panel = view->projectPanel();
    retypeField(panel->toolsCostField(), "$12");
    EXPECT_EQ(view->inputs().toolsCost, Decimal(12)) << "an amount with the studio's dollar sign";
    QTest::keyClick(panel->toolsCostField(), Qt::Key_Return);
    // Kept for comparison further down: once a refused text has been replaced by a readable 12,
    // the worked-out cost must come back to this same figure.
    const Decimal tools = view->derived().cost.toolsCost;
    EXPECT_EQ(tools, Decimal(12));

    // A comma cannot be the decimal point here: nothing of the text is taken, not
    // even the 12 before the comma, and the field says so.
    retypeField(panel->toolsCostField(), "13,5");
    // While \"13,5\" is typed the field holds a readable 13 for a moment. The input must still be
    // 12 at the end, so the refused text also undoes what its first digits gave.
    EXPECT_EQ(view->inputs().toolsCost, Decimal(12));
    EXPECT_EQ(panel->toolsCostField()->text(), "13,5") << "the typed text is not rewritten";
    EXPECT_EQ(panel->toolsCostField()->message(), "Use a point for decimals: 13.5");
    // The figures are not worked out: neither from the 13 typed before the comma nor from
    // the 12 the field kept; they read "—", and the summary names the field.
    EXPECT_EQ(panel->summaryRow("Estimated cost")->value(), "\u2014");
    EXPECT_EQ(panel->summaryRow("Recommended products")->value(), "\u2014");
    EXPECT_EQ(panel->summaryStoppedLine()->text(), "Not calculated: Tools cost");
    // The number in this text is readable, and it is the currency sign that gets it refused. The
    // message names the sign that was typed and gives an example of the accepted form.
    retypeField(panel->toolsCostField(), "13 \u20AC");
    EXPECT_EQ(view->inputs().toolsCost, Decimal(12)) << "another currency is never taken as dollars";
    EXPECT_EQ(panel->toolsCostField()->message(), "Amounts here are in US dollars, not \u20AC: enter one like $1,234.56");
    // Pasted over a cost taken whole, a refused text leaves the figures not worked out.
    retypeField(panel->toolsCostField(), "12");
    // A readable amount clears the line that names the field and brings the figures back, without
    // any other step. This is also the starting point for the paste below.
    EXPECT_EQ(panel->summaryStoppedLine()->text(), "");
    EXPECT_EQ(view->derived().cost.toolsCost, tools);
    // A paste replaces the whole text in one change, with no readable 12 on the way as there is
    // when keys are typed. The refusal must stop the figures on this path as well.
    pasteOver(panel->toolsCostField(), "12,5");
    EXPECT_EQ(panel->summaryRow("Estimated cost")->value(), "\u2014");
    EXPECT_EQ(panel->summaryStoppedLine()->text(), "Not calculated: Tools cost");

    // No amount is none, shown as 0 once the owner leaves the field.
    panel->toolsCostField()->selectAll();
    // An empty field differs from a refused one: the input goes to 0 instead of staying at 12, no
    // message is shown, and the figures are worked out. The text turns into \"0\" only after
    // Return, so the owner can go on typing in an empty field.
    QTest::keyClick(panel->toolsCostField(), Qt::Key_Backspace);
    EXPECT_EQ(view->inputs().toolsCost, Decimal(0)) << "an emptied cost is no cost";
    EXPECT_EQ(panel->toolsCostField()->message(), QString());
    EXPECT_EQ(view->derived().cost.toolsCost, Decimal(0));
    QTest::keyClick(panel->toolsCostField(), Qt::Key_Return);
    EXPECT_EQ(panel->toolsCostField()->text(), "0");

    // Sizes read the number the text starts with.
    retypeField(panel->widthField(), " 30.5 in");
    // The leading space and the unit are passed over and 30.5 is taken, where a cost with a
    // foreign sign was refused. The text itself stays as typed, which the last line of the test
    // checks.
    EXPECT_EQ(view->inputs().width, d("30.5"));
    retypeField(panel->taxRateField(), "-2");
    EXPECT_EQ(view->inputs().taxRate, Decimal(-2)) << "no range is checked";
    EXPECT_EQ(panel->widthField()->text(), " 30.5 in");
}

// A size past what the project's quantities keep exactly is refused with its bound, as
// other fields are: the sizes keep the last values taken, and no figure follows the text
// (neither the refused size nor the keys typed before it). The largest sizes taken give
// quantities worked out exactly, shown with every digit (not a double's
// 11574074073842591744 for 11,574,074,073,842,592,592.59).
TEST_F(DealsScreenTest, ASizePastItsBoundIsRefusedAndTheLargestGivesExactQuantities)
{
    addProduct(); // 12 x 12 inches a unit
    auto view = makeView();
    ProjectInputPanel* panel = view->projectPanel();
    for (DecimalField* size : {panel->widthField(), panel->heightField()}) {
        // Typed key by key, the text passes through 9, 99 and so on up to 99999, all within the
        // bound, before 999999 exceeds it. The sizes checked below must therefore not be one of
        // these early stages.
        retypeField(size, "99999999999");
        EXPECT_EQ(size->message(), "Enter a number from -100,000 to 100,000");
    }
    // 24 and 18 are the sizes the project started with, as nothing was typed in this view before.
    // Both fields keep their own value, and the summary names both, width first.
    EXPECT_EQ(view->inputs().width, Decimal(24));
    EXPECT_EQ(view->inputs().height, Decimal(18));
    EXPECT_EQ(panel->summaryStoppedLine()->text(), "Not calculated: Finished width, Finished height");
    EXPECT_EQ(panel->summaryRow("Estimated cost")->value(), "\u2014");
    EXPECT_TRUE(view->notWorkedOutLabel()->isVisible());
    EXPECT_FALSE(view->materialsTab()->isVisible()) << "no quantity of the keys typed so far is shown";

    // 100,000 x 100,000 square inches over 144 a unit: 69,444,444.44… needed, rounded up to
    // cents; with 10 % waste 76,388,888.895, rounded up to whole units.
    retypeField(panel->widthField(), "100000");
    retypeField(panel->heightField(), "100000");
    EXPECT_EQ(panel->summaryStoppedLine()->text(), "");
    ASSERT_FALSE(view->materialsTab()->cards().isEmpty());
    MaterialRecommendationCard* card = view->materialsTab()->cards().first();
    EXPECT_EQ(card->info("Qty needed")->value(), "69444444.45");
    EXPECT_EQ(card->info("Buy qty")->value(), "76388889");
    view->setSelectedTab(MaterialDealsTab::shoppingList);
    // The list carries the quantity to buy, 76388889, and not the 69444444.45 needed. It is
    // written out in plain digits, without grouping or an exponent.
    EXPECT_TRUE(view->shoppingListTab()->textLabel()->text().contains("- 76388889x Smart Vinyl"))
        << view->shoppingListTab()->textLabel()->text().toStdString();
}

// A catalogue changed while a cost holds a refused text is read again (its count shows),
// but the figures stay not worked out, in the summary and in the tabs that follow the
// project's costs: the cost tab's cards read "—", the shopping list is not made, and a
// list of priced products gives way to a dash.
TEST_F(DealsScreenTest, ACatalogueChangedWhileACostIsRefusedLeavesTheFiguresNotWorkedOut)
{
    addProduct();
    auto view = makeView();
    ProjectInputPanel* panel = view->projectPanel();
    retypeField(panel->toolsCostField(), "13,5");
    // The cost is 0 here because none was taken before the refused text, whose first digits, 13,
    // must not stay behind as the value.
    EXPECT_EQ(view->inputs().toolsCost, Decimal(0));
    // This second product changes the catalogue while the cost is still refused. The count must go
    // from 1 to 2, yet the refresh must not work the figures out from the kept cost of 0.
    addProduct();
    settle();
    EXPECT_EQ(panel->catalogBadge()->text(), "2 catalog items");
    EXPECT_EQ(panel->summaryRow("Estimated cost")->value(), "\u2014");
    EXPECT_EQ(panel->summaryStoppedLine()->text(), "Not calculated: Tools cost");
    EXPECT_TRUE(view->notWorkedOutLabel()->isVisible());
    EXPECT_FALSE(view->materialsTab()->isVisible());
    view->setSelectedTab(MaterialDealsTab::projectCost);
    // The shared label stands in for the materials list, but the cost tab remains in view and
    // shows the dash in its own cards, so the label has to go when this tab is chosen.
    EXPECT_FALSE(view->notWorkedOutLabel()->isVisible());
    EXPECT_EQ(view->projectCostTab()->findChildren<MetricCard*>().first()->value(), "\u2014");
    view->setSelectedTab(MaterialDealsTab::shoppingList);
    EXPECT_EQ(view->shoppingListTab()->textLabel()->text(), "\u2014");
    EXPECT_TRUE(view->shoppingListTab()->printButton()->isVisible());
    view->setSelectedTab(MaterialDealsTab::materials);

    // The same amount written with a point is readable. It reaches the derived cost as 13.5 and
    // clears the named field, with the second product already in the catalogue.
    retypeField(panel->toolsCostField(), "13.5");
    EXPECT_EQ(view->derived().cost.toolsCost, d("13.5"));
    EXPECT_EQ(panel->summaryStoppedLine()->text(), "");
}

TEST_F(DealsScreenTest, TypingABriefRedrawsTheCardsAndTheCost)
{
    ProductSpec tape;
    tape.name = "Clear Transfer Tape";
    tape.category = RetailMaterialCategory::transferTape;
    addProduct(tape);
    ProductSpec htv;
    htv.name = "Heat Transfer Vinyl";
    htv.category = RetailMaterialCategory::heatTransferVinyl;
    htv.heatPressRequired = true;
    addProduct(htv);
    auto view = makeView();
    // Two products are in the catalogue, but the starting brief calls for one of them only. The
    // words typed below must bring in the second.
    ASSERT_EQ(view->materialsTab()->cards().size(), 1);
    const QString before = view->projectPanel()->summaryRow("Estimated cost")->value();

    GrowingTextEdit* brief = view->projectPanel()->manualBriefField();
    brief->setFocus();
    // Ctrl+End puts the cursor behind the starting brief, so the typed words are added to it. The
    // check on the whole text would fail if they landed anywhere else.
    QTest::keyClick(brief, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(brief, " Iron-on shirt");
    EXPECT_EQ(view->inputs().manualBrief,
              "Clean multi-layer sign with adhesive vinyl on painted board. Iron-on shirt");
    EXPECT_EQ(view->materialsTab()->cards().size(), 2);
    EXPECT_NE(view->projectPanel()->summaryRow("Estimated cost")->value(), before);
    EXPECT_EQ(view->projectPanel()->summaryRow("Recommended products")->value(), "2");
}

TEST_F(DealsScreenTest, PickingAnIdeaReplacesTheManualProjectUntilManualBriefIsPickedAgain)
{
    addProduct();
    // The older idea is created first and dated three days back. The picker is expected to list it
    // last, so its order follows the dates and not the order of creation.
    AIProjectIdea* older = addIdea("Older", "Older idea", "Mug", QString(), fixedNow().addDays(-3));
    AIProjectIdea* newer = addIdea("Newer", "Stencil for a painted wall", "Wall", QString(), fixedNow());
    auto view = makeView();
    QComboBox* picker = view->projectPanel()->ideaPicker();
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), "Manual brief");
    EXPECT_EQ(picker->itemText(1), "Newer") << "most recently changed first";
    EXPECT_EQ(picker->itemText(2), "Older");

    // Setting the index from code does not send activated(), so the test sends it itself to act as
    // the user's pick. Here it comes before the index is set, so the view has to take the row from
    // the signal's argument.
    picker->activated(1);
    picker->setCurrentIndex(1);
    EXPECT_EQ(view->selectedIdea(), newer);
    EXPECT_EQ(view->derived().profile.title, "Newer");
    EXPECT_EQ(view->derived().profile.materialNotes, view->inputs().manualMaterials);
    const QString summary = view->projectPanel()->summaryRow("Estimated cost")->value();
    // The title is typed while an idea is chosen. It must leave the profile and the cost alone but
    // not be lost: it appears as soon as the manual brief is picked again.
    retypeField(view->projectPanel()->manualTitleField(), "Typed title");
    EXPECT_EQ(view->derived().profile.title, "Newer") << "the manual title waits";
    EXPECT_EQ(view->projectPanel()->summaryRow("Estimated cost")->value(), summary);

    picker->setCurrentIndex(0);
    picker->activated(0);
    EXPECT_EQ(view->derived().profile.title, "Typed title");

    // A chosen idea that is deleted leaves none chosen and the manual project.
    picker->setCurrentIndex(2);
    picker->activated(2);
    EXPECT_EQ(view->selectedIdea(), older);
    // The view holds a pointer to this idea, so removing it must make the view let go. After
    // settle() the selection is null, and the pointer is not used again in this test.
    store->remove(older);
    settle();
    EXPECT_EQ(view->selectedIdea(), nullptr);
    // The index is -1 and not 0: the manual project is in force again, although the picker does
    // not show \"Manual brief\" as chosen.
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_EQ(view->derived().profile.title, "Typed title");
}

TEST_F(DealsScreenTest, FindLowerPriceAndShowAlternativesSwitchTabsFromTheCardsAndTheList)
{
    addProduct();
    auto view = makeView();
    ASSERT_EQ(view->materialsTab()->cards().size(), 1);
    MaterialRecommendationCard* card = view->materialsTab()->cards().first();
    card->findLowerPriceButton()->click();
    EXPECT_EQ(view->selectedTab(), MaterialDealsTab::priceComparison);
    // The picker's buttons stand in the order of the tab values, so a tab cast to int is its
    // button's index. Inserting a tab in one place and not in the other would break this check and
    // the keyboard step below.
    EXPECT_EQ(view->viewPicker()->currentIndex(), int(MaterialDealsTab::priceComparison));
    view->setSelectedTab(MaterialDealsTab::materials);
    view->materialsTab()->cards().first()->showAlternativesButton()->click();
    EXPECT_EQ(view->selectedTab(), MaterialDealsTab::alternatives);
    ASSERT_EQ(view->alternativesTab()->cards().size(), 1);
    // With a single product in the catalogue there is nothing to offer in its place. The tab still
    // shows the product's card, with a label saying so.
    EXPECT_NE(view->alternativesTab()->cards().first()->findChild<QLabel*>("noAlternativesLabel"), nullptr);

    view->setSelectedTab(MaterialDealsTab::shoppingList);
    view->shoppingListTab()->findLowerPriceButton()->click();
    EXPECT_EQ(view->selectedTab(), MaterialDealsTab::priceComparison);
    view->setSelectedTab(MaterialDealsTab::shoppingList);
    view->shoppingListTab()->showAlternativesButton()->click();
    EXPECT_EQ(view->selectedTab(), MaterialDealsTab::alternatives);

    // The picker is keyboard reachable: an arrow key moves the choice.
    QPushButton* alternatives = view->viewPicker()->buttons().at(int(MaterialDealsTab::alternatives));
    alternatives->setFocus();
    QTest::keyClick(alternatives, Qt::Key_Right);
    EXPECT_EQ(view->selectedTab(), MaterialDealsTab::saleAlerts);
}

TEST_F(DealsScreenTest, WhereToBuyCheckboxesNeverStayOn)
{
    addProduct();
    auto view = makeView();
    view->setSelectedTab(MaterialDealsTab::whereToBuy);
    ASSERT_EQ(view->whereToBuyTab()->cards().size(), 1);
    auto* check = view->whereToBuyTab()->cards().first()->findChild<QCheckBox*>("shoppingItemCheck");
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    check->click();
    EXPECT_FALSE(check->isChecked());
}

TEST_F(DealsScreenTest, TheShoppingListIsPrintedExportedAndMailedAsShown)
{
    ProductSpec spec;
    // The name holds characters with a meaning in web addresses: an unescaped & would start a new
    // query item and a # would end the query. They make the mailto check below a real trial of the
    // escaping.
    spec.name = "Vinyl & Glue + Tape #1";
    addProduct(spec);
    auto view = makeView();
    view->setSelectedTab(MaterialDealsTab::shoppingList);
    const QString text = view->derived().shoppingListText;
    ASSERT_TRUE(text.contains("Vinyl & Glue + Tape #1"));
    EXPECT_EQ(view->shoppingListTab()->textLabel()->text(), text);
    EXPECT_TRUE(view->shoppingListTab()->textLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Export: exactly the text, under the fixed name; the file written is named under
    // the buttons, and a cancel says nothing.
    QLabel* status = view->shoppingListTab()->statusLabel();
    const QString path = folder.filePath("list.txt");
    platform.fileDialogs().setNextFileName(path);
    view->shoppingListTab()->exportButton()->click();
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Thistlemarch-Pro-Shopping-List.txt");
    EXPECT_EQ(PlainTextExportDocument::read(path).text, text);
    // isVisibleTo() asks whether the label would show if the view did, so the answer does not
    // depend on the view's own window being on screen.
    EXPECT_TRUE(status->isVisibleTo(view.get()));
    EXPECT_EQ(status->text(), "Exported list.txt.");
    // An empty optional stands for a cancelled dialog. The status from the export before must
    // disappear, or it would seem to belong to this attempt.
    platform.fileDialogs().setNextFileName(std::nullopt);
    view->shoppingListTab()->exportButton()->click();
    EXPECT_FALSE(view->shoppingListTab()->statusLabel()->isVisibleTo(view.get()));
    // A failed write says so under the buttons.
    platform.fileDialogs().setNextFileName(folder.filePath("missing/folder/list.txt"));
    view->shoppingListTab()->exportButton()->click();
    EXPECT_TRUE(view->shoppingListTab()->statusLabel()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->shoppingListTab()->statusLabel()->text().startsWith("Export failed: "));
    platform.fileDialogs().setNextFileName(path);
    view->shoppingListTab()->exportButton()->click();
    EXPECT_EQ(status->text(), "Exported list.txt.") << "a later success replaces it";

    // Email: a draft with the subject and the list, no recipient; every value survives
    // the mailto address whole.
    view->shoppingListTab()->emailButton()->click();
    ASSERT_EQ(platform.urls().mailDrafts.size(), 1);
    EXPECT_EQ(platform.urls().mailDrafts[0].recipient, "");
    EXPECT_EQ(platform.urls().mailDrafts[0].subject, "Thistlemarch Pro Shopping List");
    EXPECT_EQ(platform.urls().mailDrafts[0].body, text);
    const QUrlQuery query(SystemUrlOpener::mailDraftUrl("", "Thistlemarch Pro Shopping List", text));
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), text);
    // The two items are the subject and the body. Had the & in the product's name gone in
    // unescaped, the body would be cut there and a third item would appear.
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_TRUE(status->isVisibleTo(view.get()));
    EXPECT_EQ(status->text(), "Email draft opened in the mail application");
    // No mail application takes it (none installed): the page says so, and says it was
    // opened once one does.
    platform.urls().setMailDraftsTaken(false);
    view->shoppingListTab()->emailButton()->click();
    EXPECT_TRUE(status->isVisibleTo(view.get()));
    EXPECT_EQ(status->text(), "No email draft made: no mail application took it");
    platform.urls().setMailDraftsTaken(true);
    view->shoppingListTab()->emailButton()->click();
    EXPECT_EQ(status->text(), "Email draft opened in the mail application");
    // The button was pressed three times, and the draft that no application took is counted as
    // well: the test platform records what it was asked to open, whatever the outcome.
    EXPECT_EQ(platform.urls().mailDrafts.size(), 3);
    // Until the opener answers, the page says only that the draft is being handed on;
    // then what is known of it.
    for (const auto& [outcome, said] :
         {std::pair{HandOffOutcome::notOpened, "No email draft made: no mail application took it"},
          std::pair{HandOffOutcome::handedOn, "Email draft handed to the mail application"},
          std::pair{HandOffOutcome::opened, "Email draft opened in the mail application"}}) {
        // The answers are held before the click, as otherwise the outcome could replace the
        // interim text before it is read. answerHeld() then gives the outcome, and the same label
        // must change to the matching sentence.
        platform.urls().holdAnswers();
        view->shoppingListTab()->emailButton()->click();
        EXPECT_EQ(status->text(), "Handing the draft to the mail application…");
        platform.urls().answerHeld(outcome);
        EXPECT_EQ(status->text(), said);
    }

    // Print, to a PDF.
    const QString pdf = folder.filePath("list.pdf");
    platform.printDialogs().setPdfOutput(pdf);
    view->shoppingListTab()->printButton()->click();
    EXPECT_EQ(platform.printDialogs().lastJobTitle, "Thistlemarch Pro Shopping List");
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_FALSE(store->hasChanges()) << "none of these writes to the store";
}

TEST_F(DealsScreenTest, ArchivingTwiceRestoresTheProductAndStampsTheSecondTime)
{
    ProductSpec spec;
    spec.lastPriceCheck = fixedNow().addDays(-10);
    RetailProduct* product = addProduct(spec);
    auto view = makeView();
    view->setSelectedTab(MaterialDealsTab::admin);
    CatalogProductList* list = view->adminTab()->productList();
    ASSERT_EQ(list->products().size(), 1);

    // The view takes its time from this replaceable function. Using 60 seconds for the first press
    // and 120 for the second lets the check on updatedAt() tell the two stamps apart.
    view->now = [] { return fixedNow().addSecs(60); };
    list->pressArchive(0);
    EXPECT_TRUE(product->isArchived());
    EXPECT_TRUE(view->derived().recommendations.isEmpty()) << "an archived product is not offered";
    EXPECT_EQ(list->products().size(), 1) << "but still listed";
    EXPECT_EQ(CatalogProductList::archiveButtonText(*product), "Unarchive");
    // The price check is ten days old and the product is archived at this point, so archived
    // products are counted among the stale prices too.
    EXPECT_EQ(view->adminTab()->staleBadge()->text(), "1 stale prices");
    EXPECT_EQ(view->adminTab()->staleBadge()->color(), studioColor(StudioColor::orange));

    view->now = [] { return fixedNow().addSecs(120); };
    // Row 0 is still the same product, because archiving did not take it off this list. The same
    // button therefore undoes the first press, and the product is recommended again.
    list->pressArchive(0);
    EXPECT_FALSE(product->isArchived());
    EXPECT_EQ(product->updatedAt(), fixedNow().addSecs(120));
    EXPECT_EQ(view->derived().recommendations.size(), 1);
    EXPECT_TRUE(store->hasChanges()) << "left to the autosave";
}

TEST_F(DealsScreenTest, DeletingARetailerLeavesItsProductsAndDeletingAProductRemovesItsRow)
{
    Retailer* retailer = addRetailer("Craft Warehouse");
    ProductSpec spec;
    spec.retailerName = "Craft Warehouse";
    RetailProduct* product = addProduct(spec);
    // The product refers to the retailer by id as well as by name, so the test covers both links
    // when the retailer is deleted.
    product->setRetailerId(retailer->id());
    auto view = makeView();
    view->setSelectedTab(MaterialDealsTab::admin);
    view->adminTab()->retailerList()->pressDelete(0);
    EXPECT_TRUE(view->retailers().isEmpty());
    EXPECT_EQ(product->retailerId(), retailer->id());
    EXPECT_EQ(product->retailerName(), "Craft Warehouse");
    view->adminTab()->productList()->pressDelete(0);
    EXPECT_TRUE(view->adminTab()->productList()->products().isEmpty());
    EXPECT_EQ(view->projectPanel()->catalogBadge()->text(), "Catalog empty");
}

TEST_F(DealsScreenTest, AddProductAlwaysOpensANewProductAndEditOpensTheRecord)
{
    addRetailer("Vinyl House");
    RetailProduct* product = addProduct();
    auto view = makeView();
    view->setSelectedTab(MaterialDealsTab::admin);
    view->adminTab()->productList()->pressEdit(0);
    ASSERT_NE(view->productEditor(), nullptr);
    EXPECT_EQ(view->productEditor()->product(), product);
    // The editor for the existing product is still open when this is pressed. The view must then
    // hold an editor with no product, which is how a new one is told from an edit.
    view->addProductButton()->click();
    ASSERT_NE(view->productEditor(), nullptr);
    EXPECT_EQ(view->productEditor()->product(), nullptr);
    EXPECT_EQ(view->productEditor()->title(), "Add Product");
    view->productEditor()->reject();
    view->adminTab()->retailerList()->pressEdit(0);
    ASSERT_NE(view->retailerEditor(), nullptr);
    EXPECT_EQ(view->retailerEditor()->title(), "Edit Retailer");
    view->retailerEditor()->reject();
}

TEST_F(DealsScreenTest, SaleAlertsShowsThePreferencesOnlyWhileARecordExists)
{
    auto view = makeView();
    view->setSelectedTab(MaterialDealsTab::saleAlerts);
    // The panel is there because building the view on an empty store made a preference record.
    // Opt-in starts off in that record, so one click below turns it on.
    ASSERT_NE(view->saleAlertsTab()->preferencesPanel(), nullptr);
    // Opting in shows the disclosure line and puts affiliate links in the list.
    view->saleAlertsTab()->preferencesPanel()->affiliateOptInToggle()->click();
    settle();
    EXPECT_TRUE(view->affiliateDisclosureLine()->isVisibleTo(view.get()));

    store->remove(store->first<ShoppingUserPreference>());
    settle();
    // The panel is tied to the record and goes with it, while the readiness card does not depend
    // on it and stays. Without a record the opt-in counts as off, so the disclosure line is hidden
    // again.
    EXPECT_EQ(view->saleAlertsTab()->preferencesPanel(), nullptr);
    EXPECT_TRUE(view->saleAlertsTab()->readinessCard()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->affiliateDisclosureLine()->isVisibleTo(view.get()));
}
