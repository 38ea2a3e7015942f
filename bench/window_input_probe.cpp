// How long the studio's window keeps input waiting after its first paint, on an empty
// store and on synthetic stores of 1,000, 20,000, 100,000 and 200,000 orders, under a
// real X server. Target: at most 50 ms at every moment after the first paint.
//
// Each run is this program started again with --child, going through the studio's own
// start-up. From the first paint a 1 ms timer ticks (FirstPaintWatch.h, as in the
// start-up benchmark) and the largest gap between two ticks is the longest time input
// would have waited. Meanwhile the probe acts as an owner who does not wait: 100 ms
// after the first paint it clicks through the sidebar, one section every 50 ms
// (Business Dashboard, Orders, Production Board, Reports, Prompt Library), while the
// store is still being read; once every record has been read it clicks through the
// same sections again, one every 300 ms. A section that waits for the store, or takes
// long to build, shows up as a long gap. Three runs per size; the median is printed,
// with the worst run and what the window was doing when its longest wait began.
//
// Without DISPLAY or WAYLAND_DISPLAY it starts its own virtual X server (Xvfb) and
// stops it at the end; when there is none to start, it falls back to the offscreen
// platform and says so. The synthetic stores are written once and kept in a cache
// folder ($XDG_CACHE_HOME, else ~/.cache, under wendlebrook-studio-bench/), so later
// runs start at once. A measurement, not a test: it exits 0 whether the target is met
// or not.
//
// With --quit-while-reading it measures instead how soon the studio ends when it is
// asked to quit while the store is still being read (File → Quit, and SIGTERM as at
// logout), 300 ms after its window opened: from the request to the end of the
// process, against a target of 200 ms (the store at 100,000 orders unless --orders
// says otherwise).
//
//   window_input_probe [runs] [--orders=N,N,...] [--cache=FOLDER] [--quit-while-reading]

#include "BenchText.h"
#include "FirstPaintWatch.h"
#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioApplication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kTargetMilliseconds = 50;
// The owner's clicks: the first round while the store is being read, the second after.
constexpr long long kFirstClickNanoseconds = 100'000'000;
constexpr long long kClickWhileReadingNanoseconds = 50'000'000;
constexpr long long kClickAfterReadingNanoseconds = 300'000'000;
// After the last click: the screen it chose fills in and is drawn.
constexpr long long kTailNanoseconds = 500'000'000;
// Waits longer than this are listed one by one in a child's output.
constexpr long long kReportedGapNanoseconds = 25'000'000;
// A store still not read this long after the first paint ends the watch.
constexpr long long kWatchLimitNanoseconds = 60'000'000'000;

const std::vector<AppSection>& sectionsClicked()
{
    static const std::vector<AppSection> sections{AppSection::dashboard, AppSection::orders,
                                                  AppSection::productionBoard, AppSection::reports,
                                                  AppSection::promptLibrary};
    return sections;
}

// A click on the section's row of the window's sidebar, scrolled into view first as
// the owner would.
void clickSection(AppSection section)
{
    const QList<MainWindow*> windows = MainWindow::allWindows();
    if (windows.isEmpty())
        return;
    QListView* list = windows.first()->rootView()->sidebarList();
    const QModelIndex row = list->model()->index(int(section), 0);
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
}

int runStudio(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Thistlemarch Pro"));
    StudioApplication studio(std::make_unique<SystemPlatform>());
    if (studio.start())
        return 1;
    const StoreContext& store = studio.environment().store;

    long long loadedAt = -1;   // after the paint
    std::size_t clicked = 0;   // clicks made so far, over both rounds
    long long lastClickAt = 0; // after the paint
    long long longestWhileReading = 0;
    long long longestAfterReading = 0;
    bool clickedLastTick = false;
    std::map<QString, long long> longestByActivity;
    FirstPaintWatch* watch = nullptr;
    FirstPaintWatch watcher(
        [&](long long sincePaint) {
            // The gap that ends now is the work of the turn(s) since the last tick: a click
            // made in the last tick is measured here, so its name stays until now.
            long long& longest = loadedAt < 0 ? longestWhileReading : longestAfterReading;
            longest = std::max(longest, watch->lastGap());
            long long& ofActivity = longestByActivity[watch->activity()];
            ofActivity = std::max(ofActivity, watch->lastGap());
            // Each long wait with its moments on the monotonic clock, to be matched with a
            // profile of the run (perf record -k CLOCK_MONOTONIC).
            if (watch->lastGap() > kReportedGapNanoseconds) {
                const long long end = watch->paintedAt() + sincePaint;
                std::printf("gap %lld %lld %s\n", end - watch->lastGap(), end, qPrintable(watch->activity()));
            }
            if (clickedLastTick) {
                clickedLastTick = false;
                watch->setActivity(store.isFullyLoaded() ? QStringLiteral("idle after every record was read")
                                                         : QStringLiteral("the store being read and handed over"));
            }
            if (loadedAt < 0 && store.isFullyLoaded())
                loadedAt = sincePaint;
            const std::size_t perRound = sectionsClicked().size();
            bool due = false;
            if (clicked < perRound) {
                due = sincePaint >= kFirstClickNanoseconds + static_cast<long long>(clicked) * kClickWhileReadingNanoseconds;
            } else if (clicked < 2 * perRound && loadedAt >= 0) {
                const long long from = std::max(loadedAt, lastClickAt);
                due = sincePaint - from >= kClickAfterReadingNanoseconds;
            }
            if (due) {
                const AppSection section = sectionsClicked()[clicked % perRound];
                const bool reading = !store.isFullyLoaded();
                watch->setActivity(QStringLiteral("choosing %1 %2")
                                       .arg(title(section), reading ? QStringLiteral("while the store was read")
                                                                    : QStringLiteral("after every record was read")));
                clickSection(section);
                ++clicked;
                lastClickAt = sincePaint;
                clickedLastTick = true;
            }
            const bool done = clicked >= 2 * perRound && sincePaint - lastClickAt >= kTailNanoseconds;
            return done || sincePaint >= kWatchLimitNanoseconds;
        },
        [&] {
            std::printf("platform %s\nlongest-gap %lld\nlongest-gap-at %lld\nlongest-gap-activity %s\nloaded %lld\n"
                        "longest-while-reading %lld\nlongest-after-reading %lld\n",
                        qPrintable(QGuiApplication::platformName()), watch->longestGap(), watch->longestGapAt(),
                        qPrintable(watch->longestGapActivity()), loadedAt, longestWhileReading,
                        longestAfterReading);
            for (const auto& [activity, gap] : longestByActivity)
                std::printf("activity %lld %s\n", gap, qPrintable(activity));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    watch = &watcher;
    watcher.setActivity(QStringLiteral("the store being read and handed over"));
    app.installEventFilter(&watcher);
    if (studio.openFirstWindow())
        return 1;
    const int status = app.exec();
    studio.finish();
    return status;
}

// Quits 300 ms after the first window opened, while a large store is still read, by
// File → Quit or by SIGTERM; says when it asked and whether the read was still going on.
constexpr double kQuitTargetMilliseconds = 200;
constexpr int kQuitAfterOpenMilliseconds = 300;

int runStudioAndQuit(int argc, char** argv, bool bySignal)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Thistlemarch Pro"));
    return StudioApplication::run(std::make_unique<SystemPlatform>(), [bySignal](StudioApplication& studio) {
        const StoreContext* store = &studio.environment().store;
        QTimer::singleShot(kQuitAfterOpenMilliseconds, [store, bySignal] {
            std::printf("reading %d\nquit-at %lld\n", store->isFullyLoaded() ? 0 : 1, monotonicNanoseconds());
            std::fflush(stdout);
            if (bySignal)
                ::raise(SIGTERM);
            else
                MainWindow::quitApplication();
        });
    });
}

struct QuitRun {
    bool ok = false;
    QString failure;
    bool whileReading = false;
    double milliseconds = -1; // from the request to the end of the process
};

QuitRun quitOnce(const QString& home, const QProcessEnvironment& base, bool bySignal)
{
    QProcess child;
    child.setProcessEnvironment(environmentAtHome(base, home));
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), bySignal ? QStringLiteral("quit-by-signal") : QStringLiteral("quit")});
    QuitRun run;
    QByteArray output;
    long long askedAt = -1;
    while (askedAt < 0 && child.waitForReadyRead(60000)) {
        output += child.readAllStandardOutput();
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith("quit-at "))
                askedAt = line.mid(8).toLongLong();
            else if (line.startsWith("reading "))
                run.whileReading = line.mid(8).trimmed() == "1";
        }
    }
    if (askedAt < 0 || !child.waitForFinished(60000)) {
        run.failure = QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.milliseconds = double(monotonicNanoseconds() - askedAt) / 1e6;
    run.ok = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (!run.ok)
        run.failure = QStringLiteral("exit code %1: %2").arg(child.exitCode()).arg(QString::fromLocal8Bit(child.readAllStandardError()).trimmed());
    return run;
}

struct Run {
    bool ok = false;
    QString failure;
    QString platform;
    double longestGap = -1; // ms
    double longestGapAt = -1; // ms after the first paint
    QString activity;
    double loaded = -1; // ms after the first paint; -1 when not within the watch
    double whileReading = -1; // the longest gap before every record was read, ms
    double afterReading = -1; // and after
    std::vector<std::pair<QString, double>> byActivity; // the longest gap while doing each, ms
};

Run runOnce(const QString& home, const QProcessEnvironment& base)
{
    const ChildStudioRun child = runChildStudio(QCoreApplication::applicationFilePath(),
                                                {QStringLiteral("--child"), QStringLiteral("studio")}, home, base, 180000);
    Run run;
    if (!child.ok) {
        run.failure = child.failure;
        return run;
    }
    const QByteArray& output = child.output;
    const auto value = [&](const char* name) { return child.value(name); };
    const QByteArray gap = value("longest-gap");
    if (gap.isEmpty()) {
        run.failure = QStringLiteral("no first paint reported");
        return run;
    }
    run.ok = true;
    run.platform = QString::fromUtf8(value("platform"));
    run.longestGap = gap.toDouble() / 1e6;
    run.longestGapAt = value("longest-gap-at").toDouble() / 1e6;
    run.activity = QString::fromUtf8(value("longest-gap-activity"));
    const long long loaded = value("loaded").toLongLong();
    run.loaded = loaded < 0 ? -1 : double(loaded) / 1e6;
    run.whileReading = value("longest-while-reading").toDouble() / 1e6;
    run.afterReading = value("longest-after-reading").toDouble() / 1e6;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith("activity "))
            continue;
        const QByteArray rest = line.mid(9);
        const qsizetype space = rest.indexOf(' ');
        run.byActivity.emplace_back(QString::fromUtf8(rest.mid(space + 1)), rest.left(space).toDouble() / 1e6);
    }
    return run;
}

// A virtual X server of our own, for a run without a display; stopped when done.
class VirtualDisplay {
public:
    ~VirtualDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
    }

    // The display's name (":N"), or empty with the reason in `failure`.
    QString start(QString& failure)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            failure = QStringLiteral("there is no display and Xvfb is not installed");
            return {};
        }
        for (int number = 140; number < 200; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
                || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            const QString name = QStringLiteral(":%1").arg(number);
            m_server.setStandardOutputFile(QProcess::nullDevice());
            m_server.setStandardErrorFile(QProcess::nullDevice());
            m_server.start(QStringLiteral("Xvfb"), {name, QStringLiteral("-screen"), QStringLiteral("0"),
                                                    QStringLiteral("1400x900x24"), QStringLiteral("-nolisten"),
                                                    QStringLiteral("tcp")});
            if (!m_server.waitForStarted(5000))
                break;
            QElapsedTimer waiting;
            waiting.start();
            while (waiting.elapsed() < 10000 && m_server.state() == QProcess::Running) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                    return name;
                QThread::msleep(20);
            }
            if (m_server.state() == QProcess::Running) {
                m_server.terminate();
                m_server.waitForFinished(5000);
            }
        }
        failure = QStringLiteral("there is no display and no virtual X server (Xvfb) could be started");
        return {};
    }

private:
    QProcess m_server;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString defaultCacheFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/wendlebrook-studio-bench/window-input-probe");
}

// The home folder of a synthetic store of `orders` orders, written on first use and kept.
// A store is used only once it was written whole (a marker beside it says so); the
// folder's name carries the schema version, so a store of another version is not used.
QString cachedStoreHome(const QString& cache, int orders)
{
    const QString home = QStringLiteral("%1/schema-%2-orders-%3")
                             .arg(cache)
                             .arg(WendlebrookSchema::models().version)
                             .arg(orders);
    const QString complete = home + QStringLiteral("/written");
    if (QFile::exists(complete)) {
        std::printf("  %-16s kept from an earlier run (%s)\n", (withSeparators(orders) + " orders").c_str(),
                    qPrintable(home));
        return home;
    }
    QDir(home).removeRecursively();
    const QString store = home + QStringLiteral("/.local/share/com.wendlebrook.studio/default.store");
    QDir().mkpath(QFileInfo(store).absolutePath());
    SyntheticStore::Sizes sizes;
    sizes.orders = orders;
    std::fflush(stdout);
    QElapsedTimer writing;
    writing.start();
    SyntheticStore::generate(store, sizes);
    QFile marker(complete);
    if (marker.open(QIODevice::WriteOnly))
        marker.write("written whole by window_input_probe\n");
    std::printf("  %-16s written in %.1f s (%s)\n", (withSeparators(orders) + " orders").c_str(),
                writing.elapsed() / 1000.0, qPrintable(home));
    return home;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        if (std::string(argv[2]) == "quit" || std::string(argv[2]) == "quit-by-signal")
            return runStudioAndQuit(argc, argv, std::string(argv[2]) == "quit-by-signal");
        return runStudio(argc, argv);
    }

    QCoreApplication app(argc, argv);
    int runs = 3;
    std::vector<int> storeSizes{0, 1000, 20000, 100000, 200000};
    QString cache = defaultCacheFolder();
    bool quitWhileReading = false;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument == QLatin1String("--quit-while-reading")) {
            quitWhileReading = true;
            storeSizes = {100000};
        } else if (argument.startsWith(QLatin1String("--orders="))) {
            storeSizes.clear();
            for (const QString& count : argument.mid(9).split(QLatin1Char(','), Qt::SkipEmptyParts))
                storeSizes.push_back(std::max(0, count.toInt()));
        } else if (argument.startsWith(QLatin1String("--cache="))) {
            cache = argument.mid(8);
        } else {
            runs = std::max(1, argument.toInt());
        }
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    VirtualDisplay virtualDisplay;
    QString platformNote;
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty()
        && environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        && !environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        QString failure;
        const QString display = virtualDisplay.start(failure);
        if (display.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            platformNote = QStringLiteral("FELL BACK TO THE OFFSCREEN PLATFORM: %1; these figures leave out the "
                                          "window system's share.")
                               .arg(failure);
        } else {
            environment.insert(QStringLiteral("DISPLAY"), display);
            platformNote = QStringLiteral("a virtual X server of its own (Xvfb %1)").arg(display);
        }
    } else if (!environment.value(QStringLiteral("DISPLAY")).isEmpty()) {
        platformNote = QStringLiteral("DISPLAY=%1").arg(environment.value(QStringLiteral("DISPLAY")));
    }

    QTemporaryDir scratch;
    // One cache folder for the children's fonts, so it is built at most once.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), scratch.filePath(QStringLiteral("cache")));

    std::printf("The window's longest wait for input after its first paint (target <= %.0f ms), with the\n"
                "owner clicking Business Dashboard, Orders, Production Board, Reports and Prompt Library\n"
                "in the sidebar while the store is read and again after. Median of %d runs per store.\n",
                kTargetMilliseconds, runs);
    std::printf("Load average at the start: %s. Display: %s.\n", loadAverage().c_str(),
                qPrintable(platformNote.isEmpty() ? QStringLiteral("as QT_QPA_PLATFORM asks") : platformNote));
    std::printf("\nSynthetic stores (%s customers, %s products, %s materials, %d lines an order):\n",
                withSeparators(SyntheticStore::Sizes().customers).c_str(),
                withSeparators(SyntheticStore::Sizes().products).c_str(),
                withSeparators(SyntheticStore::Sizes().materials).c_str(), SyntheticStore::Sizes().linesPerOrder);
    std::vector<QString> homes;
    for (const int orders : storeSizes) {
        if (orders == 0) {
            // No store file at all: the studio's first start, which creates an empty one.
            const QString home = scratch.filePath(QStringLiteral("empty"));
            QDir().mkpath(home);
            homes.push_back(home);
            std::printf("  %-16s none (the first start creates it)\n", "0 orders");
        } else {
            homes.push_back(cachedStoreHome(cache, orders));
        }
    }
    std::printf("\n");
    std::fflush(stdout);

    if (quitWhileReading) {
        for (std::size_t index = 0; index < storeSizes.size(); ++index) {
            for (const bool bySignal : {false, true}) {
                std::vector<double> times;
                int whileReading = 0;
                QString failure;
                for (int run = 0; run < runs; ++run) {
                    const QuitRun measured = quitOnce(homes[index], environment, bySignal);
                    if (!measured.ok) {
                        failure = measured.failure.section(QLatin1Char('\n'), 0, 2);
                        break;
                    }
                    times.push_back(measured.milliseconds);
                    whileReading += measured.whileReading ? 1 : 0;
                }
                const char* how = bySignal ? "SIGTERM" : "File-Quit";
                if (!failure.isEmpty()) {
                    std::printf("orders=%d quit=%s end_after_quit_ms=n/a   the run failed: %s\n", storeSizes[index],
                                how, qPrintable(failure));
                    continue;
                }
                const double time = median(times);
                std::printf("orders=%d quit=%s end_after_quit_ms=%.1f   target_ms=%.0f %s   (slowest %.1f ms; asked "
                            "while the store was read in %d of %d runs)\n",
                            storeSizes[index], how, time, kQuitTargetMilliseconds,
                            time <= kQuitTargetMilliseconds ? "within" : "OVER",
                            *std::max_element(times.begin(), times.end()), whileReading, runs);
                std::fflush(stdout);
            }
        }
        std::printf("\nLoad average at the end: %s.\n", loadAverage().c_str());
        return 0;
    }

    for (std::size_t index = 0; index < storeSizes.size(); ++index) {
        std::vector<double> gaps;
        std::vector<double> loads;
        std::vector<double> whileReading;
        std::vector<double> afterReading;
        std::map<QString, std::vector<double>> byActivity;
        Run worst;
        QString failure;
        for (int run = 0; run < runs; ++run) {
            const Run measured = runOnce(homes[index], environment);
            if (!measured.ok) {
                failure = measured.failure.section(QLatin1Char('\n'), 0, 2);
                break;
            }
            gaps.push_back(measured.longestGap);
            loads.push_back(measured.loaded);
            whileReading.push_back(measured.whileReading);
            afterReading.push_back(measured.afterReading);
            for (const auto& [activity, gap] : measured.byActivity)
                byActivity[activity].push_back(gap);
            if (!worst.ok || measured.longestGap > worst.longestGap)
                worst = measured;
        }
        if (!failure.isEmpty()) {
            std::printf("orders=%d longest_wait_ms=n/a   target_ms=%.0f   the run failed: %s\n", storeSizes[index],
                        kTargetMilliseconds, qPrintable(failure));
            continue;
        }
        const double gap = median(gaps);
        std::printf("orders=%d longest_wait_ms=%.1f   target_ms=%.0f %s\n", storeSizes[index], gap,
                    kTargetMilliseconds, gap <= kTargetMilliseconds ? "within" : "OVER");
        std::printf("    while the store was read (the first clicks included) %.1f ms, after %.1f ms (medians)\n",
                    median(whileReading), median(afterReading));
        for (const auto& [activity, activityGaps] : byActivity)
            std::printf("      %7.1f ms  %s\n", median(activityGaps), qPrintable(activity));
        const bool allLoaded = std::none_of(loads.begin(), loads.end(), [](double value) { return value < 0; });
        std::printf("    worst run %.1f ms, from %.0f ms after the first paint, %s; every record read %s\n",
                    worst.longestGap, worst.longestGapAt, qPrintable(worst.activity),
                    allLoaded ? qPrintable(QStringLiteral("%1 ms after the first paint (median)")
                                               .arg(median(loads), 0, 'f', 0))
                              : "NOT within the watch in some runs");
        std::fflush(stdout);
    }
    std::printf("\nLoad average at the end: %s.\n", loadAverage().c_str());
    return 0;
}
