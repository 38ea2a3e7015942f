// A text wrapped onto at most a few lines, the last one cut short with "…".

#include "ui/components/LineLimitedLabel.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(LineLimitedLabel, WrapsOntoAtMostItsLinesAndElidesTheLast)
{
    const QString longText = QStringLiteral(
        "Return a clean SVG-style Cricut build plan with separate labeled layers, tileable cut-panel instructions, "
        "registration marks, 1-inch grid guidance, material notes, and no raster effects or extra graphics.");
    LineLimitedLabel label(longText, 3);
    label.resize(240, 100);
    const QStringList lines = label.displayedLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(longText.startsWith(lines.first()));
    const QFontMetrics metrics(label.font());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 240) << qPrintable(line);
    EXPECT_EQ(label.heightForWidth(240), 3 * metrics.lineSpacing());

    // A short text keeps its one line whole; a wide label needs no ellipsis.
    label.setText(QStringLiteral("Return proof message."));
    EXPECT_EQ(label.displayedLines(), QStringList({"Return proof message."}));
    label.setText(longText);
    label.resize(4000, 100);
    EXPECT_EQ(label.displayedLines(), QStringList({longText}));
    EXPECT_EQ(LineLimitedLabel(QString(), 3).heightForWidth(240), 0);
}

// The lines are kept per width; a new text or font is wrapped afresh.
TEST(LineLimitedLabel, WrapsAgainAfterItsTextOrFontChanges)
{
    const QString words = QString(QStringLiteral("word ")).repeated(30).trimmed();
    LineLimitedLabel label(QStringLiteral("Short"), 6);
    EXPECT_EQ(label.heightForWidth(200), label.fontMetrics().lineSpacing());
    label.setText(words);
    const int wrapped = label.heightForWidth(200);
    EXPECT_GT(wrapped, label.fontMetrics().lineSpacing());
    QFont larger = label.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    label.setFont(larger);
    EXPECT_GT(label.heightForWidth(200), wrapped) << "more and taller lines";
    label.resize(200, 100);
    LineLimitedLabel fresh(words, 6);
    fresh.setFont(larger);
    fresh.resize(200, 100);
    EXPECT_EQ(label.displayedLines(), fresh.displayedLines());
}
