// How soon the studio takes its write-ahead log away from a backup copied over its open
// store while it sits idle: from another program's copy over the file to the log gone
// from beside it (set aside), with the studio's event loop waiting for the owner. Nothing
// but that wait runs in the studio meanwhile, as when the owner is elsewhere.
//
// The other program is a thread of this process that writes the backup over the store
// in place, as cp does (the kernel tells the studio of a write, not of who made it), and
// watches for the log to go. Two figures: from the copy's start (its opening of the file,
// which empties it first; on a large store that alone takes the kernel a while), and from
// that first write's end, when the kernel tells the studio. Target: 100 ms.
//
// Then the keep itself: from its beginning (as its window shows) to its end, every record
// the studio held written to the kept copy and read back. Target: 10 s at 200,000 orders.
//
// restore_reaction_benchmark [runs] [--orders=N]   (default 3 runs, 20,000 orders)

#include "BenchText.h"
#include "SyntheticStore.h"

#include "models/Customer.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool exists(const QString& path)
{
    struct stat file {};
    return ::lstat(QFile::encodeName(path).constData(), &file) == 0;
}

// Writes `bytes` over the file at `path` in place, from its start, as cp does; `emptied`
// is when the file had been emptied, its first write.
void writeOver(const QString& path, const QByteArray& bytes, std::atomic<Clock::rep>& emptied)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
    emptied = Clock::now().time_since_epoch().count();
    if (descriptor < 0)
        return;
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::write(descriptor, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    ::close(descriptor);
}

struct Figures {
    double fromCopy = -1;         // from the copy's start; negative: not set aside in ten seconds
    double fromFirstWrite = -1;   // from its first write's end
    double kept = -1;             // from the copy's start to the work kept, read back and told
    double keep = -1;             // the keep, from its beginning to its end
    double written = -1;          // of which writing the kept copy (to its first record read back)
    double keepProcessor = -1;    // the processor time the keep took (its thread's), whatever else runs
};

double threadProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

Figures oneRun(const QString& generated, const QString& backupPath, const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/default.store");
    QFile::copy(generated, path);
    QFile backupFile(backupPath);
    backupFile.open(QIODevice::ReadOnly);
    const QByteArray backup = backupFile.readAll();

    // What an earlier run wrote (a large store's kept copy) is on the disk before this one
    // begins, as on an owner's machine: its writing out would hold up the notes this run
    // makes durable.
    ::sync();

    auto store = StoreContext::open(path, WendlebrookSchema::models(), StoreContext::Loading::atOpen);
    store->setAutosaveEnabled(false);
    // Today's work: a save the log holds.
    store->insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Today"), "", "", "", "", "",
                                             PreferredContactMethod::email, CustomerType::individual, "",
                                             QDateTime::currentDateTimeUtc()));
    store->save();

    Figures figures;
    Clock::time_point keepBegun;
    double keepBegunProcessor = 0;
    store->setLongTaskHandler([&](const StoreContext::LongTask& task) {
        using Step = StoreContext::LongTask::Step;
        if (task.step == Step::begun) {
            keepBegun = Clock::now();
            keepBegunProcessor = threadProcessorMilliseconds();
        } else if (task.step == Step::readingBack && figures.written < 0) {
            figures.written = std::chrono::duration<double, std::milli>(Clock::now() - keepBegun).count();
        } else if (task.step == Step::ended) {
            figures.keep = std::chrono::duration<double, std::milli>(Clock::now() - keepBegun).count();
            figures.keepProcessor = threadProcessorMilliseconds() - keepBegunProcessor;
        }
        return true;
    });
    std::thread otherProgram([&] {
        // The studio has sat idle a while.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Clock::time_point written = Clock::now();
        std::atomic<Clock::rep> emptied = written.time_since_epoch().count();
        // Watched from the copy's start, while it goes on.
        std::thread watch([&] {
            const QString log = path + QStringLiteral("-wal");
            while (exists(log)) {
                if (Clock::now() - written > std::chrono::seconds(10))
                    return;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            const Clock::time_point gone = Clock::now();
            figures.fromCopy = std::chrono::duration<double, std::milli>(gone - written).count();
            // The studio can only have heard of the copy once the file was emptied.
            while (emptied.load() == written.time_since_epoch().count())
                std::this_thread::yield();
            const Clock::time_point firstWrite{Clock::duration(emptied.load())};
            figures.fromFirstWrite = std::chrono::duration<double, std::milli>(gone - firstWrite).count();
        });
        writeOver(path, backup, emptied);
        watch.join();
    });
    const Clock::time_point begun = Clock::now();
    QObject::connect(store.get(), &StoreContext::fileReplaced, qApp, [&] {
        // The copy began 300 ms after the event loop did.
        figures.kept = std::chrono::duration<double, std::milli>(Clock::now() - begun).count() - 300;
        QCoreApplication::quit();
    });
    // Ends a run that hears nothing; gone with the run, so that it never ends the next one.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::quit(); });
    giveUp.start(60000);
    QCoreApplication::exec();
    otherProgram.join();
    store.reset();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int runs = 3;
    int orders = 20000;
    for (const QString& argument : application.arguments().mid(1)) {
        if (argument.startsWith(QStringLiteral("--orders=")))
            orders = argument.mid(9).toInt();
        else if (argument.toInt() > 0)
            runs = argument.toInt();
    }
    QTemporaryDir scratch;
    SyntheticStore::Sizes sizes;
    sizes = sizes.scaled(double(orders) / sizes.orders);
    std::printf("From another program's write over the open, idle store to the studio's log set aside\n");
    std::printf("store: %s orders; runs: %d; load average: %s\n", withSeparators(orders).c_str(), runs,
                loadAverage().c_str());
    const QString generated = scratch.filePath(QStringLiteral("generated.store"));
    SyntheticStore::generate(generated, sizes);
    // Last month's backup: the store before its last hundred orders (smaller, as an earlier
    // state mostly is; a file of the very size and header the studio left would first be
    // compared whole with what it holds, as a modification time set alone leaves it).
    const QString backup = scratch.filePath(QStringLiteral("backup.store"));
    QFile::copy(generated, backup);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(backup).constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "DELETE FROM CustomerOrder WHERE _pk > (SELECT max(_pk) - 100 FROM CustomerOrder); VACUUM",
                        nullptr, nullptr, nullptr)
            != SQLITE_OK) {
        std::printf("the backup could not be made: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_close(db);

    std::vector<double> fromCopy;
    std::vector<double> fromFirstWrite;
    std::vector<double> kept;
    std::vector<double> keep;
    std::vector<double> written;
    for (int run = 0; run < runs; ++run) {
        const Figures figures = oneRun(generated, backup, scratch.filePath(QStringLiteral("run")));
        if (figures.fromCopy < 0) {
            std::printf("run %d: the log was not set aside within ten seconds\n", run + 1);
            return 1;
        }
        std::printf("run %d: %.1f ms from the copy's start, %.1f ms from its first write; the work kept and read "
                    "back after about %.0f ms; the keep %.2f s (written in %.2f s; %.2f s of processor time)\n",
                    run + 1, figures.fromCopy, figures.fromFirstWrite, figures.kept, figures.keep / 1000,
                    figures.written / 1000, figures.keepProcessor / 1000);
        fromCopy.push_back(figures.fromCopy);
        fromFirstWrite.push_back(figures.fromFirstWrite);
        kept.push_back(figures.kept);
        keep.push_back(figures.keep);
        written.push_back(figures.written);
    }
    std::sort(fromCopy.begin(), fromCopy.end());
    std::sort(fromFirstWrite.begin(), fromFirstWrite.end());
    std::printf("median from the copy's start: %.1f ms (target: within 100 ms)\n", fromCopy[fromCopy.size() / 2]);
    std::printf("median from its first write: %.1f ms (target: within 100 ms)\n",
                fromFirstWrite[fromFirstWrite.size() / 2]);
    std::sort(kept.begin(), kept.end());
    std::printf("median to the work kept, read back and told (no target): about %.0f ms\n", kept[kept.size() / 2]);
    std::sort(keep.begin(), keep.end());
    std::sort(written.begin(), written.end());
    std::printf("median of the keep, every record written and read back: %.2f s (written in %.2f s) (target: within "
                "10 s at 200,000 orders)\n",
                keep[keep.size() / 2] / 1000, written[written.size() / 2] / 1000);
    return 0;
}
