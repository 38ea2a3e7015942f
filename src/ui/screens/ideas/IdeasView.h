#pragma once

// The "Ideas" section: the owner's saved project ideas that are not archived, most
// recently changed first, with a search, a quick-idea field in the header and, beside
// the list, the editor of the idea in focus. Ideas are never deleted here: Archive
// retires one, without asking.
//
// Built on the list–detail scaffold: one QListView over a model updated in place,
// painted by a delegate. The editor writes into its idea as the owner types; when the
// store then reports the change, the rows are repainted and the editor is brought up
// to date in place rather than rebuilt, so typing keeps its cursor.

#include "core/StudioClock.h"
#include "core/UuidSource.h"
#include "models/AIProjectIdea.h"
#include "services/ideas/IdeaListing.h"
#include "ui/components/ListDetailPresenter.h"
#include "ui/components/RecordListModel.h"
#include "ui/components/RecordRowDelegate.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class EmptyStateView;
class IdeaDetailView;
class ListDetailScaffold;
class PageHeader;
class QLineEdit;
class QListView;
class QPushButton;
class QSplitter;
class StoreContext;
struct StudioEnvironment;

// The listed ideas, one row each; the row's idea is read by the delegate.
class IdeaListModel : public RecordListModel<AIProjectIdea> {
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Paints one idea row: the title with the status badge at the right; under it the
// product (only when there is one) and the tags (only when there are any), each on
// one line cut off with an ellipsis.
class IdeaRowDelegate : public RecordRowDelegate {
public:
    explicit IdeaRowDelegate(IdeaListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int lineSpacing = 6;

private:
    IdeaListModel& m_model;
    QFont m_titleFont;
    QFont m_productFont;
    QFont m_tagsFont;
    int m_titleHeight;
    int m_productHeight;
    int m_tagsHeight;
};

class IdeasView : public QWidget {
    Q_OBJECT
public:
    explicit IdeasView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~IdeasView() override;

    // Where a quick idea's dates and an archive's stamp come from, and a quick idea's id.
    StudioClock now = systemNow;
    UuidSource newID = newUuid;

    // Every idea, archived ones included, most recently changed first.
    const QList<AIProjectIdea*>& ideas() const { return m_presenter->allRecords(); }
    // The ideas listed: not archived and matching the search, in the same order.
    const QList<AIProjectIdea*>& filteredIdeas() const { return m_presenter->visibleRecords(); }
    // The idea in the editor: the selected one, looked up among all ideas (archived or
    // hidden by the search included), else the first listed one; none when neither.
    AIProjectIdea* selectedIdea() const { return m_presenter->detailRecord(); }

    QString searchText() const { return m_presenter->searchText(); }
    // Also shown in the search field. Taken as typed: a blank is a search.
    void setSearchText(const QString& text) { m_presenter->setSearchText(text); }

    // The list's selection. Selecting an id that is not listed highlights no row but
    // still decides the editor.
    std::optional<QUuid> selectedIdeaID() const { return m_presenter->selectedID(); }
    void selectIdea(const std::optional<QUuid>& id) { m_presenter->select(id); }

    QString quickIdeaTitle() const;
    // Also shown in the quick-idea field.
    void setQuickIdeaTitle(const QString& text);

    // Adds an idea made from the quick title, selects it and empties the field; with
    // nothing but blanks in the field, nothing happens and the field keeps its text.
    void createQuickIdea();
    // Archives the idea (stamping its date) and, when it is the selected one, clears
    // the selection, so the editor moves on to the first listed idea. Asks nothing.
    void archive(AIProjectIdea& idea);

    // The colour of a status badge.
    static QColor statusColor(AIProjectStatus status);

    ListDetailScaffold* scaffold() const { return m_scaffold; }
    PageHeader* header() const;
    QLineEdit* searchField() const;
    QLineEdit* quickIdeaField() const { return m_quickField; }
    QPushButton* addIdeaButton() const { return m_addButton; }
    QListView* listView() const;
    IdeaListModel* listModel() const { return m_model; }
    // "No ideas yet": in place of the split view while the store holds no idea at all.
    EmptyStateView* noIdeasState() const;
    // "No matching ideas": over the list while nothing is listed.
    EmptyStateView* noMatchesState() const;
    // "Select an idea": in the editor's place while no idea is in focus.
    EmptyStateView* noSelectionState() const;
    // The editor of selectedIdea(); none while there is none.
    IdeaDetailView* detailView() const;
    QSplitter* splitter() const;

private:
    void reload();
    QWidget* buildDetail(AIProjectIdea& idea);

    StoreContext& m_store;

    ListDetailScaffold* m_scaffold = nullptr;
    QLineEdit* m_quickField = nullptr;
    QPushButton* m_addButton = nullptr;
    IdeaListModel* m_model = nullptr;
    std::unique_ptr<ListDetailPresenter<AIProjectIdea, IdeaListOrder>> m_presenter;
};
