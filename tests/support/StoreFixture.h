/*
 * Gives each test a store file of its own and the context open on it, with autosave off so that a
 * test decides when changes are saved. addCustomer and addProduct put their object into the open
 * store, while makeOrder and makeLine only build one for the test to hand on. Calling reopen()
 * saves and then loads the file afresh, which replaces the context.
 */
#pragma once

#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A store in a fresh temporary folder, reopened on request to see what reached the disk.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion returns from SetUp here, so no store is opened without a folder.
        ASSERT_TRUE(folder.isValid());
        open();
    }

    QString storePath() const { return folder.filePath("default.store"); }

    void open()
    {
        // The old context has to go first: the assignment below would destroy it only after the
        // new one had opened the same file.
        store.reset();
        store = StoreContext::open(storePath(), WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
    }

    void reopen()
    {
        // When the save fails the assertion returns from here, and the old context stays open with
        // its unsaved changes.
        ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();
        open();
    }

    // A trailing "Z" makes the result UTC; text that does not parse gives an invalid QDateTime,
    // not an error.
    static QDateTime at(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); }

    Customer* addCustomer(const QString& name)
    {
        return store->insert(std::make_unique<Customer>(QUuid::createUuid(), name, "", "", "", "", "",
                                                        PreferredContactMethod::email, CustomerType::individual, "",
                                                        at("2025-01-01T10:00:00Z")));
    }

    Product* addProduct(const QString& name)
    {
        return store->insert(std::make_unique<Product>(
            QUuid::createUuid(), name, ProductCategory::mugs, "", std::nullopt, Decimal(4), Decimal(10), Decimal(1),
            Decimal(0), Decimal(0), Decimal(12), Decimal(8), Decimal(60), "", "", 10, 2, true,
            at("2025-01-01T10:00:00Z")));
    }

    static std::unique_ptr<CustomerOrder> makeOrder(const QString& number, Customer* customer,
                                                    const QList<OrderLineItem*>& lines = {})
    {
        return std::make_unique<CustomerOrder>(
            QUuid::createUuid(), number, customer, at("2025-01-31T09:00:00Z"), at("2025-02-07T09:00:00Z"),
            FulfillmentMethod::pickup, OrderStatus::new_, PaymentStatus::unpaid, Decimal(0), "", "",
            ProofApprovalStatus::notStarted, "", Decimal(0), Decimal(0), Decimal(100), Decimal(40), Decimal(60),
            Decimal(0), lines, QList<InventoryReservation*>{});
    }

    // The orders' numbers, in their order.
    static QStringList numbers(const QList<CustomerOrder*>& orders)
    {
        QStringList result;
        for (const CustomerOrder* order : orders)
            result.append(order->orderNumber());
        return result;
    }

    // A bare new: the line has no owner until the test gives it one.
    static OrderLineItem* makeLine(const QString& name, Product* product = nullptr)
    {
        return new OrderLineItem(QUuid::createUuid(), product, name, 1, "", "", Decimal(10), Decimal(4));
    }

    // Declared before the store, so destroyed after it: the store closes its files before the
    // folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<StoreContext> store;
};
