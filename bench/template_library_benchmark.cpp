// Measures the template library: the 500 masters generated; a detailed template
// generated for each of them and its document read back; the library installed into
// an empty store and saved (10 categories, 500 masters, 10 samples). Then a SHA-256 of
// the whole library made with a fixed clock and counted identifiers: every stored field
// of the masters and of the 500 detailed templates, which must be the same on every run
// and every machine. Then the services the library page calls, with a detailed template
// for each of the 500 masters: the duplicate review of every neighbouring pair, a
// search query and the metrics (first with no document read yet, then first and
// repeated after the documents were read ahead in the slices the studio reads them in
// while idle), the master-list validation and the master CSV, with SHA-256 sums of the CSV
// and of the ten sample compact exports, which must also be the same on every run.
// It is a measurement, not a test: it exits 0 whether the targets are met or not (and
// 1 only when a document does not read back).
//
//   template_library_benchmark [--runs=N]
//
// Each time is the median of N runs (5 by default), after one untimed run.

#include "core/UuidSource.h"
#include "models/WendlebrookSchema.h"
#include "services/templatelibrary/TemplateDocumentReadAhead.h"
#include "services/templatelibrary/TemplateDuplicateDetector.h"
#include "services/templatelibrary/TemplateLibraryImportExportService.h"
#include "services/templatelibrary/TemplateLibraryMetricsService.h"
#include "services/templatelibrary/TemplateLibrarySearchService.h"
#include "services/templatelibrary/TemplateLibrarySeeder.h"
#include "services/templatelibrary/TemplateLibraryValidator.h"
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

// One run, with nothing run before it: for what happens only the first time.
double onceMilliseconds(const std::function<void()>& run)
{
    const Clock::time_point start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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

template <typename Record>
QList<Record*> pointers(const std::vector<std::unique_ptr<Record>>& records)
{
    QList<Record*> list;
    for (const auto& record : records)
        list.append(record.get());
    return list;
}

// The services of the library page over the whole library; prints its figures.
void measureLibraryServices(int runs)
{
    const TemplateLibrarySeeder seeder = fixedSeeder();
    const std::vector<std::unique_ptr<TemplateMasterRecord>> masterRecords = seeder.generateMasterRecords();
    std::vector<std::unique_ptr<CraftTemplate>> detailedRecords;
    for (const auto& master : masterRecords)
        detailedRecords.push_back(seeder.generateDetailedTemplate(*master));
    const QList<TemplateMasterRecord*> masters = pointers(masterRecords);
    const QList<CraftTemplate*> detailed = pointers(detailedRecords);

    const TemplateDuplicateDetector detector;
    int flags = 0;
    const double reviewTime = medianMilliseconds(runs, [&] {
        flags = 0;
        for (qsizetype i = 1; i < masters.size(); ++i) {
            if (detector.compare(*masters.at(i - 1), *masters.at(i)))
                ++flags;
        }
    });

    const QString query = QStringLiteral("wedding sign");
    const auto searchWith = [&](TemplateLibrarySearchService& service, const QList<CraftTemplate*>& templates) {
        return service.search(masters, templates, query, std::nullopt, std::nullopt, std::nullopt, false).size();
    };
    // Once each, as the page would meet them had nothing read the documents yet.
    qsizetype found = 0;
    const double coldSearchTime = onceMilliseconds([&] {
        TemplateLibrarySearchService service;
        found = searchWith(service, detailed);
    });
    const double coldMetricsTime = onceMilliseconds([&] {
        TemplateLibraryMetricsService service;
        service.metrics(masters, detailed, {});
    });

    // What the studio does while idle, on another copy of the templates: documents read
    // ahead in slices of the size its idle steps take.
    std::vector<std::unique_ptr<CraftTemplate>> readAheadRecords;
    for (const auto& master : masterRecords)
        readAheadRecords.push_back(seeder.generateDetailedTemplate(*master));
    const QList<CraftTemplate*> readAhead = pointers(readAheadRecords);
    double longestSlice = 0;
    for (qsizetype first = 0; first < readAhead.size(); first += 12) {
        longestSlice = std::max(longestSlice, onceMilliseconds([&] {
            for (qsizetype i = first; i < std::min(readAhead.size(), first + 12); ++i)
                readTemplateDocumentAhead(*readAhead[i]);
        }));
    }
    // The page's first query and first metrics after that, each with a new service.
    const double firstSearchTime = medianMilliseconds(runs, [&] {
        TemplateLibrarySearchService service;
        found = searchWith(service, readAhead);
    });
    TemplateLibrarySearchService search;
    const double repeatedSearchTime = medianMilliseconds(runs, [&] { found = searchWith(search, readAhead); });

    TemplateValidationReport validation;
    const double validationTime
        = medianMilliseconds(runs, [&] { validation = TemplateLibraryValidator::validateMasterList(masters); });

    TemplateLibraryMetrics metrics;
    const double firstMetricsTime = medianMilliseconds(runs, [&] {
        TemplateLibraryMetricsService service;
        metrics = service.metrics(masters, readAhead, {});
    });
    TemplateLibraryMetricsService metricsService;
    const double repeatedMetricsTime
        = medianMilliseconds(runs, [&] { metrics = metricsService.metrics(masters, readAhead, {}); });

    QString csv;
    const double csvTime
        = medianMilliseconds(runs, [&] { csv = TemplateLibraryImportExportService::exportMasterCSV(masters); });

    QCryptographicHash samplesHash(QCryptographicHash::Sha256);
    for (const auto& sample : seeder.generateSampleDetailedTemplates(masters))
        samplesHash.addData(TemplateLibraryImportExportService::exportCompactJSON(*sample).toUtf8());

    std::printf("%-52s %9d\n", "duplicate flags among neighbours", flags);
    report("duplicate review of 499 neighbouring pairs", reviewTime, "<= 50 ms");
    std::printf("%-52s %9lld\n", "masters found for \"wedding sign\"", static_cast<long long>(found));
    report("search, first query, no document read yet", coldSearchTime, "shown only");
    report("longest idle step reading 12 documents ahead", longestSlice, "shown only");
    report("search, first query after the read-ahead", firstSearchTime, "<= 16 ms");
    report("search, repeated query", repeatedSearchTime, "<= 16 ms");
    std::printf("%-52s %9lld errors, %lld warning\n", "master-list validation",
                static_cast<long long>(validation.errors.size()), static_cast<long long>(validation.warnings.size()));
    report("master-list validation", validationTime, "shown only");
    const Decimal margin = metrics.averageGrossMargin.rounded(1, Decimal::RoundingMode::bankers);
    std::printf("%-52s %9s\n", "average gross margin (%)", qPrintable(margin.toString()));
    report("metrics, first, no document read yet", coldMetricsTime, "shown only");
    report("metrics, first after the read-ahead", firstMetricsTime, "<= 100 ms");
    report("metrics, repeated", repeatedMetricsTime, "<= 100 ms");
    report("master CSV", csvTime, "shown only");
    std::printf("%-52s %s\n", "SHA-256 of the master CSV",
                QCryptographicHash::hash(csv.toUtf8(), QCryptographicHash::Sha256).toHex().constData());
    std::printf("%-52s %s\n", "SHA-256 of the ten sample compact exports", samplesHash.result().toHex().constData());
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
    measureLibraryServices(runs);
    return unreadable == 0 ? 0 : 1;
}
