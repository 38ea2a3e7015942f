#include "support/StoreHolder.h"

#include "models/Customer.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <ctime>

qint64 realTimeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int holdStoreUntilKilled(const QString& path, qint64 startAtNanoseconds, HolderWaits waits)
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
        if (waits == HolderWaits::idle)
            return QCoreApplication::exec();
        if (waits == HolderWaits::saving) {
            for (int saved = 1;; ++saved) {
                for (int i = 0; i < 20; ++i) {
                    store->insert(std::make_unique<Customer>(
                        QUuid::createUuid(), QStringLiteral("Saved %1").arg(saved), QString(2000, QLatin1Char('n')), "",
                        "", "", "", PreferredContactMethod::email, CustomerType::individual, "",
                        QDateTime::currentDateTimeUtc()));
                }
                if (!store->save())
                    return 3;
                std::printf("Saved %d\n", saved);
                std::fflush(stdout);
                QCoreApplication::processEvents();
            }
        }
        for (;;)
            QThread::sleep(60);
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 4;
    }
}

std::optional<int> holdStoreWhenAsked(int argc, char** argv)
{
    if (argc < 3)
        return std::nullopt;
    const QByteArray option(argv[1]);
    const QString path = QFile::decodeName(argv[2]);
    if (option == "--hold-store" && argc <= 4)
        return holdStoreUntilKilled(path, argc == 4 ? QByteArray(argv[3]).toLongLong() : 0);
    if (option == "--hold-store-idle" && argc == 3)
        return holdStoreUntilKilled(path, 0, HolderWaits::idle);
    if (option == "--hold-store-saving" && argc == 3)
        return holdStoreUntilKilled(path, 0, HolderWaits::saving);
    return std::nullopt;
}

bool startStoreHolder(QProcess& holder, const QString& path, QString* failure, HolderWaits waits)
{
    const QString option = waits == HolderWaits::idle     ? QStringLiteral("--hold-store-idle")
        : waits == HolderWaits::saving                    ? QStringLiteral("--hold-store-saving")
                                                          : QStringLiteral("--hold-store");
    holder.start(QCoreApplication::applicationFilePath(), {option, path});
    while (holder.waitForReadyRead(10000)) {
        if (holder.readAllStandardOutput().contains("ready"))
            return true;
    }
    if (failure)
        *failure = QString::fromLocal8Bit(holder.readAllStandardError());
    return false;
}
