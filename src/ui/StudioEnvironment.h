#pragma once

#include "ui/screens/dashboard/DashboardChartShelf.h"

class StoreContext;
class PlatformServices;

// What every screen of a window reaches: the one shared store context, the desktop
// services and what the screens keep for the application's life. Screens get it from
// the window that builds them.
struct StudioEnvironment {
    StoreContext& store;
    PlatformServices& platform;
    DashboardChartShelf dashboardCharts{};
};
