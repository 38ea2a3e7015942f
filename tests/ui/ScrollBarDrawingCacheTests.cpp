#include "ui/ScrollBarDrawingCache.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fusion, counting the scroll bars it is asked to draw.
class CountingStyle : public QProxyStyle {
public:
    CountingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ScrollBar)
            ++drawn;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    mutable int drawn = 0;
};

struct Look {
    Qt::Orientation orientation;
    int position;
    QStyle::State state;
    qreal ratio;
    bool antialiased;
};

QStyleOptionSlider barOption(const Look& look)
{
    QStyleOptionSlider bar;
    const bool vertical = look.orientation == Qt::Vertical;
    bar.rect = vertical ? QRect(0, 0, 16, 420) : QRect(0, 0, 380, 16);
    bar.orientation = look.orientation;
    bar.state = look.state | (vertical ? QStyle::State_None : QStyle::State_Horizontal);
    bar.minimum = 0;
    bar.maximum = 5000;
    bar.pageStep = 600;
    bar.singleStep = 20;
    bar.sliderPosition = look.position;
    bar.sliderValue = look.position;
    bar.subControls = QStyle::SC_All;
    bar.palette = QApplication::palette();
    return bar;
}

// The bar drawn as a scroll bar paints itself, on a coloured image of the look's pixel
// ratio, larger than the bar: inside the bar.
QImage drawn(const QStyle& style, const Look& look, QTransform world = {})
{
    const QStyleOptionSlider bar = barOption(look);
    QScrollBar widget(look.orientation);
    widget.setGeometry(bar.rect);
    const QSize size = bar.rect.size() + QSize(14, 10);
    QImage image(size * int(look.ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.ratio);
    image.fill(QColor(0x33, 0x66, 0x99));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, look.antialiased);
    painter.setWorldTransform(world);
    painter.setClipRect(bar.rect);
    style.drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter, &widget);
    return image;
}

} // namespace

TEST(ScrollBarDrawingCache, DrawsEveryLookExactlyAsTheStyleItStandsFor)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ScrollBarCachingStyle caching(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle::State enabled = QStyle::State_Enabled;
    const Look looks[] = {
        {Qt::Vertical, 0, enabled, 1, false},
        {Qt::Vertical, 2500, enabled | QStyle::State_MouseOver, 1, false},
        {Qt::Vertical, 5000, QStyle::State_None, 1, false},
        {Qt::Horizontal, 1200, enabled, 1, true},
        {Qt::Vertical, 700, enabled, 2, false},
        {Qt::Horizontal, 5000, enabled, 2, true},
    };
    for (const Look& look : looks) {
        const QImage expected = drawn(*fusion, look);
        // Drawn into the cache first, then taken from it: both the same as the style's.
        EXPECT_EQ(drawn(caching, look), expected) << look.position << " at " << look.ratio;
        EXPECT_EQ(drawn(caching, look), expected) << look.position << " at " << look.ratio;
    }
}

TEST(ScrollBarDrawingCache, AsksTheStyleOnlyForALookNotYetDrawn)
{
    auto* counting = new CountingStyle;
    ScrollBarCachingStyle caching(counting);
    const Look look{Qt::Vertical, 300, QStyle::State_Enabled, 1, false};
    drawn(caching, look);
    // A tall bar is drawn in a few bands, each asking the style.
    const int perLook = counting->drawn;
    EXPECT_GE(perLook, 1);
    drawn(caching, look);
    EXPECT_EQ(counting->drawn, perLook);

    Look moved = look;
    moved.position = 900;
    drawn(caching, moved);
    EXPECT_EQ(counting->drawn, 2 * perLook);

    // Scaled by the painter rather than by the device's pixel ratio, the style might
    // draw its images differently: it draws the bar itself, every time.
    drawn(caching, look, QTransform::fromScale(2, 2));
    drawn(caching, look, QTransform::fromScale(2, 2));
    EXPECT_EQ(counting->drawn, 2 * perLook + 2);

    // So is a bar drawn other than by a scroll bar painting itself.
    const QStyleOptionSlider bar = barOption(look);
    QImage image(40, 440, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    caching.drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter);
    caching.drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter);
    EXPECT_EQ(counting->drawn, 2 * perLook + 4);
}

TEST(ScrollBarDrawingCache, StandsBetweenTheApplicationAndTheStyleItHad)
{
    // Installed as the tests start, over the style the platform chose.
    const auto* style = dynamic_cast<ScrollBarCachingStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    installScrollBarDrawingCache(*qApp);
    EXPECT_EQ(QApplication::style(), style);

    QScrollBar bar(Qt::Vertical);
    bar.resize(16, 300);
    EXPECT_FALSE(bar.grab().isNull());
}
