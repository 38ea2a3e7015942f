#include "ui/StudioApplication.h"

#include "core/StudioLocale.h"
#include "core/StudioPaths.h"
#include "models/WendlebrookSchema.h"
#include "platform/PlatformServices.h"
#include "platform/TerminationRequests.h"
#include "services/shell/BundleIdentityMigrationService.h"
#include "store/StoreContext.h"
#include "ui/DesktopBehaviour.h"
#include "ui/IdlePreparation.h"
#include "ui/MainWindow.h"
#include "ui/SaveFailureReporter.h"
#include "ui/StoreTaskWindow.h"
#include "ui/UnsavedSheets.h"
#include "ui/components/DeliberateMessageBox.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QSessionManager>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {
const QString quitNotice = QStringLiteral("\n\nThistlemarch Pro will now quit.");
const QString replacedQuitNotice = QStringLiteral(
    "\n\nThistlemarch Pro will now quit. Start it again to open the file now in place; it is checked in full first.");

// Why the store was not opened, for the terminal the studio was started from (when there is
// one) as well as for the dialog: an owner who starts it from a shell, or a log of the
// session, keeps the words.
void sayOnTerminal(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::fflush(stderr);
}
} // namespace

QString StudioApplication::replacementNoticeKey()
{
    return QStringLiteral("WendlebrookStudio.storeReplacedNotice");
}

int StudioApplication::run(std::unique_ptr<PlatformServices> platform,
                           const std::function<void(StudioApplication&)>& whenOpen)
{
    // Before anything is formatted or read: every text of the run follows this one locale.
    StudioLocale::adoptEnvironmentLocale();
    // Asked from outside to end: as File → Quit, also while the store is being opened.
    // Made before the studio so that it outlives it: a signal that comes while the
    // studio closes the store (its last checkpoint) is still a request, not the end.
    bool bySignal = false;
    StudioApplication* running = nullptr;
    TerminationRequests requests([&bySignal, &running](int) {
        bySignal = true;
        if (running)
            running->requestQuit(Ending::bySignal);
        else
            MainWindow::quitApplication();
    });
    StudioApplication studio(std::move(platform));
    running = &studio;
    const auto forget = qScopeGuard([&running] { running = nullptr; });
    std::optional<QString> failure = studio.start();
    if (!failure)
        failure = studio.openFirstWindow();
    if (failure) {
        // The owner learns why (unless the owner chose to stop), and the program stops in order.
        if (!failure->isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Thistlemarch Pro"), *failure);
        return 1;
    }
    if (whenOpen)
        whenOpen(studio);
    const int status = QApplication::exec();
    studio.finish(bySignal ? Ending::bySignal : Ending::byOwner);
    // A hang while the windows go can be ended by the desktop again.
    requests.storeClosed();
    return status;
}

StudioApplication::StudioApplication(std::unique_ptr<PlatformServices> platform)
    : m_platform(std::move(platform))
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        installDesktopBehaviour(*application);
        UnsavedSheets::closeWithoutAskingOnQuitEvents(*application);
    }
}

StudioApplication::~StudioApplication()
{
    // Windows and their screens hold on to the store and its records: they go first.
    // (Deleting a window also deletes its menus, which are top-level widgets too.)
    QList<QPointer<MainWindow>> windows;
    for (MainWindow* window : MainWindow::allWindows())
        windows.append(window);
    for (const QPointer<MainWindow>& window : windows)
        delete window.data();
}

std::optional<QString> StudioApplication::start()
{
    try {
        // The lock comes first: the migration below may copy an earlier installation's
        // store into the store's folder, and a second start at the same moment must not.
        std::unique_ptr<StoreLock> lock = takeStoreLock();
        if (!lock)
            return QString();
        {
            // The migration may copy a legacy preference file onto the settings file, so the
            // settings object is made fresh for it and written only by it.
            QSettings userDefaults(StudioPaths::settingsFile(), QSettings::IniFormat);
            BundleIdentityMigrationService migration(userDefaults);
            migration.prepareMigrationIfNeeded();
        }
        // A file that must be checked whole is checked while the first window shows. One
        // still being copied in is waited for in a window of its own.
        m_store = StoreContext::open(std::move(lock), WendlebrookSchema::models(), StoreContext::Loading::onFirstUse,
                                     StoreContext::FullCheck::inBackground,
                                     [this](const StoreContext::LongTask& task) { return showStoreTask(task); });
    } catch (const StoreOpeningStopped&) {
        // The owner quit while the start waited: nothing to tell.
        m_taskWindow.reset();
        m_task = Task::none;
        return QString();
    } catch (const StoreError& error) {
        m_taskWindow.reset();
        m_task = Task::none;
        sayOnTerminal(error.message());
        return error.message() + quitNotice;
    }
    // The store's lock is this program's: a window that waited for it goes.
    m_taskWindow.reset();
    m_task = Task::none;
    m_reporter = std::make_unique<SaveFailureReporter>(*m_store);
    // A keep of the owner's work, a close beside another program's read: shown at once.
    m_store->setLongTaskHandler([this](const StoreContext::LongTask& task) { return showStoreTask(task); });
    QObject::connect(m_store.get(), &StoreContext::readFailed, m_store.get(),
                     [this](const QString& message) { reportLateFailure(message); });
    QObject::connect(m_store.get(), &StoreContext::fileReplaced, m_store.get(),
                     [this](const QString& report) { reportReplacement(report); });
    // The owner who put a backup in place with the file manager comes back to the
    // window: told at once, not at the next change.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(application, &QGuiApplication::applicationStateChanged, m_store.get(),
                         [this](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 m_store->fileIsOwn();
                         });
    }
    m_environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*m_store, *m_platform});
#if QT_CONFIG(sessionmanager)
    // A logout or shutdown that lets programs ask: sheets holding typed changes are asked
    // about before the session goes on ending.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(application, &QGuiApplication::commitDataRequest, m_store.get(),
                         [this](QSessionManager& session) {
                             if (!sessionEnding(session.allowsInteraction()))
                                 session.cancel();
                             session.release();
                         });
    }
#endif
    return std::nullopt;
}

std::unique_ptr<StoreLock> StudioApplication::takeStoreLock()
{
    // Only the owner knows whether the store is still in use on the computer its lock
    // file names (a folder copied or synced from there, or shared with it), or whether
    // another program can reach a folder that cannot be locked.
    StoreLock::Consent consent;
    for (;;) {
        try {
            return StoreContext::takeLock(StudioPaths::storeFile(), consent);
        } catch (const StoreBeingClosed& closing) {
            if (!waitWhileClosedElsewhere(closing.message()))
                return nullptr;
        } catch (const StoreOpenOnAnotherComputer& elsewhere) {
            if (consent.openWhereMarkedOpenElsewhere || !askToOpenAnyway(QStringLiteral("Open the store here although "
                                                                                         "it is marked as open on “%1”?")
                                                                              .arg(elsewhere.computer()),
                                                                          elsewhere.message()))
                return nullptr;
            consent.openWhereMarkedOpenElsewhere = true;
        } catch (const StoreFolderCannotBeLocked& unlockable) {
            if (consent.openWithoutLock
                || !askToOpenAnyway(QStringLiteral("Open the store although its folder cannot be locked?"),
                                    unlockable.message()))
                return nullptr;
            consent.openWithoutLock = true;
        }
    }
}

bool StudioApplication::waitWhileClosedElsewhere(const QString& message)
{
    // Another Thistlemarch Pro here is closing the store (waiting, say, for another
    // program's read to end): its lock goes within seconds, and this start goes on then.
    if (!m_taskWindow) {
        m_task = Task::waitingForClose;
        m_taskEndAsked = false;
        m_taskWindow = StoreTaskWindow::forStartWaitingForClose(message);
        QObject::connect(m_taskWindow.get(), &StoreTaskWindow::buttonPressed, m_taskWindow.get(),
                         [this] { m_taskEndAsked = true; });
        QObject::connect(m_taskWindow.get(), &StoreTaskWindow::quitAsked, m_taskWindow.get(),
                         [this] { m_taskEndAsked = true; });
        m_taskWindow->showNow();
    }
    // A moment, the window drawn and answering, before the lock is tried again.
    QDeadlineTimer moment(200);
    while (!moment.hasExpired() && !m_taskEndAsked) {
        m_taskWindow->keepDrawn();
        QThread::msleep(5);
    }
    if (!m_taskEndAsked)
        return true;
    m_taskWindow.reset();
    m_task = Task::none;
    return false;
}

bool StudioApplication::askToOpenAnyway(const QString& question, const QString& message)
{
    return m_platform->confirmations().confirmDestructive(
        nullptr, question, message + QStringLiteral("\n\nCancel leaves the store as it is and quits."),
        QStringLiteral("Open Anyway"));
}

namespace {

// Calls back once, right after the watched window's first paint.
class FirstPaintHook : public QObject {
public:
    FirstPaintHook(QWidget* window, std::function<void()> callback)
        : QObject(window)
        , m_callback(std::move(callback))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_callback();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_callback;
};

} // namespace

std::optional<QString> StudioApplication::openFirstWindow()
{
    MainWindow* window = nullptr;
    try {
        window = openWindow();
    } catch (const StoreError& error) {
        sayOnTerminal(error.message());
        return error.message() + quitNotice;
    }
    new FirstPaintHook(window, [this, window] { afterFirstPaint(window); });
    // A window that is never painted (minimised at start) must not keep the records back.
    QTimer::singleShot(2000, window, [this, window] { afterFirstPaint(window); });
    return std::nullopt;
}

void StudioApplication::afterFirstPaint(QWidget* window)
{
    if (m_remainingRead)
        return;
    readRemainingRecords();
    showReplacementNoticeFromLastRun(window);
}

void StudioApplication::readRemainingRecords()
{
    if (m_remainingRead)
        return;
    m_remainingRead = true;
    // Read on a worker thread, so the window answers at once; a failure arrives as readFailed.
    m_store->startReadingInBackground();
    // Then, while the owner looks at the first window, what opening a list screen the
    // first time would otherwise sort or read.
    m_preparation = std::make_unique<IdlePreparation>(*m_store);
    m_preparation->start();
}

namespace {

// Tells the owner once why the program stops (through the handler a test sets, or in a
// dialog), then ends the event loop. Whether the owner read it: the dialog's button
// pressed on purpose, not typing meant for a form, nor an end the desktop asked for
// meanwhile (which closes the dialog).
bool tellOnceAndStop(bool& told, const std::function<void(const QString&)>& handler, const QString& message,
                     QMessageBox::Icon icon, int status)
{
    if (told)
        return false;
    told = true;
    if (handler) {
        handler(message);
        return true;
    }
    DeliberateMessageBox box(icon, QStringLiteral("Thistlemarch Pro"), message);
    box.exec();
    QCoreApplication::exit(status);
    return box.wasRead();
}

// Ended by the desktop before the owner read a message the next start tells again: the
// terminal, when there is one, hears it now.
void sayOnTerminalNotRead(const QString& message)
{
    sayOnTerminal(message + QStringLiteral("\n\nThistlemarch Pro was ended before this message had been read: it shows "
                                           "it again when it next starts."));
}

} // namespace

void StudioApplication::reportLateFailure(const QString& reason)
{
    if (!m_lateFailureReported)
        sayOnTerminal(reason);
    tellOnceAndStop(m_lateFailureReported, m_lateFailure, reason + quitNotice, QMessageBox::Critical, 1);
}

void StudioApplication::reportReplacement(const QString& report)
{
    // Asked to end by the desktop while the work was kept: no dialog may hold that up. The
    // note beside the store keeps the report for the next start, and finish() says so.
    if (m_quitAfterKeepBySignal && !m_replacement) {
        MainWindow::quitApplication();
        return;
    }
    // Not a failure of the studio's: the owner's file is in place, the studio's work kept.
    // Until the owner has read it, the note beside the store keeps it for the next start.
    if (tellOnceAndStop(m_replacementReported, m_replacement, report + replacedQuitNotice, QMessageBox::Warning, 0)) {
        m_replacementRead = true;
        m_store->replacementReportSeen();
    }
    // The owner asked to quit while the work was kept: once told where it is.
    if (m_quitAfterKeep || m_quitAfterKeepBySignal)
        MainWindow::quitApplication();
}

bool StudioApplication::sessionEnding(bool mayAsk)
{
    // Discard closes nothing here: the session's end closes the windows, and should it be
    // called off, the sheets not saved are still open.
    return !mayAsk
        || UnsavedSheets::mayEnd(m_platform->confirmations(), QApplication::activeWindow(),
                                 UnsavedSheets::End::session, UnsavedSheets::holdingChanges());
}

void StudioApplication::requestQuit(Ending how)
{
    switch (m_task) {
    case Task::none:
        // The owner's quit asks about sheets holding typed changes; a signal cannot wait.
        if (how == Ending::byOwner
            && !UnsavedSheets::mayEnd(m_platform->confirmations(), QApplication::activeWindow(),
                                      UnsavedSheets::End::quit, UnsavedSheets::holdingChanges()))
            return;
        MainWindow::quitApplication();
        return;
    case Task::closing:
    case Task::waitingForClose:
    case Task::waitingForCopy:
        m_taskEndAsked = true;
        return;
    case Task::keeping:
        (how == Ending::bySignal ? m_quitAfterKeepBySignal : m_quitAfterKeep) = true;
        if (m_taskWindow)
            m_taskWindow->showQuitWaitsForKeep();
        return;
    }
}

bool StudioApplication::showStoreTask(const StoreContext::LongTask& task)
{
    using Step = StoreContext::LongTask::Step;
    using Kind = StoreContext::LongTask::Kind;
    const bool keeping = task.kind == Kind::keeping;
    const bool waitingForCopy = task.kind == Kind::waitingForCopy;
    if (task.step == Step::ended) {
        m_taskWindow.reset();
        m_task = Task::none;
        m_taskStep = Step::begun;
        // The keyboard goes back where it was before the task's window took it.
        if (m_beforeTask)
            m_beforeTask->activateWindow();
        return true;
    }
    if (!m_taskWindow) {
        m_beforeTask = QApplication::activeWindow();
        m_taskEndAsked = false;
        // What is prepared for screens not opened yet would only take the task's time: the
        // studio quits once the keep or the close is done.
        m_preparation.reset();
        m_task = keeping ? Task::keeping : waitingForCopy ? Task::waitingForCopy : Task::closing;
        m_taskWindow = keeping          ? StoreTaskWindow::forKeep(m_store->path(), task.keptPath)
            : waitingForCopy            ? StoreTaskWindow::forCopyInProgress(task.storePath)
                                        : StoreTaskWindow::forCloseBesideReader(m_store->path());
        QObject::connect(m_taskWindow.get(), &StoreTaskWindow::buttonPressed, m_taskWindow.get(),
                         [this] { m_taskEndAsked = true; });
        QObject::connect(m_taskWindow.get(), &StoreTaskWindow::quitAsked, m_taskWindow.get(),
                         [this] { requestQuit(Ending::byOwner); });
        // A quit asked for before the keep began (it was found during a quit) waits as well.
        if (keeping && (m_quitAfterKeep || m_quitAfterKeepBySignal))
            m_taskWindow->showQuitWaitsForKeep();
        m_taskWindow->showNow();
    }
    if (keeping)
        m_taskWindow->showKeepProgress(task);
    else if (waitingForCopy)
        m_taskWindow->showCopyProgress(task);
    // Each step is drawn as it begins; within one, every so often.
    m_taskWindow->keepDrawn(task.step != m_taskStep);
    m_taskStep = task.step;
    return keeping || !m_taskEndAsked;
}

void StudioApplication::showReplacementNoticeFromLastRun(QWidget* window)
{
    // A report an earlier version left in the settings file for one start.
    QSettings settings(StudioPaths::settingsFile(), QSettings::IniFormat);
    const QString lastRun = settings.value(replacementNoticeKey()).toString();
    if (!lastRun.isEmpty()) {
        settings.remove(replacementNoticeKey());
        settings.sync();
        showNotice(window, {lastRun});
    }
    // What the last run left the owner to read, and a log of the last run set aside at this
    // start (it was not written for the file now in place): kept beside the store until read.
    if (!m_store->openingNotice().isEmpty()) {
        if (DeliberateMessageBox* box = showNotice(window, {m_store->openingNotice()}))
            QObject::connect(box, &DeliberateMessageBox::read, m_store.get(), [this] {
                m_openingNoticeRead = true;
                m_store->openingNoticeSeen();
            });
    }
    // What the store cannot notice on this computer, and what the owner does about it:
    // known once the store is open for writing, after its full check where one runs.
    if (m_store->isChecking()) {
        QObject::connect(
            m_store.get(), &StoreContext::fullCheckPassed, window,
            [this, window] { showNotice(window, {m_store->protectionNotice()}); }, Qt::SingleShotConnection);
    } else {
        showNotice(window, {m_store->protectionNotice()});
    }
}

DeliberateMessageBox* StudioApplication::showNotice(QWidget* window, QStringList notices)
{
    notices.removeAll(QString());
    if (notices.isEmpty())
        return nullptr;
    const QString notice = notices.join(QStringLiteral("\n\n"));
    auto* box = new DeliberateMessageBox(QMessageBox::Information, QStringLiteral("Thistlemarch Pro"), notice, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->show();
    return box;
}

MainWindow* StudioApplication::openWindow()
{
    return MainWindow::openWindow(*m_environment);
}

void StudioApplication::finish(Ending ending)
{
    if (!m_store)
        return;
    // A quit while a large store is still being checked or read does not wait for the
    // rest of it, nor compete with it for memory while the windows go. A store whose
    // check had not passed is neither written nor noted as closed in order.
    m_store->stopChecking();
    m_store->stopReadingInBackground();
    m_store->save();
    // The close looks at the file right before it writes the log into it: a file another
    // program put in place is found then at the latest, kept from and not written to.
    m_store->close();
    tellCloseNotice(ending);
    // What the start told stays in the note beside the store until read on purpose.
    if (ending == Ending::bySignal && !m_openingNoticeRead && !m_store->openingNotice().isEmpty())
        sayOnTerminalNotRead(m_store->openingNotice());
    if (m_store->replacementReport().isEmpty() || m_replacementRead)
        return;
    if (!m_replacementReported && (ending == Ending::byOwner || m_replacement)) {
        reportReplacement(m_store->replacementReport());
        return;
    }
    // Shown, and closed without its button: the note keeps it for the next start.
    if (ending == Ending::byOwner)
        return;
    // The desktop is ending the session, before the owner read the report or while it was
    // up: no dialog may hold that back. The note beside the store keeps the report, and the
    // next start tells it (and the terminal, when there is one, hears it now).
    m_replacementReported = true;
    sayOnTerminalNotRead(m_store->replacementReport());
}

void StudioApplication::tellCloseNotice(Ending ending)
{
    const QString& notice = m_store->closeNotice();
    if (notice.isEmpty())
        return;
    if (m_closeNotice) {
        m_closeNotice(notice);
        return;
    }
    // Ended by the desktop, no dialog may hold the end back: the terminal hears of it.
    if (ending == Ending::bySignal) {
        sayOnTerminal(notice);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Thistlemarch Pro"), notice, QMessageBox::Ok);
    box.exec();
}
