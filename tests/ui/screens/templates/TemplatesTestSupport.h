#pragma once

// What the templates screen tests share: a screen over a fresh store with a fixed clock.

#include "support/TemplateFixture.h"
#include "support/TestPlatform.h"

#include "ui/StudioEnvironment.h"
#include "ui/screens/templates/TemplatesView.h"

#include <QCoreApplication>

class TemplatesScreenTest : public TemplateFixture {
protected:
    void SetUp() override
    {
        TemplateFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    std::unique_ptr<TemplatesView> makeView()
    {
        auto view = std::make_unique<TemplatesView>(*environment);
        view->now = clock;
        view->resize(1100, 820);
        view->show();
        return view;
    }

    // Lets the store announce the turn's changes and lets deferred deletions happen.
    void settle()
    {
        store->processPendingChanges();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
};
