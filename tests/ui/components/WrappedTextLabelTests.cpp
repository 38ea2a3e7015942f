#include "ui/components/TextLabels.h"

#include <gtest/gtest.h>

// The label remembers heights per width; each of these changes must give the height
// of what is now shown, never a remembered one.
TEST(WrappedTextLabel, HeightFollowsTheTextFontAndMargins)
{
    WrappedTextLabel label(QStringLiteral("Short"));
    const int width = 160;
    const int oneLine = label.heightForWidth(width);
    EXPECT_EQ(label.heightForWidth(width), oneLine);

    const QString longText = QStringLiteral("A much longer note that cannot possibly fit on one line of this width");
    label.setText(longText);
    const int wrapped = label.heightForWidth(width);
    EXPECT_GT(wrapped, oneLine);
    EXPECT_LT(label.heightForWidth(width * 4), wrapped);

    QFont larger = label.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    label.setFont(larger);
    const int largerWrapped = label.heightForWidth(width);
    EXPECT_GT(largerWrapped, wrapped);

    label.setContentsMargins(0, 10, 0, 10);
    EXPECT_EQ(label.heightForWidth(width), largerWrapped + 20);

    // A text set back to one already measured is measured in the font now used.
    label.setText(QStringLiteral("Short"));
    EXPECT_GT(label.heightForWidth(width), oneLine);
}
