// A quit never throws away what the owner typed into a sheet: Ctrl+Q in one window while a
// sheet in another holds changes not saved asks once, naming the sheet and its fields, and
// Save All stores them, Cancel leaves everything as it was, Discard quits; a Save that is
// refused stops the quit at its sheet. A window closed with such a sheet asks the same. An
// end that cannot wait (a signal, a logout that lets no program ask) asks nothing.

#include "core/StudioPaths.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioApplication.h"
#include "ui/UnsavedSheets.h"
#include "ui/components/DecimalField.h"
#include "ui/components/EditorSheet.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrdersView.h"

#include "support/DesktopInput.h"
#include "support/EventualCheck.h"
#include "support/EveryForm.h"
#include "support/TestPlatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using SaveChoice = ConfirmationDialogs::SaveChoice;

const QString trackingNumber = QStringLiteral("1Z999AA10123456784");

// The studio over a store with Bea Lin's order QDV-20261218-001, in two windows: the
// second shows the order's sheet.
class UnsavedSheetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear();
        auto platform = std::make_unique<TestPlatform>();
        answers = &platform->confirmations();
        studio = std::make_unique<StudioApplication>(std::move(platform));
        ASSERT_EQ(studio->start(), std::nullopt);
        StoreContext& store = studio->environment().store;
        bea = store.insert(std::make_unique<Customer>(QUuid::createUuid(), "Bea Lin", "", "", "", "", "",
                                                      PreferredContactMethod::email, CustomerType::individual, "",
                                                      QDateTime::currentDateTimeUtc()));
        store.insert(std::make_unique<CustomerOrder>(
            QUuid::createUuid(), QStringLiteral("QDV-20261218-001"), bea, QDateTime::currentDateTimeUtc(),
            QDateTime::currentDateTimeUtc(), FulfillmentMethod::shipping, OrderStatus::new_, PaymentStatus::unpaid,
            Decimal(0), "", "", ProofApprovalStatus::notStarted, "", Decimal(0), Decimal(0), Decimal(10), Decimal(0),
            Decimal(10), Decimal(0),
            QList<OrderLineItem*>{new OrderLineItem(QUuid::createUuid(), nullptr, "Proof Revision", 1, "", "",
                                                    Decimal(10), Decimal(4))},
            QList<InventoryReservation*>{}));
        ASSERT_TRUE(store.save());
        first = studio->openWindow();
        second = studio->openWindow();
    }

    void TearDown() override
    {
        if (studio)
            studio->finish();
        studio.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clear();
    }

    static void clear()
    {
        QDir(StudioPaths::applicationSupportFolder()).removeRecursively();
        QFile::remove(StudioPaths::settingsFile());
    }

    static int openWindows()
    {
        int count = 0;
        for (MainWindow* window : MainWindow::allWindows())
            count += window->isVisible() ? 1 : 0;
        return count;
    }

    template <typename Screen>
    static Screen* showSection(MainWindow* window, AppSection section)
    {
        window->rootView()->selectSection(section);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->rootView()->isShowingLoadingState(); }, 30000));
        return qobject_cast<Screen*>(window->rootView()->currentScreen());
    }

    // The order's sheet in the second window, the tracking number typed into it.
    OrderEditorView* typeTrackingNumberInSecondWindow()
    {
        auto* orders = showSection<OrdersView>(second, AppSection::orders);
        EXPECT_NE(orders, nullptr);
        if (!orders || orders->orders().isEmpty())
            return nullptr;
        orders->openEditor(orders->orders().front());
        OrderEditorView* sheet = orders->editorSheet();
        EXPECT_TRUE(sheet && QTest::qWaitForWindowExposed(sheet));
        if (sheet)
            QTest::keyClicks(sheet->trackingNumberField(), trackingNumber);
        return sheet;
    }

    // Ctrl+Q in the first window, as the owner presses it there.
    void pressCtrlQInFirstWindow()
    {
        ASSERT_TRUE(showActive(first));
        const qsizetype asked = answers->saveQuestions.size();
        const int windows = openWindows();
        QTest::keyClick(first, Qt::Key_Q, Qt::ControlModifier);
        // The quit runs once the key's turn is over: asked, or the windows closed.
        ASSERT_EVENTUALLY(answers->saveQuestions.size() > asked || openWindows() < windows, 10000);
        QCoreApplication::processEvents();
    }

    // The tracking number of the order as the store file holds it, once the studio ended.
    QString storedTrackingNumber()
    {
        studio->finish();
        studio.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto store = StoreContext::open(StudioPaths::storeFile(), WendlebrookSchema::models());
        const CustomerOrder* order = store->first<CustomerOrder>();
        return order ? order->shippingTrackingNumber() : QStringLiteral("(no order)");
    }

    std::unique_ptr<StudioApplication> studio;
    TestConfirmationDialogs* answers = nullptr;
    Customer* bea = nullptr;
    MainWindow* first = nullptr;
    MainWindow* second = nullptr;
};

TEST_F(UnsavedSheetsTest, CtrlQWithAnEditedSheetInAnotherWindowAsksOnceAndSaveAllStoresTheText)
{
    ASSERT_NE(typeTrackingNumberInSecondWindow(), nullptr);
    answers->setNextSaveChoice(SaveChoice::save);
    pressCtrlQInFirstWindow();

    ASSERT_EQ(answers->saveQuestions.size(), 1);
    const auto& question = answers->saveQuestions.front();
    EXPECT_EQ(question.title, "Save the changes in open sheets before quitting?");
    EXPECT_TRUE(question.message.startsWith("Order QDV-20261218-001: Shipping tracking number\n"))
        << question.message.toStdString();
    EXPECT_EQ(question.saveLabel, "Save All");
    EXPECT_EQ(question.discardLabel, "Discard");
    EXPECT_EQ(openWindows(), 0);
    EXPECT_EQ(storedTrackingNumber(), trackingNumber);
}

TEST_F(UnsavedSheetsTest, CancelKeepsTheStudioAndTheSheetWithItsTextAndDiscardThenQuitsWithoutIt)
{
    QPointer<OrderEditorView> sheet = typeTrackingNumberInSecondWindow();
    ASSERT_NE(sheet, nullptr);
    answers->setNextSaveChoice(SaveChoice::cancel);
    pressCtrlQInFirstWindow();
    EXPECT_EQ(answers->saveQuestions.size(), 1);
    EXPECT_EQ(openWindows(), 2);
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(sheet->trackingNumberField()->text(), trackingNumber);
    EXPECT_EQ(studio->environment().store.first<CustomerOrder>()->shippingTrackingNumber(), "");

    answers->setNextSaveChoice(SaveChoice::discard);
    pressCtrlQInFirstWindow();
    EXPECT_EQ(answers->saveQuestions.size(), 2) << "asked once a quit, not again as each window closed";
    EXPECT_EQ(openWindows(), 0);
    EXPECT_EQ(storedTrackingNumber(), "");
}

// Save All saves each sheet it can; one whose Save is refused (a discount the field could
// not read) stays open in front with that field focused, and the studio stays.
TEST_F(UnsavedSheetsTest, ARefusedFieldStopsTheQuitAndShowsItsSheetAtThatField)
{
    auto* customers = showSection<CustomersView>(first, AppSection::customers);
    ASSERT_NE(customers, nullptr);
    customers->openEditor(bea);
    QPointer<CustomerEditorView> customerSheet = customers->editorSheet();
    ASSERT_TRUE(customerSheet && QTest::qWaitForWindowExposed(customerSheet));
    QTest::keyClicks(customerSheet->emailField(), "bea@example.com");

    QPointer<OrderEditorView> orderSheet = typeTrackingNumberInSecondWindow();
    ASSERT_NE(orderSheet, nullptr);
    DecimalField* discount = orderSheet->discountField();
    discount->selectAll();
    QTest::keyClicks(discount, "ten");
    QTest::keyClick(orderSheet->trackingNumberField(), Qt::Key_Tab);

    answers->setNextSaveChoice(SaveChoice::save);
    // The first window is covered by its own sheet: the quit comes from the menu there.
    QAction* quit = nullptr;
    for (QAction* action : first->findChildren<QAction*>()) {
        if (action->text() == "Quit Thistlemarch Pro")
            quit = action;
    }
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    ASSERT_EVENTUALLY(!answers->saveQuestions.isEmpty(), 10000);
    QCoreApplication::processEvents();

    EXPECT_EQ(answers->saveQuestions.front().message.section("\n\n", 0, 0),
              "Customer Bea Lin: Email\nOrder QDV-20261218-001: Shipping tracking number, Discount");
    EXPECT_TRUE(!customerSheet || !customerSheet->isVisible()) << "the customer's sheet was saved and closed";
    EXPECT_EQ(bea->email(), "bea@example.com");
    ASSERT_TRUE(orderSheet && orderSheet->isVisible());
    EXPECT_EQ(openWindows(), 2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(orderSheet));
    EXPECT_EQ(QApplication::focusWidget(), discount);
    EXPECT_EQ(orderSheet->trackingNumberField()->text(), trackingNumber);
    EXPECT_EQ(storedTrackingNumber(), "");
}

TEST_F(UnsavedSheetsTest, ClosingAWindowWhoseSheetHoldsChangesAsksAboutItsOwnSheetsOnly)
{
    ASSERT_NE(typeTrackingNumberInSecondWindow(), nullptr);
    // The first window holds no sheet: it closes without a question.
    first->close();
    EXPECT_TRUE(answers->saveQuestions.isEmpty());
    EXPECT_EQ(openWindows(), 1);

    answers->setNextSaveChoice(SaveChoice::cancel);
    second->close();
    ASSERT_EQ(answers->saveQuestions.size(), 1);
    EXPECT_EQ(answers->saveQuestions.front().title, "Save the changes in this window's sheets before closing it?");
    EXPECT_EQ(openWindows(), 1);

    answers->setNextSaveChoice(SaveChoice::save);
    second->close();
    EXPECT_EQ(openWindows(), 0);
    EXPECT_EQ(storedTrackingNumber(), trackingNumber);
}

// A signal, or a logout that lets no program ask, ends as it always did: no question.
// A logout that lets programs ask is asked about, and Cancel asks the desktop to stay.
TEST_F(UnsavedSheetsTest, AnEndThatCannotWaitAsksNothingAndALogoutThatCanIsAsked)
{
    QPointer<OrderEditorView> sheet = typeTrackingNumberInSecondWindow();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(studio->sessionEnding(false));
    EXPECT_TRUE(answers->saveQuestions.isEmpty());

    answers->setNextSaveChoice(SaveChoice::cancel);
    EXPECT_FALSE(studio->sessionEnding(true));
    ASSERT_EQ(answers->saveQuestions.size(), 1);
    EXPECT_EQ(answers->saveQuestions.front().title, "Save the changes in open sheets before the session ends?");
    EXPECT_TRUE(sheet && sheet->isVisible());

    studio->requestQuit(StudioApplication::Ending::bySignal);
    EXPECT_EQ(answers->saveQuestions.size(), 1);
    EXPECT_EQ(openWindows(), 0);
}

TEST_F(UnsavedSheetsTest, ASheetOpenedAndLeftAsItWasAsksNothing)
{
    auto* orders = showSection<OrdersView>(second, AppSection::orders);
    ASSERT_NE(orders, nullptr);
    orders->openEditor(orders->orders().front());
    ASSERT_TRUE(orders->editorSheet() && QTest::qWaitForWindowExposed(orders->editorSheet()));
    pressCtrlQInFirstWindow();
    EXPECT_TRUE(answers->saveQuestions.isEmpty());
    EXPECT_EQ(openWindows(), 0);
}

// Every sheet that edits or makes a record, as the owner reaches it: nothing unsaved when
// it opens, and what the owner typed into its first field named by that field's label.
class EverySheetUnsavedTest : public EveryFormFixture {};

TEST_F(EverySheetUnsavedTest, EverySheetNamesWhatTheOwnerTypedAndNothingElse)
{
    QStringList checked;
    forEveryForm(*environment, [&](const QString& name, QWidget& form) {
        auto* sheet = qobject_cast<EditorSheet*>(&form);
        if (!sheet)
            return;
        checked << name;
        EXPECT_EQ(sheet->unsavedChanges(), QStringList()) << name.toStdString();
        auto* field = qobject_cast<QLineEdit*>(sheet->firstField());
        ASSERT_NE(field, nullptr) << name.toStdString();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "7");
        EXPECT_EQ(sheet->unsavedChanges(), QStringList{sheetFieldName(field)}) << name.toStdString();
        EXPECT_FALSE(sheet->sheetName().isEmpty()) << name.toStdString();
    });
    for (const char* kind : {"New order", "Order", "New product", "Product", "New customer", "Material", "Restock",
                             "Retail product", "New retailer", "New design template"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(kind))) << kind << " in " << checked.join(", ").toStdString();
}

} // namespace
