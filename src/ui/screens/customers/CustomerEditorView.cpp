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

GrowingTextEdit* addressField(const QString& objectName, const QString& text)
{
    auto* field = new GrowingTextEdit(2, 4);
    field->setObjectName(objectName);
    field->setPlainText(text);
    return field;
}

} // namespace

CustomerEditorView::CustomerEditorView(StoreContext& store, Customer* customer, QWidget* parent)
    : EditorSheet(customer ? tr("Edit Customer") : tr("Add Customer"), QSize(560, 620), parent)
    , m_store(store)
    , m_customer(customer)
{
    // The working copy: read once now; later changes to the record do not reach it.
    const auto text = [customer](const QString& (Customer::*getter)() const) {
        return customer ? (customer->*getter)() : QString();
    };

    auto* customerSection = new FormSection(tr("Customer"));
    m_name = textField(text(&Customer::name), QStringLiteral("customerNameField"));
    m_businessName = textField(text(&Customer::businessName), QStringLiteral("businessNameField"));
    m_customerType = rawValuePicker<CustomerType>(QStringLiteral("customerTypePicker"));
    m_shownType = customer ? customer->customerType() : CustomerType::individual;
    pickCase(m_customerType, m_shownType);
    customerSection->addRow(tr("Customer name"), m_name);
    customerSection->addRow(tr("Business name"), m_businessName);
    customerSection->addRow(tr("Customer type"), m_customerType);

    auto* contactSection = new FormSection(tr("Contact"));
    m_email = textField(text(&Customer::email), QStringLiteral("emailField"));
    m_phone = textField(text(&Customer::phoneNumber), QStringLiteral("phoneField"));
    m_preferredContact = rawValuePicker<PreferredContactMethod>(QStringLiteral("preferredContactPicker"));
    m_shownContact = customer ? customer->preferredContactMethod() : PreferredContactMethod::noPreference;
    pickCase(m_preferredContact, m_shownContact);
    contactSection->addRow(tr("Email"), m_email);
    contactSection->addRow(tr("Phone"), m_phone);
    contactSection->addRow(tr("Preferred contact"), m_preferredContact);

    auto* addressSection = new FormSection(tr("Addresses"));
    m_billingAddress = addressField(QStringLiteral("billingAddressField"), text(&Customer::billingAddress));
    m_shippingAddress = addressField(QStringLiteral("shippingAddressField"), text(&Customer::shippingAddress));
    addressSection->addRow(tr("Billing address"), m_billingAddress);
    addressSection->addRow(tr("Shipping address"), m_shippingAddress);

    auto* notesSection = new FormSection(tr("Notes"));
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setAccessibleName(tr("Notes"));
    m_notes->setTabChangesFocus(true);
    m_notes->setMinimumHeight(90);
    m_notes->setPlainText(text(&Customer::notes));
    notesSection->addWideRow(m_notes);

    for (const QPlainTextEdit* field : {m_billingAddress, m_shippingAddress, m_notes})
        m_shownTexts.insert(field, field->toPlainText());

    addSection(customerSection);
    addSection(contactSection);
    addSection(addressSection);
    addSection(notesSection);
    setFirstField(m_name);
}

QString CustomerEditorView::editedText(const QPlainTextEdit* field, const QString& stored) const
{
    const QString text = field->toPlainText();
    return text == m_shownTexts.value(field) ? stored : text;
}

bool CustomerEditorView::commit()
{
    // Only the name is trimmed and only the name is required; every other text is
    // kept exactly as typed.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        setValidationMessage(tr("Enter a customer name before saving."), m_name);
        return false;
    }
    const PreferredContactMethod contact = pickedCase<PreferredContactMethod>(m_preferredContact);
    const CustomerType type = pickedCase<CustomerType>(m_customerType);

    if (m_customer) {
        m_customer->setName(name);
        m_customer->setBusinessName(m_businessName->text());
        m_customer->setEmail(m_email->text());
        m_customer->setPhoneNumber(m_phone->text());
        m_customer->setBillingAddress(editedText(m_billingAddress, m_customer->billingAddress()));
        m_customer->setShippingAddress(editedText(m_shippingAddress, m_customer->shippingAddress()));
        // A picker left on the case it opened with keeps the stored text, even one
        // this version does not know.
        if (contact != m_shownContact)
            m_customer->setPreferredContactMethod(contact);
        if (type != m_shownType)
            m_customer->setCustomerType(type);
        m_customer->setNotes(editedText(m_notes, m_customer->notes()));
    } else {
        m_customer = m_store.insert(std::make_unique<Customer>(
            QUuid::createUuid(), name, m_businessName->text(), m_email->text(), m_phone->text(),
            m_billingAddress->toPlainText(), m_shippingAddress->toPlainText(), contact, type, m_notes->toPlainText(),
            now()));
    }
    return true;
}
