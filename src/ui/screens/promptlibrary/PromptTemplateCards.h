#pragma once

// The cards of the prompt library: an editable card per saved template and a
// read-only card per starter, on the same panel.

#include <QWidget>

#include <functional>

class AIPromptTemplate;
class DeferredTextEdit;
class LineLimitedLabel;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class StatusBadge;
struct PromptTemplateSeed;

// The panel both cards are drawn on: a rounded thin-material rectangle around a
// column of rows.
class PromptTemplateCardFrame : public QWidget {
public:
    explicit PromptTemplateCardFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    QVBoxLayout* column() const { return m_column; }
    // The title row: the title, room, then the favourite star when `favorite`.
    QHBoxLayout* titleRow(QWidget* title, bool favorite);

    QLabel* m_star = nullptr;

private:
    QVBoxLayout* m_column;
};

// A saved template: name, purpose and instructions edited in place, the favourite
// and archive marks, and Copy. Every edit goes straight into the record; none
// touches its dates.
class SavedPromptTemplateCard : public PromptTemplateCardFrame {
public:
    SavedPromptTemplateCard(AIPromptTemplate& promptTemplate, std::function<void()> copy, QWidget* parent = nullptr);

    AIPromptTemplate& promptTemplate() const { return m_template; }

    // Shows the record's current values; a field the owner is typing in keeps its text.
    void refresh();

    QLineEdit* nameField() const { return m_name; }
    QLabel* favoriteStar() const { return m_star; }
    StatusBadge* categoryBadge() const { return m_category; }
    DeferredTextEdit* purposeField() const { return m_purpose; }
    DeferredTextEdit* instructionsField() const { return m_instructions; }
    QPushButton* copyButton() const { return m_copy; }
    QCheckBox* favoriteToggle() const { return m_favorite; }
    QCheckBox* archiveToggle() const { return m_archive; }

private:
    AIPromptTemplate& m_template;
    QLineEdit* m_name = nullptr;
    StatusBadge* m_category = nullptr;
    DeferredTextEdit* m_purpose = nullptr;
    DeferredTextEdit* m_instructions = nullptr;
    QPushButton* m_copy = nullptr;
    QCheckBox* m_favorite = nullptr;
    QCheckBox* m_archive = nullptr;
};

// A starter: its texts to read, Copy and Save.
class StarterPromptTemplateCard : public PromptTemplateCardFrame {
public:
    StarterPromptTemplateCard(const PromptTemplateSeed& starter, std::function<void()> copy,
                              std::function<void()> save, QWidget* parent = nullptr);

    const PromptTemplateSeed& starter() const { return m_starter; }

    QLabel* nameLabel() const { return m_name; }
    QLabel* favoriteStar() const { return m_star; }
    StatusBadge* categoryBadge() const { return m_category; }
    QLabel* purposeLabel() const { return m_purpose; }
    LineLimitedLabel* outputRequirementsLabel() const { return m_output; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* saveButton() const { return m_save; }

private:
    const PromptTemplateSeed& m_starter;
    QLabel* m_name = nullptr;
    StatusBadge* m_category = nullptr;
    QLabel* m_purpose = nullptr;
    LineLimitedLabel* m_output = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_save = nullptr;
};
