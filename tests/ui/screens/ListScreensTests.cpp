// What the list screens share through the list–detail scaffold: the layout at the
// window's minimum size, Find and Escape, the Delete key, a double-click or Enter that
// opens a row, rows updated in place with the selection kept by id, and titles aligned
// with the interface.

#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/InfoRow.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/PageHeader.h"
#include "models/DesignTemplate.h"
#include "models/InventoryMaterial.h"
#include "models/AIProjectIdea.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/ideas/IdeaDetailView.h"
#include "ui/screens/ideas/IdeasView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"
#include "ui/screens/inventory/InventoryView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/orders/ProductionBoardView.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/products/ProductsView.h"
#include "ui/screens/proofs/ProofPanels.h"
#include "ui/screens/proofs/ProofsProductionView.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"
#include "ui/screens/templates/TemplatesView.h"

#include "support/DesktopInput.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>

namespace {

// Fixture for the tests below: on top of the base fixture's store it holds a test platform and an
// environment that joins the two. A test builds its views from this one environment, so a change
// made through `store` reaches them. `platform` is declared before `environment`, so the
// environment is destroyed first and does not outlive the platform it was built with.
class ListScreensTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The base SetUp has to run before this line, because the store is dereferenced here.
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // Brings the widgets to rest after a change of section, size or focus. Objects given to
    // deleteLater are destroyed first, since processEvents alone does not deliver those deletions
    // and a findChild could still return a dying widget. The second processEvents handles what the
    // first one caused to be posted, such as a layout request that follows a resize.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Customers and products as a shop keeps them: long names and businesses, amounts
    // in the thousands, addresses, notes, and a history longer than the window.
    void fillRealistically()
    {
        // The fourteen orders per customer make the history longer than the pane, which the layout
        // check requires: it expects the detail's vertical scroll bar to have a range above zero.
        const QStringList statuses{"Awaiting Customer Approval", "In Production", "Ready for Pickup", "Completed"};
        for (int i = 0; i < 6; ++i) {
            Customer* customer = addCustomer(QStringLiteral("Margaret Okonkwo-Villanueva %1").arg(i));
            customer->setBusinessName("Brightside Realty Group International");
            customer->setEmail("margaret.okonkwo-villanueva@brightside-realty.example");
            customer->setPhoneNumber("(555) 410-7788 ext. 2040");
            customer->setBillingAddress("Brightside Realty Group\n400 Harbor Road, Suite 2200\nWendlebrook");
            customer->setShippingAddress("Loading dock B\n18 Orchard Way\nWendlebrook");
            customer->setNotes("Closing gifts for every sale; logo files are on the shared drive. Invoice monthly.");
            customer->setPreferredContactMethodRawValue("Text Message");
            for (int n = 0; n < 14; ++n) {
                // The two arguments keep the numbers unique: i = 0 with n = 3 gives
                // QDV-202601-003, and i = 5 with n = 13 gives QDV-202606-013. The second is padded
                // with zeros to three digits, so the numbers are equally long.
                CustomerOrder* order = store->insert(makeOrder(
                    QStringLiteral("QDV-20260%1-%2").arg(i + 1).arg(n, 3, 10, QChar(u'0')), customer,
                    {makeLine("Engraved slate coasters, set of four"), makeLine("Canvas tote")}));
                order->setStatusRawValue(statuses.at(n % statuses.size()));
                order->setStatus(n % 2 ? OrderStatus::completed : OrderStatus::inProduction);
                order->setPaymentStatus(PaymentStatus::paid);
                // With two decimals the totals run from 12,345.67 for n = 0 to 12,345.80 for n =
                // 13, so neighbouring rows differ while their width stays about the same.
                order->setTotalSale(Decimal::fromScaled(1234567 + n, 2));
            }
        }
        for (int i = 0; i < 6; ++i) {
            Product* product = addProduct(QStringLiteral("Personalised Walnut Cutting Board, Large %1").arg(i));
            product->setProductDescription("Hand-finished walnut with a laser-engraved family name and date.");
            product->setBlankProductCost(Decimal::fromScaled(123456, 2));
            product->setStandardMaterialCost(Decimal::fromScaled(98765, 2));
            product->setPackagingCost(Decimal::fromScaled(2345, 2));
            product->setSuggestedRetailPrice(Decimal::fromScaled(2345678, 2));
            product->setWholesalePrice(Decimal::fromScaled(1234567, 2));
            product->setOverheadAllowance(Decimal::fromScaled(4321, 2));
            product->setStandardLaborMinutes(Decimal::fromScaled(1250, 2));
            product->setSupplier("Northwoods Hardwood Supply Cooperative");
            product->setSupplierItemNumber("NW-WALNUT-XL-2040");
            product->setCurrentQuantity(1234567);
            // The minus sign makes this one character longer than the quantity above, which has
            // the same seven digits.
            product->setReorderPoint(-1234567);
        }
        for (int i = 0; i < 6; ++i) {
            AIProjectIdea* idea = store->insert(std::make_unique<AIProjectIdea>(
                QUuid::createUuid(), QStringLiteral("Realtor closing gift set with engraved boards %1").arg(i),
                "Engraved walnut boards with the buyers' family name and the closing date, boxed with a card.",
                "Brightside Realty Group International", "Personalised Walnut Cutting Board, Large", "Closing", "",
                "", "", "", "", "", AIProjectStatus::conceptGenerated,
                QList<AIConceptRecommendation>{{QUuid::createUuid(), "Layered engraving with a gold-fill name",
                                                "Premium", "Two passes of engraving and a hand-filled name.", {},
                                                "High", "Charge for the fill time and the presentation box."}},
                std::nullopt, "", "", "", "", QStringList{"realtor", "closing", "gift", "walnut", "engraved"},
                std::nullopt, at("2025-01-01T10:00:00Z"), at("2025-01-01T10:00:00Z")));
            // The line break gives the prompt more than one paragraph line, so its height does not
            // come from wrapping alone.
            idea->setFinalPrompt("1. Project summary\nEngraved walnut boards for a realtor's closing gifts.");
        }
    }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
};

// The widget's rectangle in the coordinates of `screen`, which must be one of its ancestors, as
// mapTo requires. A widget at (10, 5) in a header that sits at (0, 40) starts at (10, 45). The
// size is the widget's full size and is not clipped by its parents, so a part pushed over an edge
// still shows up in the containment checks.
QRect inScreen(const QWidget* widget, const QWidget* screen)
{
    return QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size());
}

// Every label, button and label-value row the owner can see in `root` shows its whole
// text (wrapped labels are tall enough for their lines); an amount that gives way
// ends with the ellipsis. Hidden widgets and those scrolled out of view are skipped.
void expectNothingCut(const QWidget* root)
{
    // isVisibleTo asks whether the widget, or a parent between it and `root`, has been hidden. The
    // scroll position plays no part in it, so content further down the pane is measured as well.
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        // A wrapped label can be narrower than its text, so its height is compared with what its
        // present width needs. A label on one line is judged by width, using the contents
        // rectangle because margins take room from the text.
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        else
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
    }
    for (const QPushButton* button : root->findChildren<QPushButton*>()) {
        // The size hint covers the text together with the style's padding, so a button narrower
        // than its hint has lost room that the text needs.
        if (button->isVisibleTo(root) && !button->text().isEmpty()) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
    }
    for (const InfoRow* row : root->findChildren<InfoRow*>()) {
        if (!row->isVisibleTo(root))
            continue;
        const QString shown = row->valueWidget()->displayedText();
        // A value such as "$12,345.67" may be shown as "$12,3…", but a lone "…" fails the size
        // test, since it would tell the owner nothing.
        EXPECT_TRUE(shown == row->value() || (shown.endsWith(u'…') && shown.size() > 1))
            << row->label().toStdString() << ": " << shown.toStdString();
    }
    // Order rows paint their texts: the number and the status whole, the summary whole or
    // with the ellipsis.
    for (const CustomerOrderRow* row : root->findChildren<CustomerOrderRow*>()) {
        if (!row->isVisibleTo(root))
            continue;
        // These rows draw their text themselves, so the label loop above finds nothing in them to
        // measure. The row is asked instead: its own minimum width, the height it needs at its
        // present width, and what it reports as displayed.
        EXPECT_GE(row->width(), row->minimumSizeHint().width()) << row->number().toStdString();
        EXPECT_GE(row->height(), row->heightForWidth(row->width())) << row->number().toStdString();
        const QString summary = row->displayedSummary();
        EXPECT_TRUE(summary == row->summary() || summary.endsWith(u'…')) << summary.toStdString();
        EXPECT_TRUE(row->showsWholeStatus()) << row->number().toStdString() << ": " << row->status().toStdString();
    }
}

// The scaffold's header and toolbar hold their parts side by side, none over another,
// all inside the screen; the detail pane scrolls down its long content with no need to
// scroll sideways; nothing the owner can see is cut.
void expectLaidOutWithoutFaults(QWidget* screen)
{
    // Run once the screen has been shown, resized and settled, as it reads final geometry. A
    // failed ASSERT in here leaves this function only; the calling test goes on to its next
    // section or screen.
    auto* scaffold = screen->findChild<ListDetailScaffold*>();
    ASSERT_NE(scaffold, nullptr);
    QList<QWidget*> parts;
    for (QLabel* label : scaffold->header()->findChildren<QLabel*>())
        parts.append(label);
    for (QPushButton* button : scaffold->header()->findChildren<QPushButton*>())
        parts.append(button);
    for (QLineEdit* field : scaffold->header()->findChildren<QLineEdit*>())
        parts.append(field);
    parts << scaffold->searchField() << scaffold->sortLabel() << scaffold->sortPicker();
    // A hidden widget keeps some geometry, often the one it was created with, which could overlap
    // a visible part and fail the check for nothing. Such parts are therefore dropped before the
    // comparison.
    parts.removeIf([screen](const QWidget* part) { return !part->isVisibleTo(screen); }); // a screen without sorts
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QRect a = inScreen(parts.at(i), screen);
        EXPECT_TRUE(screen->rect().contains(a)) << parts.at(i)->metaObject()->className() << " " << i;
        // Starting at i + 1 compares a pair once and keeps a part from being compared with itself;
        // five parts give ten pairs. Rectangles that merely touch pass: one covering x 0 to 99
        // does not intersect one that starts at 100. A widget listed twice, or listed along with
        // its own child, would be reported as an overlap.
        for (qsizetype j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(a.intersects(inScreen(parts.at(j), screen)))
                << parts.at(i)->metaObject()->className() << " " << i << " over "
                << parts.at(j)->metaObject()->className() << " " << j;
        }
    }
    EXPECT_GE(scaffold->searchField()->width(), scaffold->searchField()->minimumWidth());
    EXPECT_TRUE(screen->rect().contains(inScreen(scaffold->splitter(), screen)));

    QScrollArea* detail = scaffold->detailScrollArea();
    ASSERT_TRUE(detail->isVisible());
    // The panes too: a pane pushed past the split view's edge is cut, its scroll bar first.
    EXPECT_TRUE(inScreen(scaffold->splitter(), screen).contains(inScreen(detail, screen)));
    // Proves that the content really is longer than the pane. With too little data the checks that
    // follow would pass without testing a long page, so shortening the data in fillRealistically
    // can fail here.
    EXPECT_GT(detail->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(detail->horizontalScrollBar()->maximum(), 0);
    // The widths are compared directly too, so the result does not rest on the scroll bar's range
    // alone.
    EXPECT_LE(detail->widget()->width(), detail->viewport()->width());
    expectNothingCut(scaffold);
}

} // namespace

// Checks the same layout twice: inside the main window at its minimum size, then for the three
// screens as windows of their own. The second part catches a screen whose own minimum is too small
// even where the main window happens to give it more room.
TEST_F(ListScreensTest, AtTheMinimumSizeNothingOverlapsOrIsCut)
{
    fillRealistically();
    // In the window at its minimum size.
    MainWindow window(*environment);
    window.show();
    for (AppSection section : {AppSection::customers, AppSection::products, AppSection::ideas}) {
        SCOPED_TRACE(title(section).toStdString());
        window.rootView()->selectSection(section);
        settle();
        // minimumSize is empty when either side is zero, which means no full minimum was set on
        // the window; the layout's hint is used then. It is read again for each section, after the
        // screen has settled, because the hint can depend on the screen being shown.
        const QSize minimum = window.minimumSize().isEmpty() ? window.minimumSizeHint() : window.minimumSize();
        window.resize(minimum);
        settle();
        // If the window did not take the requested size, the checks would measure a roomier layout
        // and prove nothing, so the test stops here.
        ASSERT_EQ(window.size(), minimum);
        expectLaidOutWithoutFaults(window.rootView()->currentScreen());
    }
    // And each screen at its own minimum, whatever window minimum is chosen around it.
    std::vector<std::unique_ptr<QWidget>> screens;
    screens.push_back(std::make_unique<CustomersView>(*environment));
    screens.push_back(std::make_unique<ProductsView>(*environment));
    screens.push_back(std::make_unique<IdeasView>(*environment));
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen->metaObject()->className());
        screen->show();
        settle();
        // The width goes down to the screen's own minimum while the height is fixed at 600, so
        // this pass tests horizontal room. The limit of 700 checked below leaves 200 of the 900
        // points for the sidebar.
        screen->resize(screen->minimumSizeHint().width(), 600);
        settle();
        EXPECT_LE(screen->width(), 700); // room for a sidebar beside it in a 900-point window
        expectLaidOutWithoutFaults(screen.get());
    }
}

// Follows the keyboard through one search: from the list to the field with Find, typing a text
// without matches, Find once more, then Escape. The two records per section let the row count tell
// a filtered list (0) from a restored one (2).
TEST_F(ListScreensTest, FindFocusesTheSearchFieldAndEscapeClearsIt)
{
    addCustomer("Ada");
    addCustomer("Bea");
    addProduct("Mug");
    addProduct("Tote");
    MainWindow window(*environment);
    window.show();
    QApplication::setActiveWindow(&window);
    // hasFocus is true only in the active window, so the focus checks below would fail if the test
    // went on before activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (AppSection section : {AppSection::customers, AppSection::products}) {
        SCOPED_TRACE(title(section).toStdString());
        window.rootView()->selectSection(section);
        settle();
        auto* scaffold = window.rootView()->currentScreen()->findChild<ListDetailScaffold*>();
        ASSERT_NE(scaffold, nullptr);
        QListView* list = scaffold->listView();
        list->setFocus();
        ASSERT_TRUE(list->hasFocus());

        // The shortcut is sent to the window and not to the field, so it must be found by the
        // window's own shortcut handling and must move the focus away from the list.
        QTest::keySequence(&window, QKeySequence::Find);
        EXPECT_TRUE(scaffold->searchField()->hasFocus());
        // None of the names Ada, Bea, Mug and Tote contains "zz", so the list empties. The count
        // is read with no settle in between: the filter has to follow the typing at once.
        QTest::keyClicks(scaffold->searchField(), "zz");
        EXPECT_EQ(list->model()->rowCount(), 0);
        EXPECT_TRUE(scaffold->noMatchesState()->isVisible());

        // Find again selects what is there, so typing replaces it.
        list->setFocus();
        QTest::keySequence(&window, QKeySequence::Find);
        EXPECT_EQ(scaffold->searchField()->selectedText(), "zz");

        QTest::keyClick(scaffold->searchField(), Qt::Key_Escape);
        EXPECT_EQ(scaffold->searchField()->text(), "");
        EXPECT_EQ(list->model()->rowCount(), 2);
        EXPECT_FALSE(scaffold->noMatchesState()->isVisible());
        // On an empty field Escape changes nothing.
        QTest::keyClick(scaffold->searchField(), Qt::Key_Escape);
        EXPECT_EQ(scaffold->searchField()->text(), "");
    }
}

// The Delete key on every list screen with a delete action: with a record selected and
// the list (on the orders screen the table) in focus it asks what the screen's Delete
// button asks and deletes only once the owner confirms; with none selected it asks
// nothing; in the search field it deletes text, never a record.
TEST_F(ListScreensTest, TheDeleteKeyDoesWhatTheScreensDeleteActionDoes)
{
    const QUuid customer = addCustomer("Ava")->id();
    const QUuid product = addProduct("Mug")->id();
    InventoryMaterial* material = store->insert(std::make_unique<InventoryMaterial>());
    material->setName("Gold Vinyl");
    DesignTemplate* designTemplate = store->insert(std::make_unique<DesignTemplate>());
    designTemplate->setName("Welcome Sign");
    // The order belongs to a second customer, Ben, so Ava, the customer to be deleted, has no
    // orders. It also makes the customer count go from 2 to 1 in the first case.
    const QUuid order = store->insert(makeOrder("QDV-20261222-001", addCustomer("Ben"), {makeLine("Mug")}))->id();
    ASSERT_TRUE(store->save());

    // What differs between the screens: how a record is selected (an empty optional clears the
    // selection), which widget takes the key, and how many records the store now holds. `question`
    // is the exact title expected in the confirmation. The ids are copied into the cases, so they
    // stay valid after their records are deleted.
    struct Case {
        AppSection section;
        QUuid record;
        const char* question;
        std::function<void(QWidget*, std::optional<QUuid>)> select;
        std::function<QWidget*(QWidget*)> list;
        std::function<qsizetype()> count;
    };
    const auto listOf = [](QWidget* screen) -> QWidget* { return screen->findChild<ListDetailScaffold*>()->listView(); };
    const Case cases[] = {
        {AppSection::customers, customer, "Delete this customer?",
         [](QWidget* s, std::optional<QUuid> id) { qobject_cast<CustomersView*>(s)->selectCustomer(id); }, listOf,
         [this] { return store->count<Customer>(); }},
        {AppSection::products, product, "Delete this product?",
         [](QWidget* s, std::optional<QUuid> id) { qobject_cast<ProductsView*>(s)->selectProduct(id); }, listOf,
         [this] { return store->count<Product>(); }},
        {AppSection::inventory, material->id(), "Delete this material?",
         [](QWidget* s, std::optional<QUuid> id) { qobject_cast<InventoryView*>(s)->selectMaterial(id); }, listOf,
         [this] { return store->count<InventoryMaterial>(); }},
        {AppSection::templates, designTemplate->id(), "Delete this template?",
         [](QWidget* s, std::optional<QUuid> id) { qobject_cast<TemplatesView*>(s)->selectTemplate(id); }, listOf,
         [this] { return store->count<DesignTemplate>(); }},
        {AppSection::orders, order, "Delete this order?",
         [](QWidget* s, std::optional<QUuid> id) {
             // The orders screen takes a list of ids, so a single id is wrapped in a list and no
             // id becomes an empty one.
             qobject_cast<OrdersView*>(s)->selectOrders(id ? QList<QUuid>{*id} : QList<QUuid>());
         },
         [](QWidget* s) -> QWidget* { return qobject_cast<OrdersView*>(s)->tableView(); },
         [this] { return store->count<CustomerOrder>(); }},
    };

    MainWindow window(*environment);
    window.resize(1400, 900);
    ASSERT_TRUE(showActive(&window));
    auto& confirmations = platform.confirmations();
    for (const Case& c : cases) {
        SCOPED_TRACE(title(c.section).toStdString());
        window.rootView()->selectSection(c.section);
        settle();
        QWidget* screen = window.rootView()->currentScreen();
        QWidget* list = c.list(screen);
        const qsizetype before = c.count();
        // The list of questions is shared by the cases and keeps growing, so the counts are taken
        // relative to this value. A case asks twice: the first one goes from 0 to 2, and the next
        // starts with `asked` at 2.
        const qsizetype asked = confirmations.questions.size();

        // The key pressed in the list with `selected` chosen, the question answered with `answer`.
        const auto pressDelete = [&](std::optional<QUuid> selected, bool answer) {
            // The selection is made before the focus is set, so the list holds the keyboard when
            // the key arrives. The answer must be in place before the key press, because the
            // question is asked while the key is handled or during settle.
            c.select(screen, selected);
            list->setFocus();
            EXPECT_TRUE(list->hasFocus());
            confirmations.setNextAnswer(answer);
            QTest::keyClick(list, Qt::Key_Delete);
            settle();
        };

        // Nothing selected: nothing asked, nothing deleted.
        pressDelete(std::nullopt, true);
        EXPECT_EQ(confirmations.questions.size(), asked);
        EXPECT_EQ(c.count(), before);

        // Selected: the screen's own question; cancelled, the record stays.
        pressDelete(c.record, false);
        // This has to be an ASSERT, since the next line dereferences the last question.
        ASSERT_EQ(confirmations.questions.size(), asked + 1);
        EXPECT_EQ(confirmations.lastQuestion()->title, c.question);
        EXPECT_EQ(c.count(), before);

        // Typing in the search field, the key edits the text.
        QLineEdit* search = screen->findChild<ListDetailScaffold*>()->searchField();
        search->setFocus();
        QTest::keyClicks(search, "a");
        // Delete removes the character after the cursor, so the cursor first moves in front of the
        // "a"; at the end of the text the key would have nothing to remove. The field is empty
        // again afterwards, so no filter is left over for the confirmed deletion below.
        QTest::keyClick(search, Qt::Key_Home);
        QTest::keyClick(search, Qt::Key_Delete);
        EXPECT_EQ(search->text(), "");
        EXPECT_EQ(confirmations.questions.size(), asked + 1);

        // Confirmed, the record goes.
        pressDelete(c.record, true);
        EXPECT_EQ(confirmations.questions.size(), asked + 2);
        EXPECT_EQ(c.count(), before - 1);
    }
}

// A double-click on a row, or Enter on the current one, does what the screen's Edit
// button does: the editor sheet of that row's record. Where the detail pane is the
// record's editor (ideas, the proofs queue) the keyboard goes into it. A single click
// only chooses the row.
TEST_F(ListScreensTest, ADoubleClickOrEnterOnARowOpensItAsTheEditButtonDoes)
{
    // The cases below open the second row, so the records are added in the order the lists are
    // expected to show. The two customers named Cleo added further down come after Ben and leave
    // him in second place.
    addCustomer("Ava");
    addCustomer("Ben");
    addProduct("Mug");
    addProduct("Tote");
    for (const char* name : {"Gold Vinyl", "Kraft Boxes"}) {
        store->insert(std::make_unique<InventoryMaterial>(
            QUuid::createUuid(), name, InventoryCategory::adhesiveVinyl, "", "", "", "", UnitOfMeasure::roll,
            Decimal(4), Decimal(0), Decimal(1), Decimal(1), Decimal(2), "", std::nullopt, ""));
    }
    for (const char* name : {"Welcome Sign", "Yard Sign"}) {
        store->insert(std::make_unique<DesignTemplate>(QUuid::createUuid(), name, TemplateCategory::custom,
                                                       QStringList(), false, false, Decimal(12), Decimal(12),
                                                       MeasurementUnit::inches, QList<DesignElementDTO>(),
                                                       at("2026-03-01T10:00:00Z"), at("2026-03-01T10:00:00Z")));
    }
    // Due one after the other, so the table, the board and the queue list them in this order.
    for (int day = 1; day <= 2; ++day) {
        // Day 1 gives order 001 due on 23 December and day 2 gives order 002 due on the 24th,
        // which makes 002 the second row. No status is set: the production board case looks for
        // both orders in the column for new ones.
        CustomerOrder* order = store->insert(makeOrder(QStringLiteral("QDV-20261222-00%1").arg(day),
                                                       addCustomer("Cleo"), {makeLine("Mug")}));
        order->setDueDate(at("2026-12-22T10:00:00Z").addDays(day));
    }
    // The newest idea first.
    for (const auto& [title, changed] : {std::pair{"Wreath", "2025-02-01T10:00:00Z"}, {"Banner", "2025-01-01T10:00:00Z"}}) {
        // Both ideas have the same creation date and differ in the last argument. Wreath was
        // changed in February and Banner in January, so Banner comes second, although it would be
        // first by name.
        store->insert(std::make_unique<AIProjectIdea>(
            QUuid::createUuid(), title, "", "", "", "", "", "", "", "", "", "", AIProjectStatus::idea,
            QList<AIConceptRecommendation>{}, std::nullopt, "", "", "", "", QStringList(), std::nullopt,
            at("2025-01-01T10:00:00Z"), at(changed)));
    }
    ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();

    // What the screen shows as opened: the record in its editor sheet, or the record of
    // the detail pane that holds the keyboard focus; "" while nothing is open.
    using Opened = std::function<QString(QWidget*)>;
    // Returns the record only while the focus is on a widget inside the pane. isAncestorOf does
    // not count the pane itself, so a pane that takes the focus without passing it to one of its
    // fields still reads as not opened.
    const auto inPane = [](QWidget* pane, const QString& record) {
        return pane && pane->isAncestorOf(QApplication::focusWidget()) ? record : QString();
    };
    const auto ordersOf = [](QWidget* s) { return qobject_cast<OrdersView*>(s); };
    // Shared by the orders table and the production board, as both are views of the same
    // OrdersView and open the same sheet. A missing sheet, or a sheet without an order, reads as
    // "".
    const Opened orderSheet = [ordersOf](QWidget* s) {
        OrderEditorView* sheet = ordersOf(s)->editorSheet();
        return sheet && sheet->order() ? sheet->order()->orderNumber() : QString();
    };
    // How to reach the view that holds the rows, and how to read what has been opened. `opened`
    // returns a name, title or number, so a wrong record shows up in the failure message.
    struct Case {
        AppSection section;
        std::function<QAbstractItemView*(QWidget*)> view;
        Opened opened;
        QString second; // the second row's record
    };
    const auto listOf = [](QWidget* s) -> QAbstractItemView* {
        return s->findChild<ListDetailScaffold*>()->listView();
    };
    const Case cases[] = {
        {AppSection::customers, listOf,
         [](QWidget* s) {
             CustomerEditorView* sheet = qobject_cast<CustomersView*>(s)->editorSheet();
             return sheet && sheet->customer() ? sheet->customer()->name() : QString();
         },
         "Ben"},
        {AppSection::products, listOf,
         [](QWidget* s) {
             ProductEditorView* sheet = qobject_cast<ProductsView*>(s)->editorSheet();
             return sheet && sheet->product() ? sheet->product()->name() : QString();
         },
         "Tote"},
        {AppSection::inventory, listOf,
         [](QWidget* s) {
             InventoryMaterialEditorView* sheet = qobject_cast<InventoryView*>(s)->editorSheet();
             return sheet && sheet->material() ? sheet->material()->name() : QString();
         },
         "Kraft Boxes"},
        {AppSection::templates, listOf,
         [](QWidget* s) {
             DesignTemplateEditorView* sheet = qobject_cast<TemplatesView*>(s)->editorSheet();
             return sheet && sheet->designTemplate() ? sheet->designTemplate()->name() : QString();
         },
         "Yard Sign"},
        {AppSection::orders, [ordersOf](QWidget* s) -> QAbstractItemView* { return ordersOf(s)->tableView(); },
         orderSheet, "QDV-20261222-002"},
        {AppSection::productionBoard,
         [ordersOf](QWidget* s) -> QAbstractItemView* {
             return ordersOf(s)->board()->column(OrderStatus::new_)->cardList();
         },
         orderSheet, "QDV-20261222-002"},
        {AppSection::ideas, listOf,
         [inPane](QWidget* s) {
             auto* ideas = qobject_cast<IdeasView*>(s);
             return inPane(ideas->detailView(), ideas->selectedIdea() ? ideas->selectedIdea()->title() : QString());
         },
         "Banner"},
        {AppSection::customerProofs,
         [](QWidget* s) -> QAbstractItemView* { return qobject_cast<ProofsProductionView*>(s)->queueList(); },
         [inPane](QWidget* s) {
             auto* proofs = qobject_cast<ProofsProductionView*>(s);
             return inPane(proofs->detailView(),
                           proofs->selectedOrder() ? proofs->selectedOrder()->orderNumber() : QString());
         },
         "QDV-20261222-002"},
    };

    MainWindow window(*environment);
    window.resize(1400, 900);
    ASSERT_TRUE(showActive(&window));
    for (const Case& c : cases) {
        SCOPED_TRACE(title(c.section).toStdString());
        window.rootView()->selectSection(c.section);
        settle();
        QWidget* screen = window.rootView()->currentScreen();
        QAbstractItemView* view = c.view(screen);
        ASSERT_NE(view, nullptr);
        ASSERT_GE(view->model()->rowCount(), 2);
        // A plain index, not a persistent one: it stays usable through the case because opening
        // and rejecting an editor leaves the rows as they are. A step that added, removed or
        // sorted rows would need a new index.
        const QModelIndex second = view->model()->index(1, 0);
        // Puts the screen back between two ways of opening a row. Rejecting the sheets leaves the
        // records unsaved and the rows unchanged. Where the detail pane is the editor there is no
        // dialog to close, and moving the focus back to the list is what matters: left in the
        // pane, it would make the next check pass without the key doing anything.
        const auto closeSheets = [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* sheet = qobject_cast<QDialog*>(widget); sheet && sheet->isVisible())
                    sheet->reject();
            }
            settle();
            QApplication::setActiveWindow(&window);
            view->setFocus();
        };
        // visualRect is in viewport coordinates, which is why the clicks below are sent to the
        // viewport and not to the view.
        const QPoint middle = view->visualRect(second).center();

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, middle);
        settle();
        EXPECT_EQ(c.opened(screen), "") << "a single click only chooses the row";

        view->setFocus();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, middle);
        settle();
        EXPECT_EQ(c.opened(screen), c.second) << "double-click";
        closeSheets();

        // Enter acts on the current row, so the row is made current here and the key test does not
        // depend on what the mouse steps left behind.
        view->setCurrentIndex(second);
        view->setFocus();
        ASSERT_TRUE(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Return);
        settle();
        EXPECT_EQ(c.opened(screen), c.second) << "Return";
        closeSheets();
        // Qt has separate key codes for Return and for Enter on the number pad, and the latter
        // comes with the keypad modifier. A handler that knows only one code, or insists on no
        // modifiers, fails one of the two checks. The current row is still the second one from
        // above.
        QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
        settle();
        EXPECT_EQ(c.opened(screen), c.second) << "Enter";
        closeSheets();
    }
}

// Takes one selected customer through a rename in place, a rename that moves its row, a filter and
// a new sort. The model's signals show how the list was updated, and the highlight shows that the
// selection followed the record and not the row number.
TEST_F(ListScreensTest, ChangesToRecordsUpdateRowsInPlaceAndKeepTheSelectionById)
{
    Customer* ada = addCustomer("Ada");
    Customer* bea = addCustomer("Bea");
    addCustomer("Cleo");
    addCustomer("Dora");
    CustomersView view(*environment);
    view.resize(1100, 760);
    view.show();
    // Checks the model's own consistency whenever it signals a change, and aborts the test on a
    // fault. It is attached before the first change so that the moves and removals below are
    // covered.
    QAbstractItemModelTester tester(view.listModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    view.selectCustomer(bea->id());
    // Reads the highlight from the list's selection model, which is what the owner sees; the
    // view's selected id could be right while the wrong row is highlighted.
    const auto highlighted = [&] {
        const QModelIndexList rows = view.listView()->selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : rows.front().data().toString();
    };
    // The spies start after the selection was made and are not cleared, so their counts add up
    // over the steps: no resets up to and including the filter, and one move in total.
    QSignalSpy resets(view.listModel(), &QAbstractItemModel::modelReset);
    QSignalSpy repaints(view.listModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy moves(view.listModel(), &QAbstractItemModel::rowsMoved);
    QSignalSpy removals(view.listModel(), &QAbstractItemModel::rowsRemoved);

    // A rename that keeps the row's place repaints it.
    bea->setName("Beatrice");
    store->processPendingChanges();
    EXPECT_EQ(resets.size(), 0);
    // The number of signals is left open, as a model may report one change in several; what
    // matters is that the row was repainted without a reset.
    EXPECT_GE(repaints.size(), 1);
    EXPECT_EQ(highlighted(), "Beatrice");
    EXPECT_EQ(view.detailView()->nameLabel()->text(), "Beatrice");

    // One that moves it moves the one row, and the highlight goes with it.
    bea->setName("Zelda");
    // The order was Ada, Beatrice, Cleo, Dora and becomes Ada, Cleo, Dora, Zelda: the record goes
    // from row 1 to row 3 in a single move.
    store->processPendingChanges();
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(highlighted(), "Zelda");
    EXPECT_EQ(view.listModel()->rowOf(bea->id()), 3);

    // A keystroke that hides other rows removes them; the selection stays highlighted.
    view.setSearchText("Zel");
    EXPECT_EQ(resets.size(), 0);
    // Ada, Cleo and Dora fill rows 0 to 2, one unbroken block, so a single removal signal is
    // enough. If Zelda stood between them, two blocks would have to go.
    EXPECT_EQ(removals.size(), 1);
    EXPECT_EQ(view.listModel()->rowCount(), 1);
    EXPECT_EQ(highlighted(), "Zelda");

    // Another sort reorders (a reset), and the selection is found again by its id.
    ada->setDateCreated(at("2020-01-01T00:00:00Z"));
    // Zelda leads the newest-first order only if no other customer has a later date. Ada's date
    // puts her well behind; Cleo and Dora keep the dates addCustomer gave them.
    bea->setDateCreated(at("2026-01-01T00:00:00Z"));
    view.setSearchText("");
    view.setSortOption(CustomerSortOption::newest);
    EXPECT_EQ(view.listModel()->index(0).data().toString(), "Zelda");
    EXPECT_EQ(highlighted(), "Zelda");
    EXPECT_EQ(view.selectedCustomerID(), bea->id());
}

// A Hebrew name above a business name in Latin letters must start at the same left edge. The test
// looks at painted pixels, because the labels' geometry could agree while the text inside one of
// them is aligned to the right.
TEST_F(ListScreensTest, ARightToLeftNameStartsAtTheInterfacesLeadingEdge)
{
    Customer* customer = addCustomer(QString::fromUtf8("\u05d3\u05d5\u05d3 \u05dc\u05d5\u05d9"));
    customer->setBusinessName("Levi Signs");
    CustomersView view(*environment);
    view.resize(1100, 760);
    view.show();
    settle();
    // No customer is selected by the test; the view has to show the only one by itself. A blank
    // label would fail further down, since its ink search returns the full width.
    ASSERT_NE(view.detailView(), nullptr);

    // Where the ink of a label begins, from its left edge.
    const auto firstInk = [](QLabel* label) {
        const QImage image = label->grab().toImage();
        // The bottom right corner stands for the background, so no text may reach it; the width
        // check below makes sure of that for a text that starts at the left.
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        // Columns are searched from left to right, and the first one with a pixel of another
        // colour is the answer. It counts image pixels, which are finer than widget points on a
        // high-density display.
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixel(x, y) != background)
                    return x;
            }
        }
        return image.width();
    };
    QLabel* name = view.detailView()->nameLabel();
    QLabel* business = view.detailView()->businessNameLabel();
    // Makes the ink test conclusive. With a text 60 wide the label must be wider than 180, so text
    // aligned to the right would begin beyond 120 and centred text beyond 60, both far from the
    // limit of 6.
    ASSERT_GT(name->width(), 3 * name->fontMetrics().horizontalAdvance(name->text()));
    EXPECT_LT(firstInk(name), 6);
    EXPECT_LT(firstInk(business), 6);
    EXPECT_EQ(name->geometry().left(), business->geometry().left());
}
