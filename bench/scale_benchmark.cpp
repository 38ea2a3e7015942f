// The store's load against a raw SQLite read of the same rows, on the synthetic store
// at 1,000, 20,000, 100,000 and 200,000 orders (every other record type at its usual
// size). Per size, one line:
//
//   orders=N load_ms=… raw_ms=… ratio=… first_ratio=… rss_mb=…
//
// load_ms: a load in a process that has loaded the store before (the store opened and
// every record read); raw_ms: every column of every table the store reads, read into
// plain values with SQLite alone; ratio = load_ms / raw_ms; first_ratio: the first load
// in a fresh process over raw_ms; rss_mb: the growth of resident memory over that first
// load. Each size runs in three child processes (this program started again with
// --child), each doing the first load, a raw read and a warm load, in that order; every
// figure is the median of the three. The file is read once beforehand so that the
// system's file cache is warm for every run.
//
//   scale_benchmark [FOLDER] [--orders=N,N,...]
//
// FOLDER keeps the generated stores ("orders-N.store") between runs; by default a
// folder in the system's temporary folder. A store is written when missing and written
// again when it no longer holds the synthetic records. A measurement, not a test: it
// exits 0 whether the targets are met or not.

#include "RawStoreRead.h"
#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double ratioTarget = 1.5;
constexpr double firstRatioTarget = 2.5;
constexpr double megabytesPer1000OrdersTarget = 3.0;
constexpr int processesPerSize = 3;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

SyntheticStore::Sizes sizesWith(int orders)
{
    SyntheticStore::Sizes sizes;
    sizes.orders = orders;
    return sizes;
}

std::unique_ptr<StoreContext> load(const QString& path)
{
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    return store;
}

// One process's measurements, printed on one line for the parent.
int runChild(const QString& path, int orders)
{
    const double residentBefore = residentMegabytes();
    Clock::time_point start = Clock::now();
    std::unique_ptr<StoreContext> store = load(path);
    const double first = millisecondsSince(start);
    const double grown = residentMegabytes() - residentBefore;
    store.reset();

    start = Clock::now();
    const RawStoreRead::Result raw = RawStoreRead::read(path, RawStoreRead::tablesOf(WendlebrookSchema::models()));
    const double rawMs = millisecondsSince(start);

    start = Clock::now();
    store = load(path);
    const double warm = millisecondsSince(start);

    const bool synthetic = SyntheticStore::holds(*store, sizesWith(orders));
    std::printf("first_ms=%.3f load_ms=%.3f raw_ms=%.3f rss_mb=%.3f rows=%lld checksum=%llu holds=%d\n", first, warm,
                rawMs, grown, static_cast<long long>(raw.rows), static_cast<unsigned long long>(raw.checksum),
                synthetic ? 1 : 0);
    return 0;
}

struct ChildFigures {
    double first = 0;
    double load = 0;
    double raw = 0;
    double rss = 0;
    bool holds = false;
};

std::optional<ChildFigures> measureInChild(const QString& path, int orders)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), path, QString::number(orders)});
    if (!child.waitForFinished(15 * 60 * 1000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the measuring process for %d orders failed\n", orders);
        return std::nullopt;
    }
    ChildFigures figures;
    for (const QByteArray& field : child.readAllStandardOutput().trimmed().split(' ')) {
        const qsizetype equals = field.indexOf('=');
        const QByteArray key = field.left(equals);
        const double value = field.mid(equals + 1).toDouble();
        if (key == "first_ms")
            figures.first = value;
        else if (key == "load_ms")
            figures.load = value;
        else if (key == "raw_ms")
            figures.raw = value;
        else if (key == "rss_mb")
            figures.rss = value;
        else if (key == "holds")
            figures.holds = value == 1;
    }
    return figures;
}

void removeStore(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral(".last-close"), QStringLiteral(".written")})
        QFile::remove(path + suffix);
}

// Writes the store unless a complete one is there; "<store>.written" marks a store whose
// writing finished.
void ensureStore(const QString& path, int orders, bool rewrite)
{
    if (!rewrite && QFileInfo::exists(path + QStringLiteral(".written")) && QFileInfo::exists(path))
        return;
    removeStore(path);
    std::printf("  writing the store with %d orders...\n", orders);
    std::fflush(stdout);
    SyntheticStore::generate(path, sizesWith(orders));
    QFile marker(path + QStringLiteral(".written"));
    if (!marker.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + marker.fileName().toStdString());
}

// Brings the file into the system's cache, so every process reads it from memory.
void warmFileCache(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.read(1 << 20).isEmpty()) {
    }
}

bool measureSize(const QString& folder, int orders)
{
    const QString path = QDir(folder).filePath(QStringLiteral("orders-%1.store").arg(orders));
    std::vector<double> firsts, loads, raws, residents;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ensureStore(path, orders, attempt > 0);
        warmFileCache(path);
        firsts.clear();
        loads.clear();
        raws.clear();
        residents.clear();
        bool holds = true;
        for (int run = 0; run < processesPerSize && holds; ++run) {
            const std::optional<ChildFigures> figures = measureInChild(path, orders);
            if (!figures)
                return false;
            holds = figures->holds;
            firsts.push_back(figures->first);
            loads.push_back(figures->load);
            raws.push_back(figures->raw);
            residents.push_back(figures->rss);
        }
        if (holds)
            break;
        if (attempt > 0) {
            std::fprintf(stderr, "the store written for %d orders does not read back as written\n", orders);
            return false;
        }
        std::printf("  the kept store is not the current synthetic store; writing it again\n");
    }
    const double load = median(loads);
    const double raw = median(raws);
    const double first = median(firsts);
    const double rss = median(residents);
    const double ratio = raw > 0 ? load / raw : 0;
    const double firstRatio = raw > 0 ? first / raw : 0;
    const double perThousand = rss / (orders / 1000.0);
    std::printf("orders=%d load_ms=%.1f raw_ms=%.1f ratio=%.2f first_ratio=%.2f rss_mb=%.1f\n", orders, load, raw,
                ratio, firstRatio, rss);
    // The speed targets are set at 20,000 and 100,000 orders. At 1,000 orders the store's
    // other records (5,000 customers, the catalogue, the templates) outweigh the orders, so
    // memory per 1,000 orders says little there.
    const bool speedTargets = orders == 20000 || orders == 100000;
    const auto verdict = [&](bool met) { return speedTargets ? (met ? "met" : "MISSED") : "no target at this size"; };
    std::printf("  ratio %s, first_ratio %s, %.2f MB per 1,000 orders %s (first load %.1f ms)\n",
                verdict(ratio <= ratioTarget), verdict(firstRatio <= firstRatioTarget), perThousand,
                orders < 20000 ? "(other records outweigh the orders)"
                               : (perThousand <= megabytesPer1000OrdersTarget ? "met" : "MISSED"),
                first);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool child = arguments.value(0) == QLatin1String("--child") && arguments.size() == 3;
    try {
        if (child)
            return runChild(arguments.at(1), arguments.at(2).toInt());

        QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("wendlebrook-scale-benchmark"));
        std::vector<int> sizes{1000, 20000, 100000, 200000};
        for (const QString& argument : arguments) {
            if (argument.startsWith(QLatin1String("--orders="))) {
                sizes.clear();
                for (const QString& count : argument.mid(9).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    sizes.push_back(count.toInt());
                if (sizes.empty() || std::any_of(sizes.begin(), sizes.end(), [](int n) { return n <= 0; })) {
                    std::fprintf(stderr, "--orders takes order counts above 0, separated by commas\n");
                    return 2;
                }
            } else {
                folder = argument;
            }
        }
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "the folder %s could not be made\n", qPrintable(folder));
            return 1;
        }
        std::printf("Store load against a raw SQLite read of the same rows; stores kept in %s\n",
                    qPrintable(folder));
        std::printf("Targets: ratio <= %.1f and first_ratio <= %.1f at 20,000 and 100,000 orders; rss_mb <= %.0f MB "
                    "per 1,000 orders. Medians of %d processes.\n",
                    ratioTarget, firstRatioTarget, megabytesPer1000OrdersTarget, processesPerSize);
        std::fflush(stdout);
        for (const int orders : sizes) {
            if (!measureSize(folder, orders))
                std::printf("orders=%d not measured\n", orders);
        }
    } catch (const StoreError& error) {
        std::fprintf(stderr, "store error: %s\n", qPrintable(error.message()));
        return child ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return child ? 1 : 0;
    }
    return 0;
}
