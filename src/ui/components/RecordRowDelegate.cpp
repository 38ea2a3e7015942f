/*
 * Paints and measures list rows made of texts and status badges. The flow functions set each piece
 * at a given top and return the height it took, drawing only when the flow holds a painter.
 * FlowingRowDelegate therefore runs one and the same lay for painting a row and for asking its
 * height. Flow positions are counted from the left and mirrored only at drawing; drawLine instead
 * keeps a text to one line in a rectangle it is given.
 */
#include "ui/components/RecordRowDelegate.h"

#include "ui/StudioStyle.h"
#include "ui/components/AmountText.h"
#include "ui/components/StatusBadge.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QListView>
#include <QPainter>

#include <cmath>

RecordRowDelegate::RowColors RecordRowDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                                                const QModelIndex& index) const
{
    // initStyleOption loads the index's own text and icon. They are emptied again so that the
    // style does not draw them beneath what the delegate draws itself.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group = option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                  : QPalette::Inactive;
    RowColors colors;
    colors.primary = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // The style's own highlight is too light under white text; the selected row takes the
    // deepened fill so its texts stay legible.
    const QColor fill = selectionFillColor(option.palette, group);
    // Covers what the style has just drawn, so it must come after drawControl and before any text
    // or badge of the row.
    if (selected)
        painter->fillRect(option.rect, fill);
    colors.secondary = selected ? blend(fill, colors.primary, 0.8) : secondaryTextColor(option.palette);
    if (selected)
        colors.badgeUnderlay = option.palette.color(group, QPalette::Base);
    return colors;
}

// The height of a wrapping row depends on the list's width, so a resized list has to ask for its
// rows' heights again.
void RecordRowDelegate::wrapRows(QListView* list)
{
    list->setResizeMode(QListView::Adjust);
    // A list lays its rows out again for a new width only while it wraps text.
    list->setWordWrap(true);
}

QRect RecordRowDelegate::contentRect(const QStyleOptionViewItem& option)
{
    return option.rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
}

void RecordRowDelegate::drawLine(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                 const QString& text, const QFont& font, const QColor& color,
                                 Qt::Alignment horizontal)
{
    if (rect.width() <= 0)
        return;
    painter->save();
    painter->setLayoutDirection(option.direction);
    painter->setFont(font);
    painter->setPen(color);
    // An amount is not elided like other texts: with its last digits cut off it could read as
    // another number.
    const QFontMetricsF metrics(font);
    const QString shown = AmountText::showsAmount(text) ? AmountText::wholeOrMark(text, metrics, rect.width())
                                                        : metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    painter->restore();
}

// The badge is narrowed to maximumWidth, and to 0 when that is negative. The rectangle it took is
// returned.
QRect RecordRowDelegate::paintBadge(QPainter* painter, const QRect& line, End end, const QString& text,
                                    const QColor& color, const RowColors& colors, int maximumWidth)
{
    const QSize size = StatusBadge::sizeFor(text, StatusBadge::badgeFont());
    const int width = std::max(0, std::min(size.width(), maximumWidth));
    const int top = line.center().y() - size.height() / 2 + 1;
    const QRect rect(end == End::trailing ? line.right() - width + 1 : line.left(), top, width, size.height());
    StatusBadge::paint(*painter, rect, text, color, StatusBadge::badgeFont(), colors.badgeUnderlay);
    return rect;
}

int RecordRowDelegate::textLineHeight(const QFont& font)
{
    return int(std::ceil(QFontMetricsF(font).height()));
}

// The height of a line that holds both a text and a badge: the taller of the two, with the badge
// measured on a one-letter sample.
int RecordRowDelegate::badgeLineHeight(const QFont& font)
{
    return std::max(textLineHeight(font), StatusBadge::sizeFor(QStringLiteral("X"), StatusBadge::badgeFont()).height());
}

// A row's size is asked for before the row has its place, so the width comes from the viewport;
// option.rect serves only outside an item view.
int RecordRowDelegate::rowWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

// Takes off the same side padding as contentRect, so a row as wide as the viewport wraps alike
// when measured and when painted.
int RecordRowDelegate::contentWidth(const QStyleOptionViewItem& option)
{
    return rowWidth(option) - 2 * horizontalPadding;
}

namespace {

constexpr int flowGap = 8;
constexpr int wrapping = Qt::TextWordWrap;

// A text's width on one line, whole pixels up.
int advance(const QString& text, const QFont& font)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

} // namespace

// Returns 0 for an empty text or a flow without width, so such a piece takes no height. The
// rectangle measured in is far higher than a row needs, which leaves the width as the only limit
// on wrapping.
int RecordRowDelegate::flowText(const Flow& flow, int top, const QString& text, const QFont& font,
                                const QColor& color)
{
    if (flow.width <= 0 || text.isEmpty())
        return 0;
    // Most texts fit on one line: measuring their advance is cheaper than a layout.
    const int height = advance(text, font) <= flow.width
        ? textLineHeight(font)
        : std::max(textLineHeight(font),
                   QFontMetrics(font).boundingRect(QRect(0, 0, flow.width, 1 << 20), wrapping, text).height());
    if (flow.painter) {
        const QRect rect(flow.left, top, flow.width, height);
        QPainter* painter = flow.painter;
        painter->save();
        painter->setLayoutDirection(flow.option.direction);
        painter->setFont(font);
        painter->setPen(color);
        // Mirrors within the whole row, not within the flow: in a row 200 wide, a rectangle 50
        // wide at 10 moves to 140 and ends 10 short of the right edge.
        painter->drawText(QStyle::visualRect(flow.option.direction, flow.option.rect, rect),
                          int(Qt::AlignLeading | Qt::AlignTop | wrapping), text);
        painter->restore();
    }
    return height;
}

int RecordRowDelegate::flowTextAndBadge(const Flow& flow, int top, const QString& text, const QFont& font,
                                        const QColor& color, const QString& badge, const QColor& badgeColor,
                                        const RowColors& colors)
{
    const QSize size = StatusBadge::sizeFor(badge, StatusBadge::badgeFont());
    // The badge gets at most half the width, and paintBadge below is given the same limit, so the
    // two cannot overlap. With a width of 200, a badge of 60 leaves 200 - 60 - 8 = 132 for the
    // text; one of 130 is cut to 100 and leaves 92.
    const int badgeWidth = std::min(size.width(), flow.width / 2);
    const int lineHeight = badgeLineHeight(font);
    // The text's first line is centred on the badge, as on a line of one height.
    const int textTop = top + (lineHeight - textLineHeight(font)) / 2;
    const Flow beside{flow.painter, flow.option, flow.left, flow.width - badgeWidth - flowGap};
    const int textHeight = flowText(beside, textTop, text, font, color);
    if (flow.painter) {
        // The line's trailing end is its left end once mirrored for a right-to-left row.
        const QRect line(flow.left, top, flow.width, lineHeight);
        const bool mirrored = flow.option.direction == Qt::RightToLeft;
        paintBadge(flow.painter, QStyle::visualRect(flow.option.direction, flow.option.rect, line),
                   mirrored ? End::leading : End::trailing, badge, badgeColor, colors, flow.width / 2);
    }
    // The text starts a little below top, so that offset counts too: with a line height of 20 and
    // text lines of 16 it starts 2 down, and a text 48 high makes the piece 50 high.
    return std::max(lineHeight, textTop - top + textHeight);
}

// Sets two texts at opposite ends of one line when both fit, otherwise one under the other with
// spacing between. When one is empty the other stands alone, and spacing is not added.
int RecordRowDelegate::flowPair(const Flow& flow, int top, const Part& leading, const Part& trailing, int spacing)
{
    if (trailing.text.isEmpty())
        return flowText(flow, top, leading.text, leading.font, leading.color);
    if (leading.text.isEmpty()) {
        // A trailing text on its own still ends at the flow's far edge. One wider than the flow is
        // held to the flow's width and wraps there.
        const int width = std::min(advance(trailing.text, trailing.font) + 2, flow.width);
        return flowText({flow.painter, flow.option, flow.left + flow.width - width, width}, top, trailing.text,
                        trailing.font, trailing.color);
    }
    const int leadingWidth = advance(leading.text, leading.font);
    const int trailingWidth = advance(trailing.text, trailing.font) + 2;
    // Advances of 100 and 50 need 100 + 8 + 52 = 160: a flow of 160 takes both on one line, one of
    // 159 stacks them. Since each then has room for its full advance, neither wraps, and the
    // taller line is the height.
    if (leadingWidth + flowGap + trailingWidth <= flow.width) {
        const int height = std::max(textLineHeight(leading.font), textLineHeight(trailing.font));
        flowText({flow.painter, flow.option, flow.left, flow.width - trailingWidth - flowGap}, top, leading.text,
                 leading.font, leading.color);
        flowText({flow.painter, flow.option, flow.left + flow.width - trailingWidth, trailingWidth}, top,
                 trailing.text, trailing.font, trailing.color);
        return height;
    }
    // The first text must be laid before the second, as its wrapped height decides where the
    // second starts: 32 high with a spacing of 4 puts the second 36 below top.
    const int first = flowText(flow, top, leading.text, leading.font, leading.color);
    return first + spacing + flowText(flow, top + first + spacing, trailing.text, trailing.font, trailing.color);
}

void FlowingRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RowColors colors = paintBackground(painter, option, index);
    const QRect content = contentRect(option);
    // lay must take the same steps with a painter as without one: a piece added only while
    // painting would not be counted in the height sizeHint gave.
    lay({painter, option, content.left(), content.width()}, content.top(), index, colors);
}

QSize FlowingRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Without a painter lay only measures, so left, top and colours can be blank; the width must
    // be the real one, as it decides where texts wrap. The padding that contentRect takes off
    // above and below is added back.
    return {1, 2 * verticalPadding + lay({nullptr, option, 0, contentWidth(option)}, 0, index, {})};
}
