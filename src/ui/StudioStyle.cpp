/*
 * Works out the program's fonts and colours from the application font and a palette, keeping no
 * state between calls. Text styles and named colours each go through a lookup table, and the named
 * colours then take the shade that suits how dark the window colour is. The contrast ratio steers
 * two search loops, which blend a highlight in small steps until it stands out enough. Results are
 * snapshots, so a colour taken under one palette has to be asked for again, or mapped over, when
 * the palette changes.
 */
#include "ui/StudioStyle.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

#include <cmath>

namespace {

// One row of the type scale; the weight applies only when the caller of studioFont gives none.
struct StyleMetrics {
    qreal scale; // of the application font
    QFont::Weight weight;
};

// The desktop type scale as ratios of body text. The small styles stay close to body
// size so they remain legible at the common 9 and 10 point system fonts.
StyleMetrics metrics(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle: return {2.0, QFont::Normal};
    case TextStyle::title: return {1.7, QFont::Normal};
    case TextStyle::title2: return {1.3, QFont::Normal};
    case TextStyle::headline: return {1.0, QFont::DemiBold};
    case TextStyle::body: return {1.0, QFont::Normal};
    case TextStyle::callout: return {0.93, QFont::Normal};
    case TextStyle::caption: return {0.86, QFont::Normal};
    case TextStyle::caption2: return {0.8, QFont::Normal};
    }
    // Reached only by a value outside the enumerators, which then gets body text.
    return {1.0, QFont::Normal};
}

// Both shades are written as 0xRRGGBB with a zero alpha byte, which matters wherever they are
// compared with a QColor's rgb().
struct ColorPair {
    QRgb light;
    QRgb dark;
};

// Each colour in two shades: a deep one for light palettes and a bright one for dark
// palettes, chosen so that text in the colour reaches a 4.5:1 contrast both on the
// window and base colours of common palettes and on the colour's own badge tint.
ColorPair colorPair(StudioColor color)
{
    switch (color) {
    case StudioColor::green: return {0x1d6831, 0x5ad17a};
    case StudioColor::orange: return {0x874e00, 0xffa731};
    case StudioColor::red: return {0xaf1e17, 0xf3a8a4};
    case StudioColor::blue: return {0x175ba8, 0x93bff0};
    case StudioColor::purple: return {0x8531b6, 0xd3aee9};
    case StudioColor::teal: return {0x126573, 0x3dcae1};
    case StudioColor::pink: return {0xae1549, 0xf4a5c0};
    case StudioColor::yellow: return {0x735700, 0xebb100};
    case StudioColor::indigo: return {0x4846d2, 0xb9b9ee};
    case StudioColor::mint: return {0x00665a, 0x00cfb7};
    case StudioColor::brown: return {0x73563b, 0xd0b8a3};
    case StudioColor::cyan: return {0x126285, 0x71c6eb};
    case StudioColor::gray: return {0x5b5b60, 0xbcbcbf};
    }
    return {0x5b5b60, 0xbcbcbf};
}

// Undoes the sRGB transfer curve for one channel in 0 to 1, as luminance has to be summed in
// linear light: 0.5 becomes about 0.214.
qreal linearChannel(qreal value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
qreal relativeLuminance(const QColor& color)
{
    return 0.2126 * linearChannel(color.redF()) + 0.7152 * linearChannel(color.greenF())
        + 0.0722 * linearChannel(color.blueF());
}

} // namespace

qreal textScale(TextStyle style)
{
    return metrics(style).scale;
}

// A pixel size is rounded and kept at 1 or more, while a point size stays fractional: at caption's
// 0.86, 13 px gives 11 px and 10 pt gives 8.6 pt.
QFont studioFont(TextStyle style, std::optional<QFont::Weight> weight)
{
    const StyleMetrics m = metrics(style);
    QFont font = QApplication::font();
    // Keep the unit the system gave its font in.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * m.scale))));
    else
        font.setPointSizeF(font.pointSizeF() * m.scale);
    font.setWeight(weight.value_or(m.weight));
    return font;
}

// Judged by the window colour alone: the dark reference palette's 0x353535 has a lightness of
// about 0.21 and counts as dark.
bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor studioColor(StudioColor color, const QPalette& palette)
{
    const ColorPair pair = colorPair(color);
    // fromRgb ignores the alpha byte and makes the colour opaque, so the table's zero alpha does
    // no harm.
    return QColor::fromRgb(isDarkPalette(palette) ? pair.dark : pair.light);
}

// Recognises a named colour by its value, in either shade, and returns the shade for the given
// palette: green's 0x1d6831 becomes 0x5ad17a under a dark one. Other colours come back unchanged.
QColor studioColorFollowing(const QColor& shown, const QPalette& palette)
{
    // rgb() carries alpha in its top byte; masking it off lets the value equal a table entry.
    const QRgb rgb = shown.rgb() & RGB_MASK;
    // A colour added to the table must be listed here too, or it keeps its old shade when the
    // palette changes.
    for (StudioColor color : {StudioColor::green, StudioColor::orange, StudioColor::red, StudioColor::blue,
                              StudioColor::purple, StudioColor::teal, StudioColor::pink, StudioColor::yellow,
                              StudioColor::indigo, StudioColor::mint, StudioColor::brown, StudioColor::cyan,
                              StudioColor::gray}) {
        const ColorPair pair = colorPair(color);
        if (shown.alpha() == 255 && (rgb == pair.light || rgb == pair.dark))
            return studioColor(color, palette);
    }
    return shown;
}

QColor studioColor(StudioColor color)
{
    return studioColor(color, QApplication::palette());
}

// The three prominent shades are the same under light and dark palettes, and darken from rest
// through hover to pressed.
QColor prominentFillColor()
{
    return QColor(0x0b, 0x62, 0xc4);
}

QColor prominentHoverColor()
{
    return QColor(0x0a, 0x58, 0xb0);
}

QColor prominentPressedColor()
{
    return QColor(0x08, 0x4a, 0x94);
}

QColor selectionFillColor(const QPalette& palette, QPalette::ColorGroup group)
{
    const QColor highlight = palette.color(group, QPalette::Highlight);
    const QColor text = palette.color(group, QPalette::HighlightedText);
    // Away from the selected text: darker under light text, lighter under dark text.
    const QColor away = text.lightnessF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    QColor fill = highlight;
    // Each pass blends from the original highlight, so amount is the total share and not a further
    // step. A highlight that already reaches 4.5 is kept, as 0x2a6fc9 under white text is at about
    // 5:1. The limit on amount ends the search when the ratio can't be reached.
    for (qreal amount = 0.05; contrastRatio(fill, text) < 4.5 && amount <= 1.0; amount += 0.05)
        fill = blend(highlight, away, amount);
    return fill;
}

QColor focusRingColor(const QPalette& palette)
{
    // The highlight colour, pushed towards the text colour until it stands out from the window.
    const QColor window = palette.color(QPalette::Window);
    QColor ring = palette.color(QPalette::Highlight);
    // With the dark reference palette the highlight has only about 2.5:1 against the window, and
    // the first step of 0.2 lifts it to about 3.4:1.
    for (qreal amount = 0.2; contrastRatio(ring, window) < 3.0 && amount <= 1.0; amount += 0.2)
        ring = blend(palette.color(QPalette::Highlight), palette.color(QPalette::WindowText), amount);
    return ring;
}

// Mixes the encoded channel values in a straight line, 0 giving from and 1 giving to. The alpha of
// both is dropped and the result is opaque.
QColor blend(const QColor& from, const QColor& to, qreal amount)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

// Gives the opaque colour that the tint makes over the surface, so it can be measured with
// contrastRatio, which ignores alpha.
QColor badgeCapsuleColor(const QColor& badgeColor, const QColor& surface)
{
    return blend(surface, badgeColor, badgeTintOpacity);
}

// The order of the arguments doesn't matter. The result runs from 1 for equal luminance to 21 for
// black on white (1.05 / 0.05), and the added 0.05 also keeps the divisor above zero.
qreal contrastRatio(const QColor& first, const QColor& second)
{
    const qreal a = relativeLuminance(first);
    const qreal b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor secondaryTextColor(const QPalette& palette)
{
    // Most of the way from the background to the text colour.
    return blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.62f);
}

void makeSecondary(QLabel* label)
{
    QPalette palette = label->palette();
    // The blend reads the label's present text colour and then replaces it, so a second call on
    // the same label fades it again, to about 0.38 of the way (0.62 × 0.62).
    palette.setColor(QPalette::WindowText, secondaryTextColor(palette));
    label->setPalette(palette);
}

QPalette referencePalette(bool dark)
{
    // The factory hands over ownership of the style, which is needed only long enough to copy its
    // palette; it returns null when there is no such style, and the default palette then stands
    // in.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = fusion ? fusion->standardPalette() : QPalette();
    if (!dark)
        return palette;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2a, 0x2a, 0x2a);
    const QColor text(0xf2, 0xf2, 0xf2);
    const QColor disabledText(0x80, 0x80, 0x80);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    palette.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    palette.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x6f, 0xc9));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8a, 0xb8, 0xf5));
    palette.setColor(QPalette::LinkVisited, QColor(0xc0, 0xa0, 0xf0));
    // setColor without a group sets all the groups, so the disabled shades must come after the
    // general ones or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}
