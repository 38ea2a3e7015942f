#include "ui/StudioStyle.h"

#include <QApplication>
#include <QLabel>

namespace {

struct StyleMetrics {
    int pixelSize;
    QFont::Weight weight;
};

// Pixel sizes of the desktop type scale the screens were laid out for.
StyleMetrics metrics(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle: return {26, QFont::Normal};
    case TextStyle::title: return {22, QFont::Normal};
    case TextStyle::title2: return {17, QFont::Normal};
    case TextStyle::headline: return {13, QFont::DemiBold};
    case TextStyle::body: return {13, QFont::Normal};
    case TextStyle::callout: return {12, QFont::Normal};
    case TextStyle::caption: return {11, QFont::Normal};
    case TextStyle::caption2: return {10, QFont::Normal};
    }
    return {13, QFont::Normal};
}

} // namespace

QFont studioFont(TextStyle style, std::optional<QFont::Weight> weight)
{
    const StyleMetrics m = metrics(style);
    QFont font = QApplication::font();
    font.setPixelSize(m.pixelSize);
    font.setWeight(weight.value_or(m.weight));
    return font;
}

QColor studioColor(StudioColor color)
{
    // Mid-tone colours that keep their contrast on both light and dark backgrounds.
    switch (color) {
    case StudioColor::green: return QColor(0x2f, 0xa8, 0x4f);
    case StudioColor::orange: return QColor(0xf0, 0x8a, 0x00);
    case StudioColor::red: return QColor(0xe5, 0x3e, 0x35);
    case StudioColor::blue: return QColor(0x1f, 0x7a, 0xe0);
    case StudioColor::purple: return QColor(0xa0, 0x4f, 0xd0);
    case StudioColor::teal: return QColor(0x1c, 0xa0, 0xb5);
    case StudioColor::pink: return QColor(0xe8, 0x3e, 0x78);
    case StudioColor::yellow: return QColor(0xd9, 0xa4, 0x00);
    case StudioColor::indigo: return QColor(0x58, 0x56, 0xd6);
    case StudioColor::mint: return QColor(0x00, 0xb3, 0x9e);
    case StudioColor::brown: return QColor(0x9a, 0x73, 0x4f);
    case StudioColor::cyan: return QColor(0x1e, 0x9f, 0xd8);
    case StudioColor::gray: return QColor(0x8e, 0x8e, 0x93);
    }
    return QColor(0x8e, 0x8e, 0x93);
}

QColor blend(const QColor& from, const QColor& to, qreal amount)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

QColor secondaryTextColor(const QPalette& palette)
{
    // Most of the way from the background to the text colour.
    return blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.62f);
}

void makeSecondary(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryTextColor(palette));
    label->setPalette(palette);
}
