#pragma once

// The editor of one project idea, beside the ideas list: its title, the day it last
// changed and Archive at the top; the project, prompt, proof and pricing, and response
// fields; then the idea's concepts as cards. There is no Save: every edit goes
// straight into the record as the owner types or picks, and the store's autosave keeps
// it. No edit here stamps the idea's date, the status picker included: it writes the
// status's raw text directly.

#include <QList>
#include <QWidget>

class AIProjectIdea;
class GrowingTextEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StatusBadge;

class IdeaDetailView : public QWidget {
    Q_OBJECT
public:
    explicit IdeaDetailView(AIProjectIdea& idea, QWidget* parent = nullptr);

    AIProjectIdea& idea() const { return m_idea; }

    // Shows the record's values again where they differ from what a field shows (a
    // change made elsewhere, in another window say). A field that already shows its
    // value is left alone, so the owner's cursor stays where it is while typing.
    void refresh();

    QLineEdit* titleField() const { return m_title; }
    QLabel* dateLabel() const { return m_date; }
    QPushButton* archiveButton() const { return m_archive; }
    GrowingTextEdit* descriptionField() const { return m_description; }
    QLineEdit* productField() const { return m_product; }
    QLineEdit* customerContextField() const { return m_customerContext; }
    QLineEdit* occasionField() const { return m_occasion; }
    QLineEdit* tagsField() const { return m_tags; }
    // The six statuses by raw text; none chosen for a stored text that names none.
    QComboBox* statusPicker() const { return m_status; }
    QPlainTextEdit* promptEditor() const { return m_prompt; }
    GrowingTextEdit* proofWordingField() const { return m_proofWording; }
    GrowingTextEdit* pricingNotesField() const { return m_pricingNotes; }
    QPlainTextEdit* responseWorkspaceEditor() const { return m_responseWorkspace; }
    // The "Concepts" block; none while the idea has no concepts.
    QWidget* conceptsSection() const { return m_concepts; }
    // Each card's tier badge, in the concepts' order.
    const QList<StatusBadge*>& conceptBadges() const { return m_conceptBadges; }

signals:
    // The owner pressed Archive: the screen archives the idea, without asking.
    void archiveRequested();

private:
    QLineEdit* lineField(const QString& objectName, void (AIProjectIdea::*setter)(const QString&));
    template <typename Editor>
    Editor* textEditor(Editor* editor, const QString& objectName, void (AIProjectIdea::*setter)(const QString&));
    QWidget* buildConcepts();

    AIProjectIdea& m_idea;
    // While the editor shows the record's values, the fields' change signals are not edits.
    bool m_refreshing = false;

    QLineEdit* m_title = nullptr;
    QLabel* m_date = nullptr;
    QPushButton* m_archive = nullptr;
    GrowingTextEdit* m_description = nullptr;
    QLineEdit* m_product = nullptr;
    QLineEdit* m_customerContext = nullptr;
    QLineEdit* m_occasion = nullptr;
    QLineEdit* m_tags = nullptr;
    QComboBox* m_status = nullptr;
    QPlainTextEdit* m_prompt = nullptr;
    GrowingTextEdit* m_proofWording = nullptr;
    GrowingTextEdit* m_pricingNotes = nullptr;
    QPlainTextEdit* m_responseWorkspace = nullptr;
    QWidget* m_concepts = nullptr;
    QList<StatusBadge*> m_conceptBadges;
};
