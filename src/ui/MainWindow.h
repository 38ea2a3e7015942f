#pragma once

#include <QMainWindow>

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

    RootView* rootView() const { return m_root; }

protected:
    // The last window to close writes what is pending first; a failed write lets the owner stay.
    void closeEvent(QCloseEvent* event) override;

private:
    bool isLastOpenWindow() const;

    StudioEnvironment& m_environment;
    RootView* m_root;
};
