// The store upgrade that gives every order the sales-tax rate it was priced at, on a
// store of 200,000 orders (the synthetic store's) whose taxes fit no single rate: each
// order was charged a rate of its own. Prints the upgrade step's own time against its
// target of 2 s; beside it, in the same runs, a raw pass over the same orders with
// SQLite alone (the step's two queries read to their end, the rate's column added and
// one plain UPDATE of every order's rate, in one transaction, its commit outside the
// time as the step's is) and the step's time over it, against at most twice, which
// holds whatever the machine; and the whole opening around the step (the full check,
// the copy kept before the upgrade, the step and its write).
// Medians of three runs.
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

// Runs `sql` to its end, reading every column of every row as text, as a reader of the
// rows must.
bool readAll(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    std::size_t bytes = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            sqlite3_column_text(statement, c);
            bytes += std::size_t(sqlite3_column_bytes(statement, c));
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE && bytes > 0;
}

struct RawPass {
    double ms = -1; // negative when it failed
    double updateMs = 0;
};

// The raw pass over the orders of the store at `path`: what SQLite alone takes to read
// what the upgrade reads (each order's figures and its lines) and to write every
// order's rate in one plain UPDATE, in one transaction.
RawPass rawPass(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA synchronous = FULL; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    QElapsedTimer timer;
    timer.start();
    const bool read =
        readAll(db, "SELECT _pk, discount, salesTaxAmount FROM CustomerOrder ORDER BY _pk")
        && readAll(db, "SELECT list.owner, line.quantity, line.unitRetailPrice FROM CustomerOrder_lineItems list "
                       "JOIN OrderLineItem line ON line._pk = list.member ORDER BY list.owner, list.position");
    const double readMs = double(timer.nsecsElapsed()) / 1e6;
    const bool written = read
        && sqlite3_exec(db,
                        "ALTER TABLE CustomerOrder ADD COLUMN salesTaxRate; "
                        "UPDATE CustomerOrder SET salesTaxRate = salesTaxAmount",
                        nullptr, nullptr, nullptr)
            == SQLITE_OK;
    RawPass pass;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        pass = {ms, ms - readMs};
    sqlite3_close(db);
    return pass;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    std::vector<double> rawPasses;
    std::vector<double> rawUpdates;
    std::vector<double> ratios;
    std::vector<double> openings;
    for (int run = 0; run < 3; ++run) {
        const QString folderOfRun = folder.filePath(QStringLiteral("run-%1").arg(run));
        const QString path = folderOfRun + QStringLiteral("/default.store");
        const QString rawPath = folderOfRun + QStringLiteral("/raw.store");
        QDir().mkpath(folderOfRun);
        if (!copy(original, path) || !copy(original, rawPath)) {
            std::fprintf(stderr, "could not copy the store\n");
            return 1;
        }
        const RawPass raw = rawPass(rawPath);
        if (raw.ms < 0) {
            std::fprintf(stderr, "the raw pass failed\n");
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
        rawPasses.push_back(raw.ms);
        rawUpdates.push_back(raw.updateMs);
        ratios.push_back(stepMs / raw.ms);
    }
    std::printf("load average: %s\n", loadAverage().c_str());
    std::printf("orders=%s upgrade_step_ms=%.0f target_ms=2000 raw_pass_ms=%.0f (its plain UPDATE %.0f) "
                "step_over_raw_pass=%.2f target_at_most=2.00 opening_with_check_and_copy_ms=%.0f\n",
                withSeparators(orders).c_str(), median(steps), median(rawPasses), median(rawUpdates),
                median(ratios), median(openings));
    return 0;
}
