#pragma once

// What the materials and deals screen tests share: a screen over a fresh store at a
// fixed time, retailers, products and ideas made in one line, and a file that refuses
// every change to the catalogue.

#include "support/ShoppingFixtures.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include "models/AIProjectIdea.h"
#include "models/ShoppingModels.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/deals/MaterialDealsView.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

class DealsScreenTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    static QDateTime fixedNow() { return ShoppingFixtures::testNow(); }

    std::unique_ptr<MaterialDealsView> makeView()
    {
        auto view = std::make_unique<MaterialDealsView>(*environment);
        view->now = [] { return fixedNow(); };
        view->refresh();
        view->resize(1100, 900);
        view->show();
        return view;
    }

    Retailer* addRetailer(const QString& name, bool hasApi = false)
    {
        return store->insert(std::make_unique<Retailer>(QUuid::createUuid(), name, QString(), QStringLiteral("logo"),
                                                        QString(), false, QString(), hasApi, false, true, false,
                                                        QString(), QString(), QString(), std::nullopt, true));
    }

    RetailProduct* addProduct(const ShoppingFixtures::ProductSpec& spec = {})
    {
        return store->insert(ShoppingFixtures::makeProduct(spec));
    }

    AIProjectIdea* addIdea(const QString& title, const QString& description, const QString& productContext,
                           const QString& materials, const QDateTime& modified)
    {
        return store->insert(std::make_unique<AIProjectIdea>(
            QUuid::createUuid(), title, description, QString(), productContext, QString(), QString(), materials,
            QString(), QString(), QString(), QString(), AIProjectStatus::idea, QList<AIConceptRecommendation>(), std::nullopt, QString(), QString(),
            QString(), QString(), QStringList(), std::nullopt, modified, modified));
    }

    // Lets the store announce the turn's changes and lets deferred deletions happen.
    void settle()
    {
        store->processPendingChanges();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // From now on the file refuses every write to the table, as a damaged disk would.
    void refuseChanges(const QString& table)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "deals-refusal");
            db.setDatabaseName(storePath());
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
                ASSERT_TRUE(query.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 "
                                                      "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                                           .arg(QLatin1String(event), table)));
            }
        }
        QSqlDatabase::removeDatabase("deals-refusal");
    }

    static Decimal d(const char* text) { return ShoppingFixtures::dec(text); }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
};
