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

// Pairs the parts of a list as it was (`before`) with those of the list as it is now
// (`after`), by what they hold and their place, for a list made anew without keeping its
// parts' identities (as lines were saved before a save kept their ids): first the parts
// that hold the same, in order; then, between those, the parts that are `kin` (the same
// part changed: the same product, say), in order; then what is left between those, by
// place. For each part of `after`, the index of its part in `before`, or -1 for a part
// added.
template <typename Part>
std::vector<qsizetype> pairParts(const std::vector<Part>& before, const std::vector<Part>& after,
                                 const std::function<bool(const Part&, const Part&)>& same,
                                 const std::function<bool(const Part&, const Part&)>& kin)
{
    std::vector<qsizetype> pairs(after.size(), -1);
    using Test = std::function<bool(const Part&, const Part&)>;
    // Pairs the longest common run of parts that pass `test` in [b0, b1) × [a0, a1),
    // then the gaps between them with the next tests; the last level pairs by place.
    std::function<void(std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)> pairRange;
    const std::vector<const Test*> tests{&same, &kin};
    pairRange = [&](std::size_t b0, std::size_t b1, std::size_t a0, std::size_t a1, std::size_t level) {
        if (b0 >= b1 || a0 >= a1)
            return;
        if (level == tests.size()) {
            for (std::size_t i = 0; b0 + i < b1 && a0 + i < a1; ++i)
                pairs[a0 + i] = qsizetype(b0 + i);
            return;
        }
        const Test& test = *tests[level];
        if (!test) {
            pairRange(b0, b1, a0, a1, level + 1);
            return;
        }
        const std::size_t rows = b1 - b0;
        const std::size_t columns = a1 - a0;
        // Longest common subsequence, table from the ends.
        std::vector<std::size_t> lengths((rows + 1) * (columns + 1), 0);
        const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return lengths[i * (columns + 1) + j]; };
        for (std::size_t i = rows; i-- > 0;) {
            for (std::size_t j = columns; j-- > 0;) {
                at(i, j) = test(before[b0 + i], after[a0 + j]) ? at(i + 1, j + 1) + 1
                                                               : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        std::size_t gapB = 0;
        std::size_t gapA = 0;
        while (i < rows && j < columns) {
            if (test(before[b0 + i], after[a0 + j]) && at(i, j) == at(i + 1, j + 1) + 1) {
                pairRange(b0 + gapB, b0 + i, a0 + gapA, a0 + j, level + 1);
                pairs[a0 + j] = qsizetype(b0 + i);
                gapB = ++i;
                gapA = ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
        pairRange(b0 + gapB, b1, a0 + gapA, a1, level + 1);
    };
    pairRange(0, before.size(), 0, after.size(), 0);
    return pairs;
}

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
    // For a list whose parts all came back with ids the editor never saw (lines saved
    // before a save kept their ids): whether two parts that differ are still the same part,
    // changed (see pairParts).
    Test kin;
};

// A list field merged part by part. A part of the record as it stands is paired with one
// as last taken in by its id, which a save keeps; only a list whose every part came back
// under an id never seen (as lines were saved before a save kept them) is paired by what
// its parts hold and their place (pairParts). Each pair is then merged field by field as
// a whole draft is. So:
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

    // `list`: the draft's list; `key`: a part's id, which the owner's list keeps while the
    // editor is open and a save keeps in the record (never compared as a field);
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
            m_parts.push_back(tracked(part, part.*m_key));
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
        const std::vector<qsizetype> pairs = pairsOf(now);
        std::vector<bool> paired(m_parts.size(), false);
        std::vector<Tracked> next;
        for (std::size_t j = 0; j < now.size(); ++j) {
            if (pairs[j] >= 0) {
                const std::size_t index = std::size_t(pairs[j]);
                paired[index] = true;
                Tracked& tracked = m_parts[index];
                tracked.storedKey = now[j].*m_key;
                const auto own = ownPart(owners, tracked.key);
                // A part the owner's list no longer has stays followed, so that it stays
                // removed at every later take-in.
                if (own != owners.end()) {
                    const auto merged = tracked.merge.takeIn(*own, now[j]);
                    outcome.taken = outcome.taken || !merged.taken.isEmpty();
                    outcome.conflicts = outcome.conflicts || !merged.conflicts.isEmpty();
                }
                next.push_back(std::move(tracked));
                continue;
            }
            // Added elsewhere: placed after the part before it there.
            Part added = now[j];
            if (ownPart(owners, added.*m_key) != owners.end())
                added.*m_key = QUuid::createUuid();
            owners.insert(placeAfter(owners, next), added);
            next.push_back(tracked(added, now[j].*m_key));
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
        QUuid key;       // the part's key in the owner's list
        QUuid storedKey; // its id in the record as last taken in
        DraftMerge<Part> merge;
        bool removedThere = false; // removed elsewhere, changed here: the owner chooses
    };

    // A part followed from now on, as `part` holds it, known in the record by `storedKey`.
    Tracked tracked(const Part& part, const QUuid& storedKey) const
    {
        Tracked followed{part.*m_key, storedKey, DraftMerge<Part>(m_fields, part), false};
        followed.merge.setTyped([typed = m_typed, key = followed.key](qsizetype field) {
            return *typed && (*typed)(key, field);
        });
        followed.merge.setWhole([rules = m_rules](const Part& mine, const Part& stored) {
            return (rules.distinct && rules.distinct(mine, stored))
                || (rules.leftOut && rules.leftOut(mine) != rules.leftOut(stored));
        });
        return followed;
    }

    // For each part of `now`, the index in m_parts of the part it is, or -1 for one added.
    std::vector<qsizetype> pairsOf(const std::vector<Part>& now) const
    {
        std::vector<qsizetype> pairs(now.size(), -1);
        // The parts as last taken in that the record had then.
        std::vector<std::size_t> had;
        for (std::size_t i = 0; i < m_parts.size(); ++i) {
            if (!m_parts[i].removedThere)
                had.push_back(i);
        }
        bool anyKnown = false;
        for (std::size_t j = 0; j < now.size(); ++j) {
            for (std::size_t i : had) {
                if (m_parts[i].storedKey == now[j].*m_key
                    && std::find(pairs.cbegin(), pairs.cend(), qsizetype(i)) == pairs.cend()) {
                    pairs[j] = qsizetype(i);
                    anyKnown = true;
                    break;
                }
            }
        }
        if (anyKnown || had.empty() || now.empty())
            return pairs;
        // Every part came back under an id never seen: the list was made anew, as lines
        // were saved before a save kept their ids. Paired by what they hold instead.
        std::vector<Part> before;
        for (std::size_t i : had)
            before.push_back(m_parts[i].merge.stored());
        const std::vector<qsizetype> byContent = pairParts<Part>(
            before, now, [this](const Part& a, const Part& b) { return samePart(a, b); }, m_rules.kin);
        for (std::size_t j = 0; j < now.size(); ++j)
            pairs[j] = byContent[j] < 0 ? -1 : qsizetype(had[std::size_t(byContent[j])]);
        return pairs;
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
