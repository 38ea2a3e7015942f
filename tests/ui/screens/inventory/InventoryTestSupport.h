#pragma once

// What the inventory screen tests share: a screen over a fresh store, materials made
// in one line, and a store file that refuses every change to materials.

#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include "ui/StudioEnvironment.h"
#include "ui/screens/inventory/InventoryView.h"

#include <QSqlDatabase>
#include <QSqlQuery>

class InventoryScreenTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    std::unique_ptr<InventoryView> makeView()
    {
        auto view = std::make_unique<InventoryView>(*environment);
        view->resize(1100, 820);
        view->show();
        return view;
    }

    static Decimal d(const char* text) { return *Decimal::fromCanonicalText(text); }

    InventoryMaterial* addMaterial(const QString& name, const char* onHand = "10", const char* reserved = "0",
                                   const char* reorderPoint = "2", const QString& supplier = "Craft Supply Co.",
                                   InventoryCategory category = InventoryCategory::other)
    {
        return store->insert(std::make_unique<InventoryMaterial>(
            QUuid::createUuid(), name, category, "", "", supplier, "", UnitOfMeasure::each, d(onHand), d(reserved),
            d("2.5"), d(reorderPoint), d("12"), "", std::nullopt, ""));
    }

    // Lets the store announce the turn's changes and lets deferred deletions happen.
    void settle()
    {
        store->processPendingChanges();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // From now on the file refuses every insert, change and deletion of a material,
    // as a damaged or full disk would.
    void refuseMaterialChanges()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inventory-refusal");
            db.setDatabaseName(storePath());
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
                ASSERT_TRUE(query.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON InventoryMaterial "
                                                      "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                                           .arg(QLatin1String(event))));
            }
        }
        QSqlDatabase::removeDatabase("inventory-refusal");
    }

    static QStringList names(const QList<InventoryMaterial*>& materials)
    {
        QStringList result;
        for (const InventoryMaterial* m : materials)
            result << m->name();
        return result;
    }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
};
