#include "platform/AppPrintService.h"

#include "support/TestPlatform.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("%1  Oak sign blank 12 x 18 in   qty 2   $24.00").arg(i, 4));
    return lines.join(u'\n');
}

// The text of a PDF as a reader finds it when searching or copying: each page's
// words with their boxes, in points from the page's top left (poppler's pdftotext),
// in reading order: line by line, left to right.
struct PdfPage {
    QSizeF size;
    std::vector<std::pair<QString, QRectF>> words;
};

std::vector<PdfPage> pdfText(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << path.toStdString() << ": "
                      << reader.errorString().toStdString() << reader.readAllStandardError().toStdString();
        return {};
    }
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    static const QRegularExpression element(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|)re"
                       R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    for (auto it = element.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (!pages.empty()) {
            const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
            const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
            pages.back().words.emplace_back(m.captured(7), QRectF(topLeft, bottomRight));
        }
    }
    for (PdfPage& page : pages) {
        std::stable_sort(page.words.begin(), page.words.end(), [](const auto& a, const auto& b) {
            const qreal aLine = std::round(a.second.top() * 10), bLine = std::round(b.second.top() * 10);
            return aLine != bLine ? aLine < bLine : a.second.left() < b.second.left();
        });
    }
    return pages;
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

// Searching or copying the printed file finds every line of the text once, in order,
// and nothing is drawn past the 36-point margins: a line that does not fit at a
// page's foot goes to the next page only, and so does each piece of a wrapped line.
TEST_F(AppPrintServiceTests, EveryLineIsPrintedOnceAndWholeInsideTheMargins)
{
    QStringList paragraphs;
    for (int p = 1; p <= 70; ++p) {
        QStringList words;
        for (int w = 1; w <= 30; ++w)
            words.append(QStringLiteral("p%1w%2").arg(p).arg(w));
        paragraphs.append(words.join(u' '));
    }
    struct Case {
        const char* name;
        QString text;
        int minimumPages;
    };
    const Case cases[] = {
        {"two pages", numberedLines(80), 2},
        {"many pages", numberedLines(400), 6},
        // Each paragraph wraps to several lines, so page breaks fall inside them.
        {"wrapped paragraphs", paragraphs.join(u'\n'), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdfPath());
        AppPrintService::printText(platform, nullptr, c.text, QStringLiteral("Packet"));

        const std::vector<PdfPage> pages = pdfText(pdfPath());
        EXPECT_GE(int(pages.size()), c.minimumPages);
        QStringList printed;
        QStringList pastTheMargins;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const QRectF printable = QRectF(QPointF(0, 0), pages[i].size).adjusted(35.5, 35.5, -35.5, -35.5);
            for (const auto& [word, box] : pages[i].words) {
                printed.append(word);
                if (!printable.contains(box))
                    pastTheMargins.append(QStringLiteral("page %1: %2").arg(i + 1).arg(word));
            }
        }
        EXPECT_TRUE(pastTheMargins.isEmpty()) << "drawn past the margins: " << pastTheMargins.join(", ").toStdString();
        const QStringList expected = c.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        EXPECT_EQ(printed.size(), expected.size());
        for (qsizetype i = 0; i < std::min(printed.size(), expected.size()); ++i) {
            if (printed[i] != expected[i]) {
                ADD_FAILURE() << "word " << i << ": printed \"" << printed[i].toStdString() << "\" where the text has \""
                              << expected[i].toStdString() << "\"";
                break;
            }
        }
    }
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
