#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QList>
#include <QListView>
#include <QUuid>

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

    // Replaces the rows; the view's rows and selection are reset.
    void setRecords(const QList<Record*>& records)
    {
        beginResetModel();
        m_records = records;
        endResetModel();
    }

    // The same rows, repainted: their records' fields changed, their places did not.
    void repaintRows(const QList<int>& roles = {})
    {
        if (!m_records.isEmpty())
            emit dataChanged(index(0), index(int(m_records.size()) - 1), roles);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }

private:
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
