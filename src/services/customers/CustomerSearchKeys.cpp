/*
 * Answers customer searches from one buffer of folded texts, in which each key marks the stretch
 * belonging to its customer. Keys are made in batches ahead of time, or all at once by the first
 * search, and afterwards remade for the customers that change. The store's change count, noted
 * after each batch and each round of changes, shows whether the keys have fallen behind. Where the
 * buffer cannot give the answer, the search falls back to CustomerListing, whose result it must
 * equal.
 */
#include "services/customers/CustomerSearchKeys.h"

#include "core/TextComparison.h"
#include "models/Customer.h"
#include "services/customers/CustomerListing.h"
#include "store/StoreContext.h"

#include <string_view>
#include <vector>

namespace {

// Ends each text of a key: no text typed into the search holds it.
constexpr char16_t textEnd = u'\0';

} // namespace

CustomerSearchKeys& CustomerSearchKeys::of(StoreContext& store)
{
    return store.companion<CustomerSearchKeys>([&] { return new CustomerSearchKeys(store); });
}

CustomerSearchKeys::CustomerSearchKeys(StoreContext& store)
    : m_store(store)
{
    connect(&store, &StoreContext::recordsChanged, this, &CustomerSearchKeys::follow);
}

QList<Customer*> CustomerSearchKeys::matching(const QList<Customer*>& customers, const QString& searchText)
{
    if (searchText.isEmpty())
        return customers;
    const CaseInsensitiveFinder finder(searchText);
    // A typed null character could match across two texts: "b", null, "c" would be found where a
    // name ends in b and the business name begins with c.
    if (!finder.folds() || searchText.contains(QChar(textEnd)) || !m_store.isLoaded(Customer::staticEntityInfo()))
        return CustomerListing::search(customers, searchText);
    if (!m_made) {
        // Runs the batches that are left. The customers are known to be loaded here, so a true
        // result means the keys are made.
        while (!prepareStep()) {
        }
    } else if (m_store.changeCount() != m_currentAt) {
        follow(m_store.recordsTouchedThisTurn()); // a search right after an edit, in its turn
    }

    const std::vector<CustomerType> types = allCases<CustomerType>();
    std::vector<char> typeFound(types.size());
    for (CustomerType type : types)
        typeFound[std::size_t(type)] = finder.in(displayName(type));
    const QString foldedPart = CaseInsensitiveFinder::folded(searchText);
    const std::u16string_view part = utf16Units(foldedPart);

    QList<Customer*> found;
    std::size_t next = 0;
    for (Customer* customer : customers) {
        const std::size_t slot = m_keys.find(customer, next);
        bool matches = false;
        if (slot == m_keys.none) {
            // Not keyed yet (inserted in this turn): asked directly, and keyed for the next search.
            matches = CustomerListing::matches(*customer, searchText);
            remake(*customer);
        } else {
            // Looked up anew for each customer, because remaking a key in the other branch can
            // grow the buffer and move what an earlier view pointed at.
            const Key& key = m_keys.at(slot);
            matches = typeFound[key.type]
                || std::u16string_view(m_texts).substr(key.textStart, key.textLength).find(part)
                    != std::u16string_view::npos;
        }
        if (matches)
            found.append(customer);
    }
    return found;
}

// Resetting the prepared count is what makes the next step fetch the customers again. The noted
// change count may stay, since it is compared only once some keys have been made.
void CustomerSearchKeys::clear()
{
    m_keys.clear();
    m_texts.clear();
    m_made = false;
    m_preparing.clear();
    m_prepared = 0;
}

bool CustomerSearchKeys::prepareStep()
{
    constexpr qsizetype customersPerStep = 4000;
    if (m_made || !m_store.isLoaded(Customer::staticEntityInfo()))
        return true; // without the customers read, a search asks each one
    // Customers changed since the preparation began: it begins again.
    if (m_prepared > 0 && m_currentAt != m_store.changeCount())
        clear();
    if (m_prepared == 0) {
        // By name, the order the screen lists them in and a search usually goes through them.
        m_preparing = CustomerListing::byName(m_store.fetch<Customer>());
        m_keys.reserve(std::size_t(m_preparing.size()));
    }
    // With 9,000 customers the steps end at 4,000, 8,000 and 9,000, and only the third returns
    // true.
    const qsizetype end = std::min(m_preparing.size(), m_prepared + customersPerStep);
    for (qsizetype i = m_prepared; i < end; ++i)
        remake(*m_preparing.at(i));
    m_prepared = end;
    // Noted after each batch, so a change between two batches is noticed before the remaining
    // pointers in the list are used.
    m_currentAt = m_store.changeCount();
    if (end < m_preparing.size())
        return false;
    m_preparing.clear();
    m_made = true;
    return true;
}

void CustomerSearchKeys::follow(const QList<StoreObject*>& records)
{
    // A change during the preparation is not applied here; the next step sees the moved change
    // count and starts over.
    if (!m_made)
        return;
    for (StoreObject* record : records) {
        // Entities are told apart by the address of their static info, and the cast below is valid
        // only after this test.
        if (&record->entityInfo() != &Customer::staticEntityInfo())
            continue;
        const auto* customer = static_cast<const Customer*>(record);
        if (customer->isDeleted())
            m_keys.drop(customer);
        else
            remake(*customer);
    }
    m_currentAt = m_store.changeCount();
    if (m_keys.worthMakingAfresh()) {
        clear();
        while (!prepareStep()) {
        }
    }
}

// Appends the folded texts at the end of the buffer and points the customer's key at them. The
// stretch of an earlier key is not reused, so the buffer grows with each edit until the keys are
// made afresh. Name "Ann", phone "555" and two empty texts take 10 units: 6 letters and digits
// plus 4 end marks.
void CustomerSearchKeys::remake(const Customer& customer)
{
    Key key;
    key.textStart = std::uint32_t(m_texts.size());
    for (const QString* text : {&customer.name(), &customer.businessName(), &customer.email(), &customer.phoneNumber()}) {
        m_texts.append(utf16Units(CaseInsensitiveFinder::folded(*text)));
        m_texts.push_back(textEnd);
    }
    key.textLength = std::uint32_t(m_texts.size() - key.textStart);
    key.type = std::uint8_t(customer.customerType());
    m_keys.put(&customer, key);
}
