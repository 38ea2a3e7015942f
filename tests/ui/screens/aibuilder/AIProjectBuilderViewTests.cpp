// The AI project builder: the configuration badge, the form and its menus, analysing
// and building prompts through the privacy filter, the local build of a pasted
// prompt (and its refusal of an oversized one), saving ideas and templates, the
// clipboard, printing, the SVG export and the cutting-machine hand-off.

#include "models/AIConfiguration.h"
#include "models/AIProjectIdea.h"
#include "models/DesignTemplate.h"
#include "services/ai/PastePromptProjectBuilderService.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/aibuilder/AIProjectBuilderView.h"
#include "ui/screens/aibuilder/BuilderCards.h"
#include "ui/screens/aibuilder/BuiltProjectPanel.h"
#include "ui/screens/settings/SettingsView.h"

#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Fixture that runs the real builder view over a test store and a TestPlatform. A test fills the
// store first where it needs records, calls makeView(), drives the view through clicks, typing or
// its state, and then compares widgets, state, stored records and what the platform's clipboard,
// dialogs and printer hold. The environment is made from the current store, so a test that opens a
// fresh store makes a new environment before its next view.
class AIProjectBuilderTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the next line dereferences store.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    std::unique_ptr<AIProjectBuilderView> makeView()
    {
        auto view = std::make_unique<AIProjectBuilderView>(*environment);
        // The lambda reads the fixture's clock when it is called, so timestamps the view writes
        // can be compared exactly with clock. It captures the fixture, so a view must not outlive
        // its test.
        view->state().now = [this] { return clock; };
        view->resize(1100, 800);
        // A child widget of a window that was never shown reports isVisible() as false, so without
        // this call the visibility checks in the tests would mean nothing.
        view->show();
        settle();
        return view;
    }

    // Runs the pending updates to their end, which the tests need after changing the store or
    // palette behind the view's back. Outside a running event loop processEvents() leaves
    // deleteLater() objects alive, hence the explicit DeferredDelete pass; the second
    // processEvents() handles whatever those deletions posted.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The parameters are the values the badge tests vary; the rest is fixed filler. createdAt goes
    // into both timestamps, and the store takes ownership while the caller gets a plain pointer.
    AIConfiguration* addConfiguration(bool enabled, AIEndpointMode mode, const QString& url, const char* createdAt)
    {
        return store->insert(std::make_unique<AIConfiguration>(
            QUuid::createUuid(), enabled, mode, url, "model", Decimal(25), 500, 1000000, Decimal(0), "2026-01", 0, 0,
            0, Decimal(0), false, std::nullopt, "Not connected", at(createdAt), at(createdAt)));
    }

    // A build of the prompt through the paste panel.
    static void buildPasted(AIProjectBuilderView& view, const QString& prompt)
    {
        // The text has to go in before the click: the build button is off while there is nothing
        // to build from, and click() on a disabled button does nothing.
        view.pasteEditor()->setPlainText(prompt);
        view.panelBuildButton()->click();
    }

    // Keeps the order of the seeds, so first() on the result is the first proposed concept.
    static QStringList seedNames(const AIProjectBuilderView& view)
    {
        QStringList names;
        for (const AIConceptRecommendation& seed : view.state().conceptSeeds)
            names.append(seed.name);
        return names;
    }

    // Declared before environment, which is built from it, so it is destroyed after it.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    QDateTime clock = at("2026-03-02T09:30:00Z");
};

// ---------------------------------------------------------------------------
// Badge, form and menus

TEST_F(AIProjectBuilderTest, BadgeFollowsTheOldestConfiguration)
{
    // Holds just the fields that decide the badge. A row may list several configurations, and they
    // are inserted in the order written.
    struct Configuration {
        bool enabled;
        AIEndpointMode mode;
        const char* url;
        const char* createdAt;
    };
    using Mode = AIEndpointMode;
    struct Case {
        const char* name;
        std::vector<Configuration> configurations;
        QString text;
        std::optional<StudioColor> color; // none: the secondary text colour
    };
    // Backend mode needs an address, and three spaces count as none; single-owner mode is
    // configured without one. In the last row the enabled configuration is inserted first but
    // dated February, the disabled one January: "AI disabled" shows that the earlier creation date
    // decides, not the order of insertion.
    const Case cases[] = {
        {"none", {}, "AI defaults missing", StudioColor::orange},
        {"disabled", {{false, Mode::ownerBackend, "", "2026-01-01T00:00:00Z"}}, "AI disabled", std::nullopt},
        {"backend address of spaces", {{true, Mode::ownerBackend, "   ", "2026-01-01T00:00:00Z"}}, "Backend needed",
         StudioColor::orange},
        {"backend address", {{true, Mode::ownerBackend, "https://studio.example", "2026-01-01T00:00:00Z"}},
         "AI configured", StudioColor::green},
        {"single owner without address", {{true, Mode::singleOwnerKeychain, "", "2026-01-01T00:00:00Z"}},
         "AI configured", StudioColor::green},
        {"the older of two decides",
         {{true, Mode::singleOwnerKeychain, "", "2026-02-01T00:00:00Z"},
          {false, Mode::singleOwnerKeychain, "", "2026-01-01T00:00:00Z"}},
         "AI disabled", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(); // a fresh store
        // The environment from the previous row was made from the store that open() has just
        // replaced.
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
        for (const Configuration& configuration : c.configurations)
            addConfiguration(configuration.enabled, configuration.mode, configuration.url, configuration.createdAt);
        const auto view = makeView();
        EXPECT_EQ(view->configurationBadge()->text(), c.text);
        // The expected colour is worked out from the view's own palette, since both colour helpers
        // depend on it.
        const QColor expected = c.color ? studioColor(*c.color, view->palette()) : secondaryTextColor(view->palette());
        EXPECT_EQ(view->configurationBadge()->color(), expected);
    }
}

// The view is never told to refresh here: the badge has to follow changes that another screen, or
// the record itself, makes in the shared store.
TEST_F(AIProjectBuilderTest, BadgeChangesWhenTheSettingsScreenCreatesTheDefaults)
{
    const auto view = makeView();
    EXPECT_EQ(view->configurationBadge()->text(), "AI defaults missing");
    SettingsView settings(*environment);
    settings.createDefaults();
    settle();
    EXPECT_EQ(view->configurationBadge()->text(), "AI disabled");
    // The defaults start disabled. Once enabled they give "Backend needed", the text for backend
    // mode with a blank address, so creating the defaults alone does not amount to a working
    // configuration.
    store->first<AIConfiguration>()->setIsEnabled(true);
    settle();
    EXPECT_EQ(view->configurationBadge()->text(), "Backend needed");
}

TEST_F(AIProjectBuilderTest, FreshScreenStartsEmptyWithTheDefaultChoicesAndBothHeaderButtonsOff)
{
    const auto view = makeView();
    EXPECT_EQ(view->modePicker()->currentText(), "Cricut Project Plan");
    EXPECT_EQ(view->detailPicker()->currentText(), "Balanced");
    EXPECT_EQ(view->creativityPicker()->currentText(), "Balanced");
    EXPECT_EQ(view->priorityPicker()->currentText(), "Easiest to Make");
    EXPECT_EQ(view->outputTypePicker()->currentText(), "Structured Plan");
    EXPECT_FALSE(view->isStructuredFieldsExpanded());
    EXPECT_FALSE(view->structuredFields()->isVisible());
    EXPECT_FALSE(view->statusLabel()->isVisible());
    EXPECT_FALSE(view->headerBuildButton()->isEnabled());
    EXPECT_FALSE(view->panelBuildButton()->isEnabled());
    EXPECT_FALSE(view->saveIdeaButton()->isEnabled());
    // Analysing and building the prompt are offered even for an empty form, unlike the three
    // buttons above, which need some input.
    EXPECT_TRUE(view->analyzeButton()->isEnabled());
    EXPECT_TRUE(view->buildPromptButton()->isEnabled());
    EXPECT_EQ(view->pasteBadge()->text(), "Ready");
    EXPECT_TRUE(view->promptEmptyState()->isVisible());
    EXPECT_EQ(view->promptEmptyState()->title(), "No project built yet");
    EXPECT_FALSE(view->copyPromptButton()->isVisible());
    // With no products or customers neither menu is offered.
    view->setStructuredFieldsExpanded(true);
    // The section is opened first because a collapsed one would hide the menus anyway. The visible
    // product field below shows that it really is open.
    EXPECT_FALSE(view->productsMenuButton()->isVisible());
    EXPECT_FALSE(view->customersMenuButton()->isVisible());
    EXPECT_TRUE(view->productField()->isVisible());
}

// Building needs a description or a pasted prompt; saving needs a title or a description. So
// "Sign" as a title alone can be saved but not built, and a pasted prompt alone can be built but
// not saved until it has been.
TEST_F(AIProjectBuilderTest, HeaderButtonsFollowTheBlankRule)
{
    const auto view = makeView();
    view->setStructuredFieldsExpanded(true);
    struct Case {
        const char* title;
        const char* description;
        const char* pasted;
        bool canBuild;
        bool canSave;
    };
    // The first row has spaces, a tab and line breaks in the three inputs: text of nothing but
    // whitespace counts as blank for both rules.
    const Case cases[] = {
        {"  ", "  \n\t", "\n\n", false, false},
        {"Sign", "", "", false, true},
        {"", "A sign", "", true, true},
        {"", "", "  24 x 18 sign ", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string("|") + c.description + "|" + c.pasted);
        // One view serves all rows, so the title of the previous row is selected and deleted
        // first. Keys are used rather than setText() because QLineEdit emits textEdited for typing
        // but not for setText(). An empty title types nothing.
        view->titleField()->selectAll();
        QTest::keyClick(view->titleField(), Qt::Key_Backspace);
        QTest::keyClicks(view->titleField(), c.title);
        view->descriptionField()->setPlainText(c.description);
        view->pasteEditor()->setPlainText(c.pasted);
        EXPECT_EQ(view->headerBuildButton()->isEnabled(), c.canBuild);
        EXPECT_EQ(view->panelBuildButton()->isEnabled(), c.canBuild);
        EXPECT_EQ(view->saveIdeaButton()->isEnabled(), c.canSave);
    }
}

// Product and customer picks go through different filters: a product's name may enter the context,
// while a customer contributes the type alone.
TEST_F(AIProjectBuilderTest, PickingAProductOrCustomerFillsTheContextNeverTheName)
{
    Product* tumbler = addProduct("Wine Tumbler");
    tumbler->setCategoryRawValue("Tumblers");
    tumbler->setSuggestedRetailPrice(Decimal(28));
    tumbler->setProductDescription("Stainless tumbler, permanent vinyl");
    Product* mug = addProduct("Mug");
    Customer* realtor = addCustomer("Dana Realty");
    realtor->setCustomerTypeRawValue("Realtor");
    const auto view = makeView();
    view->setStructuredFieldsExpanded(true);
    EXPECT_TRUE(view->productsMenuButton()->isVisible());
    EXPECT_TRUE(view->customersMenuButton()->isVisible());
    // The mug was added second but is listed first, so the menu does not simply follow the order
    // of insertion.
    EXPECT_EQ(view->menuProducts(), (QList<Product*>{mug, tumbler}));

    // The context is put together from name, category and retail price, and the product's
    // description goes into the materials because that field is still empty.
    view->pickProduct(*tumbler);
    EXPECT_EQ(view->productField()->text(), "Wine Tumbler - Tumblers, retail $28.00");
    EXPECT_EQ(view->materialsField()->toPlainText(), "Stainless tumbler, permanent vinyl");
    view->pickProduct(*mug); // the materials, now filled, stay
    EXPECT_EQ(view->state().productContext, "Mug - Mugs, retail $12.00");
    EXPECT_EQ(view->state().materials, "Stainless tumbler, permanent vinyl");

    // The customer's name must not reach the field, because this text goes on into the prompt. A
    // record of type "Realtor" gives "Realtor customer" and nothing more.
    view->pickCustomer(*realtor);
    EXPECT_EQ(view->customerField()->text(), "Realtor customer");

    // The menus go with the last record.
    store->remove(realtor);
    // Removing the record does not call the view directly; the menu disappears once the pending
    // updates have run.
    settle();
    EXPECT_FALSE(view->customersMenuButton()->isVisible());
}

// ---------------------------------------------------------------------------
// Analyse and build the prompt

TEST_F(AIProjectBuilderTest, AnalyzeAnEmptyFormAsksFiveQuestionsAndProposesThreeSeeds)
{
    const auto view = makeView();
    // Analysing fills the questions and the concept seeds but builds no prompt, which the empty
    // promptPreview further down confirms.
    view->analyzeButton()->click();
    EXPECT_EQ(view->state().clarifyingQuestions.size(), 5);
    EXPECT_EQ(view->state().conceptSeeds.size(), 3);
    EXPECT_EQ(view->statusLabel()->text(), "Review the open questions before sending a final AI request.");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    // questionsCard() is null when there are no questions, so this has to be an ASSERT before the
    // card is used.
    ASSERT_NE(view->questionsCard(), nullptr);
    EXPECT_TRUE(view->questionsCard()->isVisible());
    EXPECT_EQ(view->conceptCards().size(), 3);
    EXPECT_TRUE(view->conceptSection()->isVisible());
    EXPECT_TRUE(view->state().promptPreview.isEmpty());

    // Every questioned field filled: ready, and the questions go.
    AIProjectBuilderState& state = view->state();
    state.ideaText = "Welcome sign";
    state.productContext = "Sign";
    state.exactWording = "Welcome";
    state.dimensions = "24 x 36";
    state.materials = "Vinyl";
    state.colors = "Navy";
    state.deadline = "June";
    // The fields were written straight into the state, past the widgets. refresh() brings the
    // widgets in line before the form is analysed again.
    view->refresh();
    view->analyzeDetails();
    EXPECT_EQ(view->statusLabel()->text(), "Prompt inputs look ready.");
    // The card is gone rather than hidden, so a pointer to it must not be kept across an analysis.
    EXPECT_EQ(view->questionsCard(), nullptr);
}

// The two fields are filtered differently. In the description just the address is replaced, so the
// sentence around it survives; the customer field is replaced as a whole by a fixed sentence,
// whatever was typed there.
TEST_F(AIProjectBuilderTest, PromptIsBuiltFromTheFilteredFormAndClearsTheMessage)
{
    const auto view = makeView();
    // Puts a message on the screen first; otherwise its absence after building the prompt would
    // prove nothing.
    view->analyzeDetails();
    ASSERT_FALSE(view->statusLabel()->text().isEmpty());
    view->setStructuredFieldsExpanded(true);
    view->descriptionField()->setPlainText("Sign for the open house, ask jo@example.com");
    QTest::keyClicks(view->customerField(), "Jo Smith, 12 Elm Street");
    view->buildPromptButton()->click();

    const QString prompt = view->state().promptPreview;
    EXPECT_TRUE(prompt.contains("Sign for the open house, ask [email redacted]"));
    EXPECT_FALSE(prompt.contains("jo@example.com"));
    EXPECT_FALSE(prompt.contains("Jo Smith"));
    EXPECT_TRUE(prompt.contains("Customer identifying details redacted."));
    // Editor and state have to hold the same filtered text, since copying and saving work from
    // what the user sees here.
    EXPECT_EQ(view->promptEditor()->toPlainText(), prompt);
    EXPECT_TRUE(view->promptEditor()->isVisible());
    EXPECT_FALSE(view->statusLabel()->isVisible());
    EXPECT_EQ(view->state().saveMessage, "");
}

// The workspace editor writes back to the state: copying takes the edited text, not the generated
// one, and keeps its trailing space.
TEST_F(AIProjectBuilderTest, EditedPromptIsCopiedAndClearingTheWorkspaceKeepsTheMessage)
{
    const auto view = makeView();
    view->buildPrompt();
    view->promptEditor()->setPlainText("My own prompt ");
    view->copyPromptButton()->click();
    EXPECT_EQ(platform.clipboard().text(), "My own prompt ");
    EXPECT_EQ(view->statusLabel()->text(), "Prompt copied.");
    view->clearPromptButton()->click();
    EXPECT_TRUE(view->state().promptPreview.isEmpty());
    EXPECT_TRUE(view->promptEmptyState()->isVisible());
    EXPECT_FALSE(view->promptEditor()->isVisible());
    // Clearing empties the prompt but leaves the last message in place. The clear button of the
    // paste panel differs: it removes the message too.
    EXPECT_EQ(view->statusLabel()->text(), "Prompt copied.");
}

// ---------------------------------------------------------------------------
// The paste panel and the local build

TEST_F(AIProjectBuilderTest, PasteTellsNoPlainTextFromAnEmptyText)
{
    struct Case {
        const char* name;
        std::optional<QString> clipboard; // none: only an image on it
        QString pasted;
        QString message;
    };
    // An empty text on the clipboard is still text, so it replaces the editor's content and
    // reports success. With an image alone there is no text at all, and both the editor and the
    // earlier message stay as they were.
    const Case cases[] = {
        {"text", QString("Shop sign 24 x 18"), "Shop sign 24 x 18", "Prompt pasted."},
        {"empty text", QString(""), "", "Prompt pasted."},
        {"image only", std::nullopt, "what was there", "Prompt copied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = makeView();
        // The editor and the message start with known values, so a paste that changes nothing can
        // be told from one that clears them.
        view->pasteEditor()->setPlainText("what was there");
        view->state().saveMessage = "Prompt copied.";
        if (c.clipboard)
            platform.clipboard().setText(*c.clipboard);
        else
            platform.clipboard().holdImageOnly();
        view->pasteButton()->click();
        EXPECT_EQ(view->pasteEditor()->toPlainText(), c.pasted);
        EXPECT_EQ(view->state().pastedPrompt, c.pasted);
        EXPECT_EQ(view->statusLabel()->text(), c.message);
    }
}

TEST_F(AIProjectBuilderTest, BuildProjectShowsTheBuildAndItsMasterPrompt)
{
    const auto view = makeView();
    // The form is set to another mode on purpose: the master prompt of a build still asks for a
    // cut-template project, whatever the form's mode is.
    view->state().promptMode = AIPromptMode::socialCopy;
    buildPasted(*view, "\n\nWindow Sign\n24 x 18 in, matte vinyl\n\n");

    ASSERT_TRUE(view->state().buildResult);
    // The title is the first line that is not blank: the two leading line breaks are skipped and
    // "Window Sign" is taken, without the size line.
    EXPECT_EQ(view->state().buildResult->title, "Window Sign");
    EXPECT_EQ(view->statusLabel()->text(), "Built Window Sign locally. No AI request was sent.");
    EXPECT_EQ(view->pasteBadge()->text(), "Built");
    EXPECT_TRUE(view->builtProjectPanel()->isVisible());
    EXPECT_FALSE(view->promptWorkspace()->isVisible());
    EXPECT_EQ(view->builtProjectPanel()->sizeLabel()->text(), "24 in x 18 in local Cricut build");
    EXPECT_EQ(view->builtProjectPanel()->outputEditor()->toPlainText(), view->state().buildResult->projectPlan);
    EXPECT_TRUE(view->state().clarifyingQuestions.isEmpty());
    EXPECT_EQ(view->questionsCard(), nullptr);
    const QString prompt = view->state().promptPreview;
    EXPECT_TRUE(prompt.contains("Master Design Prompt"));
    EXPECT_TRUE(prompt.contains("Clean Cricut cut-template project"));
    EXPECT_TRUE(prompt.contains("24 x 18 inches"));
    // The same as the trimmed text.
    EXPECT_EQ(view->state().buildResult->projectPlan,
              PastePromptProjectBuilderService().build("Window Sign\n24 x 18 in, matte vinyl").projectPlan);
}

TEST_F(AIProjectBuilderTest, BuildingTwiceResetsTheTabAndReplacesTheSeeds)
{
    const auto view = makeView();
    buildPasted(*view, "Shop Sign 24 x 18");
    // A copy, taken before the second build replaces the list in the state.
    const QList<AIConceptRecommendation> firstSeeds = view->state().conceptSeeds;
    // Index 2 is the SVG tab. Leaving the first tab here makes the reset by the next build
    // visible.
    view->builtProjectPanel()->outputPicker()->setCurrentIndex(2);
    EXPECT_EQ(view->state().selectedBuildTab, PastePromptBuildOutputTab::svg);
    buildPasted(*view, "Door Banner 30 x 10");
    EXPECT_EQ(view->state().selectedBuildTab, PastePromptBuildOutputTab::projectPlan);
    EXPECT_EQ(view->builtProjectPanel()->outputPicker()->currentIndex(), 0);
    EXPECT_EQ(view->state().buildResult->title, "Door Banner 30 x 10");
    EXPECT_NE(view->state().conceptSeeds, firstSeeds);
    // Still three cards, so the new seeds replace the old ones instead of being added to them.
    EXPECT_EQ(view->conceptCards().size(), 3);
    EXPECT_TRUE(seedNames(*view).first().contains("Door Banner"));
}

// A refused build must not leave a half-changed screen: build, prompt, questions and seeds stay as
// they were, and just the message tells of the failure.
TEST_F(AIProjectBuilderTest, OversizedPasteKeepsThePreviousWorkAndSaysWhy)
{
    const auto view = makeView();
    buildPasted(*view, "Shop Sign 24 x 18");
    view->analyzeDetails(); // questions beside the build
    // A copy of the whole state, so later changes in the view cannot reach the values compared
    // below. The pasted text is not compared, because the editor by then holds the refused prompt.
    const AIProjectBuilderState before = view->state();

    buildPasted(*view, "Mural 99999 x 99999");
    EXPECT_EQ(view->statusLabel()->text(), PastePromptBuildError().errorDescription());
    EXPECT_EQ(view->state().buildResult, before.buildResult);
    EXPECT_EQ(view->state().promptPreview, before.promptPreview);
    EXPECT_EQ(view->state().clarifyingQuestions, before.clarifyingQuestions);
    EXPECT_EQ(view->state().conceptSeeds, before.conceptSeeds);
    EXPECT_EQ(view->builtProjectPanel()->titleLabel()->text(), "Shop Sign 24 x 18");
}

TEST_F(AIProjectBuilderTest, ClearInThePastePanelBringsBackTheWorkspaceWithItsPrompt)
{
    const auto view = makeView();
    view->buildPrompt();
    const QString formPrompt = view->state().promptPreview;
    buildPasted(*view, "Shop Sign 24 x 18");
    // A build writes its master prompt over the one made from the form. This is why clearing the
    // paste panel later brings back the master prompt and not formPrompt.
    const QString masterPrompt = view->state().promptPreview;
    EXPECT_NE(masterPrompt, formPrompt);
    view->clearPasteButton()->click();
    EXPECT_TRUE(view->pasteEditor()->toPlainText().isEmpty());
    EXPECT_FALSE(view->state().buildResult);
    EXPECT_EQ(view->pasteBadge()->text(), "Ready");
    EXPECT_FALSE(view->statusLabel()->isVisible());
    EXPECT_TRUE(view->promptWorkspace()->isVisible());
    EXPECT_FALSE(view->builtProjectPanel()->isVisible());
    EXPECT_EQ(view->promptEditor()->toPlainText(), masterPrompt);
    // Clearing drops the pasted text, the build and the message. The prompt and the concept seeds
    // of that build remain.
    EXPECT_EQ(view->conceptCards().size(), 3);
}

// Two results exist side by side here, and the picker only chooses which is shown. Whichever was
// made last comes to the front, and neither action discards the existing build.
TEST_F(AIProjectBuilderTest, BuildMyPerfectPromptAfterABuildShowsTheNewPromptWithTheBuildOneClickAway)
{
    const auto view = makeView();
    buildPasted(*view, "Shop Sign 24 x 18");
    ASSERT_TRUE(view->builtProjectPanel()->isVisible());
    // This pointer is used to the end of the test, so the picker has to stay the same widget while
    // builds come and go.
    SegmentedPicker* views = view->outputViewPicker();
    EXPECT_TRUE(views->isVisible());
    EXPECT_EQ(views->buttons().at(views->currentIndex())->text(), "Built Project");

    view->state().ideaText = "Porch sign for the Lee family";
    view->refresh();
    view->buildPromptButton()->click();
    const QString formPrompt = view->state().promptPreview;
    EXPECT_TRUE(formPrompt.contains("Porch sign for the Lee family"));
    EXPECT_TRUE(view->promptWorkspace()->isVisible());
    EXPECT_FALSE(view->builtProjectPanel()->isVisible());
    EXPECT_EQ(view->promptEditor()->toPlainText(), formPrompt);
    EXPECT_EQ(views->buttons().at(views->currentIndex())->text(), "Prompt Workspace");
    EXPECT_EQ(view->pasteBadge()->text(), "Built"); // the build is kept

    // One click back to the build, on the tab it was on, and back to the prompt.
    QTest::mouseClick(views->buttons().at(0), Qt::LeftButton);
    EXPECT_TRUE(view->builtProjectPanel()->isVisible());
    EXPECT_FALSE(view->promptWorkspace()->isVisible());
    EXPECT_EQ(view->builtProjectPanel()->titleLabel()->text(), "Shop Sign 24 x 18");
    QTest::mouseClick(views->buttons().at(1), Qt::LeftButton);
    EXPECT_EQ(view->promptEditor()->toPlainText(), formPrompt);

    // A new build shows itself again; clearing it leaves the workspace alone, no picker.
    buildPasted(*view, "Door Banner 30 x 10");
    EXPECT_TRUE(view->builtProjectPanel()->isVisible());
    EXPECT_EQ(view->builtProjectPanel()->titleLabel()->text(), "Door Banner 30 x 10");
    view->clearPasteButton()->click();
    // The picker is offered only while there is a build to choose; without one the workspace is
    // the single possible view.
    EXPECT_FALSE(views->isVisible());
    EXPECT_TRUE(view->promptWorkspace()->isVisible());
}

// ---------------------------------------------------------------------------
// The built project's outputs and actions

TEST_F(AIProjectBuilderTest, LayersTabShowsCardsAndCopyTakesTheLayerPlan)
{
    const auto view = makeView();
    buildPasted(*view, "Door Banner 30 x 10");
    BuiltProjectPanel* panel = view->builtProjectPanel();
    EXPECT_EQ(panel->layersBadge()->text(), "1 layers");
    EXPECT_EQ(panel->panelsBadge()->text(), "3 panels");

    // Index 1 is the layers tab, where cards take the place of the text editor. Copying still
    // works from text, the build's layerPlan, although no such text is on the screen.
    panel->outputPicker()->setCurrentIndex(1);
    EXPECT_EQ(view->state().selectedBuildTab, PastePromptBuildOutputTab::layers);
    EXPECT_FALSE(panel->outputEditor()->isVisible());
    ASSERT_EQ(panel->layerCards().size(), 1);
    EXPECT_TRUE(panel->layerCards().first()->isVisible());
    panel->copyButton()->click();
    EXPECT_EQ(platform.clipboard().text(), view->state().buildResult->layerPlan);
    EXPECT_EQ(view->statusLabel()->text(), "Copied Cricut Layers.");

    // A dark palette recolours the cards: the black layer's badge stays readable.
    const QString colorName = view->state().buildResult->layers.first().colorName;
    view->setPalette(referencePalette(true));
    settle();
    // The cards are fetched again after settle(), since a palette change may replace them. The
    // count makes sure no old card is left beside a new one.
    ASSERT_EQ(panel->layerCards().size(), 1);
    // The badge is looked up by its object name, so renaming that object in the card breaks this
    // check.
    const auto* badge = panel->layerCards().first()->findChild<StatusBadge*>("layerColorBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->color(), layerBadgeColor(colorName, referencePalette(true)));
}

// The generated output is read-only, so what is shown, copied and saved cannot drift apart. The
// copy is checked as well as the editor, in case one of them changed on its own.
TEST_F(AIProjectBuilderTest, OutputTextCannotBeTyped)
{
    const auto view = makeView();
    buildPasted(*view, "Shop Sign 24 x 18");
    QPlainTextEdit* output = view->builtProjectPanel()->outputEditor();
    output->setFocus();
    QTest::keyClicks(output, "typed");
    EXPECT_EQ(output->toPlainText(), view->state().buildResult->projectPlan);
    view->builtProjectPanel()->copyButton()->click();
    EXPECT_EQ(platform.clipboard().text(), view->state().buildResult->projectPlan);
}

TEST_F(AIProjectBuilderTest, LayerBadgeColoursByLowerCasedName)
{
    const QPalette palette = referencePalette(false);
    // Case is ignored but spaces are not trimmed: "RED" is red, while " red" matches no name and
    // falls back to blue, as do "Gold" and the empty name. White becomes gray, and black takes the
    // palette's text colour so that it can be read on a dark background.
    const std::pair<const char*, QColor> cases[] = {
        {"RED", studioColor(StudioColor::red, palette)},   {"White", studioColor(StudioColor::gray, palette)},
        {"Black", palette.color(QPalette::WindowText)},    {" red", studioColor(StudioColor::blue, palette)},
        {"Gold", studioColor(StudioColor::blue, palette)}, {"", studioColor(StudioColor::blue, palette)},
    };
    for (const auto& [name, color] : cases)
        EXPECT_EQ(layerBadgeColor(name, palette), color) << name;
}

TEST_F(AIProjectBuilderTest, PrintTabAndPacketUseTheirJobTitles)
{
    QTemporaryDir output;
    const QString pdf = output.filePath("tab.pdf");
    // Sends the print job into a file, so its size below shows that something was actually
    // rendered and not merely that a dialog was asked for.
    platform.printDialogs().setPdfOutput(pdf);
    const auto view = makeView();
    buildPasted(*view, "Shop Sign 24 x 18");
    view->builtProjectPanel()->outputPicker()->setCurrentIndex(2);
    view->builtProjectPanel()->printTabButton()->click();
    // A tab's job is named "<title> - <tab>" and the packet's "<title> Packet". The status message
    // has its own wording, with a small "packet".
    EXPECT_EQ(platform.printDialogs().lastJobTitle, "Shop Sign 24 x 18 - SVG Export");
    EXPECT_EQ(view->statusLabel()->text(), "Print dialog opened for SVG Export.");
    EXPECT_GT(QFile(pdf).size(), 0);

    // Cancelled: the same message.
    platform.printDialogs().setAccept(false);
    view->builtProjectPanel()->printPacketButton()->click();
    EXPECT_EQ(platform.printDialogs().lastJobTitle, "Shop Sign 24 x 18 Packet");
    EXPECT_EQ(view->statusLabel()->text(), "Print dialog opened for Shop Sign 24 x 18 packet.");
}

TEST_F(AIProjectBuilderTest, SvgExportSuggestsTheSafeTitleAndReportsTheFile)
{
    struct Case {
        const char* title;
        const char* suggested;
    };
    // Spaces, slashes and colons each become one hyphen, and neighbouring hyphens are not merged:
    // in "Sign: 5/25" the colon and the space give two and the slash one, so the name is
    // "Sign--5-25".
    const Case cases[] = {
        {"Anniversary Sign: 5/25", "Anniversary-Sign--5-25.svg"},
        {"Shop Sign 2/3: Front", "Shop-Sign-2-3--Front.svg"},
    };
    QTemporaryDir output;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto view = makeView();
        buildPasted(*view, c.title);
        const QString path = output.filePath(c.suggested);
        platform.fileDialogs().setNextFileName(path);
        view->builtProjectPanel()->exportButton()->click();
        EXPECT_EQ(platform.fileDialogs().lastSuggestedName, c.suggested);
        EXPECT_EQ(view->statusLabel()->text(), QString("Exported ") + c.suggested + ".");
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Compared as bytes, so the file has to be exactly the UTF-8 form of the build's SVG,
        // without a byte-order mark or changed line ends.
        EXPECT_EQ(written.readAll(), view->state().buildResult->svgString.toUtf8());
    }
    // Cancelled: the message stays.
    const auto view = makeView();
    buildPasted(*view, "Shop Sign");
    // No file name stands for a cancelled dialog. The message of the build must remain, since
    // nothing was exported.
    platform.fileDialogs().setNextFileName(std::nullopt);
    view->builtProjectPanel()->exportButton()->click();
    EXPECT_EQ(view->statusLabel()->text(), "Built Shop Sign locally. No AI request was sent.");
}

TEST_F(AIProjectBuilderTest, HandoffReportsItsOutcome)
{
    QTemporaryDir output;
    // An ordinary file is created where the hand-off expects a folder. Nothing can be written
    // inside it, which forces the failure without touching permissions.
    const QString blocked = output.filePath("not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* name;
        std::optional<QString> folder;
        bool found;
        QString messageStart;
    };
    // Only the start of each message is compared, because an error text or the rest of the folder
    // name may follow. The last row shows that the hand-off is still written when the design
    // application is not found.
    const Case cases[] = {
        {"cancelled", std::nullopt, true, "Cricut handoff canceled."},
        {"write fails", blocked, true, "Cricut handoff failed: "},
        {"no Design Space", output.path(), false, "Created Cricut handoff at Shop-Sign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = makeView();
        buildPasted(*view, "Shop Sign 24 x 18");
        platform.fileDialogs().setNextFolder(c.folder);
        platform.designApplication().setFound(c.found);
        view->builtProjectPanel()->handoffButton()->click();
        EXPECT_TRUE(view->statusLabel()->text().startsWith(c.messageStart)) << view->statusLabel()->text().toStdString();
    }
    // Read after the loop: the three cases share one platform, so this is whatever the clipboard
    // holds after the last hand-off.
    EXPECT_TRUE(platform.clipboard().text().contains("Shop Sign"));
    // The blocking file is in the same directory but is not counted, because only folders are
    // listed. One folder means that neither the cancelled nor the failed case left one behind.
    const QStringList written = QDir(output.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(written.size(), 1);
}

// Saving is not an update: every click adds a template with its own id, even for the same build.
TEST_F(AIProjectBuilderTest, SaveToTemplatesTwiceAddsTwoTemplates)
{
    const auto view = makeView();
    buildPasted(*view, "Shop Sign\n24 x 18.5 in");
    view->builtProjectPanel()->saveTemplateButton()->click();
    view->builtProjectPanel()->saveTemplateButton()->click();
    EXPECT_EQ(view->statusLabel()->text(), "Saved Shop Sign to Templates.");
    // The store is opened again before the fetch, so the templates compared are those it kept.
    reopen();
    const QList<DesignTemplate*> templates = store->fetch<DesignTemplate>();
    ASSERT_EQ(templates.size(), 2);
    EXPECT_NE(templates[0]->id(), templates[1]->id());
    for (const DesignTemplate* saved : templates) {
        EXPECT_EQ(saved->name(), "Shop Sign");
        EXPECT_EQ(saved->categoryRawValue(), "Business Window Signs");
        EXPECT_EQ(saved->tagsRawValue(), "paste-build,cricut,svg");
        EXPECT_TRUE(saved->isFavorite());
        EXPECT_FALSE(saved->isArchived());
        EXPECT_EQ(saved->finishedWidth(), Decimal(24));
        // 185 scaled by one decimal place is 18.5, written so that the comparison stays exact and
        // does not pass through a binary fraction.
        EXPECT_EQ(saved->finishedHeight(), Decimal::fromScaled(185, 1));
        EXPECT_EQ(saved->measurementUnitRawValue(), "Inches");
        EXPECT_EQ(saved->designElements().size(), 1);
        EXPECT_EQ(saved->createdAt(), clock);
    }
}

// ---------------------------------------------------------------------------
// Save Idea

TEST_F(AIProjectBuilderTest, SaveIdeaWithOnlyADescriptionBuildsThePromptFirst)
{
    const auto view = makeView();
    view->setStructuredFieldsExpanded(true);
    view->descriptionField()->setPlainText("Porch sign for the Lee family");
    QTest::keyClicks(view->customerField(), "Dana Lee, dana@example.com");
    // No prompt exists yet, so saving has to build one first; the saved finalPrompt and the prompt
    // left in the view are then the same text.
    view->saveIdeaButton()->click();
    EXPECT_EQ(view->statusLabel()->text(), "Saved to Ideas.");
    ASSERT_FALSE(view->state().promptPreview.isEmpty());
    reopen();
    const QList<AIProjectIdea*> ideas = store->fetch<AIProjectIdea>();
    ASSERT_EQ(ideas.size(), 1);
    const AIProjectIdea& idea = *ideas.first();
    EXPECT_EQ(idea.title(), "Porch sign for the Lee family");
    // Most of the form is still blank, so the idea is marked as needing details. An idea saved
    // from a build is marked promptReady instead.
    EXPECT_EQ(idea.status(), AIProjectStatus::needsDetails);
    // The stored idea gets a fixed text in place of the typed customer details, and the last check
    // of this test makes sure that the name did not slip in through the prompt either.
    EXPECT_EQ(idea.customerContext(), "Redacted before AI send");
    EXPECT_EQ(idea.finalPrompt(), view->state().promptPreview);
    EXPECT_EQ(idea.generatedConcepts().size(), 3);
    EXPECT_EQ(idea.tags(), (QStringList{"ai", "project"}));
    EXPECT_EQ(idea.proofWording(),
              "Please confirm spelling, dimensions, colors, and layout before production begins.");
    EXPECT_EQ(idea.dateCreated(), clock);
    EXPECT_EQ(idea.dateModified(), clock);
    EXPECT_FALSE(idea.finalPrompt().contains("Dana Lee"));
}

TEST_F(AIProjectBuilderTest, SaveIdeaIsOnOnceABuildExistsAndItsTooltipSaysWhatIsMissing)
{
    const QString missing = "Type a working title or describe the project, or build a project, to save an idea.";
    const auto view = makeView();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool enabled;
    };
    // The steps run in order on one view and each builds on the one before. A pasted prompt counts
    // only once it is built, and clearing the build turns the button off again. The last step
    // types after the three spaces, so the field then holds "   Sign".
    const Step steps[] = {
        {"fresh screen", [] {}, false},
        {"a pasted prompt, not built yet", [&] { view->pasteEditor()->setPlainText("Shop Sign 24 x 18"); }, false},
        {"built", [&] { view->panelBuildButton()->click(); }, true},
        {"build cleared", [&] { view->clearPasteButton()->click(); }, false},
        {"a working title of spaces", [&] { QTest::keyClicks(view->titleField(), "   "); }, false},
        {"a working title", [&] { QTest::keyClicks(view->titleField(), "Sign"); }, true},
    };
    view->setStructuredFieldsExpanded(true);
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(view->saveIdeaButton()->isEnabled(), step.enabled) << step.what;
        // Compares two truth values: the hint must be there exactly when the button is off. The
        // next line asks for some other tooltip when it is on.
        EXPECT_EQ(view->saveIdeaButton()->toolTip() == missing, !step.enabled) << step.what;
        EXPECT_FALSE(view->saveIdeaButton()->toolTip().isEmpty()) << step.what;
    }
}

TEST_F(AIProjectBuilderTest, SaveIdeaAfterABuildAloneSavesWithTheBuildsWholeTitle)
{
    const auto view = makeView();
    // A 60-character first line: the build keeps it whole, and so does the idea.
    const QString line = "Design a large welcome sign for the Henderson family reunion";
    // Guards the test's own data. A title derived from a description is cut at 56 characters, so
    // the line has to be longer than that to show that a build's title is not cut.
    ASSERT_EQ(line.size(), 60);
    buildPasted(*view, line + "\n24 x 36");
    ASSERT_TRUE(view->saveIdeaButton()->isEnabled());
    view->saveIdeaButton()->click();
    EXPECT_EQ(view->statusLabel()->text(), "Saved to Ideas.");
    const QList<AIProjectIdea*> ideas = store->fetch<AIProjectIdea>();
    ASSERT_EQ(ideas.size(), 1);
    EXPECT_EQ(ideas.first()->title(), line);
    EXPECT_EQ(ideas.first()->productContext(), line);
    // The idea keeps the build's project plan as its final prompt, not the master prompt that the
    // build puts into promptPreview.
    EXPECT_EQ(ideas.first()->finalPrompt(), view->state().buildResult->projectPlan);
}

TEST_F(AIProjectBuilderTest, SaveIdeaTitleAndDescription)
{
    struct Case {
        const char* name;
        QString title;
        QString description;
        QString pasted;
        QString savedTitle;
        QString savedDescription;
    };
    const QString eighty = QString(80, u'a');
    // A typed title is trimmed and used. Without one the description serves: its leading spaces
    // are skipped and the next 56 characters taken, so 80 letters become 56, while the description
    // itself is saved with its spaces. A paste of line breaks alone does not take the place of the
    // description.
    const Case cases[] = {
        {"typed title trimmed", "  Porch Sign  ", "text", "", "Porch Sign", "text"},
        {"80 characters after spaces", "", "   " + eighty, "", QString(56, u'a'), "   " + eighty},
        {"paste of line breaks counts as empty", "", "From the form", "\n\n", "From the form", "From the form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
        const auto view = makeView();
        view->state().ideaTitle = c.title;
        view->state().ideaText = c.description;
        view->state().pastedPrompt = c.pasted;
        view->refresh();
        // Saved twice on purpose: each save adds a new idea with its own id instead of changing
        // the first. The fresh store for each row keeps the count at two.
        view->saveIdea();
        view->saveIdea();
        const QList<AIProjectIdea*> ideas = store->fetch<AIProjectIdea>();
        ASSERT_EQ(ideas.size(), 2);
        EXPECT_NE(ideas[0]->id(), ideas[1]->id());
        EXPECT_EQ(ideas[0]->title(), c.savedTitle);
        EXPECT_EQ(ideas[0]->originalDescription(), c.savedDescription);
        EXPECT_EQ(ideas[1]->title(), c.savedTitle);
    }
}

TEST_F(AIProjectBuilderTest, SaveIdeaAfterABuildTakesTheBuildsDetails)
{
    const auto view = makeView();
    // The form's size contradicts the build's, to show which one wins: the idea gets "24 x 18
    // inches". The budget has no counterpart in a build, so the form's "$80" still goes into the
    // pricing notes.
    view->state().dimensions = "5 x 5";
    view->state().budget = "$80";
    buildPasted(*view, "\nWindow Sign\n24 x 18\n");
    view->saveIdea();
    const QList<AIProjectIdea*> ideas = store->fetch<AIProjectIdea>();
    ASSERT_EQ(ideas.size(), 1);
    const AIProjectIdea& idea = *ideas.first();
    const PastePromptBuildResult& build = *view->state().buildResult;
    EXPECT_EQ(idea.title(), "Window Sign");
    // The pasted text is kept as it was, with its outer line breaks, although the title taken from
    // it is trimmed.
    EXPECT_EQ(idea.originalDescription(), "\nWindow Sign\n24 x 18\n");
    EXPECT_EQ(idea.productContext(), "Window Sign");
    EXPECT_EQ(idea.dimensionsContext(), "24 x 18 inches");
    // An idea has one field each for material and colour, and the build's first layer fills them.
    EXPECT_EQ(idea.materialsContext(), build.layers.first().material);
    EXPECT_EQ(idea.colorContext(), build.layers.first().colorName);
    EXPECT_EQ(idea.finalPrompt(), build.projectPlan);
    EXPECT_EQ(idea.pricingNotes(), "$80");
    EXPECT_EQ(idea.status(), AIProjectStatus::promptReady);
}

} // namespace
