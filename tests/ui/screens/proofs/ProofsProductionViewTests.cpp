// The proofs and production screen: its empty states, the queue's filter and
// selection, an order taken from its first proof to completion through the buttons
// with both exports, the panels of an order without a proof, editing a proof in place
// and the checklist's marks.

#include "ui/screens/proofs/ProofsProductionView.h"

#include "services/shell/PlainTextExportDocument.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FactsGrid.h"
#include "ui/components/InfoRow.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/proofs/ProofPanels.h"

#include "support/DesktopInput.h"
#include "support/FocusCheck.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

namespace {

// Runs the real proofs and production screen over a store filled by the test, with file dialogs
// that answer from the test platform and a clock the test can move. A test adds its orders first,
// because the screen picks its selection when shown, then works through buttons, keys or the
// view's own methods. After steps that change records it calls settle, so that the queued refresh
// has run before labels are read. The queue's highlighted row and the order in the panes are
// checked separately, since they can differ. Panels can be replaced during a refresh, so most
// steps ask the view for them again.
class ProofsScreenTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the next statement dereferences the store.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // The first order is selected during the show and settle here, so orders that should count for
    // that choice must already be in the store.
    std::unique_ptr<ProofsProductionView> makeView()
    {
        auto view = std::make_unique<ProofsProductionView>(*environment);
        // Reads the fixture's clock at each call instead of copying it, so assigning to clock
        // later changes the time the view sees. The view must not outlive the fixture.
        view->now = [this] { return clock; };
        view->resize(1200, 800);
        view->show();
        settle();
        return view;
    }

    // Brings the screen to rest. Plain event processing may leave deleteLater() objects alive when
    // no event loop is running, so their deletion is sent explicitly; the last pass handles
    // whatever those deletions posted.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The due day is counted from 1 February 2025: 0 is that day and 3 is 4 February. The order is
    // handed to the store and the returned pointer only refers to it, so it must not be used once
    // the order is removed.
    CustomerOrder* addOrder(const QString& number, int dueDay, OrderStatus status = OrderStatus::new_)
    {
        // The assignment belongs to the last branch of the conditional: the first call creates the
        // customer and later calls share it.
        auto order = makeOrder(number, customer ? customer : customer = addCustomer("Riley Hart"),
                               {makeLine("Name Sign")});
        order->setDueDate(at("2025-02-01T09:00:00Z").addDays(dueDay));
        order->setStatus(status);
        return store->insert(std::move(order));
    }

    // Gives the text of the highlighted queue row, or an empty string when no row is highlighted.
    // The latter can happen while selectedOrder() still returns an order, which is why tests check
    // both.
    static QString highlighted(ProofsProductionView& view)
    {
        const QModelIndexList rows = view.queueList()->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? QString() : rows.front().data().toString();
    }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    Customer* customer = nullptr;
    // Local time, on the day before the earliest due date addOrder gives with day 0.
    QDateTime clock = QDateTime(QDate(2025, 1, 31), QTime(14, 5));
};

} // namespace

TEST_F(ProofsScreenTest, AnEmptyStoreShowsBothEmptyStatesAndNoNewProof)
{
    auto view = makeView();
    EXPECT_TRUE(view->nothingWaitingState()->isVisible());
    EXPECT_EQ(view->nothingWaitingState()->title(), "Nothing waiting");
    // The list stays visible beside its empty state instead of being swapped for it.
    EXPECT_TRUE(view->queueList()->isVisible());
    EXPECT_EQ(view->queueCountLabel()->text(), "0");
    EXPECT_TRUE(view->noOrderState()->isVisible());
    EXPECT_EQ(view->noOrderState()->title(), "No production orders");
    EXPECT_FALSE(view->newProofButton()->isEnabled());
    EXPECT_EQ(view->selectedOrder(), nullptr);
}

// The orders are added with due days 3, 1, 2 and 0, so insertion order cannot pass for sorting by
// date. With the completed and cancelled ones hidden, days 2 and 3 remain, in that order.
TEST_F(ProofsScreenTest, QueueListsOpenOrdersByDueDateAndSelectsTheFirstWhenShown)
{
    addOrder("QDV-20250131-003", 3);
    addOrder("QDV-20250131-001", 1, OrderStatus::completed);
    addOrder("QDV-20250131-002", 2);
    addOrder("QDV-20250131-004", 0, OrderStatus::cancelled);
    auto view = makeView();

    EXPECT_EQ(numbers(view->visibleOrders()), QStringList({"QDV-20250131-002", "QDV-20250131-003"}));
    EXPECT_EQ(view->queueCountLabel()->text(), "2");
    EXPECT_EQ(highlighted(*view), "QDV-20250131-002");
    EXPECT_TRUE(view->newProofButton()->isEnabled());

    // The toggle brings back both the completed and the cancelled order, and they take their
    // places by date: days 0, 1, 2, 3.
    view->completedToggle()->click();
    EXPECT_EQ(numbers(view->visibleOrders()),
              QStringList({"QDV-20250131-004", "QDV-20250131-001", "QDV-20250131-002", "QDV-20250131-003"}));
    // A search without a match empties the list and the count but must not clear the order being
    // worked on.
    view->setSearchText("zzz");
    EXPECT_TRUE(view->nothingWaitingState()->isVisible());
    EXPECT_EQ(view->queueCountLabel()->text(), "0");
    EXPECT_EQ(view->selectedOrder()->orderNumber(), "QDV-20250131-002") << "the selection stays in the panes";
}

TEST_F(ProofsScreenTest, AnOrderGoesFromItsFirstProofToCompletedAndExportsBothTexts)
{
    CustomerOrder* order = addOrder("QDV-20250131-001", 1);
    addOrder("QDV-20250131-002", 2);
    auto view = makeView();
    // The order due on 2 February comes before the one due on the 3rd. All later steps act on the
    // selected order, so the test stops here if that is another one.
    ASSERT_EQ(view->selectedOrder(), order);

    view->newProofButton()->click();
    settle();
    EXPECT_EQ(view->statusLine()->text(), "Created Rev 1 for QDV-20250131-001.");
    // Creating the proof also moves the order's own status, not just the panel's badge.
    EXPECT_EQ(order->statusRawValue(), "Proof Ready");
    ASSERT_EQ(view->proofsForOrder(*order).size(), 1);
    EXPECT_EQ(view->proofPanel()->revisionLabel()->text(), "Rev 1");
    EXPECT_EQ(view->proofPanel()->badge()->text(), "Ready");
    EXPECT_TRUE(view->proofPanel()->markSentButton()->isEnabled());

    view->proofPanel()->markSentButton()->click();
    settle();
    EXPECT_EQ(view->statusLine()->text(), "Marked Rev 1 sent to Riley Hart.");
    EXPECT_EQ(view->proofPanel()->subtitleLabel()->text(), "Sent to Customer");
    // The answer is typed before Approve is pressed; it must be on the latest proof afterwards and
    // turns up again at the end of the exported text.
    QTest::keyClicks(view->proofPanel()->responseField(), "APPROVED");
    view->proofPanel()->approveButton()->click();
    settle();
    EXPECT_EQ(view->statusLine()->text(), "Approved Rev 1 and moved QDV-20250131-001 to Approved.");
    EXPECT_EQ(view->latestProof(*order)->customerResponse(), "APPROVED");

    // The focus stays on Advance Status while the panels are rebuilt under it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->productionPanel()->advanceButton()->setFocus();
    QStringList reports;
    // Five presses lead from Approved to Completed, one status each.
    while (order->status() != OrderStatus::completed) {
        // The key goes to whatever widget has the focus, not straight to the button, so a rebuild
        // that drops the focus is noticed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
        reports << view->statusLine()->text();
        // Must hold before the next round, which would otherwise press Space in another widget or
        // in none.
        ASSERT_EQ(QApplication::focusWidget(), view->productionPanel()->advanceButton());
        // Ends the loop if the status stops moving; the expected path needs only five reports.
        ASSERT_LT(reports.size(), 10);
    }
    EXPECT_EQ(reports, QStringList({"QDV-20250131-001 is now Ready to Cut.", "QDV-20250131-001 is now In Production.",
                                    "QDV-20250131-001 is now Quality Check.",
                                    "QDV-20250131-001 is now Ready for Pickup.",
                                    "QDV-20250131-001 is now Completed."}));
    // Completed: out of the queue, still in the panes.
    EXPECT_EQ(numbers(view->visibleOrders()), QStringList({"QDV-20250131-002"}));
    EXPECT_EQ(view->selectedOrder(), order);
    // The remaining order is listed but not highlighted: finishing one order does not jump to the
    // next.
    EXPECT_EQ(highlighted(*view), "");

    const QString proofPath = folder.filePath("Proof-QDV-20250131-001-Rev-1.txt");
    // The dialog's answer has to be set before the click that opens it.
    platform.fileDialogs().setNextFileName(proofPath);
    view->productionPanel()->exportProofButton()->click();
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Proof-QDV-20250131-001-Rev-1.txt");
    EXPECT_EQ(view->statusLine()->text(), "Exported Proof-QDV-20250131-001-Rev-1.txt.");
    // The file is compared with the text the exporter builds for the same proof; the check after
    // it spells out the ending, so that the typed answer is proved to be in the file.
    EXPECT_EQ(PlainTextExportDocument::read(proofPath).text, ProofExports::proofText(*view->latestProof(*order)));
    EXPECT_TRUE(PlainTextExportDocument::read(proofPath).text.endsWith("Customer Response\nAPPROVED"));

    // This name differs from the suggested one, which shows that the status line reports the file
    // chosen and not the proposal.
    const QString sheetPath = folder.filePath("Sheet for pickup.txt");
    platform.fileDialogs().setNextFileName(sheetPath);
    view->productionPanel()->exportSheetButton()->click();
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Production-QDV-20250131-001.txt");
    EXPECT_EQ(view->statusLine()->text(), "Exported Sheet for pickup.txt.");
    EXPECT_EQ(PlainTextExportDocument::read(sheetPath).text, view->service().productionSheet(*order));
    EXPECT_TRUE(PlainTextExportDocument::read(sheetPath).text.startsWith("Production Sheet\nOrder: QDV-20250131-001\n"));

    // A cancelled dialog leaves the last message.
    platform.fileDialogs().setNextFileName(std::nullopt);
    view->exportProductionSheet(*order);
    EXPECT_EQ(view->statusLine()->text(), "Exported Sheet for pickup.txt.");

    // Everything reached the disk.
    reopen();
    // Records are fetched afresh after reopening, and the earlier order pointer is not used again.
    // Two orders are stored, so front() counts on the completed one coming first.
    EXPECT_EQ(store->fetch<CustomerOrder>().front()->statusRawValue(), "Completed");
    // Completing production leaves the payment status alone.
    EXPECT_EQ(store->fetch<CustomerOrder>().front()->paymentStatusRawValue(), "Unpaid");
    EXPECT_EQ(store->fetch<ProofRecord>().front()->statusRawValue(), "Approved");
}

TEST_F(ProofsScreenTest, AnOrderWithoutAProofShowsWhatANewProofWouldSay)
{
    CustomerOrder* order = addOrder("QDV-20250131-001", 1);
    auto view = makeView();
    ProofPanel* panel = view->proofPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->badge()->text(), "Not Started");
    EXPECT_EQ(panel->revisionLabel()->text(), "No proof");
    // The panel previews the message generated for the order. It is read-only because there is no
    // proof record to hold an edit.
    EXPECT_EQ(panel->messageEditor()->toPlainText(), ProofProductionService::proofMessage(*order));
    EXPECT_TRUE(panel->messageEditor()->isReadOnly());
    // The response field is missing altogether, while the answer buttons below exist but are
    // disabled. Callers must check the field for null.
    EXPECT_EQ(panel->responseField(), nullptr);
    EXPECT_TRUE(panel->createButton()->isEnabled());
    for (QPushButton* button : {panel->markSentButton(), panel->approveButton(), panel->changesButton()})
        EXPECT_FALSE(button->isEnabled());
    ASSERT_NE(panel->noHistoryLabel(), nullptr);
    EXPECT_EQ(panel->noHistoryLabel()->text(), "No proof revisions yet.");
    EXPECT_EQ(panel->termsLabel()->text(), ProofProductionService::defaultApprovalTerms());

    // The answers do nothing without a proof.
    view->markSent(*order);
    // An empty status line shows that the call returned without reporting anything, and the order
    // keeps its status.
    EXPECT_EQ(view->statusLine()->text(), "");
    EXPECT_EQ(order->statusRawValue(), "New");

    // Exporting builds revision 1 for the file only.
    platform.fileDialogs().setNextFileName(folder.filePath("proof.txt"));
    view->exportProof(*order);
    EXPECT_EQ(view->exportFilename(), "Proof-QDV-20250131-001-Rev-1.txt");
    EXPECT_TRUE(view->exportText().startsWith("Proof QDV-20250131-001 - Name Sign\nRev 1\n"));
    // A dash stands where no customer response has been given.
    EXPECT_TRUE(view->exportText().endsWith("Customer Response\n-"));
    // The exported revision must not be left behind in the store.
    EXPECT_EQ(store->count<ProofRecord>(), 0);
}

TEST_F(ProofsScreenTest, TypingInTheMessageEditsTheLatestProofInPlace)
{
    CustomerOrder* order = addOrder("QDV-20250131-001", 1);
    auto view = makeView();
    view->createProof(*order);
    // Moves the view's time from 14:05 to 14:06 between the two revisions, so the later updatedAt
    // check can tell the edit from the first proof.
    clock = clock.addSecs(60);
    view->createProof(*order);
    settle();
    ProofPanel* panel = view->proofPanel();
    QPlainTextEdit* editor = panel->messageEditor();
    editor->setFocus();
    // Without this the text would be typed wherever the cursor stood, and the endsWith check below
    // would not hold.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " Thanks!");
    settle();

    // Comparing the pointers catches a rebuild, which would take the editor and its cursor away in
    // the middle of typing.
    EXPECT_EQ(view->proofPanel(), panel) << "the owner's typing does not rebuild the panel";
    EXPECT_TRUE(editor->hasFocus());
    // The list comes newest first: index 0 is Rev 2 and index 1 is Rev 1.
    const QList<ProofRecord*> proofs = view->proofsForOrder(*order);
    ASSERT_EQ(proofs.size(), 2);
    EXPECT_TRUE(proofs[0]->proofMessage().endsWith("in one message. Thanks!"));
    EXPECT_EQ(proofs[0]->updatedAt(), clock);
    EXPECT_TRUE(proofs[1]->proofMessage().endsWith("in one message.")) << "earlier revisions keep theirs";
    EXPECT_EQ(panel->historyTitles().size(), 2);
    EXPECT_TRUE(panel->historyTitles().front()->text().startsWith("Rev 2 - Proof QDV-20250131-001"));
}

// Row 0 of the checklist depends on the proof. It goes from an orange warning to a green check
// once the proof is approved.
TEST_F(ProofsScreenTest, ChecklistMarksFollowTheProofApproval)
{
    CustomerOrder* order = addOrder("QDV-20250131-001", 1);
    auto view = makeView();
    auto rows = view->productionPanel()->checklistRows();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0].symbol, "exclamationmark.circle.fill");
    EXPECT_EQ(rows[0].color, studioColor(StudioColor::orange));
    EXPECT_EQ(rows[1].symbol, "circle");
    EXPECT_EQ(rows[6].symbol, "circle.dashed");
    EXPECT_EQ(rows[6].color, studioColor(StudioColor::blue));
    // The box is null, not empty, for an order without reservations.
    EXPECT_EQ(view->productionPanel()->reservedMaterialsBox(), nullptr);

    view->createProof(*order);
    // Approval works directly on a new proof; it need not be marked sent first.
    view->markApproved(*order);
    settle();
    // The rows hold pointers to widgets such as the detail label, so they are taken again after
    // the refresh instead of reusing the earlier list.
    rows = view->productionPanel()->checklistRows();
    EXPECT_EQ(rows[0].symbol, "checkmark.circle.fill");
    EXPECT_EQ(rows[0].color, studioColor(StudioColor::green));
    EXPECT_EQ(rows[0].detail->text(), "Proof status is Approved.");
}

TEST_F(ProofsScreenTest, ADeletedSelectedOrderGivesWayToTheFirstVisible)
{
    addOrder("QDV-20250131-001", 1);
    CustomerOrder* second = addOrder("QDV-20250131-002", 2);
    auto view = makeView();
    view->selectOrder(second->id());
    settle();
    store->remove(second);
    // The pointer to the removed order is not used from here on.
    settle();
    EXPECT_EQ(view->selectedOrder()->orderNumber(), "QDV-20250131-001");
    // The panes fall back to the first visible order, but its queue row is not highlighted.
    EXPECT_EQ(highlighted(*view), "");
    // The production panel must have followed the new selection too, not only selectedOrder().
    EXPECT_EQ(view->productionPanel()->summary()->rows().front()->value(), "QDV-20250131-001");
}

TEST_F(ProofsScreenTest, EveryStopShowsItsFocusAtTheWindowsMinimumSize)
{
    CustomerOrder* order = addOrder("QDV-20250131-001", 1);
    // The reservation gives the production panel its reserved materials box, so the layout is
    // tested with that extra part in it.
    order->setMaterialReservations({new InventoryReservation(QUuid::createUuid(), nullptr, "Gold Metallic Vinyl",
                                                             *Decimal::fromCanonicalText("2.5"), clock, std::nullopt)});
    MainWindow window(*environment);
    // Taken before the proofs section is chosen, so the later size comparison shows whether this
    // screen forces the window to grow.
    const QSize smallest = window.layoutMinimumSize();
    window.resize(smallest);
    // The screen itself, not the stand-in a busy machine may show while orders are sorted.
    window.rootView()->setPreparationMilliseconds(60'000);
    window.rootView()->selectSection(AppSection::customerProofs);
    ASSERT_TRUE(showActive(&window));
    // The cast gives null if another widget is the current screen, and the check after it stops
    // the test.
    auto* view = qobject_cast<ProofsProductionView*>(window.rootView()->currentScreen());
    ASSERT_NE(view, nullptr);
    view->createProof(*order);
    settle();
    ASSERT_NE(view->productionPanel()->reservedMaterialsBox(), nullptr);
    // At this width the detail panels are not placed side by side, which is the tighter case for
    // the checks below.
    EXPECT_FALSE(view->detailView()->isSideBySide());
    // The queue and the panels fit the smallest window: it need not grow, nothing is cut
    // at the right and the panels need no sideways scrolling.
    EXPECT_EQ(window.size(), smallest);
    // Each part's rectangle is translated into window coordinates before it is compared with the
    // window's own.
    for (QWidget* part : std::initializer_list<QWidget*>{view->scaffold()->detailScrollArea(), view->newProofButton()})
        EXPECT_TRUE(window.rect().contains(QRect(part->mapTo(&window, QPoint(0, 0)), part->size())));
    EXPECT_FALSE(view->scaffold()->detailScrollArea()->horizontalScrollBar()->isVisible());

    window.rootView()->sidebarList()->setFocus();
    const QStringList invisible = stopsWithoutVisibleFocus(&window);
    EXPECT_TRUE(invisible.isEmpty()) << invisible.join(", ").toStdString();
    // Guards the check above, which would also pass if hardly any tab stops were found.
    EXPECT_GT(tabStops(&window).size(), 10);
}
