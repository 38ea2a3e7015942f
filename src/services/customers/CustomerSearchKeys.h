#pragma once

// The customers' searched texts, folded once and kept with the store, so a keystroke in
// the customers search at 100,000 customers looks through one run of memory rather than
// four texts of every customer, each somewhere else.
//
// A customer's name, business name, email and phone are folded and kept side by side,
// each followed by a character no search text holds, so a text found there is inside
// one of them; the type's title is looked at once per search. That is what
// CustomerListing::matches says, and the keys answer exactly as it does. They follow
// the store's changes: a customer inserted, changed or deleted has its key made again
// as the store announces it, or at the next search within the same turn. A search text
// holding that character or characters outside the basic plane, and a search before
// the customers have been read, ask each customer.

#include "services/shell/SearchKeySlots.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class Customer;
class StoreContext;
class StoreObject;

class CustomerSearchKeys : public QObject {
public:
    // The keys kept with this store (made on first use).
    static CustomerSearchKeys& of(StoreContext& store);

    // The customers among `customers` that match the search text, in the given order;
    // the same list as CustomerListing::search.
    QList<Customer*> matching(const QList<Customer*>& customers, const QString& searchText);

    // Makes the keys of the next few thousand customers (a few milliseconds), so that
    // they are made between events before the owner first searches; the first search
    // makes what is left at once. True once every customer has a key.
    bool prepareStep();

private:
    struct Key {
        std::uint32_t textStart = 0; // in m_texts
        std::uint32_t textLength = 0;
        std::uint8_t type = 0;
    };

    explicit CustomerSearchKeys(StoreContext& store);

    void clear();
    void follow(const QList<StoreObject*>& records);
    void remake(const Customer& customer);

    StoreContext& m_store;
    bool m_made = false;
    QList<Customer*> m_preparing; // the customers, by name, whose keys are being made
    qsizetype m_prepared = 0;
    std::uint64_t m_currentAt = 0; // the store's change count the keys are current for
    SearchKeySlots<Customer, Key> m_keys;
    std::u16string m_texts; // every key's folded texts, side by side
};
