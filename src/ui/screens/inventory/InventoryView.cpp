/*
 * Runs the inventory page: a searchable list of materials beside a detail pane, with summary cards
 * above and a list of what to reorder below. Records flow one way: reloadMaterials() fetches them
 * from the store, hands them to the presenter and then refreshes the cards and the watch list, and
 * a change signal from the store starts this again. The presenter holds the selection, and
 * selectionMoved() brings the buttons and the pane in line with it. Editing and adjusting happen
 * in sheets that save for themselves, while a deletion is confirmed, saved and reported here.
 */
#include "ui/screens/inventory/InventoryView.h"

#include "core/CalendarDates.h"
#include "platform/PlatformServices.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/EditorSheet.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FactsGrid.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/FormControls.h"
#include "ui/components/InfoRow.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/Materials.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The badge in the list and the one in the detail pane both take their colour from here, so they
// agree for the same material.
QColor stockColor(const InventoryMaterial& material)
{
    return studioColor(material.isLowStock() ? StudioColor::orange : StudioColor::green);
}

const QString separator = QStringLiteral(" · ");

} // namespace

// ---------------------------------------------------------------------------
// InventoryListModel

QVariant InventoryListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or a row without a record, gives an empty value for every role.
    const InventoryMaterial* material = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!material)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return material->name();
    case Qt::AccessibleTextRole:
        // A screen reader gets the stock state together with the name, because the badge is drawn
        // by the delegate and is no widget of its own.
        return material->name() + QStringLiteral(", ") + InventoryListing::stockBadgeText(*material);
    case IdRole:
        return material->id();
    case DetailsRole:
        // Colour and location go through textOrDash, so all three parts keep their places in the
        // line when one of them is blank.
        return displayName(material->category()) + separator + textOrDash(material->color()) + separator
            + textOrDash(material->storageLocation());
    case FiguresRole:
        // Reads like "12 on hand · 3 reserved · 9 available".
        return material->quantityOnHand().svgNumber() + QStringLiteral(" on hand") + separator
            + material->quantityReserved().svgNumber() + QStringLiteral(" reserved") + separator
            + material->quantityAvailable().svgNumber() + QStringLiteral(" available");
    case ValueRole:
        return material->inventoryValue().currencyString();
    case StockBadgeTextRole:
        return InventoryListing::stockBadgeText(*material);
    case StockBadgeColorRole:
        return stockColor(*material);
    // Views also ask for fonts, icons and other roles; an empty value leaves those at their
    // defaults.
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// InventoryRowDelegate

int InventoryRowDelegate::lay(const Flow& flow, int top, const QModelIndex& index, const RowColors& colors) const
{
    // The row's texts and the badge colour come through the model's roles, so this code needs no
    // access to the record itself.
    const QFont headline = studioFont(TextStyle::headline);
    const QFont body = studioFont(TextStyle::body);
    const QFont callout = studioFont(TextStyle::callout);
    // y is the top of the next line: each flow call returns the height it used, and lineSpacing is
    // added between lines but not after the last.
    int y = top;

    // Line 1: the name, and the stock badge at the right.
    y += flowTextAndBadge(flow, y, index.data(Qt::DisplayRole).toString(), headline, colors.primary,
                          index.data(InventoryListModel::StockBadgeTextRole).toString(),
                          index.data(InventoryListModel::StockBadgeColorRole).value<QColor>(), colors);

    // Line 2: category, colour and location.
    y += lineSpacing;
    y += flowText(flow, y, index.data(InventoryListModel::DetailsRole).toString(), body, colors.secondary);

    // Line 3: the quantities, and the value at the right (or under the quantities
    // where the two do not fit side by side).
    y += lineSpacing;
    y += flowPair(flow, y, {index.data(InventoryListModel::FiguresRole).toString(), callout, colors.secondary},
                  {index.data(InventoryListModel::ValueRole).toString(), callout, colors.primary}, lineSpacing);
    // The result is a height and does not depend on top. With top at 100, lines of 20, 18 and 16
    // and two gaps of 4, y ends at 162 and the row is 62 high.
    return y - top;
}

// ---------------------------------------------------------------------------
// MaterialDetailView

MaterialDetailView::MaterialDetailView(InventoryMaterial& material, QWidget* parent)
    : QWidget(parent)
    , m_material(material)
{
    // The material is read once, while the pane is built, and nothing here listens for changes.
    // Later values are shown by building a new pane, which InventoryView::buildDetail() does.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    m_name = wrappingLabel(material.name(), studioFont(TextStyle::title, QFont::Bold), false);
    m_name->setObjectName(QStringLiteral("materialDetailName"));
    auto* category = wrappingLabel(displayName(material.category()), studioFont(TextStyle::body), false);
    makeSecondary(category);
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(6);
    titles->addWidget(m_name);
    titles->addWidget(category);

    m_badge = new StatusBadge(InventoryListing::stockBadgeText(material), stockColor(material));
    m_badge->setObjectName(QStringLiteral("materialStockBadge"));
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    // The titles take the spare width and the badge keeps its own. Aligned to the top, the badge
    // stays beside the first line when a long name wraps.
    titleRow->addLayout(titles, 1);
    titleRow->addWidget(m_badge, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    const QString unit = displayName(material.unitOfMeasure());
    m_facts = new FactsGrid;
    // Quantities are written with svgNumber(), money with currencyString(), and texts that may be
    // blank go through textOrDash.
    m_facts->add(QStringLiteral("On Hand"), material.quantityOnHand().svgNumber());
    m_facts->add(QStringLiteral("Reserved"), material.quantityReserved().svgNumber());
    m_facts->add(QStringLiteral("Available"), material.quantityAvailable().svgNumber());
    m_facts->add(QStringLiteral("Unit"), unit);
    m_facts->add(QStringLiteral("Average Unit Cost"), material.averageUnitCost().currencyString());
    m_facts->add(QStringLiteral("Value"), material.inventoryValue().currencyString());
    m_facts->add(QStringLiteral("Reorder Point"), material.reorderPoint().svgNumber());
    m_facts->add(QStringLiteral("Reorder Quantity"), material.reorderQuantity().svgNumber());
    m_facts->add(QStringLiteral("Color"), textOrDash(material.color()));
    m_facts->add(QStringLiteral("Brand"), textOrDash(material.brand()));
    m_facts->add(QStringLiteral("Supplier"), textOrDash(material.supplier()));
    m_facts->add(QStringLiteral("Item Number"), textOrDash(material.supplierItemNumber()));
    m_facts->add(QStringLiteral("Location"), textOrDash(material.storageLocation()));
    // The date is optional and is dereferenced only after the test; a material without a purchase
    // shows a dash.
    m_facts->add(QStringLiteral("Last Purchase"),
                 material.lastPurchaseDate() ? CalendarDates::abbreviatedDate(*material.lastPurchaseDate())
                                             : QStringLiteral("-"));
    column->addWidget(m_facts);

    // Without notes both the heading and the text are left out, and m_notes is not assigned here,
    // so code that uses it has to allow for that.
    if (!material.notes().isEmpty()) {
        auto* heading = plainLabel(QStringLiteral("Notes"), studioFont(TextStyle::headline));
        m_notes = wrappingLabel(material.notes(), studioFont(TextStyle::body));
        m_notes->setObjectName(QStringLiteral("materialDetailNotes"));
        column->addWidget(heading);
        column->addWidget(m_notes);
    }
    // The stretch takes the spare height, so the facts and notes stay together at the top of a
    // tall pane.
    column->addStretch(1);
}

// ---------------------------------------------------------------------------
// ReorderWatchList

ReorderWatchList::ReorderWatchList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reorderWatchList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    auto* heading = plainLabel(QStringLiteral("Reorder Watchlist"), studioFont(TextStyle::headline));
    column->addWidget(heading);
    // The grid starts empty; setMaterials() fills it with one cell for each entry.
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(24);
    m_grid->setVerticalSpacing(10);
    column->addLayout(m_grid);
    // The fixed vertical policy holds the panel to the height its entries need, which leaves spare
    // height to the rest of the page.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Hidden until setMaterials() has an entry to show, so the heading does not stand alone.
    hide();
}

// Works in two steps: the records become plain texts first, and the cells are rebuilt only if
// those texts differ from the ones shown. The panel keeps the texts and not the records, so it
// holds no pointer to a material that may later be deleted. Reloads that change nothing shown here
// leave the widgets as they are.
void ReorderWatchList::setMaterials(const QList<InventoryMaterial*>& lowStock)
{
    QList<Entry> entries;
    // The entries are the first ones of the given list, in its order; materials past the limit are
    // left out.
    for (qsizetype i = 0; i < std::min(lowStock.size(), InventoryListing::watchListLimit); ++i) {
        const InventoryMaterial& material = *lowStock.at(i);
        entries.append({material.name(), InventoryListing::watchListFigures(material),
                        material.supplier().isEmpty() ? QStringLiteral("No supplier") : material.supplier(),
                        QStringLiteral("Buy ") + material.reorderQuantity().svgNumber()});
    }
    // The sizes have to be compared first: this form of std::equal reads as many elements from
    // m_entries as entries has, and would run past the end of a shorter list.
    const bool same = entries.size() == m_entries.size()
        && std::equal(entries.begin(), entries.end(), m_entries.begin(), [](const Entry& a, const Entry& b) {
               // Every text of an entry takes part. A text added to Entry has to be compared here
               // too, or a change in it alone would not reach the screen.
               return a.name == b.name && a.figures == b.figures && a.supplier == b.supplier && a.buy == b.buy;
           });
    // With no entries the whole panel disappears, heading included.
    setVisible(!entries.isEmpty());
    if (same)
        return;
    m_entries = entries;
    // Deleting a cell also deletes the labels inside it and takes it out of the grid. The list is
    // cleared right after, because its pointers are no longer valid.
    qDeleteAll(m_cells);
    m_cells.clear();

    const QFont callout = studioFont(TextStyle::callout);
    const QFont medium = studioFont(TextStyle::callout, QFont::Medium);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        auto* cell = new QWidget;
        cell->setObjectName(QStringLiteral("watchListEntry"));
        auto* grid = new QGridLayout(cell);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(3);
        auto* name = new FittingLabel(entry.name);
        name->setFont(medium);
        auto* figures = new FittingLabel(entry.figures);
        figures->setFont(callout);
        figures->setTextColor(secondaryTextColor(palette()));
        auto* supplier = new FittingLabel(entry.supplier);
        supplier->setFont(callout);
        supplier->setAlignment(Qt::AlignTrailing);
        auto* buy = new FittingLabel(entry.buy);
        buy->setFont(medium);
        buy->setAlignment(Qt::AlignTrailing);
        // The name stands over the figures on the left, and the amount to buy over the supplier on
        // the right.
        grid->addWidget(name, 0, 0);
        grid->addWidget(figures, 1, 0);
        grid->addWidget(supplier, 1, 1);
        grid->addWidget(buy, 0, 1);
        // The left side gets three fifths of the width: of 500 points, spacing aside, 300 go to
        // the name and figures and 200 to the other two.
        grid->setColumnStretch(0, 3);
        grid->setColumnStretch(1, 2);
        // Narrow windows shorten the texts; the whole entry is in the tooltip.
        const QString whole = entry.name + QStringLiteral(", ") + entry.figures + QStringLiteral(", ")
            + entry.supplier + QStringLiteral(", ") + entry.buy;
        cell->setAccessibleName(whole);
        cell->setToolTip(whole);
        // Entries fill a row from its leading side before the next row starts. With columns at 2,
        // entry 3 lands in row 1, column 1, both counted from 0.
        m_grid->addWidget(cell, int(i / columns), int(i % columns));
        m_cells.append(cell);
    }
    // Equal stretch divides the width evenly. The loop covers every column, also those that got no
    // entry.
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
}

void ReorderWatchList::paintEvent(QPaintEvent*)
{
    // Qt paints a widget before its children, so this backdrop lies behind the heading and the
    // cells. The palette is read at each painting and so follows a change of colours.
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), 8);
}

// ---------------------------------------------------------------------------
// InventoryView

InventoryView::InventoryView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    // The scaffold is constructed from this setup, so all its parts are filled in before that.
    ListDetailScaffold::Setup setup;
    setup.title = QStringLiteral("Inventory");
    setup.subtitle =
        QStringLiteral("Track blanks, materials, reserved quantities, available stock, costs, suppliers, and reorder points.");
    setup.searchPrompt = QStringLiteral("Search inventory");
    setup.sortOptions = {rawValue(InventoryListOrder::name)};
    // A search that matches nothing shows the same placeholder as an empty store.
    setup.noRecords = {
        QStringLiteral("No inventory yet"),
        QStringLiteral("Add vinyl, blanks, paper, packaging, and other materials to start tracking stock."),
        QStringLiteral("cabinet")};
    setup.noMatches = setup.noRecords;
    setup.noSelection = {QStringLiteral("Select a material"),
                         QStringLiteral("Choose a material to see its stock, costs, and supplier."),
                         QStringLiteral("cabinet")};
    // The list's and the detail's least widths and the splitter handle fit the page of
    // the smallest window (632 points inside its margins) beside the page's scroll bar,
    // so no pane runs past its edge.
    setup.listWidths = {280, 400, 480};
    // With a scroll bar 16 wide the detail needs 332. Together with the list's 280 and the scroll
    // bar itself that makes 628, which leaves 4 of the 632 points for the splitter handle.
    setup.detailMinimumWidth = 348 - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setup.objectNamePrefix = QStringLiteral("material");
    m_scaffold = new ListDetailScaffold(setup);
    // The list keeps the query's order: there is nothing to choose.
    m_scaffold->sortLabel()->hide();
    m_scaffold->sortPicker()->hide();

    // Header actions: the three on the selection, then Add Material.
    m_editButton = symbolButton(QStringLiteral("Edit"), QStringLiteral("pencil"), QStringLiteral("editMaterialButton"));
    connect(m_editButton, &QPushButton::clicked, this, [this] {
        // The selection is looked up at the click and tested again, although selectionMoved()
        // disables the button when nothing is selected.
        if (InventoryMaterial* material = selectedMaterial())
            openEditor(material);
    });
    m_adjustButton =
        symbolButton(QStringLiteral("Adjust"), QStringLiteral("plusminus"), QStringLiteral("adjustMaterialButton"));
    // QPushButton::setMenu() does not take ownership, so the button is made the menu's parent and
    // the two are deleted together.
    m_adjustMenu = new QMenu(m_adjustButton);
    m_adjustMenu->setObjectName(QStringLiteral("adjustMenu"));
    // One entry for each mode, labelled with its raw value. The mode is captured by value because
    // the loop variable ends with each pass.
    for (InventoryAdjustmentMode mode : allCases<InventoryAdjustmentMode>())
        m_adjustMenu->addAction(rawValue(mode), this, [this, mode] { requestAdjustment(mode); });
    m_adjustButton->setMenu(m_adjustMenu);
    const QColor destructive = studioColor(StudioColor::red);
    m_deleteButton = symbolButton(QStringLiteral("Delete"), QStringLiteral("trash"),
                                  QStringLiteral("deleteMaterialButton"), destructive);
    QPalette destructivePalette = m_deleteButton->palette();
    // Red only while it can be pressed; disabled it fades like the others.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        destructivePalette.setColor(group, QPalette::ButtonText, destructive);
    m_deleteButton->setPalette(destructivePalette);
    connect(m_deleteButton, &QPushButton::clicked, this, &InventoryView::requestDelete);
    m_addButton = symbolButton(QStringLiteral("Add Material"), QStringLiteral("plus"),
                               QStringLiteral("addMaterialButton"));
    makeProminent(m_addButton, QStringLiteral("plus"));
    // A null record opens the sheet for a new material. This needs no selection, so
    // selectionMoved() leaves the button alone.
    connect(m_addButton, &QPushButton::clicked, this, [this] { openEditor(nullptr); });
    for (QPushButton* button : {m_editButton, m_adjustButton, m_deleteButton, m_addButton})
        m_scaffold->addAction(button);

    // The four figures over every material.
    auto* metricsRow = new QWidget;
    metricsRow->setObjectName(QStringLiteral("inventoryMetrics"));
    auto* metricsLayout = new QHBoxLayout(metricsRow);
    metricsLayout->setContentsMargins(0, 0, 0, 0);
    metricsLayout->setSpacing(12);
    // showSummary() fills the cards by position, so their order here and the indexes there have to
    // change together. The values stay empty until the first reload at the end of the constructor.
    m_cards = {
        new MetricCard(QStringLiteral("Materials"), QString(), QStringLiteral("cabinet"),
                       studioColor(StudioColor::blue)),
        new MetricCard(QStringLiteral("Low Stock"), QString(), QStringLiteral("exclamationmark.triangle"),
                       studioColor(StudioColor::orange)),
        new MetricCard(QStringLiteral("Inventory Value"), QString(), QStringLiteral("dollarsign.circle"),
                       studioColor(StudioColor::green)),
        new MetricCard(QStringLiteral("Reserved Units"), QString(), QStringLiteral("lock"),
                       studioColor(StudioColor::indigo)),
    };
    for (MetricCard* card : m_cards)
        metricsLayout->addWidget(card);
    m_scaffold->addAboveContent(metricsRow);

    m_watchList = new ReorderWatchList;
    m_scaffold->addBelowContent(m_watchList);
    m_statusLabel = m_scaffold->reportLine(QStringLiteral("inventoryStatusLine"));

    m_model = new InventoryListModel(this);
    QListView* list = m_scaffold->listView();
    // A view does not own its delegate, so the list is also given as the parent that deletes it.
    list->setItemDelegate(new InventoryRowDelegate(list));
    RecordRowDelegate::wrapRows(list);
    // The hooks are the presenter's way back into this page: it sorts and filters through
    // InventoryListing, gets its pane from buildDetail(), reports to selectionMoved(), and opens
    // the same editor as the Edit button.
    m_presenter = std::make_unique<ListDetailPresenter<InventoryMaterial, InventoryListOrder>>(
        *m_scaffold, *m_model,
        ListDetailPresenter<InventoryMaterial, InventoryListOrder>::Hooks{
            .sort = &InventoryListing::sort,
            .matches = &InventoryListing::matches,
            .buildDetail = [this](InventoryMaterial& material) { return buildDetail(material); },
            .shown = [this] { selectionMoved(); },
            .open = [this](InventoryMaterial& material) { openEditor(&material); },
        },
        InventoryListOrder::name);
    // After the presenter's own handler, which takes the owner's choice first.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &InventoryView::selectionMoved);
    // Goes through requestDelete() like the Delete button, so this way of deleting asks for
    // confirmation too.
    m_scaffold->setDeleteAction([this] { requestDelete(); });

    // One scrolling page: with the watch list shown the page is taller than the
    // smallest window, and the list and the detail keep their least height.
    auto* page = new QScrollArea;
    page->setObjectName(QStringLiteral("inventoryPage"));
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    // The scroll area takes ownership of the scaffold, which was made without a parent.
    page->setWidget(m_scaffold);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page);

    // Changes to materials reach the page here, whether a sheet or other code made them. Other
    // kinds of record are ignored, so they cause no fetch.
    connect(&m_store, &StoreContext::objectsChanged, this, [this](const QString& entityName) {
        if (entityName == InventoryMaterial::staticEntityInfo().name())
            reloadMaterials();
    });
    // The first load comes last because it uses the presenter, the cards and the watch list, which
    // all have to exist by then.
    reloadMaterials();
}

// The members are destroyed before QWidget deletes the child widgets, so the presenter goes while
// the scaffold and the model it was given are still there.
InventoryView::~InventoryView() = default;

PageHeader* InventoryView::header() const { return m_scaffold->header(); }
QLineEdit* InventoryView::searchField() const { return m_scaffold->searchField(); }
QListView* InventoryView::listView() const { return m_scaffold->listView(); }
EmptyStateView* InventoryView::noMaterialsState() const { return m_scaffold->noRecordsState(); }
EmptyStateView* InventoryView::noMatchesState() const { return m_scaffold->noMatchesState(); }

// Null when the pane is empty or holds some other widget than a material's details.
MaterialDetailView* InventoryView::detailView() const
{
    return qobject_cast<MaterialDetailView*>(m_scaffold->detailPane());
}

InventoryMaterial* InventoryView::selectedMaterial() const
{
    return m_presenter->selectedRecord();
}

// Calls selectionMoved() itself, so the buttons and the pane are right afterwards whether or not
// the list signals a change.
void InventoryView::selectMaterial(const std::optional<QUuid>& id)
{
    m_presenter->select(id);
    selectionMoved();
}

// Several paths lead here for one change: the presenter's shown hook, the list's signal,
// selectMaterial() and delete_(). It may therefore run repeatedly. The pane is refreshed only when
// the selection differs from the material it was built for, and since buildDetail() records that
// material, a further call finds nothing left to do.
void InventoryView::selectionMoved()
{
    InventoryMaterial* selected = selectedMaterial();
    for (QPushButton* button : {m_editButton, m_adjustButton, m_deleteButton})
        button->setEnabled(selected != nullptr);
    // The pane shows the selected material only, never a stand-in for no selection.
    if (selected != m_paneMaterial)
        m_presenter->refreshDetail();
}

QWidget* InventoryView::buildDetail(InventoryMaterial& material)
{
    // The presenter may offer a material that is not selected. Null then means no detail, and
    // m_paneMaterial is cleared to match.
    if (&material != selectedMaterial()) {
        m_paneMaterial = nullptr;
        return nullptr;
    }
    m_paneMaterial = &material;
    // Made without a parent and handed to the caller.
    auto* detail = new MaterialDetailView(material);
    detail->setObjectName(QStringLiteral("materialDetailPane"));
    return detail;
}

// The presenter gets the new records first, because the summary is worked out from materials().
void InventoryView::reloadMaterials()
{
    m_presenter->setRecords(InventoryListing::byName(m_store.fetch<InventoryMaterial>()));
    showSummary();
}

// m_lowStock keeps the full list of materials running low; the watch list cuts it to its own
// limit.
void InventoryView::showSummary()
{
    m_lowStock = InventoryListing::lowStockMaterials(materials());
    m_metrics = InventoryListing::metrics(materials());
    // The indexes follow the order in which the constructor made the cards.
    m_cards[0]->setValue(QString::number(m_metrics.materials));
    m_cards[1]->setValue(QString::number(m_metrics.lowStock));
    m_cards[2]->setValue(m_metrics.inventoryValue.currencyString());
    m_cards[3]->setValue(m_metrics.reservedUnits.svgNumber());
    m_watchList->setMaterials(m_lowStock);
}

// Serves both Add and Edit. The sheet gets no completion callback: what it saves comes back to the
// page through the store's objectsChanged signal.
void InventoryView::openEditor(InventoryMaterial* materialOrNull)
{
    presentSheet(m_editor, new InventoryMaterialEditorView(m_store, materialOrNull, this));
}

InventoryMaterialEditorView* InventoryView::editorSheet() const
{
    return m_editor.data();
}

InventoryAdjustmentView* InventoryView::adjustmentSheet() const
{
    return m_adjustment.data();
}

void InventoryView::requestAdjustment(InventoryAdjustmentMode mode)
{
    InventoryMaterial* material = selectedMaterial();
    // The sheet takes the material by reference, so the case of no selection has to end here.
    if (!material)
        return;
    // The callback runs only after the store has taken the adjustment, so its text can go straight
    // to the line that reports successes.
    presentSheet(m_adjustment,
                 new InventoryAdjustmentView(m_store, *material, mode,
                                             [this](const QString& text) { setStatusMessage(text); }, this));
}

// The material is fixed before the question is asked, so the one deleted is the one the question
// names, even if the selection moves meanwhile.
void InventoryView::requestDelete()
{
    InventoryMaterial* material = selectedMaterial();
    if (!material)
        return;
    // Holds the material from the question until the answer has been dealt with, and is cleared on
    // either answer.
    m_materialToDelete = material;
    const bool confirmed = m_platform.confirmations().confirmDestructive(
        this, QStringLiteral("Delete this material?"),
        material->name() + QStringLiteral(" will be permanently removed from inventory."),
        QStringLiteral("Delete Material"));
    // Nothing after this call may use the material, which has been removed from the store by then.
    if (confirmed)
        delete_(*material);
    m_materialToDelete = nullptr;
}

// Removes the material, saves, and then rebuilds the page from what the store holds. The order
// matters: copy what is needed later, let the presenter drop the record, remove it, save, reload,
// and only then report.
void InventoryView::delete_(InventoryMaterial& material)
{
    // Name and id are copied now because the record is not to be read after its removal, while the
    // report and the search below still need them.
    const QString name = material.name();
    const QUuid id = material.id();
    // The presenter has to let go of the record while it still exists.
    m_presenter->forget(material);
    m_store.remove(&material);
    m_materialToDelete = nullptr;
    // Saved at once so that "Deleted" is only said of a deletion the store took.
    const bool saved = m_store.save();
    // Reloads after success and refusal alike, so the list shows what the store holds in either
    // case.
    reloadMaterials();
    if (saved) {
        setStatusMessage(QStringLiteral("Deleted ") + name + QStringLiteral("."));
    } else {
        // An error goes to the scaffold's status message, where failureMessage() reads it, and not
        // to the line that says what was done.
        m_scaffold->setStatusMessage(m_store.lastSaveError());
        // A refused deletion leaves the material in place: keep it selected.
        for (InventoryMaterial* each : materials()) {
            // Compared by id, since the reference passed in is not to be used after the removal.
            // If the id is not found, nothing is selected here.
            if (each->id() == id)
                selectMaterial(id);
        }
    }
    // Brings the buttons and the pane in line after a deletion that went through, where
    // selectMaterial() was not called.
    selectionMoved();
}

// Reports something that succeeded. The scaffold's own status message is emptied as well, so an
// error from an earlier try does not stay beside the news of a success.
void InventoryView::setStatusMessage(const QString& message)
{
    m_statusMessage = message;
    m_scaffold->setReportLine(message);
    m_scaffold->setStatusMessage(QString());
}

// The label is the one place the error is kept, so this is empty again once setStatusMessage() has
// reported a success.
QString InventoryView::failureMessage() const
{
    return m_scaffold->statusLabel()->text();
}
