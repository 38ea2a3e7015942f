#pragma once

// The two halves of the proofs and production screen's detail: the proof panel
// (the order's customer proof, its message, the approval actions and the history of
// revisions) and the production panel (the summary with the lines, the production
// actions, the quality checklist and the reserved materials). Each is built for the
// records' values at that moment and asks the screen to act through its signals.

#include "models/CompletionModels.h"
#include "models/Order.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class FactsGrid;
class GrowingTextEdit;
class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class StatusBadge;

namespace ProofColors {

// A proof status's badge colour; no proof has the secondary colour.
QColor proofStatusColor(std::optional<ProofRecordStatus> status);

// The symbol and colour of a checklist row: the proof check shows whether the order's
// proof is approved; the others show whether they are required.
QString checklistSymbol(const ProductionChecklistItem& item, const CustomerOrder& order);
QColor checklistColor(const ProductionChecklistItem& item, const CustomerOrder& order);

} // namespace ProofColors

// A rounded panel behind a group of the detail's parts.
class PanelBox : public QWidget {
public:
    enum class Fill { controlBackground, thinMaterial, windowBackground };

    PanelBox(Fill fill, int inset, int spacing, QWidget* parent = nullptr);
    QBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill m_fill;
    QBoxLayout* m_column;
};

// A panel's first row: the title, bold, at the left; the subtitle in the secondary
// style at the right.
QWidget* sectionHeader(const QString& title, const QString& subtitle);

class ProofPanel : public QWidget {
    Q_OBJECT
public:
    // `proofs` are the order's own, latest first; `approvalTerms` are the screen's.
    ProofPanel(CustomerOrder& order, const QList<ProofRecord*>& proofs, const QString& approvalTerms,
               QWidget* parent = nullptr);

    ProofRecord* latestProof() const { return m_latest; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    StatusBadge* badge() const { return m_badge; }
    QLabel* revisionLabel() const { return m_revision; }
    QPlainTextEdit* messageEditor() const { return m_message; }
    QLabel* termsLabel() const { return m_terms; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* markSentButton() const { return m_markSent; }
    QPushButton* approveButton() const { return m_approve; }
    QPushButton* changesButton() const { return m_changes; }
    // Only while the order has a proof.
    GrowingTextEdit* responseField() const { return m_response; }
    // "No proof revisions yet." while there is none.
    QLabel* noHistoryLabel() const { return m_noHistory; }
    // One per revision, latest first: "Rev 2 - <title>".
    const QList<QLabel*>& historyTitles() const { return m_historyTitles; }

signals:
    void createRequested();
    void markSentRequested();
    void approveRequested();
    void changesRequested();
    void messageEdited(const QString& text);
    void responseEdited(const QString& text);

private:
    ProofRecord* m_latest = nullptr;
    QLabel* m_subtitle = nullptr;
    StatusBadge* m_badge = nullptr;
    QLabel* m_revision = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLabel* m_terms = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_markSent = nullptr;
    QPushButton* m_approve = nullptr;
    QPushButton* m_changes = nullptr;
    GrowingTextEdit* m_response = nullptr;
    QLabel* m_noHistory = nullptr;
    QList<QLabel*> m_historyTitles;
};

class ProductionPanel : public QWidget {
    Q_OBJECT
public:
    ProductionPanel(CustomerOrder& order, const QList<ProductionChecklistItem>& checklist, QWidget* parent = nullptr);

    QLabel* subtitleLabel() const { return m_subtitle; }
    FactsGrid* summary() const { return m_summary; }
    // Per line item: "<quantity>x <product>", the personalization, the material notes.
    const QList<QList<QLabel*>>& lineBlocks() const { return m_lineBlocks; }
    QPushButton* advanceButton() const { return m_advance; }
    QPushButton* exportProofButton() const { return m_exportProof; }
    QPushButton* exportSheetButton() const { return m_exportSheet; }
    // Per checklist row: the symbol's name, its title and detail.
    struct ChecklistRow {
        QString symbol;
        QColor color;
        QLabel* title;
        QLabel* detail;
    };
    const QList<ChecklistRow>& checklistRows() const { return m_checklistRows; }
    // None without reservation rows.
    QWidget* reservedMaterialsBox() const { return m_reserved; }

signals:
    void advanceRequested();
    void exportProofRequested();
    void exportSheetRequested();

private:
    QLabel* m_subtitle = nullptr;
    FactsGrid* m_summary = nullptr;
    QList<QList<QLabel*>> m_lineBlocks;
    QPushButton* m_advance = nullptr;
    QPushButton* m_exportProof = nullptr;
    QPushButton* m_exportSheet = nullptr;
    QList<ChecklistRow> m_checklistRows;
    QWidget* m_reserved = nullptr;
};

// The two panels side by side where the detail is wide enough for both, else the
// proof panel above the production panel.
class ProofsDetailView : public QWidget {
    Q_OBJECT
public:
    ProofsDetailView(ProofPanel* proofPanel, ProductionPanel* productionPanel, QWidget* parent = nullptr);

    ProofPanel* proofPanel() const { return m_proof; }
    ProductionPanel* productionPanel() const { return m_production; }
    bool isSideBySide() const;

    static constexpr int proofMinimumWidth = 380;
    static constexpr int productionMinimumWidth = 420;
    static constexpr int gap = 20;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    ProofPanel* m_proof;
    ProductionPanel* m_production;
    QBoxLayout* m_row;
};
