#pragma once

// The sheet in which the owner creates an order or edits one: customer, due date,
// fulfilment, the three statuses, tracking number, the product lines, notes, discount
// and deposit, with the money totals recomputed at every edit. It works on its own
// copy of every field and a draft of each line, following the order's changes in other
// windows field by field and its lines one by one; nothing reaches the store until Save,
// and Cancel writes nothing. Save does not go on while the due date field holds a text
// it refused.

#include "core/StudioClock.h"
#include "services/orders/OrderEditorDraft.h"
#include "ui/components/EditorSheet.h"

#include <QList>

class BusinessSettings;
class Customer;
class CustomerOrder;
class DateField;
class DecimalField;
class FormSection;
class GrowingTextEdit;
class InfoRow;
class OrderLineItemEditorRow;
class Product;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class StoreContext;

class OrderEditorView : public EditorSheet {
    Q_OBJECT
public:
    // A new order when `order` is none; otherwise the sheet edits that order.
    // `customers` are offered in the order given (the orders screen hands them sorted
    // by name), `products` likewise (all of them; the line pickers offer the active
    // ones), and `settings` is the first business settings record, or none. Once a
    // customer or product is made, changed or deleted, in any window, the pickers offer
    // the store's as it then holds them, by name; a customer chosen here and deleted
    // elsewhere is said so and no longer chosen. A new order is numbered from the orders
    // in the store when it is saved.
    OrderEditorView(StoreContext& store, CustomerOrder* order, const QList<Customer*>& customers,
                    const QList<Product*>& products, const BusinessSettings* settings, QWidget* parent = nullptr);

    // The moment a new order is made and numbered at; tests replace it.
    StudioClock now = systemNow;

    CustomerOrder* order() const { return m_inputs.order; }
    // The order Save wrote (the new one, or the edited one); none before.
    CustomerOrder* savedOrder() const { return m_saved; }
    const OrderEditorDraft& draft() const { return m_draft; }
    // The totals the form shows now.
    OrderTotalsResult totals() const;

    // "Add Product Line": a blank custom line at the end, its name field focused.
    void addProductLine();
    // Prices the form at the business's rate of today instead of the order's own; like
    // every other entry it reaches the order only with Save. While a field of the form
    // holds a text it refused it changes nothing: that field takes the focus and the
    // line above the totals names it ("Not re-priced: Discount"); nor does it when a
    // figure Save would store then passes what the amount fields keep (the line says
    // which). The totals themselves follow every edit, but not while a field holds a
    // refused text: each reads "—", and the same line says "Not calculated: " and the
    // field. A total past the bound reads so ("more than $999,999,999,999.99"), and Save
    // stores no such figure.
    void repriceAtTodaysRate();

    // The customer picker, shown while the store has a customer; the orange hint stands
    // in its place while it has none. Either follows customers made or deleted in any
    // window.
    QComboBox* customerPicker() const { return m_customer; }
    QLabel* noCustomerHint() const { return m_noCustomer; }
    DateField* dueDateField() const { return m_dueDate; }
    QComboBox* fulfillmentPicker() const { return m_fulfillment; }
    QComboBox* statusPicker() const { return m_status; }
    QComboBox* paymentStatusPicker() const { return m_paymentStatus; }
    QComboBox* proofApprovalPicker() const { return m_proofApproval; }
    QLineEdit* trackingNumberField() const { return m_trackingNumber; }
    // Shown while the store has no product.
    QLabel* noProductsHint() const { return m_noProducts; }
    const QList<OrderLineItemEditorRow*>& lineRows() const { return m_rows; }
    QPushButton* addLineButton() const { return m_addLine; }
    GrowingTextEdit* customerNotesField() const { return m_customerNotes; }
    GrowingTextEdit* internalNotesField() const { return m_internalNotes; }
    DecimalField* discountField() const { return m_discount; }
    DecimalField* depositField() const { return m_deposit; }
    // The seven totals rows, "Subtotal" to "Remaining balance"; "Sales tax" names the
    // rate the form prices at.
    const QList<InfoRow*>& totalsRows() const { return m_totalsRows; }
    // Shown while the business's rate differs from the one the form prices at.
    QPushButton* repriceButton() const { return m_reprice; }
    // The line above the totals; hidden while it has nothing to say.
    QLabel* totalsStoppedLine() const { return m_totalsStopped; }

    QString sheetName() const override;

protected:
    bool commit() override;

private:
    // Follows the order's changes elsewhere; for a new order, only what the owner changed.
    void followOrder();
    // The store's customers and products as they now are, once they changed.
    void takeStoreLists();
    void showCustomer(const std::optional<QUuid>& id);
    // Shows these lines: a row per line, those of lines already shown kept.
    void showLines(const std::vector<OrderLineItemDraft>& lines);
    OrderLineItemEditorRow* makeRow(const OrderLineItemDraft& line);
    // The row of the line with this key, and its field for `field`; none when not shown.
    OrderLineItemEditorRow* lineRow(const QUuid& line) const;
    QWidget* lineWidget(const QUuid& line, OrderLineItemDraft::Field field) const;
    static QString lineSummary(const OrderLineItemDraft& line);
    // A line as one of two versions to choose between: its summary, and its typed texts
    // where `other` has others.
    static QString versionSummary(const OrderLineItemDraft& line, const OrderLineItemDraft& other);
    // What the owner is asked about a line changed here and in another window.
    RecordConflict lineConflict(const OrderEditorDraft& mine, const QUuid& part) const;
    void showTotals();
    QWidget* fieldAtFault(const OrderEditorFault& fault) const;

    StoreContext& m_store;
    OrderEditorInputs m_inputs;
    OrderEditorDraft m_draft;
    CustomerOrder* m_saved = nullptr;
    // The customer last shown as chosen (it stays valid, flagged, once deleted).
    const Customer* m_shownCustomer = nullptr;
    int m_labelWidth = 0;
    std::uint64_t m_customersAt = 0;
    std::uint64_t m_productsAt = 0;
    std::shared_ptr<OrderEditorDraft::LinesMerge> m_linesMerge = OrderEditorDraft::linesMerge(m_store);

    FormSection* m_orderSection = nullptr;
    QComboBox* m_customer = nullptr;
    QLabel* m_noCustomer = nullptr;
    DateField* m_dueDate = nullptr;
    QComboBox* m_fulfillment = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_paymentStatus = nullptr;
    QComboBox* m_proofApproval = nullptr;
    QLineEdit* m_trackingNumber = nullptr;
    QLabel* m_noProducts = nullptr;
    QVBoxLayout* m_lineList = nullptr;
    QList<OrderLineItemEditorRow*> m_rows;
    QPushButton* m_addLine = nullptr;
    GrowingTextEdit* m_customerNotes = nullptr;
    GrowingTextEdit* m_internalNotes = nullptr;
    DecimalField* m_discount = nullptr;
    DecimalField* m_deposit = nullptr;
    QList<InfoRow*> m_totalsRows;
    QPushButton* m_reprice = nullptr;
    StoppedLine* m_totalsStopped = nullptr;
    FormRefusals::Gate m_totalsTaken{this, [this](const QString& text) { m_totalsStopped->say(text); }};
};
