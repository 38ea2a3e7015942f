// The sixteen business reports on the synthetic store (20,000 orders with five lines
// each, 2,000 materials), over a range that holds every order: the report service's
// own computation of each kind (median of several runs), then the reports page chosen
// in the sidebar of an open 1280 × 800 window and switched to each kind, layout and
// painting included. Every second order also gets two reserved-material rows (made in
// memory, not saved), so the material usage report has work to do. Prints each figure
// beside the 100 ms target and the slowest of each set. A measurement, not a test: it
// exits 0 whether the target is met.
//
//   reports_benchmark [runs [orders]]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/BusinessSettings.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "services/reports/BusinessReportService.h"
#include "store/StoreContext.h"
#include "ui/screens/reports/ReportsView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace ScreenTiming;
constexpr double kTarget = 100;

// Two reservations on every second order, named after materials of the store.
void reserveMaterials(StoreContext& store)
{
    const QList<InventoryMaterial*> materials = store.fetch<InventoryMaterial>();
    if (materials.isEmpty())
        return;
    const QList<CustomerOrder*> orders = store.fetch<CustomerOrder>();
    for (qsizetype i = 0; i < orders.size(); i += 2) {
        QList<InventoryReservation*> reservations;
        for (qsizetype k = 0; k < 2; ++k) {
            InventoryMaterial* material = materials.at((i * 7 + k * 13) % materials.size());
            reservations.append(new InventoryReservation(QUuid::createUuid(), material, material->name(),
                                                         Decimal::fromScaled(125 + i % 400, 2),
                                                         orders.at(i)->orderDate(), std::nullopt));
        }
        orders.at(i)->setMaterialReservations(reservations);
    }
    store.processPendingChanges();
}

struct Slowest {
    std::string what;
    Timing timing;
    void note(const std::string& name, const Timing& t)
    {
        if (t.wall > timing.wall) {
            what = name;
            timing = t;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    SyntheticStore::Sizes sizes;
    if (argc > 2)
        sizes.orders = std::max(1, std::atoi(argv[2]));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    std::printf("Writing the synthetic store (%d orders, %d lines, %d materials)...\n", sizes.orders,
                sizes.lineItems(), sizes.materials);
    std::fflush(stdout);
    std::unique_ptr<StoreContext> store = SyntheticStore::writeAndOpen(path, sizes);
    reserveMaterials(*store);

    // What the page hands the service: orders by date, materials by name, the settings.
    const QList<CustomerOrder*> orders
        = store->fetch<CustomerOrder>({{}, {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderDate)}});
    const QList<InventoryMaterial*> inventory
        = store->fetch<InventoryMaterial>({{}, {SortDescriptor<InventoryMaterial>::by(&InventoryMaterial::name)}});
    const BusinessSettings* settings = store->first<BusinessSettings>();
    const QDateTime start = orders.first()->orderDate();
    const QDateTime end = orders.last()->orderDate();
    // Reading every line and reservation once, as the page's first report does.
    for (const CustomerOrder* order : orders)
        (void)order->lineItems().size(), (void)order->materialReservations().size();

    const BusinessReportService service;
    std::printf("\nReport service, every order in range (median of %d runs)\n", runs);
    Slowest slowestReport;
    for (ReportKind kind : allCases<ReportKind>()) {
        qsizetype rows = 0;
        const Timing timing = medianOf(runs, [&] {
            rows = service.report(kind, start, end, orders, inventory, settings).rows.size();
        });
        const std::string name = rawValue(kind).toStdString() + " (" + std::to_string(rows) + " rows)";
        report(name, timing, kTarget);
        slowestReport.note(rawValue(kind).toStdString(), timing);
    }
    std::printf("  slowest: %s, %.1f ms (processor %.1f ms)   %s %.0f ms\n", slowestReport.what.c_str(),
                slowestReport.timing.wall, slowestReport.timing.cpu,
                slowestReport.timing.wall <= kTarget ? "within" : "OVER", kTarget);

    // The page: chosen in the sidebar, then each kind picked over the whole range.
    PreparedWindow prepared(*store);
    std::printf("\nReports page (median of %d runs; layout and painting included)\n", runs);
    const Timing opening = medianOf(
        runs, [&] { prepared.choose(AppSection::reports); }, [&] { prepared.choose(AppSection::dashboard); });
    report("open the page from the sidebar", opening, kTarget);
    auto* page = qobject_cast<ReportsView*>(prepared.root().currentScreen());
    if (!page) {
        std::printf("  the section did not show the reports page\n");
        return 0;
    }
    page->setStartDate(start);
    page->setEndDate(end);
    paint(prepared.window);
    Slowest slowestPage;
    const std::vector<ReportKind> kinds = allCases<ReportKind>();
    for (ReportKind kind : kinds) {
        const ReportKind other = kind == ReportKind::cancellationRate ? ReportKind::grossMargin
                                                                       : ReportKind::cancellationRate;
        const Timing timing = medianOf(
            runs,
            [&] {
                page->setSelectedReport(kind);
                paint(prepared.window);
            },
            [&] {
                page->setSelectedReport(other);
                paint(prepared.window);
            });
        report("pick \"" + rawValue(kind).toStdString() + "\"", timing, kTarget);
        slowestPage.note(rawValue(kind).toStdString(), timing);
    }
    std::printf("  slowest: %s, %.1f ms (processor %.1f ms)   %s %.0f ms\n", slowestPage.what.c_str(),
                slowestPage.timing.wall, slowestPage.timing.cpu,
                slowestPage.timing.wall <= kTarget ? "within" : "OVER", kTarget);
    return 0;
}
