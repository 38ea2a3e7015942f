// The prompt library: saving starters, the search over saved and starter cards,
// copying prompts, cards that edit their records in place, and the card grid.

#include "models/AIPromptTemplate.h"
#include "services/ai/PromptTemplateSeed.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/DeferredTextEdit.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/promptlibrary/PromptLibraryView.h"
#include "ui/screens/promptlibrary/PromptTemplateCards.h"

#include "support/DesktopInput.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// Exercises the prompt library over a store and a TestPlatform, mostly through a PromptLibraryView
// of its own and once inside a MainWindow. Tests put templates in the store, act on cards, buttons
// or the search, and compare the cards shown, the status message, the clipboard and the records.
// Saved cards edit their records directly, while starter cards come from a fixed list of seeds and
// stay listed after being saved. Because the view builds many cards over several event loop turns,
// makeView() runs the loop until none are left; the test of that staged building makes its view by
// hand. Dates come from the fixture's clock, so they can be compared exactly.
class PromptLibraryTest : public StoreFixture {
protected:
    // The base set-up has to come first, since the environment is built from *store.
    void SetUp() override
    {
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // Returns a shown view with its cards complete, so tests can index into the card lists
    // straight away. The caller owns it and it goes before the fixture's members do.
    std::unique_ptr<PromptLibraryView> makeView()
    {
        auto view = std::make_unique<PromptLibraryView>(*environment);
        // The lambda reads the fixture's clock at each call, so it relies on the fixture outliving
        // the view.
        view->now = [this] { return clock; };
        view->resize(1100, 800);
        view->show();
        settle();
        // The cards not built with the first picture come in the turns after it.
        for (int turn = 0; turn < 1000 && view->hasCardsToBuild(); ++turn)
            QCoreApplication::processEvents();
        return view;
    }

    // Lets the store announce the turn's changes and the screen lay itself out.
    static void settle()
    {
        // Deferred deletions need their own call, because processEvents() leaves them out. The
        // second round handles what the deletions queue in turn, such as new layout requests.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Stores a template whose contents are fixed except for the name, category, purpose and
    // archived flag. Both dates lie in January 2026, well before the fixture's clock in June, so a
    // changed date would be noticed.
    AIPromptTemplate* addTemplate(const QString& name, const QString& category = "Pricing",
                                  const QString& purpose = "", bool archived = false)
    {
        auto* added = store->insert(std::make_unique<AIPromptTemplate>(
            QUuid::createUuid(), name, AIPromptTemplateCategory::custom, purpose, "Do it.", "A list.",
            QStringList{"size", "colour"}, QStringList{}, AIPromptMode::socialCopy, false, archived,
            at("2026-01-01T08:00:00Z"), at("2026-01-01T08:00:00Z")));
        // Set as raw text after the insert, which lets a test store a string that matches no
        // category, such as "pricing" in lower case.
        added->setCategoryRawValue(category);
        return added;
    }

    // Compares names exactly and throws for an unknown one, so a misspelt name fails right there.
    // The returned reference points into the list of starters, not into the store, and so does not
    // depend on the records.
    static const PromptTemplateSeed& starterNamed(const QString& name)
    {
        for (const PromptTemplateSeed& starter : PromptTemplateSeed::starters()) {
            if (starter.name == name)
                return starter;
        }
        throw std::logic_error("no such starter");
    }

    // Reads the names from the records behind the cards in the order shown, so list comparisons
    // check the sorting too.
    static QStringList names(const QList<SavedPromptTemplateCard*>& cards)
    {
        QStringList result;
        for (const SavedPromptTemplateCard* card : cards)
            result.append(card->promptTemplate().name());
        return result;
    }

    // The same for starter cards, whose names come from the seeds.
    static QStringList names(const QList<StarterPromptTemplateCard*>& cards)
    {
        QStringList result;
        for (const StarterPromptTemplateCard* card : cards)
            result.append(card->starter().name);
        return result;
    }

    // In the seeds' own order, which is the order expected of the starter cards when no search is
    // active.
    static QStringList allStarterNames()
    {
        QStringList result;
        for (const PromptTemplateSeed& starter : PromptTemplateSeed::starters())
            result.append(starter.name);
        return result;
    }

    // Covers the whole store, archived templates included, whereas the saved cards leave those
    // out.
    QStringList storedNames() const
    {
        QStringList result;
        for (const AIPromptTemplate* each : store->fetch<AIPromptTemplate>())
            result.append(each->name());
        return result;
    }

    // Declared before the environment built from it, so it is destroyed after it.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    QDateTime clock = at("2026-06-01T12:00:00Z");
};

} // namespace

// ---------------------------------------------------------------------------
// Saving starters

TEST_F(PromptLibraryTest, AFreshStoreShowsOnlyTheStartersAndAddStartersSavesAllFiveOnce)
{
    auto view = makeView();
    EXPECT_EQ(view->header()->title(), "Prompt Library");
    EXPECT_EQ(view->header()->subtitle(), "Reusable prompt templates for project plans, customer proofs, product copy, "
                                          "pricing, and SVG guardrails.");
    EXPECT_EQ(view->searchField()->placeholderText(), "Search prompt templates");
    EXPECT_TRUE(view->savedSection()->isHidden());
    EXPECT_TRUE(view->statusLabel()->isHidden());
    // The starter cards follow the seeds' order; the saved ones below are sorted by name.
    EXPECT_EQ(names(view->shownStarterCards()), allStarterNames());

    QTest::mouseClick(view->addStartersButton(), Qt::LeftButton);
    EXPECT_EQ(view->statusMessage(), "Added 5 starter templates.");
    EXPECT_TRUE(view->statusLabel()->isVisible());
    EXPECT_EQ(view->statusLabel()->text(), "Added 5 starter templates.");
    // There is no settle() between the click and this check, so the view has to refresh itself
    // after saving.
    EXPECT_TRUE(view->savedSection()->isVisible()) << "the new cards show before the store announces them";
    EXPECT_EQ(names(view->shownSavedCards()),
              QStringList({"Cricut SVG Project Plan", "Customer Proof Message", "Large Layered Cricut Wall Sign",
                           "Pricing and Upsell Helper", "Product Listing Copy"}));
    for (const AIPromptTemplate* saved : store->fetch<AIPromptTemplate>()) {
        // Matches the fixture's clock exactly, which shows that new records are dated through the
        // view's now function.
        EXPECT_EQ(saved->dateCreated(), clock);
        EXPECT_EQ(saved->dateModified(), clock);
        EXPECT_FALSE(saved->isArchived());
    }
    EXPECT_EQ(names(view->shownStarterCards()), allStarterNames()) << "the starters stay listed";

    // The second run finds all five names taken, so it adds nothing and says so.
    view->seedTemplates();
    EXPECT_EQ(view->statusMessage(), "Starter templates are already saved.");
    EXPECT_EQ(store->count<AIPromptTemplate>(), 5);
}

TEST_F(PromptLibraryTest, AddStartersSkipsNamesTakenEvenByArchivedTemplates)
{
    addTemplate("Customer Proof Message");
    // Archived, so it has no card, but its name still blocks the starter of that name.
    addTemplate("Product Listing Copy", "Product Listing", "", true);
    auto view = makeView();
    view->seedTemplates();
    // Two of the five names are taken, which leaves three to add.
    EXPECT_EQ(view->statusMessage(), "Added 3 starter templates.");
    EXPECT_EQ(store->count<AIPromptTemplate>(), 5);
    EXPECT_EQ(storedNames().count("Product Listing Copy"), 1);

    // One left to add still reads in the plural.
    for (AIPromptTemplate* each : store->fetch<AIPromptTemplate>()) {
        // Renaming a record frees the starter's name. What counts is the name a record has now,
        // not where it came from, so exactly one starter is missing again.
        if (each->name() == "Pricing and Upsell Helper")
            each->setName("Pricing helper (mine)");
    }
    view->seedTemplates();
    EXPECT_EQ(view->statusMessage(), "Added 1 starter templates.");
}

TEST_F(PromptLibraryTest, SavingAStarterIsBlockedOnlyByExactlyItsName)
{
    const PromptTemplateSeed& proof = starterNamed("Customer Proof Message");
    // One case: the name already in the store, whether that record is archived, and whether saving
    // the starter should still go through.
    const struct {
        const char* existing;
        bool archived;
        bool saved;
    } cases[] = {
        {"Customer Proof Message", false, false},
        {"Customer Proof Message", true, false},
        {"customer proof message", false, true},
        {"Customer Proof Message ", false, true},
    };
    for (const auto& c : cases) {
        open(); // nothing was saved: an empty store again
        // The environment was built from the earlier store, so it is made anew after open(). The
        // view of the previous pass is gone by then, as it lives inside the loop body.
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
        addTemplate(c.existing, "Customer Proof", "", c.archived);
        auto view = makeView();
        // A difference in case or a single trailing space is enough to count as another name, so
        // the last two cases save.
        view->save(proof);
        EXPECT_EQ(view->statusMessage(), c.saved ? "Saved Customer Proof Message." : "Template already saved.")
            << c.existing << (c.archived ? " (archived)" : "");
        // Two records are the existing one and the new one; a blocked save leaves just the first.
        EXPECT_EQ(store->count<AIPromptTemplate>(), c.saved ? 2 : 1) << c.existing;
    }
}

TEST_F(PromptLibraryTest, TheStartersSaveButtonStoresItAsARecord)
{
    auto view = makeView();
    StarterPromptTemplateCard* wallSign = view->shownStarterCards().at(1);
    // Confirms that position 1 is the expected starter, so a reordered list fails here and not in
    // a puzzling way later.
    ASSERT_EQ(wallSign->starter().name, "Large Layered Cricut Wall Sign");
    // The star marks a favourite. This starter is one and the next is not, so both states are
    // covered.
    EXPECT_TRUE(wallSign->favoriteStar()->isVisible());
    EXPECT_FALSE(view->shownStarterCards().at(2)->favoriteStar()->isVisible());
    QTest::mouseClick(wallSign->saveButton(), Qt::LeftButton);
    EXPECT_EQ(view->statusMessage(), "Saved Large Layered Cricut Wall Sign.");
    ASSERT_EQ(view->shownSavedCards().size(), 1);
    SavedPromptTemplateCard* card = view->shownSavedCards().front();
    EXPECT_EQ(card->nameField()->text(), "Large Layered Cricut Wall Sign");
    // Taken together these checks show that the seed's category, favourite mark and instructions
    // all arrive in the saved record.
    EXPECT_EQ(card->categoryBadge()->text(), "Cricut SVG");
    EXPECT_TRUE(card->favoriteStar()->isVisible());
    EXPECT_TRUE(card->favoriteToggle()->isChecked());
    EXPECT_EQ(card->instructionsField()->text(), wallSign->starter().baseInstructions);
    // The same starter card is still there and usable after the save; its second click meets the
    // name it has just stored.
    QTest::mouseClick(wallSign->saveButton(), Qt::LeftButton);
    EXPECT_EQ(view->statusMessage(), "Template already saved.");
}

// ---------------------------------------------------------------------------
// Search

TEST_F(PromptLibraryTest, SearchLooksInThreeFieldsOfSavedTemplatesAndFiveOfStarters)
{
    addTemplate("Quote Helper", "Pricing");                     // category
    addTemplate("PRICING sheet", "Custom");                     // name
    addTemplate("Margins", "Custom", "Explain the pricing.");   // purpose
    addTemplate("Shirt Copy", "Custom", "For shirts");          // none
    addTemplate("Old pricing", "Pricing", "", true);            // archived
    AIPromptTemplate* stray = addTemplate("Stray", "pricing"); // no category: reads as Custom
    auto view = makeView();

    view->setSearchText("pricing");
    // Each of the three matches through a different field, in either case. "Old pricing" is left
    // out as archived, and "Stray" because the search sees the category it reads as and not its
    // stored text.
    EXPECT_EQ(names(view->shownSavedCards()), QStringList({"Margins", "PRICING sheet", "Quote Helper"}));
    EXPECT_EQ(names(view->shownStarterCards()),
              QStringList({"Cricut SVG Project Plan", "Pricing and Upsell Helper"}))
        << "the first starter matches in its output requirements only";

    // A word only a starter's instructions hold finds the starter but not its saved copy.
    view->save(starterNamed("Product Listing Copy"));
    // Lets the new card settle before the search narrows the list.
    settle();
    view->setSearchText("overpromising");
    EXPECT_TRUE(view->savedSection()->isHidden());
    EXPECT_EQ(names(view->shownStarterCards()), QStringList({"Product Listing Copy"}));

    // Nothing at all: the starter heading stays over an empty grid.
    view->setSearchText("zzz");
    EXPECT_TRUE(view->savedSection()->isHidden());
    EXPECT_TRUE(view->starterHeading()->isVisible());
    // The heading is checked separately, since an empty list of cards alone would not show whether
    // the section is still there.
    EXPECT_TRUE(view->shownStarterCards().isEmpty());

    // Blanks count as typed.
    view->setSearchText(" ");
    // A single space is searched for as typed and not trimmed away. "Margins" matches through the
    // spaces in its purpose, while "Stray" has no space in its name, purpose or category.
    EXPECT_EQ(names(view->shownSavedCards()), QStringList({"Margins", "PRICING sheet", "Product Listing Copy", "Quote Helper", "Shirt Copy"}));
    EXPECT_FALSE(view->visibleTemplates().contains(stray)) << "its category reads as Custom";

    view->setSearchText("");
    // Five of the added templates are not archived, and the saved copy of the listing starter
    // makes six.
    EXPECT_EQ(view->shownSavedCards().size(), 6) << "all but the archived one";
}

TEST_F(PromptLibraryTest, TypingInTheSearchFieldFiltersAndEscapeClearsIt)
{
    addTemplate("Wedding Sign");
    // The whole main window is needed here, because the find shortcut is sent to the window and
    // not to the field.
    MainWindow window(*environment);
    window.rootView()->selectSection(AppSection::promptLibrary);
    settle();
    // Keyboard focus requires an active window, so the hasFocus() check would be meaningless
    // without this.
    ASSERT_TRUE(showActive(&window));
    // Gives null when the current screen is of another type, which the next line catches.
    auto* view = qobject_cast<PromptLibraryView*>(window.rootView()->currentScreen());
    ASSERT_NE(view, nullptr);
    // Puts the focus somewhere else first, so that finding it in the search field afterwards is
    // the work of the shortcut.
    view->shownStarterCards().front()->copyButton()->setFocus();
    QTest::keySequence(&window, QKeySequence::Find);
    ASSERT_TRUE(view->searchField()->hasFocus());
    QTest::keyClicks(view->searchField(), "proof message");
    EXPECT_EQ(view->searchText(), "proof message");
    EXPECT_TRUE(view->savedSection()->isHidden());
    EXPECT_EQ(names(view->shownStarterCards()), QStringList({"Customer Proof Message"}));
    // Escape has to clear both the typed text and the filter, which brings the saved card back.
    QTest::keyClick(view->searchField(), Qt::Key_Escape);
    EXPECT_EQ(view->searchText(), "");
    EXPECT_EQ(view->shownSavedCards().size(), 1);
}

// ---------------------------------------------------------------------------
// Copy

TEST_F(PromptLibraryTest, CopyPutsTheTemplateTextOnTheClipboard)
{
    AIPromptTemplate* saved = addTemplate("Sign Plan", "Pricing", "For signs");
    auto view = makeView();
    // Finds the card by its record's ID and so does not depend on the sorting.
    QTest::mouseClick(view->cardFor(saved->id())->copyButton(), Qt::LeftButton);
    // The inputs are joined with a comma and a space. The empty optional inputs keep their heading
    // and leave a blank line, so the layout of the text stays the same for each template.
    EXPECT_EQ(platform.clipboard().text(), "Sign Plan\n\nPurpose:\nFor signs\n\nRequired inputs:\nsize, colour\n\n"
                                           "Optional inputs:\n\n\nInstructions:\nDo it.\n\nOutput requirements:\n"
                                           "A list.");
    EXPECT_EQ(view->statusMessage(), "Prompt copied.");

    view->seedTemplates();
    QTest::mouseClick(view->shownStarterCards().at(2)->copyButton(), Qt::LeftButton);
    // A starter is copied with the seed's own text, whether or not a saved record of that name
    // exists; seedTemplates() has just made one.
    EXPECT_EQ(platform.clipboard().text(), starterNamed("Customer Proof Message").promptText());
    EXPECT_EQ(view->statusMessage(), "Prompt copied.");
    // One write per click. The status message is the same both times and could not show a missing
    // or double write.
    EXPECT_EQ(platform.clipboard().setCount, 2);
}

TEST_F(PromptLibraryTest, ALargeLibraryBuildsItsFirstCardsAtOnceAndTheRestInLaterTurnsWithTheirActions)
{
    // The first batch, three full turns and one card more, so that the last turn has an incomplete
    // batch to deal with.
    const int count = PromptLibraryView::cardsAtOnce + 3 * PromptLibraryView::cardsPerTurn + 1;
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        // Pads the number to two digits, as in "Plan 07", so that sorting by name gives the order
        // of creation. That holds up to 100 templates, as "Plan 100" would sort before "Plan 11".
        const QString name = QStringLiteral("Plan %1").arg(i, 2, 10, QLatin1Char('0'));
        // The purpose alternates so that a search for "odd" keeps every second card, from early
        // and late batches alike.
        addTemplate(name, "Pricing", i % 2 ? "odd" : "even");
        if (i % 2)
            expected.append(name);
    }
    settle(); // the store has announced the new records
    // Built by hand because makeView() would run the loop until all the cards exist, and the
    // staged building could not be seen.
    auto view = std::make_unique<PromptLibraryView>(*environment);
    view->resize(1100, 800);
    // Nothing more is built before the page is first painted.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->shownSavedCards().size(), PromptLibraryView::cardsAtOnce);
    view->show();
    // Showing the view must not build more cards by itself; that waits for the event loop.
    EXPECT_EQ(view->shownSavedCards().size(), PromptLibraryView::cardsAtOnce);
    EXPECT_TRUE(view->hasCardsToBuild());
    // The starters below the saved cards come later too; their heading with them.
    EXPECT_TRUE(view->shownStarterCards().isEmpty());
    EXPECT_FALSE(view->starterHeading()->isVisible());

    // A search typed before every card is built holds for the cards built after it.
    view->setSearchText("odd");
    // The number of turns is limited so that a stalled build ends the loop and fails at the next
    // check.
    for (int turn = 0; turn < count && view->hasCardsToBuild(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(view->hasCardsToBuild());
    EXPECT_EQ(names(view->shownSavedCards()), expected);
    EXPECT_TRUE(view->starterHeading()->isVisible());
    EXPECT_TRUE(view->shownStarterCards().isEmpty()) << "no starter says odd";
    view->setSearchText("");
    // The starters had been built while the search hid them, so clearing it shows them without
    // further turns.
    EXPECT_EQ(names(view->shownStarterCards()), allStarterNames());
    view->setSearchText("odd");

    // A card built late works like the first ones: copy, favourite and archive.
    SavedPromptTemplateCard* last = view->shownSavedCards().last();
    // Taken before the card is archived, so the record can still be checked once its card has left
    // the grid.
    AIPromptTemplate& record = last->promptTemplate();
    QTest::mouseClick(last->copyButton(), Qt::LeftButton);
    EXPECT_TRUE(platform.clipboard().text().startsWith(record.name() + "\n\nPurpose:\nodd"));
    EXPECT_EQ(view->statusMessage(), "Prompt copied.");
    QTest::mouseClick(last->favoriteToggle(), Qt::LeftButton);
    EXPECT_TRUE(record.isFavorite());
    QTest::mouseClick(last->archiveToggle(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(record.isArchived());
    // Compares the pointer without following it, since settle() may already have deleted the card.
    EXPECT_FALSE(view->shownSavedCards().contains(last));
    EXPECT_EQ(view->shownSavedCards().size(), expected.size() - 1);
}

// ---------------------------------------------------------------------------
// Cards editing their records

TEST_F(PromptLibraryTest, CardsWriteEditsStraightIntoTheRecordWithoutTouchingItsDates)
{
    // Renaming "C plan" to "A plan" has to move its card ahead of this one, which the two names
    // are chosen to show.
    AIPromptTemplate* first = addTemplate("B plan");
    AIPromptTemplate* second = addTemplate("C plan");
    auto view = makeView();
    SavedPromptTemplateCard* card = view->cardFor(second->id());

    card->nameField()->setFocus();
    // With the old name selected, the typed text replaces it instead of being added to it.
    card->nameField()->selectAll();
    QTest::keyClicks(card->nameField(), "A plan");
    // Checked without settle(): the record follows the typing itself, not a later announcement.
    EXPECT_EQ(second->name(), "A plan");
    // The text fields become editors where the owner clicks or tabs into them.
    EXPECT_FALSE(card->purposeField()->hasEditor());
    // Tab moves from the name to the purpose, which at that moment swaps its plain display for an
    // editor.
    QTest::keyClick(card->nameField(), Qt::Key_Tab);
    ASSERT_TRUE(card->purposeField()->hasEditor());
    ASSERT_TRUE(card->purposeField()->editor()->hasFocus());
    QTest::keyClicks(card->purposeField()->editor(), "Quotes");
    EXPECT_EQ(second->purpose(), "Quotes");
    // Aims just inside the bottom right corner, beyond the end of the short text "Do it.", so the
    // cursor lands after the last character.
    QTest::mouseClick(card->instructionsField(), Qt::LeftButton, {}, card->instructionsField()->rect().bottomRight()
                                                                          - QPoint(12, 12));
    ASSERT_TRUE(card->instructionsField()->editor()->hasFocus());
    QTest::keyClicks(card->instructionsField()->editor(), " Be brief.");
    EXPECT_EQ(second->baseInstructions(), "Do it. Be brief.") << "the click put the cursor after the text";
    // Inside the text editor Tab moves the focus on and does not insert a tab character.
    QTest::keyClick(card->instructionsField()->editor(), Qt::Key_Tab);
    EXPECT_TRUE(card->copyButton()->hasFocus()) << "Tab goes on through the card in its order";
    // Puts the focus back into the editor, so the reordering that follows can be seen to leave it
    // there.
    card->instructionsField()->editor()->setFocus();
    settle();
    EXPECT_EQ(names(view->shownSavedCards()), QStringList({"A plan", "B plan"})) << "the renamed card moves up";
    EXPECT_TRUE(card->instructionsField()->hasFocus()) << "the card is kept, not rebuilt";

    card->favoriteToggle()->click();
    EXPECT_TRUE(second->isFavorite());
    settle();
    EXPECT_TRUE(card->favoriteStar()->isVisible());

    // The last card made is the last in the focus chain: without care the focus would
    // leave the page when it goes.
    card->archiveToggle()->setFocus();
    card->archiveToggle()->click();
    EXPECT_TRUE(second->isArchived());
    settle();
    EXPECT_EQ(names(view->shownSavedCards()), QStringList({"B plan"}));
    // The archived card held the focus and is removed, so the remaining card has to take it over.
    EXPECT_TRUE(view->cardFor(first->id())->nameField()->hasFocus()) << "the focus stays among the cards";
    EXPECT_EQ(store->count<AIPromptTemplate>(), 2) << "archiving keeps the record";
    // Still the January date from addTemplate(), although the view's clock stands in June. Edits,
    // the favourite mark and archiving do not stamp the record.
    EXPECT_EQ(second->dateModified(), at("2026-01-01T08:00:00Z"));

    // A change from elsewhere reaches the card.
    first->setPurpose("Changed elsewhere");
    settle();
    EXPECT_EQ(view->cardFor(first->id())->purposeField()->text(), "Changed elsewhere");
}

// ---------------------------------------------------------------------------
// The card grid

TEST_F(PromptLibraryTest, CardsFillAsManyColumnsOf260PointsAsFit)
{
    AdaptiveGridLayout grid(260, 14);
    // The widths sit on both sides of each step. Two columns need 260 + 14 + 260 = 534 and three
    // need 808, so 533 still gives one and 807 two. At 100 not even one card fits, yet one column
    // remains.
    const std::pair<int, int> widths[] = {{100, 1}, {533, 1}, {534, 2}, {807, 2}, {808, 3}, {1100, 4}};
    for (const auto& [width, columns] : widths)
        EXPECT_EQ(grid.columnCount(width), columns) << width;

    // One card with more to say than the others is taller by nature.
    for (int i = 0; i < 5; ++i)
        addTemplate(QStringLiteral("Template %1").arg(i), "Pricing",
                    i == 1 ? QStringLiteral("A purpose long enough to wrap over several lines of its card, "
                                            "so the card is taller than its neighbours in the row.")
                           : QString());
    auto view = makeView();
    for (const int width : {1100, 700, 400}) {
        view->resize(width, 800);
        settle();
        const QWidget* area = view->scrollArea()->viewport();
        // Asks the layout with the width it really has, which can differ from the width given to
        // the view.
        const int columns = view->savedGrid()->columnCount(view->savedGrid()->geometry().width());
        // n columns take 260 * n + 14 * (n - 1), which fits when n is at most (width + 14) / 274.
        // The integer division rounds down: a viewport of 700 gives 714 / 274, so 2.
        EXPECT_EQ(columns, std::max(1, (area->width() + 14) / 274)) << width;
        const QList<SavedPromptTemplateCard*> cards = view->shownSavedCards();
        ASSERT_EQ(cards.size(), 5);
        for (int i = 0; i < cards.size(); ++i) {
            // Columns may stretch to fill the row, but they do not shrink below 260.
            EXPECT_GE(cards[i]->width(), 260) << width;
            EXPECT_LE(cards[i]->geometry().right(), area->width()) << "no card reaches past the viewport";
            // The first card of a row has no neighbour on its left to be compared with, so it is
            // skipped.
            if (i % columns != 0) {
                EXPECT_EQ(cards[i]->y(), cards[i - 1]->y()) << width << " card " << i;
                // The card with the long purpose is the second, so with two or more columns this
                // shows that its row-mates are stretched to its height.
                EXPECT_EQ(cards[i]->height(), cards[i - 1]->height()) << width << " card " << i;
                // QRect::right() is the last pixel inside the card, hence the extra 1 before the
                // gap of 14. A card at 0 with a width of 260 has its right at 259, and the next
                // starts at 274.
                EXPECT_EQ(cards[i]->x(), cards[i - 1]->geometry().right() + 1 + 14) << width << " card " << i;
            }
        }
        const QList<StarterPromptTemplateCard*> starters = view->shownStarterCards();
        // Covers the first row of starters only. With a single column the loop does not run, since
        // there is no second card beside the first.
        for (int i = 1; i < std::min<int>(columns, starters.size()); ++i)
            EXPECT_EQ(starters[i]->geometry(), starters[0]->geometry().translated(i * (starters[0]->width() + 14), 0))
                << width << " starter " << i << " shares the first card's row edges";
    }
}
