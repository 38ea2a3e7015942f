/*
 * Plays two orders through the proof steps on the live screen and pictures the results. The view's
 * clock is fixed and all three orders are looked up before any proof is made, so a missing order
 * ends the run without a proof. The later pictures change only the selection, the completed-orders
 * switch and the search text, each on top of the last.
 */
#include "GalleryProofs.h"

#include "models/Order.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/screens/proofs/ProofPanels.h"
#include "ui/screens/proofs/ProofsProductionView.h"

#include "ui/components/GrowingTextEdit.h"
#include "ui/components/ListDetailScaffold.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>

namespace GalleryProofs {

namespace {

// Compares the whole number and gives the first match, or null when the view lists no such order.
CustomerOrder* orderNumbered(ProofsProductionView& view, const QString& number)
{
    for (CustomerOrder* order : view.orders()) {
        if (order->orderNumber() == number)
            return order;
    }
    return nullptr;
}

} // namespace

bool shoot(MainWindow& window, const std::function<bool(const QString&)>& save)
{
    window.rootView()->selectSection(AppSection::customerProofs);
    auto* view = qobject_cast<ProofsProductionView*>(window.rootView()->currentScreen());
    if (!view)
        return false;
    // A constant clock, so a time the view reads through `now` is the same on each run.
    view->now = [] { return QDateTime(QDate(2026, 12, 6), QTime(14, 30)); };
    CustomerOrder* wedding = orderNumbered(*view, QStringLiteral("QDV-20261205-001"));
    CustomerOrder* realtor = orderNumbered(*view, QStringLiteral("QDV-20261202-001"));
    CustomerOrder* pta = orderNumbered(*view, QStringLiteral("QDV-20261209-001"));
    if (!wedding || !realtor || !pta)
        return false;

    // The realtor's boards: approved on the first revision, now back in production.
    view->createProof(*realtor);
    view->markSent(*realtor);
    view->markApproved(*realtor);
    for (int step = 0; step < 2; ++step)
        view->advance(*realtor);
    // The wedding sign: changes asked for on the first revision; the second is out.
    view->createProof(*wedding);
    view->markSent(*wedding);
    view->markChangesRequested(*wedding);
    view->createProof(*wedding);
    view->markSent(*wedding);
    // Events already queued by the calls above are handled before the panel is looked up. A
    // missing panel or field only leaves the reply out of the picture; it does not stop the run.
    QCoreApplication::processEvents();
    if (ProofPanel* panel = view->proofPanel(); panel && panel->responseField())
        panel->responseField()->setPlainText(QStringLiteral("Love it! Could the date be a little larger?"));
    QCoreApplication::processEvents();
    if (!save(QStringLiteral("11-customer-proofs-sent")))
        return false;
    QScrollArea* area = view->scaffold()->detailScrollArea();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    if (!save(QStringLiteral("11-customer-proofs-sent-end")))
        return false;

    view->selectOrder(pta->id());
    if (!save(QStringLiteral("11-customer-proofs-no-proof")))
        return false;
    view->setShowCompletedOrders(true);
    if (!save(QStringLiteral("11-customer-proofs-completed-shown")))
        return false;
    // The completed-orders switch is still on from the picture before.
    view->setSearchText(QStringLiteral("no such order"));
    return save(QStringLiteral("11-customer-proofs-nothing-waiting"));
}

} // namespace GalleryProofs
