#pragma once

// The record-typed half of a list screen: holds the screen's records, search text,
// sort choice and selected id, and keeps the scaffold showing them.
//
// - The list model is updated in place (RecordListModel::update), so a keystroke
//   that only hides rows removes them and a rename moves one row.
// - The chosen order of all records is kept between keystrokes (RecordListing).
// - The detail pane is built only when the record it shows changes, or when the
//   store says the records changed; never for a keystroke that leaves it alone.
// - The selection is an id: the owner sets it by selecting or clearing a row; a
//   search that hides the selected record keeps it in the detail pane, with no row
//   highlighted; with nothing selected (or the selected record gone) the pane
//   follows the first visible record.

#include "services/shell/ListSelection.h"
#include "services/shell/RecordListing.h"
#include "ui/components/FormControls.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/RecordListModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMetaObject>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <optional>

template <typename Record, typename SortOption>
class ListDetailPresenter {
public:
    struct Hooks {
        typename RecordListing<Record, SortOption>::Sort sort;
        // Whether a record matches a search text; or `search`, which answers for many at once.
        typename RecordListing<Record, SortOption>::Matches matches;
        // The detail pane of one record.
        std::function<QWidget*(Record&)> buildDetail;
        // Runs after every change of the visible list or of the records (optional).
        std::function<void()> shown = {};
        // Whether a record is listed at all, whatever the search (optional: all are).
        // A record left out stays among all records, so it can stay selected.
        std::function<bool(const Record&)> listed = {};
        // The listed records among the visible ones, in their order (optional, in place of
        // asking `listed` of each): for a screen that keeps them rather than asking every record.
        std::function<QList<Record*>(QList<Record*>)> listedAmong = {};
        // Brings the pane already built for a record up to date with it, in place
        // (optional). A pane whose fields write to its record as the owner types is then
        // not rebuilt when the store reports those writes, and keeps its focus and cursor.
        std::function<void(Record&)> updateDetail = {};
        // The records that match a search text, in the order given (optional, in place of
        // asking `matches` of each): for a screen with a faster way through many records.
        typename RecordListing<Record, SortOption>::Search search = {};
        // What the screen's Edit (or Open) button does with a record, run by a double-click
        // on its row or Enter on it (optional: without one the row is selected and the
        // keyboard focus goes into its detail pane, where the record is edited).
        std::function<void(Record&)> open = {};
    };

    ListDetailPresenter(ListDetailScaffold& scaffold, RecordListModel<Record>& model, Hooks hooks,
                        SortOption initialSort)
        : m_scaffold(scaffold)
        , m_model(model)
        , m_hooks(std::move(hooks))
        , m_listing(m_hooks.sort, m_hooks.search ? m_hooks.search
                                                 : RecordListing<Record, SortOption>::searchingEach(m_hooks.matches))
        , m_sortOption(initialSort)
    {
        QListView* list = m_scaffold.listView();
        list->setModel(&m_model);
        m_selection = std::make_unique<ListSelectionSync<Record>>(*list, m_model, [this](const auto& id) {
            m_selectedID = id;
            updateDetail(false);
        });
        showQuietly(m_scaffold.sortPicker(), m_sortOption);
        m_scaffold.setOpenAction([this](const QModelIndex& row) { open(row); });
        m_connections = {
            QObject::connect(&m_scaffold, &ListDetailScaffold::searchTextEdited,
                             [this](const QString& text) { setSearchText(text); }),
            QObject::connect(&m_scaffold, &ListDetailScaffold::sortIndexChosen,
                             [this](int) { setSortOption(pickedCase<SortOption>(m_scaffold.sortPicker())); }),
        };
    }

    ~ListDetailPresenter()
    {
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
    }

    ListDetailPresenter(const ListDetailPresenter&) = delete;
    ListDetailPresenter& operator=(const ListDetailPresenter&) = delete;

    // Every record, in the query's order: the records changed.
    void setRecords(QList<Record*> records)
    {
        m_listing.setRecords(std::move(records));
        refresh(true);
    }
    // The same records, but fields that an order or the detail pane shows changed.
    void recordsChanged()
    {
        m_listing.invalidateOrder();
        refresh(true);
    }
    // Rebuilds the detail pane, for a change to records it shows besides its own.
    void refreshDetail() { updateDetail(true); }

    const QList<Record*>& allRecords() const { return m_listing.records(); }
    const QList<Record*>& visibleRecords() const { return m_visible; }

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text)
    {
        if (text == m_searchText)
            return;
        m_searchText = text;
        showQuietly(m_scaffold.searchField(), text);
        refresh(false);
    }

    SortOption sortOption() const { return m_sortOption; }
    void setSortOption(SortOption option)
    {
        if (option == m_sortOption)
            return;
        m_sortOption = option;
        showQuietly(m_scaffold.sortPicker(), option);
        refresh(false);
    }

    const std::optional<QUuid>& selectedID() const { return m_selectedID; }
    // Selects as the owner would; an id that is not listed highlights no row but
    // still decides the detail pane.
    void select(const std::optional<QUuid>& id)
    {
        m_selectedID = id;
        m_selection->show(m_selectedID);
        if (id) {
            const int row = m_model.rowOf(*id);
            if (row >= 0)
                m_scaffold.listView()->scrollTo(m_model.index(row));
        }
        updateDetail(false);
    }

    // The record about to be deleted: when it is the selected one, nothing is selected any more.
    void forget(const Record& record)
    {
        if (m_selectedID && *m_selectedID == record.id()) {
            m_selectedID.reset();
            m_selection->show(m_selectedID);
        }
    }

    // The selected record looked up among all records (a search may hide it); none
    // while nothing is selected or the selected record is gone.
    Record* selectedRecord() const
    {
        return m_selectedID ? ::detailRecord(m_selectedID, m_listing.records(), QList<Record*>()) : nullptr;
    }

    // The record the detail pane shows: the selected one looked up among all records,
    // else the first visible one; none when there is neither.
    Record* detailRecord() const { return ::detailRecord(m_selectedID, m_listing.records(), m_visible); }

    // The record whose pane is built; none while the pane shows the "select" state.
    Record* shownRecord() const { return m_shown; }

private:
    void open(const QModelIndex& row)
    {
        Record* record = m_model.recordAt(row.row());
        if (!record)
            return;
        if (m_hooks.open) {
            m_hooks.open(*record);
            return;
        }
        select(record->id());
        m_scaffold.focusDetailPane();
    }

    void refresh(bool recordsChanged)
    {
        QList<Record*> visible = m_listing.visible(m_searchText, m_sortOption);
        if (m_hooks.listedAmong)
            visible = m_hooks.listedAmong(std::move(visible));
        else if (m_hooks.listed)
            visible.removeIf([this](const Record* record) { return !m_hooks.listed(*record); });
        // Changes to the rows are not the owner choosing a row.
        m_selection->whileShowing([&] { m_model.update(visible, recordsChanged); });
        m_visible = std::move(visible);
        m_selection->show(m_selectedID);
        m_scaffold.showContentState(!m_listing.records().isEmpty(), !m_visible.isEmpty());
        updateDetail(recordsChanged);
        if (m_hooks.shown)
            m_hooks.shown();
    }

    void updateDetail(bool recordsChanged)
    {
        Record* target = detailRecord();
        if (m_built && target == m_shown) {
            if (!recordsChanged)
                return;
            if (target && m_hooks.updateDetail) {
                m_hooks.updateDetail(*target);
                return;
            }
        }
        const bool sameRecord = m_built && target == m_shown;
        m_built = true;
        m_shown = target;
        m_scaffold.setDetailPane(target ? m_hooks.buildDetail(*target) : nullptr, sameRecord);
    }

    ListDetailScaffold& m_scaffold;
    RecordListModel<Record>& m_model;
    Hooks m_hooks;
    RecordListing<Record, SortOption> m_listing;
    std::unique_ptr<ListSelectionSync<Record>> m_selection;
    QList<QMetaObject::Connection> m_connections;

    QList<Record*> m_visible;
    QString m_searchText;
    SortOption m_sortOption;
    std::optional<QUuid> m_selectedID;
    Record* m_shown = nullptr;
    bool m_built = false;
};
