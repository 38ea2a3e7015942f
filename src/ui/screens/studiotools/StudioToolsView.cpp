/*
 * Builds a page of metric cards and four panels over the store's records, and runs two actions
 * from it: writing a JSON backup and installing the template library. The constructor makes the
 * cards and figure rows without values and fills them at its end through showFigures, which finds
 * them by their label text. From then on a change of object types in the store brings m_figures up
 * to date and shows them again. Both actions report through one status label at the foot of the
 * page, which is hidden while it has no text.
 */
#include "ui/screens/studiotools/StudioToolsView.h"

#include "models/CompletionModels.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "platform/FileExport.h"
#include "services/backup/StudioBackupService.h"
#include "services/proofs/ProofProductionService.h"
#include "services/templatelibrary/TemplateLibrarySeeder.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/FormControls.h"
#include "ui/components/InfoRow.h"
#include "ui/components/Materials.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The progress bar's range, the clamp on its value and the green tint of the Templates card use
// this number. ofLibrary and several texts on the page spell out 500 themselves, so a new target
// has to be entered there as well.
constexpr int libraryTarget = 500;
constexpr int firstRowPanelHeight = 230;
constexpr int secondRowPanelHeight = 320;
// Two panels side by side where each gets this much; one above the other on a
// narrower page.
constexpr int panelColumnWidth = 300;
constexpr int metricColumnWidth = 140;
constexpr int releaseSymbolSize = 16;

// Plain digits, never grouped.
QString count(qsizetype number)
{
    return QString::number(number);
}

QString ofLibrary(std::int64_t masters)
{
    // The count is not capped here: 480 masters read "480/500" and 512 read "512/500", while the
    // progress bar stops at full.
    return QString::number(masters) + QStringLiteral("/500");
}

// A titled panel on the thin material, its rows 12 points apart from the top left.
ThinMaterialPanel* panelFrame(const QString& title, const QString& objectName, int minimumHeight,
                              QVBoxLayout*& column)
{
    auto* panel = new ThinMaterialPanel(8);
    panel->setObjectName(objectName);
    panel->setMinimumHeight(minimumHeight);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The parts at the top, each as wide as the panel: rows whose amounts go under their
    // labels at a narrow width are given the height that takes.
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(16, 16, 16, 16);
    // Handed to the caller through the reference so that it can add its rows under the heading.
    // The addLayout below makes the outer layout its owner, so the pointer is good for as long as
    // the panel lives.
    column = new QVBoxLayout;
    column->setSpacing(12);
    outer->addLayout(column);
    // Takes up the height left over when the panel is taller than its rows, which would otherwise
    // be spread out between them.
    outer->addStretch(1);
    QLabel* heading = plainLabel(title, studioFont(TextStyle::title2, QFont::Bold));
    heading->setObjectName(QStringLiteral("panelTitle"));
    column->addWidget(heading);
    return panel;
}

QLabel* secondaryText(const QString& text)
{
    QLabel* label = wrappingLabel(text, studioFont(TextStyle::body), false);
    makeSecondary(label);
    return label;
}

// The wait cursor while the library is installed, put back however the work ends.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The
    // destructor supplies it on a normal return and when an exception leaves the scope.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore a second time for one set and take away a cursor that other code had
    // put on the stack.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

StudioToolsView::StudioToolsView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
    , m_figures(StudioToolsFigures::of(environment.store))
{
    // Made before the panels because maintenancePanel copies this button's tooltip.
    m_backupButton = symbolButton(QStringLiteral("Backup JSON"), QStringLiteral("externaldrive"),
                                  QStringLiteral("backupJSONButton"));
    makeProminent(m_backupButton, QStringLiteral("externaldrive"));
    m_backupButton->setToolTip(QStringLiteral("Save a JSON summary of the studio's records."));
    connect(m_backupButton, &QPushButton::clicked, this, &StudioToolsView::exportBackup);
    m_header = new PageHeader(QStringLiteral("Studio Tools"),
                              QStringLiteral("Prepare, verify, back up, and maintain the local craft business workspace."),
                              m_backupButton);

    QVBoxLayout* column = commercialPageColumn(this, m_header, QStringLiteral("studioToolsScrollArea"));

    struct CardSpec {
        const char* title;
        const char* symbol;
        StudioColor tint;
    };
    // The titles are also the keys by which showFigures finds the cards, so a title changed here
    // has to be changed there too. They are read as Latin-1, so keep them to plain characters. The
    // tint given to Templates is a starting value that showFigures replaces.
    const CardSpec cardSpecs[] = {
        {"Customers", "person.2", StudioColor::blue},
        {"Orders", "tray.full", StudioColor::indigo},
        {"Templates", "books.vertical", StudioColor::orange},
        {"Proof Records", "checkmark.seal", StudioColor::green},
    };
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("studioToolsMetrics"));
    auto* cardGrid = new AdaptiveGridLayout(metricColumnWidth, 12, cards);
    cardGrid->setContentsMargins(0, 0, 0, 0);
    cardGrid->setItemsFillRowHeight(true);
    cardGrid->setMaximumColumnCount(4);
    for (const CardSpec& spec : cardSpecs) {
        auto* card = new MetricCard(QString::fromLatin1(spec.title), QString(), QString::fromLatin1(spec.symbol),
                                    studioColor(spec.tint, palette()));
        cardGrid->addWidget(card);
        m_cards.append(card);
    }
    column->addWidget(cards);

    auto* panels = new QWidget;
    panels->setObjectName(QStringLiteral("studioToolsPanels"));
    auto* panelGrid = new AdaptiveGridLayout(panelColumnWidth, 16, panels);
    panelGrid->setContentsMargins(0, 0, 0, 0);
    // With two columns, the order of the calls below puts maintenance beside library health and
    // release beside the data summary. Each pair shares a minimum height, so moving a panel to the
    // other row means changing the height it asks for.
    panelGrid->setMaximumColumnCount(2);
    panelGrid->setItemsFillRowHeight(true);
    panelGrid->addWidget(maintenancePanel());
    panelGrid->addWidget(libraryHealthPanel());
    panelGrid->addWidget(releasePanel());
    panelGrid->addWidget(dataSummaryPanel());
    column->addWidget(panels);

    m_statusLabel = plainLabel(QString(), studioFont(TextStyle::callout));
    m_statusLabel->setObjectName(QStringLiteral("studioToolsStatusMessage"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    makeSecondary(m_statusLabel);
    // A hidden widget takes no room in the layout, so the column has no gap here until
    // setStatusMessage receives a text.
    m_statusLabel->hide();
    column->addWidget(m_statusLabel);
    column->addStretch(1);

    // An installation announces several types in one turn: one refresh for them all.
    connect(&m_store, &StoreContext::objectTypesChanged, this, &StudioToolsView::refreshFigures);
    // Runs after all cards and rows exist, since showFigures writes to each of them, and before
    // the page can be shown with the blank values they were built with.
    m_figures.bringUpToDate();
    showFigures();
}

StudioToolsView::~StudioToolsView() = default;

QWidget* StudioToolsView::maintenancePanel()
{
    QVBoxLayout* column = nullptr;
    QWidget* panel = panelFrame(QStringLiteral("Setup & Maintenance"), QStringLiteral("maintenancePanel"),
                                firstRowPanelHeight, column);
    column->addWidget(secondaryText(QStringLiteral(
        "Install or refresh the optional 500-template catalog and export a local backup before larger changes.")));

    m_installButton = symbolButton(QStringLiteral("Install Library"), QStringLiteral("books.vertical"),
                                   QStringLiteral("installLibraryButton"));
    m_installButton->setToolTip(QStringLiteral("Add whatever the 500-template library is missing, then save."));
    connect(m_installButton, &QPushButton::clicked, this, &StudioToolsView::seedTemplateLibrary);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_installButton);
    // Takes the rest of the row so that the button keeps its own width at the leading edge.
    buttonRow->addStretch(1);
    column->addLayout(buttonRow);

    m_exportButton = symbolButton(QStringLiteral("Export Full Backup"), QStringLiteral("externaldrive"),
                                  QStringLiteral("exportFullBackupButton"));
    makeProminent(m_exportButton, QStringLiteral("externaldrive"));
    m_exportButton->setToolTip(m_backupButton->toolTip());
    // The same slot as the header's button, so the m_isExporting check covers a press on either of
    // them.
    connect(m_exportButton, &QPushButton::clicked, this, &StudioToolsView::exportBackup);
    column->addWidget(m_exportButton, 0, Qt::AlignLeading);
    return panel;
}

QWidget* StudioToolsView::libraryHealthPanel()
{
    QVBoxLayout* column = nullptr;
    QWidget* panel = panelFrame(QStringLiteral("Template Library Health"), QStringLiteral("libraryHealthPanel"),
                                firstRowPanelHeight, column);
    // These texts are the keys showFigures passes to infoRow. A label renamed in just one of the
    // two places is no longer found.
    for (const char* label : {"Master templates", "Detailed templates", "Generation jobs", "Awaiting review",
                              "Duplicate flags", "Master errors", "Detail errors"}) {
        auto* row = new InfoRow(QString::fromLatin1(label), QString());
        column->addWidget(row);
        // dataSummaryPanel appends to the same list, and infoRow searches it by text alone, so a
        // label has to be unique across both panels. "Detailed templates" here and "Detailed
        // library records" there show the same count under different labels.
        m_infoRows.append(row);
    }

    auto* progressLabel = plainLabel(QStringLiteral("500-project library"), studioFont(TextStyle::body));
    m_libraryProgress = new QProgressBar;
    m_libraryProgress->setObjectName(QStringLiteral("libraryProgress"));
    m_libraryProgress->setRange(0, libraryTarget);
    m_libraryProgress->setTextVisible(false);
    m_libraryProgress->setFixedHeight(6);
    // The bar draws no text of its own, so a screen reader gets the words of the label above it.
    m_libraryProgress->setAccessibleName(progressLabel->text());
    auto* progress = new QVBoxLayout;
    progress->setSpacing(4);
    progress->addWidget(progressLabel);
    progress->addWidget(m_libraryProgress);
    column->addLayout(progress);

    // Room for the first two validation errors. With five errors these lines show two of them,
    // while the "Master errors" row gives the full count of 5.
    for (int i = 0; i < 2; ++i) {
        QLabel* line = wrappingLabel(QString(), studioFont(TextStyle::callout), false);
        line->setObjectName(QStringLiteral("masterError"));
        m_verdictLabels.append(line);
        column->addWidget(line);
    }
    m_validBadge = new StatusBadge(QStringLiteral("Master library valid"), studioColor(StudioColor::green, palette()));
    m_validBadge->setObjectName(QStringLiteral("masterLibraryValidBadge"));
    column->addWidget(m_validBadge, 0, Qt::AlignLeading);
    return panel;
}

QWidget* StudioToolsView::releasePanel()
{
    QVBoxLayout* column = nullptr;
    QWidget* panel = panelFrame(QStringLiteral("Release Readiness"), QStringLiteral("releasePanel"),
                                secondRowPanelHeight, column);
    // The rows are built once from the checklist and hold no figures from the store, so
    // showFigures leaves them alone.
    for (const ProductionChecklistItem& item : ReleaseReadinessService::checklist()) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("releaseRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        // The symbol tells whether the item is required, not whether it is done.
        const QString symbol = item.isRequired ? QStringLiteral("checkmark.circle") : QStringLiteral("circle.dashed");
        const QColor tint
            = item.isRequired ? studioColor(StudioColor::green, palette()) : secondaryTextColor(palette());
        auto* icon = new QLabel;
        icon->setObjectName(QStringLiteral("releaseSymbol"));
        // A pixmap does not tell which symbol or colour it was drawn with; the two properties keep
        // both readable on the label.
        icon->setProperty("systemImage", symbol);
        icon->setProperty("tint", tint);
        // Drawn once, with the pixel ratio and palette the view has while it is being constructed.
        icon->setPixmap(symbolPixmap(symbol, releaseSymbolSize, tint, devicePixelRatioF()));
        icon->setFixedSize(releaseSymbolSize, releaseSymbolSize);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        QLabel* title = wrappingLabel(item.title, studioFont(TextStyle::callout, QFont::Medium), false);
        title->setObjectName(QStringLiteral("releaseTitle"));
        QLabel* detail = wrappingLabel(item.detail, studioFont(TextStyle::callout), false);
        detail->setObjectName(QStringLiteral("releaseDetail"));
        makeSecondary(detail);
        texts->addWidget(title);
        texts->addWidget(detail);
        // Keeps the symbol level with the title when the detail wraps over several lines; by
        // default it would be centred on the whole text block.
        line->addWidget(icon, 0, Qt::AlignTop);
        line->addLayout(texts, 1);
        column->addWidget(row);
        m_releaseRows.append(row);
    }
    return panel;
}

QWidget* StudioToolsView::dataSummaryPanel()
{
    QVBoxLayout* column = nullptr;
    QWidget* panel = panelFrame(QStringLiteral("Local Data Snapshot"), QStringLiteral("dataSummaryPanel"),
                                secondRowPanelHeight, column);
    // Keys for infoRow, like the labels in libraryHealthPanel, so they must match the texts in
    // showFigures.
    for (const char* label : {"Products", "Inventory materials", "Inventory value", "Design templates", "AI ideas",
                              "Detailed library records", "Outstanding balances"}) {
        auto* row = new InfoRow(QString::fromLatin1(label), QString());
        column->addWidget(row);
        m_infoRows.append(row);
    }
    column->addWidget(divider());
    column->addWidget(secondaryText(
        QStringLiteral("Backup exports are local JSON snapshots for review, archive, or migration preparation.")));
    return panel;
}

MetricCard* StudioToolsView::metricCard(const QString& title) const
{
    return widgetWithText(m_cards, &MetricCard::title, title);
}

InfoRow* StudioToolsView::infoRow(const QString& label) const
{
    return widgetWithText(m_infoRows, &InfoRow::label, label);
}

QStringList StudioToolsView::verdictLines() const
{
    QStringList lines;
    for (const QLabel* label : m_verdictLabels) {
        // isHidden tells whether the line itself was hidden, whatever its parents are doing.
        // isVisible would be false for all lines while the page is not on screen, and the result
        // would then be empty despite errors.
        if (!label->isHidden())
            lines.append(label->text());
    }
    return lines;
}

void StudioToolsView::refreshFigures()
{
    // Has to come first: showFigures reads m_figures and computes nothing anew, so called alone it
    // would repeat the old numbers.
    m_figures.bringUpToDate();
    showFigures();
}

void StudioToolsView::showFigures()
{
    const StudioToolsFigures& f = m_figures;
    const std::int64_t masters = f.libraryMetrics.masterTemplateCount;

    metricCard(QStringLiteral("Customers"))->setValue(count(f.customerCount));
    metricCard(QStringLiteral("Orders"))->setValue(count(f.orderCount));
    MetricCard* templates = metricCard(QStringLiteral("Templates"));
    templates->setValue(ofLibrary(masters));
    // Green needs exactly 500 masters; 499 and 501 both give orange.
    templates->setTint(
        studioColor(masters == libraryTarget ? StudioColor::green : StudioColor::orange, palette()));
    metricCard(QStringLiteral("Proof Records"))->setValue(count(f.proofRecordCount));

    infoRow(QStringLiteral("Master templates"))->setValue(ofLibrary(masters));
    infoRow(QStringLiteral("Detailed templates"))->setValue(count(f.libraryMetrics.detailedTemplateCount));
    infoRow(QStringLiteral("Generation jobs"))->setValue(count(f.generationJobCount));
    infoRow(QStringLiteral("Awaiting review"))->setValue(count(f.libraryMetrics.awaitingReviewCount));
    infoRow(QStringLiteral("Duplicate flags"))->setValue(count(f.libraryMetrics.unresolvedDuplicateFlagCount));
    infoRow(QStringLiteral("Master errors"))->setValue(count(f.masterValidation.errors.size()));
    infoRow(QStringLiteral("Detail errors"))->setValue(count(f.detailedValidationFailures));
    // QProgressBar ignores a value outside its range, so an unclamped 512 would leave the bar
    // where it stood instead of full. Clamping happens in 64 bits before the cast, so a count too
    // large for int cannot wrap.
    m_libraryProgress->setValue(int(std::clamp<std::int64_t>(masters, 0, libraryTarget)));

    const QStringList& errors = f.masterValidation.errors;
    const QColor orange = studioColor(StudioColor::orange, palette());
    for (qsizetype i = 0; i < m_verdictLabels.size(); ++i) {
        QLabel* line = m_verdictLabels.at(i);
        // With one error the first line shows and the second is hidden; with none both are. A
        // hidden line keeps its earlier text, which verdictLines passes over.
        line->setVisible(i < errors.size());
        if (i < errors.size()) {
            line->setText(errors.at(i));
            // A widget's palette is changed by setting a new one, so a copy is taken. Only the
            // text colour differs in it, and the other roles stay as they were.
            QPalette shade = line->palette();
            shade.setColor(QPalette::WindowText, orange);
            line->setPalette(shade);
        }
    }
    // Depends on the same list as the lines above, so the badge and an error line are not shown
    // together.
    m_validBadge->setVisible(errors.isEmpty());

    infoRow(QStringLiteral("Products"))->setValue(count(f.productCount));
    infoRow(QStringLiteral("Inventory materials"))->setValue(count(f.inventoryCount));
    infoRow(QStringLiteral("Inventory value"))->setValue(f.inventoryValue.currencyString());
    infoRow(QStringLiteral("Design templates"))->setValue(count(f.designTemplateCount));
    infoRow(QStringLiteral("AI ideas"))->setValue(count(f.aiIdeaCount));
    infoRow(QStringLiteral("Detailed library records"))->setValue(count(f.libraryMetrics.detailedTemplateCount));
    infoRow(QStringLiteral("Outstanding balances"))->setValue(f.outstandingBalances.currencyString());
}

void StudioToolsView::setStatusMessage(const QString& message)
{
    m_statusMessage = message;
    m_statusLabel->setText(message);
    m_statusLabel->setVisible(!message.isEmpty());
}

void StudioToolsView::exportBackup()
{
    // A modal progress dialog processes events in setValue, so this method could be entered again
    // before it has finished. The flag turns such a second call away. Both ways out below clear
    // it, and a return added in between must do so too, or later exports would do nothing.
    if (m_isExporting)
        return;
    m_isExporting = true;

    // Small stores are done before the dialog would show; a large one steps it once per
    // group of records. Nothing can be changed meanwhile: the dialog holds the window.
    std::optional<StudioBackupDocument> backup;
    {
        // The dialog lives in this inner block, so it is gone before a failure is reported or
        // exportDocument runs. The backup is declared outside the block because it is needed after
        // that.
        QProgressDialog progress(QStringLiteral("Preparing the backup…"), QString(), 0,
                                 StudioBackupService::progressSteps, this);
        progress.setObjectName(QStringLiteral("backupProgress"));
        progress.setWindowTitle(QStringLiteral("Backup JSON"));
        progress.setWindowModality(Qt::WindowModal);
        // Without a cancel button the owner is not offered a stop that the work could not obey:
        // the callback below returns nothing to backupJSON.
        progress.setCancelButton(nullptr);
        progress.setMinimumDuration(progressDelayMilliseconds);
        // Starts the dialog's own timing, against which the minimum duration is measured.
        progress.setValue(0);
        const StudioBackupLists lists = StudioBackupLists::read(m_store);
        // The callback drops its second argument because the dialog's maximum was already set from
        // progressSteps. The step number it passes on has to stay on that same scale.
        backup = StudioBackupService(now).backupJSON(
            lists.customers, lists.products, lists.orders, lists.inventory, lists.designTemplates, lists.aiIdeas,
            lists.templateMasters, lists.detailedTemplates, lists.proofRecords,
            [&progress](int done, int) { progress.setValue(done); });
    }
    // Everything below relies on this check: json is dereferenced for the export without being
    // tested again.
    if (!backup->succeeded()) {
        m_isExporting = false;
        setStatusMessage(QStringLiteral("Backup export failed: ") + backup->errorDescription);
        return;
    }

    // The date the file is named after is the one in UTC, whatever the local zone.
    m_exportFilename = QStringLiteral("thistlemarch-pro-backup-") + now().toUTC().date().toString(Qt::ISODate)
        + QStringLiteral(".json");
    // The name can differ from the owner's calendar: at 20:00 in a zone five hours behind UTC it
    // is already 01:00 of the next day there, and the file carries that next day's date.
    const ExportOutcome outcome = exportDocument(m_platform, this, PlainTextExportDocument{*backup->json},
                                                 ExportContentType::json, m_exportFilename);
    m_isExporting = false;
    // An outcome that is neither written nor failed matches no branch, so the message already on
    // the page stays as it was.
    if (outcome.written())
        setStatusMessage(QStringLiteral("Exported backup to ") + outcome.fileName() + u'.');
    else if (outcome.failed())
        setStatusMessage(QStringLiteral("Backup export failed: ") + outcome.error);
}

void StudioToolsView::seedTemplateLibrary()
{
    // Declared first so that the wait cursor covers the fetches, the seeding and the save, and
    // goes when the method ends.
    const BusyCursor busy;
    // The store's records as they are now, unsaved ones included, so a second press
    // finds the library complete and inserts nothing. The masters go in number order:
    // the samples are made from the first master of each category.
    const QList<TemplateCategoryRecord*> categories = m_store.fetch<TemplateCategoryRecord>(
        {{}, {SortDescriptor<TemplateCategoryRecord>::by(&TemplateCategoryRecord::displayOrder)}});
    const QList<TemplateMasterRecord*> masters = m_store.fetch<TemplateMasterRecord>(
        {{}, {SortDescriptor<TemplateMasterRecord>::by(&TemplateMasterRecord::templateNumber)}});
    const QList<CraftTemplate*> detailed = m_store.fetch<CraftTemplate>(
        {{}, {SortDescriptor<CraftTemplate>::by(&CraftTemplate::templateNumber)}});

    // Doubles as the sign of failure: while it is empty, no StoreError was caught.
    QString refusal;
    // Catching the error here lets the method go on to the save. An exception of another type
    // would leave the method without saving, though the cursor would still be restored.
    try {
        TemplateLibrarySeeder(now).seedIfNeeded(m_store, categories, masters, detailed);
    } catch (const StoreError& error) {
        // What was inserted before the refusal is saved with the rest.
        refusal = error.message();
    }
    // A failed save keeps the new records pending for the next one; the store reports
    // it to the owner as every failed save.
    const bool saved = m_store.save();
    // The refusal is tested first because a save that worked after it has stored just part of the
    // library, and "ready" would then be untrue. When seeding was refused and the save failed as
    // well, this label names the refusal.
    if (!refusal.isEmpty())
        setStatusMessage(QStringLiteral("Template library could not be saved: ") + refusal);
    else if (!saved)
        setStatusMessage(QStringLiteral("Template library could not be saved: ") + m_store.lastSaveError());
    else
        setStatusMessage(QStringLiteral("Template library is ready."));
}
