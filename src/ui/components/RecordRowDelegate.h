#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

class QListView;

// What the painted rows of every list screen share: the style draws the row's
// background (hover, selection, focus), the row's own texts are drawn in the
// interface's direction, and badges are painted as StatusBadge paints them, at a
// line's trailing end. A row whose texts may not fit its width wraps them and grows
// (the flowing helpers below measure with the same code that paints); the one-line
// helper truncates with an ellipsis, for texts that may give way so, but shows an
// amount of money whole or as the mark that it does not fit.
class RecordRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 6;

    // Sets `list` up for rows that wrap their texts to its width: they are laid out and
    // painted again whenever its width changes.
    static void wrapRows(QListView* list);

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
    // One line of text, truncated with an ellipsis to the rectangle's width (an amount:
    // whole, or the mark).
    static void drawLine(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                         const QString& text, const QFont& font, const QColor& color,
                         Qt::Alignment horizontal = Qt::AlignLeading);
    enum class End { leading, trailing };
    // A badge at one end of `line`, at most `maximumWidth` wide; returns where it went.
    static QRect paintBadge(QPainter* painter, const QRect& line, End end, const QString& text, const QColor& color,
                            const RowColors& colors, int maximumWidth);
    // The width the view gives its rows, for measuring a row before it is painted.
    static int rowWidth(const QStyleOptionViewItem& option);
    // The width of the row's content inside its padding, for measuring likewise.
    static int contentWidth(const QStyleOptionViewItem& option);

    // The flowing helpers paint with a painter and only measure without one; each
    // returns the height it takes from `top`, across `width` from `left`.
    struct Flow {
        QPainter* painter; // none: measure only
        const QStyleOptionViewItem& option;
        int left;
        int width;
    };
    // A text wrapped at its spaces onto as many lines as it needs.
    static int flowText(const Flow& flow, int top, const QString& text, const QFont& font, const QColor& color);
    // A text and a badge at the line's trailing end, the text wrapped in the room
    // the badge leaves.
    static int flowTextAndBadge(const Flow& flow, int top, const QString& text, const QFont& font,
                                const QColor& color, const QString& badge, const QColor& badgeColor,
                                const RowColors& colors);
    struct Part {
        QString text;
        QFont font;
        QColor color;
    };
    // Two texts on one line, the second at the trailing end, while both fit whole;
    // else the second under the first, each wrapped.
    static int flowPair(const Flow& flow, int top, const Part& leading, const Part& trailing, int spacing);

    // Height of a line holding text in `font`, a badge, or both.
    static int textLineHeight(const QFont& font);
    static int badgeLineHeight(const QFont& font);
};

// A row whose content is laid out by one function that paints it or only measures it:
// the row is as tall as its content at the width the view gives it.
class FlowingRowDelegate : public RecordRowDelegate {
public:
    using RecordRowDelegate::RecordRowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const final;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const final;

protected:
    // Paints the row's content (or only measures it); returns its height.
    virtual int lay(const Flow& flow, int top, const QModelIndex& index, const RowColors& colors) const = 0;
};
