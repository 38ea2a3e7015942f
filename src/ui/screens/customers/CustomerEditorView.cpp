/*
 * Edits one customer, or collects the details of a new one, by way of a CustomerDraft. The
 * constructor fills the fields from a draft and registers each field against its draft member;
 * draft() reads them back; commit() checks the name and then writes to the record or inserts one.
 * m_customer tells the two modes apart: it is null until a new customer has been saved.
 */
#include "ui/screens/customers/CustomerEditorView.h"

#include "models/Customer.h"
#include "store/StoreContext.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUuid>

namespace {

// Filled through showPlainTextValue() and read back in draft() through plainTextValue(). Keep the
// two calls as a pair when changing how a multi-line text is shown.
GrowingTextEdit* addressField(const QString& objectName, const QString& text)
{
    auto* field = new GrowingTextEdit(2, 4);
    field->setObjectName(objectName);
    showPlainTextValue(field, text);
    return field;
}

} // namespace

CustomerEditorView::CustomerEditorView(StoreContext& store, Customer* customer, QWidget* parent)
    : EditorSheet(customer ? tr("Edit Customer") : tr("Add Customer"), QSize(560, 620), parent)
    , m_store(store)
    , m_customer(customer)
{
    // With no customer this is a default draft, so both modes fill the fields through the same
    // code and the pickers start on the draft's default cases.
    const CustomerDraft opened = customer ? CustomerDraft::of(*customer) : CustomerDraft();

    auto* customerSection = new FormSection(tr("Customer"));
    m_name = textField(opened.name, QStringLiteral("customerNameField"));
    m_businessName = textField(opened.businessName, QStringLiteral("businessNameField"));
    m_customerType = rawValuePicker<CustomerType>(QStringLiteral("customerTypePicker"));
    pickCase(m_customerType, opened.customerType);
    customerSection->addRow(tr("Customer name"), m_name);
    customerSection->addRow(tr("Business name"), m_businessName);
    customerSection->addRow(tr("Customer type"), m_customerType);

    auto* contactSection = new FormSection(tr("Contact"));
    m_email = textField(opened.email, QStringLiteral("emailField"));
    m_phone = textField(opened.phoneNumber, QStringLiteral("phoneField"));
    m_preferredContact = rawValuePicker<PreferredContactMethod>(QStringLiteral("preferredContactPicker"));
    pickCase(m_preferredContact, opened.preferredContactMethod);
    contactSection->addRow(tr("Email"), m_email);
    contactSection->addRow(tr("Phone"), m_phone);
    contactSection->addRow(tr("Preferred contact"), m_preferredContact);

    auto* addressSection = new FormSection(tr("Addresses"));
    m_billingAddress = addressField(QStringLiteral("billingAddressField"), opened.billingAddress);
    m_shippingAddress = addressField(QStringLiteral("shippingAddressField"), opened.shippingAddress);
    addressSection->addRow(tr("Billing address"), m_billingAddress);
    addressSection->addRow(tr("Shipping address"), m_shippingAddress);

    auto* notesSection = new FormSection(tr("Notes"));
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setAccessibleName(tr("Notes"));
    // Tab moves on to the next control. Without this the notes would take it as a typed character
    // and hold the keyboard focus.
    m_notes->setTabChangesFocus(true);
    m_notes->setMinimumHeight(90);
    showPlainTextValue(m_notes, opened.notes);
    notesSection->addWideRow(m_notes);

    addSection(customerSection);
    addSection(contactSection);
    addSection(addressSection);
    addSection(notesSection);
    setFirstField(m_name);

    // Pairs each draft member with the field that edits it. A new customer field has to be added
    // in three places: where the widget is made, in this list and in draft(). The first lambda
    // dereferences the constructor's argument, so it may run only when a customer was passed in;
    // saving a new one changes m_customer but not that captured pointer.
    followRecord<CustomerDraft>(store, customer,
                                {sheetField(&CustomerDraft::name, m_name),
                                 sheetField(&CustomerDraft::businessName, m_businessName),
                                 sheetField(&CustomerDraft::customerType, m_customerType),
                                 sheetField(&CustomerDraft::email, m_email),
                                 sheetField(&CustomerDraft::phoneNumber, m_phone),
                                 sheetField(&CustomerDraft::preferredContactMethod, m_preferredContact),
                                 sheetField(&CustomerDraft::billingAddress, m_billingAddress),
                                 sheetField(&CustomerDraft::shippingAddress, m_shippingAddress),
                                 sheetField(&CustomerDraft::notes, m_notes)},
                                [customer] { return CustomerDraft::of(*customer); }, [this] { return draft(); });
}

// Takes the texts as they stand in the widgets, with no trimming or checking, so it can be called
// while the form is half filled in. The name rule is applied in commit().
CustomerDraft CustomerEditorView::draft() const
{
    CustomerDraft draft;
    draft.name = m_name->text();
    draft.businessName = m_businessName->text();
    draft.customerType = pickedCase<CustomerType>(m_customerType);
    draft.email = m_email->text();
    draft.phoneNumber = m_phone->text();
    draft.preferredContactMethod = pickedCase<PreferredContactMethod>(m_preferredContact);
    draft.billingAddress = plainTextValue(m_billingAddress);
    draft.shippingAddress = plainTextValue(m_shippingAddress);
    draft.notes = plainTextValue(m_notes);
    return draft;
}

bool CustomerEditorView::commit()
{
    // Only the name is trimmed and only the name is required; every other text is
    // kept exactly as typed.
    const CustomerDraft values = draft();
    // The check uses the name in the form it would be saved in, so one made of spaces alone counts
    // as missing. The message is tied to the name field, and returning false here leaves the store
    // and the record untouched.
    if (values.savedName().isEmpty()) {
        setValidationMessage(tr("Enter a customer name before saving."), m_name);
        return false;
    }
    // A new record gets its identifier and time only at this point, so a sheet closed without
    // saving creates nothing. Keeping the inserted record in m_customer means another commit()
    // would update that record and not insert a second one.
    if (m_customer)
        values.writeTo(*m_customer);
    else
        m_customer = m_store.insert(values.make(QUuid::createUuid(), now()));
    return true;
}

QString CustomerEditorView::sheetName() const
{
    // Uses the name stored in the record, not the text being typed, so it stays the same during an
    // edit until commit() writes. Before a new customer is saved there is no record, and the
    // sheet's title stands in.
    return m_customer ? QStringLiteral("Customer ") + m_customer->name() : title();
}
