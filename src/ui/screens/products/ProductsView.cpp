#include "ui/screens/products/ProductsView.h"

#include "models/Product.h"
#include "platform/PlatformServices.h"
#include "services/shell/ListSelection.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/InfoRow.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/products/ProductEditorView.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString& productEntityName()
{
    return Product::staticEntityInfo().name();
}

// The list column's widths; the detail column takes the rest.
constexpr int listMinimumWidth = 320;
constexpr int listIdealWidth = 390;
constexpr int listMaximumWidth = 470;
constexpr int detailMinimumWidth = 500;

// ---------------------------------------------------------------------------
// Painting a row.

QFont badgeFont()
{
    return StatusBadge::badgeFont();
}

// Heights of the three lines: a text line is as tall as the taller of its text and its badge.
struct RowMetrics {
    int firstLine;
    int secondLine;
    int thirdLine;
};

RowMetrics rowMetrics()
{
    const int badgeHeight = QFontMetrics(badgeFont()).height() + 2 * 4;
    return {std::max(QFontMetrics(studioFont(TextStyle::headline)).height(), badgeHeight),
            QFontMetrics(studioFont(TextStyle::body)).height(),
            std::max(QFontMetrics(studioFont(TextStyle::callout)).height(), badgeHeight)};
}

QLabel* plainLabel(const QString& text, const QFont& font)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString textOrDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

// ---------------------------------------------------------------------------
// ProductListModel

ProductListModel::ProductListModel(QObject* parent)
    : RecordListModel(parent)
    , m_palette(QApplication::palette())
{
}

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
        return product->isActive() ? studioColor(StudioColor::green) : secondaryTextColor(m_palette);
    case StockBadgeTextRole:
        return product->needsReorder() ? QStringLiteral("Low Stock")
                                       : QString::number(qint64(product->currentQuantity())) + QStringLiteral(" on hand");
    case StockBadgeColorRole:
        return product->needsReorder() ? studioColor(StudioColor::orange) : studioColor(StudioColor::blue);
    default:
        return {};
    }
}

void ProductListModel::setProducts(const QList<Product*>& products)
{
    if (products == records())
        repaintRows();
    else
        setRecords(products);
}

void ProductListModel::setPalette(const QPalette& palette)
{
    m_palette = palette;
    repaintRows({ActivityBadgeColorRole});
}

// ---------------------------------------------------------------------------
// ProductRowDelegate

void ProductRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The style draws the row's background, selection and focus; the texts are ours.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group = option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                  : QPalette::Inactive;
    const QColor primary = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const std::optional<QColor> badgeUnderlay =
        selected ? std::optional<QColor>(option.palette.color(group, QPalette::Base)) : std::nullopt;
    const QColor secondary = selected ? blend(option.palette.color(group, QPalette::Highlight), primary, 0.8)
                                      : secondaryTextColor(option.palette);

    const RowMetrics lines = rowMetrics();
    const QRect content = option.rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);

    painter->save();
    painter->setClipRect(option.rect);

    // Line 1: the name, and the activity badge at the right.
    const QRect first(content.left(), content.top(), content.width(), lines.firstLine);
    const QString activity = index.data(ProductListModel::ActivityBadgeTextRole).toString();
    const QSize activitySize = StatusBadge::sizeFor(activity, badgeFont());
    const QRect activityRect(first.right() - activitySize.width() + 1, first.center().y() - activitySize.height() / 2 + 1,
                             activitySize.width(), activitySize.height());
    StatusBadge::paint(*painter, activityRect, activity,
                       index.data(ProductListModel::ActivityBadgeColorRole).value<QColor>(), badgeFont(), badgeUnderlay);
    const QFont headline = studioFont(TextStyle::headline);
    painter->setFont(headline);
    painter->setPen(primary);
    const QRect nameRect(first.left(), first.top(), std::max(0, activityRect.left() - 8 - first.left()), first.height());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(headline).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                        nameRect.width()));

    // Line 2: the category.
    const QRect second(content.left(), first.bottom() + 1 + lineSpacing, content.width(), lines.secondLine);
    const QFont body = studioFont(TextStyle::body);
    painter->setFont(body);
    painter->setPen(secondary);
    painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(body).elidedText(index.data(ProductListModel::CategoryRole).toString(),
                                                    Qt::ElideRight, second.width()));

    // Line 3: the retail price, and the stock badge at the right.
    const QRect third(content.left(), second.bottom() + 1 + lineSpacing, content.width(), lines.thirdLine);
    const QString stock = index.data(ProductListModel::StockBadgeTextRole).toString();
    const QSize stockSize = StatusBadge::sizeFor(stock, badgeFont());
    const QRect stockRect(third.right() - stockSize.width() + 1, third.center().y() - stockSize.height() / 2 + 1,
                          stockSize.width(), stockSize.height());
    StatusBadge::paint(*painter, stockRect, stock, index.data(ProductListModel::StockBadgeColorRole).value<QColor>(),
                       badgeFont(), badgeUnderlay);
    const QFont callout = studioFont(TextStyle::callout);
    painter->setFont(callout);
    painter->setPen(primary);
    const QRect retailRect(third.left(), third.top(), std::max(0, stockRect.left() - 8 - third.left()), third.height());
    painter->drawText(retailRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(callout).elidedText(index.data(ProductListModel::RetailTextRole).toString(),
                                                       Qt::ElideRight, retailRect.width()));
    painter->restore();
}

QSize ProductRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const RowMetrics lines = rowMetrics();
    const int height = 2 * verticalPadding + lines.firstLine + lineSpacing + lines.secondLine + lineSpacing
        + lines.thirdLine;
    return QSize(std::max(option.rect.width(), listMinimumWidth), height);
}

// ---------------------------------------------------------------------------
// ProductsView

ProductsView::ProductsView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    // Header controls: the search field first, so it stays in view in every state.
    m_searchField = makeSearchField(QStringLiteral("Search products"), QStringLiteral("productSearchField"), palette());
    connect(m_searchField, &QLineEdit::textChanged, this, &ProductsView::setSearchText);

    auto* sortLabel = new QLabel(QStringLiteral("Sort"));
    sortLabel->setFont(studioFont(TextStyle::body));
    m_sortPicker = rawValuePicker<ProductSortOption>(QStringLiteral("productSortPicker"));
    m_sortPicker->setFixedWidth(180);
    m_sortPicker->setAccessibleName(QStringLiteral("Sort"));
    sortLabel->setBuddy(m_sortPicker);
    pickCase(m_sortPicker, m_sortOption);
    connect(m_sortPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            setSortOption(pickedCase<ProductSortOption>(m_sortPicker));
    });

    m_addButton = symbolButton(QStringLiteral("Add Product"), QStringLiteral("plus"), QStringLiteral("addProductButton"));
    makeProminent(m_addButton, QStringLiteral("plus"));
    m_addButton->setToolTip(QStringLiteral("Add a product to the catalog."));
    connect(m_addButton, &QPushButton::clicked, this, [this] { openEditor(nullptr); });

    auto* trailing = new QWidget;
    auto* controls = new QHBoxLayout(trailing);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(10);
    controls->addWidget(m_searchField);
    controls->addSpacing(6);
    controls->addWidget(sortLabel);
    controls->addWidget(m_sortPicker);
    controls->addSpacing(6);
    controls->addWidget(m_addButton);

    m_header = new PageHeader(QStringLiteral("Products"),
                              QStringLiteral("Catalog blanks, pricing defaults, suppliers, and reorder points."),
                              trailing);

    m_noProducts = new EmptyStateView(
        QStringLiteral("No products yet"),
        QStringLiteral("Add blanks, finished products, and pricing defaults before creating orders."),
        QStringLiteral("shippingbox"));
    m_noProducts->setObjectName(QStringLiteral("noProductsState"));

    // List column: the rows, with the no-match state laid over them.
    m_model = new ProductListModel(this);
    m_model->setPalette(palette());
    m_listView = new QListView;
    m_listView->setObjectName(QStringLiteral("productList"));
    m_listView->setModel(m_model);
    m_listView->setItemDelegate(new ProductRowDelegate(m_listView));
    m_listView->setUniformItemSizes(true);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setAccessibleName(QStringLiteral("Products"));
    m_selectionSync = std::make_unique<ListSelectionSync<Product>>(
        *m_listView, *m_model, [this](const std::optional<QUuid>& id) {
            m_selectedProductID = id;
            updateDetail(false);
        });

    m_noMatches = new EmptyStateView(QStringLiteral("No matching products"),
                                     QStringLiteral("Try a different name, category, supplier, or item number."),
                                     QStringLiteral("magnifyingglass"));
    m_noMatches->setObjectName(QStringLiteral("noMatchingProductsState"));
    m_noMatches->hide();

    auto* listColumn = new QWidget;
    listColumn->setMinimumWidth(listMinimumWidth);
    listColumn->setMaximumWidth(listMaximumWidth);
    auto* listLayout = new QGridLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_listView, 0, 0);
    listLayout->addWidget(m_noMatches, 0, 0);
    m_noMatches->raise();

    // Detail column: the chosen product, or the prompt to choose one.
    m_selectProduct = new EmptyStateView(QStringLiteral("Select a product"),
                                         QStringLiteral("Choose a product to view pricing and supplier details."),
                                         QStringLiteral("shippingbox"));
    m_selectProduct->setObjectName(QStringLiteral("selectProductState"));
    m_detailScroll = new QScrollArea;
    m_detailScroll->setObjectName(QStringLiteral("productDetail"));
    m_detailScroll->setFrameShape(QFrame::NoFrame);
    m_detailScroll->setWidgetResizable(true);
    m_detailScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detailScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_detailStack = new QStackedWidget;
    m_detailStack->setMinimumWidth(detailMinimumWidth);
    m_detailStack->addWidget(m_selectProduct);
    m_detailStack->addWidget(m_detailScroll);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("productSplitView"));
    m_splitter->addWidget(listColumn);
    m_splitter->addWidget(m_detailStack);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({listIdealWidth, detailMinimumWidth});

    m_content = new QStackedWidget;
    m_content->addWidget(m_noProducts);
    m_content->addWidget(m_splitter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(m_header);
    column->addWidget(m_content, 1);

    connect(&m_store, &StoreContext::objectsChanged, this, [this](const QString& entityName) {
        if (entityName == productEntityName())
            reloadProducts();
    });
    reloadProducts();
}

ProductsView::~ProductsView() = default;

Product* ProductsView::selectedProduct() const
{
    return detailRecord(m_selectedProductID, m_products, m_visible);
}

void ProductsView::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    showQuietly(m_searchField, text);
    refilter(false);
}

void ProductsView::setSortOption(ProductSortOption option)
{
    if (option == m_sortOption)
        return;
    m_sortOption = option;
    showQuietly(m_sortPicker, option);
    refilter(false);
}

void ProductsView::selectProduct(const std::optional<QUuid>& id)
{
    m_selectedProductID = id;
    m_selectionSync->show(m_selectedProductID);
    updateDetail(false);
}

void ProductsView::delete_(Product& product)
{
    if (m_selectedProductID && *m_selectedProductID == product.id())
        m_selectedProductID.reset();
    m_store.remove(&product);
    m_productToDelete = nullptr;
    // The store answers queries without the product at once; show that now rather
    // than at the end of the turn.
    reloadProducts();
}

void ProductsView::requestDelete(Product& product)
{
    m_productToDelete = &product;
    const bool confirmed = m_platform.confirmations().confirmDestructive(
        this, QStringLiteral("Delete this product?"),
        QStringLiteral("Existing orders keep their product snapshots, but this catalog product will be removed."),
        QStringLiteral("Delete Product"));
    if (confirmed)
        delete_(product);
    m_productToDelete = nullptr;
}

void ProductsView::openEditor(Product* productOrNull)
{
    presentSheet(m_editor, new ProductEditorView(m_store, productOrNull, this));
}

ProductEditorView* ProductsView::editorSheet() const
{
    return m_editor.data();
}

void ProductsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_model)
        m_model->setPalette(palette());
}

void ProductsView::reloadProducts()
{
    m_products = m_store.fetch<Product>(ProductListing::allProductsByName());
    m_content->setCurrentWidget(m_products.isEmpty() ? static_cast<QWidget*>(m_noProducts) : m_splitter);
    refilter(true);
}

void ProductsView::refilter(bool dataChanged)
{
    m_visible = ProductListing::visibleProducts(m_products, m_searchText, m_sortOption);
    // A reset drops the list's selection; it is put back just after.
    m_selectionSync->whileShowing([this] { m_model->setProducts(m_visible); });
    m_selectionSync->show(m_selectedProductID);
    const bool noMatches = m_visible.isEmpty() && !m_products.isEmpty();
    if (m_noMatches->isHidden() == noMatches)
        m_noMatches->setVisible(noMatches);
    updateDetail(dataChanged);
}

void ProductsView::updateDetail(bool force)
{
    Product* product = selectedProduct();
    if (!force && m_detailBuilt && product == m_shownProduct)
        return;
    m_detailBuilt = true;
    m_shownProduct = product;

    // The old pane may hold the button whose click led here: let it go after the click.
    if (QWidget* old = m_detailScroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_detailName = nullptr;
    m_detailCategory = nullptr;
    m_detailDescription = nullptr;
    m_editButton = nullptr;
    m_deleteButton = nullptr;
    m_detailFacts.clear();

    if (!product) {
        m_detailStack->setCurrentWidget(m_selectProduct);
        return;
    }
    m_detailScroll->setWidget(buildDetail(*product));
    m_detailStack->setCurrentWidget(m_detailScroll);
}

QWidget* ProductsView::buildDetail(Product& product)
{
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    // Title block: name and category at the left, the two actions at the right.
    m_detailName = plainLabel(product.name(), studioFont(TextStyle::title, QFont::Bold));
    m_detailName->setObjectName(QStringLiteral("productDetailName"));
    m_detailCategory = plainLabel(displayName(product.category()), studioFont(TextStyle::body));
    m_detailCategory->setObjectName(QStringLiteral("productDetailCategory"));
    makeSecondary(m_detailCategory);
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(6);
    titles->addWidget(m_detailName);
    titles->addWidget(m_detailCategory);

    m_editButton = symbolButton(QStringLiteral("Edit"), QStringLiteral("pencil"), QStringLiteral("editProductButton"));
    m_editButton->setAutoDefault(false);
    Product* shown = &product;
    connect(m_editButton, &QPushButton::clicked, this, [this, shown] { openEditor(shown); });

    const QColor destructive = studioColor(StudioColor::red);
    m_deleteButton = symbolButton(QStringLiteral("Delete"), QStringLiteral("trash"),
                                  QStringLiteral("deleteProductButton"), destructive);
    m_deleteButton->setAutoDefault(false);
    QPalette destructivePalette = m_deleteButton->palette();
    destructivePalette.setColor(QPalette::ButtonText, destructive);
    m_deleteButton->setPalette(destructivePalette);
    connect(m_deleteButton, &QPushButton::clicked, this, [this, shown] { requestDelete(*shown); });

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    titleRow->addLayout(titles, 1);
    titleRow->addWidget(m_editButton, 0, Qt::AlignTop);
    titleRow->addWidget(m_deleteButton, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    // A description of spaces is still a description.
    if (!product.productDescription().isEmpty()) {
        m_detailDescription = plainLabel(product.productDescription(), studioFont(TextStyle::body));
        m_detailDescription->setObjectName(QStringLiteral("productDetailDescription"));
        column->addWidget(m_detailDescription);
    }

    // Facts: six rows of two.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(12);
    const auto fact = [&](int row, int column, const QString& label, const QString& value) {
        auto* info = new InfoRow(label, value);
        grid->addWidget(info, row, column);
        m_detailFacts.append(info);
    };
    fact(0, 0, QStringLiteral("Blank Cost"), product.blankProductCost().currencyString());
    fact(0, 1, QStringLiteral("Material Cost"), product.standardMaterialCost().currencyString());
    fact(1, 0, QStringLiteral("Labor Time"), product.standardLaborMinutes().svgNumber() + QStringLiteral(" min"));
    fact(1, 1, QStringLiteral("Packaging"), product.packagingCost().currencyString());
    fact(2, 0, QStringLiteral("Retail Price"), product.suggestedRetailPrice().currencyString());
    fact(2, 1, QStringLiteral("Wholesale Price"), product.wholesalePrice().currencyString());
    fact(3, 0, QStringLiteral("Target Margin"), product.defaultProfitMarginPercent().svgNumber() + QStringLiteral("%"));
    fact(3, 1, QStringLiteral("Overhead"), product.overheadAllowance().currencyString());
    fact(4, 0, QStringLiteral("Supplier"), textOrDash(product.supplier()));
    fact(4, 1, QStringLiteral("Item Number"), textOrDash(product.supplierItemNumber()));
    fact(5, 0, QStringLiteral("On Hand"), QString::number(qint64(product.currentQuantity())));
    fact(5, 1, QStringLiteral("Reorder Point"), QString::number(qint64(product.reorderPoint())));
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(1);
    return pane;
}
