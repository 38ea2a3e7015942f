/*
 * Draws catalog rows whose buttons are painted rather than real widgets, and puts them in a titled
 * panel sized to its rows. A reader function supplies the contents of a row each time it is
 * measured, painted or clicked, and the same geometry helpers serve all three, so what is drawn
 * and what reacts stay aligned. Clicks, the context menu and opening a row all end in
 * buttonClicked, which the panel passes to the subclass's pressButton. The subclass fills the
 * model first and then calls fitRows.
 */
#include "ui/screens/deals/CatalogRowDelegate.h"

#include "ui/StudioStyle.h"
#include "ui/components/RowOpening.h"
#include "ui/components/TextLabels.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Caps the height of the list; further rows are reached by scrolling.
constexpr int maximumVisibleRows = 9;

} // namespace

CatalogRowDelegate::CatalogRowDelegate(QListView& view, RowReader reader, QObject* parent)
    : RecordRowDelegate(parent)
    , m_view(view)
    , m_reader(std::move(reader))
    , m_titleFont(studioFont(TextStyle::body, QFont::Medium))
    , m_captionFont(studioFont(TextStyle::caption))
    , m_amountFont(studioFont(TextStyle::body))
{
    // Return (or a double click) on a row: its first button.
    openRowsWith(&m_view, [this](const QModelIndex& index) { emit buttonClicked(index.row(), 0); });
    m_view.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // A request that hits no row, such as one from the keyboard, falls back to the current
        // row. With no current row either, no menu opens.
        QModelIndex index = m_view.indexAt(position);
        if (!index.isValid())
            index = m_view.currentIndex();
        if (!index.isValid())
            return;
        const Row row = m_reader(index.row(), m_view.palette());
        QMenu menu(&m_view);
        // Menu entries are made from the row's buttons in order, so entry i sends the same number
        // as a click on button i.
        for (int i = 0; i < row.buttons.size(); ++i) {
            QAction* action = menu.addAction(row.buttons.at(i));
            connect(action, &QAction::triggered, this, [this, index, i] { emit buttonClicked(index.row(), i); });
        }
        // For a scroll area the requested position is in viewport coordinates, so the viewport
        // does the mapping.
        menu.exec(m_view.viewport()->mapToGlobal(position));
    });
}

// Asks the view's style how large a push button with this text is, so the painted buttons follow
// the platform's look.
QSize CatalogRowDelegate::buttonSize(const QString& text) const
{
    QStyleOptionButton option;
    option.initFrom(&m_view);
    option.text = text;
    option.fontMetrics = m_view.fontMetrics();
    const QSize content(option.fontMetrics.horizontalAdvance(text), option.fontMetrics.height());
    QStyle* style = m_view.style();
    return style->sizeFromContents(QStyle::CT_PushButton, &option, content, &m_view).expandedTo({0, 0});
}

// Counts one spacing per button, not one between each pair: three buttons add three spacings, the
// extra one separating them from what comes before.
int CatalogRowDelegate::buttonsWidth(const QStringList& buttons) const
{
    int width = 0;
    for (const QString& text : buttons)
        width += buttonSize(text).width() + buttonSpacing;
    return width;
}

// Decides whether the buttons go below the texts. Measuring, painting and hit testing all rely on
// this answer, so it must depend only on the width and the row.
bool CatalogRowDelegate::stacked(int width, const Row& row) const
{
    // Room for a price of five digits, so rows with other prices are laid out alike; a
    // larger price, shown whole, takes its own room.
    const QFontMetrics amountMetrics(m_amountFont);
    const int amount = row.amount.isEmpty()
        ? 0
        : std::max(amountMetrics.horizontalAdvance(QStringLiteral("$00,000.00")),
                   amountMetrics.horizontalAdvance(row.amount) + 2)
            + 12;
    const QStringList& buttons = row.widestButtons.isEmpty() ? row.buttons : row.widestButtons;
    // The row stays on one line as long as the title and caption keep at least minimumTextWidth;
    // exactly that width still counts as enough.
    return width - 2 * horizontalPadding - buttonsWidth(buttons) - amount < minimumTextWidth;
}

// Returns one rectangle per button, in the order of row.buttons, for a left-to-right layout.
// Callers mirror them with visualRect for right-to-left.
QList<QRect> CatalogRowDelegate::buttonRects(const QRect& rect, const Row& row) const
{
    const QStringList& buttons = row.buttons;
    const QRect content = rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const int textsHeight = textLineHeight(m_titleFont) + lineSpacing + textLineHeight(m_captionFont);
    const bool below = stacked(rect.width(), row);
    QList<QRect> rects;
    int right = content.right();
    // Placed from the last button backwards against the right edge, and prepended so that index i
    // still means button i.
    for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
        const QSize size = buttonSize(buttons.at(i));
        const int top = below ? content.top() + textsHeight + lineSpacing + 2
                              : content.top() + (content.height() - size.height()) / 2;
        // QRect's right edge is inclusive, hence the + 1: a width of 60 ending at 299 starts at
        // 240 and covers 240 to 299.
        rects.prepend(QRect(right - size.width() + 1, top, size.width(), size.height()));
        right -= size.width() + buttonSpacing;
    }
    return rects;
}

QSize CatalogRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int textsHeight = textLineHeight(m_titleFont) + lineSpacing + textLineHeight(m_captionFont);
    const Row row = m_reader(index.row(), m_view.palette());
    const int buttonHeight = row.buttons.isEmpty() ? 0 : buttonSize(row.buttons.first()).height();
    // The viewport's width is used to choose the layout, which in turn sets the height.
    const int width = m_view.viewport()->width();
    // The stacked height uses the same lineSpacing + 2 gap as buttonRects; change both together or
    // the buttons leave the row.
    const int height = stacked(width, row) ? textsHeight + lineSpacing + 2 + buttonHeight
                                           : std::max(textsHeight, buttonHeight);
    // A width of 1 asks for no room of its own, as the list view stretches its rows to the
    // viewport.
    return {1, height + 2 * verticalPadding};
}

void CatalogRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Row row = m_reader(index.row(), option.palette);
    const RowColors colors = paintBackground(painter, option, index);
    const QRect content = contentRect(option);
    const QList<QRect> buttons = buttonRects(option.rect, row);
    const bool below = stacked(option.rect.width(), row);

    // Texts run up to textRight, which moves left to make room for the amount and, on one line,
    // for the buttons.
    int textRight = content.right();
    if (!row.amount.isEmpty()) {
        const int amountWidth = QFontMetrics(m_amountFont).horizontalAdvance(row.amount) + 2;
        const int amountRight = below || buttons.isEmpty() ? content.right() : buttons.first().left() - 12;
        // On a stacked row the amount shares the title's line, otherwise it is centred over the
        // full height. Ending at 300 with a width of 50, it covers 251 to 300 and the texts stop
        // at 239.
        const QRect amountRect(amountRight - amountWidth + 1, content.top(), amountWidth,
                               below ? textLineHeight(m_titleFont) : content.height());
        drawLine(painter, option, QStyle::visualRect(option.direction, option.rect, amountRect), row.amount,
                 m_amountFont, colors.primary, Qt::AlignTrailing);
        textRight = amountRect.left() - 12;
    } else if (!below && !buttons.isEmpty()) {
        textRight = buttons.first().left() - 12;
    }

    const int titleHeight = textLineHeight(m_titleFont);
    const int captionHeight = textLineHeight(m_captionFont);
    const int textsHeight = titleHeight + lineSpacing + captionHeight;
    const int top = below ? content.top() : content.top() + (content.height() - textsHeight) / 2;
    const int textWidth = textRight - content.left() + 1;
    const auto visual = [&](const QRect& r) { return QStyle::visualRect(option.direction, option.rect, r); };
    drawLine(painter, option, visual(QRect(content.left(), top, textWidth, titleHeight)), row.title, m_titleFont,
             colors.primary);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // A selected row ignores its own caption colour and takes the secondary colour that belongs to
    // its background.
    const QColor caption = row.captionColor.isValid() && !selected ? row.captionColor : colors.secondary;
    drawLine(painter, option, visual(QRect(content.left(), top + titleHeight + lineSpacing, textWidth, captionHeight)),
             row.caption, m_captionFont, caption);

    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    for (int i = 0; i < buttons.size(); ++i) {
        QStyleOptionButton button;
        button.initFrom(&m_view);
        button.rect = visual(buttons.at(i));
        button.text = row.buttons.at(i);
        // Replaces the state that initFrom copied from the view, so the view's focus or hover does
        // not show on each button.
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (i == row.destructiveButton)
            button.palette.setColor(QPalette::ButtonText, studioColor(StudioColor::red, option.palette));
        style->drawControl(QStyle::CE_PushButton, &button, painter, &m_view);
    }
}

// Finds the button under a left-button release by testing the mirrored rectangles that paint used.
// A hit returns true and stops there; everything else goes to the base class.
bool CatalogRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const Row row = m_reader(index.row(), option.palette);
            const QList<QRect> rects = buttonRects(option.rect, row);
            for (int i = 0; i < rects.size(); ++i) {
                if (QStyle::visualRect(option.direction, option.rect, rects.at(i))
                        .contains(mouse->position().toPoint())) {
                    emit buttonClicked(index.row(), i);
                    return true;
                }
            }
        }
    }
    return RecordRowDelegate::editorEvent(event, model, option, index);
}

// Runs before the subclass is complete, so nothing here may cause a row to be read; the model must
// arrive empty.
CatalogListPanel::CatalogListPanel(const QString& title, const QString& objectName, QAbstractItemModel* model,
                                   CatalogRowDelegate::RowReader reader, QWidget* parent)
    : ThinMaterialPanel(8, parent)
{
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    m_title = plainLabel(title, studioFont(TextStyle::headline));
    column->addWidget(m_title);

    m_view = new QListView;
    m_view->setObjectName(objectName + QStringLiteral("Rows"));
    m_view->setAccessibleName(title);
    // The view takes one row's size for all of them, so rows need to agree on their height.
    m_view->setUniformItemSizes(true);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Turns off in-place editing only. Mouse events still reach the delegate's editorEvent, which
    // the buttons depend on.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // setModel does not take ownership, so the panel becomes the model's parent and deletes it.
    model->setParent(this);
    m_view->setModel(model);
    m_delegate = new CatalogRowDelegate(*m_view, std::move(reader), m_view);
    m_view->setItemDelegate(m_delegate);
    // Queued, so pressButton runs after the delegate's event handling has returned and an action
    // may change the rows freely.
    connect(
        m_delegate, &CatalogRowDelegate::buttonClicked, this, [this](int row, int button) { pressButton(row, button); },
        Qt::QueuedConnection);
    column->addWidget(m_view);
    column->addStretch(1);
    fitRows(0);
}

// Sizes the view to its rows and hides it when there are none. With rows 50 high and no frame, 4
// rows give 200 and 12 give 450, the height of nine. For a count above zero the model must already
// hold row 0, as sizeHintForRow returns -1 for a missing row.
void CatalogListPanel::fitRows(int rows)
{
    const int rowHeight = rows > 0 ? m_view->sizeHintForRow(0) : 0;
    m_view->setFixedHeight(std::min(rows, maximumVisibleRows) * rowHeight + 2 * m_view->frameWidth());
    m_view->setVisible(rows > 0);
}
