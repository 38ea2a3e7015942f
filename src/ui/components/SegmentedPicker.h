#pragma once

// A picker of a few exclusive choices shown as a row of buttons, the chosen one
// pressed in and bold. Each button takes the focus with Tab and is chosen with Space,
// and the arrow keys move the choice along the row. Where the row does not fit its
// width, the buttons wrap onto balanced rows (8 as 4 + 4, say), so every title stays
// whole.

#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QPushButton;

class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    SegmentedPicker(const QString& title, const QStringList& choices, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    // Shows the choice; not reported as the owner's.
    void setCurrentIndex(int index);
    const QList<QPushButton*>& buttons() const { return m_buttons; }
    // The number of buttons on one row at the current width.
    int columns() const { return m_columns; }

    QSize sizeHint() const override;

signals:
    // The owner chose another button.
    void chosen(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int columnsFor(int width) const;
    void arrange(int columns);
    void choose(int index);

    QList<QPushButton*> m_buttons;
    QButtonGroup* m_group = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_current = 0;
    int m_columns = 0;
    int m_buttonWidth = 0;

    static constexpr int spacing = 4;
};
