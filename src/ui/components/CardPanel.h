#pragma once

#include <QWidget>

class QVBoxLayout;

// A card: its content in a column with an equal margin all round, on the rounded
// thin-material panel (radius 8) that cards and editors of a page sit on.
class CardPanel : public QWidget {
public:
    explicit CardPanel(int margin, int spacing, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};
