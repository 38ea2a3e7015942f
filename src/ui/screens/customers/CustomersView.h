#pragma once

// The "Customers" section: a searchable, sortable list of customers beside the detail
// of one customer with its order history. From here the owner adds, edits and deletes
// customers, exports the visible list as CSV and duplicates a past order.
//
// Built on the list–detail scaffold: the list is one QListView over a model updated in
// place, painted by a delegate, so thousands of customers cost nothing until their
// rows are drawn; the store's customers are fetched again only when the store
// announces a change to them; the detail pane is rebuilt only when the customer it
// shows, or the records it shows, change. A customer's history comes from its own
// orders, so the screen never reads every order of the store.

#include "core/StudioClock.h"
#include "models/Customer.h"
#include "services/customers/CustomerListing.h"
#include "ui/components/ListDetailPresenter.h"
#include "ui/components/RecordListModel.h"
#include "ui/components/RecordRowDelegate.h"
#include "ui/screens/customers/CustomerEditorView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class Customer;
class CustomerOrder;
class EmptyStateView;
class FactsGrid;
class InfoRow;
class ListDetailScaffold;
class PageHeader;
class PlatformServices;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSplitter;
class StatusBadge;
class StoreContext;
struct StudioEnvironment;

// The visible customers, one row each; the row's customer is read by the delegate.
class CustomerListModel : public RecordListModel<Customer> {
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Paints one customer row: the name, the business name when there is one, then the
// type as a blue capsule and the lifetime purchases at the right. Amounts are
// formatted only for the rows being painted.
class CustomerRowDelegate : public RecordRowDelegate {
public:
    explicit CustomerRowDelegate(CustomerListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int lineSpacing = 4;

private:
    CustomerListModel& m_model;
    QFont m_nameFont;
    QFont m_businessFont;
    QFont m_amountFont;
    int m_nameHeight;
    int m_businessHeight;
    int m_badgeHeight;
};

// One order of the history: number and products, status badge, total and "Duplicate".
// On one line where the pane is wide enough; else the badge, total and button move
// to a second line under the number and products, so nothing is cut. The texts are
// painted, with only the button as a child widget: a long history then costs little
// to build each time the detail pane shows another customer.
class CustomerOrderRow : public QWidget {
    Q_OBJECT
public:
    explicit CustomerOrderRow(CustomerOrder& order, QWidget* parent = nullptr);

    CustomerOrder& order() const { return m_order; }
    const QString& number() const { return m_number; }
    const QString& summary() const { return m_summary; }
    const QString& status() const { return m_status; }
    const QString& total() const { return m_total; }
    QPushButton* duplicateButton() const { return m_duplicate; }
    bool isOnOneLine() const { return width() >= oneLineWidth(); }
    // The summary as painted at the current width: whole, or ending with an ellipsis.
    QString displayedSummary() const;
    // Whether the status badge is drawn with its whole text at the row's width.
    bool showsWholeStatus() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void duplicateRequested(CustomerOrder* order);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the row's texts and controls measure: taken once, since layouts ask for the
    // row's sizes many times and measuring text means shaping it.
    struct Measures {
        int numberWidth = 0;
        int numberHeight = 0;
        int textHeight = 0;
        int totalWidth = 0;
        QSize badge;
        QSize button;
    };
    void measure();
    struct Places {
        QRect number;
        QRect summary;
        QRect badge;
        QRect total;
        QRect button;
    };
    int oneLineWidth() const;
    int textsHeight() const;
    Places placesFor(int width) const;

    CustomerOrder& m_order;
    QString m_number;
    QString m_summary;
    QString m_status;
    QString m_total;
    QFont m_numberFont;
    QFont m_textFont;
    QPushButton* m_duplicate;
    Measures m_measures;
};

// The detail of one customer, built for the record's values at that moment.
class CustomerDetailView : public QWidget {
    Q_OBJECT
public:
    CustomerDetailView(Customer& customer, const QList<CustomerOrder*>& history, QWidget* parent = nullptr);

    Customer& customer() const { return m_customer; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* businessNameLabel() const { return m_businessName; } // none when the business name is empty
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    // The six facts, row by row, left before right.
    FactsGrid* factsGrid() const { return m_facts; }
    const QList<InfoRow*>& facts() const;
    InfoRow* fact(const QString& label) const;
    QWidget* addressSection() const { return m_addresses; } // none without any address
    QLabel* billingAddressLabel() const { return m_billingAddress; }
    QLabel* shippingAddressLabel() const { return m_shippingAddress; }
    QWidget* notesSection() const { return m_notesSection; } // none without notes
    QLabel* notesLabel() const { return m_notes; }
    QLabel* noOrdersLabel() const { return m_noOrders; } // none when there are orders
    const QList<CustomerOrderRow*>& orderRows() const { return m_orderRows; }

signals:
    void editRequested(Customer* customer);
    void deleteRequested(Customer* customer);
    void duplicateRequested(CustomerOrder* order);

private:
    Customer& m_customer;
    QLabel* m_name = nullptr;
    QLabel* m_businessName = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    FactsGrid* m_facts = nullptr;
    QWidget* m_addresses = nullptr;
    QLabel* m_billingAddress = nullptr;
    QLabel* m_shippingAddress = nullptr;
    QWidget* m_notesSection = nullptr;
    QLabel* m_notes = nullptr;
    QLabel* m_noOrders = nullptr;
    QList<CustomerOrderRow*> m_orderRows;
};

class CustomersView : public QWidget {
    Q_OBJECT
public:
    explicit CustomersView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~CustomersView() override;

    // Where a duplicate's order date and a new customer's creation date come from.
    StudioClock now = systemNow;

    // The customers that match the search, in the chosen order.
    const QList<Customer*>& filteredCustomers() const { return m_presenter->visibleRecords(); }
    // The customer the detail pane shows: the selected one, looked up among all
    // customers, or else the first visible one; none when there is neither.
    Customer* selectedCustomer() const { return m_presenter->detailRecord(); }

    QString searchText() const { return m_presenter->searchText(); }
    // Also shown in the search field.
    void setSearchText(const QString& text) { m_presenter->setSearchText(text); }
    CustomerSortOption sortOption() const { return m_presenter->sortOption(); }
    // Also shown in the sort picker.
    void setSortOption(CustomerSortOption option) { m_presenter->setSortOption(option); }

    // The list's selection. Selecting an id that is not listed highlights no row but
    // still decides the detail pane.
    std::optional<QUuid> selectedCustomerID() const { return m_presenter->selectedID(); }
    void selectCustomer(std::optional<QUuid> id) { m_presenter->select(id); }

    // Deletes the customer without asking: clears the selection when it was that
    // customer, and leaves its orders without a customer. The autosave persists it.
    void delete_(Customer& customer);
    // Asks for confirmation first and deletes only when the owner confirms.
    void requestDelete(Customer& customer);
    // The customer named by the open delete confirmation; none otherwise.
    Customer* customerToDelete() const { return m_customerToDelete; }

    // Inserts a copy of the order for the same customer, numbered with the business
    // settings' prefix; changes no selection and shows no message.
    void duplicate(CustomerOrder& order);

    // Writes the visible list, as sorted, to a CSV file the owner chooses.
    void exportCSV();
    bool isExporting() const { return m_isExporting; }

    // Opens a fresh editor sheet (window-modal) for the customer, or for a new one.
    void openEditor(Customer* customerOrNull);
    CustomerEditorView* editorSheet() const { return m_editor; }

    ListDetailScaffold* scaffold() const { return m_scaffold; }
    PageHeader* header() const;
    QLineEdit* searchField() const;
    QComboBox* sortPicker() const;
    QPushButton* exportButton() const { return m_exportButton; }
    QPushButton* addButton() const { return m_addButton; }
    QLabel* statusLabel() const;
    QListView* listView() const;
    CustomerListModel* listModel() const { return m_model; }
    // "No customers yet": shown in place of the split view while the store holds none.
    EmptyStateView* noCustomersState() const;
    // "No matching customers": laid over the list while the search matches none.
    EmptyStateView* noMatchesState() const;
    // "Select a customer": shown while no customer is resolved for the detail.
    EmptyStateView* noSelectionState() const;
    // The detail of selectedCustomer(); none while nothing is resolved.
    CustomerDetailView* detailView() const;
    QSplitter* splitter() const;

private:
    void onObjectsChanged(const QString& entityName);
    QWidget* buildDetail(Customer& customer);

    StoreContext& m_store;
    PlatformServices& m_platform;

    Customer* m_customerToDelete = nullptr;
    bool m_isExporting = false;
    QPointer<CustomerEditorView> m_editor;

    ListDetailScaffold* m_scaffold = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_addButton = nullptr;
    CustomerListModel* m_model = nullptr;
    std::unique_ptr<ListDetailPresenter<Customer, CustomerSortOption>> m_presenter;
};
