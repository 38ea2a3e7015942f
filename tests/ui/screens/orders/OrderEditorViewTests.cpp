// The order editor sheet driven as the owner drives it: the totals follow every
// keystroke, a refused Save keeps every entry and puts the focus on the field at
// fault, and a store that refuses the new order keeps the sheet open with the reason.

#include "support/DesktopInput.h"
#include "support/FieldMessageChecks.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"

#include "core/LocalizedNumbers.h"
#include "ui/components/DateField.h"
#include "ui/components/DecimalField.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/InfoRow.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/QuantityStepper.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrderLineItemEditorRow.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class OrderEditorViewTest : public StoreFixture {
protected:
    OrderEditorView* open(CustomerOrder* order = nullptr)
    {
        auto* sheet = new OrderEditorView(*store, order, store->fetch<Customer>(), store->fetch<Product>(),
                                          store->first<BusinessSettings>());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 30)); };
        editor = sheet;
        EXPECT_TRUE(showActive(sheet));
        return sheet;
    }

    void settle()
    {
        store->processPendingChanges();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The seven totals rows as shown, "Subtotal" to "Remaining balance".
    QStringList shownTotals() const
    {
        QStringList shown;
        for (const InfoRow* row : editor->totalsRows())
            shown << row->label() + QStringLiteral(" ") + row->value();
        return shown;
    }

    void addTaxSettings()
    {
        const QDateTime created = at("2025-01-01T00:00:00Z");
        store->insert(std::make_unique<BusinessSettings>(
            QUuid::createUuid(), "Studio", "Owner", std::nullopt, "", "", "", "", Decimal(10), Decimal(25),
            Decimal(10), Decimal(60), Decimal(50), Decimal(12000), Decimal(6000), "shop", MeasurementUnit::inches,
            std::nullopt, false, std::nullopt, created, created));
    }

    QPointer<OrderEditorView> editor;
};

} // namespace

TEST_F(OrderEditorViewTest, TheTotalsFollowEveryEditOfALineTheDiscountAndTheDeposit)
{
    addCustomer("Ava");
    addProduct("Mug"); // 12.00, unit cost 5
    addTaxSettings();  // 10 % sales tax
    OrderEditorView* sheet = open();
    EXPECT_EQ(sheet->title(), "New Order");
    EXPECT_EQ(sheet->focusWidget(), sheet->trackingNumberField());
    ASSERT_EQ(sheet->lineRows().size(), 1);
    OrderLineItemEditorRow* row = sheet->lineRows().first();
    EXPECT_EQ(row->nameLabel()->text(), "Mug");
    EXPECT_FALSE(row->nameField()->isVisible()); // a product line's name is not typed
    EXPECT_EQ(shownTotals(), QStringList({"Subtotal $12.00", "Taxable subtotal $12.00", "Sales tax (10%) $1.20",
                                          "Customer total $13.20", "Total cost $5.00",
                                          "Expected gross profit $7.00", "Remaining balance $13.20"}));

    // Each keystroke counts at once, before the field is left.
    retype(row->unitRetailField(), "19.99");
    row->quantityStepper()->stepUp();
    row->quantityStepper()->stepUp();
    EXPECT_EQ(row->quantityLabel()->text(), "Quantity: 3");
    EXPECT_EQ(row->lineTotalRow()->value(), "$59.97");
    EXPECT_EQ(row->lineCostRow()->value(), "$15.00");
    EXPECT_EQ(sheet->totalsRows().at(0)->value(), "$59.97");
    retype(sheet->discountField(), "9.9");
    EXPECT_EQ(sheet->totalsRows().at(1)->value(), "$50.07");
    QTest::keyClick(sheet->discountField(), Qt::Key_7); // 9.97
    EXPECT_EQ(sheet->totalsRows().at(1)->value(), "$50.00");
    EXPECT_EQ(sheet->totalsRows().at(3)->value(), "$55.00");
    retype(sheet->depositField(), "60");
    EXPECT_EQ(sheet->totalsRows().at(6)->value(), "$0.00"); // never below zero

    // A new line starts blank and named for typing; freeing the product line keeps its values.
    QTest::mouseClick(sheet->addLineButton(), Qt::LeftButton);
    ASSERT_EQ(sheet->lineRows().size(), 2);
    OrderLineItemEditorRow* added = sheet->lineRows().last();
    EXPECT_EQ(QApplication::focusWidget(), added->nameField());
    EXPECT_EQ(added->nameField()->text(), "Custom Product");
    retype(added->unitRetailField(), "$5");
    EXPECT_EQ(sheet->totalsRows().at(0)->value(), "$64.97");
    row->productPicker()->setCurrentIndex(0); // "Custom Product"
    EXPECT_TRUE(row->nameField()->isVisible());
    EXPECT_EQ(row->nameField()->text(), "Mug");
    EXPECT_EQ(sheet->draft().lineItems[0].unitRetailPrice, *Decimal::fromCanonicalText("19.99"));
    EXPECT_EQ(sheet->draft().lineItems[0].productID, std::nullopt);

    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor.isNull());
    const CustomerOrder* order = store->fetch<CustomerOrder>().first();
    EXPECT_EQ(order->orderNumber(), "SHOP-20261214-001");
    EXPECT_EQ(order->totalSale().toString(), "60.5"); // (64.97 - 9.97) plus 10 %
    EXPECT_EQ(order->productSummary(), "Mug, Custom Product");
}

// A line's total stays below the largest amount: the stepper stops at the quantity
// whose total would reach it, and a price that would make the total reach it at the
// line's quantity is refused under its field, as an amount too large is.
TEST_F(OrderEditorViewTest, ALineTotalStaysBelowTheLargestAmount)
{
    addCustomer("Ava");
    addProduct("Mug");
    OrderEditorView* sheet = open();
    OrderLineItemEditorRow* row = sheet->lineRows().first();
    retype(row->unitRetailField(), "999999999999.99");
    EXPECT_EQ(row->unitRetailField()->message(), QString());
    EXPECT_EQ(row->quantityStepper()->largest(), 1);
    row->quantityStepper()->stepUp();
    EXPECT_EQ(row->quantityLabel()->text(), "Quantity: 1");
    EXPECT_EQ(row->lineTotalRow()->value(), "$999,999,999,999.99");

    retype(row->unitRetailField(), "400000000000");
    EXPECT_EQ(row->quantityStepper()->largest(), 2);
    row->quantityStepper()->stepUp();
    EXPECT_EQ(row->quantityLabel()->text(), "Quantity: 2");
    // A quantity typed past it is refused with the reason, not dropped without a word.
    QuantityStepper* stepper = row->quantityStepper();
    stepper->setFocus();
    stepper->findChild<QLineEdit*>()->selectAll();
    QTest::keyClick(stepper, Qt::Key_3);
    EXPECT_EQ(stepper->text(), "2");
    EXPECT_EQ(FieldMessage::text(stepper),
              "The quantity is too large: at $400,000,000,000.00 a unit it comes to $1,000,000,000,000.00 or more");
    stepper->findChild<QLineEdit*>()->selectAll();
    QTest::keyClick(stepper, Qt::Key_1);
    EXPECT_EQ(FieldMessage::text(stepper), QString());
    EXPECT_EQ(row->quantityLabel()->text(), "Quantity: 1");
    row->quantityStepper()->stepUp();

    retype(row->unitCostField(), "500000000000");
    EXPECT_EQ(row->unitCostField()->message(),
              "The amount is too large: for 2 units it comes to $1,000,000,000,000.00 or more");
    EXPECT_EQ(sheet->draft().lineItems[0].unitCost, Decimal(5));
    // While the cost is refused the line's figures are not worked out.
    EXPECT_EQ(row->lineTotalRow()->value(), "\u2014");
    EXPECT_EQ(row->lineCostRow()->value(), "\u2014");
    retype(row->unitCostField(), "5");
    EXPECT_EQ(row->lineTotalRow()->value(), "$800,000,000,000.00");
    sheet->reject();
}

TEST_F(OrderEditorViewTest, AFailedSaveShowsWhyKeepsTheEntriesAndFocusesTheFieldAtFault)
{
    // No customer: the picker gives way to a hint, and Save says what is missing.
    addProduct("Mug");
    OrderEditorView* sheet = open();
    EXPECT_FALSE(sheet->customerPicker()->isVisible());
    EXPECT_TRUE(sheet->noCustomerHint()->isVisible());
    EXPECT_EQ(sheet->noCustomerHint()->text(), "Add a customer before saving an order.");
    EXPECT_EQ(sheet->focusWidget(), sheet->trackingNumberField());
    QTest::keyClick(sheet, Qt::Key_Return); // the default button
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(sheet->validationMessage(), "Select a customer before saving.");
    EXPECT_TRUE(sheet->validationLabel()->isVisible());
    sheet->reject();
    settle();

    // A blank name on every line: the first one left out gets the focus.
    addCustomer("Ava");
    sheet = open();
    QTest::keyClicks(sheet->trackingNumberField(), "1Z 99");
    OrderLineItemEditorRow* row = sheet->lineRows().first();
    row->productPicker()->setCurrentIndex(0);
    retype(row->nameField(), "   ");
    retype(sheet->discountField(), "3");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(sheet->validationMessage(), "Add at least one product line with a product name and quantity.");
    EXPECT_EQ(QApplication::focusWidget(), row->nameField());
    EXPECT_EQ(row->nameField()->text(), "   ");
    EXPECT_EQ(sheet->trackingNumberField()->text(), "1Z 99");
    EXPECT_EQ(sheet->discountField()->value(), Decimal(3));
    EXPECT_EQ(store->count<CustomerOrder>(), 0);

    // Cancel after the failed save leaves the store as it was.
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(store->count<CustomerOrder>(), 0);
    EXPECT_EQ(store->count<OrderLineItem>(), 0);
}

TEST_F(OrderEditorViewTest, AnOrderTheStoreRefusesKeepsTheSheetOpenWithTheReasonAndEveryEntry)
{
    addCustomer("Ava");
    addProduct("Mug");
    ASSERT_TRUE(store->save());
    // A rule of the file's own refuses some orders, in the file as the store opens it.
    store.reset();
    runOnFile(storePath(), "CREATE TRIGGER refuse_orders BEFORE INSERT ON CustomerOrder "
                           "WHEN NEW.customerNotes = 'Refused' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    StoreFixture::open();

    OrderEditorView* sheet = open();
    GrowingTextEdit* notes = sheet->customerNotesField();
    notes->setPlainText("Refused");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(editor.isNull());
    EXPECT_FALSE(sheet->validationMessage().isEmpty());
    EXPECT_TRUE(sheet->validationLabel()->isVisible());
    EXPECT_EQ(notes->toPlainText(), "Refused");
    EXPECT_EQ(sheet->lineRows().size(), 1);
    EXPECT_EQ(store->count<CustomerOrder>(), 0);
    EXPECT_EQ(sheet->savedOrder(), nullptr);

    notes->setPlainText("Gold foil, please");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor.isNull());
    ASSERT_EQ(store->count<CustomerOrder>(), 1);
    EXPECT_EQ(store->fetch<CustomerOrder>().first()->customerNotes(), "Gold foil, please");
}

// The due date is typed in the locale's short form (where no locale is named, the
// United States one) and saved with Return as read, its time of day kept; a text that is
// no date there stays in the field with the message under it, and neither Return nor
// Save saves the order.
TEST_F(OrderEditorViewTest, ATypedDueDateIsSavedAsReadOrRefusedUnderTheField)
{
    Customer* ava = addCustomer("Ava");
    Product* mug = addProduct("Mug");
    struct Case {
        const char* icu;
        QLocale qt;
        const char* shown;
        const char* typed;
        std::optional<QDate> saved;
        const char* message = "";
    };
    const QLocale us(QStringLiteral("en_US"));
    const QLocale german(QStringLiteral("de_DE"));
    const char* usForm = "month/day/year, like 12/22/26";
    const Case cases[] = {
        {"en_US", us, "12/15/26", "1/8/27", QDate(2027, 1, 8)},
        {"en_US", us, "12/15/26", "01/08/27", QDate(2027, 1, 8)},
        {"en_US", us, "12/15/26", "1/8/2027", QDate(2027, 1, 8)},
        {"en_US", us, "12/15/26", "3/15/27", QDate(2027, 3, 15)},
        {"en_US", us, "12/15/26", "13/45/27", std::nullopt, "There is no month 13: enter a date as "},
        {"en_US", us, "12/15/26", "Jan 8, 2027", std::nullopt, "Enter a date as "},
        {"en_US_POSIX", QLocale::c(), "12/15/26", "1/8/27", QDate(2027, 1, 8)}, // LANG unset, "C", "POSIX"
        {"en_US_POSIX", QLocale::c(), "12/15/26", "8.1.27", std::nullopt, "Enter a date as "},
        {"de_DE", german, "15.12.26", "8.1.27", QDate(2027, 1, 8)},
        {"de_DE", german, "15.12.26", "08.01.2027", QDate(2027, 1, 8)},
        {"de_DE", german, "15.12.26", "1/8/27", std::nullopt, "Enter a date as day.month.year, like 22.12.26"},
        {"de_DE", german, "15.12.26", "31.2.27", std::nullopt, "There is no day 31 in February 2027"},
    };
    const LocaleSwitch restore;
    const QDateTime due(QDate(2026, 12, 15), QTime(16, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.icu) + " \"" + c.typed + "\"");
        LocaleSwitch::set(c.icu, c.qt);
        auto made = makeOrder("QDV-20261201-001", ava, {makeLine("Mug", mug)});
        made->setDueDate(due);
        CustomerOrder* order = store->insert(std::move(made));
        OrderEditorView* sheet = open(order);
        DateField* field = sheet->dueDateField();
        EXPECT_EQ(field->text(), c.shown);

        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        if (c.saved) {
            EXPECT_TRUE(editor.isNull()) << "Return saves the order";
            EXPECT_EQ(order->dueDate(), QDateTime(*c.saved, QTime(12, 0))); // the day, at its midday
        } else {
            ASSERT_FALSE(editor.isNull()) << "a refused date saves nothing";
            QString wanted = QString::fromUtf8(c.message);
            if (wanted.endsWith(QStringLiteral("as ")))
                wanted += QString::fromUtf8(usForm);
            EXPECT_EQ(field->message(), wanted);
            EXPECT_EQ(field->date(), QDate(2026, 12, 15));
            EXPECT_EQ(field->text(), c.typed);
            expectMessageUnderField(field, c.typed);
            // Nor does Save, clicked: the field keeps the focus and its message.
            QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
            settle();
            ASSERT_FALSE(editor.isNull());
            EXPECT_TRUE(field->hasFocus());
            EXPECT_EQ(field->message(), wanted);
            EXPECT_EQ(order->dueDate(), due);
            sheet->reject();
            settle();
        }
        store->remove(order);
        settle();
    }
}

TEST_F(OrderEditorViewTest, EditingShowsTheOrderAndCancelWritesNothing)
{
    Customer* ava = addCustomer("Ava");
    Customer* ben = addCustomer("Ben");
    Product* mug = addProduct("Mug");
    mug->setIsActive(false);
    auto made = makeOrder("QDV-20250131-001", ben, {makeLine("Mug", mug)});
    made->setStatus(OrderStatus::inProduction);
    CustomerOrder* order = store->insert(std::move(made));
    ASSERT_TRUE(store->save());

    OrderEditorView* sheet = open(order);
    EXPECT_EQ(sheet->title(), "Edit Order");
    EXPECT_EQ(sheet->customerPicker()->currentText(), "Ben");
    EXPECT_EQ(sheet->statusPicker()->currentText(), "In Production");
    EXPECT_EQ(sheet->statusPicker()->count(), 14);
    // An inactive product is not offered, but its line keeps it, shows its name and says
    // why the picker is blank.
    OrderLineItemEditorRow* row = sheet->lineRows().first();
    EXPECT_EQ(row->productPicker()->count(), 1);
    EXPECT_EQ(row->productPicker()->currentIndex(), -1);
    EXPECT_EQ(row->productPicker()->placeholderText(), "Mug (inactive)");
    EXPECT_EQ(row->nameLabel()->text(), "Mug");
    EXPECT_EQ(row->fieldAtFault(), row->productPicker());

    sheet->customerPicker()->setCurrentIndex(0);
    sheet->statusPicker()->setCurrentIndex(0);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(order->customer(), ben);
    EXPECT_EQ(order->status(), OrderStatus::inProduction);
    EXPECT_FALSE(store->hasChanges());

    sheet = open(order);
    sheet->customerPicker()->setCurrentIndex(0);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(order->customer(), ava);
    EXPECT_EQ(order->lineItems().first()->product(), mug);
}

// The picker of customers and the two hints follow the store as it stands: a new order
// opened with no customer and no product offers the ones made afterwards (in another
// window) and takes the hints away, the last ones deleted bring the hints back, and a
// customer picked once there is one is saved.
TEST_F(OrderEditorViewTest, ThePickersAndHintsFollowCustomersAndProductsMadeOrDeletedAfterTheSheetOpened)
{
    OrderEditorView* sheet = open();
    const auto hints = [&] {
        return QStringList{sheet->customerPicker()->isVisible() ? "picker" : "customer hint",
                           sheet->noProductsHint()->isVisible() ? "product hint" : "no product hint"};
    };
    EXPECT_EQ(hints(), (QStringList{"customer hint", "product hint"}));
    EXPECT_NE(sheet->noCustomerHint()->isVisible(), sheet->customerPicker()->isVisible());

    Customer* ava = addCustomer("Ava");
    Product* mug = addProduct("Mug");
    settle();
    EXPECT_EQ(hints(), (QStringList{"picker", "no product hint"}));
    EXPECT_FALSE(sheet->noCustomerHint()->isVisible());
    // Offered, not chosen for the owner.
    EXPECT_EQ(sheet->customerPicker()->findText("Ava"), 0);
    EXPECT_EQ(sheet->customerPicker()->currentIndex(), -1);
    EXPECT_EQ(sheet->lineRows().first()->productPicker()->findText("Mug"), 1);

    store->remove(ava);
    store->remove(mug);
    settle();
    EXPECT_EQ(hints(), (QStringList{"customer hint", "product hint"}));
    EXPECT_TRUE(sheet->noCustomerHint()->isVisible());
    EXPECT_EQ(sheet->lineRows().first()->productPicker()->count(), 1);

    Customer* bea = addCustomer("Bea");
    settle();
    sheet->customerPicker()->setCurrentIndex(sheet->customerPicker()->findText("Bea"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(editor.isNull()) << sheet->validationMessage().toStdString();
    ASSERT_EQ(store->count<CustomerOrder>(), 1);
    EXPECT_EQ(store->first<CustomerOrder>()->customer(), bea);
}

// The totals and Re-price read the amounts as their fields show them: while one holds
// a text it refused, the totals are not worked out (each reads "—", and a line above
// them names the field), never those of the keys typed so far; Re-price changes nothing
// and takes the owner to the field; mended, both go on.
TEST_F(OrderEditorViewTest, TheTotalsAndRepricingStopAtAnAmountItsFieldRefused)
{
    Customer* ava = addCustomer("Ava");
    auto made = makeOrder("QDV-20250131-001", ava,
                          {new OrderLineItem(QUuid::createUuid(), nullptr, "Tee", 1, "", "", Decimal(20), Decimal(4))});
    CustomerOrder* order = store->insert(std::move(made));
    addTaxSettings(); // 10 % today, the order at 0 %
    ASSERT_TRUE(store->save());
    OrderEditorView* sheet = open(order);
    OrderLineItemEditorRow* row = sheet->lineRows().first();

    // "5,00" typed key by key (en_US): the 5 is taken at the first key, then the comma
    // is refused; no total is that of a $5 discount.
    retype(sheet->discountField(), "5");
    EXPECT_EQ(shownTotals().at(3), "Customer total $15.00");
    typeAfterText(sheet->discountField(), ",00");
    const QStringList notWorkedOut{"Subtotal \u2014",       "Taxable subtotal \u2014", "Sales tax (0%) \u2014",
                                   "Customer total \u2014", "Total cost \u2014",       "Expected gross profit \u2014",
                                   "Remaining balance \u2014"};
    EXPECT_EQ(shownTotals(), notWorkedOut);
    EXPECT_EQ(sheet->totalsStoppedLine()->text(), "Not calculated: Discount");
    // A quantity stepped meanwhile changes its line's figures, which do not read the
    // discount, but the order's totals stay not worked out.
    row->quantityStepper()->stepUp();
    EXPECT_EQ(row->lineTotalRow()->value(), "$40.00");
    EXPECT_EQ(shownTotals(), notWorkedOut);

    QTest::mouseClick(sheet->repriceButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->draft().salesTaxRate.toString(), "0");
    EXPECT_EQ(shownTotals(), notWorkedOut);
    EXPECT_TRUE(sheet->repriceButton()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), sheet->discountField());
    EXPECT_EQ(sheet->totalsStoppedLine()->text(), "Not re-priced: Discount");

    // Mended: the figures are those of the form as it reads, and Re-price goes on.
    retype(sheet->discountField(), "5.5");
    EXPECT_FALSE(sheet->totalsStoppedLine()->isVisible());
    EXPECT_EQ(shownTotals().at(3), "Customer total $34.50");
    QTest::mouseClick(sheet->repriceButton(), Qt::LeftButton);
    EXPECT_EQ(shownTotals().at(3), "Customer total $37.95");
    EXPECT_FALSE(sheet->totalsStoppedLine()->isVisible());
}

// What the sheet works out is held to what its amount fields keep: a product whose
// price, unit cost or line figures a line's fields would refuse fills no line (picked, or
// as a new order's first line), a total past the bound reads so, and neither Re-price
// nor Save puts such a figure into the form or the store; each says why.
TEST_F(OrderEditorViewTest, FiguresPastWhatTheAmountFieldsKeepAreNeitherFilledNorStored)
{
    const QString largest = largestAmount().currencyString();
    addCustomer("Ava");
    Product* plate = addProduct("Plate"); // its unit cost comes to 1.2 trillion
    plate->setBlankProductCost(*Decimal::fromCanonicalText("600000000000"));
    plate->setStandardMaterialCost(*Decimal::fromCanonicalText("600000000000"));
    Product* gold = addProduct("Gold");
    gold->setSuggestedRetailPrice(largestAmount());
    addTaxSettings(); // 10 % sales tax
    ASSERT_TRUE(store->save());

    // The first active product cannot be a line: the order starts with a blank one.
    OrderEditorView* sheet = open();
    ASSERT_EQ(sheet->lineRows().size(), 1);
    OrderLineItemEditorRow* row = sheet->lineRows().first();
    EXPECT_FALSE(row->item().productID.has_value());
    EXPECT_EQ(row->item().unitCost, Decimal(0));

    // The largest price is a line of its own; with the tax the total passes the bound.
    row->pickProduct(gold->id());
    EXPECT_EQ(row->item().unitRetailPrice, largestAmount());
    EXPECT_EQ(row->lineTotalRow()->value(), largest);
    EXPECT_EQ(shownTotals().at(3), "Customer total more than " + largest);
    // The plate fills nothing: the line keeps the gold, and says why under its picker.
    row->pickProduct(plate->id());
    EXPECT_EQ(row->item().productID, gold->id());
    EXPECT_EQ(row->productPicker()->currentText(), "Gold");
    EXPECT_EQ(row->unitCostField()->value(), Decimal(4 + 1));
    EXPECT_EQ(row->pickStoppedLine()->text(), "Not picked: the unit cost would pass " + largest);
    // Save stores nothing of it.
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(sheet->validationMessage(), "Not saved: the customer total would pass " + largest);
    EXPECT_EQ(store->count<CustomerOrder>(), 0);
    // Without the gold's price the order is saved.
    row->pickProduct(std::nullopt);
    EXPECT_EQ(row->pickStoppedLine()->text(), QString());
    retypeField(row->unitRetailField(), "12");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(store->count<CustomerOrder>(), 1);

    // An order priced at 0 % whose total would pass the bound at today's 10 %.
    CustomerOrder* order = store->insert(makeOrder(
        "QDV-20250131-002", store->first<Customer>(),
        {new OrderLineItem(QUuid::createUuid(), nullptr, "Tee", 1, "", "",
                           *Decimal::fromCanonicalText("950000000000"), Decimal(4))}));
    order->setTotalSale(*Decimal::fromCanonicalText("950000000000"));
    order->setTotalCost(Decimal(4));
    order->setExpectedGrossProfit(*Decimal::fromCanonicalText("949999999996"));
    ASSERT_TRUE(store->save());
    sheet = open(order);
    const QStringList before = shownTotals();
    QTest::mouseClick(sheet->repriceButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->draft().salesTaxRate, Decimal(0));
    EXPECT_EQ(shownTotals(), before);
    EXPECT_EQ(sheet->totalsStoppedLine()->text(), "Not re-priced: the customer total would pass " + largest);
    // Saved as it was priced, it keeps its figures.
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(order->totalSale(), *Decimal::fromCanonicalText("950000000000"));
    EXPECT_EQ(order->salesTaxRate(), Decimal(0));
}

TEST_F(OrderEditorViewTest, TheSheetShowsTheOrdersRateAndRepricesAtTodaysOnlyWhenAskedAndSaved)
{
    Customer* ava = addCustomer("Ava");
    addTaxSettings(); // 10 % today
    // Priced at 8.25 % before the rate rose: 85.38 taxed 7.04, paid in full.
    auto made = makeOrder("QDV-20250131-001", ava,
                          {new OrderLineItem(QUuid::createUuid(), nullptr, "Tee", 3, "", "",
                                             *Decimal::fromCanonicalText("28.46"), Decimal(4))});
    made->setSalesTaxRate(*Decimal::fromCanonicalText("8.25"));
    made->setSalesTaxAmount(*Decimal::fromCanonicalText("7.04"));
    made->setTotalSale(*Decimal::fromCanonicalText("92.42"));
    made->setTotalCost(Decimal(12));
    made->setExpectedGrossProfit(*Decimal::fromCanonicalText("73.38"));
    made->setDepositAmount(*Decimal::fromCanonicalText("92.42"));
    CustomerOrder* order = store->insert(std::move(made));
    ASSERT_TRUE(store->save());

    // A tracking number typed and saved: nothing of its money moves.
    OrderEditorView* sheet = open(order);
    EXPECT_EQ(shownTotals().at(2), "Sales tax (8.25%) $7.04");
    EXPECT_TRUE(sheet->repriceButton()->isVisible());
    EXPECT_EQ(sheet->repriceButton()->text(), "Re-price at Today's Rate (10% instead of 8.25%)");
    QTest::keyClicks(sheet->trackingNumberField(), "1Z999AA10123456784");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(order->shippingTrackingNumber(), "1Z999AA10123456784");
    EXPECT_EQ(order->salesTaxAmount().toString(), "7.04");
    EXPECT_EQ(order->totalSale().toString(), "92.42");
    EXPECT_TRUE(order->remainingBalance().isZero());

    // Re-priced in the form: the rows follow, the offer goes, and Cancel keeps the order as it was.
    sheet = open(order);
    QTest::mouseClick(sheet->repriceButton(), Qt::LeftButton);
    EXPECT_EQ(shownTotals().mid(2, 2), QStringList({"Sales tax (10%) $8.54", "Customer total $93.92"}));
    EXPECT_EQ(shownTotals().at(6), "Remaining balance $1.50");
    EXPECT_FALSE(sheet->repriceButton()->isVisible());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(order->totalSale().toString(), "92.42");
    EXPECT_EQ(order->salesTaxRate().toString(), "8.25");

    // Re-priced and saved.
    sheet = open(order);
    QTest::mouseClick(sheet->repriceButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(order->salesTaxRate().toString(), "10");
    EXPECT_EQ(order->totalSale().toString(), "93.92");
    EXPECT_EQ(order->remainingBalance().toString(), "1.5");

    // The offer follows the settings page while the sheet is open.
    sheet = open(order);
    EXPECT_FALSE(sheet->repriceButton()->isVisible());
    store->first<BusinessSettings>()->setSalesTaxRate(*Decimal::fromCanonicalText("10.5"));
    store->processPendingChanges();
    EXPECT_TRUE(sheet->repriceButton()->isVisible());
    EXPECT_EQ(sheet->repriceButton()->text(), "Re-price at Today's Rate (10.5% instead of 10%)");
    sheet->reject();
    settle();
}

// A due date the owner sets is a day, kept at its midday: the one a new order starts
// with, and one picked in the calendar. One left alone keeps its moment.
TEST_F(OrderEditorViewTest, ADueDateSetIsKeptAtMiddayAndOneLeftAloneKeepsItsMoment)
{
    Customer* ava = addCustomer("Ava");
    Product* mug = addProduct("Mug");
    OrderEditorView* sheet = open();
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(editor.isNull());
    const QList<CustomerOrder*> made = store->fetch<CustomerOrder>();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.front()->dueDate(), QDateTime(QDate::currentDate().addDays(7), QTime(12, 0)));

    auto late = makeOrder("QDV-20261201-001", ava, {makeLine("Mug", mug)});
    const QDateTime due(QDate(2026, 12, 15), QTime(23, 40));
    late->setDueDate(due);
    CustomerOrder* order = store->insert(std::move(late));
    sheet = open(order);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(order->dueDate(), due);

    sheet = open(order);
    DateField* field = sheet->dueDateField();
    field->showCalendar();
    ASSERT_NE(field->calendar(), nullptr);
    field->calendar()->setSelectedDate(QDate(2027, 1, 4));
    emit field->calendar()->activated(QDate(2027, 1, 4));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(order->dueDate(), QDateTime(QDate(2027, 1, 4), QTime(12, 0)));
}
