#pragma once

// The "Products" section: the catalogue as a searchable, sortable list beside a detail
// pane with one product's costs, prices, supplier and stock figures. Adding and editing
// go through the product editor sheet; the screen itself writes to the store only when
// it deletes a product.
//
// The store may hold thousands of products, so the list is one QListView over a model
// with a painting delegate (no widget per row), the live query is fetched again only
// when the store announces a product change, and the detail pane is rebuilt only when
// the product it shows, or the store's products, change.

#include "services/products/ProductListing.h"
#include "ui/components/RecordListModel.h"

#include <QList>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class EmptyStateView;
class InfoRow;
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
class QStackedWidget;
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

    // Shows these products: the same list in the same order only repaints the rows,
    // anything else resets the model.
    void setProducts(const QList<Product*>& products);

    // The palette the secondary colour of the "Inactive" badge is taken from.
    void setPalette(const QPalette& palette);

private:
    QPalette m_palette;
};

// Paints one three-line product row: name and activity badge, category, retail price
// and stock badge. Every row has the same height.
class ProductRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 6;
    static constexpr int lineSpacing = 6;
};

class ProductsView : public QWidget {
    Q_OBJECT
public:
    explicit ProductsView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~ProductsView() override;

    // The visible list: the products matching the search text, in the chosen order.
    const QList<Product*>& filteredProducts() const { return m_visible; }
    // Every product of the live query, by name.
    const QList<Product*>& allProducts() const { return m_products; }

    // What the detail pane shows: the selected product looked up among all products,
    // else the first visible product; none when neither exists.
    Product* selectedProduct() const;

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    ProductSortOption sortOption() const { return m_sortOption; }
    void setSortOption(ProductSortOption option);

    // The list's selection, as the owner sets it by selecting or clearing a row.
    const std::optional<QUuid>& selectedProductID() const { return m_selectedProductID; }
    void selectProduct(const std::optional<QUuid>& id);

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

    PageHeader* header() const { return m_header; }
    QLineEdit* searchField() const { return m_searchField; }
    QComboBox* sortPicker() const { return m_sortPicker; }
    QPushButton* addButton() const { return m_addButton; }
    EmptyStateView* noProductsState() const { return m_noProducts; }
    QSplitter* splitter() const { return m_splitter; }
    QListView* listView() const { return m_listView; }
    ProductListModel* listModel() const { return m_model; }
    EmptyStateView* noMatchesOverlay() const { return m_noMatches; }
    EmptyStateView* selectProductState() const { return m_selectProduct; }
    QScrollArea* detailScrollArea() const { return m_detailScroll; }
    // The detail pane's parts for the shown product; none while no product is shown.
    QLabel* detailNameLabel() const { return m_detailName; }
    QLabel* detailCategoryLabel() const { return m_detailCategory; }
    QLabel* detailDescriptionLabel() const { return m_detailDescription; } // none without a description
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    // The facts grid, row by row, left before right.
    const QList<InfoRow*>& detailFacts() const { return m_detailFacts; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void reloadProducts();
    void refilter(bool dataChanged);
    void updateContentState();
    void updateDetail(bool force);
    QWidget* buildDetail(Product& product);

    StoreContext& m_store;
    PlatformServices& m_platform;

    QList<Product*> m_products;
    QList<Product*> m_visible;
    QString m_searchText;
    ProductSortOption m_sortOption = ProductSortOption::name;
    std::optional<QUuid> m_selectedProductID;
    Product* m_productToDelete = nullptr;
    QPointer<ProductEditorView> m_editor;

    Product* m_shownProduct = nullptr;
    bool m_detailBuilt = false;

    PageHeader* m_header = nullptr;
    QLineEdit* m_searchField = nullptr;
    QComboBox* m_sortPicker = nullptr;
    QPushButton* m_addButton = nullptr;
    QStackedWidget* m_content = nullptr;
    EmptyStateView* m_noProducts = nullptr;
    QSplitter* m_splitter = nullptr;
    QListView* m_listView = nullptr;
    ProductListModel* m_model = nullptr;
    std::unique_ptr<ListSelectionSync<Product>> m_selectionSync;
    EmptyStateView* m_noMatches = nullptr;
    QStackedWidget* m_detailStack = nullptr;
    EmptyStateView* m_selectProduct = nullptr;
    QScrollArea* m_detailScroll = nullptr;
    QLabel* m_detailName = nullptr;
    QLabel* m_detailCategory = nullptr;
    QLabel* m_detailDescription = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QList<InfoRow*> m_detailFacts;
};
