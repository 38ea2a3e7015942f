// The studio tools page and the pages beside it in the sidebar of an open 1280 × 800
// window over the synthetic store (5,000 customers, 20,000 orders, 2,000 products,
// 2,000 materials) with the template library installed: Studio Tools and Suppliers
// chosen until painted and refreshed after one change of a record they show; Marketing
// Studio, SVG Export Center and Help and Training chosen until painted; and the backup
// of the whole store made and written to a file, with the file's size. Prints each
// figure beside its target (50 ms for a page, 1 s for the backup). A measurement, not a
// test: it exits 0 whether the targets are met.
//
//   studio_tools_benchmark [runs]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "services/backup/StudioBackupService.h"
#include "services/shell/PlainTextExportDocument.h"
#include "services/studiotools/StudioToolsFigures.h"
#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/screens/studiotools/StudioToolsView.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace ScreenTiming;
constexpr double kPageTarget = 50;
constexpr double kBackupTarget = 1000;

// Lets the store announce the turn's change and the page refresh and paint.
void settle(PreparedWindow& prepared)
{
    for (int i = 0; i < 3; ++i)
        paint(prepared.window);
}

void measureVisit(PreparedWindow& prepared, AppSection section, int runs)
{
    std::printf("\n%s\n", title(section).toStdString().c_str());
    // From a section that reads nothing large, so the figure is this page's own.
    const auto away = [&] { prepared.choose(AppSection::settings); };
    away();
    report("first visit (build and paint)", timed([&] { prepared.choose(section); }), kPageTarget);
    report("choosing the section (build and paint)", medianOf(runs, [&] { prepared.choose(section); }, away),
           kPageTarget);
}

// One change to a record the open page shows, made `runs` times (each run undoes the
// one before), with the refresh and repaint that follow.
void measureChange(PreparedWindow& prepared, const std::string& what, int runs, const std::function<void(bool)>& change)
{
    // The pages left before are deleted once the event loop turns; processing events in
    // here does not delete them, so they would still refresh with the open page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool flip = false;
    report(what, medianOf(runs, [&] {
               flip = !flip;
               change(flip);
               settle(prepared);
           }),
           kPageTarget);
}

void measureBackup(StoreContext& store, const QString& folder, int runs)
{
    std::printf("\nBackup JSON\n");
    const StudioBackupService service;
    std::optional<StudioBackupDocument> backup;
    // The first sort makes a collation key per name; later ones find the same names.
    report("the nine lists in their order (first)", timed([&] { (void)StudioBackupLists::read(store); }),
           kBackupTarget);
    const Timing read = medianOf(runs, [&] { (void)StudioBackupLists::read(store); });
    report("the nine lists in their order", read, kBackupTarget);
    const StudioBackupLists lists = StudioBackupLists::read(store);
    const Timing encode = medianOf(runs, [&] {
        backup = service.backupJSON(lists.customers, lists.products, lists.orders, lists.inventory,
                                    lists.designTemplates, lists.aiIdeas, lists.templateMasters,
                                    lists.detailedTemplates, lists.proofRecords);
    });
    report("backupJSON", encode, kBackupTarget);
    if (!backup || !backup->succeeded()) {
        std::printf("  the backup failed: %s\n", qPrintable(backup ? backup->errorDescription : QString()));
        return;
    }
    const QString path = folder + QStringLiteral("/thistlemarch-pro-backup.json");
    const PlainTextExportDocument document{*backup->json};
    const Timing write = medianOf(runs, [&] { (void)document.write(path); });
    report("writing the file", write, kBackupTarget);
    const Timing whole = medianOf(runs, [&] {
        const StudioBackupLists made = StudioBackupLists::read(store);
        const StudioBackupDocument text
            = service.backupJSON(made.customers, made.products, made.orders, made.inventory, made.designTemplates,
                                 made.aiIdeas, made.templateMasters, made.detailedTemplates, made.proofRecords);
        (void)PlainTextExportDocument{text.json.value_or(QString())}.write(path);
    });
    report("lists, backupJSON and write together", whole, kBackupTarget);
    std::printf("  file size: %lld bytes (%.1f MB)\n", static_cast<long long>(QFileInfo(path).size()),
                double(QFileInfo(path).size()) / (1024.0 * 1024.0));
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    const SyntheticStore::Sizes sizes;
    QTemporaryDir folder;
    std::printf("Writing the synthetic store (%d customers, %d orders, %d products, %d materials) and the "
                "template library...\n",
                sizes.customers, sizes.orders, sizes.products, sizes.materials);
    std::fflush(stdout);
    std::unique_ptr<StoreContext> store
        = SyntheticStore::writeWithTemplateLibrary(folder.filePath(QStringLiteral("default.store")), sizes);
    PreparedWindow prepared(*store);
    std::printf("Median of %d runs; each page figure includes the layout and painting that follow.\n", runs);

    measureVisit(prepared, AppSection::studioTools, runs);
    auto* tools = qobject_cast<StudioToolsView*>(prepared.root().currentScreen());
    CustomerOrder* order = store->fetch<CustomerOrder>().front();
    const Decimal deposit = order->depositAmount();
    measureChange(prepared, "an order's deposit changed", runs,
                  [&](bool flip) { order->setDepositAmount(flip ? deposit + Decimal(1) : deposit); });
    InventoryMaterial* material = store->fetch<InventoryMaterial>().front();
    const Decimal onHand = material->quantityOnHand();
    measureChange(prepared, "a material's quantity changed", runs,
                  [&](bool flip) { material->setQuantityOnHand(flip ? onHand + Decimal(1) : onHand); });
    if (tools)
        std::printf("  (the page shows %lld customers, %lld orders, %lld master templates; balances %s)\n",
                    static_cast<long long>(tools->figures().customerCount),
                    static_cast<long long>(tools->figures().orderCount),
                    static_cast<long long>(tools->figures().libraryMetrics.masterTemplateCount),
                    tools->figures().outstandingBalances == outstandingBalances(store->fetch<CustomerOrder>())
                        ? "up to date"
                        : "NOT up to date");

    measureVisit(prepared, AppSection::suppliers, runs);
    const QString supplier = material->supplier();
    measureChange(prepared, "a material's supplier changed", runs,
                  [&](bool flip) { material->setSupplier(flip ? QStringLiteral("Benchmark Supplies") : supplier); });
    for (AppSection section : {AppSection::marketingStudio, AppSection::svgExportCenter, AppSection::helpTraining})
        measureVisit(prepared, section, runs);

    measureBackup(*store, folder.path(), runs);
    return 0;
}
