/*
 * Builds the reports page and keeps its cards, badge, title, summary and table in step with the
 * picked report, the two dates and the store. Changes from the pickers, the setters and the store
 * lead to refresh(), which takes the range's figures from the order index and the rows from
 * report(), then hands those rows to the model and to the table that measures them. A refused date
 * text holds the range's figures back until the fields can be followed again. Export and print
 * build the report anew from the same stored state and do not read it off the table.
 */
#include "ui/screens/reports/ReportsView.h"

#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "platform/AppPrintService.h"
#include "platform/FileExport.h"
#include "services/reports/ReportOrderIndex.h"
#include "services/shell/ExportFilenames.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/DateField.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/Materials.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr int pickerWidth = 300;
constexpr int tableMinimumHeight = 340;

// The buddy link ties the caption to its field for keyboard mnemonics and accessibility; it gives
// the label no ownership of the field.
QLabel* fieldLabel(const QString& text, QWidget* buddy)
{
    QLabel* label = plainLabel(text, studioFont(TextStyle::body));
    label->setBuddy(buddy);
    return label;
}

DateField* datePicker(QDate date, const QString& objectName, const QString& accessibleName)
{
    DateField* picker = dateField(date, objectName);
    picker->setAccessibleName(accessibleName);
    return picker;
}

// The picked day at the time of day the date had before: picking a day in the
// calendar changes the day only.
QDateTime withDay(const QDateTime& previous, QDate day)
{
    // Both parts are taken in local time, since the pickers show local days: 14 March 09:15 with 2
    // April picked becomes 2 April 09:15.
    const QDateTime local = previous.toLocalTime();
    return QDateTime(day, local.time());
}

} // namespace

// ---------------------------------------------------------------------------
// ReportRowsModel

void ReportRowsModel::setRows(const QList<BusinessReportRow>& rows)
{
    // The new rows are laid over the old ones, without a model reset: a surplus tail is removed,
    // the common part compared and rewritten, a missing tail appended. With 5 old rows and 3 new
    // ones, kept is 3 and rows 3 to 4 go; with 3 old and 5 new, rows 3 to 4 are inserted. Each
    // change of the row count has to stay between its begin and end call, or the view loses track
    // of the rows.
    const qsizetype kept = std::min(rows.size(), m_rows.size());
    if (rows.size() < m_rows.size()) {
        beginRemoveRows(QModelIndex(), int(rows.size()), int(m_rows.size() - 1));
        m_rows.resize(rows.size());
        endRemoveRows();
    }
    // The comparison stops at the first difference, because one is enough to rewrite the whole
    // common part under a single dataChanged. Equal rows cause no signal at all.
    bool changed = false;
    for (qsizetype i = 0; i < kept && !changed; ++i)
        changed = m_rows.at(i) != rows.at(i);
    if (changed) {
        for (qsizetype i = 0; i < kept; ++i)
            m_rows[i] = rows.at(i);
        // changed can only be true when at least one row was compared, so kept - 1 is a valid row
        // here.
        emit dataChanged(index(0, 0), index(int(kept - 1), columnCount() - 1));
    }
    if (rows.size() > m_rows.size()) {
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(rows.size() - 1));
        // The start index is read once, before the list grows; from then on each append lands
        // exactly at position i.
        for (qsizetype i = m_rows.size(); i < rows.size(); ++i)
            m_rows.append(rows.at(i));
        endInsertRows();
    }
}

int ReportRowsModel::rowCount(const QModelIndex& parent) const
{
    // The rows have no children, so a valid parent counts zero, as Qt expects of a table model.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReportRowsModel::columnCount(const QModelIndex& parent) const
{
    // Three is also the number of entries in ReportTable's m_needs, which addresses the header
    // sections by the same indexes; a further column has to be added in both places.
    return parent.isValid() ? 0 : 3;
}

QVariant ReportRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const BusinessReportRow& row = m_rows.at(index.row());
    // The same text serves as display text, tooltip and accessible text. Other roles get an empty
    // QVariant, which leaves fonts, colours and alignment to the view's defaults.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case 0:
            return row.label;
        case 1:
            return row.value;
        default:
            return row.detail;
        }
    }
    return {};
}

QVariant ReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and the other roles, such as font or alignment, keep the base class's answers.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return QStringLiteral("Label");
    case 1:
        return QStringLiteral("Value");
    default:
        return QStringLiteral("Detail");
    }
}

// ---------------------------------------------------------------------------
// ReportTable

namespace {

// The table of a report's rows: its three columns share the width as equally as their
// texts let them, each at least as wide as its widest text, so no text (an amount least
// of all) is cut; where the texts need more than the width, the table scrolls sideways.
class ReportTable : public QTableView {
public:
    // Measures the texts the rows show: the longest of each column, by their letters, laid
    // out as the cells lay them out (a long report is not measured row by row).
    void measure(const QList<BusinessReportRow>& rows)
    {
        // The most texts of one column whose pixel width is worked out, header included.
        constexpr qsizetype looked = 64;
        for (int column = 0; column < int(m_needs.size()); ++column) {
            // The header text competes with the cells, so a column of short values still has room
            // for its title. It comes from the model, so the table needs its model before
            // measure() is called.
            QStringList texts{model()->headerData(column, Qt::Horizontal).toString()};
            texts.reserve(rows.size() + 1);
            for (const BusinessReportRow& row : rows)
                texts.append(column == 0 ? row.label : column == 1 ? row.value : row.detail);
            // With the longer text ordered first, nth_element brings the 64 longest to the front
            // in no particular order, without sorting the rest. For 500 rows there are 501 texts,
            // of which 64 are kept. The number of characters picks the candidates; the pixel width
            // decides among them below.
            if (texts.size() > looked) {
                std::nth_element(texts.begin(), texts.begin() + looked, texts.end(),
                                 [](const QString& a, const QString& b) { return a.size() > b.size(); });
                texts.resize(looked);
            }
            int need = 0;
            for (const QString& text : std::as_const(texts))
                need = std::max(need, cellWidth(text));
            m_needs[std::size_t(column)] = need;
        }
        // Done once after the loop, because each column's width depends on the needs of all three.
        fitColumns();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        // A new width is shared out with the needs of the last measure(); no text is measured
        // again while the window is being resized.
        fitColumns();
    }

private:
    int cellWidth(const QString& text) const
    {
        // Asking the style, rather than the font metrics alone, brings in the margins it puts
        // around a cell's text.
        QStyleOptionViewItem option;
        option.initFrom(this);
        option.font = font();
        option.fontMetrics = fontMetrics();
        option.text = text;
        // Without this flag the style would take the item as having no text and leave the text out
        // of the size.
        option.features = QStyleOptionViewItem::HasDisplay;
        return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
    }

    // Each pass offers the unsettled columns an equal share of what is left and settles those that
    // need at least that much at their own need. For needs of 100, 300 and 80 in a width of 600
    // the first share is 200, which settles the second column; the 300 left give a share of 150,
    // enough for both others, so the widths become 150, 300 and 150.
    void fitColumns()
    {
        // Equal shares, and what a column needs beyond its share taken from the others'.
        std::array<int, 3> widths = m_needs;
        // What the unsettled columns still have to share. It falls below zero once the settled
        // needs exceed the viewport.
        int left = viewport()->width();
        std::array<bool, 3> settled{};
        for (int pass = 0; pass < 3; ++pass) {
            int open = 0;
            for (bool done : settled)
                open += done ? 0 : 1;
            if (open == 0)
                break;
            // The share stays fixed for the whole pass, though left shrinks within it. The floor
            // of zero matters when the texts do not fit: needs of 500, 90 and 80 in a width of 400
            // leave -100 after the first pass, the share becomes 0, and both remaining columns
            // settle at their needs. The sum of 670 then makes the table scroll.
            const int share = std::max(0, left / open);
            bool changed = false;
            for (std::size_t i = 0; i < widths.size(); ++i) {
                if (!settled[i] && m_needs[i] >= share) {
                    settled[i] = true;
                    left -= m_needs[i];
                    changed = true;
                }
            }
            // No open column needs the share or more, so the share can be handed out and the work
            // is done. Otherwise a pass settles at least one column, which is why three passes are
            // enough for three columns.
            if (!changed) {
                // Integer division may leave up to two pixels unused at the right edge, as with
                // 602 split three ways into 200 each.
                for (std::size_t i = 0; i < widths.size(); ++i) {
                    if (!settled[i])
                        widths[i] = share;
                }
                break;
            }
        }
        QHeaderView* columns = horizontalHeader();
        for (std::size_t i = 0; i < widths.size(); ++i) {
            if (columns->sectionSize(int(i)) != widths[i])
                columns->resizeSection(int(i), widths[i]);
        }
    }

    // The widest measured text of each column in pixels. All zero until the first measure(), which
    // makes the columns equally wide.
    std::array<int, 3> m_needs{};
};

} // namespace

// ---------------------------------------------------------------------------
// ReportsView

ReportsView::ReportsView(StudioEnvironment& environment, const StudioClock& now, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
    , m_orderIndex(ReportOrderIndex::of(environment.store))
{
    // The clock is read once, so both ends of the range come from the same moment.
    const QDateTime moment = now();
    m_endDate = moment;
    // addMonths keeps the time of day and moves to the last day of a shorter month: 31 March goes
    // to 28 February, or 29 in a leap year.
    const QDateTime monthBefore = moment.addMonths(-1);
    m_startDate = monthBefore.isValid() ? monthBefore : moment;

    m_exportButton = symbolButton(QStringLiteral("Export CSV"), QStringLiteral("tablecells"),
                                  QStringLiteral("exportCSVButton"));
    m_exportButton->setToolTip(QStringLiteral("Save the report as a CSV file."));
    connect(m_exportButton, &QPushButton::clicked, this, &ReportsView::exportCSV);
    m_printButton = symbolButton(QStringLiteral("Print View"), QStringLiteral("printer"),
                                 QStringLiteral("printViewButton"));
    m_printButton->setToolTip(QStringLiteral("Print the report."));
    connect(m_printButton, &QPushButton::clicked, this, &ReportsView::printReport);
    QWidget* buttons = headerControls({m_exportButton, m_printButton});
    m_header = new PageHeader(
        QStringLiteral("Reports"),
        QStringLiteral("Sales, profit, inventory, customer, and workflow reporting with CSV and printable exports."),
        buttons);

    // The picker is 300 points wide where there is room and gives way on a narrow
    // window, its titles elided, so the dates and the badge stay in view.
    m_reportPicker = rawValuePicker<ReportKind>(QStringLiteral("reportPicker"));
    m_reportPicker->setAccessibleName(QStringLiteral("Report"));
    // The size hint now follows the ten characters set below instead of the longest title, which
    // is what allows the picker to become narrow.
    m_reportPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_reportPicker->setMinimumContentsLength(10);
    m_reportPicker->setMaximumWidth(pickerWidth);
    m_reportPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The first choice is set before the signal is connected, so it cannot call refresh() while
    // the labels and the table do not exist yet.
    pickCase(m_reportPicker, m_selectedReport);
    connect(m_reportPicker, &QComboBox::currentIndexChanged, this,
            [this] { setSelectedReport(pickedCase<ReportKind>(m_reportPicker)); });

    m_fromPicker = datePicker(m_startDate.toLocalTime().date(), QStringLiteral("fromDatePicker"), QStringLiteral("From"));
    connect(m_fromPicker, &DateField::dateChanged, this,
            [this](QDate day) { setStartDate(withDay(m_startDate, day)); });
    m_toPicker = datePicker(m_endDate.toLocalTime().date(), QStringLiteral("toDatePicker"), QStringLiteral("To"));
    connect(m_toPicker, &DateField::dateChanged, this, [this](QDate day) { setEndDate(withDay(m_endDate, day)); });
    // A date refused leaves the range's figures not worked out; its next edit takes the
    // refusal away, and they follow the dates again.
    for (DateField* picker : {m_fromPicker, m_toPicker}) {
        connect(picker, &DateField::typedTextRefused, this, &ReportsView::refresh);
        // textEdited comes from the user's typing only, not from setDate(). The check spares
        // building the report at each keystroke while nothing is held back.
        connect(picker, &QLineEdit::textEdited, this, [this] {
            if (m_reportHeldBack)
                refresh();
        });
    }

    m_rowsBadge = new StatusBadge(QString(), studioColor(StudioColor::blue));
    m_rowsBadge->setObjectName(QStringLiteral("reportRowsBadge"));

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    controls->addWidget(fieldLabel(QStringLiteral("Report"), m_reportPicker));
    // Against the stretch of 1 further on, the picker takes nearly all the spare width until it
    // reaches its maximum; what remains then goes to the gap before the badge.
    controls->addWidget(m_reportPicker, 1000);
    controls->addWidget(fieldLabel(QStringLiteral("From"), m_fromPicker));
    controls->addWidget(m_fromPicker);
    controls->addWidget(fieldLabel(QStringLiteral("To"), m_toPicker));
    controls->addWidget(m_toPicker);
    controls->addStretch(1);
    controls->addWidget(m_rowsBadge, 0, Qt::AlignVCenter);

    m_ordersCard = new MetricCard(QStringLiteral("Orders in Range"), QString(), QStringLiteral("tray.full"),
                                  studioColor(StudioColor::blue));
    m_revenueCard = new MetricCard(QStringLiteral("Revenue in Range"), QString(),
                                   QStringLiteral("dollarsign.circle"), studioColor(StudioColor::green));
    m_profitCard = new MetricCard(QStringLiteral("Profit in Range"), QString(),
                                  QStringLiteral("chart.line.uptrend.xyaxis"), studioColor(StudioColor::indigo));
    m_lowStockCard = new MetricCard(QStringLiteral("Low Stock"), QString(),
                                    QStringLiteral("exclamationmark.triangle"), studioColor(StudioColor::orange));
    auto* cards = new QHBoxLayout;
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    for (MetricCard* card : {m_ordersCard, m_revenueCard, m_profitCard, m_lowStockCard})
        cards->addWidget(card, 1);

    m_reportTitle = plainLabel(QString(), studioFont(TextStyle::title2, QFont::Bold));
    m_reportTitle->setObjectName(QStringLiteral("reportTitle"));
    m_reportTitle->setWordWrap(true);
    m_summary = plainLabel(QString(), studioFont(TextStyle::body));
    m_summary->setObjectName(QStringLiteral("reportSummary"));
    m_summary->setWordWrap(true);
    makeSecondary(m_summary);

    m_rowsModel = new ReportRowsModel(this);
    // refresh() casts m_table back to ReportTable, so no other kind of table may be put here.
    m_table = new ReportTable;
    m_table->setObjectName(QStringLiteral("reportTable"));
    m_table->setModel(m_rowsModel);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setSortingEnabled(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setMinimumHeight(tableMinimumHeight);
    m_table->verticalHeader()->hide();
    // Rows of one line: the table never measures its texts, so long reports cost
    // nothing until their rows are drawn.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 14);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The widths belong to ReportTable::fitColumns(). Fixed sections cannot be dragged by the user
    // but still obey resizeSection(), whereas a stretching mode would override the computed
    // widths.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A stretched last section would take up the spare width by itself and upset the computed
    // shares.
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->setAccessibleName(QStringLiteral("Report rows"));

    m_noRows = new EmptyStateView(QStringLiteral("No rows for this report"),
                                  QStringLiteral("Adjust the date range, add orders, or add inventory records."),
                                  QStringLiteral("chart.pie"));
    m_noRows->setObjectName(QStringLiteral("noReportRowsState"));

    auto* panel = new ThinMaterialPanel;
    panel->setObjectName(QStringLiteral("reportPanel"));
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(14, 14, 14, 14);
    panelColumn->setSpacing(10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(m_reportTitle);
    titles->addWidget(m_summary);
    panelColumn->addLayout(titles);
    // The empty state and the table share this place. refresh() shows one of them, or neither
    // while the report is held back, and a hidden widget takes no room in the layout.
    panelColumn->addWidget(m_noRows, 1);
    panelColumn->addWidget(m_table, 1);

    m_statusLabel = plainLabel(QString(), studioFont(TextStyle::callout));
    m_statusLabel->setObjectName(QStringLiteral("reportsStatusMessage"));
    m_statusLabel->setWordWrap(true);
    makeSecondary(m_statusLabel);
    m_statusLabel->hide();

    // The page fits a usual window whole; on a small one it scrolls rather than
    // squeezing the table below its minimum height.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("reportsContent"));
    QVBoxLayout* column = pageColumn(content);
    column->addWidget(m_header);
    column->addLayout(controls);
    m_reportStopped = new StoppedLine(QStringLiteral("reportStoppedLine"));
    column->addWidget(m_reportStopped);
    column->addLayout(cards);
    column->addWidget(panel, 1);
    column->addWidget(m_statusLabel);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pageScrollArea(content, QStringLiteral("reportsScrollArea")));

    connect(&m_store, &StoreContext::objectTypesChanged, this, &ReportsView::onObjectTypesChanged);
    // The materials have to be loaded first: refresh() counts the low stock from m_inventory and
    // report() passes it on. refresh() in turn writes to nearly every widget made above, so it
    // comes last.
    reloadInventory();
    refresh();
}

ReportsView::~ReportsView() = default;

void ReportsView::setSelectedReport(ReportKind kind)
{
    // The picker is brought in line before the early return, so it shows the right report also
    // when the call came from code and not from the picker.
    showQuietly(m_reportPicker, kind);
    if (kind == m_selectedReport)
        return;
    m_selectedReport = kind;
    refresh();
}

void ReportsView::setStartDate(const QDateTime& date)
{
    setDate(m_startDate, m_fromPicker, date);
}

void ReportsView::setEndDate(const QDateTime& date)
{
    setDate(m_endDate, m_toPicker, date);
}

void ReportsView::setDate(QDateTime& stored, DateField* picker, const QDateTime& date)
{
    // The field shows days only, so it is touched only when the local day differs; a new time on
    // the same day changes the stored date alone.
    const QDate day = date.toLocalTime().date();
    if (picker->date() != day) {
        // Unblocked, dateChanged would come back here with the new day at the old time of day, and
        // store and refresh that in-between date before the wanted one.
        const QSignalBlocker blocker(picker);
        picker->setDate(day);
    }
    // A date taken again after a refused text lets the held-back report follow.
    if (date == stored && !m_reportHeldBack)
        return;
    // stored refers to m_startDate or m_endDate, so it has to be written before refresh() reads
    // the range.
    stored = date;
    refresh();
}

QDateTime ReportsView::normalizedStartDate() const
{
    // The two dates may be picked in either order: From 20 May and To 3 May give the range 3 May
    // to 20 May, while the fields keep what the user chose.
    return std::min(m_startDate, m_endDate);
}

QDateTime ReportsView::normalizedEndDate() const
{
    return m_startDate > m_endDate ? m_startDate : m_endDate;
}

BusinessReport ReportsView::report() const
{
    // Only the orders of the range go to the service: it keeps those of every kind but
    // the two stock reports, which do not look at orders.
    return m_service.report(m_selectedReport, normalizedStartDate(), normalizedEndDate(), selectedRangeOrders(),
                            m_inventory, m_store.first<BusinessSettings>());
}

QList<CustomerOrder*> ReportsView::selectedRangeOrders() const
{
    return m_orderIndex.ordersInRange(normalizedStartDate(), normalizedEndDate());
}

QString ReportsView::safeFilename(const QString& name)
{
    return hyphenatedFilename(name);
}

void ReportsView::exportCSV()
{
    // m_isExporting is set for as long as exportDocument runs, so a second call arriving before it
    // returns does nothing. It is tested first, so such a call does not ask the date fields
    // either.
    if (m_isExporting || !m_datesTaken.mayGoOn(QStringLiteral("Not exported")))
        return;
    // The text is complete before the export starts; changes to the store during it do not reach
    // the file.
    const PlainTextExportDocument document{report().csv()};
    m_exportFilename = safeFilename(rawValue(m_selectedReport) + QStringLiteral("-report.csv"));
    m_isExporting = true;
    const ExportOutcome outcome
        = exportDocument(m_platform, this, document, ExportContentType::commaSeparatedText, m_exportFilename);
    m_isExporting = false;
    // An outcome that is neither written nor failed leaves the previous message standing.
    if (outcome.written())
        setExportMessage(QStringLiteral("Exported ") + outcome.fileName() + u'.');
    else if (outcome.failed())
        setExportMessage(QStringLiteral("Export failed: ") + outcome.error);
}

void ReportsView::printReport()
{
    if (!m_datesTaken.mayGoOn(QStringLiteral("Not printed")))
        return;
    // One report supplies the printed text, its title and the message, so the three agree.
    const BusinessReport shown = report();
    AppPrintService::printText(m_platform, this, shown.printableText(), shown.title);
    setExportMessage(QStringLiteral("Print dialog opened for ") + shown.title + u'.');
}

void ReportsView::setExportMessage(const QString& message)
{
    m_exportMessage = message;
    m_statusLabel->setText(message);
    // An empty message hides the line, which also gives its room in the column back.
    m_statusLabel->setVisible(!message.isEmpty());
}

void ReportsView::onObjectTypesChanged(const QSet<QString>& entityNames)
{
    // The order index has already heard of changed orders: it reads them again when asked.
    if (entityNames.contains(InventoryMaterial::staticEntityInfo().name()))
        reloadInventory();
    // Any record a report reads (orders, lines, reservations, customers, products,
    // materials, the settings) may have changed a figure: one refresh for the turn's
    // changes. Changes to other records leave the page as it is: over a long range a
    // report is worth not building again for nothing.
    static const QStringList read{
        CustomerOrder::staticEntityInfo().name(),    OrderLineItem::staticEntityInfo().name(),
        InventoryReservation::staticEntityInfo().name(), Customer::staticEntityInfo().name(),
        Product::staticEntityInfo().name(),          InventoryMaterial::staticEntityInfo().name(),
        BusinessSettings::staticEntityInfo().name()};
    if (std::any_of(read.begin(), read.end(), [&](const QString& name) { return entityNames.contains(name); }))
        refresh();
}

void ReportsView::reloadInventory()
{
    // This only replaces the list, sorted by name; whoever calls it has to call refresh()
    // afterwards for the low stock count and the rows to follow.
    m_inventory = m_store.fetch<InventoryMaterial>({{}, {SortDescriptor<InventoryMaterial>::by(&InventoryMaterial::name)}});
}

void ReportsView::refresh()
{
    // Low stock depends on the materials and not on the dates, so this card stays current even
    // when the rest is held back.
    m_lowStockCard->setValue(QString::number(
        std::count_if(m_inventory.begin(), m_inventory.end(), [](const InventoryMaterial* m) { return m->isLowStock(); })));
    // The rest is of the range: not worked out from a date a field kept while it shows a
    // refused text (the figures read "—" and the rows are not shown).
    m_reportHeldBack = !m_reportTaken.mayFollow(QStringLiteral("Not calculated"));
    // The flag outlives this call: setDate() reads it to accept an unchanged date, and the
    // textEdited handler reads it to try again.
    if (m_reportHeldBack) {
        for (MetricCard* card : {m_ordersCard, m_revenueCard, m_profitCard})
            card->setValue(FormRefusals::notWorkedOut());
        m_summary->setText(FormRefusals::notWorkedOut());
        m_rowsBadge->setStatus(FormRefusals::notWorkedOut(), secondaryTextColor(palette()));
        // The empty state is hidden as well, since it would claim that the report has no rows when
        // none were worked out. The model keeps its previous rows out of sight until the next full
        // refresh.
        m_noRows->setVisible(false);
        m_table->setVisible(false);
        return;
    }
    // The range's orders are found in the index by two binary searches, not a pass over every order.
    const ReportOrderIndex::RangeFigures range = m_orderIndex.figures(normalizedStartDate(), normalizedEndDate());
    // These three cards depend on the range alone, so switching to another kind of report leaves
    // their figures as they were.
    m_ordersCard->setValue(QString::number(range.count));
    m_revenueCard->setValue(range.revenue.currencyString());
    m_profitCard->setValue(range.profit.currencyString());

    // Built once and used for the title, the summary, the badge and the table, so they describe
    // the same state.
    const BusinessReport shown = report();
    m_reportTitle->setText(shown.title);
    m_summary->setText(shown.summary);
    m_rowsBadge->setStatus(QString::number(shown.rows.size()) + QStringLiteral(" rows"),
                           shown.rows.isEmpty() ? secondaryTextColor(palette()) : studioColor(StudioColor::blue));
    m_rowsModel->setRows(shown.rows);
    // Measured on every full refresh, because new rows can need other widths even when their
    // number stays the same.
    static_cast<ReportTable*>(m_table)->measure(shown.rows);
    m_noRows->setVisible(shown.rows.isEmpty());
    m_table->setVisible(!shown.rows.isEmpty());
}
