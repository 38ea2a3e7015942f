// Click to painted for every section of the sidebar: the studio's main window open at
// 1280 × 800 on the synthetic store (with the template library installed, every record
// read), a left click on the section's row in the sidebar, and the time until the
// window has painted the section's new screen (to the end of the event-loop turn that
// paints it: what a screen leaves for later turns comes after the owner sees it). Median of three clicks, each made from
// another section (Help and Training, or Settings for that one), so every click builds
// the screen afresh. One line per section and store size, beside the target: 50 ms.
//
// It measures on a real X server: without DISPLAY (and WAYLAND_DISPLAY) it starts
// itself again under xvfb-run when that is installed, and otherwise says it falls back
// to the offscreen platform. The synthetic stores are written once and kept
// (KeptBenchStore.h).
// A measurement, not a test: it exits 0 whether the targets are met or not.
//
//   section_paint_benchmark [runs] [--orders=N,N] [--section=Title]

#include "KeptBenchStore.h"
#include "PreparedWindow.h"
#include "ScreenTiming.h"

#include "store/StoreContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace ScreenTiming;

constexpr int kDefaultRuns = 3;
constexpr double kTarget = 50;

void click(QListView& sidebar, const QModelIndex& index)
{
    QWidget* viewport = sidebar.viewport();
    const QPointF at = sidebar.visualRect(index).center();
    const QPointF global = viewport->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

// Notes when a widget of the current screen has been painted, and when that painting
// ended: at the first timer or queued call delivered after it (the window paints and
// hands its picture to the window system in one go, before the event loop turns to
// timers), or when the event loop has nothing more to do. Work a screen leaves for
// later turns thus does not count: the owner already sees the screen.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(RootView& root)
        : m_root(root)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    void expect(QWidget* previousScreen)
    {
        m_previous = previousScreen;
        m_painted = false;
        m_ended = false;
    }
    bool painted() const { return m_painted; }
    bool ended() const { return m_ended; }
    // Where the painting ended, on the wall clock and the thread's processor clock.
    Clock::time_point endedAt() const { return m_endedAt; }
    double endedCpu() const { return m_endedCpu; }
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_endedAt = Clock::now();
        m_endedCpu = threadCpuMilliseconds();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_painted && !m_ended && (event->type() == QEvent::Timer || event->type() == QEvent::MetaCall))
            end();
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* screen = m_root.currentScreen();
            auto* widget = static_cast<QWidget*>(watched);
            if (screen && screen != m_previous && (widget == screen || screen->isAncestorOf(widget)))
                m_painted = true;
        }
        return false;
    }

private:
    RootView& m_root;
    QWidget* m_previous = nullptr;
    bool m_painted = false;
    bool m_ended = false;
    Clock::time_point m_endedAt;
    double m_endedCpu = 0;
};

// Lets the window run until the new screen has painted, at most five seconds.
void untilPainted(PaintWatch& watch)
{
    QElapsedTimer limit;
    limit.start();
    QApplication::processEvents();
    while (!watch.painted() && limit.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    watch.end();
}

// The click and the painting of its screen, timed to the end of that painting.
Timing clickToPainted(PaintWatch& watch, RootView& root, QListView& sidebar, const QModelIndex& index,
                      void (*click)(QListView&, const QModelIndex&))
{
    watch.expect(root.currentScreen());
    const double cpuStart = threadCpuMilliseconds();
    const Clock::time_point start = Clock::now();
    click(sidebar, index);
    untilPainted(watch);
    return {std::chrono::duration<double, std::milli>(watch.endedAt() - start).count(), watch.endedCpu() - cpuStart};
}

QModelIndex sidebarRow(QListView& sidebar, AppSection section)
{
    QAbstractItemModel* model = sidebar.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(Qt::DisplayRole).toString() == rawValue(section))
            return index;
    }
    return {};
}

struct Line {
    AppSection section;
    int orders;
    Timing timing;
};

} // namespace

int main(int argc, char** argv)
{
    KeptBenchStore::runUnderVirtualServerIfNeeded(argc, argv);
    QApplication application(argc, argv);

    int runs = kDefaultRuns;
    std::vector<int> sizes{20000, 100000};
    QString only;
    for (const QString& argument : application.arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--orders="))) {
            sizes.clear();
            for (const QString& count : argument.mid(9).split(QLatin1Char(','), Qt::SkipEmptyParts))
                sizes.push_back(std::max(1, count.toInt()));
        } else if (argument.startsWith(QLatin1String("--section="))) {
            only = argument.mid(10);
        } else {
            runs = std::max(1, argument.toInt());
        }
    }

    std::printf("Click in the sidebar to painted section, on platform %s%s; median of %d clicks.\n",
                qPrintable(QGuiApplication::platformName()),
                QGuiApplication::platformName() == QLatin1String("xcb") ? "" : " (NOT an X server)", runs);
    std::printf("Load average at the start: %s\n", loadAverage().c_str());

    std::vector<Line> lines;
    for (const int orders : sizes) {
        SyntheticStore::Sizes storeSizes;
        storeSizes.orders = orders;
        std::unique_ptr<StoreContext> store = KeptBenchStore::open(storeSizes);
        PreparedWindow window(*store);
        QListView& sidebar = *window.root().sidebarList();
        PaintWatch watch(window.root());

        std::printf("\n%s orders (target %.0f ms):\n", withSeparators(orders).c_str(), kTarget);
        for (const AppSection section : allCases<AppSection>()) {
            if (!only.isEmpty() && rawValue(section) != only)
                continue;
            const AppSection from = section == AppSection::helpTraining ? AppSection::settings : AppSection::helpTraining;
            const QModelIndex index = sidebarRow(sidebar, section);
            if (!index.isValid()) {
                std::printf("  %-40s not in the sidebar\n", qPrintable(rawValue(section)));
                continue;
            }
            std::vector<double> wall;
            std::vector<double> cpu;
            for (int run = 0; run < runs; ++run) {
                // Away by a click too: the screen left behind is then deleted in the next
                // turn, as after the owner's clicks (a selection made outside any event
                // keeps it until some later event, past the click measured).
                watch.expect(window.root().currentScreen());
                const QModelIndex away = sidebarRow(sidebar, from);
                if (away.isValid()) {
                    sidebar.scrollTo(away);
                    click(sidebar, away);
                } else {
                    window.root().selectSection(from);
                }
                untilPainted(watch);
                sidebar.scrollTo(index);
                // What the screen left for later is done before the next click, and the
                // screen left behind is gone, as the event loop has deleted it long before
                // the owner's next click (events processed from here, outside the loop,
                // would leave it to be deleted within the click measured next).
                for (int turn = 0; turn < 50; ++turn)
                    QApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                const Timing one = clickToPainted(watch, window.root(), sidebar, index, click);
                wall.push_back(one.wall);
                cpu.push_back(one.cpu);
            }
            std::sort(wall.begin(), wall.end());
            std::sort(cpu.begin(), cpu.end());
            const Timing timing{wall[wall.size() / 2], cpu[cpu.size() / 2]};
            if (window.root().selectedSection() != section)
                std::printf("  (the click did not select %s)\n", qPrintable(rawValue(section)));
            report(rawValue(section).toStdString(), timing, kTarget);
            std::fflush(stdout);
            lines.push_back({section, orders, timing});
        }
    }

    std::printf("\nLoad average at the end: %s\n", loadAverage().c_str());
    std::printf("\nSummary, one line per section and size:\n");
    for (const Line& line : lines) {
        std::printf("  section=\"%s\" orders=%d click_to_paint_ms=%.1f target_ms=%.0f %s\n",
                    qPrintable(rawValue(line.section)), line.orders, line.timing.wall, kTarget,
                    line.timing.wall <= kTarget ? "within" : "OVER");
    }
    return 0;
}
