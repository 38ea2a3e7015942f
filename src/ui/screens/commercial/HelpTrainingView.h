#pragma once

// The "Help and Training" page: the titles of the built-in training topics as tiles in
// as many columns as the width holds, with a badge that counts them. The topics are
// titles only: a tile opens nothing.

#include <QList>
#include <QStringList>
#include <QWidget>

class AdaptiveGridLayout;
class QLabel;
class StatusBadge;

class HelpTrainingView : public QWidget {
    Q_OBJECT
public:
    explicit HelpTrainingView(const QStringList& tutorials = defaultTutorials(), QWidget* parent = nullptr);

    // The sixteen built-in topics, in the order shown.
    static QStringList defaultTutorials();

    const QStringList& tutorials() const { return m_tutorials; }
    StatusBadge* badge() const { return m_badge; }
    AdaptiveGridLayout* grid() const { return m_grid; }
    QWidget* gridWidget() const { return m_gridWidget; }
    // One tile per topic, in order.
    const QList<QWidget*>& tiles() const { return m_tiles; }
    // The topic's title on a tile.
    static QLabel* tileTitle(QWidget* tile);

    static constexpr int minimumColumnWidth = 260;
    static constexpr int spacing = 12;

private:
    QStringList m_tutorials;
    StatusBadge* m_badge = nullptr;
    AdaptiveGridLayout* m_grid = nullptr;
    QWidget* m_gridWidget = nullptr;
    QList<QWidget*> m_tiles;
};
