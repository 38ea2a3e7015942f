/*
 * Shows the product catalogue as a list with a detail pane, and routes the owner's edits and
 * deletions. Products fetched from the store go to a presenter, which feeds the list model and
 * asks this view, through hooks, to build a detail pane or open an editor. The delegate paints
 * each row purely from the model's roles, and the detail pane reports its button clicks as signals
 * that the view answers. The constructor has to create the scaffold and model before the
 * presenter, and the presenter before the first reload.
 */
#include "ui/screens/products/ProductsView.h"

#include "core/LocalizedNumbers.h"
#include "models/Product.h"
#include "platform/PlatformServices.h"
#include "services/products/ProductActions.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/DetailTitleBlock.h"
#include "ui/components/EditorSheet.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FactsGrid.h"
#include "ui/components/FormControls.h"
#include "ui/components/InfoRow.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/products/ProductEditorView.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The entity name that marks a store announcement as being about products; the constructor's
// objectsChanged handler compares against it.
const QString& productEntityName()
{
    return Product::staticEntityInfo().name();
}

// Texts for the sort picker, one per option in the order allCases gives them. They are the
// options' raw values, so renaming a raw value also changes what the owner reads.
QStringList sortTexts()
{
    QStringList texts;
    for (ProductSortOption option : allCases<ProductSortOption>())
        texts.append(rawValue(option));
    return texts;
}

} // namespace

// ---------------------------------------------------------------------------
// ProductListModel

ProductListModel::ProductListModel(QObject* parent)
    : RecordListModel(parent)
    , m_palette(QApplication::palette())
{
}

// Answers each role straight from the live record, so nothing is cached per row and a repaint is
// enough to show a changed value. An invalid index, a row without a record and an unknown role all
// give an empty QVariant.
QVariant ProductListModel::data(const QModelIndex& index, int role) const
{
    const Product* product = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!product)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return product->name();
    case Qt::AccessibleTextRole:
        return product->name() + QStringLiteral(", ") + displayName(product->category());
    case ProductRole:
        // The address travels as a plain integer. It keeps nothing alive, so a reader must cast it
        // back and use it only while the product still exists.
        return QVariant::fromValue(quintptr(product));
    case IdRole:
        return product->id();
    case CategoryRole:
        return displayName(product->category());
    case RetailTextRole:
        return QStringLiteral("Retail ") + product->suggestedRetailPrice().currencyString();
    case ActivityBadgeTextRole:
        return product->isActive() ? QStringLiteral("Active") : QStringLiteral("Inactive");
    case ActivityBadgeColorRole:
        // The model is not a widget and has no palette of its own, so the secondary colour comes
        // from the copy kept by setPalette.
        return product->isActive() ? studioColor(StudioColor::green) : secondaryTextColor(m_palette);
    case StockBadgeTextRole:
        // Text and colour both test needsReorder(), so they have to change together. A product
        // with 12 in stock that needs no reorder reads "12 on hand" in blue; once it needs one,
        // the count gives way to "Low Stock" in orange.
        return product->needsReorder() ? QStringLiteral("Low Stock")
                                       : QString::number(qint64(product->currentQuantity())) + QStringLiteral(" on hand");
    case StockBadgeColorRole:
        return product->needsReorder() ? studioColor(StudioColor::orange) : studioColor(StudioColor::blue);
    default:
        return {};
    }
}

void ProductListModel::setPalette(const QPalette& palette)
{
    // Stored before the repaint, because painting reads the colour back through data(). Only the
    // "Inactive" badge depends on the palette, so no other role is announced as changed.
    m_palette = palette;
    repaintRows({ActivityBadgeColorRole});
}

// ---------------------------------------------------------------------------
// ProductRowDelegate

int ProductRowDelegate::lay(const Flow& flow, int top, const QModelIndex& index, const RowColors& colors) const
{
    const QFont headline = studioFont(TextStyle::headline);
    const QFont body = studioFont(TextStyle::body);
    const QFont callout = studioFont(TextStyle::callout);
    // y runs down the row: each flow call draws at y and returns the height it used, which is
    // added before the next line. With lines of 20, 18 and 17 pixels and two gaps of 6, the row
    // comes to 67.
    int y = top;

    // Line 1: the name, and the activity badge at the right.
    y += flowTextAndBadge(flow, y, index.data(Qt::DisplayRole).toString(), headline, colors.primary,
                          index.data(ProductListModel::ActivityBadgeTextRole).toString(),
                          index.data(ProductListModel::ActivityBadgeColorRole).value<QColor>(), colors);

    // Line 2: the category.
    y += lineSpacing;
    y += flowText(flow, y, index.data(ProductListModel::CategoryRole).toString(), body, colors.secondary);

    // Line 3: the retail price, and the stock badge at the right.
    y += lineSpacing;
    y += flowTextAndBadge(flow, y, index.data(ProductListModel::RetailTextRole).toString(), callout, colors.primary,
                          index.data(ProductListModel::StockBadgeTextRole).toString(),
                          index.data(ProductListModel::StockBadgeColorRole).value<QColor>(), colors);
    // The height used, independent of where the row starts. A row laid from top 100 to y 167
    // returns 67, the same as one laid from 0 to 67.
    return y - top;
}

// ---------------------------------------------------------------------------
// ProductDetailView

ProductDetailView::ProductDetailView(Product& product, QWidget* parent)
    : QWidget(parent)
    , m_product(product)
{
    // Every text below is read from the product once, here. Nothing refreshes the labels later, so
    // a changed product needs a new pane. The pane holds a reference, not a copy, so the product
    // must outlive any click on its buttons.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    // Title block: name and category at the left, the two actions at the right.
    auto* titleBlock = new DetailTitleBlock;
    m_name = wrappingLabel(product.name(), studioFont(TextStyle::title, QFont::Bold), false);
    m_name->setObjectName(QStringLiteral("productDetailName"));
    m_category = wrappingLabel(displayName(product.category()), studioFont(TextStyle::body), false);
    m_category->setObjectName(QStringLiteral("productDetailCategory"));
    makeSecondary(m_category);
    titleBlock->addLine(m_name);
    titleBlock->addLine(m_category);

    // The pair is unpacked by position, edit first and delete second. Both members must be set
    // before the connections below use them.
    std::tie(m_edit, m_delete) = titleBlock->addEditAndDelete(QStringLiteral("editProductButton"),
                                                              QStringLiteral("deleteProductButton"));
    // The pane only announces what was asked for and has no access to the store; buildDetail
    // connects these signals to the view's editor and delete steps.
    connect(m_edit, &QPushButton::clicked, this, [this] { emit editRequested(&m_product); });
    connect(m_delete, &QPushButton::clicked, this, [this] { emit deleteRequested(&m_product); });
    column->addWidget(titleBlock);

    // A description of spaces is still a description.
    if (!product.productDescription().isEmpty()) {
        // Created only when there is text, so m_description stays null otherwise and callers of
        // descriptionLabel() must check for that.
        m_description = wrappingLabel(product.productDescription(), studioFont(TextStyle::body));
        m_description->setObjectName(QStringLiteral("productDetailDescription"));
        column->addWidget(m_description);
    }

    // Facts: six rows of two.
    m_facts = new FactsGrid;
    // The order of these calls is the reading order of the grid, two facts to a row: Blank Cost
    // sits beside Material Cost, Labor Time beside Packaging. Inserting one fact shifts every
    // later one to the other column.
    m_facts->add(QStringLiteral("Blank Cost"), product.blankProductCost().currencyString());
    m_facts->add(QStringLiteral("Material Cost"), product.standardMaterialCost().currencyString());
    m_facts->add(QStringLiteral("Labor Time"), product.standardLaborMinutes().svgNumber() + QStringLiteral(" min"));
    m_facts->add(QStringLiteral("Packaging"), product.packagingCost().currencyString());
    m_facts->add(QStringLiteral("Retail Price"), product.suggestedRetailPrice().currencyString());
    m_facts->add(QStringLiteral("Wholesale Price"), product.wholesalePrice().currencyString());
    m_facts->add(QStringLiteral("Target Margin"),
                 localizedShortPercentText(product.defaultProfitMarginPercent()));
    m_facts->add(QStringLiteral("Overhead"), product.overheadAllowance().currencyString());
    m_facts->add(QStringLiteral("Supplier"), textOrDash(product.supplier()));
    m_facts->add(QStringLiteral("Item Number"), textOrDash(product.supplierItemNumber()));
    m_facts->add(QStringLiteral("On Hand"), QString::number(qint64(product.currentQuantity())));
    m_facts->add(QStringLiteral("Reorder Point"), QString::number(qint64(product.reorderPoint())));
    column->addWidget(m_facts);
    // Takes up the spare height, so the blocks above stay together at the top of a tall pane.
    column->addStretch(1);
}

// ---------------------------------------------------------------------------
// ProductsView

ProductsView::ProductsView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    ListDetailScaffold::Setup setup;
    setup.title = QStringLiteral("Products");
    setup.subtitle = QStringLiteral("Catalog blanks, pricing defaults, suppliers, and reorder points.");
    setup.searchPrompt = QStringLiteral("Search products");
    setup.sortOptions = sortTexts();
    setup.sortPickerWidth = 180;
    setup.noRecords = {QStringLiteral("No products yet"),
                       QStringLiteral("Add blanks, finished products, and pricing defaults before creating orders."),
                       QStringLiteral("shippingbox")};
    setup.noMatches = {QStringLiteral("No matching products"),
                       QStringLiteral("Try a different name, category, supplier, or item number."),
                       QStringLiteral("magnifyingglass")};
    setup.noSelection = {QStringLiteral("Select a product"),
                         QStringLiteral("Choose a product to view pricing and supplier details."),
                         QStringLiteral("shippingbox")};
    // List and detail together fit the page of the smallest window; wider, the
    // split view would push the detail pane and its scroll bar past the page's edge.
    setup.listWidths = {260, 390, 470};
    setup.detailMinimumWidth = 368;
    setup.objectNamePrefix = QStringLiteral("product");
    m_scaffold = new ListDetailScaffold(setup);

    m_addButton = symbolButton(QStringLiteral("Add Product"), QStringLiteral("plus"), QStringLiteral("addProductButton"));
    makeProminent(m_addButton, QStringLiteral("plus"));
    m_addButton->setToolTip(QStringLiteral("Add a product to the catalog."));
    connect(m_addButton, &QPushButton::clicked, this, [this] { openEditor(nullptr); });
    m_scaffold->addAction(m_addButton);

    m_model = new ProductListModel(this);
    // The model starts with the application's palette; this view's own may differ, so it is handed
    // over before any rows are loaded.
    m_model->setPalette(palette());
    QListView* list = m_scaffold->listView();
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    list->setItemDelegate(new ProductRowDelegate(list));
    RecordRowDelegate::wrapRows(list);
    // The presenter works on the scaffold and model by reference, so both must already exist. Two
    // hooks capture this view, which is sound because the view owns the presenter and it cannot
    // outlive the view.
    m_presenter = std::make_unique<ListDetailPresenter<Product, ProductSortOption>>(
        *m_scaffold, *m_model,
        ListDetailPresenter<Product, ProductSortOption>::Hooks{
            .sort = &ProductListing::sort,
            .matches = &ProductListing::matches,
            .buildDetail = [this](Product& product) { return buildDetail(product); },
            .open = [this](Product& product) { openEditor(&product); },
        },
        ProductSortOption::name);
    // Runs long after this constructor, so it asks for the selection at that moment. With no
    // selected record it does nothing.
    m_scaffold->setDeleteAction([this] {
        if (Product* product = m_presenter->selectedRecord())
            requestDelete(*product);
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    // Announcements for other entities are ignored, which spares a fetch when something unrelated
    // is saved.
    connect(&m_store, &StoreContext::objectsChanged, this, [this](const QString& entityName) {
        if (entityName == productEntityName())
            reloadProducts();
    });
    // The first fill. Products already in the store are not announced, so without this call the
    // list would stay empty until the next product change.
    reloadProducts();
}

// The presenter is a member, so it goes before QWidget's destructor deletes the child widgets and
// the model it refers to.
ProductsView::~ProductsView() = default;

PageHeader* ProductsView::header() const { return m_scaffold->header(); }
QLineEdit* ProductsView::searchField() const { return m_scaffold->searchField(); }
QComboBox* ProductsView::sortPicker() const { return m_scaffold->sortPicker(); }
EmptyStateView* ProductsView::noProductsState() const { return m_scaffold->noRecordsState(); }
QSplitter* ProductsView::splitter() const { return m_scaffold->splitter(); }
QListView* ProductsView::listView() const { return m_scaffold->listView(); }
EmptyStateView* ProductsView::noMatchesOverlay() const { return m_scaffold->noMatchesState(); }
EmptyStateView* ProductsView::selectProductState() const { return m_scaffold->noSelectionState(); }
QScrollArea* ProductsView::detailScrollArea() const { return m_scaffold->detailScrollArea(); }

// Looked up on each call because the pane is replaced as the shown product changes. The cast gives
// null when there is no pane or it is of another type, and the accessors below rely on that.
ProductDetailView* ProductsView::detailView() const
{
    return qobject_cast<ProductDetailView*>(m_scaffold->detailPane());
}

QLabel* ProductsView::detailNameLabel() const { return detailView() ? detailView()->nameLabel() : nullptr; }
QLabel* ProductsView::detailCategoryLabel() const { return detailView() ? detailView()->categoryLabel() : nullptr; }
QLabel* ProductsView::detailDescriptionLabel() const
{
    return detailView() ? detailView()->descriptionLabel() : nullptr;
}
QPushButton* ProductsView::editButton() const { return detailView() ? detailView()->editButton() : nullptr; }
QPushButton* ProductsView::deleteButton() const { return detailView() ? detailView()->deleteButton() : nullptr; }

QList<InfoRow*> ProductsView::detailFacts() const
{
    return detailView() ? detailView()->factsGrid()->rows() : QList<InfoRow*>();
}

void ProductsView::delete_(Product& product)
{
    // The order matters: the presenter lets go of the product while the record still exists, then
    // the store deletes it. After that the reference is not used again.
    m_presenter->forget(product);
    ProductActions::deleteProduct(m_store, product);
    m_productToDelete = nullptr;
    // The store answers queries without the product at once; show that now rather
    // than at the end of the turn.
    reloadProducts();
}

void ProductsView::requestDelete(Product& product)
{
    // Set before the question is asked, so productToDelete() names the product while the
    // confirmation is open.
    m_productToDelete = &product;
    const bool confirmed = m_platform.confirmations().confirmDestructive(
        this, QStringLiteral("Delete this product?"),
        QStringLiteral("Existing orders keep their product snapshots, but this catalog product will be removed."),
        QStringLiteral("Delete Product"));
    if (confirmed)
        delete_(product);
    // When the owner declines, this is what clears the pointer; after a confirmed deletion delete_
    // has already done so.
    m_productToDelete = nullptr;
}

void ProductsView::openEditor(Product* productOrNull)
{
    // A null product opens the editor for a new one. m_editor is a QPointer, so it turns null by
    // itself when the sheet is destroyed and editorSheet() never returns a dangling pointer.
    presentSheet(m_editor, new ProductEditorView(m_store, productOrNull, this));
}

ProductEditorView* ProductsView::editorSheet() const
{
    return m_editor.data();
}

void ProductsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change can arrive while the constructor is still running, before the model exists,
    // hence the null check.
    if (event->type() == QEvent::PaletteChange && m_model)
        m_model->setPalette(palette());
}

void ProductsView::reloadProducts()
{
    // Fetches the whole catalogue again, ordered by name; search text and chosen sort order are
    // the presenter's to apply on top.
    m_presenter->setRecords(ProductListing::byName(m_store.fetch<Product>()));
}

QWidget* ProductsView::buildDetail(Product& product)
{
    // Created without a parent and handed back through the presenter's hook, to be placed by the
    // caller. The signals always carry the pane's own product, so neither handler checks for null.
    auto* detail = new ProductDetailView(product);
    detail->setObjectName(QStringLiteral("productDetailPane"));
    connect(detail, &ProductDetailView::editRequested, this, [this](Product* p) { openEditor(p); });
    connect(detail, &ProductDetailView::deleteRequested, this, [this](Product* p) { requestDelete(*p); });
    return detail;
}
