#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"

#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

// The symbol is drawn when the empty state is first shown, and again in a new palette,
// so a state that never shows costs nothing and a shown one follows light and dark.
TEST(EmptyStateView, DrawsItsSymbolWhenShownAndAgainInANewPalette)
{
    EmptyStateView view(QStringLiteral("No customers yet"), QStringLiteral("Add your first customer."),
                        QStringLiteral("person.2"));
    EXPECT_TRUE(view.symbolLabel()->pixmap().isNull());

    view.show();
    const QPixmap light = view.symbolLabel()->pixmap();
    ASSERT_FALSE(light.isNull());
    EXPECT_EQ(light.deviceIndependentSize().toSize(), QSize(38, 38));

    QPalette dark = view.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    view.setPalette(dark);
    const QPixmap redrawn = view.symbolLabel()->pixmap();
    ASSERT_FALSE(redrawn.isNull());
    EXPECT_NE(redrawn.cacheKey(), light.cacheKey());
}
