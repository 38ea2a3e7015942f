#pragma once

// The store's orders kept in the order of one of their dates, earliest first, and, when
// asked for, divided into groups (the production board's status columns) in the same
// order. Orders of the same moment keep the store's order, so the list is the one a
// stable sort of the store's orders by that date gives. An order without a valid date
// counts as the moment the epoch began, as the reports count it.
//
// The orders are sorted once, after they have been read: in short steps between events
// (prepareStep), or at once when the lists are asked for first. From then on each order
// inserted, changed or deleted (as the store announces them at the end of the turn) is
// taken out and put back in its place by a binary search, so an edit costs a move in the
// list rather than a sort of every order. Asked within the turn of a change, before the
// store has announced it, the lists are sorted again whole; so is a turn that changed
// many orders at once.

#include "models/Order.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class StoreContext;
class StoreObject;

class OrdersByDate : public QObject {
public:
    using DateOf = const QDateTime& (CustomerOrder::*)() const;
    // The group an order belongs in, from 0 up to the number of groups, or -1 for none.
    using GroupOf = int (*)(const CustomerOrder&);

    OrdersByDate(StoreContext& store, DateOf dateOf, GroupOf groupOf = nullptr, int groupCount = 0,
                 QObject* parent = nullptr);
    // With the number of orders each step reads, sorts, merges or lists (tests take a
    // few, to sort a small store in many runs).
    OrdersByDate(StoreContext& store, DateOf dateOf, GroupOf groupOf, int groupCount, qsizetype perStep,
                 QObject* parent = nullptr);
    ~OrdersByDate() override;

    // Every order of the store, by the date. Reads the orders when they have not been read.
    const QList<CustomerOrder*>& orders();
    // Does one step of sorting every order (reading a slice of their dates and sorting
    // it, merging sorted slices, or listing a slice of them; a few milliseconds each on
    // the largest stores), so that a large store's orders can be sorted between events
    // before a screen asks for them. True once the lists are current (at once when they
    // are); a change to the orders meanwhile starts it again. The orders must have been
    // read.
    bool prepareStep();
    // The orders of each group, by the date.
    const std::vector<QList<CustomerOrder*>>& groups();

    // The moment of a date as the list is sorted by it.
    static qint64 momentOf(const QDateTime& date) { return date.toMSecsSinceEpoch(); }
    // The positions [first, last) of the orders dated from `start` to `end`, both moments
    // included; none when the start is after the end.
    std::pair<qsizetype, qsizetype> span(const QDateTime& start, const QDateTime& end);

    // How many times every order has been sorted: tests tell a move from a sort by it.
    int sortCount() const { return m_sortCount; }

private:
    struct Preparation;

    void sortAll();
    void follow(const QList<StoreObject*>& records);
    // Takes the order out of the lists it is in; puts it back in its place.
    void takeOut(CustomerOrder* order);
    void putBack(CustomerOrder* order);
    bool before(const CustomerOrder* a, const CustomerOrder* b) const;

    StoreContext& m_store;
    DateOf m_dateOf;
    GroupOf m_groupOf;
    QList<CustomerOrder*> m_orders;
    std::vector<QList<CustomerOrder*>> m_groups;
    std::optional<std::uint64_t> m_sortedAt; // the orders' change count the lists are current for
    qsizetype m_perStep;
    std::unique_ptr<Preparation> m_preparation; // a sort under way, in steps
    int m_sortCount = 0;
};
