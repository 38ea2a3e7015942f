#pragma once

// Builds any of the sixteen business reports from the orders, materials and settings
// record it is handed, for an inclusive range of moments. It reads only what it is
// given, changes nothing, keeps nothing between calls and never fails: empty lists
// and a missing settings record give a report too.
//
// Order reports look at the orders dated in the range, whatever their status (only
// the outstanding balances leave refunded orders out); the two stock reports list
// the materials as they are now and ignore the range. Dates and amounts follow the
// owner's locale; days, weeks and months are those of the time zone the service is
// made with, the system's unless the caller names another.

#include "core/Decimal.h"
#include "services/reports/BusinessReport.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

class BusinessSettings;
class CustomerOrder;
class InventoryMaterial;

class BusinessReportService {
public:
    explicit BusinessReportService(const QTimeZone& timeZone = QTimeZone::systemTimeZone())
        : m_timeZone(timeZone)
    {
    }

    BusinessReport report(ReportKind kind, const QDateTime& startDate, const QDateTime& endDate,
                          const QList<CustomerOrder*>& orders, const QList<InventoryMaterial*>& inventory,
                          const BusinessSettings* settings) const;

    // The orders dated from `startDate` to `endDate`, both moments included, in the
    // given order; none when the start is after the end.
    static QList<CustomerOrder*> ordersInRange(const QList<CustomerOrder*>& orders, const QDateTime& startDate,
                                               const QDateTime& endDate);

    // The kind's title and the range as abbreviated dates: "Monthly Sales Mar 1, 2026 - Apr 1, 2026".
    static QString title(ReportKind kind, const QDateTime& startDate, const QDateTime& endDate);

    // The one-sentence summary of the kind, the same whatever the rows hold.
    static QString summary(ReportKind kind);

    // A value rounded to one place, ties to the even neighbour, in the locale's percent
    // form: 12.25 gives "12.2%" (in German "12,2 %").
    static QString percentageText(const Decimal& value);

private:
    QTimeZone m_timeZone;
};
