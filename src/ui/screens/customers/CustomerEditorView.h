#pragma once

// The sheet that adds a customer or changes one. It edits a copy of the fields taken
// when it opens, following the record's changes in other windows; the record is touched
// only by a successful Save, which trims and requires the name. Neither Save nor Cancel
// saves the store: the autosave does.

#include "core/StudioClock.h"
#include "models/Customer.h"
#include "services/customers/CustomerDraft.h"
#include "ui/components/EditorSheet.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class StoreContext;

class CustomerEditorView : public EditorSheet {
    Q_OBJECT
public:
    // `customer` null: a new customer is added; otherwise that record is edited.
    CustomerEditorView(StoreContext& store, Customer* customer, QWidget* parent = nullptr);

    // Where a new customer's creation date comes from.
    StudioClock now = systemNow;

    Customer* customer() const { return m_customer; }
    // The form's values now.
    CustomerDraft draft() const;

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* businessNameField() const { return m_businessName; }
    QComboBox* customerTypePicker() const { return m_customerType; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* phoneField() const { return m_phone; }
    QComboBox* preferredContactPicker() const { return m_preferredContact; }
    QPlainTextEdit* billingAddressField() const { return m_billingAddress; }
    QPlainTextEdit* shippingAddressField() const { return m_shippingAddress; }
    QPlainTextEdit* notesField() const { return m_notes; }

    QString sheetName() const override;

protected:
    bool commit() override;

private:
    StoreContext& m_store;
    Customer* m_customer;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_businessName = nullptr;
    QComboBox* m_customerType = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_phone = nullptr;
    QComboBox* m_preferredContact = nullptr;
    QPlainTextEdit* m_billingAddress = nullptr;
    QPlainTextEdit* m_shippingAddress = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};
