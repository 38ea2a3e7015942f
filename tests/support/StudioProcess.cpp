#include "support/StudioProcess.h"

#include "support/TestPlatform.h"

#include "models/Customer.h"
#include "store/StoreContext.h"
#include "ui/StudioApplication.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int runStudioUntilAskedToEnd(int argc, char** argv)
{
    const QByteArray home = argv[2];
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").constData(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").constData(), 1);
    QApplication application(argc, argv);
    return StudioApplication::run(std::make_unique<TestPlatform>(), [](StudioApplication& studio) {
        StoreContext& store = studio.environment().store;
        store.setAutosaveEnabled(false);
        store.insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Typed just before the end"), "",
                                                "", "", "", "", PreferredContactMethod::email,
                                                CustomerType::individual, "", QDateTime::currentDateTimeUtc()));
        std::printf("ready\n");
        std::fflush(stdout);
    });
}

bool startStudioProcess(QProcess& studio, const QString& home, QString* failure)
{
    studio.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run-studio"), home});
    QByteArray output;
    while (studio.waitForReadyRead(20000)) {
        output += studio.readAllStandardOutput();
        if (output.contains("ready"))
            return true;
    }
    if (failure)
        *failure = QString::fromLocal8Bit(output + studio.readAllStandardError());
    return false;
}
