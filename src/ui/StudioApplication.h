#pragma once

#include "ui/StudioEnvironment.h"

#include <memory>

class MainWindow;
class PlatformServices;
class SaveFailureReporter;
class StoreContext;

// The program's start-up, in its fixed order: the one-time legacy-data migration runs
// to completion first, then the one store is opened, then windows can open over it.
class StudioApplication {
public:
    explicit StudioApplication(std::unique_ptr<PlatformServices> platform);
    ~StudioApplication();

    // Migrates, then opens the store. When the store cannot be opened the owner is told
    // why in a dialog and the result is false: the program then stops, before any window.
    bool start();

    // A new window over the shared store, showing the dashboard.
    MainWindow* openWindow();

    StudioEnvironment& environment() { return *m_environment; }

    // Writes what is still pending as the program ends.
    void finish();

private:
    std::unique_ptr<PlatformServices> m_platform;
    std::unique_ptr<StoreContext> m_store;
    std::unique_ptr<SaveFailureReporter> m_reporter;
    std::unique_ptr<StudioEnvironment> m_environment;
};
