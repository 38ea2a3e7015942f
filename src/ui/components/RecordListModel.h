#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QList>
#include <QListView>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

// The rows of a list screen: one per record of its visible list, in that order. The
// screens keep their selection as a record id, so rows are found by id. Subclasses
// say what a row shows (data()).
template <typename Record>
class RecordListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<Record*>& records() const { return m_records; }

    Record* recordAt(int row) const { return row >= 0 && row < m_records.size() ? m_records.at(row) : nullptr; }

    // The row of the record with that id, or -1 when it is not listed.
    int rowOf(const QUuid& id) const
    {
        for (qsizetype row = 0; row < m_records.size(); ++row) {
            if (m_records.at(row)->id() == id)
                return int(row);
        }
        return -1;
    }

    // Shows `records`, touching only what changed, so the view keeps its scroll
    // position, its highlighted row and its laid-out rows: the same rows are only
    // repainted (when `fieldsChanged`), rows that come or go are inserted or removed,
    // and a row that moved (a renamed record, say) is moved. Only rows that come back
    // in another order, or changes too scattered to be worth telling one by one,
    // reset the model.
    void update(const QList<Record*>& records, bool fieldsChanged)
    {
        if (records == m_records) {
            if (fieldsChanged)
                repaintRows();
            return;
        }
        if (!updateInPlace(records)) {
            beginResetModel();
            m_records = records;
            endResetModel();
            return;
        }
        if (fieldsChanged)
            repaintRows();
    }

    // The same rows, repainted: their records' fields changed, their places did not.
    void repaintRows(const QList<int>& roles = {})
    {
        if (!m_records.isEmpty())
            emit dataChanged(index(0), index(int(m_records.size()) - 1), roles);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }

private:
    // Past this many runs of rows coming or going, one reset is cheaper for the view
    // than telling each run (a keystroke that hides half of a long list, say). Each run
    // told costs the view a pass over all its rows, so a long list takes fewer: 32 up to
    // 20,000 rows, 3 at 200,000, always 1 (an edit of one record).
    static qsizetype maximumRunsInPlace(qsizetype rows)
    {
        return std::clamp<qsizetype>(640000 / std::max<qsizetype>(rows, 1), 1, 32);
    }

    // A run of rows: first row and count.
    struct Run {
        int first;
        int count;
    };

    static void addToRuns(QList<Run>& runs, int row)
    {
        if (!runs.isEmpty() && runs.back().first + runs.back().count == row)
            ++runs.back().count;
        else
            runs.append({row, 1});
    }

    bool updateInPlace(const QList<Record*>& records)
    {
        if (m_records.isEmpty())
            return false; // nothing to keep: a reset fills the view at once
        // Rows before the first difference and after the last one stay as they are (an
        // edit of one record in a long list changes a few rows at most); only the rows
        // between are matched.
        const qsizetype shorter = std::min(m_records.size(), records.size());
        qsizetype head = 0;
        while (head < shorter && m_records.at(head) == records.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head
               && m_records.at(m_records.size() - 1 - tail) == records.at(records.size() - 1 - tail))
            ++tail;
        if (head + tail == 0 && records.isEmpty())
            return false; // nothing stays
        const qsizetype maximumRuns = maximumRunsInPlace(std::max(m_records.size(), records.size()));
        const QList<Record*> oldRows = m_records.mid(head, m_records.size() - head - tail);
        const QList<Record*> newRows = records.mid(head, records.size() - head - tail);
        QList<Run> removals;
        QList<Run> insertions;
        std::optional<std::pair<int, int>> move; // from, to (rows once the removed ones are gone)
        // A search typed on or taken back leaves one list the other's rows, in the same
        // order, with rows left out: one walk over both finds them.
        const WalkResult walked = newRows.size() <= oldRows.size() ? rowsLeftOut(oldRows, newRows, head, maximumRuns, removals)
                                                                   : rowsLeftOut(newRows, oldRows, head, maximumRuns, insertions);
        if (walked == WalkResult::tooScattered)
            return false;
        if (walked == WalkResult::notContained) {
            removals.clear();
            insertions.clear();
            // Otherwise the rows are matched by record; the rows that stay must keep
            // their order, but for at most one that moved (a renamed record, say).
            // Matching long lists that have more rows coming or going than are told
            // one by one is not worth it: one reset.
            if (std::abs(oldRows.size() - newRows.size()) > maximumRuns)
                return false;
            if (!matchedByRecord(oldRows, newRows, head, head + tail == 0, maximumRuns, removals, insertions, move))
                return false;
        }

        for (qsizetype i = removals.size() - 1; i >= 0; --i) {
            const Run run = removals.at(i);
            beginRemoveRows({}, run.first, run.first + run.count - 1);
            m_records.remove(run.first, run.count);
            endRemoveRows();
        }
        if (move) {
            const auto [from, to] = *move;
            // The destination is the row before which it goes, counted before the move.
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            m_records.move(from, to);
            endMoveRows();
        }
        for (const Run& run : insertions) {
            beginInsertRows({}, run.first, run.first + run.count - 1);
            m_records.insert(run.first, run.count, nullptr);
            std::copy(records.begin() + run.first, records.begin() + run.first + run.count,
                      m_records.begin() + run.first);
            endInsertRows();
        }
        return true;
    }

    enum class WalkResult { found, notContained, tooScattered };

    // The rows of `longer` that `shorter` leaves out, as runs (counted from `offset`),
    // when `shorter` is `longer` without them, in the same order.
    static WalkResult rowsLeftOut(const QList<Record*>& longer, const QList<Record*>& shorter, qsizetype offset,
                                  qsizetype maximumRuns, QList<Run>& runs)
    {
        qsizetype next = 0; // in shorter
        for (qsizetype row = 0; row < longer.size(); ++row) {
            if (next < shorter.size() && longer.at(row) == shorter.at(next)) {
                ++next;
                continue;
            }
            addToRuns(runs, int(offset + row));
            if (runs.size() > maximumRuns)
                return WalkResult::tooScattered;
        }
        return next == shorter.size() ? WalkResult::found : WalkResult::notContained;
    }

    // The rows gone and come by record, with at most one row that moved; false when the
    // rows that stay changed their order otherwise, or too many runs come or go.
    static bool matchedByRecord(const QList<Record*>& oldRows, const QList<Record*>& newRows, qsizetype head,
                                bool nothingAround, qsizetype maximumRuns, QList<Run>& removals, QList<Run>& insertions,
                                std::optional<std::pair<int, int>>& move)
    {
        const QSet<Record*> oldSet(oldRows.begin(), oldRows.end());
        const QSet<Record*> newSet(newRows.begin(), newRows.end());
        if (oldSet.size() != oldRows.size() || newSet.size() != newRows.size())
            return false; // a record listed twice: nothing to match rows by
        QList<Record*> keptOld;
        for (qsizetype row = 0; row < oldRows.size(); ++row) {
            if (newSet.contains(oldRows.at(row)))
                keptOld.append(oldRows.at(row));
            else
                addToRuns(removals, int(head + row));
        }
        QList<Record*> keptNew;
        for (qsizetype row = 0; row < newRows.size(); ++row) {
            if (oldSet.contains(newRows.at(row)))
                keptNew.append(newRows.at(row));
            else
                addToRuns(insertions, int(head + row));
        }
        if ((keptOld.isEmpty() && nothingAround) || removals.size() + insertions.size() > maximumRuns)
            return false;
        if (keptOld == keptNew)
            return true;
        qsizetype first = 0;
        while (keptOld.at(first) == keptNew.at(first))
            ++first;
        qsizetype last = keptOld.size() - 1;
        while (keptOld.at(last) == keptNew.at(last))
            --last;
        const auto same = [](const QList<Record*>& a, qsizetype aFrom, const QList<Record*>& b, qsizetype bFrom,
                             qsizetype count) {
            return std::equal(a.begin() + aFrom, a.begin() + aFrom + count, b.begin() + bFrom);
        };
        const qsizetype span = last - first;
        if (keptOld.at(first) == keptNew.at(last) && same(keptOld, first + 1, keptNew, first, span))
            move = std::make_pair(int(head + first), int(head + last)); // moved down
        else if (keptOld.at(last) == keptNew.at(first) && same(keptOld, first, keptNew, first + 1, span))
            move = std::make_pair(int(head + last), int(head + first)); // moved up
        else
            return false;
        return true;
    }

    QList<Record*> m_records;
};

// Keeps a list view's highlighted row and a screen's selected record id in step. The
// id moves only when the owner selects or clears a row: showing the id never writes it
// back, and an id the list does not show (hidden by a search, or gone) leaves no row
// highlighted while it stays selected. Set the view's model before making one.
template <typename Record>
class ListSelectionSync {
public:
    using OwnerChoice = std::function<void(const std::optional<QUuid>&)>;

    ListSelectionSync(QListView& view, RecordListModel<Record>& model, OwnerChoice ownerChose)
        : m_view(view)
        , m_model(model)
    {
        QObject::connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, &view,
                         [this, ownerChose = std::move(ownerChose)] {
                             if (m_showing)
                                 return;
                             const QModelIndexList rows = m_view.selectionModel()->selectedIndexes();
                             const Record* record = rows.isEmpty() ? nullptr : m_model.recordAt(rows.first().row());
                             ownerChose(record ? std::optional<QUuid>(record->id()) : std::nullopt);
                         });
    }

    // Highlights the row of the record with `id`, or no row.
    void show(const std::optional<QUuid>& id)
    {
        QItemSelectionModel* selection = m_view.selectionModel();
        const int row = id ? m_model.rowOf(*id) : -1;
        m_showing = true;
        if (row >= 0) {
            const QModelIndex index = m_model.index(row);
            if (!selection->isSelected(index) || selection->selectedIndexes().size() != 1)
                selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        } else if (selection->hasSelection()) {
            selection->clearSelection();
        }
        m_showing = false;
    }

    // Runs `change` (a model reset, say) without taking what it does to the
    // highlighted row for the owner's choice.
    void whileShowing(const std::function<void()>& change)
    {
        m_showing = true;
        change();
        m_showing = false;
    }

private:
    QListView& m_view;
    RecordListModel<Record>& m_model;
    bool m_showing = false;
};
