#pragma once

// A screen over a store in a fresh temporary folder, with desktop services that
// answer as the test says: the screen is made, given the test's clock, sized and
// shown, and the events that follow are let through.

#include "ui/StudioEnvironment.h"

#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QSize>

#include <memory>

class ScreenFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // Drops what was not saved and opens the store file again, for a test that starts
    // over (its screens closed first).
    void reopenEmpty()
    {
        open();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // The screen, reading the test's clock through its `now`, shown at `size`.
    template <typename Screen>
    std::unique_ptr<Screen> makeScreen(QSize size)
    {
        auto screen = std::make_unique<Screen>(*environment);
        screen->now = [this] { return clock; };
        screen->resize(size);
        screen->show();
        settle();
        return screen;
    }

    // Lets the store announce the turn's changes, deleted widgets go and the screen lay
    // itself out.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    QDateTime clock = at("2026-05-04T12:00:00Z");
};
