/*
 * Answers order searches from prepared keys in two passes: the typed text is looked for in the
 * shared texts first, then the orders are walked reading those results by index. remake builds an
 * order's key and textNumber gives it indexes into the shared texts; prepareStep, follow and the
 * search itself all go through remake. m_made says whether the keys cover the store, and
 * m_currentAt which change count they stand for, so matching brings both up to date before it
 * reads a key.
 */
#include "services/orders/OrderSearchKeys.h"

#include "core/TextComparison.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "services/orders/OrderListing.h"
#include "services/proofs/ProofWorkflow.h"
#include "services/shell/RecordListing.h"
#include "store/StoreContext.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <string_view>

OrderSearchKeys& OrderSearchKeys::of(StoreContext& store)
{
    return store.companion<OrderSearchKeys>([&] { return new OrderSearchKeys(store); });
}

OrderSearchKeys::OrderSearchKeys(StoreContext& store)
    : m_store(store)
{
    connect(&store, &StoreContext::recordsChanged, this, &OrderSearchKeys::follow);
}

// All three kinds of record are needed because remake reads an order's lines and its customer as
// well as the order.
bool OrderSearchKeys::usable() const
{
    return m_store.isLoaded(CustomerOrder::staticEntityInfo()) && m_store.isLoaded(OrderLineItem::staticEntityInfo())
        && m_store.isLoaded(Customer::staticEntityInfo());
}

QList<CustomerOrder*> OrderSearchKeys::matching(const QList<CustomerOrder*>& orders, const QString& searchText,
                                                Titles titles)
{
    if (searchText.isEmpty())
        return orders;
    const auto askEach = titles == Titles::payment ? &OrderListing::matches : &ProofListing::matches;
    const CaseInsensitiveFinder finder(searchText);
    if (!finder.folds() || searchText.contains(u',') || !usable())
        return ::matching(orders, searchText, askEach);
    if (!m_made) {
        // This loop ends with the keys made: usable() held just above, so prepareStep can't return
        // true for want of records.
        while (!prepareStep()) {
        }
    } else if (m_store.changeCount() != m_currentAt) {
        followTurn();
    }

    // Indexed by text number, as m_texts is, so a name shared by a thousand orders is searched
    // once here and costs each of them an array read below.
    std::vector<char> textFound(m_texts.size());
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        textFound[i] = finder.inFolded(m_texts[i]);
    std::array<bool, EnumCases<OrderStatus>::table.size()> statusFound{};
    for (std::size_t i = 0; i < statusFound.size(); ++i)
        statusFound[i] = finder.in(rawTexts<OrderStatus>()[i]);
    // Both arrays start all false and one of them is filled, so the title this search leaves out
    // can't match in the combined test below.
    std::array<bool, EnumCases<PaymentStatus>::table.size()> paymentFound{};
    std::array<bool, EnumCases<ProofApprovalStatus>::table.size()> proofFound{};
    if (titles == Titles::payment) {
        for (std::size_t i = 0; i < paymentFound.size(); ++i)
            paymentFound[i] = finder.in(rawTexts<PaymentStatus>()[i]);
    } else {
        for (std::size_t i = 0; i < proofFound.size(); ++i)
            proofFound[i] = finder.in(rawTexts<ProofApprovalStatus>()[i]);
    }
    // Keys hold folded numbers, so the typed text is folded too. The view points into foldedPart,
    // which has to stay alive as long as part is used.
    const QString foldedPart = CaseInsensitiveFinder::folded(searchText);
    const std::u16string_view part = utf16Units(foldedPart);

    QList<CustomerOrder*> found;
    std::size_t next = 0;
    for (CustomerOrder* order : orders) {
        const std::size_t slot = m_keys.find(order, next);
        bool matches = false;
        if (slot == m_keys.none) {
            // Not keyed yet (inserted in this turn): asked directly, and keyed for the next search.
            matches = askEach(*order, searchText);
            remake(order);
        } else {
            const Key& key = m_keys.at(slot);
            matches = statusFound[key.status] || paymentFound[key.payment] || proofFound[key.proofApproval]
                || (key.customerText >= 0 && textFound[std::size_t(key.customerText)]);
            // Names past the inline five lie together in m_names from namesSpill on: with
            // namesSpill 40, name 5 is read at 40 and name 6 at 41.
            for (std::size_t i = 0; !matches && i < key.nameCount; ++i) {
                const std::int32_t name =
                    i < Key::inlineNames ? key.names[i] : m_names[key.namesSpill + i - Key::inlineNames];
                matches = textFound[std::size_t(name)];
            }
            // The number differs from order to order, so it takes a real substring search and is
            // left until the cheaper lookups have failed.
            if (!matches) {
                const char16_t* units = key.numberLength <= Key::inlineUnits ? key.number.data()
                                                                              : m_numbers.data() + key.numberSpill;
                matches = std::u16string_view(units, key.numberLength).find(part) != std::u16string_view::npos;
            }
        }
        if (matches)
            found.append(order);
    }
    return found;
}

// Keys hold indexes into m_texts, m_names and m_numbers, so these have to be emptied together with
// the keys; a key that outlived them would point at the wrong text.
void OrderSearchKeys::clear()
{
    m_keys.clear();
    m_numbers.clear();
    m_names.clear();
    m_texts.clear();
    m_textNumbers.clear();
    m_made = false;
    m_prepared = 0;
}

bool OrderSearchKeys::prepareStep()
{
    constexpr std::size_t ordersPerStep = 4000;
    if (m_made || !usable())
        return true; // without every order read, a search asks each order
    // Orders changed since the preparation began: it begins again.
    if (m_prepared > 0 && m_currentAt != m_store.changeCount())
        clear();
    // In the order of their due dates, the order a search usually goes through them.
    const QList<CustomerOrder*>& orders = OrderListing::ordersByDueDate(m_store);
    if (m_prepared == 0)
        m_keys.reserve(std::size_t(orders.size()));
    // With 10,000 orders the steps end at 4000, 8000 and 10,000, and the third returns true. An
    // empty store is made in its first step, since 0 equals 0.
    const std::size_t end = std::min(std::size_t(orders.size()), m_prepared + ordersPerStep);
    for (std::size_t i = m_prepared; i < end; ++i)
        remake(orders[qsizetype(i)]);
    m_prepared = end;
    m_currentAt = m_store.changeCount();
    m_made = end == std::size_t(orders.size());
    return m_made;
}

void OrderSearchKeys::makeAll()
{
    clear();
    while (!prepareStep()) {
    }
}

void OrderSearchKeys::followTurn()
{
    // Changes of this turn, not announced yet: a search made right after an edit.
    follow(m_store.recordsTouchedThisTurn());
}

void OrderSearchKeys::follow(const QList<StoreObject*>& records)
{
    // Changes during preparation need no work here: prepareStep sees that the change count has
    // moved and starts over.
    if (!m_made)
        return;
    QSet<CustomerOrder*> orders;
    QSet<const StoreObject*> lines;
    for (StoreObject* record : records) {
        const EntityInfo& entity = record->entityInfo();
        if (&entity == &CustomerOrder::staticEntityInfo()) {
            orders.insert(static_cast<CustomerOrder*>(record));
        } else if (&entity == &Customer::staticEntityInfo()) {
            // The customer's name is part of the key of every order they have, so a change to the
            // customer touches all of those.
            for (CustomerOrder* order : static_cast<Customer*>(record)->orders())
                orders.insert(order);
        } else if (&entity == &OrderLineItem::staticEntityInfo()) {
            lines.insert(record);
        }
    }
    // A line does not know its order. A line added or removed changes its order's list,
    // which announces the order; a line changed in place (its name) is looked for.
    for (const CustomerOrder* order : std::as_const(orders)) {
        // Lines of orders already due to be remade are struck off, which often spares the pass
        // over every order below.
        for (const OrderLineItem* line : order->lineItems())
            lines.remove(line);
    }
    if (!lines.isEmpty()) {
        for (StoreObject* object : m_store.objects(CustomerOrder::staticEntityInfo())) {
            auto* order = static_cast<CustomerOrder*>(object);
            for (const OrderLineItem* line : order->lineItems()) {
                if (lines.contains(line)) {
                    orders.insert(order);
                    break;
                }
            }
        }
    }
    for (CustomerOrder* order : std::as_const(orders)) {
        if (order->isDeleted())
            m_keys.drop(order);
        else
            remake(order);
    }
    // Recorded once the keys are remade, so the next search at this change count goes straight to
    // them.
    m_currentAt = m_store.changeCount();
    // Keys made again leave their old texts behind; once they outnumber the live ones,
    // everything is made afresh.
    if (m_keys.worthMakingAfresh())
        makeAll();
}

// Builds the key from nothing and puts it under the order. Long numbers and extra names are
// appended to the shared stores, so remaking an order leaves its earlier entries there unused
// until clear.
void OrderSearchKeys::remake(CustomerOrder* order)
{
    Key key;
    const QString number = CaseInsensitiveFinder::folded(order->orderNumber());
    // Lengths are kept in 16 bits, hence the cap at 65,535 units. A number of 20 units stays
    // inline; one of 21 goes whole into m_numbers.
    key.numberLength = std::uint16_t(std::min<qsizetype>(number.size(), 0xffff));
    if (key.numberLength <= Key::inlineUnits) {
        std::copy_n(utf16Units(number).data(), key.numberLength, key.number.data());
    } else {
        key.numberSpill = std::uint32_t(m_numbers.size());
        m_numbers.append(utf16Units(number).substr(0, key.numberLength));
    }
    std::vector<std::int32_t> names;
    for (const OrderLineItem* line : order->lineItems()) {
        if (!line->productNameSnapshot().isEmpty())
            names.push_back(textNumber(line->productNameSnapshot()));
    }
    if (names.empty())
        names.push_back(textNumber(order->productSummary())); // "No products"
    key.nameCount = std::uint16_t(std::min<std::size_t>(names.size(), 0xffff));
    // Taken before the loop appends, so it marks where this order's extra names begin. Seven names
    // put five in the key and two in m_names; with five or fewer it is not read.
    key.namesSpill = std::uint32_t(m_names.size());
    for (std::size_t i = 0; i < key.nameCount; ++i) {
        if (i < Key::inlineNames)
            key.names[i] = names[i];
        else
            m_names.push_back(names[i]);
    }
    if (const Customer* customer = order->customer())
        key.customerText = textNumber(customer->name());
    // The enum's value is used as an index into statusFound, filled in the order of rawTexts, so
    // the values have to count up from 0 in that same order. The same holds for the two below.
    key.status = std::uint8_t(order->status());
    key.payment = std::uint8_t(order->paymentStatus());
    key.proofApproval = std::uint8_t(order->proofApprovalStatus());

    m_keys.put(order, key);
}

// Returns the index of the folded text in m_texts, adding it if it is new. Names that fold alike
// share one index, and an index stays good until clear because m_texts otherwise only grows.
std::int32_t OrderSearchKeys::textNumber(const QString& text)
{
    const QString folded = CaseInsensitiveFinder::folded(text);
    const auto found = m_textNumbers.constFind(folded);
    if (found != m_textNumbers.constEnd())
        return *found;
    const auto number = std::int32_t(m_texts.size());
    m_texts.push_back(folded);
    m_textNumbers.insert(folded, number);
    return number;
}
