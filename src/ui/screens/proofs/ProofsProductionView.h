#pragma once

// The "Customer Proofs" section: the queue of orders by due date (finished ones only
// on request) beside the selected order's proof panel and production panel. Here the
// owner makes proof revisions, records the customer's answers, moves orders one
// workflow step at a time and exports the proof and the production sheet as text.
//
// Built on the list–detail scaffold: the queue is its list (updated in place), the two
// panels its detail pane, rebuilt when the order or its proofs change, but not for the
// owner's own typing in the proof message or the response, which the panels already show.

#include "core/StudioClock.h"
#include "models/CompletionModels.h"
#include "models/Order.h"
#include "services/proofs/ProofProductionService.h"
#include "services/proofs/ProofWorkflow.h"
#include "ui/components/ListDetailPresenter.h"
#include "ui/components/RecordListModel.h"
#include "ui/components/RecordRowDelegate.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class EmptyStateView;
class ListDetailScaffold;
class PlatformServices;
class ProductionPanel;
class ProofPanel;
class ProofsDetailView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class StoreContext;
struct StudioEnvironment;

// The queue's rows: one per visible order.
class ProofQueueModel : public RecordListModel<CustomerOrder> {
public:
    using RecordListModel::RecordListModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Paints one queue row: the number with the status badge, the customer, the products
// on at most two lines, and the due date with the total.
class ProofQueueRowDelegate : public RecordRowDelegate {
public:
    explicit ProofQueueRowDelegate(ProofQueueModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int lineSpacing = 8;

    // The totals that may be the widest of the rows (AmountText::sampleAmount):
    // where the widest does not fit beside the widest due date, every row puts its total
    // on a line of its own, so the rows keep one height.
    void setWidestTotals(const QStringList& totals);
    bool totalBelow(int width) const;

private:
    static constexpr int dateSymbolGap = 4;

    // The product summary broken into at most two lines at `width`, the second elided.
    QStringList summaryLines(const QString& text, int width) const;
    // Whether rows of this text width put the status badge on a line of its own under
    // the number: where the first order's number and the widest status do not fit side
    // by side. Every row decides alike, so the rows keep one height.
    bool badgeBelow(int width) const;

    ProofQueueModel& m_model;
    QFont m_numberFont;
    QFont m_bodyFont;
    QFont m_captionFont;
    QFont m_totalFont;
    int m_heightWithoutSummary;
    int m_summaryLineHeight;
    int m_widestStatusBadge; // the widest badge of any order status
    int m_widestDueDate;     // with its symbol
    int m_widestTotal = 0;
};

class ProofsProductionView : public QWidget {
    Q_OBJECT
public:
    explicit ProofsProductionView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~ProofsProductionView() override;

    // Where the proofs' times come from.
    StudioClock now = systemNow;

    const ProofProductionService& service() const { return m_service; }

    // Every order, due date first; every proof, newest first.
    const QList<CustomerOrder*>& orders() const { return m_presenter->allRecords(); }
    const QList<ProofRecord*>& proofRecords() const { return m_proofs; }
    // The orders the queue lists.
    const QList<CustomerOrder*>& visibleOrders() const { return m_presenter->visibleRecords(); }
    // The order the panels show: the selected one, looked up among all orders, else the
    // first visible one; none when there is neither.
    CustomerOrder* selectedOrder() const { return m_presenter->detailRecord(); }
    std::optional<QUuid> selectedOrderID() const { return m_presenter->selectedID(); }
    void selectOrder(std::optional<QUuid> id) { m_presenter->select(id); }

    QString searchText() const { return m_presenter->searchText(); }
    void setSearchText(const QString& text) { m_presenter->setSearchText(text); }
    bool showCompletedOrders() const { return m_showCompleted; }
    void setShowCompletedOrders(bool show);

    QString statusMessage() const { return m_statusMessage; }

    QList<ProofRecord*> proofsForOrder(const CustomerOrder& order) const;
    ProofRecord* latestProof(const CustomerOrder& order) const;

    // The proof actions; the three answers do nothing for an order without a proof.
    void createProof(CustomerOrder& order);
    void markSent(CustomerOrder& order);
    void markApproved(CustomerOrder& order);
    void markChangesRequested(CustomerOrder& order);
    // One workflow step.
    void advance(CustomerOrder& order);
    // The latest proof (or, without one, a first revision made only for the file) and
    // the production sheet, through the save dialog.
    void exportProof(CustomerOrder& order);
    void exportProductionSheet(CustomerOrder& order);
    // What the last export suggested and wrote.
    const QString& exportFilename() const { return m_exportFilename; }
    const QString& exportText() const { return m_exportText; }
    bool isExporting() const { return m_isExporting; }

    ListDetailScaffold* scaffold() const { return m_scaffold; }
    QLineEdit* searchField() const;
    QCheckBox* completedToggle() const { return m_completedToggle; }
    QPushButton* newProofButton() const { return m_newProofButton; }
    QListView* queueList() const;
    ProofQueueModel* queueModel() const { return m_model; }
    QLabel* queueCountLabel() const { return m_countLabel; }
    // "Nothing waiting": over the queue while it lists no order.
    EmptyStateView* nothingWaitingState() const;
    // "No production orders": in place of the panels while no order is shown.
    EmptyStateView* noOrderState() const;
    QLabel* statusLine() const { return m_statusLine; }
    ProofsDetailView* detailView() const;
    ProofPanel* proofPanel() const;
    ProductionPanel* productionPanel() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onObjectsChanged(const QString& entityName);
    void reloadOrders();
    void reloadProofs();
    QWidget* buildDetail(CustomerOrder& order);
    void keepFocusAcrossRebuild();
    void report(const QString& message);
    void runExport(const QString& text, const QString& suggestedName);
    void selectFirstWhenNoneSelected();
    // An edit of the latest proof's message or response, kept without rebuilding the
    // panel that shows it.
    void editProof(ProofRecord* proof, const QString& text, bool message);

    StoreContext& m_store;
    PlatformServices& m_platform;
    ProofProductionService m_service;

    QList<ProofRecord*> m_proofs;
    bool m_showCompleted = false;
    QString m_statusMessage;
    QString m_exportFilename = QStringLiteral("production-sheet.txt");
    QString m_exportText;
    bool m_isExporting = false;
    // Proof changes the panels already show: the owner's typing.
    bool m_ownEditPending = false;
    // The control of the panels that had the focus before they were rebuilt.
    QString m_focusAfterRebuild;

    ListDetailScaffold* m_scaffold = nullptr;
    QCheckBox* m_completedToggle = nullptr;
    QPushButton* m_newProofButton = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_statusLine = nullptr;
    ProofQueueModel* m_model = nullptr;
    ProofQueueRowDelegate* m_rowDelegate = nullptr;
    std::unique_ptr<ListDetailPresenter<CustomerOrder, ProofQueueOrder>> m_presenter;
};
