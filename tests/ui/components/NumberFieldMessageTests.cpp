// Number fields in the owner's locale: a text a field cannot take leaves its value as
// it was and is never on screen without the message under the field that says why;
// both stay, when the owner leaves the field too, until the text is mended. First the shared field and its message,
// then every number field of every section and sheet, typed into in German.

#include "models/AIConfiguration.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FieldMessage.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/settings/SettingsView.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include "support/DesktopInput.h"
#include "support/FieldMessageChecks.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Three fields, each starting at 12.5 and differing only in format, stand in one active window
// under the German locale. The locale is switched before the fields are built, so their first text
// is already in German form.
class DecimalFieldMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocaleSwitch::set("de_DE");
        auto* column = new QVBoxLayout(&window);
        for (auto format : {DecimalField::Format::plain, DecimalField::Format::currency, DecimalField::Format::point}) {
            auto* field = new DecimalField(Decimal::fromScaled(125, 1), format);
            // The layout is installed on the window, so adding a field makes the window its parent
            // and owner; the list only borrows the pointers.
            column->addWidget(field);
            fields.append(field);
        }
        column->addStretch(1);
        window.resize(400, 300);
        ASSERT_TRUE(showActive(&window));
    }

    const LocaleSwitch restore;
    QWidget window;
    QList<DecimalField*> fields;
};

} // namespace

// Each field goes through one full cycle: refused, mended, taken with Return, refused again, left,
// and finally reset by a value set from code. The value is checked along the way, because a
// refused text must leave the last accepted one standing: 12.5 at first, 4.75 after the mending.
TEST_F(DecimalFieldMessageTest, ARefusedTextKeepsTheValueAndSaysHowToWriteItUntilItIsMended)
{
    const char* shown[] = {"12,5", "12,50\u00A0$", "12,5"};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        DecimalField* field = fields.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(field->text(), QString::fromUtf8(shown[i]));
        // In German the dot groups thousands, and two digits after it make no group, so 4.50 is
        // refused rather than read as 450 or 4.5.
        retypeField(field, "4.50");
        EXPECT_EQ(field->value(), Decimal::fromScaled(125, 1));
        EXPECT_EQ(field->message(), "Use a comma for decimals: 4,50");
        expectMessageUnderField(field, "4.50");

        // Mending the text takes the value and the message goes.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        // Three backspaces have cut 4.50 down to 4, so these keys complete 4,75, which is 475
        // scaled by two places.
        QTest::keyClicks(field, ",75");
        EXPECT_EQ(field->value(), Decimal::fromScaled(475, 2));
        EXPECT_EQ(field->message(), QString());
        EXPECT_FALSE(FieldMessage::label(field)->isVisible());

        // Taken with Return, and shown in the field's form.
        QTest::keyClick(field, Qt::Key_Return);
        // The index doubles as the format, which holds only while the fixture adds its fields in
        // the order of the enum's values.
        EXPECT_EQ(field->text(), DecimalField::formatted(Decimal::fromScaled(475, 2), DecimalField::Format(i)));
        EXPECT_FALSE(field->holdsRefusedText());

        // Refused again: neither Return nor leaving the field takes the text or its
        // message away, and the field keeps its value.
        retypeField(field, "abc");
        // Kept for comparison below: after Return and Tab the same message must still stand, not
        // just some message.
        const QString message = field->message();
        EXPECT_FALSE(message.isEmpty());
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_FALSE(field->hasFocus());
        EXPECT_EQ(field->text(), "abc");
        EXPECT_TRUE(field->holdsRefusedText());
        EXPECT_EQ(field->message(), message);
        expectMessageUnderField(field, "left with a refused text");
        EXPECT_EQ(field->value(), Decimal::fromScaled(475, 2));
        // A screen following its record does not wipe it either; one setting a value does.
        field->showValue(Decimal(3));
        EXPECT_EQ(field->text(), "abc");
        EXPECT_EQ(field->message(), message);
        // Unlike showValue just before, setValue replaces the refused text, and the message and
        // the refused state go with it.
        field->setValue(Decimal::fromScaled(125, 1));
        EXPECT_EQ(field->message(), QString());
        EXPECT_FALSE(field->holdsRefusedText());
        EXPECT_FALSE(FieldMessage::label(field)->isVisible());
    }
}

// The text -3 is a well-formed number, so it is the check alone that refuses it: an empty string
// from the check lets a value through, and any other string becomes the field's message. The
// callback records what reaches the form, to show that the refusal happens before a value is
// written.
TEST_F(DecimalFieldMessageTest, AFormsCheckRefusesValuesWithItsOwnMessage)
{
    DecimalField* field = fields.first();
    QList<Decimal> taken;
    field->whenValueWritten(&window, [&](const Decimal& value) { taken.append(value); });
    field->setCheck([](const Decimal& value) { return value.isNegative() ? QStringLiteral("Enter zero or more.") : QString(); });
    retypeField(field, "-3");
    EXPECT_EQ(field->value(), Decimal::fromScaled(125, 1));
    EXPECT_EQ(field->message(), "Enter zero or more.");
    expectMessageUnderField(field, "check");
    retypeField(field, "3,5");
    EXPECT_EQ(field->value(), Decimal::fromScaled(35, 1));
    EXPECT_EQ(field->message(), QString());
    ASSERT_FALSE(taken.isEmpty());
    // Typing may also report a value on the way, such as 3 before 3,5, so only the last one is
    // compared.
    EXPECT_EQ(taken.last(), Decimal::fromScaled(35, 1));
    EXPECT_TRUE(std::none_of(taken.begin(), taken.end(), [](const Decimal& v) { return v.isNegative(); }))
        << "a refused value never reaches the form";

    // A message of the form's own, until the field shows a value again.
    field->showMessage(QStringLiteral("Enter a tax rate below 100."));
    expectMessageUnderField(field, "form's message");
    field->setValue(Decimal(7));
    EXPECT_EQ(field->message(), QString());
}

// The field keeps its refused text throughout while the scroll bar moves a little, far, and back.
// Events are processed after each move so that the message's position is settled before it is
// measured.
TEST_F(DecimalFieldMessageTest, TheMessageScrollsWithItsField)
{
    QWidget scrolled;
    auto* area = new QScrollArea;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* field = new DecimalField(Decimal(1), DecimalField::Format::plain);
    column->addWidget(field);
    // The spacing makes the content far taller than the 300 high window, so the scroll bar can
    // reach 1500 and take the field out of view.
    column->addSpacing(2000);
    area->setWidget(content);
    area->setWidgetResizable(true);
    (new QVBoxLayout(&scrolled))->addWidget(area);
    scrolled.resize(300, 300);
    ASSERT_TRUE(showActive(&scrolled));

    // Two dots with single digits between them suggest no decimal to correct, so the message gives
    // a general example instead of a rewritten text as it does for 4.50.
    retypeField(field, "1.2.3");
    EXPECT_EQ(field->message(), "Enter a number like 1.234,56");
    expectMessageUnderField(field, "before scrolling");
    area->verticalScrollBar()->setValue(4);
    QCoreApplication::processEvents();
    expectMessageUnderField(field, "scrolled a little");
    area->verticalScrollBar()->setValue(1500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownRectInWindow(FieldMessage::label(field)).isEmpty()) << "scrolled away with its field";
    area->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    expectMessageUnderField(field, "scrolled back");
}

// The message takes room of its own under the field's row: what follows moves down by
// its height and back once the field is left, while whatever stands beside the field
// stays where it was.
TEST_F(DecimalFieldMessageTest, TheMessageMovesTheRowsBelowDownAndLeavesItsNeighboursInPlace)
{
    // The same field is built into four surroundings, since the room for the message has to be
    // found in whatever layout holds the field. Each page is measured before the refusal, during
    // it and after the mending.
    enum class Row { alone, besideAPercentSign, inALayoutBesideAnotherField, inAFormRow };
    for (Row kind : {Row::alone, Row::besideAPercentSign, Row::inALayoutBesideAnotherField, Row::inAFormRow}) {
        SCOPED_TRACE(int(kind));
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* field = new DecimalField(Decimal(1), DecimalField::Format::plain);
        QWidget* neighbour = nullptr;
        switch (kind) {
        case Row::alone:
            column->addWidget(field);
            break;
        case Row::besideAPercentSign: {
            // Here the row is a widget with a layout of its own, while the next case nests a bare
            // layout in the column, with no widget around the field and its neighbour.
            auto* row = new QWidget;
            auto* across = new QHBoxLayout(row);
            across->setContentsMargins(0, 0, 0, 0);
            across->addWidget(field);
            neighbour = new QLabel(QStringLiteral("%"));
            across->addWidget(neighbour);
            column->addWidget(row);
            break;
        }
        case Row::inALayoutBesideAnotherField: {
            auto* across = new QHBoxLayout;
            across->addWidget(new QLabel(QStringLiteral("Width")));
            across->addWidget(field);
            neighbour = new DecimalField(Decimal(2), DecimalField::Format::plain);
            across->addWidget(neighbour);
            column->addLayout(across);
            break;
        }
        case Row::inAFormRow: {
            auto* form = new QFormLayout;
            neighbour = new QLabel(QStringLiteral("Rate"));
            form->addRow(static_cast<QLabel*>(neighbour), field);
            column->addLayout(form);
            break;
        }
        }
        auto* below = new QLineEdit;
        column->addWidget(below);
        // The stretch takes up the spare height, so the rows stay at their natural height and the
        // message's room comes out of the empty space at the bottom.
        column->addStretch(1);
        page.resize(360, 300);
        ASSERT_TRUE(showActive(&page));

        // Measured in window coordinates, because the widgets compared can have different parents
        // and their own positions would not share an origin.
        const auto top = [](const QWidget* widget) { return widget->mapTo(widget->window(), QPoint(0, 0)).y(); };
        const int belowBefore = top(below);
        const int neighbourBefore = neighbour ? top(neighbour) : 0;
        retypeField(field, "4.50");
        expectMessageUnderField(field, "refused");
        const int room = FieldMessage::label(field)->height();
        // At least the label's height, not exactly it, as the layout may add spacing around the
        // message.
        EXPECT_GE(top(below) - belowBefore, room);
        if (kind == Row::inAFormRow) {
            // The form's label stays level with the field's text, not with its message.
            EXPECT_LT(top(neighbour), fieldFrameInWindow(field).bottom());
        } else if (neighbour) {
            EXPECT_EQ(top(neighbour), neighbourBefore) << "the row's other controls stay put";
        }

        QTest::keyClick(field, Qt::Key_Tab);
        settleLayouts();
        expectMessageUnderField(field, "left refused");
        // The same digits with a comma are a valid German number, so the message has no more
        // reason to stay and the positions can be compared with the first ones.
        retypeField(field, "4,50");
        QTest::keyClick(field, Qt::Key_Tab);
        settleLayouts();
        EXPECT_EQ(top(below), belowBefore) << "the room is given back once the text is mended";
        if (neighbour) {
            EXPECT_EQ(top(neighbour), neighbourBefore);
        }
    }
}

// ---- Every number field of the studio ----

namespace {

// The sweep counts the fields it has been through, and the tests require a minimum: a sweep that
// found no field at all would otherwise pass. The count runs on over several calls within one
// test.
class NumberFieldSweepTest : public StoreFixture {
protected:
    // Types a German-refused text into every number field shown under `root`: each one
    // keeps its value and says why beside itself, also once left, until a value is set.
    void sweep(QWidget* root, const QString& where)
    {
        for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
            auto* field = dynamic_cast<DecimalField*>(edit);
            // isVisible is true only when every ancestor is shown as well, so the root must be on
            // screen before the sweep, and fields on hidden pages or in collapsed parts are passed
            // over.
            if (!field || !field->isVisible() || !field->isEnabled() || field->isReadOnly())
                continue;
            const std::string name = (where + " / " + (field->objectName().isEmpty() ? field->accessibleName()
                                                                                         : field->objectName()))
                                         .toStdString();
            // Laid out and in view, as a field is when the owner types in it.
            QCoreApplication::processEvents();
            // The walk goes up through all ancestors, because scroll areas can be nested and each
            // has to bring the field into its own view.
            for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(w))
                    area->ensureWidgetVisible(field);
            const Decimal before = field->value();
            const QString shownBefore = field->text();
            retypeField(field, QStringLiteral("4.50"));
            // A failed ASSERT returns from the sweep alone: the root's remaining fields are
            // skipped, but the calling test goes on.
            ASSERT_TRUE(field->hasFocus()) << name;
            EXPECT_EQ(field->value(), before) << name << ": not even the 4 typed first";
            // Two messages are accepted, since a field for whole numbers has no use for the hint
            // 4,50 and asks for a whole number instead.
            EXPECT_TRUE(FieldMessage::text(field).contains(QStringLiteral("4,50"))
                        || FieldMessage::text(field).startsWith(QStringLiteral("Enter a whole number")))
                << name << ": " << FieldMessage::text(field).toStdString();
            expectMessageUnderField(field, name);
            field->clearFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(field->text(), QStringLiteral("4.50")) << name;
            EXPECT_FALSE(FieldMessage::text(field).isEmpty()) << name;
            EXPECT_EQ(field->value(), before) << name;
            // The value set is the one the field already holds, yet it must still clear the
            // refused text and its message; a setter that returned early on an equal value would
            // fail here. It also leaves the field as it was found before the next one is typed
            // into.
            field->setValue(before);
            EXPECT_EQ(field->text(), shownBefore) << name;
            EXPECT_EQ(FieldMessage::text(field), QString()) << name;
            ++checked;
        }
    }

    const LocaleSwitch restore;
    TestPlatform platform;
    int checked = 0;
};

} // namespace

TEST_F(NumberFieldSweepTest, EverySectionsNumberFieldSaysWhyItKeepsItsValue)
{
    // Set before the window is built, so the texts noted before typing are in German form and can
    // be matched again after the reset.
    LocaleSwitch::set("de_DE");
    addProduct("Becher");
    addCustomer("Rosa");
    StudioEnvironment environment{*store, platform};
    MainWindow window(environment);
    window.resize(1400, 900);
    ASSERT_TRUE(showActive(&window));
    for (AppSection section : allCases<AppSection>()) {
        window.rootView()->selectSection(section);
        // Some sections' first showing leaves no window active on the offscreen desktop.
        ASSERT_TRUE(showActive(&window));
        QCoreApplication::processEvents();
        if (auto* settings = qobject_cast<SettingsView*>(window.rootView()->currentScreen())) {
            settings->createDefaults();
            // Lets what the defaults change reach the screen before the sweep collects its fields.
            QCoreApplication::processEvents();
        }
        sweep(window.rootView()->currentScreen(), title(section));
    }
    EXPECT_GE(checked, 25) << "the commercial pages, deals, designer and settings fields";
}

TEST_F(NumberFieldSweepTest, EveryEditorSheetsNumberFieldSaysWhyItKeepsItsValue)
{
    LocaleSwitch::set("de_DE");
    Product* product = addProduct("Becher");
    Customer* customer = addCustomer("Rosa");
    // The store takes ownership of the material and hands back a plain pointer, which stays usable
    // here because the fixture's store outlives the sheets.
    InventoryMaterial* material = store->insert(std::make_unique<InventoryMaterial>());
    // Some sheets are opened on a record and others with nullptr in its place, so both ways of
    // opening an editor are swept. The sheets have no parent widget; the array owns them.
    std::unique_ptr<QWidget> sheets[] = {
        std::make_unique<ProductEditorView>(*store, product),
        std::make_unique<DesignTemplateEditorView>(*store, nullptr),
        std::make_unique<OrderEditorView>(*store, nullptr, QList{customer}, QList{product}, nullptr),
        std::make_unique<InventoryMaterialEditorView>(*store, material),
        std::make_unique<InventoryAdjustmentView>(*store, *material, InventoryAdjustmentMode::restock,
                                                  [](const QString&) {}),
    };
    for (auto& sheet : sheets) {
        ASSERT_TRUE(showActive(sheet.get()));
        sweep(sheet.get(), sheet->windowTitle().isEmpty() ? sheet->metaObject()->className() : sheet->windowTitle());
    }
    // The pricing calculator of the orders screen, opened.
    PricingCalculatorPanel panel(nullptr);
    // Expanded before its size hint is read, so that the height covers the opened fields; those of
    // a collapsed panel would not be visible to the sweep.
    panel.setExpanded(true);
    panel.resize(760, panel.sizeHint().height());
    ASSERT_TRUE(showActive(&panel));
    sweep(&panel, QStringLiteral("Pricing calculator"));
    // The minimum covers the sheets and the calculator together.
    EXPECT_GE(checked, 30);
}
