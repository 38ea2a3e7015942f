/*
 * Runs the customer screen in a loop. A button, key or detail signal reaches CustomersView, which
 * changes the store through CustomerActions or opens an editor. The store's objectsChanged signal
 * then comes back to onObjectsChanged, which tells the presenter how much to refresh. The
 * presenter feeds the model that the row delegate paints from, and calls buildDetail for the other
 * pane. The detail widgets never change a record: they copy values when built and send record
 * pointers up through signals, so they are replaced and not updated. List rows and history rows
 * both compute their geometry by hand, and each keeps its size functions in step with its
 * painting.
 */
#include "ui/screens/customers/CustomersView.h"

#include "models/Customer.h"
#include "models/Order.h"
#include "platform/FileExport.h"
#include "platform/PlatformServices.h"
#include "services/customers/CustomerActions.h"
#include "services/customers/CustomerCSVExporter.h"
#include "services/customers/CustomerSearchKeys.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/DetailTitleBlock.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FactsGrid.h"
#include "ui/components/FormControls.h"
#include "ui/components/InfoRow.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/customers/CustomerEditorView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <tuple>

namespace {

// A titled address: the text as stored, line breaks kept, or "-" when there is none.
QWidget* addressBlock(const QString& title, const QString& value, QLabel*& valueLabel)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(plainLabel(title, studioFont(TextStyle::headline)));
    // The caller's label pointer is set on both paths, so when only one address exists the label
    // of the other one is still there and reads "-".
    if (value.isEmpty())
        valueLabel = secondaryLabel(QStringLiteral("-"));
    else
        valueLabel = wrappingLabel(value, studioFont(TextStyle::body));
    column->addWidget(valueLabel);
    column->addStretch(1);
    return block;
}

QColor badgeBlue()
{
    return studioColor(StudioColor::blue);
}

// The screen's sort picker texts, in the enumeration's order.
QStringList sortTexts()
{
    QStringList texts;
    for (CustomerSortOption option : allCases<CustomerSortOption>())
        texts.append(rawValue(option));
    return texts;
}

} // namespace

// ---------------------------------------------------------------------------
// CustomerListModel

QVariant CustomerListModel::data(const QModelIndex& index, int role) const
{
    // The model is a flat list: a valid parent means a child of a row, which has no data. A row
    // without a customer gives an empty value as well.
    const Customer* customer = recordAt(index.row());
    if (!customer || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return customer->name();
    // The delegate paints the row, so assistive tools depend on this text. It joins the two names
    // with a comma, and leaves the comma out when there is no business name.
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
    : RecordRowDelegate(parent)
    , m_model(model)
    , m_nameFont(studioFont(TextStyle::headline))
    , m_businessFont(studioFont(TextStyle::body))
    , m_amountFont(studioFont(TextStyle::callout))
    , m_nameHeight(textLineHeight(m_nameFont))
    , m_businessHeight(textLineHeight(m_businessFont))
    , m_badgeHeight(badgeLineHeight(m_amountFont))
{
}

// Must add up the same parts that paint() steps through, or the last line would overlap the next
// row. With a name of 18, a badge of 20 and a business line of 16 the height is 18 + 4 + 20 = 42
// plus the two paddings, and 16 + 4 more, so 62, with a business name.
QSize CustomerRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Two lines, or three with a business name: nothing is measured per row.
    const Customer* customer = m_model.recordAt(index.row());
    int height = 2 * verticalPadding + m_nameHeight + lineSpacing + m_badgeHeight;
    if (customer && !customer->businessName().isEmpty())
        height += m_businessHeight + lineSpacing;
    // Asks for practically no width: paint() works from the rectangle it is given, so only the
    // height matters.
    return {1, height};
}

// Walks down the row with y, moving by each line's height plus lineSpacing. A missing business
// name takes no space, which matches the shorter height from sizeHint(). A row without a customer
// is left before anything is drawn, its background included.
void CustomerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Customer* customer = m_model.recordAt(index.row());
    if (!customer)
        return;
    // The background comes first because it yields the colors that the texts are then drawn with.
    const RowColors colors = paintBackground(painter, option, index);
    const QRect content = contentRect(option);
    int y = content.top();

    drawLine(painter, option, QRect(content.left(), y, content.width(), m_nameHeight), customer->name(), m_nameFont,
             colors.primary);
    y += m_nameHeight + lineSpacing;
    if (!customer->businessName().isEmpty()) {
        drawLine(painter, option, QRect(content.left(), y, content.width(), m_businessHeight),
                 customer->businessName(), m_businessFont, colors.secondary);
        y += m_businessHeight + lineSpacing;
    }

    // The amount at the right, whole; the type's badge takes what is left, truncated if need be.
    const QRect line(content.left(), y, content.width(), m_badgeHeight);
    const QString amount = customer->totalLifetimePurchases().currencyString();
    // The amount is measured before the badge is placed because it has priority. It is capped at
    // the content width, so a very long amount cannot start left of the row's content.
    const int amountWidth = std::min(content.width(), QFontMetrics(m_amountFont).horizontalAdvance(amount) + 1);
    // QRect::right() is left + width - 1, hence the + 1. With content from 10 and 300 wide,
    // right() is 309, and an amount 60 wide starts at 250 and ends at 309.
    drawLine(painter, option, QRect(line.right() - amountWidth + 1, line.top(), amountWidth, line.height()), amount,
             m_amountFont, colors.secondary, Qt::AlignTrailing);
    // The last argument is the badge's room: the content less the amount and a gap of 12. In a
    // content width of 300 with an amount of 60, the badge gets 228.
    paintBadge(painter, line, End::leading, displayName(customer->customerType()), badgeBlue(), colors,
               content.width() - amountWidth - 12);
}

// ---------------------------------------------------------------------------
// CustomerOrderRow

namespace {

constexpr int orderRowPadding = 10;
constexpr int orderRowSpacing = 10;
// A lower limit and not a fixed width: measure() widens the column for a longer total.
constexpr int totalColumnWidth = 100;

} // namespace

// Copies the order's texts once, so a later change to the order appears only in a newly built row.
// The order is held by reference and must outlive the row, since a click on the button hands out
// its address.
CustomerOrderRow::CustomerOrderRow(CustomerOrder& order, QWidget* parent)
    : QWidget(parent)
    , m_order(order)
    , m_number(order.orderNumber())
    , m_summary(order.productSummary())
    , m_status(displayName(order.status()))
    , m_total(order.totalSale().currencyString())
    , m_numberFont(studioFont(TextStyle::headline))
    , m_textFont(studioFont(TextStyle::body))
    , m_duplicate(symbolButton(tr("Duplicate"), QStringLiteral("doc.on.doc"), QStringLiteral("duplicateOrderButton")))
{
    m_duplicate->setParent(this);
    // An auto-default button inside a dialog can be pressed by Return, which would duplicate an
    // order by accident.
    m_duplicate->setAutoDefault(false);
    m_duplicate->setToolTip(tr("Create a new order using the same products and pricing."));
    // Every row's button has the same name, so the order number tells them apart for a screen
    // reader.
    m_duplicate->setAccessibleDescription(m_number);
    connect(m_duplicate, &QPushButton::clicked, this, [this] { emit duplicateRequested(&m_order); });
    // The texts are painted and not child labels, so without this name a screen reader would find
    // only the button.
    setAccessibleName(m_number + QStringLiteral(", ") + m_summary + QStringLiteral(", ") + m_status
                      + QStringLiteral(", ") + m_total);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Together with hasHeightForWidth() this tells layouts to ask heightForWidth(), which they
    // need because a narrow row is taller than a wide one.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Comes after the button and the texts are set up, because it reads the size of both.
    measure();
}

// Fills the cache that placesFor(), oneLineWidth() and both size hints work from. It must run
// again whenever a font or the style changes, or the row would be laid out with old sizes.
void CustomerOrderRow::measure()
{
    const QFontMetrics numberMetrics(m_numberFont);
    const QFontMetrics textMetrics(m_textFont);
    m_measures.numberWidth = numberMetrics.horizontalAdvance(m_number) + 1;
    m_measures.numberHeight = numberMetrics.height();
    m_measures.textHeight = textMetrics.height();
    // Totals up to 100 wide share one column width, so they line up from row to row. A total that
    // needs 141 gets 141 and shifts the badge to the left in its own row only.
    m_measures.totalWidth = std::max(totalColumnWidth, textMetrics.horizontalAdvance(m_total) + 1);
    m_measures.badge = StatusBadge::sizeFor(m_status, StatusBadge::badgeFont());
    m_measures.button = m_duplicate->sizeHint();
}

// A new style or font can change the size of the button and the badge. After measuring again,
// updateGeometry() makes the layout drop the size hints it has cached.
void CustomerOrderRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        measure();
        updateGeometry();
    }
}

// The height of number and summary stacked, with the same gap of 4 that placesFor() puts between
// them.
int CustomerOrderRow::textsHeight() const
{
    return m_measures.numberHeight + 4 + m_measures.textHeight;
}

// The width at which placesFor() switches arrangement. With a number of 80, badge 70, total 100
// and button 90 it is 20 + 80 + 30 + 70 + 100 + 90 = 390. The three spacings are the gaps between
// the four columns.
int CustomerOrderRow::oneLineWidth() const
{
    // The number whole and the summary at least as wide as the number.
    return 2 * orderRowPadding + m_measures.numberWidth + 3 * orderRowSpacing + m_measures.badge.width()
        + m_measures.totalWidth + m_measures.button.width();
}

// The single source of the row's geometry: painting, button placement, eliding and height all read
// it, so a change here reaches them together. Rectangles are for left-to-right reading, and
// callers mirror them. It works for any width passed in, not just the current one, because layouts
// try out widths.
CustomerOrderRow::Places CustomerOrderRow::placesFor(int width) const
{
    const int numberHeight = m_measures.numberHeight;
    const int textHeight = m_measures.textHeight;
    const QSize badge = m_measures.badge;
    const QSize button = m_measures.button;
    const int totalWidth = m_measures.totalWidth;
    const int right = width - orderRowPadding;
    Places places;
    // Places the columns from the right edge inwards and gives the texts what remains. With the
    // sizes of the oneLineWidth() example and a width of 390, the button starts at 290, the total
    // at 180 and the badge at 100, which leaves 100 - 10 - 10 = 80 for the texts, exactly the
    // number's width.
    if (width >= oneLineWidth()) {
        // The taller of the text block and the button sets the line's height, and the others are
        // centered on its middle.
        const int height = std::max(textsHeight(), button.height());
        const int middle = orderRowPadding + height / 2;
        places.button = QRect(right - button.width(), middle - button.height() / 2, button.width(), button.height());
        places.total = QRect(places.button.left() - orderRowSpacing - totalWidth, orderRowPadding, totalWidth, height);
        places.badge = QRect(places.total.left() - orderRowSpacing - badge.width(), middle - badge.height() / 2,
                             badge.width(), badge.height());
        const int textsTop = middle - textsHeight() / 2;
        const int textsWidth = places.badge.left() - orderRowSpacing - orderRowPadding;
        places.number = QRect(orderRowPadding, textsTop, textsWidth, numberHeight);
        // QRect::bottom() is the last row of pixels inside the rectangle, so + 1 steps just past
        // it before the gap of 4 is added.
        places.summary = QRect(orderRowPadding, places.number.bottom() + 1 + 4, textsWidth, textHeight);
    } else {
        // In the narrow arrangement the texts have the full width to themselves, and the remaining
        // parts follow below them.
        const int textsWidth = width - 2 * orderRowPadding;
        places.number = QRect(orderRowPadding, orderRowPadding, textsWidth, numberHeight);
        places.summary = QRect(orderRowPadding, places.number.bottom() + 1 + 4, textsWidth, textHeight);
        int lineTop = places.summary.bottom() + 1 + 8;
        // The badge beside the total and the button where it fits whole, else on a line
        // of its own above them: a status is never cut short.
        const int besideWidth = right - button.width() - orderRowSpacing - totalWidth - orderRowSpacing - orderRowPadding;
        // With a button of 90 and a total of 100, a row 300 wide leaves 300 - 40 - 190 = 70 beside
        // them. A badge of 70 stays on that line; at 299 it moves to its own.
        const bool badgeBeside = badge.width() <= besideWidth;
        if (!badgeBeside) {
            places.badge = QRect(orderRowPadding, lineTop, badge.width(), badge.height());
            // Moves the line of total and button down past the badge, with a gap of 6.
            lineTop = places.badge.bottom() + 1 + 6;
        }
        // A badge on its own line no longer counts here, as it has already pushed lineTop down.
        const int height = std::max({badgeBeside ? badge.height() : 0, button.height(), textHeight});
        const int middle = lineTop + height / 2;
        places.button = QRect(right - button.width(), middle - button.height() / 2, button.width(), button.height());
        places.total = QRect(places.button.left() - orderRowSpacing - totalWidth, lineTop, totalWidth, height);
        // Had to wait until the line's middle was known, which itself depends on whether the badge
        // is on this line.
        if (badgeBeside)
            places.badge = QRect(orderRowPadding, middle - badge.height() / 2, badge.width(), badge.height());
    }
    return places;
}

// Takes the lowest edge of the parts and adds the bottom padding. With a number of 18 and text of
// 16 the block is 18 + 4 + 16 = 38 high, so a one-line row whose button is lower than that gets 10
// + 38 + 10 = 58.
int CustomerOrderRow::heightForWidth(int width) const
{
    const Places places = placesFor(width);
    return std::max({places.summary.bottom(), places.button.bottom(), places.total.bottom()}) + 1 + orderRowPadding;
}

// Prefers the narrowest width that still holds everything on one line.
QSize CustomerOrderRow::sizeHint() const
{
    const int width = oneLineWidth();
    return {width, heightForWidth(width)};
}

QSize CustomerOrderRow::minimumSizeHint() const
{
    // What the narrow arrangement needs: the number whole, the badge whole on a line of
    // its own, and the total with the button.
    const int lastLine = orderRowSpacing + m_measures.totalWidth + m_measures.button.width();
    // The widest of the three lines decides. With a total of 100 and a button of 90 the last line
    // needs 10 + 100 + 90 = 200, so the row asks for at least 220 unless the number or the badge
    // is wider than 200.
    const int width = 2 * orderRowPadding + std::max({m_measures.numberWidth, m_measures.badge.width(), lastLine});
    // The one-line height; the layout asks heightForWidth for the height at its width.
    return {width, heightForWidth(oneLineWidth())};
}

bool CustomerOrderRow::showsWholeStatus() const
{
    return placesFor(width()).badge.width() >= m_measures.badge.width();
}

// Returns the summary unchanged when it fits, which resizeEvent() relies on to tell whether it was
// shortened.
QString CustomerOrderRow::displayedSummary() const
{
    return QFontMetrics(m_textFont).elidedText(m_summary, Qt::ElideRight, placesFor(width()).summary.width());
}

// The button is in no layout, so each resize has to place it here.
void CustomerOrderRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Mirrors the rectangle for right-to-left layouts: in a row 400 wide, a button 90 wide at x
    // 300 moves to x 10. paintEvent() mirrors its parts the same way, so the button and the texts
    // stay clear of each other.
    m_duplicate->setGeometry(QStyle::visualRect(layoutDirection(), rect(), placesFor(width()).button));
    const QString shown = displayedSummary();
    // The tooltip gives the full summary only while it is shortened; the empty string removes it
    // once the row is wide enough again.
    setToolTip(shown == m_summary ? QString() : m_summary);
}

void CustomerOrderRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), 8);
    const Places places = placesFor(width());
    const auto visual = [this](const QRect& r) { return QStyle::visualRect(layoutDirection(), rect(), r); };
    const int line = Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(m_numberFont);
    // The number is drawn without eliding. Both the one-line threshold and the minimum width leave
    // room for all of it.
    painter.drawText(visual(places.number), line, m_number);
    painter.setFont(m_textFont);
    painter.setPen(secondaryTextColor(palette()));
    painter.drawText(visual(places.summary), line, displayedSummary());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(visual(places.total), Qt::AlignTrailing | Qt::AlignVCenter | Qt::TextSingleLine, m_total);
    StatusBadge::paint(painter, visual(places.badge), m_status, badgeBlue(), StatusBadge::badgeFont());
}

// ---------------------------------------------------------------------------
// CustomerDetailView

CustomerDetailView::CustomerDetailView(Customer& customer, const QList<CustomerOrder*>& history, QWidget* parent)
    : QWidget(parent)
    , m_customer(customer)
{
    // Each section is built from the values the customer has now, and nothing here listens for
    // changes. Sections without content are skipped along with their divider, and their pointers
    // stay null, so users of the accessors must check them.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    // Title block: the names at the left, Edit and Delete at the right.
    auto* titleBlock = new DetailTitleBlock;
    m_name = wrappingLabel(customer.name(), studioFont(TextStyle::title, QFont::Bold), false);
    m_name->setObjectName(QStringLiteral("customerNameTitle"));
    titleBlock->addLine(m_name);
    if (!customer.businessName().isEmpty()) {
        m_businessName = wrappingLabel(customer.businessName(), studioFont(TextStyle::body), false);
        makeSecondary(m_businessName);
        titleBlock->addLine(m_businessName);
    }
    std::tie(m_edit, m_delete) = titleBlock->addEditAndDelete(QStringLiteral("editCustomerButton"),
                                                              QStringLiteral("deleteCustomerButton"));
    // The buttons only announce the wish together with the record. Opening the editor or asking
    // about deletion is left to whoever is connected.
    connect(m_edit, &QPushButton::clicked, this, [this] { emit editRequested(&m_customer); });
    connect(m_delete, &QPushButton::clicked, this, [this] { emit deleteRequested(&m_customer); });
    column->addWidget(titleBlock);

    // Facts: three rows of two.
    m_facts = new FactsGrid;
    m_facts->add(tr("Email"), textOrDash(customer.email()));
    m_facts->add(tr("Phone"), textOrDash(customer.phoneNumber()));
    m_facts->add(tr("Preferred Contact"), displayName(customer.preferredContactMethod()));
    m_facts->add(tr("Customer Type"), displayName(customer.customerType()));
    m_facts->add(tr("Lifetime Sales"), customer.totalLifetimePurchases().currencyString());
    m_facts->add(tr("Completed Orders"), QString::number(customer.completedOrderCount()));
    column->addWidget(m_facts);

    // One address is enough to show both blocks, and equal stretch factors give each the same
    // share of the width.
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
        notes->addWidget(plainLabel(tr("Notes"), studioFont(TextStyle::headline)));
        m_notes = wrappingLabel(customer.notes(), studioFont(TextStyle::body));
        notes->addWidget(m_notes);
        column->addWidget(m_notesSection);
    }

    column->addWidget(divider());
    auto* orders = new QVBoxLayout;
    orders->setSpacing(12);
    orders->addWidget(plainLabel(tr("Order History"), studioFont(TextStyle::headline)));
    if (history.isEmpty()) {
        m_noOrders = secondaryLabel(tr("No orders for this customer yet."));
        orders->addWidget(m_noOrders);
    }
    // Rows appear in the order of the list passed in; this view does not sort. Each row's signal
    // is forwarded as this view's own signal, so the screen connects once per detail and not once
    // per row.
    for (CustomerOrder* order : history) {
        auto* row = new CustomerOrderRow(*order);
        connect(row, &CustomerOrderRow::duplicateRequested, this, &CustomerDetailView::duplicateRequested);
        m_orderRows.append(row);
        orders->addWidget(row);
    }
    // The rows and labels were added to a layout that had no widget yet. Adding that layout to the
    // column makes them children of this view, which then deletes them.
    column->addLayout(orders);
    column->addStretch(1);
}

const QList<InfoRow*>& CustomerDetailView::facts() const
{
    return m_facts->rows();
}

InfoRow* CustomerDetailView::fact(const QString& label) const
{
    return m_facts->row(label);
}

// ---------------------------------------------------------------------------
// CustomersView

CustomersView::CustomersView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    ListDetailScaffold::Setup setup;
    setup.title = tr("Customers");
    setup.subtitle = tr("Keep contact details, notes, and order history in one place.");
    setup.searchPrompt = tr("Search customers");
    setup.sortOptions = sortTexts();
    setup.sortPickerWidth = 190;
    setup.noRecords = {tr("No customers yet"),
                       tr("Add your first customer to start creating orders and tracking purchase history."),
                       QStringLiteral("person.2")};
    setup.noMatches = {tr("No matching customers"), tr("Try a different name, business, email, phone, or customer type."),
                       QStringLiteral("magnifyingglass")};
    setup.noSelection = {tr("Select a customer"), tr("Choose a customer to view details and order history."),
                         QStringLiteral("person.crop.circle")};
    // List and detail together fit the page of the smallest window; wider, the
    // split view would push the detail pane and its scroll bar past the page's edge.
    setup.listWidths = {260, 360, 420};
    setup.detailMinimumWidth = 368;
    setup.objectNamePrefix = QStringLiteral("customer");
    m_scaffold = new ListDetailScaffold(setup);

    m_exportButton = symbolButton(tr("Export CSV"), QStringLiteral("square.and.arrow.up"),
                                  QStringLiteral("exportCSVButton"));
    m_exportButton->setToolTip(tr("Export the visible customer list to CSV."));
    connect(m_exportButton, &QPushButton::clicked, this, &CustomersView::exportCSV);
    m_scaffold->addAction(m_exportButton);

    m_addButton = symbolButton(tr("Add Customer"), QStringLiteral("person.badge.plus"),
                               QStringLiteral("addCustomerButton"));
    m_addButton->setToolTip(tr("Add a customer record."));
    makeProminent(m_addButton, QStringLiteral("person.badge.plus"));
    connect(m_addButton, &QPushButton::clicked, this, [this] { openEditor(nullptr); });
    m_scaffold->addAction(m_addButton);
    auto* newShortcut = new QShortcut(QKeySequence::New, this);
    // The shortcut works wherever the focus is in this window, the search field included.
    newShortcut->setContext(Qt::WindowShortcut);
    connect(newShortcut, &QShortcut::activated, this, [this] { openEditor(nullptr); });

    m_model = new CustomerListModel(this);
    // A view does not take ownership of its delegate, so the list view is made its parent. The
    // delegate keeps a reference to the model, and both must read the same rows.
    m_scaffold->listView()->setItemDelegate(new CustomerRowDelegate(*m_model, m_scaffold->listView()));
    // The hooks call back into this object. The shown hook reads both m_exportButton and, through
    // filteredCustomers(), m_presenter, so the two must be set before the first setRecords()
    // below.
    m_presenter = std::make_unique<ListDetailPresenter<Customer, CustomerSortOption>>(
        *m_scaffold, *m_model,
        ListDetailPresenter<Customer, CustomerSortOption>::Hooks{
            .sort = &CustomerListing::sort,
            .matches = &CustomerListing::matches,
            .buildDetail = [this](Customer& customer) { return buildDetail(customer); },
            .shown = [this] { m_exportButton->setEnabled(!filteredCustomers().isEmpty()); },
            .search = [this](const QList<Customer*>& customers,
                             const QString& text) { return CustomerSearchKeys::of(m_store).matching(customers, text); },
            .open = [this](Customer& customer) { openEditor(&customer); },
        },
        CustomerSortOption::name);
    // Acts on selectedRecord() and not on detailRecord(), the one the pane shows, and does nothing
    // when there is none.
    m_scaffold->setDeleteAction([this] {
        if (Customer* customer = m_presenter->selectedRecord())
            requestDelete(*customer);
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    connect(&m_store, &StoreContext::objectsChanged, this, &CustomersView::onObjectsChanged);
    // Every full load goes through byName(), here, after a deletion and after a change to
    // customers, so the presenter is handed its records in the same base order each time.
    m_presenter->setRecords(CustomerListing::byName(m_store.fetch<Customer>()));
}

CustomersView::~CustomersView() = default;

PageHeader* CustomersView::header() const { return m_scaffold->header(); }
QLineEdit* CustomersView::searchField() const { return m_scaffold->searchField(); }
QComboBox* CustomersView::sortPicker() const { return m_scaffold->sortPicker(); }
QLabel* CustomersView::statusLabel() const { return m_scaffold->statusLabel(); }
QListView* CustomersView::listView() const { return m_scaffold->listView(); }
EmptyStateView* CustomersView::noCustomersState() const { return m_scaffold->noRecordsState(); }
EmptyStateView* CustomersView::noMatchesState() const { return m_scaffold->noMatchesState(); }
EmptyStateView* CustomersView::noSelectionState() const { return m_scaffold->noSelectionState(); }
QSplitter* CustomersView::splitter() const { return m_scaffold->splitter(); }

CustomerDetailView* CustomersView::detailView() const
{
    // Gives null both for an empty pane and for a widget of another type.
    return qobject_cast<CustomerDetailView*>(m_scaffold->detailPane());
}

void CustomersView::delete_(Customer& customer)
{
    // The order matters: the presenter lets go of the customer before it is deleted, and the list
    // is then fetched afresh so that it holds no pointer to a removed record.
    m_presenter->forget(customer);
    CustomerActions::deleteCustomer(m_store, customer);
    // Also cancels a confirmation that is still open, since requestDelete() looks at this pointer
    // again after the answer.
    m_customerToDelete = nullptr;
    // Show the list without the customer now rather than at the end of the turn.
    m_presenter->setRecords(CustomerListing::byName(m_store.fetch<Customer>()));
}

// Keeps the customer in m_customerToDelete while the question is open, and deletes through that
// pointer and not through the parameter. If delete_() runs in the meantime the pointer is null,
// and a late "yes" deletes nothing.
void CustomersView::requestDelete(Customer& customer)
{
    m_customerToDelete = &customer;
    const bool confirmed = m_platform.confirmations().confirmDestructive(
        this, tr("Delete this customer?"),
        tr("Orders will keep their order numbers, but this customer record will be removed."), tr("Delete Customer"));
    if (confirmed && m_customerToDelete)
        delete_(*m_customerToDelete);
    // Needed for a refusal, where delete_() has not cleared the pointer.
    m_customerToDelete = nullptr;
}

void CustomersView::duplicate(CustomerOrder& order)
{
    // Refreshes nothing itself: the new order shows up when the store announces it to
    // onObjectsChanged().
    CustomerActions::duplicateOrder(m_store, order, now());
}

void CustomersView::exportCSV()
{
    // The button is disabled for an empty list, but this function can be called directly, so it
    // checks again. The flag stops a second export from starting while the file dialog of the
    // first is open.
    if (m_isExporting || filteredCustomers().isEmpty())
        return;
    // The text is made before the dialog opens, so changes to the list while the owner picks a
    // file do not alter what is written.
    const PlainTextExportDocument document{CustomerCSVExporter().export_(filteredCustomers())};
    m_isExporting = true;
    const ExportOutcome outcome = exportDocument(m_platform, this, document, ExportContentType::commaSeparatedText,
                                                 QStringLiteral("customers.csv"));
    m_isExporting = false;
    // A written file is reported below the list, a failed write in red above it; a
    // cancelled dialog needs no word: the owner just saw it close.
    m_scaffold->reportLine(QStringLiteral("customersExportLine"));
    // Both lines are set after each export, so a message from an earlier one disappears even when
    // the dialog is cancelled.
    m_scaffold->setReportLine(outcome.written() ? outcome.statusText() : QString());
    m_scaffold->setStatusMessage(outcome.failed() ? outcome.statusText() : QString());
}

void CustomersView::openEditor(Customer* customerOrNull)
{
    auto* editor = new CustomerEditorView(m_store, customerOrNull, this);
    // Forwards to this view's clock and does not copy it, so a clock set later also reaches an
    // open editor. It is set before the sheet is presented, while the editor still has its
    // default.
    editor->now = [this] { return now(); };
    presentSheet(m_editor, editor);
}

// Does the least work that each kind of change calls for, and ignores entities the screen does not
// show. Only a change to customers fetches them again; orders and line items leave the set of
// customers as it is.
void CustomersView::onObjectsChanged(const QString& entityName)
{
    if (entityName == Customer::staticEntityInfo().name()) {
        m_presenter->setRecords(CustomerListing::byName(m_store.fetch<Customer>()));
    } else if (entityName == CustomerOrder::staticEntityInfo().name()) {
        // Orders decide the lifetime and recent-order sorts; the other two keep their order.
        const CustomerSortOption sort = sortOption();
        // These two sorts depend on the orders, so a changed order can move a customer to another
        // row and the list has to be arranged again.
        if (sort == CustomerSortOption::lifetimeSales || sort == CustomerSortOption::recentOrder) {
            m_presenter->recordsChanged();
        } else {
            m_model->repaintRows(); // the rows' lifetime amounts
            m_presenter->refreshDetail();
        }
    } else if (entityName == OrderLineItem::staticEntityInfo().name()) {
        m_presenter->refreshDetail(); // product summaries in the history
    }
}

// The presenter calls this through its buildDetail hook whenever it needs a new pane. The lambdas
// dereference their pointers without a check because the detail emits only addresses of records it
// holds by reference.
QWidget* CustomersView::buildDetail(Customer& customer)
{
    auto* detail = new CustomerDetailView(customer, CustomerListing::orderHistory(customer));
    detail->setObjectName(QStringLiteral("customerDetail"));
    connect(detail, &CustomerDetailView::editRequested, this, [this](Customer* c) { openEditor(c); });
    connect(detail, &CustomerDetailView::deleteRequested, this, [this](Customer* c) { requestDelete(*c); });
    connect(detail, &CustomerDetailView::duplicateRequested, this, [this](CustomerOrder* o) { duplicate(*o); });
    return detail;
}
