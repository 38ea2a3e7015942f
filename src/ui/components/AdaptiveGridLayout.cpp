/*
 * Lays items out in rows of equal columns whose number follows the width. Both measuring and
 * placing go through arrange(): heightForWidth() runs it without touching the items, setGeometry()
 * runs it again to move them, so the height promised and the height used come from the same
 * arithmetic. Column width starts from leastColumnWidth(), which depends on the items now shown.
 * Changes to the item list or the column limit therefore call invalidate(), so that the sizes are
 * asked for afresh.
 */
#include "ui/components/AdaptiveGridLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget* parent)
    : QLayout(parent)
    , m_minimumColumnWidth(minimumColumnWidth)
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// Deletes the layout items, which the layout owns; the widgets they wrap are left to their parent.
// The loop ends because takeAt() returns null once the list is empty.
AdaptiveGridLayout::~AdaptiveGridLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// Hands the item over to the caller, who must delete it.
QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int AdaptiveGridLayout::leastColumnWidth() const
{
    // An item that needs more room than the columns were made for (a card showing a
    // large amount whole) widens every column, and fewer fit a row.
    int least = m_minimumColumnWidth;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            least = std::max(least, item->minimumSize().width());
    }
    return least;
}

// A row of n columns has only n - 1 gaps, so one gap is added to the width before dividing: with a
// width of 500, columns of 150 and a gap of 10, 510 / 160 gives 3. A width too small for even one
// column still gives 1, which keeps arrange() from dividing by zero.
int AdaptiveGridLayout::columnCount(int width) const
{
    const int fitting = std::max(1, (width + m_gap) / (leastColumnWidth() + m_gap));
    return m_maximumColumns > 0 ? std::min(fitting, m_maximumColumns) : fitting;
}

void AdaptiveGridLayout::setMaximumColumnCount(int count)
{
    // A negative count becomes 0, which means no limit.
    m_maximumColumns = std::max(0, count);
    invalidate();
}

// The height follows the width (heightForWidth): the single column of the narrowest
// grid is no lower bound, or a wide grid would be given the height of a narrow one.
QSize AdaptiveGridLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    return {leastColumnWidth() + margins.left() + margins.right(), margins.top() + margins.bottom()};
}

// At the minimum width exactly one column fits, so this height is that of all shown items stacked.
QSize AdaptiveGridLayout::sizeHint() const
{
    const int width = minimumSize().width();
    return {width, heightForWidth(width)};
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Widgets not in the layout and repeated ones are passed over, and items left unnamed are
// appended, so no item is lost or held twice.
void AdaptiveGridLayout::setOrder(const QList<QWidget*>& widgets)
{
    QList<QLayoutItem*> ordered;
    ordered.reserve(m_items.size());
    for (QWidget* widget : widgets) {
        const auto found = std::find_if(m_items.begin(), m_items.end(),
                                        [widget](const QLayoutItem* item) { return item->widget() == widget; });
        if (found != m_items.end() && !ordered.contains(*found))
            ordered.append(*found);
    }
    for (QLayoutItem* item : std::as_const(m_items)) {
        if (!ordered.contains(item))
            ordered.append(item);
    }
    if (ordered != m_items) {
        m_items = ordered;
        invalidate();
    }
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int columns = columnCount(area.width());
    // Whole pixels only: a width of 505 with 3 columns and gaps of 10 gives 161 each, and the 2
    // pixels over stay empty at the trailing edge.
    const int columnWidth = std::max(0, (area.width() - (columns - 1) * m_gap) / columns);
    const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;

    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    // Measures at the width the item will really get, which its maximum may keep below the
    // column's.
    auto heightOf = [columnWidth](QLayoutItem* item) {
        const int width = std::min(columnWidth, item->maximumSize().width());
        const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        return std::max(height, item->minimumSize().height());
    };

    int y = area.top();
    for (qsizetype rowStart = 0; rowStart < shown.size(); rowStart += columns) {
        const qsizetype rowEnd = std::min(shown.size(), rowStart + columns);
        std::vector<int> heights;
        int rowHeight = 0;
        for (qsizetype i = rowStart; i < rowEnd; ++i) {
            heights.push_back(heightOf(shown.at(i)));
            rowHeight = std::max(rowHeight, heights.back());
        }
        if (apply) {
            for (qsizetype i = rowStart; i < rowEnd; ++i) {
                QLayoutItem* item = shown.at(i);
                const int column = int(i - rowStart);
                const int width = std::min(columnWidth, item->maximumSize().width());
                const int height = m_fillRowHeight ? rowHeight : heights[std::size_t(i - rowStart)];
                const int cellX = area.left() + column * (columnWidth + m_gap);
                const QRect placed(cellX + (columnWidth - width) / 2, y + (rowHeight - height) / 2, width, height);
                // Columns run from the leading edge: right to left in a right-to-left interface.
                item->setGeometry(QStyle::visualRect(direction, rect, placed));
            }
        }
        y += rowHeight + m_gap;
    }
    // The loop adds a gap after the last row too; it is taken off here. With nothing shown, the
    // height is just the margins.
    if (!shown.isEmpty())
        y -= m_gap;
    const QMargins margins = contentsMargins();
    return y - area.top() + margins.top() + margins.bottom();
}
