// The line count of a product summary on a queue row or board card: decided from the
// text's kept width, it must be the full layout's answer at every width, also right at
// the edge and for texts whose wrapping does not follow their width alone.

#include "ui/StudioStyle.h"
#include "ui/screens/orders/ProductSummaryLines.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

TEST(ProductSummaryLines, CountsAsTheFullLayoutAtEveryWidthAroundTheTextsOwn)
{
    const QStringList texts{
        QStringLiteral("No products"),
        QStringLiteral("Watercolor Wine Glass, Minimalist Closing Gift Cutting Board, Proof Revision"),
        QStringLiteral("AVAWAY, Tyrol, Ty, LT, To, Yo, ff, fi"),           // kerned and ligated pairs
        QStringLiteral("Personalisedweddingsignwithoutanyspaceatallinit"), // broken inside the word
        QStringLiteral("Trailing space, "),
        QStringLiteral("Two\nlines"),
        QStringLiteral("Line\u2028separator"),
        QStringLiteral("Tab\tin the name, Soft\u00adhyphen"),
        QStringLiteral("שלט עץ, כוס יין"),     // right to left
        QStringLiteral("木製の看板、ワイングラス"), // no spaces, glyphs from another font
        QStringLiteral("Cafe\u0301 sign, Noe\u0308l mug"),
        QStringLiteral("X"),
        QString(),
    };
    for (const QFont& font : {studioFont(TextStyle::body), studioFont(TextStyle::headline)}) {
        const ProductSummaryLines lines(font);
        const QFontMetricsF metrics(font);
        for (const QString& text : texts) {
            const int natural = int(std::round(metrics.horizontalAdvance(text)));
            for (int width = std::max(1, natural - 24); width <= natural + 24; ++width) {
                SCOPED_TRACE(text.toStdString() + " at " + std::to_string(width));
                ASSERT_EQ(lines.count(text, width), ProductSummaryLines::laidOutCount(text, font, width));
            }
            for (const int width : {1, 40, 120, 230, 600}) {
                SCOPED_TRACE(text.toStdString() + " at " + std::to_string(width));
                ASSERT_EQ(lines.count(text, width), ProductSummaryLines::laidOutCount(text, font, width));
            }
        }
    }
    // A second counter in the same font takes the kept widths, and answers alike.
    const ProductSummaryLines again(studioFont(TextStyle::body));
    EXPECT_EQ(again.count(texts.at(1), 600), 1);
    EXPECT_EQ(again.count(texts.at(1), 200), 2);
    EXPECT_EQ(again.count(texts.at(4), 600), 1);
}
