/*
 * Shows the orders as a table or as a production board, both fed from one sorted and searched
 * list, and opens the editor, duplicates and deletes from there. A store change enters through
 * onObjectsChanged, which reloads the orders or drops only the cached sort or search it affects,
 * and then calls refresh. That asks the listing for the visible orders, hands them to the table
 * model, restores the selection, marks the board stale and sets the buttons. The selection is held
 * as order IDs, the leading one first, and m_showingSelection tells the view's own changes to the
 * table's selection from the owner's.
 */
#include "ui/screens/orders/OrdersView.h"

#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/Product.h"
#include "platform/PlatformServices.h"
#include "services/customers/CustomerListing.h"
#include "services/orders/OrderActions.h"
#include "services/orders/OrderNumberGenerator.h"
#include "services/orders/OrderSearchKeys.h"
#include "services/products/ProductListing.h"
#include "store/StoreContext.h"
#include "ui/DesktopBehaviour.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/AmountText.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/EditorSheet.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/orders/OrderTexts.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"
#include "ui/screens/orders/ProductionBoardView.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QShortcut>
#include <QStyleOptionViewItem>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace {

// Shared by the sort picker and the View switch, so the two controls come out equally wide.
constexpr int pickerWidth = 170;
constexpr int minimumTableHeight = 340;

// The reminder shown while orders cannot be completed: the symbol and the text on a
// thin panel.
class SetupReminder : public QWidget {
public:
    SetupReminder()
    {
        setObjectName(QStringLiteral("ordersSetupReminder"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        auto* symbol = new QLabel;
        symbol->setPixmap(symbolPixmap(QStringLiteral("info.circle"), 18, studioColor(StudioColor::blue),
                                       devicePixelRatioF()));
        auto* text = wrappingLabel(QStringLiteral("Orders need at least one customer and one product. You can add "
                                                  "those from Customers and Products."),
                                   studioFont(TextStyle::body), false);
        text->setObjectName(QStringLiteral("ordersSetupReminderText"));
        makeSecondary(text);
        row->addWidget(symbol, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        // The fixed vertical policy holds the panel at the height its text asks for, leaving spare
        // page height to the content under it.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    // Only the background is drawn here; the symbol and the text are child widgets, which Qt
    // paints afterwards on top of it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintThinMaterial(painter, rect(), palette(), 8);
    }
};

// The width of a table cell that shows any status of the enumeration as a badge.
template <typename Status>
int widestBadgeCell()
{
    // Every case is measured by its raw value, the same text data() returns for the badge columns.
    // The delegate's padding is added on both sides and 4 pixels are kept spare: with a padding of
    // 8, a widest badge of 90 would give 90 + 16 + 4 = 110.
    int widest = 0;
    for (Status status : allCases<Status>())
        widest = std::max(widest, StatusBadge::sizeFor(rawValue(status), StatusBadge::badgeFont()).width());
    return widest + 2 * RecordRowDelegate::horizontalPadding + 4;
}

// headerData() picks a title by its section number, so the order here must follow the column
// values data() switches on. A column added or moved there needs the same change here.
const QStringList& columnTitles()
{
    static const QStringList titles{QStringLiteral("Order"),  QStringLiteral("Customer"), QStringLiteral("Products"),
                                    QStringLiteral("Due"),    QStringLiteral("Status"),   QStringLiteral("Payment"),
                                    QStringLiteral("Total"),  QStringLiteral("Balance")};
    return titles;
}

} // namespace

// ---------------------------------------------------------------------------
// OrderTableModel

int OrderTableModel::columnCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is one of its cells, and cells have no children, hence no
    // columns.
    return parent.isValid() ? 0 : int(columnCount_);
}

QVariant OrderTableModel::data(const QModelIndex& index, int role) const
{
    // An invalid index and a row without a record both end in an empty value, so the switch below
    // can use the order without further checks.
    const CustomerOrder* order = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!order)
        return {};
    const auto column = Column(index.column());
    // The tooltip and the accessible text repeat the display text, so a cell elided in a narrow
    // column can still be read whole.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        switch (column) {
        case orderColumn:
            return order->orderNumber();
        case customerColumn:
            return OrderTexts::customerName(*order);
        case productsColumn:
            return order->productSummary();
        case dueColumn:
            return OrderTexts::dueDate(*order);
        case statusColumn:
            return rawValue(order->status());
        case paymentColumn:
            return rawValue(order->paymentStatus());
        case totalColumn:
            return order->totalSale().currencyString();
        case balanceColumn:
            return order->remainingBalance().currencyString();
        // The closing value of the enumeration is named instead of a default, which lets the
        // compiler warn when a new column has no text here.
        case columnCount_:
            break;
        }
        return {};
    }
    // OrderBadgeDelegate::paint asks for this role; columns other than the two status columns
    // answer with an empty value.
    if (role == BadgeColorRole) {
        if (column == statusColumn)
            return OrderTexts::badgeColor(order->status());
        if (column == paymentColumn)
            return OrderTexts::badgeColor(order->paymentStatus());
        return {};
    }
    // Amounts sit at the trailing edge, and headerData() gives the same alignment to their titles
    // so that title and figures line up.
    if (role == Qt::TextAlignmentRole && (column == totalColumn || column == balanceColumn))
        return QVariant::fromValue(Qt::AlignTrailing | Qt::AlignVCenter);
    return {};
}

QVariant OrderTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The bounds are checked because the section indexes the title list directly; sections and
    // roles not handled here fall through to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnTitles().size())
        return columnTitles().at(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole
        && (section == totalColumn || section == balanceColumn))
        return QVariant::fromValue(Qt::AlignTrailing | Qt::AlignVCenter);
    return QAbstractListModel::headerData(section, orientation, role);
}

// The cells read their texts live from the order objects, so a new status or customer name can
// alter a cell while the list of rows stays the same. Announcing the whole range makes the table
// ask for every cell again. With no rows there is no last row to name, so nothing is announced.
void OrderTableModel::repaintAllCells()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount_ - 1));
}

// ---------------------------------------------------------------------------
// OrderBadgeDelegate

void OrderBadgeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The background comes first and returns the row's colours, which the badge needs to suit a
    // selected or a plain row.
    const RowColors colors = paintBackground(painter, option, index);
    const QRect content = contentRect(option);
    paintBadge(painter, content, End::leading, index.data(Qt::DisplayRole).toString(),
               index.data(OrderTableModel::BadgeColorRole).value<QColor>(), colors, content.width());
}

QSize OrderBadgeDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Measured with the same font and text as the painted badge, plus the delegate's padding on
    // both sides.
    const QSize badge = StatusBadge::sizeFor(index.data(Qt::DisplayRole).toString(), StatusBadge::badgeFont());
    return {badge.width() + 2 * horizontalPadding, badge.height() + 2 * verticalPadding};
}

// ---------------------------------------------------------------------------
// OrdersView

OrdersView::OrdersView(StudioEnvironment& environment, OrdersPresentationMode opensOn, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
    // The records are given by due date already: that choice keeps them as they are.
    , m_listing(
          [](QList<CustomerOrder*>& orders, OrderSortOption option) {
              if (option != OrderSortOption::dueDate)
                  OrderListing::sort(orders, option);
          },
          RecordListing<CustomerOrder, OrderSortOption>::Search(
              [this](const QList<CustomerOrder*>& orders, const QString& text) {
                  return OrderSearchKeys::of(m_store).matching(orders, text);
              }))
{
    ListDetailScaffold::Setup setup;
    setup.title = QStringLiteral("Orders");
    setup.subtitle = QStringLiteral("Create, price, approve, and move work through production.");
    setup.searchPrompt = QStringLiteral("Search orders");
    for (OrderSortOption option : allCases<OrderSortOption>())
        setup.sortOptions.append(rawValue(option));
    setup.sortPickerWidth = pickerWidth;
    setup.noRecords = {QStringLiteral("No orders yet"),
                       QStringLiteral("Create an order after adding at least one customer and one product."),
                       QStringLiteral("tray")};
    setup.objectNamePrefix = QStringLiteral("order");
    m_scaffold = new ListDetailScaffold(setup);

    // Header: the View switch, Edit, New Order.
    auto* viewSwitch = new QWidget;
    viewSwitch->setObjectName(QStringLiteral("ordersViewSwitch"));
    viewSwitch->setAccessibleName(QStringLiteral("View"));
    viewSwitch->setFixedWidth(pickerWidth);
    auto* switchLayout = new QHBoxLayout(viewSwitch);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->setSpacing(0);
    m_presentationGroup = new QButtonGroup(this);
    // Being exclusive, the group unchecks the other side by itself; setPresentationMode therefore
    // checks just the button of the new mode.
    m_presentationGroup->setExclusive(true);
    for (OrdersPresentationMode mode : allCases<OrdersPresentationMode>()) {
        auto* button = new QPushButton(rawValue(mode));
        button->setObjectName(QStringLiteral("ordersView") + rawValue(mode) + QStringLiteral("Button"));
        button->setCheckable(true);
        button->setAutoDefault(false);
        // The chosen side also in bold: a pressed-in button alone hardly shows on dark palettes.
        connect(button, &QPushButton::toggled, button, [button](bool checked) {
            QFont font = button->font();
            font.setBold(checked);
            button->setFont(font);
        });
        // This has to follow the toggled connection above, since checking the opening side is what
        // turns its label bold.
        button->setChecked(mode == m_presentation);
        // The mode's number is the button's ID, which the click handler casts back to a mode and
        // presentationButton() uses to find the button.
        m_presentationGroup->addButton(button, int(mode));
        switchLayout->addWidget(button, 1);
    }
    // idClicked answers to clicks and not to setChecked(), so setPresentationMode can check a
    // button without being called again from here.
    connect(m_presentationGroup, &QButtonGroup::idClicked, this,
            [this](int id) { setPresentationMode(OrdersPresentationMode(id)); });
    m_scaffold->header()->trailing()->layout()->addWidget(viewSwitch);

    m_editButton = symbolButton(QStringLiteral("Edit"), QStringLiteral("pencil"), QStringLiteral("editOrderButton"));
    // The order is looked up at the moment of the click, so the handler holds no pointer to an
    // order that may have been deleted since.
    connect(m_editButton, &QPushButton::clicked, this, [this] {
        if (CustomerOrder* order = selectedOrder())
            openEditor(order);
    });
    m_scaffold->addAction(m_editButton);
    m_newOrderButton =
        symbolButton(QStringLiteral("New Order"), QStringLiteral("plus"), QStringLiteral("newOrderButton"));
    m_newOrderButton->setToolTip(QStringLiteral("Create a new customer order."));
    makeProminent(m_newOrderButton, QStringLiteral("plus"));
    connect(m_newOrderButton, &QPushButton::clicked, this, [this] { openEditor(nullptr); });
    m_scaffold->addAction(m_newOrderButton);
    auto* newShortcut = new QShortcut(QKeySequence::New, this);
    // With the window as its context the shortcut works wherever the focus is in the window, not
    // just inside this view.
    newShortcut->setContext(Qt::WindowShortcut);
    connect(newShortcut, &QShortcut::activated, this, [this] { openEditor(nullptr); });

    m_setupReminder = new SetupReminder;
    m_scaffold->addAboveContent(m_setupReminder);

    // The table block: the count with the actions on the selection, then the table.
    m_countLabel = plainLabel(QString(), studioFont(TextStyle::body));
    m_countLabel->setObjectName(QStringLiteral("ordersCount"));
    makeSecondary(m_countLabel);
    m_duplicateButton = symbolButton(QStringLiteral("Duplicate"), QStringLiteral("doc.on.doc"),
                                     QStringLiteral("duplicateOrderButton"));
    m_duplicateButton->setAutoDefault(false);
    connect(m_duplicateButton, &QPushButton::clicked, this, [this] {
        if (CustomerOrder* order = selectedOrder())
            duplicate(*order);
    });
    const QColor destructive = studioColor(StudioColor::red);
    m_deleteButton = symbolButton(QStringLiteral("Delete"), QStringLiteral("trash"),
                                  QStringLiteral("deleteOrderButton"), destructive);
    m_deleteButton->setAutoDefault(false);
    QPalette destructivePalette = m_deleteButton->palette();
    // The disabled group is left out, so a disabled button keeps the palette's usual greyed text
    // instead of turning red.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        destructivePalette.setColor(group, QPalette::ButtonText, destructive);
    m_deleteButton->setPalette(destructivePalette);
    connect(m_deleteButton, &QPushButton::clicked, this, &OrdersView::requestDelete);
    auto* tableHeader = new QHBoxLayout;
    tableHeader->setContentsMargins(0, 0, 0, 0);
    tableHeader->setSpacing(8);
    tableHeader->addWidget(m_countLabel);
    tableHeader->addStretch(1);
    tableHeader->addWidget(m_duplicateButton);
    tableHeader->addWidget(m_deleteButton);

    m_model = new OrderTableModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("ordersTable"));
    m_table->setAccessibleName(QStringLiteral("Orders"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected, yet Edit, Duplicate and Delete act on one order: the leading
    // ID, which selectedOrder() resolves.
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order of the rows comes from the listing and the sort picker; the header is made
    // unclickable below for the same reason.
    m_table->setSortingEnabled(false);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have one fixed height, taken from a badge in the badge font plus 12 pixels: a badge 20
    // high gives rows of 32. A larger font therefore makes the rows taller.
    m_table->verticalHeader()->setDefaultSectionSize(
        StatusBadge::sizeFor(QStringLiteral("X"), StatusBadge::badgeFont()).height() + 12);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    // A view does not take ownership of a column's delegate, so the table is made the parent of
    // both delegates to have them deleted with it.
    auto* badges = new OrderBadgeDelegate(m_table);
    m_table->setItemDelegateForColumn(OrderTableModel::statusColumn, badges);
    m_table->setItemDelegateForColumn(OrderTableModel::paymentColumn, badges);
    auto* amounts = new AmountCellDelegate(m_table);
    m_table->setItemDelegateForColumn(OrderTableModel::totalColumn, amounts);
    m_table->setItemDelegateForColumn(OrderTableModel::balanceColumn, amounts);
    m_table->setMinimumHeight(minimumTableHeight);
    // The selection and the current row are announced separately, and ownerSelectionChanged reads
    // both. Listening to each means the last call sees the final state of the two. These
    // connections must come after setModel(), which gives the table a new selection model.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OrdersView::ownerSelectionChanged);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OrdersView::ownerSelectionChanged);

    m_tableBlock = new QWidget;
    m_tableBlock->setObjectName(QStringLiteral("ordersTableBlock"));
    auto* block = new QVBoxLayout(m_tableBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(10);
    block->addLayout(tableHeader);
    block->addWidget(m_table, 1);

    // The board joins the table here when it is first shown (see board()).
    m_presentations = new QStackedWidget;
    m_presentations->setObjectName(QStringLiteral("ordersPresentations"));
    m_presentations->addWidget(m_tableBlock);
    m_scaffold->setRecordsContent(m_presentations);
    // The table holds the delete action; the board has none.
    m_scaffold->setDeleteAction([this] { requestDelete(); }, m_tableBlock);
    // The index is turned into an order when the row is opened; a row without a record opens
    // nothing.
    m_scaffold->setOpenAction(
        [this](const QModelIndex& row) {
            if (CustomerOrder* order = m_model->recordAt(row.row()))
                openEditor(order);
        },
        m_table);

    m_pricingPanelSlot = new QWidget;
    m_pricingPanelSlot->setObjectName(QStringLiteral("pricingPanelSlot"));
    auto* slotLayout = new QVBoxLayout(m_pricingPanelSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_pricingPanel = new PricingCalculatorPanel(settings());
    slotLayout->addWidget(m_pricingPanel);
    m_scaffold->addBelowContent(m_pricingPanelSlot);

    // One scrolling page: the table and the board keep their minimum heights and the
    // pricing panel stays reachable on short windows.
    auto* page = new QScrollArea;
    page->setObjectName(QStringLiteral("ordersPage"));
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setWidget(m_scaffold);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page);

    connect(m_scaffold, &ListDetailScaffold::searchTextEdited, this, &OrdersView::setSearchText);
    // The index the signal carries is ignored, and the option is read back from the picker itself.
    connect(m_scaffold, &ListDetailScaffold::sortIndexChosen, this,
            [this](int) { setSortOption(pickedCase<OrderSortOption>(m_scaffold->sortPicker())); });
    connect(&m_store, &StoreContext::objectsChanged, this, &OrdersView::onObjectsChanged);

    // The orders are loaded before the mode is set: the table's columns are sized from the store
    // then, and a view opening on the board finds its filtered orders ready. The reload sizes no
    // amount columns yet, because sizeColumns has not run.
    updateSetupReminder();
    reloadOrders();
    setPresentationMode(opensOn);
}

OrdersView::~OrdersView() = default;

// Asks the table's own style for the size of an item holding this text, so the style's margins are
// counted as well as the letters. Without the HasDisplay feature the style would leave the text
// out of its measure.
int OrdersView::cellWidth(const QString& text) const
{
    QStyleOptionViewItem option;
    option.initFrom(m_table);
    option.font = m_table->font();
    option.fontMetrics = m_table->fontMetrics();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    return m_table->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_table).width();
}

int OrdersView::amountColumnWidth(int wholeDigits, bool negative) const
{
    // Never narrower than an amount in the tens of thousands, so the usual amounts do not
    // make the column jump as they change.
    QStringList texts{AmountText::sampleAmount(std::max(wholeDigits, 5), false)};
    if (negative)
        texts.append(AmountText::sampleAmount(wholeDigits, true));
    const QFontMetricsF metrics(m_table->font());
    int widest = 0;
    for (const QString& text : std::as_const(texts)) {
        // In a font whose digits differ in width the sample may be narrower than another amount of
        // the same length. The difference is added, rounded up so that a spare of 0.3 counts as a
        // whole pixel.
        const qreal digitsSpare = AmountText::widestAdvance(text, metrics) - metrics.horizontalAdvance(text);
        widest = std::max(widest, cellWidth(text) + int(std::ceil(digitsSpare)));
    }
    return widest;
}

void OrdersView::sizeAmountColumns(bool first)
{
    const OrderListing::AmountDigits digits = OrderListing::widestAmountDigits(m_store);
    QHeaderView* columns = m_table->horizontalHeader();
    // Each entry carries its column, the width wanted and the address of the member that remembers
    // the width last set, so one loop can read and update both members.
    const std::tuple<int, int, int*> amountColumns[] = {
        {int(OrderTableModel::totalColumn), amountColumnWidth(digits.total, digits.negativeTotal), &m_totalColumnWidth},
        {int(OrderTableModel::balanceColumn), amountColumnWidth(digits.balance, false), &m_balanceColumnWidth},
    };
    for (const auto& [column, width, setWidth] : amountColumns) {
        // The header's own hint is the least that is asked for, so that the title fits over short
        // amounts too.
        const int needed = std::max(width, columns->sectionSizeHint(column));
        const int current = columns->sectionSize(column);
        // A column the owner has widened stays so; one narrowed shows the mark where an
        // amount does not fit, until a wider amount comes.
        if (first || needed > current || (current == *setWidth && needed != current))
            columns->resizeSection(column, needed);
        *setWidth = columns->sectionSize(column);
    }
}

void OrdersView::sizeColumns()
{
    // From here on reloadOrders also adjusts the amount columns, and setPresentationMode does not
    // size the table again.
    m_columnsSized = true;
    // Widths from the table's font, so a larger desktop font widens the columns with
    // their texts. The order number and the customer tell the rows apart: they show
    // whole (a customer's name up to about 28 characters); the amounts show whole,
    // as wide as the widest the table holds; the others have room for their usual texts
    // and the titles over them.
    const auto cell = [this](const QString& text) { return cellWidth(text); };

    // Numbers of the settings' prefix, and the longest number there is: the digits of
    // all of them take the same room.
    const QString nextNumber = OrderNumberGenerator::numberBase(OrderActions::orderNumberPrefix(m_store),
                                                                QDateTime::currentDateTime(), QCalendar(),
                                                                QTimeZone::systemTimeZone())
        + QStringLiteral("000");
    // Whichever number has more characters is measured. If the stored one is no longer than the
    // next one, the next one decides, so the column is also ready for the number a new order would
    // get.
    const QString longestStored = OrderListing::longestOrderNumber(m_store);
    const int numberWidth = cell(longestStored.size() > nextNumber.size() ? longestStored : nextNumber);

    // A store may hold many thousands of customers: the widest name is looked for among
    // the 64 longest in letters, each laid out as the cells lay it out (kerning and
    // fractional advances can put a shorter one ahead), a name beyond the cap as the cap.
    QStringList names{OrderTexts::noCustomer()};
    for (const Customer* customer : m_store.fetch<Customer>())
        names.append(customer->name());
    constexpr qsizetype looked = 64;
    if (names.size() > looked) {
        // Sorting longest first, nth_element brings the 64 longest names to the front, in no
        // particular order, without sorting the rest. With 5,000 customers only 64 texts are laid
        // out. The size check above guarantees that the position passed here exists.
        std::nth_element(names.begin(), names.begin() + looked, names.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        names.resize(looked);
    }
    const QString cap(28, u'x');
    const int capAdvance = m_table->fontMetrics().horizontalAdvance(cap);
    int nameWidth = 0;
    // Advances are compared and not character counts, because 20 wide capitals can reach the cap
    // while 30 narrow letters stay below it. The widest result decides, so one long name sets the
    // column to the cap and no further.
    for (const QString& name : names)
        nameWidth = std::max(nameWidth, cell(m_table->fontMetrics().horizontalAdvance(name) >= capAdvance ? cap : name));

    int dateWidth = 0;
    // Month names differ in length, so all twelve are tried. Day 28 exists in every month and has
    // two digits, like the longest dates.
    for (int month = 1; month <= 12; ++month)
        dateWidth = std::max(dateWidth, cell(CalendarDates::abbreviatedDate(QDateTime(QDate(2026, month, 28), QTime(12, 0)))));

    const std::pair<int, int> widths[] = {
        {OrderTableModel::orderColumn, numberWidth},
        {OrderTableModel::customerColumn, nameWidth},
        {OrderTableModel::productsColumn, cell(QString(26, u'x'))},
        {OrderTableModel::dueColumn, dateWidth},
        {OrderTableModel::statusColumn, widestBadgeCell<OrderStatus>()},
        {OrderTableModel::paymentColumn, widestBadgeCell<PaymentStatus>()},
    };
    QHeaderView* columns = m_table->horizontalHeader();
    // The products column starts at its width and then takes what the others leave.
    columns->setSectionResizeMode(OrderTableModel::productsColumn, QHeaderView::Interactive);
    // Each width is raised to the header's hint where the title needs more room than the texts
    // under it.
    for (const auto& [column, width] : widths)
        columns->resizeSection(column, std::max(width, columns->sectionSizeHint(column)));
    sizeAmountColumns(true);
    // Stretching is switched on last: a stretched section gets its size from the header, which
    // would override a width set by hand. It then fills the space the sized columns leave.
    columns->setSectionResizeMode(OrderTableModel::productsColumn, QHeaderView::Stretch);
}

PageHeader* OrdersView::header() const { return m_scaffold->header(); }
QLineEdit* OrdersView::searchField() const { return m_scaffold->searchField(); }
QComboBox* OrdersView::sortPicker() const { return m_scaffold->sortPicker(); }
EmptyStateView* OrdersView::noOrdersState() const { return m_scaffold->noRecordsState(); }

QAbstractButton* OrdersView::presentationButton(OrdersPresentationMode mode) const
{
    // The constructor made a button for every mode, which is why setPresentationMode uses the
    // result without a null check.
    return m_presentationGroup->button(int(mode));
}

QList<Customer*> OrdersView::customers() const
{
    // Fetched anew on each call, so an editor gets the customers as they are when it opens.
    return CustomerListing::byName(m_store.fetch<Customer>());
}

QList<Product*> OrdersView::products() const
{
    return ProductListing::byName(m_store.fetch<Product>());
}

BusinessSettings* OrdersView::settings() const
{
    return m_store.first<BusinessSettings>();
}

void OrdersView::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    showQuietly(m_scaffold->searchField(), text);
    // False, because a search changes which rows show and not what the orders hold; the cells need
    // no general repaint.
    refresh(false);
}

void OrdersView::setSortOption(OrderSortOption option)
{
    if (option == m_sortOption)
        return;
    m_sortOption = option;
    showQuietly(m_scaffold->sortPicker(), option);
    refresh(false);
}

void OrdersView::setPresentationMode(OrdersPresentationMode mode)
{
    // Done ahead of any return, so the switch also follows a mode set by code and not by a click.
    if (QAbstractButton* button = presentationButton(mode); !button->isChecked())
        button->setChecked(true);
    // Compared before the member is overwritten. The columns are sized ahead of the early return
    // below, since opening on the mode already held counts as no change but still shows the table
    // for the first time.
    const bool changed = mode != m_presentation;
    m_presentation = mode;
    // The table's columns are sized when it is first shown, the view's opening included.
    if (mode == OrdersPresentationMode::table && !m_columnsSized)
        sizeColumns();
    if (!changed)
        return;
    m_presentations->setCurrentWidget(mode == OrdersPresentationMode::table ? m_tableBlock
                                                                            : static_cast<QWidget*>(board()));
    // Orders may have changed while the table was in front; the stale flag left by refresh makes
    // the board catch up now.
    showBoardIfShown();
}

// Selects by ID, and the first one leads. An ID whose order the search hides has no row to
// highlight or scroll to, but it stays in the list and the actions still apply to it. The buttons
// are updated here because showSelection keeps ownerSelectionChanged from doing so.
void OrdersView::selectOrders(const QList<QUuid>& ids)
{
    m_selectedIDs = ids;
    showSelection();
    if (!m_selectedIDs.isEmpty()) {
        const int row = m_model->rowOf(m_selectedIDs.front());
        if (row >= 0)
            m_table->scrollTo(m_model->index(row, 0));
    }
    updateActions();
}

ProductionBoardView* OrdersView::board()
{
    // Thirteen card lists are made only for an owner who looks at the board: the orders
    // section opens on its table.
    if (!m_board) {
        m_board = new ProductionBoardView;
        m_board->onEdit = [this](CustomerOrder& order) { openEditor(&order); };
        m_board->onMove = [this](const QStringList& texts, OrderStatus status) { move(texts, status); };
        m_presentations->addWidget(m_board);
        // Where it would have been had it been made with the table: Tab reaches it and
        // its cards after the table and before the pricing calculator.
        placeInTabOrderAfter(m_table, m_board);
    }
    return m_board;
}

CustomerOrder* OrdersView::selectedOrder() const
{
    // Looked up in orders() and not in m_filtered, so typing a search that hides the selected
    // order does not deselect it.
    return m_selectedIDs.isEmpty() ? nullptr : OrderListing::orderWithID(orders(), m_selectedIDs.front());
}

// Null opens the editor for a new order. The request gets an ID of its own, which ties the
// finished handler to this one opening.
void OrdersView::openEditor(CustomerOrder* orderOrNull)
{
    m_editorRequest = EditorRequest{QUuid::createUuid(), orderOrNull};
    auto* editor = new OrderEditorView(m_store, orderOrNull, customers(), products(), settings(), this);
    // The editor asks the view for the time whenever it needs it, so both go by the same clock.
    editor->now = [this] { return now(); };
    const QUuid request = m_editorRequest->id;
    connect(editor, &QDialog::finished, this, [this, editor, request] {
        // The saved order is the one the owner looks at next.
        if (editor->savedOrder())
            selectOrders({editor->savedOrder()->id()});
        // A later opening may have replaced the request by the time this editor finishes. If
        // request A ends while B is current, the IDs differ and B is left alone.
        if (m_editorRequest && m_editorRequest->id == request)
            m_editorRequest.reset();
    });
    presentSheet(m_editor, editor);
}

CustomerOrder* OrdersView::duplicate(CustomerOrder& order)
{
    CustomerOrder* copy = OrderActions::duplicate(m_store, order, now());
    // Show the copy now rather than at the end of the turn, so that it can be selected.
    reloadOrders();
    selectOrders({copy->id()});
    return copy;
}

void OrdersView::requestDelete()
{
    CustomerOrder* order = selectedOrder();
    if (!order)
        return;
    m_orderToDelete = order;
    const bool confirmed = m_platform.confirmations().confirmDestructive(
        this, QStringLiteral("Delete this order?"),
        order->orderNumber() + QStringLiteral(" will be permanently removed."), QStringLiteral("Delete Order"));
    // delete_ sets m_orderToDelete to null, so a deletion made through it while the question was
    // open is not repeated here.
    if (confirmed && m_orderToDelete)
        delete_(*m_orderToDelete);
    m_orderToDelete = nullptr;
}

// Whatever needs the order, its ID and the comparison with the editor's request, comes before
// deleteOrder; the reference must not be used after that. With A and B selected, deleting A leaves
// B as the leading order, so the actions pass to it.
void OrdersView::delete_(CustomerOrder& order)
{
    m_selectedIDs.removeAll(order.id());
    if (m_editorRequest && m_editorRequest->order == &order)
        m_editorRequest.reset();
    OrderActions::deleteOrder(m_store, order);
    m_orderToDelete = nullptr;
    reloadOrders();
}

void OrdersView::move(const QStringList& droppedTexts, OrderStatus status)
{
    // A failed save is the store's to report: the window shows it.
    OrderActions::move(m_store, orders(), droppedTexts, status);
}

// Each kind of record triggers only the work it calls for. Orders are fetched again. A customer or
// line item leaves the list of orders as it is and discards just the cached sort or search that
// reads it. Products matter for the reminder alone, and settings go to the pricing panel.
void OrdersView::onObjectsChanged(const QString& entityName)
{
    if (entityName == CustomerOrder::staticEntityInfo().name()) {
        reloadOrders();
    } else if (entityName == Customer::staticEntityInfo().name()) {
        updateSetupReminder();
        // Names show in the rows and decide the customer sort and the search.
        m_listing.invalidateOrder();
        refresh(true);
    } else if (entityName == OrderLineItem::staticEntityInfo().name()) {
        m_listing.invalidateSearch(); // product summaries
        refresh(true);
    } else if (entityName == Product::staticEntityInfo().name()) {
        updateSetupReminder();
    } else if (entityName == BusinessSettings::staticEntityInfo().name()) {
        m_pricingPanel->setSettings(settings());
    }
}

void OrdersView::reloadOrders()
{
    // The due date order is required here: the sorter given to the listing leaves the records
    // untouched for that option and relies on receiving them so.
    m_listing.setRecords(OrderListing::ordersByDueDate(m_store));
    // The amount columns are as wide as the widest amount of any order, shown or not, so
    // they keep their width while the owner types a search.
    if (m_columnsSized)
        sizeAmountColumns(false);
    refresh(true);
}

void OrdersView::updateSetupReminder()
{
    // One missing kind is enough: five products and no customer still show the reminder.
    m_setupReminder->setVisible(m_store.count<Customer>() == 0 || m_store.count<Product>() == 0);
}

void OrdersView::refresh(bool recordsChanged)
{
    QList<CustomerOrder*> visible = m_listing.visible(m_searchText, m_sortOption);
    // Rows leaving the model also leave the table's selection. Without the flag
    // ownerSelectionChanged would take that for the owner's doing and forget the IDs a search has
    // just hidden.
    m_showingSelection = true;
    m_model->update(visible, false);
    if (recordsChanged)
        m_model->repaintAllCells();
    m_showingSelection = false;
    // The list is moved, so `visible` must not be read below; the count and the board use
    // m_filtered.
    m_filtered = std::move(visible);
    showSelection();
    m_countLabel->setText(QString::number(m_filtered.size()) + QStringLiteral(" orders"));
    // The two flags tell an empty store from a search without matches: 12 orders of which none
    // match give true and false.
    m_scaffold->showContentState(!orders().isEmpty(), !m_filtered.isEmpty());
    // Set even while the table is in front; the flag then waits until the board is shown.
    m_boardStale = true;
    showBoardIfShown();
    updateActions();
}

void OrdersView::showBoardIfShown()
{
    // Leaving early on the table also avoids board(), which would create the board for an owner
    // who has not opened it.
    if (m_presentation != OrdersPresentationMode::board || !m_boardStale)
        return;
    // Built from the filtered orders, so the search narrows the board as it does the table.
    board()->setColumns(OrderListing::boardColumns(m_store, m_filtered));
    m_boardStale = false;
}

void OrdersView::showSelection()
{
    QItemSelection rows;
    for (const QUuid& id : m_selectedIDs) {
        const int row = m_model->rowOf(id);
        // The range spans all columns, because selectedRows() and isRowSelected() count a row only
        // when every cell of it is selected.
        if (row >= 0)
            rows.select(m_model->index(row, 0), m_model->index(row, OrderTableModel::columnCount_ - 1));
    }
    QItemSelectionModel* selection = m_table->selectionModel();
    m_showingSelection = true;
    // An equal selection is left alone. select() does not move the current index, so the current
    // row may lie outside the new selection; ownerSelectionChanged allows for that.
    if (rows != selection->selection()) {
        selection->select(rows, QItemSelectionModel::ClearAndSelect);
    }
    m_showingSelection = false;
}

void OrdersView::ownerSelectionChanged()
{
    if (m_showingSelection)
        return;
    QItemSelectionModel* selection = m_table->selectionModel();
    QList<QUuid> ids;
    // The row the owner acted on last leads, so Edit follows the latest click.
    const QModelIndex current = selection->currentIndex();
    // A row clicked off with Ctrl can stay current without being selected, and then leads nothing.
    // With rows 2 and 5 selected and 5 current, the IDs are those of 5 and then 2; once 5 is
    // clicked off, only 2 remains.
    const int currentRow = current.isValid() && selection->isRowSelected(current.row()) ? current.row() : -1;
    if (currentRow >= 0)
        ids.append(m_model->recordAt(currentRow)->id());
    for (const QModelIndex& index : selection->selectedRows()) {
        // The current row is already at the front, so it is skipped to keep its ID from appearing
        // twice.
        if (index.row() != currentRow)
            ids.append(m_model->recordAt(index.row())->id());
    }
    // The whole list is replaced, so a selection kept for an order the search hides ends as soon
    // as the owner selects something else.
    m_selectedIDs = ids;
    updateActions();
}

void OrdersView::updateActions()
{
    // The order itself is asked for and not just an ID, so an ID whose order no longer exists
    // offers no actions.
    const bool selected = selectedOrder() != nullptr;
    m_editButton->setEnabled(selected);
    m_duplicateButton->setVisible(selected);
    m_deleteButton->setVisible(selected);
}
