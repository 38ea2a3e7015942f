// The orders screen offscreen: its states, the table, the selection through searches
// and actions, the delete confirmation, and the board with its drops.

#include "core/UuidText.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FittingLabel.h"
#include "ui/screens/orders/OrderTexts.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"
#include "ui/screens/orders/ProductionBoardView.h"

#include "support/DesktopInput.h"
#include "support/FocusCheck.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

// Each test builds its orders in the store, opens a view on them with makeView and then acts on it
// as a user would. A change made while the view is open reaches it through settle, so a test that
// edits the store calls settle before it looks at the screen again.
class OrdersViewTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the next line dereferences the store that this class
        // inherits from it.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // The caller owns the view. Keep it in a local of the test body, so that it is gone before the
    // environment it was built on.
    std::unique_ptr<OrdersView> makeView(OrdersPresentationMode opensOn = OrdersPresentationMode::table)
    {
        auto view = std::make_unique<OrdersView>(*environment, opensOn);
        // A fixed clock keeps results that depend on the day repeatable: the duplicate test
        // expects the number QDV-20261214-001, which carries this date.
        view->now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 30)); };
        // The size matters to the layout tests: column widths are compared with their texts, and
        // the row of board columns has to be wider than the view.
        view->resize(1280, 900);
        // Qt reports a child as visible only when its window is shown too, so without this every
        // isVisible check that expects true would fail.
        view->show();
        return view;
    }

    // Delivers the turn's change notices, as the end of the event-loop turn does.
    void settle() { store->processPendingChanges(); }

    // Puts an order into the store without saving it or delivering notices. A test that looks at
    // hasChanges saves first, and one that adds orders to an open view calls settle. The due date
    // decides the row in the table's starting order, so tests pick dates that put their orders in
    // a known sequence.
    CustomerOrder* addOrder(const QString& number, Customer* customer, OrderStatus status, const char* due,
                            const QList<OrderLineItem*>& lines = {})
    {
        CustomerOrder* order = store->insert(makeOrder(number, customer, lines));
        order->setStatus(status);
        order->setDueDate(at(due));
        return order;
    }

    // Reads the order numbers from the model, top row first, so a comparison checks both which
    // orders a search left and the order they stand in.
    static QStringList tableNumbers(const OrdersView& view)
    {
        QStringList result;
        for (int row = 0; row < view.tableModel()->rowCount(); ++row)
            result.append(view.tableModel()->index(row, 0).data().toString());
        return result;
    }

    // Gives the rows the table highlights, which is not the same as the view's selected orders: a
    // selected order hidden by a search has no row here.
    static QList<int> highlightedRows(const OrdersView& view)
    {
        QList<int> rows;
        for (const QModelIndex& index : view.tableView()->selectionModel()->selectedRows())
            rows.append(index.row());
        // The selection model promises no order for its rows, so they are sorted to let tests
        // compare them with a plain list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Plays a drag by sending the enter and the drop straight to the widget, with no real drag
    // running. Both events point at the same local mime data, which works because sendEvent
    // returns only after the widget has handled the event.
    static void dropText(QWidget* target, const QString& text)
    {
        QMimeData data;
        data.setText(text);
        const QPoint point = target->rect().center();
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A widget that refuses the enter would never be sent a drop, so the helper stops here.
        // The assertion leaves only this function; the calling test carries on, marked as failed.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    // Declared before the environment, which is built from it: members are destroyed in reverse
    // order, so the platform outlives the environment.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
};

} // namespace

TEST_F(OrdersViewTest, AnEmptyStoreShowsTheReminderAndNoOrdersInBothPresentations)
{
    auto view = makeView();
    EXPECT_TRUE(view->setupReminder()->isVisible());
    EXPECT_TRUE(view->pricingPanelSlot()->isVisible());
    EXPECT_EQ(view->pricingPanelSlot()->objectName(), "pricingPanelSlot");
    EXPECT_TRUE(view->noOrdersState()->isVisible());
    EXPECT_EQ(view->noOrdersState()->title(), "No orders yet");
    EXPECT_FALSE(view->editButton()->isEnabled());

    view->presentationButton(OrdersPresentationMode::board)->click();
    EXPECT_EQ(view->presentationMode(), OrdersPresentationMode::board);
    // The empty state takes the board's place just as it took the table's, so a store without
    // orders shows no empty columns.
    EXPECT_TRUE(view->noOrdersState()->isVisible());
    EXPECT_FALSE(view->board()->isVisible());
    EXPECT_TRUE(view->pricingPanelSlot()->isVisible());

    // New Order opens the editor whatever the store holds; each press is a fresh request.
    ASSERT_TRUE(view->newOrderButton()->isEnabled());
    view->newOrderButton()->click();
    ASSERT_TRUE(view->editorRequest());
    // A null order in the request means a new one; the Edit button and a card's pencil put the
    // order to edit here.
    EXPECT_EQ(view->editorRequest()->order, nullptr);
    ASSERT_TRUE(view->editorSheet());
    EXPECT_EQ(view->editorSheet()->windowTitle(), "New Order");
    EXPECT_EQ(view->editorSheet()->order(), nullptr);
    // Copied, because the request is gone once the sheet is rejected and the next request's id is
    // compared with this one.
    const QUuid first = view->editorRequest()->id;
    view->editorSheet()->reject();
    // The request is looked at only after the events that follow the closing of the sheet have
    // run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->editorRequest());
    // Qt fires a window's shortcuts only while that window is active, so Ctrl+N needs this first.
    ASSERT_TRUE(showActive(view.get()));
    QTest::keyClick(view.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(view->editorRequest());
    EXPECT_NE(view->editorRequest()->id, first);
    ASSERT_TRUE(view->editorSheet());
    view->editorSheet()->reject();
}

TEST_F(OrdersViewTest, TheReminderShowsUntilACustomerAndAProductExist)
{
    addCustomer("Ava");
    auto view = makeView();
    EXPECT_TRUE(view->setupReminder()->isVisible());
    // The product arrives while the view is open, so this also shows that the reminder goes away
    // by itself, without the screen being opened again.
    addProduct("Mug");
    settle();
    EXPECT_FALSE(view->setupReminder()->isVisible());
}

TEST_F(OrdersViewTest, TheTableShowsEightColumnsTheCountAndBadges)
{
    Customer* ava = addCustomer("Ava");
    CustomerOrder* order = addOrder("QDV-1", ava, OrderStatus::inProduction, "2025-02-07T09:00:00Z",
                                    {makeLine("Mug"), makeLine("Tee")});
    // The deposit lowers the balance, 100 - 30 = 70, but leaves the payment status alone: the
    // Payment badge below is still red, the colour of an unpaid order.
    order->setDepositAmount(Decimal(30));
    addOrder("QDV-2", nullptr, OrderStatus::new_, "2025-02-08T09:00:00Z");
    auto view = makeView();

    QStringList titles;
    for (int column = 0; column < view->tableModel()->columnCount(); ++column)
        titles.append(view->tableModel()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(titles, QStringList({"Order", "Customer", "Products", "Due", "Status", "Payment", "Total", "Balance"}));
    EXPECT_EQ(view->countLabel()->text(), "2 orders");

    const OrderTableModel& model = *view->tableModel();
    // Takes the role as well, since a badge's text and its colour come from the same cell under
    // different roles.
    const auto cell = [&](int row, int column, int role = Qt::DisplayRole) {
        return model.index(row, column).data(role);
    };
    EXPECT_EQ(cell(0, OrderTableModel::customerColumn).toString(), "Ava");
    EXPECT_EQ(cell(0, OrderTableModel::productsColumn).toString(), "Mug, Tee");
    EXPECT_EQ(cell(0, OrderTableModel::dueColumn).toString(), "Feb 7, 2025");
    EXPECT_EQ(cell(0, OrderTableModel::statusColumn).toString(), "In Production");
    EXPECT_EQ(cell(0, OrderTableModel::statusColumn, OrderTableModel::BadgeColorRole).value<QColor>(),
              studioColor(StudioColor::indigo));
    EXPECT_EQ(cell(0, OrderTableModel::paymentColumn, OrderTableModel::BadgeColorRole).value<QColor>(),
              studioColor(StudioColor::red));
    EXPECT_EQ(cell(0, OrderTableModel::totalColumn).toString(), "$100.00");
    EXPECT_EQ(cell(0, OrderTableModel::balanceColumn).toString(), "$70.00");
    // Row 1 is QDV-2, due a day after QDV-1. Without a customer or lines its cells hold these
    // words and are not left blank.
    EXPECT_EQ(cell(1, OrderTableModel::customerColumn).toString(), "No customer");
    EXPECT_EQ(cell(1, OrderTableModel::productsColumn).toString(), "No products");

    // One order shown: still "orders"; none shown: the table stays, with 0.
    view->searchField()->setText("mug");
    EXPECT_EQ(view->countLabel()->text(), "1 orders");
    view->setSearchText("nothing like this");
    EXPECT_EQ(view->countLabel()->text(), "0 orders");
    EXPECT_TRUE(view->tableView()->isVisible());
    // The empty state stands for a store without orders, not for a search without matches.
    EXPECT_FALSE(view->noOrdersState()->isVisible());
}

// In German the due dates take the German abbreviated form, beside the German amounts.
TEST_F(OrdersViewTest, InGermanTheTableShowsGermanDatesAndAmounts)
{
    const LocaleSwitch restore;
    // The locale is set before the view is built, so that its first texts and column widths are
    // already the German ones.
    LocaleSwitch::set("de_DE");
    addOrder("QDV-1", addCustomer("Ava"), OrderStatus::inProduction, "2026-12-22T15:00:00Z", {makeLine("Mug")});
    auto view = makeView();
    const OrderTableModel& model = *view->tableModel();
    EXPECT_EQ(model.index(0, OrderTableModel::dueColumn).data().toString(), "22. Dez. 2026");
    // The amount and its sign are joined by a no-break space, U+00A0; an ordinary space in the
    // expected text would not match.
    EXPECT_EQ(model.index(0, OrderTableModel::totalColumn).data().toString(), "100,00\u00a0$");
}

// The order number and the customer tell the rows apart: their columns are as wide as
// the cells need for every number and for names up to about 28 characters, whatever the
// font, also once a screen opened on the board is switched to its table; a longer name
// ends with the ellipsis.
TEST_F(OrdersViewTest, TheNumberAndCustomerColumnsShowTheirTextsWhole)
{
    const QStringList names{"Avery Collins", // kerned ("Av"), and as wide as "No customer"
                            "Wil", "Margaret Okonkwo-Villanueva of Brightside Realty Group International"};
    const QStringList numbers{"QDV-20261215-001", "WINTERMARKET-20261215-1042", "QDV-20261215-002"};
    for (qsizetype i = 0; i < names.size(); ++i)
        addOrder(numbers.at(i), addCustomer(names.at(i)), OrderStatus::new_, "2026-12-20T09:00:00Z");
    // An order without a customer puts the words "No customer" into the customer column, which
    // have to fit like a name.
    addOrder("QDV-20261215-003", nullptr, OrderStatus::new_, "2026-12-21T09:00:00Z");
    // Three passes: the usual font, one a quarter larger, and a view that starts on the board,
    // whose table comes into view only later.
    for (const auto& [scale, opensOn] : {std::pair{1.0, OrdersPresentationMode::table},
                                         std::pair{1.25, OrdersPresentationMode::table},
                                         std::pair{1.0, OrdersPresentationMode::board}}) {
        SCOPED_TRACE(scale);
        SCOPED_TRACE(rawValue(opensOn).toStdString());
        // The font belongs to the whole application and each pass scales whatever it finds here.
        // It is put back as soon as the view exists; left at 1.25, it would become the base of the
        // next pass.
        const QFont usual = QApplication::font();
        QFont font = usual;
        font.setPointSizeF(usual.pointSizeF() * scale);
        QApplication::setFont(font);
        auto view = makeView(opensOn);
        QApplication::setFont(usual);
        // Changes something only in the third pass; the other two views opened on the table
        // already.
        view->setPresentationMode(OrdersPresentationMode::table);
        QTableView* table = view->tableView();
        for (int row = 0; row < view->tableModel()->rowCount(); ++row) {
            for (int column : {int(OrderTableModel::orderColumn), int(OrderTableModel::customerColumn)}) {
                const QModelIndex index = view->tableModel()->index(row, column);
                // Only the third name is meant to be cut. Order numbers never start this way, so
                // in their column every text has to fit.
                const bool tooLong = index.data().toString().startsWith(u"Margaret");
                // Checked in both directions: the short texts must fit, and the long name must
                // not, which shows that the column stops growing at some width and does not follow
                // its longest name.
                EXPECT_EQ(static_cast<QAbstractItemView*>(table)->sizeHintForIndex(index).width()
                              <= table->columnWidth(column),
                          !tooLong)
                    << index.data().toString().toStdString();
            }
        }
    }
}

// The largest amount a field takes, and a three-line order whose total passes it, show
// whole in the table's Total and Balance cells and on their board cards, in two locales.
TEST_F(OrdersViewTest, TheLargestAmountsShowWholeInTheTableAndOnTheBoard)
{
    // Dereferences the parse result without a check, so it is meant for literals known to be
    // well-formed amounts.
    const auto money = [](const char* text) { return *Decimal::fromCanonicalText(text); };
    const Decimal largest = money("999999999999.99");
    CustomerOrder* single =
        addOrder("QDV-1", addCustomer("Ava"), OrderStatus::new_, "2026-12-20T09:00:00Z", {makeLine("Sign")});
    single->setTotalSale(largest);
    CustomerOrder* threeLines = addOrder("QDV-2", addCustomer("Wil"), OrderStatus::inProduction,
                                         "2026-12-22T09:00:00Z",
                                         {makeLine("Sign"), makeLine("Mug"), makeLine("Box")});
    // 999,999,999,999.99 + 10 + 7.75 = 1,000,000,000,017.74, one digit longer than the largest
    // amount that a single field takes.
    threeLines->setTotalSale(largest + money("10") + money("7.75"));
    ASSERT_TRUE(store->save());

    const LocaleSwitch restore;
    for (const char* locale : {"en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        // Set before the view is made, as the column widths depend on how the locale writes the
        // amounts.
        LocaleSwitch::set(locale);
        auto view = makeView();
        QTableView* table = view->tableView();
        const QFontMetrics metrics(table->font());
        for (int row = 0; row < view->tableModel()->rowCount(); ++row) {
            for (int column : {int(OrderTableModel::totalColumn), int(OrderTableModel::balanceColumn)}) {
                const QModelIndex index = view->tableModel()->index(row, column);
                const QString text = index.data().toString();
                SCOPED_TRACE(text.toStdString());
                // The size hint is the room the cell asks for, including whatever the delegate
                // adds around the text.
                EXPECT_LE(static_cast<QAbstractItemView*>(table)->sizeHintForIndex(index).width(),
                          table->columnWidth(column));
                // Measures the bare text as well, so the check does not rest on the delegate's own
                // hint alone.
                EXPECT_LT(metrics.horizontalAdvance(text), table->columnWidth(column));
            }
        }
        if (QString(locale) == "de_DE") {
            // Row 1 is the three-line order, due two days after the other one.
            EXPECT_EQ(view->tableModel()->index(1, OrderTableModel::totalColumn).data().toString(),
                      "1.000.000.000.017,74\u00a0$");
        }

        view->setPresentationMode(OrdersPresentationMode::board);
        const QFontMetrics totalMetrics(studioFont(TextStyle::callout, QFont::Medium));
        // Each of these two columns holds exactly one order, so card 0 and the front of the
        // column's orders are the same.
        for (OrderStatus status : {OrderStatus::new_, OrderStatus::inProduction}) {
            ProductionBoardColumn* column = view->board()->column(status);
            QListView* cards = column->cardList();
            const QModelIndex index = column->cardModel()->index(0);
            // Built by hand with the card's place and its list, so the delegate can be asked where
            // the total goes without anything being painted.
            QStyleOptionViewItem option;
            option.rect = cards->visualRect(index);
            option.widget = cards;
            // The cast is unchecked: it relies on the board's lists using this delegate.
            const auto* delegate = static_cast<BoardCardDelegate*>(cards->itemDelegate());
            const BoardCardDelegate::PaintedTotal total = delegate->paintedTotal(option, index);
            const QString whole = column->orders().front()->totalSale().currencyString();
            // Equal to the full currency text, so nothing was shortened; the next checks make sure
            // that the rectangle has room for it and stays on the card.
            EXPECT_EQ(total.text, whole);
            EXPECT_GE(total.rect.width(), totalMetrics.horizontalAdvance(whole));
            EXPECT_TRUE(option.rect.contains(total.rect)) << total.rect.top() << " " << option.rect.bottom();
        }
    }
}

// The amount columns follow the orders: a larger total widens them, and they narrow
// again once it is gone; a search does not move them.
TEST_F(OrdersViewTest, TheAmountColumnsFollowTheWidestAmountOfAnyOrder)
{
    addOrder("QDV-1", addCustomer("Ava"), OrderStatus::new_, "2026-12-20T09:00:00Z", {makeLine("Mug")});
    ASSERT_TRUE(store->save());
    auto view = makeView();
    QTableView* table = view->tableView();
    // The width with only the first order there; the later steps must come back to exactly this
    // number.
    const int usual = table->columnWidth(OrderTableModel::totalColumn);

    CustomerOrder* large =
        addOrder("QDV-2", nullptr, OrderStatus::new_, "2026-12-21T09:00:00Z", {makeLine("Sign")});
    large->setTotalSale(*Decimal::fromCanonicalText("999999999999.99"));
    // The order was added to an open view, so the widths follow only once the notice is delivered.
    settle();
    const int wide = table->columnWidth(OrderTableModel::totalColumn);
    EXPECT_GT(wide, usual);
    EXPECT_GE(wide, QFontMetrics(table->font()).horizontalAdvance(large->totalSale().currencyString()));
    EXPECT_EQ(table->columnWidth(OrderTableModel::balanceColumn), wide);

    // This hides the large order, but the width is taken over all orders, shown or not, so the
    // columns stay still while someone types.
    view->setSearchText("QDV-1");
    EXPECT_EQ(table->columnWidth(OrderTableModel::totalColumn), wide);
    view->setSearchText(QString());

    // An edit that makes the total smaller narrows them; one that makes it larger again
    // widens them.
    large->setTotalSale(Decimal(12));
    settle();
    // $12.00 is shorter than the first order's $100.00, so that one sets the width again.
    EXPECT_EQ(table->columnWidth(OrderTableModel::totalColumn), usual);
    large->setTotalSale(*Decimal::fromCanonicalText("999999999999.99"));
    settle();
    EXPECT_EQ(table->columnWidth(OrderTableModel::totalColumn), wide);

    // Deletes without asking, unlike the Delete button: no answer was prepared here, and an
    // unanswered question counts as Cancel. The order is not touched after this line.
    view->delete_(*large);
    settle();
    EXPECT_EQ(table->columnWidth(OrderTableModel::totalColumn), usual);
}

TEST_F(OrdersViewTest, BadgeColoursFollowTheStatusGroups)
{
    const QColor blue = studioColor(StudioColor::blue);
    const QColor indigo = studioColor(StudioColor::indigo);
    const QColor green = studioColor(StudioColor::green);
    const QColor orange = studioColor(StudioColor::orange);
    // Taken from the palette in use, not from the fixed studio colours.
    const QColor secondary = secondaryTextColor(QApplication::palette());
    // One colour for each status, in the order of allCases. The loop looks them up by position
    // without a bounds check, so a status added to the enum needs its colour added at the same
    // place.
    const std::vector<QColor> expected{blue,   blue,   blue,  orange, blue,  indigo,    indigo,
                                       indigo, blue,   blue,  green,  green, secondary, secondary};
    const std::vector<OrderStatus> statuses = allCases<OrderStatus>();
    for (std::size_t i = 0; i < statuses.size(); ++i)
        EXPECT_EQ(OrderTexts::badgeColor(statuses[i]), expected[i]) << rawValue(statuses[i]).toStdString();
    EXPECT_EQ(OrderTexts::badgeColor(PaymentStatus::unpaid), studioColor(StudioColor::red));
    EXPECT_EQ(OrderTexts::badgeColor(PaymentStatus::depositPaid), orange);
    EXPECT_EQ(OrderTexts::badgeColor(PaymentStatus::partiallyPaid), orange);
    EXPECT_EQ(OrderTexts::badgeColor(PaymentStatus::paid), green);
    EXPECT_EQ(OrderTexts::badgeColor(PaymentStatus::refunded), secondary);
}

TEST_F(OrdersViewTest, TheSelectionSurvivesSearchesPresentationsAndFollowsDuplicateAndDelete)
{
    Customer* ava = addCustomer("Ava");
    CustomerOrder* first = addOrder("QDV-1", ava, OrderStatus::new_, "2025-02-07T09:00:00Z", {makeLine("Mug")});
    CustomerOrder* second = addOrder("QDV-2", nullptr, OrderStatus::shipped, "2025-02-08T09:00:00Z");
    auto view = makeView();
    // With nothing selected Edit is visible but disabled, while Duplicate is not shown at all.
    ASSERT_TRUE(view->editButton()->isVisible());
    EXPECT_FALSE(view->duplicateButton()->isVisible());

    // The owner clicks the second row.
    const QRect row = view->tableView()->visualRect(view->tableModel()->index(1, 0));
    // Item views take mouse input on their viewport, and visualRect gives its result in the
    // viewport's coordinates.
    QTest::mouseClick(view->tableView()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(view->selectedOrder(), second);
    EXPECT_TRUE(view->editButton()->isEnabled());
    EXPECT_TRUE(view->duplicateButton()->isVisible());

    // A search that hides it keeps it selected; clearing the search highlights it again.
    view->setSearchText("mug");
    EXPECT_EQ(tableNumbers(*view), QStringList({"QDV-1"}));
    EXPECT_EQ(view->selectedOrder(), second);
    // The view keeps the selected ids itself. The table's highlight is worked out again from them,
    // which is why it can be empty here while an order is still selected.
    EXPECT_TRUE(highlightedRows(*view).isEmpty());
    view->setSearchText(QString());
    EXPECT_EQ(highlightedRows(*view), QList<int>({1}));
    view->setPresentationMode(OrdersPresentationMode::board);
    view->setPresentationMode(OrdersPresentationMode::table);
    EXPECT_EQ(view->selectedOrder(), second);

    view->editButton()->click();
    ASSERT_TRUE(view->editorRequest());
    EXPECT_EQ(view->editorRequest()->order, second);
    ASSERT_TRUE(view->editorSheet());
    EXPECT_EQ(view->editorSheet()->order(), second);
    view->editorSheet()->reject();
    QCoreApplication::processEvents();

    // Duplicate: the copy alone is selected.
    view->duplicateButton()->click();
    ASSERT_EQ(store->count<CustomerOrder>(), 3);
    CustomerOrder* copy = view->selectedOrder();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, second);
    // Made from the fixed clock's day and a counter. Neither QDV-1 nor QDV-2 is a number of that
    // day, so the counter starts at 001.
    EXPECT_EQ(copy->orderNumber(), "QDV-20261214-001");
    EXPECT_EQ(view->selectedOrderIDs(), QList<QUuid>({copy->id()}));
    EXPECT_EQ(highlightedRows(*view).size(), 1);

    // Delete asks first; Cancel keeps everything.
    view->selectOrders({first->id()});
    // No answer has been prepared, so the question is recorded and taken as cancelled: still three
    // orders, and none left waiting to be deleted.
    view->deleteButton()->click();
    ASSERT_TRUE(platform.confirmations().lastQuestion());
    EXPECT_EQ(platform.confirmations().lastQuestion()->title, "Delete this order?");
    EXPECT_EQ(platform.confirmations().lastQuestion()->message, "QDV-1 will be permanently removed.");
    EXPECT_EQ(platform.confirmations().lastQuestion()->destructiveLabel, "Delete Order");
    EXPECT_EQ(store->count<CustomerOrder>(), 3);
    EXPECT_EQ(view->orderToDelete(), nullptr);

    platform.confirmations().setNextAnswer(true);
    // Asked again, this time with the answer prepared just above, so the order really goes.
    view->deleteButton()->click();
    settle();
    EXPECT_EQ(store->count<CustomerOrder>(), 2);
    // The only line in the store belonged to the deleted order, and the line goes with it. QDV-2
    // has no lines, so its copy brought none.
    EXPECT_EQ(store->count<OrderLineItem>(), 0);
    // The deleted order's id leaves the selection and no neighbour is selected in its place, so
    // the buttons fall back to their state without a selection.
    EXPECT_TRUE(view->selectedOrderIDs().isEmpty());
    EXPECT_FALSE(view->editButton()->isEnabled());
    EXPECT_FALSE(view->deleteButton()->isVisible());
    EXPECT_EQ(tableNumbers(*view).size(), 2);
}

TEST_F(OrdersViewTest, ALongBoardColumnListsItsCardsAPageAtATimeAsItIsScrolled)
{
    // Two full pages and part of a third, so that scrolling meets both a whole page and a short
    // last one.
    const int count = 2 * BoardCardModel::pageSize + 5;
    for (int i = 0; i < count; ++i)
        addOrder(QStringLiteral("QDV-%1").arg(i, 3, 10, QLatin1Char('0')), nullptr, OrderStatus::new_,
                 "2025-02-07T09:00:00Z", {makeLine("Mug")});
    auto view = makeView();
    view->setPresentationMode(OrdersPresentationMode::board);
    QCoreApplication::processEvents();
    ProductionBoardColumn* column = view->board()->column(OrderStatus::new_);
    QListView* cards = column->cardList();

    // The header counts every order; the list holds a page of cards until scrolled to its end.
    EXPECT_EQ(column->countLabel()->text(), QString::number(count));
    EXPECT_EQ(column->orders().size(), count);
    EXPECT_EQ(column->cardModel()->rowCount(), BoardCardModel::pageSize);
    // The first scroll adds the second page, the next one the remaining five cards, and the third
    // finds nothing more to add.
    for (int expected : {2 * BoardCardModel::pageSize, count, count}) {
        // The maximum is read anew each time, since it grows with the cards that the previous
        // scroll brought in.
        cards->verticalScrollBar()->setValue(cards->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        EXPECT_EQ(column->cardModel()->rowCount(), expected);
    }
    EXPECT_EQ(column->cardModel()->recordAt(count - 1), column->orders().last());

    // A search lists its matches; cards listed before come back listed when it is cleared.
    view->setSearchText("QDV-01");
    // The numbers are padded to three digits, so "QDV-01" matches QDV-010 to QDV-019, ten orders.
    // This needs at least twenty orders in the column.
    EXPECT_EQ(column->orders().size(), 10);
    EXPECT_EQ(column->cardModel()->rowCount(), 10);
    view->setSearchText(QString());
    // All cards are listed again, not just the first page, so clearing a search does not lose the
    // place reached by scrolling.
    EXPECT_EQ(column->cardModel()->rowCount(), count);
}

TEST_F(OrdersViewTest, TheBoardShowsColumnsOfCardsAndMovesDroppedOrders)
{
    Customer* ava = addCustomer("Ava");
    CustomerOrder* fresh = addOrder("QDV-1", ava, OrderStatus::new_, "2025-02-07T09:00:00Z", {makeLine("Mug")});
    addOrder("QDV-2", nullptr, OrderStatus::cancelled, "2025-02-08T09:00:00Z");
    addOrder("QDV-3", nullptr, OrderStatus::inProduction, "2025-02-09T09:00:00Z");
    // Saved here so that the store has no open changes. Only then does the hasChanges check after
    // the drop show that the drop saved its own move.
    ASSERT_TRUE(store->save());
    auto view = makeView();
    view->setPresentationMode(OrdersPresentationMode::board);
    ASSERT_TRUE(view->board()->isVisible());

    const ProductionBoardView::Columns& columns = view->board()->columns();
    // One fewer than the statuses: cancelled orders have no column, and asking for that one gives
    // null.
    ASSERT_EQ(columns.size(), 13u);
    EXPECT_EQ(columns.front()->titleLabel()->text(), "New");
    EXPECT_EQ(columns.back()->titleLabel()->text(), "On Hold");
    ProductionBoardColumn* newColumn = view->board()->column(OrderStatus::new_);
    ProductionBoardColumn* production = view->board()->column(OrderStatus::inProduction);
    EXPECT_EQ(newColumn->countLabel()->text(), "1");
    EXPECT_TRUE(newColumn->cardList()->isVisible());
    EXPECT_TRUE(view->board()->column(OrderStatus::approved)->emptyLabel()->isVisible());
    EXPECT_EQ(view->board()->column(OrderStatus::approved)->emptyLabel()->text(), "Drop orders here");
    EXPECT_EQ(view->board()->column(OrderStatus::cancelled), nullptr);

    // A card drags its order's id as upper-case text.
    std::unique_ptr<QMimeData> payload(
        newColumn->cardModel()->mimeData({newColumn->cardModel()->index(0)}));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->text(), UuidText::write(fresh->id()));

    // Dropped on "In Production": moved and saved; the card follows.
    dropText(production, payload->text());
    // The status changes during the drop itself; the columns and their counts follow only after
    // settle.
    EXPECT_EQ(fresh->status(), OrderStatus::inProduction);
    EXPECT_FALSE(store->hasChanges());
    settle();
    EXPECT_EQ(production->countLabel()->text(), "2");
    EXPECT_TRUE(newColumn->emptyLabel()->isVisible());

    // Words from another program change nothing, and the drop is still taken.
    dropText(newColumn, "plain words");
    settle();
    // Had the words been taken for an order, the target column would have made its status New.
    EXPECT_EQ(fresh->status(), OrderStatus::inProduction);

    // The search thins every column alike.
    view->setSearchText("QDV-3");
    EXPECT_EQ(production->countLabel()->text(), "1");

    // A card's pencil opens the editor for its order.
    view->setSearchText(QString());
    // The column runs by due date: the moved order is due on February 7 and QDV-3 on the 9th, so
    // the moved one comes first.
    ASSERT_EQ(production->orders().front(), fresh);
    QListView* cards = production->cardList();
    const QRect card = cards->visualRect(production->cardModel()->index(0));
    // The pencil is part of the painted card, not a widget of its own, so the click goes to the
    // list's viewport at the place the delegate works out from the card's rectangle.
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, Qt::NoModifier,
                      BoardCardDelegate::editButtonRect(card).center());
    ASSERT_TRUE(view->editorRequest());
    EXPECT_EQ(view->editorRequest()->order, fresh);
    ASSERT_TRUE(view->editorSheet());
    EXPECT_EQ(view->editorSheet()->order(), fresh);
    view->editorSheet()->reject();
    QCoreApplication::processEvents();

    // The table then shows the new status.
    view->setPresentationMode(OrdersPresentationMode::table);
    EXPECT_EQ(view->tableModel()->index(0, OrderTableModel::statusColumn).data().toString(), "In Production");
}

TEST_F(OrdersViewTest, TheBoardAndTheCalculatorFieldsMadeWhenFirstShownTakeTheirPlacesInTheTabOrder)
{
    addCustomer("Ava");
    addOrder("QDV-1", nullptr, OrderStatus::new_, "2025-02-07T09:00:00Z", {makeLine("Mug")});
    addOrder("QDV-2", nullptr, OrderStatus::inProduction, "2025-02-08T09:00:00Z", {makeLine("Mug")});
    auto view = makeView();
    ASSERT_TRUE(showActive(view.get()));
    view->setPresentationMode(OrdersPresentationMode::board);
    // The calculator's fields are made only now, after the board's lists. Tab order in Qt follows
    // creation unless it is set, so late widgets have to be put in their places.
    view->pricingPanel()->setExpanded(true);
    QCoreApplication::processEvents();

    const QStringList stops = tabStopNames(view.get(), view->searchField());
    // Two columns hold orders, so the name occurs more than once; the first and last positions
    // together bracket all the card lists.
    const qsizetype firstCards = stops.indexOf("boardCardList");
    const qsizetype lastCards = stops.lastIndexOf("boardCardList");
    const qsizetype disclosure = stops.indexOf("pricingCalculatorDisclosure");
    ASSERT_GE(firstCards, 0) << stops.join(", ").toStdString();
    EXPECT_GT(firstCards, stops.indexOf("newOrderButton")) << stops.join(", ").toStdString();
    // A disclosure missing from the stops would give -1 and fail here, since the card lists were
    // found above.
    EXPECT_LT(lastCards, disclosure) << stops.join(", ").toStdString();
    // Makes sure that a stop follows the disclosure before at() reads it, as at() must not go past
    // the end.
    ASSERT_LT(disclosure + 1, stops.size());
    EXPECT_EQ(stops.at(disclosure + 1), "pricingPresetPicker") << stops.join(", ").toStdString();
    EXPECT_EQ(stops.mid(disclosure + 2, 2), QStringList({"enteredRetailField", "blankCostField"}));
}

TEST_F(OrdersViewTest, ColumnsBeyondWhatAScreenShowsAreMadeOnceTheBoardHasPaintedWithTheirCardsAndTabPlaces)
{
    // Listed in the board's order from left to right. On Hold is the last column, so at least one
    // of these orders belongs to a column that is not made at first.
    const std::vector<OrderStatus> statuses{OrderStatus::new_, OrderStatus::inProduction, OrderStatus::shipped,
                                            OrderStatus::onHold};
    for (std::size_t i = 0; i < statuses.size(); ++i)
        addOrder(QStringLiteral("QDV-%1").arg(i), nullptr, statuses[i], "2025-02-07T09:00:00Z", {makeLine("Mug")});
    auto view = makeView();
    ASSERT_TRUE(showActive(view.get()));
    view->setPresentationMode(OrdersPresentationMode::board);
    ProductionBoardView* board = view->board();
    // The test screen is narrower than thirteen columns: the last ones wait for the first paint.
    const int madeAtFirst = board->madeColumnCount();
    EXPECT_GT(madeAtFirst, 0);
    EXPECT_LT(madeAtFirst, int(OrderListing::boardColumnCount));
    // Measured while placeholders still stand for the missing columns. Were they of another width,
    // the row would change size, and with it the scroll range, as the real columns came in.
    const int rowWidth = board->widget()->sizeHint().width();
    // The limit of 20 turns makes a board that never finishes fail at the next check instead of
    // hanging the test.
    for (int turn = 0; turn < 20 && board->madeColumnCount() < int(OrderListing::boardColumnCount); ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(board->madeColumnCount(), int(OrderListing::boardColumnCount));
    EXPECT_EQ(board->widget()->sizeHint().width(), rowWidth) << "the row kept its width";
    // Each placeholder has to go when its column is made; one left behind would take up room in
    // the row.
    EXPECT_TRUE(board->findChildren<QWidget*>("boardColumnPlace").isEmpty());

    // Each column shows its orders, whenever it was made; Tab visits the cards left to right.
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        ProductionBoardColumn* column = board->column(statuses[i]);
        ASSERT_EQ(column->cardModel()->rowCount(), 1) << rawValue(statuses[i]).toStdString();
        EXPECT_TRUE(column->cardList()->isVisible());
        EXPECT_EQ(column->cardModel()->recordAt(0)->orderNumber(), QStringLiteral("QDV-%1").arg(i));
    }
    view->searchField()->setFocus(Qt::TabFocusReason);
    QStringList cardStops;
    for (QWidget* stop : tabStops(view.get())) {
        if (stop->objectName() == "boardCardList")
            cardStops << stop->accessibleName();
        else if (stop->objectName() == "pricingCalculatorDisclosure")
            cardStops << "(calculator)";
    }
    // Thirteen columns but four stops before the calculator: only lists with cards are visited.
    // The columns made late come in their board position, not at the end.
    EXPECT_EQ(cardStops, QStringList({"New", "In Production", "Shipped", "On Hold", "(calculator)"}));
}

// Compares the table after every step with a fresh search over the full list, so a shortcut that
// builds on the previous result has to give the same orders in the same sequence.
TEST_F(OrdersViewTest, TypingAndDeletingInTheSearchShowsWhatTheSearchGivesForEachText)
{
    Customer* jose = addCustomer("José Núñez");
    Customer* zoe = addCustomer("Zoe Lee");
    addOrder("QDV-01", jose, OrderStatus::new_, "2025-03-02T09:00:00Z", {makeLine("Mug"), makeLine("Tote")});
    addOrder("QDV-02", zoe, OrderStatus::shipped, "2025-03-01T09:00:00Z", {makeLine("Joseph's Sign")});
    addOrder("qdv-03", jose, OrderStatus::approved, "2025-03-03T09:00:00Z", {makeLine("Straße Sign")});
    addOrder("SHOP-4", nullptr, OrderStatus::new_, "2025-03-04T09:00:00Z");
    settle();
    auto view = makeView();
    // Taken once for the whole test, which holds because no order is added, changed or removed
    // after this.
    const QList<CustomerOrder*> all = OrderListing::ordersByDueDate(*store);

    // Each step leaves a text in the field; the table shows that text's orders in their
    // order, whether the step narrowed the text, widened it, or replaced it.
    const auto expectShown = [&](const char* step) {
        // Text and sort are both read from the view at the time of the call, so the expectation
        // follows whatever the last step left.
        const QString text = view->searchField()->text();
        EXPECT_EQ(tableNumbers(*view), numbers(OrderListing::visibleOrders(all, text, view->sortOption())))
            << step << ": \"" << text.toStdString() << "\"";
    };
    QLineEdit* field = view->searchField();
    // Key presses carrying their text, as the window system delivers letters of any script.
    const auto type = [&](const QString& text) {
        for (const QChar letter : text) {
            // The key code is 0 and only the text counts, so letters without a key constant can be
            // typed too.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(field, &press);
        }
    };
    // Strings and not single chars, because "é" takes two bytes in UTF-8.
    for (const char* letter : {"J", "o", "s", "é"}) {
        type(QString::fromUtf8(letter));
        expectShown("typed");
    }
    // Four letters were typed, so the last of the four deletions leaves an empty field, where all
    // orders are expected again.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(field, Qt::Key_Backspace);
        expectShown("deleted");
    }
    for (const char* text : {"qdv", "QDV-0", "sign", "SIGN", "straße", "shipped", "mug, t", "no products", "zz"}) {
        // With everything selected, the first letter typed replaces the whole old text at once, so
        // the search can neither narrow nor widen what it had.
        field->selectAll();
        type(QString::fromUtf8(text));
        expectShown("replaced");
    }
    // A sort chosen meanwhile: the search runs over the new order.
    field->selectAll();
    type("qdv");
    // The text stays as it is and only the order changes, so the rows have to be arranged anew
    // without a key press.
    view->setSortOption(OrderSortOption::customer);
    expectShown("sorted");
    // Makes the text "qdv-0", a narrowing of the one before. It has to start from the rows as now
    // sorted, not from a result kept in due-date order.
    type("-0");
    expectShown("typed after the sort");
}
