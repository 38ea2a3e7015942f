#pragma once

// The Project Cost tab: seven figure cards of the cost breakdown in a grid of
// adaptive columns, from the material subtotal to the estimated project cost.

#include "services/shopping/ProjectCostCalculator.h"

#include <QList>
#include <QWidget>

class MetricCard;

class ProjectCostTab : public QWidget {
    Q_OBJECT
public:
    explicit ProjectCostTab(QWidget* parent = nullptr);

    void showCost(const ProjectCostBreakdown& cost);
    // Every card reads "—": the cost is not worked out.
    void showNotWorkedOut();
    const QList<MetricCard*>& cards() const { return m_cards; }

    static constexpr int minimumCardWidth = 210;

private:
    QList<MetricCard*> m_cards;
};
