// A message the owner must read on purpose: typing meant for a form never answers it, its
// button answers only once the box has been up with the keyboard quiet for a moment, and
// only a press of its button then counts as read.

#include "ui/components/DeliberateMessageBox.h"

#include "support/EventualCheck.h"
#include "support/DesktopInput.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A key as the keyboard delivers it: to the window that has the focus.
void pressKey(Qt::Key key)
{
    QWindow* focused = QGuiApplication::focusWindow();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key);
}

struct FormWithMessage {
    QWidget form;
    QLineEdit* field = new QLineEdit(&form);
    DeliberateMessageBox box{QMessageBox::Warning, QStringLiteral("Thistlemarch Pro"),
                             QStringLiteral("The store was replaced by another program."), &form};

    // The owner types into the form's field; the message comes up over it.
    bool showWhileTyping()
    {
        if (!showActive(&form))
            return false;
        field->setFocus();
        QTest::keyClicks(field, "Ada");
        box.setWindowModality(Qt::WindowModal);
        box.show();
        return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box.windowHandle(); });
    }
};

} // namespace

// The owner keeps typing for longer than the box's delay, the keys that would answer a
// plain message among them (space, Return, Enter, Escape): it stays up, unread, and its
// button takes no click meanwhile. Once the keyboard has been quiet for the delay, a space
// or Escape still does not answer it; Return does, and that is a read.
TEST(DeliberateMessageBox, TypingMeantForAFormNeverAnswersIt)
{
    FormWithMessage owner;
    ASSERT_TRUE(owner.showWhileTyping());
    QSignalSpy read(&owner.box, &DeliberateMessageBox::read);

    const Qt::Key typed[] = {Qt::Key_Space, Qt::Key_L, Qt::Key_Return, Qt::Key_O, Qt::Key_Escape, Qt::Key_V,
                             Qt::Key_Enter, Qt::Key_E, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape};
    const auto gap = DeliberateMessageBox::answerDelay / 4;
    // A machine so busy that a pause between two keys lasts the message's delay has let the
    // keyboard rest that long: the box then answers as it should, and no verdict is possible.
    QElapsedTimer sinceKey;
    for (const Qt::Key key : typed) {
        if (sinceKey.isValid() && sinceKey.elapsed() >= DeliberateMessageBox::answerDelay.count())
            GTEST_SKIP() << "the machine held the typing up for the message's whole delay";
        pressKey(key);
        sinceKey.start();
        QTest::mouseClick(owner.box.button(), Qt::LeftButton);
        QTest::qWait(int(gap.count()));
    }
    ASSERT_GT(int(std::size(typed)) * gap, 2 * DeliberateMessageBox::answerDelay) << "typed for too short a time";
    EXPECT_TRUE(owner.box.isVisible());
    EXPECT_EQ(read.count(), 0);
    EXPECT_EQ(owner.field->text(), "Ada") << "the form took keys while the message was up";

    // Once it answers, neither a space nor Escape (pressed to wave a box away) is a reading.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        ASSERT_EVENTUALLY(owner.box.answers(), 20000);
        pressKey(key);
        EXPECT_TRUE(owner.box.isVisible()) << key;
        EXPECT_FALSE(owner.box.answers()) << "a key that is no answer starts the delay again";
        EXPECT_EQ(read.count(), 0);
    }

    ASSERT_EVENTUALLY(owner.box.answers(), 20000);
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(owner.box.isVisible());
    EXPECT_EQ(read.count(), 1);
    EXPECT_TRUE(owner.box.wasRead());
}

// Once it could be read, a click on its button is a read; the box closed any other way (by
// a quit closing every window, a signal, the window's close button) is not.
TEST(DeliberateMessageBox, OnlyItsButtonPressedOnceItAnswersIsARead)
{
    const struct {
        const char* name;
        std::function<void(DeliberateMessageBox&)> close;
        bool read;
    } cases[] = {
        {"its button clicked", [](DeliberateMessageBox& box) { QTest::mouseClick(box.button(), Qt::LeftButton); },
         true},
        {"closed as every window is at a quit", [](DeliberateMessageBox& box) { box.close(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormWithMessage owner;
        ASSERT_TRUE(owner.showWhileTyping());
        ASSERT_EVENTUALLY(owner.box.answers(), 20000);
        c.close(owner.box);
        EXPECT_FALSE(owner.box.isVisible());
        EXPECT_EQ(owner.box.wasRead(), c.read);
    }
}
