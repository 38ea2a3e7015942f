#pragma once

// How many lines an order's product summary takes where a queue row or a board card
// shows it on at most two lines, wrapped at word boundaries (anywhere inside a word
// too long for a line): one when it fits, else two.
//
// A long list asks this of every row to lay itself out, so the answer comes from the
// text's width, measured once per text and font and kept for the next opening of the
// screen. A text whose width lies so close to the line's width that the overhang of
// its last glyph could decide (or that holds a line break, a tab or trailing space,
// which the wrapping treats apart) is laid out in full. Either way the answer is the
// full layout's.

#include <QFont>
#include <QFontMetricsF>
#include <QString>

class ProductSummaryLines {
public:
    static constexpr int maximum = 2;

    explicit ProductSummaryLines(const QFont& font);

    int count(const QString& text, int width) const;

    // The same answer from the full layout of the text (what count() avoids for most texts).
    static int laidOutCount(const QString& text, const QFont& font, int width);

    class KeptWidths;

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    // How far from the line's width a text's own width must lie to decide without a layout.
    qreal m_margin;
    KeptWidths* m_widths;
};
