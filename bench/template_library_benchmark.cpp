// Measures the template library: the 500 masters generated; a detailed template
// generated for each of them and its document read back; the library installed into
// an empty store and saved (10 categories, 500 masters, 10 samples). Then a SHA-256 of
// the whole library made with a fixed clock and counted identifiers: every stored field
// of the masters and of the 500 detailed templates, which must be the same on every run
// and every machine. It is a measurement, not a test: it exits 0 whether the targets
// are met or not (and 1 only when a document does not read back).
//
//   template_library_benchmark [--runs=N]
//
// Each time is the median of N runs (5 by default), after one untimed run.

#include "core/UuidSource.h"
#include "models/WendlebrookSchema.h"
#include "services/templatelibrary/TemplateLibrarySeeder.h"
#include "store/EntityInfo.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double medianMilliseconds(int runs, const std::function<void()>& run, const std::function<void()>& prepare = {})
{
    if (prepare)
        prepare();
    run();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const Clock::time_point start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, double milliseconds, const char* target)
{
    std::printf("%-52s %9.1f ms   (target %s)\n", what, milliseconds, target);
}

TemplateLibrarySeeder fixedSeeder()
{
    const QDateTime now(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
    return TemplateLibrarySeeder([now] { return now; }, countingUuids());
}

// Every stored attribute of the record as the store writes it, in field order.
void addRecord(QCryptographicHash& hash, const StoreObject& record)
{
    for (const auto& field : record.entityInfo().fields()) {
        if (field->kind() != FieldInfo::Kind::attribute)
            continue;
        const QByteArray bytes = field->storedBytes(record);
        hash.addData(QByteArray::number(bytes.size()));
        hash.addData(bytes);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (argument.startsWith("--runs="))
            runs = std::max(1, argument.mid(7).toInt());
    }

    const TemplateLibrarySeeder seeder;
    std::vector<std::unique_ptr<TemplateMasterRecord>> masters;
    const double mastersTime = medianMilliseconds(runs, [&] { masters = seeder.generateMasterRecords(); });

    int unreadable = 0;
    const double detailedTime = medianMilliseconds(runs, [&] {
        unreadable = 0;
        for (const auto& master : masters) {
            const std::unique_ptr<CraftTemplate> detailed = seeder.generateDetailedTemplate(*master);
            if (!detailed->readContent())
                ++unreadable;
        }
    });

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<StoreContext> store;
    qsizetype rows = 0;
    const double installTime = medianMilliseconds(
        runs,
        [&] {
            seeder.seedIfNeeded(*store, {}, {}, {});
            store->save();
            rows = store->count<TemplateCategoryRecord>() + store->count<TemplateMasterRecord>()
                + store->count<CraftTemplate>();
        },
        [&] {
            store.reset();
            folder = std::make_unique<QTemporaryDir>();
            store = StoreContext::open(folder->filePath("default.store"), WendlebrookSchema::models());
            store->setAutosaveEnabled(false);
        });
    const QString saveError = store->lastSaveError();
    store.reset();

    QCryptographicHash hash(QCryptographicHash::Sha256);
    const TemplateLibrarySeeder fixed = fixedSeeder();
    const std::vector<std::unique_ptr<TemplateMasterRecord>> fixedMasters = fixed.generateMasterRecords();
    for (const auto& master : fixedMasters)
        addRecord(hash, *master);
    for (const auto& master : fixedMasters)
        addRecord(hash, *fixed.generateDetailedTemplate(*master));

    std::printf("%-52s %9zu\n", "masters generated", masters.size());
    report("500 masters generated", mastersTime, "shown only");
    std::printf("%-52s %9d\n", "detailed templates that do not read back", unreadable);
    report("500 detailed templates generated and read back", detailedTime, "shown only");
    std::printf("%-52s %9lld\n", "rows installed", static_cast<long long>(rows));
    report("install into an empty store and save", installTime, "<= 500 ms");
    if (!saveError.isEmpty())
        std::printf("save failed: %s\n", qPrintable(saveError));
    std::printf("%-52s %s\n", "SHA-256 of the library (fixed sources)", hash.result().toHex().constData());
    return unreadable == 0 ? 0 : 1;
}
