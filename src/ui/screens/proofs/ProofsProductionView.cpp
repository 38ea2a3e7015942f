/*
 * Lists orders by due date beside a detail for the selected one, where its proof is written, sent
 * and approved and the order moves through making. The model hands orders to a delegate that
 * paints them in rows of one height; a presenter filters and searches them and calls back here to
 * build the detail. Panel signals reach methods that change records through ProofActions, report
 * the outcome and refresh the presenter. Store announcements also arrive, by entity name, and
 * reload the cached proofs or orders. The proof cache must be current before a detail is built,
 * because the panels are filled from it.
 */
#include "ui/screens/proofs/ProofsProductionView.h"

#include "core/CalendarDates.h"
#include "core/EnumSupport.h"
#include "models/Customer.h"
#include "platform/FileExport.h"
#include "platform/PlatformServices.h"
#include "services/orders/OrderListing.h"
#include "services/orders/OrderSearchKeys.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/AmountText.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/orders/OrderTexts.h"
#include "ui/screens/proofs/ProofPanels.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>

#include <utility>

#include <cmath>

// ---------------------------------------------------------------------------
// ProofQueueModel

QVariant ProofQueueModel::data(const QModelIndex& index, int role) const
{
    const CustomerOrder* order = recordAt(index.row());
    // The list is flat, so an index with a parent has no data, and neither has a row without an
    // order.
    if (!order || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return order->orderNumber();
    // Assistive tools get the number, the customer and the status in one string, such as "1042,
    // Ana, <status>", since the painted row is only pixels to them.
    case Qt::AccessibleTextRole:
        return order->orderNumber() + QStringLiteral(", ") + OrderTexts::customerName(*order) + QStringLiteral(", ")
            + rawValue(order->status());
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// ProofQueueRowDelegate

ProofQueueRowDelegate::ProofQueueRowDelegate(ProofQueueModel& model, QObject* parent)
    : RecordRowDelegate(parent)
    , m_model(model)
    , m_numberFont(studioFont(TextStyle::headline))
    , m_bodyFont(studioFont(TextStyle::body))
    , m_captionFont(studioFont(TextStyle::caption))
    , m_totalFont(studioFont(TextStyle::caption, QFont::Medium))
    , m_heightWithoutSummary(2 * verticalPadding + badgeLineHeight(m_numberFont) + lineSpacing
                             + textLineHeight(m_bodyFont) + lineSpacing + lineSpacing + textLineHeight(m_captionFont))
    , m_summaryLineHeight(textLineHeight(m_bodyFont))
{
    // Measured over every status, not per row, so that the choice between one and two lines for
    // number and badge does not depend on a row's own status.
    m_widestStatusBadge = 0;
    for (OrderStatus status : allCases<OrderStatus>())
        m_widestStatusBadge = std::max(m_widestStatusBadge,
                                       StatusBadge::sizeFor(rawValue(status), StatusBadge::badgeFont()).width());
    // The widest due date: the calendar symbol, and the longest month's name.
    const QFontMetricsF caption(m_captionFont);
    // Day 28 exists in every month and has two digits, so twelve samples cover the differing month
    // names without trying each day.
    qreal widestDate = 0;
    for (int month = 1; month <= 12; ++month)
        widestDate = std::max(widestDate, caption.horizontalAdvance(CalendarDates::abbreviatedDate(
                                              QDateTime(QDate(2026, month, 28), QTime(12, 0)))));
    // The symbol is a square with the caption font's ascent as its side. paint() uses the same
    // side and gap, so a change there has to be made here too, or totalBelow() decides from a
    // wrong width.
    m_widestDueDate = QFontMetrics(m_captionFont).ascent() + dateSymbolGap + int(std::ceil(widestDate));
}

// Takes sample amounts and keeps the width of the widest, rounded up with 2 pixels to spare: an
// advance of 61.3 becomes 62 + 2 = 64. An empty list gives 0.
void ProofQueueRowDelegate::setWidestTotals(const QStringList& totals)
{
    const QFontMetricsF metrics(m_totalFont);
    int widest = 0;
    for (const QString& total : totals)
        widest = std::max(widest, int(std::ceil(AmountText::widestAdvance(total, metrics))) + 2);
    // An unchanged width leaves the row heights as they are, so the view is spared laying out the
    // whole queue again.
    if (widest == m_widestTotal)
        return;
    m_widestTotal = widest;
    // The rows may take a line more, or one less.
    emit sizeHintChanged(QModelIndex());
}

// Compares the widest date and widest total, not the row's own, so sizeHint() and paint() reach
// the same answer for a given width. With a date of 80 and a total of 70, 80 + 8 + 70 = 158: at
// width 158 they share a line, at 157 the total goes below.
bool ProofQueueRowDelegate::totalBelow(int width) const
{
    constexpr int gap = 8;
    return m_widestDueDate + gap + m_widestTotal > width;
}

// Breaks the products into at most two lines. The first is what the text layout fits into the
// width; the second is the whole remainder, elided at the right, so a text that would need three
// lines ends in an ellipsis on the second.
QStringList ProofQueueRowDelegate::summaryLines(const QString& text, int width) const
{
    // Without a positive width there is nothing to wrap to, so the text comes back whole as one
    // line.
    if (width <= 0)
        return {text};
    QTextLayout layout(text, m_bodyFont);
    QTextOption wrapping;
    // Breaks between words where possible, but splits a single word that is wider than the row
    // instead of letting it run over the edge.
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's start and length are read, since it determines
        // how much text the line takes.
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // Takes everything from this line's start, not just the line's own length; otherwise
            // text that belongs on a third line would vanish without an ellipsis. A remainder that
            // fits is returned unchanged.
            lines << QFontMetrics(m_bodyFont).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // Keeps the result from ever being empty, so a row has at least one products line.
    if (lines.isEmpty())
        lines << text;
    return lines;
}

// Measures the first order's number once for the whole queue and the widest badge of any status,
// which gives rows of the same width the same answer. With 90 + 2 for the number, a gap of 8 and a
// badge of 110, 210 pixels are needed; at 209 the badge goes below. An empty queue counts the
// number as 0.
bool ProofQueueRowDelegate::badgeBelow(int width) const
{
    const CustomerOrder* first = m_model.recordAt(0);
    const int number = first ? QFontMetrics(m_numberFont).horizontalAdvance(first->orderNumber()) + 2 : 0;
    constexpr int gap = 8;
    return number + gap + m_widestStatusBadge > width;
}

QSize ProofQueueRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every row has room for two lines of products, whether its products take one or
    // two: rows of one height are laid out without asking each of tens of thousands of
    // orders how its products wrap, so the queue shows its first rows at once.
    const int width = contentWidth(option);
    const int badgeLine = badgeBelow(width) ? badgeLineHeight(m_numberFont) : 0;
    // Rows whose totals may not fit beside their due dates put them on a line under them.
    const int totalLine = totalBelow(width) ? textLineHeight(m_captionFont) : 0;
    // The height must cover what paint() stacks up, so both ask badgeBelow() and totalBelow().
    // With a fixed part of 110, body lines of 18 and caption lines of 15, a row takes 110 + 36 =
    // 146, or 161 when the total has its own line. The width of 1 asks for no horizontal room.
    return {1, m_heightWithoutSummary + 2 * m_summaryLineHeight + badgeLine + totalLine};
}

// Works from top to bottom: each part's rectangle is placed from the one above it. When the
// products take one line, the due date moves up by a line and the spare room stays at the bottom
// of the row.
void ProofQueueRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const CustomerOrder* order = m_model.recordAt(index.row());
    if (!order)
        return;
    const RowColors colors = paintBackground(painter, option, index);
    const QRect content = contentRect(option);
    constexpr int gap = 8;

    // The number, and the status badge at the right (or on a line of its own under the
    // number where the two do not fit side by side).
    QRect first(content.left(), content.top(), content.width(), badgeLineHeight(m_numberFont));
    const OrderStatus status = order->status();
    const Flow whole{painter, option, content.left(), content.width()};
    // With the badge on its own line the number has the full content width; the badge then starts
    // one badge line further down, the same extra line that sizeHint() adds.
    if (badgeBelow(content.width())) {
        flowText(whole, first.top(), order->orderNumber(), m_numberFont, colors.primary);
        first.translate(0, first.height());
        paintBadge(painter, first, End::leading, rawValue(status), OrderTexts::badgeColor(status), colors,
                   content.width());
    } else {
        // The badge is painted before the number because the rectangle it returns sets where the
        // number has to end, 8 pixels short of the badge.
        const QRect badge = paintBadge(painter, first, End::trailing, rawValue(status),
                                       OrderTexts::badgeColor(status), colors, content.width());
        drawLine(painter, option,
                 QRect(first.left(), first.top(), badge.left() - gap - first.left(), first.height()),
                 order->orderNumber(), m_numberFont, colors.primary);
    }

    // The customer, then the products on at most two lines.
    const int bodyLine = textLineHeight(m_bodyFont);
    // QRect::bottom() is the last row of pixels inside the rectangle, so 1 is added to reach the
    // first free one.
    QRect line(content.left(), first.bottom() + 1 + lineSpacing, content.width(), bodyLine);
    drawLine(painter, option, line, OrderTexts::customerName(*order), m_bodyFont, colors.secondary);
    line.translate(0, bodyLine + lineSpacing);
    const QStringList summary = summaryLines(order->productSummary(), content.width());
    for (const QString& text : summary) {
        drawLine(painter, option, line, text, m_bodyFont, colors.primary);
        line.translate(0, bodyLine);
    }

    // The due date with its symbol, and the total at the right (or on the line under it).
    const int captionLine = textLineHeight(m_captionFont);
    const QRect last(content.left(), line.top() + lineSpacing, content.width(), captionLine);
    const bool below = totalBelow(content.width());
    const QString total = order->totalSale().currencyString();
    // Here the row's own total is measured, not the widest one. The cap at the content width keeps
    // a very long amount from starting left of the row.
    const int totalWidth =
        std::min(int(std::ceil(QFontMetricsF(m_totalFont).horizontalAdvance(total))) + 2, content.width());
    // QRect::right() is inclusive too, hence the + 1: with content from 0 to 199 and a total 60
    // wide, the left edge is 199 - 60 + 1 = 140, and the text covers 140 to 199.
    const QRect totalRect(last.right() - totalWidth + 1, below ? last.bottom() + 1 : last.top(), totalWidth,
                          last.height());
    drawLine(painter, option, totalRect, total, m_totalFont, colors.primary, Qt::AlignTrailing);
    const int side = QFontMetrics(m_captionFont).ascent();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // drawPixmap() knows nothing of the layout direction, so the symbol's rectangle is mirrored by
    // hand for right-to-left layouts.
    const QRect symbol = QStyle::visualRect(option.direction, option.rect,
                                            QRect(last.left(), last.center().y() - side / 2, side, side));
    painter->drawPixmap(symbol, symbolPixmap(QStringLiteral("calendar"), side, colors.secondary, ratio));
    const int dateLeft = last.left() + side + dateSymbolGap;
    // The date may run up to 8 pixels before the total, or to the end of the content when the
    // total is on the next line.
    const int dateRight = below ? last.right() + 1 : totalRect.left() - gap;
    drawLine(painter, option, QRect(dateLeft, last.top(), dateRight - dateLeft, last.height()),
             OrderTexts::dueDate(*order), m_captionFont, colors.secondary);
}

// ---------------------------------------------------------------------------
// ProofsProductionView

ProofsProductionView::ProofsProductionView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    // Calls the view's clock at the moment the service needs the time, so new proofs are dated by
    // the same clock as edits and status changes.
    m_service.now = [this] { return now(); };

    ListDetailScaffold::Setup setup;
    setup.title = QStringLiteral("Proofs & Production");
    setup.subtitle = QStringLiteral(
        "Generate customer proof messages, record approvals, export production sheets, and move orders through making.");
    setup.searchPrompt = QStringLiteral("Search order, customer, product, or status");
    setup.sortOptions = {rawValue(ProofQueueOrder::dueDate)};
    const ListDetailScaffold::EmptyState nothingWaiting{
        QStringLiteral("Nothing waiting"), QStringLiteral("Active orders will appear here by due date."),
        QStringLiteral("tray")};
    // An empty store and a search without matches share one text. The shown hook below reports
    // content even for an empty store, which is why nothingWaitingState() returns the no-matches
    // state.
    setup.noRecords = nothingWaiting;
    setup.noMatches = nothingWaiting;
    setup.noSelection = {QStringLiteral("No production orders"),
                         QStringLiteral("Create an order, then return here to manage proofs and production."),
                         QStringLiteral("checklist")};
    // Narrow enough for the queue and one panel to share the page at the window's
    // minimum size; the panels stand side by side only where there is room for both.
    setup.listWidths = {250, 320, 380};
    setup.detailMinimumWidth = 360;
    setup.objectNamePrefix = QStringLiteral("proofs");
    m_scaffold = new ListDetailScaffold(setup);
    // The queue has one order, by due date: no picker to choose it.
    m_scaffold->sortLabel()->hide();
    m_scaffold->sortPicker()->hide();

    m_completedToggle = new QCheckBox(QStringLiteral("Completed"));
    m_completedToggle->setObjectName(QStringLiteral("showCompletedToggle"));
    m_completedToggle->setToolTip(QStringLiteral("Also list completed and cancelled orders."));
    connect(m_completedToggle, &QCheckBox::toggled, this, &ProofsProductionView::setShowCompletedOrders);
    m_scaffold->addControl(m_completedToggle);

    m_newProofButton = symbolButton(QStringLiteral("New Proof"), QStringLiteral("doc.badge.plus"),
                                    QStringLiteral("newProofButton"));
    makeProminent(m_newProofButton, QStringLiteral("doc.badge.plus"));
    m_newProofButton->setToolTip(QStringLiteral("Create the next proof revision of the shown order."));
    // The order is looked up at the click, because the button outlives the selection: it belongs
    // to the page, not to a detail built for one order.
    connect(m_newProofButton, &QPushButton::clicked, this, [this] {
        if (CustomerOrder* order = selectedOrder())
            createProof(*order);
    });
    m_scaffold->addAction(m_newProofButton);

    auto* queueHeader = new QWidget;
    auto* headerRow = new QHBoxLayout(queueHeader);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(plainLabel(QStringLiteral("Queue"), studioFont(TextStyle::headline)));
    headerRow->addStretch(1);
    m_countLabel = secondaryLabel(QStringLiteral("0"));
    m_countLabel->setObjectName(QStringLiteral("queueCountLabel"));
    headerRow->addWidget(m_countLabel);
    m_scaffold->setListHeader(queueHeader);

    m_statusLine = m_scaffold->reportLine(QStringLiteral("proofsStatusLine"));

    // The delegate keeps a reference to this model and reads orders directly from it, so the model
    // has to exist first.
    m_model = new ProofQueueModel(this);
    QListView* list = m_scaffold->listView();
    m_rowDelegate = new ProofQueueRowDelegate(*m_model, list);
    list->setItemDelegate(m_rowDelegate);
    // Rows of one height: the whole queue is laid out in one go (a queue laid out in
    // batches shows no row at all until its last batch).
    list->setUniformItemSizes(true);
    list->setLayoutMode(QListView::SinglePass);
    RecordRowDelegate::wrapRows(list);
    // The presenter owns the flow from records to rows to detail; the hooks supply what is
    // particular to this screen. listedAmong reads m_showCompleted on each call, so flipping the
    // toggle needs only recordsChanged(), with no new query.
    m_presenter = std::make_unique<ListDetailPresenter<CustomerOrder, ProofQueueOrder>>(
        *m_scaffold, *m_model,
        ListDetailPresenter<CustomerOrder, ProofQueueOrder>::Hooks{
            .sort = [](QList<CustomerOrder*>&, ProofQueueOrder) {}, // the query's due-date order stands
            .matches = &ProofListing::matches,
            .buildDetail = [this](CustomerOrder& order) { return buildDetail(order); },
            .shown =
                [this] {
                    const QList<CustomerOrder*>& visible = visibleOrders();
                    m_countLabel->setText(QString::number(visible.size()));
                    m_newProofButton->setEnabled(selectedOrder() != nullptr);
                    // The queue stays in place, with its own "nothing waiting", also
                    // while the store holds no order at all.
                    m_scaffold->showContentState(true, !visible.isEmpty());
                },
            .listedAmong =
                [this](QList<CustomerOrder*> visible) {
                    return ProofListing::listedOrders(m_store, std::move(visible), m_showCompleted);
                },
            .search =
                [this](const QList<CustomerOrder*>& orders, const QString& text) {
                    return OrderSearchKeys::of(m_store).matching(orders, text,
                                                                 OrderSearchKeys::Titles::proofApproval);
                },
        },
        ProofQueueOrder::dueDate);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    connect(&m_store, &StoreContext::objectsChanged, this, &ProofsProductionView::onObjectsChanged);
    // Proofs come first: handing over the orders can lead to a detail being built, and
    // buildDetail() reads m_proofs.
    reloadProofs();
    reloadOrders();
}

ProofsProductionView::~ProofsProductionView() = default;

QLineEdit* ProofsProductionView::searchField() const { return m_scaffold->searchField(); }
QListView* ProofsProductionView::queueList() const { return m_scaffold->listView(); }
EmptyStateView* ProofsProductionView::nothingWaitingState() const { return m_scaffold->noMatchesState(); }
EmptyStateView* ProofsProductionView::noOrderState() const { return m_scaffold->noSelectionState(); }

// Null while the pane holds something other than a ProofsDetailView or nothing at all.
// proofPanel() and productionPanel() pass that null on, so callers have to test for it.
ProofsDetailView* ProofsProductionView::detailView() const
{
    return qobject_cast<ProofsDetailView*>(m_scaffold->detailPane());
}

ProofPanel* ProofsProductionView::proofPanel() const
{
    return detailView() ? detailView()->proofPanel() : nullptr;
}

ProductionPanel* ProofsProductionView::productionPanel() const
{
    return detailView() ? detailView()->productionPanel() : nullptr;
}

// Serves both callers in code and the checkbox. Called with true while the box is unchecked, it
// checks the box, whose toggled signal calls it again with true; now box and argument agree, so
// the inner call stores the value and refreshes, and the outer one returns. The list is therefore
// refreshed once.
void ProofsProductionView::setShowCompletedOrders(bool show)
{
    if (show != m_completedToggle->isChecked()) {
        m_completedToggle->setChecked(show); // comes back here through the toggle
        return;
    }
    if (show == m_showCompleted)
        return;
    m_showCompleted = show;
    m_presenter->recordsChanged();
}

QList<ProofRecord*> ProofsProductionView::proofsForOrder(const CustomerOrder& order) const
{
    return ProofListing::proofsForOrder(order, m_proofs);
}

ProofRecord* ProofsProductionView::latestProof(const CustomerOrder& order) const
{
    return ProofListing::latestProof(order, m_proofs);
}

// The cache is reloaded before the presenter refreshes, or the rebuilt panel would still show the
// previous revision. Selecting by id keeps the order on show after the refresh.
void ProofsProductionView::createProof(CustomerOrder& order)
{
    const QString message = ProofActions::createProof(m_store, m_service, order, m_proofs);
    reloadProofs();
    m_presenter->recordsChanged();
    m_presenter->select(order.id());
    report(message);
}

// Acts on the newest revision in m_proofs and does nothing for an order without one;
// markApproved() and markChangesRequested() follow the same pattern. The action runs first, as the
// argument of report(), so the refresh afterwards shows the changed records.
void ProofsProductionView::markSent(CustomerOrder& order)
{
    if (ProofRecord* latest = latestProof(order)) {
        report(ProofActions::markSent(m_store, order, *latest, now));
        m_presenter->recordsChanged();
    }
}

void ProofsProductionView::markApproved(CustomerOrder& order)
{
    if (ProofRecord* latest = latestProof(order)) {
        report(ProofActions::markApproved(m_store, order, *latest, now));
        m_presenter->recordsChanged();
    }
}

void ProofsProductionView::markChangesRequested(CustomerOrder& order)
{
    if (ProofRecord* latest = latestProof(order)) {
        report(ProofActions::markChangesRequested(m_store, order, *latest, now));
        m_presenter->recordsChanged();
    }
}

// Needs no proof lookup here: the action gets only the store and the order, and its message is
// reported whatever the result.
void ProofsProductionView::advance(CustomerOrder& order)
{
    report(ProofActions::advance(m_store, order));
    m_presenter->recordsChanged();
}

void ProofsProductionView::exportProof(CustomerOrder& order)
{
    if (ProofRecord* latest = latestProof(order)) {
        runExport(ProofExports::proofText(*latest), ProofExports::proofFilename(*latest));
        return;
    }
    // Without a proof the file shows the first revision as it would be made; it is
    // not kept, so the history stays empty.
    const std::unique_ptr<ProofRecord> draft = m_service.makeProofRecord(order, m_proofs);
    runExport(ProofExports::proofText(*draft), ProofExports::proofFilename(*draft));
}

void ProofsProductionView::exportProductionSheet(CustomerOrder& order)
{
    runExport(m_service.productionSheet(order), ProofExports::productionSheetFilename(order));
}

// Shared by both exports. The text and name are kept in members and m_isExporting is true for the
// length of the exportDocument() call, so the state of an export can be read while it runs.
void ProofsProductionView::runExport(const QString& text, const QString& suggestedName)
{
    m_exportText = text;
    m_exportFilename = suggestedName;
    m_isExporting = true;
    const ExportOutcome outcome = exportDocument(m_platform, this, PlainTextExportDocument{text},
                                                 ExportContentType::plainText, suggestedName);
    m_isExporting = false;
    // An outcome that is neither written nor failed leaves the earlier message on the status line.
    if (outcome.written())
        report(QStringLiteral("Exported ") + outcome.fileName() + QStringLiteral("."));
    else if (outcome.failed())
        report(QStringLiteral("Export failed: ") + outcome.error);
}

void ProofsProductionView::report(const QString& message)
{
    m_statusMessage = message;
    m_scaffold->setReportLine(message);
}

void ProofsProductionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    selectFirstWhenNoneSelected();
}

// Runs whenever the page is shown. An existing selection is kept, and an empty queue stays without
// one.
void ProofsProductionView::selectFirstWhenNoneSelected()
{
    if (!m_presenter->selectedID() && !visibleOrders().isEmpty())
        m_presenter->select(visibleOrders().front()->id());
}

void ProofsProductionView::reloadOrders()
{
    // The rows make room for the widest total of any order, shown or not, so they keep
    // their height while the owner types a search.
    const OrderListing::AmountDigits digits = OrderListing::widestAmountDigits(m_store);
    // A sample amount with the largest number of digits stands for the real totals. A negative
    // sample is added only if some total is negative, so its extra width is not reserved without
    // need.
    QStringList totals{AmountText::sampleAmount(digits.total, false)};
    if (digits.negativeTotal)
        totals.append(AmountText::sampleAmount(digits.total, true));
    // The widths are set before the records, so that the new rows are measured with the room they
    // need.
    m_rowDelegate->setWidestTotals(totals);
    m_presenter->setRecords(OrderListing::ordersByDueDate(m_store));
}

// The helpers that look up an order's proofs work on this cached list and do not query the store,
// so it has to be reloaded after a proof is added or changed.
void ProofsProductionView::reloadProofs()
{
    m_proofs = ProofListing::newestFirst(m_store.fetch<ProofRecord>());
}

// Reloads only what the named entity affects. Changed orders are fetched again, while a change to
// a customer, a line item or a reservation keeps the fetched orders and refreshes what is shown of
// them. Other entities are ignored.
void ProofsProductionView::onObjectsChanged(const QString& entityName)
{
    if (entityName == CustomerOrder::staticEntityInfo().name()) {
        reloadOrders();
    } else if (entityName == ProofRecord::staticEntityInfo().name()) {
        reloadProofs();
        // The announcement comes from typing in the panel, which already shows the text. A rebuild
        // would replace the field in use and lose the cursor, so only the cache is reloaded. The
        // flag covers one announcement; the next one refreshes again.
        if (m_ownEditPending) {
            m_ownEditPending = false;
            return;
        }
        // The detail is enough here, as the queue rows paint nothing taken from a proof record.
        m_presenter->refreshDetail();
    } else if (entityName == Customer::staticEntityInfo().name()
               || entityName == OrderLineItem::staticEntityInfo().name()
               || entityName == InventoryReservation::staticEntityInfo().name()) {
        m_presenter->recordsChanged();
    }
}

// Stores typed text in the message when the last argument is true, else in the customer's
// response. Text equal to the stored value returns early, so the flag is not raised without a
// change that would lower it again.
void ProofsProductionView::editProof(ProofRecord* proof, const QString& text, bool message)
{
    if (!proof || (message ? proof->proofMessage() : proof->customerResponse()) == text)
        return;
    // Raised before the first setter, so that it is already in place when the store announces the
    // change.
    m_ownEditPending = true;
    if (message)
        proof->setProofMessage(text);
    else
        proof->setCustomerResponse(text);
    proof->setUpdatedAt(now());
}

void ProofsProductionView::keepFocusAcrossRebuild()
{
    // An action rebuilds the panels, and its button goes with them: the focus moves to
    // the same control of the new panels, once the store's own announcement of the
    // change has rebuilt them too.
    QWidget* focused = QApplication::focusWidget();
    QWidget* pane = m_scaffold->detailPane();
    // Focus outside the pane is not touched by a rebuild, and a control without an object name
    // could not be found again in the new panels.
    if (!focused || !pane || !pane->isAncestorOf(focused) || focused->objectName().isEmpty())
        return;
    // Several rebuilds can happen before the event loop runs again. The first one starts the
    // timer; later ones only update the name, so focus is set once, on the final panels.
    const bool pending = !m_focusAfterRebuild.isEmpty();
    m_focusAfterRebuild = focused->objectName();
    if (pending)
        return;
    // The zero timer runs after the current work is done. Taking the name out also empties it,
    // which lets the next rebuild start a timer of its own. A control that is missing or disabled
    // in the new panels does not get the focus.
    QTimer::singleShot(0, this, [this] {
        const QString name = std::exchange(m_focusAfterRebuild, QString());
        if (QWidget* pane = m_scaffold->detailPane()) {
            if (auto* control = pane->findChild<QWidget*>(name); control && control->isEnabled())
                control->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Called by the presenter for the order to show. The focus is noted first, while the old panels
// can still be asked for it. The panels receive their values once, at construction, so a changed
// record appears only through a new detail.
QWidget* ProofsProductionView::buildDetail(CustomerOrder& order)
{
    keepFocusAcrossRebuild();
    auto* proof = new ProofPanel(order, proofsForOrder(order), m_service.approvalTerms);
    auto* production = new ProductionPanel(order, m_service.qualityChecklist(order));
    CustomerOrder* shown = &order;
    connect(proof, &ProofPanel::createRequested, this, [this, shown] { createProof(*shown); });
    connect(proof, &ProofPanel::markSentRequested, this, [this, shown] { markSent(*shown); });
    connect(proof, &ProofPanel::approveRequested, this, [this, shown] { markApproved(*shown); });
    connect(proof, &ProofPanel::changesRequested, this, [this, shown] { markChangesRequested(*shown); });
    // The edit goes to the proof this panel was built with, not to the newest in the cache, so
    // typed text lands in the revision on screen.
    connect(proof, &ProofPanel::messageEdited, this,
            [this, proof](const QString& text) { editProof(proof->latestProof(), text, true); });
    connect(proof, &ProofPanel::responseEdited, this,
            [this, proof](const QString& text) { editProof(proof->latestProof(), text, false); });
    connect(production, &ProductionPanel::advanceRequested, this, [this, shown] { advance(*shown); });
    connect(production, &ProductionPanel::exportProofRequested, this, [this, shown] { exportProof(*shown); });
    connect(production, &ProductionPanel::exportSheetRequested, this,
            [this, shown] { exportProductionSheet(*shown); });
    auto* detail = new ProofsDetailView(proof, production);
    detail->setObjectName(QStringLiteral("proofsDetail"));
    return detail;
}
