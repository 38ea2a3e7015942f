/*
 * Runs the Templates page: a model and a delegate turn records into painted rows, and a presenter
 * joins them to the scaffold's list and detail pane. A store change to the template entity leads
 * to reloadTemplates(), which fetches the records, sorts them by name and hands them to the
 * presenter. Selection changes lead to selectionMoved(), which sets the header controls and has
 * the pane rebuilt when m_paneTemplate is no longer the selected template. The actions on a
 * template ask selectedTemplate() when they run and do nothing without one.
 */
#include "ui/screens/templates/TemplatesView.h"

#include "platform/FileExport.h"
#include "platform/PlatformServices.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/EditorSheet.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/TextLabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString separator = QStringLiteral(" · ");

QColor statusColor(const DesignTemplate& designTemplate)
{
    return studioColor(designTemplate.isArchived() ? StudioColor::gray : StudioColor::green);
}

QString layersText(const QString& count)
{
    // The count arrives as text, as LayersRole gives it. Only "1" is singular: "0" becomes "0
    // layers" and "3" becomes "3 layers".
    return count == QLatin1String("1") ? QStringLiteral("1 layer") : count + QStringLiteral(" layers");
}

} // namespace

// ---------------------------------------------------------------------------
// TemplateListModel

QVariant TemplateListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a missing record gives an empty QVariant for every role, which the
    // delegate reads as empty text or false.
    const DesignTemplate* designTemplate = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!designTemplate)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return designTemplate->name();
    case Qt::AccessibleTextRole:
        // The status badge is only painted, so the status joins the name here for assistive tools,
        // as in "Oak Sign, Active".
        return designTemplate->name() + QStringLiteral(", ") + TemplateListing::statusText(*designTemplate);
    case IdRole:
        return designTemplate->id();
    case FavoriteRole:
        return designTemplate->isFavorite();
    case CategoryRole:
        return rawValue(designTemplate->category());
    case SizeRole:
        return TemplateListing::sizeText(*designTemplate);
    case LayersRole:
        return QString::number(designTemplate->designElements().size());
    case TagsRole:
        return TemplateListing::tagsText(*designTemplate);
    case UpdatedRole:
        return TemplateListing::updatedText(*designTemplate);
    case StatusRole:
        return TemplateListing::statusText(*designTemplate);
    case StatusColorRole:
        return statusColor(*designTemplate);
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// TemplateRowDelegate

int TemplateRowDelegate::lay(const Flow& flow, int top, const QModelIndex& index, const RowColors& colors) const
{
    // Serves measuring as well as painting: flow.painter is null when only the height is wanted.
    // Each line adds the height its helper reports to y, painter or not, so the measured height
    // matches the painted one. Whatever changes y or a width must therefore stay outside the
    // painter check.
    const QFont headline = studioFont(TextStyle::headline);
    const QFont body = studioFont(TextStyle::body);
    const QFont callout = studioFont(TextStyle::callout);
    int y = top;

    // Line 1: the star of a favourite, the name, and the status badge at the right.
    Flow name = flow;
    if (index.data(TemplateListModel::FavoriteRole).toBool()) {
        const int side = QFontMetrics(headline).height() - 2;
        if (flow.painter) {
            // Centres the star on one line's height rather than on the whole name, so it stays
            // beside the first line when the name wraps. With y 10, a line height of 24 and a side
            // of 18, its top is 10 + 12 - 9 = 13. visualRect mirrors the rectangle within the row
            // for right-to-left layouts.
            const int lineHeight = badgeLineHeight(headline);
            const QRect star = QStyle::visualRect(flow.option.direction, flow.option.rect,
                                                  QRect(flow.left, y + lineHeight / 2 - side / 2, side, side));
            // Yellow, but in the selected row's text colour where yellow on the selection would not read.
            const QColor starColor = flow.option.state.testFlag(QStyle::State_Selected)
                ? colors.primary
                : studioColor(StudioColor::yellow);
            // The device's pixel ratio is passed on so that the symbol is drawn at the resolution
            // of the screen being painted.
            flow.painter->drawPixmap(star, symbolPixmap(QStringLiteral("star.fill"), side, starColor,
                                                        flow.painter->device()->devicePixelRatioF()));
        }
        // Needed while measuring too, because the narrower width can make the name wrap. With a
        // side of 18, the name starts 24 further along and has 24 less to fill.
        name.left += side + 6;
        name.width -= side + 6;
    }
    y += flowTextAndBadge(name, y, index.data(Qt::DisplayRole).toString(), headline, colors.primary,
                          index.data(TemplateListModel::StatusRole).toString(),
                          index.data(TemplateListModel::StatusColorRole).value<QColor>(), colors);

    // Line 2: category, size and layer count.
    y += lineSpacing;
    // Takes flow, not the shifted name, so this line and the next start at the row's edge, under
    // the star.
    y += flowText(flow, y,
                  index.data(TemplateListModel::CategoryRole).toString() + separator
                      + index.data(TemplateListModel::SizeRole).toString() + separator
                      + layersText(index.data(TemplateListModel::LayersRole).toString()),
                  body, colors.secondary);

    // Line 3: the tags, and the date of the last change at the right (or under the
    // tags where the two do not fit side by side).
    y += lineSpacing;
    y += flowPair(flow, y, {index.data(TemplateListModel::TagsRole).toString(), callout, colors.primary},
                  {QStringLiteral("Updated ") + index.data(TemplateListModel::UpdatedRole).toString(), callout,
                   colors.secondary},
                  lineSpacing);
    // The height used, not the bottom edge: a row laid from 8 to 74 returns 66.
    return y - top;
}

// ---------------------------------------------------------------------------
// TemplateLayersView

TemplateLayersView::TemplateLayersView(const DesignTemplate& designTemplate, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    // Narrow at the side, so that a long layer name keeps its longest word on a line
    // beside the kind and colour in the narrowest column.
    outer->setContentsMargins(12, 20, 12, 20);
    auto* panel = new ThinMaterialPanel;
    outer->addWidget(panel);
    outer->addStretch(1);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addWidget(plainLabel(QStringLiteral("Design Layers"), studioFont(TextStyle::headline)));

    // Read once into a local list, since each call to designElements() decodes the stored layers
    // again.
    const QList<DesignElementDTO> elements = designTemplate.designElements();
    if (elements.isEmpty()) {
        m_noLayers = secondaryLabel(QStringLiteral("No layers saved with this template."));
        m_noLayers->setObjectName(QStringLiteral("noLayersLabel"));
        column->addWidget(m_noLayers);
    }
    const QFont callout = studioFont(TextStyle::callout);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font comes with a size of its own, so the caption size is copied to it to
    // fit the colour text in with the other labels.
    mono.setPointSizeF(studioFont(TextStyle::caption).pointSizeF());
    const int iconSide = QFontMetrics(callout).height();
    for (const DesignElementDTO& element : elements) {
        // The labels are filled from the same Row that rows() hands out, so the two agree. Both
        // are a snapshot: a later change to the template appears only in a newly built pane.
        const Row row{element.name, TemplateListing::symbol(element.kind), TemplateListing::kindTitle(element.kind),
                      element.fillColorHex};
        m_rows.append(row);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* icon = new QLabel;
        icon->setPixmap(symbolPixmap(row.symbol, iconSide, QColor(), devicePixelRatioF()));
        // A long name takes more lines beside the kind and colour, never cut: the
        // owner tells the layers apart by it.
        auto* name = wrappingLabel(row.name, callout, false);
        auto* kind = plainLabel(row.kind, callout);
        auto* color = plainLabel(row.color, mono);
        makeSecondary(color);
        line->addWidget(icon, 0, Qt::AlignTop);
        // Only the name stretches, so it takes the width the icon, kind and colour leave over. All
        // four align at the top, which keeps the others beside the first line of a wrapped name.
        line->addWidget(name, 1, Qt::AlignTop);
        line->addWidget(kind, 0, Qt::AlignTop);
        line->addWidget(color, 0, Qt::AlignTop);
        column->addLayout(line);
    }
}

// ---------------------------------------------------------------------------
// TemplatesView

TemplatesView::TemplatesView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    ListDetailScaffold::Setup setup;
    setup.title = QStringLiteral("Templates");
    setup.subtitle =
        QStringLiteral("Manage reusable SVG-ready designs saved from the Designer or created as starter layouts.");
    setup.searchPrompt = QStringLiteral("Search templates");
    setup.sortOptions = {rawValue(TemplateListOrder::name)};
    // Nothing listed, for whatever reason, shows the one placeholder.
    setup.noRecords = {QStringLiteral("No templates yet"),
                       QStringLiteral("Create a starter design here, or save reusable work from the Designer."),
                       QStringLiteral("square.on.square")};
    setup.noMatches = setup.noRecords;
    setup.noSelection = {QStringLiteral("Select a template"), QStringLiteral("Choose a template to see its layers."),
                         QStringLiteral("square.on.square")};
    setup.listWidths = {320, 460, 620};
    setup.detailMinimumWidth = 300;
    setup.objectNamePrefix = QStringLiteral("template");
    m_scaffold = new ListDetailScaffold(setup);
    // The list keeps the query's order: there is nothing to choose.
    m_scaffold->sortLabel()->hide();
    m_scaffold->sortPicker()->hide();

    // Header controls: the filter, the three on the selection, then New Template.
    m_archived = new QCheckBox(QStringLiteral("Archived"));
    m_archived->setObjectName(QStringLiteral("showArchivedCheckBox"));
    connect(m_archived, &QCheckBox::toggled, this, &TemplatesView::setShowArchived);
    m_scaffold->addControl(m_archived);

    m_editButton = symbolButton(QStringLiteral("Edit"), QStringLiteral("pencil"), QStringLiteral("editTemplateButton"));
    connect(m_editButton, &QPushButton::clicked, this, [this] {
        // The selection is looked up at the click, not when the button is connected, and checked
        // there for null.
        if (DesignTemplate* selected = selectedTemplate())
            openEditor(selected);
    });
    m_favoriteButton =
        symbolButton(QStringLiteral("Favorite"), QStringLiteral("star"), QStringLiteral("favoriteTemplateButton"));
    connect(m_favoriteButton, &QPushButton::clicked, this, &TemplatesView::toggleFavorite);
    m_actionsButton = symbolButton(QStringLiteral("Actions"), QStringLiteral("ellipsis.circle"),
                                   QStringLiteral("templateActionsButton"));
    m_actionsMenu = new QMenu(m_actionsButton);
    m_actionsMenu->setObjectName(QStringLiteral("templateActionsMenu"));
    m_archiveAction = m_actionsMenu->addAction(QStringLiteral("Archive"), this, &TemplatesView::toggleArchive);
    m_actionsMenu->addAction(QStringLiteral("Export SVG"), this, &TemplatesView::exportSVG);
    QAction* deleteAction = m_actionsMenu->addAction(symbolIcon(QStringLiteral("trash"), studioColor(StudioColor::red)),
                                                     QStringLiteral("Delete"), this, &TemplatesView::requestDelete);
    deleteAction->setObjectName(QStringLiteral("deleteTemplateAction"));
    m_actionsButton->setMenu(m_actionsMenu);
    m_newButton = symbolButton(QStringLiteral("New Template"), QStringLiteral("plus"),
                               QStringLiteral("newTemplateButton"));
    makeProminent(m_newButton, QStringLiteral("plus"));
    connect(m_newButton, &QPushButton::clicked, this, [this] { openEditor(nullptr); });
    for (QPushButton* button : {m_editButton, m_favoriteButton, m_actionsButton, m_newButton})
        m_scaffold->addAction(button);
    auto* newShortcut = new QShortcut(QKeySequence::New, this);
    // Window context lets the shortcut work wherever the focus is in this window, for instance in
    // the search field.
    newShortcut->setContext(Qt::WindowShortcut);
    connect(newShortcut, &QShortcut::activated, this, [this] { openEditor(nullptr); });

    m_statusLabel = m_scaffold->reportLine(QStringLiteral("templatesStatusLine"));

    m_model = new TemplateListModel(this);
    QListView* list = m_scaffold->listView();
    list->setItemDelegate(new TemplateRowDelegate(list));
    RecordRowDelegate::wrapRows(list);
    // The hooks read this view's state when they are called, not when they are set. The listed
    // hook lets active templates through at any time and archived ones only while m_showArchived
    // is true, so after changing that flag it is enough to have the presenter filter again.
    m_presenter = std::make_unique<ListDetailPresenter<DesignTemplate, TemplateListOrder>>(
        *m_scaffold, *m_model,
        ListDetailPresenter<DesignTemplate, TemplateListOrder>::Hooks{
            .sort = &TemplateListing::sort,
            .matches = &TemplateListing::matchesSearch,
            .buildDetail = [this](DesignTemplate& designTemplate) { return buildDetail(designTemplate); },
            .shown = [this] { selectionMoved(); },
            .listed = [this](const DesignTemplate& t) { return m_showArchived || !t.isArchived(); },
            .open = [this](DesignTemplate& designTemplate) { openEditor(&designTemplate); },
        },
        TemplateListOrder::name);
    // After the presenter's own handler, which takes the owner's choice first.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TemplatesView::selectionMoved);
    // Goes through requestDelete(), so the scaffold's delete action asks the same question as the
    // menu's Delete.
    m_scaffold->setDeleteAction([this] { requestDelete(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    connect(&m_store, &StoreContext::objectsChanged, this, [this](const QString& entityName) {
        // Changes to other entities leave the list alone. toggleFavorite() and toggleArchive()
        // call no reload of their own: the star, the badge and the button states catch up through
        // this signal.
        if (entityName == DesignTemplate::staticEntityInfo().name())
            reloadTemplates();
    });
    // Comes last because it runs selectionMoved(), which uses the buttons, the archive action and
    // the presenter.
    reloadTemplates();
}

// The presenter refers to the scaffold and the model, which are children of this widget. Members
// are destroyed before the QWidget base deletes its children, so the presenter goes while both
// still exist.
TemplatesView::~TemplatesView() = default;

PageHeader* TemplatesView::header() const { return m_scaffold->header(); }
QLineEdit* TemplatesView::searchField() const { return m_scaffold->searchField(); }
QListView* TemplatesView::listView() const { return m_scaffold->listView(); }
EmptyStateView* TemplatesView::noTemplatesState() const { return m_scaffold->noRecordsState(); }
EmptyStateView* TemplatesView::noMatchesState() const { return m_scaffold->noMatchesState(); }

TemplateLayersView* TemplatesView::layersView() const
{
    // Null when the scaffold has no pane or the pane is of another type.
    return qobject_cast<TemplateLayersView*>(m_scaffold->detailPane());
}

void TemplatesView::setShowArchived(bool show)
{
    if (show == m_showArchived)
        return;
    // Set before recordsChanged(), because the presenter's listed hook reads it while filtering.
    m_showArchived = show;
    if (m_archived->isChecked() != show) {
        // The checkbox differs only when the change came from code, not from a click. Its toggled
        // signal is connected to this very method, so it is blocked while the box catches up.
        const QSignalBlocker blocker(m_archived);
        m_archived->setChecked(show);
    }
    m_presenter->recordsChanged();
}

DesignTemplate* TemplatesView::selectedTemplate() const
{
    return m_presenter->selectedRecord();
}

void TemplatesView::selectTemplate(const std::optional<QUuid>& id)
{
    m_presenter->select(id);
    // Called directly because a template hidden by the search or the archive filter has no row,
    // and the list's own signal cannot be counted on to report it.
    selectionMoved();
}

void TemplatesView::selectionMoved()
{
    // Reached from the presenter's shown hook, the list's signal, selectTemplate() and
    // reloadTemplates(), so it may run several times for one change and must bear repeating. The
    // comparison with m_paneTemplate at the end keeps a repeat from rebuilding the pane, and ends
    // the round if a refresh leads back here.
    DesignTemplate* selected = selectedTemplate();
    for (QPushButton* button : {m_editButton, m_favoriteButton, m_actionsButton})
        button->setEnabled(selected != nullptr);
    const bool favorite = selected && selected->isFavorite();
    m_favoriteButton->setIcon(symbolIcon(favorite ? QStringLiteral("star.fill") : QStringLiteral("star")));
    // Without a selection the text falls back to "Archive"; the disabled Actions button keeps the
    // menu from being opened then.
    m_archiveAction->setText(selected && selected->isArchived() ? QStringLiteral("Restore")
                                                                 : QStringLiteral("Archive"));
    // The pane shows the selected template only, never a stand-in for no selection.
    if (selected != m_paneTemplate)
        m_presenter->refreshDetail();
}

QWidget* TemplatesView::buildDetail(DesignTemplate& designTemplate)
{
    // With nothing selected the list offers its first row; the pane shows only the
    // selected template, which the archive filter or the search may have hidden.
    DesignTemplate* selected = selectedTemplate();
    // Noted before the null check, so that an empty pane counts as up to date for an empty
    // selection and selectionMoved() does not ask for it again. If A is selected but hidden and
    // the list offers B, the pane is built for A.
    m_paneTemplate = selected;
    if (!selected)
        return nullptr;
    Q_UNUSED(designTemplate);
    auto* pane = new TemplateLayersView(*selected);
    pane->setObjectName(QStringLiteral("templateLayersPane"));
    return pane;
}

void TemplatesView::reloadTemplates()
{
    m_presenter->setRecords(TemplateListing::byName(m_store.fetch<DesignTemplate>()));
    // The same template may stay selected while its favourite or archived state has changed, so
    // the star and the Archive or Restore text are set again after each reload.
    selectionMoved();
}

void TemplatesView::openEditor(DesignTemplate* templateOrNull)
{
    m_editorRequest = DesignTemplateEditorRequest{QUuid::createUuid(), templateOrNull};
    auto* editor = new DesignTemplateEditorView(m_store, templateOrNull, this);
    // Wrapped in a lambda so the editor asks this view's clock at the time of saving; a copy would
    // miss a clock replaced while the sheet is open.
    editor->now = [this] { return now(); };
    presentSheet(m_editor, editor);
    // Copied by value, since m_editorRequest may hold another request by the time this sheet
    // finishes. Only the sheet whose id still matches clears it: if sheet 1 finishes after sheet 2
    // was requested, the request of sheet 2 stays.
    const QUuid requestID = m_editorRequest->id;
    connect(editor, &QDialog::finished, this, [this, requestID] {
        if (m_editorRequest && m_editorRequest->id == requestID)
            m_editorRequest.reset();
    });
}

void TemplatesView::toggleFavorite()
{
    if (DesignTemplate* selected = selectedTemplate())
        TemplateListing::toggleFavorite(m_store, *selected, now);
}

void TemplatesView::toggleArchive()
{
    if (DesignTemplate* selected = selectedTemplate())
        setStatusMessage(TemplateListing::toggleArchive(m_store, *selected, now));
}

void TemplatesView::exportSVG()
{
    DesignTemplate* selected = selectedTemplate();
    // An export asked for while another is still running is dropped, not queued. The flag goes up
    // before exportDocument() and down when it returns.
    if (!selected || m_isExporting)
        return;
    // The SVG text is made before exportDocument() runs, so the file holds the design as it was
    // when the export was asked for.
    const DataExportDocument document{TemplateListing::svgText(*selected).toUtf8()};
    m_isExporting = true;
    const ExportOutcome outcome = exportDocument(m_platform, this, document, DataContentType::svg,
                                                 TemplateListing::exportFilename(*selected));
    m_isExporting = false;
    // An outcome that is neither written nor failed leaves the previous status message standing.
    if (outcome.written())
        setStatusMessage(QStringLiteral("Exported ") + outcome.fileName() + u'.');
    else if (outcome.failed())
        setStatusMessage(QStringLiteral("Export failed: ") + outcome.error);
}

void TemplatesView::requestDelete()
{
    DesignTemplate* selected = selectedTemplate();
    if (!selected)
        return;
    // Held in a member while the question is open, so templateToDelete() can tell which template
    // is being asked about.
    m_templateToDelete = selected;
    const bool confirmed = m_platform.confirmations().confirmDestructive(
        this, QStringLiteral("Delete this template?"),
        selected->name() + QStringLiteral(" will be permanently removed."), QStringLiteral("Delete Template"));
    // Tested again after the question because delete_() clears the member: if a deletion went
    // through in the meantime, it is not repeated here.
    if (confirmed && m_templateToDelete)
        delete_(*m_templateToDelete);
    m_templateToDelete = nullptr;
}

void TemplatesView::delete_(DesignTemplate& designTemplate)
{
    // The presenter lets go of the record first, while the reference still names an existing one.
    // After deleteTemplate() the record is not read again here; the message to show comes back as
    // text.
    m_presenter->forget(designTemplate);
    const QString status = TemplateListing::deleteTemplate(m_store, designTemplate);
    m_templateToDelete = nullptr;
    // Show the list without the template now rather than at the end of the turn.
    reloadTemplates();
    setStatusMessage(status);
}

void TemplatesView::setStatusMessage(const QString& message)
{
    // Kept beside the label so that statusMessage() and the report line give the same text; it
    // stays until the next message replaces it.
    m_statusMessage = message;
    m_scaffold->setReportLine(message);
}
