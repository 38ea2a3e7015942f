#pragma once

// The studio's type scale and named colours, in one place, so every screen uses
// the same sizes and the colours read well on light and dark palettes.

#include <QColor>
#include <QFont>
#include <QPalette>

#include <optional>

class QLabel;

enum class TextStyle { largeTitle, title, title2, headline, body, callout, caption, caption2 };

// The font of a text style; `weight` overrides the style's own weight.
QFont studioFont(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

enum class StudioColor { green, orange, red, blue, purple, teal, pink, yellow, indigo, mint, brown, cyan, gray };

QColor studioColor(StudioColor color);

// The colour `amount` of the way from `from` to `to` (0: from, 1: to).
QColor blend(const QColor& from, const QColor& to, qreal amount);

// Secondary text: the palette's text colour, toned down, on light and dark windows alike.
QColor secondaryTextColor(const QPalette& palette);

// Gives a label the secondary text style.
void makeSecondary(QLabel* label);
