#include "platform/SystemPlatform.h"

#include "platform/StandInOpener.h"
#include "platform/UrlHandlerRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace {

// What an opener answered, in order.
struct Answers {
    QList<HandOffOutcome> heard;
    UrlOpener::Answer record()
    {
        return [this](HandOffOutcome outcome) { heard.append(outcome); };
    }
};

constexpr HandOffOutcome opened = HandOffOutcome::opened;
constexpr HandOffOutcome handedOn = HandOffOutcome::handedOn;
constexpr HandOffOutcome notOpened = HandOffOutcome::notOpened;

// No desktop opener here: Qt's desktop services take the addresses, and the recorder
// stands for the application they would start for them (which is all they say: handed
// on, never opened).
SystemUrlOpener withoutDesktopOpener()
{
    return SystemUrlOpener([] { return QString(); });
}

TEST(SystemUrlOpenerTests, OnlyWebAddressesAreOpened)
{
    UrlHandlerRecorder recorder({"http", "https", "file", "ftp", "mailto", "javascript"});
    SystemUrlOpener opener = withoutDesktopOpener();
    QObject page;
    struct Case {
        const char* address;
        HandOffOutcome outcome;
    };
    for (const Case& c : {Case{"https://example.com/vinyl?size=12", handedOn}, Case{"HTTP://example.com/", handedOn},
                          Case{"file:///etc/passwd", notOpened}, Case{"ftp://example.com/", notOpened},
                          Case{"javascript:alert(1)", notOpened}, Case{"example.com", notOpened}}) {
        Answers answers;
        opener.openWebAddress(QUrl(c.address), &page, answers.record());
        EXPECT_EQ(answers.heard, QList<HandOffOutcome>{c.outcome}) << c.address;
    }
    EXPECT_EQ(recorder.opened, QList<QUrl>({QUrl("https://example.com/vinyl?size=12"), QUrl("HTTP://example.com/")}));
}

TEST(SystemUrlOpenerTests, AMailDraftCarriesEveryValuePercentEncoded)
{
    UrlHandlerRecorder recorder({"mailto"});
    SystemUrlOpener opener = withoutDesktopOpener();
    QObject page;
    Answers answers;

    // Characters that would otherwise end a value or start another: & = ? # % + and a line break.
    opener.openMailDraft("", "Thistlemarch Pro Shopping List",
                         QString::fromUtf8("Vinyl & glue = 2 \u00d7 $4?\n#1 50% off+tax"), &page, answers.record());
    EXPECT_EQ(answers.heard, QList<HandOffOutcome>{handedOn});
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first().toEncoded(),
              "mailto:?subject=Thistlemarch%20Pro%20Shopping%20List"
              "&body=Vinyl%20%26%20glue%20%3D%202%20%C3%97%20%244%3F%0A%231%2050%25%20off%2Btax");

    EXPECT_EQ(SystemUrlOpener::mailDraftUrl("ada+shop@example.com", "Hi", "").toEncoded(),
              "mailto:ada%2Bshop@example.com?subject=Hi&body=");
}

// The desktop's opener is handed every address, asked nothing first: it opens addresses
// no default application is set for (through BROWSER, x-www-browser, the desktop's own
// associations), which xdg-mime knows nothing of.
TEST(SystemUrlOpenerTests, TheDesktopsOpenerIsHandedTheAddressAsOneArgument)
{
    StandInOpener standIn(0);
    SystemUrlOpener opener;
    QObject page;
    Answers web;
    Answers mail;
    // A shell would split this address at the "&" and run the "$(...)".
    opener.openWebAddress(QUrl("https://example.com/p?a=1&b=$(touch%20x);c"), &page, web.record());
    opener.openMailDraft("", "List", "Vinyl & glue", &page, mail.record());
    EXPECT_TRUE(web.heard.isEmpty()) << "nothing is said before the opener answers";
    EXPECT_TRUE(mail.heard.isEmpty());

    // Its exit status 0 says it opened them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return web.heard.size() == 1 && mail.heard.size() == 1; }, 60000));
    EXPECT_EQ(web.heard, QList<HandOffOutcome>{opened});
    EXPECT_EQ(mail.heard, QList<HandOffOutcome>{opened});
    QStringList calls = standIn.calls(); // the two openers run side by side
    calls.sort();
    EXPECT_EQ(calls.join('\n').toStdString(), "1 https://example.com/p?a=1&b=$(touch%20x);c\n"
                                               "1 mailto:?subject=List&body=Vinyl%20%26%20glue");
    EXPECT_FALSE(standIn.mimeAsked());
}

// The opener's own answer decides within the moment: opened when it ends with success,
// not opened when it fails. Past the moment, with the opener still running (a browser in
// the foreground, or an opener that hangs), the address has been handed on and no more is
// known; how the opener ends later (xdg-open tries its other browsers when that browser
// ends, and ends with 3) changes nothing. Each answer is told once, and the window keeps
// running meanwhile.
TEST(SystemUrlOpenerTests, TheOpenerIsHeardUntilItHasRunForAMomentAndNotAfter)
{
    using namespace std::chrono_literals;
    const auto pastTheMoment = SystemUrlOpener::openerMoment + 1s;
    struct Case {
        const char* what;
        int exitStatus;
        std::chrono::milliseconds runsFor;
        HandOffOutcome outcome;
        bool saidWhileItRuns;
    };
    for (const Case& c : {Case{"nothing to open it with (3)", 3, 300ms, notOpened, false},
                          Case{"what it started failed (4)", 4, 300ms, notOpened, false},
                          Case{"killed before it answered", -9, 300ms, notOpened, false},
                          Case{"nothing to open it with, on a busy desktop", 3, 2800ms, notOpened, false},
                          Case{"handed on to a running browser", 0, 300ms, opened, false},
                          Case{"it hangs, then fails", 3, pastTheMoment, handedOn, true},
                          Case{"its browser runs, then is closed", 0, pastTheMoment, handedOn, true}}) {
        StandInOpener standIn(c.exitStatus, c.runsFor);
        SystemUrlOpener opener;
        QObject page;
        Answers answers;
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);

        opener.openWebAddress(QUrl("https://example.com/slow"), &page, answers.record());
        EXPECT_TRUE(answers.heard.isEmpty()) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.heard.isEmpty(); }, 60000)) << c.what;
        EXPECT_EQ(answers.heard, QList<HandOffOutcome>{c.outcome}) << c.what;
        EXPECT_EQ(standIn.ended() == 0, c.saidWhileItRuns) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return standIn.ended() == 1; }, 60000)) << c.what;
        QTest::qWait(200); // the opener's end has had its turn
        EXPECT_EQ(answers.heard, QList<HandOffOutcome>{c.outcome}) << c.what << ": said once and kept";
        EXPECT_GT(ticks, 10) << c.what << ": the window ran while the opener did";
    }
}

TEST(SystemUrlOpenerTests, AnOpenerThatCannotStartOpenedNothing)
{
    const QTemporaryDir folder;
    QFile notAProgram(folder.filePath("xdg-open"));
    ASSERT_TRUE(notAProgram.open(QIODevice::WriteOnly));
    notAProgram.close();
    for (const QString& path : {folder.filePath("missing"), notAProgram.fileName()}) {
        SystemUrlOpener opener([path] { return path; });
        QObject page;
        Answers answers;
        opener.openWebAddress(QUrl("https://example.com/"), &page, answers.record());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.heard.isEmpty(); }, 60000)) << path.toStdString();
        EXPECT_EQ(answers.heard, QList<HandOffOutcome>{notOpened}) << path.toStdString();
    }
}

// Neither the opener's end nor the moment speaks to a page that is gone.
TEST(SystemUrlOpenerTests, AnAnswerForAPageThatIsGoneGoesNowhere)
{
    StandInOpener standIn(0, SystemUrlOpener::openerMoment + std::chrono::seconds(1));
    SystemUrlOpener opener;
    Answers endedGone;
    Answers momentGone;
    Answers kept;
    auto page = std::make_unique<QObject>();
    opener.openMailDraft("", "List", "Vinyl", page.get(), endedGone.record());
    opener.openWebAddress(QUrl("https://example.com/slow"), page.get(), momentGone.record());
    page.reset();
    QObject later;
    opener.openWebAddress(QUrl("https://example.com/slow"), &later, kept.record());
    ASSERT_TRUE(QTest::qWaitFor([&] { return standIn.ended() == 3; }, 60000));
    QTest::qWait(200);
    EXPECT_EQ(kept.heard, QList<HandOffOutcome>{handedOn});
    EXPECT_TRUE(endedGone.heard.isEmpty());
    EXPECT_TRUE(momentGone.heard.isEmpty());
}

} // namespace

TEST(SystemConfirmationDialogsTests, TheBoxHasAShortTitleAndRoomForItsMessage)
{
    const QString question = "Delete this customer?";
    const QString message = "Orders will keep their order numbers, but this customer record will be removed.";
    const auto box = SystemConfirmationDialogs::confirmationBox(nullptr, question, message, "Delete Customer");
    box->show();
    QCoreApplication::processEvents();

    EXPECT_EQ(box->windowTitle(), "Delete Customer");
    EXPECT_EQ(box->text(), question);
    auto* informative = box->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_NE(informative, nullptr);
    // A readable line of about sixty characters: the message takes two lines at most.
    const QFontMetrics metrics(informative->font());
    EXPECT_GE(informative->width(), std::min(metrics.averageCharWidth() * 60, metrics.horizontalAdvance(message)));
    EXPECT_GE(2 * informative->width(), metrics.horizontalAdvance(message));
    EXPECT_EQ(box->defaultButton()->text(), "Cancel");
    EXPECT_EQ(box->buttonRole(box->escapeButton()), QMessageBox::RejectRole);
    box->close();
}

TEST(SystemFileDialogsTests, DialogsStartInDocumentsElseTheHomeFolder)
{
    // The test run's home folder is a fresh temporary one, without a Documents folder.
    const QString documents = QDir::home().filePath("Documents");
    QDir(documents).removeRecursively();
    const QString working = QDir::currentPath();
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    EXPECT_EQ(SystemFileDialogs::startFolder(), QDir::homePath());

    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(SystemFileDialogs::startFolder(), documents);
    QDir(documents).removeRecursively();
    QDir::setCurrent(working);
}
