#pragma once

// The studio's type scale and named colours, in one place. Text sizes are ratios of
// the system font, so the screens follow the owner's text-size setting and labels
// match the controls beside them; colours come in a light and a dark set, chosen by
// the palette, each dark or light enough to read on its own tint and on the window.

#include <QColor>
#include <QFont>
#include <QPalette>

#include <optional>

class QLabel;

enum class TextStyle { largeTitle, title, title2, headline, body, callout, caption, caption2 };

// The font of a text style, scaled from the application font (body is the
// application font itself); `weight` overrides the style's own weight.
QFont studioFont(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

// The size of a style relative to body text.
qreal textScale(TextStyle style);

enum class StudioColor { green, orange, red, blue, purple, teal, pink, yellow, indigo, mint, brown, cyan, gray };

// A dark palette: its window colour is darker than mid grey.
bool isDarkPalette(const QPalette& palette);

// The colour for text, symbols and badge tints on `palette`'s surfaces; the one-argument
// form reads the application palette.
QColor studioColor(StudioColor color, const QPalette& palette);
QColor studioColor(StudioColor color);

// `shown` again for `palette`: a studio colour in either shade becomes its shade on that
// palette, any other colour stays as it is. A widget that was handed a resolved colour
// follows a change between light and dark through this.
QColor studioColorFollowing(const QColor& shown, const QPalette& palette);

// The fill of the one prominent button of a screen (white text on it), and its hover and
// pressed shades; the same in light and dark palettes.
QColor prominentFillColor();
QColor prominentHoverColor();
QColor prominentPressedColor();

// The palette's selection colour, deepened where the desktop's own is too light for its
// selected text to reach 4.5:1 (Fusion's light blue gives 3.6:1 with white).
QColor selectionFillColor(const QPalette& palette, QPalette::ColorGroup group = QPalette::Active);

// The ring that shows which control has the keyboard focus where the style draws none.
QColor focusRingColor(const QPalette& palette);

// The colour `amount` of the way from `from` to `to` (0: from, 1: to).
QColor blend(const QColor& from, const QColor& to, qreal amount);

// The opacity of a badge's capsule: the badge colour laid over the surface at this strength.
constexpr qreal badgeTintOpacity = 0.16;
QColor badgeCapsuleColor(const QColor& badgeColor, const QColor& surface);

// The WCAG 2 contrast ratio of two opaque colours (1 to 21).
qreal contrastRatio(const QColor& first, const QColor& second);

// A plain light or dark palette, as the desktop's own themes give: the palettes the
// colour table is checked against and the screenshot gallery renders with.
QPalette referencePalette(bool dark);

// Secondary text: the palette's text colour, toned down, on light and dark windows alike.
QColor secondaryTextColor(const QPalette& palette);

// Gives a label the secondary text style.
void makeSecondary(QLabel* label);
