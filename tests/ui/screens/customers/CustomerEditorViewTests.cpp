// The customer editor sheet: validation, trimming, new records and edits.

#include "ui/screens/customers/CustomerEditorView.h"

#include "support/StoreFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Exercises the customer editor sheet against a real store, from its start values through
// validation to the saved record. A test opens a sheet for a new or an existing customer, fills
// the fields through the helpers and clicks a button. It then checks both sides: what the sheet
// shows, and what the store or the Customer object holds. A refused save leaves the sheet open
// with its message, while a successful save or a cancel hides it. The fixed clock has to be
// installed before Save is pressed, because the creation date of a new record is compared with it.
class CustomerEditorViewTest : public StoreFixture {
protected:
    // A null customer opens the sheet for a new record, and a pointer opens it for editing that
    // record. The caller owns the sheet, so it can still be questioned after Save or Cancel has
    // hidden it.
    std::unique_ptr<CustomerEditorView> openEditor(Customer* customer)
    {
        auto editor = std::make_unique<CustomerEditorView>(*store, customer);
        // The clock is replaced after construction, so the creation date has to be read through
        // `now` at a later point for the tests to see the fixed time.
        editor->now = [this] { return clock; };
        // The sheet must be shown, because isVisible() is false for a child of a hidden window and
        // the visibility checks would then prove nothing.
        editor->show();
        return editor;
    }

    static void type(QLineEdit* field, const QString& text)
    {
        // With the old text selected, insert() replaces it. Without this step "Cleo Park" would be
        // added to the "Cleo" already in the field, and an empty text would clear nothing.
        field->selectAll();
        field->insert(text);
    }

    // Picks an option by its shown text, so a test does not depend on the order of the options.
    static void choose(QComboBox* picker, const QString& option)
    {
        const int index = picker->findText(option);
        // findText() gives -1 for an unknown option, and setting that index would silently clear
        // the picker. The assertion leaves this helper alone; the calling test runs on with the
        // failure recorded.
        ASSERT_GE(index, 0) << option.toStdString();
        picker->setCurrentIndex(index);
    }

    // Sends a real click, so the button's own connection to the save is covered as well.
    static void pressSave(CustomerEditorView& editor) { QTest::mouseClick(editor.saveButton(), Qt::LeftButton); }

    QDateTime clock = at("2026-03-15T12:00:00Z");
};

} // namespace

TEST_F(CustomerEditorViewTest, ShowsTheTitleSizeAndStartValuesOfANewCustomer)
{
    auto editor = openEditor(nullptr);
    EXPECT_EQ(editor->title(), "Add Customer");
    EXPECT_EQ(editor->size(), QSize(560, 620));
    EXPECT_TRUE(editor->nameField()->text().isEmpty());
    EXPECT_EQ(editor->customerTypePicker()->currentText(), "Individual");
    EXPECT_EQ(editor->preferredContactPicker()->currentText(), "No Preference");
    EXPECT_EQ(editor->customerTypePicker()->count(), 10);
    // Ten options make 9 the last index, so "Other" closes the list.
    EXPECT_EQ(editor->customerTypePicker()->itemText(9), "Other");
    EXPECT_GE(editor->notesField()->minimumHeight(), 90);
    // The sheet itself is visible here, so a false result means that the label is hidden in its
    // own right.
    EXPECT_FALSE(editor->validationLabel()->isVisible());
}

TEST_F(CustomerEditorViewTest, SavingANewCustomerTrimsOnlyTheNameAndRequiresIt)
{
    struct Case {
        const char* name;
        const char* typedName;
        const char* typedBusiness;
        const char* storedName; // nullptr: refused
    };
    // The second name holds a line feed, a tab and an em space (U+2003), so trimming must cover
    // Unicode white space and not just the plain space. What remains is empty, and the save is
    // refused as for the first case.
    const Case cases[] = {
        {"empty name", "", "Studio", nullptr},
        {"spaces and line breaks", "  \n\t \u2003", "Studio", nullptr},
        {"name with spaces around", "  Ada Lovelace  ", "  Engine Works  ", "Ada Lovelace"},
        {"name with a trailing line break", "Ada\n", "", "Ada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by the four cases, so counts are compared with the state before each
        // save: the two refusals stay at 0, the third case goes from 0 to 1 and the fourth from 1
        // to 2.
        const qsizetype before = store->count<Customer>();
        auto editor = openEditor(nullptr);
        type(editor->nameField(), QString::fromUtf8(c.typedName));
        type(editor->businessNameField(), QString::fromUtf8(c.typedBusiness));
        pressSave(*editor);

        if (!c.storedName) {
            EXPECT_EQ(store->count<Customer>(), before);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->validationMessage(), "Enter a customer name before saving.");
            EXPECT_TRUE(editor->validationLabel()->isVisible());
            // Every typed value is kept for the next try.
            EXPECT_EQ(editor->businessNameField()->text(), QString::fromUtf8(c.typedBusiness));
            continue;
        }
        // Stops the test when nothing was stored, since the checks below read the saved record.
        ASSERT_EQ(store->count<Customer>(), before + 1);
        EXPECT_FALSE(editor->isVisible());
        // After a save the sheet hands out the record it inserted, where a sheet for a new
        // customer started from a null pointer.
        const Customer* saved = editor->customer();
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(saved->isInserted());
        EXPECT_EQ(saved->name(), QString::fromUtf8(c.storedName));
        // The business name keeps its two spaces at both ends: "  Engine Works  " is stored as
        // typed, while the name beside it becomes "Ada Lovelace".
        EXPECT_EQ(saved->businessName(), QString::fromUtf8(c.typedBusiness));
        EXPECT_EQ(saved->preferredContactMethodRawValue(), "No Preference");
        EXPECT_EQ(saved->customerTypeRawValue(), "Individual");
        EXPECT_EQ(saved->dateCreated(), clock);
        EXPECT_TRUE(saved->orders().isEmpty());
        EXPECT_FALSE(saved->id().isNull());
    }
}

TEST_F(CustomerEditorViewTest, ANewCustomerKeepsEveryOtherTextAsTypedAndThePickedCases)
{
    auto editor = openEditor(nullptr);
    type(editor->nameField(), "Bea");
    type(editor->emailField(), " bea@example.com ");
    // The phone number is free text: words are accepted and stored without a format check.
    type(editor->phoneField(), "not a number");
    // The multi-line fields are set directly, since the `type` helper works on QLineEdit.
    editor->billingAddressField()->setPlainText("1 Main St\nSpringfield");
    editor->shippingAddressField()->setPlainText(" Dock 4 ");
    editor->notesField()->setPlainText("Prefers matte vinyl.\n");
    choose(editor->customerTypePicker(), "Wedding Client");
    choose(editor->preferredContactPicker(), "Text Message");
    pressSave(*editor);

    const QList<Customer*> customers = store->fetch<Customer>();
    ASSERT_EQ(customers.size(), 1);
    const Customer* saved = customers.front();
    EXPECT_EQ(saved->email(), " bea@example.com ");
    EXPECT_EQ(saved->phoneNumber(), "not a number");
    EXPECT_EQ(saved->billingAddress(), "1 Main St\nSpringfield");
    EXPECT_EQ(saved->shippingAddress(), " Dock 4 ");
    EXPECT_EQ(saved->notes(), "Prefers matte vinyl.\n");
    EXPECT_EQ(saved->customerTypeRawValue(), "Wedding Client");
    EXPECT_EQ(saved->preferredContactMethodRawValue(), "Text Message");
}

TEST_F(CustomerEditorViewTest, EditingWritesTheCopyBackAndKeepsIdentityCreationDateAndOrders)
{
    Customer* customer = addCustomer("Cleo");
    customer->setNotes("Old notes");
    CustomerOrder* order = store->insert(makeOrder("QDV-20250131-001", customer));
    // The identity and creation date are noted before the edit, because the save changes the same
    // object and there would be nothing left to compare with.
    const QUuid id = customer->id();
    const QDateTime created = customer->dateCreated();

    auto editor = openEditor(customer);
    EXPECT_EQ(editor->title(), "Edit Customer");
    EXPECT_EQ(editor->nameField()->text(), "Cleo");
    EXPECT_EQ(editor->preferredContactPicker()->currentText(), "Email");
    EXPECT_EQ(editor->notesField()->toPlainText(), "Old notes");

    type(editor->nameField(), " Cleo Park ");
    type(editor->phoneField(), "555-0100");
    choose(editor->customerTypePicker(), "Realtor");
    // Emptying a field that had text must reach the record; a save that skipped empty fields would
    // leave "Old notes" in place.
    editor->notesField()->setPlainText(QString());
    pressSave(*editor);

    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(store->count<Customer>(), 1);
    EXPECT_EQ(customer->name(), "Cleo Park");
    EXPECT_EQ(customer->phoneNumber(), "555-0100");
    EXPECT_EQ(customer->customerTypeRawValue(), "Realtor");
    EXPECT_EQ(customer->notes(), "");
    EXPECT_EQ(customer->id(), id);
    EXPECT_EQ(customer->dateCreated(), created);
    // The link is checked from both ends, the customer's list and the order's pointer, since an
    // edit that replaced the record would break one of them.
    EXPECT_EQ(customer->orders(), QList<CustomerOrder*>{order});
    EXPECT_EQ(order->customer(), customer);
}

TEST_F(CustomerEditorViewTest, UnknownStoredTextsShowAsTheFallbackCasesAndAreKeptUntilChosen)
{
    Customer* customer = addCustomer("Dara");
    // The raw setters accept a text that matches no option, as a record with values unknown to the
    // pickers would hold.
    customer->setCustomerTypeRawValue("Future Type");
    customer->setPreferredContactMethodRawValue("Pigeon");

    auto editor = openEditor(customer);
    EXPECT_EQ(editor->customerTypePicker()->currentText(), "Other");
    EXPECT_EQ(editor->preferredContactPicker()->currentText(), "No Preference");
    // A change to the name alone makes the save do some work. If it also wrote back what the
    // pickers show, "Future Type" would turn into "Other" and "Pigeon" into "No Preference".
    type(editor->nameField(), "Dara Quinn");
    pressSave(*editor);
    EXPECT_EQ(customer->name(), "Dara Quinn");
    EXPECT_EQ(customer->customerTypeRawValue(), "Future Type");
    EXPECT_EQ(customer->preferredContactMethodRawValue(), "Pigeon");

    // A fresh sheet reads the record again; this time both pickers are moved, so their choices
    // replace the unknown texts.
    auto choosing = openEditor(customer);
    choose(choosing->customerTypePicker(), "Realtor");
    choose(choosing->preferredContactPicker(), "Phone");
    pressSave(*choosing);
    EXPECT_EQ(customer->customerTypeRawValue(), "Realtor");
    EXPECT_EQ(customer->preferredContactMethodRawValue(), "Phone");
}

TEST_F(CustomerEditorViewTest, CancelLeavesTheRecordAsItWas)
{
    Customer* customer = addCustomer("Eli");
    // Saving first clears the pending insert of Eli, so that hasChanges() at the end speaks about
    // the cancelled edit and nothing else.
    ASSERT_TRUE(store->save());

    auto editor = openEditor(customer);
    type(editor->nameField(), "Someone Else");
    type(editor->emailField(), "else@example.com");
    choose(editor->customerTypePicker(), "Dealership");
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);

    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(customer->name(), "Eli");
    EXPECT_EQ(customer->email(), "");
    EXPECT_EQ(customer->customerTypeRawValue(), "Individual");
    EXPECT_EQ(store->count<Customer>(), 1);
    // Checks more than equal values: the sheet must not have touched the record at all, not even
    // to set and restore it.
    EXPECT_FALSE(store->hasChanges());
}

TEST_F(CustomerEditorViewTest, AFailedSaveCanBeFixedAndSavedAgain)
{
    auto editor = openEditor(nullptr);
    // Filling in the email while the name stays empty shows later that a refused save loses none
    // of the input.
    type(editor->emailField(), "fay@example.com");
    pressSave(*editor);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(store->count<Customer>(), 0);

    // The message is about the name: it goes once the owner types one.
    EXPECT_EQ(editor->validationMessage(), "Enter a customer name before saving.");
    type(editor->nameField(), "Fay");
    // The message disappears on typing, before Save is pressed again.
    EXPECT_EQ(editor->validationMessage(), QString());
    pressSave(*editor);

    EXPECT_FALSE(editor->isVisible());
    const QList<Customer*> customers = store->fetch<Customer>();
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers.front()->name(), "Fay");
    EXPECT_EQ(customers.front()->email(), "fay@example.com");
}

TEST_F(CustomerEditorViewTest, UneditedMultiLineTextsKeepTheirExactCharacters)
{
    // Pasted text often holds non-breaking spaces and Windows line ends; the text
    // editor would hand them back as plain spaces and bare line feeds.
    const QString notes = QString::fromUtf8("Gate code\u00a04411\r\nCall first");
    const QString billing = QString::fromUtf8("1\u00a0Main St\r\nWendlebrook");
    Customer* customer = addCustomer("Cleo");
    customer->setNotes(notes);
    customer->setBillingAddress(billing);

    auto editor = openEditor(customer);
    // The edit is made in another field, so the save runs while the two multi-line texts stay
    // untouched.
    type(editor->phoneField(), "555-0100");
    pressSave(*editor);
    EXPECT_EQ(customer->phoneNumber(), "555-0100");
    EXPECT_EQ(customer->notes(), notes);
    EXPECT_EQ(customer->billingAddress(), billing);

    // An edited field is saved as the owner left it.
    auto second = openEditor(customer);
    // Editing the notes must not count as an edit of the billing address, which still has to keep
    // its special characters.
    second->notesField()->setPlainText("Call first");
    pressSave(*second);
    EXPECT_EQ(customer->notes(), "Call first");
    EXPECT_EQ(customer->billingAddress(), billing);
}
