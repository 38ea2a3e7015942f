#include "ui/StudioApplication.h"

#include "core/StudioPaths.h"
#include "models/WendlebrookSchema.h"
#include "platform/PlatformServices.h"
#include "services/BundleIdentityMigrationService.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/SaveFailureReporter.h"

#include <QMessageBox>
#include <QSettings>

StudioApplication::StudioApplication(std::unique_ptr<PlatformServices> platform)
    : m_platform(std::move(platform))
{
}

StudioApplication::~StudioApplication() = default;

bool StudioApplication::start()
{
    {
        // The migration may copy a legacy preference file onto the settings file, so the
        // settings object is made fresh for it and written only by it.
        QSettings userDefaults(StudioPaths::settingsFile(), QSettings::IniFormat);
        BundleIdentityMigrationService migration(userDefaults);
        migration.prepareMigrationIfNeeded();
    }

    try {
        m_store = StoreContext::open(StudioPaths::storeFile(), WendlebrookSchema::models());
    } catch (const StoreError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Thistlemarch Pro"),
                              error.message() + QStringLiteral("\n\nThistlemarch Pro will now quit."));
        return false;
    }
    m_reporter = std::make_unique<SaveFailureReporter>(*m_store);
    m_environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*m_store, *m_platform});
    return true;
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
