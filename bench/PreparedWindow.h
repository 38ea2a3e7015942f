#pragma once

// The window a screen benchmark measures in: the studio's main window open at
// 1280 × 800 on a store, painted, after what the studio prepares while the owner looks
// at it (NO_PREPARATION=1 leaves that out), so a section chosen in its sidebar pays the
// screen's own first-time costs and not the toolkit's.

#include "ScreenTiming.h"

#include "platform/SystemPlatform.h"
#include "ui/AppSection.h"
#include "ui/DesktopBehaviour.h"
#include "ui/IdlePreparation.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"

#include <QApplication>

#include <cstdlib>

class StoreContext;

struct PreparedWindow {
    explicit PreparedWindow(StoreContext& store)
        : environment{store, platform}
        , window(environment)
        , preparation(store)
    {
        window.resize(1280, 800);
        window.show();
        ScreenTiming::paint(window);
        if (!std::getenv("NO_PREPARATION"))
            preparation.runToCompletion();
    }

    RootView& root() { return *window.rootView(); }

    // Chooses the section in the sidebar and lets the window paint its screen.
    void choose(AppSection section)
    {
        root().selectSection(section);
        ScreenTiming::paint(window);
    }

    // What the studio installs for the whole application as it starts, before any widget.
    struct DesktopBehaviourInstalled {
        DesktopBehaviourInstalled() { installDesktopBehaviour(*qApp); }
    } desktopBehaviour;
    SystemPlatform platform;
    StudioEnvironment environment;
    MainWindow window;
    IdlePreparation preparation;
};
