#pragma once

class StoreContext;
class PlatformServices;

// What every screen of a window reaches: the one shared store context and the
// desktop services. Screens get it from the window that builds them.
struct StudioEnvironment {
    StoreContext& store;
    PlatformServices& platform;
};
