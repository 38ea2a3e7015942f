#include "ui/StudioApplication.h"

#include "core/StudioPaths.h"
#include "models/WendlebrookSchema.h"
#include "platform/PlatformServices.h"
#include "services/shell/BundleIdentityMigrationService.h"
#include "store/StoreContext.h"
#include "ui/DesktopBehaviour.h"
#include "ui/IdlePreparation.h"
#include "ui/MainWindow.h"
#include "ui/SaveFailureReporter.h"

#include <QApplication>
#include <QPointer>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

namespace {
const QString quitNotice = QStringLiteral("\n\nThistlemarch Pro will now quit.");
} // namespace

StudioApplication::StudioApplication(std::unique_ptr<PlatformServices> platform)
    : m_platform(std::move(platform))
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        installDesktopBehaviour(*application);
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
    {
        // The migration may copy a legacy preference file onto the settings file, so the
        // settings object is made fresh for it and written only by it.
        QSettings userDefaults(StudioPaths::settingsFile(), QSettings::IniFormat);
        BundleIdentityMigrationService migration(userDefaults);
        migration.prepareMigrationIfNeeded();
    }

    auto openStore = [](StoreLock::OtherComputer otherComputer) {
        return StoreContext::open(StudioPaths::storeFile(), WendlebrookSchema::models(),
                                  StoreContext::Loading::onFirstUse, otherComputer);
    };
    try {
        try {
            m_store = openStore(StoreLock::OtherComputer::refuse);
        } catch (const StoreOpenOnAnotherComputer& elsewhere) {
            // The store folder came from another computer with the store still open there,
            // or is shared with one: only the owner knows whether it is still in use there.
            const bool openAnyway = m_platform->confirmations().confirmDestructive(
                nullptr,
                QStringLiteral("Open the store here although it is marked as open on “%1”?").arg(elsewhere.computer()),
                elsewhere.message() + QStringLiteral("\n\nCancel leaves the store as it is and quits."),
                QStringLiteral("Open Anyway"));
            if (!openAnyway)
                return QString();
            m_store = openStore(StoreLock::OtherComputer::takeOver);
        }
    } catch (const StoreError& error) {
        return error.message() + quitNotice;
    }
    m_reporter = std::make_unique<SaveFailureReporter>(*m_store);
    QObject::connect(m_store.get(), &StoreContext::readFailed, m_store.get(),
                     [this](const QString& message) { reportLateFailure(message); });
    m_environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*m_store, *m_platform});
    return std::nullopt;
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
        return error.message() + quitNotice;
    }
    new FirstPaintHook(window, [this] { readRemainingRecords(); });
    // A window that is never painted (minimised at start) must not keep the records back.
    QTimer::singleShot(2000, window, [this] { readRemainingRecords(); });
    return std::nullopt;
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

void StudioApplication::reportLateFailure(const QString& reason)
{
    if (m_lateFailureReported)
        return;
    m_lateFailureReported = true;
    const QString message = reason + quitNotice;
    if (m_lateFailure) {
        m_lateFailure(message);
    } else {
        QMessageBox::critical(nullptr, QStringLiteral("Thistlemarch Pro"), message);
        QCoreApplication::exit(1);
    }
}

MainWindow* StudioApplication::openWindow()
{
    return MainWindow::openWindow(*m_environment);
}

void StudioApplication::finish()
{
    if (m_store)
        m_store->save();
}
