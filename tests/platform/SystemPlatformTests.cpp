#include "platform/SystemPlatform.h"

#include "platform/UrlHandlerRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SystemUrlOpenerTests, OnlyWebAddressesAreOpened)
{
    UrlHandlerRecorder recorder({"http", "https", "file", "ftp", "mailto", "javascript"});
    // The recorder stands for the application the desktop opens them with.
    SystemUrlOpener opener([](const QString&) { return true; });

    EXPECT_TRUE(opener.openWebAddress(QUrl("https://example.com/vinyl?size=12")));
    EXPECT_TRUE(opener.openWebAddress(QUrl("HTTP://example.com/")));
    EXPECT_FALSE(opener.openWebAddress(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(opener.openWebAddress(QUrl("ftp://example.com/")));
    EXPECT_FALSE(opener.openWebAddress(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(opener.openWebAddress(QUrl("example.com")));

    EXPECT_EQ(recorder.opened, QList<QUrl>({QUrl("https://example.com/vinyl?size=12"), QUrl("HTTP://example.com/")}));
}

TEST(SystemUrlOpenerTests, AMailDraftCarriesEveryValuePercentEncoded)
{
    UrlHandlerRecorder recorder({"mailto"});
    SystemUrlOpener opener([](const QString&) { return true; });

    // Characters that would otherwise end a value or start another: & = ? # % + and a line break.
    ASSERT_TRUE(opener.openMailDraft("", "Thistlemarch Pro Shopping List",
                                     QString::fromUtf8("Vinyl & glue = 2 \u00d7 $4?\n#1 50% off+tax")));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first().toEncoded(),
              "mailto:?subject=Thistlemarch%20Pro%20Shopping%20List"
              "&body=Vinyl%20%26%20glue%20%3D%202%20%C3%97%20%244%3F%0A%231%2050%25%20off%2Btax");

    EXPECT_EQ(SystemUrlOpener::mailDraftUrl("ada+shop@example.com", "Hi", "").toEncoded(),
              "mailto:ada%2Bshop@example.com?subject=Hi&body=");
}

// A desktop with no application for mail or web addresses: the desktop's opener would
// start and find none without a word, so nothing is handed to it and the caller hears
// that nothing was opened. The desktop's own answer is asked of xdg-mime.
TEST(SystemUrlOpenerTests, NoApplicationForTheSchemeMeansNothingWasOpened)
{
    UrlHandlerRecorder recorder({"mailto", "https"});
    SystemUrlOpener opener([](const QString& scheme) { return scheme != QLatin1String("mailto"); });
    EXPECT_FALSE(opener.openMailDraft("", "List", "Vinyl"));
    EXPECT_TRUE(opener.openWebAddress(QUrl("https://example.com/")));
    EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl("https://example.com/")});

    // xdg-mime's answer, from a stand-in on the path.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile script(bin.filePath("xdg-mime"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n[ \"$3\" = x-scheme-handler/https ] && echo firefox-esr.desktop\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    EXPECT_EQ(SystemUrlOpener::desktopHasHandlerFor("mailto"), std::optional<bool>(false));
    EXPECT_EQ(SystemUrlOpener::desktopHasHandlerFor("https"), std::optional<bool>(true));
    qputenv("PATH", path);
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
