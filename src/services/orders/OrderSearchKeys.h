#pragma once

// The orders' searched texts, folded once and kept with the store, so a keystroke in the
// orders search looks through every order without visiting its customer and its lines.
//
// A search looks for the typed text inside an order's number, its customer's name, its
// product summary and the titles of its status and payment status (OrderListing::
// matches says exactly how; the proofs queue's search, ProofListing::matches, the same
// but for the proof approval's title in place of the payment's). Most of those texts repeat from order to order (a
// customer's name on each of their orders, a product's name on thousands of lines): each
// distinct text is folded and kept once, and a search looks in each of them once, then
// goes through the orders asking only which of their texts matched; the order numbers,
// one per order, are kept folded side by side. A keystroke at 200,000 orders takes a few
// milliseconds where visiting every order's records took hundreds.
//
// The keys follow the store's changes: each order, line or customer inserted, changed or
// deleted has the keys of its orders made again as the store announces it, or at the
// next search within the same turn. A search text with a comma (which may run from one
// product name into the next in the joined summary) or with characters outside the
// basic plane is answered by asking each order, as are searches made before the orders,
// their lines and the customers have all been read.

#include "services/shell/SearchKeySlots.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CustomerOrder;
class StoreContext;
class StoreObject;

class OrderSearchKeys : public QObject {
public:
    // The keys kept with this store (made on first use).
    static OrderSearchKeys& of(StoreContext& store);

    // Which titles an order is searched by besides its status's: the orders screen's
    // search looks at its payment status, the proofs queue's at its proof approval.
    enum class Titles { payment, proofApproval };

    // The orders among `orders` that match the search text, in the given order; the
    // same list as asking each order OrderListing::matches (payment) or
    // ProofListing::matches (proof approval).
    QList<CustomerOrder*> matching(const QList<CustomerOrder*>& orders, const QString& searchText,
                                   Titles titles = Titles::payment);

    // Makes the keys of the next few thousand orders (a few milliseconds), so that a
    // large store's keys are made between events before the owner first searches; the
    // first search makes what is left at once. True once every order has its key. The
    // orders, their lines and the customers must have been read.
    bool prepareStep();

private:
    // One order's key, its texts inline where they fit, so that looking at an order is
    // one read of memory rather than one per text (which, over 200,000 orders, is what
    // takes the time). Kept in the order of the orders' due dates, the order a search
    // usually goes through them.
    struct Key {
        static constexpr std::size_t inlineUnits = 20;
        static constexpr std::size_t inlineNames = 5;
        std::array<char16_t, inlineUnits> number{}; // folded, when it fits
        std::array<std::int32_t, inlineNames> names{}; // product name texts, in m_texts
        std::int32_t customerText = -1; // in m_texts; -1 without a customer
        std::uint32_t numberSpill = 0;   // in m_numbers, for a longer number
        std::uint32_t namesSpill = 0;    // in m_names, for the names past inlineNames
        std::uint16_t numberLength = 0;
        std::uint16_t nameCount = 0;
        std::uint8_t status = 0;
        std::uint8_t payment = 0;
        std::uint8_t proofApproval = 0;
    };

    explicit OrderSearchKeys(StoreContext& store);

    bool usable() const;
    void clear();
    void makeAll();
    void follow(const QList<StoreObject*>& records);
    void followTurn();
    void remake(CustomerOrder* order);
    std::int32_t textNumber(const QString& text);

    StoreContext& m_store;
    bool m_made = false;
    std::size_t m_prepared = 0; // orders (in the store's order) keyed so far while preparing
    std::uint64_t m_currentAt = 0; // the store's change count the keys are current for
    SearchKeySlots<CustomerOrder, Key> m_keys;
    std::u16string m_numbers;           // the folded order numbers too long to be inline
    std::vector<std::int32_t> m_names;  // the product name texts past a key's inline ones
    std::vector<QString> m_texts;       // the distinct customer and product names, folded
    QHash<QString, std::int32_t> m_textNumbers;
};
