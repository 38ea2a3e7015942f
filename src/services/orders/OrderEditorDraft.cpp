#include "services/orders/OrderEditorDraft.h"

#include "core/CalculatedAmounts.h"
#include "core/StudioCalendar.h"
#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/Product.h"
#include "services/customers/CustomerOrderDuplicator.h"
#include "services/orders/OrderNumberGenerator.h"
#include "store/RecordWithID.h"
#include "store/StoreContext.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace {

const QString kNoCustomer = QStringLiteral("Select a customer before saving.");
const QString kNoLine = QStringLiteral("Add at least one product line with a product name and quantity.");

// One unit of the product, or a blank custom line where the line's fields would refuse
// the product's price or cost.
OrderLineItemDraft lineOf(const Product& product)
{
    OrderLineItemDraft line;
    return line.productRefusal(product).isEmpty() ? OrderLineItemDraft(product) : line;
}

// The line a new order starts with: the first active product, else the first product,
// else a blank custom line.
OrderLineItemDraft firstLine(const QList<Product*>& products)
{
    for (const Product* product : products) {
        if (product->isActive())
            return lineOf(*product);
    }
    if (!products.isEmpty())
        return lineOf(*products.first());
    return OrderLineItemDraft();
}

Decimal magnitude(const Decimal& amount)
{
    return amount.isNegative() ? -amount : amount;
}

std::optional<QUuid> idOf(const Customer* customer)
{
    return customer ? std::optional<QUuid>(customer->id()) : std::nullopt;
}

// The product of an id as the store holds it now, or none (also once deleted).
OrderLineItemDraft::ProductOf productsOf(const StoreContext& store)
{
    return [&store](const std::optional<QUuid>& id) { return recordWithID<Product>(store, id); };
}

} // namespace

OrderEditorDraft OrderEditorDraft::start(const OrderEditorInputs& inputs, const QDateTime& now,
                                         const QTimeZone& timeZone)
{
    const Customer* firstCustomer = inputs.customers.isEmpty() ? nullptr : inputs.customers.first();
    if (!inputs.order) {
        OrderEditorDraft draft;
        draft.salesTaxRate = todaysSalesTaxRate(inputs.settings);
        draft.selectedCustomerID = idOf(firstCustomer);
        draft.dueDate = CustomerOrderDuplicator::dueDateAfter(now, timeZone);
        draft.lineItems.push_back(firstLine(inputs.products));
        return draft;
    }

    OrderEditorDraft draft = of(*inputs.order);
    // An order without a customer offers the first one, which Save then attaches.
    if (!draft.selectedCustomerID)
        draft.selectedCustomerID = idOf(firstCustomer);
    return draft;
}

OrderEditorDraft OrderEditorDraft::of(CustomerOrder& order)
{
    OrderEditorDraft draft;
    draft.selectedCustomerID = idOf(order.customer());
    draft.dueDate = order.dueDate();
    draft.fulfillmentMethod = order.fulfillmentMethod();
    draft.status = order.status();
    draft.paymentStatus = order.paymentStatus();
    draft.proofApprovalStatus = order.proofApprovalStatus();
    draft.depositAmount = order.depositAmount();
    draft.discount = order.discount();
    draft.customerNotes = order.customerNotes();
    draft.internalProductionNotes = order.internalProductionNotes();
    draft.shippingTrackingNumber = order.shippingTrackingNumber();
    draft.salesTaxRate = order.salesTaxRate();
    draft.lineItems.reserve(std::size_t(order.lineItems().size()));
    for (OrderLineItem* line : order.lineItems()) {
        // A line is known by its id alone, in every window and at every take-in: one
        // stored without an id (none is made so, but a file may hold one) is given one in
        // the store as it is read, never told apart from the others by what it holds.
        if (line->id().isNull())
            line->setId(QUuid::createUuid());
        draft.lineItems.emplace_back(*line);
    }
    return draft;
}

void OrderEditorDraft::setDueDay(QDate day, const QTimeZone& timeZone)
{
    dueDate = StudioCalendar{timeZone}.middayOf(day);
}

std::shared_ptr<OrderEditorDraft::LinesMerge> OrderEditorDraft::linesMerge(const StoreContext& store)
{
    const OrderLineItemDraft::ProductOf productOf = productsOf(store);
    return std::make_shared<LinesMerge>(&OrderEditorDraft::lineItems, &OrderLineItemDraft::id,
                                        OrderLineItemDraft::fields(productOf),
                                        OrderLineItemDraft::partRules(productOf));
}

Customer* OrderEditorDraft::selectedCustomer(const StoreContext& store) const
{
    // One deleted meanwhile (from another window) can no longer be chosen; one made
    // since can.
    return recordWithID<Customer>(store, selectedCustomerID);
}

Decimal OrderEditorDraft::todaysSalesTaxRate(const BusinessSettings* settings)
{
    return settings ? settings->salesTaxRate() : Decimal(0);
}

OrderTotalsResult OrderEditorDraft::priced(const std::vector<OrderLineTotalInput>& lines,
                                           const CustomerOrder* order) const
{
    OrderTotalsResult result = OrderTotalsCalculator().calculate({lines, discount, salesTaxRate, depositAmount});
    if (!order || salesTaxRate != order->salesTaxRate() || discount != order->discount()
        || qsizetype(lines.size()) != order->lineItems().size())
        return result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const OrderLineItem& stored = *order->lineItems()[qsizetype(i)];
        if (lines[i] != OrderLineTotalInput{stored.quantity(), stored.unitRetailPrice(), stored.unitCost()})
            return result;
    }
    // Priced as it was saved: the figures it was charged stand, to the cent, whatever
    // working them out again would give (the discount it was saved with was rounded).
    result.discount = order->discount();
    result.salesTax = order->salesTaxAmount();
    result.customerTotal = order->totalSale();
    result.totalCost = order->totalCost();
    result.expectedGrossProfit = order->expectedGrossProfit();
    result.remainingBalance = std::max(Decimal(0), order->totalSale() - depositAmount)
                                  .rounded(2, Decimal::RoundingMode::bankers);
    return result;
}

OrderTotalsResult OrderEditorDraft::totals(const CustomerOrder* order) const
{
    std::vector<OrderLineTotalInput> lines;
    lines.reserve(lineItems.size());
    for (const OrderLineItemDraft& line : lineItems)
        lines.push_back(line.totalInput());
    return priced(lines, order);
}

QString OrderEditorDraft::figuresPastBound(const OrderTotalsResult& totals, const CustomerOrder* order)
{
    if (order && totals.discount == order->discount() && totals.salesTax == order->salesTaxAmount()
        && totals.customerTotal == order->totalSale() && totals.totalCost == order->totalCost()
        && totals.expectedGrossProfit == order->expectedGrossProfit())
        return {};
    return amountPastBound({{QStringLiteral("the customer total"), totals.customerTotal},
                            {QStringLiteral("the sales tax"), totals.salesTax},
                            {QStringLiteral("the total cost"), totals.totalCost},
                            {QStringLiteral("the expected gross profit"), totals.expectedGrossProfit},
                            {QStringLiteral("the discount"), totals.discount}});
}

std::optional<OrderEditorFault> OrderEditorDraft::boundFault(const CustomerOrder* order) const
{
    std::vector<OrderLineTotalInput> saved;
    std::optional<qsizetype> dearest;
    Decimal dearestAmount;
    for (std::size_t i = 0; i < lineItems.size(); ++i) {
        if (!lineItems[i].isSavable())
            continue;
        const OrderLineTotalInput line = lineItems[i].totalInput();
        saved.push_back(line);
        const Decimal amount = std::max(magnitude(line.lineTotal()), magnitude(line.lineCost()));
        if (!dearest || amount > dearestAmount) {
            dearest = qsizetype(i);
            dearestAmount = amount;
        }
    }
    const QString past = figuresPastBound(priced(saved, order), order);
    if (past.isEmpty())
        return std::nullopt;
    return OrderEditorFault{OrderEditorFault::Field::lineItems, QStringLiteral("Not saved: ") + past, dearest};
}

std::optional<OrderEditorFault> OrderEditorDraft::validate(const StoreContext& store) const
{
    if (!selectedCustomer(store))
        return OrderEditorFault{OrderEditorFault::Field::customer, kNoCustomer, std::nullopt};
    bool anySavable = false;
    std::optional<qsizetype> firstLeftOut;
    for (std::size_t i = 0; i < lineItems.size(); ++i) {
        if (lineItems[i].isSavable())
            anySavable = true;
        else if (!firstLeftOut)
            firstLeftOut = qsizetype(i);
    }
    if (!anySavable)
        return OrderEditorFault{OrderEditorFault::Field::lineItems, kNoLine, firstLeftOut};
    return std::nullopt;
}

OrderEditorDraft::Outcome OrderEditorDraft::save(StoreContext& store, const OrderEditorInputs& inputs,
                                                 const QDateTime& now, const QCalendar& calendar,
                                                 const QTimeZone& timeZone) const
{
    if (std::optional<OrderEditorFault> fault = validate(store))
        return {nullptr, fault};
    if (std::optional<OrderEditorFault> fault = boundFault(inputs.order))
        return {nullptr, fault};
    Customer* customer = selectedCustomer(store);

    std::vector<OrderLineTotalInput> savedTotals;
    for (const OrderLineItemDraft& draft : lineItems) {
        if (draft.isSavable())
            savedTotals.push_back(draft.totalInput());
    }
    // The stored totals leave out the lines Save left out; the discount is the one applied.
    // Worked out before a line is written, against the lines as the order had them.
    const OrderTotalsResult result = priced(savedTotals, inputs.order);

    // Each saved line linked to its product as the store holds it now: one made after the
    // editor opened too. A line the edited order still has is written in place under its
    // id, which is the one the store knows it by (the editor keeps it through every
    // take-in); any other is a new record with a new id (a line kept here after another
    // window removed it included: that id is gone).
    const OrderLineItemDraft::ProductOf productOf = productsOf(store);
    QHash<QUuid, OrderLineItem*> former;
    if (inputs.order) {
        for (OrderLineItem* line : inputs.order->lineItems())
            former.insert(line->id(), line);
    }
    QList<OrderLineItem*> lines;
    QList<OrderLineItem*> added;
    bool changedInPlace = false;
    for (const OrderLineItemDraft& draft : lineItems) {
        if (!draft.isSavable())
            continue;
        if (OrderLineItem* kept = former.take(draft.id)) {
            changedInPlace = draft.writeInto(*kept, productOf) || changedInPlace;
            lines.append(kept);
        } else {
            auto* line = new OrderLineItem();
            line->setId(QUuid::createUuid());
            draft.writeInto(*line, productOf);
            added.append(line);
            lines.append(line);
        }
    }

    if (CustomerOrder* order = inputs.order) {
        for (OrderLineItem* line : std::as_const(added))
            store.insert(std::unique_ptr<OrderLineItem>(line));
        // The lines it had that Save left out.
        const QList<OrderLineItem*> had = order->lineItems();
        for (OrderLineItem* line : had) {
            if (former.contains(line->id()))
                store.remove(line);
        }
        // A line written in place changes the line alone: every screen and sheet that
        // shows the order hears of it as a change of the order.
        if (changedInPlace)
            store.noteTouched(order);
        order->setCustomer(customer);
        order->setDueDate(dueDate);
        order->setFulfillmentMethod(fulfillmentMethod);
        order->setStatus(status);
        order->setPaymentStatus(paymentStatus);
        order->setProofApprovalStatus(proofApprovalStatus);
        order->setDepositAmount(depositAmount);
        order->setCustomerNotes(customerNotes);
        order->setInternalProductionNotes(internalProductionNotes);
        order->setShippingTrackingNumber(shippingTrackingNumber);
        order->setDiscount(result.discount);
        order->setSalesTaxAmount(result.salesTax);
        order->setTotalSale(result.customerTotal);
        order->setTotalCost(result.totalCost);
        order->setExpectedGrossProfit(result.expectedGrossProfit);
        order->setSalesTaxRate(salesTaxRate);
        order->setLineItems(lines);
        return {order, std::nullopt};
    }

    // Numbered after the orders in the store now, not those there when the editor
    // opened: another window may have added one of the same day since.
    const QString prefix = inputs.settings ? inputs.settings->orderNumberPrefix() : QStringLiteral("QDV");
    const QStringList existingNumbers = store.uniqueTextsStartingWith(
        CustomerOrder::staticEntityInfo(), QStringLiteral("orderNumber"),
        OrderNumberGenerator::numberBase(prefix, now, calendar, timeZone));
    const QString number = OrderNumberGenerator::nextOrderNumber(prefix, now, existingNumbers, calendar, timeZone);

    CustomerOrder* order = nullptr;
    try {
        order = store.insert(std::make_unique<CustomerOrder>(
            QUuid::createUuid(), number, customer, now, dueDate, fulfillmentMethod, status, paymentStatus,
            depositAmount, customerNotes, internalProductionNotes, proofApprovalStatus, shippingTrackingNumber,
            result.discount, result.salesTax, result.customerTotal, result.totalCost, result.expectedGrossProfit,
            salesTaxRate, lines, QList<InventoryReservation*>{}));
    } catch (const StoreError& error) {
        // Refused before anything changed: the lines were never handed over.
        qDeleteAll(lines);
        return {nullptr, OrderEditorFault{OrderEditorFault::Field::store, error.message(), std::nullopt}};
    }
    if (!store.save()) {
        // Nothing of the order stays behind to be written later; Save may try again.
        if (!order->isDeleted())
            store.remove(order);
        return {nullptr, OrderEditorFault{OrderEditorFault::Field::store, store.lastSaveError(), std::nullopt}};
    }
    return {order, std::nullopt};
}
