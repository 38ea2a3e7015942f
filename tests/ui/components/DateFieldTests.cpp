// The shared date field: a typed date is read when the owner finishes, a text that is no
// date leaves the date as it was, with the message under the field, and the calendar,
// the arrow keys and the wheel set the date too.

#include "ui/components/DateField.h"
#include "ui/components/FieldMessage.h"

#include "support/DesktopInput.h"
#include "support/FieldMessageChecks.h"
#include "support/LocaleSwitch.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class DateFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        field = dateField(QDate(2026, 12, 15), QStringLiteral("dueDate"));
        other = new QLineEdit;
        column->addWidget(field);
        column->addWidget(other);
        column->addStretch(1);
        window.resize(360, 240);
        ASSERT_TRUE(showActive(&window));
    }

    // Typed as the owner types over the shown date, then finished with `key`.
    void type(const QString& text, Qt::Key key = Qt::Key_Tab)
    {
        field->setFocus(Qt::MouseFocusReason);
        retypeField(field, text);
        QTest::keyClick(field, key);
    }

    const LocaleSwitch restore;
    QWidget window;
    DateField* field = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(DateFieldTest, ARefusedDateKeepsTheDateWithTheMessageUntilTheNextEdit)
{
    QSignalSpy changes(field, &DateField::dateChanged);
    type("13/45/27", Qt::Key_Return);
    EXPECT_EQ(field->date(), QDate(2026, 12, 15));
    EXPECT_EQ(field->message(), "There is no month 13: enter a date as month/day/year, like 12/22/26");
    EXPECT_EQ(field->text(), "13/45/27"); // left to mend while the owner stays
    expectMessageUnderField(field, "13/45/27");
    // The calendar's button stays beside the text, clear of the message.
    const QList<QToolButton*> buttons = field->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_TRUE(field->contentsRect().contains(buttons.first()->geometry()));

    // Leaving keeps the text to mend, and the message that says why it is no date.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(field->text(), "13/45/27");
    EXPECT_EQ(field->message(), "There is no month 13: enter a date as month/day/year, like 12/22/26");
    EXPECT_FALSE(field->finishTyping());
    EXPECT_EQ(field->date(), QDate(2026, 12, 15));
    EXPECT_EQ(changes.count(), 0);

    type("1/8/27");
    EXPECT_EQ(field->date(), QDate(2027, 1, 8));
    EXPECT_EQ(field->text(), "1/8/27");
    EXPECT_EQ(field->message(), QString());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toDate(), QDate(2027, 1, 8));

    // A date the screen sets takes a message away.
    type("1/8");
    EXPECT_FALSE(field->message().isEmpty());
    field->setDate(QDate(2027, 2, 1));
    EXPECT_EQ(field->message(), QString());
    EXPECT_EQ(field->text(), "2/1/27");
}

// Enter on a refused text stays in the field: the sheet's default button would go on
// with the date kept. Enter on a date read goes on to it.
TEST(DateFieldInSheetTest, EnterReachesTheDefaultButtonOnlyWithADateRead)
{
    QDialog sheet;
    auto* column = new QVBoxLayout(&sheet);
    auto* field = new DateField(QDate(2026, 12, 15));
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setDefault(true);
    column->addWidget(field);
    column->addWidget(save);
    int saved = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
    ASSERT_TRUE(showActive(&sheet));

    retypeField(field, "2/30/27");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(field->message(), "There is no day 30 in February 2027");
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "8/27");
    EXPECT_EQ(field->message(), QString());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(field->date(), QDate(2027, 2, 8));
}

TEST_F(DateFieldTest, TheCalendarTheArrowKeysAndTheChosenFieldsWheelSetTheDate)
{
    other->setFocus(Qt::MouseFocusReason);
    field->setFocus(Qt::MouseFocusReason); // the owner's choice
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->date(), QDate(2026, 12, 16));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(field->date(), QDate(2026, 12, 14));
    turnWheel(field, 3);
    EXPECT_EQ(field->date(), QDate(2026, 12, 17));

    // Not while the owner is elsewhere.
    other->setFocus(Qt::MouseFocusReason);
    turnWheel(field, 3);
    EXPECT_EQ(field->date(), QDate(2026, 12, 17));

    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = field->calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 17));
    EXPECT_GE(calendar->window()->geometry().top(), field->mapToGlobal(QPoint(0, field->height())).y() - 1);
    calendar->setSelectedDate(QDate(2027, 1, 4));
    emit calendar->activated(QDate(2027, 1, 4));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(field->calendar(), nullptr);
    EXPECT_EQ(field->date(), QDate(2027, 1, 4));
    EXPECT_EQ(field->text(), "1/4/27");
}

// The field shows and reads the locale's short form; where no locale is named, the
// United States one.
TEST_F(DateFieldTest, ShowsAndReadsTheLocalesShortForm)
{
    struct Case {
        const char* icu;
        QLocale qt;
        const char* shown;
        const char* typed;
        const char* refused;
        const char* message;
    };
    const Case cases[] = {
        {"en_US", QLocale(QStringLiteral("en_US")), "12/15/26", "1/8/2027", "8.1.27",
         "Enter a date as month/day/year, like 12/22/26"},
        {"en_US_POSIX", QLocale::c(), "12/15/26", "01/08/27", "Jan 8, 2027",
         "Enter a date as month/day/year, like 12/22/26"},
        {"de_DE", QLocale(QStringLiteral("de_DE")), "15.12.26", "8.1.27", "1/8/27",
         "Enter a date as day.month.year, like 22.12.26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icu);
        LocaleSwitch::set(c.icu, c.qt);
        field->setDate(QDate(2026, 12, 15));
        EXPECT_EQ(field->text(), c.shown);
        type(c.refused);
        EXPECT_EQ(field->date(), QDate(2026, 12, 15));
        EXPECT_EQ(field->message(), c.message);
        type(c.typed);
        EXPECT_EQ(field->date(), QDate(2027, 1, 8));
        EXPECT_EQ(field->message(), QString());
    }
}
