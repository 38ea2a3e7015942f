/*
 * Gives the window benchmarks a large synthetic store that is written once and then reused. open()
 * builds a path from the sizes, waits until no other program holds that store, and returns it when
 * it opens and SyntheticStore::holds accepts it. Otherwise it deletes the files, writes a new
 * store under a partial name and renames it. runUnderVirtualServerIfNeeded replaces the whole
 * process, so it has to run before any work whose result must survive. arguments() reads the order
 * count and the runs that can be passed on to open() and printHeading().
 */
#include "KeptBenchStore.h"

#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"
#include "store/StoreError.h"
#include "store/StoreLock.h"

#include <QDir>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace KeptBenchStore {

namespace {

QString cacheFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/wendlebrook-studio-bench");
}

// A store file and the files the store keeps beside it.
constexpr const char* companions[] = {"", "-wal", "-shm", ".last-close"};

std::unique_ptr<StoreContext> openWhole(const QString& path)
{
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    store->loadEverything();
    return store;
}

} // namespace

void runUnderVirtualServerIfNeeded(int argc, char** argv)
{
    // A variable set to the empty text counts as unset too.
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (!unset("DISPLAY") || !unset("WAYLAND_DISPLAY") || !unset("QT_QPA_PLATFORM")
        || !unset("WENDLEBROOK_BENCH_UNDER_XVFB"))
        return;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        return;
    // The restarted program inherits this mark and returns early above, so it cannot start
    // xvfb-run again and again.
    setenv("WENDLEBROOK_BENCH_UNDER_XVFB", "1", 1);
    std::vector<char*> arguments{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 1400x900x24")};
    for (int i = 0; i < argc; ++i)
        arguments.push_back(argv[i]);
    // execvp reads the list up to this null pointer.
    arguments.push_back(nullptr);
    // A successful exec discards whatever stdout still holds in its buffer.
    std::fflush(stdout);
    execvp("xvfb-run", arguments.data());
    std::perror("xvfb-run"); // only reached when it could not be started: measure as we are
}

std::unique_ptr<StoreContext> open(const SyntheticStore::Sizes& sizes)
{
    QDir().mkpath(cacheFolder());
    // A store with another number of customers than usual is kept under a name of its own.
    QString path = cacheFolder() + QStringLiteral("/sections-orders-%1").arg(sizes.orders);
    if (sizes.customers != SyntheticStore::Sizes{}.customers)
        path += QStringLiteral("-customers-%1").arg(sizes.customers);
    path += QStringLiteral(".store");
    if (QFileInfo::exists(path)) {
        // Another program with the kept store open (a run of a benchmark, say) is
        // waited for, not taken for a damaged store to be written again.
        for (int waited = 0;; ++waited) {
            try {
                // Taking the lock and dropping it at once only shows that nobody else holds it;
                // openWhole opens the store afterwards.
                StoreLock::acquire(path).reset();
                break;
            } catch (const StoreError& error) {
                if (waited == 0)
                    std::printf("  the kept store %s is in use (%s): waiting for it\n", qPrintable(path),
                                qPrintable(error.message()));
                // One try a second, so 600 waits make about ten minutes before the error goes to
                // the caller.
                if (waited >= 600)
                    throw;
                QThread::sleep(1);
            }
        }
        try {
            std::unique_ptr<StoreContext> store = openWhole(path);
            if (SyntheticStore::holds(*store, sizes))
                return store;
            std::printf("  the kept store %s holds something else: writing it again\n", qPrintable(path));
        } catch (const std::exception& error) {
            std::printf("  the kept store %s does not open (%s): writing it again\n", qPrintable(path), error.what());
        }
        // The context opened in the try block lived only there and is closed by now. The
        // companions go too, or a leftover log would be paired with the new store.
        for (const char* suffix : companions)
            QFile::remove(path + QLatin1String(suffix));
    }
    // Written under another name and renamed when whole, so an interrupted run keeps nothing half-made.
    const QString partial = path + QStringLiteral(".partial");
    for (const char* suffix : companions)
        QFile::remove(partial + QLatin1String(suffix));
    QElapsedTimer writing;
    writing.start();
    std::printf("  writing the synthetic store of %s orders...", withSeparators(sizes.orders).c_str());
    std::fflush(stdout);
    // reset() closes the store, so the file is no longer in use when it is renamed.
    SyntheticStore::writeWithTemplateLibrary(partial, sizes).reset();
    // These still carry the partial name, which the renamed store would not look for.
    for (const char* suffix : {"-wal", "-shm", ".last-close"})
        QFile::remove(partial + QLatin1String(suffix));
    QFile::rename(partial, path);
    std::printf(" %.1f s\n", writing.elapsed() / 1000.0);
    return openWhole(path);
}

Arguments arguments(int defaultOrders)
{
    Arguments parsed;
    parsed.sizes.orders = defaultOrders;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        // The prefix is nine characters long. Text that is no number converts to 0 and becomes 1,
        // as does --orders=0. A bare number sets the runs, also at least 1, because a median needs
        // one timing.
        if (argument.startsWith(QLatin1String("--orders=")))
            parsed.sizes.orders = std::max(1, argument.mid(9).toInt());
        else if (bool number = false; argument.toInt(&number), number)
            parsed.runs = std::max(1, argument.toInt());
    }
    return parsed;
}

void printHeading(const std::string& what, const Arguments& arguments, const std::string& stores)
{
    std::printf("%s, on platform %s%s; %s; median of %d runs.\n", what.c_str(),
                qPrintable(QGuiApplication::platformName()),
                QGuiApplication::platformName() == QLatin1String("xcb") ? "" : " (NOT an X server)",
                stores.empty() ? (withSeparators(arguments.sizes.orders) + " orders").c_str() : stores.c_str(),
                arguments.runs);
    std::printf("Load average at the start: %s\n", loadAverage().c_str());
}

} // namespace KeptBenchStore
