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
    QList<bool> heard;
    UrlOpener::Answer record()
    {
        return [this](bool taken) { heard.append(taken); };
    }
};

// No desktop opener here: Qt's desktop services take the addresses, and the recorder
// stands for the application they would open them with.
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
        bool opened;
    };
    for (const Case& c : {Case{"https://example.com/vinyl?size=12", true}, Case{"HTTP://example.com/", true},
                          Case{"file:///etc/passwd", false}, Case{"ftp://example.com/", false},
                          Case{"javascript:alert(1)", false}, Case{"example.com", false}}) {
        Answers answers;
        opener.openWebAddress(QUrl(c.address), &page, answers.record());
        EXPECT_EQ(answers.heard, QList<bool>{c.opened}) << c.address;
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
    EXPECT_EQ(answers.heard, QList<bool>{true});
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
    EXPECT_EQ(web.heard, QList<bool>{true}) << "handed on once the opener starts";
    EXPECT_EQ(mail.heard, QList<bool>{true});

    ASSERT_TRUE(QTest::qWaitFor([&] { return standIn.calls().size() == 2; }, 10000));
    QStringList calls = standIn.calls(); // the two openers run side by side
    calls.sort();
    EXPECT_EQ(calls.join('\n').toStdString(), "1 https://example.com/p?a=1&b=$(touch%20x);c\n"
                                               "1 mailto:?subject=List&body=Vinyl%20%26%20glue");
    EXPECT_FALSE(standIn.mimeAsked());
    QTest::qWait(200); // the opener's exit status 0 changes nothing
    EXPECT_EQ(web.heard, QList<bool>{true});
    EXPECT_EQ(mail.heard, QList<bool>{true});
}

// xdg-open's own failures: 3 when it found nothing to open the address with, 4 when
// what it started failed. The answer comes after the fact, and the window keeps
// running meanwhile.
TEST(SystemUrlOpenerTests, AFailingOpenerIsHeardWhenItEndsWithoutHoldingTheWindow)
{
    for (const int status : {3, 4}) {
        StandInOpener standIn(status);
        SystemUrlOpener opener;
        QObject page;
        Answers answers;
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);

        opener.openWebAddress(QUrl("https://example.com/slow"), &page, answers.record());
        EXPECT_EQ(answers.heard, QList<bool>{true}) << status;
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.heard.size() == 2; }, 10000)) << status;
        EXPECT_EQ(answers.heard, QList<bool>({true, false})) << status;
        EXPECT_GT(ticks, 2) << "the window ran while the opener slept";
    }
}

TEST(SystemUrlOpenerTests, AnAnswerForAPageThatIsGoneGoesNowhere)
{
    StandInOpener standIn(3);
    SystemUrlOpener opener;
    Answers gone;
    Answers kept;
    auto page = std::make_unique<QObject>();
    opener.openMailDraft("", "List", "Vinyl", page.get(), gone.record());
    page.reset();
    QObject later;
    // Ends after the first, whose answer has had its turn by then.
    opener.openWebAddress(QUrl("https://example.com/slow"), &later, kept.record());
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.heard.size() == 2; }, 10000));
    EXPECT_EQ(gone.heard, QList<bool>{true});
    EXPECT_EQ(standIn.calls().size(), 2);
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
