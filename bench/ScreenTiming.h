#pragma once

// What the screen benchmarks share: timing a step in wall and processor time, the
// median of several runs, one line of report per figure, and letting a screen lay
// itself out and paint as the window would for its next frame.

#include "core/EnumSupport.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace ScreenTiming {

using Clock = std::chrono::steady_clock;

// Wall time is what the owner sees; the thread's processor time beside it shows how
// much of that was this program's own work on a machine busy with other things.
struct Timing {
    double wall = 0; // milliseconds
    double cpu = 0;  // milliseconds
};

inline double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

inline Timing timed(const std::function<void()>& step)
{
    const double cpuStart = threadCpuMilliseconds();
    const Clock::time_point start = Clock::now();
    step();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            threadCpuMilliseconds() - cpuStart};
}

// Medians of `runs` timings of `step`; `prepare` runs untimed before each one.
inline Timing medianOf(int runs, const std::function<void()>& step, const std::function<void()>& prepare = {})
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const Timing timing = timed(step);
        wall.push_back(timing.wall);
        cpu.push_back(timing.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

inline void report(const std::string& what, const Timing& timing, double target)
{
    std::printf("  %-40s %7.1f ms (processor %6.1f ms)   %s %.0f ms\n", what.c_str(), timing.wall, timing.cpu,
                timing.wall <= target ? "within" : "OVER", target);
}

// Lays the screen out and paints what changed, as the window does for the next frame
// (the layout requests and the update request are posted events). The first paint of
// a new screen paints all of it.
inline void paint(QWidget&)
{
    QApplication::processEvents();
}

// One search keystroke on a list screen: the search already holds `typed`, the owner
// types `next`; the search is left at `typed` + `next`.
template <typename Screen>
Timing keystroke(Screen& screen, int runs, const QString& typed, const QString& next)
{
    return medianOf(
        runs,
        [&] {
            screen.setSearchText(typed + next);
            paint(screen);
        },
        [&] {
            screen.setSearchText(typed);
            paint(screen);
        });
}

// Switching a list screen to each of its sorts in turn, each time from another one,
// so that every run really sorts; one report line per sort.
template <typename Screen, typename SortOption>
void reportSorts(Screen& screen, int runs, double target)
{
    const std::vector<SortOption> options = allCases<SortOption>();
    for (SortOption option : options) {
        const Timing sort = medianOf(
            runs,
            [&] {
                screen.setSortOption(option);
                paint(screen);
            },
            [&] {
                screen.setSortOption(option == options.front() ? options.back() : options.front());
                paint(screen);
            });
        report("sort \"" + rawValue(option).toStdString() + "\"", sort, target);
    }
}

// The offscreen platform warns on every window it sizes; the figures are what matter here.
inline void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    qt_message_output(type, context, message);
}

} // namespace ScreenTiming
