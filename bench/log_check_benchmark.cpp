// Measures the check of a write-ahead log left by a crash, on a log of 4 MB written by
// SQLite (transactions of a few pages, no checkpoint): sound; with its header and
// first block damaged, where the frames must be placed without the header; with its
// first 4 KiB lost; and two logs no frame of which can be placed (another file's
// data, and a pattern that looks like frames at every page size), which are looked
// through at every page size and byte order. Then the memory the check takes beyond the
// process's own, on a log of 1 GB (`--large-mb=N` for another size) whose every save the
// store file holds too: sound; with its header damaged, so that every block is
// remembered and compared with the file; with its first block damaged too, placed by a
// pair of blocks; and another file's data, looked through at every page size. The large
// log is in the system's file cache, as it is right after a crash that did not take the
// machine down. Prints each figure beside its target (medians of three runs for the
// large log); it is a measurement, not a test: it exits 0 whether the targets are met or
// not.

#include "BenchText.h"
#include "ProcessMemory.h"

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
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 logSize = 4 * 1024 * 1024;
constexpr double targetMilliseconds = 100;
constexpr qint64 defaultLargeMegabytes = 1024;
constexpr double targetMegabytes = 64;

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

// A store whose log holds `bytes` of saves, every one of which the store file holds too
// (a checkpoint copied them and the log was not started again). Each save adds ten rows of
// a page each, so nearly every block of the log is a page of its own.
bool writeLargeLog(const QString& path, qint64 bytes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    bool done = exec(db, "PRAGMA journal_mode = WAL") && exec(db, "PRAGMA wal_autocheckpoint = 0")
        && exec(db, "PRAGMA synchronous = OFF") && exec(db, "CREATE TABLE Note (id INTEGER PRIMARY KEY, body TEXT)");
    const std::string save = "BEGIN; "
        + [] {
              std::string rows;
              for (int i = 0; i < 10; ++i)
                  rows += "INSERT INTO Note (body) VALUES (printf('%.*c', 3000, 'x')); ";
              return rows;
          }()
        + "COMMIT";
    while (done && QFileInfo(path + "-wal").size() < bytes)
        done = exec(db, save.c_str());
    done = done && exec(db, "PRAGMA wal_checkpoint(PASSIVE)");
    // Closing would copy the log into the file again and delete it: kept as it is.
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    sqlite3_close(db);
    QFile::remove(path + "-shm");
    return done && QFileInfo(path + "-wal").size() >= bytes;
}

// Changes a bit of each byte at `offsets` of the file, in place.
bool flipInPlace(const QString& path, const std::vector<qint64>& offsets)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    for (const qint64 offset : offsets) {
        char byte = 0;
        if (!file.seek(offset) || !file.getChar(&byte) || !file.seek(offset) || !file.putChar(char(byte ^ 0x10)))
            return false;
    }
    return true;
}

bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The large log's check, three times: its time and the peak of memory it took beyond
// what the process held before it.
void measureLarge(const char* name, const QString& logPath, int* misses)
{
    std::vector<double> times;
    std::vector<double> peaks;
    bool peakReset = true;
    QString verdict;
    for (int i = 0; i < 3; ++i) {
        peakReset = resetPeakMemory() && peakReset;
        const double before = statusMegabytes("VmRSS");
        const Clock::time_point start = Clock::now();
        verdict = writeAheadLogDamage(logPath);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        peaks.push_back(statusMegabytes("VmHWM") - before);
    }
    const double peak = median(peaks);
    const bool pass = peak <= targetMegabytes;
    *misses += pass ? 0 : 1;
    std::cout << name << '\n'
              << "    " << (verdict.isEmpty() ? QStringLiteral("sound") : verdict).toStdString() << '\n'
              << "  " << std::left << std::setw(42) << "check" << std::right << std::setw(10) << std::fixed
              << std::setprecision(0) << median(times) << " ms\n"
              << "  " << std::left << std::setw(42) << "memory beyond the process's own" << std::right << std::setw(10)
              << std::setprecision(1) << peak << " MB   target " << std::setprecision(0) << targetMegabytes << " MB "
              << (pass ? "PASS" : "MISS") << (peakReset ? "" : " (the peak could not be started afresh)") << '\n';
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
    qint64 largeMegabytes = defaultLargeMegabytes;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument.startsWith(QStringLiteral("--large-mb=")))
            largeMegabytes = std::max<qint64>(1, argument.mid(11).toLongLong());
    }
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

    // The large log, in a folder of its own: the small store's files are not needed again.
    QTemporaryDir largeFolder;
    const QString largePath = largeFolder.filePath(QStringLiteral("default.store"));
    const QString largeLog = largePath + "-wal";
    if (!largeFolder.isValid() || !writeLargeLog(largePath, largeMegabytes * 1024 * 1024)) {
        std::cerr << "could not write the large log\n";
        return 1;
    }
    std::cout << "\nLog of " << QFileInfo(largeLog).size() / (1024 * 1024) << " MiB, store file of "
              << QFileInfo(largePath).size() / (1024 * 1024) << " MiB; process before the checks "
              << std::setprecision(1) << statusMegabytes("VmRSS") << " MB; load " << loadAverage() << "\n\n";
    measureLarge("sound", largeLog, &misses);
    if (!flipInPlace(largeLog, {25})) {
        std::cerr << "could not damage the large log\n";
        return 1;
    }
    measureLarge("header damaged: every block remembered and compared", largeLog, &misses);
    if (!flipInPlace(largeLog, {logHeaderBytes + 24 + 100})) {
        std::cerr << "could not damage the large log\n";
        return 1;
    }
    measureLarge("header and first block damaged: placed by a pair", largeLog, &misses);
    if (!copyFile(largePath, largeLog)) {
        std::cerr << "could not write another file's data in place of the large log\n";
        return 1;
    }
    measureLarge("another file's data", largeLog, &misses);

    std::cout << '\n' << (misses == 0 ? "All targets met." : std::to_string(misses) + " target(s) missed.") << '\n';
    return 0;
}
