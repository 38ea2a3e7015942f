#include "support/StoreHolder.h"

#include "models/Customer.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <ctime>

qint64 realTimeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int holdStoreUntilKilled(const QString& path, qint64 startAtNanoseconds)
{
    int argc = 1;
    char name[] = "store-holder";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    while (realTimeNanoseconds() < startAtNanoseconds) {
    }
    try {
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        store->insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Saved before the end"), "", "",
                                                 "", "", "", PreferredContactMethod::email, CustomerType::individual,
                                                 "", QDateTime::currentDateTimeUtc()));
        if (!store->save())
            return 3;
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 4;
    }
}

bool startStoreHolder(QProcess& holder, const QString& path, QString* failure)
{
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-store"), path});
    while (holder.waitForReadyRead(10000)) {
        if (holder.readAllStandardOutput().contains("ready"))
            return true;
    }
    if (failure)
        *failure = QString::fromLocal8Bit(holder.readAllStandardError());
    return false;
}
