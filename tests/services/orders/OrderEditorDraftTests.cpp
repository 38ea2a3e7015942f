// The order editor's working copy without its widgets: the line drafts and what
// picking a product does to them, the start values, the checks Save makes and what
// it writes, numbering a new order from the store as it is at the moment of saving.

#include "services/orders/OrderEditorDraft.h"

#include "store/RecordWithID.h"
#include "support/StoreFixture.h"
#include "support/StoreFaults.h"

#include <functional>

namespace {

const QTimeZone kNewYork(QByteArrayLiteral("America/New_York"));

Decimal d(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

class OrderEditorDraftTest : public StoreFixture {
protected:
    Product* product(const QString& name, bool active = true, const char* retail = "12")
    {
        Product* p = addProduct(name);
        p->setIsActive(active);
        p->setSuggestedRetailPrice(d(retail));
        return p;
    }

    BusinessSettings* addSettings(const QString& prefix, const char* taxRate)
    {
        const QDateTime created = at("2025-01-01T00:00:00Z");
        settings = store->insert(std::make_unique<BusinessSettings>(
            QUuid::createUuid(), "Studio", "Owner", std::nullopt, "", "", "", "", d(taxRate), d("25"), d("10"),
            d("60"), d("50"), d("12000"), d("6000"), prefix, MeasurementUnit::inches, std::nullopt, false,
            std::nullopt, created, created));
        return settings;
    }

    OrderEditorInputs inputs(CustomerOrder* order = nullptr) const
    {
        return {order, store->fetch<Customer>(), store->fetch<Product>(), settings};
    }

    OrderEditorDraft::Outcome save(const OrderEditorDraft& draft, CustomerOrder* order = nullptr)
    {
        return draft.save(*store, inputs(order), now, QCalendar(), kNewYork);
    }

    QStringList orderNumbers() const
    {
        QStringList numbers;
        for (const CustomerOrder* order : store->fetch<CustomerOrder>())
            numbers << order->orderNumber();
        return numbers;
    }

    // 2026-12-14, 10:30 in New York: the date stamp is 20261214.
    QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(10, 30), kNewYork);
    BusinessSettings* settings = nullptr;
};

} // namespace

TEST_F(OrderEditorDraftTest, LineDraftsAreMadeBlankFromAProductOrFromAStoredLine)
{
    const OrderLineItemDraft blank;
    EXPECT_FALSE(blank.id.isNull());
    EXPECT_EQ(blank.productID, std::nullopt);
    EXPECT_EQ(blank.productNameSnapshot, "Custom Product");
    EXPECT_EQ(blank.quantity, 1);
    EXPECT_TRUE(blank.personalization.isEmpty() && blank.materialNotes.isEmpty());
    EXPECT_TRUE(blank.unitRetailPrice.isZero() && blank.unitCost.isZero());
    EXPECT_NE(OrderLineItemDraft().id, blank.id);

    // The unit cost adds blank, material, packaging and overhead; labour plays no part.
    Product* sign = product("Sign");
    sign->setBlankProductCost(d("2.50"));
    sign->setStandardMaterialCost(d("1.25"));
    sign->setPackagingCost(d("0.40"));
    sign->setOverheadAllowance(d("0.35"));
    sign->setStandardLaborMinutes(d("30"));
    const OrderLineItemDraft fromProduct(*sign);
    EXPECT_EQ(fromProduct.productID, sign->id());
    EXPECT_EQ(fromProduct.productNameSnapshot, "Sign");
    EXPECT_EQ(fromProduct.quantity, 1);
    EXPECT_EQ(fromProduct.unitCost, d("4.5"));
    EXPECT_EQ(fromProduct.unitRetailPrice, d("12"));

    // A stored line keeps what it was saved with, its id too, whatever the product says now.
    OrderLineItem stored(QUuid::createUuid(), sign, "  Sign ", 3, "Grandma ", " gold", d("9.99"), d("3.1"));
    sign->setSuggestedRetailPrice(d("15"));
    const OrderLineItemDraft fromLine(stored);
    EXPECT_EQ(fromLine.id, stored.id());
    EXPECT_EQ(fromLine.productID, sign->id());
    EXPECT_EQ(fromLine.productNameSnapshot, "  Sign ");
    EXPECT_EQ(fromLine.quantity, 3);
    EXPECT_EQ(fromLine.personalization, "Grandma ");
    EXPECT_EQ(fromLine.materialNotes, " gold");
    EXPECT_EQ(fromLine.unitRetailPrice, d("9.99"));
    EXPECT_EQ(fromLine.unitCost, d("3.1"));
    EXPECT_EQ(OrderLineItemDraft(OrderLineItem(QUuid(), nullptr, "x", 1, "", "", d("1"), d("1"))).productID,
              std::nullopt);

    // Equal by value: 1.5 is 1.50; the line total is the unit values times the quantity.
    OrderLineItemDraft copy = fromLine;
    copy.unitCost = d("3.10");
    EXPECT_EQ(copy, fromLine);
    copy.quantity = 4;
    EXPECT_NE(copy, fromLine);
    EXPECT_EQ(copy.totalInput().lineTotal(), d("39.96"));
    EXPECT_EQ(copy.totalInput().lineCost(), d("12.4"));
}

TEST_F(OrderEditorDraftTest, PickingAProductTakesItsNamePriceAndCostAndCustomProductKeepsThem)
{
    Product* mug = product("Mug", true, "14.5");
    Product* banner = product("Banner", false, "40");
    Product* unnamed = product("", true, "3");
    const QList<Product*> products = store->fetch<Product>();

    OrderLineItemDraft line;
    line.quantity = 4;
    line.personalization = "Ava";
    line.materialNotes = "Glossy";
    line.pickProduct(mug->id(), products);
    EXPECT_EQ(line.productID, mug->id());
    EXPECT_EQ(line.productNameSnapshot, "Mug");
    EXPECT_EQ(line.unitRetailPrice, d("14.5"));
    EXPECT_EQ(line.unitCost, d("5"));
    EXPECT_EQ(line.quantity, 4);
    EXPECT_EQ(line.personalization, "Ava");
    EXPECT_EQ(line.materialNotes, "Glossy");

    // "Custom Product" keeps the product's values as editable custom ones.
    line.pickProduct(std::nullopt, products);
    EXPECT_EQ(line.productID, std::nullopt);
    EXPECT_EQ(line.productNameSnapshot, "Mug");
    EXPECT_EQ(line.unitRetailPrice, d("14.5"));

    // An inactive product is still found (the picker never offers it, a stored line may hold it).
    line.pickProduct(banner->id(), products);
    EXPECT_EQ(line.productNameSnapshot, "Banner");
    EXPECT_EQ(line.unitRetailPrice, d("40"));

    // An empty name (not a blank one) becomes "Custom Product" when freed.
    line.pickProduct(unnamed->id(), products);
    EXPECT_EQ(line.productNameSnapshot, "");
    line.pickProduct(std::nullopt, products);
    EXPECT_EQ(line.productNameSnapshot, "Custom Product");
    line.productNameSnapshot = " ";
    line.pickProduct(QUuid::createUuid(), products); // an id no product has
    EXPECT_EQ(line.productNameSnapshot, " ");
    EXPECT_EQ(line.unitRetailPrice, d("3"));
}

TEST_F(OrderEditorDraftTest, ANewOrderStartsWithTheFirstCustomerAndTheFirstActiveProduct)
{
    Customer* ava = addCustomer("Ava");
    addCustomer("Ben");
    product("Banner", false);
    Product* mug = product("Mug", true, "14");

    const OrderEditorDraft draft = OrderEditorDraft::start(inputs(), now, kNewYork);
    EXPECT_EQ(draft.selectedCustomerID, ava->id());
    EXPECT_EQ(draft.dueDate, QDateTime(QDate(2026, 12, 21), QTime(12, 0), kNewYork)); // a day: its midday
    EXPECT_EQ(draft.fulfillmentMethod, FulfillmentMethod::pickup);
    EXPECT_EQ(draft.status, OrderStatus::new_);
    EXPECT_EQ(draft.paymentStatus, PaymentStatus::unpaid);
    EXPECT_EQ(draft.proofApprovalStatus, ProofApprovalStatus::notStarted);
    EXPECT_TRUE(draft.depositAmount.isZero() && draft.discount.isZero());
    EXPECT_TRUE(draft.customerNotes.isEmpty() && draft.internalProductionNotes.isEmpty()
                && draft.shippingTrackingNumber.isEmpty());
    ASSERT_EQ(draft.lineItems.size(), 1u);
    EXPECT_EQ(draft.lineItems[0].productID, mug->id());
    EXPECT_EQ(draft.lineItems[0].unitRetailPrice, d("14"));
    EXPECT_EQ(draft.lineItems[0].unitCost, d("5"));

    // Every product inactive: the first one; no products, no customers: a custom line and no customer.
    mug->setIsActive(false);
    EXPECT_EQ(OrderEditorDraft::start(inputs(), now, kNewYork).lineItems.at(0).productNameSnapshot, "Banner");
    const OrderEditorDraft empty = OrderEditorDraft::start(OrderEditorInputs{}, now, kNewYork);
    EXPECT_EQ(empty.selectedCustomerID, std::nullopt);
    ASSERT_EQ(empty.lineItems.size(), 1u);
    EXPECT_EQ(empty.lineItems[0].productNameSnapshot, "Custom Product");
    EXPECT_EQ(empty.lineItems[0].productID, std::nullopt);
}

TEST_F(OrderEditorDraftTest, AnEditedOrderStartsWithItsOwnValuesAndTheFirstCustomerWhenItHasNone)
{
    Customer* ava = addCustomer("Ava");
    Product* mug = product("Mug");
    auto made = makeOrder("QDV-20250131-001", nullptr, {makeLine("Mug", mug), makeLine("Custom")});
    made->setStatusRawValue("Lost in the mail"); // names no case
    made->setPaymentStatus(PaymentStatus::depositPaid);
    made->setDepositAmount(d("20"));
    made->setDiscount(d("2.5"));
    made->setShippingTrackingNumber("1Z9");
    CustomerOrder* order = store->insert(std::move(made));

    const OrderEditorDraft draft = OrderEditorDraft::start(inputs(order), now, kNewYork);
    EXPECT_EQ(draft.selectedCustomerID, ava->id());
    EXPECT_EQ(draft.dueDate, order->dueDate());
    EXPECT_EQ(draft.status, OrderStatus::new_);
    EXPECT_EQ(draft.paymentStatus, PaymentStatus::depositPaid);
    EXPECT_EQ(draft.depositAmount, d("20"));
    EXPECT_EQ(draft.discount, d("2.5"));
    EXPECT_EQ(draft.shippingTrackingNumber, "1Z9");
    ASSERT_EQ(draft.lineItems.size(), 2u);
    EXPECT_EQ(draft.lineItems[0].id, order->lineItems()[0]->id());
    EXPECT_EQ(draft.lineItems[1].productNameSnapshot, "Custom");

    // No lines at all: no rows, and Save refuses.
    CustomerOrder* bare = store->insert(makeOrder("QDV-20250131-002", ava));
    EXPECT_TRUE(OrderEditorDraft::start(inputs(bare), now, kNewYork).lineItems.empty());
}

TEST_F(OrderEditorDraftTest, SaveChecksTheCustomerFirstThenTheLinesAndWritesNothingWhenRefused)
{
    OrderEditorDraft draft = OrderEditorDraft::start(inputs(), now, kNewYork); // no customer exists
    draft.lineItems[0].productNameSnapshot = "  ";
    draft.lineItems.emplace_back();
    draft.lineItems[1].quantity = 0;

    OrderEditorDraft::Outcome outcome = save(draft);
    ASSERT_TRUE(outcome.fault.has_value());
    EXPECT_EQ(outcome.fault->field, OrderEditorFault::Field::customer);
    EXPECT_EQ(outcome.fault->message, "Select a customer before saving.");

    Customer* ava = addCustomer("Ava");
    draft.selectedCustomerID = ava->id();
    outcome = save(draft);
    ASSERT_TRUE(outcome.fault.has_value());
    EXPECT_EQ(outcome.fault->field, OrderEditorFault::Field::lineItems);
    EXPECT_EQ(outcome.fault->message, "Add at least one product line with a product name and quantity.");
    EXPECT_EQ(outcome.fault->lineIndex, 0);
    draft.lineItems.clear();
    EXPECT_EQ(save(draft).fault->lineIndex, std::nullopt);

    // A customer deleted meanwhile can no longer be chosen.
    draft.lineItems.emplace_back();
    store->remove(ava);
    EXPECT_EQ(save(draft).fault->field, OrderEditorFault::Field::customer);

    EXPECT_EQ(store->count<CustomerOrder>(), 0);
    EXPECT_EQ(store->count<OrderLineItem>(), 0);
}

TEST_F(OrderEditorDraftTest, ANewOrderIsNumberedFromTheStoreAtTheMomentOfSaving)
{
    Customer* ava = addCustomer("Ava");
    product("Mug");
    const OrderEditorDraft draft = OrderEditorDraft::start(inputs(), now, kNewYork);

    // Without settings the prefix is QDV.
    EXPECT_EQ(save(draft).order->orderNumber(), "QDV-20261214-001");

    addSettings("shop", "0");
    store->insert(makeOrder("SHOP-20261214-001", ava));
    store->insert(makeOrder("SHOP-20261214-007", ava));
    store->insert(makeOrder("SHOP-20261213-044", ava)); // another day
    const OrderEditorDraft opened = OrderEditorDraft::start(inputs(), now, kNewYork);
    EXPECT_EQ(save(opened).order->orderNumber(), "SHOP-20261214-008");

    // Another window numbers an order while this editor is open: the next number
    // follows it instead of repeating it.
    const OrderEditorDraft second = OrderEditorDraft::start(inputs(), now, kNewYork);
    store->insert(makeOrder("SHOP-20261214-009", ava));
    EXPECT_EQ(save(second).order->orderNumber(), "SHOP-20261214-010");
    EXPECT_EQ(store->count<CustomerOrder>(), 7);
}

TEST_F(OrderEditorDraftTest, ANewOrderStoresTheSavedLinesTrimmedNamesAndTheClampedDiscount)
{
    Customer* ava = addCustomer("Ava");
    Product* mug = product("Mug", true, "10");
    addSettings("QDV", "8.25");

    OrderEditorDraft draft = OrderEditorDraft::start(inputs(), now, kNewYork);
    draft.lineItems[0].quantity = 3; // 30.00, cost 15
    draft.lineItems[0].personalization = " Ava ";
    draft.lineItems[0].materialNotes = "white\n";
    OrderLineItemDraft custom;
    custom.productNameSnapshot = "  Gift wrap \n";
    custom.unitRetailPrice = d("2");
    custom.unitCost = d("0.5");
    draft.lineItems.push_back(custom);
    OrderLineItemDraft blankName;
    blankName.productNameSnapshot = " ";
    blankName.unitRetailPrice = d("100");
    draft.lineItems.push_back(blankName);
    draft.discount = d("50");
    draft.depositAmount = d("5");
    draft.status = OrderStatus::approved;
    draft.fulfillmentMethod = FulfillmentMethod::shipping;
    draft.customerNotes = " thanks ";

    // The form counts the blank-named line; Save leaves it out.
    EXPECT_EQ(draft.totals(nullptr).subtotal, d("132"));
    const OrderEditorDraft::Outcome outcome = save(draft);
    ASSERT_FALSE(outcome.fault.has_value());
    CustomerOrder* order = outcome.order;
    ASSERT_NE(order, nullptr);
    EXPECT_FALSE(store->hasChanges()); // written at once

    EXPECT_EQ(order->customer(), ava);
    EXPECT_EQ(order->orderDate(), now);
    EXPECT_EQ(order->dueDate(), draft.dueDate);
    EXPECT_EQ(order->statusRawValue(), "Approved");
    EXPECT_EQ(order->fulfillmentMethodRawValue(), "Shipping");
    EXPECT_EQ(order->paymentStatusRawValue(), "Unpaid");
    EXPECT_EQ(order->proofApprovalStatusRawValue(), "Not Started");
    EXPECT_EQ(order->customerNotes(), " thanks ");
    EXPECT_EQ(order->depositAmount(), d("5"));
    // 50 off a subtotal of 32: the discount stored is the 32 applied.
    EXPECT_EQ(order->discount(), d("32"));
    EXPECT_TRUE(order->salesTaxAmount().isZero());
    EXPECT_TRUE(order->totalSale().isZero());
    EXPECT_EQ(order->totalCost(), d("15.5"));
    EXPECT_EQ(order->expectedGrossProfit(), d("-15.5"));
    EXPECT_TRUE(order->materialReservations().isEmpty());

    ASSERT_EQ(order->lineItems().size(), 2);
    const OrderLineItem& first = *order->lineItems()[0];
    EXPECT_NE(first.id(), draft.lineItems[0].id);
    EXPECT_EQ(first.product(), mug);
    EXPECT_EQ(first.productNameSnapshot(), "Mug");
    EXPECT_EQ(first.quantity(), 3);
    EXPECT_EQ(first.personalization(), " Ava ");
    EXPECT_EQ(first.materialNotes(), "white\n");
    EXPECT_EQ(order->lineItems()[1]->productNameSnapshot(), "Gift wrap");
    EXPECT_EQ(order->lineItems()[1]->product(), nullptr);

    reopen();
    const CustomerOrder* stored = store->fetch<CustomerOrder>().first();
    EXPECT_EQ(stored->discount(), d("32"));
    EXPECT_EQ(stored->lineItems().size(), 2);
}

// A line keeps its id across saves: written in place, so that another window knows it
// for the same line; only a line the order did not have is new, and one left out goes.
TEST_F(OrderEditorDraftTest, SavingAnEditWritesItsLinesInPlaceAndKeepsTheFiguresOfUnchangedPricing)
{
    Customer* ava = addCustomer("Ava");
    Product* mug = product("Mug");
    // Figures no calculation of its lines gives (tax 0 on 20.00, a total of 100):
    // nothing in the form touches its pricing, so they stand.
    auto made = makeOrder("QDV-20250131-001", nullptr, {makeLine("Mug", mug), makeLine("Custom")});
    CustomerOrder* order = store->insert(std::move(made));
    const QUuid id = order->id();
    const QDateTime ordered = order->orderDate();
    const QList<OrderLineItem*> former = order->lineItems();
    addSettings("QDV", "10");

    OrderEditorDraft draft = OrderEditorDraft::start(inputs(order), now, kNewYork);
    draft.lineItems[1].productNameSnapshot = "Gift wrap"; // a new name prices nothing
    const OrderEditorDraft::Outcome outcome = save(draft, order);
    ASSERT_FALSE(outcome.fault.has_value());
    EXPECT_EQ(outcome.order, order);
    EXPECT_EQ(order->id(), id);
    EXPECT_EQ(order->orderNumber(), "QDV-20250131-001");
    EXPECT_EQ(order->orderDate(), ordered);
    EXPECT_EQ(order->customer(), ava);
    EXPECT_EQ(order->lineItems(), former);
    for (const OrderLineItem* line : former)
        EXPECT_FALSE(line->isDeleted());
    EXPECT_EQ(order->lineItems()[0]->productNameSnapshot(), "Mug");
    EXPECT_EQ(order->lineItems()[1]->productNameSnapshot(), "Gift wrap");
    EXPECT_EQ(store->count<OrderLineItem>(), 2);
    EXPECT_EQ(order->totalSale(), d("100"));
    EXPECT_TRUE(order->salesTaxAmount().isZero());
    EXPECT_TRUE(order->salesTaxRate().isZero());

    // The first line left out, one added: the one deleted, the other new, under an id of
    // its own; the second kept as it was.
    OrderEditorDraft changed = OrderEditorDraft::start(inputs(order), now, kNewYork);
    changed.lineItems[0].productNameSnapshot = " ";
    OrderLineItemDraft& added = changed.lineItems.emplace_back();
    added.productNameSnapshot = "Sticker";
    ASSERT_FALSE(save(changed, order).fault.has_value());
    ASSERT_EQ(order->lineItems().size(), 2);
    EXPECT_TRUE(former[0]->isDeleted());
    EXPECT_EQ(order->lineItems()[0], former[1]);
    EXPECT_EQ(order->lineItems()[1]->productNameSnapshot(), "Sticker");
    EXPECT_NE(order->lineItems()[1]->id(), added.id);
    EXPECT_NE(order->lineItems()[1]->id(), former[0]->id());

    // An order with no lines left to save stays as it was.
    OrderEditorDraft emptied = OrderEditorDraft::start(inputs(order), now, kNewYork);
    for (OrderLineItemDraft& line : emptied.lineItems)
        line.productNameSnapshot.clear();
    EXPECT_TRUE(save(emptied, order).fault.has_value());
    EXPECT_EQ(order->lineItems().size(), 2);

    const QUuid keptID = former[1]->id();
    reopen();
    const QList<OrderLineItem*> stored = store->fetch<CustomerOrder>().first()->lineItems();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0]->id(), keptID);
    EXPECT_EQ(stored[1]->productNameSnapshot(), "Sticker");
}

// A line's fields go by their one description: Save writes each into the stored line,
// reading it back gives each as saved, and the merge tells each apart from the others.
TEST_F(OrderEditorDraftTest, EveryFieldOfALineIsWrittenReadAndMergedByItsOneDescription)
{
    const auto productOf = [this](const std::optional<QUuid>& id) { return recordWithID<Product>(*store, id); };
    OrderLineItemDraft line(*product("Mug"));
    line.productNameSnapshot = " Mug ";
    line.quantity = 3;
    line.personalization = "Anna";
    line.materialNotes = "Gold rim";
    line.unitRetailPrice = d("18.5");
    line.unitCost = d("6.25");
    OrderLineItemDraft other(*product("Vase"));
    other.productNameSnapshot = "Vase";
    other.quantity = 2;
    other.personalization = "Zed";
    other.materialNotes = "Matte";
    other.unitRetailPrice = d("30");
    other.unitCost = d("9");

    OrderLineItem stored;
    EXPECT_TRUE(line.writeInto(stored, productOf));
    EXPECT_FALSE(line.writeInto(stored, productOf));
    OrderLineItemDraft read(stored);
    read.id = line.id;
    OrderLineItemDraft saved = line;
    saved.productNameSnapshot = "Mug"; // stored trimmed
    EXPECT_EQ(read, saved);

    const std::vector<DraftField<OrderLineItemDraft>> fields = OrderLineItemDraft::fields(productOf);
    ASSERT_EQ(fields.size(), OrderLineItemDraft::fieldDescriptions().size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(OrderLineItemDraft::fieldDescriptions()[i].name.toStdString());
        OrderLineItemDraft changed = saved;
        fields[i].take(changed, other);
        for (std::size_t j = 0; j < fields.size(); ++j)
            EXPECT_EQ(fields[j].same(changed, saved), i != j) << j;
        EXPECT_TRUE(changed.writeInto(stored, productOf));
        OrderLineItemDraft back(stored);
        back.id = changed.id;
        EXPECT_EQ(back, changed);
        saved.writeInto(stored, productOf);
    }
}

// A line is known by its id alone: one stored without an id (none is made so, but a file
// may hold one) is given one as it is read, in the store, so that every window and every
// take-in knows it by the same id and Save writes it in place.
TEST_F(OrderEditorDraftTest, AStoredLineWithoutAnIdIsGivenOneInTheStoreAsItIsRead)
{
    Customer* ava = addCustomer("Ava");
    OrderLineItem* mug = makeLine("Mug");
    OrderLineItem* tote = makeLine("Tote");
    mug->setId(QUuid());
    CustomerOrder* order = store->insert(makeOrder("QDV-20250131-001", ava, {mug, tote}));
    ASSERT_TRUE(store->save());

    const OrderEditorDraft read = OrderEditorDraft::of(*order);
    ASSERT_EQ(read.lineItems.size(), 2);
    EXPECT_FALSE(read.lineItems[0].id.isNull());
    EXPECT_EQ(read.lineItems[0].id, mug->id());
    EXPECT_EQ(read.lineItems[1].id, tote->id());
    // Read again (another window, a take-in): the same id, and Save writes the line in place.
    OrderEditorDraft again = OrderEditorDraft::of(*order);
    EXPECT_EQ(again.lineItems[0].id, read.lineItems[0].id);
    again.lineItems[0].quantity = 2;
    ASSERT_FALSE(save(again, order).fault.has_value());
    EXPECT_EQ(order->lineItems(), (QList<OrderLineItem*>{mug, tote}));
    EXPECT_EQ(mug->quantity(), 2);

    const QUuid id = mug->id();
    reopen();
    EXPECT_EQ(store->fetch<CustomerOrder>().first()->lineItems().first()->id(), id);
}

namespace {

// What an order stores of its pricing, in canonical text.
struct MoneyFields {
    QString discount, salesTax, totalSale, totalCost, profit, rate, remaining;
    bool operator==(const MoneyFields&) const = default;
};

void PrintTo(const MoneyFields& m, std::ostream* out)
{
    *out << "discount " << m.discount.toStdString() << ", tax " << m.salesTax.toStdString() << ", total "
         << m.totalSale.toStdString() << ", cost " << m.totalCost.toStdString() << ", profit "
         << m.profit.toStdString() << ", rate " << m.rate.toStdString() << ", balance "
         << m.remaining.toStdString();
}

MoneyFields moneyOf(const CustomerOrder& order)
{
    return {order.discount().toString(),          order.salesTaxAmount().toString(),
            order.totalSale().toString(),         order.totalCost().toString(),
            order.expectedGrossProfit().toString(), order.salesTaxRate().toString(),
            order.remainingBalance().toString()};
}

struct RateChangeCase {
    const char* name;
    std::function<void(OrderEditorDraft&, const BusinessSettings*)> edit;
    MoneyFields expected;
};

} // namespace

TEST_F(OrderEditorDraftTest, AnOrderKeepsTheRateItWasPricedAtWhenTheBusinessRateRises)
{
    // Priced at 8.25 %: 3 mugs at 18.46 and a tee at 30 make 85.38, taxed 7.04, 92.42
    // in all; shipped and paid in full. The rate then rises to 10 %.
    const MoneyFields asPriced{"0", "7.04", "92.42", "27", "58.38", "8.25", "0"};
    const RateChangeCase cases[] = {
        {"only its tracking number typed",
         [](OrderEditorDraft& draft, const BusinessSettings*) { draft.shippingTrackingNumber = "1Z999AA10123456784"; },
         asPriced},
        {"its status and payment changed",
         [](OrderEditorDraft& draft, const BusinessSettings*) {
             draft.status = OrderStatus::completed;
             draft.paymentStatus = PaymentStatus::refunded;
         },
         asPriced},
        {"a line renamed and a blank line added",
         [](OrderEditorDraft& draft, const BusinessSettings*) {
             draft.lineItems[0].productNameSnapshot = "Mug, engraved";
             draft.lineItems.emplace_back().productNameSnapshot = " ";
         },
         asPriced},
        // 115.38 at 8.25 %: 9.51885 is 9.52 of tax (at 10 % it would be 11.54).
        {"a line's quantity changed",
         [](OrderEditorDraft& draft, const BusinessSettings*) { draft.lineItems[1].quantity = 2; },
         {"0", "9.52", "124.9", "39", "76.38", "8.25", "32.48"}},
        // 80.38 at 8.25 %: 6.63135 is 6.63.
        {"a discount given", [](OrderEditorDraft& draft, const BusinessSettings*) { draft.discount = d("5"); },
         {"5", "6.63", "87.01", "27", "53.38", "8.25", "0"}},
        // 85.38 at 10 %: 8.538 is 8.54, and 93.92 leaves 1.50 to pay.
        {"re-priced at today's rate",
         [](OrderEditorDraft& draft, const BusinessSettings* settings) {
             draft.salesTaxRate = OrderEditorDraft::todaysSalesTaxRate(settings);
         },
         {"0", "8.54", "93.92", "27", "58.38", "10", "1.5"}},
    };

    Customer* ava = addCustomer("Ava");
    product("Mug", true, "18.46");
    Product* tee = product("Tee", true, "30");
    addSettings("QDV", "8.25");
    for (const RateChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setSalesTaxRate(d("8.25"));
        OrderEditorDraft made = OrderEditorDraft::start(inputs(), now, kNewYork);
        made.lineItems[0].quantity = 3;
        made.lineItems[0].unitCost = d("5");
        made.lineItems.emplace_back(*tee).unitCost = d("12");
        made.status = OrderStatus::shipped;
        made.fulfillmentMethod = FulfillmentMethod::shipping;
        made.paymentStatus = PaymentStatus::paid;
        made.depositAmount = d("92.42");
        made.selectedCustomerID = ava->id();
        CustomerOrder* order = save(made).order;
        ASSERT_NE(order, nullptr);
        ASSERT_EQ(moneyOf(*order), asPriced);

        settings->setSalesTaxRate(d("10"));
        OrderEditorDraft draft = OrderEditorDraft::start(inputs(order), now, kNewYork);
        EXPECT_EQ(draft.salesTaxRate, d("8.25"));
        c.edit(draft, settings);
        const OrderTotalsResult shown = draft.totals(order);
        ASSERT_FALSE(save(draft, order).fault.has_value());
        EXPECT_EQ(moneyOf(*order), c.expected);
        EXPECT_EQ(shown.customerTotal, order->totalSale()); // the form showed what Save stores
        EXPECT_EQ(order->lineItems().size(), 2);
    }
    reopen();
    for (const CustomerOrder* order : store->fetch<CustomerOrder>())
        EXPECT_FALSE(order->salesTaxRate().isZero()) << order->orderNumber().toStdString();
}

TEST_F(OrderEditorDraftTest, StoredFiguresStandUntilThePricingChangesAndTheDepositMovesOnlyTheBalance)
{
    // A discount typed as 0.005 on 10.00 at 10 %: 9.995 taxed 0.9995 makes 10.99, and the
    // discount stored is the applied one rounded, 0. Working the order out again from
    // what it stores would make it 11.00.
    addCustomer("Ava");
    product("Sign", true, "10");
    addSettings("QDV", "10");
    OrderEditorDraft made = OrderEditorDraft::start(inputs(), now, kNewYork);
    made.discount = d("0.005");
    CustomerOrder* order = save(made).order;
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->totalSale(), d("10.99"));
    ASSERT_TRUE(order->discount().isZero());

    OrderEditorDraft draft = OrderEditorDraft::start(inputs(order), now, kNewYork);
    EXPECT_EQ(draft.totals(order).customerTotal, d("10.99"));
    draft.depositAmount = d("4");
    EXPECT_EQ(draft.totals(order).remainingBalance, d("6.99"));
    ASSERT_FALSE(save(draft, order).fault.has_value());
    EXPECT_EQ(order->totalSale(), d("10.99"));
    EXPECT_EQ(order->salesTaxAmount(), d("1"));
    EXPECT_EQ(order->depositAmount(), d("4"));

    // A discount given: worked out at the order's rate.
    draft = OrderEditorDraft::start(inputs(order), now, kNewYork);
    draft.discount = d("1");
    EXPECT_EQ(draft.totals(order).customerTotal, d("9.9"));
    ASSERT_FALSE(save(draft, order).fault.has_value());
    EXPECT_EQ(order->salesTaxAmount(), d("0.9"));
    EXPECT_EQ(order->totalSale(), d("9.9"));
    EXPECT_EQ(order->salesTaxRate(), d("10"));

    // A new order is priced at the settings' rate of the moment it is opened.
    settings->setSalesTaxRate(d("7.5"));
    const OrderEditorDraft fresh = OrderEditorDraft::start(inputs(), now, kNewYork);
    EXPECT_EQ(fresh.salesTaxRate, d("7.5"));
    EXPECT_EQ(save(fresh).order->salesTaxRate(), d("7.5"));
}

TEST_F(OrderEditorDraftTest, ANewOrderTheStoreRefusesLeavesNothingBehindAndCanBeSavedAgain)
{
    addCustomer("Ava");
    product("Mug");
    ASSERT_TRUE(store->save());
    // A rule of the file's own refuses some orders, in the file as the store opens it.
    store.reset();
    runOnFile(storePath(), "CREATE TRIGGER refuse_orders BEFORE INSERT ON CustomerOrder "
                           "WHEN NEW.customerNotes = 'Refuse me' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    open();
    OrderEditorDraft draft = OrderEditorDraft::start(inputs(), now, kNewYork);
    draft.customerNotes = "Refuse me";

    const OrderEditorDraft::Outcome refused = save(draft);
    ASSERT_TRUE(refused.fault.has_value());
    EXPECT_EQ(refused.fault->field, OrderEditorFault::Field::store);
    EXPECT_FALSE(refused.fault->message.isEmpty());
    EXPECT_EQ(refused.order, nullptr);
    EXPECT_EQ(store->count<CustomerOrder>(), 0);
    EXPECT_EQ(store->count<OrderLineItem>(), 0);
    EXPECT_FALSE(store->hasChanges());

    draft.customerNotes = "Gold foil, please";
    const OrderEditorDraft::Outcome saved = save(draft);
    ASSERT_FALSE(saved.fault.has_value());
    EXPECT_EQ(orderNumbers(), QStringList({"QDV-20261214-001"}));
    reopen();
    EXPECT_EQ(store->count<OrderLineItem>(), 1);
}
