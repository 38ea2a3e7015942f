#pragma once

// The "Products" section: the catalogue as a searchable, sortable list beside a detail
// pane with one product's costs, prices, supplier and stock figures. Adding and editing
// go through the product editor sheet; the screen itself writes to the store only when
// it deletes a product.
//
// Built on the list–detail scaffold: one QListView over a model updated in place, with
// a painting delegate (no widget per row); the live query is fetched again only when
// the store announces a product change; the detail pane is rebuilt only when the
// product it shows, or the store's products, change.

#include "models/Product.h"
#include "services/products/ProductListing.h"
#include "ui/components/ListDetailPresenter.h"
#include "ui/components/RecordListModel.h"
#include "ui/components/RecordRowDelegate.h"

#include <QList>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class EmptyStateView;
class FactsGrid;
class InfoRow;
class ListDetailScaffold;
class PageHeader;
class Product;
class ProductEditorView;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QSplitter;
class StoreContext;
class PlatformServices;
struct StudioEnvironment;

// The rows of the product list: one per product of the visible list, in its order.
// Each row's texts and badge colours are read through the roles below.
class ProductListModel : public RecordListModel<Product> {
public:
    enum Role {
        ProductRole = Qt::UserRole + 1, // Product* as quintptr
        IdRole,                         // QUuid
        CategoryRole,                   // the category's display title
        RetailTextRole,                 // "Retail $24.00"
        ActivityBadgeTextRole,          // "Active" / "Inactive"
        ActivityBadgeColorRole,         // green / the secondary text colour
        StockBadgeTextRole,             // "Low Stock" / "12 on hand"
        StockBadgeColorRole,            // orange / blue
    };

    explicit ProductListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The palette the secondary colour of the "Inactive" badge is taken from.
    void setPalette(const QPalette& palette);

private:
    QPalette m_palette;
};

// Paints one product row of three lines (more where a long name or category wraps):
// name and activity badge, category, retail price and stock badge.
class ProductRowDelegate : public FlowingRowDelegate {
    Q_OBJECT
public:
    using FlowingRowDelegate::FlowingRowDelegate;

    static constexpr int lineSpacing = 6;

private:
    int lay(const Flow& flow, int top, const QModelIndex& index, const RowColors& colors) const override;
};

// The detail of one product, built for the record's values at that moment.
class ProductDetailView : public QWidget {
    Q_OBJECT
public:
    explicit ProductDetailView(Product& product, QWidget* parent = nullptr);

    Product& product() const { return m_product; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* categoryLabel() const { return m_category; }
    QLabel* descriptionLabel() const { return m_description; } // none without a description
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    FactsGrid* factsGrid() const { return m_facts; }

signals:
    void editRequested(Product* product);
    void deleteRequested(Product* product);

private:
    Product& m_product;
    QLabel* m_name = nullptr;
    QLabel* m_category = nullptr;
    QLabel* m_description = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    FactsGrid* m_facts = nullptr;
};

class ProductsView : public QWidget {
    Q_OBJECT
public:
    explicit ProductsView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~ProductsView() override;

    // The visible list: the products matching the search text, in the chosen order.
    const QList<Product*>& filteredProducts() const { return m_presenter->visibleRecords(); }
    // Every product of the live query, by name.
    const QList<Product*>& allProducts() const { return m_presenter->allRecords(); }

    // What the detail pane shows: the selected product looked up among all products,
    // else the first visible product; none when neither exists.
    Product* selectedProduct() const { return m_presenter->detailRecord(); }

    const QString& searchText() const { return m_presenter->searchText(); }
    void setSearchText(const QString& text) { m_presenter->setSearchText(text); }
    ProductSortOption sortOption() const { return m_presenter->sortOption(); }
    void setSortOption(ProductSortOption option) { m_presenter->setSortOption(option); }

    // The list's selection, as the owner sets it by selecting or clearing a row.
    const std::optional<QUuid>& selectedProductID() const { return m_presenter->selectedID(); }
    void selectProduct(const std::optional<QUuid>& id) { m_presenter->select(id); }

    // Deletes the product: clears the selection when it pointed at it, removes it from
    // the store (the autosave writes the deletion) and clears productToDelete.
    void delete_(Product& product);
    // The Delete button: names the product in the confirmation and deletes it when the
    // owner confirms. productToDelete is cleared either way.
    void requestDelete(Product& product);
    Product* productToDelete() const { return m_productToDelete; }

    // Opens a fresh editor sheet: a new product when none is given.
    void openEditor(Product* productOrNull);
    // The open sheet; none once it has closed.
    ProductEditorView* editorSheet() const;

    ListDetailScaffold* scaffold() const { return m_scaffold; }
    PageHeader* header() const;
    QLineEdit* searchField() const;
    QComboBox* sortPicker() const;
    QPushButton* addButton() const { return m_addButton; }
    EmptyStateView* noProductsState() const;
    QSplitter* splitter() const;
    QListView* listView() const;
    ProductListModel* listModel() const { return m_model; }
    EmptyStateView* noMatchesOverlay() const;
    EmptyStateView* selectProductState() const;
    QScrollArea* detailScrollArea() const;
    // The detail pane of the shown product; none while no product is shown.
    ProductDetailView* detailView() const;
    // Its parts; none while no product is shown.
    QLabel* detailNameLabel() const;
    QLabel* detailCategoryLabel() const;
    QLabel* detailDescriptionLabel() const; // none without a description
    QPushButton* editButton() const;
    QPushButton* deleteButton() const;
    // The facts grid, row by row, left before right.
    QList<InfoRow*> detailFacts() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void reloadProducts();
    QWidget* buildDetail(Product& product);

    StoreContext& m_store;
    PlatformServices& m_platform;

    Product* m_productToDelete = nullptr;
    QPointer<ProductEditorView> m_editor;

    ListDetailScaffold* m_scaffold = nullptr;
    QPushButton* m_addButton = nullptr;
    ProductListModel* m_model = nullptr;
    std::unique_ptr<ListDetailPresenter<Product, ProductSortOption>> m_presenter;
};
