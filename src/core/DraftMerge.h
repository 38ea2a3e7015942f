#pragma once

// What an editor holds while the record it edits is changed elsewhere (another window's
// Save, an action such as Advance Status): a three-way merge of one working copy, field by
// field, between the record as the editor last took it in (the base), what the owner has
// in the editor now (mine) and the record as it stands (stored).
//
// - A field changed only elsewhere is taken into the working copy: the editor shows it.
// - A field changed only here stays the owner's.
// - A field changed in both to the same value is no conflict.
// - A field changed in both to different values is a conflict, and stays one until the
//   owner chooses (keepMine or takeStored): nothing decides it for them.
// Once every field is taken in and no conflict is open, the working copy is the record
// as it stands with the owner's own changes on it, so writing it whole writes only what
// the owner changed here.
//
// A field into which the owner typed a text it refused (it kept the value it had) was
// changed here all the same, whatever value it kept: a change elsewhere is a conflict
// there, never taken over the owner's typing (setTyped says which fields hold one).
//
// A field that is a list of parts (an order's lines) is merged part by part instead
// (PartListMerge): the same rules hold for each part, and a conflict is one part changed
// in both. A part may be asked about as a whole instead (setWhole): a line whose product
// was swapped on one side and changed on the other is one version or the other, never a
// mix of the two.
//
// Fields are described by what they do to a Draft (compare, copy), so the merge knows no
// record type and no widget.

#include <QList>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

template <typename Draft>
class DraftParts;

template <typename Draft>
struct DraftField {
    // Whether the field holds the same value in both.
    std::function<bool(const Draft&, const Draft&)> same;
    // Copies the field's value from `from` into `to`.
    std::function<void(Draft& to, const Draft& from)> take;
    // For a list merged part by part: the merge of its parts (same and take are then
    // those of the whole list). Shared with whoever describes the parts to the owner.
    std::shared_ptr<DraftParts<Draft>> parts;
};

// A field that is one member of the draft, compared with ==.
template <typename Draft, typename Value>
DraftField<Draft> memberField(Value Draft::*member)
{
    return {[member](const Draft& a, const Draft& b) { return a.*member == b.*member; },
            [member](Draft& to, const Draft& from) { to.*member = from.*member; },
            nullptr};
}

// How a list field's parts are merged, whatever they are (see PartListMerge). A part is
// known by its key in the owner's list, which stays while the editor is open.
template <typename Draft>
class DraftParts {
public:
    virtual ~DraftParts() = default;

    struct Outcome {
        bool taken = false;     // the owner's list changed: a part taken in, added or removed
        bool conflicts = false; // a part changed in both, newly or again
    };

    // Starts from the record as the editor opened it.
    virtual void open(const Draft& opened) = 0;
    virtual Outcome takeIn(Draft& mine, const Draft& stored) = 0;
    // The parts that wait for the owner's choice, in list order.
    virtual QList<QUuid> conflicts() const = 0;
    virtual void keepMine(const QUuid& part) = 0;
    virtual void takeStored(const QUuid& part, Draft& mine) = 0;
    virtual bool changedHere(const Draft& mine) const = 0;
    // The fields of a part that wait for the owner's choice (by their index in the part).
    virtual QList<qsizetype> conflictingFields(const QUuid& part) const = 0;
    // Which fields of which part hold a text the owner typed and the field refused (by
    // the part's key and the index of the field in the part).
    virtual void setTyped(std::function<bool(const QUuid& part, qsizetype field)> typed) = 0;
};

template <typename Draft>
class DraftMerge {
public:
    // `opened`: the record as the editor opened it, which is what the owner started from.
    DraftMerge(std::vector<DraftField<Draft>> fields, Draft opened)
        : m_fields(std::move(fields))
        , m_base(opened)
        , m_stored(std::move(opened))
    {
        for (const DraftField<Draft>& field : m_fields) {
            if (field.parts)
                field.parts->open(m_base);
        }
    }

    // Which fields hold a text the owner typed and the field refused: changed here,
    // whatever value they kept. Asked at every takeIn.
    void setTyped(std::function<bool(qsizetype field)> typed) { m_typed = std::move(typed); }

    // Whether two versions of the draft, each changed on its side, are two different
    // things to choose between rather than changes to merge field by field. Asked only
    // when both sides changed it; then every field in which the two differ waits for one
    // choice (keepMine or takeStored of each), and nothing is taken in meanwhile.
    void setWhole(std::function<bool(const Draft& mine, const Draft& stored)> whole)
    {
        m_wholeTest = std::move(whole);
    }
    // Whether the open conflicts are one choice of the whole draft.
    bool asksWhole() const { return m_whole; }

    struct Outcome {
        QList<qsizetype> taken;     // changed only elsewhere: now in the working copy
        QList<qsizetype> conflicts; // changed in both, newly or again
    };

    // Takes the record as it stands into `mine`.
    Outcome takeIn(Draft& mine, const Draft& stored)
    {
        Outcome outcome;
        m_stored = stored;
        if (m_whole || (m_wholeTest && changedHere(mine) && !sameAll(m_base, stored) && m_wholeTest(mine, stored))) {
            askWhole(mine, outcome);
            return outcome;
        }
        for (qsizetype i = 0; i < qsizetype(m_fields.size()); ++i) {
            const DraftField<Draft>& field = m_fields[std::size_t(i)];
            if (field.parts) {
                const typename DraftParts<Draft>::Outcome parts = field.parts->takeIn(mine, stored);
                field.take(m_base, stored);
                if (parts.taken)
                    outcome.taken.append(i);
                if (parts.conflicts)
                    outcome.conflicts.append(i);
                continue;
            }
            const bool typed = typedHere(i);
            if (m_conflicts.contains(i)) {
                if (!typed && field.same(mine, stored)) {
                    // Both sides agree now.
                    field.take(m_base, stored);
                    m_conflicts.removeOne(i);
                } else if (field.same(m_base, stored)) {
                    // The other side went back to where the owner started: only the owner's
                    // change is left.
                    m_conflicts.removeOne(i);
                } else {
                    outcome.conflicts.append(i);
                }
                continue;
            }
            if (field.same(m_base, stored))
                continue;
            if (!typed && field.same(m_base, mine)) {
                field.take(mine, stored);
                field.take(m_base, stored);
                outcome.taken.append(i);
            } else if (!typed && field.same(mine, stored)) {
                field.take(m_base, stored);
            } else {
                m_conflicts.append(i);
                outcome.conflicts.append(i);
            }
        }
        return outcome;
    }

    // The fields changed in both to different values, in field order, that the owner has
    // not decided yet; a list field once for all its parts in conflict.
    QList<qsizetype> conflicts() const
    {
        QList<qsizetype> sorted = m_conflicts;
        for (qsizetype i = 0; i < qsizetype(m_fields.size()); ++i) {
            const DraftField<Draft>& field = m_fields[std::size_t(i)];
            if (field.parts && !field.parts->conflicts().isEmpty())
                sorted.append(i);
        }
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    bool hasConflicts() const { return !conflicts().isEmpty(); }
    // The parts of a list field that wait for the owner's choice.
    QList<QUuid> partConflicts(qsizetype field) const
    {
        const DraftField<Draft>& at = m_fields[std::size_t(field)];
        return at.parts ? at.parts->conflicts() : QList<QUuid>();
    }

    // The owner keeps their value of a conflicting field: the stored one is set aside. For
    // a list field, `part` names the part (null: every part in conflict).
    void keepMine(qsizetype field, const QUuid& part = QUuid())
    {
        if (const auto& parts = m_fields[std::size_t(field)].parts) {
            for (const QUuid& key : part.isNull() ? parts->conflicts() : QList<QUuid>{part})
                parts->keepMine(key);
            return;
        }
        if (!m_conflicts.removeOne(field))
            return;
        m_fields[std::size_t(field)].take(m_base, m_stored);
        endWholeOnceChosen();
    }
    // The owner takes the stored value of a conflicting field into `mine`.
    void takeStored(qsizetype field, Draft& mine, const QUuid& part = QUuid())
    {
        if (const auto& parts = m_fields[std::size_t(field)].parts) {
            for (const QUuid& key : part.isNull() ? parts->conflicts() : QList<QUuid>{part})
                parts->takeStored(key, mine);
            return;
        }
        if (!m_conflicts.removeOne(field))
            return;
        m_fields[std::size_t(field)].take(mine, m_stored);
        m_fields[std::size_t(field)].take(m_base, m_stored);
        endWholeOnceChosen();
    }

    // Whether the owner changed the field here.
    bool changedHere(qsizetype field, const Draft& mine) const
    {
        const DraftField<Draft>& at = m_fields[std::size_t(field)];
        return at.parts ? at.parts->changedHere(mine) : typedHere(field) || !at.same(m_base, mine);
    }
    // Whether the owner changed any field here.
    bool changedHere(const Draft& mine) const
    {
        for (qsizetype i = 0; i < qsizetype(m_fields.size()); ++i) {
            if (changedHere(i, mine))
                return true;
        }
        return false;
    }

    // The record as last taken in.
    const Draft& stored() const { return m_stored; }

private:
    bool typedHere(qsizetype field) const { return m_typed && m_typed(field); }
    bool sameAll(const Draft& a, const Draft& b) const
    {
        return std::all_of(m_fields.cbegin(), m_fields.cend(),
                           [&](const DraftField<Draft>& field) { return field.same(a, b); });
    }
    // The draft as one choice: every field in which the two sides differ waits for it.
    void askWhole(Draft& mine, Outcome& outcome)
    {
        m_conflicts.clear();
        m_whole = false;
        if (sameAll(m_base, m_stored))
            return; // the other side went back to where the owner started: only the owner's change is left
        if (!changedHere(mine)) {
            // The owner went back to where they started: only the other side's change is left.
            for (qsizetype i = 0; i < qsizetype(m_fields.size()); ++i) {
                if (!m_fields[std::size_t(i)].same(mine, m_stored)) {
                    m_fields[std::size_t(i)].take(mine, m_stored);
                    outcome.taken.append(i);
                }
            }
            m_base = m_stored;
            return;
        }
        for (qsizetype i = 0; i < qsizetype(m_fields.size()); ++i) {
            if (typedHere(i) || !m_fields[std::size_t(i)].same(mine, m_stored))
                m_conflicts.append(i);
        }
        if (m_conflicts.isEmpty()) {
            // Both sides reached the same version.
            m_base = m_stored;
            return;
        }
        m_whole = true;
        outcome.conflicts = m_conflicts;
    }
    // Once the whole draft is chosen, what the other side holds is where the owner's
    // version now starts from, field by field.
    void endWholeOnceChosen()
    {
        if (m_whole && m_conflicts.isEmpty()) {
            m_whole = false;
            m_base = m_stored;
        }
    }

    std::vector<DraftField<Draft>> m_fields;
    Draft m_base;
    Draft m_stored;
    QList<qsizetype> m_conflicts;
    std::function<bool(qsizetype field)> m_typed;
    std::function<bool(const Draft& mine, const Draft& stored)> m_wholeTest;
    bool m_whole = false; // the open conflicts are one choice of the whole draft
};

// What a list merged part by part needs to know of its parts besides their fields.
template <typename Part>
struct PartRules {
    using Test = std::function<bool(const Part&, const Part&)>;
    // Whether two versions of one part are different things (a line of another product):
    // such a change on one side, against any change of the part on the other, is one
    // choice of either version as a whole.
    Test distinct;
    // Whether the owner's list holds the part only to leave it out of the record (a line
    // whose name was cleared): the owner's removal of it.
    std::function<bool(const Part&)> leftOut;
};

// A list field merged part by part. A part is known by its id alone, which the owner's
// list shares with the record and a save keeps: a part of the record as it stands is
// paired with the one of that id as last taken in, never with one that holds the same or
// stands in its place. A part as last taken in whose id the record no longer holds was
// removed there; a part of the record whose id was never taken in was added there, and
// keeps that id in the owner's list. Each pair is merged field by field as a whole draft
// is. So:
// - a part changed only elsewhere is taken in; one changed only here stays the owner's;
// - a part added on either side is kept;
// - a part changed in both, field by field as above, is a conflict that names its fields;
//   but a part made another thing on one side (PartRules::distinct) and changed on the
//   other is one choice of either version;
// - a part removed elsewhere and untouched here is removed; one removed elsewhere and
//   changed here is a conflict (keep it, or take the removal); one removed on both sides
//   is gone without a question;
// - a part the owner left out here (PartRules::leftOut) and changed elsewhere is a
//   conflict (leave it out, or take it as it is there).
// A removal stays: a part the owner's list no longer has, or leaves out, is not brought
// back by a later take-in unless the other side changes it again, and a part removed
// elsewhere never comes back. Nothing is taken for removed that the record still holds.
template <typename Draft, typename Part>
class PartListMerge : public DraftParts<Draft> {
public:
    using Outcome = typename DraftParts<Draft>::Outcome;
    using Test = std::function<bool(const Part&, const Part&)>;

    // `list`: the draft's list; `key`: a part's id, the same in the owner's list and in the
    // record, which a save keeps (never compared as a field);
    // `fields`: what a part holds, field by field.
    PartListMerge(std::vector<Part> Draft::*list, QUuid Part::*key, std::vector<DraftField<Part>> fields,
                  PartRules<Part> rules)
        : m_list(list)
        , m_key(key)
        , m_fields(std::move(fields))
        , m_rules(std::move(rules))
    {
    }

    // A draft field over the list, merged by `merge`.
    static DraftField<Draft> field(std::shared_ptr<PartListMerge> merge)
    {
        const auto list = merge->m_list;
        return {[merge](const Draft& a, const Draft& b) { return merge->sameList(a.*(merge->m_list), b.*(merge->m_list)); },
                [list](Draft& to, const Draft& from) { to.*list = from.*list; }, merge};
    }

    // Whether two parts hold the same, their keys aside.
    bool samePart(const Part& a, const Part& b) const
    {
        return std::all_of(m_fields.cbegin(), m_fields.cend(),
                           [&](const DraftField<Part>& field) { return field.same(a, b); });
    }

    void open(const Draft& opened) override
    {
        m_parts.clear();
        for (const Part& part : opened.*m_list)
            m_parts.push_back(tracked(part));
    }

    void setTyped(std::function<bool(const QUuid& part, qsizetype field)> typed) override
    {
        *m_typed = std::move(typed);
    }

    Outcome takeIn(Draft& mine, const Draft& stored) override
    {
        Outcome outcome;
        std::vector<Part>& owners = mine.*m_list;
        const std::vector<Part>& now = stored.*m_list;
        std::vector<bool> paired(m_parts.size(), false);
        std::vector<Tracked> next;
        for (const Part& part : now) {
            const QUuid& id = part.*m_key;
            const auto known = std::find_if(m_parts.begin(), m_parts.end(), [&](const Tracked& t) {
                return t.key == id && !paired[std::size_t(&t - m_parts.data())];
            });
            if (known != m_parts.end()) {
                paired[std::size_t(known - m_parts.begin())] = true;
                Tracked& tracked = *known;
                // Held by the record again: no longer removed there.
                tracked.removedThere = false;
                const auto own = ownPart(owners, tracked.key);
                // A part the owner's list no longer has stays followed, so that it stays
                // removed at every later take-in.
                if (own != owners.end()) {
                    const auto merged = tracked.merge.takeIn(*own, part);
                    outcome.taken = outcome.taken || !merged.taken.isEmpty();
                    outcome.conflicts = outcome.conflicts || !merged.conflicts.isEmpty();
                }
                next.push_back(std::move(tracked));
                continue;
            }
            // Added elsewhere, under its own id: placed after the part before it there. A
            // part of the owner's own the record never had under that id (kept here after
            // a removal there) makes way: it takes a new id, as its save would give it.
            Part added = part;
            if (const auto own = ownPart(owners, id); own != owners.end()) {
                if (trackedPart(id) == m_parts.end())
                    (*own).*m_key = QUuid::createUuid();
                else
                    added.*m_key = QUuid::createUuid(); // the record holds that id twice
            }
            owners.insert(placeAfter(owners, next), added);
            next.push_back(tracked(added));
            outcome.taken = true;
        }
        // Removed elsewhere (or still waiting for the owner's choice after that).
        std::optional<QUuid> previous;
        for (std::size_t i = 0; i < m_parts.size(); ++i) {
            Tracked& tracked = m_parts[i];
            if (paired[i]) {
                previous = tracked.key;
                continue;
            }
            const auto own = ownPart(owners, tracked.key);
            if (own == owners.end())
                continue;
            if (m_rules.leftOut && m_rules.leftOut(*own))
                continue; // removed on both sides: nothing to ask, nothing left to follow
            if (!tracked.removedThere) {
                if (!tracked.merge.hasConflicts() && !tracked.merge.changedHere(*own)) {
                    owners.erase(own);
                    outcome.taken = true;
                    continue;
                }
                outcome.conflicts = true;
            }
            tracked.removedThere = true;
            const auto after = previous ? std::find_if(next.begin(), next.end(),
                                                       [&](const Tracked& t) { return t.key == *previous; })
                                        : next.end();
            const QUuid key = tracked.key;
            next.insert(after == next.end() ? (previous ? next.end() : next.begin()) : after + 1, std::move(tracked));
            previous = key;
        }
        m_parts = std::move(next);
        return outcome;
    }

    QList<QUuid> conflicts() const override
    {
        QList<QUuid> keys;
        for (const Tracked& tracked : m_parts) {
            if (tracked.removedThere || tracked.merge.hasConflicts())
                keys.append(tracked.key);
        }
        return keys;
    }

    void keepMine(const QUuid& part) override
    {
        const auto tracked = trackedPart(part);
        if (tracked == m_parts.end())
            return;
        if (tracked->removedThere) {
            // Kept as a part of the owner's own.
            m_parts.erase(tracked);
            return;
        }
        for (qsizetype field : tracked->merge.conflicts())
            tracked->merge.keepMine(field);
    }

    void takeStored(const QUuid& part, Draft& mine) override
    {
        const auto tracked = trackedPart(part);
        if (tracked == m_parts.end())
            return;
        std::vector<Part>& owners = mine.*m_list;
        const auto own = ownPart(owners, part);
        if (tracked->removedThere) {
            if (own != owners.end())
                owners.erase(own);
            m_parts.erase(tracked);
            return;
        }
        if (own == owners.end())
            return;
        for (qsizetype field : tracked->merge.conflicts())
            tracked->merge.takeStored(field, *own);
    }

    bool changedHere(const Draft& mine) const override
    {
        const std::vector<Part>& owners = mine.*m_list;
        if (owners.size() != m_parts.size())
            return true;
        for (std::size_t i = 0; i < owners.size(); ++i) {
            const Tracked& tracked = m_parts[i];
            if (tracked.removedThere || owners[i].*m_key != tracked.key || tracked.merge.changedHere(owners[i]))
                return true;
        }
        return false;
    }

    // For telling the owner of a part in conflict: the part as the record holds it now
    // (none once removed there), whether it is one choice of either version as a whole,
    // and its fields changed in both (for a whole choice, every field in which the two
    // versions differ).
    std::optional<Part> storedPart(const QUuid& part) const
    {
        const auto tracked = trackedPart(part);
        if (tracked == m_parts.end() || tracked->removedThere)
            return std::nullopt;
        return tracked->merge.stored();
    }
    bool asksWhole(const QUuid& part) const
    {
        const auto tracked = trackedPart(part);
        return tracked != m_parts.end() && !tracked->removedThere && tracked->merge.asksWhole();
    }
    QList<qsizetype> conflictingFields(const QUuid& part) const override
    {
        const auto tracked = trackedPart(part);
        return tracked == m_parts.end() ? QList<qsizetype>() : tracked->merge.conflicts();
    }

private:
    struct Tracked {
        QUuid key; // the part's id, in the owner's list and in the record
        DraftMerge<Part> merge;
        bool removedThere = false; // removed elsewhere, changed here: the owner chooses
    };

    // A part followed from now on, as `part` holds it.
    Tracked tracked(const Part& part) const
    {
        Tracked followed{part.*m_key, DraftMerge<Part>(m_fields, part), false};
        followed.merge.setTyped([typed = m_typed, key = followed.key](qsizetype field) {
            return *typed && (*typed)(key, field);
        });
        followed.merge.setWhole([rules = m_rules](const Part& mine, const Part& stored) {
            return (rules.distinct && rules.distinct(mine, stored))
                || (rules.leftOut && rules.leftOut(mine) != rules.leftOut(stored));
        });
        return followed;
    }

    bool sameList(const std::vector<Part>& a, const std::vector<Part>& b) const
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [this](const Part& x, const Part& y) { return samePart(x, y); });
    }
    typename std::vector<Part>::iterator ownPart(std::vector<Part>& owners, const QUuid& key) const
    {
        return std::find_if(owners.begin(), owners.end(), [&](const Part& part) { return part.*m_key == key; });
    }
    typename std::vector<Tracked>::iterator trackedPart(const QUuid& key)
    {
        return std::find_if(m_parts.begin(), m_parts.end(), [&](const Tracked& t) { return t.key == key; });
    }
    typename std::vector<Tracked>::const_iterator trackedPart(const QUuid& key) const
    {
        return std::find_if(m_parts.cbegin(), m_parts.cend(), [&](const Tracked& t) { return t.key == key; });
    }
    // Where in the owner's list a part added elsewhere goes: after the owner's part of the
    // last one placed, or first.
    typename std::vector<Part>::iterator placeAfter(std::vector<Part>& owners, const std::vector<Tracked>& placed) const
    {
        for (auto t = placed.rbegin(); t != placed.rend(); ++t) {
            const auto own = ownPart(owners, t->key);
            if (own != owners.end())
                return own + 1;
        }
        return owners.begin();
    }

    std::vector<Part> Draft::*m_list;
    QUuid Part::*m_key;
    std::vector<DraftField<Part>> m_fields;
    PartRules<Part> m_rules;
    // Shared with each part's merge, which asks it for its own fields.
    std::shared_ptr<std::function<bool(const QUuid& part, qsizetype field)>> m_typed
        = std::make_shared<std::function<bool(const QUuid& part, qsizetype field)>>();
    std::vector<Tracked> m_parts; // in the order of the record's list as last taken in
};
