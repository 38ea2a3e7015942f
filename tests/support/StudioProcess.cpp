#include "support/StudioProcess.h"

#include "support/SqliteWriteTrap.h"
#include "support/TestPlatform.h"

#include "models/Customer.h"
#include "store/StoreContext.h"
#include "ui/StudioApplication.h"

#include <QApplication>

#include <csignal>

#include <cstdio>
#include <cstdlib>

int runStudioUntilAskedToEnd(int argc, char** argv)
{
    const QByteArray home = argv[2];
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").constData(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").constData(), 1);
    const bool signalWhileClosing = argc > 3 && qstrcmp(argv[3], "--signal-while-closing") == 0;
    const bool signalAfterClosing = argc > 3 && qstrcmp(argv[3], "--signal-after-closing") == 0;
    if (signalWhileClosing)
        SqliteWriteTrap::install(); // before the store's connection opens
    QApplication application(argc, argv);
    const int status = StudioApplication::run(std::make_unique<TestPlatform>(), [signalWhileClosing](StudioApplication& studio) {
        // The first write to the store file from now on is the close's last checkpoint.
        if (signalWhileClosing)
            SqliteWriteTrap::arm([] { std::raise(SIGTERM); });
        StoreContext& store = studio.environment().store;
        store.setAutosaveEnabled(false);
        store.insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Typed just before the end"), "",
                                                "", "", "", "", PreferredContactMethod::email,
                                                CustomerType::individual, "", QDateTime::currentDateTimeUtc()));
        std::printf("ready\n");
        std::fflush(stdout);
    });
    // The desktop asking once more, after the orderly close has ended.
    if (signalAfterClosing)
        std::raise(SIGINT);
    return status;
}

bool startStudioProcess(QProcess& studio, const QString& home, QString* failure, const QStringList& options)
{
    studio.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--run-studio"), home} + options);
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
