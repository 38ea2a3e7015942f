#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

// What the painted rows of every list screen share: the style draws the row's
// background (hover, selection, focus), the row's own texts are drawn on one line each
// in the interface's direction and truncated with an ellipsis, and badges are painted
// as StatusBadge paints them, at a line's trailing end.
class RecordRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 6;

protected:
    struct RowColors {
        QColor primary;
        QColor secondary;
        std::optional<QColor> badgeUnderlay; // the list's background, under badges on a selected row
    };

    // Paints the row's background and returns the colours for its state.
    RowColors paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The row's content area, inside its padding.
    static QRect contentRect(const QStyleOptionViewItem& option);
    // One line of text, truncated with an ellipsis to the rectangle's width.
    static void drawLine(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                         const QString& text, const QFont& font, const QColor& color,
                         Qt::Alignment horizontal = Qt::AlignLeading);
    enum class End { leading, trailing };
    // A badge at one end of `line`, at most `maximumWidth` wide; returns where it went.
    static QRect paintBadge(QPainter* painter, const QRect& line, End end, const QString& text, const QColor& color,
                            const RowColors& colors, int maximumWidth);
    // Height of a line holding text in `font`, a badge, or both.
    static int textLineHeight(const QFont& font);
    static int badgeLineHeight(const QFont& font);
    // A row of three lines `spacing` apart: a headline with a badge, a body line and a
    // callout line, with the padding.
    static int threeLineRowHeight(int spacing);
};
