#pragma once

// The "Templates" section: the saved design templates in a searchable list with an
// archive filter, the layers of the selected template beside it, and the header's
// Edit, Favorite, Actions (archive or restore, export as SVG, delete) and New
// Template. Favourite and archive save the store at once; the editor sheet makes and
// saves its own changes; a deletion is left to the autosave.
//
// Built on the list–detail scaffold: one QListView over a model updated in place,
// with a painting delegate. A template's element list is decoded only for the rows
// being painted (the layer count) and for the selected template's pane.

#include "core/StudioClock.h"
#include "models/DesignTemplate.h"
#include "services/templates/TemplateListing.h"
#include "ui/components/ListDetailPresenter.h"
#include "ui/components/RecordListModel.h"
#include "ui/components/RecordRowDelegate.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class EmptyStateView;
class ListDetailScaffold;
class PageHeader;
class PlatformServices;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class StoreContext;
struct StudioEnvironment;

// The rows of the template list: one per listed template, with the texts of its
// seven columns.
class TemplateListModel : public RecordListModel<DesignTemplate> {
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // QUuid
        FavoriteRole,              // bool: the star before the name
        CategoryRole,              // "Custom"
        SizeRole,                  // "12 x 12 Inches"
        LayersRole,                // "3" (decodes the element list)
        TagsRole,                  // "wedding, sign" or "-"
        UpdatedRole,               // "December 14, 2026"
        StatusRole,                // "Active" / "Archived"
        StatusColorRole,           // green / grey
    };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Paints one template row of three lines (more where the width makes its texts wrap):
// the star and name with the status badge; the category, size and layer count; the
// tags and the date of the last change.
class TemplateRowDelegate : public FlowingRowDelegate {
    Q_OBJECT
public:
    using FlowingRowDelegate::FlowingRowDelegate;

    static constexpr int lineSpacing = 6;

private:
    int lay(const Flow& flow, int top, const QModelIndex& index, const RowColors& colors) const override;
};

// "Design Layers": one row per element of the template, in stored order (bottom layer
// first): the kind's symbol and the layer's name, the kind and the colour text.
class TemplateLayersView : public QWidget {
    Q_OBJECT
public:
    explicit TemplateLayersView(const DesignTemplate& designTemplate, QWidget* parent = nullptr);

    struct Row {
        QString name;
        QString symbol;
        QString kind; // "Text", "Uploadedartwork"
        QString color;
    };
    const QList<Row>& rows() const { return m_rows; }
    // "No layers saved with this template."; none when there are layers.
    QLabel* noLayersLabel() const { return m_noLayers; }

private:
    QList<Row> m_rows;
    QLabel* m_noLayers = nullptr;
};

class TemplatesView : public QWidget {
    Q_OBJECT
public:
    explicit TemplatesView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~TemplatesView() override;

    // Where favourite, archive and the editor read the current time.
    StudioClock now = systemNow;

    // Every template of the live query, by name.
    const QList<DesignTemplate*>& templates() const { return m_presenter->allRecords(); }
    // The listed templates: active ones (archived ones too while "Archived" is on)
    // that match the search, by name.
    const QList<DesignTemplate*>& filteredTemplates() const { return m_presenter->visibleRecords(); }

    const QString& searchText() const { return m_presenter->searchText(); }
    void setSearchText(const QString& text) { m_presenter->setSearchText(text); }
    bool showArchived() const { return m_showArchived; }
    // Also shown in the checkbox.
    void setShowArchived(bool show);

    // The selection, as the owner sets it by selecting or clearing a row.
    const std::optional<QUuid>& selectedTemplateID() const { return m_presenter->selectedID(); }
    void selectTemplate(const std::optional<QUuid>& id);
    // The selected template among all templates: the archive filter or the search may
    // hide its row, and it stays selected. The actions apply to it.
    DesignTemplate* selectedTemplate() const;

    // Edit and New Template: a fresh editor for the template, or for a new one.
    void openEditor(DesignTemplate* templateOrNull);
    const std::optional<DesignTemplateEditorRequest>& editorRequest() const { return m_editorRequest; }
    DesignTemplateEditorView* editorSheet() const { return m_editor.data(); }

    // The actions on the selected template; nothing without one.
    void toggleFavorite();
    void toggleArchive();
    void exportSVG();
    bool isExporting() const { return m_isExporting; }
    // Delete: asks, and deletes the selected template when the owner confirms.
    void requestDelete();
    DesignTemplate* templateToDelete() const { return m_templateToDelete; }
    // Deletes without asking: the template leaves the selection; "Deleted <name>.".
    void delete_(DesignTemplate& designTemplate);

    const QString& statusMessage() const { return m_statusMessage; }

    ListDetailScaffold* scaffold() const { return m_scaffold; }
    PageHeader* header() const;
    QLineEdit* searchField() const;
    QListView* listView() const;
    TemplateListModel* listModel() const { return m_model; }
    EmptyStateView* noTemplatesState() const;
    EmptyStateView* noMatchesState() const;
    QCheckBox* archivedCheckBox() const { return m_archived; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* favoriteButton() const { return m_favoriteButton; }
    QPushButton* actionsButton() const { return m_actionsButton; }
    QMenu* actionsMenu() const { return m_actionsMenu; }
    QAction* archiveAction() const { return m_archiveAction; }
    QPushButton* newTemplateButton() const { return m_newButton; }
    QLabel* statusLabel() const { return m_statusLabel; }
    // The layers of the selected template; none while nothing is selected.
    TemplateLayersView* layersView() const;

private:
    void reloadTemplates();
    void selectionMoved();
    void setStatusMessage(const QString& message);
    QWidget* buildDetail(DesignTemplate& designTemplate);

    StoreContext& m_store;
    PlatformServices& m_platform;

    bool m_showArchived = false;
    bool m_isExporting = false;
    std::optional<DesignTemplateEditorRequest> m_editorRequest;
    DesignTemplate* m_templateToDelete = nullptr;
    DesignTemplate* m_paneTemplate = nullptr;
    QPointer<DesignTemplateEditorView> m_editor;
    QString m_statusMessage;

    ListDetailScaffold* m_scaffold = nullptr;
    QCheckBox* m_archived = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_favoriteButton = nullptr;
    QPushButton* m_actionsButton = nullptr;
    QMenu* m_actionsMenu = nullptr;
    QAction* m_archiveAction = nullptr;
    QPushButton* m_newButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    TemplateListModel* m_model = nullptr;
    std::unique_ptr<ListDetailPresenter<DesignTemplate, TemplateListOrder>> m_presenter;
};
