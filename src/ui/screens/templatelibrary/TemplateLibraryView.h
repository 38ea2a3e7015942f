#pragma once

// The "Template Library" section: the 500 master concepts of the craft template
// library in a searchable, filterable, sortable grid or list, a sidebar with the
// filters, the library's figures, the generation dashboard and the compact-JSON
// check, and the detail of the master in focus. Nothing is written when the page is
// shown: only the owner's buttons change the store.
//
// The page follows the store: the five record types it lists are fetched again when
// the store announces a change to one of them, and everything shown is worked out
// again from them. The master list is one list view over one model, painted by a
// card delegate (grid) or a row delegate (list), so 500 cards cost nothing until
// they are on screen.

#include "core/StudioClock.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateGenerationJob.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "services/shell/PlainTextExportDocument.h"
#include "services/templatelibrary/TemplateLibraryActions.h"
#include "services/templatelibrary/TemplateLibraryListing.h"
#include "services/templatelibrary/TemplateLibraryMetricsService.h"
#include "services/templatelibrary/TemplateLibrarySearchService.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class EmptyStateView;
class PageHeader;
class PlatformServices;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class StatusBadge;
class StoreContext;
class TemplateDetailView;
class TemplateLibrarySidebar;
class TemplateMasterList;
struct StudioEnvironment;

class TemplateLibraryView : public QWidget {
    Q_OBJECT
public:
    explicit TemplateLibraryView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~TemplateLibraryView() override;

    // Where the stamps of a favourite, of an opened template and of the records the
    // actions make come from.
    StudioClock now = systemNow;

    // ----- The five queries, as last fetched.
    const QList<TemplateCategoryRecord*>& categoryRecords() const { return m_categories; }
    const QList<TemplateMasterRecord*>& masterRecords() const { return m_masters; }
    const QList<CraftTemplate*>& detailedTemplates() const { return m_detailedTemplates; }
    const QList<TemplateGenerationJob*>& generationJobs() const { return m_jobs; }
    // Newest first.
    const QList<DuplicateReviewFlag*>& duplicateFlags() const { return m_flags; }

    // ----- The view state. Each setter also shows the value in its control.
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    const QString& selectedCategoryRawValue() const { return m_selectedCategoryRawValue; }
    void setSelectedCategoryRawValue(const QString& rawText);
    const QString& selectedMachine() const { return m_selectedMachine; }
    void setSelectedMachine(const QString& text);
    const QString& selectedMaterial() const { return m_selectedMaterial; }
    void setSelectedMaterial(const QString& text);
    bool favoritesOnly() const { return m_favoritesOnly; }
    void setFavoritesOnly(bool on);
    TemplateLibrarySortOption sortOption() const { return m_sortOption; }
    void setSortOption(TemplateLibrarySortOption option);
    TemplateLibraryDisplayMode displayMode() const { return m_displayMode; }
    void setDisplayMode(TemplateLibraryDisplayMode mode);
    // The master the owner chose; kept when a filter hides it or its record goes.
    const std::optional<QUuid>& selectedMasterID() const { return m_selectedMasterID; }
    // Chooses as the list does: writes the id only. While the pane holds a text it
    // refused, no other master takes its place, whatever chose one (a row, a search with
    // none chosen): the owner is kept at that text (TemplateDetailView::mayShowAnother)
    // and the shown master becomes the chosen one.
    void selectMaster(const std::optional<QUuid>& id);
    const QString& validationMessage() const { return m_validationMessage; }
    void setValidationMessage(const QString& message);
    const QString& importJSON() const { return m_importJSON; }
    void setImportJSON(const QString& text);

    // What the exporter last offered.
    const PlainTextExportDocument& exportDocument() const { return m_exportDocument; }
    ExportContentType exportType() const { return m_exportType; }
    const QString& exportFilename() const { return m_exportFilename; }
    bool isExporting() const { return m_isExporting; }

    // ----- Derived values.
    // The category named by the picker; none for "All" or any other text.
    std::optional<CraftTemplateCategory> selectedCategory() const;
    // The masters the list shows: searched and filtered, then sorted.
    const QList<TemplateMasterRecord*>& filteredMasters() const { return m_filtered; }
    // The master in the detail pane: the chosen one among all masters, else the first
    // listed one; none when neither. The fallback is never written back.
    TemplateMasterRecord* selectedMaster() const;
    // The master's detailed template: its master template of the highest version.
    CraftTemplate* detailedTemplate(const TemplateMasterRecord& master) const;
    // The flags naming the master on either side, resolved or not, newest first.
    QList<DuplicateReviewFlag*> duplicateFlags(const TemplateMasterRecord& master) const;
    // The owner's customized copies of the master's template (the detailed templates
    // naming the master that are no master template), newest first; of copies made at
    // the same moment the later-numbered one first.
    QList<CraftTemplate*> customizedCopies(const TemplateMasterRecord& master) const;
    // The library's figures over the whole queries.
    TemplateLibraryMetrics metrics();

    // ----- What the cards do.
    // "Open Template": chooses the master and stamps when it was viewed.
    void openTemplate(TemplateMasterRecord& master);
    // The star: flips the favourite and stamps the change.
    void toggleFavorite(TemplateMasterRecord& master);

    // ----- The page's actions, on the whole queries (never the filtered list). Each
    // shows its message in the status line; an export opens the exporter.
    void seedLibrary();
    void generateNextBatch();
    void validateMasterList();
    void runDuplicateReview();
    void exportMasterCSV();
    void importCompactJSON();
    // "Clear": empties the import text and nothing else.
    void clearImportJSON();
    void createDetailedTemplate(const TemplateMasterRecord& master);
    void exportJSON(const CraftTemplate& detailedTemplate);
    void exportProjectPacket(const CraftTemplate& detailedTemplate);
    void customize(const CraftTemplate& detailedTemplate);
    void sendDesignPromptToPromptBuilder(const CraftTemplate& detailedTemplate);

    // The page's one file exporter: offers the document under the suggested name and
    // reports "Exported <file>." or "Export failed: <reason>"; a cancel says nothing.
    void runExport(const PlainTextExportDocument& document, ExportContentType type, const QString& suggestedName);

    // ----- The widgets.
    PageHeader* header() const { return m_header; }
    StatusBadge* masterBadge() const { return m_masterBadge; }
    StatusBadge* detailedBadge() const { return m_detailedBadge; }
    QPushButton* installButton() const { return m_installButton; }
    QLineEdit* searchField() const { return m_searchField; }
    // "Filters": shown only while the page is too narrow for three columns, where the
    // filter column folds away; on, the filters show beside the list in the detail's place.
    QPushButton* filtersToggle() const { return m_filtersToggle; }
    bool isFilterColumnFolded() const { return m_folded; }
    bool areFiltersOpen() const { return m_filtersOpen; }
    void setFiltersOpen(bool open);
    QSplitter* splitter() const { return m_splitter; }
    QScrollArea* columnsScrollArea() const { return m_columnsScroll; }
    TemplateLibrarySidebar* sidebar() const { return m_sidebar; }
    TemplateMasterList* masterList() const { return m_masterList; }
    QStackedWidget* detailPanel() const { return m_detailStack; }
    // "Select a template": in the detail pane while no master is in focus.
    EmptyStateView* noSelectionState() const { return m_noSelection; }
    // The pane showing selectedMaster(); none while the empty state shows.
    TemplateDetailView* detailView() const { return m_detailView; }
    QLabel* statusLabel() const { return m_statusLabel; }

    // The column widths of the three columns: minimum and (sidebar) ideal.
    static constexpr int sidebarMinimumWidth = 290;
    static constexpr int sidebarIdealWidth = 330;
    static constexpr int sidebarMaximumWidth = 390;
    static constexpr int listMinimumWidth = 420;
    static constexpr int listIdealWidth = 560;
    static constexpr int detailMinimumWidth = 500;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onObjectTypesChanged(const QSet<QString>& entityNames);
    // Fetches the query of that record type again; false for a type the page does not list.
    bool fetch(const QString& entityName);
    // The list after a change of the records or of a filter: searched, sorted, shown.
    void refreshList(bool recordsChanged);
    // Everything that shows the records: header, panels, list, detail pane.
    void refreshAll();
    void showHeader();
    void showFilters();
    void showSelection();
    // Builds a fresh pane when another master comes into focus; brings the pane up to
    // date in place when only the records changed.
    void showDetail(bool recordsChanged);
    TemplateDetailView* buildDetail(TemplateMasterRecord& master);
    void updateDetail(TemplateMasterRecord& master);
    // Shows an action's message (when it has one) and offers its file (when it has one).
    void report(const TemplateLibraryActionOutcome& outcome);
    void buildLayout();
    // The columns' minimums for the page's width, folding the filter column below three
    // columns' room.
    void fitColumns();
    // Shows the columns the fold and the toggle call for, at their widths.
    void placeColumns();

    StudioEnvironment& m_environment;
    StoreContext& m_store;
    PlatformServices& m_platform;
    TemplateLibraryActions m_actions;
    TemplateLibrarySearchService m_searchService;
    TemplateLibraryMetricsService m_metricsService;

    QList<TemplateCategoryRecord*> m_categories;
    QList<TemplateMasterRecord*> m_masters;
    QList<CraftTemplate*> m_detailedTemplates;
    QList<TemplateGenerationJob*> m_jobs;
    QList<DuplicateReviewFlag*> m_flags;
    TemplateLibraryListing::DetailIndex m_details;
    QList<TemplateMasterRecord*> m_filtered;

    QString m_searchText;
    QString m_selectedCategoryRawValue = QStringLiteral("All");
    QString m_selectedMachine;
    QString m_selectedMaterial;
    bool m_favoritesOnly = false;
    TemplateLibrarySortOption m_sortOption = TemplateLibrarySortOption::templateNumber;
    TemplateLibraryDisplayMode m_displayMode = TemplateLibraryDisplayMode::grid;
    std::optional<QUuid> m_selectedMasterID;
    QString m_validationMessage;
    QString m_importJSON;
    PlainTextExportDocument m_exportDocument;
    ExportContentType m_exportType = ExportContentType::json;
    QString m_exportFilename = QStringLiteral("template-library.json");
    bool m_isExporting = false;

    PageHeader* m_header = nullptr;
    StatusBadge* m_masterBadge = nullptr;
    StatusBadge* m_detailedBadge = nullptr;
    QPushButton* m_installButton = nullptr;
    QLineEdit* m_searchField = nullptr;
    QPushButton* m_filtersToggle = nullptr;
    bool m_folded = false;
    bool m_filtersOpen = false;
    QScrollArea* m_columnsScroll = nullptr;
    QSplitter* m_splitter = nullptr;
    TemplateLibrarySidebar* m_sidebar = nullptr;
    TemplateMasterList* m_masterList = nullptr;
    QStackedWidget* m_detailStack = nullptr;
    EmptyStateView* m_noSelection = nullptr;
    TemplateDetailView* m_detailView = nullptr;
    // What the pane was last given: a store change that leaves all of it as it was (a
    // master's lastViewedAt, say) does not make the pane build its tab again.
    struct DetailInputs {
        QStringList masterTexts;
        bool favorite = false;
        const CraftTemplate* detailedTemplate = nullptr;
        QByteArray content;
        QDateTime templateUpdatedAt;
        QStringList templateTexts;
        QList<DuplicateReviewFlag*> flags;
        QList<bool> flagsResolved;
        QList<CraftTemplate*> copies;
        QList<QDateTime> copiesUpdatedAt;

        static DetailInputs of(const TemplateMasterRecord& master, const CraftTemplate* detailedTemplate,
                               const QList<DuplicateReviewFlag*>& flags, const QList<CraftTemplate*>& copies);
        bool operator==(const DetailInputs&) const = default;
    };
    DetailInputs m_detailInputs;
    TemplateMasterRecord* m_shownMaster = nullptr;
    bool m_detailBuilt = false;
    bool m_columnsPlaced = false;
    QLabel* m_statusLabel = nullptr;
};
