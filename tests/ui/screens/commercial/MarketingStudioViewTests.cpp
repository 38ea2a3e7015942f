// The marketing studio: the draft text for the owner's product, category and channel,
// the channel in the badge, and a text that can be selected and copied but not changed.

#include "support/DesktopInput.h"
#include "support/FocusCheck.h"

#include "ui/StudioStyle.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/commercial/MarketingStudioView.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the draft text that the marketing studio builds from a product name, a category and a
// channel, and the read-only editor that shows it. The tests change the inputs through the view
// and its widgets, then compare the editor's lines, the view's state and the badge with expected
// values. shownLines cuts the editor's text at its line breaks, so a test can name a line by its
// index: 0 is the headline, 5 the keywords, 14 the reorder reminder. Tests that type keys or need
// focus call showActive first.
QStringList shownLines(const MarketingStudioView& view)
{
    return view.draftEditor()->toPlainText().split(u'\n');
}

} // namespace

TEST(MarketingStudioViewTest, OpensOnTheClosingGiftDraftForRealtors)
{
    MarketingStudioView view;
    EXPECT_EQ(view.productField()->text(), "Personalized Closing Gift");
    EXPECT_EQ(view.categoryPicker()->currentText(), "Realtor Closing Gifts");
    EXPECT_EQ(view.channelPicker()->currentText(), "Realtors");
    EXPECT_EQ(view.categoryPicker()->count(), 10);
    EXPECT_EQ(view.channelPicker()->count(), 13);
    EXPECT_EQ(view.badge()->text(), "Realtors");
    EXPECT_EQ(view.badge()->color(), studioColor(StudioColor::purple, view.palette()));
    const QString expected = QStringLiteral(
        "Realtor Closing Gifts Personalized Closing Gift\n"
        "\n"
        "A personalized personalized closing gift designed for realtor closing gifts customers, priced and prepared "
        "through Thistlemarch Pro.\n"
        "\n"
        "Keywords:\n"
        "Realtor Closing Gifts, Personalized Closing Gift, personalized gift, custom craft, Realtors\n"
        "\n"
        "Social Caption:\n"
        "New in the studio: Personalized Closing Gift for realtor closing gifts. Built for clean personalization, "
        "clear pricing, and a polished customer experience.\n"
        "\n"
        "Outreach:\n"
        "Hi, I create production-ready personalized personalized closing gift projects for realtor closing gifts. I "
        "can prepare a quote, proof, and timeline for your next order.\n"
        "\n"
        "Reorder Reminder:\n"
        "It may be time to reorder or refresh your personalized closing gift. Reply with quantity, deadline, and any "
        "personalization changes.");
    EXPECT_EQ(view.draftEditor()->toPlainText(), expected);
    // The static draftText has to give the same text from the view's draft, so the editor neither
    // adds nor drops anything on the way to the screen.
    EXPECT_EQ(MarketingStudioView::draftText(view.draft()), expected);
    EXPECT_TRUE(view.draftEditor()->isReadOnly());
    EXPECT_GE(view.draftEditor()->minimumHeight(), MarketingStudioView::editorMinimumHeight);
}

TEST(MarketingStudioViewTest, EachInputChangesOnlyWhatItFeeds)
{
    struct Case {
        const char* what;
        std::function<void(MarketingStudioView&)> change;
        // Indexes count from 0 and must be listed in rising order, because the loop below collects
        // the changed lines that way and compares the two lists whole.
        QList<int> changedLines; // of the text's 15 lines
        const char* badge;
    };
    const Case cases[] = {
        {"another channel: the badge and the keyword line",
         [](MarketingStudioView& v) { v.channelPicker()->setCurrentIndex(1); }, {5}, "Etsy"},
        {"another category: every line naming it, the badge stays",
         [](MarketingStudioView& v) { v.setCategory(CommercialBusinessCategory::teacherClassroom); }, {0, 2, 5, 8, 11},
         "Realtors"},
        {"another name: every text but the headings",
         [](MarketingStudioView& v) { retypeField(v.productField(), QStringLiteral(" Tote Bag ")); },
         {0, 2, 5, 8, 11, 14}, "Realtors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new view for each case starts from the opening draft, so a change made by one case
        // can't show up in the line list of the next.
        MarketingStudioView view;
        ASSERT_TRUE(showActive(&view));
        const QStringList before = shownLines(view);
        c.change(view);
        const QStringList after = shownLines(view);
        // Ends the test here if the text is shorter, before the loop below would read past its
        // end.
        ASSERT_EQ(after.size(), 15);
        QList<int> changed;
        for (int i = 0; i < 15; ++i) {
            if (before.at(i) != after.at(i))
                changed << i;
        }
        EXPECT_EQ(changed, c.changedLines);
        EXPECT_EQ(view.badge()->text(), c.badge);
        EXPECT_EQ(view.draftEditor()->toPlainText(), MarketingStudioView::draftText(view.draft()));
    }
    MarketingStudioView spaced;
    ASSERT_TRUE(showActive(&spaced));
    retypeField(spaced.productField(), QStringLiteral(" Tote Bag "));
    EXPECT_EQ(spaced.state().productName, " Tote Bag ") << "the name is kept as typed";
    // The headline is category, one space, then the name as typed. With " Tote Bag " that gives
    // two spaces before Tote and one at the end, so a trim anywhere on the way would fail here.
    EXPECT_EQ(shownLines(spaced).at(0), "Realtor Closing Gifts  Tote Bag ");
    EXPECT_EQ(shownLines(spaced).at(5),
              "Realtor Closing Gifts,  Tote Bag , personalized gift, custom craft, Realtors");
}

TEST(MarketingStudioViewTest, TheDraftIsCopiedByKeyboardAndTypingChangesNothing)
{
    MarketingStudioView view;
    view.resize(1000, 800); // the first line unwrapped
    ASSERT_TRUE(showActive(&view));
    QPlainTextEdit* editor = view.draftEditor();
    const QString text = editor->toPlainText();
    editor->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(editor->hasFocus());

    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    // Gives Ctrl+V something to insert; with an empty clipboard the check below would pass even in
    // an editor that accepts pasting. It also differs from the draft, so the later clipboard
    // checks can't pass on old content.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), text);
    EXPECT_EQ(view.state().productName, "Personalized Closing Gift");

    // The first line, selected with the keyboard alone.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    // End stops at the end of the line as laid out, so a wrapped headline would be copied in part.
    // Selecting by keyboard in a read-only editor also needs keyboard selection among its text
    // interaction flags.
    QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Realtor Closing Gifts Personalized Closing Gift");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    // Select all and copy must return the whole draft with its line breaks, equal to what
    // toPlainText gave before any key was pressed.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_EQ(editor->toPlainText(), text);
}

TEST(MarketingStudioViewTest, TheFormIsWalkedWithTabInItsOrder)
{
    MarketingStudioView view;
    view.resize(1000, 800);
    ASSERT_TRUE(showActive(&view));
    // The walk starts at the product field and yields object names, so renaming a widget's object
    // name breaks this list just as a changed tab order does.
    EXPECT_EQ(tabStopNames(&view, view.productField()),
              QStringList({"productNameField", "marketingCategoryPicker", "marketingChannelPicker", "draftEditor"}));
    // Collects the stops that show no focus; joining their names into the failure message tells
    // which widget to mend.
    const QStringList invisible = stopsWithoutVisibleFocus(&view);
    EXPECT_TRUE(invisible.isEmpty()) << invisible.join(", ").toStdString();
}
