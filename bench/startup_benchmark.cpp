// Time from process start to the first painted window: the studio with an empty store
// and with synthetic stores of 1,000, 20,000, 100,000 and 200,000 orders, beside a
// minimal Qt Widgets program that opens a window with a few labels (minimal_window,
// linked with Qt Widgets only, so it loads fonts as well). The target is at most 1.5
// times the minimal window at every size. Each run is a fresh process. Every studio run is
// paired with a minimal-window run started right next to it, and the ratio is taken
// within each pair, so a machine that slows down or speeds up during the benchmark
// moves both sides alike; the figure is the median of those ratios. The first run of
// each program (cold caches, a store never opened before) is printed beside the median
// of the runs after it.
//
// It also measures how long the window does not take input after its first paint: a
// 1 ms timer ticks from the first paint until every record has been read and a little
// longer, and the largest gap between two ticks is the longest time input would have
// waited.
//
// And the store's checks at opening: their time on those normal starts (the file is as
// the studio closed it, so only its header and layout are read), and starts where the
// file must be checked in full: after a crash (made here by taking away the record of
// the last close) and of a copied store (the store file copied into a fresh folder before
// each start, in a home that has the settings already). Those show their window while the file is checked in the
// background, so their first paint has the same target, 1.5 times the minimal window's
// (median of three starts, each paired with a minimal-window run).
//
// The studio runs are this program started again with --child, going through the same
// start-up as the application. Without a display (no DISPLAY or WAYLAND_DISPLAY), or
// when the display cannot be used, it runs everything on the offscreen platform and
// says so. A measurement, not a test: it exits 0 whether the targets are met or not.
//
//   startup_benchmark [runs] [--orders=N,N]
//
// --orders gives the order counts of the synthetic stores (1000,20000,100000,200000 by
// default).

#include "FirstPaintWatch.h"
#include "BenchText.h"
#include "SyntheticStore.h"

#include "platform/SystemPlatform.h"
#include "store/LastCloseRecord.h"
#include "store/StoreContext.h"
#include "ui/StudioApplication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// How long a watch runs on after every record has been read: the screens redraw with
// the records that arrived last, and the window does not take input meanwhile either.
constexpr long long kTailNanoseconds = 250'000'000;
// A store that is still not fully read this long after the first paint ends the watch.
constexpr long long kWatchLimitNanoseconds = 10'000'000'000;

int runStudio(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Thistlemarch Pro"));
    StudioApplication studio(std::make_unique<SystemPlatform>());
    if (studio.start())
        return 1;
    // The watch runs until every record of the store has been read (the studio reads what
    // the first screen does not need after that paint, or after the full check has passed)
    // and the tail has passed.
    const StoreContext& store = studio.environment().store;
    const bool checkingWhenShown = store.isChecking();
    long long loadedAt = -1; // after the paint
    FirstPaintWatch* watchPointer = nullptr;
    FirstPaintWatch watcher(
        [&](long long sincePaint) {
            if (loadedAt < 0 && store.isFullyLoaded())
                loadedAt = sincePaint;
            const bool done = loadedAt >= 0 && sincePaint - loadedAt >= kTailNanoseconds;
            return done || sincePaint >= kWatchLimitNanoseconds;
        },
        [&] {
            const FirstPaintWatch& watch = *watchPointer;
            // Known only now when the file was checked in full behind the window.
            const StoreOpeningCheck& check = store.openingCheck();
            std::printf("check-full %d\ncheck-ms %.3f\nchecked-behind-window %d\n", check.full ? 1 : 0,
                        check.milliseconds, checkingWhenShown ? 1 : 0);
            std::printf("platform %s\npainted %lld\nloaded %lld\nlongest-gap %lld\nlongest-gap-at %lld\n",
                        qPrintable(QGuiApplication::platformName()), watch.paintedAt(),
                        loadedAt < 0 ? -1 : watch.paintedAt() + loadedAt, watch.longestGap(), watch.longestGapAt());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    watchPointer = &watcher;
    app.installEventFilter(&watcher);
    if (studio.openFirstWindow())
        return 1;
    const int status = app.exec();
    studio.finish();
    return status;
}

struct Setup {
    QString label;
    QString program;
    QStringList arguments;
    QString home;
};

struct Run {
    bool ok = false;
    QString platform;
    QString failure;       // the child's error output when it failed
    double painted = -1;   // process start to first paint, ms
    double loaded = -1;    // first paint to every record read, ms; -1 when not within the watch
    double longestGap = -1; // the longest time without input after the first paint, ms
    double longestGapAt = -1;
    bool checkedInFull = false;
    bool checkedBehindWindow = false; // the full check ran while the window showed
    double checkMs = 0; // the store's checks at opening
};

Run runOnce(const Setup& setup, const QProcessEnvironment& base)
{
    const ChildStudioRun child = runChildStudio(setup.program, setup.arguments, setup.home, base, 120000);
    const long long started = child.startedAt;
    Run run;
    if (!child.ok) {
        run.failure = child.failure;
        return run;
    }
    const auto value = [&](const char* name) { return child.value(name); };
    const QByteArray painted = value("painted");
    if (painted.isEmpty()) {
        run.failure = QStringLiteral("no first paint reported");
        return run;
    }
    run.ok = true;
    run.platform = QString::fromUtf8(value("platform"));
    const long long paintedAt = painted.toLongLong();
    run.painted = double(paintedAt - started) / 1e6;
    const QByteArray loaded = value("loaded");
    if (!loaded.isEmpty())
        run.loaded = loaded.toLongLong() < 0 ? -1 : double(loaded.toLongLong() - paintedAt) / 1e6;
    run.checkedInFull = value("check-full") == "1";
    run.checkedBehindWindow = value("checked-behind-window") == "1";
    run.checkMs = value("check-ms").toDouble();
    const QByteArray gap = value("longest-gap");
    if (!gap.isEmpty()) {
        run.longestGap = gap.toDouble() / 1e6;
        run.longestGapAt = value("longest-gap-at").toDouble() / 1e6;
    }
    return run;
}

// Copies a file and waits until it is on the disk, as a store copied in some time before
// the start is: the system's writing of a fresh copy would otherwise run into the start.
void copyToDisk(const QString& from, const QString& to)
{
    QFile::copy(from, to);
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite))
        ::fsync(copy.handle());
}

// A quiet second before each start of a pair. A program started after a pause painted
// 30-40% sooner than one started right after another run (measured here: a minimal
// window 88-108 ms after the copy's pause, 130-155 ms right after a studio run), so a
// pause before one side only (the copy before the copied store's pairs) swung the ratio
// with the order of the pair. Both sides now start alike.
void pauseBeforeStart()
{
    ::sync();
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double largest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The platform every child runs on. Left to Qt when there is a display; otherwise the
// offscreen platform, with the reason kept for the report.
struct Platform {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString fallbackReason; // empty unless it had to fall back to offscreen

    void fallBack(const QString& reason)
    {
        fallbackReason = reason;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    bool canFallBack() const
    {
        return fallbackReason.isEmpty() && !environment.contains(QStringLiteral("QT_QPA_PLATFORM"));
    }
};

void printFallback(const Platform& platform)
{
    if (platform.fallbackReason.isEmpty())
        return;
    std::printf("FELL BACK TO THE OFFSCREEN PLATFORM: %s.\n"
                "  Offscreen draws into memory without a window system, so these figures leave out the\n"
                "  window system's share of a start and are not those of a real screen.\n",
                qPrintable(platform.fallbackReason));
}

struct Measured {
    Run first;
    std::vector<Run> runs;
    std::vector<double> ratios; // this run / the minimal-window run paired with it
};

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child")
        return runStudio(argc, argv);

    QCoreApplication app(argc, argv);
    int runs = 9;
    std::vector<int> storeSizes{1000, 20000, 100000, 200000};
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--orders="))) {
            storeSizes.clear();
            for (const QString& count : argument.mid(9).split(QLatin1Char(','), Qt::SkipEmptyParts))
                storeSizes.push_back(std::max(1, count.toInt()));
        } else {
            runs = std::max(1, argument.toInt());
        }
    }

    Platform platform;
    const QString display = platform.environment.value(QStringLiteral("DISPLAY"));
    const QString wayland = platform.environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (platform.canFallBack() && display.isEmpty() && wayland.isEmpty())
        platform.fallBack(QStringLiteral("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"));

    QTemporaryDir root;
    // One cache folder for every child, so a font cache is built at most once, by the first run.
    platform.environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    const QString emptyHome = root.filePath(QStringLiteral("empty"));
    QDir().mkpath(emptyHome);

    const QString minimal = QCoreApplication::applicationDirPath() + QStringLiteral("/minimal_window");
    const Setup minimalSetup{QStringLiteral("minimal window with labels"), minimal, {}, emptyHome};

    // The very first start of the benchmark; it also shows whether the display can be used.
    Run firstMinimal = runOnce(minimalSetup, platform.environment);
    if (!firstMinimal.ok && platform.canFallBack()) {
        const QString where = !display.isEmpty() ? QStringLiteral("DISPLAY=") + display
                                                 : QStringLiteral("WAYLAND_DISPLAY=") + wayland;
        platform.fallBack(QStringLiteral("the display (%1) could not be used: %2")
                              .arg(where, firstMinimal.failure.section(QLatin1Char('\n'), 0, 0)));
        firstMinimal = runOnce(minimalSetup, platform.environment);
    }
    if (!firstMinimal.ok) {
        std::fprintf(stderr, "The minimal window did not start: %s\n", qPrintable(firstMinimal.failure));
        return 1;
    }
    std::printf("Platform: %s", qPrintable(firstMinimal.platform));
    if (platform.fallbackReason.isEmpty() && platform.environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        std::printf(" (as QT_QPA_PLATFORM asks)");
    else if (!display.isEmpty() && platform.fallbackReason.isEmpty())
        std::printf(" (DISPLAY=%s)", qPrintable(display));
    std::printf("\n");
    printFallback(platform);

    std::vector<Setup> setups{{QStringLiteral("studio, empty store"), QCoreApplication::applicationFilePath(),
                               {QStringLiteral("--child"), QStringLiteral("studio")}, emptyHome}};
    const SyntheticStore::Sizes defaults;
    std::printf("\nWriting the synthetic stores (%s customers, %s products, %s materials, %d lines an order):\n",
                withSeparators(defaults.customers).c_str(), withSeparators(defaults.products).c_str(),
                withSeparators(defaults.materials).c_str(), defaults.linesPerOrder);
    for (const int orders : storeSizes) {
        const QString home = root.filePath(QStringLiteral("orders-%1").arg(orders));
        const QString store = home + QStringLiteral("/.local/share/com.wendlebrook.studio/default.store");
        QDir().mkpath(QFileInfo(store).absolutePath());
        SyntheticStore::Sizes sizes;
        sizes.orders = orders;
        std::fflush(stdout);
        QElapsedTimer writing;
        writing.start();
        SyntheticStore::generate(store, sizes);
        std::printf("  %-16s %6.1f s\n", (withSeparators(orders) + " orders").c_str(), writing.elapsed() / 1000.0);
        setups.push_back({QStringLiteral("studio, %1 orders").arg(QString::fromStdString(withSeparators(orders))),
                          QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("studio")},
                          home});
    }
    std::fflush(stdout);

    std::vector<Measured> measured(setups.size());
    std::vector<double> minimalTimes;
    auto mustRun = [&](const Setup& setup) {
        const Run run = runOnce(setup, platform.environment);
        if (!run.ok) {
            std::fprintf(stderr, "%s: the run failed: %s\n", qPrintable(setup.label), qPrintable(run.failure));
            std::exit(1);
        }
        return run;
    };
    // The first start of each studio setup: for a home never used, it creates or first opens its store.
    for (std::size_t index = 0; index < setups.size(); ++index)
        measured[index].first = mustRun(setups[index]);

    for (int round = 0; round < runs; ++round) {
        for (std::size_t index = 0; index < setups.size(); ++index) {
            // Which of the two starts first alternates, so neither side always follows the other.
            const bool minimalFirst = (round + int(index)) % 2 == 0;
            Run minimalRun;
            if (minimalFirst)
                minimalRun = mustRun(minimalSetup);
            const Run studioRun = mustRun(setups[index]);
            if (!minimalFirst)
                minimalRun = mustRun(minimalSetup);
            minimalTimes.push_back(minimalRun.painted);
            measured[index].runs.push_back(studioRun);
            measured[index].ratios.push_back(studioRun.painted / minimalRun.painted);
        }
    }

    // The same target at every size: the start-up does not grow with the store.
    auto targetOf = [&](std::size_t) { return 1.5; };
    std::printf("\nProcess start to first painted window. \"First\" is the first start of each program in this\n"
                "benchmark; the median is of the %d runs after it. Each studio run is paired with a minimal-\n"
                "window run started right next to it; the ratio is the median of the %d per-pair ratios.\n",
                runs, runs);
    std::printf("  %-28s %20s %10s   %-24s %s\n", "", "first (ratio)", "median", "ratio: median [range]",
                "target");
    std::printf("  %-28s %10.1f ms %8s %7.1f ms\n", qPrintable(minimalSetup.label), firstMinimal.painted, "",
                median(minimalTimes));
    for (std::size_t index = 0; index < setups.size(); ++index) {
        const Measured& m = measured[index];
        std::vector<double> times;
        for (const Run& run : m.runs)
            times.push_back(run.painted);
        const auto [low, high] = std::minmax_element(m.ratios.begin(), m.ratios.end());
        char target[32] = "";
        if (targetOf(index) > 0)
            std::snprintf(target, sizeof target, "%.1fx", targetOf(index));
        char ratios[64];
        std::snprintf(ratios, sizeof ratios, "%.2fx [%.2f-%.2f]", median(m.ratios), *low, *high);
        std::printf("  %-28s %10.1f ms (%5.2fx) %7.1f ms   %-24s %s\n", qPrintable(setups[index].label),
                    m.first.painted, m.first.painted / firstMinimal.painted, median(times), ratios, target);
    }

    std::printf("\nThe longest time the window takes no input after its first paint: the largest gap between\n"
                "ticks of a 1 ms timer, from the first paint until every record has been read and %lld ms\n"
                "more (target <= 50 ms). Median and worst of the %d runs, and the first run:\n",
                kTailNanoseconds / 1000000, runs);
    std::printf("  %-28s %10s %10s %10s %14s   %s\n", "", "median", "worst", "first", "worst began",
                "every record read");
    for (std::size_t index = 0; index < setups.size(); ++index) {
        const Measured& m = measured[index];
        std::vector<double> gaps;
        std::vector<double> loads;
        const Run* worst = &m.runs.front();
        bool allLoaded = true;
        for (const Run& run : m.runs) {
            gaps.push_back(run.longestGap);
            loads.push_back(run.loaded);
            allLoaded = allLoaded && run.loaded >= 0;
            if (run.longestGap > worst->longestGap)
                worst = &run;
        }
        const double gap = median(gaps);
        char read[64];
        if (allLoaded)
            std::snprintf(read, sizeof read, "%.0f ms after the paint (median)", median(loads));
        else
            std::snprintf(read, sizeof read, "NOT within %lld s in some runs", kWatchLimitNanoseconds / 1000000000);
        std::printf("  %-28s %7.1f ms %7.1f ms %7.1f ms %5.0f ms after   %s   %s\n", qPrintable(setups[index].label), gap,
                    largest(gaps), m.first.longestGap, worst->longestGapAt, read,
                    gap <= 50 ? "within 50 ms" : "OVER 50 ms");
    }
    // Starts that must check the whole file, each paired with a minimal-window run.
    // As many as the normal starts, at most five: each reads a whole store.
    const int fullCheckRuns = std::min(runs, 5);
    std::printf("\nThe store's checks at opening. On the starts above the file is as the studio closed it, so\n"
                "only its header and layout are read. A start after a crash (the record of the last close\n"
                "taken away) or of a copied store (the store file copied into a fresh folder) checks\n"
                "every page, record and index, while its window shows \"Checking the store…\"; the records\n"
                "are read once the check has passed. Median of %d such starts each, each start of a pair after\n"
                "a quiet second; the minimal window's paint of those pairs; the ratio is of the first\n"
                "paint to the minimal window's, taken within each pair (target <= 1.5x); then how long after\n"
                "the paint every record had been read, and the longest time the window took no input\n"
                "meanwhile (target <= 50 ms):\n",
                fullCheckRuns);
    std::printf("  %-28s %-14s %12s %14s %12s %10s   %-22s %-14s %11s %16s\n", "", "", "normal start",
                "full check", "first paint", "minimal", "ratio: median [range]", "target", "records read",
                "longest no-input");
    for (std::size_t index = 0; index < setups.size(); ++index) {
        const Measured& m = measured[index];
        std::vector<double> checks;
        bool anyFull = false;
        for (const Run& run : m.runs) {
            checks.push_back(run.checkMs);
            anyFull = anyFull || run.checkedInFull;
        }
        std::printf("  %-28s %-14s %9.2f ms%s", qPrintable(setups[index].label), "", median(checks),
                    anyFull ? " (FULL)" : "");
        if (index == 0) {
            std::printf("   %14s\n", "(nothing to check)");
            continue;
        }
        std::printf("\n");
        const QString relative = QStringLiteral("/.local/share/com.wendlebrook.studio/default.store");
        const QString store = setups[index].home + relative;
        // A fresh home folder for each start of the copied store: the copy is a file the
        // studio never closed, with no record beside it.
        const QString copyHome = root.filePath(QStringLiteral("copied-%1").arg(index));
        const struct {
            const char* name;
            std::function<Setup()> prepare;
        } variants[] = {
            {"after a crash",
             [&] {
                 LastCloseRecord::remove(store);
                 return setups[index];
             }},
            {"a copied store",
             [&] {
                 QDir(copyHome).removeRecursively();
                 QDir().mkpath(QFileInfo(copyHome + relative).absolutePath());
                 copyToDisk(store, copyHome + relative);
                 // The settings come along, as in a home that has the studio already: only
                 // the store is new, not the first start's move of earlier data.
                 QDir().mkpath(copyHome + QStringLiteral("/.config"));
                 for (const QString& name : QDir(setups[index].home + QStringLiteral("/.config")).entryList(QDir::Files))
                     QFile::copy(setups[index].home + QStringLiteral("/.config/") + name,
                                 copyHome + QStringLiteral("/.config/") + name);
                 Setup copied = setups[index];
                 copied.home = copyHome;
                 return copied;
             }},
        };
        for (const auto& variant : variants) {
            std::vector<double> fullChecks;
            std::vector<double> painted;
            std::vector<double> minimalPainted;
            std::vector<double> ratios;
            std::vector<double> loads;
            std::vector<double> gaps;
            bool allBehind = true;
            for (int run = 0; run < fullCheckRuns; ++run) {
                const Setup setup = variant.prepare();
                const bool minimalFirst = run % 2 == 0;
                Run minimalRun;
                if (minimalFirst) {
                    pauseBeforeStart();
                    minimalRun = mustRun(minimalSetup);
                }
                pauseBeforeStart();
                const Run fullRun = mustRun(setup);
                if (!minimalFirst) {
                    pauseBeforeStart();
                    minimalRun = mustRun(minimalSetup);
                }
                fullChecks.push_back(fullRun.checkMs);
                painted.push_back(fullRun.painted);
                minimalPainted.push_back(minimalRun.painted);
                ratios.push_back(fullRun.painted / minimalRun.painted);
                loads.push_back(fullRun.loaded);
                gaps.push_back(fullRun.longestGap);
                allBehind = allBehind && fullRun.checkedInFull && fullRun.checkedBehindWindow;
            }
            QDir(copyHome).removeRecursively();
            const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
            char ratio[64];
            std::snprintf(ratio, sizeof ratio, "%.2fx [%.2f-%.2f]", median(ratios), *low, *high);
            std::printf("  %-28s %-14s %12s %11.1f ms %9.1f ms %7.1f ms   %-22s %-14s %8.0f ms %13.1f ms%s\n", "",
                        variant.name, "", median(fullChecks), median(painted), median(minimalPainted), ratio,
                        median(ratios) <= 1.5 ? "1.5x (met)" : "1.5x (NOT MET)", median(loads), median(gaps),
                        allBehind ? "" : "  (NOT CHECKED BEHIND THE WINDOW)");
        }
    }
    if (!platform.fallbackReason.isEmpty()) {
        std::printf("\n");
        printFallback(platform);
    }
    return 0;
}
