#pragma once

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QRect>

class QScrollArea;
class RootView;
struct StudioEnvironment;

// A studio window: the sidebar of sections and the selected screen. Every window of the
// program shares the one store context, so a change made in one shows at once in all.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(StudioEnvironment& environment, QWidget* parent = nullptr);

    // Opens one more window over the same store; it deletes itself when closed.
    static MainWindow* openWindow(StudioEnvironment& environment);

    // The studio windows that exist now, in no particular order.
    static QList<MainWindow*> allWindows();
    // File → Quit and its keys: where a sheet in any window holds changes not saved, the
    // owner is asked about them first (UnsavedSheets), and the quit goes on only as they
    // answer; then as quitApplication.
    void quitAskedByOwner();
    // Every window closes (the last one saves what is pending, and asks before anything
    // that could not be saved is discarded), then the event loop ends. It asks nothing of
    // sheets: for a quit asked about already, or one that cannot wait (a signal).
    static void quitApplication();

    RootView* rootView() const { return m_root; }

    // Quit's keys: the desktop's own binding, and Ctrl+Q always, also where the key
    // theme gives Quit none.
    static QList<QKeySequence> quitShortcuts(const QList<QKeySequence>& desktopBinding);

    // The size a window opens at when the screen has room for it.
    static constexpr QSize preferredSize{1280, 800};

    // The smallest size at which every screen lays out without overlap: the sidebar,
    // the screen area's own minimum and the menu bar.
    QSize layoutMinimumSize() const;

    // Sizes and places the window inside `available` (a screen's available area): the
    // preferred size where it fits, else as large as the area allows, centred. Where
    // even the layout minimum does not fit (a small screen, a large scale factor) the
    // sidebar shows its icons alone; where that is not enough either, the window still
    // fits and its content scrolls.
    void fitInto(const QRect& available);

    // The window's own geometry (without frame) that `fitInto` gives: `frame` is what
    // the window manager adds around it.
    static QRect fittedGeometry(const QRect& available, const QSize& preferred, const QMargins& frame);

protected:
    // A window whose sheets hold changes not saved asks about them first (not while the
    // program ends without asking). The last window to close writes what is pending
    // first; a failed write lets the owner stay.
    void closeEvent(QCloseEvent* event) override;

private:
    bool isLastOpenWindow() const;
    QMargins expectedFrameMargins() const;

    StudioEnvironment& m_environment;
    RootView* m_root;
    QScrollArea* m_content;
};
