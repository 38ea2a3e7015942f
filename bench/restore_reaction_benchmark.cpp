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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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
};

Figures oneRun(const QString& generated, const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/default.store");
    QFile::copy(generated, path);
    QFile backupFile(generated);
    backupFile.open(QIODevice::ReadOnly);
    const QByteArray backup = backupFile.readAll();

    auto store = StoreContext::open(path, WendlebrookSchema::models(), StoreContext::Loading::atOpen);
    store->setAutosaveEnabled(false);
    // Today's work: a save the log holds.
    store->insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Today"), "", "", "", "", "",
                                             PreferredContactMethod::email, CustomerType::individual, "",
                                             QDateTime::currentDateTimeUtc()));
    store->save();

    Figures figures;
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
    QTimer::singleShot(15000, qApp, [] { QCoreApplication::quit(); });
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

    std::vector<double> fromCopy;
    std::vector<double> fromFirstWrite;
    std::vector<double> kept;
    for (int run = 0; run < runs; ++run) {
        const Figures figures = oneRun(generated, scratch.filePath(QStringLiteral("run")));
        if (figures.fromCopy < 0) {
            std::printf("run %d: the log was not set aside within ten seconds\n", run + 1);
            return 1;
        }
        std::printf("run %d: %.1f ms from the copy's start, %.1f ms from its first write; the work kept and read "
                    "back after about %.0f ms\n",
                    run + 1, figures.fromCopy, figures.fromFirstWrite, figures.kept);
        fromCopy.push_back(figures.fromCopy);
        fromFirstWrite.push_back(figures.fromFirstWrite);
        kept.push_back(figures.kept);
    }
    std::sort(fromCopy.begin(), fromCopy.end());
    std::sort(fromFirstWrite.begin(), fromFirstWrite.end());
    std::printf("median from the copy's start: %.1f ms (target: within 100 ms)\n", fromCopy[fromCopy.size() / 2]);
    std::printf("median from its first write: %.1f ms (target: within 100 ms)\n",
                fromFirstWrite[fromFirstWrite.size() / 2]);
    std::sort(kept.begin(), kept.end());
    std::printf("median to the work kept, read back and told (no target): about %.0f ms\n", kept[kept.size() / 2]);
    return 0;
}
