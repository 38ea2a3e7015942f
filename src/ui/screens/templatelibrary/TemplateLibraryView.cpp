/*
 * Runs the template library page: filters and tools on the left, the master list in the middle,
 * one master's detail on the right. Store changes arrive as type names; fetch() reloads the
 * matching lists, and refreshAll() then redraws the header, the figures, the list and the detail
 * from them. Filter edits take a shorter path: a setter stores the value, writes it back to the
 * controls and calls refreshList(), which searches and sorts the lists already held. Button
 * presses go to m_actions or TemplateLibraryActions, and report() shows the outcome. Column widths
 * are worked out apart from this, by fitColumns() and placeColumns(), from the page's width.
 */
#include "ui/screens/templatelibrary/TemplateLibraryView.h"

#include "platform/FileExport.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/PageHeader.h"
#include "ui/components/SearchFieldKeys.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/templatelibrary/TemplateDetailView.h"
#include "ui/screens/templatelibrary/TemplateLibrarySidebar.h"
#include "ui/screens/templatelibrary/TemplateMasterList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Below the three columns' minimums the page would have to scroll sideways even in
// the window's opening size; there the columns give up part of their minimums.
constexpr int narrowSidebarMinimum = 250;
// With its two neighbours this sets the folding point: 250 + 330 + 400 = 980, plus two splitter
// handles. A page with less room than that inside its margins folds.
constexpr int narrowListMinimum = 330;
constexpr int narrowDetailMinimum = 400;
// Below those the filter column folds away behind the "Filters" toggle and the list
// and the detail share the page (down to the window's minimum size) at these widths;
// the open filters take the detail's place beside the list.
constexpr int foldedListMinimum = 260;
// With the list's 260 this makes 610, plus one handle and the 48 of margins, as the least page
// width that holds the folded list and detail without scrolling sideways.
constexpr int foldedDetailMinimum = 350;
// The page's margins, left and right.
constexpr int pageMargins = 2 * 24;

// Reads the records of one type in the given order. No condition is passed, as filtering is done
// later on the lists in memory; the pointers returned are the store's records, not copies.
template <typename Record>
QList<Record*> fetchAll(StoreContext& store, SortDescriptor<Record> sort)
{
    return store.fetch<Record>({{}, {std::move(sort)}});
}

} // namespace

// The lists are filled before refreshAll() because the figures, the list and the detail are all
// worked out from them, and the widgets are built first because refreshAll() writes into them. The
// clock handed to m_actions calls now() at the time of use instead of holding one fixed moment.
TemplateLibraryView::TemplateLibraryView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_store(environment.store)
    , m_platform(environment.platform)
    , m_actions(environment.store, [this] { return now(); })
{
    buildLayout();
    for (const EntityInfo* entity :
         {&TemplateCategoryRecord::staticEntityInfo(), &TemplateMasterRecord::staticEntityInfo(),
          &CraftTemplate::staticEntityInfo(), &TemplateGenerationJob::staticEntityInfo(),
          &DuplicateReviewFlag::staticEntityInfo()})
        fetch(entity->name());
    // Connected after the first fetches, which cover the same five types that fetch() knows, so
    // the page starts with one refreshAll() instead of one per type.
    connect(&m_store, &StoreContext::objectTypesChanged, this, &TemplateLibraryView::onObjectTypesChanged);
    refreshAll();
}

TemplateLibraryView::~TemplateLibraryView() = default;

// Builds the widgets and wires their signals to the setters and actions. No records are read here:
// the badges start at zero and the install button at its first wording until showHeader() puts in
// the real values.
void TemplateLibraryView::buildLayout()
{
    // Header: the two counts and the install button.
    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    m_masterBadge = new StatusBadge(QStringLiteral("0/500 master"), studioColor(StudioColor::orange));
    m_masterBadge->setObjectName(QStringLiteral("masterCountBadge"));
    m_detailedBadge = new StatusBadge(QStringLiteral("0 detailed"), studioColor(StudioColor::blue));
    m_detailedBadge->setObjectName(QStringLiteral("detailedCountBadge"));
    m_installButton = symbolButton(QStringLiteral("Install Library"), QStringLiteral("tray.and.arrow.down"),
                                   QStringLiteral("installLibraryButton"));
    makeProminent(m_installButton, QStringLiteral("tray.and.arrow.down"));
    connect(m_installButton, &QPushButton::clicked, this, &TemplateLibraryView::seedLibrary);
    trailingRow->addWidget(m_masterBadge, 0, Qt::AlignVCenter);
    trailingRow->addWidget(m_detailedBadge, 0, Qt::AlignVCenter);
    trailingRow->addWidget(m_installButton, 0, Qt::AlignVCenter);
    m_header = new PageHeader(
        QStringLiteral("Template Library"),
        QStringLiteral("Search, validate, customize, import, export, and generate the 500-project craft template catalog."),
        trailing);

    // The page's search field, where the list screens keep theirs: under the header.
    m_searchField = makeSearchField(QStringLiteral("Search title, material, machine, occasion, tags, or customer"),
                                    QStringLiteral("templateSearchField"), palette());
    m_searchField->setMaximumWidth(460);
    // Every change of the text filters: typing, Escape, the clear button, undo, cut.
    connect(m_searchField, &QLineEdit::textChanged, this, &TemplateLibraryView::setSearchText);
    installSearchFieldKeys(m_searchField, this);
    // Beside it, on a narrow page only: the folded filter column's toggle.
    m_filtersToggle = symbolButton(QStringLiteral("Filters"), QStringLiteral("sidebar.left"),
                                   QStringLiteral("templateFiltersToggle"));
    m_filtersToggle->setCheckable(true);
    m_filtersToggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_filtersToggle->setAutoDefault(false);
    m_filtersToggle->setToolTip(QStringLiteral("Show the filters, figures and tools in place of the detail"));
    // Hidden explicitly, so that isHidden() is true and placeColumns() can tell that the toggle
    // has to be shown when the page folds.
    m_filtersToggle->hide();
    connect(m_filtersToggle, &QPushButton::toggled, this, &TemplateLibraryView::setFiltersOpen);

    // Left: the sidebar.
    m_sidebar = new TemplateLibrarySidebar;
    connect(m_sidebar, &TemplateLibrarySidebar::categoryChosen, this,
            &TemplateLibraryView::setSelectedCategoryRawValue);
    connect(m_sidebar, &TemplateLibrarySidebar::machineEdited, this, &TemplateLibraryView::setSelectedMachine);
    connect(m_sidebar, &TemplateLibrarySidebar::materialEdited, this, &TemplateLibraryView::setSelectedMaterial);
    connect(m_sidebar, &TemplateLibrarySidebar::favoritesOnlyToggled, this, &TemplateLibraryView::setFavoritesOnly);
    connect(m_sidebar, &TemplateLibrarySidebar::sortChosen, this, &TemplateLibraryView::setSortOption);
    connect(m_sidebar, &TemplateLibrarySidebar::displayModeChosen, this, &TemplateLibraryView::setDisplayMode);
    connect(m_sidebar, &TemplateLibrarySidebar::importTextEdited, this, [this](const QString& text) {
        // Typing is only stored. Sending it back through setImportJSON() would write into the
        // editor the owner is typing in.
        m_importJSON = text;
    });
    connect(m_sidebar, &TemplateLibrarySidebar::generateBatchPressed, this, &TemplateLibraryView::generateNextBatch);
    connect(m_sidebar, &TemplateLibrarySidebar::validatePressed, this, &TemplateLibraryView::validateMasterList);
    connect(m_sidebar, &TemplateLibrarySidebar::findDuplicatesPressed, this,
            &TemplateLibraryView::runDuplicateReview);
    connect(m_sidebar, &TemplateLibrarySidebar::exportCSVPressed, this, &TemplateLibraryView::exportMasterCSV);
    connect(m_sidebar, &TemplateLibrarySidebar::validateJSONPressed, this, &TemplateLibraryView::importCompactJSON);
    connect(m_sidebar, &TemplateLibrarySidebar::clearPressed, this, &TemplateLibraryView::clearImportJSON);

    // Middle: the master list.
    m_masterList = new TemplateMasterList([this](const TemplateMasterRecord& master) {
        // Looks in m_details at the time of the call, so the list gets its answers from the new
        // index after fetch() has replaced it.
        return m_details.detailedTemplate(master);
    });
    // A master chosen while the folded filters are open: its detail comes back in their place.
    connect(m_masterList, &TemplateMasterList::openRequested, this, [this](TemplateMasterRecord* master) {
        // Closing the filters first brings the detail column back before openTemplate() fills it
        // and stamps the visit.
        setFiltersOpen(false);
        openTemplate(*master);
    });
    connect(m_masterList, &TemplateMasterList::favoriteRequested, this,
            [this](TemplateMasterRecord* master) { toggleFavorite(*master); });
    connect(m_masterList, &TemplateMasterList::rowChosen, this, [this](const std::optional<QUuid>& id) {
        // A cleared row arrives without an id. It still goes to selectMaster(), but it doesn't
        // close the filters, since no master was picked to look at.
        if (id)
            setFiltersOpen(false);
        selectMaster(id);
    });
    installSearchFieldArrowKeys(m_searchField, m_masterList->listView());

    // Right: the detail pane.
    m_noSelection = new EmptyStateView(
        QStringLiteral("Select a template"),
        QStringLiteral("Choose a master concept to review details, customize, export, or generate prompts."),
        QStringLiteral("books.vertical"));
    m_noSelection->setObjectName(QStringLiteral("selectTemplateState"));
    m_detailStack = new QStackedWidget;
    m_detailStack->setObjectName(QStringLiteral("templateDetailPanel"));
    // The empty state stays in the stack for good. showDetail() adds the detail view beside it and
    // switches between the two, so there is a page to fall back on when no master is left.
    m_detailStack->addWidget(m_noSelection);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("templateLibrarySplitter"));
    // Dragging a handle stops at a column's minimum width instead of making the column vanish;
    // hiding a column is left to placeColumns().
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_masterList);
    m_splitter->addWidget(m_detailStack);
    // With no stretch the filter column keeps its width when the window grows, and the list and
    // the detail share the extra room.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 1);
    m_sidebar->setMaximumWidth(sidebarMaximumWidth);
    // The widths are set when the page shows at its width (placeColumns): set now, the
    // splitter would measure every column for a width it never has.

    m_columnsScroll = new QScrollArea;
    m_columnsScroll->setObjectName(QStringLiteral("templateColumnsScrollArea"));
    m_columnsScroll->setFrameShape(QFrame::NoFrame);
    // The splitter fills the scroll area and grows with it. Sideways scrolling starts only when
    // the area is narrower than the columns' minimums together.
    m_columnsScroll->setWidgetResizable(true);
    m_columnsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_columnsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_columnsScroll->setWidget(m_splitter);

    m_statusLabel = wrappingLabel(QString(), studioFont(TextStyle::callout));
    m_statusLabel->setObjectName(QStringLiteral("templateLibraryStatusLine"));
    makeSecondary(m_statusLabel);
    // Takes no room until setValidationMessage() has a text to show.
    m_statusLabel->hide();

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    searchRow->addWidget(m_searchField, 1);
    searchRow->addWidget(m_filtersToggle);
    // What the field's greatest width leaves goes after the toggle.
    searchRow->addStretch(0);

    QVBoxLayout* column = pageColumn(this);
    column->addWidget(m_header);
    column->addLayout(searchRow);
    column->addWidget(m_columnsScroll, 1);
    column->addWidget(m_statusLabel);
    // The page isn't on screen yet, so this sets the minimums and which columns show, but
    // placeColumns() returns before it gives out widths.
    fitColumns();
}

void TemplateLibraryView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

// Needed besides resizeEvent() because widths aren't given out while the page is invisible.
// Without it, a page that got its size before it was shown could stay unplaced until the next
// resize.
void TemplateLibraryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitColumns();
}

// The queued call runs once control is back in the event loop, after this paint. Later paints find
// the panels built and ask for nothing.
void TemplateLibraryView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The sidebar's panels below its first screenful come in the turn after the first
    // picture, so the page paints without waiting for them.
    if (!m_sidebar->hasLowerPanels())
        QMetaObject::invokeMethod(m_sidebar, &TemplateLibrarySidebar::buildLowerPanels, Qt::QueuedConnection);
}

// Called by the toggle itself and by code that closes the filters. For a click the button already
// has the new state; for a call from code it is set with its signals blocked, so toggled doesn't
// lead back in here.
void TemplateLibraryView::setFiltersOpen(bool open)
{
    if (m_filtersToggle->isChecked() != open) {
        const QSignalBlocker blocker(m_filtersToggle);
        m_filtersToggle->setChecked(open);
    }
    if (open == m_filtersOpen)
        return;
    m_filtersOpen = open;
    // Unfolded, all three columns show whatever this flag says, so there is nothing to place.
    if (m_folded)
        placeColumns();
}

// Chooses the columns' minimum widths from the room on the page: full minimums when wide, narrow
// ones in between, folded ones below that. With a handle of 5, for example, the page folds when
// its room is under 980 + 10 = 990, which is a page width under 1038.
void TemplateLibraryView::fitColumns()
{
    const int handle = m_splitter->handleWidth();
    // The page's width inside its margins: the layout may not have sized the columns'
    // area yet.
    const int room = width() - pageMargins;
    const bool wide = room >= sidebarMinimumWidth + listMinimumWidth + detailMinimumWidth + 2 * handle;
    const bool folded = room < narrowSidebarMinimum + narrowListMinimum + narrowDetailMinimum + 2 * handle;
    // The sidebar has no folded minimum of its own: beside the list it takes the detail's place
    // and keeps the narrow one.
    const int sidebarMinimum = wide ? sidebarMinimumWidth : narrowSidebarMinimum;
    const int listMinimum = wide ? listMinimumWidth : folded ? foldedListMinimum : narrowListMinimum;
    const int detailMinimum = wide ? detailMinimumWidth : folded ? foldedDetailMinimum : narrowDetailMinimum;
    m_sidebar->setMinimumWidth(sidebarMinimum);
    m_masterList->setMinimumWidth(listMinimum);
    m_detailStack->setMinimumWidth(detailMinimum);
    const bool foldChanged = folded != m_folded;
    // Stored before setFiltersOpen(false) below, which places the columns only while m_folded is
    // true. That way the call just resets the flag and the button, and the columns are placed
    // once, by the call at the end.
    m_folded = folded;
    // Folded again later, the page starts from the list beside the detail.
    if (foldChanged && !folded)
        setFiltersOpen(false);
    // A resize that doesn't cross the folding point leaves the splitter's sizes alone, so widths
    // the owner has dragged aren't set back to the ideal ones.
    if (foldChanged || !m_columnsPlaced)
        placeColumns();
}

// Decides which columns show and then shares out the width. It relies on the minimums fitColumns()
// has just set and on m_folded matching the current width.
void TemplateLibraryView::placeColumns()
{
    // Folded, the toggle decides between the filters beside the list and the list
    // beside the detail; unfolded, all three show and the toggle goes.
    // Only what changes: a column shown again after an explicit hide lays itself out at
    // once, at whatever size it has before the splitter places it.
    const auto showIf = [](QWidget* widget, bool shown) {
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
        // each column while the page is off screen and couldn't tell a folded column from one that
        // is merely not shown yet.
        if (widget->isHidden() == shown)
            widget->setVisible(shown);
    };
    showIf(m_filtersToggle, m_folded);
    showIf(m_sidebar, !m_folded || m_filtersOpen);
    // Folded, this is the exact opposite of the sidebar's condition, so one of the two stands
    // beside the list.
    showIf(m_detailStack, !m_folded || !m_filtersOpen);

    // A hidden column takes its handle with it, so two columns have one handle between them and
    // three have two.
    const int room = width() - pageMargins - (m_folded ? 1 : 2) * m_splitter->handleWidth();
    // Returns before m_columnsPlaced is set, so the next show or resize tries again through
    // fitColumns().
    if (room <= 0 || !isVisible())
        return;
    m_columnsPlaced = true;
    const int sidebarMinimum = m_sidebar->minimumWidth();
    const int listMinimum = m_masterList->minimumWidth();
    const int detailMinimum = m_detailStack->minimumWidth();
    if (m_folded) {
        // The list at its minimum beside the detail; beside the filters, at what the
        // filters' ideal width leaves.
        const int list = m_filtersOpen ? std::max(listMinimum, room - sidebarIdealWidth) : listMinimum;
        // A page 900 wide with a handle of 5 leaves 900 - 48 - 5 = 847. With the filters closed
        // the list gets 260 and the detail max(350, 587) = 587.
        const int other = std::max(m_filtersOpen ? sidebarMinimum : detailMinimum, room - list);
        // Sizes go by the order in which the columns were added, so the hidden column needs its
        // place too, as a zero.
        m_splitter->setSizes({m_filtersOpen ? other : 0, list, m_filtersOpen ? 0 : other});
        return;
    }
    // The sidebar and the list at their ideal widths where the detail keeps its
    // minimum, the list giving way first.
    int sidebar = sidebarIdealWidth;
    int list = listIdealWidth;
    // Unfolded, the room is at least the sum of the three minimums, because fitColumns() folds
    // below that. The limits below can therefore be met together.
    const int spare = room - detailMinimum;
    // Say the room is 1000, the minimums are 250, 330 and 400, and the sidebar's ideal is 290.
    // Then spare is 600, the list could have 310 but is held at 330, the sidebar gets 600 - 330 =
    // 270, and the detail gets exactly its 400.
    list = std::max(listMinimum, std::min(list, spare - sidebar));
    sidebar = std::max(sidebarMinimum, std::min(sidebar, spare - list));
    m_splitter->setSizes({sidebar, list, std::max(detailMinimum, room - sidebar - list)});
}

// ---------------------------------------------------------------------------
// Following the store

void TemplateLibraryView::onObjectTypesChanged(const QSet<QString>& entityNames)
{
    // An action changes several types in one turn (installing adds categories, masters
    // and detailed templates): the page is worked out once for all of them.
    bool shown = false;
    // The fetch stands before the || on purpose: the other way round, the first type found would
    // stop the remaining ones from being fetched and leave their lists stale.
    for (const QString& entityName : entityNames)
        shown = fetch(entityName) || shown;
    // Changes to types this page doesn't show end here, without a redraw.
    if (shown)
        refreshAll();
}

// Reloads the list of one entity type and says whether the page uses that type. It draws nothing,
// so a caller can fetch several types and then refresh once.
bool TemplateLibraryView::fetch(const QString& entityName)
{
    if (entityName == TemplateCategoryRecord::staticEntityInfo().name()) {
        m_categories = fetchAll(m_store, SortDescriptor<TemplateCategoryRecord>::by(
                                             &TemplateCategoryRecord::displayOrder));
    } else if (entityName == TemplateMasterRecord::staticEntityInfo().name()) {
        m_masters = fetchAll(m_store, SortDescriptor<TemplateMasterRecord>::by(&TemplateMasterRecord::templateNumber));
    } else if (entityName == CraftTemplate::staticEntityInfo().name()) {
        m_detailedTemplates = fetchAll(m_store, SortDescriptor<CraftTemplate>::by(&CraftTemplate::templateNumber));
        // The index is made from the list just fetched and has to be replaced along with it;
        // otherwise lookups would go on answering from the earlier records.
        m_details = TemplateLibraryListing::DetailIndex(m_detailedTemplates);
    } else if (entityName == TemplateGenerationJob::staticEntityInfo().name()) {
        m_jobs = fetchAll(m_store, SortDescriptor<TemplateGenerationJob>::by(&TemplateGenerationJob::batchNumber));
    } else if (entityName == DuplicateReviewFlag::staticEntityInfo().name()) {
        // Newest first; duplicateFlags() keeps this order for the detail pane.
        m_flags = fetchAll(m_store,
                           SortDescriptor<DuplicateReviewFlag>::by(&DuplicateReviewFlag::createdAt, SortOrder::reverse));
    } else {
        return false;
    }
    return true;
}

// Used when records have changed. Passing true makes showDetail() compare the shown master's data
// again even though the master is the same; the filter setters pass false and skip that work.
void TemplateLibraryView::refreshAll()
{
    showHeader();
    m_sidebar->showFigures(metrics(), m_jobs, m_masters);
    refreshList(true);
}

void TemplateLibraryView::refreshList(bool recordsChanged)
{
    // The search starts from the full lists, not from the previous result, so loosening a filter
    // brings masters back. An empty machine or material is passed as no value instead of as a text
    // to match.
    m_filtered = m_searchService.search(m_masters, m_detailedTemplates, m_searchText, selectedCategory(),
                                        m_selectedMachine.isEmpty() ? std::nullopt
                                                                    : std::optional<QString>(m_selectedMachine),
                                        m_selectedMaterial.isEmpty() ? std::nullopt
                                                                     : std::optional<QString>(m_selectedMaterial),
                                        m_favoritesOnly);
    // Has to come before showSelection() and showDetail(): with no master chosen, both take the
    // first one of the sorted result.
    TemplateLibraryListing::sortMasters(m_filtered, m_sortOption, m_details);
    // Whether the library has masters is passed separately, because the filtered list can be empty
    // while the library isn't.
    m_masterList->showMasters(m_filtered, !m_masters.isEmpty(), recordsChanged);
    showSelection();
    showDetail(recordsChanged);
}

void TemplateLibraryView::showHeader()
{
    const qsizetype masters = m_masters.size();
    // Green needs exactly 500; both 499 and 501 show orange.
    m_masterBadge->setStatus(QString::number(masters) + QStringLiteral("/500 master"),
                             studioColor(masters == 500 ? StudioColor::green : StudioColor::orange));
    // Customized copies are in the same list but aren't master templates, so they are left out of
    // the count.
    const qsizetype detailed = std::count_if(m_detailedTemplates.begin(), m_detailedTemplates.end(),
                                             [](const CraftTemplate* t) { return t->isMasterTemplate(); });
    m_detailedBadge->setStatus(QString::number(detailed) + QStringLiteral(" detailed"),
                               studioColor(StudioColor::blue));
    m_installButton->setText(m_masters.isEmpty() ? QStringLiteral("Install Library")
                                                 : QStringLiteral("Refresh Library"));
}

// Hands over both the chosen id and the id of the master actually shown. They differ when nothing
// is chosen, or when the chosen master is gone and the first filtered one stands in.
void TemplateLibraryView::showSelection()
{
    const TemplateMasterRecord* shown = selectedMaster();
    m_masterList->showSelection(m_selectedMasterID, shown ? std::optional<QUuid>(shown->id()) : std::nullopt);
}

// Brings the detail pane in line with selectedMaster(). The same master is at most updated,
// another master reuses the existing view, and a view is built or taken away only when the pane
// goes between empty and filled.
void TemplateLibraryView::showDetail(bool recordsChanged)
{
    TemplateMasterRecord* target = selectedMaster();
    // m_detailBuilt marks that the pane was set up once. Without it, a first call with no target
    // would match a null m_shownMaster and return before the empty state was chosen.
    if (m_detailBuilt && target == m_shownMaster) {
        if (recordsChanged && target)
            updateDetail(*target);
        return;
    }
    // A text the pane refused keeps the owner on its master, while that master is there.
    if (m_detailView && m_shownMaster && m_masters.contains(m_shownMaster) && !m_detailView->mayShowAnother()) {
        // Puts the selection back on the master that stays in the pane. Only showSelection() is
        // called, so this doesn't run showDetail() again.
        m_selectedMasterID = m_shownMaster->id();
        showSelection();
        return;
    }
    m_detailBuilt = true;
    // Set before the view gets its records, because the pane's create callback acts on
    // m_shownMaster.
    m_shownMaster = target;
    if (m_detailView && target) {
        // Another master in the pane that is already there: it starts afresh for that
        // master (first tab, its own cost text, its visit stamped) without building
        // its frame again, so a sort or a click answers sooner.
        CraftTemplate* detail = detailedTemplate(*target);
        const QList<DuplicateReviewFlag*> flags = duplicateFlags(*target);
        const QList<CraftTemplate*> copies = customizedCopies(*target);
        // Remembers what the pane is about to show, so that updateDetail() can later tell a real
        // change from an unrelated one.
        m_detailInputs = DetailInputs::of(*target, detail, flags, copies);
        m_detailView->setRecords(*target, detail, flags, copies);
        return;
    }
    // Reached with a view only when there is no target, since a view with a target has returned
    // above.
    if (m_detailView) {
        m_detailStack->removeWidget(m_detailView);
        // It may hold the button whose press led here.
        m_detailView->deleteLater();
        m_detailView = nullptr;
    }
    if (target)
        m_detailView = buildDetail(*target);
    if (m_detailView) {
        m_detailStack->addWidget(m_detailView);
        m_detailStack->setCurrentWidget(m_detailView);
    } else {
        m_detailStack->setCurrentWidget(m_noSelection);
    }
}

// Makes the pane with callbacks into this page. The view is reused for later masters, so nothing
// here may hold on to the master passed in.
TemplateDetailView* TemplateLibraryView::buildDetail(TemplateMasterRecord& master)
{
    TemplateDetailCallbacks callbacks;
    // The pane shows one master after another: it asks for the one it shows now.
    callbacks.onCreateDetail = [this] {
        if (m_shownMaster)
            createDetailedTemplate(*m_shownMaster);
    };
    callbacks.onExportJSON = [this](const CraftTemplate& t) { exportJSON(t); };
    callbacks.onExportPacket = [this](const CraftTemplate& t) { exportProjectPacket(t); };
    callbacks.onCustomize = [this](const CraftTemplate& t) { customize(t); };
    callbacks.onSendToPromptBuilder = [this](const CraftTemplate& t) { sendDesignPromptToPromptBuilder(t); };
    // Taken back, the word goes only while no later action has said another.
    callbacks.onStatus = [this, said = QString()](const QString& text) mutable {
        if (text.isEmpty() && m_validationMessage != said)
            return;
        // Remembers the pane's own last word. If the pane says one thing and an export then
        // reports "Exported a.csv.", an empty text from the pane no longer matches the message and
        // the export's report stays.
        said = text;
        setValidationMessage(text);
    };
    CraftTemplate* detail = detailedTemplate(master);
    const QList<DuplicateReviewFlag*> flags = duplicateFlags(master);
    const QList<CraftTemplate*> copies = customizedCopies(master);
    m_detailInputs = DetailInputs::of(master, detail, flags, copies);
    auto* view = new TemplateDetailView(m_environment, master, detail, flags, std::move(callbacks), copies);
    // Passes the page's clock on by calling it, so the pane and the page tell the same time.
    view->now = [this] { return now(); };
    return view;
}

// Runs after a store change that leaves the same master in the pane. Setting the records again is
// skipped when nothing the pane depends on has changed, so an unrelated write doesn't disturb it.
void TemplateLibraryView::updateDetail(TemplateMasterRecord& master)
{
    if (!m_detailView)
        return;
    CraftTemplate* detail = detailedTemplate(master);
    const QList<DuplicateReviewFlag*> flags = duplicateFlags(master);
    const QList<CraftTemplate*> copies = customizedCopies(master);
    DetailInputs inputs = DetailInputs::of(master, detail, flags, copies);
    if (inputs == m_detailInputs)
        return;
    m_detailInputs = std::move(inputs);
    m_detailView->setRecords(master, detail, flags, copies);
}

// Copies the values the pane depends on, not just the pointers: records are changed in place, so
// the same pointer can stand for new contents. The last-viewed time isn't among them, so the stamp
// from openTemplate() alone doesn't count as a change.
TemplateLibraryView::DetailInputs TemplateLibraryView::DetailInputs::of(const TemplateMasterRecord& master,
                                                                        const CraftTemplate* detailedTemplate,
                                                                        const QList<DuplicateReviewFlag*>& flags,
                                                                        const QList<CraftTemplate*>& copies)
{
    DetailInputs inputs;
    inputs.masterTexts = {master.displayNumber(),        master.title(),
                          master.categoryRawValue(),     master.subcategory(),
                          master.recommendedMachineOrMethod(), master.oneSentenceDescription(),
                          master.templateId(),           master.statusRawValue(),
                          master.primaryMaterial(),      master.intendedCustomer(),
                          master.similarityWarning()};
    inputs.favorite = master.isFavorite();
    // The pointer is compared as well, which catches a detailed template that was created, removed
    // or replaced. With none, the fields filled below keep their defaults.
    inputs.detailedTemplate = detailedTemplate;
    if (detailedTemplate) {
        inputs.content = detailedTemplate->contentData();
        inputs.templateUpdatedAt = detailedTemplate->updatedAt();
        inputs.templateTexts = {detailedTemplate->templateId(),
                                detailedTemplate->title(),
                                detailedTemplate->skillLevelRawValue(),
                                detailedTemplate->commercialPotentialRawValue(),
                                QString::number(detailedTemplate->estimatedCompletionMinutes()),
                                detailedTemplate->estimatedMaterialCost().toString(),
                                detailedTemplate->suggestedRetailPrice().toString(),
                                detailedTemplate->estimatedGrossProfit().toString()};
    }
    inputs.flags = flags;
    // Resolving a flag leaves the list of pointers as it was, so the states are recorded beside it
    // in the same order.
    for (const DuplicateReviewFlag* flag : flags)
        inputs.flagsResolved.append(flag->isResolved());
    // A copy's writes (its pricing) stamp its updatedAt.
    inputs.copies = copies;
    for (const CraftTemplate* copy : copies)
        inputs.copiesUpdatedAt.append(copy->updatedAt());
    return inputs;
}

// ---------------------------------------------------------------------------
// The view state

void TemplateLibraryView::setSearchText(const QString& text)
{
    // Stops the echo: a text the field reports back after being set here is already stored and
    // causes no second search.
    if (text == m_searchText)
        return;
    m_searchText = text;
    // Matters when the text is set from code; when the owner types, the field already holds it.
    showQuietly(m_searchField, text);
    refreshList(false);
}

// The filter setters share this pattern: an unchanged value returns at once, the new one is stored
// before showFilters() reads the state, and the list is worked out last.
void TemplateLibraryView::setSelectedCategoryRawValue(const QString& rawText)
{
    if (rawText == m_selectedCategoryRawValue)
        return;
    m_selectedCategoryRawValue = rawText;
    showFilters();
    refreshList(false);
}

void TemplateLibraryView::setSelectedMachine(const QString& text)
{
    if (text == m_selectedMachine)
        return;
    m_selectedMachine = text;
    showFilters();
    refreshList(false);
}

void TemplateLibraryView::setSelectedMaterial(const QString& text)
{
    if (text == m_selectedMaterial)
        return;
    m_selectedMaterial = text;
    showFilters();
    refreshList(false);
}

void TemplateLibraryView::setFavoritesOnly(bool on)
{
    if (on == m_favoritesOnly)
        return;
    m_favoritesOnly = on;
    showFilters();
    refreshList(false);
}

// Goes through the whole of refreshList(), not just a sort of the rows, because a new first row
// also changes the detail when no master is chosen.
void TemplateLibraryView::setSortOption(TemplateLibrarySortOption option)
{
    if (option == m_sortOption)
        return;
    m_sortOption = option;
    showFilters();
    refreshList(false);
}

// The mode changes how masters are drawn, not which ones are listed or in what order, so the
// search is skipped and the selection is just shown again.
void TemplateLibraryView::setDisplayMode(TemplateLibraryDisplayMode mode)
{
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    showFilters();
    m_masterList->setDisplayMode(mode);
    showSelection();
}

void TemplateLibraryView::showFilters()
{
    m_sidebar->showFilters(m_selectedCategoryRawValue, m_selectedMachine, m_selectedMaterial, m_favoritesOnly,
                           m_sortOption, m_displayMode);
}

// No id means no explicit choice, and selectedMaster() then falls back to the first filtered
// master. After showDetail() the selection may be back on the earlier master, if the pane refused
// to leave it.
void TemplateLibraryView::selectMaster(const std::optional<QUuid>& id)
{
    m_selectedMasterID = id;
    showSelection();
    showDetail(false);
}

void TemplateLibraryView::setValidationMessage(const QString& message)
{
    m_validationMessage = message;
    m_statusLabel->setText(message);
    m_statusLabel->setVisible(!message.isEmpty());
}

// The way to set the import text from code: it updates the stored text and the sidebar together,
// so the check reads what the editor shows.
void TemplateLibraryView::setImportJSON(const QString& text)
{
    m_importJSON = text;
    m_sidebar->showImportText(text);
}

// ---------------------------------------------------------------------------
// Derived values

std::optional<CraftTemplateCategory> TemplateLibraryView::selectedCategory() const
{
    // The choice is kept as the raw text the sidebar reports and is turned into a category only
    // here.
    return fromRawValue<CraftTemplateCategory>(m_selectedCategoryRawValue);
}

// The chosen id is looked up among all masters, not just the filtered ones, so the detail stays
// open when a filter drops its row from the list. The result is null when no chosen master is
// found and the filtered list is empty.
TemplateMasterRecord* TemplateLibraryView::selectedMaster() const
{
    if (m_selectedMasterID) {
        for (TemplateMasterRecord* master : m_masters) {
            if (master->id() == *m_selectedMasterID)
                return master;
        }
    }
    return m_filtered.isEmpty() ? nullptr : m_filtered.front();
}

CraftTemplate* TemplateLibraryView::detailedTemplate(const TemplateMasterRecord& master) const
{
    return m_details.detailedTemplate(master);
}

QList<DuplicateReviewFlag*> TemplateLibraryView::duplicateFlags(const TemplateMasterRecord& master) const
{
    QList<DuplicateReviewFlag*> flags;
    for (DuplicateReviewFlag* flag : m_flags) {
        // A flag names a pair of templates and counts for both: one between A and B is listed
        // under A and under B.
        if (flag->templateId() == master.templateId() || flag->comparedTemplateId() == master.templateId())
            flags.append(flag);
    }
    return flags;
}

// Collects the customized copies made from this master, newest first. They are matched by the
// master's template id, since copies and master templates share one list.
QList<CraftTemplate*> TemplateLibraryView::customizedCopies(const TemplateMasterRecord& master) const
{
    QList<CraftTemplate*> copies;
    for (CraftTemplate* detailed : m_detailedTemplates) {
        if (!detailed->isMasterTemplate() && detailed->masterTemplateId() == master.templateId())
            copies.append(detailed);
    }
    // A second copy made within the same second is numbered on ("-2", "-3", ...): the
    // longer identifier, then the greater, is the later one.
    std::stable_sort(copies.begin(), copies.end(), [](const CraftTemplate* a, const CraftTemplate* b) {
        if (a->createdAt() != b->createdAt())
            return a->createdAt() > b->createdAt();
        // Length goes before text because "X-10" sorts below "X-2" as text. By length the order is
        // "X-10", "X-2", "X", latest first.
        if (a->templateId().size() != b->templateId().size())
            return a->templateId().size() > b->templateId().size();
        return a->templateId() > b->templateId();
    });
    return copies;
}

TemplateLibraryMetrics TemplateLibraryView::metrics()
{
    // Worked out from the whole lists, so the figures don't move when the owner filters.
    return m_metricsService.metrics(m_masters, m_detailedTemplates, m_flags);
}

// ---------------------------------------------------------------------------
// The cards

void TemplateLibraryView::openTemplate(TemplateMasterRecord& master)
{
    selectMaster(master.id());
    // Not when the pane stayed on another master (a refused text kept it there).
    if (m_shownMaster == &master)
        master.setLastViewedAt(now());
}

// Writes to the record and redraws nothing itself; the list and the pane follow when the store
// reports the change.
void TemplateLibraryView::toggleFavorite(TemplateMasterRecord& master)
{
    master.setIsFavorite(!master.isFavorite());
    master.setUpdatedAt(now());
}

// ---------------------------------------------------------------------------
// Actions

void TemplateLibraryView::report(const TemplateLibraryActionOutcome& outcome)
{
    // An outcome without a message leaves the earlier status line standing.
    if (!outcome.message.isEmpty())
        setValidationMessage(outcome.message);
    if (outcome.exportRequest) {
        // The export comes after the message, so its own result replaces the message when the file
        // was written or the export failed.
        const TemplateLibraryExportRequest& request = *outcome.exportRequest;
        runExport(request.document(), request.contentType, request.suggestedFilename);
    }
}

// Serves both wordings of the button, "Install Library" and "Refresh Library": the existing
// records are passed along, so the action can see what is already there.
void TemplateLibraryView::seedLibrary()
{
    report(m_actions.seedLibrary(m_categories, m_masters, m_detailedTemplates));
}

void TemplateLibraryView::generateNextBatch()
{
    report(m_actions.generateNextBatch(m_jobs, m_masters));
}

void TemplateLibraryView::validateMasterList()
{
    report(TemplateLibraryActions::validateMasterList(m_masters));
}

void TemplateLibraryView::runDuplicateReview()
{
    report(m_actions.runDuplicateReview(m_masters, m_flags));
}

void TemplateLibraryView::exportMasterCSV()
{
    report(TemplateLibraryActions::exportMasterCSV(m_masters));
}

void TemplateLibraryView::importCompactJSON()
{
    // Checks the stored text, which follows the editor through importTextEdited and
    // setImportJSON().
    report(TemplateLibraryActions::importCompactJSON(m_importJSON));
}

void TemplateLibraryView::clearImportJSON()
{
    setImportJSON(QString());
}

void TemplateLibraryView::createDetailedTemplate(const TemplateMasterRecord& master)
{
    // The detailed template this master may already have goes along, and is null when there is
    // none.
    report(m_actions.createDetailedTemplate(master, detailedTemplate(master)));
}

void TemplateLibraryView::exportJSON(const CraftTemplate& detailedTemplate)
{
    report(TemplateLibraryActions::exportJSON(detailedTemplate));
}

void TemplateLibraryView::exportProjectPacket(const CraftTemplate& detailedTemplate)
{
    report(TemplateLibraryActions::exportProjectPacket(detailedTemplate));
}

void TemplateLibraryView::customize(const CraftTemplate& detailedTemplate)
{
    report(m_actions.customize(detailedTemplate));
}

void TemplateLibraryView::sendDesignPromptToPromptBuilder(const CraftTemplate& detailedTemplate)
{
    report(m_actions.sendDesignPromptToPromptBuilder(detailedTemplate));
}

// Keeps the request in the m_export fields and raises m_isExporting for the length of the call.
// The outcome is the call's return value, so the flag can be lowered right after it.
void TemplateLibraryView::runExport(const PlainTextExportDocument& document, ExportContentType type,
                                    const QString& suggestedName)
{
    m_exportDocument = document;
    m_exportType = type;
    m_exportFilename = suggestedName;
    m_isExporting = true;
    const ExportOutcome outcome = ::exportDocument(m_platform, this, document, type, suggestedName);
    m_isExporting = false;
    // An outcome that is neither written nor failed changes nothing, so the status line keeps the
    // text it had before.
    if (outcome.written())
        setValidationMessage(QStringLiteral("Exported ") + outcome.fileName() + QLatin1Char('.'));
    else if (outcome.failed())
        setValidationMessage(QStringLiteral("Export failed: ") + outcome.error);
}
