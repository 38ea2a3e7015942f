// The template library's detail pane: the master summary and its one action, the four
// actions on a detailed template, the favourite, the on-appear step for each master
// shown, the tabs' texts and copies, the pricing recalculation (and its refusal of an
// unreadable document), and the hex colour rule of the swatches.

#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/FactsGrid.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/InfoRow.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/screens/templatelibrary/TemplateDetailView.h"

#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"
#include "support/TemplateLibraryFixture.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The fixed moment that makeView installs as the view's clock, so tests can compare written stamps
// for equality. It is in UTC, which keeps the result independent of the machine's time zone.
QDateTime viewClock()
{
    return QDateTime(QDate(2026, 5, 4), QTime(9, 30), QTimeZone::utc());
}

// The text of a symbol-and-text line, and the colour it is drawn in.
std::pair<QString, QColor> lineText(const QWidget* line)
{
    // The symbol's label carries no text, so the first label with text is the line's wording. The
    // colour comes from that label's own palette, not from the line's, because this is what it is
    // painted with.
    for (const QLabel* label : line->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            return {label->text(), label->palette().color(QPalette::WindowText)};
    }
    // A line with no worded label gives an empty text and an invalid colour, so the caller's
    // comparisons fail instead of crashing.
    return {};
}

QStringList buttonTexts(const QList<QPushButton*>& buttons)
{
    QStringList texts;
    for (const QPushButton* button : buttons)
        texts.append(button->text());
    return texts;
}

// Fixture for the tests that need a store, a platform and a shown view. Records go in through
// addMaster and addTemplate, makeView shows them, and the callbacks leave their trace in calls.
class TemplateDetailViewTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line dereferences store.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // The number becomes the master's ID, so 7 gives KWLX-007. The store takes ownership and the
    // returned pointer is borrowed from it. Without a second argument the similarity note is
    // empty, which the view treats as no warning.
    TemplateMasterRecord* addMaster(std::int64_t number, const QString& similarityWarning = QString())
    {
        auto master = makeMaster(number, "Home Décor", "Cricut");
        master->setSimilarityWarning(similarityWarning);
        return store->insert(std::move(master));
    }

    // The template's own ID is the master's with "-D" added, such as KWLX-003-D for KWLX-003, so a
    // recorded call shows that the template was handed over and not its master. The store owns the
    // result.
    CraftTemplate* addTemplate(const TemplateMasterRecord& master, DetailedCraftTemplateContent content)
    {
        return store->insert(makeDetailedTemplate(content, master.templateId() + "-D", master.templateId()));
    }

    // An empty document except for its material cost, which is the figure the view copies into the
    // override field when it appears.
    static DetailedCraftTemplateContent contentCosting(const Decimal& materialCost)
    {
        DetailedCraftTemplateContent content = DetailedCraftTemplateContent::empty();
        content.pricing.materialCost = materialCost;
        return content;
    }

    // A shown view with the fixed clock; the callbacks record what they were given.
    std::unique_ptr<TemplateDetailView> makeView(TemplateMasterRecord& master, CraftTemplate* detailed,
                                                 QList<DuplicateReviewFlag*> flags = {})
    {
        // Each callback appends a short word, and the template's ID where it is given one, so one
        // list comparison checks which callbacks ran, in what order and with which template.
        TemplateDetailCallbacks callbacks;
        callbacks.onCreateDetail = [this] { calls.append("create"); };
        callbacks.onCustomize = [this](const CraftTemplate& t) { calls.append("customize " + t.templateId()); };
        callbacks.onExportJSON = [this](const CraftTemplate& t) { calls.append("json " + t.templateId()); };
        callbacks.onExportPacket = [this](const CraftTemplate& t) { calls.append("packet " + t.templateId()); };
        callbacks.onSendToPromptBuilder = [this](const CraftTemplate& t) { calls.append("idea " + t.templateId()); };
        auto view = std::make_unique<TemplateDetailView>(*environment, master, detailed, std::move(flags), callbacks);
        // The clock is replaced after construction but before show(). The stamp on lastViewedAt is
        // expected to equal this clock, so it must not be taken any earlier than this line.
        view->now = [] { return viewClock(); };
        view->resize(760, 900);
        // The view has to be shown: isVisible() is false for a child of a hidden window, and
        // several tests ask it of labels and tabs.
        view->show();
        return view;
    }

    // Objects released with deleteLater() live until their deferred-delete event is handled, and
    // no event loop runs here. This handles those events for all objects at once. Widget pointers
    // fetched earlier may dangle afterwards, so look replaced widgets up again.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before environment, which is built from it, so it is destroyed after environment.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    QStringList calls;
};

TEST(TemplateDetailTabTest, ElevenSegmentsByExactTitle)
{
    QStringList titles;
    // The order of the cases matters as well as their titles: the picker's buttons are addressed
    // by position elsewhere, with Pricing at index 5.
    for (TemplateDetailTab tab : allCases<TemplateDetailTab>())
        titles.append(rawValue(tab));
    EXPECT_EQ(titles, QStringList({"Overview", "Design", "Personalize", "Materials", "Production", "Pricing",
                                   "Listing", "Social", "AI Prompts", "Safety", "Quality"}));
    EXPECT_EQ(fromRawValue<TemplateDetailTab>("AI Prompts"), TemplateDetailTab::aiPrompts);
    // Reading a title back is exact: a different case or a trailing space gives no value, not a
    // nearest match.
    EXPECT_FALSE(fromRawValue<TemplateDetailTab>("overview").has_value());
    EXPECT_FALSE(fromRawValue<TemplateDetailTab>("AI Prompts ").has_value());
}

TEST_F(TemplateDetailViewTest, MasterWithoutDetailShowsItsSummaryUntilTheDetailArrives)
{
    // The warning names another template, KWLX-008, while this master is KWLX-007, so the ID
    // checked below cannot have been taken from the note.
    TemplateMasterRecord* master = addMaster(7, "Close to KWLX-008.");
    auto view = makeView(*master, nullptr);

    EXPECT_EQ(buttonTexts(view->actionButtons()), QStringList({"Generate Local Detail"}));
    ASSERT_NE(view->masterSummary(), nullptr);
    EXPECT_NE(view->masterSummary()->findChild<QWidget*>("similarityWarningLine"), nullptr);
    const auto* facts = view->masterSummary()->findChild<FactsGrid*>("templateMasterFacts");
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->row("Status")->value(), "Approved");
    EXPECT_EQ(facts->row("Template ID")->value(), "KWLX-007");
    // With no detailed template there is no cost to copy, so the override stays empty and does not
    // become "0".
    EXPECT_TRUE(view->materialCostOverride().isEmpty());

    // The picker can be switched; the pane keeps the summary.
    view->tabPicker()->buttons().at(5)->click();
    // The selection is remembered even though no tab can be built yet; it decides which tab
    // appears once the detail arrives.
    EXPECT_EQ(view->selectedTab(), TemplateDetailTab::pricing);
    EXPECT_NE(view->masterSummary(), nullptr);
    EXPECT_EQ(view->tabView(TemplateDetailTab::pricing), nullptr);

    view->actionButtons().front()->click();
    EXPECT_EQ(calls, QStringList({"create"}));

    // The screen hands over the new template: the same view shows the tab already chosen.
    CraftTemplate* detailed = addTemplate(*master, contentCosting(Decimal(9)));
    // The master is the same one, so this is an update and not a new appearance: the chosen tab is
    // kept, and the override stays empty although the new template costs 9. Compare the reset when
    // another master is handed over.
    view->setRecords(*master, detailed, {});
    // Lets the replaced summary be deleted before the view is asked about it.
    settle();
    EXPECT_EQ(view->masterSummary(), nullptr);
    EXPECT_EQ(buttonTexts(view->actionButtons()),
              QStringList({"Customize Template", "Duplicate Template", "Export JSON", "Print Instructions"}));
    ASSERT_NE(view->tabView(TemplateDetailTab::pricing), nullptr);
    EXPECT_TRUE(view->tabView(TemplateDetailTab::pricing)->isVisible());
    EXPECT_TRUE(view->materialCostOverride().isEmpty()) << "the on-appear step does not run again";

    // A master with no similarity note shows no warning line.
    TemplateMasterRecord* plain = addMaster(8);
    auto other = makeView(*plain, nullptr);
    EXPECT_EQ(other->masterSummary()->findChild<QWidget*>("similarityWarningLine"), nullptr);
}

TEST_F(TemplateDetailViewTest, ActionsHandTheShownTemplateToTheirCallbacks)
{
    TemplateMasterRecord* master = addMaster(3);
    CraftTemplate* detailed = addTemplate(*master, contentCosting(Decimal(2)));
    auto view = makeView(*master, detailed);
    // Presses the four actions in the order they are shown. Customize and Duplicate both go
    // through onCustomize, which is why "customize" is expected twice.
    for (QPushButton* button : view->actionButtons())
        button->click();
    // The fifth callback has no button in the action row; it is reached from inside the AI Prompts
    // tab.
    view->setSelectedTab(TemplateDetailTab::aiPrompts);
    view->tabView(TemplateDetailTab::aiPrompts)->findChild<QPushButton*>("generateEditableDesignButton")->click();
    EXPECT_EQ(calls, QStringList({"customize KWLX-003-D", "customize KWLX-003-D", "json KWLX-003-D",
                                  "packet KWLX-003-D", "idea KWLX-003-D"}));
}

TEST_F(TemplateDetailViewTest, FavouriteFlipsTheFlagAndStampsTheMaster)
{
    TemplateMasterRecord* master = addMaster(4);
    // No detailed template is given: the favourite belongs to the master and works without one.
    auto view = makeView(*master, nullptr);
    EXPECT_EQ(view->favoriteButton()->text(), "Favorite");
    view->favoriteButton()->click();
    EXPECT_TRUE(master->isFavorite());
    // Flipping the flag also counts as a change to the master, stamped from the view's clock.
    EXPECT_EQ(master->updatedAt(), viewClock());
    EXPECT_EQ(view->favoriteButton()->text(), "Favorited");
    view->favoriteButton()->click();
    EXPECT_FALSE(master->isFavorite());
    EXPECT_EQ(view->favoriteButton()->text(), "Favorite");
}

TEST_F(TemplateDetailViewTest, EachMasterShownStartsAtOverviewWithItsOwnCostAndIsStamped)
{
    TemplateMasterRecord* first = addMaster(1);
    TemplateMasterRecord* second = addMaster(2);
    // Two costs with trailing zeros, 4.50 and 7.0000. The override shows them as "4.5" and "7", so
    // a stored scale does not reach the field.
    CraftTemplate* firstTemplate = addTemplate(*first, contentCosting(Decimal::fromScaled(450, 2)));
    CraftTemplate* secondTemplate = addTemplate(*second, contentCosting(Decimal::fromScaled(70000, 4)));
    // Guards the stamp check below: the master must start without a stamp for the view to be what
    // sets it.
    ASSERT_FALSE(first->lastViewedAt().has_value());

    auto view = makeView(*first, firstTemplate);
    EXPECT_EQ(view->selectedTab(), TemplateDetailTab::overview);
    EXPECT_EQ(view->materialCostOverride(), "4.5");
    EXPECT_EQ(first->lastViewedAt(), viewClock());

    // Leaves the view with another tab, a typed override and a refusal message, so that each of
    // the three can be seen to reset when the second master arrives.
    view->setSelectedTab(TemplateDetailTab::pricing);
    view->setMaterialCostOverride("abc");
    view->recalculatePricing(*firstTemplate);
    ASSERT_FALSE(view->pricingMessage().isEmpty());

    // The screen hands the same view another master: it starts as a new view would.
    view->setRecords(*second, secondTemplate, {});
    settle();
    EXPECT_EQ(view->selectedTab(), TemplateDetailTab::overview);
    // The picker is checked apart from selectedTab(), since the two could drift apart if only the
    // stored selection were reset.
    EXPECT_EQ(view->tabPicker()->currentIndex(), 0);
    EXPECT_EQ(view->materialCostOverride(), "7");
    EXPECT_TRUE(view->pricingMessage().isEmpty());
    EXPECT_EQ(second->lastViewedAt(), viewClock());

    // So does a view made fresh for it.
    second->setLastViewedAt(std::nullopt);
    auto fresh = makeView(*second, secondTemplate);
    EXPECT_EQ(fresh->materialCostOverride(), "7");
    EXPECT_EQ(second->lastViewedAt(), viewClock());
}

TEST_F(TemplateDetailViewTest, DuplicateFlagsTurnOrangeFromScore75)
{
    TemplateMasterRecord* master = addMaster(12);
    CraftTemplate* detailed = addTemplate(*master, contentCosting(Decimal(1)));
    // The two scores on either side of the limit: 74 keeps the secondary text colour and 75
    // already turns orange.
    const struct {
        std::int64_t score;
        const char* level;
        bool orange;
    } cases[] = {{74, "Review recommended", false}, {75, "High duplicate risk", true}};
    for (const auto& c : cases) {
        // The flag lives on the stack and the view receives its address. It is declared before the
        // view, so the view is destroyed first.
        DuplicateReviewFlag flag(QUuid::createUuid(), "KWLX-012", "KWLX-013", c.score, c.level, "", false,
                                 libraryClockTime());
        auto view = makeView(*master, detailed, {&flag});
        const QWidget* line = view->tabView(TemplateDetailTab::overview)->findChild<QWidget*>("duplicateFlagLine");
        ASSERT_NE(line, nullptr);
        const auto [text, color] = lineText(line);
        // The level is shown as the record words it, followed by both IDs and the score, for
        // example "High duplicate risk: KWLX-012 vs KWLX-013 (75)".
        EXPECT_EQ(text, QString(c.level) + ": KWLX-012 vs KWLX-013 (" + QString::number(c.score) + ")");
        const QColor expected = c.orange ? studioColor(StudioColor::orange, view->palette())
                                         : secondaryTextColor(view->palette());
        EXPECT_EQ(color, expected) << c.score;
    }
    // No flags, no heading.
    auto view = makeView(*master, detailed);
    for (const QLabel* label : view->tabView(TemplateDetailTab::overview)->findChildren<QLabel*>())
        EXPECT_NE(label->text(), "Duplicate Review");
}

TEST_F(TemplateDetailViewTest, StepsShowInNumberOrderAndMaterialsCopyAsAList)
{
    TemplateMasterRecord* master = addMaster(5);
    DetailedCraftTemplateContent content = DetailedCraftTemplateContent::empty();
    // Stored out of order on purpose, so that the sorted display and the unsorted document can be
    // told apart.
    for (int number : {3, 1, 2}) {
        TemplateProductionStep step;
        step.stepNumber = number;
        step.title = "Step " + QString::number(number);
        content.productionSteps.append(step);
    }
    TemplateMaterialItem vinyl;
    vinyl.materialName = "Permanent vinyl";
    // 2.50 sheets, which the copied list writes as 2.5.
    vinyl.quantity = Decimal::fromScaled(250, 2);
    vinyl.unit = "sheets";
    TemplateMaterialItem blank;
    blank.materialName = "Wood blank";
    blank.quantity = Decimal(3);
    blank.unit = "pieces";
    content.materials = {vinyl, blank};
    CraftTemplate* detailed = addTemplate(*master, content);
    auto view = makeView(*master, detailed);

    view->setSelectedTab(TemplateDetailTab::production);
    QStringList titles;
    for (const QLabel* label : view->tabView(TemplateDetailTab::production)->findChildren<QLabel*>("productionStepTitle"))
        titles.append(label->text());
    EXPECT_EQ(titles, QStringList({"1. Step 1", "2. Step 2", "3. Step 3"}));
    QList<std::int64_t> stored;
    for (const TemplateProductionStep& step : detailed->content().productionSteps)
        stored.append(step.stepNumber);
    // Sorting is for display and must work on a copy: showing the tab leaves the document's steps
    // as 3, 1, 2.
    EXPECT_EQ(stored, QList<std::int64_t>({3, 1, 2}));

    view->setSelectedTab(TemplateDetailTab::materials);
    // Despite its name, the button puts the list on the clipboard, one line per material as name,
    // quantity and unit.
    view->tabView(TemplateDetailTab::materials)->findChild<QPushButton*>("addMaterialsToShoppingListButton")->click();
    EXPECT_EQ(platform.clipboard().text(), "Permanent vinyl: 2.5 sheets\nWood blank: 3 pieces");
}

TEST_F(TemplateDetailViewTest, RecalculationReadsTheTrimmedOverride)
{
    TemplateMasterRecord* master = addMaster(9);
    DetailedCraftTemplateContent content = DetailedCraftTemplateContent::empty();
    // The costs other than material come to 25.35: packaging 2, labour 30 minutes at 25 an hour
    // which is 12.5, platform fees 3, processing 1.35, shipping supplies 2.5 and overhead 4. Each
    // total in the table is this sum plus the typed cost, so 10 gives 35.35.
    content.pricing.packagingCost = Decimal(2);
    content.pricing.laborMinutes = Decimal(30);
    content.pricing.hourlyLaborValue = Decimal(25);
    content.pricing.platformFees = Decimal(3);
    content.pricing.paymentProcessingFees = Decimal::fromScaled(135, 2);
    content.pricing.shippingSupplyCost = Decimal::fromScaled(25, 1);
    content.pricing.overheadAllocation = Decimal(4);
    content.pricing.suggestedRetailPrice = Decimal(60);
    CraftTemplate* detailed = addTemplate(*master, content);
    auto view = makeView(*master, detailed);
    view->setSelectedTab(TemplateDetailTab::pricing);

    // Zero and negative amounts are accepted: -3 gives 22.35. Blank text is refused and not read
    // as zero.
    const struct {
        const char* typed;
        std::optional<const char*> materialCost; // none: refused
        const char* total;
    } cases[] = {
        {"10", "10", "35.35"},
        {" 12.5 \n", "12.5", "37.85"},
        {"0", "0", "25.35"},
        {"-3", "-3", "22.35"},
        {"", std::nullopt, nullptr},
        {"  ", std::nullopt, nullptr},
        {"abc", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The raw bytes are kept, not the parsed content, so that a refused cost is shown to have
        // rewritten nothing at all.
        const QByteArray before = detailed->contentData();
        // Empties the field first, because keyClicks adds to what is there; without this, the text
        // of the round before would remain in front.
        view->setMaterialCostOverride(QString());
        // Looked up again in each round, so that no widget pointer is carried over settle(), which
        // carries out pending deletions.
        QLineEdit* field = view->tabView(TemplateDetailTab::pricing)->findChild<QLineEdit*>("materialCostOverrideField");
        // A line break cannot be typed into the field, but may arrive pasted.
        if (QString(c.typed).contains('\n'))
            view->setMaterialCostOverride(c.typed);
        else
            QTest::keyClicks(field, c.typed);
        view->tabView(TemplateDetailTab::pricing)->findChild<QPushButton*>("calculateProfitButton")->click();
        settle();
        if (!c.materialCost) {
            EXPECT_EQ(view->pricingMessage(), "Enter a valid material cost.");
            EXPECT_EQ(detailed->contentData(), before);
            continue;
        }
        EXPECT_EQ(view->pricingMessage(), "Pricing recalculated.");
        const TemplatePricingRecord pricing = detailed->content().pricing;
        EXPECT_EQ(pricing.materialCost, *Decimal::fromCanonicalText(*c.materialCost));
        EXPECT_EQ(pricing.totalProductionCost, *Decimal::fromCanonicalText(c.total));
        // The cost and profit are held twice, in the document's pricing and on the template
        // record, and a recalculation must bring both into step.
        EXPECT_EQ(detailed->estimatedMaterialCost(), pricing.materialCost);
        // The profit is taken from the document's retail price of 60, not from the record's own
        // price.
        EXPECT_EQ(detailed->estimatedGrossProfit(), Decimal(60) - pricing.totalProductionCost);
        EXPECT_EQ(detailed->updatedAt(), viewClock());
        EXPECT_EQ(view->materialCostOverride(), QString(c.typed)) << "the typed text stays";
    }

    // The worked example, as the grid shows it.
    view->setMaterialCostOverride("10");
    view->recalculatePricing(*detailed);
    settle();
    const TemplatePricingRecord pricing = detailed->content().pricing;
    // With a total of 35.35 and a retail price of 60, the profit is 60 - 35.35 = 24.65. The
    // wholesale price is 1.45 times the total, 51.2575, and the minimum 1.25 times it, 44.1875,
    // while the premium price is 1.25 times the retail price, 75. The document keeps these figures
    // unrounded.
    EXPECT_EQ(pricing.estimatedGrossProfit, *Decimal::fromCanonicalText("24.65"));
    EXPECT_EQ(pricing.wholesalePrice, *Decimal::fromCanonicalText("51.2575"));
    EXPECT_EQ(pricing.premiumPersonalizedPrice, Decimal(75));
    EXPECT_EQ(pricing.minimumSellingPrice, *Decimal::fromCanonicalText("44.1875"));
    EXPECT_EQ(detailed->suggestedRetailPrice(), Decimal(30)) << "the record's price is not written";
    const FactsGrid* facts = view->pricingFacts();
    ASSERT_NE(facts, nullptr);
    // Rounding happens in the grid: 51.2575 is shown as $51.26, and the margin of 24.65 / 60,
    // about 41.08 percent, as 41.1%.
    EXPECT_EQ(facts->row("Total cost")->value(), "$35.35");
    EXPECT_EQ(facts->row("Gross profit")->value(), "$24.65");
    EXPECT_EQ(facts->row("Margin")->value(), "41.1%");
    EXPECT_EQ(facts->row("Wholesale")->value(), "$51.26");
    EXPECT_EQ(facts->row("Premium")->value(), "$75.00");

    // A cost whose figures would pass what the amount fields keep writes nothing, and the
    // message names the first that would.
    const struct {
        // The first cost sits at the limit itself, so adding the other 25.35 takes the total past
        // it. The second passes only through wholesale: 689,655,172,425.35 times 1.45 is about
        // 1,000,000,000,016.76, while the total stays well below the limit.
        const char* typed;
        const char* message;
    } pastBound[] = {
        {"$999,999,999,999.99", "Not calculated: the total cost would pass $999,999,999,999.99"},
        {"689,655,172,400", "Not calculated: the wholesale price would pass $999,999,999,999.99"},
    };
    for (const auto& c : pastBound) {
        SCOPED_TRACE(c.typed);
        const QByteArray kept = detailed->contentData();
        view->setMaterialCostOverride(QString::fromLatin1(c.typed));
        view->recalculatePricing(*detailed);
        settle();
        EXPECT_EQ(view->pricingMessage(), c.message);
        EXPECT_EQ(detailed->contentData(), kept);
        // The record still holds the 10 of the last recalculation that went through, and the grid
        // still shows its wholesale price.
        EXPECT_EQ(detailed->estimatedMaterialCost(), Decimal(10));
        EXPECT_EQ(view->pricingFacts()->row("Wholesale")->value(), "$51.26");
    }
}

TEST_F(TemplateDetailViewTest, TheOverrideIsShownAndReadInTheLocalesForm)
{
    // Declared ahead of the view and held to the end of the test, so it outlives the view, also
    // when an ASSERT returns early.
    const LocaleSwitch restore;
    LocaleSwitch::set("de_DE");
    TemplateMasterRecord* master = addMaster(9);
    CraftTemplate* detailed = addTemplate(*master, contentCosting(Decimal::fromScaled(450, 2)));
    auto view = makeView(*master, detailed);
    // The cost of 4.50 appears with a decimal comma, so the text that the view fills in can be
    // read back under the same locale.
    EXPECT_EQ(view->materialCostOverride(), "4,5");
    view->setSelectedTab(TemplateDetailTab::pricing);
    QLineEdit* field = view->tabView(TemplateDetailTab::pricing)->findChild<QLineEdit*>("materialCostOverrideField");
    QPushButton* calculate = view->tabView(TemplateDetailTab::pricing)->findChild<QPushButton*>("calculateProfitButton");

    // "12.5" cannot be a German number: refused as it is typed and when pressed, with
    // the German form beside the field, and the template keeps its cost.
    const QByteArray before = detailed->contentData();
    // Selecting the text first makes the typed keys replace it and not follow it.
    field->selectAll();
    QTest::keyClicks(field, "12.5");
    // The hint is there before the button is pressed: the field is judged as its text changes.
    EXPECT_EQ(FieldMessage::text(field), "Use a comma for decimals: 12,5");
    ASSERT_NE(FieldMessage::label(field), nullptr);
    EXPECT_TRUE(FieldMessage::label(field)->isVisible());
    calculate->click();
    settle();
    EXPECT_EQ(view->pricingMessage(), "Enter a valid material cost.");
    EXPECT_EQ(detailed->contentData(), before);
    // focusWidget() names the child that last asked for focus within the view, so this holds even
    // if the test window is not the active one.
    EXPECT_EQ(view->focusWidget(), field) << "the owner is taken back to the cost to mend it";
    // A cost is an amount as every price is: another currency's is refused by name.
    field->selectAll();
    QTest::keyClicks(field, "12,5 EUR");
    // The example in the message follows the locale too, with a point between thousands, a comma
    // for decimals and a no-break space before the dollar sign.
    EXPECT_EQ(FieldMessage::text(field), "Amounts here are in US dollars, not EUR: enter one like 1.234,56\u00A0$");

    field->selectAll();
    QTest::keyClicks(field, "12,5");
    // Text that can be read clears the message left by the currency refusal.
    EXPECT_EQ(FieldMessage::text(field), QString());
    calculate->click();
    settle();
    EXPECT_EQ(view->pricingMessage(), "Pricing recalculated.");
    EXPECT_EQ(detailed->content().pricing.materialCost, Decimal::fromScaled(125, 1));
    EXPECT_EQ(detailed->estimatedMaterialCost(), Decimal::fromScaled(125, 1));
}

TEST_F(TemplateDetailViewTest, MarginShowsOnePlaceRoundedToEven)
{
    TemplateMasterRecord* master = addMaster(10);
    // Two ties show the rule: 12.25 goes down to 12.2 and 12.35 up to 12.4, each to the even
    // digit. A trailing zero is dropped, so -7.05 rounds to -7.0 and is shown as -7%.
    const struct {
        const char* margin;
        const char* shown;
    } cases[] = {{"12.25", "12.2%"}, {"12.35", "12.4%"}, {"50", "50%"}, {"-7.05", "-7%"}};
    for (const auto& c : cases) {
        DetailedCraftTemplateContent content = DetailedCraftTemplateContent::empty();
        content.pricing.estimatedGrossMargin = *Decimal::fromCanonicalText(c.margin);
        // This template is not put in the store; the local variable owns it. The view gets a bare
        // pointer and is declared later, so it is gone before the template is.
        auto detailed = makeDetailedTemplate(content);
        auto view = makeView(*master, detailed.get());
        view->setSelectedTab(TemplateDetailTab::pricing);
        EXPECT_EQ(view->pricingFacts()->row("Margin")->value(), c.shown) << c.margin;
    }
}

TEST_F(TemplateDetailViewTest, UnreadableContentIsNotRepricedOrOverwritten)
{
    TemplateMasterRecord* master = addMaster(11);
    CraftTemplate* detailed = addTemplate(*master, contentCosting(Decimal(5)));
    // Cutting the document to its first 40 bytes leaves text that can no longer be parsed, while
    // the record's own fields stay intact.
    const QByteArray damaged = detailed->contentData().left(40);
    detailed->setContentData(damaged);
    ASSERT_TRUE(store->save());
    // Taken after the damage is saved, so the later comparisons cover just what the view does.
    const Decimal materialCost = detailed->estimatedMaterialCost();
    const Decimal grossProfit = detailed->estimatedGrossProfit();
    const QDateTime updatedAt = detailed->updatedAt();

    auto view = makeView(*master, detailed);
    // The template was built with a cost of 5, but the damaged document yields none of it, so the
    // override starts at zero.
    EXPECT_EQ(view->materialCostOverride(), "0") << "read as the empty document";
    view->setSelectedTab(TemplateDetailTab::pricing);
    // A cost of 8 is valid in itself, so the refusal that follows can come only from the
    // unreadable content. Writing here would replace the damaged document with a nearly empty one
    // and lose what could still be recovered.
    view->setMaterialCostOverride("8");
    view->tabView(TemplateDetailTab::pricing)->findChild<QPushButton*>("calculateProfitButton")->click();

    EXPECT_EQ(view->pricingMessage(), "Template content cannot be read; pricing was not recalculated.");
    EXPECT_EQ(detailed->contentData(), damaged);
    EXPECT_EQ(detailed->estimatedMaterialCost(), materialCost);
    EXPECT_EQ(detailed->estimatedGrossProfit(), grossProfit);
    EXPECT_EQ(detailed->updatedAt(), updatedAt);
    const auto* label = view->tabView(TemplateDetailTab::pricing)->findChild<QLabel*>("pricingMessageLabel");
    EXPECT_EQ(label->text(), view->pricingMessage());
    EXPECT_TRUE(label->isVisible());
}

TEST_F(TemplateDetailViewTest, PromptAndCopySectionsGoToTheClipboardExactly)
{
    TemplateMasterRecord* master = addMaster(6);
    DetailedCraftTemplateContent content = DetailedCraftTemplateContent::empty();
    content.mockupPrompt.craftType = "Wall sign";
    content.mockupPrompt.colors = "Sage";
    content.socialMedia.pinterestTitle = "Pin";
    content.socialMedia.pinterestDescription = "Board";
    content.socialMedia.hashtags = {"#sign", "#home"};
    content.productListing.searchKeywords = {"sign", "wood"};
    CraftTemplate* detailed = addTemplate(*master, content);
    auto view = makeView(*master, detailed);

    const QString prompt = TemplateDetailView::mockupPromptText(content.mockupPrompt);
    // Unset fields keep their label with nothing after it, so the prompt has the same lines for
    // each template. The negative prompt and the aspect ratio are filled in although the test sets
    // neither.
    EXPECT_EQ(prompt, "Craft type: Wall sign\nMaterials: \nColors: Sage\nPersonalization: \nSetting: \nLighting: \n"
                      "Camera angle: \nStyling: \nBackground: \nScale reference: \nPhotography instructions: \n"
                      "Negative prompt: No copyrighted characters, protected logos, celebrity likenesses, or "
                      "recognizable branded artwork.\nAspect ratio: 4:3");
    view->setSelectedTab(TemplateDetailTab::aiPrompts);
    for (const char* name : {"generateMockupPromptButton", "copyMockupPromptButton"}) {
        // Overwrites the clipboard before each press; otherwise the second button would pass on
        // the text copied by the first.
        platform.clipboard().setText("other");
        view->tabView(TemplateDetailTab::aiPrompts)->findChild<QPushButton*>(name)->click();
        EXPECT_EQ(platform.clipboard().text(), prompt) << name;
    }

    const QList<TemplateCopySection> social = TemplateDetailView::socialSections(content);
    // Each section joins its parts in its own way: a line break between the Pinterest title and
    // description, a space between hashtags, and a comma and space between keywords.
    EXPECT_EQ(social.at(2), (TemplateCopySection{"Pinterest", "Pin\nBoard"}));
    EXPECT_EQ(social.at(4), (TemplateCopySection{"Hashtags", "#sign #home"}));
    const QList<TemplateCopySection> listing = TemplateDetailView::listingSections(content);
    EXPECT_EQ(listing.at(3), (TemplateCopySection{"Features", ""}));
    EXPECT_EQ(listing.at(4), (TemplateCopySection{"Keywords", "sign, wood"}));

    // An empty section's Copy leaves an empty text.
    view->setSelectedTab(TemplateDetailTab::listing);
    const auto copies = view->tabView(TemplateDetailTab::listing)->findChildren<QPushButton*>("copySectionButton");
    // One Copy button per listing section, in the same order as listingSections(), so index 3 is
    // Features and index 4 is Keywords.
    ASSERT_EQ(copies.size(), 6);
    // The clipboard still holds the mockup prompt here, so an empty text afterwards shows that the
    // press did write.
    copies.at(3)->click();
    EXPECT_EQ(platform.clipboard().text(), "");
    EXPECT_EQ(platform.clipboard().plainText(), QString(""));
    copies.at(4)->click();
    EXPECT_EQ(platform.clipboard().text(), "sign, wood");
}

TEST_F(TemplateDetailViewTest, TroubleshootingGroupsStartClosed)
{
    TemplateMasterRecord* master = addMaster(13);
    DetailedCraftTemplateContent content = DetailedCraftTemplateContent::empty();
    TemplateTroubleshootingRecord record;
    record.problem = "Vinyl lifts";
    record.likelyCause = "Dust";
    // The same record twice gives two groups with identical text, so the number of visible causes
    // tells whether a press opens its own group or both.
    content.troubleshooting = {record, record};
    CraftTemplate* detailed = addTemplate(*master, content);
    auto view = makeView(*master, detailed);
    view->setSelectedTab(TemplateDetailTab::quality);
    QWidget* tab = view->tabView(TemplateDetailTab::quality);
    const auto buttons = tab->findChildren<QToolButton*>("troubleshootingDisclosure");
    ASSERT_EQ(buttons.size(), 2);
    // Counts the cause labels that are really on screen. A closed group may keep its label as a
    // hidden child, so finding the text is not enough.
    auto causeVisible = [tab] {
        int shown = 0;
        for (const QLabel* label : tab->findChildren<QLabel*>())
            shown += label->text() == "Likely cause: Dust" && label->isVisible();
        return shown;
    };
    EXPECT_EQ(causeVisible(), 0);
    buttons.at(1)->click();
    EXPECT_EQ(causeVisible(), 1);
    buttons.at(1)->click();
    EXPECT_EQ(causeVisible(), 0);
}

TEST(CraftHexColorTest, ReadsSixHexDigitsElseTransparentOrTheTextColour)
{
    QPalette palette;
    // An unusual text colour, so that the fallback cannot be mistaken for black or for a default
    // palette.
    palette.setColor(QPalette::WindowText, QColor(17, 34, 51));
    const QColor text(17, 34, 51);
    const QColor transparent(0, 0, 0, 0);
    // Surrounding spaces and # signs at either end are dropped, and then exactly six hex digits
    // must remain: " #aB12cD \n" gives 171, 18, 205. The word none, in either case, is
    // transparent. Anything else takes the text colour, including the three-digit short form and
    // "#FF 000", whose inner space is not removed.
    const struct {
        const char* hex;
        QColor expected;
    } cases[] = {
        {"#FFFFFF", QColor(255, 255, 255)},
        {"00ff7f", QColor(0, 255, 127)},
        {" #aB12cD \n", QColor(0xab, 0x12, 0xcd)},
        {"##00ff7f#", QColor(0, 255, 127)},
        {"NONE", transparent},
        {"  none ", transparent},
        {"#FFF", text},
        {"#GG0000", text},
        {"#FFFFF", text},
        {"#FFFFFFF", text},
        {"", text},
        {"red", text},
        {"#FF 000", text},
    };
    for (const auto& c : cases) {
        const QColor color = craftHexColor(c.hex, palette);
        // Comparing the rgba values includes the alpha, which is what separates transparent from
        // opaque black.
        EXPECT_EQ(color.rgba(), c.expected.rgba()) << c.hex;
    }
}

} // namespace
