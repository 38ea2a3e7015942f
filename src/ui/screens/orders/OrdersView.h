#pragma once

// The "Orders" and "Production Board" sections: every order as a searchable, sortable
// table or as the production board, with the actions on the selected order (Edit,
// Duplicate, Delete) and New Order. A setup reminder shows while the store lacks a
// customer or a product; the pricing calculator sits at the bottom of the page in both
// presentations.
//
// Built on the list–detail scaffold, with the table (or the board) in place of its
// split view: the table is one QTableView over a model updated in place, so a store of
// many thousand orders costs little until rows are painted; the chosen order of all
// orders is kept between keystrokes; the board is made when first shown and filled
// only while it is shown.
// Orders are fetched again only when the store announces a change to them or to what
// their rows show (customers, lines).

#include "core/StudioClock.h"
#include "models/Order.h"
#include "services/orders/OrderListing.h"
#include "services/shell/RecordListing.h"
#include "ui/components/RecordListModel.h"
#include "ui/components/RecordRowDelegate.h"
#include "ui/screens/orders/OrderEditorView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <optional>

class BusinessSettings;
class Customer;
class EmptyStateView;
class ListDetailScaffold;
class PageHeader;
class PlatformServices;
class PricingCalculatorPanel;
class Product;
class ProductionBoardView;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class StoreContext;
struct StudioEnvironment;

// The rows of the order table: one per shown order, eight columns.
class OrderTableModel : public RecordListModel<CustomerOrder> {
public:
    enum Column { orderColumn, customerColumn, productsColumn, dueColumn, statusColumn, paymentColumn, totalColumn,
                  balanceColumn, columnCount_ };
    enum Role { BadgeColorRole = Qt::UserRole + 1 };

    using RecordListModel::RecordListModel;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Every cell repainted: the orders' fields changed, their rows did not.
    void repaintAllCells();
};

// Paints the status and payment cells as badges.
class OrderBadgeDelegate : public RecordRowDelegate {
public:
    using RecordRowDelegate::RecordRowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class OrdersView : public QWidget {
    Q_OBJECT
public:
    // `opensOn`: the table, or the board (the Production Board section), whose table's
    // columns are measured only once the owner switches to it.
    explicit OrdersView(StudioEnvironment& environment, OrdersPresentationMode opensOn = OrdersPresentationMode::table,
                        QWidget* parent = nullptr);
    ~OrdersView() override;

    // Where a duplicate's number, order date and due date come from.
    StudioClock now = systemNow;

    // Every order of the store, due date first.
    const QList<CustomerOrder*>& orders() const { return m_listing.records(); }
    // The orders the table and the board show: matching the search, in the chosen order.
    const QList<CustomerOrder*>& filteredOrders() const { return m_filtered; }
    // What the order editor is given besides the order: customers and products by
    // name, and the business settings (none until the owner creates them).
    QList<Customer*> customers() const;
    QList<Product*> products() const;
    BusinessSettings* settings() const;

    const QString& searchText() const { return m_searchText; }
    // Also shown in the search field.
    void setSearchText(const QString& text);
    OrderSortOption sortOption() const { return m_sortOption; }
    // Also shown in the sort picker.
    void setSortOption(OrderSortOption option);
    OrdersPresentationMode presentationMode() const { return m_presentation; }
    // Also shown in the View switch.
    void setPresentationMode(OrdersPresentationMode mode);

    // The table's selection, the most recently chosen row first. Ids of orders hidden
    // by the search stay selected until the owner chooses other rows.
    const QList<QUuid>& selectedOrderIDs() const { return m_selectedIDs; }
    void selectOrders(const QList<QUuid>& ids);
    // The order of the first selected id, looked up among all orders; none without a
    // selection. Edit, Duplicate and Delete act on it.
    CustomerOrder* selectedOrder() const;

    // New Order (also Ctrl+N), Edit and a board card's pencil all come here: the order
    // editor sheet for the order, or for a new order when none is given. It is the one
    // place the sheet is opened from.
    void openEditor(CustomerOrder* orderOrNull);
    // The latest editor request: a fresh id for every press, and its order (none for a
    // new order). Cleared when the sheet closes.
    struct EditorRequest {
        QUuid id;
        CustomerOrder* order = nullptr;
    };
    const std::optional<EditorRequest>& editorRequest() const { return m_editorRequest; }
    // The open editor sheet, if any.
    OrderEditorView* editorSheet() const { return m_editor.data(); }
    PricingCalculatorPanel* pricingPanel() const { return m_pricingPanel; }

    // Inserts a copy of the order (fresh number, dates and workflow; same customer,
    // lines and totals) and makes the copy the only selected row.
    CustomerOrder* duplicate(CustomerOrder& order);
    // Delete: asks, and deletes the selected order when the owner confirms.
    void requestDelete();
    // The order named by the open delete confirmation; none otherwise.
    CustomerOrder* orderToDelete() const { return m_orderToDelete; }
    // Deletes the order with its lines and takes it out of the selection.
    void delete_(CustomerOrder& order);

    // A drop on the board column of `status`: moves the orders the texts name and saves.
    void move(const QStringList& droppedTexts, OrderStatus status);

    // The container at the bottom of the page, in both presentations, that holds the
    // pricing calculator panel.
    QWidget* pricingPanelSlot() const { return m_pricingPanelSlot; }

    ListDetailScaffold* scaffold() const { return m_scaffold; }
    PageHeader* header() const;
    QLineEdit* searchField() const;
    QComboBox* sortPicker() const;
    QAbstractButton* presentationButton(OrdersPresentationMode mode) const;
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* newOrderButton() const { return m_newOrderButton; }
    QPushButton* duplicateButton() const { return m_duplicateButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    // The setup reminder; shown while there is no customer or no product.
    QWidget* setupReminder() const { return m_setupReminder; }
    // "No orders yet": in place of the table or the board while the store holds no order.
    EmptyStateView* noOrdersState() const;
    // "12 orders": the count of shown orders over the table.
    QLabel* countLabel() const { return m_countLabel; }
    QWidget* tableBlock() const { return m_tableBlock; }
    QTableView* tableView() const { return m_table; }
    OrderTableModel* tableModel() const { return m_model; }
    // Made when first asked for (or shown).
    ProductionBoardView* board();

private:
    void onObjectsChanged(const QString& entityName);
    void reloadOrders();
    // The columns' widths, from the table's font and the texts they show.
    void sizeColumns();
    // The amount columns', from the widest amounts of all orders; at first whatever
    // their width, later keeping a width the owner chose while the amounts fit it.
    void sizeAmountColumns(bool first);
    int amountColumnWidth(int wholeDigits, bool negative) const;
    int cellWidth(const QString& text) const;
    bool m_columnsSized = false;
    // The widths last given to the amount columns.
    int m_totalColumnWidth = -1;
    int m_balanceColumnWidth = -1;
    void updateSetupReminder();
    void refresh(bool recordsChanged);
    void showSelection();
    void ownerSelectionChanged();
    void updateActions();
    void showBoardIfShown();

    StoreContext& m_store;
    PlatformServices& m_platform;

    RecordListing<CustomerOrder, OrderSortOption> m_listing;
    QList<CustomerOrder*> m_filtered;
    QString m_searchText;
    OrderSortOption m_sortOption = OrderSortOption::dueDate;
    OrdersPresentationMode m_presentation = OrdersPresentationMode::table;
    QList<QUuid> m_selectedIDs;
    bool m_showingSelection = false;
    bool m_boardStale = true;
    std::optional<EditorRequest> m_editorRequest;
    QPointer<OrderEditorView> m_editor;
    PricingCalculatorPanel* m_pricingPanel = nullptr;
    CustomerOrder* m_orderToDelete = nullptr;

    ListDetailScaffold* m_scaffold = nullptr;
    QButtonGroup* m_presentationGroup = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_newOrderButton = nullptr;
    QPushButton* m_duplicateButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QWidget* m_setupReminder = nullptr;
    QStackedWidget* m_presentations = nullptr;
    QWidget* m_tableBlock = nullptr;
    QLabel* m_countLabel = nullptr;
    QTableView* m_table = nullptr;
    OrderTableModel* m_model = nullptr;
    ProductionBoardView* m_board = nullptr;
    QWidget* m_pricingPanelSlot = nullptr;
};
