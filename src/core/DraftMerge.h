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
// Fields are described by what they do to a Draft (compare, copy), so the merge knows no
// record type and no widget.

#include <QList>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template <typename Draft>
struct DraftField {
    // Whether the field holds the same value in both.
    std::function<bool(const Draft&, const Draft&)> same;
    // Copies the field's value from `from` into `to`.
    std::function<void(Draft& to, const Draft& from)> take;
};

// A field that is one member of the draft, compared with ==.
template <typename Draft, typename Value>
DraftField<Draft> memberField(Value Draft::*member)
{
    return {[member](const Draft& a, const Draft& b) { return a.*member == b.*member; },
            [member](Draft& to, const Draft& from) { to.*member = from.*member; }};
}

template <typename Draft>
class DraftMerge {
public:
    // `opened`: the record as the editor opened it, which is what the owner started from.
    DraftMerge(std::vector<DraftField<Draft>> fields, Draft opened)
        : m_fields(std::move(fields))
        , m_base(opened)
        , m_stored(std::move(opened))
    {
    }

    struct Outcome {
        QList<qsizetype> taken;     // changed only elsewhere: now in the working copy
        QList<qsizetype> conflicts; // changed in both, newly or again
    };

    // Takes the record as it stands into `mine`.
    Outcome takeIn(Draft& mine, const Draft& stored)
    {
        Outcome outcome;
        m_stored = stored;
        for (qsizetype i = 0; i < qsizetype(m_fields.size()); ++i) {
            const DraftField<Draft>& field = m_fields[std::size_t(i)];
            if (m_conflicts.contains(i)) {
                if (field.same(mine, stored)) {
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
            if (field.same(m_base, mine)) {
                field.take(mine, stored);
                field.take(m_base, stored);
                outcome.taken.append(i);
            } else if (field.same(mine, stored)) {
                field.take(m_base, stored);
            } else {
                m_conflicts.append(i);
                outcome.conflicts.append(i);
            }
        }
        return outcome;
    }

    // The fields changed in both to different values, in field order, that the owner has
    // not decided yet.
    QList<qsizetype> conflicts() const
    {
        QList<qsizetype> sorted = m_conflicts;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    bool hasConflicts() const { return !m_conflicts.isEmpty(); }

    // The owner keeps their value of a conflicting field: the stored one is set aside.
    void keepMine(qsizetype field)
    {
        if (!m_conflicts.removeOne(field))
            return;
        m_fields[std::size_t(field)].take(m_base, m_stored);
    }
    // The owner takes the stored value of a conflicting field into `mine`.
    void takeStored(qsizetype field, Draft& mine)
    {
        if (!m_conflicts.removeOne(field))
            return;
        m_fields[std::size_t(field)].take(mine, m_stored);
        m_fields[std::size_t(field)].take(m_base, m_stored);
    }

    // Whether the owner changed the field here.
    bool changedHere(qsizetype field, const Draft& mine) const
    {
        return !m_fields[std::size_t(field)].same(m_base, mine);
    }

    // The record as last taken in.
    const Draft& stored() const { return m_stored; }

private:
    std::vector<DraftField<Draft>> m_fields;
    Draft m_base;
    Draft m_stored;
    QList<qsizetype> m_conflicts;
};
