#include "ui/components/RecordRowDelegate.h"

#include "ui/StudioStyle.h"
#include "ui/components/StatusBadge.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

RecordRowDelegate::RowColors RecordRowDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                                                const QModelIndex& index) const
{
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
    if (selected)
        painter->fillRect(option.rect, fill);
    colors.secondary = selected ? blend(fill, colors.primary, 0.8) : secondaryTextColor(option.palette);
    if (selected)
        colors.badgeUnderlay = option.palette.color(group, QPalette::Base);
    return colors;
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
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    painter->restore();
}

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

int RecordRowDelegate::badgeLineHeight(const QFont& font)
{
    return std::max(textLineHeight(font), StatusBadge::sizeFor(QStringLiteral("X"), StatusBadge::badgeFont()).height());
}

int RecordRowDelegate::threeLineRowHeight(int spacing)
{
    return 2 * verticalPadding + badgeLineHeight(studioFont(TextStyle::headline)) + spacing
        + textLineHeight(studioFont(TextStyle::body)) + spacing + textLineHeight(studioFont(TextStyle::callout));
}
