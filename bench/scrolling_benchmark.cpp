// Scrolling as the owner scrolls, frame by frame: the studio's main window open at
// 1280 × 800 on the synthetic store of 20,000 orders (with the template library, every
// record read), then
// - Production Board: the scroll bar of its longest column dragged from the top to the
//   bottom and back, a few pixels per mouse move (reaching the end lists more cards);
// - Orders: the table scrolled with the mouse wheel, a notch at a time, and its scroll
//   bar dragged from the top to the bottom.
// A frame is one mouse event and everything the window does for it, to the end of its
// painting; the longest frame of each is printed beside the target of one frame
// (16 ms), with the median frame. Median of three runs; the first run (with whatever the
// first scroll pays once) is printed too.
//
// It measures on a real X server: without a display it starts itself again under
// xvfb-run when that is installed. The synthetic store is written once and kept
// (KeptBenchStore.h). A measurement, not a test: it exits 0 whether the target is met
// or not.
//
//   scrolling_benchmark [runs] [--orders=N]

#include "KeptBenchStore.h"
#include "PreparedWindow.h"
#include "ScreenTiming.h"

#include "store/StoreContext.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/orders/ProductionBoardView.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace ScreenTiming;

constexpr double kFrameTarget = 16;
constexpr int kDragStep = 4;      // pixels per mouse move while dragging
constexpr int kWheelNotches = 150;

// One mouse event and everything the window does for it, to the end of its painting.
Timing frame(const std::function<void()>& event)
{
    return timed([&] {
        event();
        QApplication::processEvents();
    });
}

QPoint sliderCentre(const QScrollBar& bar)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).center();
}

void sendMouse(QWidget& widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    const QPointF global = widget.mapToGlobal(QPointF(at));
    QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The bar's slider pressed, dragged down to the bar's end a few pixels per move, then
// (when `andBack`) up to its start, and released: the time of each move.
std::vector<Timing> drag(QScrollBar& bar, bool andBack)
{
    std::vector<Timing> frames;
    bar.setValue(bar.minimum());
    QApplication::processEvents();
    QPoint at = sliderCentre(bar);
    sendMouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton);
    QApplication::processEvents();
    const int bottom = bar.height() - 1;
    for (; at.y() < bottom; at.ry() += kDragStep) {
        frames.push_back(frame([&] { sendMouse(bar, QEvent::MouseMove, at, Qt::LeftButton); }));
    }
    if (andBack) {
        for (; at.y() > 0; at.ry() -= kDragStep)
            frames.push_back(frame([&] { sendMouse(bar, QEvent::MouseMove, at, Qt::LeftButton); }));
    }
    sendMouse(bar, QEvent::MouseButtonRelease, at, Qt::NoButton);
    QApplication::processEvents();
    return frames;
}

std::vector<Timing> wheel(QAbstractScrollArea& area)
{
    std::vector<Timing> frames;
    area.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    QWidget& viewport = *area.viewport();
    const QPointF at = QRectF(viewport.rect()).center();
    for (int notch = 0; notch < kWheelNotches; ++notch) {
        frames.push_back(frame([&] {
            QWheelEvent event(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&viewport, &event);
        }));
    }
    return frames;
}

struct Figures {
    double longest = 0;
    double longestCpu = 0; // the processor time of the longest frame
    double median = 0;
    std::size_t over = 0; // frames longer than the target
    std::size_t frames = 0;
};

Figures figuresOf(std::vector<Timing> frames)
{
    if (frames.empty())
        return {};
    std::sort(frames.begin(), frames.end(), [](const Timing& a, const Timing& b) { return a.wall < b.wall; });
    const auto over = std::size_t(std::count_if(frames.begin(), frames.end(),
                                                [](const Timing& frame) { return frame.wall > kFrameTarget; }));
    return {frames.back().wall, frames.back().cpu, frames[frames.size() / 2].wall, over, frames.size()};
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void reportScroll(const char* what, const std::vector<Figures>& runs)
{
    std::vector<double> longest;
    std::vector<double> median;
    std::size_t over = 0;
    std::size_t frames = 0;
    double longestCpu = 0;
    for (const Figures& run : runs) {
        longestCpu = std::max(longestCpu, run.longestCpu);
        longest.push_back(run.longest);
        median.push_back(run.median);
        over += run.over;
        frames += run.frames;
    }
    const double figure = medianOf(longest);
    std::printf("  %s\n    longest frame %5.1f ms (first run %5.1f ms), median frame %4.1f ms, %zu of %zu frames over"
                "   %s %.0f ms\n    (the most processor time a longest frame took: %.1f ms)\n",
                what, figure, runs.front().longest, medianOf(median), over, frames,
                figure <= kFrameTarget ? "within" : "OVER", kFrameTarget, longestCpu);
}

} // namespace

int main(int argc, char** argv)
{
    KeptBenchStore::runUnderVirtualServerIfNeeded(argc, argv);
    QApplication application(argc, argv);

    const KeptBenchStore::Arguments arguments = KeptBenchStore::arguments(20000);
    const int runs = arguments.runs;
    KeptBenchStore::printHeading("Scrolling, frame by frame", arguments);
    std::unique_ptr<StoreContext> store = KeptBenchStore::open(arguments.sizes);
    PreparedWindow window(*store);

    window.choose(AppSection::productionBoard);
    auto* board = qobject_cast<OrdersView*>(window.root().currentScreen());
    if (!board) {
        std::printf("Production Board did not open.\n");
        return 0;
    }
    ProductionBoardColumn* longest = nullptr;
    for (ProductionBoardColumn* column : board->board()->columns()) {
        if (!longest || column->orders().size() > longest->orders().size())
            longest = column;
    }
    board->board()->ensureWidgetVisible(longest);
    QApplication::processEvents();
    std::vector<Figures> columnDrags;
    for (int run = 0; run < runs; ++run) {
        // Each drag to the end lists more cards, so each run drags over a longer list.
        columnDrags.push_back(figuresOf(drag(*longest->cardList()->verticalScrollBar(), true)));
    }

    window.choose(AppSection::orders);
    auto* orders = qobject_cast<OrdersView*>(window.root().currentScreen());
    if (!orders) {
        std::printf("Orders did not open.\n");
        return 0;
    }
    std::vector<Figures> wheels;
    std::vector<Figures> tableDrags;
    for (int run = 0; run < runs; ++run) {
        wheels.push_back(figuresOf(wheel(*orders->tableView())));
        tableDrags.push_back(figuresOf(drag(*orders->tableView()->verticalScrollBar(), false)));
    }

    std::printf("\n");
    reportScroll(qPrintable(QStringLiteral("Production Board: dragging the \"%1\" column's bar (%2)")
                                .arg(rawValue(longest->status()))
                                .arg(longest->orders().size())),
                 columnDrags);
    reportScroll("Orders: the table scrolled with the wheel", wheels);
    reportScroll("Orders: dragging the table's bar", tableDrags);
    std::printf("\nLoad average at the end: %s\n", loadAverage().c_str());
    return 0;
}
