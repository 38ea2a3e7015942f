#pragma once

#include <QLayout>
#include <QList>

// A grid of as many equal columns as fit the width, each at least `minimumColumnWidth`
// wide (and as wide as the widest item's minimum) and sharing what is left over, `spacing` between columns and between rows.
// Items fill the grid row by row in their order; each row is as tall as its tallest
// item (at the column's width) and every item sits centred in its cell. Hidden
// widgets take no cell.
class AdaptiveGridLayout : public QLayout {
public:
    AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    // Puts the widgets (already in the layout) in this order; widgets not listed
    // follow them in their present order. Nothing moves when the order is unchanged.
    void setOrder(const QList<QWidget*>& widgets);

    // Makes every item of a row as tall as the row, so cards side by side line up at
    // top and bottom (items stay centred otherwise).
    void setItemsFillRowHeight(bool fill) { m_fillRowHeight = fill; invalidate(); }

    // The number of columns at a width of the laid-out area (margins excluded).
    int columnCount(int width) const;
    // At most this many columns however wide the grid is (0, the default: no limit).
    void setMaximumColumnCount(int count);

private:
    int arrange(const QRect& rect, bool apply) const;
    int leastColumnWidth() const;

    QList<QLayoutItem*> m_items;
    int m_minimumColumnWidth;
    int m_gap;
    bool m_fillRowHeight = false;
    int m_maximumColumns = 0;
};
