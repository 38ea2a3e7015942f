/*
 * Plays both ends of a run of the studio in a child process: the test's side starts this same
 * binary and reads its output until "ready", and the child's side points its folders at the given
 * home, runs the studio and adds an unsaved customer before saying that word. Standard output is
 * the only channel back, so each message is flushed. In the child, the environment comes first,
 * then the write trap if asked for, then the application.
 */
#include "support/StudioProcess.h"

#include "support/SqliteWriteTrap.h"
#include "support/TestPlatform.h"

#include "core/CalendarDates.h"
#include "core/LocalizedNumbers.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "store/StoreContext.h"
#include "ui/StudioApplication.h"
#include "ui/screens/orders/OrderTexts.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include <unicode/uloc.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>

namespace {

QStringList studioFormatLines()
{
    const QDate day(2027, 1, 8);
    return {
        QStringLiteral("qt: ") + QLocale().name(),
        QStringLiteral("icu: ") + QString::fromLatin1(uloc_getDefault()),
        QStringLiteral("money: ") + Decimal::fromScaled(124999, 2).currencyString(),
        QStringLiteral("percent: ") + localizedShortPercentText(Decimal::fromScaled(653, 1)),
        QStringLiteral("number: ") + localizedNumberText(Decimal::fromScaled(12345, 1)),
        QStringLiteral("date: ") + CalendarDates::abbreviatedDate(day),
        QStringLiteral("short date: ") + CalendarDates::shortDate(day),
    };
}

} // namespace

int runStudioUntilAskedToEnd(int argc, char** argv)
{
    // startStudioProcess passes "--run-studio" as argv[1] and the home as argv[2], so options
    // begin at 3; the caller must have made sure that argv[2] exists.
    const QByteArray home = argv[2];
    // Set before QApplication exists, so that no path is worked out from the real user's folders.
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").constData(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").constData(), 1);
    bool signalWhileClosing = false;
    bool signalAfterClosing = false;
    bool printFormats = false;
    bool sayWhenAMessageShows = false;
    for (int i = 3; i < argc; ++i) {
        sayWhenAMessageShows = sayWhenAMessageShows || qstrcmp(argv[i], "--say-when-a-message-shows") == 0;
        signalWhileClosing = signalWhileClosing || qstrcmp(argv[i], "--signal-while-closing") == 0;
        signalAfterClosing = signalAfterClosing || qstrcmp(argv[i], "--signal-after-closing") == 0;
        printFormats = printFormats || qstrcmp(argv[i], "--print-formats") == 0;
    }
    if (signalWhileClosing)
        SqliteWriteTrap::install(); // before the store's connection opens
    QApplication application(argc, argv);
    const int status = StudioApplication::run(std::make_unique<TestPlatform>(), [=](StudioApplication& studio) {
        // The first write to the store file from now on is the close's last checkpoint.
        if (signalWhileClosing)
            SqliteWriteTrap::arm([] { std::raise(SIGTERM); });
        StoreContext& store = studio.environment().store;
        if (printFormats) {
            QStringList lines = studioFormatLines();
            for (const CustomerOrder* order : store.fetch<CustomerOrder>())
                lines << QStringLiteral("due %1: %2").arg(order->orderNumber(), OrderTexts::dueDate(*order));
            std::printf("%s\n", lines.join(QLatin1Char('\n')).toUtf8().constData());
        }
        // With autosave on, the customer could be saved before the end, and a test could not tell
        // that the close saved it.
        store.setAutosaveEnabled(false);
        store.insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Typed just before the end"), "",
                                                "", "", "", "", PreferredContactMethod::email,
                                                CustomerType::individual, "", QDateTime::currentDateTimeUtc()));
        std::printf("ready\n");
        // Output to a pipe is buffered in full; unflushed, the word would stay here while the
        // parent waits.
        std::fflush(stdout);
        if (sayWhenAMessageShows) {
            // A modal message runs an event loop of its own, in which this timer still fires. The
            // store owns the timer, so it goes when the store does.
            auto* look = new QTimer(&store);
            QObject::connect(look, &QTimer::timeout, &store, [look] {
                auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!message || !message->isVisible())
                    return;
                // Stopped first, so the message is reported once and not every 20 ms.
                look->stop();
                std::printf("message shown\n");
                std::fflush(stdout);
            });
            look->start(20);
        }
    });
    // The desktop asking once more, after the orderly close has ended: the program ends
    // at once, as any program does.
    if (signalAfterClosing)
        std::raise(SIGINT);
    return status;
}

bool startStudioProcess(QProcess& studio, const QString& home, QString* failure, const QStringList& options)
{
    studio.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--run-studio"), home} + options);
    QByteArray output;
    // The minute is for each wait, not the whole start: output that keeps coming extends it. The
    // loop also ends when the child exits.
    while (studio.waitForReadyRead(60000)) {
        // Gathered across reads, since "ready" may arrive in pieces, such as "rea" and then "dy".
        output += studio.readAllStandardOutput();
        if (output.contains("ready"))
            return true;
    }
    if (failure)
        *failure = QString::fromLocal8Bit(output + studio.readAllStandardError());
    return false;
}
