/*
 * Builds the library's scrolling side column and keeps its widgets in step with the state it is
 * handed. What the user does in it leaves as signals, and no library action runs here. The
 * constructor makes the filter and metrics panels, while buildLowerPanels adds the dashboard and
 * the JSON import later. Figures and import text may therefore arrive before the widgets that show
 * them, so showFigures and showImportText keep a copy that buildLowerPanels puts in. Rows and bars
 * are filled by their position in lists, so the order in which the panels create them must match
 * the order in which the values are written.
 */
#include "ui/screens/templatelibrary/TemplateLibrarySidebar.h"

#include "services/reports/BusinessReportService.h"
#include "services/templatelibrary/TemplateBatchGenerationService.h"
#include "ui/StudioStyle.h"
#include "ui/components/CardPanel.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/InfoRow.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Serves as both the shown text and the item data, so choosing this entry emits "All" itself and
// not an empty text.
const QString allCategories = QStringLiteral("All");

QLabel* panelTitle(const QString& text)
{
    return plainLabel(text, studioFont(TextStyle::headline));
}

// A bar of `total` steps with its label above it.
QWidget* labelledBar(const QString& label, int total, QList<QProgressBar*>& bars)
{
    // The block has no parent until the caller puts it in a layout. The bar is also appended to
    // `bars`, and the order of these calls decides which figure showFigures gives it.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(plainLabel(label, studioFont(TextStyle::body)));
    auto* bar = new QProgressBar;
    bar->setRange(0, total);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    // The label is a separate widget and the bar's own text is hidden, so this name tells a screen
    // reader what the bar measures.
    bar->setAccessibleName(label);
    column->addWidget(bar);
    bars.append(bar);
    return block;
}

// The stretch at the end takes the spare width, so the two buttons stay together at the left.
QWidget* rowPair(QPushButton* first, QPushButton* second)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch(1);
    return row;
}

// Returns a container without margins and hands back its layout through `column` for the caller to
// fill. Rows gathered in one such block can be shown or hidden together, and a hidden block takes
// no room in the panel.
QWidget* plainBlock(QVBoxLayout*& column, int spacing)
{
    auto* block = new QWidget;
    column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return block;
}

// QString::number ignores the locale, so 1234 becomes "1234" without a group separator.
QString plain(std::int64_t number)
{
    return QString::number(number);
}

} // namespace

// ---------------------------------------------------------------------------
// GenerationDashboardFacts

GenerationDashboardFacts GenerationDashboardFacts::of(const QList<TemplateGenerationJob*>& jobs,
                                                      const QList<TemplateMasterRecord*>& masters)
{
    // The two halves are independent: the next batch needs both the jobs and the masters'
    // summaries, the last batch only the jobs. With no next batch, its other fields stay as
    // constructed and showDashboard does not read them.
    GenerationDashboardFacts facts;
    facts.nextBatch = TemplateBatchGenerationService::nextBatchNumber(jobs);
    if (facts.nextBatch) {
        for (const TemplateBatchSummary& summary : TemplateBatchGenerationService::batchSummaries(masters)) {
            if (summary.batchNumber != *facts.nextBatch)
                continue;
            // A batch running from 51 to 100 reads "51-100". If no summary carries the next
            // batch's number, the loop ends without setting these three fields.
            facts.numbers = plain(summary.startTemplateNumber) + QLatin1Char('-') + plain(summary.endTemplateNumber);
            facts.completedBefore = summary.completedBeforeBatch;
            facts.remainingAfter = summary.remainingAfterBatch;
            break;
        }
    }
    // The highest batch number; of equal numbers the first in the query's order.
    const TemplateGenerationJob* last = nullptr;
    for (const TemplateGenerationJob* job : jobs) {
        // Strictly greater, so of batches 3, 7, 7 the first 7 is kept. The jobs are used without a
        // null check, so the list must hold none.
        if (!last || job->batchNumber() > last->batchNumber())
            last = job;
    }
    // With no jobs lastBatch stays empty, which is what hides the last-batch block. Batch 7 over
    // templates 301 to 350 gives "7 " followed by the stored status text, and "301-350".
    if (last) {
        facts.lastBatch = plain(last->batchNumber()) + QLatin1Char(' ') + last->statusRawValue();
        facts.lastBatchTemplates
            = plain(last->startTemplateNumber()) + QLatin1Char('-') + plain(last->endTemplateNumber());
    }
    return facts;
}

// ---------------------------------------------------------------------------
// TemplateLibrarySidebar

TemplateLibrarySidebar::TemplateLibrarySidebar(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("templateLibrarySidebar"));
    setFrameShape(QFrame::NoFrame);
    // The content follows the width of the visible area. As the horizontal bar is off, a panel
    // whose minimum width is larger would be cut off with no way to scroll to it.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    // Room at the right for the scroll bar, so it never covers a panel's edge.
    m_column->setContentsMargins(0, 0, 8, 0);
    m_column->setSpacing(16);
    // In place before the panels: given a full column, the area would size it to its
    // preferred size at once, a size it is never shown at.
    setWidget(content);
    // Kept as a member because buildLowerPanels asks which widgets lie inside it when it joins the
    // tab order.
    m_filterPanel = buildFilterPanel();
    m_column->addWidget(m_filterPanel);
    m_column->addWidget(buildMetricsPanel());
    // Must stay the last item: it holds the panels at the top, and buildLowerPanels finds its
    // insert position by counting back from it.
    m_column->addStretch(1);
}

// Adds the dashboard and import panels once. m_importEditor marks that they exist, so a second
// call does nothing; until the first, methods that touch these widgets have to check for them.
void TemplateLibrarySidebar::buildLowerPanels()
{
    if (m_importEditor)
        return;
    QWidget* admin = buildAdminPanel();
    QWidget* import = buildImportPanel();
    // The last index belongs to the stretch. With filters, metrics and stretch the count is 3, so
    // the dashboard goes in at 2; the count is then 4 and the import goes in at 3, leaving the
    // stretch at the end.
    m_column->insertWidget(m_column->count() - 1, admin);
    m_column->insertWidget(m_column->count() - 1, import);
    // Tab goes from the filters to these panels, as their place in the column says,
    // not after everything the page made before them.
    QWidget* previous = m_category;
    // The focus chain is a ring, so the walk ends on leaving the filter panel or on coming back to
    // its start. Widgets that take no focus, such as labels, are passed over, and `previous` ends
    // as the last filter control Tab can reach.
    for (QWidget* next = m_category->nextInFocusChain(); next != m_category && m_filterPanel->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() != Qt::NoFocus)
            previous = next;
    }
    // Each setTabOrder call places one widget after the one before it, so the list has to run in
    // the order shown on screen. The pointers are set by the two build calls above, which must
    // come first.
    for (QWidget* next : std::initializer_list<QWidget*>{m_generateBatch, m_validate, m_findDuplicates, m_exportCSV,
                                                         m_importEditor, m_validateJSON, m_clear}) {
        setTabOrder(previous, next);
        previous = next;
    }
    // showFigures may have run before these rows existed; the facts it kept are shown now.
    if (m_dashboardFacts)
        showDashboard(*m_dashboardFacts);
    // Puts the kept text into the new editor. The editor's signals are blocked meanwhile, so this
    // does not emit importTextEdited.
    showImportText(m_importText);
    // In this turn: a column already on screen would show them only in the next one.
    admin->show();
    import->show();
}

// Builds the filter controls and passes on what the user changes. The combo boxes use activated
// and the fields textEdited, which fire for user input and not when code sets a value.
QWidget* TemplateLibrarySidebar::buildFilterPanel()
{
    auto* section = new FormSection(QStringLiteral("Filters"));
    section->setObjectName(QStringLiteral("templateFilterPanel"));

    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("templateCategoryPicker"));
    m_category->addItem(allCategories, allCategories);
    for (CraftTemplateCategory category : allCases<CraftTemplateCategory>())
        m_category->addItem(rawValue(category), rawValue(category));
    section->addRow(QStringLiteral("Category"), m_category);
    // activated also fires when the current entry is picked again, so a receiver can get the
    // category it already has.
    connect(m_category, &QComboBox::activated, this,
            [this](int index) { emit categoryChosen(m_category->itemData(index).toString()); });

    m_machine = textField(QString(), QStringLiteral("templateMachineField"));
    m_machine->setAccessibleName(QStringLiteral("Machine or method"));
    section->addRow(QStringLiteral("Machine or method"), m_machine);
    connect(m_machine, &QLineEdit::textEdited, this, &TemplateLibrarySidebar::machineEdited);

    m_material = textField(QString(), QStringLiteral("templateMaterialField"));
    m_material->setAccessibleName(QStringLiteral("Material"));
    section->addRow(QStringLiteral("Material"), m_material);
    connect(m_material, &QLineEdit::textEdited, this, &TemplateLibrarySidebar::materialEdited);

    m_favorites = toggleField(QStringLiteral("Favorites only"), false, QStringLiteral("templateFavoritesToggle"));
    section->addWideRow(m_favorites);
    // Unlike the signals used above, toggled also fires when code changes the box, which is why
    // showFilters blocks it.
    connect(m_favorites, &QCheckBox::toggled, this, &TemplateLibrarySidebar::favoritesOnlyToggled);

    m_sort = rawValuePicker<TemplateLibrarySortOption>(QStringLiteral("templateSortPicker"));
    section->addRow(QStringLiteral("Sort"), m_sort);
    connect(m_sort, &QComboBox::activated, this,
            [this] { emit sortChosen(pickedCase<TemplateLibrarySortOption>(m_sort)); });

    // The picker reports a bare position, so the segments must stand in the order of allCases: the
    // handler below and showFilters both translate between mode and position through that list.
    QStringList modes;
    for (TemplateLibraryDisplayMode mode : allCases<TemplateLibraryDisplayMode>())
        modes.append(rawValue(mode));
    m_view = new SegmentedPicker(QStringLiteral("View"), modes);
    m_view->setObjectName(QStringLiteral("templateViewPicker"));
    section->addRow(QStringLiteral("View"), m_view);
    connect(m_view, &SegmentedPicker::chosen, this, [this](int index) {
        emit displayModeChosen(allCases<TemplateLibraryDisplayMode>().at(std::size_t(index)));
    });
    return section;
}

// The row labels and the values in showFigures are matched by position alone. A new row needs a
// value at the same place there, or the figures after it shift to the wrong labels and the last
// lookup runs past the list.
QWidget* TemplateLibrarySidebar::buildMetricsPanel()
{
    auto* panel = new CardPanel(14, 10);
    panel->setObjectName(QStringLiteral("templateMetricsPanel"));
    panel->column()->addWidget(panelTitle(QStringLiteral("Administrator Metrics")));
    // "Detailed templates" counts what the header's "detailed" badge counts, the
    // library's own; the owner's copies have a row of their own.
    for (const char* label : {"Master templates", "Detailed templates", "Customized copies", "Awaiting review",
                              "Published/approved", "Duplicate flags", "Avg material cost", "Avg retail price",
                              "Avg margin"}) {
        auto* row = new InfoRow(QString::fromLatin1(label), QStringLiteral("0"));
        m_metricRows.append(row);
        panel->column()->addWidget(row);
    }
    QLabel* averagesNote = wrappingLabel(QStringLiteral("Averages cover detailed templates and customized copies."),
                                         studioFont(TextStyle::caption), false);
    averagesNote->setObjectName(QStringLiteral("templateAveragesNote"));
    makeSecondary(averagesNote);
    panel->column()->addWidget(averagesNote);
    // The bars' order, masters, detailed templates, completed batches, is that of barValues in
    // showFigures. Their maximums are fixed here, so a larger count shows as a full bar.
    panel->column()->addWidget(labelledBar(QStringLiteral("Overall completion"), 500, m_bars));
    panel->column()->addWidget(labelledBar(QStringLiteral("Detailed-template completion"), 500, m_bars));
    panel->column()->addWidget(labelledBar(QStringLiteral("Batch progress"), 50, m_bars));
    return panel;
}

// Both loops below append to m_dashboardRows, and showDashboard addresses the rows by index: 0 to
// 3 belong to the next batch, 4 and 5 to the last one. Adding or moving a row means changing those
// indexes too.
QWidget* TemplateLibrarySidebar::buildAdminPanel()
{
    auto* panel = new CardPanel(14, 10);
    panel->setObjectName(QStringLiteral("generationDashboardPanel"));
    panel->column()->addWidget(panelTitle(QStringLiteral("Generation Dashboard")));

    m_allBatches = new StatusBadge(QStringLiteral("All 50 batches tracked"), studioColor(StudioColor::green));
    m_allBatches->setObjectName(QStringLiteral("allBatchesTrackedBadge"));
    auto* badgeRow = new QHBoxLayout;
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->addWidget(m_allBatches);
    badgeRow->addStretch(1);
    panel->column()->addLayout(badgeRow);

    QVBoxLayout* next = nullptr;
    // Holds the rows and the "Generate Batch" button together, so the button disappears with them
    // once there is no next batch.
    m_nextBatchBlock = plainBlock(next, 10);
    for (const char* label : {"Next batch", "Numbers", "Completed before", "Remaining after"}) {
        auto* row = new InfoRow(QString::fromLatin1(label), QString());
        m_dashboardRows.append(row);
        next->addWidget(row);
    }
    m_generateBatch = symbolButton(QStringLiteral("Generate Batch"), QStringLiteral("play.fill"),
                                   QStringLiteral("generateBatchButton"));
    connect(m_generateBatch, &QPushButton::clicked, this, &TemplateLibrarySidebar::generateBatchPressed);
    auto* generateRow = new QHBoxLayout;
    generateRow->addWidget(m_generateBatch);
    generateRow->addStretch(1);
    next->addLayout(generateRow);
    panel->column()->addWidget(m_nextBatchBlock);

    m_validate = symbolButton(QStringLiteral("Validate"), QStringLiteral("checkmark.seal"),
                              QStringLiteral("validateMasterListButton"));
    m_findDuplicates = symbolButton(QStringLiteral("Find Duplicates"), QStringLiteral("doc.on.doc"),
                                    QStringLiteral("findDuplicatesButton"));
    connect(m_validate, &QPushButton::clicked, this, &TemplateLibrarySidebar::validatePressed);
    connect(m_findDuplicates, &QPushButton::clicked, this, &TemplateLibrarySidebar::findDuplicatesPressed);
    panel->column()->addWidget(rowPair(m_validate, m_findDuplicates));

    m_exportCSV = symbolButton(QStringLiteral("Export Master CSV"), QStringLiteral("tablecells"),
                               QStringLiteral("exportMasterCSVButton"));
    connect(m_exportCSV, &QPushButton::clicked, this, &TemplateLibrarySidebar::exportCSVPressed);
    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(m_exportCSV);
    exportRow->addStretch(1);
    panel->column()->addLayout(exportRow);

    QVBoxLayout* last = nullptr;
    m_lastBatchBlock = plainBlock(last, 10);
    for (const char* label : {"Last batch", "Batch templates"}) {
        auto* row = new InfoRow(QString::fromLatin1(label), QString());
        m_dashboardRows.append(row);
        last->addWidget(row);
    }
    panel->column()->addWidget(m_lastBatchBlock);
    return panel;
}

QWidget* TemplateLibrarySidebar::buildImportPanel()
{
    auto* panel = new CardPanel(14, 10);
    panel->setObjectName(QStringLiteral("jsonImportPanel"));
    panel->column()->addWidget(panelTitle(QStringLiteral("JSON Import")));

    m_importEditor = new QPlainTextEdit;
    m_importEditor->setObjectName(QStringLiteral("jsonImportEditor"));
    m_importEditor->setAccessibleName(QStringLiteral("JSON Import"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed-width font comes with a size of its own; this gives it the size of the
    // caption style.
    mono.setPointSizeF(studioFont(TextStyle::caption).pointSizeF());
    m_importEditor->setFont(mono);
    m_importEditor->setMinimumHeight(90);
    // Tab moves on to the buttons instead of typing a tab character, so the keyboard order set in
    // buildLowerPanels does not stop in the editor.
    m_importEditor->setTabChangesFocus(true);
    QColor edge = secondaryTextColor(palette());
    edge.setAlphaF(0.25);
    // With focus the border grows from 1 to 2 pixels and the padding shrinks from 2 to 1. The sum
    // stays 3, so the text does not shift when the editor gains or loses focus.
    m_importEditor->setStyleSheet(
        QStringLiteral("QPlainTextEdit#jsonImportEditor { border: 1px solid rgba(%1, %2, %3, %4); border-radius: 6px;"
                       " padding: 2px; }"
                       "QPlainTextEdit#jsonImportEditor:focus { border: 2px solid %5; padding: 1px; }")
            .arg(edge.red())
            .arg(edge.green())
            .arg(edge.blue())
            .arg(edge.alphaF(), 0, 'f', 2)
            .arg(focusRingColor(palette()).name()));
    // textChanged fires for changes made by code as well as by typing, so showImportText has to
    // block it. Each edit sends the whole text.
    connect(m_importEditor, &QPlainTextEdit::textChanged, this,
            [this] { emit importTextEdited(m_importEditor->toPlainText()); });
    panel->column()->addWidget(m_importEditor);

    m_validateJSON = symbolButton(QStringLiteral("Validate JSON"), QStringLiteral("doc.badge.gearshape"),
                                  QStringLiteral("validateJSONButton"));
    m_clear = symbolButton(QStringLiteral("Clear"), QStringLiteral("xmark"), QStringLiteral("clearJSONButton"));
    connect(m_validateJSON, &QPushButton::clicked, this, &TemplateLibrarySidebar::validateJSONPressed);
    // The press is only reported: the editor keeps its text until showImportText is given another
    // one.
    connect(m_clear, &QPushButton::clicked, this, &TemplateLibrarySidebar::clearPressed);
    panel->column()->addWidget(rowPair(m_validateJSON, m_clear));
    return panel;
}

// Brings the controls in line with the given state. The category box and the favourites toggle are
// touched only when they differ, and with their signals blocked, so the state does not come back
// as if the user had chosen it.
void TemplateLibrarySidebar::showFilters(const QString& categoryRawValue, const QString& machine,
                                         const QString& material, bool favoritesOnly, TemplateLibrarySortOption sort,
                                         TemplateLibraryDisplayMode mode)
{
    // A text that is no category shows as "All", which is what it filters by.
    const int categoryIndex = std::max(0, m_category->findData(categoryRawValue));
    // findData gives -1 for an unknown text, and std::max turns that into 0, the place of "All"
    // because it is added first.
    if (m_category->currentIndex() != categoryIndex) {
        const QSignalBlocker blocker(m_category);
        m_category->setCurrentIndex(categoryIndex);
    }
    showQuietly(m_machine, machine);
    showQuietly(m_material, material);
    if (m_favorites->isChecked() != favoritesOnly) {
        const QSignalBlocker blocker(m_favorites);
        m_favorites->setChecked(favoritesOnly);
    }
    showQuietly(m_sort, sort);
    const std::vector<TemplateLibraryDisplayMode> modes = allCases<TemplateLibraryDisplayMode>();
    // The position in allCases is the segment's index. A mode missing from that list would give
    // the number of modes, one past the last segment.
    m_view->setCurrentIndex(int(std::find(modes.begin(), modes.end(), mode) - modes.begin()));
}

// The text is kept even without an editor, for buildLowerPanels to show. m_importText holds what
// was last given here, not what has been typed since.
void TemplateLibrarySidebar::showImportText(const QString& text)
{
    m_importText = text;
    // An equal text is not set again, because setPlainText would move the cursor to the start and
    // clear the undo history. This matters when typed text is handed straight back after
    // importTextEdited.
    if (m_importEditor && m_importEditor->toPlainText() != text) {
        const QSignalBlocker blocker(m_importEditor);
        m_importEditor->setPlainText(text);
    }
}

void TemplateLibrarySidebar::showFigures(const TemplateLibraryMetrics& metrics,
                                         const QList<TemplateGenerationJob*>& jobs,
                                         const QList<TemplateMasterRecord*>& masters)
{
    // The detailed count includes the owner's copies: 120 detailed templates with 20 copies among
    // them give 100 for the library.
    const std::int64_t libraryDetailed = metrics.detailedTemplateCount - metrics.customizedCopyCount;
    const QStringList values = {
        plain(metrics.masterTemplateCount),
        plain(libraryDetailed),
        plain(metrics.customizedCopyCount),
        plain(metrics.awaitingReviewCount),
        plain(metrics.publishedOrApprovedCount),
        plain(metrics.unresolvedDuplicateFlagCount),
        metrics.averageMaterialCost.currencyString(),
        metrics.averageRetailPrice.currencyString(),
        BusinessReportService::percentageText(metrics.averageGrossMargin),
    };
    // Runs over the rows, so `values` must have at least as many entries, in the order
    // buildMetricsPanel made the rows.
    for (qsizetype i = 0; i < m_metricRows.size(); ++i)
        m_metricRows.at(i)->setValue(values.at(i));

    const qsizetype completedJobs = std::count_if(jobs.begin(), jobs.end(), [](const TemplateGenerationJob* job) {
        return job->status() == TemplateGenerationJobStatus::completed;
    });
    // Copies complete nothing: the bar follows the library's own detailed templates.
    const std::int64_t barValues[] = {metrics.masterTemplateCount, libraryDetailed, completedJobs};
    // QProgressBar ignores a value outside its range and would keep the old one, so 620 masters
    // are cut to 500 and fill the bar. Clamping before the cast also keeps a large 64-bit count
    // from overflowing int.
    for (qsizetype i = 0; i < m_bars.size(); ++i)
        m_bars.at(i)->setValue(int(std::clamp<std::int64_t>(barValues[i], 0, m_bars.at(i)->maximum())));

    // Kept even when the dashboard is not built yet, so that buildLowerPanels can fill it at once.
    // m_allBatches tells whether it is.
    m_dashboardFacts = GenerationDashboardFacts::of(jobs, masters);
    if (m_allBatches)
        showDashboard(*m_dashboardFacts);
}

// Needs the dashboard panel: its widgets are used without a check, so both callers make sure of it
// first.
void TemplateLibrarySidebar::showDashboard(const GenerationDashboardFacts& facts)
{
    // The badge and the next-batch block exclude each other: the badge stands in when no batch is
    // left to generate.
    m_allBatches->setVisible(!facts.nextBatch);
    m_nextBatchBlock->setVisible(facts.nextBatch.has_value());
    if (facts.nextBatch) {
        m_dashboardRows.at(0)->setValue(plain(*facts.nextBatch));
        m_dashboardRows.at(1)->setValue(facts.numbers);
        m_dashboardRows.at(2)->setValue(plain(facts.completedBefore));
        m_dashboardRows.at(3)->setValue(plain(facts.remainingAfter));
    }
    // Without any job there is no last batch and the block is hidden. Its rows then keep the
    // values last set, as the next-batch rows do, and are written again before they reappear.
    m_lastBatchBlock->setVisible(facts.lastBatch.has_value());
    if (facts.lastBatch) {
        m_dashboardRows.at(4)->setValue(*facts.lastBatch);
        m_dashboardRows.at(5)->setValue(facts.lastBatchTemplates);
    }
}

// Compares the whole label and returns null when no row has it, so a caller must allow for that.
InfoRow* TemplateLibrarySidebar::metricRow(const QString& label) const
{
    for (InfoRow* row : m_metricRows) {
        if (row->label() == label)
            return row;
    }
    return nullptr;
}

// Also null for every label before buildLowerPanels has run, as the list is empty until then. Rows
// in a hidden block are still found, with whatever value they last had.
InfoRow* TemplateLibrarySidebar::dashboardRow(const QString& label) const
{
    for (InfoRow* row : m_dashboardRows) {
        if (row->label() == label)
            return row;
    }
    return nullptr;
}
