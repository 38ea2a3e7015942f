#include "ui/components/FactsGrid.h"

#include "ui/components/InfoRow.h"

#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

FactsGrid::FactsGrid(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

InfoRow* FactsGrid::add(const QString& label, const QString& value)
{
    auto* info = new InfoRow(label, value, this);
    m_rows.append(info);
    m_rowHeight = std::max(m_rowHeight, info->sizeHint().height());
    m_widestRow = std::max(m_widestRow, info->sizeHint().width());
    m_narrowest = std::max(m_narrowest, info->minimumSizeHint().width());
    updateGeometry();
    return info;
}

InfoRow* FactsGrid::row(const QString& label) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](InfoRow* r) { return r->label() == label; });
    return found == m_rows.end() ? nullptr : *found;
}

int FactsGrid::columnsFor(int width) const
{
    return width >= 2 * m_widestRow + columnSpacing ? 2 : 1;
}

int FactsGrid::lineHeight(qsizetype first, int columns, int columnWidth) const
{
    // A row whose amount goes under its label at this width is a line taller.
    int height = m_rowHeight;
    for (qsizetype i = first; i < std::min(m_rows.size(), first + columns); ++i) {
        const InfoRow* row = m_rows.at(i);
        if (row->hasHeightForWidth())
            height = std::max(height, row->heightForWidth(columnWidth));
    }
    return height;
}

int FactsGrid::columnWidthFor(int width, int columns)
{
    return columns == 2 ? (width - columnSpacing) / 2 : width;
}

int FactsGrid::heightForWidth(int width) const
{
    if (m_rows.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int columnWidth = columnWidthFor(width, columns);
    int height = 0;
    for (qsizetype first = 0; first < m_rows.size(); first += columns)
        height += lineHeight(first, columns, columnWidth) + (first > 0 ? rowSpacing : 0);
    return height;
}

QSize FactsGrid::sizeHint() const
{
    const int width = 2 * m_widestRow + columnSpacing;
    return {width, heightForWidth(width)};
}

QSize FactsGrid::minimumSizeHint() const
{
    // The height of two columns: a layout asks heightForWidth for the height at its
    // width, and a taller minimum would only make a scrolling pane scroll for nothing.
    return {m_narrowest, heightForWidth(2 * m_widestRow + columnSpacing)};
}

void FactsGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (columnsFor(event->size().width()) != columnsFor(event->oldSize().width())
        || heightForWidth(event->size().width()) != heightForWidth(event->oldSize().width()))
        updateGeometry(); // one column, or an amount under its label, is taller: the pane lays out again
    arrange();
}

void FactsGrid::arrange()
{
    const int columns = columnsFor(width());
    const int columnWidth = columnWidthFor(width(), columns);
    int top = 0;
    for (qsizetype first = 0; first < m_rows.size(); first += columns) {
        const int height = lineHeight(first, columns, columnWidth);
        for (qsizetype i = first; i < std::min(m_rows.size(), first + columns); ++i) {
            const int column = int(i - first);
            const QRect cell(column * (columnWidth + columnSpacing), top, columnWidth, height);
            // Mirrored for a right-to-left interface, like a layout would.
            m_rows.at(i)->setGeometry(QStyle::visualRect(layoutDirection(), rect(), cell));
        }
        top += height + rowSpacing;
    }
}
