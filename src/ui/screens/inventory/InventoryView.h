#pragma once

// The "Inventory" section: every stock material in a searchable list beside a detail
// pane, four figures over all materials, and the reorder watch list of the materials
// running low. The header's Edit, Adjust and Delete act on the selected material; Add
// Material opens an empty editor. The editor and the adjustment sheet make and save
// their own changes; the screen itself writes only when it deletes a material.
//
// Built on the list–detail scaffold: one QListView over a model updated in place, with
// a painting delegate; the materials are fetched again only when the store announces
// a material change, and the figures and the watch list follow them, not the search.

#include "models/InventoryMaterial.h"
#include "services/inventory/InventoryAdjustment.h"
#include "services/inventory/InventoryListing.h"
#include "ui/components/ListDetailPresenter.h"
#include "ui/components/RecordListModel.h"
#include "ui/components/RecordRowDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class EmptyStateView;
class FactsGrid;
class InfoRow;
class InventoryAdjustmentView;
class InventoryMaterialEditorView;
class ListDetailScaffold;
class MetricCard;
class PageHeader;
class PlatformServices;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class StatusBadge;
class StoreContext;
struct StudioEnvironment;

// The rows of the material list: one per listed material, in the query's order.
class InventoryListModel : public RecordListModel<InventoryMaterial> {
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // QUuid
        DetailsRole,               // "Adhesive Vinyl · Black · Shelf A"
        FiguresRole,               // "10 on hand · 2 reserved · 8 available"
        ValueRole,                 // "$42.50"
        StockBadgeTextRole,        // "OK" / "Low Stock"
        StockBadgeColorRole,       // green / orange
    };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Paints one material row of three lines (more where the width makes its texts wrap):
// name and stock badge; category, colour and location; the quantities and the value.
class InventoryRowDelegate : public FlowingRowDelegate {
    Q_OBJECT
public:
    using FlowingRowDelegate::FlowingRowDelegate;

    static constexpr int lineSpacing = 6;

private:
    int lay(const Flow& flow, int top, const QModelIndex& index, const RowColors& colors) const override;
};

// The detail of one material, built for the record's values at that moment.
class MaterialDetailView : public QWidget {
    Q_OBJECT
public:
    explicit MaterialDetailView(InventoryMaterial& material, QWidget* parent = nullptr);

    InventoryMaterial& material() const { return m_material; }
    QLabel* nameLabel() const { return m_name; }
    StatusBadge* stockBadge() const { return m_badge; }
    FactsGrid* factsGrid() const { return m_facts; }
    QLabel* notesLabel() const { return m_notes; } // none without notes

private:
    InventoryMaterial& m_material;
    QLabel* m_name = nullptr;
    StatusBadge* m_badge = nullptr;
    FactsGrid* m_facts = nullptr;
    QLabel* m_notes = nullptr;
};

// The "Reorder Watchlist" panel: the first few low-stock materials, each with what is
// available, its reorder point, its supplier and how much to buy. Hidden while no
// material is low.
class ReorderWatchList : public QWidget {
public:
    explicit ReorderWatchList(QWidget* parent = nullptr);

    // Shows the first entries of the low-stock list (already in watch-list order).
    void setMaterials(const QList<InventoryMaterial*>& lowStock);

    // The rows' texts, in order: name, figures, supplier, "Buy …".
    struct Entry {
        QString name;
        QString figures;
        QString supplier;
        QString buy;
    };
    const QList<Entry>& entries() const { return m_entries; }

    // Entries side by side: up to this many per line.
    static constexpr int columns = 3;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_cells;
    QList<Entry> m_entries;
};

class InventoryView : public QWidget {
    Q_OBJECT
public:
    explicit InventoryView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~InventoryView() override;

    // Every material of the live query, by name.
    const QList<InventoryMaterial*>& materials() const { return m_presenter->allRecords(); }
    // The listed materials: those matching the search, in the query's order.
    const QList<InventoryMaterial*>& filteredMaterials() const { return m_presenter->visibleRecords(); }
    // The low-stock materials of the whole store, by name with case ignored.
    const QList<InventoryMaterial*>& lowStockMaterials() const { return m_lowStock; }
    const InventoryMetrics& metrics() const { return m_metrics; }

    const QString& searchText() const { return m_presenter->searchText(); }
    void setSearchText(const QString& text) { m_presenter->setSearchText(text); }

    // The selection, as the owner sets it by selecting or clearing a row.
    const std::optional<QUuid>& selectedMaterialID() const { return m_presenter->selectedID(); }
    void selectMaterial(const std::optional<QUuid>& id);
    // The selected material, looked up among all materials (a search may hide it);
    // none while nothing is selected. Edit, Adjust and Delete act on it.
    InventoryMaterial* selectedMaterial() const;

    // Edit / Add Material: a fresh editor sheet, for a new material when none is given.
    void openEditor(InventoryMaterial* materialOrNull);
    InventoryMaterialEditorView* editorSheet() const;
    // An Adjust menu item: a fresh adjustment sheet for the selected material; nothing
    // without a selection.
    void requestAdjustment(InventoryAdjustmentMode mode);
    InventoryAdjustmentView* adjustmentSheet() const;

    // Delete: asks, and deletes the selected material when the owner confirms.
    void requestDelete();
    InventoryMaterial* materialToDelete() const { return m_materialToDelete; }
    // Deletes the material and saves; "Deleted <name>." only once the store took it.
    void delete_(InventoryMaterial& material);

    // The status line under the page; the last adjustment's or deletion's report.
    const QString& statusMessage() const { return m_statusMessage; }
    // Why the store refused the last change; empty once a later one is taken.
    QString failureMessage() const;

    ListDetailScaffold* scaffold() const { return m_scaffold; }
    PageHeader* header() const;
    QLineEdit* searchField() const;
    QListView* listView() const;
    InventoryListModel* listModel() const { return m_model; }
    EmptyStateView* noMaterialsState() const;
    EmptyStateView* noMatchesState() const;
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* adjustButton() const { return m_adjustButton; }
    QMenu* adjustMenu() const { return m_adjustMenu; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* addButton() const { return m_addButton; }
    const QList<MetricCard*>& metricCards() const { return m_cards; }
    ReorderWatchList* watchList() const { return m_watchList; }
    QLabel* statusLabel() const { return m_statusLabel; }
    // The pane of the selected material; none while nothing is selected.
    MaterialDetailView* detailView() const;

private:
    void reloadMaterials();
    void showSummary();
    void selectionMoved();
    void setStatusMessage(const QString& message);
    QWidget* buildDetail(InventoryMaterial& material);

    StoreContext& m_store;
    PlatformServices& m_platform;

    InventoryMaterial* m_materialToDelete = nullptr;
    InventoryMaterial* m_paneMaterial = nullptr;
    QPointer<InventoryMaterialEditorView> m_editor;
    QPointer<InventoryAdjustmentView> m_adjustment;
    QString m_statusMessage;
    QList<InventoryMaterial*> m_lowStock;
    InventoryMetrics m_metrics;

    ListDetailScaffold* m_scaffold = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_adjustButton = nullptr;
    QMenu* m_adjustMenu = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QList<MetricCard*> m_cards;
    ReorderWatchList* m_watchList = nullptr;
    QLabel* m_statusLabel = nullptr;
    InventoryListModel* m_model = nullptr;
    std::unique_ptr<ListDetailPresenter<InventoryMaterial, InventoryListOrder>> m_presenter;
};
