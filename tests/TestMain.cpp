// One entry for every test: an offscreen QApplication in a private, temporary
// home so that no test reads or writes the developer's own data or settings.
#include "ui/DesktopBehaviour.h"

#include "support/StoreHolder.h"
#include "support/StudioProcess.h"
#include "support/StoreWriteTrap.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Beneath the store's own file layer, which goes over SQLite's default when the first
    // store opens: in this process and in every program a test starts from it.
    StoreWriteTrap::registerAsDefault();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The studio started again as a program of its own takes its locale from the
    // environment it was given, as the real one does.
    const bool studioOfItsOwn = argc >= 3 && QByteArray(argv[1]) == "--run-studio";
    if (!studioOfItsOwn) {
        setenv("LANG", "en_US.UTF-8", 1);
        setenv("LC_ALL", "en_US.UTF-8", 1);
    }

    QTemporaryDir home(QDir::tempPath() + "/wendlebrook-tests-XXXXXX");
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toUtf8();
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("HOME", root.constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);

    if (!studioOfItsOwn) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }

    // Started again by a test as a second program that holds a store open.
    if (const std::optional<int> status = holdStoreWhenAsked(argc, argv))
        return *status;

    // Started again by a test as the studio itself, to be asked to end.
    if (argc >= 3 && QByteArray(argv[1]) == "--run-studio")
        return runStudioUntilAskedToEnd(argc, argv);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    installDesktopBehaviour(app);
    return RUN_ALL_TESTS();
}
