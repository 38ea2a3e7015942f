// The ideas screen and its editor: the three empty states, the rows and their badges,
// search and the selection fallback, the quick idea, archiving, and the editor writing
// its fields live (the status as raw text, no date), with its concept cards.

#include "ui/StudioEnvironment.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/ideas/IdeaDetailView.h"
#include "ui/screens/ideas/IdeasView.h"

#include "support/DesktopInput.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

namespace {

// Drives the ideas screen against the fixture's store: a test inserts ideas, builds the view, acts
// through its widgets or its methods, and reads back the records, the list model and the open
// editor. Records changed after the view exists reach it through change notices, so a test calls
// settle() where a check depends on them or on a replaced editor being gone. What the owner
// selected, which row is highlighted and which idea the editor shows are three separate things
// here, and much of the checking is about how they differ. Row numbers rely on the ideas being
// listed newest first.
class IdeasViewTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The environment built on the next line is given the store, so the base fixture is set up
        // before it.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    std::unique_ptr<IdeasView> makeView()
    {
        auto view = std::make_unique<IdeasView>(*environment);
        // Replaces the screen's clock, so that a stamped date can be compared exactly. The lambda
        // reads the fixture's member at each call and captures this, so the view must not outlive
        // the fixture.
        view->now = [this] { return clock; };
        view->resize(1180, 820);
        // Needed for the isVisible() checks: a child of a window that is not shown counts as
        // invisible whatever its own state.
        view->show();
        return view;
    }

    // Delivers the turn's change notices and lets replaced panes go.
    void settle()
    {
        store->processPendingChanges();
        // A test body runs outside the event loop, where objects given to deleteLater() would stay
        // alive, so their deletion is forced here. It comes after the notices because handling
        // those can be what replaces a pane.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The title also makes the description, "Sign" giving "Sign description", and the other texts
    // stay empty. The first of the two dates is the same for every idea, so modified is the one
    // that decides the order.
    AIProjectIdea* addIdea(const QString& title, const char* modified, const QString& statusRaw = "Idea",
                           const QList<AIConceptRecommendation>& concepts = {})
    {
        AIProjectIdea* idea = store->insert(std::make_unique<AIProjectIdea>(
            QUuid::createUuid(), title, title + " description", "", "", "", "", "", "", "", "", "",
            AIProjectStatus::idea, concepts, std::nullopt, "", "", "", "", QStringList(), std::nullopt,
            at("2025-01-01T10:00:00Z"), at(modified)));
        // The constructor takes a status from the enum, so raw text is set afterwards. This is how
        // a test stores text that matches no status, such as "Someday".
        idea->setStatusRawValue(statusRaw);
        return idea;
    }

    // Three ideas, newest first: Wreath, Tumbler, Sign.
    void addThree()
    {
        // Inserted in neither the listed order nor its reverse, so a list reading Wreath, Tumbler,
        // Sign has been sorted by date and does not just repeat the order of insertion.
        sign = addIdea("Sign", "2025-03-01T10:00:00Z");
        wreath = addIdea("Wreath", "2025-03-03T10:00:00Z", "Planned");
        tumbler = addIdea("Tumbler", "2025-03-02T10:00:00Z", "Needs Details");
    }

    // Reads the display text row by row from the model, so it gives what is left after search and
    // archiving, in the order shown, and not what the store holds.
    static QStringList listedTitles(const IdeasView& view)
    {
        QStringList result;
        for (int row = 0; row < view.listModel()->rowCount(); ++row)
            result.append(view.listModel()->index(row).data().toString());
        return result;
    }

    // Asks the list's own selection model. It can say no while selectedIdeaID() names an idea,
    // which happens when a search hides the selected one.
    static bool rowHighlighted(const IdeasView& view)
    {
        return view.listView()->selectionModel()->hasSelection();
    }

    // Picks an entry as the owner does.
    static void choose(QComboBox* picker, int index)
    {
        // Qt emits activated() for a user's choice and not for setCurrentIndex(), so the signal is
        // sent by hand after the index is in place.
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }

    // Moves the cursor without selecting anything, so typed text is appended and does not replace
    // what is there. A widget that is neither a line edit nor a plain text edit is left as it is.
    static void moveToEnd(QWidget* field)
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->end(false);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(field))
            text->moveCursor(QTextCursor::End);
    }

    // Gives null when no editor is open, so a test can compare the result with a record directly.
    // The editor hands out a reference to its record, which makes the comparison one of identity.
    AIProjectIdea* editorIdea(const IdeasView& view) const
    {
        IdeaDetailView* editor = view.detailView();
        return editor ? &editor->idea() : nullptr;
    }

    // Declared before the environment that is built from it, so it is destroyed after the
    // environment.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    // Later than the dates the tests give their own ideas, all in 2025, so an idea stamped with it
    // sorts to the top.
    QDateTime clock = at("2026-04-05T12:00:00Z");
    // These three belong to the store and stay null until addThree() has run.
    AIProjectIdea* sign = nullptr;
    AIProjectIdea* wreath = nullptr;
    AIProjectIdea* tumbler = nullptr;
};

} // namespace

TEST_F(IdeasViewTest, HeaderAndTheThreeEmptyStates)
{
    auto view = makeView();
    EXPECT_EQ(view->header()->title(), "Ideas");
    EXPECT_EQ(view->header()->subtitle(),
              "Capture project ideas, saved AI prompts, concepts, proof wording, and production notes.");
    EXPECT_EQ(view->searchField()->placeholderText(), "Search ideas");
    EXPECT_EQ(view->quickIdeaField()->placeholderText(), "Quick idea title");
    EXPECT_EQ(view->quickIdeaField()->width(), 220);
    EXPECT_EQ(view->addIdeaButton()->text(), "Add Idea");
    EXPECT_EQ(view->addIdeaButton()->toolTip(), "Capture a project idea for later planning.");

    // No idea at all: the one placeholder in place of list and editor.
    EXPECT_TRUE(view->noIdeasState()->isVisible());
    EXPECT_EQ(view->noIdeasState()->title(), "No ideas yet");
    EXPECT_EQ(view->noIdeasState()->message(),
              "Use AI Project Builder or add a quick idea to start a saved inspiration list.");
    EXPECT_FALSE(view->splitter()->isVisible());

    // Every idea archived: the split view, "No matching ideas" over the empty list and
    // "Select an idea" beside it.
    addIdea("Old sign", "2025-03-01T10:00:00Z", "Archived");
    addIdea("Old mug", "2025-03-02T10:00:00Z", "Archived");
    // The view was built on an empty store, so it has to catch up with the two new ideas from the
    // notices delivered here.
    settle();
    EXPECT_FALSE(view->noIdeasState()->isVisible());
    EXPECT_TRUE(view->splitter()->isVisible());
    EXPECT_EQ(view->listModel()->rowCount(), 0);
    EXPECT_TRUE(view->noMatchesState()->isVisible());
    EXPECT_EQ(view->noMatchesState()->title(), "No matching ideas");
    EXPECT_EQ(view->noMatchesState()->message(), "Try searching by title, product, notes, or tag.");
    EXPECT_TRUE(view->noSelectionState()->isVisible());
    EXPECT_EQ(view->noSelectionState()->title(), "Select an idea");
    EXPECT_EQ(view->noSelectionState()->message(),
              "Choose an idea to review prompt notes, proof wording, and concepts.");
    EXPECT_EQ(view->detailView(), nullptr);
    // ideas() includes the archived ones, 2 against 0 listed rows. That difference is what tells
    // this state from a store without ideas.
    EXPECT_EQ(view->ideas().size(), 2);
}

TEST_F(IdeasViewTest, RowsFollowTheListedIdeasAndBadgesTheirStatusColours)
{
    addThree();
    addIdea("Odd", "2025-02-01T10:00:00Z", "Someday"); // names no status
    auto view = makeView();
    // Watches the model for inconsistent answers for as long as it lives. In this mode it logs
    // what it finds as warnings and does not fail the test.
    QAbstractItemModelTester tester(view->listModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // Odd comes last because it is dated 1 February and the others 1 to 3 March. A status that
    // names nothing does not take an idea off the list.
    EXPECT_EQ(listedTitles(*view), QStringList({"Wreath", "Tumbler", "Sign", "Odd"}));

    const struct {
        AIProjectStatus status;
        StudioColor color;
    } colours[] = {{AIProjectStatus::idea, StudioColor::blue},
                   {AIProjectStatus::needsDetails, StudioColor::orange},
                   {AIProjectStatus::promptReady, StudioColor::green},
                   {AIProjectStatus::conceptGenerated, StudioColor::purple},
                   {AIProjectStatus::planned, StudioColor::teal}};
    for (const auto& each : colours)
        EXPECT_EQ(IdeasView::statusColor(each.status), studioColor(each.color)) << rawValue(each.status).toStdString();
    // Kept out of the table because archived is expected to take its colour from the palette and
    // not from a StudioColor.
    EXPECT_EQ(IdeasView::statusColor(AIProjectStatus::archived), secondaryTextColor(QApplication::palette()));

    // A product line and a tag line only when there is something to show.
    const auto height = [&](int row) {
        // Asks the delegate for the height directly, so a changed record is measured at once,
        // without waiting for a notice or a new layout.
        return view->listView()->itemDelegate()->sizeHint(QStyleOptionViewItem(), view->listModel()->index(row)).height();
    };
    // Row 0 is Wreath, which starts with neither product nor tags, so this is the height that the
    // later ones are measured against.
    const int bare = height(0);
    wreath->setProductContext("Grapevine wreath");
    EXPECT_GT(height(0), bare);
    wreath->setProductContext("");
    // Blanks and commas alone make no tag, so the row must stay as low as one whose tag text is
    // empty.
    wreath->setTagsRawValue(" , ,");
    EXPECT_EQ(height(0), bare);
    wreath->setTagsRawValue("door");
    EXPECT_GT(height(0), bare);
}

TEST_F(IdeasViewTest, SelectionFallsBackToTheFirstListedIdeaAndSurvivesTheSearch)
{
    addThree();
    auto view = makeView();
    // Nothing selected: the first listed idea in the editor, no row highlighted.
    EXPECT_EQ(view->selectedIdeaID(), std::nullopt);
    EXPECT_EQ(editorIdea(*view), wreath);
    EXPECT_FALSE(rowHighlighted(*view));
    // The search moves the editor only while nothing is selected.
    view->setSearchText("tum");
    // Tumbler is now the first listed idea, so the editor follows it although still nothing is
    // selected.
    EXPECT_EQ(editorIdea(*view), tumbler);
    view->setSearchText("");

    // Clicking a row selects it.
    const QRect signRow = view->listView()->visualRect(view->listModel()->index(2));
    // Row 2 is Sign, the oldest of the three. The click goes to the viewport because visualRect()
    // gives its coordinates and it is the widget that receives the list's mouse events.
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, signRow.center());
    EXPECT_EQ(view->selectedIdeaID(), sign->id());
    EXPECT_EQ(editorIdea(*view), sign);
    // A search that hides it keeps it selected and in the editor, with no row highlighted.
    QTest::keyClicks(view->searchField(), "wre");
    EXPECT_EQ(listedTitles(*view), QStringList({"Wreath"}));
    EXPECT_EQ(view->selectedIdeaID(), sign->id());
    EXPECT_EQ(editorIdea(*view), sign);
    EXPECT_FALSE(rowHighlighted(*view));
    // Now no row is left at all. The placeholder takes the place of the list alone, and the
    // selected idea stays in the editor beside it.
    view->setSearchText("no such idea");
    EXPECT_TRUE(view->noMatchesState()->isVisible());
    EXPECT_EQ(editorIdea(*view), sign);
    view->setSearchText("");
    // The selection was kept through both searches, so the highlight comes back by itself once
    // Sign is listed again.
    EXPECT_TRUE(rowHighlighted(*view));
}

TEST_F(IdeasViewTest, QuickIdeaIsAddedByTheButtonOnlySelectedAndShownFirst)
{
    addThree();
    auto view = makeView();
    QLineEdit* quick = view->quickIdeaField();
    EXPECT_FALSE(view->addIdeaButton()->isEnabled());
    QTest::keyClicks(quick, "   ");
    EXPECT_FALSE(view->addIdeaButton()->isEnabled()) << "blanks only";
    // Goes past the disabled button on purpose: the method has to refuse a blank title itself, and
    // it must not clear the field when it does.
    view->createQuickIdea();
    EXPECT_EQ(store->count<AIProjectIdea>(), 3);
    EXPECT_EQ(quick->text(), "   ") << "the field keeps its text";

    quick->clear();
    // The blanks around the words are typed on purpose. The stored title is expected without them.
    QTest::keyClicks(quick, "  Pumpkin porch sign ");
    EXPECT_TRUE(view->addIdeaButton()->isEnabled());
    QTest::keyClick(quick, Qt::Key_Return);
    EXPECT_EQ(store->count<AIProjectIdea>(), 3) << "Return adds nothing";

    // A search the new idea does not match: selected and in the editor all the same.
    view->setSearchText("wreath");
    QTest::mouseClick(view->addIdeaButton(), Qt::LeftButton);
    ASSERT_EQ(store->count<AIProjectIdea>(), 4);
    // The new idea carries the 2026 clock and the others dates in 2025, so it is first in an order
    // of newest first. It is read from ideas(), because the search for "wreath" keeps it out of
    // the listed rows.
    AIProjectIdea* added = view->ideas().first();
    EXPECT_EQ(added->title(), "Pumpkin porch sign");
    EXPECT_EQ(added->dateModified(), clock);
    EXPECT_EQ(quick->text(), "");
    EXPECT_FALSE(view->addIdeaButton()->isEnabled());
    EXPECT_EQ(view->searchText(), "wreath");
    EXPECT_EQ(view->selectedIdeaID(), added->id());
    EXPECT_EQ(listedTitles(*view), QStringList({"Wreath"}));
    EXPECT_FALSE(rowHighlighted(*view));

    // The editor opens on the quick idea's values.
    IdeaDetailView* editor = view->detailView();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(&editor->idea(), added);
    EXPECT_EQ(editor->titleField()->text(), "Pumpkin porch sign");
    // The one typed text fills two fields: the trimmed title serves as the description too.
    EXPECT_EQ(editor->descriptionField()->toPlainText(), "Pumpkin porch sign");
    EXPECT_EQ(editor->tagsField()->text(), "idea");
    EXPECT_EQ(editor->statusPicker()->currentText(), "Idea");
    EXPECT_EQ(editor->promptEditor()->toPlainText(), "");
    EXPECT_EQ(editor->responseWorkspaceEditor()->toPlainText(), "");
    EXPECT_EQ(editor->conceptsSection(), nullptr);

    // Without the search it heads the list, highlighted.
    view->setSearchText("");
    settle();
    EXPECT_EQ(listedTitles(*view).first(), "Pumpkin porch sign");
    EXPECT_TRUE(rowHighlighted(*view));
    EXPECT_EQ(view->listView()->currentIndex().row(), 0);
}

TEST_F(IdeasViewTest, ArchiveAsksNothingAndMovesTheEditorOn)
{
    addThree();
    auto view = makeView();

    // The selected idea: archived and stamped, the selection cleared, the editor on the
    // first listed idea.
    view->selectIdea(tumbler->id());
    // The click reaches the idea through its editor, so the view has to clear the selection and
    // find another idea for the pane that is going away.
    QTest::mouseClick(view->detailView()->archiveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(tumbler->statusRawValue(), "Archived");
    EXPECT_EQ(tumbler->dateModified(), clock);
    EXPECT_TRUE(platform.confirmations().questions.isEmpty());
    EXPECT_EQ(view->selectedIdeaID(), std::nullopt);
    EXPECT_EQ(listedTitles(*view), QStringList({"Wreath", "Sign"}));
    EXPECT_EQ(editorIdea(*view), wreath);

    // The idea shown while nothing is selected: the next listed one follows.
    view->detailView()->archiveButton()->click();
    settle();
    EXPECT_EQ(view->selectedIdeaID(), std::nullopt);
    // Wreath was shown only as the first listed idea. With Tumbler archived before it, Sign is the
    // one left to fall back on.
    EXPECT_EQ(editorIdea(*view), sign);

    // Another idea than the selected one leaves the selection alone.
    AIProjectIdea* mug = addIdea("Mug", "2025-01-01T10:00:00Z");
    settle();
    view->selectIdea(mug->id());
    // Called on the view because the open editor belongs to Mug, and its Archive button would
    // archive Mug.
    view->archive(*sign);
    EXPECT_EQ(view->selectedIdeaID(), mug->id());
    EXPECT_EQ(editorIdea(*view), mug);

    // The last one: "Select an idea" beside "No matching ideas".
    view->detailView()->archiveButton()->click();
    settle();
    EXPECT_TRUE(view->noMatchesState()->isVisible());
    EXPECT_TRUE(view->noSelectionState()->isVisible());
    // All four ideas are archived but still stored, so the page keeps its split view and does not
    // claim that there are no ideas.
    EXPECT_FALSE(view->noIdeasState()->isVisible());
}

TEST_F(IdeasViewTest, StatusPickerWritesTheRawTextWithoutADate)
{
    addThree();
    AIProjectIdea* odd = addIdea("Odd", "2025-02-01T10:00:00Z", "Someday");
    auto view = makeView();
    // Taken before any status is picked, to show that the picker leaves the date alone, where
    // archive() stamps the clock.
    const QDateTime modified = wreath->dateModified();

    // "Archived" in the picker of the selected idea: gone from the list, kept in the editor.
    view->selectIdea(wreath->id());
    // A QPointer turns null when the editor is deleted, so the comparison further down cannot be
    // fooled by a new editor that happens to get the same address.
    QPointer<IdeaDetailView> editor = view->detailView();
    QComboBox* picker = editor->statusPicker();
    EXPECT_EQ(picker->count(), 6);
    EXPECT_EQ(picker->itemText(0), "Idea");
    EXPECT_EQ(picker->itemText(5), "Archived");
    EXPECT_EQ(picker->currentText(), "Planned");
    // Entry 5 is Archived. Picking it hides the idea from the list without clearing the selection,
    // and the selection is what holds the editor in place.
    choose(picker, 5);
    settle();
    EXPECT_EQ(wreath->statusRawValue(), "Archived");
    EXPECT_EQ(wreath->dateModified(), modified);
    EXPECT_EQ(listedTitles(*view), QStringList({"Tumbler", "Sign", "Odd"}));
    EXPECT_EQ(view->detailView(), editor.data()) << "the same editor, not rebuilt";
    // Another status lists it again, in its old place.
    choose(picker, 4);
    settle();
    EXPECT_EQ(wreath->statusRawValue(), "Planned");
    // The date was never touched, so Wreath with its 3 March sorts ahead of Tumbler and Sign
    // again.
    EXPECT_EQ(listedTitles(*view), QStringList({"Wreath", "Tumbler", "Sign", "Odd"}));

    // The idea shown only because nothing is selected: the editor moves on.
    view->selectIdea(std::nullopt);
    // The steps below need Wreath to be in the editor by fallback, so the test stops here if it is
    // not.
    ASSERT_EQ(editorIdea(*view), wreath);
    choose(view->detailView()->statusPicker(), 5);
    settle();
    // The same pick as before ends differently: no selection holds Wreath now, so the editor goes
    // to the new first row, Tumbler.
    EXPECT_EQ(editorIdea(*view), tumbler);

    // A stored status that names none: no entry chosen, while the row reads Idea.
    view->selectIdea(odd->id());
    // An index of -1 shows that the stored text matches no entry. status() reads the same text as
    // idea, and merely opening the editor must not write that reading back over "Someday".
    EXPECT_EQ(view->detailView()->statusPicker()->currentIndex(), -1);
    EXPECT_EQ(view->detailView()->statusPicker()->currentText(), "");
    EXPECT_EQ(odd->status(), AIProjectStatus::idea);
    EXPECT_EQ(odd->statusRawValue(), "Someday");
    // The position in filteredIdeas() doubles as the row in the model, since both follow the same
    // order. indexOf() returns a qsizetype and index() takes an int, hence the cast.
    EXPECT_EQ(view->listModel()->index(int(view->filteredIdeas().indexOf(odd))).data(Qt::AccessibleTextRole),
              "Odd, Idea");
}

TEST_F(IdeasViewTest, EditorWritesEachFieldLiveAndKeepsItsCursor)
{
    addThree();
    auto view = makeView();
    // QApplication::focusWidget() reports a widget of the active window, so without this the focus
    // checks below would have nothing to compare.
    ASSERT_TRUE(showActive(view.get()));
    view->selectIdea(sign->id());
    QPointer<IdeaDetailView> editor = view->detailView();
    const QDateTime modified = sign->dateModified();

    // Pairs each field with the getter of the text it writes, so one loop can test them all. A new
    // field needs a getter that returns const QString&, or it does not fit the pointer type.
    const struct {
        QWidget* field;
        const QString& (AIProjectIdea::*value)() const;
    } fields[] = {
        {editor->titleField(), &AIProjectIdea::title},
        {editor->descriptionField(), &AIProjectIdea::originalDescription},
        {editor->productField(), &AIProjectIdea::productContext},
        {editor->customerContextField(), &AIProjectIdea::customerContext},
        {editor->occasionField(), &AIProjectIdea::occasion},
        {editor->tagsField(), &AIProjectIdea::tagsRawValue},
        {editor->promptEditor(), &AIProjectIdea::finalPrompt},
        {editor->proofWordingField(), &AIProjectIdea::proofWording},
        {editor->pricingNotesField(), &AIProjectIdea::pricingNotes},
        {editor->responseWorkspaceEditor(), &AIProjectIdea::responseWorkspace},
    };
    for (const auto& each : fields) {
        SCOPED_TRACE(each.field->objectName().toStdString());
        each.field->setFocus();
        moveToEnd(each.field);
        // A copy and not a reference: the getter returns a reference into the record, whose text
        // changes with the typing.
        const QString before = (sign->*each.value)();
        QTest::keyClicks(each.field, " ab");
        // Checked before settle(), because the record has to change with the keystroke itself and
        // not when a notice is delivered or the field loses the focus.
        EXPECT_EQ((sign->*each.value)(), before + " ab");
        // Delivers the notice in the middle of the typing. The editor then hears of its own
        // change, and if it set the field's text anew the cursor could jump, so the "c" that
        // follows has to land right after " ab".
        settle();
        QTest::keyClicks(each.field, "c");
        settle();
        EXPECT_EQ((sign->*each.value)(), before + " abc") << "typing goes on where it was";
        EXPECT_EQ(view->detailView(), editor.data());
        EXPECT_EQ(QApplication::focusWidget(), each.field);
    }
    EXPECT_EQ(sign->dateModified(), modified) << "edits stamp no date";
    // The title took its " abc" like the other fields, and Sign is still last because its date has
    // not moved.
    EXPECT_EQ(listedTitles(*view), QStringList({"Wreath", "Tumbler", "Sign abc"}));

    // Tags are stored as typed; cleared title leaves an empty headline.
    editor->tagsField()->selectAll();
    QTest::keyClicks(editor->tagsField(), " porch , gift ");
    EXPECT_EQ(sign->tagsRawValue(), " porch , gift ");
    // The stored text stays raw and is taken apart for display only: " porch , gift " gives porch
    // and gift, trimmed and set two blanks apart.
    EXPECT_EQ(IdeaListing::tagLine(*sign), "porch  gift");
    editor->titleField()->selectAll();
    QTest::keyClick(editor->titleField(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(sign->title(), "");
    // The idea without a title keeps its row, last by date, with an empty text.
    EXPECT_EQ(listedTitles(*view).last(), "");

    // A change made elsewhere shows in the editor.
    sign->setProductContext("Cedar plank");
    // The setter went past the editor, so the field takes the new value when the notice is
    // delivered.
    settle();
    EXPECT_EQ(editor->productField()->text(), "Cedar plank");
}

TEST_F(IdeasViewTest, ConceptCardsShowNameTierSummaryAndPricing)
{
    const QList<AIConceptRecommendation> concepts{
        {QUuid::createUuid(), "Layered Porch Sign", "Best", "Three layers of vinyl on cedar.", {"Vinyl"}, "Moderate",
         "Price at the normal margin."},
        {QUuid::createUuid(), "Single Colour Sign", "Simpler", "One layer, quick to weed.", {}, "Low",
         "A lower price point."}};
    AIProjectIdea* withConcepts = addIdea("Porch", "2025-03-05T10:00:00Z", "Concept Generated", concepts);
    AIProjectIdea* broken = addIdea("Broken", "2025-03-04T10:00:00Z");
    // Well-formed JSON whose one entry lacks the other keys of a concept. The editor is expected
    // to leave the section out and not to show a card that is half empty.
    broken->setGeneratedConceptsData("[{\"name\":\"no other keys\"}]");
    auto view = makeView();

    view->selectIdea(withConcepts->id());
    IdeaDetailView* editor = view->detailView();
    ASSERT_NE(editor->conceptsSection(), nullptr);
    // Gathers the labels at any depth below the section, so the checks hold however the cards nest
    // them.
    const QList<QLabel*> labels = editor->conceptsSection()->findChildren<QLabel*>();
    QStringList texts;
    for (const QLabel* label : labels)
        texts.append(label->text());
    for (const char* expected : {"Concepts", "Layered Porch Sign", "Three layers of vinyl on cedar.",
                                 "Price at the normal margin.", "Single Colour Sign", "A lower price point."})
        EXPECT_TRUE(texts.contains(expected)) << expected;
    ASSERT_EQ(editor->conceptBadges().size(), 2);
    EXPECT_EQ(editor->conceptBadges().at(0)->text(), "Best");
    EXPECT_EQ(editor->conceptBadges().at(1)->text(), "Simpler");
    EXPECT_EQ(editor->conceptBadges().at(1)->color(), studioColor(StudioColor::blue));
    // contains() on a string list compares whole entries, so this looks for a label that reads
    // exactly "Moderate".
    EXPECT_FALSE(texts.contains("Moderate")) << "complexity is not shown";
    // This is the date passed as modified, 5 March, and not the fixed 1 January that addIdea()
    // gives as the other one.
    EXPECT_EQ(editor->dateLabel()->text(), "March 5, 2025");

    view->selectIdea(broken->id());
    EXPECT_EQ(view->detailView()->conceptsSection(), nullptr);
}

TEST_F(IdeasViewTest, FocusStaysWhereTheOwnerWorksAfterAddingAndArchiving)
{
    addThree();
    auto view = makeView();
    ASSERT_TRUE(showActive(view.get()));
    // Add Idea turns disabled once the field is empty: the focus goes back to the field.
    QTest::keyClicks(view->quickIdeaField(), "Gift tags");
    view->addIdeaButton()->setFocus();
    // The key press goes to the focused button, as for an owner who works without the mouse. The
    // button is disabled while it holds the focus, so the view has to hand the focus on.
    QTest::keyClick(view->addIdeaButton(), Qt::Key_Space);
    ASSERT_EQ(store->count<AIProjectIdea>(), 4);
    EXPECT_EQ(QApplication::focusWidget(), view->quickIdeaField());
    // Archive goes with its editor: the focus goes to the list, not out of the screen.
    view->detailView()->archiveButton()->setFocus();
    QTest::keyClick(view->detailView()->archiveButton(), Qt::Key_Space);
    // The old editor and its focused button are deleted here, so the check that follows sees where
    // the focus went after they were gone.
    settle();
    EXPECT_EQ(QApplication::focusWidget(), view->listView());
}
