#pragma once

#include <QList>
#include <QWidget>

class InfoRow;

// A detail pane's label–value rows in two columns, row by row and left before right,
// with 18 points between the columns and 12 between the rows. When the pane is too
// narrow for two columns to show every label and value whole, the rows stack in one
// column instead, in the same order; a row whose amount does not fit beside its label
// takes the line under it, and its line of the grid is as much taller.
class FactsGrid : public QWidget {
    Q_OBJECT
public:
    explicit FactsGrid(QWidget* parent = nullptr);

    InfoRow* add(const QString& label, const QString& value);
    const QList<InfoRow*>& rows() const { return m_rows; }
    // The row with that label; none when there is no such row.
    InfoRow* row(const QString& label) const;
    // Columns at the current width: 2, or 1 when the pane is narrow.
    int columnCount() const { return columnsFor(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr int columnSpacing = 18;
    static constexpr int rowSpacing = 12;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    static int columnWidthFor(int width, int columns);
    // The height of the line of rows from `first`.
    int lineHeight(qsizetype first, int columns, int columnWidth) const;
    void arrange();

    QList<InfoRow*> m_rows;
    // Measured once per row, as it is added: the rows' texts do not change.
    int m_rowHeight = 0;
    int m_widestRow = 0;
    int m_narrowest = 0;
};
