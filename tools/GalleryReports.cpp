#include "GalleryReports.h"

#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/screens/reports/ReportsView.h"

#include <QDateTime>
#include <QString>

namespace GalleryReports {

bool shoot(MainWindow& window, const std::function<bool(const QString&)>& save)
{
    window.rootView()->selectSection(AppSection::reports);
    auto* reports = qobject_cast<ReportsView*>(window.rootView()->currentScreen());
    if (!reports)
        return false;
    // The dates picked the other way round: the page reads them as one range.
    reports->setStartDate(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    reports->setEndDate(QDateTime(QDate(2026, 9, 1), QTime(0, 0)));
    reports->setSelectedReport(ReportKind::dailySales);
    if (!save(QStringLiteral("22-reports-daily-sales")))
        return false;
    reports->setSelectedReport(ReportKind::outstandingBalances);
    if (!save(QStringLiteral("22-reports-outstanding-balances")))
        return false;
    reports->setSelectedReport(ReportKind::grossMargin);
    if (!save(QStringLiteral("22-reports-gross-margin")))
        return false;
    // No order holds reserved material rows: the empty state.
    reports->setSelectedReport(ReportKind::materialUsage);
    return save(QStringLiteral("22-reports-no-rows"));
}

} // namespace GalleryReports
