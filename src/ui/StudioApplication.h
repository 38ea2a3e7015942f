#pragma once

#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class IdlePreparation;
class MainWindow;
class DeliberateMessageBox;
class QWidget;
class PlatformServices;
class SaveFailureReporter;
class StoreLock;
class StoreTaskWindow;

// The program's start-up, in its fixed order: the one-time legacy-data migration runs
// to completion first, then the one store is opened, then windows can open over it.
class StudioApplication {
public:
    // The program's whole life, as main runs it: the locale decided from the environment
    // (StudioLocale), start, the first window, the event loop and an orderly end however
    // it is asked for (File → Quit, the last window closed, or SIGTERM, SIGHUP or SIGINT
    // from the desktop or a terminal; the owner's own asks first about sheets holding
    // changes not saved): what is pending is
    // saved, the store notes how it was left and lets go of its lock. When the store
    // cannot be opened the owner is told why. `whenOpen` runs once the first window is
    // open (a test acting as the owner). Returns the exit status.
    static int run(std::unique_ptr<PlatformServices> platform,
                   const std::function<void(StudioApplication&)>& whenOpen = {});

    explicit StudioApplication(std::unique_ptr<PlatformServices> platform);
    ~StudioApplication();

    // Takes the store's lock, migrates, then opens the store. When the store cannot be
    // opened the result is the message to show the owner (also written on standard error),
    // and no window may open: the program then stops. A store file still being copied in is
    // waited for in a window of its own, with Quit. A store that must be checked whole (after a crash, a copy)
    // passes the checks of its header and layout here and its full check while the
    // first window shows; a failed full check reaches the late-failure handler with the
    // message a refusal here would give. A store marked as open on another computer, or in a folder that
    // cannot be locked, opens only when the owner confirms it; when the owner declines,
    // the result is an empty message.
    std::optional<QString> start();

    // The program's first window. Records the first screen needs are read before it
    // shows; the rest are read right after it has been painted, so a large store does
    // not hold the window back. When a read fails the result (or, for the later read,
    // the late-failure handler) gets the message, and the program should stop.
    std::optional<QString> openFirstWindow();

    // What happens when a read after the first window fails (the read after the first
    // paint, or a screen's first use of its records): by default the owner is told in a
    // dialog and the event loop ends with status 1.
    void setLateFailureHandler(std::function<void(const QString&)> handler) { m_lateFailure = std::move(handler); }

    // What happens when another program replaced or changed the store's file while it was
    // open (the store has kept its work beside it): by default the owner is told in a
    // dialog, with where the work was kept, and the event loop ends.
    void setReplacementHandler(std::function<void(const QString&)> handler) { m_replacement = std::move(handler); }

    // What happens when the store's close leaves its last saves in the log beside the file
    // (a full disk): by default the owner is told in a dialog, or on the terminal when the
    // end came by a signal.
    void setCloseNoticeHandler(std::function<void(const QString&)> handler) { m_closeNotice = std::move(handler); }

    // A new window over the shared store, showing the dashboard.
    MainWindow* openWindow();

    StudioEnvironment& environment() { return *m_environment; }

    // How the end was asked for: by the owner (File → Quit, the last window closed), or
    // by a signal from the desktop or a terminal, when no dialog may hold the end back.
    enum class Ending { byOwner, bySignal };

    // A quit asked for by the owner (quit's keys in a window of the store's task) or by a
    // signal: as File → Quit, but while the store keeps the owner's work the keep finishes
    // first (its window says so), a close waiting for another program's read stops waiting
    // at once, and a start waiting for another Thistlemarch Pro to close the store, or for
    // a backup being copied in, stops.
    void requestQuit(Ending how);

    // The desktop session is ending. Where it lets programs ask (`mayAsk`), sheets in any
    // window holding changes not saved are asked about as at a quit; the result is false
    // when the session should stay (the owner chose Cancel, or a Save stopped). One that
    // cannot wait asks nothing, and the windows then close as they always did.
    bool sessionEnding(bool mayAsk);

    // Writes what is still pending as the program ends; a full check still running is
    // stopped, and nothing is written. A store file another program replaced or changed
    // is found here at the latest: the owner is told now, or at the next start when the
    // end came by a signal. Ended by a signal, the terminal hears of every message the owner
    // has not read, which the next start tells.
    void finish(Ending ending = Ending::byOwner);

    // The key of the settings file under which an earlier version left a report of a
    // replaced store for the next start (the note beside the store keeps it now).
    static QString replacementNoticeKey();

private:
    // The store's lock, after asking the owner where that is needed; none when the owner
    // chose not to open the store.
    std::unique_ptr<StoreLock> takeStoreLock();
    bool askToOpenAnyway(const QString& question, const QString& message);
    // Once the first window has painted (or could have): the records not read yet, and a
    // report left by the last run.
    void afterFirstPaint(QWidget* window);
    void readRemainingRecords();
    void reportLateFailure(const QString& reason);
    void reportReplacement(const QString& report);
    void tellCloseNotice(Ending ending);
    void showReplacementNoticeFromLastRun(QWidget* window);
    // Shows the notices in one dialog over the window, without waiting; none when empty.
    DeliberateMessageBox* showNotice(QWidget* window, QStringList notices);
    // The window of a long task of the store's, shown as it begins and closed as it ends;
    // false to end the close's wait.
    bool showStoreTask(const StoreContext::LongTask& task);
    // Waits, its window up, while another Thistlemarch Pro closes the store; false when
    // the owner (or a signal) stopped the wait.
    bool waitWhileClosedElsewhere(const QString& message);

    std::unique_ptr<PlatformServices> m_platform;
    std::function<void(const QString&)> m_lateFailure;
    bool m_remainingRead = false;
    bool m_lateFailureReported = false;
    std::function<void(const QString&)> m_replacement;
    std::function<void(const QString&)> m_closeNotice;
    bool m_replacementReported = false;
    bool m_replacementRead = false; // its dialog's button pressed on purpose
    bool m_openingNoticeRead = false; // what the start told: its dialog's button pressed on purpose
    std::unique_ptr<StoreContext> m_store;
    std::unique_ptr<SaveFailureReporter> m_reporter;
    std::unique_ptr<StudioEnvironment> m_environment;
    std::unique_ptr<IdlePreparation> m_preparation;
    // What a window of the store's tasks shows, while one is up.
    enum class Task { none, keeping, closing, waitingForClose, waitingForCopy };
    Task m_task = Task::none;
    StoreContext::LongTask::Step m_taskStep = StoreContext::LongTask::Step::begun;
    std::unique_ptr<StoreTaskWindow> m_taskWindow;
    QPointer<QWidget> m_beforeTask; // the window that had the keyboard before the task's showed
    bool m_taskEndAsked = false;      // a quit asked for ends the close's wait, or the start's
    bool m_quitAfterKeep = false;     // a quit asked for during the keep, done once it is told
    bool m_quitAfterKeepBySignal = false;
};
