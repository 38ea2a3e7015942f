#include "platform/AppPrintService.h"

#include "support/TestPlatform.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("%1  Oak sign blank 12 x 18 in   qty 2   $24.00").arg(i, 4));
    return lines.join(u'\n');
}

QPageLayout pageOf(QPageSize::PageSizeId size)
{
    return QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

class AppPrintServiceTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        platform.printDialogs().setPdfOutput(pdfPath());
    }

    QString pdfPath() const { return folder.filePath("printed.pdf"); }

    // Page objects of the PDF ("/Type /Pages" is the page tree, not a page).
    int pageCount() const
    {
        QFile file(pdfPath());
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s])"));
        return int(QString::fromLatin1(file.readAll()).count(page));
    }

    QTemporaryDir folder;
    TestPlatform platform;
};

TEST_F(AppPrintServiceTests, PrintsAsManyPagesAsTheTextNeeds)
{
    struct Case {
        const char* name;
        QString text;
        int minimumPages;
        int maximumPages;
    };
    const Case cases[] = {
        {"a few lines", QStringLiteral("Shopping list\nVinyl x 2\nTransfer tape"), 1, 1},
        {"empty text: one blank page", QString(), 1, 1},
        {"300 lines", numberedLines(300), 5, 8},
        // One line of 20,000 characters wraps at the printable width instead of
        // running off the page.
        {"one very long line", QString(20000, u'w'), 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdfPath());
        AppPrintService::printText(platform, nullptr, c.text, QStringLiteral("Monthly Report"));
        const int pages = pageCount();
        EXPECT_GE(pages, c.minimumPages);
        EXPECT_LE(pages, c.maximumPages);
    }
    EXPECT_EQ(platform.printDialogs().lastJobTitle, "Monthly Report");
}

TEST_F(AppPrintServiceTests, ThePreviewShowsThePagesAndCancellingItPrintsNothing)
{
    platform.printDialogs().setAccept(false);

    AppPrintService::printText(platform, nullptr, numberedLines(20), QStringLiteral("Packet"));

    EXPECT_EQ(platform.printDialogs().dialogCount, 1);
    EXPECT_EQ(platform.printDialogs().previewCount, 1);
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(AppPrintServiceTests, TheViewIsAtLeast400By600PointsAndGrowsWithTheText)
{
    // Letter paper: 612 points wide, less two 36-point margins.
    EXPECT_EQ(AppPrintService::viewSize(QString(), pageOf(QPageSize::Letter)), QSizeF(540, 600));
    EXPECT_EQ(AppPrintService::viewSize(numberedLines(5), pageOf(QPageSize::Letter)), QSizeF(540, 600));
    // A6 leaves 226 points between the margins: the view stays 400 points wide.
    EXPECT_EQ(AppPrintService::viewSize(numberedLines(5), pageOf(QPageSize::A6)).width(), 400);

    // Past 600 points the view is the text's own height plus 24 points.
    const qreal twoHundred = AppPrintService::viewSize(numberedLines(200), pageOf(QPageSize::Letter)).height();
    const qreal fourHundred = AppPrintService::viewSize(numberedLines(400), pageOf(QPageSize::Letter)).height();
    EXPECT_GT(twoHundred, 600);
    EXPECT_NEAR(fourHundred - 24, 2 * (twoHundred - 24), 2.0);
}

} // namespace
