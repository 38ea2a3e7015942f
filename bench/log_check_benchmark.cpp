// Measures the check of a write-ahead log left by a crash, on a log of 4 MB written by
// SQLite (transactions of a few pages, no checkpoint): sound; with its header and
// first block damaged, where the frames must be placed without the header; with its
// first 4 KiB lost; and two logs no frame of which can be placed (another file's
// data, and a pattern that looks like frames at every page size), which are looked
// through at every page size and byte order. Prints each figure beside its target; it
// is a measurement, not a test: it exits 0 whether the targets are met or not.

#include "BenchText.h"

#include "store/WriteAheadLogCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 logSize = 4 * 1024 * 1024;
constexpr double targetMilliseconds = 100;

bool exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    const bool done = sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (!done)
        std::cerr << sql << ": " << (error ? error : "") << '\n';
    sqlite3_free(error);
    return done;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A store and its log of at least `logSize` bytes, as a crash leaves them: copied while
// the connection that wrote them is still open.
bool writeCrashImage(const QString& path, QByteArray* store, QByteArray* log)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    bool done = exec(db, "PRAGMA journal_mode = WAL") && exec(db, "PRAGMA wal_autocheckpoint = 0")
        && exec(db, "CREATE TABLE Note (id INTEGER PRIMARY KEY, body TEXT)");
    for (int i = 0; done && QFileInfo(path + "-wal").size() < logSize; ++i) {
        const std::string sql = "INSERT INTO Note (body) VALUES (printf('%.*c', 3000, 'x')); UPDATE Note SET body = "
                                "body || 'y' WHERE id = "
            + std::to_string(1 + i / 2);
        done = exec(db, ("BEGIN; " + sql + "; COMMIT").c_str());
    }
    *store = fileBytes(path);
    *log = fileBytes(path + "-wal");
    sqlite3_close(db);
    return done && log->size() >= logSize;
}

double bestOf(int runs, const QString& logPath)
{
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        const QString damage = writeAheadLogDamage(logPath);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        best = i == 0 ? ms : std::min(best, ms);
        if (i == 0)
            std::cout << "    " << (damage.isEmpty() ? QStringLiteral("sound") : damage).toStdString() << '\n';
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    QByteArray store;
    QByteArray log;
    if (!folder.isValid() || !writeCrashImage(path, &store, &log)) {
        std::cerr << "could not write the crash image\n";
        return 1;
    }
    std::cout << "Write-ahead log check, log of " << log.size() / 1024 << " KiB; load " << loadAverage() << "\n\n";

    QByteArray damagedStart = log;
    damagedStart[25] = char(damagedStart[25] ^ 0x10);
    damagedStart[logHeaderBytes + 24 + 100] = char(damagedStart[logHeaderBytes + 24 + 100] ^ 0x10);
    QByteArray firstBlockLost = log;
    firstBlockLost.replace(0, 4096, QByteArray(4096, '\0'));
    // Every 8 bytes "page 1, commit": at every page size each frame holds a page and the
    // salts of the one before, so each pair's sum is worked out before it fails.
    QByteArray framelike;
    while (framelike.size() < log.size())
        framelike.append(QByteArray::fromHex("0000000100000001"));

    const struct {
        const char* name;
        QByteArray log;
    } logs[] = {
        {"sound", log},
        {"header and first block damaged", damagedStart},
        {"first 4 KiB zeroed", firstBlockLost},
        {"another file's data", store.repeated(log.size() / std::max<qsizetype>(store.size(), 1) + 1).left(log.size())},
        {"frame-like pattern throughout", framelike},
    };
    int misses = 0;
    for (const auto& c : logs) {
        if (!writeFile(path, store) || !writeFile(path + "-wal", c.log)) {
            std::cerr << "could not write the files\n";
            return 1;
        }
        std::cout << c.name << '\n';
        const double ms = bestOf(5, path + "-wal");
        const bool pass = ms <= targetMilliseconds;
        misses += pass ? 0 : 1;
        std::cout << "  " << std::left << std::setw(42) << "check" << std::right << std::setw(10) << std::fixed
                  << std::setprecision(2) << ms << " ms   target " << targetMilliseconds << " ms "
                  << (pass ? "PASS" : "MISS") << '\n';
    }
    std::cout << '\n' << (misses == 0 ? "All targets met." : std::to_string(misses) + " target(s) missed.") << '\n';
    return 0;
}
