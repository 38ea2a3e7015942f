#include "ui/screens/customers/CustomersView.h"

#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "platform/FileExport.h"
#include "platform/PlatformServices.h"
#include "services/customers/CustomerCSVExporter.h"
#include "services/customers/CustomerOrderDuplicator.h"
#include "services/shell/ListSelection.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/InfoRow.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/customers/CustomerEditorView.h"

#include <QComboBox>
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
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel* textLabel(const QString& text, const QFont& font)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* secondaryLabel(const QString& text)
{
    QLabel* label = textLabel(text, studioFont(TextStyle::body));
    makeSecondary(label);
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

int lineHeight(const QFont& font)
{
    return int(std::ceil(QFontMetricsF(font).height()));
}

// A titled address: the text as stored, line breaks kept, or "-" when there is none.
QWidget* addressBlock(const QString& title, const QString& value, QLabel*& valueLabel)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(textLabel(title, studioFont(TextStyle::headline)));
    if (value.isEmpty()) {
        valueLabel = secondaryLabel(QStringLiteral("-"));
    } else {
        valueLabel = textLabel(value, studioFont(TextStyle::body));
        valueLabel->setWordWrap(true);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    column->addWidget(valueLabel);
    column->addStretch(1);
    return block;
}

QColor badgeBlue()
{
    return studioColor(StudioColor::blue);
}

} // namespace

// ---------------------------------------------------------------------------
// CustomerListModel

QVariant CustomerListModel::data(const QModelIndex& index, int role) const
{
    const Customer* customer = recordAt(index.row());
    if (!customer || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return customer->name();
    case Qt::AccessibleTextRole:
        return customer->businessName().isEmpty() ? customer->name()
                                                  : customer->name() + QStringLiteral(", ") + customer->businessName();
    case IdRole:
        return customer->id();
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// CustomerRowDelegate

CustomerRowDelegate::CustomerRowDelegate(CustomerListModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_nameFont(studioFont(TextStyle::headline))
    , m_businessFont(studioFont(TextStyle::body))
    , m_badgeFont(StatusBadge::badgeFont())
    , m_amountFont(studioFont(TextStyle::callout))
    , m_nameHeight(lineHeight(m_nameFont))
    , m_businessHeight(lineHeight(m_businessFont))
    , m_badgeHeight(std::max(lineHeight(m_badgeFont) + 2 * StatusBadge::verticalPadding, lineHeight(m_amountFont)))
{
}

QSize CustomerRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Two lines, or three with a business name: nothing is measured per row.
    const Customer* customer = m_model.recordAt(index.row());
    int height = 2 * verticalPadding + m_nameHeight + lineSpacing + m_badgeHeight;
    if (customer && !customer->businessName().isEmpty())
        height += m_businessHeight + lineSpacing;
    return {1, height};
}

void CustomerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Customer* customer = m_model.recordAt(index.row());
    if (!customer)
        return;

    // The style draws the row's background, hover and selection; the texts are ours.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    const QColor primary = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor secondary = selected ? palette.color(QPalette::HighlightedText) : secondaryTextColor(palette);
    if (selected)
        secondary.setAlphaF(0.8f);

    const QRect content = option.rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const int singleLine = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->save();
    int y = content.top();

    painter->setFont(m_nameFont);
    painter->setPen(primary);
    const QFontMetrics nameMetrics(m_nameFont);
    painter->drawText(QRect(content.left(), y, content.width(), m_nameHeight), singleLine,
                      nameMetrics.elidedText(customer->name(), Qt::ElideRight, content.width()));
    y += m_nameHeight + lineSpacing;

    if (!customer->businessName().isEmpty()) {
        painter->setFont(m_businessFont);
        painter->setPen(secondary);
        const QFontMetrics businessMetrics(m_businessFont);
        painter->drawText(QRect(content.left(), y, content.width(), m_businessHeight), singleLine,
                          businessMetrics.elidedText(customer->businessName(), Qt::ElideRight, content.width()));
        y += m_businessHeight + lineSpacing;
    }

    // The amount at the right first, so the badge knows how much room is left.
    const QString amount = customer->totalLifetimePurchases().currencyString();
    const QFontMetrics amountMetrics(m_amountFont);
    const int amountWidth = amountMetrics.horizontalAdvance(amount);
    const QRect line(content.left(), y, content.width(), m_badgeHeight);
    painter->setFont(m_amountFont);
    painter->setPen(secondary);
    painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, amount);

    // The type as a blue badge; on a selected row the list's background goes under it.
    const QFontMetrics badgeMetrics(m_badgeFont);
    const int maxTextWidth = std::max(0, content.width() - amountWidth - 12 - 2 * StatusBadge::horizontalPadding);
    const QString type = badgeMetrics.elidedText(displayName(customer->customerType()), Qt::ElideRight, maxTextWidth);
    const QSize badgeSize = StatusBadge::sizeFor(type, m_badgeFont);
    const QRect badgeRect(line.left(), line.center().y() - badgeSize.height() / 2 + 1, badgeSize.width(),
                          badgeSize.height());
    const std::optional<QColor> underlay =
        selected ? std::optional<QColor>(palette.color(QPalette::Base)) : std::nullopt;
    StatusBadge::paint(*painter, badgeRect, type, badgeBlue(), m_badgeFont, underlay);

    painter->restore();
}

// ---------------------------------------------------------------------------
// CustomerOrderRow

CustomerOrderRow::CustomerOrderRow(CustomerOrder& order, QWidget* parent)
    : QWidget(parent)
    , m_order(order)
    , m_number(textLabel(order.orderNumber(), studioFont(TextStyle::headline)))
    , m_summary(secondaryLabel(order.productSummary()))
    , m_status(new StatusBadge(displayName(order.status()), badgeBlue()))
    , m_total(textLabel(order.totalSale().currencyString(), studioFont(TextStyle::body)))
    , m_duplicate(symbolButton(tr("Duplicate"), QStringLiteral("doc.on.doc"), QStringLiteral("duplicateOrderButton")))
{
    m_summary->setWordWrap(true);
    m_total->setFixedWidth(100);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_duplicate->setToolTip(tr("Create a new order using the same products and pricing."));
    connect(m_duplicate, &QPushButton::clicked, this, [this] { emit duplicateRequested(&m_order); });

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(m_number);
    texts->addWidget(m_summary);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addLayout(texts, 1);
    row->addWidget(m_status, 0, Qt::AlignVCenter);
    row->addWidget(m_total, 0, Qt::AlignVCenter);
    row->addWidget(m_duplicate, 0, Qt::AlignVCenter);
}

void CustomerOrderRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), 8);
}

// ---------------------------------------------------------------------------
// CustomerDetailView

CustomerDetailView::CustomerDetailView(Customer& customer, const QList<CustomerOrder*>& history, QWidget* parent)
    : QWidget(parent)
    , m_customer(customer)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    // Title block: the names at the left, Edit and Delete at the right.
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(6);
    m_name = textLabel(customer.name(), studioFont(TextStyle::title, QFont::Bold));
    m_name->setObjectName(QStringLiteral("customerNameTitle"));
    m_name->setWordWrap(true);
    titles->addWidget(m_name);
    if (!customer.businessName().isEmpty()) {
        m_businessName = secondaryLabel(customer.businessName());
        m_businessName->setWordWrap(true);
        titles->addWidget(m_businessName);
    }
    m_edit = symbolButton(tr("Edit"), QStringLiteral("pencil"), QStringLiteral("editCustomerButton"));
    const QColor red = studioColor(StudioColor::red);
    m_delete = symbolButton(tr("Delete"), QStringLiteral("trash"), QStringLiteral("deleteCustomerButton"), red);
    QPalette destructive = m_delete->palette();
    destructive.setColor(QPalette::ButtonText, red);
    m_delete->setPalette(destructive);
    connect(m_edit, &QPushButton::clicked, this, [this] { emit editRequested(&m_customer); });
    connect(m_delete, &QPushButton::clicked, this, [this] { emit deleteRequested(&m_customer); });
    auto* titleBlock = new QHBoxLayout;
    titleBlock->setSpacing(8);
    titleBlock->addLayout(titles, 1);
    titleBlock->addWidget(m_edit, 0, Qt::AlignTop);
    titleBlock->addWidget(m_delete, 0, Qt::AlignTop);
    column->addLayout(titleBlock);

    // Facts: three rows of two.
    const auto orDash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    m_facts = {
        new InfoRow(tr("Email"), orDash(customer.email())),
        new InfoRow(tr("Phone"), orDash(customer.phoneNumber())),
        new InfoRow(tr("Preferred Contact"), displayName(customer.preferredContactMethod())),
        new InfoRow(tr("Customer Type"), displayName(customer.customerType())),
        new InfoRow(tr("Lifetime Sales"), customer.totalLifetimePurchases().currencyString()),
        new InfoRow(tr("Completed Orders"), QString::number(customer.completedOrderCount())),
    };
    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(18);
    facts->setVerticalSpacing(12);
    for (int i = 0; i < m_facts.size(); ++i)
        facts->addWidget(m_facts.at(i), i / 2, i % 2);
    facts->setColumnStretch(0, 1);
    facts->setColumnStretch(1, 1);
    column->addLayout(facts);

    if (!customer.billingAddress().isEmpty() || !customer.shippingAddress().isEmpty()) {
        column->addWidget(divider());
        m_addresses = new QWidget;
        m_addresses->setObjectName(QStringLiteral("addressSection"));
        auto* addresses = new QHBoxLayout(m_addresses);
        addresses->setContentsMargins(0, 0, 0, 0);
        addresses->setSpacing(24);
        addresses->addWidget(addressBlock(tr("Billing Address"), customer.billingAddress(), m_billingAddress), 1);
        addresses->addWidget(addressBlock(tr("Shipping Address"), customer.shippingAddress(), m_shippingAddress), 1);
        column->addWidget(m_addresses);
    }

    if (!customer.notes().isEmpty()) {
        column->addWidget(divider());
        m_notesSection = new QWidget;
        m_notesSection->setObjectName(QStringLiteral("notesSection"));
        auto* notes = new QVBoxLayout(m_notesSection);
        notes->setContentsMargins(0, 0, 0, 0);
        notes->setSpacing(8);
        notes->addWidget(textLabel(tr("Notes"), studioFont(TextStyle::headline)));
        m_notes = textLabel(customer.notes(), studioFont(TextStyle::body));
        m_notes->setWordWrap(true);
        m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        notes->addWidget(m_notes);
        column->addWidget(m_notesSection);
    }

    column->addWidget(divider());
    auto* orders = new QVBoxLayout;
    orders->setSpacing(12);
    orders->addWidget(textLabel(tr("Order History"), studioFont(TextStyle::headline)));
    if (history.isEmpty()) {
        m_noOrders = secondaryLabel(tr("No orders for this customer yet."));
        orders->addWidget(m_noOrders);
    }
    for (CustomerOrder* order : history) {
        auto* row = new CustomerOrderRow(*order);
        connect(row, &CustomerOrderRow::duplicateRequested, this, &CustomerDetailView::duplicateRequested);
        m_orderRows.append(row);
        orders->addWidget(row);
    }
    column->addLayout(orders);
    column->addStretch(1);
}

InfoRow* CustomerDetailView::fact(const QString& label) const
{
    for (InfoRow* row : m_facts) {
        if (row->label() == label)
            return row;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// CustomersView

CustomersView::CustomersView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    // Header controls. The search field comes first so it stays in view in every state.
    m_searchField = makeSearchField(tr("Search customers"), QStringLiteral("customerSearchField"), palette());
    connect(m_searchField, &QLineEdit::textChanged, this, &CustomersView::setSearchText);

    auto* sortLabel = new QLabel(tr("Sort"));
    m_sortPicker = rawValuePicker<CustomerSortOption>(QStringLiteral("customerSortPicker"));
    m_sortPicker->setFixedWidth(190);
    m_sortPicker->setAccessibleName(tr("Sort"));
    sortLabel->setBuddy(m_sortPicker);
    connect(m_sortPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            setSortOption(pickedCase<CustomerSortOption>(m_sortPicker));
    });

    m_exportButton = symbolButton(tr("Export CSV"), QStringLiteral("square.and.arrow.up"),
                                  QStringLiteral("exportCSVButton"));
    m_exportButton->setToolTip(tr("Export the visible customer list to CSV."));
    connect(m_exportButton, &QPushButton::clicked, this, &CustomersView::exportCSV);

    m_addButton = symbolButton(tr("Add Customer"), QStringLiteral("person.badge.plus"),
                               QStringLiteral("addCustomerButton"));
    m_addButton->setToolTip(tr("Add a customer record."));
    makeProminent(m_addButton, QStringLiteral("person.badge.plus"));
    connect(m_addButton, &QPushButton::clicked, this, [this] { openEditor(nullptr); });
    auto* newShortcut = new QShortcut(QKeySequence::New, this);
    newShortcut->setContext(Qt::WindowShortcut);
    connect(newShortcut, &QShortcut::activated, this, [this] { openEditor(nullptr); });

    auto* trailing = new QWidget;
    auto* controls = new QHBoxLayout(trailing);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(10);
    controls->addWidget(m_searchField);
    controls->addSpacing(4);
    controls->addWidget(sortLabel);
    controls->addWidget(m_sortPicker);
    controls->addWidget(m_exportButton);
    controls->addWidget(m_addButton);

    m_header = new PageHeader(tr("Customers"), tr("Keep contact details, notes, and order history in one place."),
                              trailing);

    m_statusLabel = new QLabel;
    m_statusLabel->setObjectName(QStringLiteral("customersStatusMessage"));
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setFont(studioFont(TextStyle::callout));
    QPalette failure = m_statusLabel->palette();
    failure.setColor(QPalette::WindowText, studioColor(StudioColor::red));
    m_statusLabel->setPalette(failure);
    m_statusLabel->hide();

    // List column: the list with the "no matches" state laid over it.
    m_model = new CustomerListModel(this);
    m_listView = new QListView;
    m_listView->setObjectName(QStringLiteral("customerList"));
    m_listView->setModel(m_model);
    m_listView->setItemDelegate(new CustomerRowDelegate(*m_model, m_listView));
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setMouseTracking(true);
    m_selectionSync = std::make_unique<ListSelectionSync<Customer>>(
        *m_listView, *m_model, [this](const std::optional<QUuid>& id) {
            m_selectedID = id;
            updateDetail(false);
        });

    m_noMatches = new EmptyStateView(tr("No matching customers"),
                                     tr("Try a different name, business, email, phone, or customer type."),
                                     QStringLiteral("magnifyingglass"));
    m_noMatches->hide();

    auto* listColumn = new QWidget;
    listColumn->setObjectName(QStringLiteral("customerListColumn"));
    listColumn->setMinimumWidth(300);
    listColumn->setMaximumWidth(420);
    auto* listLayout = new QGridLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_listView, 0, 0);
    listLayout->addWidget(m_noMatches, 0, 0);

    // Detail column.
    m_noSelection = new EmptyStateView(tr("Select a customer"),
                                       tr("Choose a customer to view details and order history."),
                                       QStringLiteral("person.crop.circle"));
    m_detailScroll = new QScrollArea;
    m_detailScroll->setObjectName(QStringLiteral("customerDetailScrollArea"));
    m_detailScroll->setFrameShape(QFrame::NoFrame);
    m_detailScroll->setWidgetResizable(true);
    m_detailScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detailStack = new QStackedWidget;
    m_detailStack->setMinimumWidth(480);
    m_detailStack->addWidget(m_noSelection);
    m_detailStack->addWidget(m_detailScroll);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("customersSplitView"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(listColumn);
    m_splitter->addWidget(m_detailStack);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({360, 640});

    m_noCustomers = new EmptyStateView(
        tr("No customers yet"), tr("Add your first customer to start creating orders and tracking purchase history."),
        QStringLiteral("person.2"));
    m_content = new QStackedWidget;
    m_content->addWidget(m_noCustomers);
    m_content->addWidget(m_splitter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(m_header);
    column->addWidget(m_statusLabel);
    column->addWidget(m_content, 1);

    connect(&m_store, &StoreContext::objectsChanged, this, &CustomersView::onObjectsChanged);
    fetchCustomers();
    fetchOrders();
    updateVisible(true);
}

CustomersView::~CustomersView() = default;

Customer* CustomersView::selectedCustomer() const
{
    return detailRecord(m_selectedID, m_customers, m_visible);
}

void CustomersView::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    showQuietly(m_searchField, text);
    updateVisible(false);
}

void CustomersView::setSortOption(CustomerSortOption option)
{
    if (option == m_sortOption)
        return;
    m_sortOption = option;
    showQuietly(m_sortPicker, option);
    updateVisible(false);
}

void CustomersView::selectCustomer(std::optional<QUuid> id)
{
    m_selectedID = id;
    m_selectionSync->show(m_selectedID);
    if (id) {
        const int row = m_model->rowOf(*id);
        if (row >= 0)
            m_listView->scrollTo(m_model->index(row));
    }
    updateDetail(false);
}

void CustomersView::delete_(Customer& customer)
{
    if (m_selectedID && *m_selectedID == customer.id()) {
        m_selectedID.reset();
        m_selectionSync->show(m_selectedID);
    }
    m_store.remove(&customer);
    m_customerToDelete = nullptr;
    // Show the list without the customer now rather than at the end of the turn.
    fetchCustomers();
    updateVisible(true);
}

void CustomersView::requestDelete(Customer& customer)
{
    m_customerToDelete = &customer;
    const bool confirmed = m_platform.confirmations().confirmDestructive(
        this, tr("Delete this customer?"),
        tr("Orders will keep their order numbers, but this customer record will be removed."), tr("Delete Customer"));
    if (confirmed && m_customerToDelete)
        delete_(*m_customerToDelete);
    m_customerToDelete = nullptr;
}

void CustomersView::duplicate(CustomerOrder& order)
{
    const BusinessSettings* settings = m_store.first<BusinessSettings>();
    const QString prefix = settings ? settings->orderNumberPrefix() : QStringLiteral("QDV");
    // Every order in the store, including copies made earlier in this turn.
    QStringList existingNumbers;
    for (const CustomerOrder* existing : m_store.fetch<CustomerOrder>())
        existingNumbers.append(existing->orderNumber());
    m_store.insert(CustomerOrderDuplicator::duplicate(order, prefix, existingNumbers, now()));
}

void CustomersView::exportCSV()
{
    if (m_isExporting || m_visible.isEmpty())
        return;
    const PlainTextExportDocument document{CustomerCSVExporter().export_(m_visible)};
    m_isExporting = true;
    const ExportOutcome outcome = exportDocument(m_platform, this, document, ExportContentType::commaSeparatedText,
                                                 QStringLiteral("customers.csv"));
    m_isExporting = false;
    // A written file and a cancelled dialog need no word: the owner just saw the
    // dialog close. A failed write does: saying nothing would let the owner believe
    // the customer list was saved when no file exists.
    setStatusMessage(outcome.failed() ? tr("Export failed: ") + outcome.error : QString());
}

void CustomersView::openEditor(Customer* customerOrNull)
{
    auto* editor = new CustomerEditorView(m_store, customerOrNull, this);
    editor->now = [this] { return now(); };
    presentSheet(m_editor, editor);
}

void CustomersView::onObjectsChanged(const QString& entityName)
{
    if (entityName == Customer::staticEntityInfo().name()) {
        fetchCustomers();
        updateVisible(true);
    } else if (entityName == CustomerOrder::staticEntityInfo().name()) {
        fetchOrders();
        // Orders decide the lifetime and recent-order sorts; the other two keep their order.
        if (m_sortOption == CustomerSortOption::lifetimeSales || m_sortOption == CustomerSortOption::recentOrder) {
            updateVisible(true);
        } else {
            m_listView->viewport()->update(); // the rows' lifetime amounts
            updateDetail(true);
        }
    } else if (entityName == OrderLineItem::staticEntityInfo().name()) {
        updateDetail(true); // product summaries in the history
    }
}

void CustomersView::fetchCustomers()
{
    m_customers = m_store.fetch(CustomerListing::allCustomersByName());
}

void CustomersView::fetchOrders()
{
    m_orders = m_store.fetch(CustomerListing::allOrdersNewestFirst());
}

void CustomersView::updateVisible(bool dataChanged)
{
    QList<Customer*> visible = CustomerListing::visibleCustomers(m_customers, m_searchText, m_sortOption);
    if (dataChanged || visible != m_visible) {
        m_visible = std::move(visible);
        QScrollBar* scrollBar = m_listView->verticalScrollBar();
        const int scrollPosition = scrollBar->value();
        m_model->setRecords(m_visible);
        m_selectionSync->show(m_selectedID);
        // A change elsewhere in the store should not move the list under the owner.
        if (dataChanged)
            scrollBar->setValue(scrollPosition);
    }
    m_exportButton->setEnabled(!m_visible.isEmpty());
    updateContentState();
    updateDetail(dataChanged);
}

void CustomersView::updateContentState()
{
    m_content->setCurrentWidget(m_customers.isEmpty() ? static_cast<QWidget*>(m_noCustomers) : m_splitter);
    const bool noMatches = m_visible.isEmpty() && !m_customers.isEmpty();
    if (m_noMatches->isHidden() == noMatches) {
        m_noMatches->setVisible(noMatches);
        if (noMatches)
            m_noMatches->raise();
    }
}

void CustomersView::updateDetail(bool force)
{
    Customer* target = selectedCustomer();
    if (!force && target == m_shownCustomer && (target != nullptr) == (m_detail != nullptr))
        return;
    const bool sameCustomer = target && target == m_shownCustomer;
    const int scrollPosition = m_detailScroll->verticalScrollBar()->value();
    m_shownCustomer = target;

    // The old pane may hold the button whose click led here, so it goes once control
    // returns to the event loop.
    if (m_detail) {
        m_detailScroll->takeWidget();
        m_detail->hide();
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    if (!target) {
        m_detailStack->setCurrentWidget(m_noSelection);
        return;
    }
    m_detail = new CustomerDetailView(*target, CustomerListing::orderHistory(m_orders, *target));
    m_detail->setObjectName(QStringLiteral("customerDetail"));
    connect(m_detail, &CustomerDetailView::editRequested, this, [this](Customer* customer) { openEditor(customer); });
    connect(m_detail, &CustomerDetailView::deleteRequested, this,
            [this](Customer* customer) { requestDelete(*customer); });
    connect(m_detail, &CustomerDetailView::duplicateRequested, this,
            [this](CustomerOrder* order) { duplicate(*order); });
    m_detailScroll->setWidget(m_detail);
    m_detailStack->setCurrentWidget(m_detailScroll);
    if (sameCustomer)
        m_detailScroll->verticalScrollBar()->setValue(scrollPosition);
}

void CustomersView::setStatusMessage(const QString& message)
{
    m_statusLabel->setText(message);
    m_statusLabel->setVisible(!message.isEmpty());
}
