#pragma once

// The "Studio Tools" section: the owner's maintenance desk. Installs the template
// library, exports the backup summary as a JSON file, and shows the library's health,
// the release checklist and a snapshot of what the store holds.
//
// The figures are kept with the store: the page shows them as they were last worked out,
// after working out again those that read a record type changed since (on opening, and
// once for all the changes of one turn while open), never while painting. The
// page's only writes are the library installation, saved at once, and the exported file.

#include "core/StudioClock.h"
#include "services/studiotools/StudioToolsFigures.h"

#include <QList>
#include <QString>
#include <QWidget>

class InfoRow;
class MetricCard;
class PageHeader;
class PlatformServices;
class QLabel;
class QProgressBar;
class QPushButton;
class StatusBadge;
class StoreContext;
struct StudioEnvironment;

class StudioToolsView : public QWidget {
    Q_OBJECT
public:
    explicit StudioToolsView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~StudioToolsView() override;

    // The moment a backup is made at and named after (its date in UTC), and the time
    // stamp of the library records installed.
    StudioClock now = systemNow;
    // A backup still being made after this many milliseconds shows its progress.
    int progressDelayMilliseconds = 300;

    // Makes the backup of the store as it is now and offers it as a JSON file named
    // after today's date in UTC; says in the status line what became of it.
    void exportBackup();
    // Inserts whatever of the template library the store lacks (nothing when it is
    // complete, also before a save), then saves the store.
    void seedTemplateLibrary();

    QString statusMessage() const { return m_statusMessage; }
    QString exportFilename() const { return m_exportFilename; }
    bool isExporting() const { return m_isExporting; }
    const StudioToolsFigures& figures() const { return m_figures; }

    PageHeader* header() const { return m_header; }
    QPushButton* backupButton() const { return m_backupButton; }
    QPushButton* installButton() const { return m_installButton; }
    QPushButton* exportButton() const { return m_exportButton; }
    const QList<MetricCard*>& metricCards() const { return m_cards; }
    MetricCard* metricCard(const QString& title) const;
    // A row of the library health or the data snapshot panel, by its label.
    InfoRow* infoRow(const QString& label) const;
    QProgressBar* libraryProgress() const { return m_libraryProgress; }
    // The master-list errors shown as the verdict (at most two); empty when the badge shows.
    QStringList verdictLines() const;
    StatusBadge* validBadge() const { return m_validBadge; }
    // The release checklist's rows, in order.
    const QList<QWidget*>& releaseRows() const { return m_releaseRows; }
    QLabel* statusLabel() const { return m_statusLabel; }

private:
    QWidget* maintenancePanel();
    QWidget* libraryHealthPanel();
    QWidget* releasePanel();
    QWidget* dataSummaryPanel();
    void refreshFigures();
    // Shows the figures as they are now.
    void showFigures();
    void setStatusMessage(const QString& message);

    StoreContext& m_store;
    PlatformServices& m_platform;
    StudioToolsFigures& m_figures;

    QString m_statusMessage;
    QString m_exportFilename = QStringLiteral("thistlemarch-pro-backup.json");
    bool m_isExporting = false;

    PageHeader* m_header = nullptr;
    QPushButton* m_backupButton = nullptr;
    QPushButton* m_installButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QList<MetricCard*> m_cards;
    QList<InfoRow*> m_infoRows;
    QProgressBar* m_libraryProgress = nullptr;
    QList<QLabel*> m_verdictLabels;
    StatusBadge* m_validBadge = nullptr;
    QList<QWidget*> m_releaseRows;
    QLabel* m_statusLabel = nullptr;
};
