#pragma once

// The left column of the template library: the filters, the administrator metrics,
// the generation dashboard and the compact-JSON check, one under the other in a
// scrolling column. It keeps no state: the page shows its state and figures here
// and hears what the owner changes or presses. The last two panels, below the first
// screenful, are built when the page asks (after its first paint); what it showed
// before then is in them from the start.

#include "models/templatelibrary/TemplateGenerationJob.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "services/templatelibrary/TemplateLibraryListing.h"
#include "services/templatelibrary/TemplateLibraryMetricsService.h"

#include <QList>
#include <QScrollArea>
#include <QString>

#include <optional>

class InfoRow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class SegmentedPicker;
class StatusBadge;

// The dashboard's figures, from the whole job and master lists.
struct GenerationDashboardFacts {
    std::optional<std::int64_t> nextBatch; // none: all fifty tracked
    QString numbers = QStringLiteral("-");
    std::int64_t completedBefore = 0;
    std::int64_t remainingAfter = 0;
    // The job of the highest batch number, as "5 completed" and "41-50"; none without jobs.
    std::optional<QString> lastBatch;
    QString lastBatchTemplates;

    static GenerationDashboardFacts of(const QList<TemplateGenerationJob*>& jobs,
                                       const QList<TemplateMasterRecord*>& masters);
};

class TemplateLibrarySidebar : public QScrollArea {
    Q_OBJECT
public:
    explicit TemplateLibrarySidebar(QWidget* parent = nullptr);

    // Shows the page's filter values without reporting them as the owner's edits.
    void showFilters(const QString& categoryRawValue, const QString& machine, const QString& material,
                     bool favoritesOnly, TemplateLibrarySortOption sort, TemplateLibraryDisplayMode mode);
    void showImportText(const QString& text);
    // The nine figures, three bars and the dashboard.
    void showFigures(const TemplateLibraryMetrics& metrics, const QList<TemplateGenerationJob*>& jobs,
                     const QList<TemplateMasterRecord*>& masters);
    // Builds the generation dashboard and the JSON import panel; until then their
    // widgets below are none.
    void buildLowerPanels();
    bool hasLowerPanels() const { return m_importEditor != nullptr; }

    QComboBox* categoryPicker() const { return m_category; }
    QLineEdit* machineField() const { return m_machine; }
    QLineEdit* materialField() const { return m_material; }
    QCheckBox* favoritesToggle() const { return m_favorites; }
    QComboBox* sortPicker() const { return m_sort; }
    SegmentedPicker* viewPicker() const { return m_view; }
    // The metrics rows in order, and the three bars.
    const QList<InfoRow*>& metricRows() const { return m_metricRows; }
    InfoRow* metricRow(const QString& label) const;
    const QList<QProgressBar*>& progressBars() const { return m_bars; }
    // The dashboard's rows, badge and buttons.
    StatusBadge* allBatchesBadge() const { return m_allBatches; }
    InfoRow* dashboardRow(const QString& label) const;
    QWidget* nextBatchBlock() const { return m_nextBatchBlock; }
    QWidget* lastBatchBlock() const { return m_lastBatchBlock; }
    QPushButton* generateBatchButton() const { return m_generateBatch; }
    QPushButton* validateButton() const { return m_validate; }
    QPushButton* findDuplicatesButton() const { return m_findDuplicates; }
    QPushButton* exportCSVButton() const { return m_exportCSV; }
    QPlainTextEdit* importEditor() const { return m_importEditor; }
    QPushButton* validateJSONButton() const { return m_validateJSON; }
    QPushButton* clearButton() const { return m_clear; }

signals:
    void categoryChosen(const QString& rawValue);
    void machineEdited(const QString& text);
    void materialEdited(const QString& text);
    void favoritesOnlyToggled(bool on);
    void sortChosen(TemplateLibrarySortOption option);
    void displayModeChosen(TemplateLibraryDisplayMode mode);
    void importTextEdited(const QString& text);
    void generateBatchPressed();
    void validatePressed();
    void findDuplicatesPressed();
    void exportCSVPressed();
    void validateJSONPressed();
    void clearPressed();

private:
    QWidget* buildFilterPanel();
    QWidget* buildMetricsPanel();
    QWidget* buildAdminPanel();
    QWidget* buildImportPanel();
    void showDashboard(const GenerationDashboardFacts& facts);

    QVBoxLayout* m_column = nullptr;
    QWidget* m_filterPanel = nullptr;
    // What the lower panels show, kept for when they are built.
    std::optional<GenerationDashboardFacts> m_dashboardFacts;
    QString m_importText;

    QComboBox* m_category = nullptr;
    QLineEdit* m_machine = nullptr;
    QLineEdit* m_material = nullptr;
    QCheckBox* m_favorites = nullptr;
    QComboBox* m_sort = nullptr;
    SegmentedPicker* m_view = nullptr;
    QList<InfoRow*> m_metricRows;
    QList<QProgressBar*> m_bars;
    StatusBadge* m_allBatches = nullptr;
    QWidget* m_nextBatchBlock = nullptr;
    QList<InfoRow*> m_dashboardRows;
    QWidget* m_lastBatchBlock = nullptr;
    QPushButton* m_generateBatch = nullptr;
    QPushButton* m_validate = nullptr;
    QPushButton* m_findDuplicates = nullptr;
    QPushButton* m_exportCSV = nullptr;
    QPlainTextEdit* m_importEditor = nullptr;
    QPushButton* m_validateJSON = nullptr;
    QPushButton* m_clear = nullptr;
};
