// A text field that becomes an editor on first use, at the same height either way.

#include "ui/components/DeferredTextEdit.h"
#include "ui/components/GrowingTextEdit.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// Holds a DeferredTextEdit to its height, text, edit signal and painting, mostly by comparison:
// the height without an editor against the height with one, a measurement after a change against
// the one before, the picture of a used field against that of a new one. Calling editor() is what
// brings the editor into being, so the first two tests take care when they do it, and the last two
// never do. Only the first test shows a window; the others work on fields that are never shown.
TEST(DeferredTextEdit, TakesTheHeightItsEditorWillTakeAndHandsOverItsText)
{
    // In turn: empty, one line, one paragraph long enough to wrap in the 280 wide page, and eleven
    // lines with a blank one among them.
    const QString texts[] = {
        QString(),
        QStringLiteral("One short line."),
        QStringLiteral("Draft approval wording that asks a customer to check the important details before "
                       "production, then a few more words so that it wraps."),
        QStringLiteral("A\n\nB\nC\nD\nE\nF\nG\nH\nI\nJ"),
    };
    for (const QString& text : texts) {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* field = new DeferredTextEdit(2, 4);
        field->setFocusPolicy(Qt::NoFocus); // the page gives its first field the focus when shown
        column->addWidget(field);
        // Takes the page's spare height. Without it the field could be stretched beyond the height
        // it asks for, and the comparisons below would measure the page.
        column->addWidget(new QWidget, 1);
        field->setText(text);
        page.resize(280, 400);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        QApplication::processEvents();
        const int before = field->height();
        ASSERT_FALSE(field->hasEditor()) << "nothing has asked for it yet";
        EXPECT_EQ(before, field->heightForWidth(field->width())) << qPrintable(text);

        GrowingTextEdit* editor = field->editor();
        EXPECT_EQ(editor->toPlainText(), text);
        EXPECT_EQ(field->text(), text);
        // Layout work arrives as posted events, and handling one can post another, so the height
        // is read only after a second pass.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(field->height(), before) << "no jump when the editor takes over: " << qPrintable(text);
    }
}

TEST(DeferredTextEdit, ReportsOnlyTheOwnersEdits)
{
    DeferredTextEdit field(2, 4);
    QStringList edits;
    QObject::connect(&field, &DeferredTextEdit::textEdited, [&edits](const QString& text) { edits.append(text); });
    field.setText(QStringLiteral("Stored"));
    // Called for its effect: the setText before it meets a field without an editor, the one after
    // it a field with one, and neither may be reported.
    field.editor();
    field.setText(QStringLiteral("Stored elsewhere"));
    EXPECT_TRUE(edits.isEmpty());
    // The key must land after the stored text to give "Stored elsewhere!"; one key gives one
    // report, carrying the whole text.
    field.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(field.editor(), "!");
    EXPECT_EQ(edits, QStringList({"Stored elsewhere!"}));
}

// Heights are kept per width once measured; a new text, font or direction is measured afresh.
TEST(DeferredTextEdit, MeasuresAgainWhenTheTextOrItsFontChanges)
{
    const QString longText = QString(QStringLiteral("wrapping words ")).repeated(20);
    DeferredTextEdit field(1, 6);
    const int width = 200;
    field.setText(QStringLiteral("Short"));
    const int oneLine = field.heightForWidth(width);
    EXPECT_EQ(field.heightForWidth(width), oneLine);

    field.setText(longText);
    const int wrapped = field.heightForWidth(width);
    EXPECT_GT(wrapped, oneLine) << "the new text wraps at the width measured before";
    EXPECT_LT(field.heightForWidth(width * 3), wrapped) << "each width has its own lines";

    QFont larger = field.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    field.setFont(larger);
    EXPECT_GT(field.heightForWidth(width), wrapped) << "a larger font takes taller lines";

    // The doubled font is still set: one large line must come out lower than the long text did in
    // the original font.
    field.setText(QStringLiteral("Short"));
    EXPECT_LT(field.heightForWidth(width), wrapped);
}

// The field paints the text as it last laid it out when the width is the same; a field
// measured at other widths, or given another text, paints exactly as a fresh one does.
TEST(DeferredTextEdit, PaintsWhatAFreshFieldPaintsAfterOtherWidthsAndTexts)
{
    const QString wrapping = QString(QStringLiteral("wrapping words ")).repeated(12);
    // The height follows from the width, so fields that measure alike give images of equal size.
    // The fill matters because a new QImage holds uninitialised pixels, which would make equal
    // paintings differ.
    const auto picture = [](DeferredTextEdit& field, int width) {
        field.resize(width, field.heightForWidth(width));
        QImage image(field.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        field.render(&image);
        return image;
    };
    const struct {
        QString before;
        QString shown;
    } cases[] = {
        {wrapping, wrapping},
        {QStringLiteral("Short"), wrapping},
        {wrapping, QStringLiteral("First\n\nThird paragraph, after an empty one")},
        {wrapping, QString()}, // the placeholder
    };
    for (const auto& c : cases) {
        DeferredTextEdit fresh(2, 5);
        fresh.setPlaceholderText(QStringLiteral("Instructions"));
        fresh.setText(c.shown);
        DeferredTextEdit reused(2, 5);
        reused.setPlaceholderText(QStringLiteral("Instructions"));
        reused.setText(c.before);
        // Leaves the field last painted at 230, with the earlier text.
        for (const int width : {150, 420, 230})
            picture(reused, width);
        reused.setText(c.shown);
        // Measures the new text without painting it, ending at 150, so the first painting below,
        // at 230, is not at the width measured last.
        for (const int width : {420, 150})
            reused.heightForWidth(width);
        for (const int width : {230, 420}) {
            // Made anew for each width, so it has never been measured or painted at another.
            DeferredTextEdit control(2, 5);
            control.setPlaceholderText(QStringLiteral("Instructions"));
            control.setText(c.shown);
            EXPECT_EQ(picture(reused, width), picture(control, width)) << qPrintable(c.shown) << " at " << width;
        }
        EXPECT_EQ(picture(reused, 150), picture(fresh, 150)) << qPrintable(c.shown);
    }
}
