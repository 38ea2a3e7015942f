#pragma once

// What the order editor holds until Save: its own copy of every field of the order and
// a draft of each line, the live totals of that copy, the checks Save makes and the
// one way it writes an order into the store.

#include "core/Decimal.h"
#include "models/Order.h"
#include "services/orders/OrderLineItemDraft.h"
#include "services/orders/PricingCalculator.h"

#include <QCalendar>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

class BusinessSettings;
class Customer;
class Product;
class StoreContext;

// What the opener hands the editor: the order to edit (none for a new one), the
// customers and products to choose from when it opens, and the business settings record
// if any. The customer and the lines' products a Save stores are those of the store as
// it is then, whichever of them the lists held.
struct OrderEditorInputs {
    CustomerOrder* order = nullptr;
    QList<Customer*> customers;
    QList<Product*> products;
    const BusinessSettings* settings = nullptr;
};

// Why Save refused, and which part of the form it is about.
struct OrderEditorFault {
    enum class Field {
        customer,  // no customer chosen
        lineItems, // no line with a name and a quantity
        store,     // the store refused the order
    };
    Field field = Field::customer;
    QString message;
    // For lineItems: the first line left out for its name or quantity, if any.
    std::optional<qsizetype> lineIndex;
};

struct OrderEditorDraft {
    std::optional<QUuid> selectedCustomerID;
    QDateTime dueDate;
    FulfillmentMethod fulfillmentMethod = FulfillmentMethod::pickup;
    OrderStatus status = OrderStatus::new_;
    PaymentStatus paymentStatus = PaymentStatus::unpaid;
    ProofApprovalStatus proofApprovalStatus = ProofApprovalStatus::notStarted;
    Decimal depositAmount;
    Decimal discount;
    QString customerNotes;
    QString internalProductionNotes;
    QString shippingTrackingNumber;
    std::vector<OrderLineItemDraft> lineItems;
    // The rate the form prices at: an edited order's own, the settings' for a new one.
    Decimal salesTaxRate;

    // The start values: those of inputs.order (the first customer for one without a
    // customer), or those of a new order made `now` (the first customer, due at midday
    // seven calendar days on, one line of the first active product).
    static OrderEditorDraft start(const OrderEditorInputs& inputs, const QDateTime& now,
                                  const QTimeZone& timeZone = QTimeZone::systemTimeZone());
    // The order as it stands, field by field (no customer when it has none); each line's
    // draft keeps the stored line's id (a stored line without one is given one first).
    static OrderEditorDraft of(CustomerOrder& order);

    // How the lines follow the order's changes elsewhere: merged line by line, a line of
    // the record as it stands paired with one as last taken in by its id alone (a line
    // taken in keeps the id the store knows it by, and Save writes it under that id),
    // products compared as `store` holds them at each take-in.
    using LinesMerge = PartListMerge<OrderEditorDraft, OrderLineItemDraft>;
    static std::shared_ptr<LinesMerge> linesMerge(const StoreContext& store);

    // The due date the owner picked or typed: a day, kept as its midday in `timeZone`.
    void setDueDay(QDate day, const QTimeZone& timeZone = QTimeZone::systemTimeZone());

    // The customer of the store with the selected id, or none (none once deleted).
    Customer* selectedCustomer(const StoreContext& store) const;

    // The business's sales-tax rate now: the settings' rate, or 0 without settings.
    static Decimal todaysSalesTaxRate(const BusinessSettings* settings);

    // The totals the form shows: every line counts, also those Save would leave out.
    // While the lines, the discount and the rate are those `order` was saved with, its
    // stored figures stand as they are (only the balance follows the deposit).
    OrderTotalsResult totals(const CustomerOrder* order) const;

    // Why Save must refuse, or none: the customer first, then the lines.
    std::optional<OrderEditorFault> validate(const StoreContext& store) const;

    // Why figures of `order` (none: a new order) worked out as `totals` may not be
    // stored: one past what the amount fields keep ("the customer total would pass
    // $999,999,999,999.99"); empty when none is. Figures that stand as the order was
    // saved with them are not worked out anew, and pass.
    static QString figuresPastBound(const OrderTotalsResult& totals, const CustomerOrder* order);

    // Validates (and refuses figures past the bound, naming the line that weighs most),
    // then writes: an edited order gets every field; each line it still has is written in
    // place under its id, field by field, a line it does not have (added here, or kept
    // here after another window removed it) is a new record with a new id, and a line it
    // has that Save leaves out is deleted; each is linked to its product as the store
    // holds it now. Its money figures are worked out again only when its saved lines,
    // discount or rate differ from those it had. A new order is numbered after the orders
    // in the store at this moment, inserted and saved at once, so that a refusal is known
    // here.
    // Returns the order, or the fault with nothing of the new order left in the store.
    struct Outcome {
        CustomerOrder* order = nullptr;
        std::optional<OrderEditorFault> fault;
    };
    Outcome save(StoreContext& store, const OrderEditorInputs& inputs, const QDateTime& now,
                 const QCalendar& calendar = QCalendar(),
                 const QTimeZone& timeZone = QTimeZone::systemTimeZone()) const;

private:
    // Save's refusal of figures past the bound, about the dearest line it keeps; or none.
    std::optional<OrderEditorFault> boundFault(const CustomerOrder* order) const;
    OrderTotalsResult priced(const std::vector<OrderLineTotalInput>& lines, const CustomerOrder* order) const;
};
