// Two editor sheets over one record, as two windows of the studio open it: what one
// saves is never undone by the other's Save, the other shows it before its own Save, a
// field changed in both waits for the owner's choice, and a record deleted elsewhere
// saves nothing.

#include "support/DesktopInput.h"
#include "support/StoreFixture.h"

#include "ui/components/DecimalField.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/RecordChangesPanel.h"
#include "ui/components/StoppedLine.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrderLineItemEditorRow.h"
#include "ui/screens/products/ProductEditorView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class TwoWindowEditingTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        ada = addCustomer("Ada");
        mug = addProduct("Mug");
        order = store->insert(makeOrder("QDV-1", ada, {makeLine("Mug", mug), makeLine("Proof Revision")}));
        ASSERT_TRUE(store->save());
    }

    template <typename Sheet>
    Sheet* shown(Sheet* sheet)
    {
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        EXPECT_TRUE(showActive(sheet));
        return sheet;
    }

    OrderEditorView* openOrder(CustomerOrder* edited = nullptr)
    {
        return shown(new OrderEditorView(*store, edited ? edited : order, store->fetch<Customer>(),
                                         store->fetch<Product>(), store->first<BusinessSettings>()));
    }

    // A line of the product of its name (made when the store has none), its quantity,
    // personalization and materials.
    struct LineOf {
        QString name;
        std::int64_t quantity = 1;
        QString personalization;
        QString materials;
    };
    Product* productNamed(const QString& name)
    {
        for (Product* product : store->fetch<Product>()) {
            if (product->name() == name)
                return product;
        }
        return addProduct(name);
    }
    CustomerOrder* addOrder(const QString& number, const QList<LineOf>& lines)
    {
        QList<OrderLineItem*> items;
        for (const LineOf& line : lines)
            items.append(new OrderLineItem(QUuid::createUuid(), productNamed(line.name), line.name, line.quantity,
                                           line.personalization, line.materials, Decimal(10), Decimal(4)));
        CustomerOrder* made = store->insert(makeOrder(number, ada, items));
        EXPECT_TRUE(store->save());
        return made;
    }

    // The lines of the order with that number as stored, read back from the file: name,
    // product (or "custom"), quantity, personalization and materials.
    QStringList linesOf(const QString& number)
    {
        reopen();
        QStringList lines;
        for (const CustomerOrder* stored : store->fetch<CustomerOrder>()) {
            if (stored->orderNumber() != number)
                continue;
            for (const OrderLineItem* line : stored->lineItems())
                lines.append(QStringLiteral("%1 (%2) × %3 %4 %5")
                                 .arg(line->productNameSnapshot(),
                                      line->product() ? line->product()->name() : QStringLiteral("custom"))
                                 .arg(qint64(line->quantity()))
                                 .arg(line->personalization(), line->materialNotes())
                                 .trimmed());
        }
        return lines;
    }

    // The questions the sheet asks now.
    static QStringList asked(const OrderEditorView* sheet)
    {
        QStringList questions;
        for (qsizetype row = 0; sheet->recordChanges()->conflictText(row); ++row)
            questions.append(sheet->recordChanges()->conflictText(row)->text());
        return questions;
    }

    // The end of the event-loop turn: the store announces what changed, the sheets follow.
    void settle()
    {
        store->processPendingChanges();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void pick(QComboBox* picker, const QString& text)
    {
        const int index = picker->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }

    // Saves the sheet as the owner does; whether it closed.
    static bool save(EditorSheet* sheet)
    {
        QPointer<EditorSheet> watched = sheet;
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        return watched.isNull() || !watched->isVisible();
    }

    // Whether the widget is wholly in view within the scrolling area.
    static bool inView(const QScrollArea* area, const QWidget* widget)
    {
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        return area->viewport()->rect().contains(shown);
    }

    // The order's lines as stored: name, product (or "custom") and materials.
    QStringList storedLines()
    {
        reopen();
        QStringList lines;
        for (const OrderLineItem* line : store->fetch<CustomerOrder>().first()->lineItems())
            lines.append(QStringLiteral("%1 (%2) %3 %4")
                             .arg(line->productNameSnapshot(),
                                  line->product() ? line->product()->name() : QStringLiteral("custom"),
                                  line->unitRetailPrice().currencyString(), line->materialNotes())
                             .trimmed());
        return lines;
    }

    Customer* ada = nullptr;
    Product* mug = nullptr;
    CustomerOrder* order = nullptr;
};

} // namespace

TEST_F(TwoWindowEditingTest, AnOrderSavedInOneWindowKeepsWhatTheOtherSavedMeanwhile)
{
    OrderEditorView* first = openOrder();
    pick(first->statusPicker(), "Design Needed");

    OrderEditorView* second = openOrder();
    pick(second->paymentStatusPicker(), "Paid");
    retype(second->trackingNumberField(), "1Z999");
    ASSERT_TRUE(save(second));
    settle();

    // The first window shows the second's change before its own Save, and says so.
    EXPECT_EQ(first->paymentStatusPicker()->currentText(), "Paid");
    EXPECT_EQ(first->trackingNumberField()->text(), "1Z999");
    EXPECT_EQ(first->statusPicker()->currentText(), "Design Needed");
    EXPECT_TRUE(first->recordChanges()->changedLine()->isVisible());
    EXPECT_EQ(first->recordChanges()->changedLine()->text().toStdString(),
              "Changed in another window: Payment status, Shipping tracking number.");

    ASSERT_TRUE(save(first));
    settle();
    reopen();
    CustomerOrder* stored = store->fetch<CustomerOrder>().first();
    EXPECT_EQ(stored->status(), OrderStatus::designNeeded);
    EXPECT_EQ(stored->paymentStatus(), PaymentStatus::paid);
    EXPECT_EQ(stored->shippingTrackingNumber(), "1Z999");
    EXPECT_EQ(stored->lineItems().size(), 2);
}

TEST_F(TwoWindowEditingTest, AnOrderFieldChangedInBothIsTheOwnersToChoose)
{
    OrderEditorView* first = openOrder();
    pick(first->statusPicker(), "Design Needed");
    retype(first->trackingNumberField(), "HERE-1");

    OrderEditorView* second = openOrder();
    pick(second->statusPicker(), "Shipped");
    ASSERT_TRUE(save(second));
    settle();

    // Both values are shown; nothing is decided for the owner.
    RecordChangesPanel* changes = first->recordChanges();
    ASSERT_NE(changes->keepMineButton(0), nullptr);
    EXPECT_EQ(changes->keepMineButton(0)->text(), "Keep Design Needed");
    EXPECT_EQ(changes->useStoredButton(0)->text(), "Use Shipped");
    EXPECT_EQ(changes->keepMineButton(1), nullptr);
    EXPECT_EQ(first->statusPicker()->currentText(), "Design Needed");

    // Save waits for the choice and writes nothing meanwhile.
    ASSERT_TRUE(showActive(first));
    EXPECT_FALSE(save(first));
    EXPECT_EQ(first->stoppedLine()->text().toStdString(), "Not saved: choose what to keep for Order status");
    EXPECT_EQ(order->status(), OrderStatus::shipped);
    EXPECT_EQ(order->shippingTrackingNumber(), "");
    EXPECT_TRUE(changes->keepMineButton(0)->hasFocus());

    QTest::mouseClick(changes->keepMineButton(0), Qt::LeftButton);
    EXPECT_EQ(changes->keepMineButton(0), nullptr);
    EXPECT_FALSE(first->stoppedLine()->isVisible());
    ASSERT_TRUE(save(first));
    EXPECT_EQ(order->status(), OrderStatus::designNeeded);
    EXPECT_EQ(order->shippingTrackingNumber(), "HERE-1");
}

TEST_F(TwoWindowEditingTest, TheOtherWindowsValueTakenForAConflictIsShownAndSaved)
{
    OrderEditorView* first = openOrder();
    pick(first->statusPicker(), "Design Needed");
    OrderEditorView* second = openOrder();
    pick(second->statusPicker(), "Shipped");
    ASSERT_TRUE(save(second));
    settle();

    QTest::mouseClick(first->recordChanges()->useStoredButton(0), Qt::LeftButton);
    EXPECT_EQ(first->statusPicker()->currentText(), "Shipped");
    ASSERT_TRUE(save(first));
    EXPECT_EQ(order->status(), OrderStatus::shipped);
}

TEST_F(TwoWindowEditingTest, AnActionInAnotherWindowIsShownAndKeptLikeASave)
{
    OrderEditorView* sheet = openOrder();
    retype(sheet->trackingNumberField(), "1Z1");
    // Mark Paid, Advance Status, a proof action: each changes the record directly.
    order->setPaymentStatus(PaymentStatus::paid);
    order->setLineItems({});
    settle();
    EXPECT_EQ(sheet->paymentStatusPicker()->currentText(), "Paid");
    EXPECT_TRUE(sheet->lineRows().isEmpty());
    EXPECT_EQ(sheet->recordChanges()->changedLine()->text().toStdString(),
              "Changed in another window: Payment status, Products.");
}

TEST_F(TwoWindowEditingTest, AProductsPriceSavedElsewhereStaysWhenItsNameIsSavedHere)
{
    auto* first = shown(new ProductEditorView(*store, mug));
    retype(first->nameField(), "Travel Mug");

    auto* second = shown(new ProductEditorView(*store, mug));
    retype(second->retailPriceField(), "19");
    ASSERT_TRUE(save(second));
    settle();
    EXPECT_EQ(first->draft().suggestedRetailPrice, Decimal(19));

    ASSERT_TRUE(save(first));
    reopen();
    Product* stored = store->fetch<Product>().first();
    EXPECT_EQ(stored->name(), "Travel Mug");
    EXPECT_EQ(stored->suggestedRetailPrice(), Decimal(19));
}

TEST_F(TwoWindowEditingTest, ACustomerChangedInBothWindowsAsksAndKeepsTheRest)
{
    auto* first = new CustomerEditorView(*store, ada);
    shown(first);
    retype(first->emailField(), "ada@here.test");
    retype(first->nameField(), "Ada Lovelace");

    auto* second = shown(new CustomerEditorView(*store, ada));
    retype(second->phoneField(), "555-0100");
    retype(second->nameField(), "Ada King");
    ASSERT_TRUE(save(second));
    settle();

    EXPECT_EQ(first->phoneField()->text(), "555-0100");
    EXPECT_EQ(first->nameField()->text(), "Ada Lovelace");
    EXPECT_FALSE(save(first));
    EXPECT_EQ(ada->name(), "Ada King");
    QTest::mouseClick(first->recordChanges()->keepMineButton(0), Qt::LeftButton);
    ASSERT_TRUE(save(first));
    reopen();
    Customer* stored = store->fetch<Customer>().first();
    EXPECT_EQ(stored->name(), "Ada Lovelace");
    EXPECT_EQ(stored->email(), "ada@here.test");
    EXPECT_EQ(stored->phoneNumber(), "555-0100");
}

TEST_F(TwoWindowEditingTest, ARecordDeletedWhileItsSheetIsOpenIsSaidAndNothingIsSaved)
{
    OrderEditorView* orderSheet = openOrder();
    retype(orderSheet->trackingNumberField(), "1Z1");
    auto* customerSheet = shown(new CustomerEditorView(*store, ada));
    retype(customerSheet->emailField(), "ada@here.test");

    store->remove(order);
    store->remove(ada);
    settle();
    for (EditorSheet* sheet : std::initializer_list<EditorSheet*>{orderSheet, customerSheet}) {
        // The sheet stays, with what the owner typed, and says what happened.
        ASSERT_TRUE(sheet->isVisible());
        EXPECT_TRUE(sheet->recordChanges()->deletedLine()->isVisible());
        EXPECT_EQ(sheet->recordChanges()->deletedLine()->text(),
                  "Deleted in another window: nothing here can be saved. Cancel closes this sheet.");
        EXPECT_FALSE(sheet->saveButton()->isEnabled());
        sheet->save();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->stoppedLine()->text(), "Not saved: deleted in another window");
    }
    EXPECT_EQ(orderSheet->trackingNumberField()->text(), "1Z1");
    EXPECT_TRUE(order->isDeleted());
    EXPECT_EQ(store->count<CustomerOrder>(), 0);
    EXPECT_EQ(store->count<Customer>(), 0);
    EXPECT_EQ(store->count<OrderLineItem>(), 0);
}

// Records the sheet names are taken from the store as it stands: a product or customer
// made after the sheet opened and set in another window is shown and kept by this Save.
TEST_F(TwoWindowEditingTest, AProductMadeSinceAndSavedOnALineElsewhereKeepsItsProductHere)
{
    OrderEditorView* first = openOrder();
    Product* tote = addProduct("Tote");
    settle();

    OrderEditorView* second = openOrder();
    second->addProductLine();
    second->lineRows().last()->pickProduct(tote->id());
    ASSERT_TRUE(save(second));
    settle();
    ASSERT_EQ(first->lineRows().size(), 3);
    EXPECT_EQ(first->lineRows().last()->productPicker()->currentText(), "Tote");

    retype(first->trackingNumberField(), "1Z2");
    ASSERT_TRUE(save(first));
    EXPECT_EQ(storedLines(), (QStringList{"Mug (Mug) $10.00", "Proof Revision (custom) $10.00", "Tote (Tote) $12.00"}));
    EXPECT_EQ(store->first<CustomerOrder>()->shippingTrackingNumber(), "1Z2");
}

TEST_F(TwoWindowEditingTest, ACustomerMadeSinceAndSetElsewhereIsShownAndKeptHere)
{
    OrderEditorView* first = openOrder();
    addCustomer("Bea");
    settle();

    OrderEditorView* second = openOrder();
    pick(second->customerPicker(), "Bea");
    ASSERT_TRUE(save(second));
    settle();
    EXPECT_EQ(first->customerPicker()->currentText(), "Bea");
    EXPECT_EQ(first->recordChanges()->changedLine()->text().toStdString(), "Changed in another window: Customer.");

    retype(first->trackingNumberField(), "1Z3");
    ASSERT_TRUE(save(first));
    reopen();
    const CustomerOrder* stored = store->first<CustomerOrder>();
    ASSERT_NE(stored->customer(), nullptr);
    EXPECT_EQ(stored->customer()->name(), "Bea");
    EXPECT_EQ(stored->shippingTrackingNumber(), "1Z3");
}

TEST_F(TwoWindowEditingTest, TheOrdersCustomerDeletedElsewhereIsSaidNoLongerOfferedAndAnotherCanBeSaved)
{
    Customer* bea = addCustomer("Bea");
    ASSERT_TRUE(store->save());
    OrderEditorView* sheet = openOrder();
    retype(sheet->trackingNumberField(), "1Z4");

    store->remove(ada);
    settle();
    EXPECT_EQ(sheet->recordChanges()->changedLine()->text().toStdString(),
              "Customer Ada was deleted in another window.");
    EXPECT_EQ(sheet->customerPicker()->findText("Ada"), -1);
    EXPECT_EQ(sheet->customerPicker()->currentIndex(), -1);
    EXPECT_TRUE(sheet->saveButton()->isEnabled());

    // Save asks for a customer; one picked, it goes through.
    EXPECT_FALSE(save(sheet));
    EXPECT_EQ(sheet->validationMessage(), "Select a customer before saving.");
    pick(sheet->customerPicker(), "Bea");
    ASSERT_TRUE(save(sheet));
    EXPECT_EQ(order->customer(), bea);
    EXPECT_EQ(order->shippingTrackingNumber(), "1Z4");
}

// The lines are merged one by one: only the same line changed in both is asked about.
TEST_F(TwoWindowEditingTest, TwoLinesChangedInTwoWindowsAreBothStoredWithoutAQuestion)
{
    OrderEditorView* first = openOrder();
    retype(first->lineRows()[0]->materialsField(), "Gold rim");
    OrderEditorView* second = openOrder();
    retype(second->lineRows()[1]->materialsField(), "Second round");
    ASSERT_TRUE(save(second));
    settle();

    EXPECT_EQ(first->recordChanges()->keepMineButton(0), nullptr);
    EXPECT_EQ(first->recordChanges()->changedLine()->text().toStdString(), "Changed in another window: Products.");
    EXPECT_EQ(first->lineRows()[1]->materialsField()->text(), "Second round");
    EXPECT_EQ(first->lineRows()[0]->materialsField()->text(), "Gold rim");
    ASSERT_TRUE(save(first));
    EXPECT_EQ(storedLines(),
              (QStringList{"Mug (Mug) $10.00 Gold rim", "Proof Revision (custom) $10.00 Second round"}));
}

TEST_F(TwoWindowEditingTest, ALinesPriceChangedInBothIsAskedWithBothPricesAndTheChoiceNamesTheFieldAsItIsNow)
{
    OrderEditorView* first = openOrder();
    retype(first->lineRows()[0]->unitRetailField(), "18");
    OrderEditorView* second = openOrder();
    retype(second->lineRows()[0]->unitRetailField(), "20");
    retype(second->lineRows()[1]->materialsField(), "Second round");
    ASSERT_TRUE(save(second));
    settle();

    RecordChangesPanel* changes = first->recordChanges();
    ASSERT_NE(changes->conflictText(0), nullptr);
    EXPECT_EQ(changes->conflictText(0)->text().toStdString(),
              "Mug: unit retail $20.00 there, $18.00 here. Which do you keep?");
    EXPECT_EQ(changes->keepMineButton(0)->text(), "Keep $18.00");
    EXPECT_EQ(changes->useStoredButton(0)->text(), "Use $20.00");
    EXPECT_EQ(changes->conflictText(1), nullptr);
    // The other line's change is taken in meanwhile.
    EXPECT_EQ(first->lineRows()[1]->materialsField()->text(), "Second round");
    EXPECT_FALSE(save(first));
    EXPECT_EQ(first->stoppedLine()->text().toStdString(), "Not saved: choose what to keep for Mug");

    // Typed again here: the choice names the price as the field holds it now.
    retype(first->lineRows()[0]->unitRetailField(), "19");
    QCoreApplication::processEvents();
    EXPECT_EQ(changes->keepMineButton(0)->text(), "Keep $19.00");
    QTest::mouseClick(changes->useStoredButton(0), Qt::LeftButton);
    EXPECT_EQ(first->lineRows()[0]->unitRetailField()->text(), "$20.00");
    ASSERT_TRUE(save(first));
    EXPECT_EQ(storedLines(),
              (QStringList{"Mug (Mug) $20.00", "Proof Revision (custom) $10.00 Second round"}));
}

TEST_F(TwoWindowEditingTest, ALineAddedInEachWindowIsKeptInBoth)
{
    OrderEditorView* first = openOrder();
    first->addProductLine();
    retype(first->lineRows().last()->nameField(), "Gift wrap");
    OrderEditorView* second = openOrder();
    second->addProductLine();
    retype(second->lineRows().last()->nameField(), "Sticker");
    ASSERT_TRUE(save(second));
    settle();

    ASSERT_EQ(first->lineRows().size(), 4);
    EXPECT_EQ(first->lineRows()[3]->nameField()->text(), "Gift wrap");
    EXPECT_EQ(first->recordChanges()->keepMineButton(0), nullptr);
    ASSERT_TRUE(save(first));
    EXPECT_EQ(storedLines(), (QStringList{"Mug (Mug) $10.00", "Proof Revision (custom) $10.00",
                                          "Sticker (custom) $0.00", "Gift wrap (custom) $0.00"}));
}

// "Keep …" names the value its field holds now, also after a calculation fills it.
TEST_F(TwoWindowEditingTest, TheKeepChoiceFollowsTheFieldRetypedOrCalculatedAndSavesWhatItNames)
{
    auto* first = shown(new ProductEditorView(*store, mug));
    retype(first->retailPriceField(), "2.50");
    auto* second = shown(new ProductEditorView(*store, mug));
    retype(second->retailPriceField(), "7.50");
    ASSERT_TRUE(save(second));
    settle();

    RecordChangesPanel* changes = first->recordChanges();
    ASSERT_NE(changes->keepMineButton(0), nullptr);
    EXPECT_EQ(changes->keepMineButton(0)->text(), "Keep $2.50");
    EXPECT_EQ(changes->useStoredButton(0)->text(), "Use $7.50");
    retype(first->retailPriceField(), "3");
    QCoreApplication::processEvents();
    EXPECT_EQ(changes->keepMineButton(0)->text(), "Keep $3.00");

    // Blank 4, material 1, 10 minutes at 25 an hour, at 60 %: 22.92.
    QTest::mouseClick(first->calculateButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes->keepMineButton(0)->text(), "Keep $22.92");
    EXPECT_NE(changes->conflictText(0)->text().indexOf("Here: $22.92."), -1);
    QTest::mouseClick(changes->keepMineButton(0), Qt::LeftButton);
    ASSERT_TRUE(save(first));
    EXPECT_EQ(mug->suggestedRetailPrice(), *Decimal::fromCanonicalText("22.92"));
}

// A long value in a conflict: the question stays in view, the whole value is there on
// demand and scrolls, and the form keeps room to work, at the least height a sheet gets
// (a 1024×640 screen).
TEST_F(TwoWindowEditingTest, ALongNoteInConflictIsReadWholeWhileTheQuestionAndTheFormKeepTheirRoom)
{
    const QString here = QStringLiteral("Here, ").repeated(333) + QStringLiteral("end of mine.");
    const QString there = QStringLiteral("There ").repeated(333) + QStringLiteral("end of theirs.");
    ASSERT_GE(here.size(), 2000);
    OrderEditorView* first = openOrder();
    first->setFixedSize(680, 600);
    first->internalNotesField()->setPlainText(here);
    first->customerNotesField()->setPlainText(QStringLiteral("Mine too: ").repeated(200));
    order->setInternalProductionNotes(there);
    order->setCustomerNotes(QStringLiteral("Theirs: ").repeated(250));
    settle();
    QCoreApplication::processEvents();

    RecordChangesPanel* changes = first->recordChanges();
    QScrollArea* rows = changes->conflictScroll();
    ASSERT_NE(changes->conflictText(1), nullptr);
    // The question in view, its values shortened there.
    EXPECT_TRUE(inView(rows, changes->conflictText(0)));
    EXPECT_TRUE(changes->conflictText(0)->text().endsWith("Which do you keep?"));
    EXPECT_LT(changes->conflictText(0)->text().size(), 300);

    // Shown whole: the owner's whole text is there, and the rows scroll to reach it.
    ASSERT_TRUE(changes->showWholeButton(1)->isVisible());
    QTest::mouseClick(changes->showWholeButton(1), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QLabel* whole = changes->wholeValues(1);
    EXPECT_TRUE(whole->isVisible());
    EXPECT_NE(whole->text().indexOf(here), -1);
    EXPECT_NE(whole->text().indexOf(there), -1);
    EXPECT_GT(rows->verticalScrollBar()->maximum(), 0);
    rows->ensureWidgetVisible(whole, 0, 0);
    rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
    const QPoint end = whole->mapTo(rows->viewport(), QPoint(0, whole->height()));
    EXPECT_LE(end.y(), rows->viewport()->height());

    // The form keeps room for a few rows.
    const QScrollArea* form = first->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(form, nullptr);
    EXPECT_GE(form->viewport()->height(), 4 * first->trackingNumberField()->height());
}

// The line under Save names the choices still to make, and goes with the last.
TEST_F(TwoWindowEditingTest, TheLineUnderSaveNamesTheChoicesStillToMake)
{
    OrderEditorView* first = openOrder();
    pick(first->statusPicker(), "Design Needed");
    retype(first->trackingNumberField(), "HERE-1");
    OrderEditorView* second = openOrder();
    pick(second->statusPicker(), "Shipped");
    retype(second->trackingNumberField(), "THERE-1");
    ASSERT_TRUE(save(second));
    settle();

    EXPECT_FALSE(save(first));
    EXPECT_EQ(first->stoppedLine()->text().toStdString(),
              "Not saved: choose what to keep for Order status, Shipping tracking number");
    QTest::mouseClick(first->recordChanges()->useStoredButton(0), Qt::LeftButton);
    EXPECT_EQ(first->stoppedLine()->text().toStdString(), "Not saved: choose what to keep for Shipping tracking number");
    QTest::mouseClick(first->recordChanges()->keepMineButton(0), Qt::LeftButton);
    EXPECT_FALSE(first->stoppedLine()->isVisible());
    ASSERT_TRUE(save(first));
    EXPECT_EQ(order->status(), OrderStatus::shipped);
    EXPECT_EQ(order->shippingTrackingNumber(), "HERE-1");
}

// With several choices scrolling in their room, a choice made leaves the rows where the
// owner scrolled them: the choice that took its place has the focus and is in view; with
// the last one made, Save has the focus.
TEST_F(TwoWindowEditingTest, AChoiceMadeKeepsThePlaceAndFocusesTheNextChoice)
{
    OrderEditorView* first = openOrder();
    first->setFixedSize(680, 600);
    pick(first->statusPicker(), "Design Needed");
    pick(first->paymentStatusPicker(), "Paid");
    pick(first->proofApprovalPicker(), rawValue(ProofApprovalStatus::sentToCustomer));
    retype(first->trackingNumberField(), "HERE-1");
    first->customerNotesField()->setPlainText("Mine");
    first->internalNotesField()->setPlainText("Mine");
    order->setStatus(OrderStatus::shipped);
    order->setPaymentStatus(PaymentStatus::refunded);
    order->setProofApprovalStatus(ProofApprovalStatus::approved);
    order->setShippingTrackingNumber("THERE-1");
    order->setCustomerNotes("Theirs");
    order->setInternalProductionNotes("Theirs");
    settle();
    QCoreApplication::processEvents();

    RecordChangesPanel* changes = first->recordChanges();
    QScrollArea* rows = changes->conflictScroll();
    ASSERT_NE(changes->keepMineButton(5), nullptr);
    ASSERT_GT(rows->verticalScrollBar()->maximum(), 0);
    rows->ensureWidgetVisible(changes->keepMineButton(3), 0, 0);
    const int scrolled = rows->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    ASSERT_TRUE(inView(rows, changes->keepMineButton(3)));
    const QString next = changes->conflictText(4)->text();

    QTest::mouseClick(changes->keepMineButton(3), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes->conflictText(3)->text(), next);
    EXPECT_TRUE(changes->keepMineButton(3)->hasFocus());
    EXPECT_TRUE(inView(rows, changes->keepMineButton(3)));
    EXPECT_GT(rows->verticalScrollBar()->value(), 0);

    // By the keyboard, to the last.
    while (changes->keepMineButton(0)) {
        ASSERT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "keepMineButton");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(first->saveButton()->hasFocus());
    ASSERT_TRUE(save(first));
    EXPECT_EQ(order->shippingTrackingNumber(), "HERE-1");
    EXPECT_EQ(order->status(), OrderStatus::designNeeded);
}

// A field holding a text the owner typed and it refused was changed here: the other
// window's change of it is a choice whose "Here" is what was typed, not a value put over
// the text. Keep leaves the text (Save refuses it as ever); Use puts the stored value in
// its place. Alike for a date, an amount of the sheet's own and a line's price.
TEST_F(TwoWindowEditingTest, ARefusedTextIsTheOwnersChangeSoAChangeElsewhereAsksRatherThanReplacingIt)
{
    OrderEditorView* first = openOrder();
    retype(first->dueDateField(), "13/45/27");
    EXPECT_FALSE(first->dueDateField()->finishTyping());
    retype(first->lineRows()[0]->unitRetailField(), "18,50");
    retype(first->discountField(), "12,50");
    ASSERT_TRUE(first->discountField()->holdsRefusedText());
    ASSERT_TRUE(first->lineRows()[0]->unitRetailField()->holdsRefusedText());

    OrderEditorView* second = openOrder();
    retype(second->dueDateField(), "1/20/27");
    ASSERT_TRUE(second->dueDateField()->finishTyping());
    retype(second->lineRows()[0]->unitRetailField(), "20");
    retype(second->discountField(), "3");
    ASSERT_TRUE(save(second));
    settle();

    RecordChangesPanel* changes = first->recordChanges();
    QStringList asked;
    QStringList keep;
    for (qsizetype row = 0; changes->conflictText(row); ++row) {
        asked.append(changes->conflictText(row)->text());
        keep.append(changes->keepMineButton(row)->text());
    }
    EXPECT_EQ(asked, (QStringList{
                         "Due date was changed here and in another window. Saved there: 1/20/27. Here: 13/45/27. "
                         "Which do you keep?",
                         "Mug: unit retail $20.00 there, 18,50 here. Which do you keep?",
                         "Discount was changed here and in another window. Saved there: $3.00. Here: 12,50. "
                         "Which do you keep?"}));
    EXPECT_EQ(keep, (QStringList{"Keep 13/45/27", "Keep 18,50", "Keep 12,50"}));
    // Until chosen, every text stays as typed.
    EXPECT_EQ(first->dueDateField()->text(), "13/45/27");
    EXPECT_EQ(first->lineRows()[0]->unitRetailField()->text(), "18,50");
    EXPECT_EQ(first->discountField()->text(), "12,50");

    QTest::mouseClick(changes->keepMineButton(0), Qt::LeftButton);
    EXPECT_EQ(first->dueDateField()->text(), "13/45/27");
    EXPECT_FALSE(first->dueDateField()->message().isEmpty());
    QTest::mouseClick(changes->useStoredButton(0), Qt::LeftButton);
    QTest::mouseClick(changes->useStoredButton(0), Qt::LeftButton);
    EXPECT_EQ(changes->keepMineButton(0), nullptr);
    for (DecimalField* taken : {first->lineRows()[0]->unitRetailField(), first->discountField()}) {
        EXPECT_FALSE(taken->holdsRefusedText()) << taken->text().toStdString();
        EXPECT_EQ(taken->message(), QString());
    }
    EXPECT_EQ(first->lineRows()[0]->unitRetailField()->text(), "$20.00");
    EXPECT_EQ(first->discountField()->text(), "$3.00");

    // The date kept as typed is refused by Save, as any refused text is.
    EXPECT_FALSE(save(first));
    EXPECT_EQ(first->stoppedLine()->text(), "Not saved: Due date");
    retype(first->dueDateField(), "1/22/27");
    ASSERT_TRUE(first->dueDateField()->finishTyping());
    ASSERT_TRUE(save(first));
    reopen();
    const CustomerOrder* stored = store->first<CustomerOrder>();
    EXPECT_EQ(stored->dueDate().toLocalTime().date(), QDate(2027, 1, 22));
    EXPECT_EQ(stored->discount(), Decimal(3));
    EXPECT_EQ(stored->lineItems().first()->unitRetailPrice(), Decimal(20));
}

// A line keeps its id across saves: a change in another window that makes it like
// another line (its personalization cleared, its material made the other's) is still
// that line's, merged with the change made here without a question.
TEST_F(TwoWindowEditingTest, ALineMadeLikeAnotherElsewhereAndChangedHereStoresWhatBothDidAndAsksNothing)
{
    const struct {
        const char* name;
        QList<LineOf> lines;
        qsizetype changed; // its quantity set to 2 here, its texts as the next line's there
        QStringList stored;
    } cases[] = {
        {"Cap \"Blue\" made like the plain Cap",
         {{"Mug", 1, "Anna", ""},
          {"Tote Bag", 2, "", ""},
          {"Cap", 1, "Blue", ""},
          {"Cap", 1, "", ""},
          {"Sticker", 3, "", ""}},
         2,
         {"Mug (Mug) × 1 Anna", "Tote Bag (Tote Bag) × 2", "Cap (Cap) × 2", "Cap (Cap) × 1",
          "Sticker (Sticker) × 3"}},
        {"a steel Mug made ceramic",
         {{"Mug", 1, "", "Steel"}, {"Mug", 1, "", "Ceramic"}},
         0,
         {"Mug (Mug) × 2  Ceramic", "Mug (Mug) × 1  Ceramic"}},
    };
    int number = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString orderNumber = QStringLiteral("QDV-%1").arg(++number);
        CustomerOrder* edited = addOrder(orderNumber, c.lines);
        OrderEditorView* first = openOrder(edited);
        first->lineRows()[c.changed]->quantityStepper()->stepUp();
        OrderEditorView* second = openOrder(edited);
        OrderLineItemEditorRow* there = second->lineRows()[c.changed];
        const LineOf& next = c.lines[c.changed + 1];
        there->personalizationField()->setPlainText(next.personalization);
        retype(there->materialsField(), next.materials);
        ASSERT_TRUE(save(second));
        settle();

        EXPECT_EQ(asked(first).join(" | ").toStdString(), "");
        ASSERT_TRUE(save(first));
        EXPECT_EQ(linesOf(orderNumber).join(" | ").toStdString(), c.stored.join(" | ").toStdString());
        ada = store->first<Customer>();
    }
}

// A line's product swapped in one window and its quantity changed in the other is one
// choice naming the line and both versions; either is stored whole, never a mix.
TEST_F(TwoWindowEditingTest, AProductSwappedAgainstAQuantityAsksForOneVersionOrTheOther)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "taken");
        const QString number = keep ? QStringLiteral("QDV-21") : QStringLiteral("QDV-22");
        CustomerOrder* edited = addOrder(number, {{"Mug", 1, "Anna", ""}, {"Cap", 1, "", ""}});
        productNamed("Tote Bag");
        settle();
        OrderEditorView* first = openOrder(edited);
        first->lineRows()[1]->quantityStepper()->stepUp();
        OrderEditorView* second = openOrder(edited);
        OrderLineItemEditorRow* there = second->lineRows()[1];
        pick(there->productPicker(), "Tote Bag");
        there->quantityStepper()->stepUp();
        there->quantityStepper()->stepUp();
        ASSERT_TRUE(save(second));
        settle();

        RecordChangesPanel* changes = first->recordChanges();
        EXPECT_EQ(asked(first).join(" | ").toStdString(),
                  "Line 2: Cap × 2 here, Tote Bag × 3 there. Which do you keep?");
        ASSERT_NE(changes->keepMineButton(0), nullptr);
        EXPECT_EQ(changes->keepMineButton(0)->text(), "Keep Cap × 2");
        EXPECT_EQ(changes->useStoredButton(0)->text(), "Use Tote Bag × 3");
        // Nothing of the other version is taken in meanwhile.
        EXPECT_EQ(first->lineRows()[1]->nameLabel()->text(), "Cap");
        EXPECT_FALSE(save(first));
        EXPECT_EQ(first->stoppedLine()->text().toStdString(), "Not saved: choose what to keep for Line 2");

        QTest::mouseClick(keep ? changes->keepMineButton(0) : changes->useStoredButton(0), Qt::LeftButton);
        ASSERT_TRUE(save(first));
        EXPECT_EQ(linesOf(number).join(" | ").toStdString(),
                  keep ? "Mug (Mug) × 1 Anna | Cap (Cap) × 2" : "Mug (Mug) × 1 Anna | Tote Bag (Tote Bag) × 3");
        ada = store->first<Customer>();
    }
}

// A line the owner leaves out here (its name cleared) while another window changes it is
// asked about; left out, it stays out through the other window's later saves.
TEST_F(TwoWindowEditingTest, ALineLeftOutHereAndChangedElsewhereAsksAndStaysOutOnceLeftOut)
{
    OrderEditorView* first = openOrder();
    retypeField(first->lineRows()[1]->nameField(), "");
    OrderEditorView* second = openOrder();
    retype(second->lineRows()[1]->materialsField(), "Second round");
    ASSERT_TRUE(save(second));
    settle();

    RecordChangesPanel* changes = first->recordChanges();
    EXPECT_EQ(asked(first).join(" | ").toStdString(),
              "Proof Revision was left out here and changed in another window (Proof Revision × 1, materials "
              "\u201CSecond round\u201D there). Which do you keep?");
    ASSERT_NE(changes->keepMineButton(0), nullptr);
    EXPECT_EQ(changes->keepMineButton(0)->text(), "Leave Out Proof Revision");
    EXPECT_TRUE(changes->useStoredButton(0)->text().startsWith("Use Proof Revision × 1,"));
    QTest::mouseClick(changes->keepMineButton(0), Qt::LeftButton);

    // The other window saves twice more, the line untouched; the sheet takes in each time
    // and once more at Save.
    for (const char* tracking : {"1Z1", "1Z2"}) {
        OrderEditorView* other = openOrder();
        retype(other->trackingNumberField(), tracking);
        ASSERT_TRUE(save(other));
        settle();
        EXPECT_EQ(asked(first).join(" | ").toStdString(), "");
        ASSERT_EQ(first->lineRows().size(), 2);
        EXPECT_EQ(first->lineRows()[1]->nameField()->text(), "");
    }
    ASSERT_TRUE(save(first));
    EXPECT_EQ(linesOf("QDV-1").join(" | ").toStdString(), "Mug (Mug) × 1");
    EXPECT_EQ(store->first<CustomerOrder>()->shippingTrackingNumber(), "1Z2");
}

// A line's product deleted in another window: the line keeps its name and prices and
// says so; Save stores it without the product.
TEST_F(TwoWindowEditingTest, ALinesProductDeletedElsewhereIsNamedOnTheLineWhichKeepsItsPrices)
{
    OrderEditorView* sheet = openOrder();
    OrderLineItemEditorRow* row = sheet->lineRows()[0];
    retype(sheet->trackingNumberField(), "1Z5");
    store->remove(mug);
    settle();

    EXPECT_EQ(row->productPicker()->currentIndex(), -1);
    EXPECT_EQ(row->productPicker()->placeholderText(), "Mug (deleted)");
    EXPECT_EQ(row->nameLabel()->text(), "Mug");
    EXPECT_EQ(row->unitRetailField()->text(), "$10.00");
    EXPECT_EQ(asked(sheet).join(" | ").toStdString(), "");
    ASSERT_TRUE(save(sheet));
    EXPECT_EQ(storedLines(), (QStringList{"Mug (custom) $10.00", "Proof Revision (custom) $10.00"}));
}

// A line is known by its id alone. Another window leaves every line out and adds two of
// its own (a Mug like the one changed here among them): the lines it left out are
// removed, the one changed here is asked about, the two it added are stored as it made
// them. Save then writes every line under the id the store knows it by, so a third
// window, which changed one of them meanwhile, is told of no removal.
TEST_F(TwoWindowEditingTest, LinesReplacedInAnotherWindowAreRemovedAndAddedThereAndKeepTheirIds)
{
    CustomerOrder* edited = addOrder("QDV-31", {{"Mug", 1, "Anna", ""}, {"Tote Bag", 2, "", ""}, {"Cap", 1, "Blue", ""}});
    productNamed("Sticker");
    settle();
    OrderEditorView* first = openOrder(edited);
    first->lineRows()[0]->quantityStepper()->stepUp();
    first->lineRows()[0]->quantityStepper()->stepUp();

    OrderEditorView* second = openOrder(edited);
    for (OrderLineItemEditorRow* row : second->lineRows()) {
        pick(row->productPicker(), "Custom Product");
        retypeField(row->nameField(), "");
    }
    second->addProductLine();
    pick(second->lineRows().last()->productPicker(), "Mug");
    second->lineRows().last()->personalizationField()->setPlainText("Zed");
    second->addProductLine();
    pick(second->lineRows().last()->productPicker(), "Sticker");
    for (int step = 0; step < 3; ++step)
        second->lineRows().last()->quantityStepper()->stepUp();
    ASSERT_TRUE(save(second));
    settle();
    QList<QUuid> ids;
    for (const OrderLineItem* line : edited->lineItems())
        ids.append(line->id());
    ASSERT_EQ(ids.size(), 2);

    // A third window, opened on the lines as replaced, changes the Sticker.
    OrderEditorView* third = openOrder(edited);
    retype(third->lineRows()[1]->materialsField(), "Matte");

    RecordChangesPanel* changes = first->recordChanges();
    EXPECT_EQ(asked(first).join(" | ").toStdString(),
              "Mug (line 3) was removed in another window and changed here. Which do you keep?");
    ASSERT_NE(changes->keepMineButton(0), nullptr);
    QTest::mouseClick(changes->keepMineButton(0), Qt::LeftButton);
    ASSERT_TRUE(save(first));
    settle();
    ASSERT_EQ(edited->lineItems().size(), 3);
    EXPECT_EQ(edited->lineItems()[0]->id(), ids[0]);
    EXPECT_EQ(edited->lineItems()[1]->id(), ids[1]);

    EXPECT_EQ(asked(third).join(" | ").toStdString(), "");
    ASSERT_TRUE(save(third));
    EXPECT_EQ(linesOf("QDV-31").join(" | ").toStdString(),
              "Mug (Mug) × 1 Zed | Sticker (Sticker) × 4  Matte | Mug (Mug) × 3 Anna");
}

// The only line replaced in one window while the other replaces it too, or changes it:
// the line each added is stored as made; a line changed here and removed there is asked
// about, and either answer keeps the other window's line.
TEST_F(TwoWindowEditingTest, TheOnlyLineReplacedElsewhereIsRemovedThereWhatEverHappenedHere)
{
    const struct {
        const char* name;
        bool replacedHere; // else its quantity changed here
        bool keep;
        const char* asked;
        const char* stored;
    } cases[] = {
        {"both replace it", true, false, "", "Vase (Vase) × 1 | Cap (Cap) × 1"},
        {"changed here, kept", false, true,
         "Mug was removed in another window and changed here. Which do you keep?",
         "Vase (Vase) × 1 | Mug (Mug) × 2"},
        {"changed here, removal taken", false, false,
         "Mug was removed in another window and changed here. Which do you keep?", "Vase (Vase) × 1"},
    };
    productNamed("Vase");
    productNamed("Cap");
    int number = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString orderNumber = QStringLiteral("QDV-%1").arg(++number);
        CustomerOrder* edited = addOrder(orderNumber, {{"Mug", 1, "", ""}});
        const auto replace = [this](OrderEditorView* sheet, const QString& product) {
            pick(sheet->lineRows()[0]->productPicker(), "Custom Product");
            retypeField(sheet->lineRows()[0]->nameField(), "");
            sheet->addProductLine();
            pick(sheet->lineRows().last()->productPicker(), product);
        };
        OrderEditorView* first = openOrder(edited);
        if (c.replacedHere)
            replace(first, "Cap");
        else
            first->lineRows()[0]->quantityStepper()->stepUp();
        OrderEditorView* second = openOrder(edited);
        replace(second, "Vase");
        ASSERT_TRUE(save(second));
        settle();

        EXPECT_EQ(asked(first).join(" | ").toStdString(), c.asked);
        if (*c.asked) {
            RecordChangesPanel* changes = first->recordChanges();
            ASSERT_NE(changes->keepMineButton(0), nullptr);
            QTest::mouseClick(c.keep ? changes->keepMineButton(0) : changes->useStoredButton(0), Qt::LeftButton);
        }
        ASSERT_TRUE(save(first));
        EXPECT_EQ(linesOf(orderNumber).join(" | ").toStdString(), c.stored);
        ada = store->first<Customer>();
    }
}
