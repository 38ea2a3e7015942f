#pragma once

// The "Reports" section: the owner picks one of the sixteen business reports and a
// range of dates, reads four figures for the range and the report's rows, exports the
// report as a CSV file and prints it.
//
// The report is built afresh by the report service whenever the choice, the dates or
// the records change, from the orders of the range only: the store's order index finds
// them, and the range's count and sums, without a pass over every order. The screen
// writes nothing to the store.

#include "core/StudioClock.h"
#include "services/reports/BusinessReport.h"
#include "services/reports/BusinessReportService.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/StoppedLine.h"

#include <QSet>
#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class BusinessSettings;
class CustomerOrder;
class DateField;
class EmptyStateView;
class InventoryMaterial;
class MetricCard;
class PageHeader;
class PlatformServices;
class QComboBox;
class ReportOrderIndex;
class QLabel;
class QPushButton;
class QTableView;
class StatusBadge;
class StoreContext;
struct StudioEnvironment;

// The report's rows as three columns, "Label", "Value" and "Detail", each cell the
// row's text unchanged. Rows are replaced in place when the count stays.
class ReportRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<BusinessReportRow>& rows);
    const QList<BusinessReportRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<BusinessReportRow> m_rows;
};

class ReportsView : public QWidget {
    Q_OBJECT
public:
    // The range starts one calendar month before `now` and ends at `now`.
    explicit ReportsView(StudioEnvironment& environment, const StudioClock& now = systemNow,
                         QWidget* parent = nullptr);
    ~ReportsView() override;

    ReportKind selectedReport() const { return m_selectedReport; }
    // Also shown in the picker.
    void setSelectedReport(ReportKind kind);
    // The dates as picked, time of day included; either may be the later one.
    QDateTime startDate() const { return m_startDate; }
    QDateTime endDate() const { return m_endDate; }
    // Also shown in the date pickers.
    void setStartDate(const QDateTime& date);
    void setEndDate(const QDateTime& date);
    // The earlier and the later of the two picked dates.
    QDateTime normalizedStartDate() const;
    QDateTime normalizedEndDate() const;

    // The selected report over the normalised range, built now from the records.
    BusinessReport report() const;
    // The orders dated in the normalised range, bounds included, by order date.
    QList<CustomerOrder*> selectedRangeOrders() const;

    // Offers the report's CSV under "<title>-report.csv" (with "/", ":" and spaces
    // made "-") and says in the status line what became of it.
    void exportCSV();
    // Prints the report's text under its title, then says the dialog was opened.
    void printReport();
    // Both stop while a date field holds a text it refused (the report would cover the
    // date it kept): that field takes the focus and the status line names it.

    QString exportMessage() const { return m_exportMessage; }
    QString exportFilename() const { return m_exportFilename; }
    bool isExporting() const { return m_isExporting; }
    static QString safeFilename(const QString& name);

    PageHeader* header() const { return m_header; }
    QPushButton* exportButton() const { return m_exportButton; }
    QPushButton* printButton() const { return m_printButton; }
    QComboBox* reportPicker() const { return m_reportPicker; }
    DateField* fromPicker() const { return m_fromPicker; }
    DateField* toPicker() const { return m_toPicker; }
    StatusBadge* rowsBadge() const { return m_rowsBadge; }
    MetricCard* ordersCard() const { return m_ordersCard; }
    MetricCard* revenueCard() const { return m_revenueCard; }
    MetricCard* profitCard() const { return m_profitCard; }
    MetricCard* lowStockCard() const { return m_lowStockCard; }
    QLabel* reportTitleLabel() const { return m_reportTitle; }
    QLabel* summaryLabel() const { return m_summary; }
    QTableView* table() const { return m_table; }
    ReportRowsModel* rowsModel() const { return m_rowsModel; }
    // "No rows for this report": shown in place of the table while the report has none.
    EmptyStateView* noRowsState() const { return m_noRows; }
    QLabel* statusLabel() const { return m_statusLabel; }
    // Under the range: why the figures and the report are not worked out (while a date
    // holds a text it refused the range's figures, the summary and the row count read
    // "—" and no rows are shown); hidden while it has nothing to say.
    QLabel* reportStoppedLine() const { return m_reportStopped; }

private:
    void onObjectTypesChanged(const QSet<QString>& entityNames);
    void reloadInventory();
    // Shows the figures, the report and the badge for the current choice and records.
    void refresh();
    // Keeps one of the two dates and shows its day in its picker.
    void setDate(QDateTime& stored, DateField* picker, const QDateTime& date);
    void setExportMessage(const QString& message);

    StoreContext& m_store;
    PlatformServices& m_platform;
    BusinessReportService m_service;
    // The orders by date, shared with every reports page on the store.
    ReportOrderIndex& m_orderIndex;

    QList<InventoryMaterial*> m_inventory;
    ReportKind m_selectedReport = ReportKind::monthlySales;
    QDateTime m_startDate;
    QDateTime m_endDate;
    QString m_exportFilename = QStringLiteral("craft-report.csv");
    bool m_isExporting = false;
    QString m_exportMessage;
    // Whether both dates are the ones typed, so the report may be handed on; otherwise
    // the status line says what was not done and why.
    FormRefusals::Gate m_datesTaken{this, [this](const QString& text) { setExportMessage(text); }};
    StoppedLine* m_reportStopped = nullptr;
    bool m_reportHeldBack = false;
    FormRefusals::Gate m_reportTaken{this, [this](const QString& text) { m_reportStopped->say(text); }};

    PageHeader* m_header = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QComboBox* m_reportPicker = nullptr;
    DateField* m_fromPicker = nullptr;
    DateField* m_toPicker = nullptr;
    StatusBadge* m_rowsBadge = nullptr;
    MetricCard* m_ordersCard = nullptr;
    MetricCard* m_revenueCard = nullptr;
    MetricCard* m_profitCard = nullptr;
    MetricCard* m_lowStockCard = nullptr;
    QLabel* m_reportTitle = nullptr;
    QLabel* m_summary = nullptr;
    QTableView* m_table = nullptr;
    ReportRowsModel* m_rowsModel = nullptr;
    EmptyStateView* m_noRows = nullptr;
    QLabel* m_statusLabel = nullptr;
};
