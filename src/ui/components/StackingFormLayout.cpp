/*
 * Lays a form out either as QFormLayout does or with its rows standing one above another,
 * depending on the width it gets. setGeometry picks the arrangement for its rectangle and keeps it
 * in m_stacked, which hasHeightForWidth reports to the layouts above. heightForWidth decides
 * afresh for the width asked about, so it can answer for widths the form does not have. One
 * routine, stack, both measures and places the rows, so the height promised and the rows placed
 * come from the same sums.
 */
#include "ui/components/StackingFormLayout.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>

StackingFormLayout::StackingFormLayout(QWidget* parent)
    : QFormLayout(parent)
{
}

int StackingFormLayout::usableFieldWidth(const QFont& font)
{
    // An average character 7 pixels wide gives 140.
    return QFontMetrics(font).averageCharWidth() * 20;
}

bool StackingFormLayout::stacksAt(int width) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    int labelColumn = 0;
    int widestField = 0;
    bool labelled = false;
    for (int row = 0; row < rowCount(); ++row) {
        const QLayoutItem* label = itemAt(row, LabelRole);
        const QLayoutItem* field = itemAt(row, FieldRole);
        if (label && !label->isEmpty()) {
            labelled = true;
            labelColumn = std::max(labelColumn, label->sizeHint().width());
        }
        if (field && !field->isEmpty())
            widestField = std::max(widestField, field->minimumSize().width());
    }
    // Without a label in sight there is nothing to put above a field, so such a form stays plain
    // at any width.
    if (!labelled)
        return false;
    const QFont font = parentWidget() ? parentWidget()->font() : QGuiApplication::font();
    const int fieldRoom = std::max(usableFieldWidth(font), widestField);
    // With margins of 10, a label column of 80, a spacing of 6 and a field room of 140 the rows
    // need 226: a width of 246 keeps them beside, 245 stacks them. A negative spacing counts as
    // none.
    return width - left - right < labelColumn + std::max(0, horizontalSpacing()) + fieldRoom;
}

int StackingFormLayout::stackedMinimumWidth() const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    int widest = 0;
    for (int index = 0; index < count(); ++index) {
        // By index rather than by row, so labels, fields and spanning items count alike; stacked,
        // each has its line to itself and the widest decides.
        const QLayoutItem* item = itemAt(index);
        if (item && !item->isEmpty())
            widest = std::max(widest, item->minimumSize().width());
    }
    return widest + left + right;
}

int StackingFormLayout::stackedHeight(int width) const
{
    // The height of 0 does no harm: stack reads the left, top and width of the rectangle, not its
    // bottom.
    return stack(QRect(0, 0, width, 0), false);
}

void StackingFormLayout::setGeometry(const QRect& rect)
{
    const bool stacked = stacksAt(rect.width());
    if (stacked != m_stacked) {
        // Set before invalidate, so that hasHeightForWidth already answers for the new arrangement
        // when asked.
        m_stacked = stacked;
        // The height now does, or no longer does, follow the width: the layouts above
        // ask again.
        invalidate();
    }
    if (!m_stacked) {
        QFormLayout::setGeometry(rect);
        return;
    }
    // Records the rectangle without the placing that QFormLayout would do.
    QLayout::setGeometry(rect);
    stack(rect, true);
}

int StackingFormLayout::stack(const QRect& rect, bool place) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect inner = rect.adjusted(left, top, -right, -bottom);
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : QGuiApplication::layoutDirection();
    int y = inner.top();
    // Each item as wide as the form allows, within its own least and most width, at
    // its height for that width; mirrored for a right-to-left interface.
    const auto put = [&](QLayoutItem* item) {
        // In a form 300 wide an item of at most 200 gets 200, while one that needs 320 gets 320
        // and runs over the edge: the minimum wins.
        const int width = std::max(item->minimumSize().width(), std::min(inner.width(), item->maximumSize().width()));
        const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (place)
            item->setGeometry(QStyle::visualRect(direction, rect, QRect(inner.left(), y, width, height)));
        // Moves on when measuring too, or the height returned would be wrong.
        y += height;
    };
    bool first = true;
    for (int row = 0; row < rowCount(); ++row) {
        QLayoutItem* spanning = itemAt(row, SpanningRole);
        QLayoutItem* label = itemAt(row, LabelRole);
        QLayoutItem* field = itemAt(row, FieldRole);
        const bool hasSpanning = spanning && !spanning->isEmpty();
        const bool hasLabel = label && !label->isEmpty();
        const bool hasField = field && !field->isEmpty();
        if (!hasSpanning && !hasLabel && !hasField)
            continue;
        // Rows with nothing visible were passed over above, so they leave no doubled gap.
        if (!first)
            y += std::max(0, verticalSpacing());
        first = false;
        if (hasSpanning) {
            put(spanning);
            continue;
        }
        if (hasLabel) {
            put(label);
            if (hasField)
                y += labelGap;
        }
        if (hasField)
            put(field);
    }
    // With margins of 10, a label of 16 over a field of 24 gives 16 + 4 + 24 + 20 = 64.
    return y - inner.top() + top + bottom;
}

QSize StackingFormLayout::minimumSize() const
{
    return {stackedMinimumWidth(), QFormLayout::minimumSize().height()};
}

bool StackingFormLayout::hasHeightForWidth() const
{
    // Stacked rows grow taller as the form narrows. Beside, the form is the plain one,
    // sized exactly as before it could stack.
    return m_stacked || QFormLayout::hasHeightForWidth();
}

int StackingFormLayout::heightForWidth(int width) const
{
    // Beside, the form's own height (QFormLayout works it out once it is told that the
    // height follows the width).
    return stacksAt(width) ? stackedHeight(width) : QFormLayout::heightForWidth(width);
}
