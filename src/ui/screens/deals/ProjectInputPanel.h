#pragma once

// The Materials and Deals project panel: the catalogue badge, the project source (a
// saved AI project idea or a manual title, brief and material notes), the size, waste
// and extra costs, and a four-line summary of the result. The inputs live in the
// screen; the panel writes the owner's edits into them and says so.

#include "services/shopping/MaterialDealsDerivation.h"
#include "ui/components/Materials.h"

#include <QList>

class AIProjectIdea;
class DecimalField;
class GrowingTextEdit;
class InfoRow;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class StatusBadge;
class StoppedLine;

class ProjectInputPanel : public ThinMaterialPanel {
    Q_OBJECT
public:
    explicit ProjectInputPanel(MaterialDealsInputs& inputs, QWidget* parent = nullptr);

    // The saved ideas, most recently changed first; the chosen one stays chosen, and
    // one that is gone leaves no entry chosen.
    void setIdeas(const QList<AIProjectIdea*>& ideas);
    // The number of catalogue products, archived ones included.
    void setCatalogCount(qsizetype count);
    void setSummary(qsizetype recommendations, const ProjectCostBreakdown& cost);
    // Every figure of the summary reads "—": not worked out.
    void showNotWorkedOut();
    // Says over the summary why its figures are not those of the inputs (an empty text
    // hides the line).
    void sayNotCalculated(const QString& text);
    QLabel* summaryStoppedLine() const;

    QLabel* titleLabel() const { return m_title; }
    StatusBadge* catalogBadge() const { return m_catalogBadge; }
    QComboBox* ideaPicker() const { return m_ideaPicker; }
    QLineEdit* manualTitleField() const { return m_manualTitle; }
    GrowingTextEdit* manualBriefField() const { return m_manualBrief; }
    QLineEdit* materialNotesField() const { return m_materialNotes; }
    DecimalField* widthField() const { return m_width; }
    DecimalField* heightField() const { return m_height; }
    DecimalField* wasteAllowanceField() const { return m_waste; }
    DecimalField* toolsCostField() const { return m_tools; }
    DecimalField* shippingField() const { return m_shipping; }
    DecimalField* taxRateField() const { return m_tax; }
    InfoRow* summaryRow(const QString& label) const;

    static constexpr int projectFormMinimumWidth = 360;
    static constexpr int sizingFormWidth = 280;
    static constexpr int summaryMinimumWidth = 220;

    // Lays the three columns out for a panel of that width: side by side where they
    // fit, else the project form above the other two, narrower still all stacked.
    // The screen calls it as its page's width changes, since the panel's own width
    // follows from this choice.
    void arrange(int width);

signals:
    // The owner changed an input.
    void inputsEdited();

private:
    void showSelectedIdea();

    MaterialDealsInputs& m_inputs;
    QList<AIProjectIdea*> m_ideas;
    QLabel* m_title = nullptr;
    StatusBadge* m_catalogBadge = nullptr;
    QComboBox* m_ideaPicker = nullptr;
    QLineEdit* m_manualTitle = nullptr;
    GrowingTextEdit* m_manualBrief = nullptr;
    QLineEdit* m_materialNotes = nullptr;
    DecimalField* m_width = nullptr;
    DecimalField* m_height = nullptr;
    DecimalField* m_waste = nullptr;
    DecimalField* m_tools = nullptr;
    DecimalField* m_shipping = nullptr;
    DecimalField* m_tax = nullptr;
    QList<InfoRow*> m_summary;
    StoppedLine* m_summaryStopped = nullptr;
    QBoxLayout* m_columns = nullptr;
    QBoxLayout* m_trailingColumns = nullptr;
};
