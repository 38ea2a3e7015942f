#pragma once

// The production board: the orders screen's second presentation. One column per
// workflow status but "Cancelled", left to right in workflow order, each holding a card
// for every shown order in that status, in the screen's order. Dragging a card onto
// another column moves the order there; a card's pencil (or Enter on a focused card)
// opens it in the order editor.
//
// A column's cards are one QListView over a model, painted by a delegate, so a board of
// many thousand orders builds and scrolls without a widget per card. A column lists its
// first cards only and more as the owner scrolls to its end (the model's fetchMore),
// so a column of thousands measures a few dozen cards when the board is shown. A card drags its
// order's id as plain text; a column takes any plain text dropped on it and hands the
// texts on, and the screen decides what they name.

#include "models/Order.h"
#include "services/orders/OrderListing.h"
#include "ui/components/RecordListModel.h"
#include "ui/components/RecordRowDelegate.h"
#include "ui/screens/orders/ProductSummaryLines.h"

#include <QHash>
#include <QList>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class FittingLabel;
class QHBoxLayout;
class QLabel;
class QListView;
class QStackedWidget;

// The cards of one column: one row per order; a row drags the order's id as text.
// It lists the column's orders a page at a time: the rows are the first of them, and
// the view asks for the next page when it is scrolled to the last row.
class BoardCardModel : public RecordListModel<CustomerOrder> {
public:
    using RecordListModel::RecordListModel;

    // Cards listed at first, and added by each fetch.
    static constexpr int pageSize = 40;

    // Every order of the column; the rows stay as many as were listed (at least a page).
    void setOrders(const QList<CustomerOrder*>& orders);
    const QList<CustomerOrder*>& orders() const { return m_orders; }
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    QList<CustomerOrder*> m_orders;
    qsizetype m_listed = pageSize;
};

// Paints one card: the number with the edit pencil, the customer, the products (at
// most two lines), the due date and the total, the total always whole: where it does
// not fit beside the due date it takes a line of its own under it, and the card grows.
class BoardCardDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit BoardCardDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where a card of `rect` shows its edit pencil.
    static QRect editButtonRect(const QRect& cardRect);

    // The widest due date a card writes (of any month): a total that fits beside it fits
    // beside any. Until it is given, each card looks at its own date.
    static int widestDueDate();
    void setWidestDueDate(int width) { m_widestDueDate = width; }

    // The total a card paints, and where.
    struct PaintedTotal {
        QString text;
        QRect rect;
    };
    PaintedTotal paintedTotal(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    static constexpr int cardWidth = 230;
    static constexpr int padding = 12;
    static constexpr int lineSpacing = 8;

signals:
    void editRequested(const QModelIndex& index);

private:
    // Whether the total goes on a line of its own, under the due date.
    bool totalUnderDueDate(const CustomerOrder& order, int width) const;
    int totalWidth(const CustomerOrder& order) const;
    // The products' lines at the card's height.
    int laidOutSummaryHeight(const QRect& card, bool totalUnder) const;

    static constexpr int totalGap = 8;
    static constexpr int totalUnderGap = 2;

    // Measured once: a long board asks every card for its size, and paints many.
    QFont m_headline;
    QFont m_body;
    QFont m_callout;
    QFont m_calloutMedium;
    ProductSummaryLines m_summaryLines;
    int m_firstLineHeight;
    int m_bodyLineHeight;
    int m_calloutLineHeight;
    int m_heightWithoutSummary;
    int m_widestDueDate = -1; // of any month; unknown below zero
    // The width of a total of so many digits (twice the digits, and one when below zero).
    mutable QHash<int, int> m_widestTotalOfDigits;
};

class ProductionBoardColumn : public QWidget {
    Q_OBJECT
public:
    explicit ProductionBoardColumn(OrderStatus status, QWidget* parent = nullptr);

    OrderStatus status() const { return m_status; }
    // Every order of the column (the list shows them as it is scrolled).
    const QList<CustomerOrder*>& orders() const { return m_model->orders(); }
    void setOrders(const QList<CustomerOrder*>& orders);

    // A card's edit button was pressed.
    std::function<void(CustomerOrder&)> onEdit;
    // Texts were dropped on the column.
    std::function<void(const QStringList&)> onMove;

    // What a drop on the column does with its payload: every drop of text is taken.
    void drop(const QStringList& texts);

    FittingLabel* titleLabel() const { return m_title; }
    QLabel* countLabel() const { return m_count; }
    // "Drop orders here": shown in place of the cards while the column has none.
    QLabel* emptyLabel() const { return m_empty; }
    QListView* cardList() const { return m_list; }
    BoardCardModel* cardModel() const { return m_model; }

    static constexpr int columnWidth = 260;

    // The column's rounded background, also painted where a column is still to be made.
    static void paintBackground(QWidget& widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    OrderStatus m_status;
    FittingLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_empty = nullptr;
    QStackedWidget* m_content = nullptr;
    QListView* m_list = nullptr;
    BoardCardModel* m_model = nullptr;
};

// The board: one column per workflow status in a row that scrolls sideways. The
// columns a screen can show at once are made with the board; the others hold their
// places (the row is as wide from the start) and are made once the board has painted,
// a few per turn, so opening the board makes only the card lists the owner sees.
class ProductionBoardView : public QScrollArea {
    Q_OBJECT
public:
    explicit ProductionBoardView(QWidget* parent = nullptr);

    // Shows the orders (the screen's filtered and sorted list) in their status columns.
    void setOrders(const QList<CustomerOrder*>& orders);
    // The same, with the orders already grouped by column (OrderListing::boardColumns).
    void setColumns(const std::array<QList<CustomerOrder*>, OrderListing::boardColumnCount>& grouped);

    using Columns = std::array<ProductionBoardColumn*, OrderListing::boardColumnCount>;
    // Every column; those not made yet are made first.
    const Columns& columns();
    ProductionBoardColumn* column(OrderStatus status);
    // How many columns, from the first, are made so far.
    int madeColumnCount() const { return m_made; }

    // A card's edit button was pressed.
    std::function<void(CustomerOrder&)> onEdit;
    // Texts were dropped on the column of `status`.
    std::function<void(const QStringList&, OrderStatus)> onMove;

    static constexpr int minimumBoardHeight = 360;
    static constexpr int columnSpacing = 12;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeColumns(int count);
    void makeRemainingColumnsLater();

    QHBoxLayout* m_row = nullptr;
    Columns m_columns{};
    // Until its column is made: what holds its place in the row, and its orders.
    std::array<QWidget*, OrderListing::boardColumnCount> m_places{};
    std::array<QList<CustomerOrder*>, OrderListing::boardColumnCount> m_waitingOrders;
    int m_made = 0;
    int m_widestDueDate = -1; // of any month, for the cards; measured with the first column
    bool m_makingLater = false;
};
