#pragma once

// The fields the customer editor changes, as it holds them until Save, and the one way
// they are written to a customer or make a new one.

#include "models/Customer.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <memory>

struct CustomerDraft {
    QString name;
    QString businessName;
    CustomerType customerType = CustomerType::individual;
    QString email;
    QString phoneNumber;
    PreferredContactMethod preferredContactMethod = PreferredContactMethod::noPreference;
    QString billingAddress;
    QString shippingAddress;
    QString notes;

    // The customer's values; a stored type or contact text that names no case reads as
    // that field's fallback case.
    static CustomerDraft of(const Customer& customer);

    // The name as it is stored: trimmed. Save needs one.
    QString savedName() const { return name.trimmed(); }

    // Writes the fields into the customer: the name trimmed, every other text as typed. A
    // type or contact method that is the customer's case already keeps its stored text,
    // even one this version does not know. Its id, creation date and orders stay.
    void writeTo(Customer& customer) const;
    std::unique_ptr<Customer> make(const QUuid& id, const QDateTime& created) const;
};
