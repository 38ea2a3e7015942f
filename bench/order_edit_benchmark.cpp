// One order edited with every section that shows orders open: five studio windows of
// 1280 × 800 on the synthetic store of 200,000 orders (with the template library, every
// record read), showing Orders, Production Board, Customer Proofs, Reports and the
// Business Dashboard. One order is edited as the owner edits it (a note, its status moved
// to the next board column, its due date moved a week on), and the time is taken from
// the edit to the end of the last painting it causes in any window, the store's autosave
// included. Median of three edits of each kind, beside the target of 50 ms. Every edit
// is undone (and saved) at the end, so the kept store holds what it held.
//
// It measures on a real X server: without a display it starts itself again under
// xvfb-run when that is installed. The synthetic store is written once and kept
// (KeptBenchStore.h). A measurement, not a test: it exits 0 whether the target is met
// or not.
//
//   order_edit_benchmark [runs] [--orders=N]

#include "KeptBenchStore.h"
#include "PreparedWindow.h"
#include "ScreenTiming.h"

#include "models/Order.h"
#include "services/dashboard/DashboardFigures.h"
#include "services/orders/OrderListing.h"
#include "store/StoreContext.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace ScreenTiming;

constexpr double kTarget = 50;
// The window has shown the change once it has painted nothing more for this long.
constexpr int kQuietMilliseconds = 300;

// Notes where the last painting in any window ended: at the first other event after it.
class PaintEndWatch : public QObject {
public:
    PaintEndWatch() { qApp->installEventFilter(this); }
    ~PaintEndWatch() override { qApp->removeEventFilter(this); }

    void reset()
    {
        m_painting = false;
        m_painted = false;
    }
    bool painted() const { return m_painted; }
    Clock::time_point lastEnd() const { return m_lastEnd; }
    // The thread's processor time then.
    double lastEndCpu() const { return m_lastEndCpu; }
    void endNow()
    {
        if (m_painting) {
            m_painting = false;
            m_lastEnd = Clock::now();
            m_lastEndCpu = threadCpuMilliseconds();
        }
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            m_painting = true;
            m_painted = true;
        } else {
            endNow();
        }
        return false;
    }

private:
    bool m_painting = false;
    bool m_painted = false;
    Clock::time_point m_lastEnd;
    double m_lastEndCpu = 0;
};

// Lets every window do what the change asks of it, until nothing has been painted for a while.
void settle(PaintEndWatch& watch)
{
    QElapsedTimer quiet;
    quiet.start();
    Clock::time_point seen = watch.lastEnd();
    while (quiet.elapsed() < kQuietMilliseconds) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        watch.endNow();
        if (watch.lastEnd() != seen) {
            seen = watch.lastEnd();
            quiet.restart();
        }
    }
}

// The edit made, and the time to the end of the last painting it caused (-1 when it
// caused none).
Timing editToPainted(PaintEndWatch& watch, const std::function<void()>& edit)
{
    settle(watch);
    watch.reset();
    const double cpuStart = threadCpuMilliseconds();
    const Clock::time_point start = Clock::now();
    edit();
    settle(watch);
    if (!watch.painted())
        return {-1, -1};
    return {std::chrono::duration<double, std::milli>(watch.lastEnd() - start).count(), watch.lastEndCpu() - cpuStart};
}

} // namespace

int main(int argc, char** argv)
{
    KeptBenchStore::runUnderVirtualServerIfNeeded(argc, argv);
    QApplication application(argc, argv);

    const KeptBenchStore::Arguments arguments = KeptBenchStore::arguments(200000);
    const int runs = arguments.runs;
    KeptBenchStore::printHeading("One order edited with five sections open", arguments);
    std::unique_ptr<StoreContext> store = KeptBenchStore::open(arguments.sizes);
    // Saved at the end of each turn, as the studio saves.
    store->setAutosaveEnabled(true);

    PreparedWindow first(*store);
    first.window.move(0, 0);
    first.choose(AppSection::orders);
    std::vector<std::unique_ptr<MainWindow>> others;
    int offset = 24;
    for (AppSection section : {AppSection::productionBoard, AppSection::customerProofs, AppSection::reports,
                               AppSection::dashboard}) {
        auto window = std::make_unique<MainWindow>(first.environment);
        window->resize(1280, 800);
        window->move(offset, offset);
        offset += 24;
        window->show();
        window->rootView()->selectSection(section);
        others.push_back(std::move(window));
    }
    DashboardFigures::of(*store).finishCounting();
    PaintEndWatch watch;
    settle(watch);
    // No blinking text cursor paints on its own meanwhile.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();

    // The order at the top of the Orders table and the board, still in the proofs queue.
    CustomerOrder* order = nullptr;
    for (CustomerOrder* candidate : OrderListing::ordersByDueDate(*store)) {
        const OrderStatus status = candidate->status();
        if (status != OrderStatus::completed && status != OrderStatus::cancelled && status != OrderStatus::onHold
            && status != OrderStatus::shipped) {
            order = candidate;
            break;
        }
    }
    if (!order) {
        std::printf("No order to edit.\n");
        return 0;
    }
    const QString note = order->internalProductionNotes();
    const OrderStatus status = order->status();
    const QDateTime due = order->dueDate();
    const auto& columns = OrderListing::boardStatuses();
    const OrderStatus nextStatus = *(std::find(columns.begin(), columns.end(), status) + 1);

    const struct {
        const char* what;
        std::function<void(int run)> edit;
    } edits[] = {
        {"a note typed into the order",
         [&](int run) { order->setInternalProductionNotes(note + QStringLiteral(" (edit %1)").arg(run)); }},
        {"its status moved to the next board column",
         [&](int run) { order->setStatus(run % 2 ? status : nextStatus); }},
        {"its due date moved a week on", [&](int run) { order->setDueDate(run % 2 ? due : due.addDays(7)); }},
    };
    std::printf("\nOrder %s (%s, due %s):\n", qPrintable(order->orderNumber()), qPrintable(rawValue(status)),
                qPrintable(due.toString(Qt::ISODate)));
    std::vector<double> all;
    for (const auto& kind : edits) {
        std::vector<double> times;
        std::vector<double> cpu;
        for (int run = 0; run < runs; ++run) {
            const Timing timing = editToPainted(watch, [&] { kind.edit(run); });
            times.push_back(timing.wall);
            cpu.push_back(timing.cpu);
        }
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        const double median = times[times.size() / 2];
        all.push_back(median);
        std::printf("  %-46s %6.1f ms (processor %5.1f ms, slowest %6.1f ms)   %s %.0f ms\n", kind.what, median,
                    cpu[cpu.size() / 2], times.back(), median >= 0 && median <= kTarget ? "within" : "OVER", kTarget);
    }

    // The kept store as it was.
    order->setInternalProductionNotes(note);
    order->setStatus(status);
    order->setDueDate(due);
    store->save();
    std::printf("\nedit_to_painted_ms=%.1f target_ms=%.0f %s\n", *std::max_element(all.begin(), all.end()), kTarget,
                *std::max_element(all.begin(), all.end()) <= kTarget ? "within" : "OVER");
    std::printf("Load average at the end: %s\n", loadAverage().c_str());
    return 0;
}
