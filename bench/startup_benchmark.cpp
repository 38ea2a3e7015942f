// Time from process start to the first painted window: the studio with an empty store
// and with the synthetic store, beside a minimal Qt Widgets program that opens an empty
// window (minimal_window, linked with Qt Widgets only). Each run is a fresh process; the
// figure is the median of several runs. The studio runs are this program started again
// with --child, going through the same start-up as the application.
//
//   startup_benchmark [runs]

#include "SyntheticStore.h"

#include "platform/SystemPlatform.h"
#include "store/StoreContext.h"
#include "ui/StudioApplication.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Notes the moment the first widget of a window has been painted; then, once every
// record of the store has been read (the studio reads what the first screen does not
// need right after that paint), reports both moments and quits.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(const StoreContext& store)
        : m_store(store)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_painted = true;
            QTimer::singleShot(0, this, [this] {
                m_paintedAt = monotonicNanoseconds();
                waitForRecords();
            });
        }
        return false;
    }

private:
    void waitForRecords()
    {
        if (!m_store.isFullyLoaded()) {
            QTimer::singleShot(0, this, [this] { waitForRecords(); });
            return;
        }
        std::printf("painted %lld\nloaded %lld\n", m_paintedAt, monotonicNanoseconds());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    const StoreContext& m_store;
    bool m_painted = false;
    long long m_paintedAt = 0;
};

int runStudio(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Thistlemarch Pro"));
    StudioApplication studio(std::make_unique<SystemPlatform>());
    if (studio.start())
        return 1;
    FirstPaintWatcher watcher(studio.environment().store);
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

struct Times {
    double painted = -1; // process start to first paint
    double loaded = -1;  // first paint to every record read
};

Times runOnce(const Setup& setup)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!setup.home.isEmpty()) {
        environment.insert(QStringLiteral("HOME"), setup.home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), setup.home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), setup.home + QStringLiteral("/.config"));
    }
    child.setProcessEnvironment(environment);
    const long long started = monotonicNanoseconds();
    child.start(setup.program, setup.arguments);
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the child run failed: %s\n", qPrintable(setup.label),
                     child.readAllStandardError().constData());
        return {};
    }
    const QByteArray output = child.readAllStandardOutput();
    auto moment = [&](const char* name) {
        const QByteArray key = QByteArray(name) + ' ';
        const qsizetype at = output.indexOf(key);
        return at < 0 ? -1LL : output.mid(at + key.size()).split('\n').first().trimmed().toLongLong();
    };
    const long long painted = moment("painted");
    const long long loaded = moment("loaded");
    if (painted < 0)
        return {};
    return {double(painted - started) / 1e6, loaded < 0 ? 0.0 : double(loaded - painted) / 1e6};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child")
        return runStudio(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 9;

    QTemporaryDir root;
    const QString emptyHome = root.filePath(QStringLiteral("empty"));
    const QString syntheticHome = root.filePath(QStringLiteral("synthetic"));
    const QString syntheticStore = syntheticHome + QStringLiteral("/.local/share/com.wendlebrook.studio/default.store");
    QDir().mkpath(emptyHome);
    QDir().mkpath(QFileInfo(syntheticStore).absolutePath());
    std::printf("Generating the synthetic store (5,000 customers, 20,000 orders, 100,000 lines)...\n");
    std::fflush(stdout);
    SyntheticStore::generate(syntheticStore);

    const QString studio = QCoreApplication::applicationFilePath();
    const QString minimal = QCoreApplication::applicationDirPath() + QStringLiteral("/minimal_window");
    const QStringList asChild{QStringLiteral("--child"), QStringLiteral("studio")};
    const std::vector<Setup> setups{
        {QStringLiteral("minimal Qt Widgets window"), minimal, {}, emptyHome},
        {QStringLiteral("studio, empty store"), studio, asChild, emptyHome},
        {QStringLiteral("studio, synthetic store"), studio, asChild, syntheticHome},
    };
    // One unmeasured start each: the first start of a home migrates and creates the store.
    for (const Setup& setup : setups)
        runOnce(setup);

    std::vector<std::vector<double>> times(setups.size());
    std::vector<std::vector<double>> reads(setups.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t index = 0; index < setups.size(); ++index) {
            const Times measured = runOnce(setups[index]);
            if (measured.painted < 0)
                return 1;
            times[index].push_back(measured.painted);
            reads[index].push_back(measured.loaded);
        }
    }

    const double minimalMs = median(times[0]);
    const double empty = median(times[1]);
    const double synthetic = median(times[2]);
    std::printf("\nProcess start to first painted window, median of %d runs:\n", runs);
    std::printf("  %-28s %8.1f ms\n", "minimal Qt Widgets window", minimalMs);
    std::printf("  %-28s %8.1f ms   %.2fx the minimal program (target 1.5x)\n", "studio, empty store", empty,
                empty / minimalMs);
    std::printf("  %-28s %8.1f ms   %.2fx the minimal program (target 2.5x)\n", "studio, synthetic store",
                synthetic, synthetic / minimalMs);
    std::printf("\nAfter the first paint, reading the records the first screen did not need (the window\n"
                "does not take input meanwhile):\n");
    std::printf("  %-28s %8.1f ms\n", "studio, empty store", median(reads[1]));
    std::printf("  %-28s %8.1f ms\n", "studio, synthetic store", median(reads[2]));
    return 0;
}
