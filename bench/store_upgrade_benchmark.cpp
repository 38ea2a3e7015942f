// The store upgrade that gives every order the sales-tax rate it was priced at, on a
// store of 200,000 orders (the synthetic store's) whose taxes fit no single rate: each
// order was charged a rate of its own. Prints the upgrade step's own time against its
// target of 2 s, and the whole opening around it (the full check, the copy kept before
// the upgrade, the step and its write), median of three runs.
//
//   store_upgrade_benchmark [--orders=N]
//
// A measurement, not a test: it exits 0 whether the target is met or not.

#include "BenchText.h"
#include "SyntheticStore.h"

#include "core/SalesTax.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each order charged a rate of its own (5 % plus a ten-thousandth per order, cycling),
// its tax written as the editor would have written it then.
void chargeEveryOrderARateOfItsOwn(const QString& path)
{
    auto store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    int n = 0;
    for (CustomerOrder* order : store->fetch<CustomerOrder>()) {
        Decimal lines(0);
        for (const OrderLineItem* line : order->lineItems())
            lines += line->unitRetailPrice() * Decimal(line->quantity());
        const Decimal rate = Decimal(5) + Decimal(n++ % 40000) / Decimal(10000);
        order->setSalesTaxAmount(
            SalesTax::money(SalesTax::exactTax(SalesTax::taxableSubtotal(lines, order->discount()), rate)));
    }
    if (!store->save())
        std::fprintf(stderr, "could not save: %s\n", qPrintable(store->lastSaveError()));
}

// The store as the version before orders kept their rate left it.
bool makeItAnEarlierVersion(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const int rc = sqlite3_exec(db, "ALTER TABLE CustomerOrder DROP COLUMN salesTaxRate; PRAGMA user_version = 8",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

bool copy(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int orders = 200000;
    for (int i = 1; i < argc; ++i) {
        if (qstrncmp(argv[i], "--orders=", 9) == 0)
            orders = QByteArray(argv[i] + 9).toInt();
    }
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("earlier.store"));
    SyntheticStore::Sizes sizes;
    sizes.orders = orders;
    sizes.customers = std::max(1, orders / 4);
    std::printf("writing a store of %s orders, each charged a rate of its own…\n", withSeparators(orders).c_str());
    std::fflush(stdout);
    SyntheticStore::generate(original, sizes);
    chargeEveryOrderARateOfItsOwn(original);
    if (!makeItAnEarlierVersion(original)) {
        std::fprintf(stderr, "could not make the store an earlier version\n");
        return 1;
    }

    // The studio's schema with its last step timed.
    StoreSchema schema = WendlebrookSchema::models();
    double stepMs = 0;
    for (SchemaUpgrade& upgrade : schema.upgrades) {
        if (upgrade.fromVersion != schema.version - 1)
            continue;
        upgrade.apply = [step = upgrade.apply, &stepMs](SchemaEditor& editor) {
            QElapsedTimer timer;
            timer.start();
            step(editor);
            stepMs = double(timer.nsecsElapsed()) / 1e6;
        };
    }

    std::vector<double> steps;
    std::vector<double> openings;
    for (int run = 0; run < 3; ++run) {
        const QString path = folder.filePath(QStringLiteral("run-%1/default.store").arg(run));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!copy(original, path)) {
            std::fprintf(stderr, "could not copy the store\n");
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        try {
            auto store = StoreContext::open(path, schema, StoreContext::Loading::onFirstUse);
            openings.push_back(double(timer.nsecsElapsed()) / 1e6);
        } catch (const StoreError& error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
        steps.push_back(stepMs);
    }
    std::sort(steps.begin(), steps.end());
    std::sort(openings.begin(), openings.end());
    std::printf("load average: %s\n", loadAverage().c_str());
    std::printf("orders=%s upgrade_step_ms=%.0f target_ms=2000 opening_with_check_and_copy_ms=%.0f\n",
                withSeparators(orders).c_str(), steps[1], openings[1]);
    return 0;
}
