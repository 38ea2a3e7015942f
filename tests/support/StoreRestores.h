#pragma once

// What tests of restores around an open store share: a store folder of the test's own, a
// small store of a customer and her orders, and the files the studio leaves beside a store
// it kept from (kept copies, logs set aside).

#include "models/Customer.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <signal.h>

inline void addCustomer(StoreContext& store, const QString& name)
{
    store.insert(std::make_unique<Customer>(QUuid::createUuid(), name, "", "", "", "", "",
                                            PreferredContactMethod::email, CustomerType::individual, "",
                                            QDateTime::currentDateTimeUtc()));
}

inline QStringList customerNames(const StoreContext& store)
{
    QStringList names;
    for (Customer* customer : store.fetch<Customer>())
        names.append(customer->name());
    names.sort();
    return names;
}

inline QString notesOf(const StoreContext& store, const QString& name)
{
    for (Customer* customer : store.fetch<Customer>()) {
        if (customer->name() == name)
            return customer->notes();
    }
    return QStringLiteral("<none>");
}

// An existing store with a customer, Ada, and twenty orders, closed in order.
inline void makeStoreWithOrders(const QString& path)
{
    auto store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    addCustomer(*store, QStringLiteral("Ada"));
    Customer* ada = store->fetch<Customer>().front();
    for (int i = 0; i < 20; ++i) {
        store->insert(std::make_unique<CustomerOrder>(
            QUuid::createUuid(), QStringLiteral("R-%1").arg(i), ada, QDateTime::currentDateTimeUtc(),
            QDateTime::currentDateTimeUtc(), FulfillmentMethod::pickup, OrderStatus::new_, PaymentStatus::unpaid,
            Decimal(0), "", "", ProofApprovalStatus::notStarted, "", Decimal(0), Decimal(0), Decimal(10), Decimal(0),
            Decimal(10), Decimal(0), QList<OrderLineItem*>{}, QList<InventoryReservation*>{}));
    }
    ASSERT_TRUE(store->save());
}

// The store's folder as the owner sees it: the kept copies there (not the logs set
// aside beside them, nor a kept copy's own log).
inline QStringList keptCopies(const QString& storePath)
{
    QStringList copies = QDir(QFileInfo(storePath).absolutePath())
                             .entryList({QFileInfo(storePath).fileName() + QStringLiteral(".kept-*")}, QDir::Files,
                                        QDir::Name);
    copies.removeIf([](const QString& name) {
        return name.endsWith(".log") || name.endsWith(".log-index") || name.endsWith("-wal") || name.endsWith("-shm");
    });
    return copies;
}

// The logs set aside in the store's folder.
inline QStringList setAsideLogs(const QString& storePath)
{
    return QDir(QFileInfo(storePath).absolutePath())
        .entryList({QFileInfo(storePath).fileName() + QStringLiteral(".*.log")}, QDir::Files, QDir::Name);
}

// A test with a store folder of its own ("data/default.store" in a temporary folder).
class StoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString storePath() const { return folder.filePath(QStringLiteral("data/default.store")); }
    QString folderPath() const { return folder.filePath(QStringLiteral("data")); }

    static std::unique_ptr<StoreContext> openAt(const QString& path)
    {
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        return store;
    }

    // Waits, the event loop running, until `done` holds; false after a minute.
    static bool waitFor(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(60000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return true;
    }

    // Ends another program that holds the store: killed, as by a crash, unless another
    // signal is given.
    static void kill(QProcess& holder, int signal = SIGKILL)
    {
        ::kill(pid_t(holder.processId()), signal);
        holder.waitForFinished(60000);
    }

    QTemporaryDir folder;
};
