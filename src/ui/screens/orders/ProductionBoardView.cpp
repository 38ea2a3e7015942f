/*
 * Shows orders as cards in one column per board status, where a card can be edited through its
 * pencil or dragged onto a column. The view splits the orders by status and hands each list to its
 * column, whose model lists them page by page and whose delegate measures and paints the cards.
 * Measuring and painting share the same line heights and the same rule for placing the total, so a
 * card's texts fit the height it was given. A drag carries the order's id as text; the column it
 * lands on passes that text up through callbacks, and nothing here changes an order. Columns
 * outside the first screenful start as empty places and are replaced a few at a time once a made
 * column has painted, their orders waiting in the view until then.
 */
#include "ui/screens/orders/ProductionBoardView.h"

#include "core/CalendarDates.h"
#include "core/UuidText.h"
#include "models/Customer.h"
#include "ui/DesktopBehaviour.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/AmountText.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/Materials.h"
#include "ui/components/RowOpening.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/orders/OrderTexts.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTextLayout>
#include <QToolTip>
#include <QTimer>
#include <QScreen>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

constexpr int editIconSize = 16;
constexpr int editButtonSize = 22;
// Half the gap between two cards: the list view keeps this much around each one.
constexpr int cardHalfGap = 5;

const QString editHelp = QStringLiteral("Edit order");

// The width of a card's texts: the card is as wide as the column's list leaves it
// beside its scroll bar, at most the card width.
int textWidth(const QStyleOptionViewItem& option)
{
    int card = BoardCardDelegate::cardWidth;
    // Without an item view in the option the full card width is used. The scroll bar lies outside
    // the viewport, so its width is already left out here, and the list's spacing is taken off
    // once for each side.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        card = std::min(card, view->viewport()->width() - 2 * cardHalfGap);
    return card - 2 * BoardCardDelegate::padding;
}

int firstLineHeight(const QFont& headline)
{
    // Never lower than the edit button, so centring the button in this line cannot give a negative
    // offset and push it above the card's content.
    return std::max(int(std::ceil(QFontMetricsF(headline).height())), editButtonSize);
}

int lineHeight(const QFont& font)
{
    // Rounded up to whole pixels: the card height is a sum of these, and rounding down would cut a
    // little from each line.
    return int(std::ceil(QFontMetricsF(font).height()));
}

// The summary wrapped at word boundaries into at most two lines, the last one ending
// with an ellipsis when text is left over.
void drawSummary(QPainter* painter, const QRect& rect, const QString& text, const QFont& font, int height,
                 const QColor& color, Qt::LayoutDirection direction)
{
    // The wrap mode has to stay the one ProductSummaryLines lays out with. If the two differed,
    // the height kept for the summary and the lines drawn here would no longer agree.
    QTextLayout layout(text, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textOption.setTextDirection(direction);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QStringList lines;
    const int lineCount = std::clamp(rect.height() / height, 1, ProductSummaryLines::maximum);
    for (int i = 0; i < lineCount; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        const bool last = i == lineCount - 1;
        // The last line takes the whole rest of the text rather than its wrapped part, otherwise
        // the eliding below would have nothing left over to mark with an ellipsis.
        lines.append(last ? text.mid(line.textStart()) : text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    painter->setLayoutDirection(direction);
    const QFontMetricsF metrics(font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRect lineRect(rect.left(), rect.top() + int(i) * height, rect.width(), height);
        // Trimming drops the space or line break the wrapping left at a line's end, which would
        // otherwise count towards its width and shift text aligned to that side.
        const QString shown = metrics.elidedText(lines.at(i).trimmed(), Qt::ElideRight, rect.width());
        painter->drawText(lineRect, int(Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    }
    painter->restore();
}

} // namespace

// ---------------------------------------------------------------------------
// BoardCardModel

QVariant BoardCardModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a row without a record gives an empty value instead of reading through a
    // null order.
    const CustomerOrder* order = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!order)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return order->orderNumber();
    case Qt::AccessibleTextRole:
        return order->orderNumber() + QStringLiteral(", ") + OrderTexts::customerName(*order) + QStringLiteral(", ")
            + order->productSummary() + QStringLiteral(", due ") + OrderTexts::dueDate(*order)
            + QStringLiteral(", ") + order->totalSale().currencyString();
    default:
        return {};
    }
}

// Keeps the full list but hands on only the first m_listed orders as rows. That number is not
// reset here, so a column that has fetched further pages stays as long after a refresh. The list
// holds plain pointers which fetchMore reads later, so the orders must stay alive until the next
// call replaces them.
void BoardCardModel::setOrders(const QList<CustomerOrder*>& orders)
{
    m_orders = orders;
    update(orders.mid(0, std::min(m_listed, orders.size())), true);
}

bool BoardCardModel::canFetchMore(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, meaning a card, has nothing to fetch.
    return !parent.isValid() && records().size() < m_orders.size();
}

void BoardCardModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // Counted on from the rows present now. The result may pass the number of orders; the min
    // below then makes the last page shorter, and the larger number still serves a later, longer
    // list.
    m_listed = records().size() + pageSize;
    update(m_orders.mid(0, std::min(m_listed, m_orders.size())), false);
}

Qt::ItemFlags BoardCardModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cards can be dragged but carry no drop flag, since a drop is taken by the column and not by
    // a card.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList BoardCardModel::mimeTypes() const
{
    // Has to match what mimeData writes with setText, and the columns look for text when a drag
    // enters them.
    return {QStringLiteral("text/plain")};
}

QMimeData* BoardCardModel::mimeData(const QModelIndexList& indexes) const
{
    // One card is dragged at a time (the column selects one).
    const CustomerOrder* order = indexes.isEmpty() ? nullptr : recordAt(indexes.first().row());
    // The view starts no drag when it gets null data, so a row without an order simply stays where
    // it is.
    if (!order)
        return nullptr;
    auto* data = new QMimeData;
    data->setText(UuidText::write(order->id()));
    return data;
}

Qt::DropActions BoardCardModel::supportedDragActions() const
{
    // A copy: the drop changes the order's status, the card list follows the store.
    return Qt::CopyAction;
}

// ---------------------------------------------------------------------------
// BoardCardDelegate

BoardCardDelegate::BoardCardDelegate(QObject* parent)
    : RecordRowDelegate(parent)
    , m_headline(studioFont(TextStyle::headline))
    , m_body(studioFont(TextStyle::body))
    , m_callout(studioFont(TextStyle::callout))
    , m_calloutMedium(studioFont(TextStyle::callout, QFont::Medium))
    , m_summaryLines(m_body)
    , m_firstLineHeight(firstLineHeight(m_headline))
    , m_bodyLineHeight(lineHeight(m_body))
    , m_calloutLineHeight(lineHeight(m_callout))
    , m_heightWithoutSummary(2 * padding + m_firstLineHeight + lineSpacing + m_bodyLineHeight + lineSpacing
                             + lineSpacing + m_calloutLineHeight)
{
}

// Measures the 28th of each month, a day that every month has, and returns the widest result in
// whole pixels. The font must be the one the due date is painted in, or totalUnderDueDate would
// decide on a wrong width.
int BoardCardDelegate::widestDueDate()
{
    const QFontMetricsF callout(studioFont(TextStyle::callout));
    qreal widest = 0;
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, callout.horizontalAdvance(
                                      CalendarDates::abbreviatedDate(QDateTime(QDate(2026, month, 28), QTime(12, 0)))));
    return int(std::ceil(widest));
}

// The one place that says where the pencil is: painting, clicks and the tooltip all ask it, so
// they cannot drift apart. QRect::right() is the last pixel inside, hence the + 1: content from 10
// to 209 puts a 22 pixel button at 209 - 22 + 1 = 188, covering 188 to 209.
QRect BoardCardDelegate::editButtonRect(const QRect& cardRect)
{
    const QRect content = cardRect.adjusted(padding, padding, -padding, -padding);
    const int height = firstLineHeight(studioFont(TextStyle::headline));
    return {content.right() - editButtonSize + 1, content.top() + (height - editButtonSize) / 2, editButtonSize,
            editButtonSize};
}

void BoardCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked, so the index must come straight from a BoardCardModel. A proxy model
    // between the list and its model would break this, as it would in paintedTotal and sizeHint.
    const auto* model = static_cast<const BoardCardModel*>(index.model());
    const CustomerOrder* order = model->recordAt(index.row());
    if (!order)
        return;
    const QRect card = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintThinMaterial(*painter, card, option.palette, 8);
    // The item keeps its focus state as the current one, so the list itself is asked too and the
    // ring shows only while the keyboard is really there.
    if (option.state.testFlag(QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 8, 8);
        painter->setPen(QPen(focusRingColor(option.palette), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(outline);
    }
    painter->restore();

    const QColor primary = option.palette.color(QPalette::Text);
    const QColor secondary = secondaryTextColor(option.palette);
    const QRect content = card.adjusted(padding, padding, -padding, -padding);
    constexpr int gap = 8;

    // Line 1: the number, and the edit pencil at the end.
    const int first = m_firstLineHeight;
    const QRect edit = editButtonRect(card);
    // center() rounds down on an even size, and the + 1 makes up for it. A button from 188 to 209
    // has its centre at 198, so the icon starts at 198 - 8 + 1 = 191, leaving 3 pixels on each
    // side of its 16.
    symbolIcon(QStringLiteral("pencil"), secondary)
        .paint(painter, QRect(edit.center().x() - editIconSize / 2 + 1, edit.center().y() - editIconSize / 2 + 1,
                              editIconSize, editIconSize));
    drawLine(painter, option, QRect(content.left(), content.top(), edit.left() - gap - content.left(), first),
             order->orderNumber(), m_headline, primary);

    // Line 2: the customer.
    int top = content.top() + first + lineSpacing;
    drawLine(painter, option, QRect(content.left(), top, content.width(), m_bodyLineHeight),
             OrderTexts::customerName(*order), m_body, secondary);
    top += m_bodyLineHeight + lineSpacing;

    // Line 3: the products, on up to two lines.
    const QString summary = order->productSummary();
    // The content width here equals the text width sizeHint worked with, so both come to the same
    // answer on whether the total has a line of its own.
    const bool totalUnder = totalUnderDueDate(*order, content.width());
    const int summaryHeight = laidOutSummaryHeight(card, totalUnder);
    drawSummary(painter, QRect(content.left(), top, content.width(), summaryHeight), summary, m_body,
                m_bodyLineHeight, primary, option.direction);
    top += summaryHeight + lineSpacing;

    // Line 4: due date, and the total at the end (or under it).
    const PaintedTotal total = paintedTotal(option, index);
    // The rectangle comes from paintedTotal, which works out the same top from the card again.
    // When the total goes under, its rectangle is one line lower while top still points at the
    // date's line.
    drawLine(painter, option, total.rect, total.text, m_calloutMedium, primary, Qt::AlignTrailing);
    // Beside a total, the date ends totalGap pixels before it: a total starting at 150 leaves 149
    // - totalGap as the date's last pixel. With the total underneath, the date has the full width.
    const int dateRight = totalUnder ? content.right() : total.rect.left() - totalGap - 1;
    drawLine(painter, option, QRect(content.left(), top, dateRight - content.left() + 1, m_calloutLineHeight),
             OrderTexts::dueDate(*order), m_callout, primary);
}

// Answers in two steps. The first compares upper bounds cached by digit count and can only say
// that the total fits beside the date; when it cannot say so, the second measures this order's own
// date and total. sizeHint, paint and paintedTotal all depend on getting the same answer for the
// same width.
bool BoardCardDelegate::totalUnderDueDate(const CustomerOrder& order, int width) const
{
    // Most cards are told by the total's digits alone, without writing the total and the
    // date: a total of as many digits, each as wide as the widest, fits beside the widest
    // date. Only a card with a wider total looks at its own texts.
    const Decimal& total = order.totalSale();
    // Doubling leaves the lowest bit for the sign, so totals with and without a minus never share
    // an entry: five whole digits give 10, or 11 when negative.
    const int key = 2 * total.wholeDigits() + (total.isNegative() ? 1 : 0);
    auto widest = m_widestTotalOfDigits.constFind(key);
    if (widest == m_widestTotalOfDigits.cend()) {
        const QString sample = AmountText::sampleAmount(total.wholeDigits(), total.isNegative());
        widest = m_widestTotalOfDigits.insert(
            key, int(std::ceil(AmountText::widestAdvance(sample, QFontMetricsF(m_calloutMedium)))) + 2);
    }
    // A negative m_widestDueDate means that no width has been set; the shortcut is then skipped
    // and the card's own texts are measured, which is slower but gives a true answer.
    if (m_widestDueDate >= 0 && m_widestDueDate + totalGap + *widest <= width)
        return false;
    const int date = int(std::ceil(QFontMetricsF(m_callout).horizontalAdvance(OrderTexts::dueDate(order))));
    return date + totalGap + totalWidth(order) > width;
}

int BoardCardDelegate::totalWidth(const CustomerOrder& order) const
{
    // The 2 pixels of slack are also in the cached widths above. The two have to match, or the
    // shortcut could accept a total that the exact measure would put on its own line.
    return int(std::ceil(QFontMetricsF(m_calloutMedium).horizontalAdvance(order.totalSale().currencyString()))) + 2;
}

int BoardCardDelegate::laidOutSummaryHeight(const QRect& card, bool totalUnder) const
{
    // As many lines as the card was laid out for, so the texts never leave it.
    const int rest = m_heightWithoutSummary + (totalUnder ? totalUnderGap + m_calloutLineHeight : 0);
    const int laidOutLines = (card.height() - rest) / m_bodyLineHeight;
    return std::clamp(laidOutLines, 1, ProductSummaryLines::maximum) * m_bodyLineHeight;
}

BoardCardDelegate::PaintedTotal BoardCardDelegate::paintedTotal(const QStyleOptionViewItem& option,
                                                                const QModelIndex& index) const
{
    // Works from the card's rectangle alone and repeats the steps paint takes down the card, so a
    // change to the order or spacing of the lines has to be made in both.
    const auto* model = static_cast<const BoardCardModel*>(index.model());
    const CustomerOrder* order = model->recordAt(index.row());
    if (!order)
        return {};
    const QRect content = option.rect.adjusted(padding, padding, -padding, -padding);
    const bool under = totalUnderDueDate(*order, content.width());
    // The due date's line, after the number, the customer and the products.
    int top = content.top() + m_firstLineHeight + lineSpacing + m_bodyLineHeight + lineSpacing
        + laidOutSummaryHeight(option.rect, under) + lineSpacing;
    if (under)
        top += m_calloutLineHeight + totalUnderGap;
    // Capped at the content width so that a very wide total cannot start left of the card's
    // padding; the text is then chosen to suit the capped width.
    const int width = std::min(totalWidth(*order), content.width());
    const QRect rect(content.right() - width + 1, top, width, m_calloutLineHeight);
    const QString total = order->totalSale().currencyString();
    // A total wider than the whole card shows the mark, never a shorter number.
    return {AmountText::wholeOrMark(total, QFontMetricsF(m_calloutMedium), rect.width()), rect};
}

QSize BoardCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const BoardCardModel*>(index.model());
    const CustomerOrder* order = model->recordAt(index.row());
    const int width = textWidth(option);
    // A row without an order still gets the height of a one-line card. The summary is counted at
    // the width it will be drawn in, and the padding taken off by textWidth is added back in the
    // returned size.
    const int lines = order ? m_summaryLines.count(order->productSummary(), width) : 1;
    const int totalLine = order && totalUnderDueDate(*order, width) ? totalUnderGap + m_calloutLineHeight : 0;
    return {width + 2 * padding, m_heightWithoutSummary + lines * m_bodyLineHeight + totalLine};
}

bool BoardCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    // Only a left release on the pencil is taken, and returning true keeps it from the base class.
    // Presses and releases elsewhere go on to the base handling.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && editButtonRect(option.rect).contains(mouse->position().toPoint())) {
            emit editRequested(index);
            return true;
        }
    }
    return RecordRowDelegate::editorEvent(event, model, option, index);
}

bool BoardCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    // Tooltips away from the pencil are left to the base class.
    if (event->type() == QEvent::ToolTip && editButtonRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), editHelp, view);
        return true;
    }
    return RecordRowDelegate::helpEvent(event, view, option, index);
}

// ---------------------------------------------------------------------------
// ProductionBoardColumn

ProductionBoardColumn::ProductionBoardColumn(OrderStatus status, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
{
    setObjectName(QStringLiteral("boardColumn"));
    setFixedWidth(columnWidth);
    setAcceptDrops(true);
    setAccessibleName(rawValue(status));

    // A long title ends in an ellipsis; the whole of it is in the tooltip.
    m_title = new FittingLabel(rawValue(status));
    m_title->setFont(studioFont(TextStyle::headline));
    m_title->setToolTip(rawValue(status));
    m_title->setObjectName(QStringLiteral("boardColumnTitle"));
    m_count = plainLabel(QStringLiteral("0"), studioFont(TextStyle::body));
    m_count->setObjectName(QStringLiteral("boardColumnCount"));
    makeSecondary(m_count);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_title, 1);
    header->addWidget(m_count);

    m_empty = plainLabel(QStringLiteral("Drop orders here"), studioFont(TextStyle::callout));
    m_empty->setObjectName(QStringLiteral("boardColumnEmpty"));
    makeSecondary(m_empty);
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setMinimumHeight(90);
    m_empty->setContentsMargins(0, 36, 0, 0);

    m_model = new BoardCardModel(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("boardCardList"));
    m_list->setModel(m_model);
    auto* delegate = new BoardCardDelegate(m_list);
    m_list->setItemDelegate(delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    // The list puts this spacing around each card, so neighbours are twice as far apart. textWidth
    // and the column's margins count on the same constant.
    m_list->setSpacing(cardHalfGap);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setDefaultDropAction(Qt::CopyAction);
    // Drops land on the column itself, wherever in it they fall.
    m_list->setAcceptDrops(false);
    // Drag events go first to the widget under the pointer, which is the viewport. With drops
    // refused there too, Qt looks further up the parents and finds the column.
    m_list->viewport()->setAcceptDrops(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cards keep one width whether or not the column scrolls: a bar that came and
    // went would change where their product lines wrap.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setResizeMode(QListView::Adjust);
    // Lays out the cards 200 at a time with event handling in between, so a long column does not
    // hold up the window.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(200);
    m_list->setMouseTracking(true);
    m_list->setAccessibleName(rawValue(status));
    // Shared by the pencil and by opening a row. onEdit is looked up at the moment of use, so it
    // may be set after the column is built, and nothing happens while it is empty.
    const auto edit = [this](const QModelIndex& index) {
        if (CustomerOrder* order = m_model->recordAt(index.row()); order && onEdit)
            onEdit(*order);
    };
    connect(delegate, &BoardCardDelegate::editRequested, this, edit);
    openRowsWith(m_list, edit);

    m_content = new QStackedWidget;
    m_content->addWidget(m_empty);
    m_content->addWidget(m_list);

    auto* column = new QVBoxLayout(this);
    // The list adds half a gap around its cards, so it is taken off here: 12 - 5 = 7, and 7 + 5
    // puts the cards 12 from the edge. The header has no such spacing and gets the 5 back through
    // its own margins. Likewise the spacing of 10 - 5 reaches 10 at the first card.
    column->setContentsMargins(12 - cardHalfGap, 12, 12 - cardHalfGap, 12);
    column->setSpacing(10 - cardHalfGap);
    auto* headerMargins = new QVBoxLayout;
    headerMargins->setContentsMargins(cardHalfGap, 0, cardHalfGap, 0);
    headerMargins->addLayout(header);
    column->addLayout(headerMargins);
    column->addWidget(m_content, 1);
}

void ProductionBoardColumn::setOrders(const QList<CustomerOrder*>& orders)
{
    m_model->setOrders(orders);
    // Counts the full list, not just the pages the model has listed so far.
    m_count->setText(QString::number(orders.size()));
    m_content->setCurrentWidget(orders.isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
}

// Passes the texts on unread; telling whether they name an order is left to whoever set onMove.
void ProductionBoardColumn::drop(const QStringList& texts)
{
    if (onMove)
        onMove(texts);
}

// Static and given the widget, so that the place held for a column not yet made can be painted
// exactly like it.
void ProductionBoardColumn::paintBackground(QWidget& widget)
{
    QPainter painter(&widget);
    const QColor base = widget.palette().color(QPalette::Base);
    paintRoundedPanel(painter, widget.rect(), 8, base, base);
}

void ProductionBoardColumn::paintEvent(QPaintEvent*)
{
    paintBackground(*this);
}

void ProductionBoardColumn::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void ProductionBoardColumn::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void ProductionBoardColumn::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    drop({event->mimeData()->text()});
}

// ---------------------------------------------------------------------------
// ProductionBoardView

namespace {

// Where a column is still to be made: as wide, and painted as its empty background.
class ColumnPlace : public QWidget {
public:
    // The same fixed width as a real column, so swapping one in moves none of its neighbours and
    // leaves the scroll range as it was.
    ColumnPlace()
    {
        setObjectName(QStringLiteral("boardColumnPlace"));
        setFixedWidth(ProductionBoardColumn::columnWidth);
    }

protected:
    void paintEvent(QPaintEvent*) override { ProductionBoardColumn::paintBackground(*this); }
};

// How many columns, from the first, a window on any of the screens shows at once.
int columnsSeenAtOnce()
{
    int widest = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        widest = std::max(widest, screen->availableGeometry().width());
    // A column cut at each edge of the board counts too.
    const int seen = widest / (ProductionBoardColumn::columnWidth + ProductionBoardView::columnSpacing) + 2;
    return std::min(seen, int(OrderListing::boardColumnCount));
}

constexpr int columnsMadePerTurn = 2;

} // namespace

ProductionBoardView::ProductionBoardView(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("productionBoard"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumHeight(minimumBoardHeight);

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("productionBoardRow"));
    m_row = new QHBoxLayout(row);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(columnSpacing);
    for (QWidget*& place : m_places) {
        place = new ColumnPlace;
        m_row->addWidget(place);
    }
    m_row->addStretch(1);
    // The places must be in the row by now, because making a column means replacing its place.
    makeColumns(columnsSeenAtOnce());
    setWidget(row);
}

// Makes up to count more columns from left to right. m_made is both the number made and the index
// of the next one, so calls can be repeated and stop at the last status.
void ProductionBoardView::makeColumns(int count)
{
    const auto& statuses = OrderListing::boardStatuses();
    const int last = std::min(m_made + count, int(statuses.size()));
    for (; m_made < last; ++m_made) {
        const std::size_t i = std::size_t(m_made);
        const OrderStatus status = statuses[i];
        auto* column = new ProductionBoardColumn(status);
        // Measured once for the whole board rather than by each column.
        if (m_widestDueDate < 0)
            m_widestDueDate = BoardCardDelegate::widestDueDate();
        // The cast holds because the column's constructor installs this delegate. The width is set
        // before the column gets its orders, so the first measuring of its cards can already use
        // the shortcut.
        static_cast<BoardCardDelegate*>(column->cardList()->itemDelegate())->setWidestDueDate(m_widestDueDate);
        // These forward to the view's own callbacks, read when called, so the view's callbacks may
        // be set or changed after columns have been made. The move also adds the status of the
        // column the card landed on.
        column->onEdit = [this](CustomerOrder& order) {
            if (onEdit)
                onEdit(order);
        };
        column->onMove = [this, status](const QStringList& texts) {
            if (onMove)
                onMove(texts, status);
        };
        // Takes the waiting orders out and leaves an empty list; from here on setColumns gives new
        // orders straight to the column.
        column->setOrders(std::exchange(m_waitingOrders[i], {}));
        // replaceWidget returns the layout item of the old widget, which the caller has to delete.
        // The place itself is not deleted with it, so it goes separately on the next line.
        delete m_row->replaceWidget(m_places[i], column);
        delete std::exchange(m_places[i], nullptr);
        m_columns[i] = column;
        column->installEventFilter(this);
        column->show(); // at once, where the board is shown already
        // One made after the rest of the window would come last: Tab reaches it after
        // the column before.
        if (i > 0)
            placeInTabOrderAfter(m_columns[i - 1]->cardList(), column);
    }
}

void ProductionBoardView::makeRemainingColumnsLater()
{
    if (m_made == int(m_columns.size()) || m_makingLater)
        return;
    // Keeps a single timer pending, however many columns paint before it fires.
    m_makingLater = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the next round is asked for, or that call would return at once and the
        // chain would stop. With 5 of 9 columns made, two turns bring it to 7 and then 9, and the
        // call after that ends it.
        m_makingLater = false;
        makeColumns(columnsMadePerTurn);
        makeRemainingColumnsLater();
    });
}

bool ProductionBoardView::eventFilter(QObject* watched, QEvent* event)
{
    // A column the owner sees has painted: the others are made in the turns after.
    if (event->type() == QEvent::Paint) {
        // Once the board is complete the filter has no more use, and each column loses it at its
        // next paint. The event is passed on either way, so the painting itself is not affected.
        if (m_made < int(m_columns.size()))
            makeRemainingColumnsLater();
        else
            watched->removeEventFilter(this);
    }
    return QScrollArea::eventFilter(watched, event);
}

const ProductionBoardView::Columns& ProductionBoardView::columns()
{
    // Asking for the columns makes the rest at once, so callers never meet a null one. A timer
    // still pending then finds nothing left to make.
    makeColumns(int(m_columns.size()));
    return m_columns;
}

void ProductionBoardView::setOrders(const QList<CustomerOrder*>& orders)
{
    setColumns(OrderListing::boardColumns(orders));
}

// Does not force columns into being: lists for those not yet made wait here, and a later call
// simply replaces them.
void ProductionBoardView::setColumns(const std::array<QList<CustomerOrder*>, OrderListing::boardColumnCount>& grouped)
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i])
            m_columns[i]->setOrders(grouped[i]);
        else
            m_waitingOrders[i] = grouped[i];
    }
}

ProductionBoardColumn* ProductionBoardView::column(OrderStatus status)
{
    // Goes through columns(), so looking up one status makes the whole board. A status that has no
    // column gives null, which the caller must check for.
    for (ProductionBoardColumn* column : columns()) {
        if (column->status() == status)
            return column;
    }
    return nullptr;
}
