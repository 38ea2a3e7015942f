#pragma once

#include <QWidget>

#include <utility>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The top of a detail pane: the record's title (and the lines under it) at the left,
// the pane's actions (Edit, Delete) at the right and top-aligned. When the pane is too
// narrow for a long title beside the actions, the actions move under the title, so the
// title is never cut.
class DetailTitleBlock : public QWidget {
    Q_OBJECT
public:
    explicit DetailTitleBlock(QWidget* parent = nullptr);

    // Adds a line under the ones before (the title first), 6 points apart.
    void addLine(QLabel* label);
    void addAction(QPushButton* button);
    // The pane's usual pair: "Edit" with the pencil, then "Delete" with the trash can in
    // the destructive colour. Returns them, Edit first.
    std::pair<QPushButton*, QPushButton*> addEditAndDelete(const QString& editObjectName,
                                                           const QString& deleteObjectName);
    bool actionsBesideTitle() const { return m_beside; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int besideWidth() const;
    void arrange(bool beside);

    QBoxLayout* m_layout;
    QVBoxLayout* m_lines;
    QWidget* m_actions;
    QHBoxLayout* m_actionRow;
    bool m_beside = true;
};
