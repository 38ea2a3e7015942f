/*
 * Carries a customer's editable fields into a draft and back out, onto the same customer or into a
 * new one, with the name trimmed only on the way out so that the draft keeps it as typed.
 */
#include "services/customers/CustomerDraft.h"

CustomerDraft CustomerDraft::of(const Customer& customer)
{
    CustomerDraft draft;
    draft.name = customer.name();
    draft.businessName = customer.businessName();
    draft.customerType = customer.customerType();
    draft.email = customer.email();
    draft.phoneNumber = customer.phoneNumber();
    draft.preferredContactMethod = customer.preferredContactMethod();
    draft.billingAddress = customer.billingAddress();
    draft.shippingAddress = customer.shippingAddress();
    draft.notes = customer.notes();
    return draft;
}

void CustomerDraft::writeTo(Customer& customer) const
{
    customer.setName(savedName());
    customer.setBusinessName(businessName);
    customer.setEmail(email);
    customer.setPhoneNumber(phoneNumber);
    customer.setBillingAddress(billingAddress);
    customer.setShippingAddress(shippingAddress);
    // Both sides are compared as read cases. An unknown stored text reads as the fallback in the
    // draft and again here, so an untouched field compares equal and the setter, which would
    // replace that text, is not called.
    if (preferredContactMethod != customer.preferredContactMethod())
        customer.setPreferredContactMethod(preferredContactMethod);
    if (customerType != customer.customerType())
        customer.setCustomerType(customerType);
    customer.setNotes(notes);
}

std::unique_ptr<Customer> CustomerDraft::make(const QUuid& id, const QDateTime& created) const
{
    return std::make_unique<Customer>(id, savedName(), businessName, email, phoneNumber, billingAddress,
                                      shippingAddress, preferredContactMethod, customerType, notes, created);
}
